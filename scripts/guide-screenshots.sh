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
menu() {  # x of the menu's title within the main window, items down to the command
  click "$1" 8
  sleep 0.3
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}

sleep 12  # six minutes of the simulated runs
read -r mw mh mx my < <(geometry VOLTARIS)
# The first graph window, 798 x 469 where the document area opens it.
shot graph-window 798 469 "$mx" $((my + 203))
menu 106 2  # Window, Tile
click 300 215  # the LiPo run's window, the upper one, is the current one again
shot main-window "$mw" "$mh" "$mx" "$my"

menu 106 3  # Window, Individual Cell
sleep 1.5   # a recording tick fills the "Last" column
shot cell-view $(geometry "Individual Voltage")
xdotool key --window "$(xdotool search --name '^Individual Voltage$' | head -1)" Escape || true

click 1000 160 --repeat 2 --delay 80  # a double click on the top strip
sleep 0.5
shot colour-dialog $(geometry Color)
echo "screenshots in $out"
