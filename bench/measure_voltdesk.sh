#!/usr/bin/env bash
# Voltdesk's start-up, memory and CPU figures, printed with their targets.
#
#   bash bench/measure_voltdesk.sh [--runs N] [--seconds S] [--only startup|memory|cpu|flap]
#
# Start-up: N fresh processes of each program, alternating, timed from exec to the first painted
#   picture: Voltdesk's windows (bench/startup_probe) and an empty window of a program that links
#   Qt Widgets only (bench/empty_window_probe), to the window shown, to its first painted picture
#   and to the end of the process; Voltdesk also without its start-up warm-up. The medians, and
#   the ratio to the first painted picture. Target: Voltdesk < 1.5 x empty.
# Memory: ten graph windows of 28800 samples each, recorded and opened from run files
#   (bench/memory_probe); VmRSS once every refill has joined and each window was painted.
#   Target: < 150 MB.
# CPU: S seconds of the event loop (bench/recording_probe) while two channels record from voltsim
#   --scenario dual with eight run files open, and with no charger (with and without the run
#   files): utime + stime of /proc/self/stat and the context switches of every thread.
#   Target while recording: < 1 % of one core.
# Flap: S seconds of the Voltdesk program against voltsim --flap (both channels idle on every
#   other frame, frames as fast as the line takes them: a run starts and ends on every frame),
#   in a folder of its own; VmRSS every second and VmHWM at the end, the graph windows it left.
#   Target: peak < 300 MB.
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
cmake --build "$build" -j2 --target empty_window_probe startup_probe memory_probe recording_probe voltsim \
    Voltdesk >/dev/null

work="$(mktemp -d)"
sim_pid=""
desk_pid=""
cleanup() {
    if [[ -n "$desk_pid" ]]; then
        kill "$desk_pid" 2>/dev/null || true
        wait "$desk_pid" 2>/dev/null || true
    fi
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

# Microseconds from exec to the probe's window shown, to its first painted picture, and to the end
# of its process; extra arguments go before the probe (as environment settings for env).
time_probe() {
    local probe="$1" t0 t1 out status=0
    shift
    t0=$EPOCHREALTIME
    out=$(env VOLTARIS_PORTS= "$@" "$bin/$probe" 2>"$work/probe-err") || status=$?
    t1=$EPOCHREALTIME
    local shown painted
    shown=$(awk '$1 == "shown" {print $2}' <<<"$out")
    painted=$(awk '$1 == "painted" {print $2}' <<<"$out")
    if ((status != 0)) || [[ -z "$shown" || -z "$painted" ]]; then
        echo "$probe ended with status $status:" >&2
        cat "$work/probe-err" >&2
        exit 1
    fi
    t0=${t0/./}
    echo $((shown - t0)) $((painted - t0)) $((${t1/./} - t0))
}

# The median of column $2 of file $1, in milliseconds.
median_ms() {
    cut -d' ' -f"$2" "$1" | median | awk '{printf "%.1f", $1 / 1000}'
}

measure_startup() {
    echo
    echo "== start-up: $runs fresh processes each, alternating; medians from exec"
    : >"$work/empty" && : >"$work/voltdesk" && : >"$work/cold"
    # the first runs read the libraries from disk
    time_probe empty_window_probe >/dev/null
    time_probe startup_probe >/dev/null
    for ((i = 0; i < runs; ++i)); do
        time_probe empty_window_probe >>"$work/empty"
        time_probe startup_probe >>"$work/voltdesk"
        time_probe startup_probe VOLTARIS_NO_WARM_UP=1 >>"$work/cold"
    done
    printf "%-34s %8s %8s %8s\n" "" "shown" "painted" "ended"
    printf "%-34s %8s %8s %8s\n" "empty Qt window (ms)" "$(median_ms "$work/empty" 1)" \
        "$(median_ms "$work/empty" 2)" "$(median_ms "$work/empty" 3)"
    printf "%-34s %8s %8s %8s\n" "Voltdesk (ms)" "$(median_ms "$work/voltdesk" 1)" \
        "$(median_ms "$work/voltdesk" 2)" "$(median_ms "$work/voltdesk" 3)"
    printf "%-34s %8s %8s %8s\n" "Voltdesk without the warm-up (ms)" "$(median_ms "$work/cold" 1)" \
        "$(median_ms "$work/cold" 2)" "$(median_ms "$work/cold" 3)"
    awk -v e="$(median_ms "$work/empty" 2)" -v v="$(median_ms "$work/voltdesk" 2)" \
        -v es="$(median_ms "$work/empty" 1)" -v vs="$(median_ms "$work/voltdesk" 1)" 'BEGIN {
        printf "ratio to the first painted picture %.2f (target < 1.5): %s\n", v / e,
            (v / e < 1.5) ? "met" : "MISSED"
        printf "ratio to the window shown          %.2f\n", vs / es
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

# A kB figure of /proc/PID/status.
status_kib() {
    awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"
}

measure_flap() {
    echo
    echo "== flapping status: Voltdesk against voltsim --flap, ${seconds} s"
    # The program in a folder of its own, with its data files: it keeps its data there.
    local folder="$work/flap"
    mkdir -p "$folder"
    cp "$bin/Voltdesk" "$bin/UserColor.dat" "$folder/"
    "$bin/voltsim" --scenario dual --flap --interval 20 --link "$work/flapper" \
        --log "$work/flap-log" >"$work/sim-out" 2>"$work/sim-err" &
    sim_pid=$!
    for ((i = 0; i < 50; ++i)); do
        [[ -s "$work/sim-out" ]] && break
        sleep 0.1
    done
    VOLTARIS_PORTS="$work/flapper" "$folder/Voltdesk" >"$work/desk-out" 2>"$work/desk-err" &
    desk_pid=$!
    local highest=0 rss
    for ((s = 1; s <= seconds; ++s)); do
        sleep 1
        rss=$(status_kib "$desk_pid" VmRSS)
        ((rss > highest)) && highest=$rss
        ((s % 10 == 0)) && printf "%3d s  VmRSS %6.1f MB\n" "$s" "$(bc -l <<<"$rss / 1000")"
    done
    local peak
    peak=$(status_kib "$desk_pid" VmHWM)
    local frames
    frames=$(wc -l <"$work/flap-log")
    kill "$desk_pid"
    wait "$desk_pid" 2>/dev/null || true
    desk_pid=""
    kill "$sim_pid"
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=""
    echo "frames sent $frames (a run starts on every other one, on each channel)"
    echo "run files left in Data/Runs: $(find "$folder/Data/Runs" -type f 2>/dev/null | wc -l)," \
        "journals left: $(find "$folder/Data/Journal" -type f 2>/dev/null | wc -l)"
    awk -v k="$peak" 'BEGIN {
        printf "VmHWM %.1f MB (target < 300 MB): %s\n", k / 1000, (k / 1000 < 300) ? "met" : "MISSED"
    }'
}

case "$only" in
    startup) measure_startup ;;
    memory) measure_memory ;;
    cpu) measure_cpu ;;
    flap) measure_flap ;;
    "") measure_startup; measure_memory; measure_cpu; measure_flap ;;
    *) echo "--only startup, memory, cpu or flap" >&2; exit 2 ;;
esac
