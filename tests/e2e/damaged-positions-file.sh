#!/usr/bin/env bash
# End to end: the tender output of the sample house, whose walls carry the positions
# "Mauerwerk 24/36" (AREA) and "Sockelleiste" (Laenge*2), with the product's work-positions
# file whole and damaged. Whole, the run ends 0 and the skirting is twice each wall's length;
# damaged (empty, cut in half, NUL bytes, a 10 MB first line, no "*PARAMETERS"), the file is
# named with its fault, the formula that needs what it lacks is named with its position, no
# bill carries its 0 (an older bill of that name stays) and the run ends with status 1. A file
# whose *PARAMETERS lacks a keyword, and the DA XML bill, end the same way.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# A product of the test's own, whose support folder can be damaged.
BUILT="$(realpath "$PRODUCT")"
PRODUCT="$WORK/product"
mkdir -p "$PRODUCT"
for entry in "$BUILT"/*; do
  case "$(basename "$entry")" in
    Support | Projects | Templates) cp -R "$entry" "$PRODUCT/" ;;
    *) ln -s "$entry" "$PRODUCT/$(basename "$entry")" ;;
  esac
done
POSITIONS="$PRODUCT/Support/Trelvo_Leistungspositionen.txt"
cp "$POSITIONS" "$WORK/positions-whole.txt"

mkdir -p "$WORK/c/out/Gaeb" "$WORK/c/out/Catalog" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/Samples/house.dwg" > /dev/null
korvex --script "$SAMPLES/main-job-tender-data.kvs" > "$WORK/data.out" 2>&1 || fail "the tender data: $(tail -5 "$WORK/data.out")"

# The building-part bill (GAEB 2000) of house-tender.dwg, phase D81.
cat > "$WORK/bill.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaQuantitiesDb
@load KvDemoQuantities
@load KvDemoRoomTakeOff
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
TENDERUISETTING
Area_Eval
GAEBPath
C:\out\Gaeb\
@open C:\out\house-tender.dwg
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "Haus"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
@close
KVS
BILL="$WORK/c/out/Gaeb/house-tender_btm.p81"
# The skirting's quantities of a bill, one a line.
skirting() { python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="cp1252", errors="replace").read()
for block in re.findall(r"#begin\[Position\](.*?)#end\[Position\]", text, re.S):
    if "[Kurztext]Sockelleiste[end]" in block:
        print(re.search(r"\[Menge\]([-0-9.]+)\[end\]", block).group(1))
PY
}
run_bill() {  # run_bill NAME: the bill's run, its status in $WORK/NAME.rc
  local rc=0
  korvex --script "$WORK/bill.kvs" --transcript "$WORK/$1.txt" > "$WORK/$1.out" 2> "$WORK/$1.err" || rc=$?
  echo "$rc" > "$WORK/$1.rc"
}

run_bill whole
[ "$(cat "$WORK/whole.rc")" = 0 ] || fail "the whole file: korvex ended with $(cat "$WORK/whole.rc"): $(cat "$WORK/whole.err")"
[ -s "$BILL" ] || fail "the whole file: no bill $BILL"
grep -q "beschädigt" "$WORK/whole.txt" && fail "the whole file is called damaged: $(grep beschädigt "$WORK/whole.txt")"
# The skirting is twice the length of the walls a position stands for: 2 x 10 m for the south and
# the north wall each, 2 x 8 m for the inner wall, 2 x (8 + 8) m for the two gable walls together.
quantities="$(skirting "$BILL" | sort -u | paste -sd' ')"
[ -n "$quantities" ] || fail "the whole file: the bill has no skirting position"
case " $quantities " in *" 0.000 "*) fail "the whole file: a skirting of 0: $quantities" ;; esac
[ "$quantities" = "16.000 20.000 32.000" ] || fail "the whole file: the skirting is $quantities, not 16, 20 and 32"

whole="$(cat "$WORK/positions-whole.txt")"
declare -A damaged=(
  [empty]=""
  [cut]="${whole:0:$(( ${#whole} / 2 ))}"
  [noparameters]="$(sed '/^\*PARAMETERS/,$d' "$WORK/positions-whole.txt")"
)
expected_empty="sie ist leer"
expected_cut="der Abschnitt \*PARAMETERS fehlt"
expected_noparameters="der Abschnitt \*PARAMETERS fehlt"
expected_nul="Zeile 4 enthält ein NUL-Zeichen"
expected_long="Zeile 1 ist länger als 4096 Zeichen"
for name in empty cut noparameters nul long; do
  case "$name" in
    nul) { head -3 "$WORK/positions-whole.txt"; printf 'EUR\0\0Euro|1\n'; tail -n +5 "$WORK/positions-whole.txt"; } > "$POSITIONS" ;;
    long) { head -c $((10 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; echo; cat "$WORK/positions-whole.txt"; } > "$POSITIONS" ;;
    *) printf '%s' "${damaged[$name]}" > "$POSITIONS" ;;
  esac
  # The bill as the run finds it: the nul and long rows write it again, with the time of their run.
  cp "$BILL" "$WORK/bill-before.p81"
  run_bill "$name"
  rc="$(cat "$WORK/$name.rc")"
  [ "$rc" = 1 ] || fail "$name: korvex ended with $rc, not 1"
  reason="expected_$name"
  grep -q "Trelvo_Leistungspositionen.txt ist beschädigt: ${!reason}" "$WORK/$name.txt" \
    || fail "$name: the file and its fault are not named: $(grep -a -m3 -i 'leistungspositionen' "$WORK/$name.txt" | cut -c1-300)"
  case "$name" in
    nul | long)  # the keyword translations are whole: the bill is written as with the whole file
      [ "$(skirting "$BILL" | sort -u | paste -sd' ')" = "16.000 20.000 32.000" ] || fail "$name: the skirting changed" ;;
    *)
      grep -q 'Die Formel "Laenge\*2" der Position "Sockelleiste" (.*) nennt einen unbekannten Parameter: LAENGE' \
        "$WORK/$name.txt" || fail "$name: the skirting's formula is not named with its position"
      grep -q 'house-tender_btm.p81 wurde nicht geschrieben' "$WORK/$name.txt" || fail "$name: the refused bill is not named"
      # One command was refused, once, though both the file and the formula say why.
      grep -qx 'korvex: error: 1 command could not do what it was asked (see the messages above)' "$WORK/$name.err" \
        || fail "$name: the run's error counts other than one refused command: $(grep 'korvex: error' "$WORK/$name.err")"
      cmp -s "$BILL" "$WORK/bill-before.p81" || fail "$name: the bill of the last run was replaced" ;;
  esac
done
# A file that reads whole but whose *PARAMETERS section lacks the keyword a formula needs (the
# line "LENGTH|LAENGE" removed): nothing is wrong with its lines, so the formula that names the
# keyword is named with its position, the bill is not written and the run ends with status 1.
grep -v '^LENGTH|' "$WORK/positions-whole.txt" > "$POSITIONS"
cp "$BILL" "$WORK/bill-before.p81"
run_bill nokeyword
[ "$(cat "$WORK/nokeyword.rc")" = 1 ] || fail "nokeyword: korvex ended with $(cat "$WORK/nokeyword.rc"), not 1"
grep -q 'Die Formel "Laenge\*2" der Position "Sockelleiste" (.*) nennt einen unbekannten Parameter: LAENGE' \
  "$WORK/nokeyword.txt" || fail "nokeyword: the skirting's formula is not named with its position"
cmp -s "$BILL" "$WORK/bill-before.p81" || fail "nokeyword: the bill of the last run was replaced"
# The DA XML bill of the same run goes the same way: the cut file named, the bill not written.
printf '%s' "${damaged[cut]}" > "$POSITIONS"
sed -i 's/check 1073;/check 1072;/' "$WORK/bill.kvs"
run_bill xml
[ "$(cat "$WORK/xml.rc")" = 1 ] || fail "xml: korvex ended with $(cat "$WORK/xml.rc"), not 1"
grep -q "Trelvo_Leistungspositionen.txt ist beschädigt: $expected_cut" "$WORK/xml.txt" \
  || fail "xml: the file and its fault are not named"
grep -q 'house-tender_btm.x81 wurde nicht geschrieben' "$WORK/xml.txt" || fail "xml: the refused bill is not named"
[ -e "${BILL%.p81}.x81" ] && fail "xml: a DA XML bill was written from the cut file"
cp "$WORK/positions-whole.txt" "$POSITIONS"
echo "damaged positions file: ok"
