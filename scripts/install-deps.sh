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
  desktop-file-utils appstream man-db dpkg-dev file lintian
  qt6-l10n-tools qt6-translations-l10n libxkbcommon-dev
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(fonts-noto-core fonts-noto-extra fonts-texgyre fonts-dejavu
             libcairo2-dev python3-fonttools)
fi
if [[ "${1:-}" == "--wayland" ]]; then
  packages+=(weston qt6-wayland)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
  # A Graphite font among the seeds: it meets the known HarfBuzz leak the suppressions name.
  packages+=(clang libclang-rt-14-dev fonts-sil-sophia-nubian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# sudo drops the caller's environment, so the non-interactive front end is handed to apt-get
# through env on the far side of it (debconf would otherwise try a dialog and may stop to ask).
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo first" >&2; exit 1; }
  as_root=(sudo "${as_root[@]}")
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
