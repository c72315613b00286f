#!/usr/bin/env bash
# End to end: a roof window on each face of a composite roof converted into roof slabs is taken
# off the slab under it by its whole size, on a roof off the origin.
#
# Roof 14 x 10 at 40 degrees over (-30, 20) .. (-16, 30), plate 3.0, t = 0.2, joined with a porch
# roof (-24, 17) .. (-21, 21) through its south eave, then converted into slabs. cos 40 = 0.766044.
# The slabs without a window: east and west faces, triangles of plan 10 x 5 / 2 = 25, true
# 25 / 0.766044 = 32.635182, volume x 0.2 = 6.527036; the north face, a trapezoid of plan
# (14 + 4) / 2 x 5 = 45, true 58.743328, volume 11.748666; the south face loses the porch's share
# (taken from the run without a window).
# Roof window 1.1 x 1.1, its parapet 1.0 above the eave: t / cos 40 = 0.261081, tan 40 = 0.839100,
# d = (1.0 - 0.261081) / 0.839100 = 0.880609 from the eave, z = 4.0. It takes 1.1 x 1.1 = 1.21 off
# its slab's area and 1.21 x 0.2 = 0.242 off its volume; every other slab keeps its figures.
# (Before, the window on a slab lay level: its cut crossed the pitched slab and took only a sliver,
# 0.29 of 1.21, off it.)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
# The script of one row: a roof window picked at $1 (none when empty), the join, the conversion,
# what stands on each slab and the take-off.
script() {
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords
  printf '@open C:\\Samples\\roof.dwg\n'
  [ -z "$1" ] || printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ %s\n%s\n\n' "$1" "$1"
  printf 'QELROOFADD\n2.4\n35\n-24,17\n-21,21\nZEVA_COMPROOF\n@pick class:QelDbRoof#1\n@pick class:QelDbRoof#2\n'
  printf 'ZEVA_COMPROOF_CONVERT\n@select class:QelDbMassElem#1\n\n_ZEVA_ROO_YES_KW\nStandard\n'
  printf 'ROOFPLACEDSHOW\nROOFSERVICE\nPARTTAKEOFF\n@close\n'
}
# Runs one row into $WORK/$name.txt.
run() {
  rm -f "$WORK/c/Samples/roof.dwg"
  "$PRODUCT/Bin/kvmksample" "$HERE/roof-conversion-faces.scene" "$WORK/c/Samples/roof.dwg" > /dev/null \
    || fail "the roof was not built"
  script "$2" > "$WORK/$1.kvs"
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" > /dev/null 2> "$WORK/err.txt" \
    || fail "$1: korvex failed: $(cat "$WORK/err.txt")"
}
# The slabs' take-off, one line each in record order: handle, net area, volume.
slabs() {
  awk '/^record [0-9]+: type 21 / { h = $6; sub(/^h:/, "", h) } /^  net area / && h != "" { gsub(",", ""); print h, $3, $5; h = "" }' "$1"
}
run none ""
mapfile -t plain < <(slabs "$WORK/none.txt")
[ "${#plain[@]}" -eq 8 ] || fail "the conversion made ${#plain[@]} slabs, not 8"
# face, pick, the window's place, its slab's figures without it (area, volume; "-" from the plain run)
while read -r face pick at area volume; do
  run "$face" "$pick"
  t="$WORK/$face.txt"
  at="${at//_/ }"
  grep -A1 '^Roof window' "$t" | grep -q "^  at $at\$" || fail "$face: the roof window is not at $at: $(grep -A1 '^Roof window' "$t")"
  slab="$(grep -E '^Roof h:[0-9A-F]+: .*roof windows h:' "$t" | sed -E 's/^Roof h:([0-9A-F]+):.*/\1/')"
  [ -n "$slab" ] || fail "$face: no slab carries the roof window: $(grep -E '^Roof h' "$t")"
  grep -q "^Roof window h:[0-9A-F]*: .*master roof h:$slab\$" "$t" || fail "$face: the roof window's roof is not its slab"
  mapfile -t now < <(slabs "$t")
  [ "${#now[@]}" -eq 8 ] || fail "$face: ${#now[@]} slabs, not 8"
  for k in "${!now[@]}"; do
    read -r h a v <<< "${now[$k]}"
    read -r _ a0 v0 <<< "${plain[$k]}"
    if [ "$h" = "$slab" ]; then
      [ "$area" = "-" ] || a0="$area" v0="$volume"
      awk -v a="$a" -v v="$v" -v a0="$a0" -v v0="$v0" 'function off(x) { return x < 0 ? -x : x }
        BEGIN { exit !(off(a0 - 1.21 - a) <= 0.0001 && off(v0 - 0.242 - v) <= 0.000002) }' \
        || fail "$face: the window's slab takes off $a / $v from $a0 / $v0, not 1.21 / 0.242"
    else
      [ "$a $v" = "$a0 $v0" ] || fail "$face: slab $k without the window changed: $a0 / $v0 -> $a / $v"
    fi
  done
done << 'ROWS'
north -24,29 (-24.0000,_29.1194,_4.0000) 58.743328 11.748666
south -28,21 (-28.0000,_20.8806,_4.0000) - -
east -17,25 (-16.8806,_25.0000,_4.0000) 32.635182 6.527036
west -29,25 (-29.1194,_25.0000,_4.0000) 32.635182 6.527036
ROWS
echo "roof conversion faces: ok"
