#!/usr/bin/env bash
# End to end: the README's "Run it on your own drawing" as a new user follows it: a drawing
# made from a scene in a folder of its own, opened by a plain path (relative, then absolute),
# the sample script run on it, the output under the drive folder; a missing drawing is named;
# --help says what every option does; the per-deliverable scripts write their workbooks and bills.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/try/c/out"
cd "$WORK/try"
cp "$SAMPLES/scenes/house.scene" my-house.scene
"$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null
cp "$SAMPLES/own-drawing.kvs" my-house.kvs
run() {  # run DRAWING: the README's command line
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry --drive C=c \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open "$1" \
    --script my-house.kvs --transcript transcript.txt > out.txt 2> err.txt
}
for drawing in my-house.dwg "$WORK/try/my-house.dwg"; do
  rm -f c/out/*
  run "$drawing" || fail "korvex --open $drawing failed: $(cat err.txt)"
  listed_rooms transcript.txt | grep -q '^"01" "STANDARD" ' || fail "--open $drawing: no room in the transcript"
  [ -s c/out/my-house.dwg ] && [ -s c/out/my-house-preview.bmp ] || fail "--open $drawing: nothing written to c/out"
  "$PRODUCT/Bin/kvdump" c/out/my-house.dwg | grep -q ZevaDbAreaRoom || fail "--open $drawing: the saved drawing has no room"
done

# A missing drawing is named as it was given (the plain path, not the drive path it maps to).
for missing in "$WORK/try/nothere.dwg" nothere.dwg C:/nothere.dwg; do
  run "$missing" && fail "a missing drawing opened: $missing"
  grep -qF "opening $missing answered status 76 (drawing file not found)" err.txt || fail "the missing drawing is not named as given: $(cat err.txt)"
done

# The README's per-deliverable scripts on a changed house (the inner wall and its door moved
# by half a metre): each writes the files the README names, and they hold the rooms.
mkdir -p "$WORK/own/c/out/Gaeb"
cd "$WORK/own"
sed 's/^wall    6 0   6 8    0.1 2.5/wall    5.5 0   5.5 8    0.1 2.5/; s/^door    5  3.0/door    5  3.5/' \
  "$SAMPLES/scenes/house.scene" > my-house.scene
grep -q '^wall    5.5 0' my-house.scene || fail "the sample house has no inner wall at x = 6 to move"
"$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null
deliver() {  # deliver SCRIPT [OPTIONS]: the README's command line
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry --drive C=c \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open my-house.dwg --script "$SAMPLES/$1" "${@:2}" \
    > "$1.out" 2> "$1.err" || fail "$1 failed: $(cat "$1.err")"
}
deliver own-din277.kvs --xl-save xl
deliver own-living-area.kvs --xl-save xl
deliver own-takeoff.kvs --xl-save xl
deliver own-gaeb-bill.kvs
for f in xl/DIN277_NGF1.xlsx xl/Wohnflaeche_WoFlV1.xlsx xl/Trelvo_Massen_Bauteile1.xlsx \
  c/out/Gaeb/my-house_rmm.p81 c/out/Gaeb/my-house_btm.p81 c/out/Gaeb/my-house_rmm.x81 c/out/Gaeb/my-house_btm.x81; do
  [ -s "$f" ] || fail "the per-deliverable scripts wrote no $f"
done
# The building-part workbook's sketches of the window and the door, as a user working in the
# plan view gets them: each picture of the sheets "Fenster" and "Türen" is the object drawn dark
# on white (white corners, most pixels light, dark lines over more than a quarter of its height).
python3 - xl/Trelvo_Massen_Bauteile1.xlsx <<'PY' || fail "the building-part workbook's window and door sketches are not dark on white"
import posixpath, re, struct, sys, zipfile, zlib
book = zipfile.ZipFile(sys.argv[1])
def target(part, rid_or_type):
    rels = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    for rel in re.findall(r"<Relationship [^>]*>", book.read(rels).decode()):
        if rid_or_type in rel:
            return posixpath.normpath(posixpath.join(posixpath.dirname(part), re.search(r'Target="([^"]*)"', rel).group(1)))
def pixels(data):
    width, height, _, kind = struct.unpack(">IIBB", data[16:26])
    idat, at = b"", 8
    while at < len(data):
        n, = struct.unpack(">I", data[at:at + 4])
        if data[at + 4:at + 8] == b"IDAT":
            idat += data[at + 8:at + 8 + n]
        at += 12 + n
    raw, bpp = zlib.decompress(idat), {2: 3, 6: 4}[kind]
    stride, rows, prev = width * bpp + 1, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(len(line)):
            a, b, c = line[x - bpp] if x >= bpp else 0, prev[x], prev[x - bpp] if x >= bpp else 0
            if f == 4:
                p = a + b - c
                a = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)
            line[x] = (line[x] + {0: 0, 1: a, 2: b, 3: (a + b) // 2, 4: a}[f]) & 255
        rows.append([(299 * line[x * bpp] + 587 * line[x * bpp + 1] + 114 * line[x * bpp + 2]) // 1000 for x in range(width)])
        prev = line
    return rows
workbook = book.read("xl/workbook.xml").decode()
for name in ("Fenster", "Türen"):
    rid = re.search(r'<sheet name="%s" [^>]*r:id="([^"]*)"' % name, workbook).group(1)
    sheet = target("xl/workbook.xml", 'Id="%s"' % rid)
    drawing = target(sheet, "/drawing\"")
    assert drawing, name + ": no pictures"
    image = target(drawing, "/image\"")
    rows = pixels(book.read(image))
    assert len(rows) == 128 and len(rows[0]) == 128, name
    assert all(rows[y][x] == 255 for x, y in ((0, 0), (127, 0), (0, 127), (127, 127))), name + ": corners"
    light = sum(v >= 200 for row in rows for v in row)
    dark = [y for y, row in enumerate(rows) if any(v < 80 for v in row)]
    assert light > 128 * 128 // 2 and dark and dark[-1] - dark[0] > 32, name
PY
# The take-off workbook's wall plies, read back from the .xlsx: each cell holds the figure
# itself under a format with the digits it has, so that a column adds up to its sum row. The
# style "Aussenwand" is 0.175 Mauerwerk, 0.10 Dämmung, 0.025 Putz; the walls 10 x 2.5 = 25 (south,
# north) and 16 x 2.5 = 40 (east and west as one row), the inner wall's one ply 0.10 x 20:
# Mauerwerk 0.175 x 25 = 4.375, 0.175 x 40 = 7, 4.375 and 0.1 x 20 = 2; Putz 0.025 x 25 = 0.625,
# 1, 0.625. Each cell holds its figure at the drawing's two decimals, half away from zero, as the
# building-part XML states it, and the sums add the cells: Mauerwerk 4.38 + 7.00 + 4.38 + 2.00 =
# 17.76, Putz 0.63 + 1.00 + 0.63 = 2.26.
python3 - xl/Trelvo_Massen_Bauteile1.xlsx <<'PY' || fail "the take-off workbook's wall cells do not add up to their sums"
import re, sys, zipfile
from xml.etree import ElementTree as ET
m = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
book = zipfile.ZipFile(sys.argv[1])
shared = ["".join(t.text or "" for t in si.iter(m + "t")) for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall(m + "si")]
styles = ET.fromstring(book.read("xl/styles.xml"))
codes = {int(f.get("numFmtId")): f.get("formatCode") for f in styles.iter(m + "numFmt")}
xfs = [codes.get(int(x.get("numFmtId", "0")), "General") for x in styles.find(m + "cellXfs").findall(m + "xf")]
rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))}
sheet = next(s for s in ET.fromstring(book.read("xl/workbook.xml")).iter(m + "sheet") if s.get("name") == "Wände")
target = rels[sheet.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id")]
cells, formats = {}, {}
for c in ET.fromstring(book.read("xl/" + target.lstrip("/").replace("xl/", "", 1))).iter(m + "c"):
    col, row = re.match(r"([A-Z]+)(\d+)", c.get("r")).groups()
    formats[(col, int(row))] = xfs[int(c.get("s", "0"))]
    v = c.find(m + "v")
    if v is not None: cells[(col, int(row))] = shared[int(v.text)] if c.get("t") == "s" else float(v.text)
head = {v: col for (col, r), v in cells.items() if r == 9 and isinstance(v, str)}
material, volume = head["Material"], head["Volumen"]
assert formats[(volume, 10)] == "0.00", formats[(volume, 10)]
end = min(r for (col, r), v in cells.items() if col == "B" and v == "Summe Wandstil")
# The style's sums stand one row per material, in the order the materials first come.
added, order = {}, []
for r in range(10, end):
    kind = cells.get((material, r))
    if kind not in order: order.append(kind)
    v = cells.get((volume, r))
    if isinstance(v, float): added.setdefault(kind, []).append(v)
got = {kind: cells[(volume, end + i)] for i, kind in enumerate(order)}
for kind in order: assert round(sum(added[kind]), 9) == got[kind], (kind, added[kind], got[kind])
assert added["Mauerwerk"] == [4.38, 7.0, 4.38, 2.0] and got["Mauerwerk"] == 17.76, added
assert added["Putz"] == [0.63, 1.0, 0.63] and got["Putz"] == 2.26, added
PY
# The two rooms of the changed house: 5.5 - 0.15 - 0.05 by 7.70 and 10 - 5.5 - 0.15 - 0.05 by 7.70.
listed_rooms own-din277.kvs.out | grep -q '^"R1.01" "STANDARD" "[^"]*" 40.81 ' ||
  fail "the DIN 277 script made no room R1.01 of 40.81: $(listed_rooms own-din277.kvs.out)"
grep -qE '!K[0-9]+ = 40.81' xl/DIN277_NGF1.txt || fail "the DIN 277 workbook does not hold R1.01's 40.81"
python3 - <<'PY' || fail "the DIN 277 workbook opens on another sheet than its filled form"
import re, zipfile
book = zipfile.ZipFile("xl/DIN277_NGF1.xlsx").read("xl/workbook.xml").decode()
names = re.findall(r'<sheet [^>]*name="([^"]*)"', book)
active = int((re.findall(r'activeTab="([0-9]+)"', book) or ["0"])[0])
assert names == ["Netto-Raumfläche 2016", "NRF 2016 Zusammenfassung"], names
assert active == 0, active
PY
# A drawing of other sizes: walls of two plies (masonry 0.24, plaster 0.015) on a 12 x 6
# centre-line rectangle, two windows and two doors. The take-off deducts the 1.51 x 1.385
# window's masonry volume (0.502 m3, over the VOB limit) but not its plaster volume (0.031 m3):
# in the building-part bill every deduction's words say what its ply's sum does, so within each
# ply the parts added less those "abgezogen" make the ply's "Summe".
mkdir -p "$WORK/plies/c/out/Gaeb"
cd "$WORK/plies"
cat > my-house.scene <<'SCENE'
units     metres
material  Mauerwerk
material  Putz
wallstyle Zweischalig Mauerwerk=Mauerwerk:0.24 Putz=Putz:0.015
wall    0 0    12 0   0.255 2.8
wall    12 0   12 6   0.255 2.8
wall    12 6   0 6    0.255 2.8
wall    0 6    0 0    0.255 2.8
wall    5.5 0  5.5 6  0.255 2.8
window  1  2.0 0.85  1.51 1.385
window  2  2.0 0.85  0.885 1.26
door    5  2.5 0.0  0.885 2.135
door    3  3.0 0.0  1.01 2.26
SCENE
"$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null
deliver own-gaeb-bill.kvs
python3 - c/out/Gaeb/my-house_btm.x81 <<'PY' || fail "a deduction in the two-ply walls' bill says otherwise than its ply's sum"
import sys
from decimal import Decimal
from xml.etree import ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
ns = root.tag.split("}")[0] + "}"
def words(e):
    return [t.strip() for t in e.itertext() if t.strip()]
def items(category):
    found = {}
    for i in category.iter(ns + "Item"):
        said = words(i.find(ns + "Description"))
        found.setdefault(said[-1], []).append((Decimal(i.find(ns + "Qty").text), said))
    return found
# A ply's sums stand in the text of its last category ("Fläche: 25.000 m2"), which holds no item.
def sums(category):
    assert category.find(".//" + ns + "Item") is None, words(category.find(ns + "LblTx"))[0]
    found = {}
    for line in words(category.find(ns + "LblTx"))[1:]:
        name, _, figure = line.rpartition(": ")
        if name and "." in figure:
            found.setdefault(name, []).append((Decimal(figure.split()[0]), [line]))
    return found
checked = []
for ply in root.iter(ns + "BoQCtgy"):
    parts = ply.findall(ns + "BoQBody/" + ns + "BoQCtgy")
    if not parts or not words(parts[-1].find(ns + "LblTx"))[0].startswith("Summe: "):
        continue
    if any(p.find(".//" + ns + "BoQCtgy") is not None for p in parts):
        continue  # a level above the plies
    total = sums(parts[-1])
    for kind in ("Fläche", "Volumen"):
        added = taken = Decimal(0)
        for p in parts[:-1]:
            for q, said in items(p).get(kind, []):
                if "Abzug: abgezogen" in said: taken += q
                elif "Abzug: nicht abgezogen" in said: added += q
        if kind in total and added:
            assert abs(added - taken - total[kind][0][0]) <= Decimal("0.002"), (words(ply.find(ns + "LblTx"))[0], kind, added, taken, total[kind][0][0])
            checked.append((words(ply.find(ns + "LblTx"))[0], kind, taken))
# The masonry of the south wall takes the window's 0.502 m3 off, its plaster keeps 0.031 m3.
assert ("Mauerwerk", "Volumen", Decimal("0.502")) in checked and ("Putz", "Volumen", Decimal(0)) in checked, checked
PY
cd "$WORK/try"

"$PRODUCT/Bin/korvex" --help > help.txt
for option in --product --registry --drive --load --open --script --transcript --strict-modules --ui-policy --xl-save; do
  grep -qE "^  $option .*[a-z]{3}" help.txt || fail "--help does not explain $option"
done
echo "own drawing: ok"
