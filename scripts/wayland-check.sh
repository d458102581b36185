#!/usr/bin/env bash
# Runs Typeshelf under Weston's headless backend (a Wayland compositor drawing into memory) and
# takes a screenshot of the desktop with the window, or one of its dialogs, on it. Run by hand:
#
#   scripts/wayland-check.sh [BUILD] [--scale 1|1.5|2] [--open WHAT] [--wait SECONDS]
#                            [--fonts FONTS.CONF] [--out FILE.png]
#   scripts/wayland-check.sh [BUILD] --all FOLDER [--fonts FONTS.CONF]
#
# BUILD defaults to build/. A whole scale is the output's own (Weston --scale); 1.5 is Qt's
# QT_SCALE_FACTOR on a scale-1 output, as Weston 10 has no fractional scaling. A private CUPS
# server (tests/support/private-cupsd.sh) gives the window its printers, so it opens straight
# to the sheet. Needs weston and qt6-wayland: scripts/install-deps.sh --wayland.
#
# WHAT is what the window opens by itself once its first sheet is built (the check program
# typeshelf-check built beside typeshelf, app/CheckOpen.h), as the headless compositor has no
# keyboard or pointer:
# window (the default), setup (the report set-up dialog), preview (the set-up accepted: the
# report's preview), about (the About window), menu (the window menu as the top strip's context
# menu) or menu-key (the window menu through Alt+Space). The screenshot is taken once the
# program says the surface is on the screen, at most SECONDS (default 60) after the start.
# --all takes every WHAT at every scale into FOLDER as typeshelf-WHAT-SCALE.png. The headless
# backend has no seat (no input device), and Qt makes a pop-up an xdg_popup only with one: the
# window menu is then mapped as a window of its own that Weston places, not at the point the
# program asks for.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build
scale=1
wait_seconds=60
fonts=""
open=window
all=""
out=$PWD/typeshelf-wayland.png
while [[ $# -gt 0 ]]; do
    case $1 in
        --scale) scale=$2; shift 2 ;;
        --open) open=$2; shift 2 ;;
        --all) all=$2; shift 2 ;;
        --wait) wait_seconds=$2; shift 2 ;;
        --fonts) fonts=$(realpath "$2"); shift 2 ;;
        --out) out=$2; shift 2 ;;
        -*) echo "wayland-check: unknown option $1" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
program=$build/app/typeshelf-check
[[ -x $program ]] || { echo "wayland-check: no $program (build first)" >&2; exit 1; }
command -v weston >/dev/null || { echo "wayland-check: weston is missing (scripts/install-deps.sh --wayland)" >&2; exit 1; }
[[ $out == /* ]] || out=$PWD/$out
case $open in
    window | setup | preview | about | menu | menu-key) ;;
    *) echo "wayland-check: --open takes window, setup, preview, about, menu or menu-key" >&2; exit 2 ;;
esac

if [[ -n $all ]]; then
    mkdir -p "$all"
    status=0
    for each_scale in 1 1.5 2; do
        for each in window setup preview about menu menu-key; do
            "${BASH_SOURCE[0]}" "$build" --scale "$each_scale" --open "$each" --wait "$wait_seconds" \
                ${fonts:+--fonts "$fonts"} --out "$all/typeshelf-$each-$each_scale.png" || status=1
        done
    done
    exit $status
fi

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
# The output is 1280 x 800 in Qt's logical pixels at every scale, so the window always fits.
width=1280 height=800
case $scale in
    1 | 2 | 3) output_scale=$scale ;;
    *) qt_scale=$scale
       width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1280 * s }')
       height=$(awk -v s="$scale" 'BEGIN { printf "%d", 800 * s }') ;;
esac

export XDG_RUNTIME_DIR=$work
socket=typeshelf-check
weston --backend=headless-backend.so --use-pixman --socket=$socket --width=$width --height=$height \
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
    "$program" --open "$open" >"$work/typeshelf.log" 2>&1 &
app_pid=$!
case $open in
    window) expected="window" ;;
    setup) expected="report set-up" ;;
    preview) expected="preview" ;;
    about) expected="About window" ;;
    menu | menu-key) expected="window menu" ;;
esac
shown=""
for _ in $(seq $((wait_seconds * 10))); do
    shown=$(grep -m 1 "^typeshelf-check: $expected.* shown" "$work/typeshelf.log" || true)
    [[ -n $shown ]] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null || { echo "wayland-check: typeshelf ended early:" >&2; cat "$work/typeshelf.log" >&2; exit 1; }
if [[ -z $shown ]]; then
    echo "wayland-check: $open not shown within $wait_seconds s (screenshot taken all the same)" >&2
fi
sleep 1   # the surface's first frames

(cd "$work" && WAYLAND_DISPLAY=$socket weston-screenshooter)
shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
[[ -n $shot ]] || { echo "wayland-check: no screenshot" >&2; exit 1; }
cp "$shot" "$out"
echo "wayland-check: $open at scale $scale, screenshot $out"
said=$(grep -v '^typeshelf-check: ' "$work/typeshelf.log" || true)
[[ -n $shown ]] && echo "  ${shown#typeshelf-check: }"
if [[ -n $said ]]; then
    echo "typeshelf said:"
    sed 's/^/  /' <<<"$said"
fi
[[ -n $shown ]]
