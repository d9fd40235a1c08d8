#!/usr/bin/env bash
# Private desktops for the desktop test suites, each on a display of its own.
#
#   desktop-session.sh start [--kind K] STATE_DIR   prints the display (":N") once the
#                                                   session runs; exits 1 with the reason
#                                                   on stderr otherwise
#   desktop-session.sh stop STATE_DIR               stops what start started
#   desktop-session.sh run [--kind K] COMMAND...    start, run COMMAND in the session, stop;
#                                                   exits 77 with the reason when the session
#                                                   cannot start (CTest reads that as a skip)
#   desktop-session.sh restart STATE_DIR PIECE      stops one piece (tray: the tray host) and
#                                                   starts it again, as when a desktop's panel
#                                                   restarts
#
# Kinds:
#   x            Xvfb, the xcompmgr compositing manager and the trayer tray host (the default)
#   wm           two monitors on one Xvfb (RandR monitors 1280x1024 and 1024x768 side by side),
#                the openbox window manager, xcompmgr, and trayer as a dock at the bottom of
#                the first monitor that reserves its height (the work area openbox publishes)
#   freedesktop  Xvfb, xcompmgr, a private D-Bus session bus, a StatusNotifier watcher and
#                host (gtk-sni-tray-standalone) and a notification daemon (dunst); no XEmbed
#                tray, so that icons take the path current desktops use
#   wayland      Weston on the x11 backend inside Xvfb, with XWayland; COMMAND gets the
#                XWayland display in DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and the
#                outer display (what the compositor shows, where the pointer is driven) in
#                VITREL_OUTER_DISPLAY
#
# COMMAND also gets VITREL_DESKTOP_KIND and VITREL_DESKTOP_STATE (for restart).
set -euo pipefail

need() {
  command -v "$1" >/dev/null 2>&1 || { echo "desktop-session: $1 is not installed" >&2; return 1; }
}

# Waits up to 30 s for a condition; the programs start asynchronously (later on
# a busy machine).
wait_for() {
  local i
  for i in $(seq 300); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Whole output first: grep -q would leave early and fail the pipe.
has_window() {
  local tree
  tree=$(xwininfo -root -tree 2>/dev/null) || return 1
  [[ $tree == *"\"$1\""* ]]
}

has_owner() {
  xprop -root "$1" >/dev/null 2>&1 && [ -n "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*')" ]
}

on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# Runs a piece in the background, its output in STATE/NAME.log, its pid noted
# under its name so that restart finds it.
launch() {
  local state=$1 name=$2
  shift 2
  "$@" >"$state/$name.log" 2>&1 &
  echo "$! $name" >>"$state/pids"
}

# Records a variable for COMMAND (run) and for restarts.
setenv() {
  local state=$1 name=$2 value=$3
  export "$name=$value"
  echo "export $name=$(printf '%q' "$value")" >>"$state/env"
}

start_xvfb() {
  local state=$1 size=$2
  shift 2
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp "$@" 3>"$state/display" \
    >"$state/xvfb.log" 2>&1 &
  echo "$! xvfb" >>"$state/pids"
  if ! wait_for test -s "$state/display"; then
    echo "desktop-session: Xvfb did not start (see $state/xvfb.log)" >&2
    return 1
  fi
  setenv "$state" DISPLAY ":$(head -n1 "$state/display")"
}

start_compositing() {
  local state=$1
  launch "$state" xcompmgr xcompmgr
  if ! wait_for has_window xcompmgr; then
    echo "desktop-session: xcompmgr did not start (see $state/xcompmgr.log)" >&2
    return 1
  fi
}

start_tray() {
  local state=$1
  case "$(cat "$state/kind")" in
    wm)
      # A dock on the first monitor that reserves its height.
      launch "$state" tray trayer --edge bottom --align right --widthtype request --height 32 \
        --SetDockType true --SetPartialStrut true --monitor 0 --transparent false
      ;;
    freedesktop)
      launch "$state" tray gtk-sni-tray-standalone --bottom --end --size 32 --watcher
      if ! wait_for on_bus org.kde.StatusNotifierWatcher; then
        echo "desktop-session: the StatusNotifier host did not start (see $state/tray.log)" >&2
        return 1
      fi
      return 0
      ;;
    *)
      launch "$state" tray trayer --edge bottom --align right --widthtype request --height 32 \
        --SetDockType true --transparent false
      ;;
  esac
  if ! wait_for has_window panel; then
    echo "desktop-session: trayer did not start (see $state/tray.log)" >&2
    return 1
  fi
}

start_x() {
  local state=$1
  for tool in Xvfb xcompmgr trayer xwininfo; do need "$tool" || return 1; done
  start_xvfb "$state" 1280x1024x24 && start_compositing "$state" && start_tray "$state"
}

start_wm() {
  local state=$1
  for tool in Xvfb xcompmgr trayer xwininfo openbox xrandr xprop; do need "$tool" || return 1; done
  # The monitors are the server's state: it must not reset when a client leaves.
  start_xvfb "$state" 2304x1024x24 -noreset || return 1
  # Two monitors on the one screen, as a desktop with two displays has them.
  local output
  output=$(xrandr --listmonitors 2>/dev/null | awk 'NR==2 {print $NF}')
  if ! xrandr --setmonitor vitrel-1 1280/338x1024/270+0+0 "${output:-none}" >/dev/null 2>&1 ||
    ! xrandr --setmonitor vitrel-2 1024/270x768/203+1280+0 none >/dev/null 2>&1; then
    echo "desktop-session: this X server offers no RandR monitors" >&2
    return 1
  fi
  if ! xrandr --listmonitors | grep -q 'vitrel-2'; then
    echo "desktop-session: the X server kept no second monitor" >&2
    return 1
  fi
  launch "$state" openbox openbox --sm-disable
  if ! wait_for has_owner _NET_SUPPORTED; then
    echo "desktop-session: openbox did not start (see $state/openbox.log)" >&2
    return 1
  fi
  start_compositing "$state" && start_tray "$state" || return 1
  if ! wait_for bash -c "xprop -root _NET_WORKAREA | grep -q '= 0, 0, 2304, 992'"; then
    echo "desktop-session: the window manager does not publish the panel's work area" >&2
    return 1
  fi
}

start_freedesktop() {
  local state=$1
  for tool in Xvfb xcompmgr xwininfo dbus-daemon dbus-send gtk-sni-tray-standalone dunst; do
    need "$tool" || return 1
  done
  start_xvfb "$state" 1280x1024x24 && start_compositing "$state" || return 1
  # A session bus of this desktop's own, gone with it.
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$state/bus" \
    >"$state/dbus.log" 2>&1 &
  echo "$! dbus" >>"$state/pids"
  if ! wait_for test -s "$state/bus"; then
    echo "desktop-session: no D-Bus session bus started (see $state/dbus.log)" >&2
    return 1
  fi
  setenv "$state" DBUS_SESSION_BUS_ADDRESS "$(head -n1 "$state/bus")"
  start_tray "$state" || return 1
  launch "$state" notifications dunst
  if ! wait_for on_bus org.freedesktop.Notifications; then
    echo "desktop-session: the notification daemon did not start (see $state/notifications.log)" >&2
    return 1
  fi
}

start_wayland() {
  local state=$1
  for tool in Xvfb weston Xwayland xwininfo; do need "$tool" || return 1; done
  start_xvfb "$state" 1024x768x24 || return 1
  setenv "$state" VITREL_OUTER_DISPLAY "$DISPLAY"
  mkdir -p "$state/runtime"
  chmod 700 "$state/runtime"
  setenv "$state" XDG_RUNTIME_DIR "$state/runtime"
  local socket="vitrel-$$"
  # The compositor's output fills the outer screen, its window at the origin.
  launch "$state" weston weston --backend=x11-backend.so --width=1024 --height=768 --xwayland \
    --socket="$socket" --use-pixman --idle-time=0 --log="$state/weston-core.log"
  if ! wait_for grep -q 'xserver listening on display' "$state/weston-core.log" 2>/dev/null; then
    echo "desktop-session: weston did not start with XWayland (see $state/weston-core.log)" >&2
    return 1
  fi
  setenv "$state" WAYLAND_DISPLAY "$socket"
  setenv "$state" DISPLAY "$(grep -o 'xserver listening on display :[0-9]*' \
    "$state/weston-core.log" | grep -o ':[0-9]*$' | head -n1)"
  unset WAYLAND_DISPLAY
}

start() {
  local kind=$1 state=$2
  mkdir -p "$state"
  : >"$state/pids"
  : >"$state/env"
  echo "$kind" >"$state/kind"
  setenv "$state" VITREL_DESKTOP_KIND "$kind"
  setenv "$state" VITREL_DESKTOP_STATE "$state"
  case "$kind" in
    x) start_x "$state" ;;
    wm) start_wm "$state" ;;
    freedesktop) start_freedesktop "$state" ;;
    wayland) start_wayland "$state" ;;
    *)
      echo "desktop-session: no desktop of kind $kind (x, wm, freedesktop, wayland)" >&2
      return 1
      ;;
  esac || return 1
  echo "$DISPLAY"
}

stop_pid() {
  local pid=$1
  kill "$pid" 2>/dev/null || true
  wait_for bash -c "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
}

stop() {
  local state=$1 pid
  [ -f "$state/pids" ] || return 0
  # Newest first: the clients before their server.
  for pid in $(tac "$state/pids" | cut -d' ' -f1); do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $(tac "$state/pids" | cut -d' ' -f1); do
    wait_for bash -c "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
  done
  rm -f "$state/pids"
}

restart() {
  local state=$1 piece=$2 pid
  [ "$piece" = tray ] || { echo "desktop-session: cannot restart $piece (tray)" >&2; return 2; }
  # shellcheck disable=SC1091
  source "$state/env"
  pid=$(awk '$2 == "tray" {p = $1} END {print p}' "$state/pids")
  [ -n "$pid" ] || { echo "desktop-session: no tray host runs in $state" >&2; return 1; }
  stop_pid "$pid"
  start_tray "$state"
}

kind=x
parse_kind() {
  if [ "${1:-}" = --kind ]; then
    [ $# -ge 2 ] || { echo "usage: $0 ... --kind KIND" >&2; exit 2; }
    kind=$2
    return 2
  fi
  return 0
}

command=${1:-}
shift || true
case "$command" in
  start)
    parse_kind "$@" || shift $?
    [ $# -eq 1 ] || { echo "usage: $0 start [--kind KIND] STATE_DIR" >&2; exit 2; }
    if ! start "$kind" "$1"; then
      stop "$1"
      exit 1
    fi
    ;;
  stop)
    [ $# -eq 1 ] || { echo "usage: $0 stop STATE_DIR" >&2; exit 2; }
    stop "$1"
    ;;
  restart)
    [ $# -eq 2 ] || { echo "usage: $0 restart STATE_DIR PIECE" >&2; exit 2; }
    restart "$1" "$2"
    ;;
  run)
    parse_kind "$@" || shift $?
    [ $# -ge 1 ] || { echo "usage: $0 run [--kind KIND] COMMAND..." >&2; exit 2; }
    state=$(mktemp -d)
    trap 'stop "$state"; rm -rf "$state"' EXIT
    if ! start "$kind" "$state" >/dev/null 2>"$state/reason"; then
      echo "desktop-session: SKIPPED, no $kind desktop could be started: $(tr '\n' ' ' <"$state/reason")"
      exit 77
    fi
    # The command runs in the session's environment, never on the caller's desktop.
    (
      unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
      # shellcheck disable=SC1091
      source "$state/env"
      "$@"
    )
    ;;
  *)
    echo "usage: $0 start [--kind K] STATE_DIR | stop STATE_DIR | restart STATE_DIR PIECE |" \
      "run [--kind K] COMMAND..." >&2
    exit 2
    ;;
esac
