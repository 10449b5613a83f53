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
grep -q 'takes no other arguments' "$work/out" || fail "--help printed: $(cat "$work/out")"
grep -q -- '--deal <N>' "$work/out" || fail "--help does not describe --deal: $(cat "$work/out")"
grep -q -- '--daily ' "$work/out" || fail "--help does not describe --daily: $(cat "$work/out")"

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
# A deal number: a good one starts the game, a bad one is refused in one line, display or not.
QUORIX_FIRST_PAINT_EXIT=1 timeout 60 "$quorix" --deal 11982 >"$work/out" 2>&1 ||
    fail "--deal 11982: $(cat "$work/out")"
grep -qx 'first-paint' "$work/out" || fail "--deal 11982: the window did not paint"
QUORIX_FIRST_PAINT_EXIT=1 timeout 60 "$quorix" --deal=2147483647 >"$work/out" 2>&1 ||
    fail "--deal=2147483647: $(cat "$work/out")"
for value in 0 -5 abc 2147483648 1.5 ""; do
    if env -u DISPLAY QT_QPA_PLATFORM=xcb QUORIX_FIRST_PAINT_EXIT=1 timeout 60 \
        "$quorix" --deal "$value" >"$work/out" 2>&1; then
        fail "--deal '$value' was accepted"
    fi
    [ "$(wc -l <"$work/out")" -eq 1 ] || fail "--deal '$value': not one line: $(cat "$work/out")"
    grep -qx "quorix: '$value' is not a deal number: deal numbers are whole numbers from 1 to 2147483647." \
        "$work/out" || fail "--deal '$value' said: $(cat "$work/out")"
done
if timeout 60 "$quorix" --deal >"$work/out" 2>&1; then
    fail "--deal without a number was accepted"
fi
grep -qx 'quorix: --deal needs a number (see --help)' "$work/out" ||
    fail "--deal without a number said: $(cat "$work/out")"
# The daily deal: alone it starts the game; with a value or beside --deal it is refused in one
# line, before a window opens.
QUORIX_FIRST_PAINT_EXIT=1 timeout 60 "$quorix" --daily >"$work/out" 2>&1 ||
    fail "--daily: $(cat "$work/out")"
grep -qx 'first-paint' "$work/out" || fail "--daily: the window did not paint"
for args in "--daily=3|quorix: --daily takes no value: it plays today's deal" \
    "--daily 3|quorix: --daily takes no value: it plays today's deal" \
    "--daily --deal 5|quorix: --daily and --deal cannot be used together" \
    "--deal=5 --daily|quorix: --daily and --deal cannot be used together"; do
    line=${args#*|}
    args=${args%%|*}
    # shellcheck disable=SC2086
    if env -u DISPLAY QT_QPA_PLATFORM=xcb QUORIX_FIRST_PAINT_EXIT=1 timeout 60 \
        "$quorix" $args >"$work/out" 2>&1; then
        fail "'$args' was accepted"
    fi
    [ "$(wc -l <"$work/out")" -eq 1 ] || fail "'$args': not one line: $(cat "$work/out")"
    grep -qxF "$line" "$work/out" || fail "'$args' said: $(cat "$work/out")"
done
[ $status -eq 0 ] && echo PASS
exit $status
