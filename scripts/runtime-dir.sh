# Sourced by the test scripts: Qt wants a private runtime folder (mode 0700); a run without one
# gets a temporary folder that is removed when the script ends.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/volt-xdg.XXXXXX)
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
