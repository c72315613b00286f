#!/usr/bin/env python3
"""Compares a DXF file written elsewhere with the same drawing after it went
through the host (read, saved as a drawing file, reopened, written as DXF), as
an outside reader sees them; audits what the host wrote.
Usage: compare.py ORIGINAL OURS   (exit 0: same values and a clean audit)"""
import math
import re
import sys

import ezdxf
from ezdxf.lldxf.tagwriter import TagCollector

# Entities the host writes in its own words: compared by their attributes.
NATIVE = {"LINE", "CIRCLE", "ARC", "TEXT", "INSERT", "LWPOLYLINE", "ELLIPSE", "3DFACE", "SOLID", "TRACE", "POINT",
          "POLYLINE", "SPLINE", "MTEXT", "HATCH", "DIMENSION", "MLINE"}
# Pointers and handles differ between the files by nature.
SKIP_CODES = {5, 105, 330, 340, 350, 360}
# Names compare without regard to case.
NAME_KEYS = {"layer", "linetype", "style", "name", "dimstyle", "geometry"}
problems = []


def close(a, b):
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)
    if isinstance(a, (tuple, list)) or hasattr(a, "x"):
        a, b = list(a), list(b)
        return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    return a == b


def attrib_value(e, key):
    return e.dxf.get(key) if e.dxf.hasattr(key) else e.dxf.get_default(key)


def compare_attribs(a, b, where):
    keys = set(a.dxf.all_existing_dxf_attribs()) | set(b.dxf.all_existing_dxf_attribs())
    for k in sorted(keys):
        if k in ("handle", "owner") or k.endswith("_handle"):
            continue
        va, vb = attrib_value(a, k), attrib_value(b, k)
        if k in NAME_KEYS and isinstance(va, str) and isinstance(vb, str):
            va, vb = va.upper(), vb.upper()
        if not close(va, vb):
            problems.append(f"{where}: {k} {va!r} != {vb!r}")


def tags(e):
    tc = TagCollector(dxfversion=e.doc.dxfversion)
    e.export_dxf(tc)
    out = []
    for t in tc.tags:
        # Subclass markers depend on the version the reader writes for.
        if t.code in SKIP_CODES or t.code in (100, 102):
            continue
        out.append((t.code, t.value))
    return out


def compare_tags(ta, tb, where):
    if len(ta) != len(tb):
        problems.append(f"{where}: {len(ta)} groups != {len(tb)} groups\n  {ta}\n  {tb}")
        return
    for x, y in zip(ta, tb):
        if x[0] != y[0] or not close(x[1], y[1]):
            problems.append(f"{where}: group {x} != {y}")
            return


def compare_extras(a, b, where):
    for app, data in (a.xdata.data.items() if a.xdata else []):
        other = b.xdata.data.get(app) if b.xdata else None
        if other is None:
            problems.append(f"{where}: extended data of {app} missing")
        else:
            compare_tags([(t.code, t.value) for t in data], [(t.code, t.value) for t in other], f"{where} xdata {app}")
    if a.has_extension_dict:
        if not b.has_extension_dict:
            problems.append(f"{where}: extension dictionary missing")
            return
        da, db = a.get_extension_dict().dictionary, b.get_extension_dict().dictionary
        for key, xa in da.items():
            xb = db.get(key)
            if xb is None:
                problems.append(f"{where}: extension dictionary entry {key} missing")
            elif xa.dxftype() == "XRECORD":
                compare_tags([(t.code, t.value) for t in xa.tags], [(t.code, t.value) for t in xb.tags],
                             f"{where} xrecord {key}")


def raw_file(path):
    """The file's groups by entity as written: model space entities and each
    block's, a sequence (vertices, attributes) with its head."""
    data = open(path, "rb").read()
    text = data.decode("utf-8" if b"AC1021" <= version_of(data) else "cp1252", errors="replace")
    text = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
    lines = text.splitlines()
    pairs = [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    layouts, section, current, records = {}, None, None, None
    for code, value in pairs:
        if code == 0 and value == "SECTION":
            section = None
            continue
        if code == 2 and section is None:
            section = value
            records = layouts.setdefault("*ENTITIES", []) if value == "ENTITIES" else None
            continue
        if code == 0 and value in ("ENDSEC", "EOF"):
            section = None
            continue
        if section == "BLOCKS" and code == 0 and value == "BLOCK":
            records = None
            current = ["BLOCK"]
            continue
        if section == "BLOCKS" and current is not None and current[0] == "BLOCK" and code == 2 and records is None:
            records = layouts.setdefault(value, [])
            continue
        if section == "BLOCKS" and code == 0 and value == "ENDBLK":
            records, current = None, None
            continue
        if records is None:
            continue
        if code == 0:
            if value in ("VERTEX", "ATTRIB", "SEQEND") and records:
                current = records[-1]
            else:
                current = [value]
                records.append(current)
            current.append((0, value)) if current[0] != value or value in ("VERTEX", "ATTRIB", "SEQEND") else None
            continue
        if current is not None:
            current.append((code, value))
    return layouts


def version_of(data):
    i = data.find(b"$ACADVER")
    return data[i + 8:i + 40].split()[1] if i >= 0 else b"AC1009"


def plain_groups(record):
    """Groups without handles, owners, pointers, reactors and subclass markers."""
    out, skipping = [], False
    for code, value in record[1:]:
        if skipping:
            skipping = value.strip() != "}"
            continue
        if code == 102:
            skipping = value.strip().startswith("{")
            continue
        if code in SKIP_CODES or code == 100 or code == 1005:
            continue
        try:
            v = float(value) if code in range(10, 60) or code in range(110, 150) or code in range(210, 240) \
                or code in range(460, 470) or code in range(1010, 1060) else value
        except ValueError:
            v = value
        out.append((code, v))
    return out


def compare_raw(ra, rb, where):
    compare_tags(plain_groups(ra), plain_groups(rb), where + " (groups as written)")


def hatch_paths(h):
    """A hatch's boundary paths as (code, value) pairs: type flags, vertices, edges."""
    out = []
    for p in h.paths:
        out.append((92, p.path_type_flags))
        if hasattr(p, "vertices"):
            out.append((73, int(p.is_closed)))
            out += [(10, tuple(v)) for v in p.vertices]
        for e in getattr(p, "edges", []):
            if e.type.name == "LINE":
                out += [(72, 1), (10, tuple(e.start)), (11, tuple(e.end))]
            else:
                out += [(72, 2), (10, tuple(e.center)), (40, e.radius), (50, e.start_angle), (51, e.end_angle),
                        (73, int(e.ccw))]
    return out


def compare_entity(a, b, where):
    if a.dxftype() != b.dxftype():
        problems.append(f"{where}: {a.dxftype()} != {b.dxftype()}")
        return
    where = f"{where} {a.dxftype()}"
    if a.dxftype() in NATIVE:
        compare_attribs(a, b, where)
        if a.dxftype() == "MTEXT" and a.text != b.text:
            problems.append(f"{where}: text {a.text!r} != {b.text!r}")
        if a.dxftype() == "SPLINE":
            for part in ("control_points", "fit_points", "knots", "weights"):
                compare_tags([(0, v) for v in getattr(a, part)], [(0, v) for v in getattr(b, part)], f"{where} {part}")
        if a.dxftype() == "HATCH":
            compare_tags(hatch_paths(a), hatch_paths(b), where + " boundary paths")
        if a.dxftype() == "MLINE":
            def vertices(m):
                return [(11, (tuple(v.location), tuple(v.line_direction), tuple(v.miter_direction),
                              tuple(p for ps in v.line_params for p in ps), len(v.fill_params)))
                        for v in m.vertices]
            compare_tags(vertices(a), vertices(b), where + " vertices")
        if a.dxftype() == "LWPOLYLINE":
            compare_tags(list(a.get_points("xyseb")), list(b.get_points("xyseb")), where + " vertices")
        if a.dxftype() == "POLYLINE":
            va, vb = list(a.vertices), list(b.vertices)
            if len(va) != len(vb):
                problems.append(f"{where}: {len(va)} vertices != {len(vb)}")
            for i, (x, y) in enumerate(zip(va, vb)):
                compare_attribs(x, y, f"{where} vertex {i}")
        if a.dxftype() == "INSERT":
            aa, ab = list(a.attribs), list(b.attribs)
            if len(aa) != len(ab):
                problems.append(f"{where}: {len(aa)} attributes != {len(ab)}")
            for i, (x, y) in enumerate(zip(aa, ab)):
                compare_attribs(x, y, f"{where} attribute {i}")
    compare_extras(a, b, where)


def kept(record):
    return not any(code == 100 and value.strip() == "KvDbFiledData" for code, value in record[1:])


def compare_layout(la, lb, where, raw_a, raw_b):
    ea, eb = list(la), list(lb)
    if len(ea) != len(eb):
        problems.append(f"{where}: {len(ea)} entities != {len(eb)}: {[e.dxftype() for e in ea]} / {[e.dxftype() for e in eb]}")
    for i, (a, b) in enumerate(zip(ea, eb)):
        compare_entity(a, b, f"{where} #{i}")
        # What the host keeps as it came (no filed data of its own) goes back group for group.
        if i < len(raw_a) and i < len(raw_b) and (a.dxftype() not in NATIVE or kept(raw_b[i])):
            compare_raw(raw_a[i], raw_b[i], f"{where} #{i} {a.dxftype()}")


def main():
    original = ezdxf.readfile(sys.argv[1])
    ours = ezdxf.readfile(sys.argv[2])
    audit = ours.audit()
    for e in audit.errors:
        problems.append(f"audit error {e.code}: {e.message}")
    for f in audit.fixes:
        problems.append(f"audit fix {f.code}: {f.message}")
    raw_a, raw_b = raw_file(sys.argv[1]), raw_file(sys.argv[2])
    compare_layout(original.modelspace(), ours.modelspace(), "model space", raw_a.get("*ENTITIES", []),
                   raw_b.get("*ENTITIES", []))
    for block in original.blocks:
        if block.name.lower() in ("*model_space", "*paper_space") or block.name.lower().startswith("*paper_space"):
            continue
        if block.name not in ours.blocks:
            problems.append(f"block {block.name} missing")
            continue
        compare_layout(block, ours.blocks[block.name], f"block {block.name}", raw_a.get(block.name, []),
                       raw_b.get(block.name, []))
    for lt in original.linetypes:
        if lt.dxf.name.upper() in ("BYLAYER", "BYBLOCK"):
            continue
        other = ours.linetypes.get(lt.dxf.name)
        if other is None:
            problems.append(f"linetype {lt.dxf.name} missing")
            continue
        # A plain dash has element type 0 whether or not the file says so.
        def dashes(t):
            return [(x.code, x.value) for x in t.pattern_tags.tags if x.code != 5 and not (x.code == 74 and x.value == 0)]
        compare_tags(dashes(lt), dashes(other), f"linetype {lt.dxf.name}")
    for style in original.dimstyles:
        other = ours.dimstyles.get(style.dxf.name) if style.dxf.name in ours.dimstyles else None
        if other is None:
            problems.append(f"dimension style {style.dxf.name} missing")
            continue
        compare_attribs(style, other, f"dimension style {style.dxf.name}")
    for layer in original.layers:
        other = ours.layers.get(layer.dxf.name)
        if other is None:
            problems.append(f"layer {layer.dxf.name} missing")
            continue
        for k in ("flags", "color", "linetype"):
            if not close(attrib_value(layer, k), attrib_value(other, k)) and not (
                    k == "linetype" and str(attrib_value(layer, k)).upper() == str(attrib_value(other, k)).upper()):
                problems.append(f"layer {layer.dxf.name}: {k} {attrib_value(layer, k)!r} != {attrib_value(other, k)!r}")
    for p in problems:
        print(p)
    print(f"{len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
