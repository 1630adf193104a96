#!/usr/bin/env bash
# Takes the screenshots of the comparison window (four discharges against capacity, and twelve,
# the pointer reading every run) and of a pack's history (thirty cycles with a nominal capacity,
# a partial first charge and notes) on made-up runs, on
# a virtual display with a window manager. Needs a built tree (build/default) with the target
# compare_window_demo and, only for this script, xvfb, openbox, xdotool and imagemagick:
#
#     bash scripts/compare-screenshots.sh
#
# Writes docs/images/compare-*.png and resources/data/UserGuide/images/compare-*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$@"
fi
bin=$PWD/build/default/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/voltaris-compare-shots.XXXXXX")
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox &
wm=$!
app=
trap 'kill $app $wm 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

# Shows the demo's window, waits for it and captures it with its frame as docs/images/NAME.png.
shoot() {  # name mode title [pointer x y within the window]
  "$bin/compare_window_demo" "$2" "$work/$2" &
  app=$!
  local id
  id=$(xdotool search --sync --onlyvisible --name "^$3" | head -1)
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  if [ $# -ge 5 ]; then
    xdotool mousemove $((X + $4)) $((Y + $5))
    sleep 0.8
  fi
  import -frame -window "$id" "docs/images/$1.png"
  cp "docs/images/$1.png" "resources/data/UserGuide/images/$1.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
}

shoot compare-discharges compare "Compare runs" 520 300
shoot compare-twelve compare12 "Compare runs" 520 300
shoot compare-pack-history history "Pack history" 600 250
