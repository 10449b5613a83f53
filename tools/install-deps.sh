#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the benchmarks need, but only when one is
# missing, so a machine that already has everything is not touched (and needs no network).
set -euo pipefail

# The music is recorded at build time: libfluidsynth-dev and timgm6mb-soundfont synthesise the
# tune, libflac-dev encodes the recording (and the game checks it with libFLAC). The SoundFont
# also plays a replaced tune, in the game and in the tests. qt6-wayland makes the game a native
# client of a Wayland desktop; sway, wtype and grim are the desktop, keyboard and camera of the
# test that plays it there.
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-wayland
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev libflac-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick xauth x11-utils fonts-dejavu-core
  dpkg-dev fakeroot file lintian desktop-file-utils appstream inotify-tools libxml2-utils man-db
  dbus at-spi2-core python3-pyatspi
  orca speech-dispatcher openbox procps
  sway wtype grim
)

# Qt's SVG image plugin, which draws the cards at pixel ratios other than 1 and 2, comes with
# libqt6svg6 up to Debian 12 and in a package of its own from Debian 13 on (testing and unstable
# name no version); elsewhere the package lists tell.
. /etc/os-release
if [ "${ID:-}" = debian ]; then
  if [ -z "${VERSION_ID:-}" ] || [ "${VERSION_ID%%.*}" -ge 13 ]; then
    packages+=(qt6-svg-plugins)
  fi
elif apt-cache show qt6-svg-plugins >/dev/null 2>&1; then
  packages+=(qt6-svg-plugins)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
