#!/usr/bin/env bash
# check-complete.sh TS... -- LUPDATE OPTIONS... FOLDERS...
# Each translation holds a finished translation of every translatable text the sources have:
# lupdate brings a copy of it up to the sources, and nothing may come in unfinished.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
translations=()
while [[ $1 != -- ]]; do translations+=("$1"); shift; done
shift
failures=0
for ts in "${translations[@]}"; do
  copy=$work/$(basename "$ts")
  cp "$ts" "$copy"
  "$@" -ts "$copy" >/dev/null
  missing=$(grep -c 'type="unfinished"' "$copy" || true)
  if ((missing > 0)); then
    echo "FAIL: $(basename "$ts") has no translation of $missing text(s):" >&2
    grep -B2 'type="unfinished"' "$copy" | grep -o '<source>.*' | head -40 >&2
    echo "(cmake --build BUILD --target update_translations, then translate them in $ts)" >&2
    failures=1
  fi
done
exit $failures
