#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command where a screen reader would meet the game: a private X server, a private D-Bus
# session with the accessibility bus in it, a throw-away home, and Qt told to speak AT-SPI
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, QT_QPA_PLATFORM=xcb). Anything that cannot start is a
# failure with its reason, never a skip: the set-up installs every part of this.
#   a11y_session.sh COMMAND [ARGUMENT...]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }

# fail, wait_for and start_xvfb; start_a11y_bus.
source "$(dirname "$0")/../../tools/xserver.sh"
source "$(dirname "$0")/a11y_bus.sh"

if [ "$1" = "--inside-session" ]; then
    # Second stage, inside the private session bus: the accessibility bus, then the command.
    shift
    work=$1
    shift
    a11y_bus_pid=
    cleanup_session() {
        [ -n "$a11y_bus_pid" ] && kill "$a11y_bus_pid" 2>/dev/null || true
        wait 2>/dev/null || true
    }
    trap cleanup_session EXIT
    start_a11y_bus "$work"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
    status=0
    "$@" </dev/null || status=$?
    exit "$status"
fi

for tool in Xvfb dbus-run-session dbus-send xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh)"
done
[ -x "$at_spi_bus_launcher" ] || fail "$at_spi_bus_launcher is missing (at-spi2-core)"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

# A throw-away home: no settings, no top ten and no sound device of the machine.
mkdir -p "$work/home" "$work/config" "$work/data"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=dummy
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
dbus-run-session -- bash "$0" --inside-session "$work" "$@"
