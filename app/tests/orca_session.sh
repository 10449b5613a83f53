#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command where a blind player meets the game: a private X server with a window manager
# (openbox), a private D-Bus session with the accessibility bus, speech-dispatcher speaking into
# its dummy module (no sound card needed), the Orca screen reader writing everything it says to
# a debug file, and a throw-away home; all of it is torn down when the command ends.
#   orca_session.sh COMMAND [ARGUMENT...]
# The command finds, in its environment:
#   QUORIX_ORCA_DEBUG_FILE  Orca's debug file; its "SPEECH OUTPUT:" lines are what is heard
#   QUORIX_ORCA_PID         Orca's process, to notice when it dies
#   QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy, DISPLAY,
#   DBUS_SESSION_BUS_ADDRESS, HOME and the XDG folders, all private.
# QUORIX_ORCA_KEEP=FILE copies the debug file there at the end, to read what Orca did.
# A missing part is a failure (the set-up installs every one). When Orca itself cannot start,
# the script prints one line "SKIP: reason" and exits with 77, or fails instead where
# QUORIX_ORCA_REQUIRED=1 (CI sets it: there a screen-reader test must run).
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
script="$here/$(basename "$0")"

# fail, wait_for and start_xvfb; start_a11y_bus.
source "$here/../../tools/xserver.sh"
source "$here/../../qt/tests/a11y_bus.sh"

# Ends the process $1 and waits for it: asked first, forced after five seconds.
stop_process() {
    local pid=$1 tries=50
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Orca could not start: skip with the reason, or fail where a skip is not acceptable.
orca_cannot_start() {
    if [ "${QUORIX_ORCA_REQUIRED:-0}" = 1 ]; then
        fail "Orca cannot start: $*"
    fi
    echo "SKIP: Orca cannot start: $*"
    exit 77
}

if [ "${1:-}" = "--inside-session" ]; then
    # Third stage, inside the private session bus: the accessibility bus, the speech server,
    # the window manager and Orca, then the command.
    shift
    work=$1
    shift
    a11y_bus_pid= speech_pid= wm_pid= orca_pid=
    cleanup_session() {
        local pid
        if [ -n "$orca_pid" ] && kill "$orca_pid" 2>/dev/null; then
            # Orca handles the signal only when its main loop next wakes up, which can take
            # seconds; it has nothing to save (its debug file is written line by line), so it
            # gets a second and is then ended.
            _orca_done() {
                grep -q 'ORCA: Shutdown complete' "$work/orca-debug.out" ||
                    ! kill -0 "$orca_pid" 2>/dev/null
            }
            wait_for 10 _orca_done || true
            kill -KILL "$orca_pid" 2>/dev/null || true
            wait "$orca_pid" 2>/dev/null || true
        fi
        for pid in "$wm_pid" "$speech_pid" "$a11y_bus_pid"; do
            stop_process "$pid"
        done
        if [ -n "${QUORIX_ORCA_KEEP:-}" ] && [ -f "$work/orca-debug.out" ]; then
            cp "$work/orca-debug.out" "$QUORIX_ORCA_KEEP" || true
        fi
    }
    trap cleanup_session EXIT

    start_a11y_bus "$work"

    # speech-dispatcher with nothing but its dummy module, on a socket of this session only.
    # The module opens a sound output even so and the server gives up without one: libao's
    # null driver is one that every machine has.
    mkdir -p "$work/speechd"
    cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 3
LogDir "$work/speechd"
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF
    echo "default_driver=null" >"$HOME/.libao"
    speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" \
        --communication-method unix_socket --socket-path "$work/speechd/socket" \
        --pid-file "$work/speechd/pid" </dev/null >"$work/speechd.log" 2>&1 &
    speech_pid=$!
    _speech_up() { [ -S "$work/speechd/socket" ] || ! kill -0 "$speech_pid" 2>/dev/null; }
    wait_for 100 _speech_up || true
    [ -S "$work/speechd/socket" ] && kill -0 "$speech_pid" 2>/dev/null ||
        fail "speech-dispatcher did not start: $(grep -h -i error "$work/speechd"/*.log | tail -n 3)"
    export SPEECHD_ADDRESS="unix_socket:$work/speechd/socket"

    # A window manager, as on a desktop: it focuses new windows and hands focus back.
    openbox --sm-disable </dev/null >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    _wm_up() {
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
            ! kill -0 "$wm_pid" 2>/dev/null
    }
    wait_for 100 _wm_up || true
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended at once: $(tail -n 5 "$work/openbox.log")"
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
        fail "openbox did not take the screen: $(tail -n 5 "$work/openbox.log")"

    # Orca in English whatever the machine's language, so that tests can match its words.
    # It needs no set-up: with no settings of its own it starts with the defaults (desktop
    # keyboard layout, Insert as its modifier, key echo on).
    debug_file="$work/orca-debug.out"
    LC_ALL=C.UTF-8 LANGUAGE=en /usr/bin/python3 "$here/orca_launch.py" "$debug_file" \
        </dev/null >"$work/orca.log" 2>&1 &
    orca_pid=$!
    # Orca logs this just before it starts taking events: "Starting ATSPI registry" up to
    # Orca 43, "Starting Atspi main event loop" from Orca 48 on.
    orca_life='ORCA: Starting (ATSPI registry|Atspi main event loop)'
    _orca_up() {
        grep -E -q "$orca_life" "$debug_file" 2>/dev/null || ! kill -0 "$orca_pid" 2>/dev/null
    }
    wait_for 600 _orca_up || true
    if ! kill -0 "$orca_pid" 2>/dev/null; then
        wait "$orca_pid" 2>/dev/null || true
        orca_pid=
        orca_cannot_start "$(grep -v '^\s*$' "$work/orca.log" | tail -n 1 | cut -c1-200)"
    fi
    grep -E -q "$orca_life" "$debug_file" ||
        orca_cannot_start "no sign of life in 60 s: $(tail -n 1 "$debug_file" | cut -c1-200)"

    export QUORIX_ORCA_DEBUG_FILE="$debug_file" QUORIX_ORCA_PID="$orca_pid"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
    status=0
    "$@" </dev/null || status=$?
    kill -0 "$orca_pid" 2>/dev/null || echo "note: Orca ended during the run: $(tail -n 3 "$work/orca.log")" >&2
    exit "$status"
fi

if [ "${1:-}" = "--inside-namespace" ]; then
    # Second stage: the X server, the private folders and the session bus.
    shift
    for tool in Xvfb dbus-run-session dbus-send xdotool xprop openbox speech-dispatcher; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh)"
    done
    [ -x /usr/bin/orca ] || fail "/usr/bin/orca is not installed (tools/install-deps.sh)"
    [ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] ||
        fail "speech-dispatcher's dummy module is missing (tools/install-deps.sh)"
    [ -x "$at_spi_bus_launcher" ] || fail "$at_spi_bus_launcher is missing (at-spi2-core)"
    # Orca refuses to start beside another Orca of the same user; in a process namespace of
    # its own it sees none, elsewhere a running one (the player's own, say) keeps it out.
    if [ "${QUORIX_ORCA_OWN_PIDS:-0}" != 1 ] && pgrep -u "$(id -u)" -x orca >/dev/null; then
        orca_cannot_start "another Orca runs for this user and no process namespace of our own could be made"
    fi

    work=$(mktemp -d)
    xvfb_pid=
    cleanup() {
        stop_process "$xvfb_pid"
        rm -rf "$work"
    }
    trap cleanup EXIT

    start_xvfb "$work"

    # A throw-away home: no settings, no top ten, no Orca settings, no sound device.
    mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
    export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS
    status=0
    dbus-run-session -- bash "$script" --inside-session "$work" "$@" || status=$?
    exit "$status"
fi

# First stage: a process namespace of our own where one can be had (as root, or through a user
# namespace), so that Orca sees no other Orca and everything started inside ends with it.
if unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    QUORIX_ORCA_OWN_PIDS=1 exec unshare --pid --fork --mount-proc --kill-child \
        bash "$script" --inside-namespace "$@"
fi
# In a chroot the root folder is no mount point, and unshare cannot make it private for
# --mount-proc; there the new /proc goes over the old one once that one is private (so nothing
# is mounted outside), which needs /proc to be a mount point of its own.
own_proc='mount --make-private /proc && mount -t proc proc /proc && exec "$@"'
if unshare --pid --fork --mount --propagation unchanged --kill-child \
    bash -c "$own_proc" bash true 2>/dev/null; then
    QUORIX_ORCA_OWN_PIDS=1 exec unshare --pid --fork --mount --propagation unchanged --kill-child \
        bash -c "$own_proc" bash bash "$script" --inside-namespace "$@"
fi
if unshare --user --map-root-user --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    QUORIX_ORCA_OWN_PIDS=1 exec unshare --user --map-root-user --pid --fork --mount-proc \
        --kill-child bash "$script" --inside-namespace "$@"
fi
exec bash "$script" --inside-namespace "$@"
