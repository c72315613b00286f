"""Prints spreadsheet forms to PDF, headless, and checks the printed pages.

printpdf.py OUTDIR FORM.xlsx:PAGES...: converts every FORM to PDF in OUTDIR with the office
suite's headless converter (soffice --headless --convert-to pdf, its own profile in OUTDIR) and
reads the pages back with poppler (pdfinfo, pdftotext -layout). For each form:
  - it prints on PAGES pages, every page A4 (595 x 842 points, upright or across);
  - every page starts with the header of its sheet (the sheet is found by the text of its first
    row) and shows each text of that header whole: the rows the sheet repeats on every page, as
    many as its print area holds. A text the printout cuts at a neighbouring cell, or a column
    printed on a page of its own, leaves a header text missing or cut on that page;
  - every column of the print area that holds a number below the header has a header text over
    it (in the header rows, in that column).
Ends 1 naming each fault.
"""
import os
import re
import subprocess
import sys

import openpyxl
from openpyxl.utils import column_index_from_string

A4 = (595.3, 841.9)


def print_area_columns(ws):
    area = str(ws.print_area or "")
    letters = re.findall(r"\$?([A-Z]+)\$?\d*", area.split("!")[-1])
    if len(letters) >= 2:
        return column_index_from_string(letters[0]), column_index_from_string(letters[-1])
    return 1, ws.max_column


def header_rows(ws):
    titles = str(ws.print_title_rows or "").replace("$", "")
    first, _, last = titles.partition(":")
    return (int(first), int(last or first)) if first else (1, 0)


def sheets_of(path):
    """Per sheet: its first row's text, its header texts, the number columns without a header."""
    out = []
    for ws in openpyxl.load_workbook(path):
        lo, hi = print_area_columns(ws)
        top, bottom = header_rows(ws)
        texts, headed = [], set()
        for row in ws.iter_rows(min_row=top, max_row=bottom, min_col=lo, max_col=hi):
            for c in row:
                if c.value not in (None, "") and str(c.value).strip():
                    texts.append(str(c.value).strip())
                    headed.add(c.column)
        bare = set()
        for row in ws.iter_rows(min_row=bottom + 1, min_col=lo, max_col=hi):
            for c in row:
                if isinstance(c.value, (int, float)) and not isinstance(c.value, bool) and c.column not in headed:
                    bare.add(c.column_letter)
        first = next((t for t in texts), "")
        out.append((ws.title, first, texts, sorted(bare)))
    return out


def pages_of(pdf):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", pdf], capture_output=True, text=True, check=True).stdout
    sizes = [tuple(float(v) for v in m.groups()) for m in re.finditer(r"^Page +\d+ size: +([0-9.]+) x ([0-9.]+)", info, re.M)]
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    pages = text.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    return sizes, pages


def whole(text, page):
    """Whether TEXT stands on the page as printed, its words in order on one line."""
    words = text.split()
    pattern = r"(?<!\S)" + r"\s".join(re.escape(w) for w in words) + r"(?!\S)"
    return any(re.search(pattern, line) for line in page.split("\n"))


def faults(outdir, forms):
    found = []
    profile = os.path.join(os.path.abspath(outdir), "profile")
    paths = [f.rsplit(":", 1)[0] for f in forms]
    run = subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "pdf",
                          "--outdir", outdir] + paths, capture_output=True, text=True)
    if run.returncode != 0:
        return ["the converter failed: %s" % run.stderr.strip()]
    for form in forms:
        path, _, want = form.rpartition(":")
        name = os.path.basename(path)
        pdf = os.path.join(outdir, os.path.splitext(name)[0] + ".pdf")
        if not os.path.exists(pdf):
            found.append("%s: not converted to PDF" % name)
            continue
        sizes, pages = pages_of(pdf)
        if len(sizes) != int(want) or len(pages) != int(want):
            found.append("%s: prints on %d page(s), not %s" % (name, len(sizes), want))
        for i, (w, h) in enumerate(sizes, 1):
            if abs(min(w, h) - A4[0]) > 1 or abs(max(w, h) - A4[1]) > 1:
                found.append("%s: page %d is %.1f x %.1f points, not A4" % (name, i, w, h))
        sheets = sheets_of(path)
        begun = [False] * len(sheets)
        for title, _, _, bare in sheets:
            if bare:
                found.append("%s: sheet %s has no header over the number column(s) %s" % (name, title, ", ".join(bare)))
        # The sheets print in their order, each on one page or more: a page belongs to the sheet
        # of the page before it or to a later one, by the first text of its header.
        at = 0
        for i, page in enumerate(pages, 1):
            lines = [l for l in page.split("\n") if l.strip()]
            top = lines[0].strip() if lines else ""
            starts = [k for k in range(at, len(sheets)) if sheets[k][1] and top.startswith(sheets[k][1])]
            if not starts:
                found.append("%s: page %d does not start with a sheet's header (\"%s\")" % (name, i, top))
                continue
            # Sheets of one header: a sheet already begun gives way to the next one.
            at = starts[1] if len(starts) > 1 and begun[starts[0]] else starts[0]
            begun[at] = True
            sheet = sheets[at]
            for text in sheet[2]:
                if not whole(text, page):
                    found.append("%s: page %d (%s) does not print \"%s\" whole" % (name, i, sheet[0], text))
    return found


def main(argv):
    found = faults(argv[1], argv[2:])
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
