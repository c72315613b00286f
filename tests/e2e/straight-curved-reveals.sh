#!/usr/bin/env bash
# End to end: an oval window, a splayed half-round window and an oval door in the straight walls
# of one room, two plies each, lined along their true curves: the reveals the room reads, back
# from the room workbook ("Wandflächen", column "Innenlaibung", two decimals) and from the room
# bills in GAEB 2000 (.p81) and GAEB DA XML (.x81) (three decimals), each opening's position and
# the room's sum.
# The room: 8 x 6 from (20, 30), its walls counter-clockwise, 0.42 thick, 2.75 high, Mauer 0.30 on
# the left (the room's side: y 0.21 .. -0.09 across the wall from its middle), Daemm 0.12 (-0.09
# .. -0.21); the styles' frames 0.05 wide and 0.10 deep about the middle. The room stands at each
# wall's left, whose half is the outer reveal: its reveal is the Mauer's half less the frame's
# band, y 0.05 .. 0.21, 0.16 deep. By hand (chord sums of 200000 chords on the true curves):
#   East wall, an oval window 2.20 x 2.20 on a sill of 0.50: the circle's length 6.911504 x 0.16
#     = 1.105841 -> 1.106 (the 64-gon's faces gave 1.105397 -> 1.105).
#   North wall, a half-round window 2.00 x 1.80 (radius 1.00 on jambs 0.80) on a sill of 0.50,
#     splayed 0.10 on the left through the wall (k = 0.10 / 0.42, the outline at the depth u from
#     the right face moved out by k u at each side, heights kept; the room's half u 0.26 .. 0.42):
#     per unit of depth the arch int sqrt(1 + k^2 sin^2) = 3.185654, the jambs 2 x 0.80 x
#     sqrt(1 + k^2) = 1.644726, the sill 2.00, times 0.16, plus the sill's and the arch top's level
#     strips 2 k (0.42^2 - 0.26^2): 1.144670 -> 1.145 (the hull's 16 chords of the arch gave
#     1.143852 -> 1.144).
#   West wall, an oval door 1.00 x 2.20 on the floor: its length 5.204874 x 0.16, plus the oval's
#     lowest stretch where the frame has no bar (z <= 0.05, x 0.05 .. 0.95, 0.319286 long) over
#     the band's half 0 .. 0.05: 0.848744 -> 0.849.
#   Before, the room read 1.318 / 1.347 / 0.873: the faceted path lined the curves within part of
#     the frame's band too.
#   The room's sum 3.099255 -> 3.10 in the workbook; the bills sum their positions as they state
#     them, 1.106 + 1.145 + 0.849 = 3.100.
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
windowstyle F oval
window 1 2 0.5 2.2 2.2
windowstyle G arched 1.0
openingsplay 0.1 left
window 2 2 0.5 2 1.8
openingsplay none
doorstyle T oval
door 3 3 0 1 2.2
SCENE
room_reveals_read_back "1.105841,1.144670,0.848744" "the room's reveals are not lined along the openings' curves"
echo "an oval window, a splayed half-round window and an oval door in straight walls: the room's reveals along their curves in the room workbook and both room bills"
