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
