#!/usr/bin/env bash
# End to end: a room name longer than its column wraps in every form that lists rooms and prints
# whole. The sample house (samples/scenes/house.scene, walls 0.30 on centre lines of 10 x 8 and an
# inner wall at x 6) gets its two rooms through ZEVA_AREA_ROOM, the first named as a user names it:
# typed into the name field (1179, "Bezeichnung") of the palette "Flächenraum" beside the prompt,
# 90 characters with blanks; the second "Bad". Then the storey's floor area (the outline round the
# walls, the walls, the rooms) and, under the 2016 and the 1987 edition, the gross floor area form,
# the living-area form and the net floor area form.
# Each form holds the whole name in one cell that wraps; the stand-in spreadsheet gives a row
# without a height of its own as many lines of 15 points as the text takes in its column, breaking
# at blanks (and after a hyphen before a letter, which no word here has: "Wohn-" ends with it) and
# counting a character one and a half digits wide (a word longer than a line is cut where it
# reaches the edge). By hand, words "Wohn-" 5, "und" 3, "Esszimmer" 9, "mit" 3, "offener" 7, "Küche," 6,
# "Speisekammer" 12, "und" 3, "Zugang" 6, "zur" 3, "Terrasse" 8, "im" 2, "Erdgeschoss" 11:
#   net floor area, column C 20.7109375 digits, 13.807 characters a line: "Wohn- und" |
#     "Esszimmer mit" (13) | "offener" | "Küche," | "Speisekammer" | "und Zugang" | "zur Terrasse" |
#     "im" | "Erdgeschoss": 9 lines, 135 points (on both of its sheets);
#   living area, column B 30.7109375 digits, 20.474 a line: "Wohn- und Esszimmer" (19) | "mit
#     offener Küche," (18) | "Speisekammer und" (16) | "Zugang zur Terrasse" (19) | "im
#     Erdgeschoss" (14): 5 lines, 75 points;
#   gross floor area, column C 12.7109375 digits, 8.474 a line: "Wohn-" | "und" | "Esszimme" (8)
#     | "r mit" (5) | "offener" | "Küche," | "Speiseka" | "mmer und" (8) | "Zugang" | "zur" |
#     "Terrasse" | "im" | "Erdgesch" | "oss": 14 lines, 210 points.
# Every text of the forms prints whole on A4 (printable.py), and each form printed to PDF headless
# (printpdf.py: A4, its pages, its headers) holds the name whole across its lines.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=long-names-lib.sh
source "$HERE/long-names-lib.sh"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/house.dwg" > /dev/null || fail "the sample house was not built"
# edition: the options' answers that choose it (none: the 2016 default), the floor-area sheet of
# that edition, the gross floor area form's file and the net floor area form's two sheets.
for edition in 2016 1987; do
  if [ "$edition" = 2016 ]; then
    options="" sheet=11072 gfa=DIN277_2016_BGF1.xlsx nfa_sheets="Netto-Raumfläche 2016|NRF 2016 Zusammenfassung"
  else
    options=$'@dialog ZevaAreasUi:11067 { page 1; select 1002 0; ok }\n@dialog ZevaAreasUi:11074 { click 6 }\nZEVA_AREA_OPTIONS'
    sheet=1047 gfa=DIN277_BGF1.xlsx nfa_sheets="Netto-Grundfläche|NGF Zusammenfassung"
  fi
  run="$WORK/$edition"
  mkdir -p "$run/registry" "$run/c/out"
  printf '%s\n' "@load ZevaAreasUi" "@load KvDemoQuantities" "@load KvDemoAreasUi" > "$run/long.kvs"
  [ -z "$options" ] || printf '%s\n' "$options" >> "$run/long.kvs"
  cat >> "$run/long.kvs" <<KVS
ZEVA_AREA_ROOM
@window "Flächenraum" { set 1169 "R1.01"; set 1179 "$name" }
3,4
@window "Flächenraum" { set 1179 "Bad" }
8,4

LIST
@select class:ZevaDbAreaRoom

@dialog ZevaAreasUi:$sheet { click 1073; page 1; click 1310; page 2; click 1087; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ 5,-0.15

@select class:QelDbWall

4,4
@dialog ZevaAreasUi:1011 { select 1344 2; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 0; check 1079; check 1163; page 1; select 1168 "Wohnflaeche_WoFlV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
KVS
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$run/registry" --drive "C=$run/c" --load ZevaBaseDb \
    --load ZevaQuantitiesDb --open "$WORK/house.dwg" --script "$run/long.kvs" --transcript "$run/t.txt" \
    --xl-save "$run/xl" > "$run/out.txt" 2> "$run/err.txt" || fail "$edition: the forms were not written: $(tail -3 "$run/err.txt")"
  rooms=$(listed_rooms "$run/out.txt")
  grep -qF "\"R1.01\" \"$name\" " <<< "$rooms" && grep -qF '"R1.02" "Bad" ' <<< "$rooms" \
    || fail "$edition: the palette's names are not the rooms' names: $rooms"
  forms=("$run/xl/$gfa" "$run/xl/Wohnflaeche_WoFlV1.xlsx" "$run/xl/DIN277_NGF1.xlsx")
  for f in "${forms[@]}"; do [ -s "$f" ] || fail "$edition: no $(basename "$f")"; done
  names_wrapped "Brutto-Grundfläche=C:210" "Wohnflächenberechnung=B:75" "${nfa_sheets%%|*}=C:135" \
    "${nfa_sheets##*|}=C:135" "${forms[@]}" || fail "$edition: a form does not hold the long name wrapped"
  "$py" "$HERE/printable.py" "${forms[@]}" > "$run/printable.txt" 2>&1 \
    || fail "$edition: a form does not print whole: $(head -5 "$run/printable.txt")"
  names_printed "$edition" "$run/pdf" "${forms[0]}:2" "${forms[1]}:1" "${forms[2]}:2"
done
echo "long room names: the 90-character name wraps in the gross floor area, living-area and net floor area forms of both editions, rows 210, 75 and 135 points, and prints whole"
