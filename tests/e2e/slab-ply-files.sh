#!/usr/bin/env bash
# End to end: a slab's ply states one figure in every file the user's commands write: the
# building-part workbook (sheet "Decken"), the building-part XML and the bill in GAEB 2000 and GAEB
# DA XML. Each file rounds every part it prints (the ply's body, each hole it loses) to its
# decimals, half away from zero, and states the ply as the sum of those printed parts: the
# workbook and the XML to the drawing's decimals (two, then the same drawing set to three on the
# calculation options sheet), the bills to three (their format's). The slabs' holes are cut by the
# scene's hole lines; each slab is drawn alone, off the origin, of the style D: Estrich 0.05 over
# Beton 0.15. Their figures by hand (a ply's surface is the outline's area less the hole's, its
# volume that times the ply's thickness):
#   S1 on the ground floor (z 0): the rectangle 7.00 x 5.00081234 from (30, 10), 35.00568638, less
#      the hole 1.50 x 2.00151234 from (31, 11), 3.00226851 (net 32.00341787).
#      surface 35.01 - 3.00 = 32.01 (the net alone: 32.00), 35.006 - 3.002 = 32.004 (alone
#              32.003), both plies;
#      Estrich 1.750284 - 0.150113 m3: 1.75 - 0.15 = 1.60, 1.750 - 0.150 = 1.600;
#      Beton   5.250853 - 0.450340 m3: 5.25 - 0.45 = 4.80, 5.251 - 0.450 = 4.801.
#   S2 upstairs (storey 3.0, the slab at z 3): the rectangle 8 x 6 from (-20, 40) whose north side
#      bulges out by 0.5 (chord 8, rise 2: radius (16 + 4) / 4 = 5, angle 4 atan 0.5, and as
#      tan(angle / 2) = 4/3, sin(angle) = 24/25: the segment 12.5 (4 atan 0.5 - 0.96) =
#      11.182380), 59.182380, less the round hole of radius 1.004 about (-16, 42) cut by an
#      archole line, pi 1.004^2 = 3.166776 (on the arc, not on its chords; net 56.015605):
#      surface 59.18 - 3.17 = 56.01 (alone 56.02), 59.182 - 3.167 = 56.015 (alone 56.016);
#      Estrich 2.959119 - 0.158339 m3: 2.96 - 0.16 = 2.80, 2.959 - 0.158 = 2.801;
#      Beton   8.877357 - 0.475016 m3: 8.88 - 0.48 = 8.40, 8.877 - 0.475 = 8.402.
#   S4 on the ground floor, parts of only a few decimals more than the drawing's, which every file
#      rounds all the same (the workbook once held them as they are and stated 35.0056 - 3.00225 =
#      32.00335): the rectangle 7 x 5.0008 from (30, 10), 35.0056, less the hole 1.5 x 2.0015 from
#      (31, 11), 3.00225:
#      surface 35.01 - 3.00 = 32.01, 35.006 - 3.002 = 32.004;
#      Estrich 1.75028 - 0.1501125 m3: 1.75 - 0.15 = 1.60, 1.750 - 0.150 = 1.600;
#      Beton   5.25084 - 0.4503375 m3: 5.25 - 0.45 = 4.80, 5.251 - 0.450 = 4.801.
#   S5 upstairs (storey 3.0), the rectangle 8.0004 x 6 from (-20, 40), 48.0024, less the hole 1.5 x
#      2.0015 from (-19, 41), 3.00225 (net 44.99985; held as they are: 45.00015 at two decimals
#      and at three):
#      surface 48.00 - 3.00 = 45.00, 48.002 - 3.002 = 45.000;
#      Estrich 2.40012 - 0.1501125 m3: 2.40 - 0.15 = 2.25, 2.400 - 0.150 = 2.250;
#      Beton   7.20036 - 0.4503375 m3: 7.20 - 0.45 = 6.75, 7.200 - 0.450 = 6.750.
#   R1 a roof slab of the style R (Ziegel 0.05 over Sparren 0.15), pitched 30 degrees about the
#      x axis through z 3, its outline and hole those of S1 moved by (-20, 10) in its own plane
#      (the hole line's corners lie in that plane too): every figure S1's, its outer and inner
#      faces as its surface (sheet "Dachplatten").
#   R2, R3 roof slabs of the style R pitched 30 degrees (through z 3) and 45 degrees (through
#      z 0), each 8 x 6 in its own plane (R2 from (40, 10), R3 from (-30, -20)), 48, less two
#      round holes cut by archole lines, measured on their arcs in the slab's sloped plane, so
#      the pitch changes none of these figures: a disc of radius 1.004 about (3, 3) from the
#      corner, pi 1.004^2 = 3.166776 (on its chords about 3.16), and a half disc of radius 1
#      about (6, 3) from the corner, its arc through (7, 3), pi / 2 = 1.570796. Each hole's
#      volume is its area times the ply's thickness, as the slab's own body is measured:
#      surface 48.00 - 3.17 - 1.57 = 43.26, 48.000 - 3.167 - 1.571 = 43.262, both plies and
#              both faces;
#      Ziegel  2.4 - 0.158339 - 0.078540 m3: 2.40 - 0.16 - 0.08 = 2.16, 2.400 - 0.158 - 0.079 = 2.163;
#      Sparren 7.2 - 0.475016 - 0.235619 m3: 7.20 - 0.48 - 0.24 = 6.48, 7.200 - 0.475 - 0.236 = 6.489.
#      Each hole's bill positions state its rim on the arc too: the disc 2 pi 1.004 = 6.308318, the
#      half disc pi + 2 = 5.141593; their sides that times the ply's thickness: Ziegel 0.315416
#      and 0.257080, Sparren 0.946248 and 0.771239.
# A hole's rim is an edge of the slab: a ply's rim (Umfang) is its outline's and its holes' added,
# its side area (Seitenfläche) each of them times the ply's thickness, in every file. The
# workbook, the XML and the bills each add their parts as printed: a rim to the drawing's length
# decimals, a side to its area decimals (the bills to three). The drawing set to three decimals
# for its areas and volumes keeps its lengths at two, so its rims are those of two decimals there;
# with its lengths set to three too ("-3l") all four files state the bills' rims:
#   S1 24.00162468 + 7.00302468 = 31.004649: 24.00 + 7.00 = 31.00, 24.002 + 7.003 = 31.005; sides
#      Estrich 1.200081 + 0.350151 = 1.550232: 1.20 + 0.35 = 1.55, 1.200 + 0.350 = 1.550; Beton
#      3.600244 + 1.050454 = 4.650698: 3.60 + 1.05 = 4.65, 3.600 + 1.050 = 4.650.
#   S2 8 + 6 + 6 + the arc 5 (4 atan 0.5) = 29.272952, and 6.308318: 29.27 + 6.31 = 35.58,
#      29.273 + 6.308 = 35.581; Estrich 1.463648 + 0.315416: 1.46 + 0.32 = 1.78, 1.464 + 0.315 =
#      1.779; Beton 4.390943 + 0.946248: 4.39 + 0.95 = 5.34, 4.391 + 0.946 = 5.337.
#   S4 2 (7 + 5.0008) = 24.0016 and 2 (1.5 + 2.0015) = 7.003: 24.00 + 7.00 = 31.00, 24.002 +
#      7.003 = 31.005; Estrich 1.20008 + 0.35015: 1.20 + 0.35 = 1.55, 1.200 + 0.350 = 1.550; Beton
#      3.60024 + 1.05045: 3.60 + 1.05 = 4.65, 3.600 + 1.050 = 4.650.
#   S5 2 (8.0004 + 6) = 28.0008 and 7.003: 28.00 + 7.00 = 35.00, 28.001 + 7.003 = 35.004; Estrich
#      1.40004 + 0.35015: 1.40 + 0.35 = 1.75, 1.400 + 0.350 = 1.750; Beton 4.20012 + 1.05045: 4.20 +
#      1.05 = 5.25, 4.200 + 1.050 = 5.250.
#   R2, R3 2 (8 + 6) = 28, 6.308318 and 5.141593, 39.449911: 28.00 + 6.31 + 5.14 = 39.45, 28.000 +
#      6.308 + 5.142 = 39.450; Ziegel 1.4 + 0.315416 + 0.257080 = 1.972496: 1.40 + 0.32 + 0.26 =
#      1.98, 1.400 + 0.315 + 0.257 = 1.972; Sparren 4.2 + 0.946248 + 0.771239 = 5.917487: 4.20 +
#      0.95 + 0.77 = 5.92, 4.200 + 0.946 + 0.771 = 5.917.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb"
HEAD="units metres
material A
material B
slabstyle D Estrich=A:0.05 Beton=B:0.15
roofslabstyle R Ziegel=A:0.05 Sparren=B:0.15"
declare -A SCENES=(
  [S1]="slab 0 0.2  30 10  37 10  37 15.00081234  30 15.00081234
hole 31 11  32.5 11  32.5 13.00151234  31 13.00151234"
  [S2]="storey 3.0
arcslab 3 0.2  -20 40 0  -12 40 0  -12 46 0.5  -20 46 0
archole -17.004 42 1  -14.996 42 1"
  [S4]="slab 0 0.2  30 10  37 10  37 15.0008  30 15.0008
hole 31 11  32.5 11  32.5 13.0015  31 13.0015"
  [S5]="storey 3.0
slab 3 0.2  -20 40  -11.9996 40  -11.9996 46  -20 46
hole -19 41  -17.5 41  -17.5 43.0015  -19 43.0015"
  [R1]="arcroofslab 3 0.2 30  10 20 0  17 20 0  17 25.00081234 0  10 25.00081234 0
hole 11 21  12.5 21  12.5 23.00151234  11 23.00151234"
  [R2]="arcroofslab 3 0.2 30  40 10 0  48 10 0  48 16 0  40 16 0
archole 41.996 13 1  44.004 13 1
archole 46 12 1  46 14 0"
  [R3]="arcroofslab 0 0.2 45  -30 -20 0  -22 -20 0  -22 -14 0  -30 -14 0
archole -28.004 -17 1  -25.996 -17 1
archole -24 -18 1  -24 -16 0"
)
# slab: ply -> (surface, volume) to two decimals, then to three
EXPECTED='{
  "S1": {"Estrich": [32.01, 1.60, "32.004", "1.600"], "Beton": [32.01, 4.80, "32.004", "4.801"]},
  "S2": {"Estrich": [56.01, 2.80, "56.015", "2.801"], "Beton": [56.01, 8.40, "56.015", "8.402"]},
  "S4": {"Estrich": [32.01, 1.60, "32.004", "1.600"], "Beton": [32.01, 4.80, "32.004", "4.801"]},
  "S5": {"Estrich": [45.00, 2.25, "45.000", "2.250"], "Beton": [45.00, 6.75, "45.000", "6.750"]},
  "R1": {"Ziegel": [32.01, 1.60, "32.004", "1.600"], "Sparren": [32.01, 4.80, "32.004", "4.801"]},
  "R2": {"Ziegel": [43.26, 2.16, "43.262", "2.163"], "Sparren": [43.26, 6.48, "43.262", "6.489"]},
  "R3": {"Ziegel": [43.26, 2.16, "43.262", "2.163"], "Sparren": [43.26, 6.48, "43.262", "6.489"]}}'
# slab: ply -> (rim, side area) to two decimals, then to three
EDGES='{
  "S1": {"Estrich": [31.00, 1.55, "31.005", "1.550"], "Beton": [31.00, 4.65, "31.005", "4.650"]},
  "S2": {"Estrich": [35.58, 1.78, "35.581", "1.779"], "Beton": [35.58, 5.34, "35.581", "5.337"]},
  "S4": {"Estrich": [31.00, 1.55, "31.005", "1.550"], "Beton": [31.00, 4.65, "31.005", "4.650"]},
  "S5": {"Estrich": [35.00, 1.75, "35.004", "1.750"], "Beton": [35.00, 5.25, "35.004", "5.250"]},
  "R2": {"Ziegel": [39.45, 1.98, "39.450", "1.972"], "Sparren": [39.45, 5.92, "39.450", "5.917"]},
  "R3": {"Ziegel": [39.45, 1.98, "39.450", "1.972"], "Sparren": [39.45, 5.92, "39.450", "5.917"]}}'
# files NAME: the workbook of C:\road\NAME.dwg, made by the take-off's workbook output, saved as
# NAME.xlsx, and its XML C:\out\NAME_btm.xml, written by the take-off sheet's output "XML-Ausgabe"
# on a copy of the drawing. The standard range measures no slab figure; the workbook command
# switches every column of it on (as a user does on the range's sheet), and the XML is written
# after it in the same session.
files() { bp_files "$1" all; }
for key in S1 S2 S4 S5 R1 R2 R3; do
  printf '%s\n%s\n' "$HEAD" "${SCENES[$key]}" > "$WORK/$key.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$key.scene" "$WORK/c/road/$key.dwg" > /dev/null || fail "$key: the drawing was not built"
  files "$key"
  three_decimals "$key"
  files "$key-3"
  three_decimals "$key" lengths
  files "$key-3l"
  bp_bills "$key" Decken
done
# A hole whose corners lie inside the slab but whose arc crosses its edge (a disc of radius 0.5
# about (3.6, 1.5) in a slab 4 wide): the scene tool ends with status 1, naming the line and the
# fault, and writes no drawing.
printf '%s\n%s\n%s\n' "$HEAD" "slab 0 0.2  0 0  4 0  4 3  0 3" "archole 3.6 1 1  3.6 2 1" > "$WORK/bad.scene"
set +e
"$PRODUCT/Bin/kvmksample" "$WORK/bad.scene" "$WORK/c/road/bad.dwg" > /dev/null 2> "$WORK/bad.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "a hole across the slab's edge: status $status, not 1"
grep -q "bad.scene: line 7: archole: the hole does not lie within the slab's outline" "$WORK/bad.err" \
  || fail "a hole across the slab's edge: $(cat "$WORK/bad.err")"
[ ! -e "$WORK/c/road/bad.dwg" ] || fail "a hole across the slab's edge: a drawing was written"
python3 - "$WORK" "$EXPECTED" "$EDGES" <<'PY' || fail "a slab's ply does not state one figure in every file"
import json
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal as D
import xlsxcells
from gaebsums import ply_sums, read_bill
work, expected, edges = sys.argv[1], json.loads(sys.argv[2]), json.loads(sys.argv[3])
bad = []
# Each ply's rim and side area with its holes'.
for key, plies in edges.items():
    roof = key.startswith("R")
    sheet, plyCol, partCol, cols = ("Dachplatten", "I", "L", ("U", "T")) if roof else ("Decken", "E", "H", ("Q", "P"))
    # The drawing's lengths and areas to two decimals; its areas to three; both to three.
    for name, pick in ((key, lambda f: (f[0], f[1])), (key + "-3", lambda f: (f[0], float(f[3]))),
                       (key + "-3l", lambda f: (float(f[2]), float(f[3])))):
        cells = xlsxcells.sheet_cells("%s/%s.xlsx" % (work, name), sheet)
        rows = sorted({r for (_, r) in cells})
        book = {str(cells[(plyCol, r)]).split(". ", 1)[-1]: tuple(cells.get((c, r)) for c in cols)
                for r in rows if cells.get(("A", r)) == "Summe Blatt" and cells.get((plyCol, r))}
        xml = [(float(p.get("Circumference")), float(p.get("SideArea")))
               for s in ET.parse("%s/c/out/%s_btm.xml" % (work, name)).getroot().iter("RoofSlab" if roof else "Slab")
               for p in s.iter("Ply")]
        for n, (ply, figures) in enumerate(plies.items()):
            want = pick(figures)
            # Each part's cell holds its figure as rounded (so the reader's own sum is the sum
            # row's), and the rows add up to the sum row.
            added = [0.0, 0.0]
            for r in rows:
                if str(cells.get((plyCol, r), "")).endswith(". " + ply) and cells.get((partCol, r)):
                    for k, (col, places) in enumerate(zip(cols, (3 if name.endswith("l") else 2,
                                                                 2 if name == key else 3))):
                        v = cells.get((col, r))
                        if isinstance(v, float):
                            if round(v, places) != v:
                                bad.append("%s %s: %s%d holds %r, more than %d decimals" % (name, ply, col, r, v,
                                                                                           places))
                            added[k] += v
            if book.get(ply) is None or tuple(round(a, 9) for a in added) != book[ply]:
                bad.append("%s %s: the workbook's rim and side %r, its rows add up to %r" % (name, ply, book.get(ply),
                                                                                            added))
            if book.get(ply) != want:
                bad.append("%s %s: the workbook's rim and side %r, not %r" % (name, ply, book.get(ply), want))
            if n >= len(xml) or xml[n] != want:
                bad.append("%s %s: the XML's rim and side %r, not %r" % (name, ply, xml[n] if n < len(xml) else None,
                                                                        want))
    bills = {ext: ply_sums(read_bill("%s/c/out/Gaeb/%s_btm.%s" % (work, key, ext))) for ext in ("p81", "x81")}
    for ply, (_, _, billRim, billSide) in plies.items():
        for ext, found in bills.items():
            got = found.get(ply, {})
            if (got.get("Umfang"), got.get("Seitenfläche")) != (D(billRim), D(billSide)):
                bad.append("%s %s: the %s bill's rim and side %r, not %s m %s m2" % (
                    key, ply, ext, (got.get("Umfang"), got.get("Seitenfläche")), billRim, billSide))
for key, plies in expected.items():
    roof = key.startswith("R")
    # The sheet, its ply, part, surface and volume columns, the faces a roof slab adds, the tag.
    sheet, plyCol, partCol, cols = ("Dachplatten", "I", "L", "PS") if roof else ("Decken", "E", "H", "LN")
    tag = "RoofSlab" if roof else "Slab"
    for name, places in ((key, 2), (key + "-3", 3), (key + "-3l", 3)):
        # The workbook: the sheet's sum row of each ply ("Summe Blatt", the ply after the style's
        # name, "D 1. Estrich"), and the ply's rows as they stand added up.
        cells = xlsxcells.sheet_cells("%s/%s.xlsx" % (work, name), sheet)
        rows = sorted({r for (_, r) in cells})
        sums = {str(cells[(plyCol, r)]).split(". ", 1)[-1]: tuple(cells.get((c, r)) for c in cols)
                for r in rows if cells.get(("A", r)) == "Summe Blatt" and cells.get((plyCol, r))}
        faces = {str(cells[(plyCol, r)]).split(". ", 1)[-1]: (cells.get(("Q", r)), cells.get(("R", r)))
                 for r in rows if roof and cells.get(("A", r)) == "Summe Blatt" and cells.get((plyCol, r))}
        slabs = list(ET.parse("%s/c/out/%s_btm.xml" % (work, name)).getroot().iter(tag))
        xml = [(float(p.get("Surface")), float(p.get("Volume"))) for s in slabs for p in s.iter("Ply")]
        xmlFaces = [(float(p.get("ExteriorSurface")), float(p.get("InteriorSurface")))
                    for s in slabs for p in s.iter("Ply")] if roof else []
        for n, (ply, (area, volume, area3, volume3)) in enumerate(plies.items()):
            figures = (area, volume) if places == 2 else (float(area3), float(volume3))
            added = [0.0, 0.0]
            for r in rows:
                if str(cells.get((plyCol, r), "")).endswith(". " + ply) and cells.get((partCol, r)):
                    for k, col in enumerate(cols):
                        v = cells.get((col, r))
                        if isinstance(v, float) and round(v, places) != v:
                            bad.append("%s %s: %s%d holds %r, more than %d decimals" % (name, ply, col, r, v, places))
                        added[k] += v if isinstance(v, float) else 0.0
            if sums.get(ply) is None or tuple(round(a, 9) for a in added) != sums[ply]:
                bad.append("%s %s: the workbook's sum %r, its rows add up to %r" % (name, ply, sums.get(ply), added))
            if sums.get(ply) != figures:
                bad.append("%s %s: the workbook states %r, not %r" % (name, ply, sums.get(ply), figures))
            if n >= len(xml) or xml[n] != figures:
                bad.append("%s %s: the XML states %r, not %r" % (name, ply, xml[n] if n < len(xml) else None, figures))
            if roof and (faces.get(ply) != (figures[0],) * 2 or n >= len(xmlFaces) or xmlFaces[n] != (figures[0],) * 2):
                bad.append("%s %s: the faces %r (workbook), %r (XML), not %r" % (
                    name, ply, faces.get(ply), xmlFaces[n] if n < len(xmlFaces) else None, figures[0]))
    # The bills, whatever the drawing's decimals: three.
    bills = {ext: ply_sums(read_bill("%s/c/out/Gaeb/%s_btm.%s" % (work, key, ext))) for ext in ("p81", "x81")}
    for ply, (_, _, area3, volume3) in plies.items():
        for ext, found in bills.items():
            got = found.get(ply, {})
            want = (D(area3), D(volume3)) + ((D(area3),) * 2 if roof else ())
            if (got.get("Oberfläche"), got.get("Volumen")) + ((got.get("Außenfläche"), got.get("Innenfläche"))
                                                              if roof else ()) != want:
                bad.append("%s %s: the %s bill states %r, not %s m2 %s m3" % (key, ply, ext, got, area3, volume3))
# The round holes of R2 and R3, as each bill's hole positions state them: (rim, side area).
RIMS = {"Ziegel": [("6.308", "0.315"), ("5.142", "0.257")], "Sparren": [("6.308", "0.946"), ("5.142", "0.771")]}
def sections(section):
    yield section
    for child in section.children:
        yield from sections(child)
for key in ("R2", "R3"):
    for ext in ("p81", "x81"):
        plies = {s.caption: s for s in sections(read_bill("%s/c/out/Gaeb/%s_btm.%s" % (work, key, ext)))}
        for ply, holes in RIMS.items():
            found = [dict(h.items) for h in (plies[ply].children if ply in plies else [])
                     if h.caption.startswith("Aussparung")]
            got = [(str(f.get("Umfang")), str(f.get("Seitenfläche"))) for f in found]
            if got != holes:
                bad.append("%s %s: the %s bill's holes state %r, not %r" % (key, ply, ext, got, holes))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "slab and roof slab plies with holes: each states one figure in the workbook, the XML and both bills"
