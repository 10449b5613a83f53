#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file and script of the project says its licence in its first lines, so a file
# copied out of the tree still carries it: licence_headers_test.sh SOURCE-FOLDER
set -euo pipefail

root=${1:?the source folder}
missing=0
checked=0
while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "no licence line: ${file#"$root"/}" >&2
        missing=$((missing + 1))
    fi
done < <(find "$root" \( -path "$root/build" -o -path "$root/.git" -o -path "$root/shots" \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' \
    -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name Makefile -o -path "$root/.ci/run" \) \
    -print0)

[ "$checked" -gt 0 ] || { echo "FAIL: no source files under $root" >&2; exit 1; }
[ "$missing" -eq 0 ] || { echo "FAIL: $missing of $checked files have no licence line" >&2; exit 1; }
echo "licence lines: all $checked files"
