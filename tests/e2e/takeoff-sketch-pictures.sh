#!/usr/bin/env bash
# End to end: the building-part workbook of a house off the origin with two window styles and
# one door holds the elements' sketches as pictures of the written .xlsx, one per element row in
# the row of its element. The house: walls 0.3 thick, 2.5 high on the centre lines (20, 10)-(28, 16);
# window "Fa" 1.20 x 1.40 in the south wall, window "Fb" 0.80 x 1.00 in the east wall, door "Tb"
# 1.00 x 2.00 in the north wall. Figures by hand:
#   each sketch is drawn 128 x 128 pixels; the workbook keeps it at its own size:
#     128 px x 9525 EMU/px = 1219200 EMU each way (96 pt at 12700 EMU/pt)
#   "Fenster": one row per style, each followed by its style total: Fa in row 10, Fb in row 12,
#     so two pictures, anchored (0-based) in rows 9 and 11 of column C (the sketch column, 2)
#   "Türen": Tb in row 10: one picture in row 9, column 2
#   3 pictures in xl/media; the two windows of different sizes give two different pictures
#   each picture is its element's elevation (frame 0.10 deep) filling a square of the side of its
#   box diagonal w, s = 128 / w px per m about the centre 64; the frame's outer edges at
#   64 -+ width/2 s across and 64 -+ height/2 s up, the dark pixels' first and last column and row
#   the pixels those edges fall in:
#     Fa 1.20 x 1.40: w = sqrt(1.44 + 0.01 + 1.96) = 1.8466, s = 69.316: 64 -+ 41.59 = 22.41 / 105.59,
#        64 -+ 48.52 = 15.48 / 112.52: columns 22..105, rows 15..112
#     Fb 0.80 x 1.00: w = sqrt(0.64 + 0.01 + 1.00) = 1.2845, s = 99.648: 64 -+ 39.86 = 24.14 / 103.86,
#        64 -+ 49.82 = 14.18 / 113.82: columns 24..103, rows 14..113
#     Tb 1.00 x 2.00: w = sqrt(1.00 + 0.01 + 4.00) = 2.2383, s = 57.186: 64 -+ 28.59 = 35.41 / 92.59,
#        64 -+ 57.19 = 6.81 / 121.19: columns 35..92, rows 6..121
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/house.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 10 28 10 0.3 2.5
wall 28 10 28 16 0.3 2.5
wall 28 16 20 16 0.3 2.5
wall 20 16 20 10 0.3 2.5
windowstyle Fa
window 1 1.0 0.9 1.2 1.4
windowstyle Fb
window 2 2.0 0.9 0.8 1.0
doorstyle Tb
door 3 3.0 0.0 1.0 2.0
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/house.scene" "$WORK/c/road/house.dwg" > /dev/null || fail "the house was not built"
bp_workbook house
PYTHONPATH="$HERE" python3 - "$book" <<'PY' || fail "the workbook's pictures are not the sketches of its element rows"
import struct
import sys
import zipfile
import zlib
from xml.etree import ElementTree as ET

from xlsxcells import sheet_cells



def dark_box(png):
    """(first column, last column, first row, last row) of a PNG's pixels darker than 100."""
    width, height, depth, kind = struct.unpack(">IIBB", png[16:26])
    assert depth == 8 and kind in (2, 6), "an 8-bit RGB(A) picture"
    n = 4 if kind == 6 else 3
    at, data = 8, b""
    while at < len(png):
        length, tag = struct.unpack(">I4s", png[at:at + 8])
        if tag == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride, prev, dark = zlib.decompress(data), width * n + 1, bytearray(width * n), []
    for y in range(height):
        f, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(line)):
            a, b, c = (line[i - n] if i >= n else 0), prev[i], (prev[i - n] if i >= n else 0)
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        dark += [(x, y) for x in range(width) if line[n * x] < 100]
        prev = line
    if not dark:
        return None
    return (min(x for x, _ in dark), max(x for x, _ in dark), min(y for _, y in dark), max(y for _, y in dark))


X = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
P = "{http://schemas.openxmlformats.org/package/2006/relationships}"
RID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
path = sys.argv[1]
book = zipfile.ZipFile(path)
errors = []
media = sorted(n for n in book.namelist() if n.startswith("xl/media/"))
if len(media) != 3:
    errors.append(f"{len(media)} pictures in xl/media, not 3: {media}")


def target(part, rid):
    rels = f"{part.rsplit('/', 1)[0]}/_rels/{part.rsplit('/', 1)[1]}.rels"
    for r in ET.fromstring(book.read(rels)).iter(P + "Relationship"):
        if r.get("Id") == rid:
            base = part.rsplit("/", 1)[0]
            t = r.get("Target")
            while t.startswith("../"):
                t, base = t[3:], base.rsplit("/", 1)[0]
            return base + "/" + t
    raise KeyError(rid)


M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
wb_rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))}
sheets = {s.get("name"): "xl/" + wb_rels[s.get(RID + "id")].replace("/xl/", "", 1).lstrip("/")
          for s in ET.fromstring(book.read("xl/workbook.xml")).iter(M + "sheet")}
pictures = {}
boxes = {"Fa": (22, 105, 15, 112), "Fb": (24, 103, 14, 113), "Tb": (35, 92, 6, 121)}
for name, (style_rows, styles) in {"Fenster": ([10, 12], ["Fa", "Fb"]), "Türen": ([10], ["Tb"])}.items():
    cells = sheet_cells(path, name)
    for row, style in zip(style_rows, styles):
        if cells.get(("B", row)) != style:
            errors.append(f"{name}!B{row} is {cells.get(('B', row))!r}, not {style!r}")
    if any(".bmp" in str(v) for v in cells.values()):
        errors.append(f"{name} holds a sketch's file name in a cell")
    drawing = next(d for d in ET.fromstring(book.read(sheets[name])).iter(M + "drawing"))
    part = target(sheets[name], drawing.get(RID + "id"))
    anchors = list(ET.fromstring(book.read(part)))
    found = sorted((int(a.find(f"{X}from/{X}row").text), int(a.find(f"{X}from/{X}col").text)) for a in anchors)
    wanted = [(r - 1, 2) for r in style_rows]
    if found != wanted:
        errors.append(f"{name}: pictures anchored at (row, column) {found}, not {wanted}")
    anchors.sort(key=lambda a: int(a.find(f"{X}from/{X}row").text))
    for style, a in zip(styles, anchors):
        ext = a.find(f".//{A}ext")
        if (ext.get("cx"), ext.get("cy")) != ("1219200", "1219200"):
            errors.append(f"{name}: a picture of {ext.get('cx')} x {ext.get('cy')} EMU, not 1219200 x 1219200")
        image = target(part, a.find(f".//{A}blip").get(RID + "embed"))
        png = book.read(image)
        size = struct.unpack(">II", png[16:24]) if png[:8] == b"\x89PNG\r\n\x1a\n" else None
        if size != (128, 128):
            errors.append(f"{name}: {image} is {size} pixels, not the sketch's 128 x 128")
        elif dark_box(png) != boxes[style]:
            errors.append(f"{name}: the picture of {style} has its dark pixels in columns and rows "
                          f"{dark_box(png)}, not {boxes[style]}")
        pictures.setdefault(name, []).append(png)
if len(pictures.get("Fenster", [])) == 2 and pictures["Fenster"][0] == pictures["Fenster"][1]:
    errors.append("the two window styles of different sizes show the same picture")
for e in errors:
    print(e, file=sys.stderr)
sys.exit(1 if errors else 0)
PY
# The sketches handed to the sheets (written into the folder the host runs in, the work folder)
# are removed once placed.
[ -z "$(find "$WORK" -name '*.bmp' 2> /dev/null)" ] || fail "sketch files were left behind"
echo "take-off sketch pictures: ok"
