#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files that repeat the game's version, which the build sets in one place, say the same:
# the readme's title, the newest entry of the Debian changelog, and the package names in the
# project's README. (The metainfo and the manual pages have checks of their own.)
#   version_copies_test.sh SOURCE-FOLDER VERSION DEBIAN-REVISION
set -euo pipefail

root=${1:?the source folder}
version=${2:?the version of the game}
revision=${3:?the Debian revision}
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

title=$(head -n1 "$root/assets/readme.txt")
[ "$title" = "Quorix $version" ] || fail "readme.txt is titled '$title', not 'Quorix $version'"

entry=$(head -n1 "$root/assets/debian/changelog")
[[ $entry == "quorix ($version-$revision) "* ]] ||
    fail "the newest Debian changelog entry is '$entry', not for $version-$revision"

# Every package file the README names is the one `make package` builds.
names=$(grep -o 'quorix_[^ `/]*\.deb' "$root/README.md" | sort -u)
[ -n "$names" ] || fail "the README names no package file"
for name in $names; do
    [[ $name == "quorix_${version}-${revision}_"*.deb ]] ||
        fail "the README names $name, not quorix_${version}-${revision}_<arch>.deb"
done
[ $status -eq 0 ] && echo "version $version-$revision: readme, changelog and README agree"
exit $status
