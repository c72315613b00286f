#!/usr/bin/env bash
# End to end: the room calculation's wall list of an attic under a dormer drawn in a drawing
# attached as an external reference, as ROOMTAKEOFF lists it, against the same dormer drawn in
# place. The T house of storeys-road-t.scene; its top storey on 5.70 set back to the bar (walls
# 0..12 x 0..6, 0.30 thick, 0.60 high) under its two gable roofs, joined, and a gable dormer set
# back from the eave (insertion height 1.00, base line (1,4) to (1,2), its walls made down to 0).
# The attic's room is made at (6,3) on ELEVATION 5.70 by ZEVA_AREA_ROOM, which gives it the
# dormer walls standing inside its outline as floor sub-areas. Its walls, in the order the room
# calculation lists them: the four knee walls, each with its length along the room's outline,
# 12 - 0.30 = 11.70 and 6 - 0.30 = 5.70, then the dormer's three walls, which stand on the roof
# and run along none of the outline's sides (0.00): the two side walls and the front wall.
# Through the reference the dormer's walls lie in the other drawing: the room names them by its
# sub-areas and the list takes them all the same. Before, it kept only the walls of the room's
# own drawing: the four knee walls.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
cd "$WORK"
mkdir -p c/out
kx() {  # kx NAME: korvex on NAME.dwg with the script NAME.kvs, its printout in NAME.out
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "registry-$1" --drive C=c --load ZevaBaseDb \
    --load ZevaQuantitiesDb --open "$1.dwg" --script "$1.kvs" > "$1.out" 2> "$1.err" ||
    fail "$1.kvs ended with status $?: $(tail -3 "$1.err")"
}
dormer=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_COMPROOF "@pick class:QelDbRoof#1" \
  "@pick class:QelDbRoof#2" ZEVA_DORMER Form Satteldachgaube Einfügehöhe 1 "@pick class:QelDbMassElem#1 @ 1,3" 1,4 1,2 "" \
  ELEVATION 0)
takeoff=$(printf '%s\n' "@load ZevaAreasUi" "@load KvDemoQuantities" "@load KvDemoRoomTakeOff" ELEVATION 5.7 \
  ZEVA_AREA_ROOM 6,3 "" ROOMTAKEOFF)
# The roofs and the dormer in a drawing of their own, saved; the house without its roofs
# attaching it at the origin.
awk '$1 == "units" || $1 == "storey" && $2 == "5.7" || $1 == "roof"' "$HERE/storeys-road-t.scene" > roofs.scene
"$PRODUCT/Bin/kvmksample" roofs.scene roofs.dwg > /dev/null || fail "the roofs were not built"
printf '%s\n' "$dormer" @save > roofs.kvs
kx roofs
{ awk '$1 != "roof"' "$HERE/storeys-road-t.scene"; echo "xref 0 0 0 roofs.dwg"; } > x.scene
"$PRODUCT/Bin/kvmksample" x.scene x.dwg > /dev/null || fail "the house with the reference was not built"
printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" -XREF Reload roofs "$takeoff" > x.kvs
kx x
# The same house with its roofs and the dormer drawn in place.
"$PRODUCT/Bin/kvmksample" "$HERE/storeys-road-t.scene" b.dwg > /dev/null || fail "the house was not built"
printf '%s\n' "$dormer" "$takeoff" > b.kvs
kx b
# walls OUT: the attic room's walls as "name length" after ROOMTAKEOFF's line of its walls.
walls() {
  awk '/^  kind 1 \(walls\)/ { on = 1; next } /^  kind / { on = 0 } on && /^    [^ ]/ { name = $1 }
    on && /boundary length/ { sub(/,$/, "", $3); printf "%s %s; ", name, $3 }' "$1"
}
want="Wand1_ 11.70; Wand2_ 5.70; Wand3_ 11.70; Wand4_ 5.70; Wand5_ 0.00; Wand6_ 0.00; Wand7_ 0.00; "
[ "$(grep -c '^Room take-off: 1 room(s)$' b.out)" -eq 1 ] || fail "the take-off in place lists not one room"
[ "$(grep -c '^Room take-off: 1 room(s)$' x.out)" -eq 1 ] || fail "the take-off through the reference lists not one room"
[ "$(walls b.out)" = "$want" ] || fail "the attic's walls with the dormer in place: '$(walls b.out)', not '$want'"
[ "$(walls x.out)" = "$want" ] || fail "the attic's walls with the dormer through the reference: '$(walls x.out)', not '$want'"
echo "the attic's room takes the dormer's walls into its wall list through a reference as in place"
