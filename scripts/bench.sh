#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures and the ratios it is judged by.
# bench_db makes its history files (the real schema at 1,000 / 100,000 / 1,000,000 sales) once, into
# the build folder's bench-data/; HD_BENCH_SIZES=1000,100000 runs fewer sizes. Arguments go to every
# benchmark program (--benchmark_filter=... and the like).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${HD_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh"
HD_BUILD_DIR="$build" "$here/scripts/build.sh"
status=0
for b in "$build"/bench/bench_*; do
  # Only the programs: the folder also holds the build's own files and folders.
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@" || status=$?
done
exit "$status"
