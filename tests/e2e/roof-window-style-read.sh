#!/usr/bin/env bash
# End to end: reading the roof windows of a drawing leaves its window styles as they were. The
# drawing: the sample house with one roof window of style "Dachfenster 78" (ROOFWINDOWPLACE, which
# also files "Dachfenster 114") whose standard window style was renamed "Alt", so it holds roof
# windows but no "Standard". Each pass opens it, lists and prints the window (ROOFPLACEDSHOW,
# LIST), takes the building parts off (PARTRECORDS, then the workbook's take-off), draws the
# window's plan (BMPOUT), writes the building-part bill, and saves; the second pass runs on what
# the first saved, and that is reopened once more. Every listing names the same three styles and
# no "Standard" (before, printing the window's record filed "Standard"), and every figure comes
# out as in the first pass: the window 0.78 x 1.40 with the style's sizes 0.78 x 1.40 and
# 0.94 x 1.60 as the sample files them, the part records, the plan's pixels, the bill's bytes and
# the workbook's cells (bar the drawing's name).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples" "$WORK/c/out/Gaeb" "$WORK/c/pic"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/Samples/house.dwg" > /dev/null \
  || fail "the sample house was not built"
# One pass over C:\out\$1.dwg, saved as C:\out\$2.dwg.
pass() {
  printf '@open C:\\out\\%s.dwg\n@echo pass %s\nROOFPLACEDSHOW\n' "$1" "$2"
  printf 'LIST\n@select class:ZevaDbRoofWindow\n\n@echo part records\nPARTRECORDS\n@echo end of part records\n'
  printf 'BMPOUT\nC:\\pic\\%s.bmp\n@select class:ZevaDbRoofWindow\n\nQNTUIBPWORKBOOK\nZEVA_BPQUANTITIES\n' "$2"
  printf '@msgbox ok\n@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "Haus"; set 1040 "EUR Euro"; '
  printf 'check 1073; click 1074; ok }\nZEVA_GAEB_OUTPUT\n@saveas C:\\out\\%s.dwg\n@close\n' "$2"
}
{
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords \
    ZevaQuantitiesUi KvDemoQuantitiesUi ZevaBaseDb KvDemoQuantities ZevaGaebExportDb ZevaGaebExportUi \
    KvDemoTenderUi
  printf 'TENDERUISETTING\nArea_Eval\nGAEBPath\nC:\\out\\Gaeb\\\n'
  printf '@open C:\\Samples\\house.dwg\nROOFWINDOWPLACE\nROOFWINDOWSTYLERENAME\nStandard\nAlt\n'
  printf '@saveas C:\\out\\windows.dwg\n@close\n'
  pass windows first
  pass first second
  printf '@open C:\\out\\second.dwg\n@echo pass reopened\nROOFPLACEDSHOW\n@close\n'
} > "$WORK/read.kvs"
korvex --script "$WORK/read.kvs" --transcript "$WORK/read.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
# Each pass's window record, the style's sizes and the styles listed after both were printed.
held="$(awk '/^pass / { name = $2 }
  /^Roof window h:/ { match($0, /style "[^"]*", [0-9.]+ x [0-9.]+/); w = substr($0, RSTART, RLENGTH) }
  /^  standard sizes of / { sub(/^  standard sizes of /, ""); s = $0 }
  /^Drawing window styles: / { sub(/^Drawing window styles: /, ""); print name ": " w " / " s " / " $0 }' \
  "$WORK/read.txt")"
expected='first: style "Dachfenster 78", 0.7800 x 1.4000 / "Dachfenster 78": 0.78 x 1.40, 0.94 x 1.60 / "Alt", "Dachfenster 114", "Dachfenster 78"
second: style "Dachfenster 78", 0.7800 x 1.4000 / "Dachfenster 78": 0.78 x 1.40, 0.94 x 1.60 / "Alt", "Dachfenster 114", "Dachfenster 78"
reopened: style "Dachfenster 78", 0.7800 x 1.4000 / "Dachfenster 78": 0.78 x 1.40, 0.94 x 1.60 / "Alt", "Dachfenster 114", "Dachfenster 78"'
[ "$held" = "$expected" ] || fail "the drawings read back:
$held
not:
$expected"
# What a pass prints of the window (LIST) and the part records: alike in both passes.
block() {
  awk -v p="$2" '/^pass / { on = ($2 == p) } on && /^Command: LIST$/ { keep = 1 }
    on && /^end of part records$/ { keep = 0 } keep && !/^pass / { print }' "$1"
}
[ -n "$(block "$WORK/read.txt" first)" ] || fail "the first pass printed no window or part records"
diff <(block "$WORK/read.txt" first) <(block "$WORK/read.txt" second) > "$WORK/records.diff" \
  || fail "the second pass prints other records: $(head -20 "$WORK/records.diff")"
grep -qxF 'Bitmap of 1 object(s), 400 x 300 pixels, written: C:\pic\first.bmp' "$WORK/read.txt" \
  || fail "the window's plan was not drawn: $(grep '^Bitmap' "$WORK/read.txt")"
cmp -s "$WORK/c/pic/first.bmp" "$WORK/c/pic/second.bmp" || fail "the window's plan differs in the second pass"
cmp -s "$WORK/c/out/Gaeb/windows_btm.p81" "$WORK/c/out/Gaeb/first_btm.p81" \
  || fail "the second pass writes another bill"
books=("$WORK"/xl/Trelvo_Massen_Bauteile*.txt)
[ "${#books[@]}" = 2 ] || fail "${#books[@]} workbooks written, not 2"
# The cells, bar the workbook's own name and the drawing's name each sheet states.
cells() { grep -v '^workbook \|!C3 = ' "$1"; }
diff <(cells "${books[0]}") <(cells "${books[1]}") > "$WORK/book.diff" \
  || fail "the second take-off's workbook differs: $(head -20 "$WORK/book.diff")"
echo "roof window style reads: ok"
