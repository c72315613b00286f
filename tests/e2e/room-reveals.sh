# The room road shared by end-to-end tests (sourced after common.sh): a drawing built from
# $WORK/d.scene, its room picked at (24, 33) and written to the room workbook and to the room
# bills in GAEB 2000 and GAEB DA XML.
# room_road [LINES]: the road, LINES (script lines) run before the drawing is closed; sets
# `files` to the room workbook and both bills. With `room_sheet_edit` set (steps of the room sheet,
# run on it after it calculated) and `room_sheet_nested` (script lines answering the dialogs those
# steps open), the runs that write the room XML and the bills' calculation edit it alike before it
# is written, and the workbook is written once more, by the room sheet, after the XML's edit.
# room_reveals_read_back FIGURES MESSAGE: the road, then each opening's reveal and the room's sum
# read back: FIGURES the openings' hand figures (comma-separated, in any order), MESSAGE what
# fails when a file does not hold them.
E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
room_road() {
  mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb" "$WORK/c/out/room-sheet"
  "$PRODUCT/Bin/kvmksample" "$WORK/d.scene" "$WORK/c/road/d.dwg" > /dev/null || fail "the drawing was not built"
  cat > "$WORK/d.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaQuantitiesDb
@load ZevaAreasUi
@load KvDemoAreasUi
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@load KvDemoQuantities
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
@open C:\road\d.dwg
ZEVA_AREA_ROOM
24,33

ROOMQNTWORKBOOK
ZEVA_ROOMQUANTITIES
@msgbox yes
@file C:\out\room-sheet\d_rmm.xml
@dialog ZevaQuantitiesUi:1017 { select 1079 "XML-Ausgabe"; time +300ms; click 1069; click 1071; ok }
ZEVA_ROOMQUANTITIES
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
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
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
KVS
  if [ -n "${room_sheet_edit:-}" ]; then
    python3 - "$WORK/d.kvs" "$room_sheet_edit" "${room_sheet_nested:-}" <<'PY'
import sys
path, edit, nested = sys.argv[1:4]
lines, xml = [], False
for line in open(path, encoding="utf-8").read().splitlines():
    if line.startswith("@dialog ZevaQuantitiesUi:1017 ") and "click 1069;" in line:
        lines.append(line.replace("click 1069;", "click 1069; " + edit + ";", 1))
        lines.extend(nested.splitlines())
        xml = "XML-Ausgabe" in line
    else:
        lines.append(line)
        if line == "ZEVA_ROOMQUANTITIES" and xml:
            # The stored calculation keeps the edit: the sheet writes it to the workbook as it is.
            lines += ['@msgbox yes if "Jetzt speichern?"',
                      '@dialog ZevaQuantitiesUi:1017 { select 1079 "Trelvo_Massen_R\u00e4ume.xlt"; time +300ms; '
                      'click 1069; click 1071; ok }', "ZEVA_ROOMQUANTITIES"]
            xml = False
open(path, "w", encoding="utf-8").write("\n".join(lines) + "\n")
PY
  fi
  printf '%s\n' "$@" @close >> "$WORK/d.kvs"
  korvex --script "$WORK/d.kvs" --transcript "$WORK/d.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/d.err" \
    || fail "the run failed: $(cat "$WORK/d.err")"
  workbook=$(ls "$WORK"/xl/Trelvo_Massen_R*.xlsx 2> /dev/null | head -1)
  [ -z "${room_sheet_edit:-}" ] || workbook=$(ls "$WORK"/xl/Trelvo_Massen_R*.xlsx 2> /dev/null | sort -V | tail -1)
  files=("$workbook" "$WORK/c/out/Gaeb/d_rmm.p81" "$WORK/c/out/Gaeb/d_rmm.x81")
  for f in "${files[@]}"; do
    [ -s "$f" ] || fail "a file was not written: ${f:-the room workbook}"
  done
}
room_reveals_read_back() {
  room_road
  python3 - "$E2E_DIR" "${files[@]}" "$1" <<'PY' || fail "$2"
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import xlsxcells
workbook, bill2000, bill = sys.argv[2:5]
FIGURES = [float(f) for f in sys.argv[5].split(",")]
SUM = sum(FIGURES)
# A bill sums its positions as it states them (three decimals each).
BILL_SUM = sum(xlsxcells.shown(f, 3) for f in FIGURES)
bad = []
def same(what, got, figure, decimals):
    want = xlsxcells.shown(figure, decimals)
    if got is None or abs(float(got) - want) > 1e-9:
        bad.append("%s is %r, not %.*f" % (what, got, decimals, want))
def same_list(what, got, decimals):
    want = sorted(xlsxcells.shown(f, decimals) for f in FIGURES)
    if sorted(round(float(g), decimals) for g in got) != want:
        bad.append("%s are %r, not %r" % (what, got, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
head = next((r for (c, r) in walls if c == "O" and walls[(c, r)] == "Innenlaibung"), None)
if head is None:
    bad.append("the wall sheet has no column Innenlaibung in O")
rows = [r for (c, r) in walls if c == "G" and walls.get(("A", r)) == "01" and
        (str(walls[(c, r)]).startswith("Fenster") or str(walls[(c, r)]).startswith("Tür"))]
same_list("the workbook's opening reveals", [walls.get(("O", r), 0) for r in rows], 2)
row = next((r for (c, r) in walls if c == "C" and walls[(c, r)] == "Summe Raum Wände" and walls.get(("A", r)) == "01"),
           None)
same("the workbook's reveal sum", walls.get(("O", row)), SUM, 2)
# GAEB 2000: the reveal positions after their openings' headings, the room's sum.
text = open(bill2000, encoding="latin-1").read()
positions = re.findall(r"\[Menge\]([0-9.]+)\[end\]\s*\[ME\]m2\[end\]\s*#begin\[Beschreibung\]\s*"
                       r"\[Kurztext\]Leibungsfläche innen\[end\]", text)
same_list("the GAEB 2000 bill's reveals", [p for p in positions if float(p) != 0.0], 3)
m = re.search(r"\[Bez\]Summe: 01\s+Wandfläche: [0-9.]+ m2\s+Leibungsfläche innen: ([0-9.]+) m2", text)
same("the GAEB 2000 bill's reveal sum", m.group(1) if m else None, BILL_SUM, 3)
# GAEB DA XML: the same positions and sum.
ns = "{http://www.gaeb.de/GAEB_DA_XML/DA81/3.3}"
reveals, total = [], None
root = ET.parse(bill).getroot()
for item in root.iter(ns + "Item"):
    short = " ".join(t.strip() for t in item.itertext() if t.strip())
    if "Leibungsfläche innen" in short and float(item.find(ns + "Qty").text) != 0.0:
        reveals.append(item.find(ns + "Qty").text)
for ctgy in root.iter(ns + "BoQCtgy"):
    label = " ".join(s.text or "" for s in ctgy.find(ns + "LblTx").iter(ns + "span"))
    m = re.search(r"Summe: 01 .*Leibungsfläche innen: ([0-9.]+) m2", label)
    if m:
        total = m.group(1)
same_list("the GAEB DA XML bill's reveals", reveals, 3)
same("the GAEB DA XML bill's reveal sum", total, BILL_SUM, 3)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  # Every file the run wrote checks (runcheck.py).
  check_run "$WORK"
}
