"""Checks that spreadsheet forms print: A4, one page wide, every text whole.

printable.py FORM.xlsx...: for each sheet, the page setup asks for A4 (paper code 9) and fits the
sheet to one page wide, as many pages down as its rows need, each page headed by the form's header:
the rows from the first to the last row of column headers repeat on every page (the print titles
start at row 1 and their last row holds a text, or closes the header's frame, within the print
area); each text cell that does not wrap fits the width it has on paper: its
column (or merged columns) and the empty cells it runs into (to the right, to the left when
right-aligned, to both sides when centred), within the print area. Widths are measured with
FreeType on DejaVu Sans at the cell's font size and weight, which is wider than the templates'
own font, so a text that fits here fits there. A text that wraps is broken at blanks, and inside a
word after a hyphen before a letter, into lines of its column's width, measured so, and its row
must be as tall as its lines (the font's size and a fifth each). A column's width is in characters
of the default font's digit (7 pixels at 96 dpi) plus 5 pixels of margin. Ends 1 naming each fault.
"""
import sys

import openpyxl
from openpyxl.utils import column_index_from_string, get_column_letter
from PIL import ImageFont

FONTS = "/usr/share/fonts/truetype/dejavu/"
_fonts = {}


def measure(text, size, bold):
    key = (size, bold)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONTS + ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"),
                                         round(size * 96 / 72))
    return _fonts[key].getlength(text) + 3


def pieces(word):
    """The pieces of a word a line may end after: after a hyphen that follows a character and
    comes before one that is no digit, as spreadsheet programs break a word."""
    out, start = [], 0
    for i in range(1, len(word) - 1):
        if word[i] == "-" and not word[i + 1].isdigit():
            out.append(word[start:i + 1])
            start = i + 1
    out.append(word[start:])
    return out


def wrapped(text, width, size, bold):
    lines = 0
    for paragraph in text.split("\n"):
        line = ""
        count = 1
        for word in paragraph.split(" "):
            for k, piece in enumerate(pieces(word)):
                candidate = (line + (" " if k == 0 else "") + piece) if line else piece
                if line and measure(candidate, size, bold) > width:
                    count += 1
                    line = piece
                else:
                    line = candidate
                while measure(line, size, bold) > width and len(line) > 1:
                    # a piece wider than the column breaks where it reaches the edge
                    cut = len(line)
                    while cut > 1 and measure(line[:cut], size, bold) > width:
                        cut -= 1
                    line = line[cut:]
                    count += 1
        lines += count
    return lines


def column_px(ws, col):
    d = ws.column_dimensions.get(get_column_letter(col))
    width = d.width if d is not None and d.customWidth and d.width else 8.43
    return int(width * 7 + 5)


def last_column(ws):
    area = ws.print_area
    if area:
        end = str(area).split(":")[-1].replace("$", "")
        letters = "".join(ch for ch in end.split("!")[-1] if ch.isalpha())
        return column_index_from_string(letters)
    return ws.max_column


def faults(path):
    found = []
    wb = openpyxl.load_workbook(path)
    for ws in wb:
        if ws.page_setup.paperSize not in ("9", 9):
            found.append("%s: paper %s, not A4" % (ws.title, ws.page_setup.paperSize))
        fit = ws.sheet_properties.pageSetUpPr
        if fit is None or not fit.fitToPage or int(ws.page_setup.fitToWidth or 1) != 1:
            found.append("%s: not fitted to one page wide" % ws.title)
        end = last_column(ws)
        titles = ws.print_title_rows
        if not titles:
            found.append("%s: no header repeated on each page" % ws.title)
        else:
            first, _, last = str(titles).replace("$", "").partition(":")
            last = int(last or first)
            def header(col):
                c = ws.cell(last, col)
                return (isinstance(c.value, str) and c.value.strip()) or (c.border is not None and c.border.bottom.style)
            if int(first) != 1 or not any(header(col) for col in range(1, end + 1)):
                found.append("%s: the repeated rows %s are not the form's header" % (ws.title, titles))
        if int(ws.page_setup.fitToHeight if ws.page_setup.fitToHeight is not None else 1) != 0:
            found.append("%s: not printed on as many pages down as its rows need" % ws.title)
        merged, covered = {}, set()
        for r in ws.merged_cells.ranges:
            merged[(r.min_row, r.min_col)] = r
            for row in range(r.min_row, r.max_row + 1):
                for col in range(r.min_col, r.max_col + 1):
                    covered.add((row, col))

        def empty(row, col):
            return (row, col) not in covered and ws.cell(row, col).value in (None, "")

        for row in ws.iter_rows():
            for c in row:
                if not isinstance(c.value, str) or not c.value.strip() or c.column > end:
                    continue
                if (c.row, c.column) in covered and (c.row, c.column) not in merged:
                    continue
                first = last = c.column
                if (c.row, c.column) in merged:
                    last = merged[(c.row, c.column)].max_col
                width = sum(column_px(ws, k) for k in range(first, last + 1))
                size, bold = c.font.sz or 11, bool(c.font.b)
                if c.alignment is not None and c.alignment.wrap_text:
                    # A wrapped text is broken at blanks into lines of its column's width; the
                    # row holds them all, each line the font's size and a fifth.
                    lines = wrapped(c.value, width, size, bold)
                    d = ws.row_dimensions.get(c.row)
                    height = d.height if d is not None and d.height else 15
                    if lines * size * 1.2 > height + 0.01:
                        found.append("%s!%s %r wraps into %d lines, its row is %g pt" % (ws.title, c.coordinate, c.value, lines, height))
                    continue
                need = measure(c.value, size, bold)
                align = (c.alignment.horizontal if c.alignment is not None else None) or "general"
                if (c.row, c.column) not in merged:
                    right, left = last + 1, first - 1
                    while align in ("general", "left", "center") and right <= end and empty(c.row, right) and width < need:
                        width += column_px(ws, right)
                        right += 1
                    while align in ("right", "center") and left >= 1 and empty(c.row, left) and width < need:
                        width += column_px(ws, left)
                        left -= 1
                if need > width:
                    found.append("%s!%s %r needs %d px, has %d" % (ws.title, c.coordinate, c.value, need, width))
    return found


if __name__ == "__main__":
    bad = False
    for path in sys.argv[1:]:
        for f in faults(path):
            print("%s: %s" % (path.split("/")[-1], f))
            bad = True
    sys.exit(1 if bad else 0)
