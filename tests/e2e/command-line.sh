#!/usr/bin/env bash
# End to end: korvex as a CAD user's command line. Without --script (or with "--script -") the
# commands come from standard input, with a prompt for each when it is a terminal; `--commands` lists each loaded module's commands one line
# each; kvdump and kvmksample print their usage for --help; the scene tool refuses impossible parts. A --script naming a folder and a
# --product naming a missing folder end with status 1 naming it. Two korvex processes that open
# one drawing and save it in place: the second save refuses to replace what the first wrote,
# naming the file, and the first one's change is kept.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"

# Commands piped in run like a script; a failing one ends the run naming "<stdin>" and its line.
printf '@load KvDemoPrompts\n@new\nMARKPOINTS 0,0 4,0 Done\n\n\n@saveas C:\\out\\piped.dwg\n' |
  korvex > "$WORK/piped.out" 2> "$WORK/piped.err" || fail "piped commands: $(cat "$WORK/piped.err")"
[ -s "$WORK/c/out/piped.dwg" ] || fail "the piped commands did not save"
rc=0
printf '@new\nNOSUCHCOMMAND\n@saveas C:\\out\\never.dwg\n' | korvex --script - > /dev/null 2> "$WORK/bad.err" || rc=$?
[ "$rc" = 1 ] || fail "an unknown piped command ended with $rc"
[ "$(cat "$WORK/bad.err")" = "korvex: error: <stdin>:2: unknown command: NOSUCHCOMMAND" ] || fail "piped: $(cat "$WORK/bad.err")"
[ ! -e "$WORK/c/out/never.dwg" ] || fail "a line after the failed one ran"

# At a terminal korvex asks for each command, and the commands' own prompts ask for their
# answers; the terminal shows what is typed, korvex does not repeat it. A point the prompt cannot
# read and an unknown command are named, and the user goes on typing; the end of input ends
# korvex with status 0 and the shell's prompt on a line of its own. The transcript keeps the
# answers and the error.
cat > "$WORK/typed.dialogue" <<'EOF'
< Command: 
> @new
< Command: 
> LINE
< Specify first point: 
> 1,2
< Specify next point: 
> 2.5;2
< Invalid point.
< Specify next point: 
> 5,2
< Specify next point: 
> 
< Command: 
> NOSUCHCOMMAND
< korvex: error: <stdin>:7: unknown command: NOSUCHCOMMAND
< Command: 
> @saveas C:\out\typed.dwg
< Saved C:\out\typed.dwg (
< Command: 
EOF
echo EOF >> "$WORK/typed.dialogue"
python3 "$(dirname "$0")/terminal.py" "$WORK/typed.dialogue" "$WORK/typed.screen" -- \
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/c" \
  --transcript "$WORK/typed.txt" || fail "typed commands ended with $?: $(cat "$WORK/typed.screen")"
# The screen line by line: each typed line once, after its prompt, as the terminal echoed it.
expected='Command: @new
Command: LINE
Specify first point: 1,2
Specify next point: 2.5;2
Invalid point.
Specify next point: 5,2
Specify next point: 
Command: NOSUCHCOMMAND
korvex: error: <stdin>:7: unknown command: NOSUCHCOMMAND
Command: @saveas C:\out\typed.dwg
Saved C:\out\typed.dwg ('"$WORK"'/c/out/typed.dwg)
Command: '
[ "$(cat "$WORK/typed.screen")" = "$expected" ] || fail "the terminal showed: $(cat -A "$WORK/typed.screen")"
[ "$(tail -c 1 "$WORK/typed.screen" | od -An -c | tr -d ' ')" = '\n' ] || fail "the end of input left the prompt open"
# The drawing holds the one line from (1,2) to (5,2) that was typed.
"$PRODUCT/Bin/kvdump" "$WORK/c/out/typed.dwg" > "$WORK/typed.dump" || fail "the typed drawing does not read"
[ "$(grep -A1 ' KvDbLine owner' "$WORK/typed.dump" | grep -o 'p3:[^ ]* p3:[^ ]*')" = 'p3:1,2,0 p3:5,2,0' ] ||
  fail "the typed line is not in the drawing: $(grep -A1 ' KvDbLine owner' "$WORK/typed.dump")"
for kept in 'Command: LINE' 'Specify first point: 1,2' 'Specify next point: 2.5;2' \
  'korvex: error: <stdin>:7: unknown command: NOSUCHCOMMAND'; do
  grep -qxF "$kept" "$WORK/typed.txt" || fail "the transcript does not keep \"$kept\": $(cat "$WORK/typed.txt")"
done

# A command that ends on its failure at a terminal: the user reads the command's message and
# types the next command, as on a CAD program's command line; no error line, status 0. The
# message ends without a line break: the next prompt starts a line of its own. A command whose
# dialog no answer was queued for fails with its error line, and the user goes on too: the two
# lines drawn before it are saved. A box answer typed for a command that brings no box is named
# by the line it was typed on. The commands are a plug-in's: a build without the user interface
# has none.
if [ -e "$PRODUCT/Bin/ZevaUtilUi.pvx" ]; then
cat > "$WORK/failed.dialogue" <<'EOF'
< Command: 
> @new
< Command: 
> LINE 0,0 10,0
< Specify next point: 
> 
< Command: 
> LINE 0,2 10,2
< Specify next point: 
> 
< Command: 
> ZEVA_2D_HEAL_LINES
< Erste Linie wählen
> @pick class:KvDbLine#1
< Zweite Linie wählen
> @pick class:KvDbLine#2
< Die Linien treffen sich nicht.
< Command: 
> ZEVA_2DCONVERSIONS
< no handler matches
< korvex: error: <stdin>:9: message box
< Command: 
> @saveas C:\out\apart.dwg
< Saved C:\out\apart.dwg (
< Command: 
> @msgbox ok
< Command: 
> LINE 0,0 1,1
< Specify next point: 
> 
< korvex: error: <stdin>:12: no message box came for the answer the script queued: [message box answered OK (@msgbox ok of line 11)]
< Command: 
EOF
echo EOF >> "$WORK/failed.dialogue"
python3 "$(dirname "$0")/terminal.py" "$WORK/failed.dialogue" "$WORK/failed.screen" -- \
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/c" --load ZevaUtilDb \
  --load ZevaUtilUi || fail "the failed commands at the terminal ended with $?: $(cat "$WORK/failed.screen")"
[ "$(grep -c 'korvex: error' "$WORK/failed.screen")" = 2 ] ||
  fail "not two error lines, for the dialog and the box answer: $(cat "$WORK/failed.screen")"
[ "$(grep -A1 ' KvDbLine owner' <("$PRODUCT/Bin/kvdump" "$WORK/c/out/apart.dwg") | grep -c 'p3:')" = 2 ] ||
  fail "the two lines were not saved after the dialog's error"
grep -qxF 'Die Linien treffen sich nicht.' "$WORK/failed.screen" &&
  grep -qxF 'Command: @saveas C:\out\apart.dwg' "$WORK/failed.screen" ||
  fail "the prompt after the message does not start a line of its own: $(cat -A "$WORK/failed.screen")"
fi

# The command list: one line per command, the module first.
korvex --load KvDemoPrompts --commands < /dev/null > "$WORK/commands.out" 2>&1 || fail "--commands: $(cat "$WORK/commands.out")"
grep -qx 'KvDemoPrompts MARKPOINTS' "$WORK/commands.out" || fail "MARKPOINTS is not listed: $(head "$WORK/commands.out")"
grep -qx 'korvex MOVE' "$WORK/commands.out" || fail "the host's MOVE is not listed"
# The display system's picture and configuration commands are the host's before any plug-in.
grep -qx 'korvex BMPOUT' "$WORK/commands.out" && grep -qx 'korvex DISPLAYCONFIG' "$WORK/commands.out" ||
  fail "the host's BMPOUT and DISPLAYCONFIG are not listed"
[ "$(grep -c '^KvDemoPrompts ' "$WORK/commands.out")" = 1 ] || fail "KvDemoPrompts lists other than its one command"

for tool in kvdump kvmksample; do
  "$PRODUCT/Bin/$tool" --help > "$WORK/$tool.help" || fail "$tool --help ended with $?"
  grep -q "^usage: $tool " "$WORK/$tool.help" || fail "$tool --help: $(cat "$WORK/$tool.help")"
done
[ ! -e "$WORK/--help" ] || fail "a tool took --help for a file"

# The scene tool refuses a column whose top is not above its base and a door over a window of
# the same wall, naming the line, and writes no drawing; touching openings are fine.
scene() {  # scene NAME LINE...: the wall 10 long, 2.8 high, then the lines
  printf 'units metres\nwall 0 0 10 0 0.3 2.8\n' > "$WORK/$1.scene"
  printf '%s\n' "${@:2}" >> "$WORK/$1.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$1.scene" "$WORK/$1.dwg" > "$WORK/$1.out" 2>&1
}
rc=0; scene column 'column 4 5 2.8 0 0.3 0.3' || rc=$?
[ "$rc" = 1 ] && grep -qxF "kvmksample: $WORK/column.scene: line 3: the column's top z1 0 does not lie above its base z0 2.8" "$WORK/column.out" ||
  fail "a column upside down: status $rc, $(cat "$WORK/column.out")"
rc=0; scene overlap 'window 1 2.0 0.9 1.26 1.51' 'door 1 3.0 0.0 1.01 2.01' || rc=$?
[ "$rc" = 1 ] && grep -qxF "kvmksample: $WORK/overlap.scene: line 4: the door (offset 3 width 1.01, sill 0 height 2.01) overlaps the window of wall 1 at offset 2 width 1.26, sill 0.9 height 1.51" "$WORK/overlap.out" ||
  fail "a door over a window: status $rc, $(cat "$WORK/overlap.out")"
[ ! -e "$WORK/column.dwg" ] && [ ! -e "$WORK/overlap.dwg" ] || fail "a refused scene was written"
scene touching 'window 1 2.0 0.9 1.26 1.51' 'door 1 3.26 0.0 1.01 2.01' 'window 1 2.0 2.41 1.26 0.3' ||
  fail "openings that touch were refused: $(cat "$WORK/touching.out")"
# A door or window in an assembly's cell: the cell must lie in the assembly (3.00 x 2.00 here) and
# share no area with an earlier cell; cells that touch are fine.
for refused in "cellout|celldoor 1 2.5 0 3.5 2|the cell (2.5, 0)-(3.5, 2) does not lie in assembly 1 (3 wide, 2 high)" \
  "cellover|celldoor 1 0 0 1 2|cellwindow 1 0.5 1 1.5 2|the cell overlaps another cell of assembly 1" \
  "cellnone|celldoor 2 0 0 1 2|no such assembly"; do
  IFS='|' read -r name first second why <<< "$refused"
  [ -n "$why" ] || { why="$second"; second=""; }
  rc=0; scene "$name" 'assembly 1 2.0 0.5 3.0 2.0' "$first" ${second:+"$second"} || rc=$?
  line=4
  [ -z "$second" ] || line=5
  [ "$rc" = 1 ] && grep -qxF "kvmksample: $WORK/$name.scene: line $line: $why" "$WORK/$name.out" && [ ! -e "$WORK/$name.dwg" ] ||
    fail "$name: status $rc, $(cat "$WORK/$name.out")"
done
scene celltouching 'assembly 1 2.0 0.5 3.0 2.0' 'celldoor 1 0 0 1 2' 'cellwindow 1 1 0.8 3 2' ||
  fail "cells that touch were refused: $(cat "$WORK/celltouching.out")"

# A script that cannot be read ends the run with status 1, naming it and why: a folder, a misspelt
# name, a file the user may not read (the administrator loses the right to read any file).
printf '@echo read\n' > "$WORK/locked.kvs"
chmod 000 "$WORK/locked.kvs"
as_user=()
[ "$(id -u)" = 0 ] && command -v capsh > /dev/null && as_user=(capsh --drop=cap_dac_override,cap_dac_read_search --)
while IFS='|' read -r script why; do
  rc=0
  if [ "$script" = "$WORK/locked.kvs" ] && [ "${#as_user[@]}" -gt 0 ]; then
    "${as_user[@]}" -c "$(printf '%q ' "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" \
      --drive "C=$WORK/c" --script "$script")" > "$WORK/script.out" 2> "$WORK/script.err" || rc=$?
  elif [ "$script" = "$WORK/locked.kvs" ] && [ "$(id -u)" = 0 ]; then
    continue # the administrator reads every file
  else
    korvex --script "$script" > "$WORK/script.out" 2> "$WORK/script.err" || rc=$?
  fi
  [ "$rc" = 1 ] && [ "$(cat "$WORK/script.err")" = "korvex: error: cannot read script $script: $why" ] &&
    ! grep -qx read "$WORK/script.out" || fail "script $script: status $rc, $(cat "$WORK/script.err")"
done <<TABLE
$WORK/c|it is a folder
$WORK/my-huose.kvs|it does not exist
$WORK/locked.kvs|access denied
TABLE
rc=0
"$PRODUCT/Bin/korvex" --product "$WORK/no-product" --registry "$WORK/registry" --drive "C=$WORK/c" < /dev/null \
  > /dev/null 2> "$WORK/product.err" || rc=$?
[ "$rc" = 1 ] && grep -qxF "korvex: error: the product folder $WORK/no-product does not exist" "$WORK/product.err" ||
  fail "a missing product folder: status $rc, $(cat "$WORK/product.err")"

# Two processes, one drawing: the first keeps it open while the second changes and saves it.
printf '@new\n@saveas C:\\out\\shared.dwg\n' | korvex > /dev/null 2>&1 || fail "no shared drawing"
mkfifo "$WORK/first.in"
korvex --script - < "$WORK/first.in" > "$WORK/first.out" 2> "$WORK/first.err" &
first=$!
exec 3> "$WORK/first.in"
printf '@load KvDemoPrompts\n@open C:\\out\\shared.dwg\n@echo opened\n' >&3
for _ in $(seq 100); do grep -q '^opened$' "$WORK/first.out" && break; sleep 0.1; done
grep -q '^opened$' "$WORK/first.out" || fail "the first process did not open the drawing: $(cat "$WORK/first.err")"
printf '@load KvDemoPrompts\n@open C:\\out\\shared.dwg\nMARKPOINTS 0,0 4,0 Done\n\n\n@save\n' |
  korvex > "$WORK/second.out" 2> "$WORK/second.err" || fail "the second process: $(cat "$WORK/second.err")"
cp "$WORK/c/out/shared.dwg" "$WORK/second.dwg"
printf 'MARKPOINTS 1,1 5,1 Done\n\n\n@save\n' >&3
exec 3>&-
rc=0
wait "$first" || rc=$?
[ "$rc" = 1 ] || fail "the first process's save ended with $rc: $(cat "$WORK/first.err")"
grep -qF 'C:\out\shared.dwg was changed by another program since it was opened and is not replaced' "$WORK/first.err" ||
  fail "the refused save does not name the drawing: $(cat "$WORK/first.err")"
cmp -s "$WORK/c/out/shared.dwg" "$WORK/second.dwg" || fail "the second process's change was lost"
echo "command line: ok"
