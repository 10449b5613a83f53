#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every card, the table and the icons to PNG files for a look: tools/preview_art.sh [dir]
# Uses the same loader the game uses (quorix-preview-art), so what you see is what the window
# shows. Also writes contact-sheet.png (all 44 cards) and table.png (the visible table).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$(mktemp -d /tmp/quorix-art.XXXXXX)}
build=${QUORIX_BUILD_DIR:-$root/build/art}
python3 "$root/tools/make_art.py" >/dev/null
cmake --preset dev -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target quorix-preview-art >/dev/null
QT_QPA_PLATFORM=offscreen "$build/qt/quorix-preview-art" "$out"
echo "$out"
