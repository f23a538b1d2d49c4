#!/usr/bin/env bash
# Makes resources/words/wordset.tsv, the phonetic word list of the on-screen keyboard, from the
# libchewing dictionary of the Debian package libchewing3-data (LGPL-2.1). Needs a build of hd_text
# (./scripts/build.sh) for the code page 950 table.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${HD_BUILD_DIR:-$here/build}"
data="${CHEWING_DATA:-/usr/share/libchewing}"
lib="$build/src/platform/text/libhd_text.a"
if [ ! -f "$lib" ]; then
  cmake --build "$build" --target hd_text
fi
tool="$(mktemp -d)/gen_wordset"
trap 'rm -rf "$(dirname "$tool")"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -I "$here/src" "$here/scripts/gen_wordset.cpp" "$lib" -o "$tool"
mkdir -p "$here/resources/words"
"$tool" "$data/index_tree.dat" "$data/dictionary.dat" "$here/resources/words/wordset.tsv"
