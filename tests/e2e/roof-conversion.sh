#!/usr/bin/env bash
# End to end: a composite roof's take-off loses each dormer's and roof window's opening, as a
# plain roof's does, and converted into roof slabs it keeps its dormer and roof window where
# they stood, each anchored to the slab under it, which takes off its opening.
#
# Roof 12 x 9 at 35 degrees, plate 2.8, t = 0.2: the top z = 2.8 + t / cos a + d tan a (d from
# the eave), t / cos a = 0.244155, tan a = 0.700208.
# Dormer (insertion height 0.3, base line x = 5.5 .. 7.5 on the south face): its base line stands
# at d = (0.3 - 0.244155) / 0.700208 = 0.079755, z = 3.1; its walls, 0.12 thick outside the base
# line, give its opening the plan x = 5.38 .. 7.62 (the dormer roof's ridge at z = 5.1, as in
# roof-openings.sh's third roof).
# Roof window (1.1 x 1.1, its parapet 1.0 above the eave, z = 3.8) at x = 4 on the north face:
# d = (1.0 - 0.244155) / 0.700208 = 1.079459, y = 9 - 1.079459 = 7.920541.
# The porch roof (8, -3) .. (11, 1) runs through the south eave between x = 8 and 11, away from
# both.
# Take-off: the dormer's opening is that of roof-openings.sh's third roof (the same dormer,
# plate and pitch): top 5.818388, underside 6.771891, within the roof 1.259028; the roof window
# takes 1.21 off top and underside and 1.21 x 0.2 = 0.242 off the volume. So the composite roof
# with both, against the one without: exterior 5.818388 + 1.21 = 7.028388, interior 6.771891
# + 1.21 = 7.981891 and volume 1.259028 + 0.242 = 1.501028 less (each record rounded to 0.001,
# so the differences to within 0.001). The composite roof's underside is as large as its top
# (the same thickness everywhere). (Before, its take-off lost neither opening's volume nor the
# roof window's areas, and left the house's south underside out, beside the porch's eave.) (Before, the dormer went to the south slab's first corner (0.0, -0.11, 2.96) and the roof
# window, moved to x = 10.92 by the join already, onto the first slab, cutting nothing.)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$HERE/roof-conversion.scene" "$WORK/c/Samples/roof-conversion.dwg" > /dev/null \
  || fail "the roof was not built"
korvex --script "$HERE/roof-conversion.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
composite() { # the n-th composite roof record's interior, exterior and volume (not a dormer's roof)
  awk -v n="$1" '/^  composite roof, shape 6$/ { k++; on = 1 } /^  composite roof, shape 10$/ { on = 0 }
    on && k == n && /^  (interiorArea|exteriorArea|volume) / { print $2 }' "$t" | paste -sd' ' -
}
read -r i0 e0 v0 <<< "$(composite 1)"
read -r i1 e1 v1 <<< "$(composite 2)"
[ -n "$v0" ] && [ -n "$v1" ] || fail "no composite roof records: $(grep -A5 'composite roof' "$t")"
[ "$i0" = "$e0" ] || fail "the plain composite roof's underside $i0 and top $e0 differ"
awk -v a="$e0" -v b="$e1" -v c="$i0" -v d="$i1" -v e="$v0" -v f="$v1" 'function off(x, y) { x -= y; return x < 0 ? -x : x }
  BEGIN { exit !(off(a - b, 7.028388) <= 0.001 && off(c - d, 7.981891) <= 0.001 && off(e - f, 1.501028) <= 0.001) }' \
  || fail "the openings' take-off: exterior $e0 -> $e1, interior $i0 -> $i1, volume $v0 -> $v1"
[ "$(grep -c '^Dormer 1: base line from (5.5000, 0.0798, 3.1000), length 2.0000$' "$t")" -eq 2 ] \
  || fail "the dormer moved: $(grep '^Dormer 1' "$t")"
[ "$(grep -A1 '^Roof window' "$t" | grep -c '^  at (4.0000, 7.9205, 3.8000)$')" -eq 2 ] \
  || fail "the roof window moved: $(grep -A1 '^Roof window' "$t")"
# The slabs: the one carrying the dormer has its opening, the roof window is on another.
dormerSlab="$(grep -E '^Roof h:[0-9A-F]+: dormers h:' "$t" | sed -E 's/^Roof (h:[0-9A-F]+):.*/\1/')"
windowSlab="$(grep -E '^Roof h:[0-9A-F]+: .*roof windows h:' "$t" | sed -E 's/^Roof (h:[0-9A-F]+):.*/\1/')"
[ -n "$dormerSlab" ] && [ -n "$windowSlab" ] && [ "$dormerSlab" != "$windowSlab" ] \
  || fail "not one slab each: $(grep -E '^Roof h' "$t")"
grep -A2 "^Roof $dormerSlab: dormers" "$t" | grep -qE '^  body 0: volume [0-9.]+, extents \(5\.3800, [-0-9.]+, 2\.8000\) to \(7\.6200, [0-9.]+, 5\.1000\)' \
  || fail "the dormer's slab has no opening: $(grep -A2 "^Roof $dormerSlab" "$t")"
grep -q "^Roof window h:[0-9A-F]*: .*master roof $windowSlab\$" "$t" || fail "the roof window's roof is not its slab"
# The take-off of the roof window's slab, the north face: plan (12 + 3) / 2 x 4.5 = 33.75, true
# 33.75 / cos 35 = 33.75 / 0.819152 = 41.201056, volume x 0.2 = 8.240211; less the window's
# 1.1 x 1.1 = 1.21 and 1.21 x 0.2 = 0.242: 39.991056 and 7.998211. (Before, the window lay level on
# its slab and took 0.29 of its 1.21 off.)
slabrows() { # the roof slabs' take-off of the n-th PARTTAKEOFF: handle, net area, volume
  awk -v n="$1" '/^Command: / { k += /^Command: PARTTAKEOFF$/; on = /^Command: PARTTAKEOFF$/ && k == n }
    on && /^record [0-9]+: type 21 / { h = $6 } on && /^  net area / && h != "" { gsub(",", ""); print h, $3, $5; h = "" }' "$t"
}
read -r wa wv <<< "$(slabrows 2 | awk -v h="$windowSlab" '$1 == h { print $2, $3; exit }')"
awk -v a="$wa" -v v="$wv" 'function off(x) { return x < 0 ? -x : x }
  BEGIN { exit !(off(a - 39.991056) <= 0.0001 && off(v - 7.998211) <= 0.00005) }' \
  || fail "the roof window's slab nets ${wa:-nothing} / ${wv:-nothing}, not 39.991056 / 7.998211"
# The dormer's hole in its slab, by hand: s is the height above the slab's underside, measured
# plumb (0 .. t / cos 35 = 0.244155). The dormer roof's planes (45 degrees, z = 3.98 at the walls'
# outside x = 5.38 and 7.62, the ridge z = 5.1 at x = 6.5) meet the plane at s at y = (1.18 - s) /
# tan a at the walls and y = (2.3 - s) / tan a under the ridge. The walls' outer faces stand at
# y = d = 0.079755 and, between the base line's ends (x = 5.5 .. 7.5), 0.12 further out at
# -0.040245, beyond the eave: the slab's eave is cut plumb at y = 0 as the roof's (its edges are
# cut to meet the composite roof's top face), so the hole's plan at s is
# 2.24 (y_wall - d) + 2.24 (y_ridge - y_wall) / 2 + 2.0 d: underside (s = 0) 5.547208, true
# / cos 35 = 6.771891; top (s = 0.244155) 4.766146, true 5.818388; middle 5.156677, true
# 6.295139; volume (the plan linear in s) 0.244155 x 5.156677 = 1.259028: the plain roof's
# opening above.
# The slab's take-off against the same slab converted from the composite roof without the dormer
# (the first run's, in the same order of slabs): 6.295139 less area, 1.259028 less volume. (Before,
# the slab's eave was cut square to the slab, reaching out at the top by 0.469846 s, and took
# 6.393400 / 1.275233; its ridge and hips stood square too.)
mapfile -t plain < <(slabrows 1)
mapfile -t now < <(slabrows 2)
[ "${#plain[@]}" -eq "${#now[@]}" ] && [ "${#now[@]}" -gt 0 ] || fail "slabs ${#plain[@]} without the dormer, ${#now[@]} with it"
found=0
for k in "${!now[@]}"; do
  read -r h a v <<< "${now[$k]}"
  read -r _ a0 v0 <<< "${plain[$k]}"
  [ "$h" = "$dormerSlab" ] || continue
  found=1
  awk -v a="$a" -v v="$v" -v a0="$a0" -v v0="$v0" 'function off(x) { return x < 0 ? -x : x }
    BEGIN { exit !(off(a0 - 6.295139 - a) <= 0.0001 && off(v0 - 1.259028 - v) <= 0.000002) }' \
    || fail "the dormer's slab nets $a / $v from $a0 / $v0, not 6.295139 / 1.259028 less"
done
[ "$found" = 1 ] || fail "the dormer's slab $dormerSlab has no take-off"
echo "roof conversion: ok"
