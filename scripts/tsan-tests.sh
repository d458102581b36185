#!/usr/bin/env bash
# The window, sheet and report tests built with ThreadSanitizer in a build folder of their own
# (build-tsan): the sheet's producer and its workers, the report's producer and its output
# worker, each against the GUI thread. Run after `make deps`.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The tests whose code runs on more than one thread: the sheet build (tst_samplesheet, the
# window tests), a report run to a PDF file and a cancelled run (tst_reportrun), the report's
# generation (tst_fontreport).
tests='^(tst_samplesheet|tst_fontsheetview|tst_main_window|tst_window_.*|tst_check_open|tst_reportrun|tst_fontreport|tst_fontconfig_source)$'
sanitize="-O1 -g -fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTYPESHELF_BENCH=OFF \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread"
targets=$(cd build-tsan && ctest -N -R "$tests" | sed -n 's/^ *Test *#[0-9]*: *\(tst_[a-z_]*\)$/\1/p')
cmake --build build-tsan -j"$jobs" --target $targets
# Qt, fontconfig and glib are not built with ThreadSanitizer: .ci/tsan.supp names the few of
# their own inner workings it cannot follow. Every race in our code fails the test.
# die_after_fork=0: the printer tests start a helper process while threads run, which TSan
# cannot follow into the child; the child only runs the helper.
export TSAN_OPTIONS="suppressions=$PWD/.ci/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:die_after_fork=0"
cd build-tsan && ctest --output-on-failure -j"$jobs" --timeout 900 -R "$tests"
