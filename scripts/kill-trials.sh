#!/usr/bin/env bash
# Ends a recording Voltdesk at 20 random moments (or $1), first with SIGKILL (a power cut), then
# with SIGTERM (a logout), restarts it each time against the same running voltsim, and reports
# the worst loss of the kept runs against what voltsim sent and the runs kept twice. About 25 s a
# trial; not part of CI. $2 gives the seed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/runtime-dir.sh
cmake --preset default -DVOLT_CCACHE=ON
cmake --build --preset default --target kill_trials
seed=${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
status=0
for signal in KILL TERM; do
  VOLT_BIN_DIR="$PWD/build/default/bin" build/default/bin/kill_trials "${1:-20}" "$seed" "$signal" ||
    status=1
done
exit $status
