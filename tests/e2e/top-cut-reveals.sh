#!/usr/bin/env bash
# End to end: an oval window, a splayed half-round window and a segment-arch door that the top of
# their straight walls cuts (the room's walls 2.20 high), two plies each: only each outline's
# stretch below the top is lined, along its true curve. The reveals the room reads, back from the
# room workbook ("Wandflächen", column "Innenlaibung", two decimals) and from the room bills in
# GAEB 2000 (.p81) and GAEB DA XML (.x81) (three decimals), each opening's position and the room's
# sum.
# The room: 8 x 6 from (20, 30), its walls counter-clockwise, 0.42 thick, 2.20 high, Mauer 0.30 on
# the left (the room's side: y 0.21 .. -0.09 across the wall from its middle), Daemm 0.12 (-0.09
# .. -0.21); the styles' frames 0.05 wide and 0.10 deep about the middle. The room stands at each
# wall's left, whose half is the outer reveal: its reveal is the Mauer's half less the frame's
# band, y 0.05 .. 0.21, 0.16 deep. By hand (chord sums of 200000 chords on the true curves, the
# chords above the top left out, one crossing it up to where it does):
#   East wall, an oval window 2.20 x 2.20 on a sill of 0.50, its top 2.70: the circle (radius
#     1.10 about 1.10 over the sill) below 1.70 over the sill, where sin t < 0.60 / 1.10, is 1.10
#     (pi + 2 asin(0.545455)) = 4.725001 long, x 0.16 = 0.7560001 -> 0.756.
#   North wall, a half-round window 2.00 x 1.80 (radius 1.00 on jambs 0.80) on a sill of 0.50,
#     splayed 0.10 on the left through the wall (k = 0.10 / 0.42, the outline at the depth u from
#     the right face moved out by k u at each side, heights kept; the room's half u 0.26 .. 0.42):
#     the top 1.70 over the sill cuts the arch 0.90 over its centre, acos(0.90) = 0.451027 from its
#     top; per unit of depth the arch's two pieces int sqrt(1 + k^2 sin^2) over 0.451027 .. pi/2 and
#     the jambs 2 x 0.80 x sqrt(1 + k^2) come to 3.926665, the sill 2.00, times 0.16, plus only the
#     sill's level strip k (0.42^2 - 0.26^2) (the arch's top is gone): 0.974171 -> 0.974.
#   West wall, a segment-arch door 1.00 x 2.40 of the rise 0.30 on the floor (the arch's circle
#     0.566667 about 1.833333, from 2.10 up): the top 2.20 cuts it at acos(0.366667 / 0.566667) =
#     0.867076 from its top, its ends at 1.080839: the jambs 2 x 2.10 and the arch 2 x 0.566667 x
#     0.213763 = 4.442265, x 0.16 = 0.710762 -> 0.711.
#   Before, the room read 0.892 / 1.165 / 0.711 (sum 2.768): the faceted path lined the windows'
#     curves within part of the frame's band too.
#   The room's sum 2.440934 -> 2.44 in the workbook; the bills sum their positions as they state
#     them, 0.756 + 0.974 + 0.711 = 2.441.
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
wall 20 30 28 30 0.42 2.20
wall 28 30 28 36 0.42 2.20
wall 28 36 20 36 0.42 2.20
wall 20 36 20 30 0.42 2.20
windowstyle F oval
window 1 2 0.5 2.2 2.2
windowstyle G arched 1.0
openingsplay 0.1 left
window 2 2 0.5 2 1.8
openingsplay none
doorstyle T segment 0.3
door 3 3 0 1 2.4
SCENE
room_reveals_read_back "0.7560001,0.974171,0.710762" "the room's reveals are not lined along the openings' curves below the walls' top"
echo "an oval window, a splayed half-round window and a segment-arch door cut by their walls' top: the room's reveals along their curves below it in the room workbook and both room bills"
