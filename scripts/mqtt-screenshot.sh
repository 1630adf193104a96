#!/usr/bin/env bash
# Takes the MQTT settings dialog's screenshot for the README and the user guide (docs/images/ and
# resources/data/UserGuide/images/). Needs a built tree (build/default) and, only for this
# script, xvfb, openbox, xdotool and imagemagick:
#
#     bash scripts/mqtt-screenshot.sh [DISPLAY]     (default :50)
set -euo pipefail
cd "$(dirname "$0")/.."
display=${1:-:50}
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
bin=$PWD/build/default/bin
guide=$PWD/resources/data/UserGuide/images
docs=$PWD/docs/images
work=$(mktemp -d "${TMPDIR:-/tmp}/voltaris-mqtt-shot.XXXXXX")
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_DATA_HOME/Voltaris" "$HOME"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$app" "$sim" "$wm" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

# A broker on the home network, as a user sets it; nothing answers there, which does not matter
# for the picture.
cat >"$XDG_DATA_HOME/Voltaris/Mqtt.ini" <<'INI'
[Mqtt]
Enabled=1
Host=homeassistant.local
Port=1883
Tls=0
User=garage
Password=not-shown
DeviceId=garage
Discovery=1
INI
"$bin/voltsim" --scenario lipo-charge --link "$work/charger" >"$work/path" &
sim=$!
for _ in $(seq 100); do
  [ -s "$work/path" ] && break
  sleep 0.05
done
mkdir -p "$work/usr/bin" "$work/usr/share"
cp "$bin/Voltdesk" "$work/usr/bin/"
cp -r resources/data "$work/usr/share/voltaris"
VOLTARIS_PORTS="$work/charger" "$work/usr/bin/Voltdesk" &
app=$!

id=$(xdotool search --sync --onlyvisible --name '^VOLTARIS$' | head -1)
sleep 3
X=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
# The Alerts menu's title, right of Library; its second item.
xdotool mousemove $((X + ${VOLT_ALERTS_MENU_X:-270})) $((Y + ${VOLT_ALERTS_MENU_Y:-8})) click 1
sleep 0.4
xdotool key Down Down Return
dialog=""
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --name '^MQTT Settings$' | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.2
done
[ -n "$dialog" ] || { import -window root /tmp/mqtt-no-dialog.png; exit 1; }
sleep 0.5
import -window "$dialog" "$docs/mqtt-settings.png"
cp "$docs/mqtt-settings.png" "$guide/mqtt-settings.png"
