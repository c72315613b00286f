#!/usr/bin/env bash
# End to end: a roof window and a dormer on faces of a composite roof converted into roof slabs
# are taken off the slabs under them, on every face of a roof off the origin.
#
# Roof 14 x 10 at 40 degrees over (-30, 20) .. (-16, 30), plate 3.0, t = 0.2, joined with a porch
# roof (-24, 17) .. (-21, 21) through its south eave, then converted into slabs. cos 40 = 0.766044.
# The slabs without a window: east and west faces, triangles of plan 10 x 5 / 2 = 25, true
# 25 / 0.766044 = 32.635182, volume x 0.2 = 6.527036; the north face, a trapezoid of plan
# (14 + 4) / 2 x 5 = 45, true 58.743328, volume 11.748666; the south face loses the porch's share
# (taken from the run without a window).
# Roof window 1.1 x 1.1, its parapet 1.0 above the eave: t / cos 40 = 0.261081, tan 40 = 0.839100,
# d = (1.0 - 0.261081) / 0.839100 = 0.880609 from the eave, z = 4.0. It takes 1.1 x 1.1 = 1.21 off
# its slab's area and 1.21 x 0.2 = 0.242 off its volume.
# Gable dormer on the face across (insertion height 0.3, base line 2.0, walls 0.12, height 1.0,
# roof 45 degrees): its base line at d = (0.3 - 0.261081) / 0.839100 = 0.046382 from the eave,
# z = 3.3; the walls' tops z = 4.18 outside, the ridge 5.3. As in roof-conversion.sh (the same
# dormer, 0.2 higher everywhere), with s the plumb height above the slab's underside (0 ..
# 0.261081), the hole's plan at s is 2.24 ((1.18 - s) / tan a - d) + 2.24 x 1.12 / tan a / 2
# + 2.0 d (the front wall's outer face stands 0.12 - d beyond the eave, where the slab, cut plumb
# as the roof, ends): the middle (s = 0.130541) 4.285365, true / cos 40 = 5.594147; the volume,
# the plan linear in s, 0.261081 x 4.285365 = 1.118829. Every other slab keeps its figures.
# (With the slab's eave cut square, reaching out by s cos a sin a at s, the hole took 5.761967
# / 1.146264.)
# (Before, the window on a slab lay level: its cut crossed the pitched slab and took only a sliver,
# 0.29 of 1.21, off it.)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
# The script of one row: a roof window picked at $1 and a dormer from $2 to $3 (neither when $1 is
# empty), the join, the conversion, what stands on each slab and the take-off.
script() {
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords
  printf '@open C:\\Samples\\roof.dwg\n'
  local composite=1
  if [ -n "$1" ]; then
    printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ %s\n%s\n\n' "$1" "$1"
    printf 'ZEVA_DORMER\nForm\nSatteldachgaube\nEinfügehöhe\n0.3\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' "$2" "$2" "$3"
    composite=2 # the dormer's own mass element comes first
  fi
  printf 'QELROOFADD\n2.4\n35\n-24,17\n-21,21\nZEVA_COMPROOF\n@pick class:QelDbRoof#1\n@pick class:QelDbRoof#2\n'
  printf 'ZEVA_COMPROOF_CONVERT\n@select class:QelDbMassElem#%s\n\n_ZEVA_ROO_YES_KW\nStandard\n' "$composite"
  printf 'ROOFPLACEDSHOW\nROOFSERVICE\nPARTTAKEOFF\n@close\n'
}
# Runs one row into $WORK/$name.txt.
run() {
  local name="$1"
  shift
  rm -f "$WORK/c/Samples/roof.dwg"
  "$PRODUCT/Bin/kvmksample" "$HERE/roof-conversion-faces.scene" "$WORK/c/Samples/roof.dwg" > /dev/null \
    || fail "the roof was not built"
  script "$@" > "$WORK/$name.kvs"
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" > /dev/null 2> "$WORK/err.txt" \
    || fail "$name: korvex failed: $(cat "$WORK/err.txt")"
}
# The slabs' take-off, one line each in record order: handle, net area, volume.
slabs() {
  awk '/^record [0-9]+: type 21 / { h = $6; sub(/^h:/, "", h) } /^  net area / && h != "" { gsub(",", ""); print h, $3, $5; h = "" }' "$1"
}
# Whether a slab's take-off fell from a0 / v0 to a / v by da / dv: falls a v a0 v0 da dv (the
# volume to 0.00001: where the dormer's front reaches out past the slab's plumb eave face, the
# modeler's cut comes out up to 6e-6 off on the east face)
falls() {
  awk -v a="$1" -v v="$2" -v a0="$3" -v v0="$4" -v da="$5" -v dv="$6" 'function off(x) { return x < 0 ? -x : x }
    BEGIN { exit !(off(a0 - da - a) <= 0.0001 && off(v0 - dv - v) <= 0.00001) }'
}
run none ""
mapfile -t plain < <(slabs "$WORK/none.txt")
[ "${#plain[@]}" -eq 8 ] || fail "the conversion made ${#plain[@]} slabs, not 8"
# window's face, its pick, its place, its slab's figures without it (area, volume; "-" from the
# plain run); the dormer's base line (first and second point) and its start
while read -r face pick at area volume first second start; do
  run "$face" "$pick" "$first" "$second"
  t="$WORK/$face.txt"
  at="${at//_/ }" start="${start//_/ }"
  grep -A1 '^Roof window' "$t" | grep -q "^  at $at\$" || fail "$face: the roof window is not at $at: $(grep -A1 '^Roof window' "$t")"
  grep -q "^Dormer 1: base line from $start, length 2.0000\$" "$t" || fail "$face: the dormer is not at $start: $(grep '^Dormer 1' "$t")"
  slab="$(grep -E '^Roof h:[0-9A-F]+: .*roof windows h:' "$t" | sed -E 's/^Roof h:([0-9A-F]+):.*/\1/')"
  dslab="$(grep -E '^Roof h:[0-9A-F]+: dormers h:' "$t" | sed -E 's/^Roof h:([0-9A-F]+):.*/\1/')"
  [ -n "$slab" ] && [ -n "$dslab" ] && [ "$slab" != "$dslab" ] || fail "$face: not one slab each: $(grep -E '^Roof h' "$t")"
  grep -q "^Roof window h:[0-9A-F]*: .*master roof h:$slab\$" "$t" || fail "$face: the roof window's roof is not its slab"
  mapfile -t now < <(slabs "$t")
  [ "${#now[@]}" -eq 8 ] || fail "$face: ${#now[@]} slabs, not 8"
  for k in "${!now[@]}"; do
    read -r h a v <<< "${now[$k]}"
    read -r _ a0 v0 <<< "${plain[$k]}"
    if [ "$h" = "$slab" ]; then
      [ "$area" = "-" ] || a0="$area" v0="$volume"
      falls "$a" "$v" "$a0" "$v0" 1.21 0.242 || fail "$face: the window's slab nets $a / $v from $a0 / $v0, not 1.21 / 0.242 less"
    elif [ "$h" = "$dslab" ]; then
      falls "$a" "$v" "$a0" "$v0" 5.594147 1.118829 \
        || fail "$face: the dormer's slab nets $a / $v from $a0 / $v0, not 5.594147 / 1.118829 less"
    else
      [ "$a $v" = "$a0 $v0" ] || fail "$face: slab $k without an opening changed: $a0 / $v0 -> $a / $v"
    fi
  done
done << 'ROWS'
north -24,29 (-24.0000,_29.1194,_4.0000) 58.743328 11.748666 -27,22 -25,22 (-27.0000,_20.0464,_3.3000)
south -28,21 (-28.0000,_20.8806,_4.0000) - - -21,28 -23,28 (-21.0000,_29.9536,_3.3000)
east -17,25 (-16.8806,_25.0000,_4.0000) 32.635182 6.527036 -29,26 -29,24 (-29.9536,_26.0000,_3.3000)
west -29,25 (-29.1194,_25.0000,_4.0000) 32.635182 6.527036 -17,24 -17,26 (-16.0464,_24.0000,_3.3000)
ROWS
echo "roof conversion faces: ok"
