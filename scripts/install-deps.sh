#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with. Safe to run again:
# only what is missing is installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format ccache git
  googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev
  # Voltdesk's start-up reads fontconfig's configuration on a thread of its own.
  libfontconfig-dev
  fonts-dejavu-core fonts-liberation2
  # The installed program: manual pages from --help, the icon's PNG sizes, the Debian package
  # (dpkg-buildflags, dpkg-shlibdeps; file finds the binaries) and its checks.
  help2man librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian
  # The sleep inhibit's test starts a D-Bus daemon of its own.
  dbus-daemon
  # The metafile's records (libuemf); wmf2svg, an outside reader the tests open it with, which
  # needs the URW fonts.
  libuemf-dev libwmf-bin fonts-urw-base35
  # The run library's index (Data/library.sqlite).
  libsqlite3-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
