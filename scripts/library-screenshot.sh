#!/usr/bin/env bash
# Takes the run library window's screenshot (docs/images/run-library.png and the user guide's
# copy): three packs cycled by the simulator with a fade of 2 % a cycle, recorded by three
# Voltdesk copies at once (offscreen), their 20 kept runs in one data folder with a pack each
# (the first pack with its nominal capacity, cells and first use), and a copy of one run cut
# short, then that folder's Voltdesk on a virtual display with a window manager. Needs a built
# tree (build/default), xvfb, openbox, xdotool and imagemagick:
#
#     bash scripts/library-screenshot.sh
#
# DISPLAY_NUMBER (57) and SCREEN (1400x900) choose the virtual display; OUT=FILE writes the
# picture there (and the whole screen beside it) instead of into docs/images and the guide.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$PWD/build/default/bin
# KEEP=DIR keeps the recorded runs in DIR, and a DIR from before is shown again at once.
work=${KEEP:-$(mktemp -d "${TMPDIR:-/tmp}/voltaris-library.XXXXXX")}
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# A portable Voltdesk: the program beside its data files keeps its data there.
portable() {
  mkdir -p "$1/runtime" && chmod 700 "$1/runtime"
  cp "$bin/Voltdesk" "$1/" && cp -r resources/data/. "$1/"
}

# Pack name and runs wanted, one simulator seed each.
packs=("Blue 3S 2200" "Red 3S 2200" "Green 3S 2200")
wanted=(8 6 6)
for i in 0 1 2; do
  [ -d "$work/show" ] && break
  dir="$work/record$i"
  portable "$dir"
  "$bin/voltsim" --scenario cycle --fade 2 --speed 300 --seed $((i + 7)) \
    --link "$dir/charger" >"$dir/path" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$dir/path" ] && break; sleep 0.05; done
  (cd "$dir" && XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=offscreen \
    VOLTARIS_PORTS="$dir/charger" exec ./Voltdesk) &
  pids+=($!)
done
for i in 0 1 2; do
  [ -d "$work/show" ] && break
  for _ in $(seq 600); do
    [ "$(ls "$work/record$i/Data/Runs" 2>/dev/null | wc -l)" -ge "${wanted[$i]}" ] && break
    sleep 1
  done
done
kill "${pids[@]}" 2>/dev/null || true
wait 2>/dev/null || true
pids=()

# One data folder with the first runs of each pack, and their packs in packs.json.
show="$work/show"
if [ -d "$show" ]; then
  rm -f "$show/Data/library.sqlite"*
  cp "$bin/Voltdesk" "$show/"
else
  portable "$show"
  mkdir -p "$show/Data/Runs"
  json='{"runs": {'
  sep=""
  for i in 0 1 2; do
    n=0
    for run in $(ls -tr "$work/record$i/Data/Runs" | head -n "${wanted[$i]}"); do
      n=$((n + 1))
      # The three copies name runs alike at the same moment: the pack keeps them apart.
      name="${run%_.CGM}_$i.CGM"
      cp "$work/record$i/Data/Runs/$run" "$show/Data/Runs/$name"
      note=""
      [ "$n" = 1 ] && note="new pack"
      json+="$sep\"Runs/$name\": {\"pack\": \"${packs[$i]}\", \"note\": \"$note\"}"
      sep=", "
    done
  done
  # A run file cut short, as a pulled cable or a full disk leaves it: the table warns of it.
  last=$(ls "$show/Data/Runs" | grep '_0.CGM$' | tail -1)
  cut="${last%_0.CGM}_cut.CGM"
  size=$(stat -c %s "$show/Data/Runs/$last")
  head -c $(((size + 277) / 2)) "$show/Data/Runs/$last" >"$show/Data/Runs/$cut"  # half its samples
  json+="$sep\"Runs/$cut\": {\"pack\": \"${packs[0]}\", \"note\": \"cable pulled\"}"
  details="\"${packs[0]}\": {\"nominal_mah\": 2200, \"cells\": 3, \"first_use\": \"2026-11-02\"}"
  echo "$json}, \"remembered\": [], \"packs\": {$details}}" >"$show/Data/packs.json"
fi

export DISPLAY=:${DISPLAY_NUMBER:-57}
Xvfb "$DISPLAY" -screen 0 "${SCREEN:-1400x900}x24" >/dev/null 2>&1 &
pids+=($!)
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
(cd "$show" && XDG_RUNTIME_DIR="$show/runtime" exec ./Voltdesk) &
pids+=($!)
main=$(xdotool search --sync --onlyvisible --name '^VOLTARIS$' | head -1)
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
# The "Library" menu's title, right of "Graph", then its one item.
xdotool mousemove $((X + 215)) $((Y - 11)) click 1
sleep 0.7
xdotool mousemove $((X + 257)) $((Y + 9)) click 1
library=$(xdotool search --sync --onlyvisible --name '^Run Library$' | head -1)
xdotool windowactivate --sync "$library"
sleep 3
# With the frame the window manager draws around it.
if [ -n "${OUT:-}" ]; then
  import -frame -window "$library" "$OUT"
  import -window root "${OUT%.png}-screen.png"  # to see the window on the whole screen
else
  mkdir -p docs/images resources/data/UserGuide/images
  import -frame -window "$library" docs/images/run-library.png
  cp docs/images/run-library.png resources/data/UserGuide/images/run-library.png
fi
