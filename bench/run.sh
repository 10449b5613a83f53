#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark program of a release build. With QUORIX_BENCH_BASELINE naming another
# quorix binary (with its audio module and music, and a recording of it if that build made one,
# beside it), the start-up benchmark measures that one too, in the same rounds, as "before".
set -euo pipefail
build=${1:?build folder}
for b in "$build"/bin/bench-*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  if [ "$(basename "$b")" = bench-startup ] && [ -n "${QUORIX_BENCH_BASELINE:-}" ]; then
    "$b" --baseline "$QUORIX_BENCH_BASELINE" ${QUORIX_BENCH_STARTUP_ARGS:-}
  elif [ "$(basename "$b")" = bench-startup ]; then
    "$b" ${QUORIX_BENCH_STARTUP_ARGS:-}
  else
    "$b"
  fi
done
