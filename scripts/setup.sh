#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config ninja-build
  # the sanitized build is compiled by clang, with its sanitizer runtimes
  clang libclang-rt-dev
  qt6-base-dev libgl-dev
  libpugixml-dev libjpeg62-turbo-dev libgtest-dev
  xvfb xauth x11-utils fonts-dejavu-core fonts-wine libxcb1-dev libxcb-damage0-dev
  libxtst-dev libxcb-xtest0-dev
  smitools python3 libssl-dev
  libxml2-utils poppler-utils lld
  libzip-dev libgsf-1-dev mdbtools-dev
  python3-openpyxl python3-docx python3-xlwt mdbtools
  # LibreOffice without its windows: the office tests have it compute and read
  # what the program exported
  libreoffice-calc-nogui libreoffice-writer-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
