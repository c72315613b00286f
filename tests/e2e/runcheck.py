"""Every workbook, XML file and bill a run wrote, read back and checked as a reader checks it.

runcheck.py PATH...: each PATH is a file or a folder (searched all the way down) of the run's
outputs: workbooks (.xlsx), XML files (.xml) and bills (GAEB 2000 .p8N, GAEB DA XML .x8N).
Ends 1 naming each fault, file, sheet and cell; prints what it checked.

1. A printed sum is the sum of its printed parts. A part is printed to the decimals of its
   number format and rounded half away from zero; the sum of those is the printed sum.
   - The living-area form: a room's living area is its area less its deductions; its closing
     lines "Summe Grundflächen" and "Summe Abzüge" add the areas and the deductions apart,
     "Wohnfläche" takes the one from the other.
   - The net-area form by its levels: a room's, a height class's, a usage's and a storey's sum
     derived from the sub-area rows it adds (storey in A, room in B, height class marked).
   - Workbooks, column by column: a row labelled a sum ("Summe", "gesamt", "Gesamt" in a text
     of the row or of the text-only row above) adds the nearest open rows above it: some run of
     the rows directly above that no later sum took, each a leaf or a sum itself. A row without
     such a label that is not such a sum but misses one by less than its parts' rounding is a
     sum printed from unrounded parts. In a floor-area form the totals' net and construction
     areas add up to the gross area, or the row below says why ("gerundet").
   - Area XML (_fla.xml): a sub-area the sum of its dissections, a room's sub-total the sum
     of its sub-areas, a group's the sum of its rooms', a story's the sum of its groups', the
     drawing's the sum of its stories' (totals of one type each).
   - Area XML floor areas and gross volumes: a story's total of a kind adds its lines, the
     drawing's adds the stories'; the gross area is 100 % of itself.
   - Building-part XML (_btm.xml): a wall's area and volume the sums of its plies' (a wall the
     thickness rule measures by volume: no area, a volume no less than its plies').
   - Building-part bills: every "Summe: ..." category the sum of what it adds (gaebsums.py).
   - Room bills: every "Summe: ..." category states per kind (walls, floor, ceiling, perimeter)
     the signed sum of the measured positions of the category it closes, and every other kind
     of position (reveals, thresholds) summed under its own name and unit.
2. No stored number shows binary noise: every number cell and every number of an XML text or
   attribute has at most nine decimals (a figure is stored to the precision it has).
3. One object is named alike in every file: a room number has one name in the room workbook,
   the room bill and the area XML of a drawing; a run says "no storey" one way; no object's
   name ends in the empty style's "_".
"""
import os
import re
import sys
import zipfile
import xml.etree.ElementTree as E
from decimal import Decimal, ROUND_HALF_UP

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

SUM_LABEL = re.compile(r"(^|\s)(Summe|Gesamtsumme|Gesamt|gesamt)(\s|:|$)")
NUMBER = re.compile(r"^-?\d+(\.\d+)?([eE][-+]?\d+)?$")
MAX_DECIMALS = 9
UNITS = ("%", "m", "m²", "m³", "m2", "m3")
FACTOR = re.compile(r"^[-+]?\d+,\d+ \* \(")
NO_STOREY = ("(kein Geschoss)", "Ohne Geschoss")
EMPTY_STYLE = re.compile(r"^(?:[A-Z]+-)?[A-Za-zÄÖÜäöüß]+\d+_$")


def _local(e):
    return e.tag.split("}")[-1]


def decimals_of(fmt):
    """The decimals a number format shows: "0.00" 2, "0" 0, General None (as stored)."""
    if not fmt or fmt == "General":
        return None
    first = fmt.split(";")[0]
    m = re.search(r"0\.(0+)", first)
    return len(m.group(1)) if m else 0


def shown(value, decimals):
    d = Decimal(repr(float(value)))
    return d if decimals is None else d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)


def noisy(text):
    """A stored number written with more decimals than any figure of a drawing has."""
    t = text.strip()
    if not NUMBER.match(t):
        return False
    d = Decimal(t)
    return d != 0 and -d.normalize().as_tuple().exponent > MAX_DECIMALS


class Run:
    def __init__(self):
        self.faults, self.checked = [], {"sums": 0, "numbers": 0, "files": 0, "names": 0}
        self.rooms = {}  # room number -> {(drawing or None, file): name}
        self.no_storey = {}  # wording -> first file

    def fault(self, where, what):
        self.faults.append("%s: %s" % (where, what))

    def text_seen(self, where, text):
        if not isinstance(text, str):
            return
        for w in NO_STOREY:
            if w in text:
                self.no_storey.setdefault(w, where)
        for part in re.split(r",\s*|\s+", text.strip()):
            if EMPTY_STYLE.match(part):
                self.fault(where, "the object name %r ends in an empty style's \"_\"" % part)

    def room(self, number, name, drawing, where):
        """A room's name as a file of `drawing` (its path, or a bill's file) prints it. A bill
        names no drawing: its file is named after it ("house_rmm.x81" of house.dwg)."""
        if number and name:
            stem = re.split(r"[\\/]", drawing)[-1]
            stem = re.sub(r"(\.dwg|_(rmm|btm).*)$", "", stem, flags=re.I).lower()
            self.rooms.setdefault(number.strip(), {})[(stem, where)] = name.strip()


# ---- workbooks -------------------------------------------------------------------------

def _raw_numbers(path):
    """(sheet file, cell, stored text) of every number cell, as the file holds it."""
    book = zipfile.ZipFile(path)
    for name in book.namelist():
        if name.startswith("xl/worksheets/") and name.endswith(".xml"):
            for c in E.fromstring(book.read(name)).iter():
                if _local(c) == "c" and c.get("t") in (None, "n"):
                    v = next((x for x in c if _local(x) == "v"), None)
                    if v is not None and v.text:
                        yield name, c.get("r"), v.text


def _category_sum(rows, r, col, printed):
    """A sum row that names a category (a ply "1. Mauerwerk") adds the rows above of that
    category: some run of them, back from the nearest. A row without a text in that column
    belongs to the category above it (a ply's deductions follow the ply's row). A category
    may stand in another column of its rows than of its sum (a net-area form's storey line
    "H<1,50 m" adds the room rows marked "H<1,50 m" at their end)."""
    texts = rows[r][3]
    for tc, t in texts.items():
        if SUM_LABEL.search(t):
            continue
        parts, current = [], None
        for k in sorted(rows):
            if k >= r:
                break
            labelled, cells, _, own = rows[k]
            if labelled:
                continue
            current = own.get(tc, current)
            marked = current and t.endswith(current) or t in own.values()
            if marked and col in cells:
                parts.append(shown(*cells[col][:2]))
        total = Decimal(0)
        for p in reversed(parts):
            total += p
            if total == printed:
                return True
    return False


def _match(stack, printed, labelled, count):
    """How many open items at the top of `stack` the row's figure adds (None: not a sum), and
    the first run of two figures or more it misses by less than their rounding."""
    total, near, nonzero = Decimal(0), None, 0
    unit = Decimal(1).scaleb(printed.as_tuple().exponent)
    for j in range(1, len(stack) + 1):
        total += stack[-j][1]
        nonzero += stack[-j][1] != 0
        # A row without a sum's label is taken for a sum where it adds two figures or more,
        # or where it is a sum's short row (fewer figures than the rows it adds, none of them
        # a sum: the surface's line under a single wall).
        short = count < min(item[2] for item in stack[-j:]) and not any(item[3] for item in stack[-j:])
        if total == printed and (labelled or nonzero >= 2 or short):
            return j, None
        if nonzero >= 2 and short and near is None and total != printed and abs(total - printed) < unit * j / 2:
            near = (j, total)
    return None, near


def _column_sums(run, where, rows):
    """rows: {row: (labelled, {column: (value, decimals, kind)}, count, texts)}; checks each
    column. Rows are added to rows of their kind (the decimals shown and the unit written beside
    them: a column's "%" rows are no parts of its "m²" rows, its window areas of four decimals
    no parts of its wall areas), else to the rows of their unit (a deduction's volume shown to
    more decimals is a part of its wall's)."""
    columns = sorted({c for _, cells, _, _ in rows.values() for c in cells})
    for col in columns:
        stacks = {}  # kind -> open items: (row, printed value, numbers in that row, labelled)
        for r in sorted(rows):
            labelled, cells, count, _ = rows[r]
            if col not in cells:
                continue
            value, dec, kind = cells[col]
            printed = shown(value, dec)
            tried = [stacks.setdefault(kind, []), stacks.setdefault(("unit", kind[1]), [])]
            found = [_match(stack, printed, labelled, count) for stack in tried]
            hit = next((i for i, (j, _) in enumerate(found) if j), None)
            repeat = any(item[1] == printed for item in tried[0] + tried[1])
            if labelled and hit is None and (repeat or _category_sum(rows, r, col, printed) or printed == 0):
                pass  # a sum repeated in a block of sums, a category's sum, or a sum of nothing
            elif labelled and hit is None:
                run.checked["sums"] += 1
                parts = " + ".join(str(s[1]) for s in tried[1][-3:])
                run.fault("%s!%s%d" % (where, col, r),
                          "the sum %s is not the sum of the rows above it (last: %s)" % (printed, parts or "none"))
            elif hit is None and found[0][1] is not None:
                run.checked["sums"] += 1
                near = found[0][1]
                run.fault("%s!%s%d" % (where, col, r), "%s misses the sum of the %d rows above it, %s, by rounding"
                          % (printed, near[0], near[1]))
            elif hit is not None:
                run.checked["sums"] += 1
                taken = {item[0] for item in tried[hit][len(tried[hit]) - found[hit][0]:]}
                for stack in tried:  # what the sum took is taken in both lists
                    stack[:] = [item for item in stack if item[0] not in taken]
            for stack in tried:
                stack.append((r, printed, count, labelled))


def check_workbook(run, path):
    import openpyxl
    for sheet, cell, text in _raw_numbers(path):
        run.checked["numbers"] += 1
        if noisy(text):
            run.fault("%s %s!%s" % (path, sheet.rsplit("/", 1)[-1], cell), "the stored %s shows binary noise" % text)
    book = openpyxl.load_workbook(path)
    for ws in book.worksheets:
        where = "%s [%s]" % (path, ws.title)
        drawing = None
        rows, prev_label = {}, False
        for row in ws.iter_rows():
            texts = [c.value for c in row if isinstance(c.value, str)]
            for c in row:
                run.text_seen("%s!%s" % (where, c.coordinate), c.value)
            numbers = {}
            for i, c in enumerate(row):
                if isinstance(c.value, (int, float)) and not isinstance(c.value, bool):
                    beside = row[i + 1].value if i + 1 < len(row) else None
                    unit = beside if beside in UNITS else ""
                    numbers[c.column_letter] = (c.value, decimals_of(c.number_format),
                                                (decimals_of(c.number_format), unit))
            label = any(SUM_LABEL.search(t) for t in texts)
            if numbers:
                rows[row[0].row] = (label or prev_label, numbers, len(numbers),
                                    {c.column_letter: c.value for c in row if isinstance(c.value, str)})
                prev_label = False
            elif texts:
                # A caption standing alone on its row ("Erdgeschoss Summe") labels the row of
                # figures below it; a header row of many captions does not.
                prev_label = label and len(texts) <= 2
            if texts and texts[0] == "Zeichnung:" and len(texts) > 1:
                drawing = texts[1]
        taken = _living_area_footer(run, where, ws, rows)
        _area_levels(run, where, ws, rows)
        _storey_levels(run, where, ws, rows)
        _room_levels(run, where, ws, rows)
        taken |= _part_levels(run, where, ws, rows)
        _column_sums(run, where, {r: v for r, v in rows.items() if r not in taken})
        _floor_area_relation(run, where, ws, rows)
        _workbook_rooms(run, where, ws, drawing)


def _floor_area_relation(run, where, ws, rows):
    """In a floor-area form: each totals row's net + construction = gross, or a line says why."""
    heads = {}
    for row in ws.iter_rows(max_row=12):
        for c in row:
            if isinstance(c.value, str):
                m = re.match(r"^(NRF|NGF|KGF|BGF) \(", c.value)
                if m:
                    heads[m.group(1)] = c.column
    if len(heads) < 3:
        return
    # Each kind's "Summe" column: the last column of its block (three blocks of equal width).
    starts = sorted(heads.values())
    width = starts[1] - starts[0]
    col = {k: openpyxl_letter(v + width - 1) for k, v in heads.items()}
    net = col.get("NRF") or col.get("NGF")
    for r, (labelled, cells, _, _) in rows.items():
        if not labelled or not all(c in cells for c in (net, col["KGF"], col["BGF"])):
            continue
        p = lambda c: shown(*cells[c][:2])
        run.checked["sums"] += 1
        if p(net) + p(col["KGF"]) != p(col["BGF"]):
            # The line names the printed figures; a block that repeats a storey's totals
            # (the building's list of storeys) has it with the storey.
            said = "%s + %s = " % tuple(str(p(c)).replace(".", ",") for c in (net, col["KGF"]))
            if not any(isinstance(c.value, str) and said in c.value and "gerundet" in c.value
                       for row in ws.iter_rows(min_col=2, max_col=2) for c in row):
                run.fault("%s!%s%d" % (where, col["BGF"], r), "%s + %s is not the gross area %s, and no line says why"
                          % (p(net), p(col["KGF"]), p(col["BGF"])))


def _derive(run, where, rows, r, label, parts, among=None):
    """Row r of a form is the sum of the rows `parts` (their cells), column by column, whatever
    its label or its count of figures. A column some row of `among` fills and row r leaves
    empty counts as 0 there (a total that drops a figure); a share ("%") is no sum."""
    cells = rows[r][1]
    columns = set(cells) | {c for p in (among or []) for c in p}
    for col in sorted(columns):
        if col in cells and cells[col][2][1] == "%":
            continue
        added = sum((shown(*p[col][:2]) for p in parts if col in p and p[col][2][1] != "%"), Decimal(0))
        printed = shown(*cells[col][:2]) if col in cells else Decimal(0)
        run.checked["sums"] += 1
        if printed != added:
            run.fault("%s!%s%d" % (where, col, r), "%s %s, the rows it adds make %s" % (label, printed, added))


# The storey forms (gross floor areas and their shares, gross volumes): a header row starting
# "Geschoss", a storey's caption alone in A, its rows, "<storey> Summe" over the storey's sum;
# then the building's lines ("Summe": a row per storey named in B, or the whole; "Gesamt",
# "Gesamtsumme": the whole).
WHOLE = ("Summe", "Gesamt", "Gesamtsumme")


def _storey_levels(run, where, ws, rows):
    """A storey form by its own levels: each storey's rows, its "Summe" lines (the rows since the
    last one), the storey's sum, the building's lines: each derived from the rows it adds."""
    head = None
    for row in ws.iter_rows(max_row=min(ws.max_row, 12)):
        if isinstance(row[0].value, str) and row[0].value.strip() == "Geschoss":
            head = row[0].row
    if head is None:
        return
    text = lambda r, c: ws["%s%d" % (c, r)].value.strip() if isinstance(ws["%s%d" % (c, r)].value, str) else ""
    leaves, storeys = [], []  # leaves: (storey, cells)
    storey, block, since = None, None, 0
    for r in range(head + 1, ws.max_row + 1):
        a, b = text(r, "A"), text(r, "B")
        if r not in rows:
            if a in WHOLE:
                block = a
            elif a.endswith(" Summe") and a[:-6] in storeys:
                block = a[:-6]
            elif a and a not in storeys and not b:
                storey, block, since = a, None, len(leaves)
                storeys.append(a)
            continue
        cells = rows[r][1]
        texts = set(v.strip() for v in rows[r][3].values())
        if block is None and storey is not None and "Summe" in texts:
            _derive(run, where, rows, r, "%s Summe" % storey, [lf[1] for lf in leaves[since:]])
            since = len(leaves)
        elif block is None and storey is not None:
            leaves.append((storey, cells))
            continue
        elif block in storeys:
            _derive(run, where, rows, r, "%s Summe" % block, [lf[1] for lf in leaves if lf[0] == block])
        elif block == "Summe" and b in storeys:
            _derive(run, where, rows, r, "Summe %s" % b, [lf[1] for lf in leaves if lf[0] == b])
        elif block in WHOLE:
            _derive(run, where, rows, r, block, [lf[1] for lf in leaves])


def _room_levels(run, where, ws, rows):
    """A room workbook's sheet by its own levels: under the header "Nummer" / "Raumgruppe / Raum"
    a group's caption alone in A, each room's rows marked "+" or "-" in the operator column with
    their surface (or floor finish) left of it; a room's line per surface and "Summe Raum ...",
    the group's "<group> Summe" per surface and "Summe Gruppe ...", the sheet's "Summe" per
    surface and "Summe aller ...": each derived from the rows it adds, in the columns it fills."""
    head, op = None, None
    for row in ws.iter_rows(max_row=min(ws.max_row, 12)):
        if row[0].value == "Nummer" and len(row) > 1 and row[1].value == "Raumgruppe / Raum":
            head = row[0].row
            op = next((c.column_letter for c in row if c.value == "Operator"), None)
    if head is None or op is None or op == "A":
        return
    finish = openpyxl_letter(ws[op + "1"].column - 1)
    text = lambda r, c: ws["%s%d" % (c, r)].value.strip() if isinstance(ws["%s%d" % (c, r)].value, str) else ""
    leaves = []  # (group, room, surface, cells)
    # What each row gives a surface's line, by the leading surface (the first one named among
    # a wall's or surface's rows): a row of another surface gives its own its size and, when
    # deducted, takes itself from the leading one; a row left at "(keine)" under a wall or
    # surface of a finish is a part of no surface, a deduction from the leading one.
    shares = []  # (group, room, surface, cells)
    size = lambda cells: {c: (abs(v[0]),) + tuple(v[1:]) for c, v in cells.items()}
    group, room, leading = None, None, ""
    for r in range(head + 1, ws.max_row + 1):
        a, surface = text(r, "A"), text(r, finish)
        if r not in rows:
            leading = ""
            if a and not a.endswith(" Summe") and a != "Summe":
                group, room = a, None
            continue
        texts = [v.strip() for v in rows[r][3].values()]
        if text(r, op) in ("+", "-"):
            room = a or room
            cells, minus = rows[r][1], text(r, op) == "-"
            leaves.append((group, room, surface, cells))
            if leading not in ("", "(keine)") and surface == "(keine)":
                surface = ""
            leading = leading or surface
            if surface == leading:
                shares.append((group, room, surface, cells))
                continue
            if surface:
                shares.append((group, room, surface, size(cells)))
            if minus and leading:
                shares.append((group, room, leading, cells))
            continue
        leading = ""
        pick = None
        if any(t.startswith("Summe Raum") for t in texts):
            label, pick = "the room %s's sum" % room, lambda lf: lf[:2] == (group, room)
        elif any(t.startswith("Summe Gruppe") for t in texts):
            label, pick = "the group %s's sum" % group, lambda lf: lf[0] == group
        elif any(t.startswith("Summe aller") for t in texts):
            label, pick = "the sum of all", lambda lf: True
        elif a == "%s Summe" % group and surface:
            label, pick = "%s %s" % (a, surface), lambda lf: lf[0] == group and lf[2] == surface
        elif a == "Summe" and surface:
            label, pick = "Summe %s" % surface, lambda lf: lf[2] == surface
        elif surface and not a and room is not None:
            label, pick = "the room %s's %s" % (room, surface), lambda lf: lf[:2] == (group, room) and lf[2] == surface
        if pick is not None:
            # A sum names no surface; a surface's line adds the shares of that surface.
            named = not any(t.startswith(("Summe Raum", "Summe Gruppe", "Summe aller")) for t in texts)
            _derive(run, where, rows, r, label, [lf[3] for lf in (shares if named else leaves) if pick(lf)])


def _part_levels(run, where, ws, rows):
    """A building-part workbook's sheet by its own levels: under the header "Geschoss" /
    "<kind>stil" each storey's rows (its name in A on the first), a style's "Summe <kind>stil"
    after the style's rows, "<storey> gesamt", "Summe Blatt"; each of them a line per ply (the
    first labelled, the others below it naming their ply). Each line is derived from the rows
    it adds, in the columns it fills: the rows of its ply, the count ("Anzahl") on the first line
    of every piece. A row without a ply or style belongs to those above it (an opening deducted
    from its wall's ply)."""
    head = None
    for row in ws.iter_rows(max_row=min(ws.max_row, 12)):
        if row[0].value == "Geschoss" and len(row) > 1 and isinstance(row[1].value, str) \
                and row[1].value.lower().endswith("stil"):
            head = row
    if head is None:
        return set()
    column = {c.value: c.column_letter for c in head if isinstance(c.value, str)}
    ply, count = column.get("Schicht"), column.get("Anzahl")
    text = lambda r, c: ws["%s%d" % (c, r)].value.strip() if c and isinstance(ws["%s%d" % (c, r)].value, str) else ""
    told, sums = None, set()  # row -> its ply's name where the sheet names none (None: a line not told)
    if ply is None and "Operator" in column:
        told, sums = _plies_by_order(run, where, ws, rows, head[0].row, column, text)
        if told is None:
            return set()  # nothing on a row says where a ply begins
    # Above the style's lines a ply is named by itself, at the storey's and the sheet's by its
    # style and itself ("Mauerwerk 1. Mauerwerk"), or by itself where the style has no name.
    named = lambda lf, own: own in (lf[2], ("%s %s" % (lf[1], lf[2])).strip())
    only = lambda r, keep: {r: rows[r][:1] + ({c: v for c, v in rows[r][1].items() if keep(c)},) + rows[r][2:]}
    leaves = []  # (storey, style, ply, cells)
    storey, style, current, start, block = None, "", "", 0, None  # block: (label, leaves it draws on)
    for r in sorted(k for k in rows if k > head[0].row):
        a, b, own = text(r, "A"), text(r, "B"), text(r, ply) if told is None else told.get(r, "")
        others = {v.strip() for c, v in rows[r][3].items() if c != ply} - {""}
        if a == "Summe Blatt":
            block = ("Summe Blatt", list(leaves))
        elif a.endswith(" gesamt"):
            block = (a, [lf for lf in leaves if lf[0] == a[:-7]])
        elif b.startswith("Summe "):
            block = ("%s %s" % (storey, b), leaves[start:])
        elif block is not None and not others:
            if own is not None:
                _derive(run, where, only(r, lambda c: c != count), r, ("%s %s" % (block[0], own)).strip(),
                        [lf[3] for lf in block[1] if named(lf, own)])
            continue  # a further ply's line of the same sum
        else:
            if a:
                storey = a
            if block is not None or a:
                start, block = len(leaves), None
            style = b or style
            current = own or current
            leaves.append((storey, style, current, rows[r][1]))
            continue
        if own is not None:
            _derive(run, where, only(r, lambda c: c != count), r, ("%s %s" % (block[0], own)).strip(),
                    [lf[3] for lf in block[1] if named(lf, own)])
        _derive(run, where, only(r, lambda c: c == count), r, "%s pieces" % block[0], [lf[3] for lf in block[1]])
    # A sum's lines told by their order name no ply the column rule could take them by.
    return sums


def _plies_by_order(run, where, ws, rows, head, column, text):
    """The plies of a building-part sheet that names none (no "Schicht" column), told by the
    order the writer keeps: a piece's rows begin with its style (B); each of its plies begins
    with the ply's own area, the sub-area of the piece's first row (the same "Teilfläche" and
    "Kennung"), or with a row naming a material (only a ply's first row names one); the rows
    after it are that ply's deductions. The n-th ply of a piece is "ply n". A sum's lines are
    its plies' in the writer's order ("1. ..." before "2. ...", by style at the storey and the
    sheet): where a sum has as many lines as its rows have plies, each line is named; fewer
    lines leave a ply unsummed (a fault); more (plies of one place with different names) cannot
    be told. Returns ({row: ply name, or None for a line not told}, the sums' rows), or
    (None, set()) where the sheet shows nothing a ply begins with."""
    same = [column[k] for k in ("Teilfläche", "Kennung") if k in column]
    material = column.get("Material")
    if not same and material is None:
        return None, set()
    told, first, n = {}, None, 0
    storey, style, since, by_storey, every = None, "", set(), {}, set()
    blocks = []  # (first line, further lines, plies it adds: (style, n))
    r = head + 1
    while r <= ws.max_row:
        a, b = text(r, "A"), text(r, "B")
        if a == "Summe Blatt" or a.endswith(" gesamt") or b.startswith("Summe "):
            lines = [r]
            while r in rows and r + 1 in rows and not any(v.strip() for v in rows[r + 1][3].values()):
                r += 1
                lines.append(r)
            level = every if a == "Summe Blatt" else by_storey.get(a[:-7], set()) if a.endswith(" gesamt") else {
                ("", k) for _, k in since}
            if lines[0] in rows:  # else a sum of no figures (their columns left out)
                blocks.append((lines, level))
            since = set()
            r += 1
            continue
        if a:
            storey, since = a, set()
        if b:
            style, n, first = b, 1, [text(r, c) for c in same]
        elif first is not None and ((material and text(r, material)) or (same and [text(r, c) for c in same] == first)):
            n += 1
        if first is not None and (r in rows or any(text(r, c) for c in same)):
            told[r] = "ply %d" % n
            for level in (since, by_storey.setdefault(storey, set()), every):
                level.add((style, n))
        r += 1
    order = lambda p: ("%s %d." % p if p[0] else "%d." % p[1])
    for lines, level in blocks:
        plies = sorted(level, key=order)
        if len(lines) == len(plies):
            for line, p in zip(lines, plies):
                told[line] = ("%s ply %d" % p).strip()
        else:
            for line in lines:
                told[line] = None
            if len(lines) < len(plies):
                run.checked["sums"] += 1
                run.fault("%s!A%d" % (where, lines[0]), "the sum has %d lines for the %d plies of the rows it adds"
                          % (len(lines), len(plies)))
    return told, {line for lines, _ in blocks for line in lines}


HEIGHT_CLASS = re.compile(r"^H(>=|<)\d+,\d+ m$")
BUILDING = "Gesamtes Gebäude"


def _area_levels(run, where, ws, rows):
    """A net-area form by its own levels: a storey's caption in column A, a room's number in B,
    its sub-area rows each marked with its height class ("H>=1,50 m") in the last column, the
    room's "Summe" in F; under "<storey> Summe" (and "Gesamtes Gebäude") the lines of a height
    class (C) and usage (D), the usage's "Summe" and "Summe der ..." (D). Each of those is
    derived from the sub-area rows it adds, column by column (whatever its label or its count
    of figures): a room's sum of the room's rows, a class line of the storey's rows of that
    class and usage, the usage's sum of all its classes, the closing line of every row of the
    storey; the building's block of every storey's rows."""
    head = None
    for row in ws.iter_rows(max_row=min(ws.max_row, 12)):
        if isinstance(row[0].value, str) and row[0].value.strip() == "Raum" and len(row) > 1 \
                and row[1].value == "Bezeichnung":
            head = row[0].row
    if head is None:
        return
    text = lambda r, c: (ws["%s%d" % (c, r)].value or "").strip() if isinstance(
        ws["%s%d" % (c, r)].value, str) else ""
    leaves = []  # (storey, room, class, usage, cells)
    storey, room, usage, block = None, None, None, None

    def derive(r, label, pick):
        _derive(run, where, rows, r, label, [lf[4] for lf in leaves if pick(lf)], [lf[4] for lf in leaves])

    for r in range(head + 1, ws.max_row + 1):
        a, b, c, d, f = (text(r, x) for x in "ABCDF")
        if r not in rows:
            if a and not a.endswith(" Summe") and a != BUILDING:
                storey, block = a, None
            elif a.endswith(" Summe") or a == BUILDING:
                block = BUILDING if a == BUILDING else storey
            elif d and room is not None and usage is None:
                usage = d  # or on a row of its own below the room's
            continue
        marks = [v for v in rows[r][3].values() if HEIGHT_CLASS.match(v.strip())]
        if block is None and b:
            room, usage = b, d or None
        elif block is None and d and room is not None and usage is None:
            usage = d  # below the room's first row, on a row of figures (a reduced room's subtotal)
        if block is None and room is not None and f.startswith("Abzug") and not marks:
            # A room's reduction is one of the rows its sum and the lines of its class add.
            cls = next((lf[2] for lf in reversed(leaves) if lf[1] == room and lf[0] == storey), None)
            leaves.append((storey, room, cls, None, rows[r][1]))
            continue
        if block is None and marks and not HEIGHT_CLASS.match(c):
            usage = usage or d or None  # the summary form names the usage on the room's second row
            leaves.append((storey, room, marks[-1].strip(), None, rows[r][1]))
            continue
        if block is None and f == "Summe" and room is not None:
            for k, lf in enumerate(leaves):
                if lf[1] == room and lf[0] == storey and lf[3] is None:
                    leaves[k] = lf[:3] + (usage,) + lf[4:]
            derive(r, "the room %s's sum" % room, lambda lf, rm=room, st=storey: lf[1] == rm and lf[0] == st)
            room = None
            continue
        if block is None:
            continue
        within = (lambda lf: True) if block == BUILDING else (lambda lf, st=block: lf[0] == st)
        kind = d.rstrip(":").strip()
        if HEIGHT_CLASS.match(c):
            derive(r, "%s %s %s" % (block, c, kind),
                   lambda lf, cl=c, k=kind: within(lf) and lf[2] == cl and (lf[3] or "") == k)
        elif c == "Summe":
            derive(r, "%s Summe %s" % (block, kind), lambda lf, k=kind: within(lf) and (lf[3] or "") == k)
        elif d.startswith("Summe der "):
            derive(r, "%s %s" % (block, d), within)


# The living-area form's columns and closing lines, by their captions: each room's living area
# is its area less its deductions; the closing lines add the areas and the deductions apart
# (both printed in the living-area column) and take the one from the other.
LIVING_HEADS = ("Fläche m²", "Abzug m²", "Wohnfläche m²")
LIVING_FOOTER = ("Summe Grundflächen", "Summe Abzüge", "Wohnfläche")


def _living_area_footer(run, where, ws, rows):
    """A living-area form whose closing lines add areas and deductions apart: each room row's
    living area = area - deduction, "Summe Grundflächen" = the areas, "Summe Abzüge" = the
    deductions, "Wohnfläche" = the one less the other. Returns the closing rows it checked
    (they add other columns than their own, so the column rule leaves them)."""
    head, footer = None, {}
    for row in ws.iter_rows(max_row=min(ws.max_row, 200)):
        texts = {c.value.strip(): c for c in row if isinstance(c.value, str)}
        if head is None and all(h in texts for h in LIVING_HEADS):
            head = (row[0].row, [texts[h].column_letter for h in LIVING_HEADS])
        a = row[0].value.strip() if isinstance(row[0].value, str) else None
        if head is not None and a in LIVING_FOOTER and a not in footer:
            footer[a] = row[0].row
    if head is None or any(f not in footer for f in LIVING_FOOTER):
        return set()
    (at, (area, deduction, living)), ends = head, [footer[f] for f in LIVING_FOOTER]
    if ends != list(range(ends[0], ends[0] + 3)):
        return set()
    p = lambda cells, c: shown(*cells[c][:2]) if c in cells else Decimal(0)
    areas = deductions = Decimal(0)
    for r in sorted(k for k in rows if at < k < ends[0]):
        cells = rows[r][1]
        if area not in cells and living not in cells:
            continue  # a numbered empty line
        areas += p(cells, area)
        deductions += p(cells, deduction)
        run.checked["sums"] += 1
        if p(cells, area) - p(cells, deduction) != p(cells, living):
            run.fault("%s!%s%d" % (where, living, r), "the living area %s is not the area %s less the deductions %s"
                      % (p(cells, living), p(cells, area), p(cells, deduction)))
    printed = [p(rows[r][1], living) if r in rows else Decimal(0) for r in ends]
    for name, r, value, expected in zip(LIVING_FOOTER, ends, printed,
                                        (areas, deductions, printed[0] - printed[1])):
        run.checked["sums"] += 1
        if value != expected:
            run.fault("%s!%s%d" % (where, living, r), "%s %s is not %s" % (name, value, expected))
    return set(ends)


def openpyxl_letter(n):
    from openpyxl.utils import get_column_letter
    return get_column_letter(n)


def _workbook_rooms(run, where, ws, drawing):
    """The room workbook's rooms: a number in column A beside its name in column B."""
    head = [c.value for c in next(ws.iter_rows(min_row=9, max_row=9))] if ws.max_row >= 9 else []
    if "Raumgruppe / Raum" not in head:
        return
    for a, b in ws.iter_rows(min_row=10, max_col=2, values_only=True):
        if isinstance(a, str) and isinstance(b, str) and "." in a:
            run.room(a, b, drawing, where)


# ---- XML ---------------------------------------------------------------------------------

def check_xml(run, path):
    root = E.parse(path).getroot()
    for e in root.iter():
        for k, v in list(e.attrib.items()) + [("text", e.text or "")]:
            if NUMBER.match(v.strip() or "x"):
                run.checked["numbers"] += 1
                if noisy(v):
                    run.fault("%s <%s %s>" % (path, _local(e), k), "the stored %s shows binary noise" % v)
            else:
                run.text_seen("%s <%s>" % (path, _local(e)), v)
    if _local(root) == "Drawing" and path.endswith("_fla.xml"):
        _area_xml(run, path, root)
    if _local(root) == "Drawing" and path.endswith("_btm.xml"):
        # A wall's area and volume are the sums of its plies', unless the thickness rule measures
        # it by volume: then it states no area, though a thin ply states one, and the volume of
        # its whole thickness, no less than its plies' volumes; each ply states an area or a
        # volume, not both.
        for wall in root.iter("Wall"):
            layers = [p for p in wall if p.tag == "Ply"]
            areas = [_d(p, "Area") or Decimal(0) for p in layers]
            volumes = [_d(p, "Volume") or Decimal(0) for p in layers]
            if _d(wall, "Area") == 0 and sum(areas) != 0 and all(a == 0 or v == 0 for a, v in zip(areas, volumes)):
                run.checked["sums"] += 1
                if (_d(wall, "Volume") or Decimal(0)) < sum(volumes):
                    run.fault("%s <Wall ID=%s>" % (path, wall.get("ID")), "the wall measured by volume states %s, "
                              "less than its plies' %s" % (wall.get("Volume"), sum(volumes)))
                continue
            for attr, word in (("Area", "area"), ("Volume", "volume")):
                plies = [p.get(attr) for p in wall if p.tag == "Ply" and p.get(attr)]
                if plies and wall.get(attr):
                    run.checked["sums"] += 1
                    added = sum(Decimal(a) for a in plies)
                    if added != Decimal(wall.get(attr)):
                        run.fault("%s <Wall ID=%s>" % (path, wall.get("ID")), "the %s %s is not its plies' %s"
                                  % (word, wall.get(attr), " + ".join(plies)))


def _d(e, attr):
    v = e.get(attr)
    return Decimal(v) if v is not None else None


def _area_xml(run, path, drawing):
    name = drawing.get("Name")

    def totals(node, tag):
        """{(kind, type): value} of a TotalRoom/TotalGroup child."""
        t = next((c for c in node if _local(c) == tag), None)
        out = {}
        if t is not None:
            for line in t:
                for attr in ("SubTotal", "Total", "LessArea"):
                    if line.get(attr) is not None:
                        out[(_local(line), line.get("Type"), attr)] = _d(line, attr)
        return out

    def same(where, want, parts):
        for key, value in want.items():
            if key[0] != "TotalArea":
                continue
            run.checked["sums"] += 1
            added = sum((p.get(key, Decimal(0)) for p in parts), Decimal(0))
            if added != value:
                run.fault("%s %s" % (path, where), "%s %s %s is %s, its parts add up to %s" % (key[1], key[2], "", value, added))

    group_totals = []
    for story in (c for c in drawing if _local(c) == "Story"):
        story_groups = []
        for group in (c for c in story if _local(c) == "Group"):
            rooms = []
            for room in (c for c in group if _local(c) == "Room"):
                run.room(room.get("Number"), room.get("Description"), name, path)
                where = "room %s" % room.get("Number")
                subs, factored = [], False
                for sub in (c for c in room if _local(c) == "SubArea"):
                    dis = [_d(x, "Area") for x in sub if _local(x) == "SADissection"]
                    # A dissection with a factor ("-0,50 * (...)": a roof zone's living area)
                    # states what the zone adds to the living area, not its own area.
                    if any(FACTOR.match(x.get("Formula") or "") for x in sub if _local(x) == "SADissection"):
                        factored = True
                        dis = []
                    if dis:
                        run.checked["sums"] += 1
                        if sum(dis, Decimal(0)) != _d(sub, "Area"):
                            run.fault("%s %s" % (path, where), "the sub-area %s is %s, its dissections add up to %s"
                                      % (sub.get("Description"), sub.get("Area"), sum(dis, Decimal(0))))
                    subs.append(_d(sub, "Area"))
                t = totals(room, "TotalRoom")
                real = t.get(("TotalArea", "Real Area", "SubTotal"))
                if subs and real is not None and not factored:
                    run.checked["sums"] += 1
                    if sum(subs, Decimal(0)) != real:
                        run.fault("%s %s" % (path, where), "the real area %s is not its sub-areas' %s"
                                  % (real, sum(subs, Decimal(0))))
                rooms.append(t)
            g = totals(group, "TotalGroup")
            same("group %s" % group.get("Number"), g, rooms)
            story_groups.append(g)
        group_totals += story_groups
    whole = totals(drawing, "TotalGroup")
    if whole:
        same("drawing", whole, group_totals)

    def add(where, stated, parts):
        run.checked["sums"] += 1
        added = sum(parts, Decimal(0))
        if stated != added:
            run.fault("%s %s" % (path, where), "states %s, its parts add up to %s" % (stated, added))

    # Floor areas: a story's total of each kind adds its lines of that kind, the drawing's
    # total adds the stories' totals; the gross area is 100 % of itself.
    for rfl in (c for c in drawing if _local(c) == "RFL"):
        kinds = {}
        for story in (c for c in rfl if _local(c) == "Story"):
            for total in (c for c in story if _local(c) == "TotalRFL"):
                kind = total.get("Type")
                stated = next(_d(d, "Total") for d in total if d.get("Type") == "0")
                add("story %s, %s" % (story.get("Name"), kind), stated,
                    [_d(f, "Area") for f in story if _local(f) == "FloorArea" and f.get("UsageType") == kind])
                kinds.setdefault(kind, []).append(stated)
        for total in (c for c in rfl if _local(c) == "TotalRFL"):
            kind = total.get("Type")
            add("floor areas, %s" % kind, next(_d(d, "Total") for d in total if d.get("Type") == "0"),
                kinds.get(kind, []))
            if "BGF" in kind:
                share = next(_d(d, "Total") for d in total if d.get("Type") == "1")
                if share not in (0, 100):
                    run.fault("%s floor areas" % path, "the gross area is %s %% of itself" % share)
    # Gross volumes: a volume's total adds its sub-volumes, a story's its volumes, the
    # drawing's its stories'.
    for grv in (c for c in drawing if _local(c) == "GRV"):
        stories = []
        for story in (c for c in grv if _local(c) == "Story"):
            volumes = []
            for volume in (c for c in story if _local(c) == "GrossVolume"):
                t = next((_d(c, "Total") for c in volume if _local(c) == "TotalGRV"), None)
                subs = [_d(c, "Volume") for c in volume if _local(c) == "SubVolume"]
                if t is not None and subs:
                    add("gross volume %s" % volume.get("Name"), t, subs)
                volumes.append(t or Decimal(0))
            t = next((_d(c, "Total") for c in story if _local(c) == "TotalGRV"), None)
            if t is not None:
                add("gross volumes of %s" % story.get("Name"), t, volumes)
                stories.append(t)
        t = next((_d(c, "Total") for c in grv if _local(c) == "TotalGRV"), None)
        if t is not None:
            add("gross volumes", t, stories)


# ---- bills -------------------------------------------------------------------------------

def check_bill(run, path):
    import billpairs
    if path[-4:-1] == ".x8":
        check_xml(run, path)
        entries = billpairs.read_xml(path)
    else:
        entries = billpairs.read_gaeb2000(path)
    # The room bill's room: a category whose lines are its number, a blank and its name.
    for e in entries:
        if e[0] == "category":
            for line in e[2]:
                run.text_seen(path, line)
            lines = e[2]
            if len(lines) == 3 and lines[1] == "" and lines[2].startswith("Beschreibung: ") and "." in lines[0]:
                run.room(lines[0], lines[2][len("Beschreibung: "):], os.path.basename(path), path)
        else:
            run.text_seen(path, e[2])
    if "_rmm" in os.path.basename(path):
        _room_bill(run, path, entries)
    if "_btm" in os.path.basename(path):
        from gaebsums import read_bill, faults
        found, checked = faults(read_bill(path), path)
        run.checked["sums"] += checked
        run.faults += found


ROOM_KINDS = {"Wandfläche": "Wandfläche", "Bodenfläche": "Bodenfläche", "Deckenfläche": "Deckenfläche",
              "Umfang": "Umfangslänge"}
SIGNS = {"Abzug: abgezogen": -1, "Abzug: nicht abgezogen": 1, "Abzug: nicht abgezogen (VOB)": 0}


def _room_bill(run, path, entries):
    """A room bill's "Summe: ..." category states per kind the sum of the measured positions
    ("Fläche", "Länge") of the category it closes, each with the sign its deduction line gives;
    a sub-area's kind is its line "Wandfläche: ...", "Bodenfläche: ...", "Deckenfläche: ..." or
    "Umfang: ...". Every other kind of position (a reveal, a threshold) is summed under its own
    name and unit; a kind whose positions add up to more than nothing must have its line, and
    no line adds positions of another unit."""
    categories, measured, kind = [], [], None  # measured: (number, kind, unit, signed quantity)
    for e in entries:
        if e[0] == "category":
            number, lines = e[1], e[2]
            for line in lines:
                head = line.split(":")[0]
                if head in ROOM_KINDS and not line.endswith(" m2") and not line.endswith(" m"):
                    kind = ROOM_KINDS[head]
            if lines and lines[0].startswith("Summe: "):
                parent = max((c for c in categories if number.startswith(c) and c != number), key=len, default="")
                under = [m for m in measured if m[0].startswith(parent)]
                stated = set()
                for line in lines[1:]:
                    m = re.match(r"^(.+?): (-?\d+(?:\.\d+)?) (m2|m3|m|St)$", line)
                    if not m or m.group(3) == "St":
                        continue
                    run.checked["sums"] += 1
                    stated.add(m.group(1))
                    same = [q for n, k, u, q in under if k == m.group(1)]
                    added = sum((q for n, k, u, q in under if k == m.group(1) and u == m.group(3)), Decimal(0))
                    if any(u != m.group(3) for n, k, u, q in under if k == m.group(1)):
                        run.fault("%s %s" % (path, lines[0]), "%s adds positions of another unit than %s"
                                  % (m.group(1), m.group(3)))
                    elif same and added != Decimal(m.group(2)) or not same and Decimal(m.group(2)) != 0:
                        run.fault("%s %s" % (path, lines[0]), "%s %s, its positions add up to %s"
                                  % (m.group(1), m.group(2), added))
                for k in sorted({k for n, k, u, q in under} - stated):
                    added = sum((q for n, kk, u, q in under if kk == k), Decimal(0))
                    run.checked["sums"] += 1
                    if added != 0:
                        run.fault("%s %s" % (path, lines[0]), "states no sum of its %s positions (%s)" % (k, added))
            categories.append(number)
        elif e[4] is not None and kind is not None:
            sign = next((SIGNS[l] for l in e[3] if l in SIGNS), 1)
            own = kind if e[2] in ("Fläche", "Länge") else e[2]
            measured.append((e[1], own, e[5], sign * Decimal(e[4])))


# ---- the run -----------------------------------------------------------------------------

def check_names(run):
    if len(run.no_storey) > 1:
        run.fault("the run", "says no storey two ways: %s" % ", ".join(
            "%r (%s)" % (w, f) for w, f in run.no_storey.items()))
    for number, seen in sorted(run.rooms.items()):
        for drawing in sorted({d for d, _ in seen}):
            names = {n for (d, _), n in seen.items() if d == drawing}
            run.checked["names"] += 1
            if len(names) > 1:
                run.fault("room %s" % number, "named %s in the files of %s" % (" / ".join(
                    "%r (%s)" % (n, f) for (d, f), n in sorted(seen.items()) if d == drawing), drawing))


def files(paths):
    for p in paths:
        if os.path.isdir(p):
            for top, _, names in os.walk(p):
                for n in sorted(names):
                    yield os.path.join(top, n)
        else:
            yield p


def main(argv):
    run = Run()
    for path in files(argv[1:]):
        low = path.lower()
        try:
            if low.endswith(".xlsx"):
                check_workbook(run, path)
            elif re.search(r"\.[px]8\d$", low):
                check_bill(run, path)
            elif low.endswith(".xml"):
                check_xml(run, path)
            else:
                continue
        except Exception as error:  # a file that does not read is a fault of the run
            run.fault(path, "does not read: %s" % error)
        run.checked["files"] += 1
    check_names(run)
    for f in run.faults:
        print("FAULT " + f, file=sys.stderr)
    print("checked %(files)d files: %(sums)d sums, %(numbers)d numbers, %(names)d rooms by name" % run.checked)
    return 1 if run.faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
