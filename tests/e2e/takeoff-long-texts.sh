#!/usr/bin/env bash
# End to end: a text longer than a fitted column may be (60 characters) wraps in the building-part
# workbook and prints whole. A user's slab material with a name of 90 characters (no blank in it,
# as a catalogue code is typed: the lines break where the column's edge is reached), a wall of
# 6.00 x 2.60 from (18, -3) standing in the slab: the walls sheet's slab row names the slab, its
# style, the ply and the material ("Decke1_Lang_Schicht1:" and the name, 111 characters).
# Column H (the row names) takes the cap, 60 characters = 7 x 60 + 5 = 425 px (the file keeps
# 425 / 7), wraps its texts and the slab row grows to its lines: the text is 884.48 px wide in
# DejaVu Sans at 15 px, more than two lines of the 420 px the cell leaves it (425 less 5), so it
# breaks where the edge is reached into three: 3 x 11 x 1.2 + 2 = 41.6 points, on the quarter
# point 41.75. Every text of the workbook prints whole on A4 (printable.py)
# and the workbook printed to PDF headless holds the long name whole across its lines.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/long/c/out"
cd "$WORK/long"
name="Kalksandstein-Planstein-KS-R-P-20-2,0-Dünnbettmörtel-beidseitig-verputzt-nach-DIN-EN-771-2"
cat > wall.scene <<SCENE
units metres
material Mauerwerk
wallstyle W Mauerwerk=Mauerwerk:0.3
material $name
slabstyle Lang Platte=$name:0.3
slab -0.1 0.3  17.82 -3.18  24.18 -3.18  24.18 1.18  17.82 1.18
wall 18 -3  24 -3  0.3 2.6
SCENE
"$PRODUCT/Bin/kvmksample" wall.scene wall.dwg > /dev/null || fail "the drawing was not built"
printf '%s\n' "@load ZevaQuantitiesUi" "@load KvDemoQuantitiesUi" QNTUIBPWORKBOOK ZEVA_BPQUANTITIES > wall.kvs
run wall.kvs wall wall.dwg
book=wall/Trelvo_Massen_Bauteile1.xlsx
[ -s "$book" ] || fail "no building-part workbook was saved"
py=""
for p in python3 /usr/bin/python3; do "$p" -c 'import openpyxl, PIL' 2> /dev/null && py="$p" && break; done
[ -n "$py" ] || fail "no python3 with openpyxl and PIL (scripts/install-deps.sh installs them)"
expect "$("$py" - "$book" "Decke1_Lang_Schicht1:$name" <<'PY'
import sys, openpyxl
sys.path.insert(0, sys.argv[0].rsplit("/", 1)[0])
ws = openpyxl.load_workbook(sys.argv[1])["Wände"]
cell = next((c for row in ws.iter_rows() for c in row if c.value == sys.argv[2]), None)
if cell is None:
    sys.exit("the slab row's name is not in the walls sheet")
width = ws.column_dimensions[cell.column_letter].width
print(cell.column_letter, round(width * 7), bool(cell.alignment.wrap_text), ws.row_dimensions[cell.row].height)
PY
)" "H 425 True 41.75" "the long name's column (letter, pixels), wrap and row height"
a4_pages "$book"
# Printed: the PDF's text, blanks and line ends taken out, holds the whole name.
command -v soffice > /dev/null && command -v pdftotext > /dev/null \
  || fail "no soffice or pdftotext (scripts/install-deps.sh installs them)"
soffice -env:UserInstallation="file://$WORK/long/profile" --headless --convert-to pdf --outdir pdf "$book" > /dev/null 2>&1 \
  || fail "the workbook was not printed to PDF"
pdf=$(ls pdf/*.pdf 2> /dev/null | head -1)
[ -s "$pdf" ] || fail "no PDF was printed"
pdftotext -layout "$pdf" - | tr -d ' \n\f' | grep -qF "Decke1_Lang_Schicht1:$name" \
  || fail "the printed workbook does not hold the name whole: $(pdftotext "$pdf" - | grep -i -A1 kalk | head -4)"
echo "long texts: the 111-character slab row wraps in its 60-character column onto three lines and prints whole"
