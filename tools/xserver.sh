# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that run the game on a private X server (sourced, not run): a failure
# with its reason, a bounded wait for a condition, and an Xvfb on a display it picks itself, so
# scripts running at the same time never meet each other's servers.

# Ends the script with its reason on stderr.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a condition for up to $1 tenths of a second; the wait ends as soon as it holds.
wait_for() {
    local tries=$1
    shift
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Starts Xvfb with the screen $2 (1024x768x24 unless given), keeping its notes in the folder $1;
# sets xvfb_pid (for the caller's clean-up) and exports DISPLAY. Fails when no server comes up.
start_xvfb() {
    local work=$1 screen=${2:-1024x768x24}
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" </dev/null \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    _xvfb_ready() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
    wait_for 100 _xvfb_ready
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
}
