#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shoots every window of Quorix in its main states on a private Xvfb display, so a person can
# look at the game as a player sees it: screenshots.sh path/to/quorix out-folder
set -euo pipefail

quorix=${1:?path to the quorix program}
out=${2:?folder for the pictures}
mkdir -p "$out"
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

source "$(dirname "$0")/xserver.sh"
start_xvfb "$work" 800x600x24

# A private home, settings and top ten, so the pictures never show (or touch) a player's own.
mkdir -p "$work/home" "$work/config" "$work/data/quorix"
# A record of twelve earlier games, so that the Statistics window has figures and a chart; the
# fifth scored nothing, which the chart must still show.
hand='{"cards":[0,4,8,12],"ending":"solved","formula":"1x2x3x4 = 24","hints":0,"points":%d,"seconds":%d,"wrongClaims":0}'
for game in $(seq 12); do
    hands=$(printf "$hand" $((game * 4000)) $((game % 5 + 3)))
    for _ in $(seq 9); do hands="$hands,$(printf "$hand" 3000 20)"; done
    total=$((27000 + game * 4000))
    [ "$game" = 5 ] && total=0
    printf '{"chosen":false,"date":"2026-12-%02d","deal":%d,"finished":true,"hands":[%s],"total":%d,"version":1}\n' \
        "$game" $((1000 + game)) "$hands" "$total" >>"$work/data/quorix/record.jsonl"
done
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$quorix" </dev/null >"$work/quorix.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorix$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 247))
xdotool mousemove 700 500
xdotool windowfocus --sync "$window"

# Settles, then shoots the whole screen (dialogs open centred on it, away from the table).
shot() {
    sleep "${2:-0.6}"
    import -window root "$out/$1.png"
    echo "$out/$1.png"
}
key() { xdotool key --clearmodifiers "$@"; }
# Clicks the point x, y of the table area (below the menu bar).
click() {
    xdotool mousemove $((X + $1)) $((Y + menu + $2)) click 1
    xdotool mousemove 700 500
}

shot 01-start 1
key alt+g; shot 02-game-menu; key Escape
click 1 1; key alt+g; key Right; shot 03-options-menu; key Escape; key Escape
key alt+g n; shot 04-new-game
click 52 161; click 20 52; shot 05-entering       # first card, then "+"
key alt+e; shot 06-erased
key alt+h; key alt+h; key alt+h; shot 07-hints
key alt+s; shot 08-solver
key alt+n; shot 09-next-hand
xdotool mousemove $((X + 428)) $((Y + menu + 100)); shot 10-tooltip 2.5
xdotool mousemove 700 500
click 52 161; click 20 52; click 132 161; click 20 52; click 212 161; click 20 52
click 292 161; shot 11-judged 2.5                   # 4 cards joined by "+": judged
key alt+g t; shot 12-topten 1; key Escape; shot 13-back-from-topten
# With no window manager nobody hands the keyboard back to the re-shown window.
xdotool windowfocus --sync "$window"
# Alt+H is both "&Hint" and "&Help", so the Help menu is opened with the mouse.
xdotool mousemove $((X + 137)) $((Y + menu / 2)) click 1; key a; shot 14-about 1; key Escape; shot 15-back-from-about
xdotool windowfocus --sync "$window"
key alt+g r; shot 16-review 1; key Down; shot 17-review-hand-in-play; key Escape
xdotool windowfocus --sync "$window"
key alt+g s; shot 18-statistics 1
key Tab; key Left; key Left; shot 19-statistics-chart-bar; key Escape
xdotool windowfocus --sync "$window"
key alt+g x
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
app_pid=
