#!/usr/bin/env bash
# Takes the alerts' screenshots for the README and the user guide (docs/images/ and
# resources/data/UserGuide/images/): a desktop notification of a pack at its temperature limit,
# shown by Debian's dunst on a private session bus, and the alerts' settings dialog. Needs a built
# tree (build/default) and, only for this script, xvfb, openbox, dbus-daemon, dunst, xdotool and
# imagemagick:
#
#     bash scripts/alert-screenshots.sh [DISPLAY]     (default :49)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${VOLT_ALERT_SHOTS_BUS:-}" ]; then
  display=${1:-:49}
  Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  sleep 1
  DISPLAY=$display VOLT_ALERT_SHOTS_BUS=1 dbus-run-session -- bash "$0"
  exit
fi
bin=$PWD/build/default/bin
guide=$PWD/resources/data/UserGuide/images
docs=$PWD/docs/images
work=$(mktemp -d "${TMPDIR:-/tmp}/voltaris-alert-shots.XXXXXX")
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_DATA_HOME" "$HOME"
openbox >/dev/null 2>&1 &
wm=$!
# Notifications in the top right corner, wide enough for a run's title.
mkdir -p "$HOME/.config/dunst"
cat >"$HOME/.config/dunst/dunstrc" <<'RC'
[global]
    origin = top-right
    offset = 10x10
    width = 440
    font = DejaVu Sans 10
    frame_width = 2
[urgency_critical]
    background = "#7a1010"
    foreground = "#ffffff"
    frame_color = "#ff5050"
    timeout = 0
RC
dunst -config "$HOME/.config/dunst/dunstrc" >/dev/null 2>&1 &
notifier=$!
trap 'kill "$app" "$sim" "$notifier" "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT

"$bin/voltsim" --scenario lipo-charge --heat-at 6 --link "$work/charger" >"$work/path" &
sim=$!
for _ in $(seq 100); do
  [ -s "$work/path" ] && break
  sleep 0.05
done
# Installed the way a package does, so that the data files and runs go to the empty data home.
mkdir -p "$work/usr/bin" "$work/usr/share"
cp "$bin/Voltdesk" "$work/usr/bin/"
cp -r resources/data "$work/usr/share/voltaris"
VOLTARIS_PORTS="$work/charger" "$work/usr/bin/Voltdesk" &
app=$!

id=$(xdotool search --sync --onlyvisible --name '^VOLTARIS$' | head -1)
sleep 10  # the charge, then the heat past the charger's 45 degrees
import -window root "$work/screen.png"
convert "$work/screen.png" -crop 1280x440+0+0 +repage "$docs/alert-notification.png"
cp "$docs/alert-notification.png" "$guide/alert-notification.png"

# Alerts > Alert Settings...
# xwininfo's absolute corner: under a window manager xdotool's is off by the frame.
X=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
# The Alerts menu's title, right of Library.
xdotool mousemove $((X + ${VOLT_ALERTS_MENU_X:-270})) $((Y + ${VOLT_ALERTS_MENU_Y:-8})) click 1
sleep 0.4
xdotool key Down Return
dialog=""
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --name '^Alert Settings$' | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.2
done
[ -n "$dialog" ] || { import -window root "$work/screen.png"; cp "$work/screen.png" /tmp/alert-no-dialog.png; exit 1; }
sleep 0.5
import -window "$dialog" "$docs/alert-settings.png"
cp "$docs/alert-settings.png" "$guide/alert-settings.png"
