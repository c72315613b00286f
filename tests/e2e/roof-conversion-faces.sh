#!/usr/bin/env bash
# End to end: a roof window and a dormer on faces of a composite roof converted into roof slabs
# are taken off the slabs under them, on every face of five roofs off the origin: a hip roof, an L
# house roofed with hips and a valley, a T house, a hip roof of two pitches and a U house.
#
# 1. Roof 14 x 10 at 40 degrees over (-30, 20) .. (-16, 30), plate 3.0, t = 0.2, joined with a porch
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
# 2. The L (roof-conversion-l.scene): 16 x 8 over (-32, 20) .. (-16, 28) and a wing 8 x 8 north
# of its west end, up to y = 36, plate 3.0, 40 degrees all round, joined with the same porch. Both
# wings 8 wide: every hip and the valley from (-24, 28) run at 45 degrees in plan to the ridges
# 4 in, which meet at (-28, 24). Plans: south and west trapezoids (16 + 8) / 2 x 4 = 48, true
# 62.659550, volume 12.531910; the long wing's north face (valley side) and the short wing's east
# face parallelograms 8 x 4 = 32, true 41.773033 / 8.354607; the east and north triangles
# 8 x 4 / 2 = 16, true 20.886517 / 4.177303 (48 + 48 + 32 + 32 + 16 + 16 = 192 = 16 x 8 + 8 x 8).
# The window and the dormer stand as on the first roof (the same plate and pitch), so they take
# the same off their slabs; each row puts them on other faces, the valley side among them.
# 3. The T (roof-conversion-t.scene): a bar 16 x 8 over (-32, 28) .. (-16, 36) and a stem 8 x 8
# south of its middle, x -28 .. -20, down to y = 20, 40 degrees all round, the same porch through
# the stem's south eave. Every part 8 wide: the bar's ridge y = 32 from x = -28 to -20, the stem's
# x = -24 from y = 24 up to it, the valleys from (-20, 28) and (-28, 28) to (-24, 32). Plans: the
# stem's south triangle and the bar's end triangles 8 x 4 / 2 = 16 (20.886517 / 4.177303), the
# stem's east and west faces 8 x 4 = 32 (41.773033 / 8.354607), the bar's south faces either side
# of the stem 4 x 4 = 16, its north face (16 + 8) / 2 x 4 = 48 (62.659550 / 12.531910); in all
# 192 = 16 x 8 + 8 x 8. Windows and dormers as on the first roof; the stem's east face carries a
# window beside its valley in one row and a dormer in two.
# 4. Two pitches (roof-conversion-pitches.scene): the first roof with its east and west edges at
# 60 degrees. tan 60 = 1.732051: the hips meet the ridge 5 tan 40 / tan 60 = 2.422272 in from
# those eaves. Plans: east and west triangles 10 x 2.422272 / 2 = 12.111360, true / cos 60 =
# 24.222720, volume 4.844544; north trapezoid (14 + 9.155456) / 2 x 5 = 57.888640, true 75.568253,
# volume 15.113651 (the south loses the porch's share). On a 60 degree face the window's parapet
# gives d = (1.0 - 0.2 / cos 60) / tan 60 = 0.346410 from the eave (z 4.0); it takes 1.21 / 0.242
# off as on any pitch. The dormer stands on the 40 degree faces in two rows and on the 60 degree
# ones in two, there at insertion height 0.6 (0.3 lies below the slab's top at the eave, 0.4): its
# base line at d = (0.6 - 0.4) / tan 60 = 0.115470 from the eave, z 3.6, the walls' tops outside
# 3.6 + 0.88 = 4.48 (1.48 over the plate). The hole as on 40 degrees with 1.48 for 1.18: at
# s = 0.2, 2.24 ((1.48 - 0.2) / tan 60 - 0.115470) + 2.24 x 1.12 / tan 60 / 2 + 2.0 x 0.115470 =
# 1.396725 + 0.724226 + 0.230940 = 2.351894, true / cos 60 = 4.703788; the volume 0.4 x 2.351894
# = 0.940758. (The front wall's outer face, 0.12 - 0.115470 beyond the eave, still stands past
# the slab's plumb end, so the same shape holds.) (Before, the two 60 degree faces
# made no slab: their tops meet the 40 degree faces over the hips in plan but 0.14 higher, so they
# were taken for stray triangles and the converted roof lost them.)
# 5. The U (roof-conversion-u.scene): a bar 24 x 8 over (-36, 20) .. (-12, 28) and two wings 8 x 8
# north of its ends up to y = 36, 40 degrees all round, the same porch through the bar's south eave.
# Every part 8 wide: the bar's ridge y = 24 from x = -32 to -16, the wings' x = -32 and x = -16 from
# y = 24 up to 32 (hips to their north corners), the valleys from the yard's corners (-28, 28) and
# (-20, 28) at 45 degrees to (-32, 24) and (-16, 24). Plans: the south face (24 + 16) / 2 x 4 = 80,
# true 104.432583, volume 20.886517 (less the porch's share); the yard's face (8 + 16) / 2 x 4 = 48
# and the outer west and east faces (16 + 8) / 2 x 4 = 48 (62.659550 / 12.531910); the wings' yard
# sides parallelograms 8 x 4 = 32 (41.773033 / 8.354607); the wings' north triangles 8 x 4 / 2 =
# 16 (20.886517 / 4.177303); in all 80 + 3 x 48 + 2 x 32 + 2 x 16 = 320 = 24 x 8 + 2 x 8 x 8.
# Windows and dormers at 40 degrees as on the first roof, among them a dormer on a wing's yard side
# and one on the yard's face between the valleys.
# (Before, the window on a slab lay level: its cut crossed the pitched slab and took only a sliver,
# 0.29 of 1.21, off it.)
# Each slab's own body (LIST) loses the same openings: its listed volume is its take-off's net
# volume to the listing's two decimals, on the slabs of every row.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
porch_in_scene=""
# The script of one row: a roof window picked at $1 and a dormer from $2 to $3 at insertion height
# $4 (neither when $1 is empty), the join, the conversion, what stands on each slab and the take-off.
script() {
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords
  printf '@open C:\\Samples\\roof.dwg\n'
  local composite=1
  if [ -n "$1" ]; then
    printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ %s\n%s\n\n' "$1" "$1"
    printf 'ZEVA_DORMER\nForm\nSatteldachgaube\nEinfügehöhe\n%s\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' "$4" "$2" "$2" "$3"
    composite=2 # the dormer's own mass element comes first
  fi
  # The porch is added unless the scene holds it already (as its second roof).
  [ -n "$porch_in_scene" ] || printf 'QELROOFADD\n2.4\n35\n-24,17\n-21,21\n'
  printf 'ZEVA_COMPROOF\n@pick class:QelDbRoof#1\n@pick class:QelDbRoof#2\n'
  printf 'ZEVA_COMPROOF_CONVERT\n@select class:QelDbMassElem#%s\n\n_ZEVA_ROO_YES_KW\nStandard\n' "$composite"
  printf 'ROOFPLACEDSHOW\nROOFSERVICE\nPARTTAKEOFF\nLIST\n@select class:QelDbRoofSlab\n\n@close\n'
}
# Runs one row on the roof of scene $1 into $WORK/$2.txt.
run() {
  local scene="$1" name="$2"
  shift 2
  rm -f "$WORK/c/Samples/roof.dwg"
  case "$scene" in /*) ;; *) scene="$HERE/$scene" ;; esac
  "$PRODUCT/Bin/kvmksample" "$scene" "$WORK/c/Samples/roof.dwg" > /dev/null \
    || fail "$scene: the roof was not built"
  script "$@" > "$WORK/$name.kvs"
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" > /dev/null 2> "$WORK/err.txt" \
    || fail "$scene $name: korvex failed: $(cat "$WORK/err.txt")"
}
# The slabs' take-off, one line each in record order: handle, net area, volume.
slabs() {
  awk '/^record [0-9]+: type 21 / { h = $6; sub(/^h:/, "", h) } /^  net area / && h != "" { gsub(",", ""); print h, $3, $5; h = "" }' "$1"
}
# Each slab's listed body volume (LIST): handle, volume.
listed() {
  awk '/^[^ ]/ { h = ""; if ($1 == "QelDbRoofSlab") { h = $2; sub(/^h:/, "", h) } } h != "" && /^  volume / { print h, $2 }' "$1"
}
# Whether the listed volume l (two decimals) is the take-off's v: same l v
same() { awk -v l="$1" -v v="$2" 'BEGIN { d = l - v; exit !(d <= 0.0050001 && -d <= 0.0050001) }'; }
# Whether a slab's take-off fell from a0 / v0 to a / v by da / dv: falls a v a0 v0 da dv (the
# volume to 0.00001: where the dormer's front reaches out past the slab's plumb eave face, the
# modeler's cut comes out up to 6e-6 off on the east face)
falls() {
  awk -v a="$1" -v v="$2" -v a0="$3" -v v0="$4" -v da="$5" -v dv="$6" 'function off(x) { return x < 0 ? -x : x }
    BEGIN { exit !(off(a0 - da - a) <= 0.0001 && off(v0 - dv - v) <= 0.00001) }'
}
# One table: the roof of scene $1 converted into $2 slabs, without openings and then once per row
# read from the input: the window's face, its pick, its place, its slab's figures without it (area,
# volume; "-" from the plain run); the dormer's base line (first and second point) and its start;
# optionally its insertion height and the hole it takes off its slab (area, volume), by default
# 0.3 and 5.594147 / 1.118829 (a 40 degree face).
table() {
  local scene="$1" count="$2"
  run "$scene" none ""
  local plain now
  mapfile -t plain < <(slabs "$WORK/none.txt")
  [ "${#plain[@]}" -eq "$count" ] || fail "$scene: the conversion made ${#plain[@]} slabs, not $count"
  while read -r face pick at area volume first second start ins hole hvolume; do
    ins="${ins:-0.3}" hole="${hole:-5.594147}" hvolume="${hvolume:-1.118829}"
    run "$scene" "$face" "$pick" "$first" "$second" "$ins"
    t="$WORK/$face.txt"
    at="${at//_/ }" start="${start//_/ }"
    grep -A1 '^Roof window' "$t" | grep -q "^  at $at\$" || fail "$scene $face: the roof window is not at $at: $(grep -A1 '^Roof window' "$t")"
    grep -q "^Dormer 1: base line from $start, length 2.0000\$" "$t" || fail "$scene $face: the dormer is not at $start: $(grep '^Dormer 1' "$t")"
    slab="$(grep -E '^Roof h:[0-9A-F]+: .*roof windows h:' "$t" | sed -E 's/^Roof h:([0-9A-F]+):.*/\1/')"
    dslab="$(grep -E '^Roof h:[0-9A-F]+: dormers h:' "$t" | sed -E 's/^Roof h:([0-9A-F]+):.*/\1/')"
    [ -n "$slab" ] && [ -n "$dslab" ] && [ "$slab" != "$dslab" ] || fail "$scene $face: not one slab each: $(grep -E '^Roof h' "$t")"
    grep -q "^Roof window h:[0-9A-F]*: .*master roof h:$slab\$" "$t" || fail "$scene $face: the roof window's roof is not its slab"
    mapfile -t now < <(slabs "$t")
    [ "${#now[@]}" -eq "$count" ] || fail "$scene $face: ${#now[@]} slabs, not $count"
    # Each slab's own body has the same openings cut: LIST gives its take-off's net volume.
    declare -A body=()
    while read -r h l; do body[$h]="$l"; done < <(listed "$t")
    for k in "${!now[@]}"; do
      read -r h a v <<< "${now[$k]}"
      same "${body[$h]:-none}" "$v" || fail "$scene $face: slab $h lists volume ${body[$h]:-none}, its take-off $v"
    done
    unset body
    for k in "${!now[@]}"; do
      read -r h a v <<< "${now[$k]}"
      read -r _ a0 v0 <<< "${plain[$k]}"
      if [ "$h" = "$slab" ]; then
        [ "$area" = "-" ] || a0="$area" v0="$volume"
        falls "$a" "$v" "$a0" "$v0" 1.21 0.242 || fail "$scene $face: the window's slab nets $a / $v from $a0 / $v0, not 1.21 / 0.242 less"
      elif [ "$h" = "$dslab" ]; then
        falls "$a" "$v" "$a0" "$v0" "$hole" "$hvolume" \
          || fail "$scene $face: the dormer's slab nets $a / $v from $a0 / $v0, not $hole / $hvolume less"
      else
        [ "$a $v" = "$a0 $v0" ] || fail "$scene $face: slab $k without an opening changed: $a0 / $v0 -> $a / $v"
      fi
    done
  done
}
table roof-conversion-faces.scene 8 << 'ROWS'
north -24,29 (-24.0000,_29.1194,_4.0000) 58.743328 11.748666 -27,22 -25,22 (-27.0000,_20.0464,_3.3000)
south -28,21 (-28.0000,_20.8806,_4.0000) - - -21,28 -23,28 (-21.0000,_29.9536,_3.3000)
east -17,25 (-16.8806,_25.0000,_4.0000) 32.635182 6.527036 -29,26 -29,24 (-29.9536,_26.0000,_3.3000)
west -29,25 (-29.1194,_25.0000,_4.0000) 32.635182 6.527036 -17,24 -17,26 (-16.0464,_24.0000,_3.3000)
ROWS
table roof-conversion-l.scene 10 << 'ROWS'
north -28,35 (-28.0000,_35.1194,_4.0000) 20.886517 4.177303 -29.5,22 -27.5,22 (-29.5000,_20.0464,_3.3000)
south -29.5,21 (-29.5000,_20.8806,_4.0000) - - -27,35 -29,35 (-27.0000,_35.9536,_3.3000)
east -17,24 (-16.8806,_24.0000,_4.0000) 20.886517 4.177303 -31,30 -31,28 (-31.9536,_30.0000,_3.3000)
west -31,26 (-31.1194,_26.0000,_4.0000) 62.659550 12.531910 -25,30.5 -25,32.5 (-24.0464,_30.5000,_3.3000)
valley -20,27 (-20.0000,_27.1194,_4.0000) 41.773033 8.354607 -17,23 -17,25 (-16.0464,_23.0000,_3.3000)
ROWS
table roof-conversion-t.scene 12 << 'ROWS'
north -22,35 (-22.0000,_35.1194,_4.0000) 62.659550 12.531910 -21,23 -21,25 (-20.0464,_23.0000,_3.3000)
south -25.5,21 (-25.5000,_20.8806,_4.0000) - - -23,35 -25,35 (-23.0000,_35.9536,_3.3000)
east -17,32 (-16.8806,_32.0000,_4.0000) 20.886517 4.177303 -27,26 -27,24 (-27.9536,_26.0000,_3.3000)
west -31,32 (-31.1194,_32.0000,_4.0000) 20.886517 4.177303 -21,23 -21,25 (-20.0464,_23.0000,_3.3000)
valley -21,26.5 (-20.8806,_26.5000,_4.0000) 41.773033 8.354607 -19,35 -21,35 (-19.0000,_35.9536,_3.3000)
ROWS
table roof-conversion-pitches.scene 8 << 'ROWS'
north -24,29 (-24.0000,_29.1194,_4.0000) 75.568253 15.113651 -27,22 -25,22 (-27.0000,_20.0464,_3.3000)
south -28,21 (-28.0000,_20.8806,_4.0000) - - -21,28 -23,28 (-21.0000,_29.9536,_3.3000)
east -17,25 (-16.3464,_25.0000,_4.0000) 24.222720 4.844544 -21,28 -23,28 (-21.0000,_29.9536,_3.3000)
west -29,25 (-29.6536,_25.0000,_4.0000) 24.222720 4.844544 -27,22 -25,22 (-27.0000,_20.0464,_3.3000)
east60 -17,25 (-16.3464,_25.0000,_4.0000) 24.222720 4.844544 -29,26 -29,24 (-29.8845,_26.0000,_3.6000) 0.6 4.703788 0.940758
west60 -29,25 (-29.6536,_25.0000,_4.0000) 24.222720 4.844544 -17,24 -17,26 (-16.1155,_24.0000,_3.6000) 0.6 4.703788 0.940758
ROWS
table roof-conversion-u.scene 12 << 'ROWS'
yard -24,27 (-24.0000,_27.1194,_4.0000) 62.659550 12.531910 -27,31 -27,33 (-28.0464,_31.0000,_3.3000)
wing -19,32 (-19.1194,_32.0000,_4.0000) 41.773033 8.354607 -23,27 -25,27 (-23.0000,_27.9536,_3.3000)
south -30,21 (-30.0000,_20.8806,_4.0000) - - -31,35 -33,35 (-31.0000,_35.9536,_3.3000)
east -13,30 (-12.8806,_30.0000,_4.0000) 62.659550 12.531910 -35,27 -35,25 (-35.9536,_27.0000,_3.3000)
ROWS
# 6. The first roof and its porch turned 35 degrees about the roof's south-west corner, which goes
# to (3,500,000, 5,800,000): a point p of the plan above stands at (3500000, 5800000) + R (p -
# (-30, 20)), R the turn by 35 degrees. A turn and a shift change no length, area or pitch, so
# every slab, window and dormer keeps its figures; the rows are the first table's, each point
# turned (its z kept). The porch, a hip roof of 35 degrees over the turned rectangle (-24, 17) ..
# (-21, 21), is drawn with the roof, as QELROOFADD draws only rectangles along the axes.
turn='BEGIN { C = cos(35 * atan2(1, 1) / 45); S = sin(35 * atan2(1, 1) / 45) }
function tx(x, y, f) { return sprintf(f, 3500000 + C * (x + 30) - S * (y - 20), 5800000 + S * (x + 30) + C * (y - 20)) }
function pt(p) { split(p, a, ","); return tx(a[1], a[2], "%.6f,%.6f") }
function at(p) { gsub(/[()_]/, "", p); split(p, a, ","); return tx(a[1], a[2], "(%.4f,_%.4f,_") sprintf("%.4f)", a[3]) }'
awk "$turn"' BEGIN { printf "units metres\nroof 3.0 40 40 40 40  %s  %s  %s  %s\nroof 2.4 35 35 35 35  %s  %s  %s  %s\n",
  pt("-30,20"), pt("-16,20"), pt("-16,30"), pt("-30,30"), pt("-24,17"), pt("-21,17"), pt("-21,21"), pt("-24,21") }' |
  tr , ' ' > "$WORK/turned.scene"
porch_in_scene=1
awk "$turn"' { print $1, pt($2), at($3), $4, $5, pt($6), pt($7), at($8) }' << 'ROWS' | table "$WORK/turned.scene" 8
north -24,29 (-24.000000,_29.119391,_4.0000) 58.743328 11.748666 -27,22 -25,22 (-27.000000,_20.046382,_3.3000)
south -28,21 (-28.000000,_20.880609,_4.0000) - - -21,28 -23,28 (-21.000000,_29.953618,_3.3000)
east -17,25 (-16.880609,_25.000000,_4.0000) 32.635182 6.527036 -29,26 -29,24 (-29.953618,_26.000000,_3.3000)
west -29,25 (-29.119391,_25.000000,_4.0000) 32.635182 6.527036 -17,24 -17,26 (-16.046382,_24.000000,_3.3000)
ROWS
porch_in_scene=""
# 7. An L at 30 degrees (roof-conversion-l30.scene): 18 x 9 over (-34, 20) .. (-16, 29) and a wing
# 9 x 9 north of its west end, up to y = 38, plate 3.0, t = 0.2, the same porch. Both wings 9 wide:
# the hips and the valley from (-25, 29) run at 45 degrees in plan to the ridges 4.5 in, which
# meet at (-29.5, 24.5). cos 30 = 0.866025, tan 30 = 0.577350, t / cos 30 = 0.230940. Plans: south
# and west trapezoids (18 + 9) / 2 x 4.5 = 60.75, true 70.148058, volume 14.029612; the long
# wing's north face (valley side) and the wing's east face parallelograms 9 x 4.5 = 40.5, true
# 46.765372 / 9.353074; the east and north triangles 9 x 4.5 / 2 = 20.25, true 23.382686 /
# 4.676537 (2 x 60.75 + 2 x 40.5 + 2 x 20.25 = 243 = 18 x 9 + 9 x 9).
# The window: d = (1.0 - 0.230940) / 0.577350 = 1.332051 from the eave, z 4.0. The dormer at
# insertion height 0.3: d = (0.3 - 0.230940) / 0.577350 = 0.119615, z 3.3, so its front wall's
# outer face stands only 0.12 - 0.119615 = 0.000385 beyond the slab's plumb eave end: the shape
# above still holds, at s = 0.115470: 2.24 ((1.18 - 0.115470) / 0.577350 - 0.119615) + 2.24 x
# 1.12 / 0.577350 / 2 + 2.0 x 0.119615 = 3.862221 + 2.172686 + 0.239230 = 6.274134 (unrounded),
# true / cos 30 = 7.244745, volume 0.230940 x 6.274134 = 1.448949. It reaches deepest,
# (1.18 + 1.12) / tan 30 = 3.98 in, at its ridge, and 1.18 / tan 30 = 2.04 at its
# outer walls: on the north triangle (x -34 + 3.98 .. -25 - 3.98 = -30.02 .. -28.98 at its ridge
# x = -29.5) it stands 0.52 clear of the hips.
table roof-conversion-l30.scene 10 << 'ROWS'
north -29.5,37 (-29.5000,_36.6679,_4.0000) 23.382686 4.676537 -29,22 -27,22 (-29.0000,_20.1196,_3.3000) 0.3 7.244745 1.448949
south -30,21 (-30.0000,_21.3321,_4.0000) - - -28.5,37 -30.5,37 (-28.5000,_37.8804,_3.3000) 0.3 7.244745 1.448949
east -17,24.5 (-17.3321,_24.5000,_4.0000) 23.382686 4.676537 -33,31 -33,29 (-33.8804,_31.0000,_3.3000) 0.3 7.244745 1.448949
west -33,26 (-32.6679,_26.0000,_4.0000) 70.148058 14.029612 -26,30.5 -26,32.5 (-25.1196,_30.5000,_3.3000) 0.3 7.244745 1.448949
valley -20,28 (-20.0000,_27.6679,_4.0000) 46.765372 9.353074 -17,23.5 -17,25.5 (-16.1196,_23.5000,_3.3000) 0.3 7.244745 1.448949
ROWS
echo "roof conversion faces: ok"
