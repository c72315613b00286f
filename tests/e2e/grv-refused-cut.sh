#!/usr/bin/env bash
# End to end: the attic's gross volume whose roof cut the solid modeler refuses. A house of two
# storeys, the attic's rooms given their story, its gross volume made on the attic by the sheet's
# own height, then the area XML (ZEVA_XML_OUTPUT) or the BRI form (ZEVA_AREA_EVAL) written; the
# test module KvFaultsCmd makes the modeler's booleans fail from the line before the output on
# (`@failbooleans`), so the cut of the volume by the roof over it is refused.
#
# The scene: walls 0.30 on the centre lines 0..12 x 0..6, the outline 12.30 x 6.30 = 77.49; the
# ground floor on 0.00 (walls 2.60, slab 2.60..2.80), the attic on 2.80 with knee walls 0.60 and a
# saddle roof of 30 degrees, 0.20 thick, eaves at 3.40 over x = -0.15 and 12.15, gables south and
# north. The roof's upper side stands 0.60 + 0.20 / cos 30 = 0.830940 + d tan 30 above the attic's
# floor at the distance d from the nearer eave, its top 0.830940 + 6.15 tan 30 = 4.381644 over the
# ridge; the sheet offers the attic that height.
#   Cut: 6.30 x (12.30 x 0.830940 + tan 30 x 6.15^2) = 6.30 x (10.220563 + 21.836831) = 201.961581,
#   201.96 in the area XML and the BRI form; the run ends 0.
#   Refused: the volume up to the height given, 77.49 x 4.381644 = 339.534, 339.53 in the file the
#   command still writes; the command's line prints text 4067 naming the volume ("Brutto-Rauminhalt")
#   and its storey ("Dachgeschoss"), and the run ends with status 1 at that line, the next not run.
#   Before, the message stood among the command's output and the run went on to its end.
# Beside the origin and in surveyor's coordinates (3,500,000 / 5,800,000), where the cut is made
# near the origin and moved back.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/c/out"
cd "$WORK"
cat > two.scene << 'SCENE'
units     metres
storey  0
wall    0 0    12 0   0.3 2.6
wall    12 0   12 6   0.3 2.6
wall    12 6   0 6    0.3 2.6
wall    0 6    0 0    0.3 2.6
slab    2.6 0.2   -0.15 -0.15  12.15 -0.15  12.15 6.15  -0.15 6.15
storey  2.8
wall    0 0    12 0   0.3 0.6
wall    12 0   12 6   0.3 0.6
wall    12 6   0 6    0.3 0.6
wall    0 6    0 0    0.3 0.6
roof    3.4  gable 30 gable 30   -0.15 -0.15  12.15 -0.15  12.15 6.15  -0.15 6.15
SCENE
message='Der Bruttorauminhalt von "Brutto-Rauminhalt" im Geschoss "Dachgeschoss" reicht bis zur eingegebenen Höhe: das Dach darüber ließ sich nicht abziehen.'
# bri NAME OUTPUT SITE: the attic's gross volume as the run's file states it (the area XML is named
# after the drawing).
bri() {
  if [ "$2" = xml ]; then
    python3 - "c/out/$3_fla.xml" << 'PY'
import sys
from xml.etree import ElementTree as ET
for s in ET.parse(sys.argv[1]).getroot().findall("GRV/Story"):
    print(s.get("Name"), s.find("TotalGRV").get("Total"))
PY
  else
    cells "xl-$1/DIN277_2016_BRI1.xlsx" "Brutto-Rauminhalt" > "$1-bri.tsv"
    echo "Dachgeschoss $(after "Dachgeschoss Summe" J "$1-bri.tsv")"
  fi
}
while IFS='|' read -r site x y; do
  place 0 "$x" "$y" < two.scene > "$site.scene"
  "$PRODUCT/Bin/kvmksample" "$site.scene" "c/$site.dwg" > /dev/null
  read -r inside eave < <(echo "6,3 6,-0.15" | place 0 "$x" "$y")
  for output in xml form; do
    for refused in no yes; do
      name="$site-$output-$refused"
      { printf '%s\n' '@load ZevaAreasUi' '@load KvDemoAreasUi' "@open C:\\$site.dwg" ELEVATION 2.8 AREASSTART R1.01 \
          ZEVA_AREA_ROOM "$inside" '' '@dialog ZevaAreasUi:1510 { select 1354 "Dachgeschoss"; ok }' ZEVA_AREA_STORY_ROOM \
          '@select class:ZevaDbAreaRoom#1' '' '@dialog ZevaAreasUi:11068 { ok }' ZEVA_AREA_GRV "@pick class:QelDbWall#5 @ $eave"
        [ "$refused" = no ] || printf '%s\n' '@load KvFaultsCmd' '@failbooleans 999999999'
        if [ "$output" = xml ]; then
          printf '%s\n' AREASXMLFOLDER 'C:\out\' ZEVA_XML_OUTPUT
        else
          printf '%s\n' '@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }' \
            ZEVA_AREA_EVAL
        fi
        echo '@echo the line after the output'; } > "$name.kvs"
      line=$(($(wc -l < "$name.kvs") - 1))
      mkdir -p "xl-$name"
      rm -f "c/out/${site}_fla.xml"
      rc=0
      korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$name.kvs" --transcript "$name.txt" \
        --xl-save "xl-$name" > "$name.out" 2> "$name.err" || rc=$?
      where="$name (the house at $x / $y)"
      if [ "$refused" = no ]; then
        [ "$rc" = 0 ] || fail "$where: status $rc: $(cat "$name.err")"
        expect "$(bri "$name" "$output" "$site")" "Dachgeschoss 201.96" "$where: the attic's gross volume under the roof"
        ! grep -qF "$message" "$name.txt" || fail "$where: the cut was made, yet the run says it was refused"
        continue
      fi
      command=ZEVA_XML_OUTPUT
      [ "$output" = xml ] || command=ZEVA_AREA_EVAL
      [ "$rc" = 1 ] || fail "$where: status $rc, not 1: $(cat "$name.err")"
      expect "$(cat "$name.err")" "korvex: error: $name.kvs:$line: command $command failed: $message" \
        "$where: the run's error"
      grep -qxF "$message" "$name.txt" || fail "$where: the command line does not print text 4067 on a line of its own"
      ! grep -q 'the line after the output' "$name.txt" || fail "$where: the run went on after the refused cut"
      expect "$(bri "$name" "$output" "$site")" "Dachgeschoss 339.53" "$where: the file the command wrote"
    done
  done
done << 'SITES'
near|0|0
far|3500000|5800000
SITES
# The switch takes a count and nothing else: a word fails its line, and nothing fails after it.
printf '%s\n' '@load KvFaultsCmd' '@failbooleans all' > count.kvs
rc=0
korvex --script count.kvs > count.out 2> count.err || rc=$?
[ "$rc" = 1 ] || fail "@failbooleans all: status $rc, not 1"
expect "$(cat count.err)" 'korvex: error: count.kvs:2: @failbooleans failed: the number of booleans that fail is a count from 0 to 999999999, not "all"' \
  "@failbooleans all"
echo "grv-refused-cut: the attic's gross volume 201.96 under the roof; a refused cut writes 339.53, prints text 4067 and \
ends the run at the output's line (area XML and BRI form, near and far)"
