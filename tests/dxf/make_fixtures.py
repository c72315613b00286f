#!/usr/bin/env python3
"""Writes the DXF fixtures of the exchange tests into a folder: one drawing per
DXF version (R12, R2000, R2010, R2018) with every kind of data the exchange must
keep.  Usage: make_fixtures.py FOLDER"""
import sys

import ezdxf
from ezdxf.tools.standards import setup_dimstyles

VERSIONS = ["R12", "R2000", "R2010", "R2018"]
SAT = ["400 0 1 0", "16 ASM-BODY 1.0 t ;", "body $-1 -1 $-1 $1 $-1 $2 #", "End-of-ACIS-data"]


def build(version):
    doc = ezdxf.new(version)
    modern = version != "R12"
    msp = doc.modelspace()
    # The library's own dimension styles (EZDXF, EZ_RADIUS ...), named by the dimensions below.
    setup_dimstyles(doc, domain="radius")
    # Linetypes with dash patterns, layers frozen and locked.
    doc.linetypes.new("STRICHPUNKT", dxfattribs={"description": "Strich Punkt _ . _",
                                                 "pattern": [1.5, 1.0, -0.25, 0.0, -0.25]})
    doc.layers.new("WAND", dxfattribs={"color": 3, "linetype": "STRICHPUNKT"})
    doc.layers.new("GEFROREN", dxfattribs={"color": 5, "flags": 1})
    doc.layers.new("GESPERRT", dxfattribs={"color": 6, "flags": 4})
    doc.appids.new("KVTEST")
    doc.appids.new("ANDERE")

    blk = doc.blocks.new("FENSTER")
    blk.add_line((0, 0), (1, 0))
    blk.add_attdef("NUMMER", (0, 1), dxfattribs={"height": 0.5, "prompt": "Nummer"})

    line = msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "WAND", "linetype": "STRICHPUNKT", "ltscale": 2.5})
    line.set_xdata("KVTEST", [(1000, "Wände"), (1040, 2.5), (1070, 3), (1010, (1, 2, 3))])
    line.set_xdata("ANDERE", [(1000, "zweite Anwendung"), (1071, 123456)])
    if modern:
        xd = line.new_extension_dict()
        xr = xd.add_xrecord("KV_DATEN")
        xr.reset([(1, "Eintrag"), (40, 1.5), (90, 7), (10, (1, 2, 3))])
    msp.add_line((1, 1), (2, 2), dxfattribs={"layer": "GEFROREN"})
    msp.add_line((2, 2), (3, 1), dxfattribs={"layer": "GESPERRT"})

    down = (0, 0, -1)
    tilted = (0.6, 0, 0.8)
    msp.add_circle((5, 5), 2, dxfattribs={"extrusion": down})
    msp.add_arc((3, 4), 1.5, 30, 120, dxfattribs={"extrusion": tilted})
    text = msp.add_text("Wände", dxfattribs={"height": 2, "width": 0.8, "oblique": 15, "extrusion": down})
    text.set_pos((1, 2), (6, 2), align="ALIGNED")
    msp.add_text("Mitte", dxfattribs={"height": 1}).set_pos((4, 4), align="MIDDLE_CENTER")
    msp.add_blockref("FENSTER", (7, 8), dxfattribs={"extrusion": down, "rotation": 30})
    msp.add_blockref("FENSTER", (20, 0), dxfattribs={"column_count": 3, "row_count": 2,
                                                    "column_spacing": 5, "row_spacing": 4})
    ref = msp.add_blockref("FENSTER", (30, 0))
    ref.add_attrib("NUMMER", "F1", (30, 1), dxfattribs={"height": 0.5})

    pf = msp.add_polyface()
    pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    pf.append_face([(1, 0, 0), (2, 0, 0), (2, 1, 1)])
    mesh = msp.add_polymesh(size=(3, 3))
    for m in range(3):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, (m * n) % 2))
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    msp.add_polyline2d([(0, 0), (3, 0), (3, 3)], format="xy")
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)], dxfattribs={"invisible": 5})
    msp.add_point((1, 2, 3))
    msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_solid([(2, 0), (3, 0), (2, 1), (3, 1)])
    dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle="EZDXF")
    dim.render()
    if modern:
        msp.add_lwpolyline([(0, 0, 0.5, 1.0, 0), (5, 0, 1.0, 0.5, 0.3), (5, 5, 0, 0, 0)], format="xyseb",
                           dxfattribs={"extrusion": down, "closed": True})
        h = msp.add_hatch(color=2)
        h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
        edges = h.paths.add_edge_path()
        edges.add_line((2, 2), (4, 2))
        edges.add_arc((4, 3), 1, -90, 90)
        edges.add_line((4, 4), (2, 2))
        # A radius dimension has no place in the host: kept with its groups.
        msp.add_radius_dim(center=(50, 0), radius=3, angle=45, dimstyle="EZ_RADIUS").render()
        # A bulged polyline loop; a pattern with its definition lines.
        h = msp.add_hatch(color=4)
        h.paths.add_polyline_path([(20, 0, 0), (25, 0, 0.5), (25, 5, 0), (20, 5, -0.25)], is_closed=True)
        h = msp.add_hatch(color=3)
        h.set_pattern_fill("ANSI31", scale=0.5, angle=15)
        h.paths.add_polyline_path([(30, 0), (35, 0), (35, 5)], is_closed=True)
        msp.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)])
        msp.add_open_spline([(0, 0, 0), (1, 2, 0), (3, 2, 1), (4, 0, 0)], degree=3)
        msp.add_ellipse((5, 5), (4, 0, 0), 0.5, 0.2, 3.0)
        msp.add_mline([(0, 0), (10, 0), (10, 5)])
        msp.add_mline([(20, 20), (30, 20), (32, 30), (20, 30)], close=True,
                      dxfattribs={"justification": 1, "scale_factor": 2.0})
        region = msp.add_region()
        region.sat = SAT
        solid = msp.add_3dsolid()
        solid.sat = SAT
        msp.add_mtext("Wände\\Pzweite Zeile", dxfattribs={"char_height": 2.5, "insert": (1, 30)})
        msp.add_mtext("Raumbuch " * 40, dxfattribs={"char_height": 1.5, "width": 20, "insert": (1, 40),
                                                  "attachment_point": 5, "rotation": 15})
        msp.add_helix(2, 1, 3)
    return doc


def main():
    folder = sys.argv[1]
    for v in VERSIONS:
        build(v).saveas(f"{folder}/{v.lower()}.dxf")


if __name__ == "__main__":
    main()
