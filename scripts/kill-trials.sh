#!/usr/bin/env bash
# Kills a recording Voltdesk at 20 random moments (or $1) and reports the worst loss of its
# recovered runs against what voltsim sent. About 20 s a trial; not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/runtime-dir.sh
cmake --preset default -DVOLT_CCACHE=ON
cmake --build --preset default --target kill_trials
VOLT_BIN_DIR="$PWD/build/default/bin" build/default/bin/kill_trials "${1:-20}" ${2:+"$2"}
