#!/usr/bin/env bash
# End to end: each plug-in's object selection asks with its own German prompt alone (the host's
# "Select objects: " neither follows it nor stands on the line after it), and what its class
# filter leaves out of the answer is said in German with the number left out: "N Objekte wurden
# herausgefiltert." ("1 Objekt wurde herausgefiltert." for one), where the host's own commands
# say "N were filtered out.". A selection that finds nothing says "Keine Objekte gefunden." and a
# single pick of an object of another class "Das gewählte Objekt hat keinen zulässigen Typ.",
# where the host says "0 found" and "The object is not of an allowed type."; either ends the run
# at its line. No line of the host's English stands in the transcript. One row per selecting
# command (room, building part, shadow, roof representation and its removal, reference planes,
# reveals, detach, modify, move and copy with rotation, gross-volume move), each answered with
# objects of its classes and ones of another class, and rows that find nothing or pick amiss.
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
# name|modules|script lines (; between lines, ~ for ; inside a dialog's actions)|prompt|number left
# out|what the selection then says where it refuses the answer (empty: it takes it)
# room: the west room made at (3, 4), renumbered; the wall #1 is no room. part: the walls and the
# room, which is no building part. shadow: the polyline casts none. roofrep: the roofs, the walls #1
# and #2 are none; the objects under them then, the roof among them is none of those.
# roofrep-remove: the polyline and the slab carry no roof representation. planes: walls and the
# mass box connect, the two windows and the door do not. reveals: the windows, the walls are none.
# detach: its selection takes objects of every class, so it leaves none out; the detail is then
# placed at (30, 30). modify: the slab, which it takes whatever its class. move-rotate and
# copy-rotate: the wall #1 moved (copied) from 0,0 to 1,0 and turned by 0. grv-move-nothing: the
# wall #1 is no volume room, so nothing is left. modify-enter: Enter selects nothing. muntins-wall:
# the muntins' window pick given a wall.
while IFS='|' read -r name modules answers prompt dropped refusal; do
  IFS=';' read -ra lines <<< "$answers"
  { for module in $modules; do printf '@load %s\n' "$module"; done
    printf '@open C:\\house.dwg\n'
    printf '%s\n' "${lines[@]//\~/;}"; } > "$WORK/$name.kvs"
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" \
    > "$WORK/$name.out" 2> "$WORK/$name.err" || rc=$?
  if [ -z "$refusal" ]; then
    [ "$rc" = 0 ] || fail "$name: status $rc: $(cat "$WORK/$name.err")"
  else
    # The answer the selection could not use ends the run at its line, in the same German words.
    [ "$rc" != 0 ] || fail "$name: the refused answer ended the run with status 0"
    grep -qF "$refusal" "$WORK/$name.err" || fail "$name: the error does not say \"$refusal\": $(cat "$WORK/$name.err")"
  fi
  t="$WORK/$name.txt"
  # A refused answer ends the run: the prompt asked again is cancelled, and the error names it.
  asked="$(grep -F "$prompt" "$t" | grep -vF '*Cancel*' | grep -vc '^korvex: ' || true)"
  [ "$asked" = 1 ] || fail "$name: the prompt \"$prompt\" stands $asked times in the transcript: $(grep -F "$prompt" "$t")"
  # The answer's echo: a selection, a pick, or nothing for Enter.
  awk -v s="$prompt: [select " -v p="$prompt: [pick " -v e="$prompt: " \
    'index($0, s) == 1 || index($0, p) == 1 || $0 == e { found = 1 } END { exit !found }' "$t" ||
    fail "$name: the prompt is not the one the selection answered: $(grep -F -A1 "$prompt" "$t")"
  english='Select objects\|were filtered out\|0 found\|not of an allowed type'
  ! grep -q "$english" "$t" || fail "$name: the host's English: $(grep "$english" "$t")"
  said="$(grep -m1 -F -A1 "$prompt" "$t" | tail -1)"
  next="$said"
  if [ "$dropped" = 0 ]; then
    ! grep -q 'herausgefiltert' "$t" || fail "$name: a selection without a class filter drops nothing: $said"
  else
    # German says one object in the singular: "1 Objekt wurde", "2 Objekte wurden".
    want="$dropped Objekte wurden herausgefiltert."
    [ "$dropped" = 1 ] && want="1 Objekt wurde herausgefiltert."
    [ "$said" = "$want" ] || fail "$name: after the answer \"$said\", not \"$want\""
    next="$(grep -m1 -F -A2 "$prompt" "$t" | tail -1)"
  fi
  [ -z "$refusal" ] || [ "$next" = "$refusal" ] || fail "$name: \"$next\" where the selection says \"$refusal\""
done <<'TABLE'
room|ZevaAreasUi|ZEVA_AREA_ROOM;3,4;;@dialog ZevaAreasUi:1547 { set 1470 "01"~ set 1472 "1"~ ok };ZEVA_AREA_ROOM_RENUMBER;@select class:ZevaDbAreaRoom,class:QelDbWall#1|Flächenräume zum Nummerieren wählen|1
part|ZevaAreasUi ZevaQuantitiesUi|ZEVA_AREA_ROOM;3,4;;@dialog ZevaQuantitiesUi:1015 { page 1~ check 1040~ click 1070~ cancel };ZEVA_BPQUANTITIES;@select class:QelDbWall,class:ZevaDbAreaRoom|Bauteile wählen|1
shadow|ZevaShadowUi|@dialog ZevaShadowUi:1000 { set 1012 "0"~ set 1015 "-1"~ set 1016 "1"~ ok };ZEVA_SHADOW;@select class:QelDbMassElem,class:KvDbPolyline|Objekte wählen, die Schatten werfen|1
roofrep|ZevaPrioritiesDb ZevaRoofUi|@dialog ZevaRoofUi:1018 { set 1022 "3.0"~ click 1078~ ok };ZEVA_ROOFREP;@select class:QelDbRoof,class:QelDbWall#1,class:QelDbWall#2;@select class:QelDbWall|Dächer wählen (Dächer, Dachplatten oder zusammengesetzte Dächer)|2
roofrep-remove|ZevaPrioritiesDb ZevaRoofUi|ZEVA_UNDOROOFREP;;@select class:QelDbRoof,class:KvDbPolyline,class:QelDbSlab|Objekte wählen, deren Dachdarstellung entfernt wird|2
planes|ZevaPlanesUi|@select class:QelDbWall,class:QelDbMassElem,class:QelDbWindow,class:QelDbDoor;@dialog ZevaPlanesUi:1006 { click 1005~ ok };ZEVA_PLANES|Objekte wählen, die mit den Bezugsebenen verbunden werden|3
reveals|ZevaWindowUi|@dialog ZevaWindowUi:1006 { ok };ZEVA_PARAMETRICALREVEALS;@select class:QelDbWindow,class:QelDbWall#1|Fenster, Türen, Öffnungen oder Fensterbänder wählen|1
detach|ZevaUtilUi|ZEVA_DETACH;@select class:QelDbWall#1;30,30|Abzulösende Objekte wählen oder [Alle]|0
modify|ZevaAreasUi|ZEVA_MODIFY;@select class:QelDbSlab|Objekte zum Ändern wählen|0
move-rotate|ZevaUtilUi|ZEVA_MOVE_ROTATE;@select class:QelDbWall#1;0,0;1,0;0|Zu verschiebende Objekte wählen|0
copy-rotate|ZevaUtilUi|ZEVA_COPY_ROTATE;@select class:QelDbWall#1;0,0;1,0;0|Zu kopierende Objekte wählen|0
grv-move-nothing|ZevaAreasUi|ZEVA_AREA_GRV_MOVE;@select class:QelDbWall#1|Zu verschiebende Volumenräume wählen|1|Keine Objekte gefunden.
modify-enter|ZevaAreasUi|ZEVA_MODIFY;;@select all|Objekte zum Ändern wählen|0|Keine Objekte gefunden.
muntins-wall|ZevaWindowUi|ZEVA_MUNTINS;_ZEVA_PROJECTWINDOW_KW;@pick class:QelDbWall#1;20,20|Zu projizierendes Fenster wählen|0|Das gewählte Objekt hat keinen zulässigen Typ.
TABLE
