#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test suite.
# VITREL_PRESET picks the build (release, debug, asan); release by default.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
preset=${VITREL_PRESET:-release}
jobs=$(nproc)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

# The desktop suite runs on a private X desktop (Xvfb, xcompmgr, trayer), never
# on the user's own; where none can be started it is skipped, and says so.
session=$(mktemp -d)
trap 'bash scripts/desktop-session.sh stop "$session"; rm -rf "$session"' EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
if display=$(bash scripts/desktop-session.sh start "$session" 2>"$session/reason"); then
  export DISPLAY=$display
  desktop="desktop suite: running on X display $DISPLAY (Xvfb, xcompmgr, trayer)"
else
  unset DISPLAY
  desktop="desktop suite: SKIPPED, no X desktop could be started: $(tr '\n' ' ' <"$session/reason")"
fi
echo "$desktop"
# CTest's summary stays the last thing printed.
ctest --preset "$preset" -j "$jobs" --timeout 600
