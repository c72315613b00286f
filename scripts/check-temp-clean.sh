#!/usr/bin/env bash
# Runs the tests with an empty temporary folder of their own and fails when
# anything stays behind in it (tests take their folders from testkit::TempDir),
# or when the run changed the product tree (build/product: tests write into a
# product of their own, testkit::usePrivateProduct). Arguments go to ctest.
# Run after a build (./scripts/run-tests.sh builds and runs this).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${KV_BUILD_DIR:-$ROOT/build}"
PRODUCT="$BUILD/product"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP" "$TMP".product-*' EXIT
# Every entry of the product with its kind, size and modification time.
listing() { (cd "$PRODUCT" && find . -printf '%p\t%y\t%s\t%T@\n' | LC_ALL=C sort); }
listing > "$TMP.product-before"
status=0
TMPDIR="$TMP" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 600 "$@" || status=$?
listing > "$TMP.product-after"
left="$(ls -A "$TMP")"
if [ -n "$left" ]; then
  echo "left in the temporary folder:" >&2
  echo "$left" >&2
  status=1
else
  echo "temporary folder clean"
fi
if ! diff "$TMP.product-before" "$TMP.product-after" > "$TMP.product-diff"; then
  echo "the test run changed the product tree $PRODUCT (< before, > after):" >&2
  cat "$TMP.product-diff" >&2
  status=1
else
  echo "product tree unchanged"
fi
rm -f "$TMP.product-before" "$TMP.product-after" "$TMP.product-diff"
exit "$status"
