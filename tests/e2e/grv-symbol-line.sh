#!/usr/bin/env bash
# End to end: a roof or floor line of the gross volume's projection is a section through the
# roof or floor; a line drawn in plan gives no profile and is refused, whether it is a polyline or
# a symbol line made from one (a symbol line is a polyline to the user who picks it). Each row is
# a house of four walls 0.3 thick with a polyline across it, lifted to its elevation by MOVE; one
# run picks that polyline as the line of the sheet's roof (button 1369) or floor (1371)
# projection, the other turns it into a symbol line first (ZEVA_2D_SLINE, the standard style, the
# source erased) and picks the symbol line. Both end 1 at the line's pick with the message that
# names why, in stderr and at the end of the transcript; the drawing is unchanged and not saved.
# Before, such a line built a flat body of no volume 4.20 below the room, an empty projection or a
# failing subtraction. (Lines in an upright plane, the sections that do bound the room, are
# measured in grv-roof-bounds.sh.)
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"

want_message="Die Linie liegt in keiner senkrechten Ebene: eine Dach- oder Bodenlinie muss im Schnitt gezeichnet sein, damit ihr Profil genommen werden kann."
while IFS='|' read -r name x0 y0 x1 y1 line z button; do
  printf 'units metres\nmaterial M\nwallstyle W M=M\nwall %s %s %s %s 0.3 2.5\nwall %s %s %s %s 0.3 2.5\nwall %s %s %s %s 0.3 2.5\nwall %s %s %s %s 0.3 2.5\npline %s\n' \
    "$x0" "$y0" "$x1" "$y0" "$x1" "$y0" "$x1" "$y1" "$x1" "$y1" "$x0" "$y1" "$x0" "$y1" "$x0" "$y0" "$line" \
    > "$WORK/$name.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/$name.dwg" > /dev/null
  cp "$WORK/c/$name.dwg" "$WORK/$name.before"
  read -r lx ly _ <<< "$line"
  for kind in polyline symbol; do
    run="$name-$kind"
    { printf '@load ZevaUtilUi\n@load ZevaAreasUi\n@open C:\\%s.dwg\n' "$name"
      printf 'MOVE\n@select class:KvDbPolyline#1\n\n0,0,0\n0,0,%s\n' "$z"
      if [ "$kind" = symbol ]; then
        printf '@dialog ZevaUtilUi:1018 { click 1056; ok }\nZEVA_2D_SLINE\n@pick class:KvDbPolyline#1 @ %s,%s\n\nJa\n' "$lx" "$ly"
        pick="class:ZevaDbSymLine#1"
        at=17
      else
        pick="class:KvDbPolyline#1"
        at=12
      fi
      printf '@dialog ZevaAreasUi:11068 { set 2135 "3.00"; page 2; click %s; ok }\nZEVA_AREA_GRV\n' "$button"
      printf '@pick class:QelDbWall#1 @ %s,%s\n@pick %s @ %s,%s\n' "$(awk -v a="$x0" -v b="$x1" 'BEGIN { print (a + b) / 2 }')" \
        "$(awk -v y="$y0" 'BEGIN { print y - 0.15 }')" "$pick" "$lx" "$ly"
      printf '@save\n@saveas C:\\out\\%s.dwg\n' "$run"; } > "$WORK/$run.kvs"
    rc=0
    korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$run.kvs" --transcript "$WORK/$run.txt" \
      > "$WORK/$run.out" 2> "$WORK/$run.err" || rc=$?
    want="korvex: error: $WORK/$run.kvs:$at: command ZEVA_AREA_GRV failed: $want_message"
    [ "$rc" = 1 ] && [ "$(cat "$WORK/$run.err")" = "$want" ] ||
      fail "$run: status $rc, stderr $(cat "$WORK/$run.err"), not $want"
    [ "$(tail -1 "$WORK/$run.txt")" = "$want" ] || fail "$run: the transcript ends with $(tail -1 "$WORK/$run.txt")"
    grep -qxF "$want_message" "$WORK/$run.out" || fail "$run: the message is not printed"
    cmp -s "$WORK/c/$name.dwg" "$WORK/$name.before" || fail "$run: the drawing was saved after the refusal"
    [ ! -e "$WORK/c/out/$run.dwg" ] || fail "$run: the drawing was saved as a copy after the refusal"
  done
done <<'TABLE'
roof|0|0|10|8|0 4 5 4 10 4|2.2|1369
floor|0|0|10|8|0 4 5 4 10 4|2.2|1371
off-roof|30|-12|42|-6|30 -9 36 -9 42 -9|2.2|1369
off-floor|30|-12|42|-6|30 -9 36 -9 42 -9|0.8|1371
TABLE
echo "grv-symbol-line: ok"
