#!/usr/bin/env bash
# End to end: ZEVA_ROOFWINDOW given up leaves the drawing as it was. A drawing without any window
# has no window style; the command makes the standard window style only with the first window it
# really places, so a run cancelled at the roof's pick, during the drag over the roof or after
# the settings sheet was cancelled or OK'd, or one whose only window was taken back with "Zurück", saves
# a drawing that, opened again, still has no window style and no roof window. A window placed in
# such a drawing records "Standard", also when the run is cancelled after it, and the reopened
# drawing holds that one style.
# The sheets given up (the modify command's for a roof window or a dormer, the placing command's)
# leave the drawing byte for byte as it was and no undo step.
# The roof (roof-conversion-l30.scene): the L at 30 degrees, no windows; the roof window is picked
# and placed at (-20, 28) on its south face.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples" "$WORK/c/out"
"$PRODUCT/Bin/kvmksample" "$HERE/roof-conversion-l30.scene" "$WORK/c/Samples/roof.dwg" > /dev/null \
  || fail "the L roof was not built"
pick='@pick class:QelDbRoof#1 @ -20,28\n'
# Rows: name, then the command's lines (printf format) after ZEVA_ROOFWINDOW; each row's drawing
# is saved under its name, closed and opened again.
rows=(
  "at-the-roof ^C\n"
  "in-the-drag $pick@drag -21,27 -20,28\n^C\n"
  "sheet-cancelled $pick@dialog ZevaRoofUi:1022 { cancel }\nEinstellungen\n^C\n"
  "sheet-ok $pick@dialog ZevaRoofUi:1022 { ok }\nEinstellungen\n^C\n"
  "sheet-ok-placed $pick@dialog ZevaRoofUi:1022 { ok }\nEinstellungen\n-20,28\n\n"
  "undone $pick-20,28\nZurück\n\n"
  "placed $pick-20,28\n\n"
  "placed-then-cancelled $pick-20,28\n^C\n"
)
{
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof
  for row in "${rows[@]}"; do
    name="${row%% *}"
    printf '@open C:\\Samples\\roof.dwg\nZEVA_ROOFWINDOW\n'
    # shellcheck disable=SC2059 # the row's lines are a format of their own
    printf "${row#* }"
    printf '@saveas C:\\out\\%s.dwg\n@close\n@open C:\\out\\%s.dwg\n@echo reopened %s\nROOFPLACEDSHOW\n@close\n' \
      "$name" "$name" "$name"
  done
} > "$WORK/cancel.kvs"
korvex --script "$WORK/cancel.kvs" --transcript "$WORK/cancel.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
# What each reopened drawing holds: "name windows styles", the record's style for a placed one.
held="$(awk '/^reopened / { name = $2 } /^Placed roof windows: / { n[name] = $4 }
  /^Roof window h:/ { match($0, /style "[^"]*"/); s[name] = substr($0, RSTART, RLENGTH) }
  /^Drawing window styles: / { sub(/^Drawing window styles: /, ""); print name, n[name], $0, s[name] }' "$WORK/cancel.txt")"
expected='at-the-roof 0 (none) 
in-the-drag 0 (none) 
sheet-cancelled 0 (none) 
sheet-ok 0 (none) 
sheet-ok-placed 1 "Standard" style "Standard"
undone 0 (none) 
placed 1 "Standard" style "Standard"
placed-then-cancelled 1 "Standard" style "Standard"'
[ "$held" = "$expected" ] || fail "the reopened drawings hold:
$held
not:
$expected"
# A sheet given up leaves the drawing byte for byte as it was, with no undo step of its own: the
# modify command's roof-window sheet on the window placed above (the drawing reopened, and in the
# session that placed it) and the modify command's dormer sheet on a gable dormer placed on a
# gable roof 11 x 7. Each drawing is saved before the command and again after it, and the two
# files compared; U then takes back the command before it ("Everything has been undone" in a
# drawing just opened). The placing command's sheet given up is as if it had not been shown: a
# run given up after the roof's pick saves the same file with and without it, and so does a run
# that then places the window at (-20, 28). A placing run given up without a sheet leaves the
# drawing as it was and no undo step, like the sheets: ZEVA_ROOFWINDOW given up after the roof's
# pick, the same with its palette's parapet height changed before and after the pick, ZEVA_DORMER
# given up in the drag of its second point, and ZEVA_DORMER given up at the roof's pick after its
# palette's insertion height was changed.
printf 'units metres\nroof 2.8 45 gable 45 gable   0 0  11 0  11 7  0 7\n' > "$WORK/saddle.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/saddle.scene" "$WORK/c/Samples/saddle.dwg" > /dev/null \
  || fail "the gable roof was not built"
cat > "$WORK/untouched.kvs" <<'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@load KvDemoRoofUi
@load KvDemoRoof
@open C:\out\placed.dwg
@saveas C:\out\reopened-before.dwg
@dialog ZevaRoofUi:1022 { cancel }
ZEVA_MODIFY
@select class:ZevaDbRoofWindow

@saveas C:\out\reopened-after.dwg
@echo undo reopened
U
@close
@open C:\Samples\roof.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoof#1 @ -20,28
-20,28

@saveas C:\out\session-before.dwg
@dialog ZevaRoofUi:1022 { cancel }
ZEVA_MODIFY
@select class:ZevaDbRoofWindow

@saveas C:\out\session-after.dwg
@echo undo session
U
@close
@open C:\Samples\saddle.dwg
ZEVA_DORMER
Form
Satteldachgaube
@pick class:QelDbRoof#1 @ 5.5,2
4.5,2
6.5,2

@saveas C:\out\dormer-before.dwg
@dialog ZevaRoofUi:1013 { cancel }
ZEVA_MODIFY
@select class:ZevaDbDormer#1

@saveas C:\out\dormer-after.dwg
@echo undo dormer
U
@close
@open C:\Samples\roof.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoof#1 @ -20,28
^C
@saveas C:\out\placing-before.dwg
@close
@open C:\Samples\roof.dwg
@dialog ZevaRoofUi:1022 { cancel }
ZEVA_ROOFWINDOW
@pick class:QelDbRoof#1 @ -20,28
Einstellungen
^C
@saveas C:\out\placing-after.dwg
@close
@open C:\Samples\roof.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoof#1 @ -20,28
-20,28

@saveas C:\out\placed-before.dwg
@close
@open C:\Samples\roof.dwg
@dialog ZevaRoofUi:1022 { cancel }
ZEVA_ROOFWINDOW
@pick class:QelDbRoof#1 @ -20,28
Einstellungen
-20,28

@saveas C:\out\placed-after.dwg
@close
@open C:\Samples\roof.dwg
@saveas C:\out\pick-before.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoof#1 @ -20,28
^C
@saveas C:\out\pick-after.dwg
@echo undo pick
U
@close
@open C:\Samples\roof.dwg
@saveas C:\out\window-palette-before.dwg
ZEVA_ROOFWINDOW
@window "Dachfenster" { set 1021 "1.1" }
@pick class:QelDbRoof#1 @ -20,28
@window "Dachfenster" { set 1021 "1.2" }
^C
@saveas C:\out\window-palette-after.dwg
@echo undo window-palette
U
@close
@open C:\Samples\saddle.dwg
@saveas C:\out\dormer-drag-before.dwg
ZEVA_DORMER
Form
Satteldachgaube
@pick class:QelDbRoof#1 @ 5.5,2
4.5,2
@drag 5,2 6.5,2
^C
@saveas C:\out\dormer-drag-after.dwg
@echo undo dormer-drag
U
@close
@open C:\Samples\saddle.dwg
@saveas C:\out\dormer-palette-before.dwg
ZEVA_DORMER
@window "Gaube" { set 1001 "1.5" }
^C
@saveas C:\out\dormer-palette-after.dwg
@echo undo dormer-palette
U
@close
KVS
korvex --script "$WORK/untouched.kvs" --transcript "$WORK/untouched.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
for name in reopened session dormer placing placed pick window-palette dormer-drag dormer-palette; do
  cmp -s "$WORK/c/out/$name-before.dwg" "$WORK/c/out/$name-after.dwg" \
    || fail "$name: the drawing saved after the cancelled sheet is not the one saved before it" \
      "($(stat -c %s "$WORK/c/out/$name-before.dwg") and $(stat -c %s "$WORK/c/out/$name-after.dwg") bytes)"
done
undone="$(awk '/^undo / { name = $2 } name != "" && /^(Undone: |Everything has been undone)/ { print name ": " $0; name = "" }' \
  "$WORK/untouched.txt")"
expected='reopened: Everything has been undone
session: Undone: ZEVA_ROOFWINDOW
dormer: Undone: ZEVA_DORMER
pick: Everything has been undone
window-palette: Everything has been undone
dormer-drag: Everything has been undone
dormer-palette: Everything has been undone'
[ "$undone" = "$expected" ] || fail "U after the cancelled sheets:
$undone
not:
$expected"
echo "roof window cancelled: ok"
