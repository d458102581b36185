#!/usr/bin/env bash
# Runs every benchmark of a build tree; each prints its own line(s) of figures.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
# The synthetic font sets the benchmarks at scale use, made (or found) before any timing starts.
for n in 1500 5000 10000 20000; do
  "$here/fonts/make-font-set.py" "$n" >/dev/null
done
for b in fonts cli sheet report preview proof; do
  dir=$b
  [[ $b == cli ]] && dir=fonts   # the command line's queries live beside the list benchmark
  exe="$build/bench/$dir/typeshelf-bench-$b"
  if [[ -x "$exe" ]]; then
    echo "== typeshelf-bench-$b"
    "$exe"
  fi
done
