"""The GAEB 2000 and GAEB DA XML bills of one output read back and compared, entry by entry.

billpairs.py BILL.p8N BILL.x8N [...]: each pair of files holds the same bill: the same
categories in the same order, each with its number and its text line by line (the sums and
dimensions stand there), and the same positions in the same order, each with its number, short
text, long text line by line, quantity, unit, and unit price and total where it is priced.
A GAEB 2000 number is the ordinal of the category or position written out in full
("1010101010001"); a DA XML one is the parts of its path (RNoPart "1", "01", ..., "0001"),
which written one after the other are that number. Ends 1 naming each entry that differs and
the count of entries of each file; prints the count of entries compared.
"""
import re
import sys
import xml.etree.ElementTree as E
from decimal import Decimal


def _local(e):
    return e.tag.split("}")[-1]


def _number(text):
    return str(Decimal(text.strip())) if text is not None and text.strip() else None


def _lines(text):
    return [l.strip() for l in text.split("\n")] if text else []


def _spans(node):
    """The lines of a text element: its spans, a <br/> between two lines."""
    if node is None:
        return []
    lines = [""]
    for e in node.iter():
        tag = _local(e)
        if tag == "span":
            lines[-1] += e.text or ""
        elif tag == "br":
            lines.append("")
        elif tag == "p" and lines != [""]:
            lines.append("")
    return [l.strip() for l in lines]


def read_gaeb2000(path):
    text = open(path, encoding="cp1252").read().replace("\r", "")
    out = []
    token = re.compile(r"#begin\[LVBereich\]\s*\[OZ\]([^\[]*)\[end\]\s*\[Bez\](.*?)\[end\]|#begin\[Position\](.*?)#end\[Position\]", re.S)
    for m in token.finditer(text):
        if m.group(1) is not None:
            out.append(("category", m.group(1).strip(), _lines(m.group(2))))
            continue
        block = m.group(3)

        def field(name, b=block):
            f = re.search(r"\[%s\](.*?)\[end\]" % name, b, re.S)
            return f.group(1) if f else None

        out.append(("position", (field("OZ") or "").strip(), (field("Kurztext") or "").strip(), _lines(field("Langtext")),
                    _number(field("Menge")), (field("ME") or "").strip(), _number(field("EP")), _number(field("GB"))))
    return out


def read_xml(path):
    out = []

    def child(node, name):
        return next((c for c in node if _local(c) == name), None)

    def walk(node, number):
        body = child(node, "BoQBody")
        if body is None:
            return
        for c in body:
            if _local(c) == "BoQCtgy":
                here = number + c.get("RNoPart", "")
                out.append(("category", here, _spans(child(c, "LblTx"))))
                walk(c, here)
            elif _local(c) == "Itemlist":
                for item in (i for i in c if _local(i) == "Item"):
                    description = child(item, "Description")
                    outline = next((t for t in description.iter() if _local(t) == "TextOutlTxt"), None) if description is not None else None
                    detail = next((t for t in description.iter() if _local(t) == "DetailTxt"), None) if description is not None else None
                    qty, unit, up, it = (child(item, n) for n in ("Qty", "QU", "UP", "IT"))
                    long_text = _spans(detail)
                    out.append(("position", number + item.get("RNoPart", ""), " ".join(_spans(outline)).strip(),
                                long_text if any(long_text) else [],
                                _number(qty.text if qty is not None else None), (unit.text or "").strip() if unit is not None else "",
                                _number(up.text if up is not None else None), _number(it.text if it is not None else None)))

    boq = next(n for n in E.parse(path).iter() if _local(n) == "BoQ")
    walk(boq, "")
    return out


FIELDS = {"category": ("number", "text"),
          "position": ("number", "short text", "long text", "quantity", "unit", "unit price", "total")}


def differences(p8x, x8x):
    """What differs between the two files of one bill, and the count of entries compared."""
    a, b = read_gaeb2000(p8x), read_xml(x8x)
    bad = []
    if len(a) != len(b):
        bad.append("%s holds %d entries (%d positions), %s %d (%d positions)" % (
            p8x, len(a), sum(e[0] == "position" for e in a), x8x, len(b), sum(e[0] == "position" for e in b)))
    for i, (x, y) in enumerate(zip(a, b)):
        if x == y:
            continue
        if x[0] != y[0]:
            bad.append("entry %d: a %s %s in GAEB 2000, a %s %s in DA XML" % (i + 1, x[0], x[1], y[0], y[1]))
        else:
            for name, u, v in zip(FIELDS[x[0]], x[1:], y[1:]):
                if u != v:
                    bad.append("%s %s: %s %r in GAEB 2000, %r in DA XML" % (x[0], x[1], name, u, v))
        if len(bad) > 20:
            break
    return bad, min(len(a), len(b))


def main(argv):
    bad = []
    for p8x, x8x in zip(argv[1::2], argv[2::2]):
        found, compared = differences(p8x, x8x)
        bad += found
        print("%s: %d entries compared" % (p8x.rsplit("/", 1)[-1], compared))
    for line in bad:
        print(line, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
