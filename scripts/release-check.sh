#!/usr/bin/env bash
# The project as a packager builds it: CMAKE_BUILD_TYPE=Release with GCC, warnings as errors,
# every test. CI runs it after the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/runtime-dir.sh
cmake --preset release -DVOLT_CCACHE=ON
cmake --build --preset release
ctest --preset release -j2
