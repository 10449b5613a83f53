#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each libFuzzer target (bin/fuzz-NAME) for a bounded time, starting from its committed seeds
# in <folder>/tests/seeds/fuzz-NAME, and fails on the first finding.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
found=0
for fuzzer in "$build"/bin/fuzz-*; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  seeds=()
  for d in */tests/seeds/"$name"; do [ -d "$d" ] && seeds+=("$d"); done
  echo "== $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" "$work" "${seeds[@]}" 2>&1 | tail -n 5
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] || { echo "$name found a fault (artifacts in $work)"; exit 1; }
done
[ "$found" -eq 1 ] || { echo "no fuzz targets built"; exit 1; }
