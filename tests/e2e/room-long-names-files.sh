#!/usr/bin/env bash
# End to end: a long room name reaches every other file that names rooms whole. The sample house
# (samples/scenes/house.scene) gets its two rooms through ZEVA_AREA_ROOM, the first named in the
# palette's name field (1179 of "Flächenraum") with 90 characters, blanks and an umlaut, the second
# "Bad"; then, under the 2016 and the 1987 edition, the table-column form and the 2. BV form
# through ZEVA_AREA_EVAL, the room workbook through ZEVA_ROOMQUANTITIES and the room bills in GAEB
# DA XML and GAEB 2000 through ZEVA_GAEB_OUTPUT; the stamps as the plan draws them (ROOMSTAMPS).
#
# The forms hold the name in one cell that wraps, in a row without a height of its own, which the
# stand-in spreadsheet makes as many lines of 15 points as the text takes in its column (breaking
# at blanks and after a hyphen before a letter, which none of these words has, a character
# counted one and a half digits wide). Words "Wohn-" 5, "und" 3,
# "Esszimmer" 9, "mit" 3, "offener" 7, "Küche," 6, "Speisekammer" 12, "und" 3, "Zugang" 6, "zur" 3,
# "Terrasse" 8, "im" 2, "Erdgeschoss" 11:
#   table columns, column B 24 digits (the template's width, 24.7109375 as the file states it),
#     16 characters a line: "Wohn- und" (9) | "Esszimmer mit" (13) | "offener Küche," (14) |
#     "Speisekammer und" (16, just fits) | "Zugang zur" (10) | "Terrasse im" (11) | "Erdgeschoss":
#     7 lines, 105 points;
#   2. BV, column B 28 digits (28.7109375 in the file), 18.667 a line: "Wohn- und" (9, with
#     "Esszimmer" 19) | "Esszimmer mit" (13) | "offener Küche," (14) | "Speisekammer und" (16) |
#     "Zugang zur" (10, with "Terrasse" 19) | "Terrasse im" (11) | "Erdgeschoss": 7 lines, 105 points.
# The two rooms also make a room group named in its palette's name field (1110 of "Raumgruppe")
# with 90 characters, blanks and umlauts; every evaluation takes the rooms and the groups, and the
# gross floor area, living-area (WoFlV) and net floor area forms are written as well. The group's
# name stands in the table-column and 2. BV forms over and under its rooms (heading and footer
# rows), on the living-area form's group sheet in A four rows above the marker, merged over the
# empty B:D up to the title in E, and in the room workbook; the gross and net floor area forms
# print no group names. Words "Wohnung" 7, "Süd" 3, "mit" 3, "Küche," 6, "zwei" 4, "Bädern," 7,
# "drei" 4, "Schlafräumen" 12, "und" 3, "überdachter" 11, "Loggia" 6, "zum" 3, "Gartenhof" 9:
#   table columns, 16 a line: "Wohnung Süd mit" (15) | "Küche, zwei" (11) | "Bädern, drei" (12) |
#     "Schlafräumen und" (16, just fits) | "überdachter" (11, with "Loggia" 18) | "Loggia zum" (10)
#     | "Gartenhof": 7 lines, 105 points;
#   2. BV, 18.667 a line: "Wohnung Süd mit" (15, with "Küche," 22) | "Küche, zwei" (11, with
#     "Bädern," 19) | "Bädern, drei" (12) | "Schlafräumen und" (16) | "überdachter Loggia" (18,
#     just fits) | "zum Gartenhof": 6 lines, 90 points;
#   living area, A:D merged, 5 + 30 + 24 + 2 = 61 digits, 40.667 a line: "Wohnung Süd mit Küche,
#     zwei Bädern, drei" (40) | "Schlafräumen und überdachter Loggia zum" (39) | "Gartenhof":
#     3 lines, 45 points;
#   the room workbook wraps it already: 41.75 points by the column fit in B (three lines in 420
#     pixels) on its six sheets, and on "Zusammenfassung" also in A merged over the group's rows.
# The room workbook already merges the name's cell over the room's rows and wraps it; the
# workbook gives the room's first row 45 points, three lines, and on "Ausstattung", which merges
# nothing, the column fit 41.75 for three lines (column B 425 pixels: "Wohn- und Esszimmer mit
# offener Küche," | "Speisekammer und Zugang zur Terrasse im" | "Erdgeschoss").
# Both bills carry the room's name in the room's category label and the group's in the group's,
# a text of lines in either format (the DA XML LblTx, the GAEB 2000 [Bez] block), where each
# stands whole on its line "Beschreibung: …"; neither format limits the length of such a line;
# the DA XML bill stays valid against the schema the bill tests use, and the two bills hold the
# same categories and positions (billpairs.py).
# The stamp draws the name whole on its own line; its frame is as wide as its widest line.
# So does the group's stamp, placed at 5,9 and drawn as the plan draws it (GROUPPLAN): its fields
# are 0.2 high, a character advances 0.6 heights, so the name's line is 90 x 0.6 x 0.2 = 10.80
# long, the widest; the frame is a tenth wider, 11.88, centred on x 5: from -0.94 to 10.94, and
# every line starts a twentieth of that in, at -0.346; the name ends at 10.454, inside.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=long-names-lib.sh
source "$HERE/long-names-lib.sh"
command -v xmllint > /dev/null || fail "no xmllint (scripts/install-deps.sh installs it)"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/house.dwg" > /dev/null || fail "the sample house was not built"
for edition in 2016 1987; do
  if [ "$edition" = 2016 ]; then
    options="" tabcol=Tabellenspalten_2016 sheet=11072 gfa=DIN277_2016_BGF1.xlsx
  else
    options=$'@dialog ZevaAreasUi:11067 { page 1; select 1002 0; ok }\n@dialog ZevaAreasUi:11074 { click 6 }\nZEVA_AREA_OPTIONS'
    tabcol=Tabellenspalten sheet=1047 gfa=DIN277_BGF1.xlsx
  fi
  run="$WORK/$edition"
  mkdir -p "$run/registry" "$run/c/out/Gaeb" "$run/home"
  printf '%s\n' "@load ZevaAreasUi" "@load KvDemoQuantities" "@load KvDemoAreasUi" "@load ZevaQuantitiesUi" \
    "@load KvDemoQuantitiesUi" "@load ZevaGaebExportDb" "@load ZevaGaebExportUi" "@load KvDemoTenderUi" \
    "@load KvDemoRoomPlan" "@load KvDemoGroupPlan" > "$run/long.kvs"
  [ -z "$options" ] || printf '%s\n' "$options" >> "$run/long.kvs"
  cat >> "$run/long.kvs" <<KVS
ZEVA_AREA_ROOM
@window "Flächenraum" { set 1169 "R1.01"; set 1179 "$name" }
3,4
@window "Flächenraum" { set 1179 "Bad" }
8,4

ZEVA_AREA_GROUP
@window "Raumgruppe" { set 1110 "$group_name" }
Auswahl
@select class:ZevaDbAreaRoom
5,9
ROOMSTAMPS
GROUPPLAN
@dialog ZevaAreasUi:$sheet { click 1073; page 1; click 1310; page 2; click 1087; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ 5,-0.15

@select class:QelDbWall

4,4
@dialog ZevaAreasUi:1011 { select 1344 2; check 1158; check 1162; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 0; check 1079; check 1163; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_WoFlV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; check 1158; check 1162; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 0; check 1079; check 1163; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_II_BV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 3; check 1079; check 1163; check 1158; check 1162; page 1; select 1168 "$tabcol.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
ROOMQNTWORKBOOK
TENDERUISETTING
Area_Eval
GAEBPath
C:\\out\\Gaeb\\
ZEVA_ROOMQUANTITIES
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
KVS
  KORVEX_HOME="$run/home" "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$run/registry" --drive "C=$run/c" \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open "$WORK/house.dwg" --script "$run/long.kvs" \
    --transcript "$run/t.txt" --xl-save "$run/xl" > "$run/out.txt" 2> "$run/err.txt" \
    || fail "$edition: the files were not written: $(tail -3 "$run/err.txt")"
  # The stamp: number, then the whole name on its own line.
  stamp="$(awk '/^Stamp of room R1.01:$/ { on = 1; next } on && /^  / { print substr($0, 3); next } { on = 0 }' "$run/out.txt")"
  [ "$(sed -n 2p <<< "$stamp")" = "$name" ] || fail "$edition: the stamp does not draw the whole name: $stamp"
  # Each stamp stands at its room's centre, not on the outline's first corner: the rooms inside
  # the walls are 0.15 .. 5.95 and 6.05 .. 9.85 by 0.15 .. 7.85, centres (3.05, 4.00) and (7.95,
  # 4.00), whatever point picked them (3,4 and 8,4).
  for room in "R1.01:3.0500, 4.0000" "R1.02:7.9500, 4.0000"; do
    drawn="$(awk -v head="Stamp of room ${room%%:*}:" '$0 == head { on = 1; next } on && /^  / { print; next } { on = 0 }' "$run/out.txt")"
    grep -qx "  stamp point (${room#*:})" <<< "$drawn" || fail "$edition: room ${room%%:*}'s stamp is not at (${room#*:}): $drawn"
  done
  group="$(awk '/^Room group 01 / { on = 1; next } on && /^  / { print substr($0, 3); next } { on = 0 }' "$run/out.txt")"
  [ "$(grep '^stamp line' <<< "$group" | sed -n 2p)" = "stamp line \"$group_name\" at (-0.3460, 9.3402, 0.0000)" ] \
    || fail "$edition: the group's stamp does not draw the whole name at -0.346: $group"
  grep -qE '^frame \(-0\.9400, ([0-9.]+), 0\.0000\) \(10\.9400, \1, 0\.0000\) \(10\.9400, ([0-9.]+), 0\.0000\) \(-0\.9400, \2, 0\.0000\)$' <<< "$group" \
    || fail "$edition: the group's frame is not -0.94 .. 10.94: $group"
  forms=("$(ls "$run"/xl/"$tabcol"*.xlsx | head -1)" "$(ls "$run"/xl/Wohnflaeche_II_BV*.xlsx | head -1)")
  others=("$run/xl/$gfa" "$run/xl/Wohnflaeche_WoFlV1.xlsx" "$run/xl/DIN277_NGF1.xlsx")
  workbook="$(ls "$run"/xl/Trelvo_Massen_R*.xlsx | head -1)"
  for f in "${forms[@]}" "${others[@]}" "$workbook" "$run/c/out/Gaeb/house_rmm.x81" "$run/c/out/Gaeb/house_rmm.p81"; do
    [ -s "$f" ] || fail "$edition: a file was not written: ${f:-a form}"
  done
  # sheet=column:row height for each sheet that names the room; "merged" where the name's cell
  # spans the room's rows.
  names_wrapped "Räume=B:105" "Wohnfläche II. BV=B:105" "Wandflächen=B:45 merged" "Bodenflächen=B:45 merged" \
    "Deckenflächen=B:45 merged" "Raumumfang=B:45 merged" "Zusammenfassung=B:45 merged" "Ausstattung=B:41.75" \
    "${forms[@]}" "$workbook" || fail "$edition: a form does not hold the long name wrapped"
  texts_wrapped "$group_name" Loggia "Räume=B:105" "Wohnfläche II. BV=B:90" "${group_name:0:31}=A:45" \
    "Wandflächen=B:41.75" "Bodenflächen=B:41.75" "Deckenflächen=B:41.75" "Raumumfang=B:41.75" \
    "Zusammenfassung=A:45 merged+B:41.75" "Ausstattung=B:41.75" "${forms[@]}" "${others[@]}" "$workbook" \
    || fail "$edition: a form does not hold the long group name wrapped"
  "$py" "$HERE/printable.py" "${forms[@]}" "${others[1]}" "$workbook" > "$run/printable.txt" 2>&1 \
    || fail "$edition: a form does not print whole: $(head -5 "$run/printable.txt")"
  TEXTS_PRINTED="$name"$'\n'"$group_name" names_printed "$edition" "$run/pdf" "${forms[0]}:1" "${forms[1]}:1" \
    "${others[1]}:1"
  # The bills: the DA XML one valid, both holding the same entries, the name whole in each.
  xmllint --noout --schema "$HERE/../data/gaeb/x81-subset.xsd" "$run/c/out/Gaeb/house_rmm.x81" 2> "$run/xsd.txt" \
    || fail "$edition: the room bill is not valid: $(head -3 "$run/xsd.txt")"
  "$py" "$HERE/billpairs.py" "$run/c/out/Gaeb/house_rmm.p81" "$run/c/out/Gaeb/house_rmm.x81" > "$run/pairs.txt" 2>&1 \
    || fail "$edition: the room bills differ: $(head -5 "$run/pairs.txt")"
  "$py" - "$HERE" "$name" "$group_name" "$run/c/out/Gaeb/house_rmm.p81" "$run/c/out/Gaeb/house_rmm.x81" <<'PY' \
    || fail "$edition: a room bill does not hold the room's or the group's name whole"
import sys
sys.path.insert(0, sys.argv[1])
import billpairs
for path, entries in ((sys.argv[4], billpairs.read_gaeb2000(sys.argv[4])), (sys.argv[5], billpairs.read_xml(sys.argv[5]))):
    for name, word in ((sys.argv[2], "Terrasse"), (sys.argv[3], "Loggia")):
        lines = [line for e in entries if e[0] == "category" for line in e[2] if word in line]
        assert lines == ["Beschreibung: " + name], (path, lines)
PY
done
echo "long room and group names: the 90-character names wrap whole in the table-column, 2. BV and living-area forms of both editions and in the room workbook, stand whole in both room bills (the DA XML one valid), and the room's and the group's in their stamps"
