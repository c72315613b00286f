"""Fails unless every workbook of one folder shows what the workbook of the same name in another
folder shows: the shared strings byte for byte (the drawing's name and the clock aside), and every
cell of every sheet the same kind, the same value (numbers exactly), the same formula and the same
number format. A figure that shows 33.11 in one must not show 33.11000 in the other.

    python3 booktexts.py NEAR FAR      (the folders also name the drawings: NEAR.dwg, FAR.dwg)
"""
import glob
import os
import re
import sys
import zipfile
from xml.etree import ElementTree as ET

M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
CLOCK = re.compile(rb"\b\d\d:\d\d(:\d\d)?\b|\b\d{4}-\d\d-\d\d\b|\b\d\d\.\d\d\.\d{4}\b")


def book(path, name):
    """(shared strings, {(sheet part, cell): (type, value, formula, number format)})."""
    z = zipfile.ZipFile(path)
    parts = z.namelist()
    shared = z.read("xl/sharedStrings.xml") if "xl/sharedStrings.xml" in parts else b""
    shared = CLOCK.sub(b"CLOCK", re.sub(rb"[^<>]*\b" + re.escape(name.encode()) + rb"\.dwg", b"DRAWING", shared))
    styles = ET.fromstring(z.read("xl/styles.xml"))
    codes = {f.get("numFmtId"): f.get("formatCode") for f in styles.iter(M + "numFmt")}
    formats = [codes.get(x.get("numFmtId"), x.get("numFmtId")) for x in styles.find(M + "cellXfs")]
    cells = {}
    for part in sorted(n for n in parts if re.match(r"xl/worksheets/sheet\d+\.xml$", n)):
        for c in ET.fromstring(z.read(part)).iter(M + "c"):
            v, f = c.find(M + "v"), c.find(M + "f")
            kind = c.get("t")
            value = None if v is None else v.text if kind in ("s", "str", "b", "e") else float(v.text)
            cells[(part, c.get("r"))] = (kind, value, None if f is None else f.text, formats[int(c.get("s", "0"))])
    return shared, cells


def main(near, far):
    bad = []
    books = sorted(glob.glob(os.path.join(near, "*.xlsx")))
    if not books:
        bad.append("no workbook in " + near)
    for a in books:
        b = os.path.join(far, os.path.basename(a))
        if not os.path.exists(b):
            bad.append("missing " + b)
            continue
        (sa, ca), (sb, cb) = book(a, os.path.basename(near)), book(b, os.path.basename(far))
        if sa != sb:
            diff = ["%r / %r" % (x, y) for x, y in zip(sa.split(b"</si>"), sb.split(b"</si>")) if x != y]
            bad.append("%s: the shared strings differ: %s" % (os.path.basename(b), "; ".join(diff[:5]) or "in count"))
        for key in sorted(set(ca) | set(cb)):
            if ca.get(key) != cb.get(key):
                bad.append("%s %s!%s: %s, not %s" % (os.path.basename(b), key[0], key[1], cb.get(key), ca.get(key)))
    print("\n".join(bad[:40]), file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
