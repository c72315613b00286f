#!/usr/bin/env bash
# Prints how long a cold build of the whole tree takes: a new build folder, no
# compiler cache, the flags of run-tests.sh, on a given number of cores (2 by
# default, what CI has). The build folder is removed afterwards unless --keep.
#
#   scripts/build-time.sh [--cores N] [--keep] [--units N] [-- extra cmake -D options]
#
# CI's build is that of run-tests.sh with the options .ci/run gives it:
#   scripts/build-time.sh -- -DKV_WERROR=ON -DKV_DEBUG_OPTIONS=-g0
#
# With --cores N the build runs N jobs, pinned to N cores where taskset exists,
# so the figure means the same on a bigger machine. The configure step is pinned
# too, so the settings that follow the cores (g++'s memory-cleanup thresholds,
# on from 3 GB per core) are those of an N-core machine with this memory; the
# script says which. It prints the build's processor time (user + system of the
# compilers and linkers) beside the wall time: on a shared machine that is the
# figure to compare.
#
# With --units N it also prints the N compiler runs (units and links) that took the
# most processor time, each timed on its own: the hot units to look at first. The
# timing wrappers add a few milliseconds per run to the total.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CORES=2
KEEP=0
UNITS=0
EXTRA=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) CORES="$2"; shift 2 ;;
    --keep) KEEP=1; shift ;;
    --units) UNITS="$2"; shift 2 ;;
    --) shift; EXTRA=("$@"); break ;;
    *) echo "build-time: unknown argument $1" >&2; exit 2 ;;
  esac
done

BUILD="$(mktemp -d "${TMPDIR:-/tmp}/kv-build-time.XXXXXX")"
if [ "$KEEP" -eq 0 ]; then
  trap 'rm -rf "$BUILD" "$BUILD.units"' EXIT
fi

# Each compiler run under /usr/bin/time, which writes its CPU seconds, peak memory
# and output file into a file of its own: the wrappers stand in for the compilers
# cmake would find (kept with the build folder, whose compilers they are).
if [ "$UNITS" -gt 0 ]; then
  mkdir -p "$BUILD.units/times"
  for lang in CXX C; do
    if [ "$lang" = CXX ]; then real="${CXX:-c++}"; else real="${CC:-cc}"; fi
    real="$(command -v "$real")" || { echo "build-time: no $lang compiler found" >&2; exit 1; }
    {
      echo '#!/usr/bin/env bash'
      echo 'out=""; prev=""'
      echo 'for a in "$@"; do [ "$prev" = "-o" ] && out="$a"; prev="$a"; done'
      echo "exec /usr/bin/time -o \"\$(mktemp '$BUILD.units/times/t.XXXXXX')\" -f \"%U %S %M \$out\" '$real' \"\$@\""
    } >"$BUILD.units/$lang"
    chmod +x "$BUILD.units/$lang"
  done
  EXTRA+=("-DCMAKE_CXX_COMPILER=$BUILD.units/CXX" "-DCMAKE_C_COMPILER=$BUILD.units/C")
fi

PIN=()
if command -v taskset >/dev/null 2>&1 && [ "$(nproc)" -gt "$CORES" ]; then
  PIN=(taskset -c "0-$((CORES - 1))")
fi

export CCACHE_DISABLE=1
start=$(date +%s)
"${PIN[@]}" cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  "${EXTRA[@]}" >"$BUILD.configure.log"
configured=$(date +%s)
if ! "${PIN[@]}" /usr/bin/time -f "%U %S" -o "$BUILD.cpu" cmake --build "$BUILD" -j "$CORES" \
    >"$BUILD.build.log" 2>&1; then
  tail -n 30 "$BUILD.build.log" >&2
  echo "build-time: the build failed (log $BUILD.build.log)" >&2
  exit 1
fi
end=$(date +%s)
rm -f "$BUILD.configure.log"
read -r user sys <"$BUILD.cpu"
rm -f "$BUILD.cpu"
cleanup=off
if grep -q -- "--param=ggc-min-heapsize" "$BUILD/compile_commands.json"; then cleanup=on; fi

total=$((end - start))
echo "cold build on $CORES cores: $((total / 60)) min $((total % 60)) s" \
     "(configure $((configured - start)) s, build $((end - configured)) s)"
echo "processor time of the build: $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }') s (user $user s, system $sys s);" \
     "g++ memory-cleanup thresholds $cleanup; load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$UNITS" -gt 0 ]; then
  echo "the $UNITS runs of most processor time (user + system s, peak MB, output):"
  cat "$BUILD.units/times"/t.* | awk 'NF >= 4 { printf "%8.1f %6d  %s\n", $1 + $2, $3 / 1024, $4 }' |
    sort -rn | head -n "$UNITS"
fi
if [ "$KEEP" -eq 1 ]; then
  echo "build folder kept: $BUILD (log $BUILD.build.log)"
else
  rm -f "$BUILD.build.log"
fi
