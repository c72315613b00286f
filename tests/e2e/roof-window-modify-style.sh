#!/usr/bin/env bash
# End to end: the modify command's roof-window sheet leaves the drawing's window styles as they
# were. The drawing: the sample house with one roof window of style "Dachfenster 78" (placed by
# ROOFWINDOWPLACE, which also files "Dachfenster 114") whose standard window style was renamed
# "Alt", so the drawing holds roof windows but no "Standard". The sheet makes "Standard" to show
# and preview it; cancelled, or OK'd with the window's own style or another one the drawing has,
# the saved and reopened drawing still lists the three styles and no "Standard". Only where the
# window is given "Standard" on the sheet does the drawing keep it, as the window's style. A
# drawing that had "Standard" keeps it through a cancelled edit and one to another style.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples" "$WORK/c/out"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/Samples/house.dwg" > /dev/null \
  || fail "the sample house was not built"
# Rows: name, then the sheet's answers.
rows=(
  "cancelled cancel"
  "unchanged ok"
  "other-style select 1028 \"Dachfenster 114\"; ok"
  "standard select 1028 \"Standard\"; ok"
)
{
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi
  printf '@open C:\\Samples\\house.dwg\nROOFWINDOWPLACE\n@saveas C:\\out\\had-standard.dwg\n'
  printf 'ROOFWINDOWSTYLERENAME\nStandard\nAlt\n'
  printf '@saveas C:\\out\\windows.dwg\n@close\n@open C:\\out\\windows.dwg\n@echo reopened prepared\nROOFPLACEDSHOW\n@close\n'
  for row in "${rows[@]}"; do
    name="${row%% *}"
    printf '@open C:\\out\\windows.dwg\n@dialog ZevaRoofUi:1022 { %s }\nZEVA_MODIFY\n@select class:ZevaDbRoofWindow\n\n' \
      "${row#* }"
    printf '@saveas C:\\out\\%s.dwg\n@close\n@open C:\\out\\%s.dwg\n@echo reopened %s\nROOFPLACEDSHOW\n@close\n' \
      "$name" "$name" "$name"
  done
  for answers in "cancel" "select 1028 \"Dachfenster 114\"; ok"; do
    printf '@open C:\\out\\had-standard.dwg\n@dialog ZevaRoofUi:1022 { %s }\nZEVA_MODIFY\n@select class:ZevaDbRoofWindow\n\n' \
      "$answers"
    printf '@saveas C:\\out\\kept.dwg\n@close\n@open C:\\out\\kept.dwg\n@echo reopened had-standard\nROOFPLACEDSHOW\n@close\n'
  done
} > "$WORK/modify.kvs"
korvex --script "$WORK/modify.kvs" --transcript "$WORK/modify.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
# What each reopened drawing holds: "name: styles / the window's style".
held="$(awk '/^reopened / { name = $2 }
  /^Roof window h:/ { match($0, /style "[^"]*"/); s[name] = substr($0, RSTART, RLENGTH) }
  /^Drawing window styles: / { sub(/^Drawing window styles: /, ""); print name ": " $0 " / " s[name] }' "$WORK/modify.txt")"
expected='prepared: "Alt", "Dachfenster 114", "Dachfenster 78" / style "Dachfenster 78"
cancelled: "Alt", "Dachfenster 114", "Dachfenster 78" / style "Dachfenster 78"
unchanged: "Alt", "Dachfenster 114", "Dachfenster 78" / style "Dachfenster 78"
other-style: "Alt", "Dachfenster 114", "Dachfenster 78" / style "Dachfenster 114"
standard: "Alt", "Dachfenster 114", "Dachfenster 78", "Standard" / style "Standard"
had-standard: "Dachfenster 114", "Dachfenster 78", "Standard" / style "Dachfenster 78"
had-standard: "Dachfenster 114", "Dachfenster 78", "Standard" / style "Dachfenster 114"'
[ "$held" = "$expected" ] || fail "the reopened drawings hold:
$held
not:
$expected"
echo "roof window modify styles: ok"
