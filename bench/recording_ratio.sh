#!/usr/bin/env bash
# What recording costs beyond reading the port: Voltdesk recording `voltsim --scenario dual` with
# its two live graph windows, and bench/bare_serial_reader reading a second voltsim of the same
# scenario, side by side over the same seconds. Both from outside: utime + stime of
# /proc/PID/stat (CPU % of one core) and the voluntary context switches of all their threads
# (wake-ups). Prints both and the ratio. Target: Voltdesk at most 2 x the bare reader. As the
# bare reader's few milliseconds are coarse in clock ticks, the time on the CPU of every live
# thread (/proc/PID/task/*/schedstat, nanoseconds) is given beside it; the ratio is the
# nanosecond one.
#
#   bash bench/recording_ratio.sh [--seconds S] [--rounds N] [--alerts]
#
# Voltdesk runs the installed way, from a copy in a temporary PREFIX/bin beside the shared data
# files in PREFIX/share/voltaris, with an empty data home of its own (it records into
# Data/Journal there, which tells when both channels record). The windows run on QT_QPA_PLATFORM
# (offscreen unless set; under Xvfb set QT_QPA_PLATFORM=xcb and DISPLAY). BUILD_DIR defaults to
# build/default; the script builds what it runs there. With --rounds N it measures N windows of
# S seconds one after the other on the same two processes and prints each. With --alerts a second
# Voltdesk with every alert turned off in its "Alerts.ini" records a third voltsim beside them
# (a data home and runtime folder of its own), and the ratio of the two Voltdesks' CPU is printed:
# what the alerts cost. Target: alerts on within 5 % of alerts off.

set -euo pipefail

seconds=60
rounds=1
alerts=0
while (($#)); do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --alerts) alerts=1; shift ;;
        *) echo "usage: $0 [--seconds S] [--rounds N] [--alerts]" >&2; exit 2 ;;
    esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/default}"
bin="$build/bin"
cmake --build "$build" -j2 --target Voltdesk voltsim bare_serial_reader >/dev/null

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "recording_ratio: $*" >&2; exit 1; }

export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
echo "platform $QT_QPA_PLATFORM, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# A voltsim of the dual scenario behind the link $1.
start_sim() {
    "$bin/voltsim" --scenario dual --link "$1" >"$1.out" 2>/dev/null &
    pids+=($!)
    for ((i = 0; i < 100; ++i)); do
        [[ -s "$1.out" ]] && return 0
        sleep 0.05
    done
    fail "voltsim did not start"
}

start_sim "$work/desk-charger"
start_sim "$work/bare-charger"

mkdir -p "$work/usr/bin" "$work/usr/share"
cp "$bin/Voltdesk" "$work/usr/bin/"
cp -r "$root/resources/data" "$work/usr/share/voltaris"
data="$work/home/data"
mkdir -p "$data"
HOME="$work/home" XDG_DATA_HOME="$data" VOLTARIS_PORTS="$work/desk-charger" \
    "$work/usr/bin/Voltdesk" 2>"$work/voltdesk-err" &
desk=$!
pids+=($desk)
"$bin/bare_serial_reader" "$(readlink -f "$work/bare-charger")" 2>"$work/bare-err" &
bare=$!
pids+=($bare)
quiet=""
if ((alerts)); then
    start_sim "$work/quiet-charger"
    quietData="$work/quiet-home/data"
    mkdir -p "$quietData/Voltaris" "$work/quiet-run"
    chmod 700 "$work/quiet-run"
    printf '[Alerts]\nRunEnded=0\nLinkLost=0\nTemperature=0\nCells=0\nStatus3=0\nSound=0\n' \
        >"$quietData/Voltaris/Alerts.ini"
    HOME="$work/quiet-home" XDG_DATA_HOME="$quietData" XDG_RUNTIME_DIR="$work/quiet-run" \
        VOLTARIS_PORTS="$work/quiet-charger" "$work/usr/bin/Voltdesk" 2>"$work/quiet-err" &
    quiet=$!
    pids+=($quiet)
fi

# Both channels record once two journals are open; then a few seconds to settle.
journals="$data/Voltaris/Data/Journal"
for ((i = 0; i < 300; ++i)); do
    kill -0 "$desk" 2>/dev/null || fail "Voltdesk ended: $(cat "$work/voltdesk-err")"
    kill -0 "$bare" 2>/dev/null || fail "the bare reader ended: $(cat "$work/bare-err")"
    (($(find "$journals" -type f 2>/dev/null | wc -l) >= 2)) && break
    sleep 0.1
done
(($(find "$journals" -type f 2>/dev/null | wc -l) >= 2)) || fail "Voltdesk did not start recording"
if [[ -n "$quiet" ]]; then
    quietJournals="$quietData/Voltaris/Data/Journal"
    for ((i = 0; i < 300; ++i)); do
        (($(find "$quietJournals" -type f 2>/dev/null | wc -l) >= 2)) && break
        sleep 0.1
    done
    (($(find "$quietJournals" -type f 2>/dev/null | wc -l) >= 2)) ||
        fail "Voltdesk without alerts did not start recording: $(cat "$work/quiet-err")"
fi
sleep 3

# utime + stime in clock ticks, the nanoseconds on the CPU and the voluntary context switches of
# every live thread.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%.0f", n}'; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

hz=$(getconf CLK_TCK)
for ((round = 1; round <= rounds; ++round)); do
    d0=$(cpu_ticks "$desk"); b0=$(cpu_ticks "$bare")
    dn0=$(cpu_ns "$desk"); bn0=$(cpu_ns "$bare")
    dw0=$(wakeups "$desk"); bw0=$(wakeups "$bare")
    [[ -n "$quiet" ]] && qn0=$(cpu_ns "$quiet")
    t0=$EPOCHREALTIME
    sleep "$seconds"
    d1=$(cpu_ticks "$desk"); b1=$(cpu_ticks "$bare")
    dn1=$(cpu_ns "$desk"); bn1=$(cpu_ns "$bare")
    dw1=$(wakeups "$desk"); bw1=$(wakeups "$bare")
    [[ -n "$quiet" ]] && qn1=$(cpu_ns "$quiet")
    t1=$EPOCHREALTIME
    kill -0 "$desk" 2>/dev/null || fail "Voltdesk ended: $(cat "$work/voltdesk-err")"
    (($(find "$journals" -type f | wc -l) >= 2)) || fail "a run ended while measured"
    awk -v d=$((d1 - d0)) -v b=$((b1 - b0)) -v dn=$((dn1 - dn0)) -v bn=$((bn1 - bn0)) \
        -v dw=$((dw1 - dw0)) -v bw=$((bw1 - bw0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
        -v round="$round" 'BEGIN {
        s = t1 - t0
        printf "round %d, %.1f s\n", round, s
        printf "  %-20s %6.3f %% of one core (%5.2f %% in ticks)  %6.1f wake-ups/s\n", \
            "Voltdesk recording", dn / 1e7 / s, d * 100 / hz / s, dw / s
        printf "  %-20s %6.3f %% of one core (%5.2f %% in ticks)  %6.1f wake-ups/s\n", \
            "bare reader", bn / 1e7 / s, b * 100 / hz / s, bw / s
        if (bn > 0) {
            printf "  ratio CPU %.2f (target <= 2): %s, wake-ups %.2f\n", dn / bn,
                (dn / bn <= 2) ? "met" : "MISSED", (bw > 0) ? dw / bw : 0
        }
    }'
    if [[ -n "$quiet" ]]; then
        awk -v dn=$((dn1 - dn0)) -v qn=$((qn1 - qn0)) -v t0="$t0" -v t1="$t1" 'BEGIN {
            s = t1 - t0
            printf "  %-20s %6.3f %% of one core\n", "Voltdesk, alerts off", qn / 1e7 / s
            if (qn > 0) {
                printf "  alerts on / off %.3f (target <= 1.05): %s\n", dn / qn,
                    (dn / qn <= 1.05) ? "met" : "MISSED"
            }
        }'
    fi
done
