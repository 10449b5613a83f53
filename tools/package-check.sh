#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as a player would get it, without installing it on this machine:
# lintian, the desktop validators on the unpacked files, then the unpacked program itself on a
# private X server, in a read-only tree under a temporary root, with a throw-away home. It must
# find its music and the music's recording, its readme and its audio module there, play the
# recording, and keep the top ten in the player's own data folder. A second run, in a copy of
# the tree with another tune in place of the music file, must play that tune through the
# SoundFont. package-check.sh BUILD-FOLDER (the folder that holds quorix_*.deb)
set -euo pipefail

build=${1:?folder that holds the package}
shopt -s nullglob
debs=("$build"/quorix_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: want one quorix_*.deb in $build, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
root_of_repo=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
app_pid=
watch_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# fail, wait_for and start_xvfb.
source "$root_of_repo/tools/xserver.sh"

echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
dpkg-deb --contents "$deb" | awk '{ print $1, $6 }'
# What the game opens at run time, which dpkg-shlibdeps cannot see, must be named by hand: the
# SVG image plugin for unusual pixel ratios, by the package that holds it on this release
# (libqt6svg6 on Debian 12, qt6-svg-plugins from Debian 13 on). The SoundFont only serves a
# replaced music file, so it is recommended and not required.
depends=$(dpkg-deb --field "$deb" Depends)
svg_plugin=$(dpkg-query -S '*/qt6/plugins/imageformats/libqsvg.so' 2>/dev/null | cut -d: -f1 |
    head -n1) || true
[ -n "$svg_plugin" ] || fail "Qt's SVG image plugin is not installed here (qt6-svg-plugins)"
# libFLAC, which the audio module links, goes by its soname's number: libflac12, libflac14.
flac=$(dpkg-query -S '*/libFLAC.so.[0-9]*' 2>/dev/null | cut -d: -f1 | head -n1) || true
[ -n "$flac" ] || fail "libFLAC is not installed here"
# Each name may stand alone or as one of alternatives.
for needed in "$svg_plugin" libqt6gui6 libsdl2-mixer-2.0-0 "$flac"; do
    [[ ", ${depends//|/,}," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[[ ", $depends," != *", timgm6mb-soundfont"[\ ,]* ]] ||
    fail "Depends holds the SoundFont, which the recorded music does not need: $depends"
recommends=$(dpkg-deb --field "$deb" Recommends)
[[ ", $recommends," == *", timgm6mb-soundfont"[\ ,]* ]] ||
    fail "Recommends lacks timgm6mb-soundfont: $recommends"
[[ ", $recommends," == *", qt6-wayland"[\ ,]* ]] ||
    fail "Recommends lacks qt6-wayland, without which a Wayland desktop runs the game through XWayland: $recommends"

echo "== lintian"
# Errors fail the check; the warnings that remain are explained in the packaging notes.
lint=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lint=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ $lint -eq 0 ] || fail "lintian reports errors (status $lint)"

tree=$work/root
dpkg-deb -x "$deb" "$tree"
usr=$tree/usr
echo "== desktop files"
desktop-file-validate "$usr"/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
for page in quorix quorix-solve; do
    [ "$(zcat "$usr/share/man/man6/$page.6.gz" | head -n1)" = \
        "$(head -n1 "$root_of_repo/assets/man/$page.6")" ] || fail "$page.6.gz is not the manual page"
done

# The programs start from the unpacked tree, not from /usr, and the tree is read-only. As root
# the permission bits alone would not stop a write, so root runs the game as nobody; and the
# tree is compared before and after the run in any case.
chmod -R a-w "$tree"
find "$tree" -printf '%p %s %T@\n' | sort >"$work/tree-before"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# The game's version is the package's, without its Debian revision.
package_version=$(dpkg-deb --field "$deb" Version)
"$usr/games/quorix" --version | grep -qxF "Quorix ${package_version%-*}" ||
    fail "quorix --version is not ${package_version%-*}"
[ "$("$usr/games/quorix-solve" 3 3 8 8)" = "8%(3-(8%3))=24" ] || fail "quorix-solve 3 3 8 8"

# The player's folders, and a stand-in for the desktop's opener that writes down what the About
# window asks it to open and whether that file can be read.
mkdir -p "$work/home" "$work/data/quorix" "$work/config" "$work/stub" "$work/sound"
cat >"$work/stub/xdg-open" <<'STUB'
#!/bin/sh
for url in "$@"; do
    path=${url#file://}
    if [ -r "$path" ]; then state=readable; else state=missing; fi
    echo "$url $state" >>"$QUORIX_OPENED_LOG"
done
STUB
chmod 755 "$work/stub/xdg-open"
: >"$work/opened"
# Two entries written by this build's top-ten code, as an earlier game would have left them.
golden=$root_of_repo/topten/tests/golden/quorix.ini
cp "$golden" "$work/data/quorix/quorix.ini"
if [ ${#run_as[@]} -gt 0 ]; then
    chown -R nobody:nogroup "$work/home" "$work/data" "$work/config" "$work/opened" "$work/sound"
fi

start_xvfb "$work"

# Every file the program opens in its data folder shows up here.
inotifywait -m -e open --format '%f' "$usr/share/games/quorix" >"$work/data-opens" \
    2>"$work/inotify.log" &
watch_pid=$!
watching() { grep -q 'Watches established' "$work/inotify.log"; }
wait_for 100 watching || fail "inotifywait did not start: $(cat "$work/inotify.log")"

# Whether the PCM that SDL's disk driver wrote to the file $1 holds anything but silence.
sounded() { [ -n "$(tr -d '\000' <"$1" 2>/dev/null | head -c 1)" ]; }

# The music's switch is on (no settings yet), and the music is written to a file.
env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION HOME="$work/home" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR= PATH="$work/stub:$PATH" \
    QUORIX_OPENED_LOG="$work/opened" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound/music.raw" \
    QT_QPA_PLATFORM=xcb "${run_as[@]}" "$usr/games/quorix" </dev/null >"$work/quorix.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorix$' | head -n1) ||
    fail "no Quorix window: $(cat "$work/quorix.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 247))
echo "== the game runs from $usr/games"
# On X11 the desktop ties the window to its menu entry (and so to the icon) by the window class.
class=$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/org.example.quorix.desktop")
xprop -id "$window" WM_CLASS | grep -qF ", \"$class\"" ||
    fail "window class $(xprop -id "$window" WM_CLASS) is not the desktop entry's '$class'"

# The audio module comes from the tree's private folder, and the music from its data folder.
module_mapped() { grep -qF "$usr/lib/games/quorix/libquorix_audio.so" "/proc/$app_pid/maps"; }
wait_for 100 module_mapped || fail "the audio module was not loaded from $usr/lib/games/quorix"
music_opened() { grep -qx 'quorix.abc' "$work/data-opens" && grep -qx 'quorix.flac' "$work/data-opens"; }
wait_for 100 music_opened ||
    fail "the music and its recording were not opened from $usr/share/games/quorix: $(sort -u "$work/data-opens")"
wait_for 100 sounded "$work/sound/music.raw" || fail "the music did not sound"
echo "audio module, music and recording found; the music sounds"

# Help/About with the mouse (Alt+H is also Hint), then a double-click on the rules opens the
# readme.
xdotool mousemove --window "$window" 200 200
xdotool windowfocus --sync "$window"
xdotool mousemove $((X + 137)) $((Y + menu / 2)) click 1
xdotool key --clearmodifiers a
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Quorix$' | head -n1) ||
    fail "no About window"
eval "$(xdotool getwindowgeometry --shell "$about")"
xdotool mousemove $((X + 100)) $((Y + 120)) click --repeat 2 --delay 80 1
readme_opened() { [ -s "$work/opened" ]; }
wait_for 100 readme_opened || fail "About opened nothing"
grep -qx "file://$usr/share/games/quorix/readme.txt readable" "$work/opened" ||
    fail "About asked to open: $(cat "$work/opened")"
echo "readme opened: $(cat "$work/opened")"
xdotool windowfocus --sync "$about"
xdotool key --clearmodifiers Escape
gone_about() { ! xdotool search --onlyvisible --name '^About Quorix$' >/dev/null; }
wait_for 50 gone_about || fail "the About window did not close"

# Top Ten shows the player's list; holding a capital D, a double-click deletes the first row.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+g
xdotool key t
scores=$(timeout 10 xdotool search --sync --onlyvisible --name '^Top Ten Names$' | head -n1) ||
    fail "no Top Ten window"
eval "$(xdotool getwindowgeometry --shell "$scores")"
xdotool windowfocus --sync "$scores"
xdotool mousemove $((X + 80)) $((Y + 23)) click 1
xdotool keydown shift+d
xdotool click --repeat 2 --delay 80 1
xdotool keyup shift+d
deleted() { [ "$(stat -c %s "$work/data/quorix/quorix.ini")" -eq 44 ]; }
wait_for 50 deleted ||
    fail "the first entry is still in $work/data/quorix/quorix.ini ($(stat -c %s "$work/data/quorix/quorix.ini") bytes)"
tail -c 44 "$golden" | cmp -s - "$work/data/quorix/quorix.ini" ||
    fail "the per-player top ten does not hold the second entry alone"
echo "top ten read and written in the player's data folder"
xdotool key --clearmodifiers Escape

# Game/Exit ends the program and stores the switches in the player's settings.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+g
xdotool key x || true
gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 100 gone || fail "quorix did not end after Game/Exit"
wait "$app_pid" || fail "quorix ended with status $?: $(cat "$work/quorix.log")"
app_pid=
grep -q '^SoundEffect=On' "$work/config/Quorix/Quorix.ini" || fail "the switches were not stored"

find "$tree" -printf '%p %s %T@\n' | sort >"$work/tree-after"
diff "$work/tree-before" "$work/tree-after" || fail "the run changed the installed tree"

echo "== another tune in place of the music"
# A copy of the tree whose quorix.abc is an organ note of a second, of which there is no
# recording: the game plays the MIDI file itself, through SDL_mixer and the SoundFont.
[ -f /usr/share/sounds/sf2/TimGM6mb.sf2 ] || fail "timgm6mb-soundfont is not installed"
replaced=$work/replaced
cp -a "$tree" "$replaced"
chmod -R u+w "$replaced"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00\x10\x00\xc0\x13\x00\x90\x3c\x64\x83\x60\x80\x3c\x00\x00\xff\x2f\x00' \
    >"$replaced/usr/share/games/quorix/quorix.abc"
chmod -R a-w "$replaced"
env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION HOME="$work/home" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR= SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/sound/replaced.raw" QT_QPA_PLATFORM=xcb \
    "${run_as[@]}" "$replaced/usr/games/quorix" </dev/null >"$work/replaced.log" 2>&1 &
app_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Quorix$' >/dev/null ||
    fail "no Quorix window with the replaced tune: $(cat "$work/replaced.log")"
wait_for 150 sounded "$work/sound/replaced.raw" || fail "the replaced tune did not sound"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "the replaced tune plays as MIDI"
echo "package check: PASS"
