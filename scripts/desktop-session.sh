#!/usr/bin/env bash
# A private X desktop for the desktop test suite: Xvfb on a free display, the
# xcompmgr compositing manager and the trayer tray host.
#
#   desktop-session.sh start STATE_DIR   prints the display (":N") once all three run;
#                                        exits 1 with the reason on stderr otherwise
#   desktop-session.sh stop STATE_DIR    stops what start started
#   desktop-session.sh run COMMAND...    start, run COMMAND with DISPLAY set, stop
set -euo pipefail

need() {
  command -v "$1" >/dev/null 2>&1 || { echo "desktop-session: $1 is not installed" >&2; return 1; }
}

# Waits up to 10 s for a condition; the programs start asynchronously.
wait_for() {
  local i
  for i in $(seq 100); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

has_window() {
  xwininfo -root -tree 2>/dev/null | grep -q "\"$1\""
}

start() {
  local state=$1
  mkdir -p "$state"
  : >"$state/pids"
  for tool in Xvfb xcompmgr trayer xwininfo; do need "$tool" || return 1; done

  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" \
    >"$state/xvfb.log" 2>&1 &
  echo $! >>"$state/pids"
  if ! wait_for test -s "$state/display"; then
    echo "desktop-session: Xvfb did not start (see $state/xvfb.log)" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$state/display")"

  xcompmgr >"$state/xcompmgr.log" 2>&1 &
  echo $! >>"$state/pids"
  if ! wait_for has_window xcompmgr; then
    echo "desktop-session: xcompmgr did not start (see $state/xcompmgr.log)" >&2
    return 1
  fi

  trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
    --transparent false >"$state/trayer.log" 2>&1 &
  echo $! >>"$state/pids"
  if ! wait_for has_window panel; then
    echo "desktop-session: trayer did not start (see $state/trayer.log)" >&2
    return 1
  fi
  echo "$DISPLAY"
}

stop() {
  local state=$1 pid
  [ -f "$state/pids" ] || return 0
  # Newest first: the tray host and the compositing manager before their server.
  for pid in $(tac "$state/pids"); do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $(tac "$state/pids"); do
    wait_for bash -c "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
  done
  rm -f "$state/pids"
}

case "${1:-}" in
  start)
    [ $# -eq 2 ] || { echo "usage: $0 start STATE_DIR" >&2; exit 2; }
    if ! start "$2"; then
      stop "$2"
      exit 1
    fi
    ;;
  stop)
    [ $# -eq 2 ] || { echo "usage: $0 stop STATE_DIR" >&2; exit 2; }
    stop "$2"
    ;;
  run)
    shift
    [ $# -ge 1 ] || { echo "usage: $0 run COMMAND..." >&2; exit 2; }
    state=$(mktemp -d)
    trap 'stop "$state"; rm -rf "$state"' EXIT
    display=$(start "$state") || exit 1
    DISPLAY=$display "$@"
    ;;
  *)
    echo "usage: $0 start STATE_DIR | stop STATE_DIR | run COMMAND..." >&2
    exit 2
    ;;
esac
