#!/usr/bin/env bash
# Installs the Debian packages Vitrel needs to build, test and benchmark.
# Idempotent: installs only what is missing. As root it runs apt-get itself;
# otherwise it prints the exact command to run and exits non-zero.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev python3
  # image codecs
  libpng-dev libjpeg62-turbo-dev libgif-dev libtiff-dev libwebp-dev pngcheck
  # text rendering
  libpango1.0-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core
  # desktop backend
  qt6-base-dev
  libx11-dev libxext-dev
  # anchor libraries for the benchmarks only
  libpixman-1-dev libagg-dev
  # desktop tests: X server, compositing manager, tray host, pointer and screenshots
  xvfb xcompmgr trayer xdotool imagemagick x11-apps
  # packaging: the Debian package's dependencies and its check on a fresh system
  dpkg-dev debootstrap
  # wider desktop sessions: a window manager publishing the work area, monitors
  # through RandR, a private D-Bus session with a StatusNotifier watcher and
  # host and a notification daemon, a Wayland compositor with XWayland
  openbox wmctrl x11-xserver-utils dbus
  haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils dunst
  weston xwayland qt6-wayland
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages; run as root:"
  echo "  apt-get update && $cmd"
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
