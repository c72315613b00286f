#!/usr/bin/env bash
# End to end: rooms made after the user switched the DIN 277 edition take the usage of the edition
# in force, not the one remembered from the other edition. One run over three copies of the sample
# house (samples/scenes/house.scene): a room under the 2016 rules (usage "NUF", no net-floor-area
# division) in a.dwg; b.dwg switched to the 1987 rules on the options sheet, its two rooms made
# and its net floor area form written; c.dwg under the 2016 rules again, a room and its form.
# By hand: R 01 between the wall faces 5.80 x 7.70 = 44.66 m2, R 02 3.80 x 7.70 = 29.26 m2. The
# 1987 table's first row is "NF" / "1-Wohnen und Aufenthalt" / "HNF1": the form's rooms show "NF"
# and its class lines "NF:" (storey and building, 73.92), the summary's rooms "HNF1" and its class
# lines "HNF1:"; the 2016 form back on "NUF" (44.66). Before, the 1987 rooms kept "NUF" and an
# empty division (summary lines ":"), the 2016 room after them "NF".
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/road/a.dwg" > /dev/null || fail "the sample house was not built"
cp "$WORK/c/road/a.dwg" "$WORK/c/road/b.dwg"
cp "$WORK/c/road/a.dwg" "$WORK/c/road/c.dwg"
cat > "$WORK/e.kvs" <<'KVS'
@load ZevaAreasUi
@load KvDemoQuantities
@load KvDemoAreasUi
@open C:\road\a.dwg
ZEVA_AREA_ROOM
3,4

@close
@open C:\road\b.dwg
@dialog ZevaAreasUi:11067 { page 1; select 1002 0; ok }
@dialog ZevaAreasUi:11074 { click 6 }
ZEVA_AREA_OPTIONS
ZEVA_AREA_ROOM
3,4
8,4

@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@close
@open C:\road\c.dwg
ZEVA_AREA_ROOM
3,4

@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@close
KVS
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/e.kvs" --transcript "$WORK/e.txt" \
  --xl-save "$WORK/xl" > /dev/null 2> "$WORK/e.err" || fail "the run failed: $(tail -3 "$WORK/e.err")"
xlpy=""
for py in python3 /usr/bin/python3; do
  if "$py" -c 'import openpyxl' 2>/dev/null; then xlpy="$py"; break; fi
done
[ -n "$xlpy" ] || fail "no python3 with openpyxl (scripts/install-deps.sh installs it)"
"$xlpy" - "$WORK/xl/DIN277_NGF1.xlsx" "$WORK/xl/DIN277_NGF2.xlsx" <<'PY' || fail "a room does not carry the usage of the edition in force"
import sys
import openpyxl
# (sheet, the rooms' usage in column D, the class lines' head, their area)
expected = {
    sys.argv[1]: [("Netto-Grundfläche", ["NF", "NF"], "NF:", 73.92),
                  ("NGF Zusammenfassung", ["HNF1", "HNF1"], "HNF1:", 73.92)],
    sys.argv[2]: [("Netto-Raumfläche 2016", ["NUF"], "NUF:", 44.66)],
}
bad = []
for book, sheets in expected.items():
    wb = openpyxl.load_workbook(book)
    for name, usages, head, area in sheets:
        ws = wb[name]
        rows = [[c.value for c in row] for row in ws.iter_rows()]
        rooms = [r[3] for r in rows if r[2] == "STANDARD"]
        if rooms != usages:
            bad.append("%s: the rooms show %r, not %r" % (name, rooms, usages))
        lines = [(r[3], r[8]) for r in rows if r[2] in ("H>=1,50 m", "Summe")]
        if len(lines) != 4 or any(line != (head, area) for line in lines):
            bad.append("%s: the class lines are %r, not four of %r" % (name, lines, (head, area)))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "edition switch: the rooms of each edition carry its usage and division, the forms' class lines name them"
