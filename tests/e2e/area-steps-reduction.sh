#!/usr/bin/env bash
# End to end: with the areas rounded in steps of 0.25 (halves up, set in the options dialog), a
# room group's reduction is a negative figure rounded by its magnitude, and the short 2. BV form
# closes the group with the living area its stamp states. Walls 0.30 thick on centre lines.
#   R0.01 4.00 x 5.10 = 20.40 (81.6 steps: 20.50), in a group given a reduction of 3 % in the
#   group's own dialog: 20.40 x 0.97 = 19.788 (79.152 steps: 19.75). The form's subtotal is the
#   room's 20.50, the reduction 19.788 - 20.50 = -0.712 (2.848 steps off zero: -0.75), the
#   group's living area 20.50 - 0.75 = 19.75, and so the whole form's.
#   Before, -0.712 was cut towards zero first (-2 steps, the rest -0.848 under a half): -0.50,
#   and the group's living area 20.00.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
cat > "$WORK/s.scene" <<'SCENE'
units metres
storey 0
wall 0 0 4.3 0 0.3 2.8
wall 4.3 0 4.3 5.4 0.3 2.8
wall 4.3 5.4 0 5.4 0.3 2.8
wall 0 5.4 0 0 0.3 2.8
SCENE
areas_in_steps 0.25 <<'KVS'
AREASSTART
R0.01
ZEVA_AREA_ROOM
2,2

ZEVA_AREA_GROUP
Auswahl
@select class:ZevaDbAreaRoom#1
2,4
@pickfirst class:ZevaDbRoomGroup#1
@dialog ZevaAreasUi:1028 { check 1070; set 1197 "3"; ok }
ZEVA_MODIFY
@dialog ZevaAreasUi:1011 { select 1344 0; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_II_BV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
KVS
form="$(find "$WORK/xl" -name 'Wohnflaeche_II_BV*.xlsx' | head -1)"
[ -n "$form" ] || fail "the 2. BV form was not written"
PYTHONPATH="$HERE" python3 - "$form" <<'PY' || fail "the group's reduction or living area differs from its stamp's"
import sys
from xlsxcells import sheet_cells
c = sheet_cells(sys.argv[1], "Wohnfläche II. BV gekürzt")
rows = sorted({r for _, r in c})
def on(label):
    return [c.get(("K", r)) for r in rows if isinstance(c.get(("J", r)), str) and c[("J", r)].startswith(label)]
got = {"subtotal": on("Zwischensumme"), "reduction": on("Abzug 3,00%"), "living": on("Wohnfläche")}
want = {"subtotal": [20.5], "reduction": [-0.75], "living": [19.75, 19.75]}
bad = [f"{k} {got[k]}, not {want[k]}" for k in want if got[k] != want[k]]
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "area steps: a group's reduction of 3 % prints -0.75 and the group's living area 19.75"
