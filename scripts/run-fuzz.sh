#!/usr/bin/env bash
# Builds the fuzz tree with clang (every library instrumented, each target linked with
# libFuzzer and AddressSanitizer) and runs one target, or all, for a given time each.
#
#   scripts/run-fuzz.sh [-t SECONDS] [-p PARALLEL] [-b BUILD_DIR] [-c CORPUS_ROOT] [TARGET...]
#
#   -t  seconds per target (default 600)
#   -p  targets run side by side (default 4)
#   -b  build folder of the fuzz tree (default build-fuzz)
#   -c  folder of the corpora, one folder per target (default ../fuzz-corpora, outside the
#       repository: corpora are never committed)
#   TARGET  names of targets (default: every target of the tree, "...Fuzz")
#
# Each target starts from its seed folders (those its replay test reads) and its corpus; a
# finding is written as CORPUS_ROOT/<target>/crash-*, leak-*, timeout-* or oom-*, and the log
# is CORPUS_ROOT/<target>.log. A finding, minimised (the target's binary with
# -minimize_crash=1 -runs=10000 -exact_artifact_path=...), goes into the target's seed
# folder, where the replay test of the default build takes it. The status is 1 when any
# target found something.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
seconds=600
parallel=4
build="$here/build-fuzz"
corpora="$(dirname "$here")/fuzz-corpora"
while getopts "t:p:b:c:h" opt; do
    case "$opt" in
    t) seconds="$OPTARG" ;;
    p) parallel="$OPTARG" ;;
    b) build="$OPTARG" ;;
    c) corpora="$OPTARG" ;;
    *)
        sed -n '2,19p' "$0"
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))

if ! command -v clang++ >/dev/null; then
    echo "run-fuzz: clang++ is needed for the fuzz tree" >&2
    exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        -DKV_BUILD_FUZZ=ON -DZEVA_BUILD_UI=OFF >/dev/null
else
    cmake -S "$here" -B "$build" >/dev/null # the targets and seed folders as the sources give them now
fi

# The targets and their seed folders, as the build knows them (the replay tests' definitions).
declare -A seeds=()
while IFS=$'\t' read -r name folders; do
    seeds["$name"]="$folders"
done < <(grep -E 'KV_FUZZ_SUITE=' "$build/build.ninja" |
    sed -nE 's/.*KV_FUZZ_SEEDS=\\?"([^"\\]*)\\?".*KV_FUZZ_SUITE=([A-Za-z0-9_]+).*/\2\t\1/p' | sort -u)
if [ $# -eq 0 ]; then
    mapfile -t targets < <(ninja -C "$build" -t targets all | grep -oE '^[A-Za-z0-9]+Fuzz:' | tr -d : | sort -u)
else
    targets=("$@")
fi
[ ${#targets[@]} -gt 0 ] || {
    echo "run-fuzz: no fuzz targets in $build" >&2
    exit 2
}

jobs="${KV_FUZZ_BUILD_JOBS:-4}"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
mkdir -p "$corpora"

run_one() {
    local target="$1" corpus="$corpora/$1"
    local -a from=()
    mkdir -p "$corpus"
    IFS='|' read -r -a from <<<"${seeds[$target]:-}"
    # The sample scripts start the script corpus (the folder holds drawings too, which are not scripts).
    [ "$target" = korvexScriptFuzz ] && cp -n "$here"/samples/*.kvs "$corpus"/
    (cd "$corpus" && nice "$build/product/Bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -timeout=25 -artifact_prefix="$corpus/" -print_final_stats=1 "$corpus" "${from[@]}" \
        >"$corpora/$target.log" 2>&1) || true
    local found
    found=$(find "$corpus" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 \
        -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
    echo "$target: $(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$corpora/$target.log" |
        grep -oE '[0-9]+$' || echo '?') runs, $(find "$corpus" -maxdepth 1 -type f | wc -l) in the corpus," \
        "$found findings"
    [ "$found" -eq 0 ]
}

status=0
running=0
for target in "${targets[@]}"; do
    run_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit "$status"
