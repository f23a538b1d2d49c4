#!/usr/bin/env bash
# Installs what is needed, builds, and starts hourdesk on a working folder (default ./site),
# which it creates when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
site="${1:-$here/site}"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" --target hourdesk guestview
# The folder holds the venue's data: a new one is its user's alone (hourdesk tightens an old one).
if [ ! -d "$site" ]; then
  mkdir -p -- "$(dirname -- "$site")"
  mkdir -m 700 -- "$site"
fi
site="$(cd "$site" && pwd)"
cd "$site"
exec "${HD_BUILD_DIR:-$here/build}/bin/hourdesk"
