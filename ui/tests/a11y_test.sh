#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a screen reader meets it: a private X server, a private D-Bus session with the
# accessibility bus, the real program with accessibility switched on, and a11y_test.py reading
# and driving it through AT-SPI. Anything that cannot start is a failure with its reason, never
# a skip: the set-up installs every part of this.
set -euo pipefail

quorix=${1:?path to the quorix program}
here=$(cd "$(dirname "$0")" && pwd)
# pyatspi belongs to the system's Python, whatever python3 comes first on PATH.
python=/usr/bin/python3
bus_launcher=/usr/libexec/at-spi-bus-launcher

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "${1:-}" != "--inside-session" ]; then
    for tool in Xvfb dbus-run-session xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh)"
    done
    [ -x "$bus_launcher" ] || fail "$bus_launcher is missing (at-spi2-core)"
    [ -x "$python" ] || fail "$python is missing"
    "$python" -c 'import pyatspi' 2>/dev/null || fail "$python cannot import pyatspi (python3-pyatspi)"
fi

if [ "${1:-}" = "--inside-session" ]; then
    # Second stage, inside the private session bus: the accessibility bus, then the program.
    quorix=$2
    work=$3
    bus_pid=
    app_pid=
    cleanup_session() {
        [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
        [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
        wait 2>/dev/null || true
    }
    trap cleanup_session EXIT
    "$bus_launcher" --launch-immediately --a11y=1 </dev/null >"$work/bus.log" 2>&1 &
    bus_pid=$!
    bus_ready() {
        # Asked without activation: the session bus would otherwise start a second launcher.
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'true'
    }
    address_known() {
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | grep -q 'unix:'
    }
    tries=100
    until bus_ready; do
        kill -0 "$bus_pid" 2>/dev/null || fail "the accessibility bus ended at once: $(cat "$work/bus.log")"
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "the accessibility bus did not start: $(cat "$work/bus.log")"
        sleep 0.1
    done
    address_known || fail "the accessibility bus has no address: $(cat "$work/bus.log")"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
        "$quorix" </dev/null >"$work/quorix.log" 2>&1 &
    app_pid=$!
    status=0
    "$python" "$here/a11y_test.py" --pid "$app_pid" --log "$work/quorix.log" || status=$?
    exit "$status"
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself, so this never meets the other tests' servers.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" </dev/null \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# A throw-away home: no settings, no top ten, no sound device of the machine.
mkdir -p "$work/home" "$work/config" "$work/data"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=dummy
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
dbus-run-session -- bash "$0" --inside-session "$quorix" "$work" </dev/null ||
    fail "the accessibility test failed (status $?)"
echo "PASS"
