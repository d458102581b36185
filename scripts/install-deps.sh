#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Typeshelf need.
# With --bench also the large font collections the benchmarks assume; with --wayland the
# compositor and Qt plugin that scripts/wayland-check.sh runs the window on; with --fuzz clang
# and its libFuzzer runtime for scripts/fuzz.sh.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libfontconfig-dev libfreetype-dev libcups2-dev
  libharfbuzz-dev libicu-dev libdeflate-dev libqpdf-dev libwoff-dev zlib1g-dev libpango1.0-dev
  cups-daemon cups-client cups-filters
  poppler-utils mupdf-tools ghostscript qpdf xvfb xauth opentype-sanitizer
  fonts-dejavu-core fonts-liberation fonts-urw-base35 fonts-opensymbol fonts-noto-ui-core
  fonts-wqy-microhei fonts-lohit-deva fonts-noto-cjk fonts-noto-color-emoji
  desktop-file-utils appstream man-db dpkg-dev file
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(fonts-noto-core fonts-noto-extra fonts-texgyre fonts-dejavu
             libcairo2-dev python3-fonttools)
fi
if [[ "${1:-}" == "--wayland" ]]; then
  packages+=(weston qt6-wayland)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
