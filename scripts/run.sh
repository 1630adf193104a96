#!/usr/bin/env bash
# The main job: sets up and builds, starts the charger simulator on a pseudo-terminal (a LiPo
# charging on channel 1, a NiMh pack discharging on channel 2, 30 times faster than real time)
# and Voltdesk against it. Voltdesk finds the simulator by itself, shows its values live and
# records both runs in graph windows. Ends when the Voltdesk window is closed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default -DVOLT_CCACHE=ON >/dev/null
cmake --build --preset default
bin=build/default/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/voltaris-run.XXXXXX")
trap 'kill "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT
"$bin/voltsim" --scenario dual --speed 30 --link "$work/charger" >"$work/path" &
sim=$!
# The simulator prints its link once the device is there.
for _ in $(seq 100); do
  [ -s "$work/path" ] && break
  sleep 0.05
done
[ -s "$work/path" ] || { echo "voltsim did not start" >&2; exit 1; }
export VOLTARIS_PORTS="$work/charger"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$bin/Voltdesk"
else
  cat >&2 <<'MSG'
There is no display here, so the Voltdesk window cannot be shown. To see it, run this command
on a desktop, or here under a virtual display:

    sudo apt-get install -y xvfb && xvfb-run -a bash scripts/run.sh

Meanwhile Voltdesk records the simulated charger for 20 s without a window (offscreen).
MSG
  QT_QPA_PLATFORM=offscreen timeout 20 "$bin/Voltdesk" || [ $? -eq 124 ]
  echo "Voltdesk ran for 20 s against the simulator at $VOLTARIS_PORTS." >&2
fi
