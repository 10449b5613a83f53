#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line: --version and --help answer without a display, Qt's own options
# still work, and anything else is refused with a message. arguments_test.sh QUORIX VERSION
set -euo pipefail

quorix=${1:?path to quorix}
version=${2:?the version the build gave the program}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# No display at all: these two must not open the window system.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$quorix" --version >"$work/out" 2>&1 ||
    fail "--version without a display: $(cat "$work/out")"
grep -qxF "Quorix $version" "$work/out" || fail "--version printed: $(cat "$work/out")"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$quorix" --help >"$work/out" 2>&1 ||
    fail "--help without a display: $(cat "$work/out")"
grep -q 'takes no arguments of its own' "$work/out" || fail "--help printed: $(cat "$work/out")"

# Qt's options are taken by the toolkit: the game starts, paints and (asked by the hook) quits.
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy HOME=$work XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data
QUORIX_FIRST_PAINT_EXIT=1 timeout 60 "$quorix" -platform offscreen -style fusion >"$work/out" 2>&1 ||
    fail "with Qt's -platform and -style: $(cat "$work/out")"
grep -qx 'first-paint' "$work/out" || fail "the window did not paint with Qt's options"

# Anything of its own is refused before a window opens.
for args in "stray" "--no-such-option" "-x"; do
    # shellcheck disable=SC2086
    if QUORIX_FIRST_PAINT_EXIT=1 timeout 60 "$quorix" $args >"$work/out" 2>&1; then
        fail "'$args' was accepted"
    fi
    grep -q "first-paint" "$work/out" && fail "'$args': the window opened anyway"
    grep -qi -e "unexpected argument 'stray'" -e "unknown option" "$work/out" ||
        fail "'$args': no message: $(cat "$work/out")"
done
[ $status -eq 0 ] && echo PASS
exit $status
