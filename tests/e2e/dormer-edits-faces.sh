#!/usr/bin/env bash
# End to end: COPY, SCALE, MOVE and MIRROR of a dormer alone on each of the four faces of a roof
# off the origin: it stands where the command puts it and stays there through its roof's changes;
# an edit it does not fit says so once and leaves it, its size and its opening as they were.
#
# Roof 14 x 11 at 40 degrees at (-25, 60) .. (-11, 71), plate 3.0, t = 0.2: the top at d from
# the eave is z = 3.0 + t / cos 40 + d tan 40 = 3.261081 + 0.839100 d. The gable dormer
# (insertion height 0.3, base line 2.0 picked on the face, height 1.0) stands where the top is
# 3.3: d0 = 0.038919 / 0.839100 = 0.046382 in from its eave.
# SCALE by 1.2 about B (1.0 outside the eave, 1.0 before the start along it): in plan the start
# goes to B + 1.2 (start - B), so d = 1.2 x 1.046382 - 1 = 0.255658 in from the eave and 1.2 along
# from B; z = 3.261081 + 0.255658 x 0.839100 = 3.475603 (insertion height 0.4756 over the plate),
# length 2.4, height 1.2; the roof moved 1 east and back leaves it there.
# MOVE 1 out past its eave, or MIRROR about a line beyond its eave: no face of the roof under it,
# "Die Gaube passt an dieser Stelle nicht auf das Hauptdach." once each, and it stays where it was
# scaled to, with its size and opening.
# MIRROR about the roof's middle (y = 65.5 or x = -18) takes its end to the face across, at the
# same d = 0.255658 from that eave (14 - 2 x 0.255658 wide from x = -25 there, or 11 - ... from
# y = 60), running the other way: its start is the old end mirrored, z 3.4756; the roof moved
# and back leaves it there.
# The copy (by 4 or 3 along the eave) stays where COPY put it through all of that.
#   face   start                  copy                   scaled (B)                     mirrored
#   south  (-20, 60.046382)       (-16, 60.046382)       (-19.8, 60.255658) (-21, 59)   (-17.4, 70.744342)
#   north  (-16, 70.953618)       (-20, 70.953618)       (-15.8, 70.744342) (-17, 72)   (-18.2, 60.255658)
#   east   (-11.046382, 63)       (-11.046382, 66)       (-11.255658, 63.2) (-10, 62)   (-24.744342, 65.6)
#   west   (-24.953618, 68)       (-24.953618, 65)       (-24.744342, 67.8) (-26, 69)   (-11.255658, 65.4)
# (Before, a dormer moved past its eave was built there in the air without a word, and the roof's
# next change moved it again and left the roof without its opening; one mirrored off the roof
# across its eave said nothing, or the host's bare "nothing there".)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$HERE/dormer-edits-faces.scene" "$WORK/c/Samples/dormer-edits-faces.dwg" > /dev/null \
  || fail "the roof was not built"
korvex --script "$HERE/dormer-edits-faces.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
line() { printf 'Dormer %s: base line from (%s, %s, %s), length %s' "$@"; }
# Eight listings per face: after COPY, the roof's move and back, SCALE, the roof's move and back,
# the MOVE past the eave, the MIRROR beyond it, the MIRROR about the middle, the roof's move and back.
expected=""
while read -r face ox oy cx cy sx sy mx my; do
  o="$(line 1 "$ox" "$oy" 3.3000 2.0000)"
  s="$(line 1 "$sx" "$sy" 3.4756 2.4000)"
  m="$(line 1 "$mx" "$my" 3.4756 2.4000)"
  c="$(line 2 "$cx" "$cy" 3.3000 2.0000)"
  for d1 in "$o" "$o" "$s" "$s" "$s" "$s" "$m" "$m"; do expected+="$d1|$c|"; done
done <<'TABLE'
south -20.0000 60.0464 -16.0000 60.0464 -19.8000 60.2557 -17.4000 70.7443
north -16.0000 70.9536 -20.0000 70.9536 -15.8000 70.7443 -18.2000 60.2557
east -11.0464 63.0000 -11.0464 66.0000 -11.2557 63.2000 -24.7443 65.6000
west -24.9536 68.0000 -24.9536 65.0000 -24.7443 67.8000 -11.2557 65.4000
TABLE
places="$(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)"
[ "$places|" = "$expected" ] || fail "the dormers' places: $places"
[ "$(grep -c '^Die Gaube passt an dieser Stelle nicht auf das Hauptdach\.$' "$t")" -eq 8 ] \
  || fail "the refused edits are not said once each: $(grep -c 'passt an dieser Stelle' "$t")"
[ "$(grep -c '^  length 2.4000, width [0-9.]*, height 1.2000, insertion height 0.4756' "$t")" -eq 4 ] \
  || fail "the scaled dormers' sizes: $(grep '^  length' "$t")"
[ "$(grep -c '^  length 2.0000, width [0-9.]*, height 1.0000, insertion height 0.3000' "$t")" -eq 4 ] \
  || fail "the copies' sizes: $(grep '^  length' "$t")"
[ "$(grep -c '^  dormer bodies: 2 (cut)$' "$t")" -eq 4 ] || fail "a dormer lost its opening: $(grep 'dormer bodies' "$t")"
echo "dormer edits on every face: ok"
