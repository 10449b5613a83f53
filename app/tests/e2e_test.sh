#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the real program on a real X server: it starts Xvfb on a free display,
# starts quorix with a throw-away home, checks the window's size, chooses Game/New with the
# keyboard and checks from screenshots that the cards turned from backs to faces, then exits
# the program through Game/Exit and checks that it stored its switches. A second run finds
# named pipes where the settings and the top ten should be: the window must still come up,
# Top Ten must open and close, and the pipes must be left as they were. A third finds a pipe
# where the record should be and standard error a pipe that no one reads: the games go on.
set -euo pipefail

quorix=${1:?path to the quorix program}
work=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# fail, wait_for and start_xvfb.
source "$(dirname "$0")/../../tools/xserver.sh"

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh)"
done
start_xvfb "$work"

# Starts quorix with its settings under $1 and its top ten under $2, both private to the test.
start_quorix() {
    HOME="$work/home" XDG_CONFIG_HOME="$1" XDG_DATA_HOME="$2" SDL_AUDIODRIVER=dummy \
        QT_QPA_PLATFORM=xcb "$quorix" </dev/null >"$work/quorix.log" 2>&1 &
    app_pid=$!
}

# Game/Exit from the keyboard ends the program.
exit_quorix() {
    xdotool key --clearmodifiers alt+g
    # The window is gone before the key comes up, which xdotool may report.
    xdotool key x || true
    gone() { ! kill -0 "$app_pid" 2>/dev/null; }
    wait_for 100 gone || fail "quorix did not end after Game/Exit"
    wait "$app_pid" || fail "quorix ended with status $?"
    app_pid=
}

mkdir -p "$work/home" "$work/config" "$work/data"
start_quorix "$work/config" "$work/data"

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorix$' | head -n1) ||
    fail "no Quorix window: $(cat "$work/quorix.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" -eq 511 ] || fail "window width $WIDTH, want 511"
# The inner area is 247 high; the menu bar sits above it.
menu=$((HEIGHT - 247))
[ "$menu" -ge 15 ] && [ "$menu" -le 50 ] || fail "window height $HEIGHT: no room for the table"

# Mean brightness (0..1) of the four cards: light faces against the darker backs.
cards_brightness() {
    import -window root -crop "321x98+$((X + 16))+$((Y + menu + 112))" +repage "$work/cards.png"
    convert "$work/cards.png" -colorspace Gray -format '%[fx:mean]' info:
}
painted() { [ "$(cards_brightness)" != "0" ]; }
wait_for 100 painted || fail "the cards were never painted"
before=$(cards_brightness)
cp "$work/cards.png" "$work/before.png"

# No window manager: give the window the keyboard focus by hand.
xdotool mousemove --window "$window" 200 200
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+g
xdotool key n

changed() {
    local now
    now=$(cards_brightness)
    awk -v a="$before" -v b="$now" 'BEGIN { exit !(b > a + 0.15) }'
}
wait_for 100 changed || fail "cards did not change from backs to faces (brightness $before -> $(cards_brightness))"
echo "card area brightness $before -> $(cards_brightness)"

# Leaving through Game/Exit stores the two switches.
exit_quorix
grep -q '^SoundEffect=On' "$work/config/Quorix/Quorix.ini" ||
    fail "the switches were not stored on exit"

# Pipes in place of both data files: a blocking open would wait for a writer for ever.
mkdir -p "$work/pipes/config/Quorix" "$work/pipes/data/quorix"
mkfifo "$work/pipes/config/Quorix/Quorix.ini" "$work/pipes/data/quorix/quorix.ini"
start_quorix "$work/pipes/config" "$work/pipes/data"
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorix$' | head -n1) ||
    fail "no Quorix window with pipes for data files: $(cat "$work/quorix.log")"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+g
xdotool key t
topten=$(timeout 20 xdotool search --sync --onlyvisible --name '^Top Ten Names$' | head -n1) ||
    fail "Top Ten did not open with a pipe for the top ten"
xdotool windowfocus --sync "$topten"
xdotool key Escape
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorix$' | head -n1) ||
    fail "the table did not come back after Top Ten"
xdotool windowfocus --sync "$window"
exit_quorix
[ -p "$work/pipes/config/Quorix/Quorix.ini" ] && [ -p "$work/pipes/data/quorix/quorix.ini" ] ||
    fail "a pipe in place of a data file was replaced"
echo "pipes in place of the data files: window, Top Ten and exit all fine"

# A record that cannot be written is told once on standard error; with standard error a pipe
# whose reader has gone, that message must cost nothing, and the game plays on.
mkdir -p "$work/norecord/config" "$work/norecord/data/quorix"
mkfifo "$work/norecord/data/quorix/record.jsonl"
HOME="$work/home" XDG_CONFIG_HOME="$work/norecord/config" XDG_DATA_HOME="$work/norecord/data" \
    SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$quorix" </dev/null >"$work/quorix.log" \
    2> >(exec true) &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorix$' | head -n1) ||
    fail "no Quorix window with its standard error closed: $(cat "$work/quorix.log")"
xdotool windowfocus --sync "$window"
# Game/New, Solver, Game/New: the second game leaves the first, whose line cannot be written.
for keys in "alt+g n" "alt+s" "alt+g n"; do
    for key in $keys; do
        xdotool key --clearmodifiers "$key"
    done
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" && status=0 || status=$?
        app_pid=; fail "quorix ended (status $status) at '$keys' telling of the record"; }
done
exit_quorix
[ -p "$work/norecord/data/quorix/record.jsonl" ] || fail "the pipe in place of the record was replaced"
echo "standard error closed, record unwritable: the game went on"
echo "PASS"
