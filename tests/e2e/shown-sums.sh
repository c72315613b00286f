#!/usr/bin/env bash
# End to end: every sum of the forms, workbooks, the area XML and the room bills adds its parts as
# they are printed (rounded half away from zero to the decimals shown), not the unrounded figures.
# Three rooms of one storey, apart from each other and off the origin, two along x, one along y,
# in walls 0.30 thick and 2.50 high on centre lines 2.30 x 5.3018, a slab under and over each:
#   room      2.00 x 5.0018 = 10.0036: forms and workbooks 10.00, bills 10.004; the three
#             30.00 and 30.012 (the unrounded 30.0108 would print 30.01 and 30.011);
#   perimeter 2 x (2.00 + 5.0018) = 14.0036: 14.00 and 14.004; the three 42.00 and 42.012
#             (unrounded 42.0108: 42.01, 42.011);
#   walls     2.00 x 2.50 = 5.00 and 5.0018 x 2.50 = 12.5045 (12.50) twice: a room 35.00, the
#             three 105.00 (unrounded 35.009 and 105.027: 35.01, 105.03);
#   BGF       each outline 2.60 x 5.6018 = 14.56468: 14.56; the storey 43.68 (unrounded 43.69404:
#             43.69); KGF 6 x 2.30 x 0.30 = 0.69 and 6 x 5.3018 x 0.30 = 1.59054 (1.59): 13.68;
#   BRI       each outline 14.56468 x 3.00 = 43.69404: 43.69; the storey and the building 131.07
#             (unrounded 131.08212: 131.08).
# Then the same drawing under the 1987 edition (net floor area, gross area and gross volume forms,
# the gross volume at the dialog's 2.75): rooms 10.00, the storey 30.00; BGF 43.68; BRI each
# 14.56468 x 2.75 = 40.05287: 40.05, the storey and the building 120.15 (unrounded 120.15861:
# 120.16).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb"
cat > "$WORK/rooms.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 40 20 42.3 20 0.3 2.5
wall 42.3 20 42.3 25.3018 0.3 2.5
wall 42.3 25.3018 40 25.3018 0.3 2.5
wall 40 25.3018 40 20 0.3 2.5
wall 50 20 55.3018 20 0.3 2.5
wall 55.3018 20 55.3018 22.3 0.3 2.5
wall 55.3018 22.3 50 22.3 0.3 2.5
wall 50 22.3 50 20 0.3 2.5
wall 60 30 62.3 30 0.3 2.5
wall 62.3 30 62.3 35.3018 0.3 2.5
wall 62.3 35.3018 60 35.3018 0.3 2.5
wall 60 35.3018 60 30 0.3 2.5
slab -0.2 0.2  39.85 19.85  42.45 19.85  42.45 25.4518  39.85 25.4518
slab 2.5 0.2  39.85 19.85  42.45 19.85  42.45 25.4518  39.85 25.4518
slab -0.2 0.2  49.85 19.85  55.4518 19.85  55.4518 22.45  49.85 22.45
slab 2.5 0.2  49.85 19.85  55.4518 19.85  55.4518 22.45  49.85 22.45
slab -0.2 0.2  59.85 29.85  62.45 29.85  62.45 35.4518  59.85 35.4518
slab 2.5 0.2  59.85 29.85  62.45 29.85  62.45 35.4518  59.85 35.4518
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/rooms.scene" "$WORK/c/road/r.dwg" > /dev/null || fail "the rooms were not built"
# The rooms, their group, each outline with its walls and a gross volume 3.00 high, then every
# form, the area XML, the room workbook and the room bill in GAEB DA XML and GAEB 2000.
cat > "$WORK/r.kvs" <<'KVS'
@load ZevaAreasUi
@load KvDemoQuantities
@load KvDemoAreasUi
AREASSTART
R0.01
ZEVA_AREA_ROOM
41,22
51,21
61,32

ZEVA_AREA_GROUP
Auswahl
@select class:ZevaDbAreaRoom#1,class:ZevaDbAreaRoom#2,class:ZevaDbAreaRoom#3
41,22
@dialog ZevaAreasUi:11072 { click 1073; page 1; click 1310; page 2; click 1087; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ 41,19.85

@select class:QelDbWall#1,class:QelDbWall#2,class:QelDbWall#3,class:QelDbWall#4

41,22
@dialog ZevaAreasUi:11072 { click 1073; page 1; click 1310; page 2; click 1087; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#5 @ 52,19.85

@select class:QelDbWall#5,class:QelDbWall#6,class:QelDbWall#7,class:QelDbWall#8

@dialog ZevaAreasUi:11072 { click 1073; page 1; click 1310; page 2; click 1087; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#9 @ 61,29.85

@select class:QelDbWall#9,class:QelDbWall#10,class:QelDbWall#11,class:QelDbWall#12

@dialog ZevaAreasUi:11068 { set 2135 "3.00"; ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#1 @ 41,19.85
@dialog ZevaAreasUi:11068 { set 2135 "3.00"; ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#5 @ 52,19.85
@dialog ZevaAreasUi:11068 { set 2135 "3.00"; ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#9 @ 61,29.85
AREASFLOORS
@dialog ZevaAreasUi:1011 { select 1344 2; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 0; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_WoFlV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
AREASXMLFOLDER
C:\out\
ZEVA_XML_OUTPUT
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
ROOMQNTWORKBOOK
ZEVA_ROOMQUANTITIES
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
TENDERUISETTING
Area_Eval
GAEBPath
C:\out\Gaeb\
@dialog ZevaBaseUi:10005 { set 12109 "Raumflaechen"; ok }
@dialog ZevaBaseUi:10005 { set 12109 "EG"; ok }
@msgbox yes if "Jetzt speichern?"
@msgbox yes if "Jetzt speichern?"
@dialog ZevaQuantitiesUi:1017 { page 2; click 1022; check 1049; check 1051; check 1053; check 1055; uncheck 1057; uncheck 1056; page 0; select 1078 "Raumflaechen"; click 1082; page 1; check 1141; page 0; time +300ms; click 1069; ok }
ZEVA_ROOMQUANTITIES
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "R"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "R"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
KVS
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open 'C:\road\r.dwg' --script "$WORK/r.kvs" \
  --transcript "$WORK/r.txt" --xl-save "$WORK/xl" > "$WORK/r.out" 2> "$WORK/r.err" \
  || fail "the run ended with status $?: $(tail -3 "$WORK/r.err")"
# The 1987 edition on a drawing of its own.
"$PRODUCT/Bin/kvmksample" "$WORK/rooms.scene" "$WORK/c/road/r87.dwg" > /dev/null || fail "the rooms were not built"
cat > "$WORK/r87.kvs" <<'KVS'
@load ZevaAreasUi
@load KvDemoQuantities
@load KvDemoAreasUi
@dialog ZevaAreasUi:11067 { page 1; select 1002 0; ok }
@dialog ZevaAreasUi:11074 { click 6 }
ZEVA_AREA_OPTIONS
AREASSTART
R0.01
ZEVA_AREA_ROOM
41,22
51,21
61,32

@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1047 { click 1073; page 1; click 1310; page 2; click 1090; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ 41,19.85

@select class:QelDbWall#1,class:QelDbWall#2,class:QelDbWall#3,class:QelDbWall#4

41,22
@dialog ZevaAreasUi:1047 { click 1073; page 1; click 1310; page 2; click 1090; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#5 @ 52,19.85

@select class:QelDbWall#5,class:QelDbWall#6,class:QelDbWall#7,class:QelDbWall#8

@dialog ZevaAreasUi:1047 { click 1073; page 1; click 1310; page 2; click 1090; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#9 @ 61,29.85

@select class:QelDbWall#9,class:QelDbWall#10,class:QelDbWall#11,class:QelDbWall#12

@dialog ZevaAreasUi:1325 { ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#1 @ 41,19.85
@dialog ZevaAreasUi:1325 { ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#5 @ 52,19.85
@dialog ZevaAreasUi:1325 { ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#9 @ 61,29.85
@dialog ZevaAreasUi:1011 { select 1344 2; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }
ZEVA_AREA_EVAL
AREASXMLFOLDER
C:\out87\
ZEVA_XML_OUTPUT
KVS
# Its own registry and home: rooms made after the 2016 run would keep its remembered usage.
mkdir -p "$WORK/c/out87" "$WORK/registry87" "$WORK/home87"
KORVEX_HOME="$WORK/home87" "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry87" --drive "C=$WORK/c" --load ZevaBaseDb --load ZevaQuantitiesDb --open 'C:\road\r87.dwg' --script "$WORK/r87.kvs" \
  --transcript "$WORK/r87.txt" --xl-save "$WORK/xl87" > "$WORK/r87.out" 2> "$WORK/r87.err" \
  || fail "the 1987 run ended with status $?: $(tail -3 "$WORK/r87.err")"
files=()
for f in xl/DIN277_NGF1.xlsx xl/Wohnflaeche_WoFlV1.xlsx xl/DIN277_2016_BGF1.xlsx xl/DIN277_2016_BRI1.xlsx \
  xl/Trelvo_Massen_Räume1.xlsx c/out/r_fla.xml c/out/Gaeb/r_rmm.x81 c/out/Gaeb/r_rmm.p81; do
  [ -s "$WORK/$f" ] || fail "the run wrote no $f"
  files+=("$WORK/$f")
done
for f in xl87/DIN277_NGF1.xlsx xl87/DIN277_BGF1.xlsx xl87/BRI1.xlsx c/out87/r87_fla.xml; do
  [ -s "$WORK/$f" ] || fail "the 1987 run wrote no $f"
  files+=("$WORK/$f")
done
check_run "$WORK/xl" "$WORK/c/out" "$WORK/xl87" "$WORK/c/out87"
python3 - "$HERE" "${files[@]}" <<'PY' || fail "a sum is not the sum of its printed parts"
import sys
import xml.etree.ElementTree as E
sys.path.insert(0, sys.argv[1])
from xlsxcells import sheet_cells
nrf, living, bgf, bri, rooms, fla, x81, p81, ngf87, bgf87, bri87, fla87 = sys.argv[2:14]
bad = []

def rows_of(cells, column, label):
    """The rows whose cell in `column` reads `label` (or starts with it, for a label ending in "*")."""
    hit = (lambda v: v.startswith(label[:-1])) if label.endswith("*") else (lambda v: v == label)
    return sorted(r for (c, r), v in cells.items() if c == column and isinstance(v, str) and hit(v))

def expect(what, got, want):
    if got != want:
        bad.append("%s: %r, not %r" % (what, got, want))

c = sheet_cells(nrf, "Netto-Raumfläche 2016")
expect("the net-area form's rooms", [c.get(("I", r)) for r in rows_of(c, "F", "Summe")], [10.0] * 3)
expect("the net-area form's storey and building", [c.get(("I", r)) for r in rows_of(c, "D", "Summe der Nutzungsarten")],
       [30.0] * 2)
c = sheet_cells(living, "STANDARD")
expect("the living-area form's rooms", [c.get(("I", r)) for r in range(6, 9)], [10.0] * 3)
expect("the living area", [c.get(("I", r)) for r in rows_of(c, "A", "Wohnfläche")], [30.0])
c = sheet_cells(bgf, "Brutto-Grundfläche")
expect("the gross-area form's outlines", [c.get(("L", r)) for r in rows_of(c, "B", "BGF-Kontur*")], [14.56] * 3)
for label in ("Erdgeschoss Summe", "Gesamt"):
    expect("the gross-area form's %s" % label,
           [tuple(c.get((k, r + 1)) for k in "FIL") for r in rows_of(c, "A", label)], [(30.0, 13.68, 43.68)])
c = sheet_cells(bri, "Brutto-Rauminhalt")
expect("the gross-volume form's volumes", [c.get(("H", r)) for r in rows_of(c, "C", "Hauptvolumen")], [43.69] * 3)
for label in ("Erdgeschoss Summe", "Gesamtsumme"):
    expect("the gross-volume form's %s" % label, [c.get(("J", r + 1)) for r in rows_of(c, "A", label)], [131.07])
for sheet, column, label, figure in (("Wandflächen", "M", "Summe Raum Wände", 35.0), ("Wandflächen", "M", "Summe aller Wände", 105.0),
                                     ("Bodenflächen", "I", "Summe aller Böden", 30.0),
                                     ("Deckenflächen", "I", "Summe aller Decken", 30.0),
                                     ("Raumumfang", "H", "Summe aller Umfänge", 42.0)):
    c = sheet_cells(rooms, sheet)
    got = [c.get((column, r)) for r in rows_of(c, "C", label)]
    expect("the room workbook's %s" % label, got, [figure] * (3 if label.startswith("Summe Raum") else 1))
c = sheet_cells(rooms, "Zusammenfassung")
expect("the room workbook's summary", [tuple(c.get((k, r)) for k in "DFJL") for r in rows_of(c, "A", "Gesamtsumme")][:1],
       [(105.0, 30.0, 30.0, 42.0)])
root = E.parse(fla).getroot()
grv = next(e for e in root if e.tag == "GRV")
expect("the area XML's gross volumes", [e.get("Total") for e in grv.iter("TotalGRV")],
       ["43.69"] * 3 + ["131.07", "131.07"])
rfl = next(e for e in root if e.tag == "RFL")
expect("the area XML's gross area", [d.get("Total") for t in rfl.iter("TotalRFL") if "BGF" in t.get("Type")
                                     for d in t if d.get("Type") == "0"], ["43.68", "43.68"])
expect("the area XML's group", [t.get("Total") for t in root.iter("TotalArea") if t.get("Type") == "Real Area"][-2:],
       ["30", "30"])
c = sheet_cells(ngf87, "Netto-Grundfläche")
expect("the 1987 net-area form's rooms", [c.get(("L", r)) for r in rows_of(c, "F", "Summe")], [10.0] * 3)
c = sheet_cells(bgf87, "Brutto-Grundfläche")
expect("the 1987 gross-area form's outlines", [c.get(("O", r)) for r in rows_of(c, "B", "BGF-Kontur*")], [14.56] * 3)
for label in ("Erdgeschoss Summe", "Gesamt"):
    expect("the 1987 gross-area form's %s" % label,
           [tuple(c.get((k, r + 1)) for k in "GKO") for r in rows_of(c, "A", label)], [(30.0, 13.68, 43.68)])
c = sheet_cells(bri87, "Brutto-Rauminhalt")
expect("the 1987 gross-volume form's volumes", [c.get(("K", r)) for r in rows_of(c, "C", "Hauptvolumen")], [40.05] * 3)
for label in ("Erdgeschoss Summe", "Gesamtsumme"):
    expect("the 1987 gross-volume form's %s" % label, [c.get(("K", r + 1)) for r in rows_of(c, "A", label)], [120.15])
grv = next(e for e in E.parse(fla87).getroot() if e.tag == "GRV")
expect("the 1987 area XML's gross volumes", [e.get("Total") for e in grv.iter("TotalGRV")],
       ["40.05"] * 3 + ["120.15", "120.15"])
# Both bills state three decimals: each room's sums, its group's and the bill's add the rooms as
# stated (the walls' 12.5045 is a half, left to the run check's sum of the walls' positions).
room = ["Bodenfläche: 10.004 m2", "Deckenfläche: 10.004 m2", "Umfangslänge: 14.004 m"]
group = ["Bodenfläche: 30.012 m2", "Deckenfläche: 30.012 m2", "Umfangslänge: 42.012 m"]
for bill, encoding in ((x81, "utf-8"), (p81, "cp1252")):
    text = open(bill, encoding=encoding).read()
    for sum_of, lines in (("R0.01", room), ("R0.02", room), ("R0.03", room), ("01", group), ("Raumbuch", group)):
        at = text.find("Summe: %s" % sum_of)
        for line in lines:
            if at < 0 or line not in text[at:at + 300]:
                bad.append("%s: the sum of %s lacks %r" % (bill.rsplit("/", 1)[-1], sum_of, line))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "shown sums: ok"
