#!/usr/bin/env bash
# End to end: a splayed half-round door on a sill and a splayed oval door on the floor in the
# straight walls of one room, two plies each, lined along their true curves as they widen: the
# reveals the room reads, back from the room workbook ("Wandflächen", column "Innenlaibung", two
# decimals) and from the room bills in GAEB 2000 (.p81) and GAEB DA XML (.x81) (three decimals),
# each door's position and the room's sum.
# The room: 8 x 6 from (20, 30), its walls counter-clockwise, 0.42 thick, 2.75 high, Mauer 0.30 on
# the left (the room's side: y 0.21 .. -0.09 across the wall from its middle), Daemm 0.12 (-0.09
# .. -0.21); the styles' frames 0.05 wide and 0.10 deep about the middle. The room stands at each
# wall's left, whose half is the outer reveal: its reveal is the Mauer's half less the frame's
# band, y 0.05 .. 0.21, 0.16 deep. Both doors splay 0.10 on the left through the wall (k = 0.10 /
# 0.42, the outline at the depth u from the right face moved out by k u at each side, heights
# kept; the room's half u 0.26 .. 0.42, where each level strip 2 k u wide gives k (0.42^2 -
# 0.26^2) = 0.025905). By hand (chord sums of 200000 chords on the true curves, each chord (dx,
# dz) a strip sqrt(dx^2 + dz^2 (1 + k^2)) wide per unit of depth):
#   South wall, a half-round door 1.00 x 2.00 (radius 0.50 on jambs 1.50) on a sill of 0.30: the
#     jambs and the arch 4.676689 per unit of depth, the sill 1.00, times 0.16, plus the sill's
#     and the arch top's level strips: 0.960080; the room's half of the frame's band (y 0 ..
#     0.05, u 0.21 .. 0.26) is no reveal but where the frame, which has no bar at its foot, leaves
#     the sill bare: 1.00 x 0.05 + k (0.26^2 - 0.21^2) less the jambs' feet 2 x 0.05 x 0.05 =
#     0.050595; together 1.010675 -> 1.011.
#   West wall, an oval door 1.00 x 2.20 on the floor: the oval 5.316622 per unit of depth, times
#     0.16, plus its top's level strip (its foot lies on the floor, no wall under it): 0.876564;
#     in the band's half its lowest stretch where the frame has no bar (z <= 0.05, x 0.05 ..
#     0.95, |s| <= 0.302665 about the foot), splayed 0.320418 per unit of depth, x 0.05 =
#     0.016021; together 0.892585 -> 0.893.
#   Before, both doors gave the room no reveals at all (0.00 in the workbook, no position in the
#     bills): the faceted path the doors fell to lined nothing of them.
#   The room's sum 1.903260 -> 1.90 in the workbook; the bills sum their positions as they state
#     them, 1.011 + 0.893 = 1.904.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=room-reveals.sh
source "$(dirname "$0")/room-reveals.sh"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material A
material B
wallstyle W2 Mauer=A:0.30 Daemm=B:0.12
revealstyle L
wall 20 30 28 30 0.42 2.75
wall 28 30 28 36 0.42 2.75
wall 28 36 20 36 0.42 2.75
wall 20 36 20 30 0.42 2.75
openingsplay 0.1 left
doorstyle T arched 0.5
door 1 2 0.3 1 2
doorstyle U oval
door 4 3 0 1 2.2
openingsplay none
SCENE
room_reveals_read_back "1.010675,0.892585" "the room's reveals are not lined along the splayed doors' curves"
echo "a splayed half-round door on a sill and a splayed oval door: the room's reveals along their curves in the room workbook and both room bills"
