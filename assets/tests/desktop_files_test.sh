#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry and the AppStream metainfo pass their validators and name the same
# application id as the icons, and the newest release is the game's version:
# desktop_files_test.sh ASSETS-FOLDER APP-ID VERSION
set -euo pipefail

assets=${1:?assets folder}
id=${2:?application id}
version=${3:?the version of the game}
desktop=$assets/desktop/$id.desktop
metainfo=$assets/desktop/$id.metainfo.xml
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"

# The menu entry finds the icon by the id; the software centre finds the entry by it.
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -qx "Categories=Game;CardGame;LogicGame;" "$desktop" || fail "the desktop entry's categories"
[ "$(xmllint --xpath 'string(/component/id)' "$metainfo")" = "$id" ] ||
    fail "the metainfo's id is not $id"
[ "$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")" = \
    "$id.desktop" ] || fail "the metainfo does not launch $id.desktop"
release=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")
[ "$release" = "$version" ] || fail "the newest release in the metainfo is '$release', not $version"

# Every PNG size is a square of its own size; the theme would scale a wrong one blurry.
for size in 16 22 24 32 48 64 128 256; do
    png=$assets/icons/${size}x$size.png
    [ -f "$png" ] || { fail "no $png"; continue; }
    got=$(identify -format '%wx%h' "$png")
    [ "$got" = "${size}x$size" ] || fail "$png is $got"
done
[ $status -eq 0 ] && echo PASS
exit $status
