#!/usr/bin/env bash
# Installs the packages, builds everything and runs every test (the README's
# second command; CI runs exactly this through .ci/run). The run fails also when
# a test leaves anything in its temporary folder or changes the product tree
# (scripts/check-temp-clean.sh).
# KV_CMAKE_OPTIONS adds options to the configure step (CI: -DKV_WERROR=ON -DKV_DEBUG_OPTIONS=-g0).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${KV_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"

start=$(date +%s)
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" ${KV_CMAKE_OPTIONS:-}
cmake --build "$BUILD" -j "$("$ROOT/scripts/build-jobs.sh" 2)"
end=$(date +%s)
echo "build time: $((end - start)) s"

KV_BUILD_DIR="$BUILD" "$ROOT/scripts/check-temp-clean.sh" "$@"
