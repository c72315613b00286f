"""A building-part bill read back, GAEB 2000 (.p8x) or GAEB DA XML (.x8x), and its sums checked.

A bill is a tree of sections: kind, storey, style, object (a ply or the whole object) and
sub-area. Each section has a caption, the lines of its text and the positions it holds
(short text, quantity). A section of sums ("Summe: ...") states its figures as lines of its
text, "Fläche: 32.499 m2".

The sums a level states are the sums of what the bill prints under it:
  - a kind's sum adds its storeys' sums, a storey's sum its styles' sums;
  - a style's sum adds the figures of its whole objects: a whole object (the section that
    carries the object's description lines, "Stil: ...") states its figures in its own sum
    section when it has one (its plies or parts are written above it), or else prints them
    as its positions.
Piece counts are left out: they count objects, not rounded figures.

Below the style (object_faults): a ply's or an object's sum adds the positions printed above
it that carry a deduction line, each with the sign that line states ("abgezogen" -, "nicht
abgezogen" +, "nicht abgezogen (VOB)" nothing); a whole object written after its plies states
its one ply's figures, or its plies' volumes added.
"""
import re
import xml.etree.ElementTree as E
from decimal import Decimal

SUM = "Summe: "
CATALOGUE = "Katalog: "


class Section:
    def __init__(self, caption="", lines=()):
        self.caption, self.lines = caption, list(lines)
        self.children, self.items = [], []
        # The positions that carry a deduction line: (short text, quantity, sign in the sums).
        self.signed = []

    def is_sum(self):
        return self.caption.startswith(SUM)


def _local(e):
    return e.tag.split("}")[-1]


def _read_xml(path):
    def spans(node):
        return [s.text or "" for s in node.iter() if _local(s) == "span"]

    def walk(node, into):
        for body in (c for c in node if _local(c) == "BoQBody"):
            for c in body:
                if _local(c) == "BoQCtgy":
                    label = spans(next(x for x in c if _local(x) == "LblTx"))
                    child = Section(label[0] if label else "", label[1:])
                    into.children.append(child)
                    walk(c, child)
                elif _local(c) == "Itemlist":
                    for item in c:
                        text = "".join(next(t for t in item.iter() if _local(t) == "TextOutlTxt").itertext()).strip()
                        qty = next((q.text for q in item if _local(q) == "Qty"), None)
                        if qty is not None:
                            into.items.append((text, Decimal(qty.strip())))
                            _note_signed(into, text, Decimal(qty.strip()), spans(item))

    root = Section()
    walk(next(n for n in E.parse(path).iter() if _local(n) == "BoQ"), root)
    return root


def _read_gaeb2000(path):
    text = open(path, encoding="cp1252").read().replace("\r", "")
    root = Section()
    stack = [root]
    named = set()
    token = re.compile(r"#begin\[LVBereich\]|#end\[LVBereich\]|\[Bez\](.*?)\[end\]|#begin\[Position\](.*?)#end\[Position\]", re.S)
    for m in token.finditer(text):
        if m.group(0) == "#begin[LVBereich]":
            child = Section()
            stack[-1].children.append(child)
            stack.append(child)
        elif m.group(0) == "#end[LVBereich]":
            stack.pop()
        elif m.group(1) is not None:
            if len(stack) > 1 and id(stack[-1]) not in named:
                lines = m.group(1).split("\n")
                stack[-1].caption, stack[-1].lines = lines[0], [l.strip() for l in lines[1:]]
                named.add(id(stack[-1]))
        else:
            block = m.group(2)
            short = re.search(r"\[Kurztext\]([^\[]*)\[end\]", block)
            qty = re.search(r"\[Menge\]\s*([-0-9.]+)", block)
            if short and qty:
                stack[-1].items.append((short.group(1).strip(), Decimal(qty.group(1))))
                note = re.search(r"\[Langtext\](.*?)\[end\]", block, re.S)
                lines = [l.strip() for l in note.group(1).split("\n")] if note else []
                _note_signed(stack[-1], short.group(1).strip(), Decimal(qty.group(1)), lines)
    return root


# A position's deduction line and the sign it gives the position in the sums above it.
DEDUCTION = {"Abzug: nicht abgezogen": 1, "Abzug: abgezogen": -1, "Abzug: nicht abgezogen (VOB)": 0}


def _note_signed(section, text, qty, lines):
    sign = next((DEDUCTION[l.strip()] for l in lines if l.strip() in DEDUCTION), None)
    if sign is not None:
        section.signed.append((text, qty, sign))


def read_bill(path):
    return _read_xml(path) if re.search(r"\.x8\d$", path) else _read_gaeb2000(path)


def stated(section):
    """The figures a sum section states, by name (piece counts left out)."""
    out = {}
    for line in section.lines:
        m = re.match(r"(.*): (-?[0-9]+\.[0-9]+) (\S+)$", line)
        if m and m.group(3) != "St":
            out[m.group(1)] = Decimal(m.group(2))
    return out


def ply_sums(section, name=lambda caption: caption, out=None):
    """The figures of each section's own sum below `section` ("Summe: Mauer" under "Mauer"), by
    name(caption): a wall's plies and, where a caller keys it so, the wall itself."""
    out = {} if out is None else out
    for child in section.children:
        own = next((c for c in child.children if c.is_sum() and c.caption == "Summe: " + child.caption), None)
        if own is not None:
            out[name(child.caption)] = stated(own)
        ply_sums(child, name, out)
    return out


def _printed(section):
    """The figures of the positions printed in a section and below it, catalogue positions aside."""
    out = {}
    if section.caption.startswith(CATALOGUE):
        return out
    for text, qty in section.items:
        out[text] = out.get(text, Decimal(0)) + qty
    for child in section.children:
        for k, v in _printed(child).items():
            out[k] = out.get(k, Decimal(0)) + v
    return out


def _own_sum(section):
    return next((c for c in section.children if c.is_sum()), None)


def _whole_figures(obj):
    total = _own_sum(obj)
    return stated(total) if total is not None else _printed(obj)


def _add(into, figures):
    for k, v in figures.items():
        into[k] = into.get(k, Decimal(0)) + v


def _signed_parts(obj):
    """What the positions with a deduction line printed in an object's sections add up to."""
    out = {}
    for child in obj.children:
        if child.is_sum() or child.caption.startswith(CATALOGUE):
            continue
        for text, qty, sign in child.signed:
            out[text] = out.get(text, Decimal(0)) + sign * qty
    return out


def object_faults(root, name):
    """Each ply or object sum that is not what is printed above it; and the number checked.

    A ply's or an object's sum states what its positions with a deduction line add up to,
    each signed as that line says. A whole object written after its plies states what its one
    ply's sum states, or with several plies the plies' volumes added (its area is not theirs).
    """
    bad, checked = [], 0

    def check(stated_, parts, where):
        nonlocal checked
        checked += 1
        for k, v in stated_.items():
            if k in parts and parts[k] != v:
                bad.append("%s: %s states %s %s, what is printed above it comes to %s" % (name, where, k, v, parts[k]))

    for kind in root.children:
        for storey in (s for s in kind.children if not s.is_sum()):
            for style in (s for s in storey.children if not s.is_sum()):
                plies = []
                for obj in (o for o in style.children if not o.is_sum()):
                    total = _own_sum(obj)
                    where = "%s / %s / %s / %s" % (kind.caption, storey.caption, style.caption, obj.caption)
                    parts = _signed_parts(obj)
                    if total is not None and parts:
                        check(stated(total), parts, where)
                    if not any(l.strip() for l in obj.lines):
                        plies.append(_whole_figures(obj))
                        continue
                    if total is not None and plies:
                        if len(plies) == 1:
                            check(stated(total), plies[0], where + " (its ply)")
                        else:
                            added = sum((p.get("Volumen", Decimal(0)) for p in plies), Decimal(0))
                            check(stated(total), {"Volumen": added}, where + " (its plies)")
                    plies = []
    return bad, checked


def faults(root, name):
    """Each sum of the bill that is not the sum of what it adds; and the number of sums checked."""
    bad, checked = [], 0

    def check(total, parts, where):
        nonlocal checked
        checked += 1
        for k, v in stated(total).items():
            if parts.get(k, Decimal(0)) != v:
                bad.append("%s: %s states %s %s, what it adds comes to %s" % (name, where, k, v, parts.get(k, Decimal(0))))

    for kind in root.children:
        kind_parts = {}
        for storey in (s for s in kind.children if not s.is_sum()):
            storey_parts = {}
            for style in (s for s in storey.children if not s.is_sum()):
                style_parts = {}
                for obj in (o for o in style.children if not o.is_sum() and any(l.strip() for l in o.lines)):
                    _add(style_parts, _whole_figures(obj))
                if _own_sum(style) is not None:
                    check(_own_sum(style), style_parts, "%s / %s / %s" % (kind.caption, storey.caption, style.caption))
                    _add(storey_parts, stated(_own_sum(style)))
            if _own_sum(storey) is not None:
                check(_own_sum(storey), storey_parts, "%s / %s" % (kind.caption, storey.caption))
                _add(kind_parts, stated(_own_sum(storey)))
        if _own_sum(kind) is not None:
            check(_own_sum(kind), kind_parts, kind.caption)
    return bad, checked


def room_wall_sum(path):
    """The wall area a room bill states in its first group's sum ("Summe: 01 ... Wandfläche: 34.912
    m2"), as text, from GAEB 2000 (.p8x) or GAEB DA XML (.x8x); None when it states none."""
    if not path.lower().endswith(tuple(".x8%d" % k for k in range(10))):
        m = re.search(r"\[Bez\]Summe: 01\s+Wandfläche: ([0-9.]+) m2", open(path, encoding="latin-1").read())
        return m.group(1) if m else None
    found = None
    for ctgy in E.parse(path).getroot().iter():
        if _local(ctgy) != "BoQCtgy":
            continue
        label = next((c for c in ctgy if _local(c) == "LblTx"), None)
        if label is None:
            continue
        text = " ".join(s.text or "" for s in label.iter() if _local(s) == "span")
        m = re.search(r"Summe: 01 .*?Wandfläche: ([0-9.]+) m2", text)
        if m:
            found = m.group(1)
    return found
