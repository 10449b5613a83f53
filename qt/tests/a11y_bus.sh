# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the accessibility bus inside a private D-Bus session (sourced, not run; needs fail and
# wait_for from tools/xserver.sh). Shared by the sessions that put the game before pyatspi or a
# screen reader.

at_spi_bus_launcher=/usr/libexec/at-spi-bus-launcher

# Asked without activation: the session bus would otherwise start a second launcher.
_a11y_bus_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}

# Starts the launcher with accessibility on, keeping its notes in the folder $1; sets a11y_bus_pid
# (for the caller's clean-up). Fails with the launcher's words when the bus does not come up.
start_a11y_bus() {
    local work=$1
    [ -x "$at_spi_bus_launcher" ] || fail "$at_spi_bus_launcher is missing (at-spi2-core)"
    "$at_spi_bus_launcher" --launch-immediately --a11y=1 </dev/null >"$work/bus.log" 2>&1 &
    a11y_bus_pid=$!
    _a11y_bus_up() { _a11y_bus_owned || ! kill -0 "$a11y_bus_pid" 2>/dev/null; }
    wait_for 100 _a11y_bus_up || true
    kill -0 "$a11y_bus_pid" 2>/dev/null ||
        fail "the accessibility bus launcher ended at once: $(cat "$work/bus.log")"
    _a11y_bus_owned || fail "the accessibility bus did not start: $(cat "$work/bus.log")"
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>&1 | grep -q 'unix:' || fail "the accessibility bus has no address: $(cat "$work/bus.log")"
}
