#!/usr/bin/env bash
# Takes the user guide's screenshots (resources/data/UserGuide/images/) of Voltdesk recording the
# simulator's two runs, on a virtual display. Needs a built tree (build/default) and, only for
# this script, xvfb, xdotool and imagemagick:
#
#     bash scripts/guide-screenshots.sh
#
# The pointer is moved by positions within the main window, which opens at 1023 x 766.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" bash "$0" "$@"
fi
bin=$PWD/build/default/bin
out=$PWD/resources/data/UserGuide/images
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/voltaris-shots.XXXXXX")
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap 'kill "$app" "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT

"$bin/voltsim" --scenario dual --speed 30 --link "$work/charger" >"$work/path" &
sim=$!
for _ in $(seq 100); do
  [ -s "$work/path" ] && break
  sleep 0.05
done
VOLTARIS_PORTS="$work/charger" "$bin/Voltdesk" &
app=$!

# The geometry "W H X Y" of the top-level window with exactly this title.
geometry() {
  local id
  id=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$WIDTH $HEIGHT $X $Y"
}
shot() {  # name width height x y
  import -window root -crop "$2x$3+$4+$5" +repage "$out/$1.png"
}
click() {  # x y within the main window, then the buttons' clicks
  xdotool mousemove $((mx + $1)) $((my + $2)) click "${@:3}" 1
}
point() {  # x y within the main window: the pointer only
  xdotool mousemove $((mx + $1)) $((my + $2))
}
menu() {  # x of the menu's title within the main window, items down to the command
  click "$1" 8
  sleep 0.3
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}

sleep 12  # six minutes of the simulated runs
read -r mw mh mx my < <(geometry VOLTARIS)
ax=$((mx + 0)); ay=$((my + 203))  # the document area's top-left corner on the screen
docs=$PWD/docs/images
mkdir -p "$docs"

# Window, then the first listed graph window (the LiPo charge) to the front: it opened at the
# area's top-left corner, at the 798 x 469 of a new window.
menu 106 4
sleep 0.5
shot graph-window 798 469 "$ax" "$ay"
cp "$out/graph-window.png" "$docs/voltdesk-graph.png"

# The cross-hair (Graph, Cursor) over the chart.
menu 163 5
point 420 450
sleep 0.5
import -window root -crop "${mw}x${mh}+${mx}+${my}" +repage "$docs/voltdesk-cursor.png"
menu 163 5  # the cross-hair off

menu 106 2  # Window, Tile
click 300 215  # the LiPo run's window, the upper one, is the current one again
shot main-window "$mw" "$mh" "$mx" "$my"
cp "$out/main-window.png" "$docs/voltdesk-main.png"

# RUN off, which ends the runs (Ctrl+click on RUN), and the readout across the top
# follows the cross-hair over the LiPo run's window.
xdotool keydown ctrl mousemove $((mx + 90)) $((my + 140)) click 1 keyup ctrl
sleep 0.3
menu 106 4  # the first window to the front
menu 163 5  # its cross-hair on
point 420 380
sleep 0.5
import -window root -crop "${mw}x${mh}+${mx}+${my}" +repage "$docs/voltdesk-cursor-run-off.png"
# The cell view is fed by the pointer over a chart: over the LiPo run's plot, three cells.
point 420 330
sleep 0.3
menu 106 3  # Window, Individual Cell
sleep 0.5
shot cell-view $(geometry "Individual Voltage")
cp "$out/cell-view.png" "$docs/voltdesk-cell-view.png"
xdotool key --window "$(xdotool search --name '^Individual Voltage$' | head -1)" Escape || true

click 1000 160 --repeat 2 --delay 80  # a double click on the top strip
sleep 0.5
shot colour-dialog $(geometry Color)
xdotool key --window "$(xdotool search --name '^Color$' | head -1)" Escape || true
sleep 0.3

# File, Print: the preview of the page covers the screen.
click 300 215
menu 19 4
sleep 2
import -window root "$out/print-preview.png"
cp "$out/print-preview.png" "$docs/voltdesk-print-preview.png"
xdotool key Escape || true
sleep 0.5

echo "screenshots in $out and $docs"
