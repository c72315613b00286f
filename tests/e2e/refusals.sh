#!/usr/bin/env bash
# End to end: an answer a prompt refuses ends the script run with status 1 at the answer's own
# line, naming the answer, the prompt and the refusal, before any later line runs: "2.5 2" and
# "2.5;2" for a point, a number where a keyword is wanted. The transcript file ends with the
# same "korvex: error:" line as stderr. A save names the drive path and this machine's path,
# and a save into a missing folder names both and the reason; no file is written by a run that
# stopped before its save. A sample picture that cannot be written is named with its reason.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"

refused() {  # refused NAME LINE ANSWER MESSAGE: the script NAME.kvs ends at LINE
  local name="$1" line="$2" answer="$3" message="$4" rc=0
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  [ "$rc" = 1 ] || fail "$name: korvex ended with $rc, not 1: $(cat "$WORK/$name.err")"
  local want="korvex: error: $WORK/$name.kvs:$line: command MARKPOINTS refused the answer \"$answer\" to \"Point or [Line/Circle/Done]:\": $message"
  [ "$(cat "$WORK/$name.err")" = "$want" ] || fail "$name: stderr says $(cat "$WORK/$name.err"), not $want"
  [ "$(tail -1 "$WORK/$name.txt")" = "$want" ] || fail "$name: the transcript ends with $(tail -1 "$WORK/$name.txt")"
  [ -z "$(ls -A "$WORK/c/out")" ] || fail "$name: a line after the refused answer ran: $(ls "$WORK/c/out")"
}

# A point typed with a blank: the prompt refuses it; the next line would have been taken as the
# point before.
printf '@load KvDemoPrompts\n@new\nMARKPOINTS\n0,0\n2.5 2\n4,0\nDone\n\n@saveas C:\\out\\a.dwg\n' > "$WORK/blank.kvs"
refused blank 5 "2.5 2" "Invalid point."
# A semicolon instead of a comma: the same, three lines before a save.
printf '@load KvDemoPrompts\n@new\nMARKPOINTS\n0,0\n2.5;2\n4,0\n\n@saveas C:\\out\\b.dwg\n' > "$WORK/semicolon.kvs"
refused semicolon 5 "2.5;2" "Invalid point."
# On the command line itself: the command's own line is the answer's.
printf '@load KvDemoPrompts\n@new\nMARKPOINTS 1,1 x\n\n@saveas C:\\out\\c.dwg\n' > "$WORK/words.kvs"
refused words 3 "x" "Invalid point."

# Saves name both paths; a missing folder is named with the reason.
printf '@new\n@saveas C:\\out\\d.dwg\n@save\n@saveas C:\\missing\\e.dwg\n' > "$WORK/save.kvs"
rc=0
korvex --script "$WORK/save.kvs" --transcript "$WORK/save.txt" > "$WORK/save.out" 2> "$WORK/save.err" || rc=$?
[ "$rc" = 1 ] || fail "save: korvex ended with $rc, not 1"
[ "$(grep -c "^Saved C:\\\\out\\\\d.dwg ($WORK/c/out/d.dwg)\$" "$WORK/save.out")" = 2 ] ||
  fail "save: the saves are not named: $(cat "$WORK/save.out")"
want="korvex: error: $WORK/save.kvs:4: @saveas failed: saving C:\\missing\\e.dwg ($WORK/c/missing/e.dwg): C:\\missing\\e.dwg konnte nicht geschrieben werden: Der Ordner besteht nicht (status 36)"
[ "$(cat "$WORK/save.err")" = "$want" ] || fail "save: stderr says $(cat "$WORK/save.err")"
[ "$(tail -1 "$WORK/save.txt")" = "$want" ] || fail "save: the transcript ends with $(tail -1 "$WORK/save.txt")"
[ ! -e "$WORK/c/missing" ] || fail "save: the missing folder was made"
# @save of a new drawing, which has a name but no file yet: refused at its line, nothing written
# and the line after it not run. Before, it wrote Drawing1.dwg into the folder korvex was
# started from and said "Saved Drawing1.dwg (Drawing1.dwg)".
mkdir -p "$WORK/started-in"
printf '@new\nLINE\n0,0\n3,4\n\n@save\n@saveas C:\\out\\f.dwg\n' > "$WORK/unsaved.kvs"
rc=0
(cd "$WORK/started-in" && korvex --script "$WORK/unsaved.kvs" > "$WORK/unsaved.out" 2> "$WORK/unsaved.err") || rc=$?
want="korvex: error: $WORK/unsaved.kvs:6: @save failed: Drawing1.dwg is a new drawing and has no file yet: give it one with @saveas C:\\folder\\name.dwg"
[ "$rc" = 1 ] && [ "$(cat "$WORK/unsaved.err")" = "$want" ] || fail "unsaved: status $rc, stderr $(cat "$WORK/unsaved.err"), not $want"
[ -z "$(ls -A "$WORK/started-in")" ] || fail "unsaved: written where korvex was started: $(ls "$WORK/started-in")"
[ ! -e "$WORK/c/out/f.dwg" ] || fail "unsaved: the line after the refused save ran"
# A full disk: drive D: is a file system of 64 KB holding an older drawing and filled to its last
# byte. @save of a drawing opened there and @saveas onto it name the file with the reason and
# end the run at their line; the older drawing stays byte for byte and nothing is left beside
# it. Only where a file system can be mounted (as the administrator).
mkdir -p "$WORK/full"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$WORK/full" 2> /dev/null; then
  trap 'umount "$WORK/full" 2> /dev/null || true; rm -rf "$WORK"' EXIT
  printf '@new\nLINE\n0,0\n3,4\n\n@saveas C:\\out\\old.dwg\n' > "$WORK/old.kvs"
  korvex --script "$WORK/old.kvs" > /dev/null 2>&1 || fail "full: the older drawing was not made"
  cp "$WORK/c/out/old.dwg" "$WORK/full/house.dwg"
  dd if=/dev/zero of="$WORK/full/filler" bs=1k count=128 2> /dev/null || true
  [ "$(df --output=avail "$WORK/full" | tail -1 | tr -d ' ')" = 0 ] || fail "full: the disk is not full"
  for how in save saveas; do
    if [ "$how" = save ]; then
      printf '@open D:\\house.dwg\nLINE\n0,0\n5,5\n\n@save\n@saveas C:\\out\\after.dwg\n' > "$WORK/full-$how.kvs"
    else
      printf '@open C:\\out\\old.dwg\nLINE\n0,0\n5,5\n\n@saveas D:\\house.dwg\n@saveas C:\\out\\after.dwg\n' > "$WORK/full-$how.kvs"
    fi
    rc=0
    korvex --drive "D=$WORK/full" --script "$WORK/full-$how.kvs" > "$WORK/full-$how.out" 2> "$WORK/full-$how.err" || rc=$?
    [ "$rc" = 1 ] || fail "full-$how: korvex ended with $rc, not 1: $(cat "$WORK/full-$how.err")"
    grep -qE "^korvex: error: $WORK/full-$how.kvs:6: @$how failed: saving D:\\\\house.dwg \($WORK/full/house.dwg\): D:\\\\house.dwg konnte nicht geschrieben werden: Kein Speicherplatz mehr frei" "$WORK/full-$how.err" ||
      fail "full-$how: stderr says $(cat "$WORK/full-$how.err")"
    cmp -s "$WORK/c/out/old.dwg" "$WORK/full/house.dwg" || fail "full-$how: the older drawing was changed"
    [ "$(ls -A "$WORK/full" | sort | tr '\n' ' ')" = "filler house.dwg " ] || fail "full-$how: left beside it: $(ls -A "$WORK/full")"
    [ ! -e "$WORK/c/out/after.dwg" ] || fail "full-$how: the line after the failed save ran"
  done
  umount "$WORK/full"
else
  echo "refusals: no file system can be mounted here, the full disk is not tried"
fi
# HOUSEPREVIEW into a drive without C:\out: the picture is named with the reason and the run
# ends with status 1 at the command's line; the save after it does not run.
mkdir -p "$WORK/bare"
cat > "$WORK/walls.scene" <<'SCENE'
units metres
wall 0 0 6 0 0.3 2.8
wall 6 0 6 4 0.3 2.8
displayset Grundriss from Plan
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/walls.scene" "$WORK/bare/walls.dwg" > /dev/null
printf '@load KvDemoObjects\n@open C:\\walls.dwg\nHOUSEPREVIEW\n@saveas C:\\after.dwg\n' > "$WORK/preview.kvs"
rc=0
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/bare" \
  --script "$WORK/preview.kvs" > "$WORK/preview.out" 2> "$WORK/preview.err" || rc=$?
[ "$rc" = 1 ] || fail "preview: korvex ended with $rc, not 1"
grep -qxF 'C:\out\house-preview.bmp konnte nicht geschrieben werden: Der Ordner besteht nicht' "$WORK/preview.out" ||
  fail "preview: the picture is not named: $(tail -3 "$WORK/preview.out")"
want="korvex: error: $WORK/preview.kvs:3: command HOUSEPREVIEW could not write a file it was asked for: C:\\out\\house-preview.bmp konnte nicht geschrieben werden: Der Ordner besteht nicht"
[ "$(cat "$WORK/preview.err")" = "$want" ] || fail "preview: stderr says $(cat "$WORK/preview.err"), not $want"
[ ! -e "$WORK/bare/after.dwg" ] || fail "preview: the line after the failed picture ran"
# The host's picture BMPOUT, with no module loaded: written into C:\pic with its figures named;
# into a missing folder, a read-only folder over an older picture (the administrator loses the
# right to write anywhere) the run ends with status 1 at the command's line, naming the file and
# the reason, and with nothing selected at the selection's line; the older picture stays whole, nothing is left beside it
# and the save after it does not run.
mkdir -p "$WORK/bare/pic" "$WORK/bare/ro"
printf 'old picture\n' > "$WORK/bare/ro/w.bmp"
chmod 555 "$WORK/bare/ro"
bmpout_case() {  # NAME FILE SELECTION RC MESSAGE [LINE]: MESSAGE on stdout (0), at LINE (2) on stderr (1)
  local name="$1" file="$2" selection="$3" want_rc="$4" message="$5" line="${6:-2}" rc=0
  printf '@open C:\\walls.dwg\nBMPOUT\n%s\n%s\n\n@saveas C:\\after.dwg\n' "$file" "$selection" > "$WORK/$name.kvs"
  rm -f "$WORK/bare/after.dwg"
  local cmd=("$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/bare"
    --script "$WORK/$name.kvs")
  if [ "$(id -u)" = 0 ] && command -v capsh > /dev/null; then
    capsh --drop=cap_dac_override,cap_dac_read_search -- -c "$(printf '%q ' "${cmd[@]}")" \
      > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  else
    "${cmd[@]}" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  fi
  [ "$rc" = "$want_rc" ] || fail "$name: korvex ended with $rc, not $want_rc: $(cat "$WORK/$name.err")"
  if [ "$want_rc" = 0 ]; then
    grep -qxF "$message" "$WORK/$name.out" || fail "$name: not said: $message: $(tail -3 "$WORK/$name.out")"
    [ -e "$WORK/bare/after.dwg" ] || fail "$name: the save after the picture did not run"
  else
    [ "$(cat "$WORK/$name.err")" = "korvex: error: $WORK/$name.kvs:$line: $message" ] ||
      fail "$name: stderr says $(cat "$WORK/$name.err"), not $message"
    [ ! -e "$WORK/bare/after.dwg" ] || fail "$name: the line after the failed picture ran"
  fi
}
bmpout_case bmp-written 'C:\pic\walls' '@select all' 0 \
  'Bitmap of 2 object(s), 400 x 300 pixels, written: C:\pic\walls.bmp'
python3 - "$WORK/bare/pic/walls.bmp" <<'PY' || fail "bmp-written: the picture is not a 400 x 300 bitmap"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"BM" and struct.unpack_from("<iiHH", data, 18) == (400, 300, 1, 24), data[:30]
assert len(data) == 54 + 1200 * 300, len(data)
PY
bmpout_case bmp-missing 'C:\nope\w.bmp' '@select all' 1 \
  'command BMPOUT could not write a file it was asked for: C:\nope\w.bmp konnte nicht geschrieben werden: Der Ordner besteht nicht'
bmpout_case bmp-nothing 'C:\pic\none.bmp' '@select class:KvDbCircle' 1 \
  'command BMPOUT refused the answer "[select class:KvDbCircle]" to "Select objects:": Nothing selected: C:\pic\none.bmp was not written.' 4
[ ! -e "$WORK/bare/pic/none.bmp" ] || fail "bmp-nothing: a picture was written"
# Enter for the file name: before, the command ended without a word and the selection meant for
# it failed only at the script's end, after the save.
bmpout_case bmp-no-name '' '@select all' 1 \
  'command BMPOUT refused the answer Enter to "Enter bitmap file name:": No file name given: no bitmap was written.' 3
[ -z "$(find "$WORK/bare" -name '*.bmp' -newer "$WORK/bare/pic/walls.bmp")" ] || fail "bmp-no-name: a picture was written"
if [ "$(id -u)" != 0 ] || command -v capsh > /dev/null; then
  bmpout_case bmp-read-only 'C:\ro\w.bmp' '@select all' 1 \
    'command BMPOUT could not write a file it was asked for: C:\ro\w.bmp konnte nicht geschrieben werden: Zugriff verweigert'
  [ "$(cat "$WORK/bare/ro/w.bmp")" = "old picture" ] && [ "$(ls "$WORK/bare/ro")" = w.bmp ] ||
    fail "bmp-read-only: the older picture was not kept as it was: $(ls "$WORK/bare/ro")"
fi
chmod 755 "$WORK/bare/ro"
# DISPLAYCONFIG: Enter keeps the current configuration and names it with its plan set; a name the
# drawing has no configuration of ends the run with status 1 at that name's line, the save after
# it not run.
rm -f "$WORK/bare/after.dwg"
printf '@open C:\\walls.dwg\nDISPLAYCONFIG\n\nDISPLAYCONFIG\nNo Such\n@saveas C:\\after.dwg\n' > "$WORK/config.kvs"
rc=0
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/bare" \
  --script "$WORK/config.kvs" > "$WORK/config.out" 2> "$WORK/config.err" || rc=$?
[ "$rc" = 1 ] || fail "config: korvex ended with $rc, not 1"
grep -qxF 'Display configuration Standard, plan set Plan' "$WORK/config.out" ||
  fail "config: the current configuration is not named: $(cat "$WORK/config.out")"
want="korvex: error: $WORK/config.kvs:5: command DISPLAYCONFIG refused the answer \"No Such\" to \"Enter display configuration name <Standard>:\": The drawing has no display configuration \"No Such\"."
[ "$(cat "$WORK/config.err")" = "$want" ] || fail "config: stderr says $(cat "$WORK/config.err"), not $want"
[ ! -e "$WORK/bare/after.dwg" ] || fail "config: the line after the refused name ran"
# SUNPROPERTIES says why it cannot take a latitude out of range, a date or a time that is none
# and asks again: the run ends at that answer's line naming it, the prompt and the message. Before,
# the next line answered the prompt again (91 then 8 made 8 the latitude, and the run ended lines
# later at a prompt the answers no longer fitted, or at the save).
while IFS='|' read -r name answers line answer prompt message; do
  rm -f "$WORK/bare/after.dwg"
  { printf '@open C:\\walls.dwg\nSUNPROPERTIES\n'; printf '%s\n' "${answers//;/$'\n'}"; printf '@saveas C:\\after.dwg\n'; } \
    > "$WORK/$name.kvs"
  rc=0
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/bare" \
    --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  want="korvex: error: $WORK/$name.kvs:$line: command SUNPROPERTIES refused the answer \"$answer\" to \"$prompt\": $message"
  [ "$rc" = 1 ] && [ "$(cat "$WORK/$name.err")" = "$want" ] || fail "$name: status $rc, stderr $(cat "$WORK/$name.err"), not $want"
  grep -qxF "$message" "$WORK/$name.out" || fail "$name: the message is not printed"
  [ ! -e "$WORK/bare/after.dwg" ] || fail "$name: the line after the refused answer ran"
done <<'TABLE'
sun-latitude|91;8;22.3.2026;12:00|3|91|Latitude (degrees north) <50>:|Value must be between -90 and 90.
sun-date|45;8;22.13.2026;12:00|5|22.13.2026|Date (day.month.year) <21.6.2020>:|Invalid date.
sun-time|45;8;22.3.2026;25:00|6|25:00|Time (hour:minute) <12:00>:|Invalid time.
TABLE
# The host's own edits: a selection that found nothing where MOVE, COPY and the other commands
# that ask for points after their objects want objects (the command ended, and the script's
# points were read as commands: "unknown command: 0,0" lines later), a mirror line of one point
# (said, and the next answer was read as a command), points that make no column (its end below
# its start or at it), no wall, no slab or no roof (made nothing without a word, or said so, and
# the run went on with status 0), a word ZOOM has no option of (taken without a word), and ERASE
# and EXPLODE of nothing (ended with status 0, as if they had done what they were asked); a
# message-box answer the command after it never took (it failed only at the script's end, after
# the save had run) ends the run at that command's line; a text height typed with a comma or
# given as 0 (before, TEXT asked no height, and "0,25" became the text). Each ends the run at its
# line; the save after it never runs.
while IFS='|' read -r name answers line said; do
  rm -f "$WORK/bare/after.dwg"
  { printf '@open C:\\walls.dwg\n'; printf '%s\n' "${answers//;/$'\n'}"; printf '@saveas C:\\after.dwg\n'; } > "$WORK/$name.kvs"
  rc=0
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/bare" \
    --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  want="korvex: error: $WORK/$name.kvs:$line: $said"
  [ "$rc" = 1 ] && [ "$(cat "$WORK/$name.err")" = "$want" ] || fail "$name: status $rc, stderr $(cat "$WORK/$name.err"), not $want"
  [ ! -e "$WORK/bare/after.dwg" ] || fail "$name: the line after the refused answer ran"
done <<'TABLE'
move-nothing|MOVE;@select class:KvDbCircle;;0,0;1,1|3|command MOVE refused the answer "[select class:KvDbCircle]" to "Select objects:": 0 found
copy-enter|COPY;;0,0;1,1|3|command COPY refused the answer Enter to "Select objects:": 0 found
rotate-nothing|ROTATE;@select class:KvDbCircle;;0,0;90|3|command ROTATE refused the answer "[select class:KvDbCircle]" to "Select objects:": 0 found
mirror-one-point|MIRROR;@select all;;0,0;0,0;N|6|command MIRROR failed: The mirror line needs two different points.
column-upside-down|QELSCOLUMNADD;3,4,2.5;3,4,0|4|command QELSCOLUMNADD failed: No column from 3,4,2.5 to 3,4,0: a column's end point must lie above its start point.
wall-one-point|QELWALLADD;1,1;1,1|4|command QELWALLADD failed: No wall from 1,1,0 to 1,1,0: the points do not make one.
slab-no-width|QELSLABADD;0,0;5,0|4|command QELSLABADD failed: No outline from 0,0,0 to 5,0,0: the corners do not make one.
roof-too-steep|QELROOFADD;2.4;95;0,0;4,4|6|command QELROOFADD failed: No roof: the corners or the slope do not make one.
erase-nothing|ERASE;@select class:KvDbCircle;|3|command ERASE refused the answer "[select class:KvDbCircle]" to "Select objects:": 0 found
explode-enter|EXPLODE;|3|command EXPLODE refused the answer Enter to "Select objects:": 0 found
msgbox-unused|@msgbox ok;LINE;0,0;1,1;|3|no message box came for the answer the script queued: [message box answered OK (@msgbox ok of line 2)]
text-comma|TEXT;1,2;0,25;0;Raum|4|command TEXT refused the answer "0,25" to "Specify height <2.5000>:": 0,25 is no number: a decimal is written with a point (0.25).
text-zero|TEXT;1,2;0;0;Raum|4|command TEXT refused the answer "0" to "Specify height <2.5000>:": Value must be nonzero.
zoom-word|ZOOM;Alles|3|command ZOOM refused the answer "Alles" to "Specify corner of window, enter a scale factor, or [All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:": Point or option keyword required.
TABLE
# What ZOOM takes: its options whole, begun or with their underscore, a factor and a corner.
printf '@open C:\\walls.dwg\nZOOM\n_e\nZOOM\nE\nZOOM\nExt\nZOOM\n\nZOOM\n2x\nZOOM\n0.5\nZOOM\n0,0\n@saveas C:\\after.dwg\n' > "$WORK/zoom.kvs"
rm -f "$WORK/bare/after.dwg"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/bare" \
  --script "$WORK/zoom.kvs" > "$WORK/zoom.out" 2> "$WORK/zoom.err" || fail "zoom: $(cat "$WORK/zoom.err")"
[ -e "$WORK/bare/after.dwg" ] || fail "zoom: the drawing was not saved"
# TEXT asks the start point, the height (Enter keeps TEXTSIZE, a height given becomes it), the
# rotation (Enter: 0) and the text. Read back from the DXF: the first text 0.25 high turned by 30
# degrees, the second one takes the 0.25 the first one left in TEXTSIZE and lies level.
printf '@new\nTEXT\n1,2\n0.25\n30\nRaum 1\nTEXT\n3,4\n\n\nFlur\n@saveas C:\\texts.dxf\n' > "$WORK/texts.kvs"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/bare" \
  --script "$WORK/texts.kvs" > "$WORK/texts.out" 2> "$WORK/texts.err" || fail "texts: $(cat "$WORK/texts.err")"
python3 - "$WORK/bare/texts.dxf" <<'PY' || fail "texts: the texts read back differ (see above)"
import sys
lines = [l.strip() for l in open(sys.argv[1], encoding="utf-8", errors="replace")]
pairs = list(zip(lines[0::2], lines[1::2]))
texts, current = [], None
for code, value in pairs:
    if code == "0":
        current = {} if value == "TEXT" else None
        if current is not None:
            texts.append(current)
    elif current is not None:
        current.setdefault(code, value)
got = [(t["1"], float(t["10"]), float(t["20"]), float(t["40"]), float(t.get("50", "0"))) for t in texts]
assert got == [("Raum 1", 1, 2, 0.25, 30), ("Flur", 3, 4, 0.25, 0)], got
PY
# A registry folder korvex may not write: each hive is named with the reason and the run ends
# with status 1 although the script went through.
mkdir -p "$WORK/ro-registry"
chmod 555 "$WORK/ro-registry"
printf '@new\n' > "$WORK/registry.kvs"
cmd=("$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/ro-registry" --drive "C=$WORK/c" --script "$WORK/registry.kvs")
rc=0
if [ "$(id -u)" = 0 ] && command -v capsh > /dev/null; then
  capsh --drop=cap_dac_override,cap_dac_read_search -- -c "$(printf '%q ' "${cmd[@]}")" > /dev/null 2> "$WORK/registry.err" || rc=$?
else
  "${cmd[@]}" > /dev/null 2> "$WORK/registry.err" || rc=$?
fi
chmod 755 "$WORK/ro-registry"
[ "$rc" = 1 ] || fail "read-only registry: korvex ended with $rc: $(cat "$WORK/registry.err")"
grep -qxF "korvex: $WORK/ro-registry/HKLM.reg konnte nicht geschrieben werden: Zugriff verweigert; the registry change was dropped" \
  "$WORK/registry.err" || fail "read-only registry: the hive is not named: $(cat "$WORK/registry.err")"
grep -qF "korvex: error: a command could not write" "$WORK/registry.err" || fail "read-only registry: $(cat "$WORK/registry.err")"
[ -z "$(ls -A "$WORK/ro-registry")" ] || fail "read-only registry: something was written: $(ls "$WORK/ro-registry")"
# A dialog that refuses a field's value ("2,95" for a height: "Ungültiges Format.") or is left
# open by its answers ends the run at its @dialog line, naming the answers and the refusal; the
# command (which opens it after its pick) asks no further line, so the save after it never runs.
# The same answers with "2.95" make the gross volume and save the drawing.
printf 'units metres\nmaterial M\nwallstyle W M=M\nwall 0 0 10 0 0.3 2.5\nwall 10 0 10 8 0.3 2.5\nwall 10 8 0 8 0.3 2.5\nwall 0 8 0 0 0.3 2.5\n' \
  > "$WORK/grv.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/grv.scene" "$WORK/c/grv.dwg" > /dev/null || fail "the gross-volume house was not built"
while IFS='|' read -r name answers message; do
  printf '@load ZevaAreasUi\n@open C:\\grv.dwg\n@dialog ZevaAreasUi:11068 { %s }\nZEVA_AREA_GRV\n@pick class:QelDbWall#1 @ 5,-0.15\n@saveas C:\\out\\%s.dwg\n' \
    "$answers" "$name" > "$WORK/$name.kvs"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" \
    > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  if [ -z "$message" ]; then
    [ "$rc" = 0 ] && [ -s "$WORK/c/out/$name.dwg" ] || fail "$name: korvex ended with $rc: $(cat "$WORK/$name.err")"
    continue
  fi
  [ "$rc" = 1 ] || fail "$name: korvex ended with $rc, not 1: $(cat "$WORK/$name.err")"
  want="korvex: error: $WORK/$name.kvs:3: command ZEVA_AREA_GRV refused the answer \"{ $answers }\" to \"@dialog ZevaAreasUi:11068\": $message"
  [ "$(cat "$WORK/$name.err")" = "$want" ] || fail "$name: stderr says $(cat "$WORK/$name.err"), not $want"
  [ "$(grep -c '\[pick ' "$WORK/$name.txt")" = 1 ] || fail "$name: a line after the dialog was read as a pick"
  [ ! -e "$WORK/c/out/$name.dwg" ] || fail "$name: the save after the refused dialog ran"
done <<'TABLE'
comma|set 2135 "2,95"; ok|Ungültiges Format.
letters|set 2135 "drei"; ok|Ungültiges Format.
left-open|set 2135 "2.95"|the dialog is still open after them
dot|set 2135 "2.95"; ok|
TABLE
# Roof commands that refuse a pick with a message of their own and ask again: a wall where the
# dormer's or the roof window's roof is asked for, and the same roof twice for a composite roof,
# end the run at the pick's line with the command's message; the points after the pick are not
# read as picks and the save after it never runs.
"$PRODUCT/Bin/kvmksample" "$(dirname "$0")/../../samples/scenes/house.scene" "$WORK/c/roofs.dwg" > /dev/null
while IFS='|' read -r name command picks prompt message; do
  printf '@load ZevaRoofUi\n@open C:\\roofs.dwg\n%s\n' "$command" > "$WORK/$name.kvs"
  IFS=';' read -ra lines <<< "$picks"
  printf '%s\n' "${lines[@]}" >> "$WORK/$name.kvs"
  printf '3,2\n5,2\n\n@saveas C:\\out\\%s.dwg\n' "$name" >> "$WORK/$name.kvs"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --load ZevaRoofDb --script "$WORK/$name.kvs" \
    --transcript "$WORK/$name.txt" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  [ "$rc" = 1 ] || fail "$name: korvex ended with $rc, not 1: $(cat "$WORK/$name.err")"
  line=$((3 + ${#lines[@]}))
  # The handle the pick found stands as H.
  want="korvex: error: $WORK/$name.kvs:$line: command $command refused the answer \"[pick H @ 0,0,0]\" to \"$prompt\": $message"
  said="$(sed -E 's/\[pick [0-9A-F]+ @/[pick H @/' "$WORK/$name.err")"
  [ "$said" = "$want" ] || fail "$name: stderr says $said, not $want"
  ! grep -qF '3,2' "$WORK/$name.txt" || fail "$name: a point after the refused pick was read"
  [ ! -e "$WORK/c/out/$name.dwg" ] || fail "$name: the save after the refused pick ran"
done <<'TABLE'
dormer-on-wall|ZEVA_DORMER|@pick class:QelDbWall#1|Dach für die Gaube wählen[Form/Einfügehöhe/Wände oben/Traufe unterbrechen/Maus/Zurück/Drehen/Einstellungen]:|Das Objekt ist kein Dach, keine Dachplatte und kein zusammengesetztes Dach.
window-on-wall|ZEVA_ROOFWINDOW|@pick class:QelDbWall#2|Dach für das Dachfenster wählen[Maus/Zurück/Drehen/Einstellungen]:|Das Objekt ist kein Dach, keine Dachplatte und kein zusammengesetztes Dach.
same-roof|ZEVA_COMPROOF|@pick class:QelDbRoof#1;@pick class:QelDbRoof#1|Zweites Dach oder Verbunddach wählen:|Das Objekt ist weder ein Dach noch ein Verbunddach, oder es wurde schon gewählt.
TABLE
# A dormer the roof cannot take: its base line crosses a hip. On the hip roof over 19.85 ..
# 31.15 x 9.85 .. 19.15 (on the upper storey at 3.00, plate 5.60) the first point (22, 12.5)
# lies 2.15 from the west eave and 2.65 from the south one, so on the west face, the second
# (24.5, 12.5) on the south face; the dormer service refuses the dragged second point (on the
# same roof on the ground as well; a dormer on one face of a roof on any storey is made, see
# storey-roof-openings.sh). The command said nothing and made nothing, and the run went on with
# status 0; now it names the point's line and the reason (the base line leaves its roof face;
# before, only the status "invalid input"), and the save after it never runs.
cat > "$WORK/upper-roof.scene" <<'SCENE'
units metres
wall 20 10 31 10 0.3 2.8
wall 31 10 31 19 0.3 2.8
wall 31 19 20 19 0.3 2.8
wall 20 19 20 10 0.3 2.8
storey 3
wall 20 10 31 10 0.3 2.6
wall 31 10 31 19 0.3 2.6
wall 31 19 20 19 0.3 2.6
wall 20 19 20 10 0.3 2.6
roof 5.6 30 30 30 30  19.85 9.85  31.15 9.85  31.15 19.15  19.85 19.15
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/upper-roof.scene" "$WORK/c/upper-roof.dwg" > /dev/null
printf '@load ZevaRoofUi\n@open C:\\upper-roof.dwg\nZEVA_DORMER\n@pick class:QelDbRoof#1 @ 23,12.5\n22,12.5\n24.5,12.5\n\n@saveas C:\\out\\upper-roof.dwg\n' \
  > "$WORK/upper-roof.kvs"
rc=0
korvex --load ZevaBaseDb --load ZevaRoofDb --script "$WORK/upper-roof.kvs" > "$WORK/upper-roof.out" \
  2> "$WORK/upper-roof.err" || rc=$?
want="korvex: error: $WORK/upper-roof.kvs:6: command ZEVA_DORMER refused the answer \"24.5,12.5\" to \"Zweiter Punkt der Gaube[Form/Einfügehöhe/Wände oben/Traufe unterbrechen/Maus/Zurück/Drehen/Einstellungen]:\": Die Gaube konnte nicht erzeugt werden. Die Grundlinie der Gaube verlässt ihre Dachfläche."
[ "$rc" = 1 ] && [ "$(cat "$WORK/upper-roof.err")" = "$want" ] ||
  fail "a dormer the roof cannot take: status $rc, $(cat "$WORK/upper-roof.err")"
[ ! -e "$WORK/c/out/upper-roof.dwg" ] || fail "the save after the refused dormer ran"
# A dormer's insertion height outside the heights of its roof, and one written with a decimal
# comma: the framework's distance prompt said the first and asked again, and took "2,95" as the
# first of two points; either way the next lines (the first point, or the roof pick) answered it
# and the run failed lines later. Now the run ends at the height's line naming the value; the
# drawing stays byte for byte.
cp "$WORK/c/roofs.dwg" "$WORK/height.before"
while IFS='|' read -r name value message; do
  printf '@load ZevaRoofUi\n@open C:\\roofs.dwg\nZEVA_DORMER\n@pick class:QelDbRoof#1\nEinfügehöhe\n%s\n3,2\n5,2\n\n@save\n' \
    "$value" > "$WORK/$name.kvs"
  rc=0
  korvex --load ZevaBaseDb --load ZevaRoofDb --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  [ "$rc" = 1 ] && grep -qE "^korvex: error: $WORK/$name.kvs:6: command ZEVA_DORMER refused the answer \"$value\" to \"Einfügehöhe <0.5>:\": $message\$" "$WORK/$name.err" ||
    fail "$name: status $rc, stderr $(cat "$WORK/$name.err")"
  cmp -s "$WORK/c/roofs.dwg" "$WORK/height.before" || fail "$name: the drawing was saved after the refusal"
done <<'TABLE'
height|99|The value 99 must lie between [0-9.]+ and [0-9.]+\.
height-comma|2,95|2,95 is no number: a decimal is written with a point \(2\.95\)\.
TABLE
# Commands that print why they cannot do what they were asked and end without asking again:
# the run ends with status 1 at the line read last (the answer the command could do nothing
# with), naming the command and its message as printed; the drawing the script would have saved
# stays byte for byte. Two parallel lines 2 apart never meet when healed; a wall and a slab are
# no one kind of object to modify; a shed dormer at the built-in values on the house's hip roof
# (eave at 2.50, 30 degrees; the points 0.65 inside the south eave) has no roof it can be built
# with: its slab, 1.0 over the base line at 20 degrees, would meet the roof 1.0 / (tan 30 -
# tan 20) = 4.69 behind it, past the ridge 4.15 in from the eave. Before, each said its message
# and the run went on to the save with status 0.
printf '@new\nLINE\n0,0\n10,0\n\nLINE\n0,2\n10,2\n\n@saveas C:\\lines.dwg\n' > "$WORK/lines.kvs"
korvex --script "$WORK/lines.kvs" > /dev/null 2>&1 || fail "the two parallel lines were not drawn"
while IFS='|' read -r name drawing module answers message; do
  IFS=';' read -ra lines <<< "$answers"
  { printf '@load %s\n@open C:\\%s.dwg\n' "$module" "$drawing"
    printf '%s\n' "${lines[@]}"
    printf '@save\n'; } > "$WORK/$name.kvs"
  cp "$WORK/c/$drawing.dwg" "$WORK/$name.before"
  rc=0
  korvex --load ZevaBaseDb --load ZevaRoofDb --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" \
    > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  line=$((2 + ${#lines[@]}))
  want="korvex: error: $WORK/$name.kvs:$line: command ${lines[0]} failed: $message"
  [ "$rc" = 1 ] && [ "$(cat "$WORK/$name.err")" = "$want" ] ||
    fail "$name: status $rc, stderr $(cat "$WORK/$name.err"), not $want"
  [ "$(tail -1 "$WORK/$name.txt")" = "$want" ] || fail "$name: the transcript ends with $(tail -1 "$WORK/$name.txt")"
  # The message as the command printed it, on the command line.
  first="${message%%. *}"
  grep -qxF "${first%.}." "$WORK/$name.out" || fail "$name: the command's message is not printed"
  cmp -s "$WORK/c/$drawing.dwg" "$WORK/$name.before" || fail "$name: the drawing was saved after the failure"
  ! grep -q '^Saved ' "$WORK/$name.out" || fail "$name: the save after the failure ran"
done <<'TABLE'
heal-apart|lines|ZevaUtilUi|ZEVA_2D_HEAL_LINES;@pick class:KvDbLine#1;@pick class:KvDbLine#2|Die Linien treffen sich nicht.
modify-mixed|roofs|ZevaAreasUi|ZEVA_MODIFY;@select class:QelDbWall class:QelDbSlab;|Die gewählten Objekte sind nicht alle von einer Art.
dormer-shed|roofs|ZevaRoofUi|ZEVA_DORMER;@pick class:QelDbRoof#1;Form;Schleppgaube;4,0.5;@drag 5,0.5;5.5,0.5|Die Gaube konnte nicht erzeugt werden. Der Gaubendachkörper liegt außerhalb der Dachflächen.
TABLE
# The associativity command refuses a selection it can do nothing with and asks again: associative
# rooms where manual ones are asked for (the house's room at (3, 4) is associative when made),
# and, after the first run made it manual, the same room where associative ones are asked for.
# The run ends at the selection's line with the message, naming the command's own prompt; the
# drawing stays as it was.
while IFS='|' read -r name answers line prompt message; do
  IFS=';' read -ra lines <<< "$answers"
  { printf '@load ZevaAreasUi\n@open C:\\roofs.dwg\nZEVA_AREA_ROOM\n3,4\n\n'
    printf '%s\n' "${lines[@]}"
    printf '@save\n'; } > "$WORK/$name.kvs"
  cp "$WORK/c/roofs.dwg" "$WORK/$name.before"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" > "$WORK/$name.out" \
    2> "$WORK/$name.err" || rc=$?
  want="korvex: error: $WORK/$name.kvs:$line: command ZEVA_AREA_ROOM_ASSOCIATIVITY refused the answer \"[select class:ZevaDbAreaRoom]\" to \"$prompt\": $message"
  [ "$rc" = 1 ] && [ "$(cat "$WORK/$name.err")" = "$want" ] ||
    fail "$name: status $rc, stderr $(cat "$WORK/$name.err"), not $want"
  cmp -s "$WORK/c/roofs.dwg" "$WORK/$name.before" || fail "$name: the drawing was saved after the refusal"
done <<'TABLE'
none-manual|ZEVA_AREA_ROOM_ASSOCIATIVITY;Automatisch;@select class:ZevaDbAreaRoom|8|Manuelle Flächenräume wählen [Innenpunkt/RaumbegrenzendeRäumeberücksichtigen]:|Unter den gewählten Flächenräumen ist kein manueller.
none-associative|ZEVA_AREA_ROOM_ASSOCIATIVITY;Manuell;@select class:ZevaDbAreaRoom;ZEVA_AREA_ROOM_ASSOCIATIVITY;Manuell;@select class:ZevaDbAreaRoom|11|Assoziative Flächenräume wählen:|Unter den gewählten Flächenräumen ist kein assoziativer.
TABLE
# The areas plug-in's prompts refuse an object they can do nothing with and ask again: a wall, a
# room picked twice and a polyline inside a block where the room group wants rooms; an open
# polyline (also one inside a block) where the room command wants a closed outline, two walls
# that enclose nothing where it wants the walls around rooms; an open polyline and one inside a
# block where the floor area wants its outline, and where the gross volume wants its outline; an
# automatic room where the vertex command wants a manual one. The run ends at the refused answer's line naming
# the command, the prompt and the message; the drawing stays as it was. Before, each printed its
# message and asked again, and the script's next line (the empty answer) answered the prompt.
cat > "$WORK/picks.scene" <<'SCENE'
units metres
wall 10 5 16 5 0.3 2.6
wall 16 5 16 9 0.3 2.6
wall 16 9 10 9 0.3 2.6
wall 10 9 10 5 0.3 2.6
pline 20 5 24 5 24 8
insert Tisch 30 5 0 0 0 0 1 0 0 1 1 0 0 1 0
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/picks.scene" "$WORK/c/picks.dwg" > /dev/null
group='ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_GROUP'
# (the sheet's actions are parted by ~ in the table, as its answers by ;)
floor='@dialog ZevaAreasUi:11072 { click 1073~ page 1~ click 1310~ page 2~ click 1090~ ok };ZEVA_AREA_NETGROSS'
inblock='@pick class:KvDbPolyline#1 in class:KvDbBlockReference#1 @ 30.5,5.5'
while IFS='|' read -r name answers line command kind prompt message; do
  answers="${answers//\$group/$group}" answers="${answers//\$floor/$floor}" answers="${answers//\$inblock/$inblock}"
  IFS=';' read -ra lines <<< "$answers"
  { printf '@load ZevaAreasUi\n@open C:\\picks.dwg\n'
    printf '%s\n' "${lines[@]//\~/;}" ''
    printf '@save\n'; } > "$WORK/$name.kvs"
  cp "$WORK/c/picks.dwg" "$WORK/$name.before"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" > "$WORK/$name.out" \
    2> "$WORK/$name.err" || rc=$?
  err="$(cat "$WORK/$name.err")"
  # The answer names the picked object by its handle: only its kind is compared.
  [ "$rc" = 1 ] && [[ "$err" == "korvex: error: $WORK/$name.kvs:$line: command $command refused the answer \"[$kind "*"]\" to \"$prompt:\": $message" ]] ||
    fail "$name: status $rc, stderr $err"
  grep -qxF "$message" "$WORK/$name.out" || fail "$name: the message is not printed"
  cmp -s "$WORK/c/picks.dwg" "$WORK/$name.before" || fail "$name: the drawing was saved after the refusal"
done <<'TABLE'
group-wall|$group;@pick class:QelDbWall#1|7|ZEVA_AREA_GROUP|pick|Raum oder Raumgruppe wählen[Auswahl/Zurück/Einstellungen]|Das Objekt ist weder ein Flächenraum noch eine Raumgruppe.
group-twice|$group;@pick class:ZevaDbAreaRoom#1;@pick class:ZevaDbAreaRoom#1|8|ZEVA_AREA_GROUP|pick|Raum oder Raumgruppe wählen[Auswahl/Zurück/Einstellungen]|Das Objekt gehört der Gruppe schon an.
group-block|$group;$inblock|7|ZEVA_AREA_GROUP|pick|Raum oder Raumgruppe wählen[Auswahl/Zurück/Einstellungen]|Objekte in Blöcken können keiner Raumgruppe angehören.
room-open|ZEVA_AREA_ROOM;Objekt;@pick class:KvDbPolyline#1|5|ZEVA_AREA_ROOM|pick|Geschlossene Polylinie, Kreis oder Ellipse wählen|Das gewählte Objekt ist nicht geschlossen.
room-block|ZEVA_AREA_ROOM;Objekt;$inblock|5|ZEVA_AREA_ROOM|pick|Geschlossene Polylinie, Kreis oder Ellipse wählen|Das gewählte Objekt ist nicht geschlossen.
room-walls|ZEVA_AREA_ROOM;Auswahl;@select class:QelDbWall#1,class:QelDbWall#2|5|ZEVA_AREA_ROOM|select|Begrenzungsobjekte der Räume wählen|Aus den gewählten Objekten ergibt sich keine Teilfläche.
floor-open|$floor;@pick class:KvDbPolyline#1|5|ZEVA_AREA_NETGROSS|pick|Äußeres Bauteil oder geschlossene Polylinie des Grundrisses wählen [Polylinie]|Am gewählten Punkt wurde keine Raumkontur gefunden.
floor-block|$floor;$inblock|5|ZEVA_AREA_NETGROSS|pick|Äußeres Bauteil oder geschlossene Polylinie des Grundrisses wählen [Polylinie]|Objekte in Blöcken können nicht gewählt werden.
grv-open|ZEVA_AREA_GRV;@pick class:KvDbPolyline#1|4|ZEVA_AREA_GRV|pick|Geschlossene Polylinie oder raumbegrenzendes Objekt wählen [Körper]|Die gewählte Polylinie ist nicht geschlossen.
grv-block|ZEVA_AREA_GRV;$inblock|4|ZEVA_AREA_GRV|pick|Geschlossene Polylinie oder raumbegrenzendes Objekt wählen [Körper]|Objekte in Blöcken können nicht gewählt werden.
room-vertex-auto|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_ROOM_ADD_VERTEX;@pick class:ZevaDbAreaRoom#1|7|ZEVA_AREA_ROOM_ADD_VERTEX|pick|Manuellen Flächenraum wählen|Nur die Kontur eines manuellen Flächenraums kann bearbeitet werden.
TABLE
# A point outside every boundary where the room command wants a point in a room: said and asked
# again (the next line, a point in the room, answered it before). Prompts the areas plug-in asks
# again without a word when it cannot use an answer: a wall where
# the vertex command wants a manual room, a point at no object there (the pick's own "Nothing
# selected."), a wall where the gross volume's solid keyword wants a body, and "2.5 2" where the
# room command's point prompt takes its keywords as text and none matched. A selection that found
# nothing where the room command's and the room group's selection modes want objects: they go back
# to their first prompt, which the save's line then met. A point the vertex command cannot put
# into the room's contour, inside the room (13,7) or on its corner after a vertex that went in:
# said with the reason and asked again (before, no word, a marker left and the run went on with
# status 0). The host sees the same
# prompt asked again right after the answer with nothing taken: the run ends at the answer's line
# naming it and the prompt; the drawing stays byte for byte and the save after it never runs.
# Before, the script's next line answered the prompt again.
while IFS='|' read -r name answers line command answer prompt message; do
  IFS=';' read -ra lines <<< "$answers"
  { printf '@load ZevaAreasUi\n@open C:\\picks.dwg\n'
    printf '%s\n' "${lines[@]}" ''
    printf '@save\n'; } > "$WORK/$name.kvs"
  cp "$WORK/c/picks.dwg" "$WORK/$name.before"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" > "$WORK/$name.out" \
    2> "$WORK/$name.err" || rc=$?
  # A pick names its object by handle: left out of the comparison.
  err="$(sed -E 's/\[pick [0-9A-F]+ @/[pick @/' "$WORK/$name.err")"
  want="korvex: error: $WORK/$name.kvs:$line: command $command refused the answer \"$answer\" to \"$prompt:\": $message"
  [ "$rc" = 1 ] && [ "$err" = "$want" ] || fail "$name: status $rc, stderr $(cat "$WORK/$name.err"), not $want"
  cmp -s "$WORK/c/picks.dwg" "$WORK/$name.before" || fail "$name: the drawing was saved after the refusal"
  ! grep -q '^Saved ' "$WORK/$name.out" || fail "$name: the save after the refusal ran"
done <<'TABLE'
vertex-wall|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_ROOM_ADD_VERTEX;@pick class:QelDbWall#1|7|ZEVA_AREA_ROOM_ADD_VERTEX|[pick @ 0,0,0]|Manuellen Flächenraum wählen|the prompt was asked again without taking it
vertex-nothing|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_ROOM_ADD_VERTEX;40,40|7|ZEVA_AREA_ROOM_ADD_VERTEX|40,40|Manuellen Flächenraum wählen|Nothing selected.
grv-solid-wall|ZEVA_AREA_GRV;Körper;@pick class:QelDbWall#1|5|ZEVA_AREA_GRV|[pick @ 0,0,0]|Volumenkörper oder Massenelement wählen|the prompt was asked again without taking it
room-outside|ZEVA_AREA_ROOM;50,50;13,7|4|ZEVA_AREA_ROOM|50,50|Punkt im Raum angeben[Objekt/Zeichnen/Auswahl/Begrenzungssatz/Begrenzungsobjekte/Zurück/Einstellungen]|An dieser Stelle wurde keine geschlossene Begrenzung gefunden.
room-select-nothing|ZEVA_AREA_ROOM;Auswahl;@select class:KvDbCircle|5|ZEVA_AREA_ROOM|[select class:KvDbCircle]|Begrenzungsobjekte der Räume wählen|Keine Objekte gefunden.
group-select-nothing|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_GROUP;Auswahl;@select class:KvDbCircle|8|ZEVA_AREA_GROUP|[select class:KvDbCircle]|Räume und Raumgruppen der Gruppe wählen|Keine Objekte gefunden.
room-blank|ZEVA_AREA_ROOM;2.5 2|4|ZEVA_AREA_ROOM|2.5 2|Punkt im Raum angeben[Objekt/Zeichnen/Auswahl/Begrenzungssatz/Begrenzungsobjekte/Zurück/Einstellungen]|the prompt was asked again without taking it
vertex-no-edge|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_ROOM_ASSOCIATIVITY;Manuell;@select class:ZevaDbAreaRoom;ZEVA_AREA_ROOM_ADD_VERTEX;@pick class:ZevaDbAreaRoom#1;13,7|11|ZEVA_AREA_ROOM_ADD_VERTEX|13,7|Neuen Eckpunkt auf der Kontur angeben|Der Punkt liegt auf keiner Kante der Raumkontur zwischen zwei Eckpunkten; es wurde kein Eckpunkt eingefügt.
vertex-corner|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_ROOM_ASSOCIATIVITY;Manuell;@select class:ZevaDbAreaRoom;ZEVA_AREA_ROOM_ADD_VERTEX;@pick class:ZevaDbAreaRoom#1;12,5.15;10.15,5.15|12|ZEVA_AREA_ROOM_ADD_VERTEX|10.15,5.15|Neuen Eckpunkt auf der Kontur angeben [Zurück]|Der Punkt liegt auf keiner Kante der Raumkontur zwischen zwei Eckpunkten; es wurde kein Eckpunkt eingefügt.
TABLE
# Prompts that are asked again after an answer they took run on: the room prompt shown again after
# its keyword Zurück (nothing to take back), the vertex command's points, its Zurück and Enter.
# The room between the walls' inner faces 10.15 .. 15.85 x 5.15 .. 8.85 = 5.70 x 3.70 = 21.09 m²;
# the new vertices lie on its contour, so the area stays.
printf '@load ZevaAreasUi\n@open C:\\picks.dwg\nZEVA_AREA_ROOM\nZurück\nZurück\n13,7\n\nZEVA_AREA_ROOM_ASSOCIATIVITY\nManuell\n@select class:ZevaDbAreaRoom\nZEVA_AREA_ROOM_ADD_VERTEX\n@pick class:ZevaDbAreaRoom#1\n12,5.15\n14,5.15\nZurück\n13,8.85\n\nLIST\n@select class:ZevaDbAreaRoom\n\n@saveas C:\\loops.dwg\n' \
  > "$WORK/loops.kvs"
rc=0
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/loops.kvs" > "$WORK/loops.out" 2> "$WORK/loops.err" || rc=$?
[ "$rc" = 0 ] || fail "loops: status $rc: $(cat "$WORK/loops.err")"
[ "$(grep -c '^Neuen Eckpunkt auf der Kontur angeben' "$WORK/loops.out")" = 5 ] || fail "loops: the vertex prompt was not asked five times"
grep -qx '  area 21.09' "$WORK/loops.out" || fail "loops: the room's area is not 21.09: $(grep '  area' "$WORK/loops.out")"
[ -s "$WORK/c/loops.dwg" ] || fail "loops: the drawing was not saved"
# A beam among the objects selected to bound rooms: only columns bound rooms, so the beam is
# named as left out and the room is made from the walls alone (21.09 as above), status 0. The
# message is the command's last text and ends without a line break: the next command's prompt
# starts a line of its own, on standard output as in the transcript.
{ cat "$WORK/picks.scene"; printf 'beam 10 7 16 7 2.0 0.2 0.3\n'; } > "$WORK/beam.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/beam.scene" "$WORK/c/beam.dwg" > /dev/null
printf '@load ZevaAreasUi\n@open C:\\beam.dwg\nZEVA_AREA_ROOM\nAuswahl\n@select class:QelDbWall,class:QelsDbMember\n\nLIST\n@select class:ZevaDbAreaRoom\n\n' \
  > "$WORK/beam.kvs"
rc=0
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/beam.kvs" --transcript "$WORK/beam.txt" \
  > "$WORK/beam.out" 2> "$WORK/beam.err" || rc=$?
[ "$rc" = 0 ] || fail "beam: status $rc: $(cat "$WORK/beam.err")"
grep -qxF 'Nur Stützen begrenzen Räume; das gewählte Tragwerksteil wird übergangen.' "$WORK/beam.out" ||
  fail "beam: the beam is not named as left out on a line of its own: $(grep -F 'Stützen' "$WORK/beam.out")"
grep -qxF 'Command: LIST' "$WORK/beam.out" && grep -qxF 'Command: LIST' "$WORK/beam.txt" ||
  fail "beam: the prompt does not start a line of its own: $(grep -F 'Command: LIST' "$WORK/beam.out")"
[ "$(grep -c '^ZevaDbAreaRoom h:' "$WORK/beam.out")" = 1 ] && grep -qx '  area 21.09' "$WORK/beam.out" ||
  fail "beam: not one room of 21.09: $(grep '  area' "$WORK/beam.out")"
# Prompts deep in a command's dialogs refuse an answer and ask again, and steps that cannot be
# done end the command: the symbol-line style's base line whose second point is its first, an
# upright arc chosen to become a symbol line or to be part of a symbol-line pattern (it was laid
# into plan as another curve), a sloped or upright line chosen alike (laid into plan shorter, or
# as a point), a pick inside a block where the building-part sheet wants a wall
# of the outer contour, an open polyline there (it bounds no contour: said, and the next line answered it before), an empty
# selection where the building-part sheet's parts by kind and the tender sheet's hand-picked
# objects are asked for, an open polyline where the gross volume's sheet wants sub-volume
# outlines, a mass element that is no roof where the roof representation wants roofs (each
# refused: asked again, and the script's next line answered it before); a roof projection of the
# gross volume from a body far beside the house (empty), and muntins for a window erased after
# its projection (each said and went on, status 0); a roof slab style the drawing does not hold
# where the composite roof's conversion asks for one (asked again), and a mass element that is
# no composite roof given to the conversion (said, status 0 before); a wall picked where the
# muntins want a window (the wrong type said in German, asked again); a window of no style
# projected for muntins (said as a window that cannot be opened before), and muntin lines drawn
# beside the projection, over no pane; the associativity command's interior-point mode given a
# room that is automatic already (said and asked again) and a point with no boundary around it
# (said, the room left manual, the next room asked for; with automatic stamps off it is refused
# before the stamp point is asked, which took the next line and named it); two roofs the
# composite roof command cannot join into one body (said, status 0 before); the properties of a
# gross volume whose bodies were erased (the sheet opened on nothing before); the reveals command
# given no opening that sits in a wall (said, status 0 before), its dialog given a dimension that
# is no length (the old value kept without a word); the window-assembly command's pick of a wall
# (said and asked again); the plug-ins' modify command given a selection that found nothing or
# Enter (ended with status 0); a detail window of no area (its corners on one line) and a detail
# window with nothing in it, put into a new drawing or into the plan (a detail drawing holding
# its frame alone was written, status 0). The run ends at the
# line with the message; the drawing stays as it was and the save after it never runs. The
# tender sheet's outside-materials catalogue is one in C:\out: the sheet writes its catalogue
# when it closes, and the product's own must stay.
printf 'units metres\nmaterial M\nwallstyle W M=M\nwall 0 0 10 0 0.3 2.5\nwall 10 0 10 8 0.3 2.5\nwall 10 8 0 8 0.3 2.5\nwall 0 8 0 0 0.3 2.5\nmass box 40 40 0 2 2 1\n' \
  > "$WORK/grv-far.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/grv-far.scene" "$WORK/c/grv-far.dwg" > /dev/null
"$PRODUCT/Bin/kvmksample" "$(dirname "$0")/../../samples/scenes/house-window.scene" "$WORK/c/window.dwg" > /dev/null
# A hip roof 4 x 4 and beside it one 4 m long and 0.01 mm deep, too thin to give a body.
printf 'units metres\nroof 3 30 30 30 30 0 0 4 0 4 4 0 4\nroof 3 30 30 30 30 10 0 14 0 14 0.00001 10 0.00001\n' \
  > "$WORK/sliver.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/sliver.scene" "$WORK/c/sliver.dwg" > /dev/null
# An arc from outside standing upright about (3, 4, 1) .. (3, 6, 3) in the plane x = 3 (DXF
# stores its centre in the plane's own axes) and a plan arc beside it.
mkdir -p "$WORK/c/in"
printf '0\nSECTION\n2\nENTITIES\n0\nARC\n8\n0\n10\n4\n20\n1\n30\n3\n40\n2\n50\n0\n51\n90\n210\n1\n220\n0\n230\n0\n0\nARC\n8\n0\n10\n10\n20\n0\n30\n0\n40\n2\n50\n0\n51\n90\n0\nENDSEC\n0\nEOF\n' \
  > "$WORK/c/in/arcs.dxf"
printf '@open C:\\in\\arcs.dxf\n@saveas C:\\arcs.dwg\n' > "$WORK/arcs.kvs"
korvex --script "$WORK/arcs.kvs" > /dev/null 2>&1 || fail "the upright arc's drawing was not made"
# Lines from outside: one sloped from (0, 0, 0) to (4, 0, 1), one upright from (6, 0, 0) to
# (6, 0, 3); neither lies in plan, as a symbol line and its pattern must.
printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n1\n0\nLINE\n8\n0\n10\n6\n20\n0\n30\n0\n11\n6\n21\n0\n31\n3\n0\nENDSEC\n0\nEOF\n' \
  > "$WORK/c/in/lines.dxf"
printf '@open C:\\in\\lines.dxf\n@saveas C:\\lines.dwg\n' > "$WORK/lines.kvs"
korvex --script "$WORK/lines.kvs" > /dev/null 2>&1 || fail "the sloped line's drawing was not made"
# The same house with windows of no style.
"$PRODUCT/Bin/kvmksample" "$(dirname "$0")/../../samples/scenes/house.scene" "$WORK/c/house.dwg" > /dev/null
while IFS='|' read -r name drawing modules answers line said; do
  IFS=';' read -ra lines <<< "$answers"
  { for module in $modules; do printf '@load %s\n' "$module"; done
    printf '@open C:\\%s.dwg\n' "$drawing"
    printf '%s\n' "${lines[@]//\~/;}"
    printf '@save\n'; } > "$WORK/$name.kvs"
  cp "$WORK/c/$drawing.dwg" "$WORK/$name.before"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" \
    > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  # A pick or a selection names its objects and block by handle: those are left out of the
  # comparison.
  err="$(sed -E 's/\[pick [0-9A-F]+ in [0-9A-F]+ /[pick in /; s/\[pick [0-9A-F]+ @/[pick @/; s/\[select h:[0-9A-F]+\]/[select h:H]/' "$WORK/$name.err")"
  want="korvex: error: $WORK/$name.kvs:$line: $said"
  [ "$rc" = 1 ] && [ "$err" = "$want" ] || fail "$name: status $rc, stderr $(cat "$WORK/$name.err"), not $want"
  [ "$(tail -1 "$WORK/$name.txt")" = "$(cat "$WORK/$name.err")" ] ||
    fail "$name: the transcript ends with $(tail -1 "$WORK/$name.txt")"
  # At a terminal the error follows standard output: the message's line is ended first.
  [ -z "$(tail -c 1 "$WORK/$name.out")" ] || fail "$name: standard output ends without a line break"
  # The message as printed: its first sentence (a message of two stands on two lines).
  message="${said##*: }"
  grep -qF "${message%%. *}" "$WORK/$name.out" || fail "$name: the message is not printed"
  cmp -s "$WORK/c/$drawing.dwg" "$WORK/$name.before" || fail "$name: the drawing was saved after the refusal"
  ! grep -q '^Saved ' "$WORK/$name.out" || fail "$name: the save after the refusal ran"
done <<'TABLE'
sline-same|picks|ZevaUtilUi|@dialog ZevaUtilUi:1018 { click 1055~ cancel };ZEVA_2D_SLINE;@select class:KvDbPolyline#1;20,5;20,5;24,5;Nein|7|command ZEVA_2D_SLINE refused the answer "20,5" to "Zweiter Punkt der Basislinie": Die beiden Punkte müssen verschieden sein.
sline-upright|arcs|ZevaUtilUi|@dialog ZevaUtilUi:1018 { click 1056~ ok };ZEVA_2D_SLINE;@pick class:KvDbArc#1;@pick class:KvDbArc#2;;Nein|5|command ZEVA_2D_SLINE refused the answer "[pick @ 0,0,0]" to "Polylinie, Linie, Kreis oder Bogen wählen <Eingabe beendet>": Das Objekt liegt nicht in der Grundrissebene: ihm kann keine Symbollinie folgen.
sline-pattern-upright|arcs|ZevaUtilUi|@dialog ZevaUtilUi:1018 { click 1055~ cancel };ZEVA_2D_SLINE;@select class:KvDbArc#1;0,0;1,0;Nein|5|command ZEVA_2D_SLINE refused the answer "[select h:H]" to "Objekte des Musters wählen:": Das Objekt (KvDbArc) liegt nicht in der Grundrissebene: es kann nicht Teil eines Musters sein.
sline-sloped|lines|ZevaUtilUi|@dialog ZevaUtilUi:1018 { click 1056~ ok };ZEVA_2D_SLINE;@pick class:KvDbLine#1;;Nein|5|command ZEVA_2D_SLINE refused the answer "[pick @ 0,0,0]" to "Polylinie, Linie, Kreis oder Bogen wählen <Eingabe beendet>": Das Objekt liegt nicht in der Grundrissebene: ihm kann keine Symbollinie folgen.
sline-upright-line|lines|ZevaUtilUi|@dialog ZevaUtilUi:1018 { click 1056~ ok };ZEVA_2D_SLINE;@pick class:KvDbLine#2;;Nein|5|command ZEVA_2D_SLINE refused the answer "[pick @ 0,0,0]" to "Polylinie, Linie, Kreis oder Bogen wählen <Eingabe beendet>": Das Objekt liegt nicht in der Grundrissebene: ihm kann keine Symbollinie folgen.
sline-pattern-sloped|lines|ZevaUtilUi|@dialog ZevaUtilUi:1018 { click 1055~ cancel };ZEVA_2D_SLINE;@select class:KvDbLine#1;0,0;1,0;Nein|5|command ZEVA_2D_SLINE refused the answer "[select h:H]" to "Objekte des Musters wählen:": Das Objekt (KvDbLine) liegt nicht in der Grundrissebene: es kann nicht Teil eines Musters sein.
bp-wall-block|picks|ZevaQuantitiesUi|@dialog ZevaQuantitiesUi:1015 { page 1~ check 1041~ click 1043~ cancel };ZEVA_BPQUANTITIES;@pick class:KvDbPolyline#1 in class:KvDbBlockReference#1 @ 30.5,5.5;|5|command ZEVA_BPQUANTITIES refused the answer "[pick in @ 30.5,5.5,0]" to "Wand der Außenkontur wählen": Objekte in Blöcken lassen sich hier nicht wählen.
bp-contour-open|picks|ZevaQuantitiesUi|@dialog ZevaQuantitiesUi:1015 { page 1~ check 1041~ click 1043~ cancel };ZEVA_BPQUANTITIES;@pick class:KvDbPolyline#1 @ 22,5|5|command ZEVA_BPQUANTITIES refused the answer "[pick @ 22,5,0]" to "Wand der Außenkontur wählen": Keine Kontur gefunden.
bp-nothing|picks|ZevaQuantitiesUi|@dialog ZevaQuantitiesUi:1015 { page 1~ check 1040~ click 1070~ cancel };ZEVA_BPQUANTITIES;;@select class:QelDbWall|5|command ZEVA_BPQUANTITIES refused the answer Enter to "Bauteile wählen:": Keine Bauteile gewählt.
tender-nothing|picks|ZevaGaebExportDb ZevaGaebExportUi KvDemoTenderUi|TENDERUISETTING;General;GAEBExtCatalogPath;C:\out\Katalog.dwg;@msgbox ok if "Die Katalogdatei existiert nicht";@dialog ZevaGaebExportUi:10006 { click 1070~ ok };@dialog ZevaGaebExportUi:1013 { page 2~ click 1074~ cancel };ZEVA_GAEB_EXTERNAL_CATALOGS;;@select class:QelDbWall#1|13|command ZEVA_GAEB_EXTERNAL_CATALOGS refused the answer Enter to "Bauteile wählen:": Nichts gewählt.
grv-far|grv-far|ZevaAreasUi|@dialog ZevaAreasUi:11068 { page 2~ click 1369~ ok };ZEVA_AREA_GRV;@pick class:QelDbWall#1 @ 5,-0.15;@pick class:QelDbMassElem#1 @ 41,41|6|command ZEVA_AREA_GRV failed: Die Projektion ist leer.
comproof-style|grv-far|ZevaRoofUi|ZEVA_COMPROOF_CONVERT;@select class:QelDbMassElem#1;;Nein;Gibtsnicht;Standard|7|command ZEVA_COMPROOF_CONVERT refused the answer "Gibtsnicht" to "Dachplattenstil [?] <Standard>:": Der Dachplattenstil "Gibtsnicht" existiert nicht.
muntins-wall|window|ZevaWindowUi|ZEVA_MUNTINS;_ZEVA_PROJECTWINDOW_KW;@pick class:QelDbWall#1;20,20|5|command ZEVA_MUNTINS refused the answer "[pick @ 0,0,0]" to "Zu projizierendes Fenster wählen:": Das gewählte Objekt hat keinen zulässigen Typ.
muntins-no-style|house|ZevaWindowUi|ZEVA_MUNTINS;_ZEVA_PROJECTWINDOW_KW;@pick class:QelDbWindow#2;20,20|6|command ZEVA_MUNTINS failed: Das Fenster hat keinen Fensterstil: ohne Stil kann es nicht projiziert werden.
muntins-beside|window|ZevaWindowUi|ZEVA_MUNTINS;_ZEVA_PROJECTWINDOW_KW;@pick class:QelDbWindow#2;20,20;LINE;30,30;31,30;;ZEVA_MUNTINS;_ZEVA_CREATEMUNTINS_KW;@select class:KvDbPolyline,class:KvDbLine|13|command ZEVA_MUNTINS failed: Aus den Linien in diesem Flügel entsteht kein Sprossenkörper.
muntins-erased|window|ZevaWindowUi|ZEVA_MUNTINS;_ZEVA_PROJECTWINDOW_KW;@pick class:QelDbWindow#2;20,20;LINE;20.63,18.55;20.63,19.95;;ERASE;@select class:QelDbWindow#2;;ZEVA_MUNTINS;_ZEVA_CREATEMUNTINS_KW;@select class:KvDbPolyline,class:KvDbLine|16|command ZEVA_MUNTINS failed: Die Sprossen können nicht an das Fenster gehängt werden. Das Fenster kann nicht geöffnet werden.
assoc-auto|picks|ZevaAreasUi|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_ROOM_ASSOCIATIVITY;Automatisch;Innenpunkt;@pick class:ZevaDbAreaRoom#1;^C|9|command ZEVA_AREA_ROOM_ASSOCIATIVITY refused the answer "[pick @ 0,0,0]" to "Manuellen Flächenraum wählen:": Der Flächenraum ist schon assoziativ.
assoc-outside|picks|ZevaAreasUi|ZEVA_AREA_ROOM;13,7;;ZEVA_AREA_ROOM_ASSOCIATIVITY;Manuell;@select class:ZevaDbAreaRoom;ZEVA_AREA_ROOM_ASSOCIATIVITY;Automatisch;Innenpunkt;@pick class:ZevaDbAreaRoom#1;50,50;^C|13|command ZEVA_AREA_ROOM_ASSOCIATIVITY refused the answer "50,50" to "Punkt im Raum angeben [RaumbegrenzendeRäumeberücksichtigen]:": An dieser Stelle wurde keine geschlossene Begrenzung gefunden.
assoc-outside-stamp|picks|ZevaAreasUi|@dialog ZevaAreasUi:11067 { page 1~ uncheck 11079~ ok };ZEVA_AREA_OPTIONS;ZEVA_AREA_ROOM;13,7;14,8;;ZEVA_AREA_ROOM_ASSOCIATIVITY;Manuell;@select class:ZevaDbAreaRoom;ZEVA_AREA_ROOM_ASSOCIATIVITY;Automatisch;Innenpunkt;@pick class:ZevaDbAreaRoom#1;50,50;60,60;^C|16|command ZEVA_AREA_ROOM_ASSOCIATIVITY refused the answer "50,50" to "Punkt im Raum angeben [RaumbegrenzendeRäumeberücksichtigen]:": An dieser Stelle wurde keine geschlossene Begrenzung gefunden.
grv-sub-open|picks|ZevaAreasUi|@dialog ZevaAreasUi:11068 { page 1~ click 1321~ ok };ZEVA_AREA_GRV;@pick class:QelDbWall#1 @ 13,4.85;@select class:KvDbPolyline#1|6|command ZEVA_AREA_GRV refused the answer "[select h:H]" to "Geschlossene Polylinien der Teilvolumen wählen:": Die gewählte Polylinie ist nicht geschlossen.
comproof-not-roof|grv-far|ZevaRoofUi|ZEVA_COMPROOF_CONVERT;@select class:QelDbMassElem#1;;Nein;Standard|7|command ZEVA_COMPROOF_CONVERT failed: Das Objekt ist weder ein Dach noch ein Verbunddach, oder es wurde schon gewählt.
roofrep-no-roof|grv-far|ZevaRoofUi|@dialog ZevaRoofUi:1018 { click 1078~ ok };ZEVA_ROOFREP;@select class:QelDbMassElem#1;;@select all;|5|command ZEVA_ROOFREP refused the answer "[select h:H]" to "Dächer wählen (Dächer, Dachplatten oder zusammengesetzte Dächer):": Die Auswahl enthält kein Dach.
sliver-join|sliver|ZevaRoofUi|ZEVA_COMPROOF;@pick class:QelDbRoof#1;@pick class:QelDbRoof#2|5|command ZEVA_COMPROOF failed: Das Freiformdach konnte nicht erzeugt werden: kein Körper.
grv-no-bodies|picks|ZevaAreasUi|@dialog ZevaAreasUi:11068 { ok };ZEVA_AREA_GRV;@pick class:QelDbWall#1 @ 13,4.85;ERASE;@select class:QelDbMassElem;;@pickfirst class:QelDbMassGroup;ZEVA_MODIFY|10|command ZEVA_MODIFY failed: Der Bruttorauminhalt hat keine Körper.
reveals-no-opening|window|ZevaWindowUi|ZEVA_PARAMETRICALREVEALS;@select class:QelDbWall#1|4|command ZEVA_PARAMETRICALREVEALS failed: Keines der gewählten Objekte sitzt in einer Wand.
reveals-dimension|window|ZevaWindowUi|@dialog ZevaWindowUi:1006 { select 2043 1~ set 2045 "1.2.3"~ ok };ZEVA_PARAMETRICALREVEALS;@select class:QelDbWindow#1|3|command ZEVA_PARAMETRICALREVEALS refused the answer "{ select 2043 1; set 2045 "1.2.3"; ok }" to "@dialog ZevaWindowUi:1006": Der Wert 1.2.3 ist nicht zulässig.
modify-nothing|picks|ZevaAreasUi|ZEVA_MODIFY;@select class:KvDbCircle|4|command ZEVA_MODIFY refused the answer "[select class:KvDbCircle]" to "Objekte zum Ändern wählen:": Keine Objekte gefunden.
modify-enter|picks|ZevaAreasUi|ZEVA_MODIFY;;@select all|4|command ZEVA_MODIFY refused the answer Enter to "Objekte zum Ändern wählen:": Keine Objekte gefunden.
detail-flat|picks|ZevaUtilDb ZevaUtilUi|ZEVA_2D_DETACH;50,50;52,50|6|command ZEVA_2D_DETACH refused the answer "52,50" to "Andere Ecke des Detailfensters:": Die Ecken des Detailfensters umschließen keine Fläche.
detail-empty-new|picks|ZevaUtilDb ZevaUtilUi|@dialog ZevaUtilUi:1021 { set 1061 "Detail E"~ click 1057~ ok };ZEVA_2D_DETACH;50,50;52,52|7|command ZEVA_2D_DETACH failed: Im Umriss des Details liegt nichts aus der Zeichnung: es wurde kein Detail erstellt.
detail-empty-here|picks|ZevaUtilDb ZevaUtilUi|@dialog ZevaUtilUi:1021 { set 1061 "Detail E"~ click 1072~ ok };ZEVA_2D_DETACH;50,50;52,52;60,60|8|command ZEVA_2D_DETACH failed: Im Umriss des Details liegt nichts aus der Zeichnung: es wurde kein Detail erstellt.
wda-wall|window|ZevaWindowUi|ZEVA_PARAMETRICALWDA;@pick class:QelDbWall#1;@pick class:QelDbWall#1|4|command ZEVA_PARAMETRICALWDA refused the answer "[pick @ 0,0,0]" to "Fensterband zum Ändern des Stils wählen[Neues Band hinzufügen Hinzufügen/Stil von einem Band übernehmen Übernehmen/Zurück/Einstellungen]:": Das gewählte Objekt ist kein änderbares Fensterband.
TABLE
# A detail of nothing is no drawing of its own beside the plan.
[ -z "$(find "$WORK/c" -name 'Detail E*')" ] || fail "detail-empty-new: a detail was written: $(find "$WORK/c" -name 'Detail E*')"
# A dialog whose answers open a nested dialog nothing answers (the shadow dialog's hatch button
# without an answer for the hatch dialog): its cancel brings up the style's "save the changes?"
# box. The run ends at the @dialog line naming the nested dialog, which went wrong first; before,
# it named only the box.
"$PRODUCT/Bin/kvmksample" "$(dirname "$0")/../../samples/scenes/house.scene" "$WORK/c/shade.dwg" > /dev/null
printf '@load ZevaShadowUi\n@open C:\\shade.dwg\n@dialog ZevaShadowUi:1000 { select 1013 0; check 1024; check 1018; click 246; ok }\nZEVA_SHADOW\n@select all\n\n@saveas C:\\out\\shade.dwg\n' \
  > "$WORK/shade.kvs"
rc=0
korvex --script "$WORK/shade.kvs" > "$WORK/shade.out" 2> "$WORK/shade.err" || rc=$?
want="korvex: error: $WORK/shade.kvs:3: command ZEVA_SHADOW refused the answer \"{ select 1013 0; check 1024; check 1018; click 246; ok }\" to \"@dialog ZevaShadowUi:1000\": dialog ZevaShadowUi:1002 \"Schraffuren des Schattens\": no handler matches (snapshot "
[ "$rc" = 1 ] && [[ "$(cat "$WORK/shade.err")" == "$want"*"unanswered-ZevaShadowUi-1002.png)" ]] ||
  fail "shade: status $rc, stderr $(cat "$WORK/shade.err")"
[ ! -e "$WORK/c/out/shade.dwg" ] || fail "shade: the save after the refused dialog ran"
rm -f "$WORK"/c/out/unanswered-*.png
echo "refusals: ok"
