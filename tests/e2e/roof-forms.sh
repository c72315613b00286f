#!/usr/bin/env bash
# End to end: the building-part workbook of the sample house with each roof form a user draws
# (the house's roof line with other slopes, samples/scenes/README.md): the "Dächer" sheet names
# the roof by the form it is, and the GAEB bill describes it alike.
#   hip     30 30 30 30            all four edges slope        Walmdach
#   gable   30 gable 30 gable      two gable ends              Satteldach
#   shed    30 gable gable gable   one sloped face             Pultdach
#   hip2    30 45 30 45            a hip roof of two pitches   Walmdach
#   gable2  45 gable 20 gable      a gable roof of two pitches Satteldach
# (A flat or a mansard roof is no roof line of a scene: the sheet's and the bill's unit tests name
# those forms.)
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

declare -A slopes=([hip]="30 30 30 30" [gable]="30 gable 30 gable" [shed]="30 gable gable gable"
  [hip2]="30 45 30 45" [gable2]="45 gable 20 gable")
declare -A names=([hip]=Walmdach [gable]=Satteldach [shed]=Pultdach [hip2]=Walmdach [gable2]=Satteldach)
for form in hip gable shed hip2 gable2; do
  mkdir -p "$WORK/$form/c/out/Gaeb"
  cd "$WORK/$form"
  sed "s/^roof    2.5  30 30 30 30 /roof    2.5  ${slopes[$form]} /" "$SAMPLES/scenes/house.scene" > my-house.scene
  grep -q "^roof    2.5  ${slopes[$form]} " my-house.scene || fail "$form: the sample house has no roof line to change"
  "$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null || fail "$form: the house was not built"
  for script in own-takeoff.kvs own-gaeb-bill.kvs; do
    options=()
    [ "$script" = own-takeoff.kvs ] && options=(--xl-save xl)
    "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry --drive C=c \
      --load ZevaBaseDb --load ZevaQuantitiesDb --open my-house.dwg --script "$SAMPLES/$script" "${options[@]}" \
      > "$script.out" 2>&1 || fail "$form: $script failed: $(tail -3 "$script.out")"
  done
  # The roof row: the first cell of column A below the header "Dachform" that is no total.
  row="$(grep -E '^Dächer!A[0-9]+ = "' xl/Trelvo_Massen_Bauteile1.txt | sed -E 's/^[^"]*"([^"]*)".*/\1/' \
    | sed -n '/^Dachform$/,$p' | sed -n 2p)"
  [ "$row" = "${names[$form]}" ] || fail "$form: the sheet names the roof \"$row\", not ${names[$form]}"
  grep -aq "${names[$form]}" c/out/Gaeb/my-house_btm.p81 || fail "$form: the bill does not name the roof ${names[$form]}"
  for other in Tonnendach Mansarddach; do
    grep -aq "$other" c/out/Gaeb/my-house_btm.p81 xl/Trelvo_Massen_Bauteile1.txt && fail "$form: a roof is called $other"
  done
done
echo "roof forms: ok"
