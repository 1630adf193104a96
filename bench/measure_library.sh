#!/usr/bin/env bash
# The run library's speed figures, each pair timed in the same run, alternating, 7 rounds
# (medians reported):
#   indexing 1000 one-hour runs from a cold index (`volttool library` with no library.sqlite)
#     against reading the same files (`cat` to /dev/null): at most 1.5 times;
#   `volttool library` on the up-to-date index of the same runs against `ls -l` of their
#     folder: at most 3 times.
# Usage: bench/measure_library.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/default}
count=${2:-1000}
rounds=7
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bin/make_library_runs" "$dir" "$count"
runs="$dir/Data/Runs"
tool="$build/bin/volttool"
cat "$runs"/* > /dev/null  # the files in the page cache for both sides

ms() {  # milliseconds one run of the command takes
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cold() { rm -f "$dir/Data/library.sqlite"*; "$tool" library "$dir"; }
readall() { cat "$runs"/*; }

: > "$dir/cold"; : > "$dir/cat"; : > "$dir/warm"; : > "$dir/ls"
for _ in $(seq $rounds); do
  ms cold >> "$dir/cold"
  ms readall >> "$dir/cat"
  ms "$tool" library "$dir" >> "$dir/warm"
  ms ls -l "$runs" >> "$dir/ls"
done
c=$(median < "$dir/cold"); r=$(median < "$dir/cat"); w=$(median < "$dir/warm"); l=$(median < "$dir/ls")
awk -v c="$c" -v r="$r" -v w="$w" -v l="$l" -v n="$count" 'BEGIN {
  printf "%d runs: cold index %.1f ms, cat %.1f ms: %.2fx (at most 1.5)\n", n, c / 1000, r / 1000, c / r
  printf "%d runs: volttool library %.1f ms, ls -l %.1f ms: %.2fx (at most 3)\n", n, w / 1000, l / 1000, w / l
}'
