#!/usr/bin/env bash
# End to end: a shadow run that is refused ends the korvex script with status 1 and the
# refusal on the command line, nothing drawn; a sound run ends 0. The sample house (walls 2.5
# high, the box beside it 3.0 high) with the ground plane on: a sun from below the horizon,
# direction (0, -1, -1), casts no shadow (ZevaShadowDb 1010); a point light inside the house at
# 1.5 lies below the tops of the walls and the box, whose shadows would have no end (ZevaShadowUi
# 1010, the highest top 3.0); the sun from (0, -1, 1) casts the house's shadow. A light the
# engine cannot use and a shadow layer that cannot be made end the run the same way.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c/out"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/out/house.dwg" > /dev/null
# The same house whose own layer standard (the drawing's "AIA(256)", in place of the catalogue's)
# names the shadow layer "Schatten<1>", a name no drawing can take.
{ cat "$SAMPLES/scenes/house.scene"; echo 'keystyle AIA(256) SHADOW=Schatten<1>'; } > "$WORK/keyed.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/keyed.scene" "$WORK/c/out/keyed.dwg" > /dev/null
# run NAME DIALOG [MSGBOX]: one shadow run on house.dwg (DRAWING names another), DIALOG
# answering the shadow dialog, every object of the drawing chosen; a light kind other than the style's asks whether to keep the changed
# style, MSGBOX answers it. SHADOWBLOCKS then counts the shadow blocks of the drawing.
# korvex's status in $rc, its standard error in NAME.err, its transcript in NAME.txt.
run() {
  {
    echo '@load ZevaShadowUi'
    echo '@load KvDemoShadow'
    echo "@open C:\\out\\${DRAWING:-house}.dwg"
    [ -z "${3:-}" ] || echo "@msgbox $3"
    echo "@dialog ZevaShadowUi:1000 { $2; ok }"
    echo 'ZEVA_SHADOW'
    echo '@select all'
    echo 'SHADOWBLOCKS'
  } > "$WORK/$1.kvs"
  rc=0
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" > "$WORK/$1.out" 2> "$WORK/$1.err" || rc=$?
}

# The run NAME ended with status 1, said MESSAGE and the count of commands that failed, and left
# BLOCKS shadow blocks in the drawing.
failed() {
  [ "$rc" = 1 ] || fail "$1: korvex ended with $rc, not 1: $(cat "$WORK/$1.err")"
  grep -qF "$2" "$WORK/$1.txt" || fail "$1: not named: $(tail -5 "$WORK/$1.txt")"
  grep -q '^korvex: error: 1 command could not do what it was asked (see the messages above)$' "$WORK/$1.err" \
    || fail "$1: $(cat "$WORK/$1.err")"
  grep -q "^Shadow blocks: $3\$" "$WORK/$1.txt" || fail "$1: $(grep '^Shadow blocks' "$WORK/$1.txt")"
}

run below 'select 1013 0; set 1012 "0"; set 1015 "-1"; set 1016 "-1"'
failed below 'Das Licht kommt nicht von oberhalb der Grundebene: es fällt kein Schatten.' 0

run inside 'select 1013 1; set 1012 "3"; set 1015 "4"; set 1016 "1.5"' no
failed inside 'Das Punktlicht in Höhe 1.5000 liegt nicht über allen gewählten Objekten (die höchste Oberkante: 3.0000)' 0

# A run the engine cannot start, or whose shadow cannot be written as asked, fails the same
# way and names what failed: a sun direction of no length (the ground plane off, or the light
# would be refused as below it), and the shadow layer the layer standard names, which cannot
# be made: the shadow is drawn on layer "0" and the run still ends with status 1.
run nowhere 'select 1013 0; set 1012 "0"; set 1015 "0"; set 1016 "0"; uncheck 1001' no
failed nowhere 'Die Richtung zum Licht hat keine Länge oder ist keine gültige Richtung: es wird kein Schatten berechnet.' 0

DRAWING=keyed run keyed 'select 1013 0; set 1012 "0"; set 1015 "-1"; set 1016 "1"'
failed keyed 'Der Layer „Schatten<1>“ konnte nicht angelegt werden (Status 24: ungültiger Schlüssel): der Schatten liegt auf Layer „0“.' 1

run sun 'select 1013 0; set 1012 "0"; set 1015 "-1"; set 1016 "1"'
[ "$rc" = 0 ] || fail "sun: korvex ended with $rc, not 0: $(cat "$WORK/sun.err")"
if grep -q 'Grundebene' "$WORK/sun.txt"; then fail "sun: refused: $(tail -5 "$WORK/sun.txt")"; fi
grep -q '^Shadow blocks: 1$' "$WORK/sun.txt" || fail "sun: no shadow block: $(tail -5 "$WORK/sun.txt")"
echo "refused shadows: ok"
