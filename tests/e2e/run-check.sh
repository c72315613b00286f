#!/usr/bin/env bash
# End to end: every workbook, XML file and bill a run writes is read back by runcheck.py: every
# printed sum is the sum of its printed parts (or the form says why), no stored number shows
# binary noise, a room is named alike in every file. Run on the main job's outputs (in
# main-job-figures.sh) and here on a drawing of one's own, run-check.scene: an L house of two
# storeys off the origin with a curved bay (figures as in floor-area-joints.sh, per storey):
#   BGF 10.30 x 10.30 - 5 x 4 + the bay 6.616530 = 92.706530 (92.71); the room 80.020441
#   (80.02); KGF as its entries are printed: the walls beside the bay 0.30 x 1.005665 = 0.30
#   each, the bay 1.88, the other walls 0.30 x 34.00 on their centre lines = 3.00 + 1.50 +
#   1.20 + 1.50 + 3.00: 12.68. Each storey's form: 80.02 + 12.68 = 92.70 under 92.71, said so
#   under its totals. The building adds the storeys' printed sums: NRF 160.04, KGF 25.36, BGF
#   185.42 (not 2 x 92.706530 = 185.41), 160.04 + 25.36 = 185.40, said so under its totals;
#   the area XML states the same, its shares of the building's BGF 160.04 / 185.42 = 86.31 %,
#   25.36 / 185.42 = 13.68 %, the BGF 100 % (not the storeys' 200 %), and so does the floor-area
#   stamp (not the stored 185.41 and 25.37). The walls have no style:
#   named "Wand1" ... "Wand8" as the take-offs name them, never "Wand1_".
# The checker is shown to catch faults on spoilt copies: a room's area one cent off its
# dissection, a stored 0.769999999999997, a room renamed in the XML only, a room bill's wall
# one thousandth off its room's sum (R0.01's walls: 13.160 + 27.160 + 27.160 + 2.817 + 16.273 +
# 2.817 + 14.000 + 11.200 = 114.587, the door and the window not deducted under VOB).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
py=""
for p in python3 /usr/bin/python3; do
  if "$p" -c 'import openpyxl' 2> /dev/null; then py="$p"; break; fi
done
[ -n "$py" ] || fail "no python3 with openpyxl (scripts/install-deps.sh installs it)"
mkdir -p "$WORK/c/road" "$WORK/c/out/Gaeb"
"$PRODUCT/Bin/kvmksample" "$HERE/run-check.scene" "$WORK/c/road/lhouse.dwg" > /dev/null || fail "the L house was not built"
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open 'C:\road\lhouse.dwg' --script "$HERE/run-check.kvs" \
  --transcript "$WORK/road.txt" --xl-save "$WORK/xl" > "$WORK/road.out" 2> "$WORK/road.err" \
  || fail "the road ended with status $?: $(tail -3 "$WORK/road.err")"
for f in xl/DIN277_2016_BGF1.xlsx xl/DIN277_2016_BRI1.xlsx xl/DIN277_NGF1.xlsx xl/Wohnflaeche_WoFlV1.xlsx \
  xl/Trelvo_Massen_Räume1.xlsx xl/Trelvo_Massen_Bauteile1.xlsx c/out/lhouse_fla.xml c/out/Gaeb/lhouse_rmm.p81 \
  c/out/Gaeb/lhouse_rmm.x81 c/out/Gaeb/lhouse_btm.p81 c/out/Gaeb/lhouse_btm.x81; do
  [ -s "$WORK/$f" ] || fail "the road wrote no $f"
done

"$py" "$HERE/runcheck.py" "$WORK/xl" "$WORK/c/out" > "$WORK/check.out" 2>&1 || fail "$(cat "$WORK/check.out")"

# The figures above, read back.
PYTHONPATH="$HERE" "$py" - "$WORK/xl/DIN277_2016_BGF1.xlsx" "$WORK/c/out/lhouse_fla.xml" <<'PY' || fail "the L house's figures differ"
import sys
import xml.etree.ElementTree as E
from xlsxcells import sheet_cells
cells = sheet_cells(sys.argv[1], "Brutto-Grundfläche")
bad = []
note = ": jede der drei Flächen ist für sich gemessen und gerundet."
rows = {v: r for (c, r), v in cells.items() if c == "A" and isinstance(v, str)}
for label, figures, said in (("Erdgeschoss Summe", (80.02, 12.68, 92.71), "NRF + KGF = 80,02 + 12,68 = 92,70, BGF 92,71"),
                             ("1. Obergeschoss Summe", (80.02, 12.68, 92.71), "NRF + KGF = 80,02 + 12,68 = 92,70, BGF 92,71"),
                             ("Gesamt", (160.04, 25.36, 185.42), "NRF + KGF = 160,04 + 25,36 = 185,40, BGF 185,42")):
    r = rows.get(label)
    if r is None:
        bad.append("no row %r" % label)
        continue
    got = tuple(cells.get((c, r + 1)) for c in "FIL")
    if got != figures:
        bad.append("%s: %s, not %s" % (label, got, figures))
    if cells.get(("B", r + 2)) != said + note:
        bad.append("%s: the line below says %r" % (label, cells.get(("B", r + 2))))
kgf = sorted(v for (c, r), v in cells.items() if c == "B" and isinstance(v, str) and v.startswith("KGF-"))
if kgf != sorted(["KGF-Wand%d" % n for n in range(1, 9)] * 2):
    bad.append("the construction entries are named %s" % kgf)
root = E.parse(sys.argv[2]).getroot()
rfl = next(c for c in root if c.tag == "RFL")
totals = {t.get("Type")[-4:-1]: [(d.get("Total")) for d in t] for t in rfl if t.tag == "TotalRFL"}
if totals != {"NRF": ["160.04", "86.31"], "KGF": ["25.36", "13.68"], "BGF": ["185.42", "100"]}:
    bad.append("the area XML's building totals are %s" % totals)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY

# The floor-area stamp adds its entries as the lists print them: BGF 2 x 92.71, KGF 2 x 12.68,
# NRF 2 x 80.02 (stored, 185.41, 25.37 and 160.04); the shares of 185.42: 13.68 % and 86.31 %.
# Each total is its parts (R) + (S): 185.42 + 0.00, 25.36 + 0.00, 160.04 + 0.00. NRF + KGF as
# printed, 160.04 + 25.36 = 185.40, misses the BGF 185.42: the stamp's last line says so.
table="$(awk '/^Floor area table:$/ { on = 1; next } on && /^  / { print; next } { on = 0 }' "$WORK/road.txt")"
for row in "BGF  m²:  | 185.42" "BGF %:  | 100.00%" "KGF  m²:  | 25.36" "KGF %:  | 13.68%" "NRF  m²:  | 160.04" \
  "NRF %:  | 86.31%" "BGF (R)  m²:  | 185.42" "KGF (R)  m²:  | 25.36" "NRF (R)  m²:  | 160.04" \
  "BGF (S)  m²:  | 0.00" "KGF (S)  m²:  | 0.00" "NRF (S)  m²:  | 0.00" \
  "NRF + KGF  m²:  | 185.40 (je für sich gemessen und gerundet)"; do
  grep -qxF "  $row" <<< "$table" || fail "the floor-area stamp lacks \"$row\": $table"
done
lines="$(grep -v '^  hatches in colour' <<< "$table")"
[ "$(grep -c . <<< "$lines")" = 13 ] || fail "the floor-area stamp is not twelve lines and its note: $table"
[ "$(tail -1 <<< "$lines")" = "  NRF + KGF  m²:  | 185.40 (je für sich gemessen und gerundet)" ] \
  || fail "the stamp's note is not its last line: $table"

# Spoilt copies: each fault is named, with its file.
mkdir -p "$WORK/spoilt"
"$py" - "$WORK/c/out/lhouse_fla.xml" "$WORK/spoilt/lhouse_fla.xml" <<'PY'
import sys
s = open(sys.argv[1], encoding="utf-8").read()
s = s.replace('<SADissection Number="1" Formula=', '<SADissection Number="1" Spoilt="0.769999999999997" Formula=', 1)
at = s.index('Area="80.02"><SADissection')
s = s[:at] + 'Area="80.03"' + s[at + len('Area="80.02"'):]
at = s.index('Number="R1.01" Description="STANDARD"')
s = s[:at] + 'Number="R1.01" Description="Wohnen"' + s[at + len('Number="R1.01" Description="STANDARD"'):]
open(sys.argv[2], "w", encoding="utf-8").write(s)
PY
cp "$WORK/xl/Trelvo_Massen_Räume1.xlsx" "$WORK/spoilt/"
# The room bill's first wall one thousandth more: R0.01's sum no longer adds up.
sed '0,/>13.160</s//>13.161</' "$WORK/c/out/Gaeb/lhouse_rmm.x81" > "$WORK/spoilt/lhouse_rmm.x81"
! "$py" "$HERE/runcheck.py" "$WORK/spoilt" > "$WORK/spoilt.out" 2>&1 || fail "the spoilt copies pass the check"
for fault in "the stored 0.769999999999997 shows binary noise" "the sub-area Hauptfläche is 80.03, its dissections add up to 80.02" \
  "room R1.01: named 'STANDARD'" "'Wohnen'" "lhouse_rmm.x81 Summe: R0.01: Wandfläche 114.587, its positions add up to 114.588"; do
  grep -qF "$fault" "$WORK/spoilt.out" || fail "the check does not name \"$fault\": $(cat "$WORK/spoilt.out")"
done
# The net-area form is checked by its own levels, whatever a line's label or count of figures:
# the L house's storey line "H>=1,50 m" one cent off its room (80.02) is named; so is each
# spoilt line of an attic form with roof zones below 1.50 m (a small form of the same layout):
# R2.01 + 7,70 * 7,70 = 59.29 (H>=1,50 m), zones - 7,70 * 0,20 = -1.54 twice (H<1,50 m), the room
# 59.29 - 3.08 = 56.21; storey and building: H>=1,50 m 59.29, H<1,50 m -3.08, Summe 56.21.
"$py" - "$HERE/runcheck.py" "$WORK/xl/DIN277_NGF1.xlsx" "$WORK/levels" <<'PY' || fail "the net-area form's levels"
import os, subprocess, sys
import openpyxl
check, form, out = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
bad = []

def run(path):
    p = subprocess.run([sys.executable, check, path], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr

book = openpyxl.load_workbook(form)
ws = book.worksheets[0]
line = next(r for r in ws.iter_rows() if r[2].value == "H>=1,50 m")
cell = next(c for c in line if isinstance(c.value, float))
if cell.value != 80.02:
    bad.append("the L house's first storey line is %s, not 80.02" % cell.value)
cell.value = 80.03
book.save(os.path.join(out, "lhouse.xlsx"))
rc, said = run(os.path.join(out, "lhouse.xlsx"))
if rc == 0 or "!%s: " % cell.coordinate not in said or "H>=1,50 m" not in said \
        or "80.03, the rows it adds make 80.02" not in said:
    bad.append("the L house's storey line 80.03 is not named: %s" % said)

def attic(spoil):
    """The attic form, `spoil` {cell: value} applied."""
    b = openpyxl.Workbook()
    w = b.active
    w.title = "Netto-Raumfläche 2016"
    rows = {6: {"A": "Raum", "B": "Bezeichnung", "E": "Skizze"}, 8: {"A": "Dachgeschoss"},
            9: {"B": "R2.01", "C": "STANDARD", "D": "NUF", "F": "Hauptfläche", "G": "1.", "H": "+ 7,70 * 7,70",
                "I": 59.29, "K": 59.29, "L": "H>=1,50 m"},
            10: {"F": "Dachzone 1", "G": "2.", "H": "- 7,70 * 0,20", "I": -1.54, "K": -1.54, "L": "H<1,50 m"},
            11: {"F": "Dachzone 4", "G": "3.", "H": "- 7,70 * 0,20", "I": -1.54, "K": -1.54, "L": "H<1,50 m"},
            13: {"F": "Summe", "I": 56.21, "K": 56.21}, 14: {"A": "Dachgeschoss Summe"}}
    block = {1: {"C": "H>=1,50 m", "D": "NUF:", "I": 59.29, "J": 0, "K": 59.29},
             3: {"C": "H<1,50 m", "D": "NUF:", "I": -3.08, "J": 0, "K": -3.08},
             5: {"C": "Summe", "D": "NUF:", "I": 56.21, "J": 0, "K": 56.21},
             7: {"D": "Summe der Nutzungsarten", "I": 56.21, "J": 0, "K": 56.21}}
    for k, v in block.items():
        rows[14 + k] = dict(v)
    rows[22], rows[23] = {"A": "Gesamtes Gebäude"}, {"A": "Gesamtes Gebäude"}
    for k, v in block.items():
        rows[23 + k] = dict(v)
    for r, cells in rows.items():
        for c, v in cells.items():
            w["%s%d" % (c, r)] = v
            if not isinstance(v, str):
                w["%s%d" % (c, r)].number_format = "0.00"
    for at, v in spoil.items():
        w[at] = v
    return b

attic({}).save(os.path.join(out, "attic.xlsx"))
rc, said = run(os.path.join(out, "attic.xlsx"))
if rc != 0:
    bad.append("the sound attic form is named: %s" % said)
for spoil, named in (({"I17": -3.07}, "I17: Dachgeschoss H<1,50 m NUF -3.07, the rows it adds make -3.08"),
                     ({"K15": 59.30}, "K15: Dachgeschoss H>=1,50 m NUF 59.30, the rows it adds make 59.29"),
                     ({"I21": 56.22}, "I21: Dachgeschoss Summe der Nutzungsarten 56.22, the rows it adds make 56.21"),
                     ({"I26": -3.09}, "I26: Gesamtes Gebäude H<1,50 m NUF -3.09, the rows it adds make -3.08"),
                     ({"L10": "H>=1,50 m"}, "I17: Dachgeschoss H<1,50 m NUF -3.08, the rows it adds make -1.54"),
                     ({"I13": 56.20}, "I13: the room R2.01's sum 56.20, the rows it adds make 56.21")):
    name = os.path.join(out, "attic-%s.xlsx" % next(iter(spoil)))
    attic(spoil).save(name)
    rc, said = run(name)
    if rc == 0 or named not in said:
        bad.append("%s is not named: %s" % (named, said))
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# The storey forms, the living-area form, the room and building-part workbooks are checked by their own levels too: one total of
# each spoilt to a figure of as many figures as its parts (labelled or not) is named at its cell.
# BGF: each storey's rows add 80.02 / 12.68 / 92.71 (the walls 3 + 1.5 + 1.2 + 1.5 + 0.3 + 1.88 +
# 0.3 + 3 = 12.68), the building 160.04 / 25.36 / 185.42; BRI: a storey 92.71 * 3.00 = 278.12,
# the building 556.24; living area: 80.02 less no deductions; the room workbook's walls (each
# room 13.16 + 27.16 + 27.16 + 2.82 + 16.27 + 2.82 + 14.00 + 11.20 = 114.59, the door and window
# not deducted), the house 229.18, each room's floor 75.20; the building-part workbook's walls
# (a storey 28 + 5.6 + 17.59 + 14 + 11.2 + 14 + 28 = 118.39 m2 in 8 pieces, the upper storey's
# volume 8.4 - 0.57 + 1.68 + 5.28 + 4.2 + 3.36 + 4.2 - 0.57 + 8.4 = 34.38, each opening's 0.57078
# at the drawing's two decimals, the sheet 236.78) and windows (two of 1.26 * 1.51 = 1.9026 in
# one row: 3.8052 at two decimals 3.81).
"$py" - "$HERE/runcheck.py" "$WORK/xl" "$WORK/forms" <<'PY' || fail "the storey forms' levels"
import os, subprocess, sys
import openpyxl
check, xl, out = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
bad = []
table = (
    # form, sheet, cell, sound figure, spoilt figure, what the check says
    ("DIN277_2016_BGF1.xlsx", 0, "L22", 92.71, 92.72, "!L22: 1. Obergeschoss Summe 92.72, the rows it adds make 92.71"),
    ("DIN277_2016_BGF1.xlsx", 0, "G36", 12.68, 12.69, "!G36: Erdgeschoss Summe 12.69, the rows it adds make 12.68"),
    ("DIN277_2016_BGF1.xlsx", 0, "L39", 92.71, 92.70, "!L39: Summe 1. Obergeschoss 92.70, the rows it adds make 92.71"),
    ("DIN277_2016_BGF1.xlsx", 0, "F42", 160.04, 160.05, "!F42: Gesamt 160.05, the rows it adds make 160.04"),
    ("DIN277_2016_BGF1.xlsx", 1, "R18", 185.42, 185.43, "!R18: Summe 185.43, the rows it adds make 185.42"),
    ("DIN277_2016_BRI1.xlsx", 0, "J15", 278.12, 278.13, "!J15: Erdgeschoss Summe 278.13, the rows it adds make 278.12"),
    ("DIN277_2016_BRI1.xlsx", 0, "H23", 278.12, 278.11, "!H23: 1. Obergeschoss Summe 278.11, the rows it adds make 278.12"),
    ("DIN277_2016_BRI1.xlsx", 0, "J26", 556.24, 556.25, "!J26: Gesamtsumme 556.25, the rows it adds make 556.24"),
    ("Wohnflaeche_WoFlV1.xlsx", 0, "I6", 80.02, 80.03, "!I6: the living area 80.03 is not the area 80.02 less the deductions 0"),
    ("Wohnflaeche_WoFlV1.xlsx", 1, "I22", 80.02, 80.01, "!I22: Summe Grundflächen 80.01 is not 80.02"),
    ("Trelvo_Massen_Räume1.xlsx", 0, "M21", 114.59, 114.58, "!M21: the room R0.01's Putz 114.58, the rows it adds make 114.59"),
    ("Trelvo_Massen_Räume1.xlsx", 0, "M22", 114.59, 114.58, "!M22: the room R0.01's sum 114.58, the rows it adds make 114.59"),
    ("Trelvo_Massen_Räume1.xlsx", 0, "M38", 114.59, 114.60, "!M38: 02 Summe Putz 114.60, the rows it adds make 114.59"),
    ("Trelvo_Massen_Räume1.xlsx", 0, "M24", 114.59, 114.60, "!M24: the group 01's sum 114.60, the rows it adds make 114.59"),
    ("Trelvo_Massen_Räume1.xlsx", 0, "M40", 229.18, 229.19, "!M40: Summe Putz 229.19, the rows it adds make 229.18"),
    ("Trelvo_Massen_Räume1.xlsx", 0, "M41", 229.18, 229.17, "!M41: the sum of all 229.17, the rows it adds make 229.18"),
    ("Trelvo_Massen_Räume1.xlsx", 1, "I18", 75.2, 75.21, "!I18: the room R1.01's Estrich 75.21, the rows it adds make 75.20"),
    ("Trelvo_Massen_Bauteile1.xlsx", 0, "N19", 118.39, 118.38,
     "!N19: Erdgeschoss Summe Wandstil 1. Wand 118.38, the rows it adds make 118.39"),
    ("Trelvo_Massen_Bauteile1.xlsx", 0, "C20", 8, 9, "!C20: Erdgeschoss gesamt pieces 9, the rows it adds make 8"),
    ("Trelvo_Massen_Bauteile1.xlsx", 0, "P31", 34.38, 34.39,
     "!P31: 1. Obergeschoss gesamt 1. Wand 34.39, the rows it adds make 34.38"),
    ("Trelvo_Massen_Bauteile1.xlsx", 1, "G32", 236.78, 236.79, "!G32: Summe Blatt 1. Wand 236.79, the rows it adds make 236.78"),
    ("Trelvo_Massen_Bauteile1.xlsx", 2, "L14", 3.81, 3.82,
     "!L14: 1. Obergeschoss Summe Fensterstil 3.82, the rows it adds make 3.81"),
)
for form, sheet, at, sound, spoilt, named in table:
    book = openpyxl.load_workbook(os.path.join(xl, form))
    cell = book.worksheets[sheet][at]
    if cell.value != sound:
        bad.append("%s %s is %s, not %s" % (form, at, cell.value, sound))
        continue
    cell.value = spoilt
    name = os.path.join(out, "%s-%d-%s.xlsx" % (form[:-5], sheet, at))
    book.save(name)
    p = subprocess.run([sys.executable, check, name], capture_output=True, text=True)
    if p.returncode == 0 or named not in p.stdout + p.stderr:
        bad.append("%s %s %s is not named: %s" % (form, at, spoilt, p.stdout + p.stderr))
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# A building-part sheet of walls with two plies (a small sheet of the same layout): each sum is a
# line per ply, the second unlabelled below the first. 1. Mauer 22.15 - 2.82 (an opening) + 19.42
# = 38.75 m2, 5.32 - 0.67 + 4.66 = 9.31 m3; 2. Dämm 22.86 + 17.72 = 40.58 m2, 2.74 + 2.13 = 4.87 m3.
"$py" - "$HERE/runcheck.py" "$WORK/plies" <<'PY' || fail "the building-part sheet's plies"
import os, subprocess, sys
import openpyxl
check, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
bad = []

def sheet(spoil):
    b = openpyxl.Workbook()
    w = b.active
    w.title = "Wände"
    rows = {9: ("Geschoss", "Stil", "Anzahl", "Schicht", "Kennung", None, "Fläche", "Volumen"),
            10: ("Erdgeschoss", "W2", 1, "1. Mauer", "1", None, 22.15, 5.32),
            11: (None, None, None, None, "2", None, -2.82, -0.67),
            12: (None, None, None, "2. Dämm", "1", None, 22.86, 2.74),
            13: (None, "W2", 1, "1. Mauer", "3", None, 19.42, 4.66),
            14: (None, None, None, "2. Dämm", "3", None, 17.72, 2.13),
            15: (None, "Summe Wandstil", 2, "1. Mauer", None, None, 38.75, 9.31),
            16: (None, None, None, "2. Dämm", None, None, 40.58, 4.87),
            17: ("Erdgeschoss gesamt", "Summe Wandstil", 2, "W2 1. Mauer", None, None, 38.75, 9.31),
            18: (None, None, None, "W2 2. Dämm", None, None, 40.58, 4.87),
            19: ("Summe Blatt", "Summe Blatt", 2, "W2 1. Mauer", None, None, 38.75, 9.31),
            20: (None, None, None, "W2 2. Dämm", None, None, 40.58, 4.87)}
    for r, values in rows.items():
        for c, v in zip("ABCDEFGH", values):
            if v is not None:
                w["%s%d" % (c, r)] = v
                if not isinstance(v, str):
                    w["%s%d" % (c, r)].number_format = "0" if c == "C" else "0.00"
    for at, v in spoil.items():
        w[at] = v
    return b

def run(name, spoil):
    sheet(spoil).save(name)
    p = subprocess.run([sys.executable, check, name], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr

rc, said = run(os.path.join(out, "plies.xlsx"), {})
if rc != 0:
    bad.append("the sound sheet is named: %s" % said)
for spoil, named in (({"H16": 4.88}, "H16: Erdgeschoss Summe Wandstil 2. Dämm 4.88, the rows it adds make 4.87"),
                     ({"G18": 40.59}, "G18: Erdgeschoss gesamt W2 2. Dämm 40.59, the rows it adds make 40.58"),
                     ({"H20": 4.86}, "H20: Summe Blatt W2 2. Dämm 4.86, the rows it adds make 4.87"),
                     ({"D14": "1. Mauer"}, "G15: Erdgeschoss Summe Wandstil 1. Mauer 38.75, the rows it adds make 56.47"),
                     ({"C17": 3}, "C17: Erdgeschoss gesamt pieces 3, the rows it adds make 2")):
    rc, said = run(os.path.join(out, "plies-%s.xlsx" % next(iter(spoil))), spoil)
    if rc == 0 or named not in said:
        bad.append("%s is not named: %s" % (named, said))
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# A building-part sheet without its "Schicht" column (the user left it out): a ply is told by the
# order the writer keeps, each ply beginning with the piece's own area (its first row's sub-area)
# or a material, a sum's lines in the order of their plies ("1." before "2.", at the storey and
# the sheet by style). Erdgeschoss, style W3: a wall of three plies with a window, a wall of one;
# Obergeschoss, style A1: a wall of two. W3: 1. 20.00 - 2.00 + 12.50 = 30.50 m2, 3.50 - 0.35 +
# 2.19 = 5.34 m3; 2. 20.00 - 2.00 = 18.00, 2.00 - 0.20 = 1.80; 3. 20.00, 0.30. A1: 1. 10.00,
# 2.00; 2. 10.00, 1.20. The sheet's lines: A1 1., A1 2., W3 1., W3 2., W3 3.
"$py" - "$HERE/runcheck.py" "$WORK/unnamed" <<'PY' || fail "the building-part sheet without plies named"
import os, subprocess, sys
import openpyxl
check, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
bad = []
W3 = ((30.50, 5.34), (18.00, 1.80), (20.00, 0.30))
A1 = ((10.00, 2.00), (10.00, 1.20))

def sheet(spoil):
    b = openpyxl.Workbook()
    w = b.active
    w.title = "Wände"
    rows = {9: ("Geschoss", "Stil", "Material", "Teilfläche", "Operator", "Fläche", "Volumen"),
            10: ("Erdgeschoss", "W3", "Mauer", "Bauteilfläche", "+", 20.00, 3.50),
            11: (None, None, None, "Fenster1", "-", -2.00, -0.35),
            12: (None, None, "Dämm", "Bauteilfläche", "+", 20.00, 2.00),
            13: (None, None, None, "Fenster1", "-", -2.00, -0.20),
            14: (None, None, "Putz", "Bauteilfläche", "+", 20.00, 0.30),
            15: (None, "W3", "Mauer", "Bauteilfläche", "+", 12.50, 2.19),
            22: ("Obergeschoss", "A1", "Beton", "Bauteilfläche", "+", 10.00, 2.00),
            23: (None, None, "Dämm", "Bauteilfläche", "+", 10.00, 1.20)}
    for at, label, lines in ((16, (None, "Summe Wandstil"), W3), (19, ("Erdgeschoss gesamt", "Summe Wandstil"), W3),
                             (24, (None, "Summe Wandstil"), A1), (26, ("Obergeschoss gesamt", "Summe Wandstil"), A1),
                             (28, ("Summe Blatt", "Summe Blatt"), A1 + W3)):
        for k, figures in enumerate(lines):
            rows[at + k] = (label if k == 0 else (None, None)) + (None, None, None) + figures
    for r, values in rows.items():
        for c, v in zip("ABCDEFG", values):
            if v is not None:
                w["%s%d" % (c, r)] = v
                if not isinstance(v, str):
                    w["%s%d" % (c, r)].number_format = "0.00"
    for at, v in spoil.items():
        w[at] = v
    return b

def run(name, spoil):
    sheet(spoil).save(name)
    p = subprocess.run([sys.executable, check, name], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr

rc, said = run(os.path.join(out, "unnamed.xlsx"), {})
if rc != 0:
    bad.append("the sound sheet is named: %s" % said)
for spoil, named in (({"F17": 18.01}, "F17: Erdgeschoss Summe Wandstil ply 2 18.01, the rows it adds make 18.00"),
                     ({"G21": 0.31}, "G21: Erdgeschoss gesamt W3 ply 3 0.31, the rows it adds make 0.30"),
                     ({"F30": 30.51}, "F30: Summe Blatt W3 ply 1 30.51, the rows it adds make 30.50"),
                     ({"F28": 30.50}, "F28: Summe Blatt A1 ply 1 30.50, the rows it adds make 10.00"),
                     ({"G13": -0.35}, "G17: Erdgeschoss Summe Wandstil ply 2 1.80, the rows it adds make 1.65"),
                     ({"F18": None, "G18": None}, "A16: the sum has 2 lines for the 3 plies of the rows it adds")):
    rc, said = run(os.path.join(out, "unnamed-%s.xlsx" % next(iter(spoil))), spoil)
    if rc == 0 or named not in said:
        bad.append("%s is not named: %s" % (named, said))
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# The same, written by the user's command: the sample house's building-part sheet with the walls'
# material, area and volume ticked and no ply column. Style Aussenwand of three plies (Mauerwerk
# 0.175, Dämmung 0.10, Putz 0.025, 2.50 high): the south and north walls 10 x 2.50 = 25.00 each
# (the opening and the window not deducted), the two 8 m walls together 40.00, the inner wall of
# the one masonry ply 8 x 2.50 = 20.00. Ply 1: 25 + 40 + 25 + 20 = 110.00 m2, 4.375 + 7.00 +
# 4.375 + 2.00 at the drawing's two decimals 4.38 + 7.00 + 4.38 + 2.00 = 17.76 m3; ply 2: 90.00
# m2, 2.50 + 4.00 + 2.50 = 9.00 m3; ply 3: 90.00 m2, 0.625 + 1.00 + 0.625: 0.63 + 1.00 + 0.63 =
# 2.26 m3; the storey's and the sheet's lines the same.
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/road/house.dwg" > /dev/null || fail "the sample house was not built"
cat > "$WORK/plyless.kvs" <<'KVS'
@load ZevaQuantitiesUi
@msgbox yes if "Jetzt speichern?"
@msgbox yes if "Jetzt speichern?"
@dialog ZevaQuantitiesUi:1015 { check 1102; page 1; check 1040; click 1070; page 2; select 1028 0; select 1030 1; key SPACE; select 1030 3; key SPACE; select 1030 4; key SPACE; page 0; click 1046; click 1045; ok }
ZEVA_BPQUANTITIES
@select all

KVS
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open 'C:\road\house.dwg' --script "$WORK/plyless.kvs" \
  --transcript "$WORK/plyless.txt" --xl-save "$WORK/plyless" > "$WORK/plyless.out" 2> "$WORK/plyless.err" \
  || fail "the building-part sheet without plies was not written: $(tail -3 "$WORK/plyless.err")"
"$py" - "$HERE/runcheck.py" "$WORK/plyless/Trelvo_Massen_Bauteile1.xlsx" "$WORK/plyless-spoilt" <<'PY' \
  || fail "the written building-part sheet without plies"
import os, subprocess, sys
import openpyxl
check, book, out = sys.argv[1:4]
os.makedirs(out, exist_ok=True)
bad = []
ws = openpyxl.load_workbook(book)["Wände"]
heads = [c.value for c in ws[9] if c.value]
if "Schicht" in heads or "Material" not in heads or "Volumen" not in heads:
    bad.append("the walls' sheet has the columns %s" % heads)
p = subprocess.run([sys.executable, check, book], capture_output=True, text=True)
if p.returncode != 0:
    bad.append("the written sheet is named: %s" % (p.stdout + p.stderr))
col = {c.value: c.column_letter for c in ws[9] if c.value}
area, volume = col.get("Fläche"), col.get("Volumen")
text = lambda c, r: ws["%s%d" % (c, r)].value if isinstance(ws["%s%d" % (c, r)].value, str) else ""
rows = range(10, ws.max_row + 1)
first = {"style": next((r for r in rows if text("B", r) == "Summe Wandstil" and not text("A", r)), None),
         "storey": next((r for r in rows if text("A", r).endswith(" gesamt")), None),
         "sheet": next((r for r in rows if text("A", r) == "Summe Blatt"), None)}
for name, r in first.items():
    got = [(ws["%s%d" % (area, r + k)].value, ws["%s%d" % (volume, r + k)].value) for k in range(3)] if r else None
    if got != [(110, 17.76), (90, 9), (90, 2.26)]:
        bad.append("the %s's lines at row %s: %s" % (name, r, got))
style, sheet = first["style"], first["sheet"]
for at, value, named in (("%s%d" % (area, (style or 0) + 1), 90.01, "Summe Wandstil ply 2 90.01, the rows it adds make 90.00"),
                         ("%s%d" % (volume, (sheet or 0) + 2), 2.27, "Summe Blatt Aussenwand ply 3 2.27, the rows it adds make 2.26")):
    b = openpyxl.load_workbook(book)
    b["Wände"][at] = value
    name = os.path.join(out, "plyless-%s.xlsx" % at)
    b.save(name)
    p = subprocess.run([sys.executable, check, name], capture_output=True, text=True)
    if p.returncode == 0 or "!%s: " % at not in p.stdout + p.stderr or named not in p.stdout + p.stderr:
        bad.append("%s %s is not named: %s" % (at, value, p.stdout + p.stderr))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "run check: ok ($(tail -1 "$WORK/check.out"))"
