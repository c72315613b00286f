#!/usr/bin/env bash
# End to end: an area XML output (ZEVA_XML_OUTPUT) that the solid modeler breaks off. A box of
# walls 0.30 on the centre lines 0..4 x 0..3 with one room R1.01; the test module KvFaultsCmd makes
# the modeler's plane sections fail from the line before the output on (`@failsections`), so the
# room's walls cannot be met.
#   Whole: the three files (_fla, _rmm, _btm) are written and the run ends 0.
#   Broken off: the command line prints text 4069 on a line of its own, naming the room by number
#   and name and its storey, with the modeler's status in German; no file is written (the area
#   file neither: every figure is worked out before the first file); the run ends with status 1
#   at that line, the next not run.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
expect() { [ "$1" = "$2" ] || fail "$3: '$1', not '$2'"; }
mkdir -p "$WORK/c/out"
cd "$WORK"
box_scene c/box.dwg
message='Die Mengen des Raums "R1.01 STANDARD" im Geschoss "Erdgeschoss" ließen sich nicht berechnen (Fehler des Volumenmodellierers: herbeigeführter Fehler); es wurde keine XML-Datei geschrieben.'
for broken in no yes; do
  { printf '%s\n' '@load ZevaAreasUi' '@load KvDemoAreasUi' '@open C:\box.dwg' AREASSTART R1.01 ZEVA_AREA_ROOM 2,1.5 ''
    [ "$broken" = no ] || printf '%s\n' '@load KvFaultsCmd' '@failsections 999999999'
    printf '%s\n' AREASXMLFOLDER 'C:\out\' ZEVA_XML_OUTPUT '@echo the line after the output'; } > "$broken.kvs"
  line=$(($(wc -l < "$broken.kvs") - 1))
  rm -f c/out/*
  rc=0
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$broken.kvs" --transcript "$broken.txt" \
    > "$broken.out" 2> "$broken.err" || rc=$?
  if [ "$broken" = no ]; then
    [ "$rc" = 0 ] || fail "whole: status $rc: $(cat "$broken.err")"
    for f in box_fla.xml box_rmm.xml box_btm.xml; do [ -s "c/out/$f" ] || fail "whole: no $f"; done
    grep -q 'Number="R1.01"' c/out/box_fla.xml || fail "whole: the area file does not list R1.01"
    continue
  fi
  [ "$rc" = 1 ] || fail "broken off: status $rc, not 1: $(cat "$broken.err")"
  expect "$(cat "$broken.err")" "korvex: error: $broken.kvs:$line: command ZEVA_XML_OUTPUT failed: $message" \
    "broken off: the run's error"
  grep -qxF "$message" "$broken.txt" || fail "broken off: the command line does not print text 4069 on a line of its own"
  ! grep -q 'the line after the output' "$broken.txt" || fail "broken off: the run went on after the output"
  [ -z "$(ls c/out)" ] || fail "broken off: files written: $(ls c/out)"
done
# The sections' switch takes a count and nothing else, as the booleans' does.
printf '%s\n' '@load KvFaultsCmd' '@failsections all' > count.kvs
rc=0
korvex --script count.kvs > count.out 2> count.err || rc=$?
[ "$rc" = 1 ] || fail "@failsections all: status $rc, not 1"
expect "$(cat count.err)" 'korvex: error: count.kvs:2: @failsections failed: the number of sections that fail is a count from 0 to 999999999, not "all"' \
  "@failsections all"
echo "xml-output-broken-off: a room the modeler cannot measure is named with its storey, no XML file is written and \
the run ends at the output's line"
