#!/usr/bin/env bash
# End to end: korvex runs samples/ui-demo.kvs, whose @dialog answers the demo
# dialog of UIDEMO through user input and writes its snapshot; without an answer
# the policy "fail" exits 1 naming the dialog and "cancel" cancels it and goes
# on; an exchange with a missing control is a host assertion (exit 1, no abort).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"

korvex --script "$SAMPLES/ui-demo.kvs" > "$WORK/out.txt" 2> "$WORK/err.txt" || fail "korvex failed: $(cat "$WORK/err.txt")"
grep -q "UIDEMO: Zahl 42, tragend 1, Material 1, Zeile 1, Baum EG/Raum 1, Register 2" "$WORK/out.txt" \
  || fail "the demo values are missing: $(cat "$WORK/out.txt")"
[ -s "$WORK/c/out/ui-demo.png" ] || fail "no snapshot written"

printf '@load KvUiDemo\n@new\nUIDEMO\n@close\n' > "$WORK/plain.kvs"
if korvex --script "$WORK/plain.kvs" > /dev/null 2> "$WORK/fail.err"; then
  fail "an unanswered dialog passed under --ui-policy fail"
fi
grep -q 'plain.kvs:3: dialog KvUiDemo:100 "UI-Demo": no handler matches (snapshot ' "$WORK/fail.err" \
  || fail "the failure does not name the dialog: $(cat "$WORK/fail.err")"
korvex --ui-policy cancel --script "$WORK/plain.kvs" > "$WORK/cancel.out" 2>&1 || fail "cancel policy: $(cat "$WORK/cancel.out")"
grep -q "no handler matches; cancelled" "$WORK/cancel.out" || fail "the cancel is not in the transcript"
grep -q "UIDEMO: abgebrochen" "$WORK/cancel.out" || fail "the dialog was not cancelled"

printf '@load KvUiDemo\n@new\nUIDEMOBROKEN\n' > "$WORK/broken.kvs"
set +e
korvex --script "$WORK/broken.kvs" > /dev/null 2> "$WORK/broken.err"
rc=$?
set -e
[ "$rc" = 1 ] || fail "a host assertion gave exit code $rc"
grep -q "dialog KvUiDemo:100 has no control 1099" "$WORK/broken.err" || fail "no clear message: $(cat "$WORK/broken.err")"

printf '@dialog KvUiDemo:100 { frobnicate 3 }\n' > "$WORK/bad.kvs"
if korvex --script "$WORK/bad.kvs" > /dev/null 2> "$WORK/bad.err"; then fail "a malformed @dialog passed"; fi
grep -q 'bad.kvs:1: @dialog failed: unknown dialog action "frobnicate"' "$WORK/bad.err" || fail "bad action: $(cat "$WORK/bad.err")"
printf '@dialog KvUiDemo:100 { cell 1084 170 "0.78" }\n' > "$WORK/cell.kvs"
if korvex --script "$WORK/cell.kvs" > /dev/null 2> "$WORK/cell.err"; then fail "a cell action without its point passed"; fi
grep -qF 'cell.kvs:1: @dialog failed: cell needs a grid id, a client point and a text: cell 1084 170,35 "0.78"' "$WORK/cell.err" \
  || fail "cell: $(cat "$WORK/cell.err")"
printf '@dialog KvUiDemo:100 { click 1084 170 }\n' > "$WORK/click.kvs"
if korvex --script "$WORK/click.kvs" > /dev/null 2> "$WORK/click.err"; then fail "a click at a point without its y passed"; fi
grep -qF 'click.kvs:1: @dialog failed: click needs a control id and, for a point of it, x,y: click 1009 8,40' "$WORK/click.err" \
  || fail "click: $(cat "$WORK/click.err")"
printf '@msgbox yes\n' > "$WORK/left.kvs"
if korvex --script "$WORK/left.kvs" > /dev/null 2> "$WORK/left.err"; then fail "an unused answer passed"; fi
grep -q 'queued answers that no dialog asked for: \[message box answered Ja (@msgbox yes of line 1)\]' "$WORK/left.err" || fail "unused: $(cat "$WORK/left.err")"
printf '@new\n@time +600ms\n@palette select h:FFFF\n' > "$WORK/palette.kvs"
if korvex --script "$WORK/palette.kvs" > /dev/null 2> "$WORK/palette.err"; then fail "a palette selection of a missing object passed"; fi
grep -q 'palette.kvs:3: @palette failed: the drawing has no object with handle FFFF' "$WORK/palette.err" \
  || fail "palette: $(cat "$WORK/palette.err")"
printf '@time 5\n' > "$WORK/time.kvs"
if korvex --script "$WORK/time.kvs" > /dev/null 2> "$WORK/time.err"; then fail "@time without a unit passed"; fi
grep -q 'time.kvs:1: @time failed: @time takes +Nms or +Ns' "$WORK/time.err" || fail "time: $(cat "$WORK/time.err")"
printf '@dialog KvUiDemo:100 { time soon; ok }\n' > "$WORK/wait.kvs"
if korvex --script "$WORK/wait.kvs" > /dev/null 2> "$WORK/wait.err"; then fail "a dialog wait without a span passed"; fi
grep -qF 'wait.kvs:1: @dialog failed: time needs a span: time +300ms' "$WORK/wait.err" || fail "wait: $(cat "$WORK/wait.err")"
echo "ui-demo: ok"
