#!/usr/bin/env bash
# End to end: a room's faces are numbered by one rule wherever its outline starts: from the
# outline's lowest corner (the leftmost of the lowest), anticlockwise seen from above.
#
# The room: an L of six walls 0.30 thick and 2.50 high on the centre lines (10, 20) (19, 20)
# (19, 23) (14, 23) (14, 26) (10, 26), off the origin. Its faces lie 0.15 inside: the lowest
# corner is (10.15, 20.15), the inner corner (13.85, 22.85); anticlockwise from there the south
# face 18.85 - 10.15 = 8.70, the east face 22.85 - 20.15 = 2.70, the middle north face
# 18.85 - 13.85 = 5.00, the inner east face 25.85 - 22.85 = 3.00, the north face 13.85 - 10.15 =
# 3.70, the west face 25.85 - 20.15 = 5.70; times 2.50: Wand1 21.75, Wand2 6.75, Wand3 12.50,
# Wand4 7.50, Wand5 9.25, Wand6 14.25.
# The same room is drawn from each of its six corners, the walls running anticlockwise and
# clockwise (twelve drawings), and picked at (12, 22): the take-off names the same faces alike.
# QNTNUMBERS then numbers the six walls and the room's surfaces, and the surface labels follow the
# same order: in ascending numbers, one after the other, they stand at the faces' middles, the
# south face's (14.5, 20.15), the east (18.85, 21.5), the middle north (16.35, 22.85), the inner
# east (13.85, 24.35), the north (12, 25.85) and the west (10.15, 23).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c"
cd "$WORK"
corners=("10 20" "19 20" "19 23" "14 23" "14 26" "10 26")
want="1 Wand1 21.75|1 Wand2 6.75|1 Wand3 12.50|1 Wand4 7.50|1 Wand5 9.25|1 Wand6 14.25"
labels="(14.5000, 20.1500)|(18.8500, 21.5000)|(16.3500, 22.8500)|(13.8500, 24.3500)|(12.0000, 25.8500)|(10.1500, 23.0000)"
for sense in anticlockwise clockwise; do
  for start in 0 1 2 3 4 5; do
    name="$sense-$start"
    { echo "units metres"
      for k in 0 1 2 3 4 5; do
        if [ "$sense" = anticlockwise ]; then a=$(((start + k) % 6)); b=$(((start + k + 1) % 6))
        else a=$(((start - k + 6) % 6)); b=$(((start - k + 5) % 6)); fi
        echo "wall ${corners[$a]} ${corners[$b]} 0.3 2.5"
      done; } > "$name.scene"
    "$PRODUCT/Bin/kvmksample" "$name.scene" "$name.dwg" > /dev/null || fail "$name: the drawing was not built"
    printf '@load KvDemoQuantities\n@load KvDemoRoomTakeOff\n@load KvDemoGroupPlan\nROOMCREATE\n12,22\n0.01 Wohnen\nROOMSURFACES\nQNTNUMBERS\nQNTNUMBERLIST\n' > "$name.kvs"
    "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "registry-$name" --drive C=c --load ZevaBaseDb \
      --load ZevaQuantitiesDb --open "$name.dwg" --script "$name.kvs" > "$name.out" 2>&1 ||
      fail "$name: the room take-off ended with status $?: $(tail -3 "$name.out")"
    got=$(grep -E '^  object [0-9]+: kind 1,' "$name.out" |
      sed -E 's/.*kind ([0-9]), type [0-9]+ "([^"]*)", area ([0-9]+\.[0-9][0-9]).*/\1 \2 \3/' | sort -t' ' -k2.5n | paste -sd'|')
    [ "$got" = "$want" ] || fail "$name: the faces are '$got', not '$want'"
    numbers=$(grep -E '^  surface [0-9]+ of ZevaDbAreaRoom' "$name.out" | sed -E 's/^  surface ([0-9]+) .*/\1/' | paste -sd' ')
    [ "$numbers" = "7 8 9 10 11 12" ] || fail "$name: the surfaces are numbered '$numbers', not 7 to 12 after the six walls"
    got=$(grep -E '^  surface [0-9]+ of ZevaDbAreaRoom' "$name.out" |
      sed -E 's/.*label at \(([-0-9.]+), ([-0-9.]+), [-0-9.]+\).*/(\1, \2)/' | paste -sd'|')
    [ "$got" = "$labels" ] || fail "$name: the surface labels stand at '$got', not '$labels'"
  done
done
echo "room faces and their surface labels: numbered alike from every start"
