#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and tools need, when any is missing.
#   scripts/install-deps.sh [fuzz]     fuzz: also clang with libFuzzer, lld and the symbolizer
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core
  fonts-noto-ui-core fonts-noto-cjk
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev ca-certificates libsqlite3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libx11-dev
  # The window tests: a window manager, a Wayland compositor, and tools that read and drive the X server.
  openbox weston x11-utils xdotool
  desktop-file-utils appstream file
)
if [ "${1:-}" = "fuzz" ]; then PACKAGES+=(clang libclang-rt-14-dev lld llvm-14); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || echo "apt-get update failed; trying with the package lists we have"
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
