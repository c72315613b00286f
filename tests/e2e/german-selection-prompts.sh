#!/usr/bin/env bash
# End to end: each plug-in's object selection asks with its own German prompt alone (the host's
# "Select objects: " neither follows it nor stands on the line after it), and what its class
# filter leaves out of the answer is said in German with the number left out: "N Objekte wurden
# herausgefiltert." ("1 Objekt wurde herausgefiltert." for one), where the host's own commands say "N were filtered out.". One row per
# selecting command (room, building part, shadow, roof representation and its removal, reference
# planes, reveals), each answered with objects of its classes and ones of another class.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c"
# The window sample house (five walls, an opening, two windows, a door, a window assembly, a
# slab, a hip roof, a curtain wall, a mass box) and an open polyline beside it, which no
# selection below takes but the building-part sheet's and the planes'.
{ cat "$(dirname "$0")/../../samples/scenes/house-window.scene"; printf 'pline 20 5 24 5 24 8\n'; } > "$WORK/house.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/house.scene" "$WORK/c/house.dwg" > /dev/null
# name|modules|script lines (; between lines, ~ for ; inside a dialog's actions)|prompt|number left out
# room: the west room made at (3, 4), renumbered; the wall #1 is no room. part: the walls and the
# room, which is no building part. shadow: the polyline casts none. roofrep: the roofs, the walls #1
# and #2 are none; the objects under them then, the roof among them is none of those.
# roofrep-remove: the polyline and the slab carry no roof representation. planes: walls and the
# mass box connect, the two windows and the door do not. reveals: the windows, the walls are none.
# detach: its selection takes objects of every class, so it leaves none out; the detail is then
# placed at (30, 30).
while IFS='|' read -r name modules answers prompt dropped; do
  IFS=';' read -ra lines <<< "$answers"
  { for module in $modules; do printf '@load %s\n' "$module"; done
    printf '@open C:\\house.dwg\n'
    printf '%s\n' "${lines[@]//\~/;}"; } > "$WORK/$name.kvs"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" \
    > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  [ "$rc" = 0 ] || fail "$name: status $rc: $(cat "$WORK/$name.err")"
  t="$WORK/$name.txt"
  asked="$(grep -cF "$prompt" "$t" || true)"
  [ "$asked" = 1 ] || fail "$name: the prompt \"$prompt\" stands $asked times in the transcript: $(grep -F "$prompt" "$t")"
  awk -v p="$prompt: [select " 'index($0, p) == 1 { found = 1 } END { exit !found }' "$t" ||
    fail "$name: the prompt is not the one the selection answered: $(grep -F -A1 "$prompt" "$t")"
  ! grep -q 'Select objects\|were filtered out' "$t" || fail "$name: the host's English: $(grep 'Select objects\|were filtered out' "$t")"
  said="$(grep -F -A1 "$prompt" "$t" | tail -1)"
  if [ "$dropped" = 0 ]; then
    ! grep -q 'herausgefiltert' "$t" || fail "$name: a selection without a class filter drops nothing: $said"
  else
    # German says one object in the singular: "1 Objekt wurde", "2 Objekte wurden".
    want="$dropped Objekte wurden herausgefiltert."
    [ "$dropped" = 1 ] && want="1 Objekt wurde herausgefiltert."
    [ "$said" = "$want" ] || fail "$name: after the answer \"$said\", not \"$want\""
  fi
done <<'TABLE'
room|ZevaAreasUi|ZEVA_AREA_ROOM;3,4;;@dialog ZevaAreasUi:1547 { set 1470 "01"~ set 1472 "1"~ ok };ZEVA_AREA_ROOM_RENUMBER;@select class:ZevaDbAreaRoom,class:QelDbWall#1|Flächenräume zum Nummerieren wählen|1
part|ZevaAreasUi ZevaQuantitiesUi|ZEVA_AREA_ROOM;3,4;;@dialog ZevaQuantitiesUi:1015 { page 1~ check 1040~ click 1070~ cancel };ZEVA_BPQUANTITIES;@select class:QelDbWall,class:ZevaDbAreaRoom|Bauteile wählen|1
shadow|ZevaShadowUi|@dialog ZevaShadowUi:1000 { set 1012 "0"~ set 1015 "-1"~ set 1016 "1"~ ok };ZEVA_SHADOW;@select class:QelDbMassElem,class:KvDbPolyline|Objekte wählen, die Schatten werfen|1
roofrep|ZevaPrioritiesDb ZevaRoofUi|@dialog ZevaRoofUi:1018 { set 1022 "3.0"~ click 1078~ ok };ZEVA_ROOFREP;@select class:QelDbRoof,class:QelDbWall#1,class:QelDbWall#2;@select class:QelDbWall|Dächer wählen (Dächer, Dachplatten oder zusammengesetzte Dächer)|2
roofrep-remove|ZevaPrioritiesDb ZevaRoofUi|ZEVA_UNDOROOFREP;;@select class:QelDbRoof,class:KvDbPolyline,class:QelDbSlab|Objekte wählen, deren Dachdarstellung entfernt wird|2
planes|ZevaPlanesUi|@select class:QelDbWall,class:QelDbMassElem,class:QelDbWindow,class:QelDbDoor;@dialog ZevaPlanesUi:1006 { click 1005~ ok };ZEVA_PLANES|Objekte wählen, die mit den Bezugsebenen verbunden werden|3
reveals|ZevaWindowUi|@dialog ZevaWindowUi:1006 { ok };ZEVA_PARAMETRICALREVEALS;@select class:QelDbWindow,class:QelDbWall#1|Fenster, Türen, Öffnungen oder Fensterbänder wählen|1
detach|ZevaUtilUi|ZEVA_DETACH;@select class:QelDbWall#1;30,30|Abzulösende Objekte wählen oder [Alle]|0
TABLE
