#!/usr/bin/env bash
# Runs every benchmark of a build tree; each prints its own line(s) of figures.
set -euo pipefail
build=${1:-build}
for b in fonts sheet report preview; do
  exe="$build/bench/$b/typeshelf-bench-$b"
  if [[ -x "$exe" ]]; then
    echo "== typeshelf-bench-$b"
    "$exe"
  fi
done
