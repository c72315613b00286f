"""Cells of a written workbook, read straight from its .xlsx, for the end-to-end checks."""
import re
import zipfile
from xml.etree import ElementTree as ET

M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"


def sheet_cells(path, name):
    """{(column, row): value} of the sheet called `name`: shared texts as str, numbers as float."""
    book = zipfile.ZipFile(path)
    shared = ["".join(t.text or "" for t in si.iter(M + "t"))
              for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall(M + "si")]
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))}
    sheet = next(s for s in ET.fromstring(book.read("xl/workbook.xml")).iter(M + "sheet") if s.get("name") == name)
    target = rels[sheet.get(R + "id")]
    cells = {}
    for c in ET.fromstring(book.read("xl/" + target.lstrip("/").replace("xl/", "", 1))).iter(M + "c"):
        v = c.find(M + "v")
        if v is None:
            continue
        col, row = re.match(r"([A-Z]+)(\d+)", c.get("r")).groups()
        cells[(col, int(row))] = shared[int(v.text)] if c.get("t") == "s" else float(v.text)
    return cells


def sheet_sums(cells):
    """{ply: (area, volume)} of a "Wände" sheet's sum rows ("Summe Blatt"), each named after the
    style's ply in column E ("1. Mauer" → "Mauer"), the figures from columns N and P."""
    sums = {}
    for r in sorted({r for (_, r) in cells}):
        if str(cells.get(("A", r), "")) == "Summe Blatt" and cells.get(("E", r)):
            sums[str(cells[("E", r)]).split(". ", 1)[-1]] = (cells.get(("N", r)), cells.get(("P", r)))
    return sums


def shown(figure, decimals=2):
    """A hand quantity (an area, a volume, a measured length) as a number cell of `decimals`
    decimals holds it: rounded half away from zero to those decimals, whatever decimals of its own
    it has (8.652 at two holds 8.65), as the building-part XML and the bills state it. A
    dimension's cell (a thickness, a height) holds its figure as drawn (0.365 at two decimals)."""
    from decimal import Decimal, ROUND_HALF_UP
    return float(Decimal(repr(figure)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))


def opening_volume_misses(cells, ply, expected):
    """What the "Wände" sheet's cells lack of `expected`, (the ply's length, the volume its opening
    takes) pairs: the ply's row "Bauteilfläche" of that length, the opening's row under it and the
    volume in its column P, as lines to print (empty when all are there)."""
    def near(value, want, rel):
        want = shown(want)
        return isinstance(value, float) and abs(value - want) <= rel * abs(want) + 1e-9
    rows = sorted({r for (_, r) in cells})
    bad = []
    for length, volume in expected:
        row = next((r for r in rows if cells.get(("H", r)) == "Bauteilfläche" and cells.get(("E", r)) == ply
                    and near(cells.get(("L", r)), length, 1e-5)), None)
        if row is None:
            bad.append("no row of the ply %s %.6f long" % (ply, length))
            continue
        if not str(cells.get(("H", row + 1), "")).startswith("Öffnung") or cells.get(("E", row + 1)) != ply:
            bad.append("row %d is not the opening of the ply %s %.6f long" % (row + 1, ply, length))
            continue
        if not near(cells.get(("P", row + 1)), volume, 1e-4):
            bad.append("P%d is %r, not %.6f" % (row + 1, cells.get(("P", row + 1)), volume))
    return bad


def corner_leg_misses(cells, legs, height=None):
    """What the "Wände" sheet's cells lack of `legs`, (window style, leg length, its wall's length,
    the leg's face area, its volume) rows at three decimals: one row "Fenster1_<style>" of that leg
    (and of that height in column M, where given) under a row "Bauteilfläche" of the wall's length,
    deducting the area in N and the volume in P. Gives the lines to print and, for each leg found,
    the row of its wall, keyed (style, leg)."""
    def near(value, want):
        return isinstance(value, float) and abs(value - round(want, 3)) <= 1e-9
    rows = sorted({r for (_, r) in cells})
    bad, walls = [], {}
    for style, leg, length, area, volume in legs:
        found = [r for r in rows if cells.get(("H", r)) == "Fenster1_" + style and cells.get(("L", r)) == leg
                 and (height is None or cells.get(("M", r)) == height)]
        if len(found) != 1:
            bad.append("%d rows of %s's leg %.2f" % (len(found), style, leg))
            continue
        r = found[0]
        wall = max(w for w in rows if w < r and cells.get(("H", w)) == "Bauteilfläche")
        walls[(style, leg)] = wall
        if cells.get(("L", wall)) != length:
            bad.append("%s's leg %.2f is not below a wall %.2f long: %r" % (style, leg, length, cells.get(("L", wall))))
        if not near(cells.get(("N", r)), -area):
            bad.append("%s's leg %.2f deducts %r m2, not %.6f" % (style, leg, cells.get(("N", r)), -area))
        if not near(cells.get(("P", r)), -volume):
            bad.append("%s's leg %.2f deducts %r m3, not %.6f" % (style, leg, cells.get(("P", r)), -volume))
    return bad, walls
