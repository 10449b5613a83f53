#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the store screenshot "a hand in play" from tools/screenshots.sh, cut to the game's window,
# into assets/screenshots/quorix-hand.png (committed). The AppStream metainfo lists it once the
# game has a public address to publish it under. make_store_screenshot.sh [path/to/quorix]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quorix=${1:-$root/build/dev/bin/quorix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$root/tools/screenshots.sh" "$quorix" "$work" >/dev/null
# The window sits at the top left of the screen without a window manager: 511 x 266 with its menu.
convert "$work/05-entering.png" -crop 511x266+0+0 +repage -strip \
    "$root/assets/screenshots/quorix-hand.png"
identify "$root/assets/screenshots/quorix-hand.png"
