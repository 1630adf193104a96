#!/usr/bin/env bash
# Builds the Debian package and checks it as a user meets it. Unpacked into a temporary root:
# every file of the install layout is there; the desktop entry and the metainfo validate; the
# dependencies came from dpkg-shlibdeps; volttool answers --help; Voltdesk, started offscreen
# for a few seconds against voltsim with an empty data home, links the simulator, fills the
# user's data folder from the shared copy (the guide aside) and writes its own files there, and
# the installed volttool draws the run it recorded with no option (through its painting half in
# /usr/libexec/voltaris). Then lintian, which
# fails on any error or warning (the tags kept are in packaging/lintian-overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh | tail -n 1)
echo "Checking $deb"

work=$(mktemp -d "${TMPDIR:-/tmp}/voltaris-package.XXXXXX")
sim=""
desk=""
cleanup() {
  for pid in $desk $sim; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

root=$work/root
dpkg-deb -x "$deb" "$root"

app=org.voltaris.Voltaris
layout=(
  usr/bin/Voltdesk usr/bin/volttool usr/bin/voltsim usr/bin/Setup
  usr/libexec/voltaris/volttool-picture
  usr/share/applications/$app.desktop
  usr/share/icons/hicolor/scalable/apps/$app.svg
  usr/share/metainfo/$app.metainfo.xml
  usr/share/man/man1/volttool.1.gz usr/share/man/man1/voltsim.1.gz
  usr/share/man/man1/Voltdesk.1.gz usr/share/man/man1/Setup.1.gz
  usr/share/doc/voltaris/copyright usr/share/doc/voltaris/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  png=usr/share/icons/hicolor/${size}x${size}/apps/$app.png
  layout+=("$png")
  [ -f "$root/$png" ] && { file -b "$root/$png" | grep -q "PNG image data, $size x $size" ||
    fail "$png is not a $size x $size PNG"; }
done
# The shared data files: everything the source tree ships in resources/data.
while IFS= read -r shipped; do
  case $shipped in */.gitkeep) continue ;; esac
  layout+=("usr/share/voltaris/${shipped#resources/data/}")
done < <(git ls-files resources/data)
for path in "${layout[@]}"; do
  [ -f "$root/$path" ] || fail "missing from the package: /$path"
done
for program in bin/Voltdesk bin/volttool bin/voltsim bin/Setup libexec/voltaris/volttool-picture; do
  [ -x "$root/usr/$program" ] || fail "/usr/$program is not executable"
done

desktop-file-validate "$root/usr/share/applications/$app.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml"
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *libqt6serialport6*) ;; *) fail "Depends lacks the serial port library: $depends" ;; esac
[ "$(dpkg-deb -f "$deb" Section)" = electronics ] || fail "the package has no section electronics"

"$root/usr/bin/volttool" --help | grep -q "^Usage: volttool" || fail "volttool --help"

# An installed Voltdesk with an empty home, against the simulator.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
"$root/usr/bin/voltsim" --scenario dual --speed 30 --link "$work/charger" >"$work/sim-path" &
sim=$!
for _ in $(seq 100); do
  [ -s "$work/sim-path" ] && break
  sleep 0.05
done
[ -s "$work/sim-path" ] || fail "voltsim did not start"
device=$(readlink -f "$work/charger")
HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/runtime \
  VOLTARIS_PORTS=$work/charger QT_QPA_PLATFORM=offscreen "$root/usr/bin/Voltdesk" \
  2>"$work/voltdesk-err" &
desk=$!
# The machine's own serial ports are probed first, 1.1 s each: allow for a few of them.
linked=""
for _ in $(seq 100); do
  kill -0 "$desk" 2>/dev/null || fail "Voltdesk ended: $(cat "$work/voltdesk-err")"
  for fd in /proc/"$desk"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$device" ] && linked=yes
  done
  [ -n "$linked" ] && break
  sleep 0.1
done
[ -n "$linked" ] || fail "Voltdesk did not open the simulator's device $device"
sleep 2
kill -0 "$desk" 2>/dev/null || fail "Voltdesk ended: $(cat "$work/voltdesk-err")"
kill "$desk"
wait "$desk" 2>/dev/null || true
desk=""

folder=$work/home/data/Voltaris
while IFS= read -r shipped; do
  case $shipped in */.gitkeep | resources/data/UserGuide/*) continue ;; esac
  name=${shipped#resources/data/}
  cmp -s "$root/usr/share/voltaris/$name" "$folder/$name" || fail "$folder/$name was not seeded"
done < <(git ls-files resources/data)
# The guide is the program's: read from the shared copy, never copied.
[ ! -e "$folder/UserGuide" ] || fail "the user guide was copied into $folder"
[ -f "$folder/Values.ini" ] || fail "Voltdesk did not write Values.ini into $folder"
[ ! -e "$root/usr/bin/Values.ini" ] || fail "Voltdesk wrote into its program folder"

# The runs the signal cut short become run files at the next start; the installed volttool
# draws one with no option, its colours found as the monitor finds them.
HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/runtime VOLTARIS_PORTS= \
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/Voltdesk" 2>"$work/voltdesk-err" &
desk=$!
run=""
for _ in $(seq 100); do
  run=$(find "$folder/Data/Runs" -name '*.CGM' 2>/dev/null | head -n 1 || true)
  [ -n "$run" ] && break
  sleep 0.1
done
kill "$desk"
wait "$desk" 2>/dev/null || true
desk=""
[ -n "$run" ] || fail "no run file in $folder/Data/Runs after a restart"
HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/runtime \
  "$root/usr/bin/volttool" image "$run" \
  -o "$work/run.png" || fail "the installed volttool image failed"
file -b "$work/run.png" | grep -q "PNG image data" || fail "volttool image wrote no PNG"

lintian --fail-on error,warning "$deb"
echo "The package $deb is whole, runs and passes lintian."
