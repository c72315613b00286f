#!/usr/bin/env bash
# End to end: a roof's body (LIST, the shadow it throws) is its faces with their thickness out
# over the eaves and verges, so that its volume is the take-off's (PARTRECORDS). The roofs of
# roof-body.scene, plate 2.8, t = 0.2 thick, off the origin; a face of plan area A at pitch p
# holds t A / cos p (1 / cos 40 = 1.305407, 1 / cos 60 = 2); k = tan 40 / tan 60 = 0.484454.
# 1. hip 12 x 8 at 40: plan 96, 0.2 x 96 x 1.305407 = 25.064;
# 2. the same reaching out 0.5: its faces cover the moved outline 13 x 9 = 117: 30.547;
# 3. saddle 10 x 6, gables east and west: plan 60, 15.665;
# 4. the same with overhang and verge 0.5: 11 x 7 = 77, 20.103;
# 5. hip 12 x 8, long sides at 40, ends at 60: an end face reaches in to where the planes meet,
#    x = y k (y from its eave, min(y, 8 - y)), 4k at the ridge: two triangles 8 x 4k = 15.502541,
#    the long faces 80.497459: 0.2 (80.497459 x 1.305407 + 15.502541 x 2) = 27.217;
# 6. the same reaching out 0.5 (13 x 9): an end face from x = -0.5 in to x = y k, y from -0.5 to
#    8.5: 9 x 0.5 + k (2 x (16 - 0.25) / 2) = 4.5 + 15.75 k = 12.130157 each, the long faces
#    117 - 24.260314 = 92.739686: 0.2 (92.739686 x 1.305407 + 24.260314 x 2) = 33.917;
# 7. roof 2 turned 30 degrees about its first corner (80, 10): 30.547.
# LIST gives the same with two decimals. Under a sun straight overhead, (0, 0, 1), each roof's
# shadow on the ground is its body's plan: 96 + 117 + 60 + 77 + 96 + 117 + 117 = 680 (the
# roofs lie apart); a body over the walls alone would throw 96 + 96 + 60 + 60 + 96 + 96 + 96 = 600,
# without the eaves' strips.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
out="$("$PRODUCT/Bin/kvmksample" "$HERE/roof-body.scene" "$WORK/c/Samples/roof-body.dwg")" \
  || fail "the roofs were not built: $out"
[[ "$out" == *": 0 walls, 0 openings, 0 slabs, 7 roofs,"* ]] || fail "not seven roofs: $out"
korvex --script "$HERE/roof-body.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
takeoff="$(for n in 1 2 3 4 5 6 7; do roof_record "$t" "$n" volume; done | paste -sd' ')"
[ "$takeoff" = "volume 25.064 volume 30.547 volume 15.665 volume 20.103 volume 27.217 volume 33.917 volume 30.547" ] \
  || fail "the take-off's volumes: $takeoff"
listed="$(awk '/^[^ ]/ { roof = /^QelDbRoof h:/ } roof && /^  volume / { print $2 }' "$t" | paste -sd' ')"
[ "$listed" = "25.06 30.55 15.66 20.10 27.22 33.92 30.55" ] || fail "the roofs' bodies (LIST): $listed"
shadow="$(sed -n '/^KvDbBlockReference h:/,$p' "$t" | grep -m1 '^  hatches ' || true)"
[ "$shadow" = "  hatches 1, area 680.00" ] || fail "the shadow under a sun overhead: $shadow"
# The saddle of row 4 alone under a sun 45 degrees above the south, towards (0, -1, 1): each point
# falls its height z to the north, to y + z. The body is the same across every x from the west
# verge 59.5 to the east one 70.5; its lowest image is the south eave's underside, y 29.5 at
# 2.8 - 0.5 tan 40 = 2.380450: 31.880450; its highest the north eave's top, y 36.5 at 2.380450 +
# 0.2 / cos 40 = 2.641532: 39.141532 (the ridge's top, 33 + 2.8 + 3 tan 40 + 0.261081 =
# 38.578, falls short of it). Area 11 x 7.261082 = 79.87; a body over the walls alone: 10 x 6 = 60.
printf 'units metres\nroof 2.8 40 gable 40 gable   60 30  70 30  70 36  60 36   overhang 0.5 verge 0.5\n' \
  > "$WORK/saddle.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/saddle.scene" "$WORK/c/Samples/saddle.dwg" > /dev/null || fail "the saddle was not built"
cat > "$WORK/saddle.kvs" <<'KVS'
@load ZevaShadowUi
@open C:\Samples\saddle.dwg
@msgbox yes if "Der Stil wurde geändert. Änderungen speichern?"
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "0"; set 1015 "-1"; set 1016 "1"; check 1018; ok }
ZEVA_SHADOW
@select all
LIST
@select class:KvDbBlockReference

KVS
korvex --script "$WORK/saddle.kvs" --transcript "$WORK/s.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed on the saddle: $(cat "$WORK/err.txt")"
shadow="$(sed -n '/^KvDbBlockReference h:/,$p' "$WORK/s.txt" | grep -m1 '^  hatches ' || true)"
[ "$shadow" = "  hatches 1, area 79.87" ] || fail "the saddle's shadow under a sun from the south: $shadow"
echo "roof body: ok"
