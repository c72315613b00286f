#!/usr/bin/env bash
# End to end: the README's "Run it on your own drawing" as a new user follows it: a drawing
# made from a scene in a folder of its own, opened by a plain path (relative, then absolute),
# the sample script run on it, the output under the drive folder; a missing drawing is named;
# --help says what every option does.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/try/c/out"
cd "$WORK/try"
cp "$SAMPLES/scenes/house.scene" my-house.scene
"$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null
cp "$SAMPLES/own-drawing.kvs" my-house.kvs
run() {  # run DRAWING: the README's command line
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry --drive C=c \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open "$1" \
    --script my-house.kvs --transcript transcript.txt > out.txt 2> err.txt
}
for drawing in my-house.dwg "$WORK/try/my-house.dwg"; do
  rm -f c/out/*
  run "$drawing" || fail "korvex --open $drawing failed: $(cat err.txt)"
  grep -q '^Room 0.01 Wohnen: area ' transcript.txt || fail "--open $drawing: no room in the transcript"
  [ -s c/out/my-house.dwg ] && [ -s c/out/house-preview.bmp ] || fail "--open $drawing: nothing written to c/out"
  "$PRODUCT/Bin/kvdump" c/out/my-house.dwg | grep -q ZevaDbAreaRoom || fail "--open $drawing: the saved drawing has no room"
done

# A missing drawing is named as it was given (the plain path, not the drive path it maps to).
for missing in "$WORK/try/nothere.dwg" nothere.dwg C:/nothere.dwg; do
  run "$missing" && fail "a missing drawing opened: $missing"
  grep -qF "opening $missing answered status 76 (drawing file not found)" err.txt || fail "the missing drawing is not named as given: $(cat err.txt)"
done

"$PRODUCT/Bin/korvex" --help > help.txt
for option in --product --registry --drive --load --open --script --transcript --strict-modules --ui-policy; do
  grep -qE "^  $option .*[a-z]{3}" help.txt || fail "--help does not explain $option"
done
echo "own drawing: ok"
