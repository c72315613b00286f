"""Prints spreadsheet forms to PDF, headless, and checks the printed pages.

printpdf.py OUTDIR FORM.xlsx:PAGES...: converts every FORM to PDF in OUTDIR with the office
suite's headless converter (soffice --headless --convert-to pdf, its own profile in OUTDIR) and
reads the pages back with poppler (pdfinfo, pdftotext -layout). For each form:
  - it prints on PAGES pages, every page A4 (595 x 842 points, upright or across);
  - every page starts with the header of its sheet (the sheet is found by the text of its first
    row) and shows each text of that header whole: the rows the sheet repeats on every page, as
    many as its print area holds. A text the printout cuts at a neighbouring cell, or a column
    printed on a page of its own, leaves a header text missing or cut on that page. A header
    cell that wraps may print its text over several lines: its first line starts the page, and
    the text stands whole in the page's text read in reading order (pdftotext without -layout);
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
                    texts.append((str(c.value).strip(), bool(c.alignment.wrap_text)))
                    headed.add(c.column)
        bare = set()
        for row in ws.iter_rows(min_row=bottom + 1, min_col=lo, max_col=hi):
            for c in row:
                if isinstance(c.value, (int, float)) and not isinstance(c.value, bool) and c.column not in headed:
                    bare.add(c.column_letter)
        first = next((t for t in texts), ("", False))
        out.append((ws.title, first, texts, sorted(bare)))
    return out


def texts_of(pdf, *options):
    text = subprocess.run(["pdftotext", *options, pdf, "-"], capture_output=True, text=True, check=True).stdout
    pages = text.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    return pages


def pages_of(pdf):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", pdf], capture_output=True, text=True, check=True).stdout
    sizes = [tuple(float(v) for v in m.groups()) for m in re.finditer(r"^Page +\d+ size: +([0-9.]+) x ([0-9.]+)", info, re.M)]
    return sizes, texts_of(pdf, "-layout"), texts_of(pdf)


def starts(top, first):
    """Whether the page's top line starts with the header's first text (its first printed line,
    up to the next column's text, when its cell wraps)."""
    text, wraps = first
    if not text:
        return False
    if not wraps:
        return top.startswith(text)
    line = re.split(r"\s{2,}", top)[0]
    return bool(line) and re.sub(r"\s+", " ", text).startswith(line)


def whole(text, page, flowing=None):
    """Whether TEXT stands on the page as printed, its words in order on one line; a text of a
    wrapping cell (FLOWING: the page read in reading order) whole over its lines."""
    if flowing is not None:
        return "".join(text.split()) in "".join(flowing.split())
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
        sizes, pages, flowing = pages_of(pdf)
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
            begins = [k for k in range(at, len(sheets)) if starts(top, sheets[k][1])]
            if not begins:
                found.append("%s: page %d does not start with a sheet's header (\"%s\")" % (name, i, top))
                continue
            # Sheets of one header: a sheet already begun gives way to the next one.
            at = begins[1] if len(begins) > 1 and begun[begins[0]] else begins[0]
            begun[at] = True
            sheet = sheets[at]
            for text, wraps in sheet[2]:
                if not whole(text, page, flowing[i - 1] if wraps and i <= len(flowing) else None):
                    found.append("%s: page %d (%s) does not print \"%s\" whole" % (name, i, sheet[0], text))
    return found


def main(argv):
    found = faults(argv[1], argv[2:])
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
