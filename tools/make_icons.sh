#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the desktop icon's PNG sizes from assets/art/icon-main.svg into assets/icons/ with the
# build's own renderer (tools/render_art.cpp); the output is committed, so the build installs
# them as they are. Run again after changing the icon.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046
g++ -std=c++20 -fPIC -O1 -o "$work/render_art" "$root/tools/render_art.cpp" \
    $(pkg-config --cflags --libs Qt6Gui Qt6Svg)
QT_QPA_PLATFORM=offscreen "$work/render_art" --theme-icons "$root/assets/icons" \
    "$root/assets/art/icon-main.svg"
ls -l "$root/assets/icons"
