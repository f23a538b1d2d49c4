#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures and the ratios it is judged by.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${HD_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
for b in "$build"/bench/bench_*; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
