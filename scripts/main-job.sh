#!/usr/bin/env bash
# Installs the packages, builds the system and runs the main job: korvex with
# samples/main-job.kvs on the sample drawings; lists what it wrote.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${KV_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
cmake --build "$BUILD" -j "$(nproc)"

OUT="$ROOT/out"
rm -rf "$OUT"
mkdir -p "$OUT"
export KORVEX_HOME="$OUT/home"
export KORVEX_REGISTRY_DIR="$OUT/registry"
export KORVEX_DRIVE_C="$OUT/c"
mkdir -p "$KORVEX_HOME" "$KORVEX_REGISTRY_DIR" "$KORVEX_DRIVE_C"

PRODUCT="$BUILD/product"
if [ -x "$PRODUCT/Bin/korvex" ]; then
  "$ROOT/samples/main-job-run.sh" "$PRODUCT" "$OUT"
else
  echo "main job: korvex is not built yet"
fi

echo "== files written =="
find "$OUT" -type f | sort | sed "s|^$ROOT/||"
