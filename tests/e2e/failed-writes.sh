#!/usr/bin/env bash
# End to end: a write a command could not do ends the run with status 1 at the script line of
# that command, naming the file with the reason; no later line runs and the old file is kept:
# the 2D conversion into a read-only folder over an old DXF and with a 2,000-character name (the
# file-size limit is ConversionRunTest's: this house's DXF is smaller than the drawing the run
# copies first), and the workbooks saved where they cannot be (a read-only folder, a folder that
# cannot be made, a dump that would replace a folder). A target emptied in the dialog is refused
# there, and nothing is written into the folder korvex runs in.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c/out" "$WORK/c/ro" "$WORK/run"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/out/house.dwg" > /dev/null
head_of() {
  echo '@load ZevaBaseDb'
  echo '@load ZevaUtilDb'
  echo '@load ZevaUtilUi'
  echo '@open C:\out\house.dwg'
}
# One conversion into TARGET (a DXF, mode 3); REPLACE answers the question for an existing file.
convert_script() {
  head_of
  echo '@msgbox ok'  # the stored format the first dialog does not know
  echo "@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 \"$1\"; ok }"
  [ "${2:-}" = replace ] && echo '@msgbox yes'
  echo 'ZEVA_2DCONVERSIONS'
  echo '@saveas C:\out\after.dwg'  # never reached after a failed write
  echo '@close'
}
# Runs korvex in the work folder; the administrator loses the right to write into any folder.
run_korvex() {
  local name="$1"
  shift
  local cmd=("$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry-$name" --drive "C=$WORK/c"
    --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt")
  if [ "$(id -u)" = 0 ] && command -v capsh > /dev/null; then
    (cd "$WORK/run" && "$@" capsh --drop=cap_dac_override,cap_dac_read_search -- -c "$(printf '%q ' "${cmd[@]}")")
  else
    (cd "$WORK/run" && "$@" "${cmd[@]}")
  fi
}
# expect_failed_write NAME LINE PATH REASON [RUNNER...]: the run ends 1 at LINE (the conversion's
# command line), the error naming PATH and REASON (the start of the reason for a scratch copy);
# the save after it never ran.
expect_failed_write() {
  local name="$1" line="$2" path="$3" reason="$4" rc=0
  run_korvex "$name" "${@:5}" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  [ "$rc" = 1 ] || fail "$name: korvex ended with $rc, not 1: $(cat "$WORK/$name.err")"
  local want="korvex: error: $WORK/$name.kvs:$line: command ZEVA_2DCONVERSIONS could not write a file it was asked for: $path konnte nicht geschrieben werden: $reason"
  [[ "$(cat "$WORK/$name.err")" == "$want"* ]] && [ "$(wc -l < "$WORK/$name.err")" = 1 ] \
    || fail "$name: stderr says $(cut -c1-400 "$WORK/$name.err"), not $want"
  grep -qF "$path konnte nicht geschrieben werden: $reason" "$WORK/$name.txt" \
    || fail "$name: the file and the reason are not in the transcript: $(tail -5 "$WORK/$name.txt" | cut -c1-300)"
  [ ! -e "$WORK/c/out/after.dwg" ] || fail "$name: the line after the failed write ran"
}

printf 'old DXF\n' > "$WORK/c/ro/house.dxf"
chmod 555 "$WORK/c/ro"
convert_script 'C:\ro\house.dxf' replace > "$WORK/ro.kvs"
expect_failed_write ro 8 'C:\ro\house.dxf' 'Zugriff verweigert'
chmod 755 "$WORK/c/ro"
[ "$(cat "$WORK/c/ro/house.dxf")" = "old DXF" ] || fail "ro: the old DXF was not kept"

long="$(printf 'h%.0s' $(seq 2000))"
convert_script "C:\\out\\$long.dxf" > "$WORK/long.kvs"
expect_failed_write long 7 "C:\\out\\$long.dxf" 'Der Name ist zu lang'

# The run copies the drawing through a file of its own in the temporary folder first. A copy
# that cannot be made there (the folder missing or read-only) or written (over the file-size
# limit, which is set to half the copy's size: the house's DWG, which the copy equals; or into a
# full folder) is named with the copy's machine path and the reason; the target keeps its old
# content.
copy_case() {
  local name="$1" folder="$2" reason="$3" # folder: an extended regular expression
  shift 3
  printf 'old DXF\n' > "$WORK/c/out/keep.dxf"
  convert_script 'C:\out\keep.dxf' replace > "$WORK/$name.kvs"
  expect_failed_write "$name" 8 'C:\out\keep.dxf' "die Zwischenkopie im temporären Ordner " "$@"
  grep -qE " \($folder\): $reason\$" "$WORK/$name.txt" \
    || fail "$name: the copy and the reason are not named: $(grep -F keep.dxf "$WORK/$name.txt" | tail -2)"
  [ "$(cat "$WORK/c/out/keep.dxf")" = "old DXF" ] || fail "$name: the old DXF was not kept"
}
mkdir -p "$WORK/tmp-ro"
chmod 555 "$WORK/tmp-ro"
copy_case tmp-ro "$WORK/tmp-ro" 'Zugriff verweigert' env TMPDIR="$WORK/tmp-ro"
chmod 755 "$WORK/tmp-ro"
copy_case tmp-missing "$WORK/tmp-missing" 'Der Ordner besteht nicht' env TMPDIR="$WORK/tmp-missing"
dwg_kb=$(($(stat -c %s "$WORK/c/out/house.dwg") / 1024))
[ "$dwg_kb" -ge 8 ] || fail "the house's DWG is too small for the limit: $dwg_kb KB"
mkdir -p "$WORK/tmp-limit"
# bash counts the limit in KB; the ignored SIGXFSZ makes the write fail with EFBIG instead.
copy_case tmp-limit "$WORK/tmp-limit/kvdb-wblock-[A-Za-z0-9]{6}" 'Die Datei überschreitet die zulässige Größe' \
  env TMPDIR="$WORK/tmp-limit" bash -c "trap '' XFSZ; ulimit -f $((dwg_kb / 2)); exec \"\$@\"" limit
[ -z "$(ls -A "$WORK/tmp-limit")" ] || fail "tmp-limit: the copy was left: $(ls "$WORK/tmp-limit")"
# A full temporary folder: a file system of 16 KB, filled to its last byte before the run, so
# that the copy can be made but nothing written into it. Only where one can be mounted (as the
# administrator); the folder is unmounted when the work folder goes.
mkdir -p "$WORK/tmp-full"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=16k tmpfs "$WORK/tmp-full" 2> /dev/null; then
  trap 'umount "$WORK/tmp-full" 2> /dev/null || true; rm -rf "$WORK"' EXIT
  dd if=/dev/zero of="$WORK/tmp-full/filler" bs=1k count=64 2> /dev/null || true
  [ "$(df --output=avail "$WORK/tmp-full" | tail -1 | tr -d ' ')" = 0 ] || fail "tmp-full: the folder is not full"
  copy_case tmp-full "$WORK/tmp-full/kvdb-wblock-[A-Za-z0-9]{6}" 'Kein Speicherplatz mehr frei' \
    env TMPDIR="$WORK/tmp-full"
  [ "$(ls -A "$WORK/tmp-full")" = filler ] || fail "tmp-full: the copy was left: $(ls "$WORK/tmp-full")"
  umount "$WORK/tmp-full"
else
  echo "failed writes: no file system can be mounted here, the full temporary folder is not tried"
fi

# The workbook of an evaluation saved where it cannot be: the run ends at the @xlsave line, naming
# the file or folder and the reason; an old workbook stays and the save after it does not run.
# Into a read-only folder over an old workbook; into a folder under a file (it cannot be made);
# into a folder where the workbook's dump would replace a folder of its name (the workbook itself
# is written and stays, as the workbooks written before a failure do).
mkdir -p "$WORK/c/xl-ro" "$WORK/c/xl-dump/DIN277_NGF1.txt"
printf 'old workbook\n' > "$WORK/c/xl-ro/DIN277_NGF1.xlsx"
: > "$WORK/c/afile"
chmod 555 "$WORK/c/xl-ro"
while IFS='|' read -r name folder said; do
  {
    echo '@load ZevaBaseDb'
    echo '@load ZevaQuantitiesDb'
    echo '@load ZevaAreasUi'
    echo '@open C:\out\house.dwg'
    printf 'ZEVA_AREA_ROOM\n3,4\n\n'
    echo '@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }'
    echo 'ZEVA_AREA_EVAL'
    echo "@xlsave $folder"
    echo '@saveas C:\out\after.dwg'
  } > "$WORK/$name.kvs"
  rc=0
  run_korvex "$name" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  [ "$rc" = 1 ] || fail "$name: korvex ended with $rc, not 1: $(cat "$WORK/$name.err")"
  want="korvex: error: $WORK/$name.kvs:10: @xlsave failed: $said"
  [ "$(cat "$WORK/$name.err")" = "$want" ] || fail "$name: stderr says $(cat "$WORK/$name.err"), not $want"
  [ ! -e "$WORK/c/out/after.dwg" ] || fail "$name: the line after the failed write ran"
done <<TABLE
workbook|C:\xl-ro|The workbook cannot be written: $WORK/c/xl-ro/DIN277_NGF1.xlsx: Zugriff verweigert
xl-no-folder|C:\afile\xl|The folder cannot be made: $WORK/c/afile/xl: Der Ordner besteht nicht
xl-dump|C:\xl-dump|The dump cannot be written: $WORK/c/xl-dump/DIN277_NGF1.txt: Der Pfad ist ein Ordner
TABLE
chmod 755 "$WORK/c/xl-ro"
[ "$(cat "$WORK/c/xl-ro/DIN277_NGF1.xlsx")" = "old workbook" ] || fail "workbook: the old workbook was not kept"
[ -s "$WORK/c/xl-dump/DIN277_NGF1.xlsx" ] && [ -d "$WORK/c/xl-dump/DIN277_NGF1.txt" ] ||
  fail "xl-dump: not the workbook written beside the folder it could not replace: $(ls -l "$WORK/c/xl-dump")"

# The XML output written into a read-only folder over an old area file: each of its three files
# (areas, room and building-part quantities) is named with the reason, the run ends at the
# command's line and the old file stays. Before, the output printed that the XML file could not
# be saved, named none, and the run went on to its save with status 0.
mkdir -p "$WORK/c/xml-ro"
printf 'old areas\n' > "$WORK/c/xml-ro/house_fla.xml"
chmod 555 "$WORK/c/xml-ro"
{
  printf '@load %s\n' ZevaBaseDb ZevaQuantitiesDb ZevaAreasUi KvDemoAreasUi
  echo '@open C:\out\house.dwg'
  printf 'ZEVA_AREA_ROOM\n3,4\n\n'
  printf 'AREASXMLFOLDER\nC:\\xml-ro\\\n'
  echo 'ZEVA_XML_OUTPUT'
  echo '@saveas C:\out\after.dwg'
} > "$WORK/xml.kvs"
rc=0
run_korvex xml > "$WORK/xml.out" 2> "$WORK/xml.err" || rc=$?
chmod 755 "$WORK/c/xml-ro"
[ "$rc" = 1 ] || fail "xml: korvex ended with $rc, not 1: $(cat "$WORK/xml.err")"
want="korvex: error: $WORK/xml.kvs:11: command ZEVA_XML_OUTPUT could not write 3 files it was asked for: C:\xml-ro\house_btm.xml konnte nicht geschrieben werden: Zugriff verweigert (see the messages above)"
[ "$(cat "$WORK/xml.err")" = "$want" ] || fail "xml: stderr says $(cat "$WORK/xml.err"), not $want"
for file in fla rmm btm; do
  grep -qxF "C:\xml-ro\house_$file.xml konnte nicht geschrieben werden: Zugriff verweigert" "$WORK/xml.txt" ||
    fail "xml: house_$file.xml is not named with its reason: $(tail -8 "$WORK/xml.txt")"
done
[ "$(cat "$WORK/c/xml-ro/house_fla.xml")" = "old areas" ] || fail "xml: the old area file was not kept"
[ "$(ls "$WORK/c/xml-ro")" = house_fla.xml ] || fail "xml: written into the folder: $(ls "$WORK/c/xml-ro")"
[ ! -e "$WORK/c/out/after.dwg" ] || fail "xml: the line after the failed write ran"

# A queued answer that the box asking has no button for (OK for the question whether to replace
# the file) stops the run at that box, naming its text and the line the answer came from; the
# old file stays.
printf 'old DXF\n' > "$WORK/c/out/old.dxf"
{
  head_of
  echo '@msgbox ok'
  echo "@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 \"C:\\out\\old.dxf\"; ok }"
  echo '@msgbox ok'
  echo 'ZEVA_2DCONVERSIONS'
  echo '@close'
} > "$WORK/wrongbox.kvs"
rc=0
run_korvex wrongbox > "$WORK/wrongbox.out" 2> "$WORK/wrongbox.err" || rc=$?
[ "$rc" = 1 ] || fail "wrongbox: korvex ended with $rc, not 1: $(cat "$WORK/wrongbox.err")"
grep -qE "wrongbox.kvs:8: message box .* it has no button OK \(only Ja, Nein\) for the message box answered OK \(@msgbox ok of line 7\)" \
  "$WORK/wrongbox.err" || fail "wrongbox: $(cat "$WORK/wrongbox.err")"
[ "$(cat "$WORK/c/out/old.dxf")" = "old DXF" ] || fail "wrongbox: the old DXF was not kept"

# An answer for a box of another text does not answer the replace question: the dialog's answers
# are refused at its line with the box's text, the old file stays, and the answer for the other
# text is not named as one left over.
{
  head_of
  echo '@msgbox ok if "Das gespeicherte Ausgabeformat ist unbekannt"'
  echo "@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 \"C:\\out\\old.dxf\"; ok }"
  echo '@msgbox yes if "Die Datei ist schreibgeschützt"'
  echo 'ZEVA_2DCONVERSIONS'
  echo '@close'
} > "$WORK/otherbox.kvs"
rc=0
run_korvex otherbox > "$WORK/otherbox.out" 2> "$WORK/otherbox.err" || rc=$?
[ "$rc" = 1 ] || fail "otherbox: korvex ended with $rc, not 1: $(cat "$WORK/otherbox.err")"
grep -qxF "korvex: error: $WORK/otherbox.kvs:6: command ZEVA_2DCONVERSIONS refused the answer \"{ click 12198; select 12206 1; set 12204 \"C:\\out\\old.dxf\"; ok }\" to \"@dialog ZevaUtilUi:10056\": Die Zieldatei besteht bereits. Ersetzen?" "$WORK/otherbox.err" \
  || fail "otherbox: $(cat "$WORK/otherbox.err")"
! grep -qF 'schreibgeschützt' "$WORK/otherbox.err" || fail "otherbox: the unused answer was named: $(cat "$WORK/otherbox.err")"
[ "$(cat "$WORK/c/out/old.dxf")" = "old DXF" ] || fail "otherbox: the old DXF was not kept"

# An emptied target keeps the dialog open with the missing-folder warning; cancelled, nothing
# is written, here or in the folder korvex runs in.
{
  head_of
  echo '@msgbox ok'
  echo '@msgbox ok'  # the refusal
  echo '@dialog ZevaUtilUi:10056 { click 12198; set 12204 ""; ok; cancel }'
  echo 'ZEVA_2DCONVERSIONS'
  echo '@close'
} > "$WORK/empty.kvs"
run_korvex empty > "$WORK/empty.out" 2> "$WORK/empty.err" || fail "empty: $(cat "$WORK/empty.err")"
grep -q "Der Ordner des Ziels besteht nicht." "$WORK/empty.txt" || fail "empty: no refusal: $(tail -5 "$WORK/empty.txt")"
[ -z "$(ls -A "$WORK/run")" ] || fail "empty: written into the working folder: $(ls "$WORK/run")"
echo "failed writes: ok"
