#!/usr/bin/env bash
# End to end: a slab's row of the wall take-off can be worked out again from its own cells, in the
# building-part workbook's "Wände" sheet and in the building-part bill (GAEB 2000 and DA XML):
# pieces x width x length x height is its volume, and its name has no empty part ("__") and no
# trailing ":". Four walls 2.50 high, apart from each other, stand from 0 in a slab from -0.40 to
# 0.40 (0.80 thick) whose outline runs from (-1, -1) to (16, 8), so each wall stands 0.40 deep in
# it. Figures by hand (width x length x depth):
#   W1 (0, 0)-(15, 0), 0.30 thick, all of it over the slab:      0.30 x 15.00 x 0.40 = 1.800 m3
#   W2 (0, 4)-(15, 4), 0.10 thick (the other thickness):         0.10 x 15.00 x 0.40 = 0.600 m3
#   W3 (0, 8)-(15, 8), 0.30 thick, the slab's edge on its axis:  0.15 x 15.00 x 0.40 = 0.900 m3
#   W4 (10, 6)-(22, 6), 0.30 thick, the slab's edge at x = 16:   0.30 x  6.00 x 0.40 = 0.720 m3
# The row's height is the 0.40 the slab takes off, not the slab's 0.80 (which gave twice the
# volume). Once as drawn and once turned 30° about the origin and moved to (3,500,000,
# 5,800,000): the same rows.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$HERE${PYTHONPATH:+:$PYTHONPATH}"
SCENE="units metres
material M
wallstyle W M=M
material Beton
slabstyle Platte Beton=Beton:0.8
slab -0.4 0.8  -1 -1  16 -1  16 8  -1 8
wall 0 0   15 0   0.3 2.5
wall 0 4   15 4   0.1 2.5
wall 0 8   15 8   0.3 2.5
wall 10 6  22 6   0.3 2.5
"
for site in "drawn 0 0 0" "turned 3500000 5800000 30"; do
  set -- $site
  name="$1"
  mkdir -p "$WORK/$name/c/out/Gaeb"
  cd "$WORK/$name"
  turn_scene "$2" "$3" "$4" <<< "$SCENE" > walls.scene
  "$PRODUCT/Bin/kvmksample" walls.scene walls.dwg > /dev/null || fail "$name: the walls were not built"
  printf '%s\n' "@load ZevaQuantitiesUi" "@load KvDemoQuantitiesUi" QNTUIBPWORKBOOK ZEVA_BPQUANTITIES > book.kvs
  run book.kvs book walls.dwg
  cat > bill.kvs <<'KVS'
@load ZevaQuantitiesDb
@load KvDemoQuantities
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
TENDERUISETTING
Area_Eval
GAEBPath
C:\out\Gaeb\
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "Platte"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "Platte"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
KVS
  run bill.kvs bill walls.dwg
  python3 - "$name" book/Trelvo_Massen_Bauteile1.xlsx c/out/Gaeb/walls_btm.p81 c/out/Gaeb/walls_btm.x81 <<'PY' \
    || fail "$name: a slab row cannot be worked out from its own cells"
import sys
from decimal import Decimal as D
from xlsxcells import sheet_cells
from gaebsums import read_bill
site, book, *bills = sys.argv[1:]
bad = []
# (width, length, height, volume of one piece), by hand.
want = sorted([(D("0.30"), D("15.00"), D("0.40"), D("1.800")), (D("0.10"), D("15.00"), D("0.40"), D("0.600")),
               (D("0.15"), D("15.00"), D("0.40"), D("0.900")), (D("0.30"), D("6.00"), D("0.40"), D("0.720"))])
def name_faults(where, name):
    return ["%s: the row's name %r has an empty part" % (where, name)] if "__" in name or name.endswith(":") else []
cells = sheet_cells(book, "Wände")
rows = sorted(r for (col, r), v in cells.items() if col == "H" and isinstance(v, str) and v.startswith("Decke"))
got = []
for r in rows:
    n, k, l, h, p = (cells.get((c, r)) for c in "CKLMP")
    bad += name_faults("the workbook's row %d" % r, cells[("H", r)])
    if not all(isinstance(v, (int, float)) for v in (n, k, l, h, p)):
        bad.append("the workbook's row %d: %r" % (r, (n, k, l, h, p))); continue
    # The cells hold the figures whole; to six places the row's own product is its volume.
    if abs(n * k * l * h - abs(p)) > 1e-6: bad.append("the workbook's row %d: %s x %s x %s x %s is not %s" % (r, n, k, l, h, p))
    got += [(D("%.2f" % k), D("%.2f" % l), D("%.2f" % h), D("%.3f" % (abs(p) / n)))] * int(n)
if sorted(got) != want: bad.append("the workbook's slab rows: %s" % sorted(got))
for path in bills:
    got = []
    def walk(section):
        for child in section.children:
            if child.caption.startswith("Decke") and child.items:
                bad.extend(name_faults(path, child.caption))
                dims = {}
                for line in child.lines:
                    key, _, value = line.partition(": ")
                    if key in ("Länge", "Dicke", "Höhe", "Stückzahl"): dims[key] = D(value.split()[0])
                volume = dict(child.items).get("Volumen")
                if len(dims) != 4 or volume is None:
                    bad.append("%s: %s states %s, volume %s" % (path, child.caption, dims, volume)); continue
                if dims["Stückzahl"] * dims["Dicke"] * dims["Länge"] * dims["Höhe"] != abs(volume):
                    bad.append("%s: %s: %s, volume %s" % (path, child.caption, dims, volume))
                got.extend([(dims["Dicke"].quantize(D("0.01")), dims["Länge"].quantize(D("0.01")), dims["Höhe"].quantize(D("0.01")),
                             (abs(volume) / dims["Stückzahl"]).quantize(D("0.001")))] * int(dims["Stückzahl"]))
            walk(child)
    walk(read_bill(path))
    if sorted(got) != want: bad.append("%s: the slab sections %s" % (path, sorted(got)))
for line in bad:
    print(site + ": " + line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
done
echo "slab rows of the wall take-off: width x length x height is the volume, drawn and turned far out"
