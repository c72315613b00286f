#!/usr/bin/env bash
# End to end: korvex runs samples/markpoints.kvs, whose lines answer the prompts
# of the sample command MARKPOINTS (points, keywords, a picked entity, a
# selection, U, Escape); the transcript shows each answer after its prompt.
# A script that ends while a command asks makes korvex exit 1 naming the line.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c"

korvex --script "$SAMPLES/markpoints.kvs" --transcript "$WORK/t.txt" > "$WORK/out.txt" 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
cmp -s "$WORK/out.txt" "$WORK/t.txt" || fail "standard output and transcript file differ"
expected="$WORK/expected.txt"
cat > "$expected" <<'TXT'
== prompts answered by the script ==
Command: MARKPOINTS

Point or [Line/Circle/Done]: 0,0
Point 1: 0,0,0 (Line)

Point or [Line/Circle/Done]: 4,0
Point 2: 4,0,0 (Line)
Line h:1A

Point or [Line/Circle/Done]: Circle
Mode: Circle

Point or [Line/Circle/Done]: 4,3,1
Point 3: 4,3,1 (Circle)

Point or [Line/Circle/Done]: L
Mode: Line

Point or [Line/Circle/Done]: 0,3
Point 4: 0,3,0 (Line)
Line h:1B

Point or [Line/Circle/Done]: 

Select an object: [pick 1A @ 2,0,0]
Picked KvDbLine h:1A at 2,0,0
Select objects: [select all]
Selected 2 lines
MARKPOINTS: 4 points
Command: U
Undone: MARKPOINTS
Command: MARKPOINTS Done

Point or [Line/Circle/Done]: Done

Select an object: 
Nothing picked.
Select objects: [select all]
0 found
No lines selected.
MARKPOINTS: 0 points
Command: MARKPOINTS 1,1 ^C

Point or [Line/Circle/Done]: 1,1
Point 1: 1,1,0 (Line)

Point or [Line/Circle/Done]: *Cancel*
MARKPOINTS cancelled after 1 points.
== end of the prompts ==
TXT
diff -u "$expected" <(sed -n '/== prompts answered/,/== end of the prompts/p' "$WORK/t.txt") \
  || fail "the transcript differs from the expected one"

# A script that stops while the command still asks.
printf '@load KvDemoPrompts\n@new\nMARKPOINTS\n1,1\n' > "$WORK/short.kvs"
if korvex --script "$WORK/short.kvs" > "$WORK/short.out" 2> "$WORK/short.err"; then
  fail "a script without input for a prompt succeeded"
fi
grep -q 'short.kvs:3: unexpected prompt "Point or \[Line/Circle/Done\]:" in command MARKPOINTS' "$WORK/short.err" \
  || fail "no clear message for the unexpected prompt: $(cat "$WORK/short.err")"
# A malformed input line names its line.
printf '@load KvDemoPrompts\n@new\nMARKPOINTS\n@pick 15\n' > "$WORK/bad.kvs"
if korvex --script "$WORK/bad.kvs" > /dev/null 2> "$WORK/bad.err"; then
  fail "a malformed @pick succeeded"
fi
grep -q 'bad.kvs:4: @pick failed: expected a handle' "$WORK/bad.err" || fail "bad line: $(cat "$WORK/bad.err")"
echo "markpoints: ok"
