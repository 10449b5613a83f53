#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command where a screen reader would meet the game: a private X server, a private D-Bus
# session with the accessibility bus in it, a throw-away home, and Qt told to speak AT-SPI
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, QT_QPA_PLATFORM=xcb). Anything that cannot start is a
# failure with its reason, never a skip: the set-up installs every part of this.
#   a11y_session.sh COMMAND [ARGUMENT...]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
bus_launcher=/usr/libexec/at-spi-bus-launcher

# fail, wait_for and start_xvfb.
source "$(dirname "$0")/../../tools/xserver.sh"

if [ "$1" = "--inside-session" ]; then
    # Second stage, inside the private session bus: the accessibility bus, then the command.
    shift
    work=$1
    shift
    bus_pid=
    cleanup_session() {
        [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
        wait 2>/dev/null || true
    }
    trap cleanup_session EXIT
    "$bus_launcher" --launch-immediately --a11y=1 </dev/null >"$work/bus.log" 2>&1 &
    bus_pid=$!
    # Asked without activation: the session bus would otherwise start a second launcher.
    bus_ready() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
    }
    tries=100
    until bus_ready; do
        kill -0 "$bus_pid" 2>/dev/null ||
            fail "the accessibility bus launcher ended at once: $(cat "$work/bus.log")"
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "the accessibility bus did not start: $(cat "$work/bus.log")"
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>&1 | grep -q 'unix:' || fail "the accessibility bus has no address: $(cat "$work/bus.log")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
    status=0
    "$@" </dev/null || status=$?
    exit "$status"
fi

for tool in Xvfb dbus-run-session dbus-send xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh)"
done
[ -x "$bus_launcher" ] || fail "$bus_launcher is missing (at-spi2-core)"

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
