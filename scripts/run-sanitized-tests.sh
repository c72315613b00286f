#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own and runs every test there with leak detection on. Any
# report fails the test that made it. The benchmarks are not built: their
# figures mean nothing under the sanitizers.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${KV_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"

"$ROOT/scripts/install-deps.sh"

start=$(date +%s)
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF
cmake --build "$BUILD" -j "$("$ROOT/scripts/build-jobs.sh" 3)"
end=$(date +%s)
echo "sanitizer build time: $((end - start)) s"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# korvex and the tools carry no suppressions of their own, unlike the test programs.
# print_suppressions=0: the summary of suppressions used would stand in every stderr a test reads.
export LSAN_OPTIONS="suppressions=$ROOT/cmake/sanitizer/lsan.supp:print_suppressions=0"
# Unloaded modules stay mapped: the leak check at exit then still reads their
# data and symbols (with a module gone, its statics look like leaks, and the
# check's own scan of a korvex run can fault on the unmapped pages).
export KORVEX_KEEP_MODULES=1
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 1200 -LE e2e "$@"
# The end-to-end runs go through korvex, which loads every module: there the leak check's walk
# of the modules' dynamic thread-local blocks reads a block the loader has not laid out yet and
# the check itself faults ("Tracer caught signal 11"). These runs do not scan thread-local
# storage; what the system libraries keep only there is suppressed in lsan.supp, and the
# project keeps nothing there.
LSAN_OPTIONS="$LSAN_OPTIONS:use_tls=0" ctest --output-on-failure -j "$(nproc)" --timeout 1200 -L e2e "$@"
