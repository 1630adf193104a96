#!/usr/bin/env bash
# Quits a recording Voltdesk whose data folder was full before its runs started, and checks the
# run files against what voltsim sent. Needs root (a small tmpfs is mounted over the copy's Data
# folder and filled) and Xvfb with openbox (the close box is pressed through the window manager).
# Not part of CI. Three ways to quit:
#   window   Alt+F4; the question about the unfiled runs is answered with Retry after the
#            filler was removed: the runs must be in Data/Runs.
#   term     SIGTERM: the runs must be in the fallback folder ($XDG_STATE_HOME, another file
#            system), and the next start, with room again, moves them into Data/Runs.
#   nowhere  SIGTERM with the fallback folder on the full disk too: every run is named on the
#            standard error and the exit status is not 0.
# For each run kept it prints its samples, those that match no frame sent, and the seconds from
# the frame of its last sample to the quit. $1: the ways (default "window term nowhere"),
# $2: seconds of recording (default 20), $3: display number (default 41).
set -euo pipefail
cd "$(dirname "$0")/.."
ways=${1:-window term nowhere}
seconds=${2:-20}
display=:${3:-41}
bin=$PWD/build/default/bin
[ "$(id -u)" = 0 ] || { echo "full-disk-trial: run as root (it mounts a tmpfs)"; exit 2; }

Xvfb "$display" -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
work=$(mktemp -d /tmp/volt-fulldisk.XXXXXX)
cleanup() {
  kill "$wm" "$xvfb" 2>/dev/null || true
  for m in "$work"/*/app/Data; do umount "$m" 2>/dev/null || true; done
}
trap cleanup EXIT
status=0

for way in $ways; do
  t=$work/$way
  app=$t/app
  mkdir -p "$app/Data" "$t/run" "$t/state"
  chmod 700 "$t/run"
  cp "$bin/Voltdesk" "$bin/UserColor.dat" "$app/"
  mount -t tmpfs -o size=512k tmpfs "$app/Data"
  dd if=/dev/zero of="$app/Data/filler" bs=4k 2>/dev/null || true
  export DISPLAY=$display XDG_RUNTIME_DIR=$t/run VOLTARIS_PORTS=$t/charger
  export XDG_STATE_HOME=$t/state
  [ "$way" = nowhere ] && export XDG_STATE_HOME=$app/Data/state HOME=$app/Data
  "$bin/voltsim" --scenario dual --speed 30 --link "$t/charger" --log "$t/sim.log" >/dev/null &
  sim=$!
  sleep 1
  "$app/Voltdesk" 2>"$t/first-err" &
  desk=$!
  for _ in $(seq 100); do
    [ "$(ls "$app/Data/Journal" 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.2
  done
  sleep "$seconds"
  quit_ms=$(date +%s%3N)
  case $way in
    window)
      wid=$(xdotool search --name '^VOLTARIS$' | head -1)
      xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
      sleep 2
      import -window root "$t/question.png"
      rm "$app/Data/filler"
      xdotool key Return
      ;;
    *) kill -TERM "$desk" ;;
  esac
  set +e
  wait "$desk"
  exit_status=$?
  set -e
  kill -TERM "$sim"
  wait "$sim" || true
  rm -f "$app/Data/filler"
  [ "$way" = nowhere ] && export HOME=/root
  echo "== $way: exit status $exit_status"
  sed 's/^/   stderr: /' "$t/first-err" | grep -v propagateSizeHints || true
  echo "   journals left: $(cd "$app/Data/Journal" 2>/dev/null && find . -type f | tr '\n' ' ')"
  echo "   fallback folder: $(ls "$t/state/Voltaris/Unfiled runs" 2>/dev/null | tr '\n' ' ')"
  # The next start, with room on the disk and no charger: what it recovers, and from where.
  "$app/Voltdesk" 2>"$t/second-err" &
  desk=$!
  sleep 4
  import -window root "$t/next-start.png"
  kill -TERM "$desk"
  wait "$desk" || true
  echo "   after the next start: $(cd "$app/Data" && find Runs Journal -type f 2>/dev/null | tr '\n' ' ')"
  if [ "$way" = nowhere ]; then
    # Nothing could be written: each run must be named, and the status must say so.
    [ "$exit_status" != 0 ] && [ "$(grep -c '^Voltdesk: The run' "$t/first-err")" -ge 2 ] ||
      status=1
    umount "$app/Data"
    continue
  fi
  [ "$exit_status" = 0 ] || status=1
  python3 - "$t/sim.log" "$quit_ms" "$app/Data/Runs" <<'EOF' || status=1
import os, struct, sys
log, quit_ms, runs = sys.argv[1], int(sys.argv[2]), sys.argv[3]
frames = []
for line in open(log):
    w = [int(x) for x in line.split()]
    if len(w) == 1 + 2 * 17:
        frames.append((w[0], [w[1 + 17 * c:18 + 17 * c] for c in range(2)]))
def recorded(s, c):
    v, i, cap, temp, cells = s
    return (c[0] != 0 and v == c[1] and i == c[2] * 10 and cap == c[3]
            and temp == c[4] % 1000 and list(cells) == c[5:17])
files = sorted(os.listdir(runs)) if os.path.isdir(runs) else []
if not files:
    print("   no run file in Data/Runs")
    sys.exit(1)
for name in files:
    data = open(os.path.join(runs, name), 'rb').read()
    n = (len(data) - 277) // 40
    values = [struct.unpack_from('<4i', data, 277 + 16 * k) for k in range(n)]
    cells = [struct.unpack_from('<12h', data, 277 + 16 * n + 24 * k) for k in range(n)]
    samples = [values[k] + (cells[k],) for k in range(n)]
    best = None
    for ch in range(2):
        j, unmatched, last = 0, 0, None
        for s in samples:
            k = j
            while k < len(frames) and not recorded(s, frames[k][1][ch]):
                k += 1
            if k == len(frames):
                unmatched += 1
                continue
            j, last = k, frames[k][0]
        if best is None or unmatched < best[1]:
            best = (ch, unmatched, last)
    ch, unmatched, last = best
    loss = (quit_ms - last) / 1000 if last else float('nan')
    print(f"   {name}: channel {ch + 1}, {n} samples, {unmatched} unmatched, "
          f"{loss:.2f} s from its last sample to the quit")
EOF
  umount "$app/Data"
done
echo "pictures and logs: $work"
exit $status
