#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, widget and end-to-end) of the default build, then
# builds the Debian package and checks it unpacked, running.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/check-includes.sh
source scripts/runtime-dir.sh
cmake --preset default -DVOLT_CCACHE=ON
cmake --build --preset default
ctest --preset default -j2
bash scripts/check-package.sh
