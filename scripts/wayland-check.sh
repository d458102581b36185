#!/usr/bin/env bash
# Runs Typeshelf under Weston's headless backend (a Wayland compositor drawing into memory) and
# takes a screenshot of the desktop with the window on it. Run by hand:
#
#   scripts/wayland-check.sh [BUILD] [--scale 1|1.5|2] [--wait SECONDS] [--fonts FONTS.CONF] [--out FILE.png]
#
# BUILD defaults to build/. A whole scale is the output's own (Weston --scale); 1.5 is Qt's
# QT_SCALE_FACTOR on a scale-1 output, as Weston 10 has no fractional scaling. A private CUPS
# server (tests/support/private-cupsd.sh) gives the window its printers, so it opens straight
# to the sheet. Needs weston and qt6-wayland: scripts/install-deps.sh --wayland.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build
scale=1
wait_seconds=8
fonts=""
out=$PWD/typeshelf-wayland.png
while [[ $# -gt 0 ]]; do
    case $1 in
        --scale) scale=$2; shift 2 ;;
        --wait) wait_seconds=$2; shift 2 ;;
        --fonts) fonts=$(realpath "$2"); shift 2 ;;
        --out) out=$2; shift 2 ;;
        -*) echo "wayland-check: unknown option $1" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
program=$build/app/typeshelf
[[ -x $program ]] || { echo "wayland-check: no $program (build first)" >&2; exit 1; }
command -v weston >/dev/null || { echo "wayland-check: weston is missing (scripts/install-deps.sh --wayland)" >&2; exit 1; }
[[ $out == /* ]] || out=$PWD/$out

work=$(mktemp -d)
chmod 700 "$work"
weston_pid="" app_pid=""
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null || true
    "$here/tests/support/private-cupsd.sh" stop "$work/cups" >/dev/null 2>&1 || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

output_scale=1
qt_scale=""
case $scale in
    1 | 2 | 3) output_scale=$scale ;;
    *) qt_scale=$scale ;;
esac

export XDG_RUNTIME_DIR=$work
socket=typeshelf-check
weston --backend=headless-backend.so --use-pixman --socket=$socket --width=1280 --height=800 \
    --scale="$output_scale" --idle-time=0 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [[ -S $work/$socket ]] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log" >&2; exit 1; }
    sleep 0.1
done
[[ -S $work/$socket ]] || { echo "wayland-check: weston did not start" >&2; exit 1; }

"$here/tests/support/private-cupsd.sh" start "$work/cups" >/dev/null

env WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland CUPS_SERVER="$work/cups/cups.sock" \
    ${qt_scale:+QT_SCALE_FACTOR=$qt_scale} ${fonts:+FONTCONFIG_FILE=$fonts} \
    "$program" >"$work/typeshelf.log" 2>&1 &
app_pid=$!
sleep "$wait_seconds"
kill -0 "$app_pid" 2>/dev/null || { echo "wayland-check: typeshelf ended early:" >&2; cat "$work/typeshelf.log" >&2; exit 1; }

(cd "$work" && WAYLAND_DISPLAY=$socket weston-screenshooter)
shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
[[ -n $shot ]] || { echo "wayland-check: no screenshot" >&2; exit 1; }
cp "$shot" "$out"
echo "wayland-check: scale $scale, screenshot $out"
if [[ -s $work/typeshelf.log ]]; then
    echo "typeshelf said:"
    sed 's/^/  /' "$work/typeshelf.log"
fi
