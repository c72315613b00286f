#!/usr/bin/env bash
# End to end: the building-part workbook of 60 houses (240 walls, each with one window:
# 480 building parts), picked by kind and written through the building-part template, as a
# user runs it on a large drawing. Each house has four walls 0.3 thick and 2.5 high on centre
# lines of 10 and 8, each wall with a window 2.00 x 1.40 (kvmksample's houses of the take-off
# benchmarks). Figures by hand:
#   long walls:  120 x 10 x 2.5 = 3000.00 m2, x 0.3 = 900.00 m3
#   short walls: 120 x 8 x 2.5 = 2400.00 m2, x 0.3 = 720.00 m3
#   the windows taken off each group: 120 x 2.00 x 1.40 = 336.00 m2, x 0.3 = 100.80 m3
#   the sheet: 3000 + 2400 - 2 x 336 = 4728.00 m2, 900 + 720 - 2 x 100.80 = 1418.40 m3
#   windows: 240 x 2.80 = 672.00 m2, circumference 240 x 2 x (2.00 + 1.40) = 1632.00 m
# Every object of the selection is listed once: the numbers of each wall row are 120
# distinct ones, those of the window row 240.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
{
  printf 'units metres\nmaterial M\nwallstyle W M=M\nwindowstyle F\n'
  for k in $(seq 0 59); do
    x=$((15 * (k % 40))) y=$((12 * (k / 40)))
    printf 'wall %d %d %d %d 0.3 2.5\n' $x $y $((x + 10)) $y
    printf 'wall %d %d %d %d 0.3 2.5\n' $((x + 10)) $y $((x + 10)) $((y + 8))
    printf 'wall %d %d %d %d 0.3 2.5\n' $((x + 10)) $((y + 8)) $x $((y + 8))
    printf 'wall %d %d %d %d 0.3 2.5\n' $x $((y + 8)) $x $y
    for w in 1 2 3 4; do printf 'window %d 3.0 0.9 2.0 1.4\n' $((4 * k + w)); done
  done
} > "$WORK/houses.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/houses.scene" "$WORK/c/road/houses.dwg" > /dev/null || fail "the houses were not built"
cat > "$WORK/bp.kvs" <<'KVS'
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@open C:\road\houses.dwg
QNTUIBPWORKBOOK
ZEVA_BPQUANTITIES
@close
KVS
korvex --script "$WORK/bp.kvs" --transcript "$WORK/bp.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/bp.err" \
  || fail "the workbook run failed: $(cat "$WORK/bp.err")"
dump=$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.txt 2> /dev/null | head -1)
[ -s "$dump" ] || fail "no building-part workbook was saved"
# The value of a cell, without its format and borders.
cell() { grep -m1 "^$1 = " "$dump" | sed "s/^$1 = //; s/ \[.*//"; }
expect() { [ "$(cell "$1")" = "$2" ] || fail "$1 is '$(cell "$1")', not '$2'"; }
for sheet in Wände; do
  expect "$sheet!C5" '"Grafische Auswahl480"'
  for row in 10 11 12 13; do expect "$sheet!C$row" 120; done
  expect "$sheet!L10" 10.00; expect "$sheet!N10" 3000.00; expect "$sheet!P10" 900.00
  expect "$sheet!L11" 2.00; expect "$sheet!M11" 1.40; expect "$sheet!N11" -336.00; expect "$sheet!P11" -100.80
  expect "$sheet!L12" 8.00; expect "$sheet!N12" 2400.00; expect "$sheet!P12" 720.00
  expect "$sheet!N13" -336.00; expect "$sheet!P13" -100.80
  expect "$sheet!C16" 240; expect "$sheet!N16" 4728.00; expect "$sheet!P16" 1418.40
done
expect 'Wände Standard!G14' 4728.00
expect 'Wände Standard!H14' 1418.40
expect 'Fenster!C10' 240
expect 'Fenster!L13' 672.00
expect 'Fenster!M13' 1632.00
# The identification numbers of a row: each object once.
numbers() { cell "$1" | tr -d '"' | tr ',' '\n' | tr -d ' ' | sort -un | wc -l; }
for row in 10 11 12 13; do [ "$(numbers "Wände!G$row")" -eq 120 ] || fail "Wände!G$row lists $(numbers "Wände!G$row") numbers"; done
[ "$(numbers 'Fenster!G10')" -eq 240 ] || fail "Fenster!G10 lists $(numbers 'Fenster!G10') numbers"
echo "building-part workbook of 60 houses: ok"
