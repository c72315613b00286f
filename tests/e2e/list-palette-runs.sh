#!/usr/bin/env bash
# End to end: LIST gives a window assembly's palette rows in the same order in every session of
# one registry. The first session loads the reference-plane plug-in after the priorities one;
# the plug-in registers itself for start-up, so every later session loads it first. The rows
# stand by the weights their properties give, whatever the load order: the categories by weight
# (original size 272, reference planes 273, the host's general one 513, the lightest its rows give), within one the
# rows by weight (planes 513 to 519: connected, aligned, upper, upper offset, lower, lower
# offset, height; then current layer 511 and creation layer 511 in their attachment order,
# justification 513, style manager 786, display properties 787).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/c"
cat > "$WORK/a.scene" <<'SCENE'
units metres
wall 0 0 6 0 0.3 2.5
assembly 1 1.0 0.9 1.5 1.2
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/a.scene" "$WORK/c/a.dwg" > /dev/null || fail "the drawing was not built"
printf '%s\n' "@load ZevaBaseDb" "@load ZevaPrioritiesUi" "@load ZevaWindowUi" '@open C:\a.dwg' LIST \
  "@select class:QelDbWindowAssembly" "" @close > "$WORK/list.kvs"
for run in 1 2 3; do
  korvex --script "$WORK/list.kvs" --transcript "$WORK/list$run.txt" > /dev/null 2> "$WORK/list.err" ||
    fail "session $run: $(cat "$WORK/list.err")"
  sed -n 's/^  \([^:]*\): .*/\1/p' "$WORK/list$run.txt" | paste -sd'|' > "$WORK/rows$run.txt"
done
want="Originalgröße|Mit Ebenen verbunden|Ausrichten an|Obere Ebene|Abstand oben|Untere Ebene|Abstand unten|Höhe|\
Auf aktuellem Layer|Layer beim Erstellen|Ausrichtung|Stilverwaltung|Darstellungseigenschaften"
for run in 1 2 3; do
  [ "$(cat "$WORK/rows$run.txt")" = "$want" ] || fail "session $run lists the rows as $(cat "$WORK/rows$run.txt")"
done
cmp -s "$WORK/list1.txt" "$WORK/list3.txt" || fail "the first and third session list differently: $(diff "$WORK/list1.txt" "$WORK/list3.txt")"
echo "LIST: a window assembly's palette rows in one order in three sessions of a registry"
