#!/usr/bin/env bash
# Runs the main job in korvex: main-job-run.sh PRODUCT_DIR OUT_DIR
# The registry lives in OUT_DIR/registry, drive C: in OUT_DIR/c; the transcript
# (with the registry values the job wrote) goes to stdout and OUT_DIR/transcript.txt.
# Then the prompt sample (markpoints.kvs) runs a command whose prompts the script
# answers; its transcript goes to stdout and OUT_DIR/markpoints-transcript.txt.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
PRODUCT="${1:?product folder}"
OUT="${2:?output folder}"
mkdir -p "$OUT/registry" "$OUT/c/out"
run() {
  "$PRODUCT/Bin/korvex" \
    --product "$PRODUCT" \
    --registry "$OUT/registry" \
    --drive "C=$OUT/c" \
    --script "$HERE/$1" \
    --transcript "$OUT/$2"
}
run main-job.kvs transcript.txt
run markpoints.kvs markpoints-transcript.txt
