#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libpixman-1-dev libfreetype-dev libfontconfig-dev
  libvorbisidec-dev libpugixml-dev libcairo2-dev libpng-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  clang libclang-rt-dev
  libx11-dev xvfb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
