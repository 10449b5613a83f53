#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the desktop icon's PNG sizes from assets/art/icon-main.svg into assets/icons/; the
# output is committed, so the build needs no renderer. Run again after changing the icon.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046
g++ -std=c++20 -fPIC -O1 -o "$work/make_icons" "$root/tools/make_icons.cpp" \
    $(pkg-config --cflags --libs Qt6Gui Qt6Svg)
QT_QPA_PLATFORM=offscreen "$work/make_icons" "$root/assets/art/icon-main.svg" "$root/assets/icons"
ls -l "$root/assets/icons"
