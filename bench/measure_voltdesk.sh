#!/usr/bin/env bash
# Voltdesk's start-up, memory and CPU figures, printed with their targets.
#
#   bash bench/measure_voltdesk.sh [--runs N] [--seconds S] [--only startup|memory|cpu]
#
# Start-up: N fresh processes of each window, alternating, timed from exec to the first painted
#   picture (bench/startup_probe); the medians and their ratio. Target: Voltdesk < 1.5 x empty.
# Memory: ten graph windows of 28800 samples each, recorded and opened from run files
#   (bench/memory_probe); VmRSS once every refill has joined and each window was painted.
#   Target: < 150 MB.
# CPU: S seconds of the event loop (bench/recording_probe) while two channels record from voltsim
#   --scenario dual with eight run files open, and with no charger (with and without the run
#   files): utime + stime of /proc/self/stat and the context switches of every thread.
#   Target while recording: < 1 % of one core.
#
# For where the wake-ups come from, run build/default/bin/recording_probe by hand with --events
# (timer, socket and paint events of the measured window).
#
# The windows run on QT_QPA_PLATFORM (offscreen unless set). Under xvfb-run, set
# QT_QPA_PLATFORM=xcb. BUILD_DIR defaults to build/default; the script builds what it runs there.

set -euo pipefail

runs=20
seconds=60
only=""
while (($#)); do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --only) only="$2"; shift 2 ;;
        *) echo "usage: $0 [--runs N] [--seconds S] [--only startup|memory|cpu]" >&2; exit 2 ;;
    esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/default}"
bin="$build/bin"
cmake --build "$build" -j2 --target startup_probe memory_probe recording_probe voltsim >/dev/null

work="$(mktemp -d)"
sim_pid=""
cleanup() {
    if [[ -n "$sim_pid" ]]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A runtime folder of our own: the single-instance socket of the probe lands there.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
echo "platform $QT_QPA_PLATFORM, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

median() {
    sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Microseconds from exec to the probe's exit at its first painted picture.
time_probe() {
    local t0 t1 status=0
    t0=$EPOCHREALTIME
    VOLTARIS_PORTS= "$bin/startup_probe" "$1" 2>"$work/probe-err" || status=$?
    t1=$EPOCHREALTIME
    if ((status != 0)); then
        echo "startup_probe $1 ended with status $status:" >&2
        cat "$work/probe-err" >&2
        exit 1
    fi
    echo $(( ${t1/./} - ${t0/./} ))
}

measure_startup() {
    echo
    echo "== start-up: $runs fresh processes each, alternating"
    : >"$work/empty" && : >"$work/voltdesk"
    time_probe --voltdesk >/dev/null  # the first run reads the libraries from disk
    for ((i = 0; i < runs; ++i)); do
        time_probe --empty >>"$work/empty"
        time_probe --voltdesk >>"$work/voltdesk"
    done
    local empty voltdesk
    empty=$(median <"$work/empty")
    voltdesk=$(median <"$work/voltdesk")
    awk -v e="$empty" -v v="$voltdesk" 'BEGIN {
        r = v / e
        printf "empty QWidget    median %6.1f ms\n", e / 1000
        printf "Voltdesk         median %6.1f ms\n", v / 1000
        printf "ratio %.2f (target < 1.5): %s\n", r, (r < 1.5) ? "met" : "MISSED"
    }'
}

measure_memory() {
    echo
    echo "== memory: ten graph windows of 28800 samples"
    local mode out
    for mode in --record --open; do
        out=$(VOLTARIS_PORTS= "$bin/memory_probe" "$mode" 2>/dev/null)
        echo "$out"
        awk '/ten windows, painted/ {
            printf "VmRSS %.1f MB (target < 150 MB): %s\n", $5, ($5 < 150) ? "met" : "MISSED"
        }' <<<"$out"
    done
}

# recording_probe with its arguments; prints its report.
run_cpu_probe() {
    "$bin/recording_probe" "$@" --seconds "$seconds" 2>/dev/null | grep -v '^measuring'
}

measure_cpu() {
    echo
    echo "== CPU while recording: voltsim --scenario dual, 2 live windows + 8 run files, ${seconds} s"
    "$bin/voltsim" --scenario dual --link "$work/charger" >"$work/sim-out" 2>"$work/sim-err" &
    sim_pid=$!
    for ((i = 0; i < 50; ++i)); do
        [[ -s "$work/sim-out" ]] && break
        sleep 0.1
    done
    local out
    out=$(VOLTARIS_PORTS="$work/charger" run_cpu_probe --files 8 --live 2)
    echo "$out"
    awk '/^cpu [0-9]/ {
        printf "CPU %.2f %% of one core (target < 1 %%): %s\n", $5, ($5 < 1) ? "met" : "MISSED"
    }' <<<"$out"
    kill "$sim_pid"
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=""

    echo
    echo "== idle, no charger: 8 run files open, ${seconds} s"
    VOLTARIS_PORTS= run_cpu_probe --files 8
    echo
    echo "== idle, no charger: the main window alone, ${seconds} s"
    VOLTARIS_PORTS= run_cpu_probe
}

case "$only" in
    startup) measure_startup ;;
    memory) measure_memory ;;
    cpu) measure_cpu ;;
    "") measure_startup; measure_memory; measure_cpu ;;
    *) echo "--only startup, memory or cpu" >&2; exit 2 ;;
esac
