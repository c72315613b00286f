#!/usr/bin/env bash
# End to end: the two-storey house of samples/scenes/house-storeys.scene through the area road
# (samples/storeys.kvs: rooms, room groups, floor area and gross volume storey by storey, the
# living-area form and the DIN 277 forms),
# the room take-off and the room bill upstairs, and the newcomer's own-din277.kvs and
# own-gaeb-bill.kvs on it, as the README has it: as shipped on the ground floor,
# and with the line that sets the storey on the upper floor. Every figure is read back from the
# written workbooks and compared with the hand derivation below.
#   Between the wall faces each storey is 9.70 x 7.70. Ground floor (inner wall x = 6, 0.10):
#   R0.01 5.80 x 7.70 = 44.66, R0.02 3.80 x 7.70 = 29.26, NRF 73.92. Upper floor (inner wall
#   y = 5): R1.01 9.70 x 4.80 = 46.56, R1.02 9.70 x 2.80 = 27.16, NRF 73.72.
#   BGF per storey: the outline 10.30 x 8.30 = 85.49; KGF: outer walls 2 x 10.00 x 0.30 + 2 x
#   8.00 x 0.30 = 10.80, plus the inner wall 7.70 x 0.10 = 0.77 (ground) or 9.70 x 0.10 = 0.97
#   (upper): 11.57 and 11.77; NRF = BGF - KGF: 73.92 and 73.72; the building 170.98, 23.34,
#   147.64. BRI per storey 85.49 x 3.00 = 256.47, the building 512.94.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"

mkdir -p "$WORK/storeys/c/out"
cd "$WORK/storeys"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house-storeys.scene" house-storeys.dwg > /dev/null

# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"

run "$SAMPLES/storeys.kvs" road
# The forms of both storeys printed to PDF, headless (printpdf.py): every page A4 and one page
# wide, each page headed by its sheet's whole header, a header over every number column. The
# gross floor area's two sheets and the gross volume fit a page each; each net room area sheet
# runs onto a second page (a room's rows are as tall as its sketch, four rooms and three sums
# of storeys and building are more than a page holds), and the living-area form is a sheet, one
# page, a storey.
command -v soffice > /dev/null && command -v pdftotext > /dev/null \
  || fail "no soffice and pdftotext to print the forms (scripts/install-deps.sh installs them)"
pdfpy=""
for py in python3 /usr/bin/python3; do
  if "$py" -c 'import openpyxl' 2>/dev/null; then pdfpy="$py"; break; fi
done
[ -n "$pdfpy" ] || fail "no python3 with openpyxl to read the forms (scripts/install-deps.sh installs it)"
mkdir -p pdf
"$pdfpy" "$HERE/printpdf.py" pdf road/DIN277_2016_BGF1.xlsx:2 road/DIN277_2016_BRI1.xlsx:1 road/DIN277_NGF1.xlsx:4 \
  road/Wohnflaeche_WoFlV1.xlsx:2 2> pdf.err || fail "a form of both storeys does not print: $(head -5 pdf.err)"
cells road/DIN277_NGF1.xlsx "Netto-Raumfläche 2016" > ngf.tsv
cells road/DIN277_2016_BGF1.xlsx "Brutto-Grundfläche" > bgf.tsv
cells road/DIN277_2016_BRI1.xlsx "Brutto-Rauminhalt" > bri.tsv
for room in "R0.01 44.66" "R0.02 29.26" "R1.01 46.56" "R1.02 27.16"; do
  set -- $room
  expect "$(on "$1" I ngf.tsv)" "$2" "NRF of room $1"
done
expect "$(after "Erdgeschoss Summe" K ngf.tsv)" 73.92 "NRF of the ground floor"
expect "$(after "1. Obergeschoss Summe" K ngf.tsv)" 73.72 "NRF of the upper floor"
for storey in "Erdgeschoss 73.92 11.57" "1. Obergeschoss 73.72 11.77"; do
  name="${storey% * *}"; figures="${storey#"$name" }"
  expect "$(after "$name Summe" F bgf.tsv)" "${figures% *}" "NRF row of $name (BGF form)"
  expect "$(after "$name Summe" I bgf.tsv)" "${figures#* }" "KGF of $name"
  expect "$(after "$name Summe" L bgf.tsv)" 85.49 "BGF of $name"
  expect "$(after "$name Summe" J bri.tsv)" 256.47 "BRI of $name"
done
expect "$(after Gesamt L bgf.tsv)" 170.98 "BGF of the building"
expect "$(after Gesamt I bgf.tsv)" 23.34 "KGF of the building"
expect "$(after Gesamt F bgf.tsv)" 147.64 "NRF of the building (BGF form)"
expect "$(after Gesamtsumme J bri.tsv)" 512.94 "BRI of the building"

# The living-area form: one sheet per storey's room group (named after the group, "STANDARD"
# and "STANDARD (2)"), each with its two rooms and its living area: 44.66 + 29.26 = 73.92 and
# 46.56 + 27.16 = 73.72 (no reductions).
for sheet in "STANDARD|44.66|29.26|73.92" "STANDARD (2)|46.56|27.16|73.72"; do
  IFS='|' read -r name first second total <<< "$sheet"
  cells road/Wohnflaeche_WoFlV1.xlsx "$name" > living.tsv
  figures=$(awk -F'\t' '$1 == "I" && ($2 == 6 || $2 == 7 || $2 == 24) { printf "%s ", $3 }' living.tsv)
  expect "$figures" "$first $second $total " "the living-area sheet $name"
done

# The room workbook's summary, one row per room: walls (perimeter x 2.80), floor, ceiling (the
# ceiling slab at 2.80 below, the 30-degree roof above: area / cos 30; the upper gross volume,
# 3.00 to 6.00 and so through the roof, is no building part and cuts nothing from it), perimeter.
#   R0.01 27.00 x 2.80 = 75.60, 44.66, 44.66, 27.00;  R0.02 23.00 x 2.80 = 64.40, 29.26, 29.26, 23.00
#   R1.01 29.00 x 2.80 = 81.20, 46.56, 53.76, 29.00;  R1.02 25.00 x 2.80 = 70.00, 27.16, 31.36, 25.00
roomfigures=$(roomrows "road/Trelvo_Massen_Räume1.xlsx" "R0.01 R0.02 R1.01 R1.02")
expect "$roomfigures" "R0.01 75.60 44.66 44.66 27.00;R0.02 64.40 29.26 29.26 23.00;R1.01 81.20 46.56 53.76 29.00;\
R1.02 70.00 27.16 31.36 25.00;" "the room workbook's summary"

# The area XML: per storey the rooms' total, the floor area's NRF, KGF and BGF and the gross
# volume; then the building's.
[ -s c/out/house-storeys_fla.xml ] || fail "storeys.kvs wrote no C:\\out\\house-storeys_fla.xml"
xmlfigures=$(python3 - c/out/house-storeys_fla.xml <<'PY'
import sys
from xml.etree import ElementTree as ET
d = ET.parse(sys.argv[1]).getroot()
out = []
for s in d.findall("Story"):
    t = s.find("TotalStory/TotalAreaType[@Name='Summe der Nutzungsarten']")
    out.append(f"{s.get('Name')}: rooms {t.get('Total')}")
for s in d.findall("RFL/Story"):
    f = {r.get("Type").split(" (")[1][:-1]: r.find("Distribution[@Type='0']").get("Total") for r in s.findall("TotalRFL")}
    out.append(f"{s.get('Name')}: NRF {f['NRF']} KGF {f['KGF']} BGF {f['BGF']}")
for s in d.findall("GRV/Story"):
    out.append(f"{s.get('Name')}: BRI {s.find('TotalGRV').get('Total')}")
out.append("building: BGF " + d.find("RFL/TotalRFL[@Type='Brutto-Grundfläche (BGF)']/Distribution[@Type='0']").get("Total")
           + " BRI " + d.find("GRV/TotalGRV").get("Total"))
print("; ".join(out))
PY
)
expect "$xmlfigures" "Erdgeschoss: rooms 73.92; 1. Obergeschoss: rooms 73.72; Erdgeschoss: NRF 73.92 KGF 11.57 BGF 85.49; \
1. Obergeschoss: NRF 73.72 KGF 11.77 BGF 85.49; Erdgeschoss: BRI 256.47; 1. Obergeschoss: BRI 256.47; \
building: BGF 170.98 BRI 512.94" "the area XML"

# The same road without a height typed into the gross volumes' sheets: each is offered its
# storey's height, the ground floor's 3.00 floor to floor (the upper walls start at 3.00): BRI
# 85.49 x 3.00 = 256.47. The upper floor is the top storey under the roof: it is offered the
# height up to the roof's top, and its volume ends at the roof's outer surface. The 30-degree hip
# roof (0.20 thick, underside through the outline at 5.80, 10.30 x 8.30) has its upper side
# 0.20 / cos 30 = 0.230940 above its underside, rising d tan 30 from the nearest eave: ridge at
# 5.80 + 0.230940 + 4.15 tan 30 = 8.426944, offered 5.43. Over the floor at 3.00: 85.49 x
# (2.80 + 0.230940) = 259.115070 plus tan 30 x the integral of d over the outline (129.742833,
# as for the hip-roofed attic below) = 74.907060: 334.022129, 334.02; the building 590.49.
# Then the roof is moved 20.00 east, off the house, and the gross-volume form written again: the
# upper volume stands under no roof and is the prism of the height it was offered, 85.49 x
# 5.426944 = 463.949 (the building 720.42); moved back, the form gives 334.02 again; UNDO 2
# (the last form and the move back) puts the roof off the house again: 463.95 once more.
sed 's/{ set 2135 "3.00"; ok }/{ ok }/' "$SAMPLES/storeys.kvs" > storeys-untyped.kvs
[ "$(grep -c '2135' storeys-untyped.kvs)" = 0 ] || fail "storeys.kvs no longer types its heights as expected"
bri_form=$(grep -m1 -F '{ select 1344 4;' storeys-untyped.kvs)
for to in 20,0 -20,0; do
  printf '%s\n' MOVE '@select class:QelDbRoof#1' '' 0,0 "$to" "$bri_form" ZEVA_AREA_EVAL >> storeys-untyped.kvs
done
printf '%s\n' UNDO 2 "$bri_form" ZEVA_AREA_EVAL >> storeys-untyped.kvs
run storeys-untyped.kvs untyped
for form in "1 334.02 590.49 as drawn" "2 463.95 720.42 with the roof moved off" "3 334.02 590.49 with the roof back" \
  "4 463.95 720.42 with the move back undone"; do
  set -- $form
  cells "untyped/DIN277_2016_BRI$1.xlsx" "Brutto-Rauminhalt" > bri-untyped.tsv
  expect "$(after "Erdgeschoss Summe" J bri-untyped.tsv) $(after "1. Obergeschoss Summe" J bri-untyped.tsv) \
$(after Gesamtsumme J bri-untyped.tsv)" "256.47 $2 $3" "the gross volumes at the storeys' own heights, ${*:4}"
done

# own-din277.kvs as shipped: its points 3,4 and 8,4 lie in the ground floor's rooms.
run "$SAMPLES/own-din277.kvs" ground
cells ground/DIN277_NGF1.xlsx "Netto-Raumfläche 2016" > ground.tsv
expect "$(on R1.01 I ground.tsv)" 44.66 "own-din277.kvs, first room"
expect "$(on R1.02 I ground.tsv)" 29.26 "own-din277.kvs, second room"
# On the upper floor: the line ELEVATION 3 before the rooms, the points in the upper rooms.
sed -e 's/^ZEVA_AREA_ROOM$/ELEVATION\n3\nZEVA_AREA_ROOM/' -e 's/^3,4$/3,2/' -e 's/^8,4$/3,7/' \
  "$SAMPLES/own-din277.kvs" > own-din277-upper.kvs
run own-din277-upper.kvs upper
cells upper/DIN277_NGF1.xlsx "Netto-Raumfläche 2016" > upper.tsv
expect "$(on R1.01 I upper.tsv)" 46.56 "own-din277.kvs on the upper floor, first room"
expect "$(on R1.02 I upper.tsv)" 27.16 "own-din277.kvs on the upper floor, second room"
# The room take-off upstairs: the room at 3,2 on ELEVATION 3 measures its own storey's walls,
# 2.80 high (9.70 x 2.80 = 27.16, 4.80 x 2.80 = 13.44), the ceiling slab below as its floor and
# the roof above (plate 5.80, 30 degrees) as its ceiling: 46.56 / cos 30 = 53.76.
printf '@load KvDemoQuantities\n@load KvDemoRoomTakeOff\nELEVATION\n3\nROOMCREATE\n3,2\n1.01 Schlafen\nROOMSURFACES\n' \
  > surfaces.kvs
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry-surfaces --drive C=c --load ZevaBaseDb \
  --load ZevaQuantitiesDb --open house-storeys.dwg --script surfaces.kvs > surfaces.out 2>&1 ||
  fail "the room take-off upstairs ended with status $?: $(tail -3 surfaces.out)"
walls=$(grep -E '^  object [0-9]+: kind 1,' surfaces.out | sed -E 's/.*area ([0-9.]+), height ([0-9.]+).*/\1@\2/' | paste -sd' ')
expect "$walls" "27.1600@2.8000 13.4400@2.8000 27.1600@2.8000 13.4400@2.8000" "wall surfaces of the upper room"
expect "$(grep -E '^  object [0-9]+: kind 2,' surfaces.out | sed -E 's/.*area ([0-9.]+),.*/\1/')" 46.5600 "floor of the upper room"
expect "$(grep -E '^  object [0-9]+: kind 3,' surfaces.out | sed -E 's/.*"(Dach[^"]*)", area ([0-9]+\.[0-9][0-9]).*/\1 \2/')" \
  "Dach1_Walmdach 53.76" "ceiling of the upper room"
# own-gaeb-bill.kvs with the upper floor's rooms added after the storey lines: the room bill
# measures each room on its own storey, the upper ones with the upper walls (9.70 x 2.80 =
# 27.16, 4.80 x 2.80 = 13.44) and floor 46.56, the ground floor's with theirs (7.70 x 2.80 = 21.56).
mkdir -p c/out/Gaeb
python3 - "$SAMPLES/own-gaeb-bill.kvs" > own-gaeb-bill-storeys.kvs <<'PY'
import sys
s = open(sys.argv[1], encoding="utf-8").read()
own = "ZEVA_AREA_ROOM\n3,4\n8,4\n\n"
assert own in s
print(s.replace(own, own + "ELEVATION\n3\nZEVA_AREA_ROOM\n3,2\n\n", 1), end="")
PY
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry-bill --drive C=c --load ZevaBaseDb \
  --load ZevaQuantitiesDb --open house-storeys.dwg --script own-gaeb-bill-storeys.kvs > bill.out 2>&1 ||
  fail "own-gaeb-bill.kvs on both storeys ended with status $?: $(tail -3 bill.out)"
[ -s c/out/Gaeb/house-storeys_rmm.x81 ] || fail "no room bill house-storeys_rmm.x81"
for q in 21.560 16.240 27.160 13.440 46.560; do
  grep -q ">$q<" c/out/Gaeb/house-storeys_rmm.x81 || fail "the room bill has no quantity $q"
done
# The building parts of the two storeys in one drawing without a project: once the upper room
# stands on "1. Obergeschoss", every wall, slab, opening and the roof carries the storey it stands
# on, in the building-part workbook and in both building-part bills. Above, all four rooms kept
# the first story: a drawing whose rooms give one storey keeps "(kein Geschoss)" for its parts.
#   Walls (centre-line length x 2.80, openings not deducted): ground 2 x 10.00 x 2.80 + 2 x
#   8.00 x 2.80 + the inner wall 8.00 x 2.80 = 56.00 + 44.80 + 22.40 = 123.20 (5 walls); upper
#   56.00 + 44.80 + the inner wall 10.00 x 2.80 = 128.80 (5 walls); the sheet 252.00.
#   Slabs: the floor slab (-0.20, below the lowest storey) and the ceiling slab on the ground
#   floor's walls (2.80) go with the ground floor: 2 x 10.30 x 8.30 = 170.98. The roof (on the
#   upper walls) with the upper floor. Windows 1.26 x 1.51 = 1.9026: ground 1, upper 2 (3.8052);
#   doors 1.01 x 2.01 = 2.0301: ground 2 (4.0602), upper 1.
grep -q "kein Geschoss" c/out/Gaeb/house-storeys_btm.x81 ||
  fail "one story in the rooms: the building-part bill no longer says (kein Geschoss)"
grep -q "kein Geschoss" c/out/Gaeb/house-storeys_rmm.x81 ||
  fail "one story in the rooms: the room bill no longer says (kein Geschoss)"
rm -rf c/out/Gaeb && mkdir -p c/out/Gaeb
python3 - "$SAMPLES/own-gaeb-bill.kvs" > bill-by-storey.kvs <<'PY'
import sys
s = open(sys.argv[1], encoding="utf-8").read()
own = "ZEVA_AREA_ROOM\n3,4\n8,4\n\n"
assert own in s
upper = ("ELEVATION\n3\nZEVA_AREA_ROOM\n3,2\n\n"
         '@dialog ZevaAreasUi:1510 { select 1354 "1. Obergeschoss"; ok }\n'
         "ZEVA_AREA_STORY_ROOM\n@select class:ZevaDbAreaRoom#3\n\n")
s = s.replace(own, own + upper, 1)
print(s + "@load ZevaQuantitiesUi\n@load KvDemoQuantitiesUi\nQNTUIBPWORKBOOK\nZEVA_BPQUANTITIES", end="\n")
PY
run bill-by-storey.kvs parts
cells parts/Trelvo_Massen_Bauteile1.xlsx "Wände" > walls.tsv
cells parts/Trelvo_Massen_Bauteile1.xlsx "Decken" > slabs.tsv
cells parts/Trelvo_Massen_Bauteile1.xlsx "Fenster" > windows.tsv
cells parts/Trelvo_Massen_Bauteile1.xlsx "Türen" > doors.tsv
cells parts/Trelvo_Massen_Bauteile1.xlsx "Dächer" > roofs.tsv
partfigures="walls $(on "Erdgeschoss gesamt" C walls.tsv) $(on "Erdgeschoss gesamt" N walls.tsv)"
partfigures+=" / $(on "1. Obergeschoss gesamt" C walls.tsv) $(on "1. Obergeschoss gesamt" N walls.tsv)"
partfigures+=" / $(on "Summe Blatt" N walls.tsv); windows $(on "Erdgeschoss gesamt" L windows.tsv)"
partfigures+=" / $(on "1. Obergeschoss gesamt" L windows.tsv); doors $(on "Erdgeschoss gesamt" Q doors.tsv)"
partfigures+=" / $(on "1. Obergeschoss gesamt" Q doors.tsv)"
expect "$partfigures" "walls 5.00 123.20 / 5.00 128.80 / 252.00; windows 1.90 / 3.81; doors 4.06 / 2.03" \
  "the building-part workbook by storey"
stories=$(cat walls.tsv slabs.tsv windows.tsv doors.tsv roofs.tsv | awk -F'\t' '$1 == "A" && $2 >= 10 { print $3 }' |
  grep -E 'geschoss|Geschoss' | sort -u | paste -sd'|')
expect "$stories" "1. Obergeschoss|1. Obergeschoss gesamt|Erdgeschoss|Erdgeschoss gesamt" "the storeys of the building parts"
expect "$(on "Erdgeschoss gesamt" A slabs.tsv)" "Erdgeschoss gesamt" "the slabs on the ground floor"
! grep -q "Obergeschoss" slabs.tsv || fail "a slab went to the upper floor"
! grep -q "Erdgeschoss" roofs.tsv || fail "the roof went to the ground floor"
# Both bills: per kind a group per storey with its sum (the walls' 123.200 and 128.800).
python3 - c/out/Gaeb/house-storeys_btm.x81 c/out/Gaeb/house-storeys_btm.p81 > billfigures.txt <<'PY'
import re, sys
xml = open(sys.argv[1], encoding="utf-8").read()
p81 = open(sys.argv[2], encoding="latin-1").read()
for name, text, pattern in (("x81", xml, r"<span>Summe: ([^<]*geschoss)</span><br/>(?:<span>[^<]*</span><br/>)*?<span>(Fläche|Oberfläche|Außenfläche): ([0-9.]+) m2"),
                            ("p81", p81, r"\[Bez\]Summe: ([^\n]*geschoss)\n(?:[^\n]*\n)*?\s*(Fläche|Oberfläche|Außenfläche): ([0-9.]+) m2")):
    print(name, "; ".join(f"{m.group(1)} {m.group(3)}" for m in re.finditer(pattern, text)),
          "kein" if "kein Geschoss" in text else "")
PY
expect "$(cat billfigures.txt)" "x81 Erdgeschoss 123.200; 1. Obergeschoss 128.800; Erdgeschoss 170.980; 1. Obergeschoss 98.715; \
Erdgeschoss 1.903; 1. Obergeschoss 3.805; Erdgeschoss 4.060; 1. Obergeschoss 2.030 
p81 Erdgeschoss 123.200; 1. Obergeschoss 128.800; Erdgeschoss 170.980; 1. Obergeschoss 98.715; \
Erdgeschoss 1.903; 1. Obergeschoss 3.805; Erdgeschoss 4.060; 1. Obergeschoss 2.030 " "the building-part bills by storey"
# The room bill of the same run (no room groups selected): a group per storey, from the ground
# floor up, each with its sums, in both formats. Erdgeschoss: R0.01 walls 27.00 x 2.80 = 75.60
# and R0.02 23.00 x 2.80 = 64.40, 140.00; floors 44.66 + 29.26 = 73.92, ceilings the slab's,
# 73.92; perimeters 27.00 + 23.00 = 50.00. 1. Obergeschoss: R1.01 29.00 x 2.80 = 81.20, floor
# 46.56, ceiling under the 30-degree roof 46.56 / cos 30 = 53.763, perimeter 29.00. Before, all
# three rooms stood under one "(kein Geschoss)".
python3 - c/out/Gaeb/house-storeys_rmm.x81 c/out/Gaeb/house-storeys_rmm.p81 > roombill.txt <<'PY'
import re, sys
xml = re.sub(r"<[^>]+>", "\n", open(sys.argv[1], encoding="utf-8").read())
p81 = open(sys.argv[2], encoding="latin-1").read().replace("[Bez]", "\n").replace("[end]", "\n")
for name, text in (("x81", xml), ("p81", p81)):
    # The doors' thresholds are summed under their own name between floors and ceilings (the
    # run check at the end adds them up against their positions).
    sums = re.findall(r"Summe: ([^\n]*geschoss)\s+Wandfläche: ([0-9.]+) m2\s+Bodenfläche: ([0-9.]+) m2\s+"
                      r"(?:Schwellenfläche: [0-9.]+ m2\s+)?Deckenfläche: ([0-9.]+) m2\s+Umfangslänge: ([0-9.]+) m", text)
    print(name, "; ".join(" ".join(m) for m in sums), "kein" if "kein Geschoss" in text else "")
PY
expect "$(cat roombill.txt)" "x81 Erdgeschoss 140.000 73.920 73.920 50.000; 1. Obergeschoss 81.200 46.560 53.763 29.000 
p81 Erdgeschoss 140.000 73.920 73.920 50.000; 1. Obergeschoss 81.200 46.560 53.763 29.000 " "the room bills by storey"
# A lower house, 2.50 from floor to floor (walls 2.30 under slabs of 0.20), lower than the
# reference planes' band: each storey's room is still bounded by its own walls. Ground floor
# R0.01 (inner wall x = 6) 5.80 x 7.70 = 44.66 with walls 7.70 x 2.30 = 17.71 and 5.80 x 2.30 =
# 13.34 under its slab (44.66); upper floor R1.01 (inner wall y = 5) 9.70 x 4.80 = 46.56 with
# walls 9.70 x 2.30 = 22.31 and 4.80 x 2.30 = 11.04 and the roof above (plate 4.80, 30 degrees)
# as its ceiling, 46.56 / cos 30 = 53.76. Taking the upper storey's walls, the ground room
# would end at y = 5 (5.80 x 4.80).
cat > house-low.scene <<'EOF'
units     metres
slab    -0.2 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
storey  0
wall    0 0   10 0   0.3 2.3
wall    10 0  10 8   0.3 2.3
wall    10 8  0 8    0.3 2.3
wall    0 8   0 0    0.3 2.3
wall    6 0   6 8    0.1 2.3
slab    2.3 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
storey  2.5
wall    0 0   10 0   0.3 2.3
wall    10 0  10 8   0.3 2.3
wall    10 8  0 8    0.3 2.3
wall    0 8   0 0    0.3 2.3
wall    0 5   10 5   0.1 2.3
roof    4.8  30 30 30 30   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
EOF
"$PRODUCT/Bin/kvmksample" house-low.scene house-low.dwg > /dev/null
printf '@load KvDemoQuantities\n@load KvDemoRoomTakeOff\nROOMCREATE\n3,4\n0.01 Wohnen\nELEVATION\n2.5\nROOMCREATE\n3,2\n1.01 Schlafen\nROOMSURFACES\n' \
  > low.kvs
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry-low --drive C=c --load ZevaBaseDb \
  --load ZevaQuantitiesDb --open house-low.dwg --script low.kvs > low.out 2>&1 ||
  fail "the room take-off of the lower house ended with status $?: $(tail -3 low.out)"
surfaces=$(grep -E '^  object [0-9]+: kind [123],' low.out |
  sed -E 's/.*kind ([0-9]), type [0-9]+ "([^"]*)", area ([0-9]+\.[0-9][0-9]).*/\1 \2 \3/' | paste -sd'|')
# Each room's walls run from its lowest corner (the leftmost of the lowest) anticlockwise: the
# south face first (5.80 x 2.30 = 13.34 below, 9.70 x 2.30 = 22.31 above), then east, north, west.
expect "$surfaces" "1 Wand1 13.34|1 Wand2 17.71|1 Wand3 13.34|1 Wand4 17.71|2 Decke1 44.66|3 Decke1 44.66|1 Wand1 22.31|1 Wand2 11.04|1 Wand3 22.31|1 Wand4 11.04|2 Decke1 46.56|3 Dach1_Walmdach 53.76" \
  "surfaces of the rooms of the lower house"
# Three storeys, the top one an attic under a 45-degree saddle roof: the ground and upper floor
# as above (3.00 floor to floor), the attic floor at 6.00 with knee walls 0.50 high and the roof
# after its storey line (located on 6.00, its eaves at 6.50 on the outline y = -0.15 and 8.15,
# gables at both x ends). The attic room's roof zones are picked in the room sheet and the
# zones between 1 m and 2 m clear height set to 50 % ("Anteil %"); the zones below 1 m are left
# out (100 %). Hand figures: the room between the knee walls' faces 9.70 x 7.70 = 74.69 (x 0.15
# .. 9.85, y 0.15 .. 7.85); the clear height at y is 0.50 + (y + 0.15) on the south slope, so 1 m
# at y = 0.35 and 2 m at y = 1.35 (north 7.65 and 6.65). Below 1 m 2 x 9.70 x 0.20 = 3.88 (zones
# 1.94 each), 1 m to 2 m 2 x 9.70 x 1.00 = 19.40 (zones 9.70, counted half: 4.85 each). The
# living-area sheet: area 74.69, reductions 3.88 + 9.70 = 13.58, living area 74.69 - 13.58 =
# 61.11. With the roof located at 0, its height lines would lie below the attic and the points
# would find no zone.
cat > house-attic.scene <<'EOF'
units     metres
slab    -0.2 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
storey  0
wall    0 0   10 0   0.3 2.8
wall    10 0  10 8   0.3 2.8
wall    10 8  0 8    0.3 2.8
wall    0 8   0 0    0.3 2.8
wall    6 0   6 8    0.1 2.8
slab    2.8 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
storey  3.0
wall    0 0   10 0   0.3 2.8
wall    10 0  10 8   0.3 2.8
wall    10 8  0 8    0.3 2.8
wall    0 8   0 0    0.3 2.8
wall    0 5   10 5   0.1 2.8
slab    5.8 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
storey  6.0
wall    0 0   10 0   0.3 0.5
wall    10 0  10 8   0.3 0.5
wall    10 8  0 8    0.3 0.5
wall    0 8   0 0    0.3 0.5
roof    6.5  45 gable 45 gable   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
EOF
"$PRODUCT/Bin/kvmksample" house-attic.scene house-attic.dwg > /dev/null
# The room sheet's sub-area grid (1114): the "Anteil %" cells of rows 3 and 4 (Dachzone 2 and 3,
# the zones at 5,0.8 and 5,7.2) take 50.
cat > attic.kvs <<'EOF'
@load ZevaAreasUi
@load KvDemoAreasUi
ELEVATION
6
AREASSTART
R2.01
ZEVA_AREA_ROOM
5,4

@pickfirst class:ZevaDbAreaRoom#1
@dialog ZevaAreasUi:11070 { page 2; click 1301; cell 1114 270,100 "50"; cell 1114 270,129 "50"; ok }
ZEVA_MODIFY
Punktwählen
5,0.25
5,0.8
5,7.2
5,7.75


ZEVA_AREA_GROUP
Auswahl
@select class:ZevaDbAreaRoom#1
5,4
@dialog ZevaAreasUi:1011 { select 1344 0; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_WoFlV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
EOF
run attic.kvs attic house-attic.dwg
cells attic/Wohnflaeche_WoFlV1.xlsx STANDARD > attic.tsv
figures=$(awk -F'\t' '($1 == "E" || $1 == "H" || $1 == "I") && $2 == 6 { printf "%s ", $3 }
  $1 == "I" && $2 == 24 { total = $3 } END { print total }' attic.tsv)
expect "$figures" "74.69 13.58 61.11 61.11" "the attic room's living area under its sloped ceiling"
# A table of buildings through the whole area road, storey by storey: one storey (the ground
# floor alone) and three storeys, the upper floor set back and an attic under the roof. Per
# storey: its rooms, their room group and story, its floor area (outline and walls) and, but for
# the attic, its gross volume at the height it is offered; the attic room's roof zones as above
# (below 1 m left out, 1 m to 2 m at 50 %). Read back: each storey's NRF, KGF and BGF (BGF
# form), BRI (BRI form), its rooms' NRF (NRF form, the row under the storey's sum) and living
# area (a living-area sheet per room group). Hand figures (centre lines, walls 0.30, inner walls 0.10, faces 0.15 and 0.05 in):
#   Erdgeschoss on 0.00, 10 x 8, inner wall x = 6: rooms 5.80 x 7.70 = 44.66 and 3.80 x 7.70 =
#     29.26, NRF 73.92; BGF 10.30 x 8.30 = 85.49, KGF 85.49 - 9.70 x 7.70 + 7.70 x 0.10 = 10.80 +
#     0.77 = 11.57; BRI 85.49 x 3.00 = 256.47 (the next floor's walls start at 3.00; the one
#     storey alone keeps the remembered height, a new registry's 2.75: 85.49 x 2.75 = 235.10);
#     living area 73.92.
#   1. Obergeschoss on 3.00, set back to 8 x 8 (x 0..8), inner wall y = 5: rooms 7.70 x 4.80 =
#     36.96 and 7.70 x 2.80 = 21.56, NRF 58.52; BGF 8.30 x 8.30 = 68.89, KGF 68.89 - 7.70 x 7.70
#     + 7.70 x 0.10 = 9.60 + 0.77 = 10.37; BRI 68.89 x 3.00 = 206.67 (the attic's walls start at
#     6.00); living area 58.52.
#   Dachgeschoss on 6.00 over the set-back outline, knee walls 0.50, a 45-degree saddle roof with
#     its eaves at 6.50 on y = -0.15 and 8.15: room 7.70 x 7.70 = 59.29; BGF 68.89, KGF 9.60, NRF
#     59.29; below 1 m (y 0.15..0.35, 7.65..7.85) 2 x 7.70 x 0.20 = 3.08, 1 m to 2 m 2 x 7.70 x
#     1.00 = 15.40, half 7.70: living area 59.29 - 3.08 - 7.70 = 48.51. Its gross volume is
#     typed 5.00 high (6.00 to 11.00, above the ridge) and ends at the roof's outer surface: the
#     roof's underside runs through the eaves at 6.50 and rises 1 : 1 to the ridge over y = 4.00
#     (4.15 in from each eave), its upper side 0.20 / cos 45 = 0.282843 higher. Over the outline
#     8.30 x 8.30 the height above the floor is 0.50 + 0.282843 + (distance from the nearer eave):
#     8.30 x (8.30 x 0.782843 + 2 x 4.15 x 4.15 / 2) = 8.30 x (6.497595 + 17.2225) = 196.8768,
#     196.88 (the air under the underside 177.39 and the roof's share 68.89 x 0.282843 = 19.49).
#     The upper storey's volume below ends at 6.00 under the roof's lowest point (6.78): uncut.
#   The building: BGF 85.49 + 68.89 + 68.89 = 223.27, KGF 11.57 + 10.37 + 9.60 = 31.54, BRI
#     256.47 + 206.67 + 196.88 = 660.02.
cat > house-setback.scene <<'EOF'
units     metres
slab    -0.2 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
storey  0
wall    0 0   10 0   0.3 2.8
wall    10 0  10 8   0.3 2.8
wall    10 8  0 8    0.3 2.8
wall    0 8   0 0    0.3 2.8
wall    6 0   6 8    0.1 2.8
slab    2.8 0.2   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
storey  3.0
wall    0 0   8 0    0.3 2.8
wall    8 0   8 8    0.3 2.8
wall    8 8   0 8    0.3 2.8
wall    0 8   0 0    0.3 2.8
wall    0 5   8 5    0.1 2.8
slab    5.8 0.2   -0.15 -0.15  8.15 -0.15  8.15 8.15  -0.15 8.15
storey  6.0
wall    0 0   8 0    0.3 0.5
wall    8 0   8 8    0.3 0.5
wall    8 8   0 8    0.3 0.5
wall    0 8   0 0    0.3 0.5
roof    6.5  45 gable 45 gable   -0.15 -0.15  8.15 -0.15  8.15 8.15  -0.15 8.15
EOF
sed '/^storey  3.0/,$d' house-setback.scene > house-one.scene
"$PRODUCT/Bin/kvmksample" house-setback.scene house-setback.dwg > /dev/null
"$PRODUCT/Bin/kvmksample" house-one.scene house-one.dwg > /dev/null
ground="0|Erdgeschoss|R0.01|3,4 8,4|1-5|5,-0.15|5,4|yes|"
upper="3|1. Obergeschoss|R1.01|3,2 3,7|6-10|4,-0.15|4,5|yes|"
attic="6|Dachgeschoss|R2.01|4,4|11-14|4,-0.15|4,3|5.00|4,0.25 4,0.8 4,7.2 4,7.75"
road "$ground" > road-one.kvs
run road-one.kvs one house-one.dwg
expect "$(storeyfigures one Erdgeschoss)" "Erdgeschoss: 73.92 11.57 85.49 235.10 73.92 73.92; building: 85.49 11.57 235.10" \
  "one storey"
road "$ground" "$upper" "$attic" > road-three.kvs
printf 'AREASXMLFOLDER\nC:\\out\\\nZEVA_XML_OUTPUT\n' >> road-three.kvs
printf '@load ZevaQuantitiesUi\n@load KvDemoQuantitiesUi\nROOMQNTWORKBOOK\nZEVA_ROOMQUANTITIES\n' >> road-three.kvs
# The room bill of the three storeys, in both formats, from the room calculation of every room
# (as own-gaeb-bill.kvs makes it).
for format in 1073 1072; do
  printf '%s\n' "@msgbox ok" "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Mein Haus\"; \
set 1040 \"EUR Euro\"; check $format; click 1074; ok }" ZEVA_GAEB_OUTPUT
done > gaeb-output.kvs
{ printf '%s\n' "@load ZevaGaebExportDb" "@load ZevaGaebExportUi" "@load KvDemoTenderUi" TENDERUISETTING Area_Eval \
    GAEBPath 'C:\out\Gaeb\'
  roomcalc; } | cat - gaeb-output.kvs >> road-three.kvs
rm -rf c/out/Gaeb && mkdir -p c/out/Gaeb
run road-three.kvs three house-setback.dwg
expect "$(storeyfigures three Erdgeschoss "1. Obergeschoss" Dachgeschoss)" \
  "Erdgeschoss: 73.92 11.57 85.49 256.47 73.92 73.92; 1. Obergeschoss: 58.52 10.37 68.89 206.67 58.52 58.52; \
Dachgeschoss: 59.29 9.60 68.89 196.88 59.29 48.51; building: 223.27 31.54 660.02" "three storeys, set back and under the roof"
# The attic's gross volume ends at the roof over it, on a table of roofs: the saddle roof above
# (196.88) and a house of a ground floor and an attic under a hip roof, as drawn, turned 30
# degrees about the origin, turned 90 degrees and moved to 25, 12 and turned 30 degrees and moved
# to -7.5, 31 (every figure the same). The house: the ground
# floor of the table above (10 x 8, inner wall x = 6, slab 2.80..3.00), the attic on 3.00 with
# knee walls 0.50 and a 45-degree hip roof all round, its eaves at 3.50 on the outline
# -0.15..10.15 x -0.15..8.15, its volume typed 5.00 high (3.00 to 8.00, above the ridge at
# 3.50 + 0.282843 + 4.15 = 7.93).
#   Erdgeschoss as above: 73.92 11.57 85.49 256.47 73.92 73.92; the roof starts above its
#     volume (0.00 to 3.00, the attic's walls start at 3.00): uncut.
#   Dachgeschoss: room 9.70 x 7.70 = 74.69, its NRF, rooms' NRF and living area (no roof zones
#     picked); BGF 10.30 x 8.30 = 85.49, KGF 85.49 - 74.69 = 10.80. BRI: above the floor the
#     roof's upper side stands 0.50 + 0.282843 + d high, d the distance to the nearest eave
#     (each face rises 1 : 1 from its eave, the lowest one bounds). With L = 10.30, W = 8.30 the
#     integral of d over the outline is that of the areas within which d > t, t from 0 to
#     W / 2 = 4.15: (L - 2t)(W - 2t) dt = L W 4.15 - (L + W) 4.15^2 + 4/3 4.15^3 = 354.7835 -
#     320.3385 + 95.2978 = 129.7428; BRI 85.49 x 0.782843 + 129.7428 = 66.9253 + 129.7428 =
#     196.6681, 196.67.
#   The building: BGF 170.98, KGF 11.57 + 10.80 = 22.37, BRI 256.47 + 196.67 = 453.14.
sed '/^storey  3.0/,$d' house-setback.scene > house-hip.scene
printf '%s\n' "storey  3.0" "wall    0 0   10 0   0.3 0.5" "wall    10 0  10 8   0.3 0.5" \
  "wall    10 8  0 8    0.3 0.5" "wall    0 8   0 0    0.3 0.5" \
  "roof    3.5  45 45 45 45   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15" >> house-hip.scene
hipattic="3|Dachgeschoss|R1.01|5,4|6-9|5,-0.15|5,3|5.00|"
for at in "0 0 0" "30 0 0" "90 25 12" "30 -7.5 31"; do
  name="hip-${at// /_}"
  place $at < house-hip.scene > "$name.scene"
  "$PRODUCT/Bin/kvmksample" "$name.scene" "$name.dwg" > /dev/null
  mapfile -t rows < <(printf '%s\n' "$ground" "$hipattic" | place $at)
  road "${rows[@]}" > "$name.kvs"
  printf '@saveas C:\\out\\%s.dwg\n' "$name" >> "$name.kvs"
  run "$name.kvs" "$name" "$name.dwg"
  expect "$(storeyfigures "$name" Erdgeschoss Dachgeschoss)" \
    "Erdgeschoss: 73.92 11.57 85.49 256.47 73.92 73.92; Dachgeschoss: 74.69 10.80 85.49 196.67 74.69 74.69; \
building: 170.98 22.37 453.14" "an attic under a hip roof, turned and moved by $at"
  # Saved and opened again, the drawing gives the same gross volumes: the roof bounds the
  # volume from what both keep in the drawing.
  printf '%s\n' "@load ZevaAreasUi" "@load KvDemoAreasUi" \
    "@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }" "ZEVA_AREA_EVAL" \
    "@load KvDemoGroupPlan" VOLUMEPLAN > "$name-again.kvs"
  run "$name-again.kvs" "$name-again" "c/out/$name.dwg"
  cells "$name-again/DIN277_2016_BRI1.xlsx" "Brutto-Rauminhalt" > "$name-again/bri.tsv"
  expect "$(after "Erdgeschoss Summe" J "$name-again/bri.tsv") $(after "Dachgeschoss Summe" J "$name-again/bri.tsv") \
$(after Gesamtsumme J "$name-again/bri.tsv")" "256.47 196.67 453.14" "the gross volumes of the reopened drawing, $at"
  # Both gross volumes as the drawing shows them (VOLUMEPLAN: the body the model view draws,
  # the outlines the plan view draws, the plan's cut 1.00 above each volume's floor): shown as
  # the forms count them. The ground floor's prism 256.4700 from 0.00 to 3.00, cut at 1.00 over
  # its whole outline, 10.30 x 8.30 = 85.49. The attic ends at the roof's outer surface: volume
  # 196.6681, its top the ridge's upper side 7.9328 (3.50 + 0.282843 + 4.15); at 4.00 the roof's
  # upper side (0.782843 + d above the floor) leaves d > 0.217157 from every eave, (10.30 -
  # 0.434315) x (8.30 - 0.434315) = 9.865685 x 7.865685 = 77.6004, 77.60 from the printed corners
  # (to 0.0001). (The prism as typed showed
  # 85.49 x 5.00 = 427.45 up to 8.00, and its cut the whole outline.)
  expect "$(python3 - "$name-again.txt" <<'PY'
import re, sys
out, group = [], None
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r"Mass group h:\S+ at \(\S+, \S+, (\S+)\)", line)
    if m:
        group = float(m.group(1))
        continue
    m = re.match(r"  model body: volume (\S+), extents \(\S+, \S+, (\S+)\) to \(\S+, \S+, (\S+)\)", line)
    if m:
        out.append(f"{group:.2f}: {m.group(1)} {m.group(2)}..{m.group(3)}")
    m = re.match(r"  outline (.*)", line)
    if m and group is not None:
        p = [tuple(map(float, c.split(", "))) for c in re.findall(r"\(([^)]*)\)", m.group(1))]
        if abs(p[0][2] - group - 1.0) < 1e-6:
            twice = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(p, p[1:] + p[:1]))
            out.append(f"cut {abs(twice) / 2:.2f}")
print("; ".join(out))
PY
)" "0.00: 256.4700 0.0000..3.0000; cut 85.49; 3.00: 196.6681 3.0000..7.9328; cut 77.60" \
    "the gross volumes as shown in the model and the plan, $at"
done
# The same attics under their roofs as roof slabs: each house roof and the saddle roof of a
# garage beside the house (3.00 x 3.00, 13.00 to 16.00 east, plate 2.50, 30 degrees) joined by
# the roof module into one composite roof and converted into roof slabs of the standard style
# (the composite roof erased), then the road as above; and the saddle roof's two faces drawn by
# the scene tool as roof slabs. The slabs are the roof's faces (0.20 thick, square to the face,
# plumb at the eaves and the ridge as the roof), so the attic's gross volume ends at their upper
# sides as at the roof's: 196.88 under the saddle (three storeys, the storeys below 256.47 and
# 206.67, the building 660.02), 196.67 under the hip (the building 453.14), every other figure as
# under the roof; turned 30 degrees about the origin and turned and moved off it the same. The
# saddle attic's roof zones are picked as under the roof (the hip attic picks none: its living
# area is its NRF): a roof slab's height lines start at the top of the slab it covers, the
# attic's floor at 6.00, as the roof's start at the storey it stands on. The slabs' undersides
# are the roof's (through the eaves at 6.50 on y = -0.15 and 8.15, rising 1 : 1), so the zones
# are those of the roof: below 1 m 2 x 7.70 x 0.20 = 3.08, 1 m to 2 m 2 x 7.70 x 1.00 = 15.40,
# half 7.70, living area 59.29 - 3.08 - 7.70 = 48.51. (Measured from the slabs' own location,
# their lowest corner at the eave, 6.50, the lines stood 0.50 too high: every picked zone was
# the strip below the first line, 7.70 x 0.70 each, 59.29 - 2 x 5.39 - 2 x 2.695 = 43.12.) The garage's slabs stand over
# no volume. The area XML's gross volumes are read back too. (Converted before the mend, each
# slab was square to its face at the ridge too, leaving a notch of 0.20 x 0.20 over the ridge
# out of the attic: 196.88 - 8.30 x 0.04 = 196.54.)
#   The scene tool's slabs: the south one hinged at (0, 0, 6.65) at 45 degrees, its underside
#   z = 6.65 + y, through the eave (y = -0.15, z = 6.50) up to the ridge (y = 4.00, z = 10.65);
#   along the slope y' = y / cos 45: -0.212132 to 5.656854. The north one hinged at 14.65 at
#   -45 degrees (z = 14.65 - y), from the ridge (y' = 5.656854) to the eave (y = 8.15, y' =
#   11.525841). Each one's ridge edge leans -45 degrees (its top edge 0.20 x tan 45 outside the
#   bottom edge): the two meet in the plumb plane y = 4.00 and their upper sides at the ridge.
garage="roof    2.5  30 gable 30 gable   13 0  16 0  16 3  13 3"
convert=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_COMPROOF "@pick class:QelDbRoof#1" "@pick class:QelDbRoof#2" \
  ZEVA_COMPROOF_CONVERT "@select class:QelDbMassElem#1" "" _ZEVA_ROO_YES_KW Standard LIST "@select class:QelDbRoofSlab" "")
# slabroad NAME SCENE FIGURES VOLUMES SLABS ROWS...: the scene made, its roofs converted (unless
# it draws roof slabs) into SLABS roof slabs, the road run; the forms' figures (as storeyfigures)
# and the XML's gross volumes (each storey's, the building's) read back.
slabroad() {
  local name="$1" scene="$2" expected="$3" volumes="$4" slabs="$5" stories
  shift 5
  "$PRODUCT/Bin/kvmksample" "$scene" "$name.dwg" > /dev/null
  { grep -q '^roof ' "$scene" && echo "$convert"; road "$@"; } > "$name.kvs"
  printf 'AREASXMLFOLDER\nC:\\out\\\nZEVA_XML_OUTPUT\n' >> "$name.kvs"
  run "$name.kvs" "$name" "$name.dwg"
  # Every face a slab: the saddle's two and the hip's four, and the garage's two.
  expect "$(grep -c '^QelDbRoofSlab h:' "$name.txt")" "$slabs" "the roof slabs of $name"
  mapfile -t stories < <(printf '%s\n' "$@" | cut -d'|' -f2)
  expect "$(storeyfigures "$name" "${stories[@]}")" "$expected" "the attic under roof slabs, $name"
  expect "$(python3 - "c/out/$name""_fla.xml" <<'PY'
import sys
from xml.etree import ElementTree as ET
d = ET.parse(sys.argv[1]).getroot()
print(" ".join([s.find("TotalGRV").get("Total") for s in d.findall("GRV/Story")] + [d.find("GRV/TotalGRV").get("Total")]))
PY
)" "$volumes" "the area XML's gross volumes, $name"
}
saddle="Erdgeschoss: 73.92 11.57 85.49 256.47 73.92 73.92; 1. Obergeschoss: 58.52 10.37 68.89 206.67 58.52 58.52; \
Dachgeschoss: 59.29 9.60 68.89 196.88 59.29 48.51; building: 223.27 31.54 660.02"
hip="Erdgeschoss: 73.92 11.57 85.49 256.47 73.92 73.92; Dachgeschoss: 74.69 10.80 85.49 196.67 74.69 74.69; \
building: 170.98 22.37 453.14"
for at in "0 0 0" "30 0 0" "90 25 12"; do
  name="saddle-slabs-${at// /_}"
  { cat house-setback.scene; echo "$garage"; } | place $at > "$name.scene"
  mapfile -t rows < <(printf '%s\n' "$ground" "$upper" "$attic" | place $at)
  slabroad "$name" "$name.scene" "$saddle" "256.47 206.67 196.88 660.02" 4 "${rows[@]}"
done
for at in "0 0 0" "30 0 0" "30 -7.5 31"; do
  name="hip-slabs-${at// /_}"
  { cat house-hip.scene; echo "$garage"; } | place $at > "$name.scene"
  mapfile -t rows < <(printf '%s\n' "$ground" "$hipattic" | place $at)
  slabroad "$name" "$name.scene" "$hip" "256.47 196.67 453.14" 6 "${rows[@]}"
done
{ grep -v '^roof ' house-setback.scene
  printf '%s\n' "arcroofslab 6.65 0.2 45   -0.15 -0.212132034355964 0  8.15 -0.212132034355964 0  8.15 5.65685424949238 0  -0.15 5.65685424949238 0" \
    "roofslabedge 3 -45" \
    "arcroofslab 14.65 0.2 -45   -0.15 5.65685424949238 0  8.15 5.65685424949238 0  8.15 11.5258405183657 0  -0.15 11.5258405183657 0" \
    "roofslabedge 1 -45"; } > saddle-drawn.scene
slabroad saddle-drawn saddle-drawn.scene "$saddle" "256.47 206.67 196.88 660.02" 0 "$ground" "$upper" "$attic"
# The attic's roof zones are deductions for the living area only: its floor is there, so the
# net floor area keeps all of it, whatever the clear height. The attic room's NRF 7.70 x 7.70 =
# 59.29 in every file: the NRF form's room sum, the storey's and the building's sum of the usage
# types (73.92 + 58.52 + 59.29 = 191.73), the area XML's room (its real area) and storey; its
# living area stays 48.51. The same under the roof slabs, converted or drawn: their zones are
# roof zones as the roof's are.
# Taking the zones below 1 m off (2 x 1.54) gave 56.21, and the XML's storey sum took even the
# half-counted zones off (59.29 - 18.48 = 40.81). Under the roof slabs the NRF form still took
# them off (rows "Dachzone 1" and "Dachzone 4", -1.54 each, "H<1,50 m"): room and storey 56.21.
for name in three saddle-slabs-0_0_0 saddle-slabs-30_0_0 saddle-slabs-90_25_12 saddle-drawn; do
  xmlfile="c/out/${name}_fla.xml"
  [ "$name" = three ] && xmlfile=c/out/house-setback_fla.xml
  nrf=$(awk -F'\t' '$1 == "B" && $3 == "R2.01" { room = 1 } room && $1 == "F" && $3 == "Summe" { at = $2; room = 0 }
    $1 == "K" { r[$2] = $3 } $1 == "A" { block = $3 } $1 == "D" && $3 == "Summe der Nutzungsarten" { sums[block] = $2 }
    END { printf "room %s; storey %s; building %s", r[at], r[sums["Dachgeschoss Summe"]], r[sums["Gesamtes Gebäude"]] }' "$name/ngf.tsv")
  xml=$(python3 - "$xmlfile" <<'PY'
import sys
from xml.etree import ElementTree as ET
d = ET.parse(sys.argv[1]).getroot()
room = d.find(".//Room[@Number='R2.01']")
real = room.find("TotalRoom/TotalArea[@Type='Real Area']").get("Total")
living = room.find("TotalRoom/TotalArea[@Type='Living Area']").get("Total")
story = [s for s in d.findall("Story") if s.find(".//Room[@Number='R2.01']") is not None][0]
total = story.find("TotalStory/TotalAreaType[@Name='Summe der Nutzungsarten']").get("Total")
print(f"room {real} living {living}; storey {story.get('Name')} {total}")
PY
  )
  expect "$nrf | $xml" "room 59.29; storey 59.29; building 191.73 | room 59.29 living 48.51; storey Dachgeschoss 59.29" \
    "the attic's net floor area in every file, $name"
done
# The attic's living-area form under the roof slabs (sheet "STANDARD (3)", one room row): area
# 7.70 x 7.70 = 59.29; deductions the zones below 1 m in full, 7.70 x 0.20 = 1.54 twice, and the
# zones of 1 m to 2 m at half, 0.50 x 7.70 x 1.00 = 3.85 twice: 1.54 + 3.85 + 3.85 + 1.54 =
# 10.78; its living area 59.29 - 10.78 = 48.51. The closing lines, all three in the living-area
# column, add the areas apart from the deductions: "Summe Grundflächen" 59.29 (the area column),
# "Summe Abzüge" 10.78 (the deduction column), "Wohnfläche" 59.29 - 10.78 = 48.51. The run check
# reads the form so; a copy whose "Summe Abzüge" says 10.79 is named twice (the deductions add
# up to 10.78, and 59.29 - 10.79 = 48.50 is not the printed 48.51).
cells saddle-slabs-0_0_0/Wohnflaeche_WoFlV1.xlsx "STANDARD (3)" > attic-living.tsv
expect "$(awk -F'\t' '($1 == "E" || $1 == "H" || $1 == "I") && $2 == 6 || $1 == "I" && $2 >= 22 { printf "%s ", $3 }' \
  attic-living.tsv)" "59.29 10.78 48.51 59.29 10.78 48.51 " "the attic's living-area form under the roof slabs"
mkdir -p spoilt
"$pdfpy" - saddle-slabs-0_0_0/Wohnflaeche_WoFlV1.xlsx spoilt/Wohnflaeche_WoFlV1.xlsx <<'PY'
import sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
assert book["STANDARD (3)"]["A23"].value == "Summe Abzüge"
book["STANDARD (3)"]["I23"].value = 10.79
book.save(sys.argv[2])
PY
! "$pdfpy" "$HERE/runcheck.py" spoilt > spoilt.out 2>&1 || fail "the spoilt living-area form passes the check"
for fault in "[STANDARD (3)]!I23: Summe Abzüge 10.79 is not 10.78" "[STANDARD (3)]!I24: Wohnfläche 48.51 is not 48.50"; do
  grep -qF "$fault" spoilt.out || fail "the check does not name \"$fault\": $(cat spoilt.out)"
done
# The room workbook of the three storeys: walls (perimeter x wall height), floor, ceiling and
# perimeter of each room, each measured on its own storey. The attic room's sheet was confirmed
# (its roof zones) after the room was made: it stays on its storey at 6.00, so it is bounded by
# the knee walls, the slab 5.80..6.00 below and the roof above.
#   R0.01 27.00 x 2.80 = 75.60, 44.66, 44.66 (slab at 2.80), 27.00; R0.02 64.40, 29.26, 29.26, 23.00
#   R1.01 7.70 x 4.80 = 36.96, perimeter 25.00: 25.00 x 2.80 = 70.00, 36.96, 36.96 (slab at 5.80)
#   R1.02 7.70 x 2.80 = 21.56, perimeter 21.00: 58.80, 21.56, 21.56, 21.00
#   R2.01 7.70 x 7.70 (x 0.15..7.85, y 0.15..7.85), perimeter 30.80: walls 30.80 x 0.50 = 15.40;
#     floor 59.29, the NRF as in the forms and the XML (the floor runs on under the low roof, so
#     the zones below 1 m take nothing off it); ceiling: the two 45-degree faces meet at the
#     ridge y = (-0.15 + 8.15) / 2 = 4.00 (at 6.50 + 4.15 = 10.65, no flat part, no slab over
#     the attic); each face's plan over the room 7.70 x (4.00 - 0.15) = 7.70 x 3.85 = 29.645,
#     sloped 29.645 / cos 45 = 41.924; both 83.849 = 83.85.
#   Sums: walls 75.60 + 64.40 + 70.00 + 58.80 + 15.40 = 284.20, floors 73.92 + 58.52 + 59.29 =
#     191.73, ceilings 73.92 + 58.52 + 83.85 = 216.29.
# With the room sheet's OK dropping the room to the bottom plane (0.00) the attic room was
# measured on the ground floor: walls 0.00, no floor row, ceiling 59.29 (the plan area); with
# the zones below 1 m cut from the floor it was 56.21.
expect "$(roomrows "three/Trelvo_Massen_Räume1.xlsx" "R0.01 R0.02 R1.01 R1.02 R2.01")" \
  "R0.01 75.60 44.66 44.66 27.00;R0.02 64.40 29.26 29.26 23.00;R1.01 70.00 36.96 36.96 25.00;\
R1.02 58.80 21.56 21.56 21.00;R2.01 15.40 59.29 83.85 30.80;" "the room workbook of the three storeys"
expect "$(awk -F'\t' '!at && $1 == "A" && $3 == "Gesamtsumme" { at = $2 } at && $2 == at { v[$1] = $3 }
  END { printf "%s %s %s", v["D"], v["F"], v["J"] }' "three/Trelvo_Massen_Räume1.xlsx.tsv")" "284.20 191.73 216.29" \
  "the room workbook's total of the three storeys"
# The room bill of the three storeys (GAEB 2000 and DA XML, read back alike): a block per room
# group, one per storey, each room's sums and the group's, to three decimals, the same figures as
# the workbook above. The attic's R2.01: walls 30.80 x 0.50 = 15.400, floor 7.70 x 7.70 = 59.290,
# ceiling under the two 45-degree faces 2 x 29.645 / cos 45 = 83.849, perimeter 30.800; its group
# "03" the same. The bill: walls 140.000 + 128.800 + 15.400 = 284.200, floors 73.920 + 58.520 +
# 59.290 = 191.730, ceilings 73.920 + 58.520 + 83.849 = 216.289, perimeters 50 + 46 + 30.8 = 126.800.
python3 - c/out/Gaeb/house-setback_rmm.x81 c/out/Gaeb/house-setback_rmm.p81 > roombill-three.txt <<'PY'
import re, sys
xml = re.sub(r"<[^>]+>", "\n", open(sys.argv[1], encoding="utf-8").read())
p81 = open(sys.argv[2], encoding="latin-1").read().replace("[Bez]", "\n").replace("[end]", "\n")
for name, text in (("x81", xml), ("p81", p81)):
    sums = re.findall(r"Summe: ([^\n]*)\s+Wandfläche: ([0-9.]+) m2\s+Bodenfläche: ([0-9.]+) m2\s+"
                      r"Deckenfläche: ([0-9.]+) m2\s+Umfangslänge: ([0-9.]+) m", text)
    print(name, "; ".join(" ".join(m) for m in sums))
PY
for format in x81 p81; do
  expect "$(grep "^$format " roombill-three.txt)" "$format R0.01 75.600 44.660 44.660 27.000; \
R0.02 64.400 29.260 29.260 23.000; 01 140.000 73.920 73.920 50.000; R1.01 70.000 36.960 36.960 25.000; \
R1.02 58.800 21.560 21.560 21.000; 02 128.800 58.520 58.520 46.000; R2.01 15.400 59.290 83.849 30.800; \
03 15.400 59.290 83.849 30.800; Raumbuch 284.200 191.730 216.289 126.800" "the room bill ($format) of the three storeys"
done

# The ground floor's two rooms of the two-storey house, turned about the origin by a table of
# angles and moved off it, picked at their turned points: the inner wall bounds both rooms at
# every angle, R0.01 5.80 x 7.70 = 44.66 and R0.02 3.80 x 7.70 = 29.26, storey 73.92 (turned, the
# inner wall's ends lie on the slanted faces of the outer walls; the room search once lost it at
# 5, 30, 45 and 60 degrees and gave one room of 9.70 x 7.70).
for at in "0 0 0" "5 0 0" "10 0 0" "20 0 0" "30 0 0" "45 0 0" "60 0 0" "90 0 0" "30 25 12" "45 -7.5 31"; do
  name="turned-${at// /_}"
  place $at < "$SAMPLES/scenes/house-storeys.scene" > "$name.scene"
  "$PRODUCT/Bin/kvmksample" "$name.scene" "$name.dwg" > /dev/null
  road "$(printf '%s\n' "0|Erdgeschoss|R0.01|3,4 8,4|1-5|5,-0.15|5,4|no|" | place $at)" > "$name.kvs"
  run "$name.kvs" "$name" "$name.dwg"
  cells "$name/DIN277_NGF1.xlsx" "Netto-Raumfläche 2016" > "$name/ngf.tsv"
  expect "$(on R0.01 I "$name/ngf.tsv") $(on R0.02 I "$name/ngf.tsv") $(after "Erdgeschoss Summe" K "$name/ngf.tsv")" \
    "44.66 29.26 73.92" "the ground floor's rooms, turned and moved by $at"
done

# The ground floor with its north wall a half-round bay (centre line a half circle of radius 5
# about (5, 8)), the inner wall x = 6 T-joined to it (its centre line up to the bay's,
# 8 + sqrt(24) = 12.898979), turned and moved by a table: picked at their turned points, the
# rooms (their sums, three rows below the room's own) are bounded by the inner wall at every angle.
# Inner face radius R = 4.85 about (5, 8); the area under it from u = a to b (u = x - 5) is
# F(b) - F(a), F(u) = u / 2 sqrt(R^2 - u^2) + R^2 / 2 asin(u / R):
#   R0.01 x 0.15..5.95: 5.80 x 7.85 + F(0.95) - F(-4.85) = 45.53 + 23.0524 = 68.5824;
#   R0.02 x 6.05..9.85: 3.80 x 7.85 + F(4.85) - F(1.05) = 29.83 + 13.4221 = 43.2521.
# The form shows each room as the circular segment its face cuts off (the face meets the inner
# wall at y = 8 + sqrt(R^2 - u^2): 12.7560 and 12.7350) and the trapezoid below the chord, and
# prints the parts so that they add up to the room's area: R0.01 the segment of 1.76799 rad,
# R^2 / 2 (1.76799 - sin) = 9.2605, and (12.6060 + 7.85) x 5.80 / 2 = 59.3224: 9.26 + 59.32 =
# 68.58; R0.02 the segment of 1.35258 rad, 4.4259, and (12.5850 + 7.85) x 3.80 / 2 = 38.8265,
# shown 4.43 + 38.83 = 43.26, a cent over the room's 43.25, which the segment (rounded up the
# furthest, 0.0041) gives back: 4.42 + 38.83 = 43.25; storey 68.58 + 43.25 = 111.83.
sed -e "s/^wall    10 8  0 8    0.3 2.8$/wall    10 8  0 8    0.3 2.8 1/" -e "s/^wall    6 0   6 8    0.1 2.8$/wall    6 0   6 12.898979485566356   0.1 2.8/" -e '/^storey  3.0/,$d' \
  "$SAMPLES/scenes/house-storeys.scene" | grep -v '^slab\|^window\|^door' > house-bay.scene
grep -q '^wall    10 8  0 8    0.3 2.8 1$' house-bay.scene || fail "house-bay.scene: the bay wall was not made"
for at in "0 0 0" "5 0 0" "30 0 0" "45 25 12" "90 -7.5 31"; do
  name="bay-${at// /_}"
  place $at < house-bay.scene > "$name.scene"
  "$PRODUCT/Bin/kvmksample" "$name.scene" "$name.dwg" > /dev/null
  road "$(printf '%s\n' "0|Erdgeschoss|R0.01|3,4 8,4|1-5|5,-0.15|5,4|no|" | place $at)" > "$name.kvs"
  run "$name.kvs" "$name" "$name.dwg"
  cells "$name/DIN277_NGF1.xlsx" "Netto-Raumfläche 2016" > "$name/ngf.tsv"
  expect "$(on R0.01 I "$name/ngf.tsv" 3) $(on R0.02 I "$name/ngf.tsv" 3) $(after "Erdgeschoss Summe" K "$name/ngf.tsv")" \
    "68.58 43.25 111.83" "the ground floor's rooms under a half-round bay, turned and moved by $at"
done
# The same bay with the inner wall run end-on into it, not joined, its square end on the bay's
# inner face (r 4.85 about (5, 8)); per row the wall's x, the end of its centre line, and R0.01,
# R0.02 and the storey (each room's sum row):
# - x = 6, ending on the face at y = 8 + sqrt(4.85^2 - 1) = 12.745788: its end from x = 5.95
#   (inside the face, r 4.8400) to 6.05 (in the bay wall, r 4.8606). R0.02 is bounded by the
#   wall's east face up to the bay as before, 43.2521; R0.01 also takes the sliver over the wall's
#   end between y = 12.745788 and the face, x 5.95 .. 6.00 (0.010261 high at 5.95), 0.000259:
#   68.5827. 68.58, 43.25, 111.83 as above.
# - x = 5, through the bay's centre, ending at y = 8 + sqrt(4.85^2 - 0.05^2) = 12.849742: both
#   corners of its end lie on the face, and the circular segment between the end and the face,
#   4.85^2 / 2 (2 asin(0.05 / 4.85) - sin(2 asin(0.05 / 4.85))) = 1.7e-5, belongs to no room.
#   Each room 4.80 x 7.85 + (F(4.85) - F(0.05)) = 37.68 + 18.2320 = 55.9120 (F as above): 55.91,
#   55.91, the storey 111.82.
# Turned and moved, every row the same.
while read -r x end figures; do
  sed "s/^wall    6 0   6 12.898979485566356   0.1 2.8$/wall    $x 0   $x $end   0.1 2.8/" house-bay.scene \
    > "house-bay-$x.scene"
  grep -q "^wall    $x 0   $x $end   0.1 2.8$" "house-bay-$x.scene" || fail "house-bay-$x.scene: the inner wall was not moved"
  for at in "0 0 0" "30 0 0" "45 25 12"; do
    name="bay-end-$x-${at// /_}"
    place $at < "house-bay-$x.scene" > "$name.scene"
    "$PRODUCT/Bin/kvmksample" "$name.scene" "$name.dwg" > /dev/null
    road "$(printf '%s\n' "0|Erdgeschoss|R0.01|3,4 8,4|1-5|5,-0.15|5,4|no|" | place $at)" > "$name.kvs"
    run "$name.kvs" "$name" "$name.dwg"
    cells "$name/DIN277_NGF1.xlsx" "Netto-Raumfläche 2016" > "$name/ngf.tsv"
    sums=$(awk -F'\t' '$1 == "B" && $3 ~ /^R0\.0[12]$/ { room = $3 } room && $1 == "F" && $3 == "Summe" { at[$2] = room; room = "" }
      $1 == "I" && ($2 in at) { s[at[$2]] = $3 } END { printf "%s %s", s["R0.01"], s["R0.02"] }' "$name/ngf.tsv")
    expect "$sums $(after "Erdgeschoss Summe" K "$name/ngf.tsv")" "$figures" \
      "the ground floor's rooms, the inner wall x = $x run end-on into the bay, turned and moved by $at"
  done
done << 'ROWS'
6 12.745787605866912 68.58 43.25 111.83
5 12.849742261192857 55.91 55.91 111.82
ROWS
# Every workbook, XML file and bill of every run above read back by the run check: each printed
# sum adds its printed parts (the attic's forms as above), no stored number shows binary noise,
# each room has one name.
rm -rf spoilt
check_run "$WORK/storeys"
echo "storeys: ground floor NRF 73.92 BGF 85.49 BRI 256.47, upper floor NRF 73.72 BGF 85.49 BRI 256.47"
