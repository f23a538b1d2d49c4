#!/usr/bin/env bash
# Installs every Debian package that building, testing and running hourdesk needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-declarative-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qt6-pdf-dev qt6-webengine-dev libqt6svg6 qt6-image-formats-plugins qt6-translations-l10n
  libgl-dev libvulkan-dev libxkbcommon-dev libfontconfig-dev libxcb1-dev
  libsqlite3-dev sqlite3 libpq-dev postgresql libxlsxwriter-dev libqrencode-dev libzint-dev zlib1g-dev
  libssl-dev libcurl4-openssl-dev libcups2-dev libopencc-dev libchewing3-dev libchewing3-data
  fonts-noto-cjk
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  socat xvfb xauth openbox xdotool x11-utils poppler-utils python3 python3-openpyxl unzip qpdf xdg-utils openssl zbar-tools shellcheck
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi
