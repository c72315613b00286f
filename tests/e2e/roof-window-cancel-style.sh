#!/usr/bin/env bash
# End to end: ZEVA_ROOFWINDOW given up leaves the drawing as it was. A drawing without any window
# has no window style; the command makes the standard window style only with the first window it
# really places, so a run cancelled at the roof's pick, during the drag over the roof or after
# the settings sheet was cancelled or OK'd, or one whose only window was taken back with "Zurück", saves
# a drawing that, opened again, still has no window style and no roof window. A window placed in
# such a drawing records "Standard", also when the run is cancelled after it, and the reopened
# drawing holds that one style.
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
echo "roof window cancelled: ok"
