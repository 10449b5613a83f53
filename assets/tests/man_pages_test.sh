#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages say what the programs do: the same options and forms as --help, the same
# version as --version, and examples whose output is the programs' own.
# man_pages_test.sh MAN-FOLDER QUORIX QUORIX-SOLVE
set -euo pipefail

man_folder=${1:?folder of the manual pages}
quorix=${2:?path to quorix}
solve=${3:?path to quorix-solve}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# The page as a reader sees it, without formatting, wide enough that no line is broken. man
# picks the UTF-8 device from the locale and, writing to a pipe, leaves out bold and italics
# itself; with a device named by -T it would keep the line length at 80, and the groff of
# Debian 13 would write bold and italics as terminal escapes. Any overstrike left goes in col
# (GROFF_NO_SGR: never escapes).
render() {
    local warnings=$work/$(basename "$1").warnings
    env -u MAN_KEEP_FORMATTING GROFF_NO_SGR=1 MANWIDTH=200 LC_ALL=C.UTF-8 \
        man --warnings -l "$1" 2>"$warnings" | col -bx
    [ ! -s "$warnings" ] || fail "$1: $(cat "$warnings")"
}
render "$man_folder/quorix.6" >"$work/quorix.txt"
render "$man_folder/quorix-solve.6" >"$work/quorix-solve.txt"

# Long and short options, one per line, sorted.
options() { grep -oE '(^|[^[:alnum:]-])--?[a-z][a-z-]*' | sed 's/^[^-]*//' | sort -u; }

# quorix-solve: every form of the usage and every option of --help is in the page, and back.
"$solve" --help >"$work/solve-help.txt"
sed '/^$/q' "$work/solve-help.txt" | sed -n 's/^\(Usage:\)\? *\(quorix-solve.*\)/\2/p' |
    while read -r form; do
        grep -qxF "       $form" "$work/quorix-solve.txt" || echo "$form"
    done >"$work/missing-forms"
[ ! -s "$work/missing-forms" ] ||
    fail "forms of --help not in the synopsis of quorix-solve(6): $(cat "$work/missing-forms")"
diff <(options <"$work/solve-help.txt") <(options <"$work/quorix-solve.txt") >"$work/diff" ||
    fail "options of quorix-solve --help (<) and of its page (>) differ: $(cat "$work/diff")"
grep -q "Values are whole numbers from 0 to 32767" "$work/solve-help.txt" &&
    grep -q "Values are whole numbers from 0 to 32767" "$work/quorix-solve.txt" ||
    fail "the range of values differs between quorix-solve --help and its page"

# The examples: each "$ command" line, run, prints the lines that follow it in the page.
awk '/^EXAMPLES/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$work/quorix-solve.txt" |
    sed 's/^ *//' >"$work/examples"
[ -s "$work/examples" ] || fail "quorix-solve(6) has no examples"
count=0
while IFS= read -r line; do
    case $line in
    '$ '*)
        count=$((count + 1))
        : >"$work/expected.$count"
        echo "${line#\$ }" >"$work/command.$count"
        ;;
    '') ;;
    *) echo "$line" >>"$work/expected.$count" ;;
    esac
done <"$work/examples"
solve_folder=$(dirname "$solve")
for ((i = 1; i <= count; i++)); do
    command=$(cat "$work/command.$i")
    PATH="$solve_folder:$PATH" bash -c "$command" >"$work/actual.$i" 2>&1 || true
    diff "$work/expected.$i" "$work/actual.$i" >"$work/diff" ||
        fail "example '$command' prints otherwise: $(cat "$work/diff")"
done

# quorix: the options of --help are in the page, and the page's version is the program's.
"$quorix" --help >"$work/quorix-help.txt"
diff <(options <"$work/quorix-help.txt") \
    <(sed -n '/^OPTIONS/,/^[A-Z]/p' "$work/quorix.txt" | options) \
    >"$work/diff" || fail "options of quorix --help (<) and of its page (>) differ: $(cat "$work/diff")"
version=$("$quorix" --version)
for page in quorix quorix-solve; do
    tail -n1 "$work/$page.txt" | grep -qF "$version" || fail "$page(6) is not for '$version'"
done
[ $status -eq 0 ] && echo PASS
exit $status
