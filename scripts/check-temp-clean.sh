#!/usr/bin/env bash
# Runs the tests with an empty temporary folder of their own and fails when
# anything stays behind in it (tests take their folders from testkit::TempDir).
# Arguments go to ctest. Run after a build (./scripts/run-tests.sh builds).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${KV_BUILD_DIR:-$ROOT/build}"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
TMPDIR="$TMP" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 600 "$@"
left="$(ls -A "$TMP")"
if [ -n "$left" ]; then
  echo "left in the temporary folder:" >&2
  echo "$left" >&2
  exit 1
fi
echo "temporary folder clean"
