#!/usr/bin/env bash
# End to end: the gross volume's roof or floor projection bounds the room by the roof over it (the
# floor under it). Each row is a house of four walls 0.3 thick (its outer faces the gross volume's
# outline, height 3.00 from the sheet) with roof slabs, a roof, a mass element or a line drawn in
# a section; the sheet's roof (button 1369) or floor (1371) projection, its option as the sheet
# starts, picks it (and the further slabs at the next prompt). Over the footprint, what lies
# between the room and the slabs' or roof's underside (the mass element's top: its body counts;
# the line) is added; what of the room lies beyond is taken away. LIST gives the main volume and
# the projection's members (extents, volume) and the group's gross volume and extents (the box of
# the room and what is added, up to what is taken away where it takes the whole top), by hand:
#   house 10 x 8 on the walls' centre lines, outer faces x -0.15..10.15, y 0..8.30 (10.30 x 8.30 =
#   85.49 m2, x 3.00 = 256.47 m3); a slab tilted about world x through (0, 0, z) at pitch p has its
#   underside at z + y tan p.
#   - 30 degrees from z 3 at y 0: a triangle 8.30 deep, 8.30 tan 30 = 4.792 high, x 10.30 long:
#     204.83 added; 256.47 + 204.83 = 461.30.
#   - 45 degrees from z 1: it crosses the ceiling at y 2; taken 2 x 2 / 2 x 10.30 = 20.60, added
#     6.30 x 6.30 / 2 x 10.30 = 204.40; 256.47 - 20.60 + 204.40 = 440.27.
#   - a saddle of two slabs at 45 degrees lapping over the ridge, eaves z 3 over both outer faces,
#     the undersides meeting at z 7.15 over y 4.15: 8.30 x 4.15 / 2 x 10.30 = 177.39; 433.86.
#   - off the origin, house 12 x 6 at (30, -11.85): outer x 29.85..42.15, y -12..-5.70 (12.30 x
#     6.30 x 3.00 = 232.47); a slab at -45 degrees (falling towards +y, z = -2.70 - y): z 3 at
#     y -5.70, 9.30 at y -12: 6.30 x 6.30 / 2 x 12.30 = 244.09; 476.56.
#   - a roof over the outer faces, 45 degrees to both long sides, gables at the ends: its faces'
#     undersides pass through the plate line, so at plate 3 it is the saddle above (177.39 with
#     the gap, 433.86); at plate 2 it crosses the ceiling at y 1 and 7.30: taken 2 x 1 x 1 / 2 x
#     10.30 = 10.30, added 6.30 x 3.15 / 2 x 10.30 = 102.20; 348.37.
#   - a mass element 1.00 high standing on the ceiling over the whole house: 10.30 x 8.30 x 1.00
#     (less the gap of 0.01 mm) = 85.49 added; 341.96.
#   - a mass element from 1.50 to 2.00 inside the house: the room ends at its top, 10.30 x 8.30 x
#     1.00 = 85.49 taken away; 170.98.
#   - a saddle line across y at x 5, slope 1, z 1 over the outer faces, ridge 5.15 at y 4.15: it
#     crosses the ceiling at y 2 and 6.30; taken 2 x (2 x 2 / 2) x 10.30 = 41.20, added 4.30 x
#     2.15 / 2 x 10.30 = 47.61; 262.88.
#   - a saddle line along x at y 4 below the ceiling, ridge z 2.50 at x 5, slope 0.2 (1.47 over
#     the outer faces): above it 10.30 x 3 - (10.30 x 1.47 + 10.30 x 1.03 / 2) = 10.4545 m2 x
#     8.30 = 86.77 taken; 169.70.
#   - a shed line across y at x 36 over the house off the origin, slope 0.5, z 2 over y -12 to
#     5.15 over y -5.70: it crosses the ceiling at y -10; taken 2 x 1 / 2 x 12.30 = 12.30, added
#     4.30 x 2.15 / 2 x 12.30 = 56.86; 232.47 - 12.30 + 56.86 = 277.03.
#   - a floor line along x under the house off the origin, z 1.20 over x 29.85 falling to -1.20
#     over x 42.15 (0 at x 36): the room under it 6.15 x 1.20 / 2 x 6.30 = 23.25 taken, under the
#     floor beyond x 36 as much added; 232.47.
# Before, a roof below the ceiling took nothing away, and roof slabs and mass elements gave bodies
# below the room or none; the group's extents ended at z 1.00 whatever its members' heights.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"
# "extents … volume …" of each listed object of a class, one line each, in the order listed.
listed() {
  awk -v cls="$2" '/^[^ ]/ { on = index($0, cls " h:") == 1 } on && /^  extents / { e = $0 }
    on && /^  volume / { print e $0 }' "$1" | sed 's/^  //; s/  volume/ volume/'
}
while IFS='|' read -r name x0 y0 x1 y1 roof button first further main members gross box; do
  { printf 'units metres\nmaterial M\nwallstyle W M=M\n'
    printf 'wall %s %s %s %s 0.3 2.5\n' "$x0" "$y0" "$x1" "$y0" "$x1" "$y0" "$x1" "$y1" "$x1" "$y1" "$x0" "$y1" \
      "$x0" "$y1" "$x0" "$y0"
    tr ';' '\n' <<< "$roof"; } > "$WORK/$name.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/$name.dwg" > /dev/null
  { printf '@load ZevaAreasUi\n@open C:\\%s.dwg\n' "$name"
    printf '@dialog ZevaAreasUi:11068 { set 2135 "3.00"; page 2; click %s; ok }\nZEVA_AREA_GRV\n' "$button"
    printf '@pick class:QelDbWall#1 @ %s,%s\n@pick %s\n' "$(awk -v a="$x0" -v b="$x1" 'BEGIN { print (a + b) / 2 }')" \
      "$(awk -v y="$y0" 'BEGIN { print y - 0.15 }')" "$first"
    case "$first" in
    class:QelDbRoofSlab*) if [ -n "$further" ]; then printf '@select %s\n\n' "$further"; else printf '\n'; fi ;;
    esac
    printf 'LIST\n@select class:QelDbMassElem\n\nLIST\n@select class:QelDbMassGroup\n\n'; } > "$WORK/$name.kvs"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" ||
    rc=$?
  [ "$rc" = 0 ] || fail "$name: status $rc: $(cat "$WORK/$name.err")"
  ! grep -q 'Projektion' "$WORK/$name.out" || fail "$name: $(grep 'Projektion' "$WORK/$name.out")"
  # The main volume and the projection's members, in any order; a mass element of the scene too.
  got="$(listed "$WORK/$name.out" QelDbMassElem | sort | paste -sd'|')"
  want="$(tr ';' '\n' <<< "$main;$members" | sort | paste -sd'|')"
  [ "$got" = "$want" ] || fail "$name: the members list $got, not $want"
  group="$(listed "$WORK/$name.out" QelDbMassGroup)"
  [ "${group##* volume }" = "$gross" ] || fail "$name: the gross volume is ${group##* volume }, not $gross"
  [ "${group% volume *}" = "$box" ] || fail "$name: the group's ${group% volume *}, not $box"
done <<'TABLE'
slab-30|0|0.15|10|8.15|arcroofslab 3 0.2 30 -1 -1 0 11 -1 0 11 11 0 -1 11 0|1369|class:QelDbRoofSlab#1 @ 5,4||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-0.15, 0.00, 3.00) to (10.15, 8.30, 7.79) volume 204.83|461.30|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 7.79)
slab-45|0|0.15|10|8.15|arcroofslab 1 0.2 45 -1 -1.5 0 11 -1.5 0 11 13 0 -1 13 0|1369|class:QelDbRoofSlab#1 @ 5,4||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-0.15, 0.00, 1.00) to (10.15, 2.00, 3.00) volume 20.60;extents (-0.15, 2.00, 3.00) to (10.15, 8.30, 9.30) volume 204.40|440.27|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 9.30)
saddle|0|0.15|10|8.15|arcroofslab 3 0.2 45 -1 -1.5 0 11 -1.5 0 11 6.4 0 -1 6.4 0;arcroofslab 11.3 0.2 -45 -1 5.3 0 11 5.3 0 11 14 0 -1 14 0|1369|class:QelDbRoofSlab#1 @ 5,2|class:QelDbRoofSlab#2|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-0.15, 0.00, 3.00) to (10.15, 8.30, 7.15) volume 177.39|433.86|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 7.15)
off-origin|30|-11.85|42|-5.85|arcroofslab -2.7 0.2 -45 29 -18.5 0 43 -18.5 0 43 -7 0 29 -7 0|1369|class:QelDbRoofSlab#1 @ 36,-9||extents (29.85, -12.00, 0.00) to (42.15, -5.70, 3.00) volume 232.47|extents (29.85, -12.00, 3.00) to (42.15, -5.70, 9.30) volume 244.09|476.56|extents (29.85, -12.00, 0.00) to (42.15, -5.70, 9.30)
mass-on|0|0.15|10|8.15|mass box -1 -1 3 12 10.3 1|1369|class:QelDbMassElem#1 @ 10.5,-0.5||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-1.00, -1.00, 3.00) to (11.00, 9.30, 4.00) volume 123.60;extents (-0.15, 0.00, 3.00) to (10.15, 8.30, 4.00) volume 85.49|341.96|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 4.00)
mass-in|0|0.15|10|8.15|mass box -1 -1 1.5 12 10.3 0.5|1369|class:QelDbMassElem#1 @ 10.5,-0.5||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-1.00, -1.00, 1.50) to (11.00, 9.30, 2.00) volume 61.80;extents (-0.15, 0.00, 2.00) to (10.15, 8.30, 3.00) volume 85.49|170.98|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 2.00)
line-across-y|0|0.15|10|8.15|sectionpline 5 -1 0 5 4.15 5.15 5 9.3 0|1369|class:KvDbPolyline#1 @ 5,4||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-0.15, 0.00, 1.00) to (10.15, 8.30, 3.00) volume 41.20;extents (-0.15, 2.00, 3.00) to (10.15, 6.30, 5.15) volume 47.61|262.88|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 5.15)
line-below|0|0.15|10|8.15|sectionpline -1 4 1.3 5 4 2.5 11 4 1.3|1369|class:KvDbPolyline#1 @ 5,4||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-0.15, 0.00, 1.47) to (10.15, 8.30, 3.00) volume 86.77|169.70|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 2.50)
shed-line|30|-11.85|42|-5.85|sectionpline 36 -13 1.5 36 -4.7 5.65|1369|class:KvDbPolyline#1 @ 36,-9||extents (29.85, -12.00, 0.00) to (42.15, -5.70, 3.00) volume 232.47|extents (29.85, -12.00, 2.00) to (42.15, -10.00, 3.00) volume 12.30;extents (29.85, -10.00, 3.00) to (42.15, -5.70, 5.15) volume 56.86|277.03|extents (29.85, -12.00, 0.00) to (42.15, -5.70, 5.15)
floor-line|30|-11.85|42|-5.85|sectionpline 29 -9 1.365854 43 -9 -1.365854|1371|class:KvDbPolyline#1 @ 36,-9||extents (29.85, -12.00, 0.00) to (42.15, -5.70, 3.00) volume 232.47|extents (29.85, -12.00, 0.00) to (36.00, -5.70, 1.20) volume 23.25;extents (36.00, -12.00, -1.20) to (42.15, -5.70, 0.00) volume 23.25|232.47|extents (29.85, -12.00, -1.20) to (42.15, -5.70, 3.00)
roof-gable|0|0.15|10|8.15|roof 3 45 gable 45 gable -0.15 0 10.15 0 10.15 8.3 -0.15 8.3|1369|class:QelDbRoof#1 @ 5,4||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-0.15, 0.00, 3.00) to (10.15, 8.30, 7.15) volume 177.39|433.86|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 7.15)
roof-low|0|0.15|10|8.15|roof 2 45 gable 45 gable -0.15 0 10.15 0 10.15 8.3 -0.15 8.3|1369|class:QelDbRoof#1 @ 5,4||extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 3.00) volume 256.47|extents (-0.15, 0.00, 2.00) to (10.15, 8.30, 3.00) volume 10.30;extents (-0.15, 1.00, 3.00) to (10.15, 7.30, 6.15) volume 102.20|348.37|extents (-0.15, 0.00, 0.00) to (10.15, 8.30, 6.15)
TABLE
echo "grv-roof-bounds: ok"
