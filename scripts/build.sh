#!/usr/bin/env bash
# Configures and builds into ./build (or $HD_BUILD_DIR). Extra arguments go to cmake --build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${HD_BUILD_DIR:-$here/build}"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
