#!/usr/bin/env bash
# End to end: a symbol line is a polyline to the user who picks it as the gross volume's roof or
# floor line: its path builds the projection the polyline it was made from builds. Each row is a
# house of four walls 0.3 thick (its outer faces the gross volume's outline) with a polyline
# across it, lifted to its elevation by MOVE; one run picks that polyline as the line of the
# sheet's roof (button 1369) or floor (1371) projection, the other turns it into a symbol line
# first (ZEVA_2D_SLINE, the standard style, the source erased) and picks the symbol line. Both
# end 0 without a refusal; LIST gives the main volume's figures, derived from the walls and the
# sheet's height 3.00 (10 x 8 on the walls' centre lines: 10.30 x 8.30 = 85.49 m2 outside, x 3.00
# = 256.47 m3; 12 x 6 off the origin: 12.30 x 6.30 = 77.49 m2, 232.47 m3), and the projection
# member's extents and volume, the same in both runs.
# Before, the symbol line was refused ("Die Projektion kann aus den gewählten Objekten nicht
# gebildet werden.") and the script ended there.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"

# The projection member's LIST lines (extents, volume) after the main volume's.
member_lines() { awk '/^QelDbMassElem h:/ { n++ } n == 2 && /^  (extents|volume) /' "$1"; }

while IFS='|' read -r name x0 y0 x1 y1 line z button extents volume; do
  printf 'units metres\nmaterial M\nwallstyle W M=M\nwall %s %s %s %s 0.3 2.5\nwall %s %s %s %s 0.3 2.5\nwall %s %s %s %s 0.3 2.5\nwall %s %s %s %s 0.3 2.5\npline %s\n' \
    "$x0" "$y0" "$x1" "$y0" "$x1" "$y0" "$x1" "$y1" "$x1" "$y1" "$x0" "$y1" "$x0" "$y1" "$x0" "$y0" "$line" \
    > "$WORK/$name.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/$name.dwg" > /dev/null
  read -r lx ly _ <<< "$line"
  for kind in polyline symbol; do
    run="$name-$kind"
    { printf '@load ZevaUtilUi\n@load ZevaAreasUi\n@open C:\\%s.dwg\n' "$name"
      printf 'MOVE\n@select class:KvDbPolyline#1\n\n0,0,0\n0,0,%s\n' "$z"
      if [ "$kind" = symbol ]; then
        printf '@dialog ZevaUtilUi:1018 { click 1056; ok }\nZEVA_2D_SLINE\n@pick class:KvDbPolyline#1 @ %s,%s\n\nJa\n' "$lx" "$ly"
        pick="class:ZevaDbSymLine#1"
      else
        pick="class:KvDbPolyline#1"
      fi
      printf '@dialog ZevaAreasUi:11068 { set 2135 "3.00"; page 2; click %s; ok }\nZEVA_AREA_GRV\n' "$button"
      printf '@pick class:QelDbWall#1 @ %s,%s\n@pick %s @ %s,%s\n' "$(awk -v a="$x0" -v b="$x1" 'BEGIN { print (a + b) / 2 }')" \
        "$(awk -v y="$y0" 'BEGIN { print y - 0.15 }')" "$pick" "$lx" "$ly"
      printf 'LIST\n@select class:QelDbMassElem\n\n@saveas C:\\out\\%s.dwg\n' "$run"; } > "$WORK/$run.kvs"
    rc=0
    korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$run.kvs" > "$WORK/$run.out" 2> "$WORK/$run.err" ||
      rc=$?
    [ "$rc" = 0 ] || fail "$run: status $rc: $(cat "$WORK/$run.err")"
    ! grep -q 'Projektion' "$WORK/$run.out" || fail "$run: $(grep 'Projektion' "$WORK/$run.out")"
    main="$(awk '/^QelDbMassElem h:/ { n++ } n == 1 && /^  (extents|volume) /' "$WORK/$run.out" | paste -sd' ')"
    [ "$main" = "  extents $extents   volume $volume" ] || fail "$run: the main volume lists $main"
    member_lines "$WORK/$run.out" > "$WORK/$run.member"
    [ -s "$WORK/$run.member" ] || fail "$run: no projection member is listed"
  done
  cmp -s "$WORK/$name-polyline.member" "$WORK/$name-symbol.member" ||
    fail "$name: the symbol line's projection $(paste -sd' ' "$WORK/$name-symbol.member") is not the polyline's $(paste -sd' ' "$WORK/$name-polyline.member")"
done <<'TABLE'
roof|0|0|10|8|0 4 5 4 10 4|2.2|1369|(-0.15, -0.15, 0.00) to (10.15, 8.15, 3.00)|256.47
floor|0|0|10|8|0 4 5 4 10 4|2.2|1371|(-0.15, -0.15, 0.00) to (10.15, 8.15, 3.00)|256.47
off-roof|30|-12|42|-6|30 -9 36 -9 42 -9|2.2|1369|(29.85, -12.15, 0.00) to (42.15, -5.85, 3.00)|232.47
TABLE
echo "grv-symbol-line: ok"
