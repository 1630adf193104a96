#!/usr/bin/env bash
# Builds the Debian package build/package/voltaris_<version>_<arch>.deb as a Debian packager
# would: Debian's compiler and linker flags (dpkg-buildflags, hardening included), no tests or
# benchmarks, then CPack's DEB generator, which asks dpkg-shlibdeps for the dependencies. Prints
# the package's path last. Install it with `apt install ./build/package/voltaris_*.deb`.
#   bash scripts/package.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${1:-build/package}
# Every hardening feature, immediate binding too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The build type None adds no flags of its own to Debian's, as debhelper builds it.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DVOLT_BUILD_TESTS=OFF -DVOLT_BUILD_BENCH=OFF -DVOLT_CCACHE=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
cmake --build "$build" >&2
rm -f "$build"/voltaris_*.deb
(cd "$build" && cpack -G DEB) >&2
ls "$build"/voltaris_*.deb
