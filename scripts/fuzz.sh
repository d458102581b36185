#!/usr/bin/env bash
# Runs every libFuzzer program of tests/fuzz for a bounded time each (default 60 s), built with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of its own
# (build-fuzz). Install clang first: scripts/install-deps.sh --fuzz.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# FUZZ_PARALLEL=N runs up to N targets at once (default 1). The corpus of each target grows in
# build-fuzz/fuzz/corpus/<target>/ from run to run, seeded from the tests' fixtures and the
# system's font files (every file fontconfig lists, of the kinds the target reads; FUZZ_SEED_FONTS=N
# takes only the N smallest). What a target finds faulty is kept, minimized, in
# build-fuzz/fuzz/crashes/<target>/; once the reader is fixed, its reproducer goes to
# tests/data/fuzz/<target>/, which tst_fuzz_reproducers feeds through the same entry on every build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
targets=("$@")
build=$root/build-fuzz
work=$build/fuzz

scripts/install-deps.sh --fuzz
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The build runs its own tools (the version block writer) under the sanitizers: leaks of a
# tool that exits at once do not matter.
export ASAN_OPTIONS="detect_leaks=0"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTYPESHELF_FUZZ=ON -DTYPESHELF_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz -j"${FUZZ_BUILD_JOBS:-8}"
programs=$build/tests/fuzz
if [[ ${#targets[@]} -eq 0 ]]; then   # every target tests/fuzz/CMakeLists.txt builds
  for program in "$programs"/fuzz_*; do
    name=${program##*/fuzz_}
    [[ -x $program && -f $program && $name != make_seeds && $name != elf_seed ]] && targets+=("$name")
  done
fi

# Seeds: small files of each kind, made again on every run (the corpus keeps what grew from them).
seeds=$work/seeds
rm -rf "$seeds"
mkdir -p "$seeds"
urw=/usr/share/fonts/type1/urw-base35
urwotf=/usr/share/fonts/opentype/urw-base35
"$programs/fuzz_make_seeds" "$urw/NimbusSans-Regular.t1" /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
  "$urwotf/NimbusRoman-Regular.otf" "$seeds"
cp "$urw/StandardSymbolsPS.t1" "$seeds/type1/"
mkdir -p "$seeds/face_tables" "$seeds/elf_section" "$seeds/version_block" "$seeds/name_file"
cp tests/data/*.ttf "$urwotf/D050000L.otf" /usr/share/fonts/truetype/libreoffice/opens___.ttf \
  "$seeds/cff_charset/"/*.otf "$seeds/face_tables/"
cp -r "$seeds/face_tables" "$seeds/font_details"
cp -r "$seeds/font_details" "$seeds/font_face"
cp -r "$seeds/font_details" "$seeds/pdf_embed"
cp "$seeds/type1"/subset* "$seeds/pdf_embed/"
cp "$urw/StandardSymbolsPS.t1" "$seeds/font_details/"
strip -o "$seeds/elf_section/stripped" "$programs/fuzz_elf_seed"
cp "$programs/fuzz_elf_seed-version/version-block.bin" "$seeds/version_block/"
printf 'DejaVu Sans\nLiberation Serif\r\n\nTab\\there \\\\ \\x01 \\u2028 \\q\n\\x4\n' > "$seeds/name_file/names.txt"

# The system's own fonts as seeds: real files of every format the readers meet, smallest first
# (a seed longer than -max_len is cut, so small ones stay whole). Each target gets the kinds it
# reads: Type 1 files the Type 1 reader, CFF-flavoured OpenType the charset reader, every file
# the face readers and the embedder.
system_fonts=$work/system-fonts.txt
# (head ends the pipe early: the sort before it then stops on a broken pipe, which is no failure.)
{ fc-list --format '%{file}\n' 2>/dev/null | sort -u | while read -r file; do
    if [[ -f $file ]]; then printf '%s\t%s\n' "$(stat -c %s "$file")" "$file"; fi
  done | sort -n | { if [[ -n ${FUZZ_SEED_FONTS:-} ]]; then head -n "$FUZZ_SEED_FONTS"; else cat; fi; } \
    | cut -f2 >"$system_fonts"; } || true
n=0
while read -r file; do
  n=$((n + 1))
  name="system-$n-${file##*/}"
  case ${file,,} in
    *.t1|*.pfa|*.pfb) targets_for=(type1 font_details font_face) ;;
    *.otf) targets_for=(cff_charset face_tables font_details font_face pdf_embed) ;;
    *) targets_for=(face_tables font_details font_face pdf_embed) ;;
  esac
  for target in "${targets_for[@]}"; do
    mkdir -p "$seeds/$target"
    cp "$file" "$seeds/$target/$name"
  done
done <"$system_fonts"
echo "== seeds: $n system font files"

# While fuzzing, leaks count; the libraries' own caches and known leaks of the system's libraries
# (.ci/lsan.supp) do not. The libraries are built without frame pointers, so the fast unwinder
# stops at their first frame and a suppression naming a frame below it never matches: leaks are
# unwound the slow, whole way.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=30"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
run() {
  local target=$1
  local corpus=$work/corpus/$target crashes=$work/crashes/$target
  # Each run reports only what it finds itself.
  rm -rf "$crashes"
  mkdir -p "$corpus" "$crashes"
  echo "== $target: $seconds s"
  # -timeout: an input that takes 10 s is a hang; -rss_limit_mb: one that eats memory is kept too.
  local dict=()
  [[ -e $root/tests/fuzz/$target.dict ]] && dict=(-dict="$root/tests/fuzz/$target.dict")
  "$programs/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "${dict[@]}" "$corpus" "$seeds/$target" \
    >"$work/$target.log" 2>&1 || true
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|SUMMARY|==[0-9]+==ERROR)' "$work/$target.log" \
    | sed "s/^/   $target: /" || true
  for crash in "$crashes"/crash-* "$crashes"/timeout-* "$crashes"/oom-* "$crashes"/leak-*; do
    [[ -e $crash ]] || continue
    [[ -e $crash.min ]] && continue
    "$programs/fuzz_$target" -minimize_crash=1 -max_total_time=60 -timeout=10 -exact_artifact_path="$crash.min" \
      "$crash" >"$crash.minimize.log" 2>&1 || true
    [[ -e $crash.min ]] || cp "$crash" "$crash.min"
  done
}
export -f run
export programs work seeds seconds root
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_PARALLEL:-1}" -I{} bash -c 'run {}'

found=$(find "$work/crashes" -name '*.min' | sort)
if [[ -n $found ]]; then
  echo "Faulty inputs (minimized) for the reproducer folders tests/data/fuzz/<target>/:"
  echo "$found"
  status=1
fi
exit $status
