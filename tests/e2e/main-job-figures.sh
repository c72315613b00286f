#!/usr/bin/env bash
# End to end: the figures the main job prints. The take-off house's walls (net values,
# deductions with their VOB flags and piece counts, the two west windows as one sub-area
# listing both quantity numbers ascending), the room take-off of the two rooms (kinds 1 to
# 4, one boundary length per wall), both room stamps and the floor-area table before and
# after reopening, the volume room made from the left room's contour and its marker and
# outline as its representations draw them, the arced sub-volume of the gross-volume step, the room group's plan
# and the quantity and surface numbers before and after reopening.
set -euo pipefail
PRODUCT="${1:?product folder}"
RUN="${2:?main-job-run.sh}"
WORK="$(mktemp -d)"
export KORVEX_HOME="$WORK/home"
# korvex's own temporary files (the style backups among them) go with the work folder.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
trap 'rm -rf "$WORK"' EXIT
# The workbook checks below read their cells through the reader beside this script.
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$RUN" "$PRODUCT" "$WORK" > "$WORK/out.txt" 2> "$WORK/err.txt" || fail "the main job failed: $(tail -5 "$WORK/err.txt")"
OUT="$WORK/out.txt"
# The lines after the first header line containing $1, up to the next header.
section() { awk -v h="$1" 'index($0, "== ") == 1 { if (on) exit; if (index($0, h)) { on = 1; next } } on' "$OUT"; }

# Building-part take-off of the take-off house.
takeoff="$(section "the same for the take-off house")"
[ -n "$takeoff" ] || fail "no take-off of the take-off house"
nets="$(grep '^  net area' <<< "$takeoff" | head -4)"
expected_nets="  net area 25.0000, volume 7.500000
  net area 17.2000, volume 5.160000
  net area 25.0000, volume 6.966345
  net area 14.8800, volume 4.464000"
[ "$nets" = "$expected_nets" ] || fail "the wall nets differ: $nets"
[ "$(grep -c '^record [0-3]: type 1 "Wand[1-4]_Mauerwerk" h:[0-9A-F]* story "(kein Geschoss)"$' <<< "$takeoff")" -eq 4 ] \
  || fail "not four walls first, each numbered with its style and with the story text"
# Under both limits the opening deducts nothing; the door keeps its area, not its volume;
# each wall has one deduction; the two equal west windows are one sub-area.
grep -q '^  sub 1 "Öffnung1_Rechteck" kind 2 entity 2 subtracted, 1 piece(s) \[[0-9]*\]; VOB area \[0\] VOB volume \[0\]$' \
  <<< "$takeoff" || fail "the opening's VOB flags differ"
grep -q '^  sub 1 "Tür1_Tuer" kind 2 entity 1 subtracted, 1 piece(s) \[[0-9]*\]; VOB area \[0\] VOB volume \[1\]$' \
  <<< "$takeoff" || fail "the door's VOB flags differ"
[ "$(grep -c '^  sub 2 ' <<< "$takeoff" || true)" -eq 0 ] || fail "a wall has more than one deduction"
west="$(grep '^  sub 1 "Fenster1_Fenster" kind 2 entity 3 subtracted, 2 piece(s) \[' <<< "$takeoff" || true)"
[ "$(wc -l <<< "$west")" -eq 1 ] && [ -n "$west" ] || fail "the west windows are not one sub-area of two pieces"
read -r first second < <(sed 's/.*piece(s) \[\([0-9]*\) \([0-9]*\)\].*/\1 \2/' <<< "$west")
[ "$first" -lt "$second" ] || fail "the west windows' quantity numbers are not ascending: $first $second"
grep -q '^PARTTAKEOFF: 11 record(s), ' <<< "$takeoff" || fail "the take-off house has not 11 records"

# Room take-off: per room the four kinds, and each wall's boundary length once.
rooms="$(section "room take-off of the two rooms")"
grep -q '^Room take-off: 2 room(s)$' <<< "$rooms" || fail "not two rooms in the room take-off"
for kind in "1 (walls): 4" "2 (floor side): 1" "3 (ceiling side): 1" "4 (room floor): 1"; do
  [ "$(grep -c "^  kind $kind object(s)$" <<< "$rooms")" -eq 2 ] || fail "kind $kind is not listed for both rooms"
done
# Per room the lengths of its four walls, in whatever order the room's contour lists them.
lengths="$(grep '^      boundary length' <<< "$rooms" | sed 's/^ *boundary length \([0-9.]*\), several directions no$/\1/' |
  xargs -n4 | while read -r a b c d; do printf '%s\n' "$a" "$b" "$c" "$d" | sort | tr '\n' ' '; echo; done | tr '\n' '|')"
[ "$lengths" = "6.30 6.30 7.70 7.70 |3.30 3.30 7.70 7.70 |" ] || fail "the boundary lengths differ: $lengths"

# Both stamps as drawn, before and after reopening; the perimeter (2 x (6.30 + 7.70) = 28.00,
# 2 x (3.30 + 7.70) = 22.00) with the blank before its unit that the areas have.
for stamp in "0.01:RBF 48.51 m²" "0.02:RBF 25.41 m²" "0.01:U 28.00 m" "0.02:U 22.00 m"; do
  n=$(awk -v room="Stamp of room ${stamp%%:*}:" -v text="  ${stamp#*:}" \
        '$0 == room { on = 1; next } /^Stamp of room / || /^==/ { on = 0 } on && $0 == text { c++ } END { print c + 0 }' "$OUT")
  [ "$n" -eq 2 ] || fail "room ${stamp%%:*}: \"${stamp#*:}\" drawn $n time(s) instead of before and after reopening"
done

# The floor-area table, the same after reopening.
tables="$(awk '/^Floor area table:$/ { n++; on = 1; print "--"; next } on && /^  / { print; next } { on = 0 }' "$OUT")"
[ "$(grep -c '^--$' <<< "$tables")" -eq 2 ] || fail "the floor-area table is not printed twice"
first_table="$(awk '/^--$/ { n++; next } n == 1' <<< "$tables")"
second_table="$(awk '/^--$/ { n++; next } n == 2' <<< "$tables")"
[ "$first_table" = "$second_table" ] || fail "the floor-area table changed after reopening"
for row in "BGF  m²:  | 85.49" "BGF %:  | 100.00%" "KGF  m²:  | 11.57" "KGF %:  | 13.53%" \
           "NRF  m²:  | 73.92" "NRF %:  | 86.47%" "BGF (R)  m²:  | 85.49" "NRF (S)  m²:  | 0.00"; do
  grep -qxF "  $row" <<< "$first_table" || fail "the floor-area table lacks \"$row\""
done

# The volume room of the left room: 6.30 x 7.70 x 2.50.
grep -q '^Volume room 0.01 Wohnen: 6.30 x 7.70 x 2.50 m, volume 121.275 m3$' "$OUT" \
  || fail "the volume room differs: $(grep '^Volume room' "$OUT" || echo none)"
# The arced sub-volume of the gross-volume step: 4.00 x 3.00 with a half circle of radius
# 1.50, 3.00 high: 3 x (12 + 1.125 pi) = 46.603.
grep -q '^== arced sub-volume: sub-volume .*, height 3.00, volume 46.603 ==$' "$OUT" \
  || fail "the arced sub-volume differs: $(grep '^== arced sub-volume' "$OUT" || echo none)"
# The room group's plan: its stamp lines inside its frame, and one connection line per
# member room, each leaving the frame.
group="$(section "the room group's plan of the sample house")"
grep -q '^Room group 1 "Wohnung EG":$' <<< "$group" || fail "the room group was not drawn: $group"
awk '
  function num(s) { gsub(/[(),]/, "", s); return s + 0 }
  /^  frame / { n = 0; for (i = 2; i <= NF; i += 3) { x[n] = num($i); y[n] = num($(i + 1)); n++ }
                lo = x[0]; hi = x[0]; bo = y[0]; to = y[0]
                for (i = 1; i < n; i++) { if (x[i] < lo) lo = x[i]; if (x[i] > hi) hi = x[i]; if (y[i] < bo) bo = y[i]; if (y[i] > to) to = y[i] }
                frames++ }
  /^  stamp line / { match($0, /at \([^)]*\)/); split(substr($0, RSTART + 4, RLENGTH - 5), p, ", "); sx[++texts] = p[1]; sy[texts] = p[2] }
  /^  connection line / { split($0, a, /[(),]+/); cx[++lines] = a[2] + 0; cy[lines] = a[3] + 0 }
  END {
    if (frames != 1 || n != 4) { print "not one frame of four corners"; exit 1 }
    if (texts < 2) { print "fewer than two stamp lines"; exit 1 }
    for (i = 1; i <= texts; i++) if (sx[i] < lo || sx[i] > hi || sy[i] < bo || sy[i] > to) { print "stamp line " i " outside the frame"; exit 1 }
    if (lines != 2) { print lines " connection lines instead of one per room"; exit 1 }
    e = 1e-4
    for (i = 1; i <= lines; i++) {
      onX = (cx[i] > lo - e && cx[i] < hi + e) && (cy[i] < bo + e || cy[i] > to - e)
      onY = (cy[i] > bo - e && cy[i] < to + e) && (cx[i] < lo + e || cx[i] > hi - e)
      if (!onX && !onY) { print "connection line " i " does not leave the frame"; exit 1 }
    }
  }' <<< "$group" || fail "the room group's plan is wrong"

# The volume room drawn by its own representations: the body and the location marker of
# eight lines (legs and square sides 6.30 / 35 = 0.18) in the model view, its 6.30 x 7.70
# outline in the plan.
volume="$(section "the volume room's marker and outline")"
grep -q '^  model view: 1 body$' <<< "$volume" || fail "the volume room's body was not drawn: $volume"
[ "$(grep -c '^  marker line ' <<< "$volume")" -eq 8 ] || fail "the marker is not eight lines: $volume"
awk '/^  marker line / { split($0, a, /[(),]+/); dx = a[6] - a[2]; dy = a[7] - a[3]; d = sqrt(dx * dx + dy * dy)
       if (d > 0.1799 && d < 0.1801) legs++ }
     END { exit legs == 6 ? 0 : 1 }' <<< "$volume" || fail "the marker's legs and square are not 0.18 long"
awk 'function num(s) { gsub(/[(),]/, "", s); return s + 0 }
     /^  outline / { lo = 1e9; hi = -1e9; bo = 1e9; to = -1e9
       for (i = 2; i <= NF; i += 3) { x = num($i); y = num($(i + 1))
         if (x < lo) lo = x; if (x > hi) hi = x; if (y < bo) bo = y; if (y > to) to = y }
       if (hi - lo > 6.2999 && hi - lo < 6.3001 && to - bo > 7.6999 && to - bo < 7.7001) found = 1 }
     END { exit found ? 0 : 1 }' <<< "$volume" || fail "the volume room's 6.30 x 7.70 outline is missing: $volume"

# Quantity numbers: every building object one number, 1 up without gaps, then four
# surface numbers per room with their texts one metre from the label point.
numbers="$(section "quantity and surface numbers of the sample house")"
[ "$(grep -c '^  quantity ' <<< "$numbers")" -eq 10 ] || fail "not ten building objects numbered: $numbers"
[ "$(grep -c '^  surface .* ZevaDbAreaRoom ' <<< "$numbers")" -eq 8 ] || fail "not four surfaces per room numbered"
[ "$(grep -oE '^  (quantity|surface) [0-9]+' <<< "$numbers" | awk '{ print $2 }' | paste -sd' ')" = \
  "$(seq -s' ' 1 18)" ] || fail "the numbers are not 1 to 18 in turn"
awk '/^  surface / { split($0, a, /[(),]+/); dx = a[6] - a[2]; dy = a[7] - a[3]
     d = sqrt(dx * dx + dy * dy); if (d < 0.9999 || d > 1.0001) { print; bad = 1 } } END { exit bad }' \
  <<< "$numbers" || fail "a surface text is not one metre from its label point"
after="$(section "quantity and surface numbers after reopening")"
[ "$(grep '^  ' <<< "$numbers")" = "$(grep '^  ' <<< "$after")" ] || fail "the numbers changed after reopening"

# Room surfaces of the take-off house: the walls under the VOB rule (the opening and the door
# stay in the wall, the east window and both west windows are deducted), the floor slab, and
# the renamed wall surface kept by the stored room calculation after reopening.
surfaces="$(section "the room surfaces of the take-off house")"
[ "$(grep -E '^  object [0-9]+: kind 1, type 1 ' <<< "$surfaces" | sed -E 's/.*area ([0-9.]+), height ([0-9.]+).*/\1 \2/' | sort | paste -sd' ')" = \
  "14.1300 2.5000 16.4500 2.5000 24.2500 2.5000 24.2500 2.5000" ] || fail "the wall surfaces differ: $surfaces"
grep -q '^  object [0-9]*: kind 2, type 5 ".*", area 74.6900,' <<< "$surfaces" || fail "the floor slab is not 74.69"
grep -q '^    sub 1 "Fenster1_Fenster": entity 3, subtracted, area 2.5600, VOB on, 2 piece(s)$' <<< "$surfaces" \
  || fail "the west windows are not one sub-area of two pieces"
kept="$(section "the stored room calculation run again")"
grep -q '^  kept name: "Giebelwand Ost"$' <<< "$kept" || fail "the renamed wall surface was not kept after reopening"
parts="$(section "the take-off of the house with members")"
grep -q '^record [0-9]*: type 19 "Polylinie1", kind 1, length 14.0000, area 12.0000$' <<< "$parts" \
  || fail "the closed polyline's record differs"
# The room made from the four selected walls around 4.00 x 3.00.
grep -q '^== room from selected walls: Room S1\.01 [^ ]*: area 12\.00 ==$' "$OUT" \
  || fail "the selected walls did not make one room of 12.00: $(grep '^== room from selected walls' "$OUT")"

# Room perimeters, read back from the written files: the room bills (both formats), the
# exchange file, the room XML file (the sample house's rooms, 27.00 and 23.00 m), and the
# room workbook of the house with the moved inner wall (28.00 and 22.00 m).
for bill in "$WORK"/c/out/Gaeb/*_rmm.p81; do
  # The sums stand in the text of their sections, never as positions.
  got="$(iconv -f cp1252 -t utf-8 "$bill" | tr -d '\r' | grep -o 'Umfangslänge: [0-9.]*' | sed 's/.*: //' | paste -sd' ')"
  ! iconv -f cp1252 -t utf-8 "$bill" | grep -q '\[Kurztext\]Umfangslänge' || fail "$(basename "$bill") prices a sum of perimeters"
  [ "$got" = "27.000 23.000 50.000 50.000" ] || fail "the perimeters of $(basename "$bill") differ: $got"
done
# The bills' deduction lines say what the totals do, read back from both formats of both bills:
# an opening under the VOB limit is kept in the totals (room 0.01's walls 67.500 = 14.5 + 19.25 +
# 14.5 + 19.25 keep the opening of 1.20 x 1.30 = 1.56), so beside "VOB: nein" it is "nicht
# abgezogen (VOB)", never "abgezogen". The room bill lists the kept openings the room workbook
# shows as "---": two in room 0.01 and three in room 0.02, five.
python3 - "$WORK"/c/out/Gaeb/*_rmm.p81 "$WORK"/c/out/Gaeb/*_btm.p81 "$WORK"/c/out/Gaeb/*_rmm.x81 "$WORK"/c/out/Gaeb/*_btm.x81 <<'NOTES' || fail "a bill's deduction line does not say what its totals do"
import re, sys
for path in sys.argv[1:]:
    raw = open(path, "rb").read()
    text = raw.decode("cp1252" if path.endswith(".p81") else "utf-8")
    text = re.sub(r"<[^>]*>", "\n", text)
    pairs = re.findall(r"VOB: (ja|nein)\s*(?:\[end\])?\s*Abzug: ([^\[\n<]*)", text)
    assert pairs, path
    assert ("nein", "abgezogen") not in pairs and ("ja", "nicht abgezogen (VOB)") not in pairs, (path, set(pairs))
    kept = pairs.count(("nein", "nicht abgezogen (VOB)"))
    if "_rmm." in path: assert kept == 5, (path, kept)
    else: assert kept > 0, path
    if path.endswith("_rmm.p81"):
        at = text.index("[Menge]1.560[end]")
        assert "Abzug: nicht abgezogen (VOB)[end]" in text[at:text.index("#end[Position]", at)], path
NOTES
# The table-column form's group reduction says what it is taken of, read back from the .xlsx:
# group G2's 10 % of its rooms' main areas, 73.92 x 10 % = 7.392, held and printed as -7.39.
python3 - "$WORK/areas-tabcol.xlsx" <<'TABCOL' || fail "the table-column form's reduction does not say what it is taken of"
import re, sys, zipfile
from xml.etree import ElementTree as ET
m = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
book = zipfile.ZipFile(sys.argv[1])
shared = ["".join(t.text or "" for t in si.iter(m + "t")) for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall(m + "si")]
found = []
for name in book.namelist():
    if not name.startswith("xl/worksheets/sheet"): continue
    cells = {}
    for c in ET.fromstring(book.read(name)).iter(m + "c"):
        v = c.find(m + "v")
        if v is not None: cells[c.get("r")] = shared[int(v.text)] if c.get("t") == "s" else float(v.text)
    for ref, v in cells.items():
        if isinstance(v, str) and v.startswith("Abzug"):
            col, row = re.match(r"([A-Z]+)(\d+)", ref).groups()
            found.append((v, cells[chr(ord(col) + 1) + row], cells[chr(ord(col) + 1) + str(int(row) - 1)]))
assert found and all(v == "Abzug 10,00% der Hauptflächen" for v, _, _ in found), found
# Beside both subtotals (floor area 73.92, living area 72.92) the same 7.39 is taken: the
# reduction is of the main areas.
assert sorted(s for _, _, s in found) == [72.92, 73.92] and all(abs(a + 7.39) < 1e-9 for _, a, _ in found), found
TABCOL
python3 - "$WORK"/c/out/Gaeb/*_rmm.x81 <<'XML' || fail "the perimeters of the DA XML room bill differ"
import sys, xml.etree.ElementTree as E
got = []
for span in E.parse(sys.argv[1]).getroot().iter():
    if span.tag.endswith("}span") and (span.text or "").startswith("Umfangslänge: "):
        got.append(float(span.text.split()[1]))
sys.exit(0 if got == [27.0, 23.0, 50.0, 50.0] else 1)
XML
[ "$(python3 -c 'import sys; t = open(sys.argv[1], encoding="utf-16", newline="").read()
print(" ".join(l.split("\t")[5] for l in t.split("\r\n") if "\tRaumumfang\t" in l))' "$WORK/house_rmm.xsa")" = "27 23" ] \
  || fail "the exchange file's perimeters are not 27 and 23"
[ "$(python3 -c 'import sys, xml.etree.ElementTree as E
print(" ".join("%.2f" % float(c.get("Length")) for c in E.parse(sys.argv[1]).getroot().iter("Circumference")))' "$WORK/house_rmm.xml")" = "27.00 23.00" ] \
  || fail "the room XML file's perimeters are not 27.00 and 23.00"
[ "$(grep -E '^Raumumfang!(C|H)1[14] = ' "$WORK/house-raeume.txt" | sed -E 's/.* = ([0-9.]+) .*/\1/' | paste -sd' ')" = "1 28.00 1 22.00" ] \
  || fail "the room workbook's perimeters and counts differ: $(grep -E '^Raumumfang!(C|H)1[14] = ' "$WORK/house-raeume.txt")"
grep -q '^== room perimeters: 01 27.00 m, 02 23.00 m ==$' "$OUT" || fail "the main job does not print the perimeters"
# The room workbook's wall areas, read back from house-raeume.xlsx: per room, the sub-area rows'
# areas add up to the room's sum row. The openings under the VOB limit (1.20 x 1.30 = 1.56, the
# door 2.03, the windows 1.90, all below 2.5) are kept in the sums and show "---": room 0.01
# 15.75 + 19.25 + 15.75 + 19.25 = 70.00, room 0.02 8.25 + 19.25 + 8.25 + 19.25 = 55.00.
python3 - "$WORK/house-raeume.xlsx" <<'WALLS' || fail "the room workbook's wall areas do not add up"
import sys
from xlsxcells import sheet_cells
cells = sheet_cells(sys.argv[1], "Wandflächen")
sums = {}
for (col, row), v in cells.items():
    if col == "C" and v == "Summe Raum Wände": sums[cells[("A", row)]] = (row, cells[("M", row)])
assert sorted(sums) == ["0.01", "0.02"], sums
for room, (end, total) in sums.items():
    rows = [r for (col, r), v in cells.items() if col == "A" and v == room and r < end and isinstance(cells.get(("G", r)), str)]
    numbers = [cells[("M", r)] for r in rows if isinstance(cells.get(("M", r)), float)]
    kept = [r for r in rows if cells.get(("M", r)) == "---"]
    assert abs(sum(numbers) - total) < 0.005, (room, numbers, total)
    assert len(kept) == {"0.01": 2, "0.02": 3}[room], (room, kept)
assert [round(sums[r][1], 2) for r in ("0.01", "0.02")] == [70.0, 55.0], sums
WALLS

# Every printed sum of the room workbook is the sum of the printed amounts above it: each amount
# cell holds what it shows (two decimals), a room's sum adds its sub-areas, a group's its rooms,
# the sheet's its groups. The hip roof's ceilings are 56.0145 (shown 56.01) and 29.3409 (29.34):
# their sum is 85.35, where the unrounded 85.3555 printed 85.36. The summary repeats 85.35.
python3 - "$WORK/house-raeume.xlsx" <<'SUMS' || fail "a printed sum of the room workbook is not the sum of its printed parts"
import sys
from xlsxcells import sheet_cells
layout = {"Wandflächen": ("G", "M"), "Bodenflächen": ("F", "I"), "Deckenflächen": ("F", "I"), "Raumumfang": ("E", "H")}
for name, (part_col, amount_col) in layout.items():
    cells = sheet_cells(sys.argv[1], name)
    parts, rooms, groups, checked = [], [], [], 0
    for row in sorted({r for (_, r) in cells}):
        amount, label = cells.get((amount_col, row)), str(cells.get(("C", row), ""))
        if isinstance(amount, float) and isinstance(cells.get((part_col, row)), str) and not label.startswith("Summe"):
            assert amount == round(amount, 2), (name, row, amount)
            parts.append(amount)
        elif label.startswith("Summe Raum"):
            assert abs(amount - sum(parts)) < 1e-9, (name, row, parts, amount)
            rooms.append(amount); parts = []; checked += 1
        elif label.startswith("Summe Gruppe"):
            assert abs(amount - sum(rooms)) < 1e-9, (name, row, rooms, amount)
            groups.append(amount); rooms = []; checked += 1
        elif label.startswith("Summe aller"):
            assert abs(amount - sum(groups)) < 1e-9, (name, row, groups, amount)
            checked += 1
    assert checked == 4, (name, checked)
ceilings = sheet_cells(sys.argv[1], "Deckenflächen")
assert [ceilings[("I", r)] for r in (11, 14, 13, 16, 18, 20)] == [56.01, 29.34, 56.01, 29.34, 85.35, 85.35], ceilings
summary = sheet_cells(sys.argv[1], "Zusammenfassung")
assert [summary[("J", r)] for r in (11, 13, 16, 19)] == [56.01, 29.34, 85.35, 85.35], summary
SUMS

# The gross-volume form holds the building's gross volume: its gross floor area (the outer walls'
# outer faces, 10.30 x 8.30 = 85.49 m2) times the height 3.00 = 256.47 m3, not one room's net
# volume (the volume room of room 0.01, 6.30 x 7.70 x 2.50 = 121.28). The volume ends below the
# hip roof's top, so it is the storey's prism as given (only a volume up to the roof's top
# follows the roof's outer surface). It stands on the story of the house,
# "Erdgeschoss", as in the gross floor area form, and the form has no "Ohne Geschoss".
bri="$(ls "$WORK"/xl/DIN277_2016_BRI*.txt | head -1)"
grep -q '^Brutto-Rauminhalt!A13 = "Erdgeschoss" ' "$bri" && ! grep -q '"Ohne Geschoss' "$bri" \
  || fail "the gross-volume form puts the gross volume on another story: $(grep -E '!A1[0-9] = "' "$bri")"
for cell in 'D14 = 85.49 ' 'G14 = 3.00 ' 'H14 = 256.47 ' 'J15 = 256.47 '; do
  grep -q "^Brutto-Rauminhalt!$cell" "$bri" || fail "the gross-volume form has no $cell: $(grep -E '!(D|G|H|J)1[45] = ' "$bri")"
done

# A ply's story and sheet totals name it under its style, or alone for an object without a
# style (the slab's "1. Decke"): no text of the take-off workbooks starts with a blank before a word.
! grep -hE '^[^!]+![A-Z]+[0-9]+ = " [^ "]' "$WORK/house-bauteile.txt" "$WORK/house-raeume.txt" \
  || fail "a take-off workbook's text starts with a blank"

# The windows' and openings' "_Rise" column holds the rise of the shape (an arch's height
# above its springing line), not the sill: both take-off workbooks caption it so.
python3 - "$WORK/house-raeume.xlsx" "$WORK/house-bauteile.xlsx" <<'RISE' || fail "a workbook captions the rise as something else"
import sys, zipfile
for f in sys.argv[1:]:
    words = zipfile.ZipFile(f).read("xl/sharedStrings.xml").decode("utf-8")
    assert "Stichhöhe" in words and "Brüstung" not in words, f
RISE
# The priced building-part workbook, written through the building-part sheet as a user answers
# it (samples/main-job-bp-sheet.kvs: graphic selection, the walls' property sets with every
# work position), read back from house-bauteile-priced.xlsx. The walls of house.scene carry
# "Innenputz" by area at 12.34: the south and north walls 10 x 2.5 = 25 m2, the east and west
# walls together 2 x 8 x 2.5 = 40 m2, the inner wall 8 x 2.5 = 20 m2; each wall's position sum
# and its cumulated sum are its area x 12.34 as shown (two decimals, half away from zero):
# 308.50, 493.60, 308.50, 246.80; the style's, the storey's and the sheet's sums add the shown
# sums: 1357.40, over 110 m2. Each price cell holds the number it shows.
xlpy=""
for py in python3 /usr/bin/python3; do
  if "$py" -c 'import openpyxl' 2>/dev/null; then xlpy="$py"; break; fi
done
[ -n "$xlpy" ] || fail "no python3 with openpyxl to read the workbooks (scripts/install-deps.sh installs it)"
"$xlpy" - "$WORK/house-bauteile-priced.xlsx" <<'PRICED' || fail "the priced building-part workbook's sums differ"
import sys
from decimal import Decimal as D, ROUND_HALF_UP
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Wände"]
# A column's head: its text in row 10, or in row 9 over both head rows; the first of each name.
head = {}
for c in range(ws.max_column, 0, -1):
    head[ws.cell(10, c).value or ws.cell(9, c).value] = c
price, cumulated, amount, unit = (head[n] for n in ("Summe Positionen", "Summe kumuliert", "Menge", "Einheitspreis"))
def shown(v):
    return D(repr(v)).quantize(D("0.01"), ROUND_HALF_UP)
walls, sums, a = [], {}, None
for r in range(11, ws.max_row + 1):
    # Column A is merged down a storey's rows: its text stands in the first of them.
    a, b, f = ws.cell(r, 1).value or a, ws.cell(r, 2).value, ws.cell(r, price).value
    if f is None:
        continue
    assert isinstance(f, (int, float)) and isinstance(ws.cell(r, cumulated).value, (int, float)), (r, f)
    assert ws.cell(r, price).number_format == "0.00", (r, ws.cell(r, price).number_format)
    if b in ("Summe Wandstil", "Summe Blatt"):
        sums[a] = (shown(f), shown(ws.cell(r, cumulated).value), D(repr(ws.cell(r, amount).value)))
    else:
        q, p = D(repr(ws.cell(r, amount).value)), D(repr(ws.cell(r, unit).value))
        assert shown(f) == (q * p).quantize(D("0.01"), ROUND_HALF_UP) == shown(ws.cell(r, cumulated).value), (r, f, q, p)
        walls.append((q, shown(f)))
assert walls == [(D(25), D("308.50")), (D(40), D("493.60")), (D(25), D("308.50")), (D(20), D("246.80"))], walls
added = sum((f for _, f in walls), D(0))
assert added == D("1357.40"), added
assert sums == {"(kein Geschoss)": (added, added, D(110)), "(kein Geschoss) gesamt": (added, added, D(110)),
                "Summe Blatt": (added, added, D(110))}, sums
# The standard wall sheet holds the same prices and quantities as numbers a spreadsheet adds
# (they stood as text, "308,5" and "25,000000"), each shown with two decimals: per wall its
# position sum, the first position's quantity and unit price 12.34 and its amount; the style's,
# the storey's and the sheet's rows 1357.40 over 110 m2.
ws = openpyxl.load_workbook(sys.argv[1])["Wände Standard"]
head = {}
for c in range(ws.max_column, 0, -1):
    head[ws.cell(10, c).value or ws.cell(9, c).value] = c
cols = [head[n] for n in ("Summe Positionen", "Menge", "Einheitspreis", "Betrag")]
got = []
for r in range(11, ws.max_row + 1):
    cells = [ws.cell(r, c) for c in cols]
    if all(c.value is None for c in cells):
        continue
    for c in cells:
        if c.value is not None:
            assert isinstance(c.value, (int, float)) and c.number_format == "0.00", (r, c.value, c.number_format)
    got.append(tuple(None if c.value is None else shown(c.value) for c in cells))
wall = lambda q, f: (D(f), D(q), D("12.34"), D(f))
total = (D("1357.40"), D("110.00"), None, None)
assert got == [wall(25, "308.50"), wall(40, "493.60"), wall(25, "308.50"), wall(20, "246.80")] + [total] * 3, got
PRICED
# The building-part workbook's slab rows, read back from house-bauteile.xlsx (house-parts.scene:
# the slab 0.40 thick from -0.20 to 0.20, the walls 0.30 thick from 0 up, so each wall stands
# 0.20 deep in it). A slab row takes off what of the slab lies in the wall and states the depth
# it takes off as its height, as the sub-area grid and the bill do: Breite 0.30, Höhe 0.20 (not
# the slab's 0.40), the depth 0.20 in its notes too, and Volumen −(Anzahl × Breite × Länge ×
# Höhe): south and north 10.00 long, −0.60 each; east and west (two walls, 8.00 long)
# 2 × 0.48 = 0.96, kept under the VOB limit ("---").
python3 - "$WORK/house-bauteile.xlsx" <<'SLABS' || fail "the building-part workbook's slab rows differ"
import sys
from xlsxcells import sheet_cells
cells = sheet_cells(sys.argv[1], "Wände")
rows = sorted(r for (col, r), v in cells.items() if col == "H" and isinstance(v, str) and v.startswith("Decke"))
# The cells hold the figures whole (0.300000000000001 from the wall's body); six places compare.
got = [tuple(round(v, 6) if isinstance(v, float) else v for v in (cells[(c, r)] for c in "CKLMP")) for r in rows]
assert [(n, k, l, h) for n, k, l, h, _ in got] == [(1, 0.3, 10.0, 0.2), (2, 0.3, 8.0, 0.2), (1, 0.3, 10.0, 0.2)], got
assert [p for *_, p in got] == [-0.6, "---", -0.6], got
for n, k, l, h, p in got:
    assert isinstance(p, str) or abs(-p - n * k * l * h) < 1e-6, (n, k, l, h, p)
# The row names the slab and its ply without empty parts, and its notes ("Bemerkungen") give
# the depth the volume takes off, so that the row can be worked out from its own cells.
assert [cells[("H", r)] for r in rows] == ["Decke1_Schicht1"] * 3, [cells[("H", r)] for r in rows]
assert [cells.get(("J", r)) for r in rows] == ["Abzugstiefe in der Wand 0.20"] * 3, [cells.get(("J", r)) for r in rows]
SLABS

# DIN 277: NRF + KGF = BGF in the gross floor area of the main job's rooms, which take no
# finishing deduction (one net area per room in the whole run), and the main job prints the check.
grep -q '^== DIN 277 check: NRF + KGF = BGF: 73.92 + 11.57 = 85.49 (holds) ==$' "$OUT" \
  || fail "the DIN 277 check differs: $(grep 'DIN 277 check' "$OUT" || echo none)"
grep -qxF '== DIN 277 gross floor area by story: Erdgeschoss NRF 73.92, KGF 11.57, BGF 85.49 ==' "$OUT" \
  || fail "the main job prints other stories: $(grep 'DIN 277 gross floor area by story' "$OUT" || echo none)"
# The DIN 277 (2016) gross-floor-area form read back from its .xlsx: the floor area drawn on the
# Erdgeschoss is that story's, so the form has one story (no "Ohne Geschoss") whose total row,
# NRF 73.92 + KGF 11.57 = BGF 85.49 (the two rooms 48.51 + 25.41; five wall outlines), is the
# drawing's total; each row's name carries its prefix once ("KGF-Wand1_Aussenwand", not "KGF-KGF 1").
python3 - "$(ls "$WORK"/xl/DIN277_2016_BGF*.xlsx | head -1)" <<'STORIES' || fail "the DIN 277 form's stories differ"
import re, sys, zipfile
from xml.etree import ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
book = zipfile.ZipFile(sys.argv[1])
shared = ["".join(t.text or "" for t in si.iter("{%s}t" % ns["m"]))
          for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", ns)]
cells = {}
for c in ET.fromstring(book.read("xl/worksheets/sheet1.xml")).iter("{%s}c" % ns["m"]):
    v = c.find("m:v", ns)
    if v is None: continue
    col, row = re.match(r"([A-Z]+)(\d+)", c.get("r")).groups()
    cells[(col, int(row))] = shared[int(v.text)] if c.get("t") == "s" else float(v.text)
stories = [v for (col, row), v in sorted(cells.items(), key=lambda kv: kv[0][1]) if col == "A" and isinstance(v, str) and v.endswith(" Summe")]
assert stories == ["Erdgeschoss Summe"], stories
assert not any(isinstance(v, str) and ("Ohne Geschoss" in v or re.match(r"(KGF|BGF)-(KGF|BGF)", v)) for v in cells.values()), "a story without name or a doubled prefix"
summe = next(row for (col, row), v in cells.items() if col == "A" and v == "Erdgeschoss Summe")
gesamt = next(row for (col, row), v in cells.items() if col == "A" and v == "Gesamt")
story = [round(cells[(c, summe + 1)], 2) for c in ("F", "I", "L")]
total = [round(cells[(c, gesamt + 1)], 2) for c in ("F", "I", "L")]
assert story == [73.92, 11.57, 85.49] and story == total, (story, total)
# The rows name their walls and outline as the floor-area sheet names a user's picks: the
# outline "Kontur_1", the five walls "Wand<n>_<style>" (listed last picked first).
names = [v for (col, row), v in sorted(cells.items(), key=lambda kv: kv[0][1]) if col == "B" and isinstance(v, str) and re.match(r"(KGF|BGF)-", v)]
assert names == ["KGF-Wand%d_Aussenwand" % n for n in (5, 4, 3, 2, 1)] + ["BGF-Kontur_1"], names
# Each column's entry rows (between the story's caption and its sum) add up to the sum row, as
# a spreadsheet adds the cells: the cells hold the areas whole.
header = next(row for (col, row), v in cells.items() if col == "A" and v == "Erdgeschoss")
for c in ("D", "F", "G", "I", "J", "L"):
    column = sum(v for (col, row), v in cells.items() if col == c and header < row < summe and isinstance(v, float))
    assert abs(column - cells[(c, summe + 1)]) < 1e-9, (c, column, cells[(c, summe + 1)])
STORIES
# Every number a workbook of the main job holds has at most nine decimals, no binary remainder
# of the arithmetic: a cell shows what it holds (0.77, not 0.769999999999997; 3, not
# 3.00000000000001), read back from every written workbook.
python3 - "$WORK"/*.xlsx "$WORK"/xl*/*.xlsx <<'NOISE' || fail "a workbook cell holds a binary remainder"
import re, sys, zipfile
bad = []
for path in sys.argv[1:]:
    book = zipfile.ZipFile(path)
    for name in book.namelist():
        if not re.match(r"xl/worksheets/sheet\d+\.xml$", name): continue
        for cell, value in re.findall(r'<c r="([A-Z]+\d+)"[^>]*>(?:<f>[^<]*</f>)?<v>([^<]*)</v>', book.read(name).decode("utf-8")):
            try: number = float(value)
            except ValueError: continue
            if abs(number) < 1e9 and len(value.split(".")[1] if "." in value and "e" not in value.lower() else "") > 9:
                bad.append("%s %s %s: %s" % (path.rsplit("/", 1)[-1], name, cell, value))
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
NOISE

# One object, one name in every file: an object without a story is "(kein Geschoss)" in the
# building-part and the room bill alike, and house_fla.xml has one drawing total (the rooms'
# TotalGroup), its story's totals once, in the story.
for f in "$WORK"/c/out/Gaeb/house-tender_*.p81 "$WORK"/c/out/Gaeb/house-tender_*.x81; do
  ! grep -aq 'Ohne Geschoss\|Ohne Etage' "$f" || fail "$(basename "$f") names the objects without a story otherwise"
done
python3 - "$WORK/c/out/house_fla.xml" <<'FLA' || fail "house_fla.xml has more than one drawing total"
import sys, xml.etree.ElementTree as E
drawing = E.parse(sys.argv[1]).getroot()
groups = [e for e in drawing if e.tag == "TotalGroup"]
stories = [e for e in drawing if e.tag == "TotalStory"]
assert len(groups) == 1 and not stories, (len(groups), len(stories))
real = [float(t.get("Total")) for t in groups[0] if t.get("Type") == "Real Area"]
assert real == [73.92], real
FLA

# The DIN 277 forms print each sheet's used columns landscape on A4, one page wide and as many
# pages tall as the rows need, so that every column group prints beside its rows: the print area is
# the sheet's defined name, the fit its page setup, read back from the written workbooks.
python3 - "$(ls "$WORK"/xl/DIN277_2016_BGF*.xlsx | head -1)" "$(ls "$WORK"/xl/DIN277_NGF*.xlsx | head -1)" \
  "$(ls "$WORK"/xl/DIN277_2016_BRI*.xlsx | head -1)" <<'PRINT' || fail "the DIN 277 forms do not print one page wide"
import re, sys, zipfile
from xml.etree import ElementTree as ET
m = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
r = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
expected = {"Brutto-Grundfläche": "$A:$L", "BGF Anteile": "$A:$S", "Netto-Raumfläche 2016": "$A:$L",
            "NRF 2016 Zusammenfassung": "$A:$L", "Brutto-Rauminhalt": "$A:$J"}
seen = set()
for path in sys.argv[1:]:
    book = zipfile.ZipFile(path)
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = {e.get("Id"): e.get("Target") for e in ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))}
    areas = {int(d.get("localSheetId")): d.text for d in workbook.iter(m + "definedName") if d.get("name") == "_xlnm.Print_Area"}
    for index, sheet in enumerate(workbook.iter(m + "sheet")):
        name = sheet.get("name")
        seen.add(name)
        assert areas.get(index) == "'%s'!%s" % (name, expected[name]), (path, name, areas.get(index))
        part = ET.fromstring(book.read("xl/" + rels[sheet.get(r + "id")]))
        fit = part.find(m + "sheetPr/" + m + "pageSetUpPr")
        setup = part.find(m + "pageSetup")
        assert fit is not None and fit.get("fitToPage") == "1", (path, name, "not fitted")
        assert setup.get("orientation") == "landscape", (path, name, setup.attrib)
        assert setup.get("fitToWidth", "1") == "1" and setup.get("fitToHeight") == "0", (path, name, setup.attrib)
        assert setup.get("paperSize") == "9", (path, name, "not A4", setup.attrib)
        # Every filled cell lies in the printed columns.
        last = expected[name].split(":$")[1]
        width = lambda col: (len(col), col)
        cols = {re.match(r"[A-Z]+", c.get("r")).group() for c in part.iter(m + "c") if c.find(m + "v") is not None}
        assert all(width(c) <= width(last) for c in cols), (path, name, sorted(cols, key=width))
assert seen == set(expected), seen
PRINT
# The living-area form prints on A4 too (paper code 9), as every form the templates make.
python3 - "$(ls "$WORK"/xl/Wohnflaeche*.xlsx | head -1)" <<'PAPER' || fail "the living-area form does not print on A4"
import re, sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
sheets = [n for n in book.namelist() if re.match(r"xl/worksheets/sheet\d+\.xml$", n)]
assert sheets and all('paperSize="9"' in book.read(n).decode("utf-8") for n in sheets), sheets
PAPER
# Every form prints whole: A4, fitted to one page wide (the living-area form too, whose ten
# columns are wider than a portrait page), and every text of its print area fits the width it has
# on paper, measured with FreeType on DejaVu Sans (wider than the templates' font): the headers
# "KGF (Konstruktions-Grundfläche)" over its three columns, "Rauminhalt m³", "Putz nach", the
# net floor area's "Hauptfläche" and its formula "+ 5,80 * 7,70", the living area's "Summe
# Grundflächen" and "Wohnfläche m²". The measuring needs the Debian python3-pil.
pil=""
for py in python3 /usr/bin/python3; do
  if "$py" -c 'import PIL, openpyxl' 2>/dev/null; then pil="$py"; break; fi
done
[ -n "$pil" ] || fail "no python3 with PIL and openpyxl to measure the forms' texts (scripts/install-deps.sh installs them)"
"$pil" "$(dirname "${BASH_SOURCE[0]}")/printable.py" "$WORK"/xl/DIN277_*.xlsx "$WORK"/xl/Wohnflaeche*.xlsx \
  || fail "a form does not print whole: $("$pil" "$(dirname "${BASH_SOURCE[0]}")/printable.py" "$WORK"/xl/*.xlsx | head -5)"
# Printed to PDF by the office suite, headless (scripts/install-deps.sh installs it and poppler):
# every page A4, each form on as many pages as it has sheets (one page wide, its rooms on one
# page down), each page headed by its sheet's header with every text of it whole, and a header
# over every number column (the net room area's "Fläche m²" over R, S and "Summe").
command -v soffice > /dev/null && command -v pdftotext > /dev/null \
  || fail "no soffice and pdftotext to print the forms (scripts/install-deps.sh installs them)"
mkdir -p "$WORK/pdf"
"$pil" "$(dirname "${BASH_SOURCE[0]}")/printpdf.py" "$WORK/pdf" "$(ls "$WORK"/xl/DIN277_2016_BGF*.xlsx | head -1):2" \
  "$(ls "$WORK"/xl/DIN277_2016_BRI*.xlsx | head -1):1" "$(ls "$WORK"/xl/DIN277_NGF*.xlsx | head -1):2" \
  "$(ls "$WORK"/xl/Wohnflaeche*.xlsx | head -1):1" 2> "$WORK/pdf.err" || fail "a form does not print: $(head -5 "$WORK/pdf.err")"
# The net floor area's room names, descriptions, usages and formulas wrap (their rows grow with
# them, which printable.py measures above); the table-column form prints whole on A4 with its two
# header rows on each page, its description, usage and area-kind columns as wide as their texts
# ("1-Wohnen und Aufenthalt", "Abzug 10,00% der Hauptflächen"); the 2. BV and table-column
# templates print whole with their header rows 1 to 8 and 1 to 5 repeated.
"$pil" - "$(ls "$WORK"/xl/DIN277_NGF*.xlsx | head -1)" <<'WRAP' || fail "the net floor area's long texts do not wrap"
import sys
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = {c.value: c for row in ws.iter_rows() for c in row if isinstance(c.value, str)}
for text in ("R1.01", "STANDARD", "+ 5,80 * 7,70", "R1.02", "+ 3,80 * 7,70"):
    assert text in cells and cells[text].alignment.wrap_text, (text, text in cells)
assert not cells["Hauptfläche"].alignment.wrap_text
WRAP
"$pil" "$(dirname "${BASH_SOURCE[0]}")/printable.py" "$WORK/areas-tabcol.xlsx" \
  || fail "the table-column form does not print whole: $("$pil" "$(dirname "${BASH_SOURCE[0]}")/printable.py" "$WORK/areas-tabcol.xlsx" | head -5)"
tpl="$WORK/templates-printed"
mkdir -p "$tpl"
cp "$PRODUCT/Projects/V+U Veredevozuri/F II BV/Wohnflaeche_II_BV.xlt" "$tpl/iibv.xlsx"
cp "$PRODUCT/Projects/V+U Veredevozuri/F Tabellenspalten/Tabellenspalten.xlt" "$tpl/tabcol.xlsx"
cp "$PRODUCT/Projects/V+U Veredevozuri/F DIN277_2016_Tabellenspalten/Tabellenspalten_2016.xlt" "$tpl/tabcol-2016.xlsx"
"$pil" "$(dirname "${BASH_SOURCE[0]}")/printable.py" "$tpl"/*.xlsx \
  || fail "a 2. BV or table-column template does not print whole: $("$pil" "$(dirname "${BASH_SOURCE[0]}")/printable.py" "$tpl"/*.xlsx | head -5)"
"$pil" - "$tpl" <<'TITLES' || fail "the 2. BV or table-column templates do not repeat their header rows"
import sys
import openpyxl
for name, titles in (("iibv", "$1:$8"), ("tabcol", "$1:$5"), ("tabcol-2016", "$1:$5")):
    for ws in openpyxl.load_workbook("%s/%s.xlsx" % (sys.argv[1], name)):
        assert ws.print_title_rows == titles, (name, ws.title, ws.print_title_rows)
TITLES
# One room gives one figure in every file: room 01 (5.80 x 7.70 = 44.66, perimeter 2 x 13.50 =
# 27) read back from the area evaluation XML, the room quantities XML of the room sheet, the
# living-area form and the net floor area form; in each, the figures listed for the room add up
# to the total it states.
"$pil" - "$WORK/c/out/house_fla.xml" "$WORK/c/out/room-sheet/house_rmm.xml" "$(ls "$WORK"/xl/Wohnflaeche*.xlsx | head -1)" \
  "$(ls "$WORK"/xl/DIN277_NGF*.xlsx | head -1)" <<'ONEROOM' || fail "room 01 does not give the same figures in every file"
import sys
from xml.etree import ElementTree as ET
import openpyxl
fla, rmm, living, ngf = sys.argv[1:5]
cent = lambda a, b: abs(float(a) - float(b)) < 0.005
room = [r for r in ET.parse(fla).getroot().iter("Room") if r.get("Number") == "01"][0]
assert cent(room.get("Circumference"), 27), room.attrib
parts = sum(float(s.get("Area")) for s in room.findall("SubArea"))
totals = {t.get("Type"): t for t in room.iter("TotalArea")}
for kind in ("Living Area", "Real Area", "Unfinished Area"):
    t = totals[kind]
    assert cent(t.get("SubTotal"), parts) and cent(t.get("Total"), 44.66), (kind, t.attrib, parts)
    assert cent(float(t.get("SubTotal")) - float(t.get("LessArea") or 0), t.get("Total")), (kind, t.attrib)
room = [r for r in ET.parse(rmm).getroot().iter("Room") if r.get("RoomNumber") == "01"][0]
floor = room.find("Floor")
assert cent(floor.get("Area"), 44.66), floor.attrib
assert cent(floor.find("Material").get("Area"), sum(float(s.get("Area")) for s in floor.findall("SubArea"))), floor.attrib
assert cent(room.find("Circumference").get("Length"), 27), room.find("Circumference").attrib
ws = openpyxl.load_workbook(living).worksheets[0]
assert cent(ws["E6"].value, 44.66) and cent(ws["I6"].value, 44.66), (ws["E6"].value, ws["I6"].value)
ws = openpyxl.load_workbook(ngf).worksheets[0]
row = [c.row for c in ws["B"] if c.value == "R1.01"][0]
end = [c.row for c in ws["F"] if c.row > row and c.value == "Summe"][0]
shapes = [ws.cell(r, 11).value for r in range(row, end) if isinstance(ws.cell(r, 11).value, (int, float))]
assert shapes and cent(sum(shapes), ws.cell(end, 11).value) and cent(ws.cell(end, 11).value, 44.66), (shapes, ws.cell(end, 11).value)
ONEROOM
# The XML area evaluation's drawing totals, read back from house_fla.xml: the groups' sum, with
# its three typed areas, the sum of the rooms' living areas (44.66 + 29.26 = 73.92); no sum of
# groups with a global reduction, as there is none.
python3 - "$WORK/c/out/house_fla.xml" <<'TOTALS' || fail "house_fla.xml's drawing totals differ"
import sys
from xml.etree import ElementTree as ET
drawing = ET.parse(sys.argv[1]).getroot()
groups = drawing.findall("TotalGroup")
assert len(groups) == 1, len(groups)
for g in groups:
    assert [a.get("Type") for a in g.findall("TotalArea")] == ["Living Area", "Real Area", "Unfinished Area"], ET.tostring(g)
rooms = sum(float(r.find("TotalArea").get("Total")) for r in drawing.iter("TotalRoom"))
assert abs(float(groups[0].find("TotalArea").get("Total")) - rooms) < 0.005 and abs(rooms - 73.92) < 0.005, rooms
TOTALS
# The XML area evaluations add the figures they state, to the cent: in each room a sub-area is
# the sum of its shapes and each total its subtotal less its reduction; a group's subtotals are
# the sums of its rooms' and a story's sum of usages the sum of its usage lines.
python3 - "$WORK"/c/out/*_fla.xml <<'XMLSUMS' || fail "an XML area evaluation states a sum that is not the sum of its figures"
import sys, xml.etree.ElementTree as E
from decimal import Decimal as D
bad = []
for path in sys.argv[1:]:
    root = E.parse(path).getroot()
    rooms = {}
    for room in root.iter("Room"):
        for sub in room.findall("SubArea"):
            shapes = [D(s.get("Area")) for s in sub.findall("SADissection")]
            if shapes and sum(shapes) != D(sub.get("Area")): bad.append("%s: room %s sub-area %s, its shapes %s" % (path, room.get("Number"), sub.get("Area"), shapes))
        totals = {}
        for t in room.find("TotalRoom").findall("TotalArea"):
            if t.get("LessArea") is not None and D(t.get("SubTotal")) + D(t.get("LessArea")) != D(t.get("Total")):
                bad.append("%s: room %s %s %s %s %s" % (path, room.get("Number"), t.get("Type"), t.get("SubTotal"), t.get("LessArea"), t.get("Total")))
            totals[t.get("Type")] = D(t.get("SubTotal"))
        rooms[id(room)] = totals
    # A group's subtotals add its rooms' subtotals (its reduction, if any, comes after).
    checked = 0
    for group in root.iter("Group"):
        members = [rooms[id(r)] for r in group.findall("Room")]
        total = group.find("TotalGroup")
        if not members or total is None: continue
        for t in total.findall("TotalArea"):
            want = sum(m.get(t.get("Type"), D(0)) for m in members)
            if D(t.get("SubTotal")) != want: bad.append("%s: group %s %s states %s, its rooms %s" % (path, group.get("Number"), t.get("Type"), t.get("SubTotal"), want))
            checked += 1
    for story in root.iter("Story"):
        for part in story.findall("TotalStory"):
            whole = part.find("TotalAreaType")
            if whole is None: continue
            lines = [D(x.get("Total")) for x in part.findall("TotalHeight[@Name='Summe']/TotalAreaType")]
            if lines and sum(lines) != D(whole.get("Total")): bad.append("%s: story %s part %s: %s under %s" % (path, story.get("Name"), part.get("Part"), whole.get("Total"), lines))
    if checked == 0: bad.append("%s: no group total read" % path)
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
XMLSUMS
# One living area per run: the living-area form's result is the sum of its rooms' results.
python3 - "$(ls "$WORK"/xl/Wohnflaeche*.txt | head -1)" <<'LIVING' || fail "the living-area form does not add up"
import re, sys
cells = {}
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r'[^!]*!([A-Z]+)(\d+) = (-?[0-9.]+) ', line)
    if m: cells[(m.group(1), int(m.group(2)))] = float(m.group(3))
rows = sorted(r for (c, r) in cells if c == "E")
results = sum(cells[("I", r)] for r in rows)
totals = sorted(r for (c, r) in cells if c == "I" and r > rows[-1])
area, deductions, result = (cells[("I", r)] for r in totals[:3])
sys.exit(0 if abs(area - deductions - result) < 0.0005 and abs(results - result) < 0.0005 else 1)
LIVING
# The area forms hold each figure as its cell's pattern shows it (to the cent under "0.00"),
# so that each sum the form states, and the spreadsheet's own sum of the cells, is the sum of
# the printed figures; read back from every written area form.
python3 - "$WORK"/xl/*.xlsx "$WORK/areas-tabcol.xlsx" <<'SHOWN' || fail "an area form holds a figure beyond what it shows"
import re, sys, zipfile, xml.etree.ElementTree as E
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
bad, seen = [], 0
for path in sys.argv[1:]:
    z = zipfile.ZipFile(path)
    styles = E.fromstring(z.read("xl/styles.xml"))
    formats = {int(n.get("numFmtId")): n.get("formatCode") for n in styles.iterfind(".//m:numFmts/m:numFmt", ns)}
    formats.update({2: "0.00", 1: "0"})
    xfs = [int(x.get("numFmtId", "0")) for x in styles.iterfind("m:cellXfs/m:xf", ns)]
    for name in z.namelist():
        if not re.match(r"xl/worksheets/sheet\d+\.xml$", name): continue
        for c in E.fromstring(z.read(name)).iterfind(".//m:c", ns):
            v = c.find("m:v", ns)
            if v is None or c.get("t") not in (None, "n") or c.find("m:f", ns) is not None: continue
            m = re.fullmatch(r"[#0,]*0(?:[.,](0+))?", formats.get(xfs[int(c.get("s", "0"))], "General"))
            if not m: continue
            seen += 1
            shown = len(m.group(1) or "")
            if round(float(v.text), shown) != float(v.text):
                bad.append("%s %s!%s: %s under %d decimals" % (path.rsplit("/", 1)[-1], name.split("/")[-1], c.get("r"), v.text, shown))
if seen == 0: bad.append("no number cell read")
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
SHOWN

# The building-part bills: no category without items; the windows and the door in each ply
# of their wall like the opening beside them; the catalogue positions on each wall.
for bill in "$WORK"/c/out/Gaeb/*.x8?; do
  ! grep -q '<Itemlist/>' "$bill" || fail "$(basename "$bill") has a category without items"
done
# Every item of every bill at the item level its breakdown declares (a totals category has
# the levels below it down to the item level); a bill without prices carries no price and
# no Totals; a cost estimate's priced items total their quantity times their unit price, and
# each of its categories and the bill state the sum of the item totals below them. The
# priced positions are the four "Innenputz" of 25, 40, 25 and 20 m2 at 12.34 on the walls:
# 12.34 x (25 + 40 + 25 + 20) = 12.34 x 110 = 1357.40, the bill's total.
python3 - "$WORK"/c/out/Gaeb/*.x8? <<'LEVELS' || fail "the DA XML bills' levels or totals differ"
import sys, xml.etree.ElementTree as E
from decimal import Decimal, ROUND_HALF_UP
def local(e): return e.tag.split("}")[-1]
def kids(e, name): return [c for c in e if local(c) == name]
def cents(text): return int((Decimal(text) * 100).to_integral_value())
bad = []
for path in sys.argv[1:]:
    name = path.rsplit("/", 1)[-1]
    root = E.parse(path).getroot()
    info = next(n for n in root.iter() if local(n) == "BoQInfo")
    levels = sum(1 for b in kids(info, "BoQBkdn") if kids(b, "Type")[0].text in ("Lot", "BoQLevel"))
    estimate = path.endswith(".x82")
    def walk(node, depth):
        total = 0
        for body in kids(node, "BoQBody"):
            for c in body:
                if local(c) == "BoQCtgy":
                    total += walk(c, depth + 1)
                for item in (c if local(c) == "Itemlist" else []):
                    if depth != levels: bad.append("%s: item %s at level %d of %d" % (name, item.get("ID"), depth, levels))
                    up, it = kids(item, "UP"), kids(item, "IT")
                    if not estimate and (up or it): bad.append("%s: a price in a bill without prices" % name)
                    if up:
                        want = (Decimal(kids(item, "Qty")[0].text) * Decimal(up[0].text)).quantize(Decimal("0.01"), ROUND_HALF_UP)
                        if Decimal(it[0].text) != want: bad.append("%s: item %s totals %s, not %s" % (name, item.get("ID"), it[0].text, want))
                        total += cents(it[0].text)
        stated = kids(node, "Totals")
        if not estimate:
            if stated: bad.append("%s: Totals in a bill without prices" % name)
        elif local(node) == "BoQCtgy" and (not stated or cents(kids(stated[0], "Total")[0].text) != total):
            bad.append("%s: category %s states %s, its items total %.2f" % (name, node.get("ID"), kids(stated[0], "Total")[0].text if stated else "nothing", total / 100))
        return total
    boq = next(n for n in root.iter() if local(n) == "BoQ")
    total = walk(boq, 0)
    if estimate:
        stated = kids(info, "Totals")
        if not stated or cents(kids(stated[0], "Total")[0].text) != total:
            bad.append("%s: the bill states %s, its items total %.2f" % (name, kids(stated[0], "Total")[0].text if stated else "nothing", total / 100))
        if name.endswith("_btm.x82") and total != 135740: bad.append("%s: the bill totals %.2f, not 1357.40" % (name, total / 100))
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
LEVELS
grep -q '^== GAEB DA XML house-tender_btm\.x82: .*; 4 priced item(s), bill total 1357\.40; schema x82-subset: valid ==$' "$OUT" \
  || fail "the main job does not print the cost estimate's total: $(grep '^== GAEB DA XML' "$OUT")"
# The room bill has no price: asked for as a cost estimate it is written as the bill without
# prices it is (.p81, .x81) and the transcript says so (message 37402, by its last words).
for f in "$WORK"/c/out/Gaeb/*_rmm.p82 "$WORK"/c/out/Gaeb/*_rmm.x82; do
  [ ! -e "$f" ] || fail "$(basename "$f") is a cost estimate without a price"
done
noprice="$(sed -n 's/^37402 = [^%]*%s\(.*\)%s.*$/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../tender_ui/res/de-DE/ZevaGaebExportUi.kvr")"
[ -n "$noprice" ] || fail "message 37402 is missing"
[ "$(grep -cF "$noprice" "$WORK/tender-ui-transcript.txt")" -eq 2 ] \
  || fail "the transcript does not say twice that the room bill has no price: $noprice"
# It goes to a name of its own (_D82 before the extension of phase 81), beside the bill of
# quantities of phase 81, which stays the one written first: GAEB 2000 and DA XML of each
# output are written of one drawing state and hold the same positions with the same quantities.
for f in house-tender_rmm_D82.p81 house-tender_rmm_D82.x81; do
  [ -s "$WORK/c/out/Gaeb/$f" ] || fail "the room bill without prices is not written as $f"
done
python3 - "$WORK"/c/out/Gaeb <<'PAIRS' || fail "the GAEB 2000 and DA XML bills of one output differ"
import os, re, sys, xml.etree.ElementTree as E
folder = sys.argv[1]
def p8x(path):
    text = open(path, encoding="cp1252").read()
    return [(re.search(r"\[Kurztext\]([^\[]*)", b).group(1), re.search(r"\[Menge\]([-0-9.]+)", b).group(1))
            for b in re.findall(r"#begin\[Position\](.*?)#end\[Position\]", text, re.S)]
def x8x(path):
    out = []
    for item in E.parse(path).iter():
        if item.tag.split("}")[-1] != "Item": continue
        qty = [e.text for e in item if e.tag.split("}")[-1] == "Qty"]
        short = [e for e in item.iter() if e.tag.split("}")[-1] == "OutlineText"]
        out.append(("".join(short[0].itertext()).strip() if short else "", "%.3f" % float(qty[0]) if qty else ""))
    return out
bad = []
for stem in ("house-tender_btm", "house-tender_rmm", "house-tender_rmm_D82"):
    a, b = p8x(os.path.join(folder, stem + ".p81")), x8x(os.path.join(folder, stem + ".x81"))
    if len(a) != len(b) or [q for _, q in a] != [q for _, q in b]:
        bad.append("%s: %d positions in GAEB 2000, %d in DA XML" % (stem, len(a), len(b)))
for b in bad: print(b)
sys.exit(1 if bad else 0)
PAIRS
# Entry by entry (billpairs.py): each output's two files, written by two presses of the dialog in
# one run, hold the same categories (numbers, texts with their sums and dimensions) and the same
# positions (numbers, short and long texts, quantities, units, unit prices and totals), the
# bills of quantities and the cost estimates, room bill and building-part bill.
G="$WORK/c/out/Gaeb"
python3 "$(dirname "${BASH_SOURCE[0]}")/billpairs.py" "$G/house-tender_btm.p81" "$G/house-tender_btm.x81" \
  "$G/house-tender_btm.p82" "$G/house-tender_btm.x82" "$G/house-tender_rmm.p81" "$G/house-tender_rmm.x81" \
  "$G/house-tender_rmm_D82.p81" "$G/house-tender_rmm_D82.x81" > "$WORK/pairs.txt" 2> "$WORK/pairs.err" \
  || fail "the GAEB 2000 and DA XML bills of one output differ: $(head -5 "$WORK/pairs.err")"
# The cost estimate holds only what is priced, in both formats: the four "Innenputz" of 25,
# 40, 25 and 20 m2 at 12.34 (308.50 + 493.60 + 308.50 + 246.80 = 1357.40); no category
# without a priced position below it. Every other position is named once per format, by its
# number, in the message that says what the estimate leaves out. The bill of quantities of the
# run was written before the material step put "Innenputz" first in each wall's catalogue
# section, which moves the two positions there one number on: every number of that bill is
# kept or named, and the one number more in each such section is named.
python3 - "$WORK"/c/out/Gaeb "$WORK/tender-ui-transcript.txt" <<'ESTIMATE' || fail "the cost estimate holds what is not priced, or loses what is"
import re, sys, xml.etree.ElementTree as E
from decimal import Decimal
folder, transcript = sys.argv[1], open(sys.argv[2], encoding="utf-8", errors="replace").read()
def local(e): return e.tag.split("}")[-1]
def kids(e, name): return [c for c in e if local(c) == name]
def x8x(path):
    # number -> (text, quantity, unit price, total); categories without a priced item below
    items, empty = {}, 0
    def walk(node, number):
        nonlocal empty
        priced = False
        for body in kids(node, "BoQBody"):
            for c in body:
                if local(c) == "BoQCtgy":
                    priced = walk(c, number + [c.get("RNoPart")]) or priced
                for item in (c if local(c) == "Itemlist" else []):
                    short = "".join(next(e for e in item.iter() if local(e) == "TextOutlTxt").itertext()).strip()
                    up, it = kids(item, "UP"), kids(item, "IT")
                    items[".".join(number + [item.get("RNoPart")])] = (short, kids(item, "Qty")[0].text,
                                                                       up[0].text if up else None, it[0].text if it else None)
                    priced = priced or bool(up)
        if local(node) == "BoQCtgy" and not priced: empty += 1
        return priced
    walk(next(n for n in E.parse(path).iter() if local(n) == "BoQ"), [])
    return items, empty
def p8x(path, widths):
    items = {}
    for b in re.findall(r"#begin\[Position\](.*?)#end\[Position\]", open(path, encoding="cp1252").read(), re.S):
        oz = re.search(r"\[OZ\]([^\[]*)", b).group(1)
        parts, at = [], 0
        for w in widths: parts.append(oz[at:at + w]); at += w
        ep, gb = re.search(r"\[EP\]([^\[]*)", b), re.search(r"\[GB\]([^\[]*)", b)
        items[".".join(parts)] = (re.search(r"\[Kurztext\]([^\[]*)", b).group(1), re.search(r"\[Menge\]([^\[]*)", b).group(1),
                                  ep.group(1) if ep else None, gb.group(1) if gb else None)
    return items
def widths(path):
    text = open(path, encoding="cp1252").read()
    return [int(w) for w in re.findall(r"\[Laenge\](\d+)", text)[:6]]
bad = []
for fmt in ("x", "p"):
    est, bill = folder + "/house-tender_btm.%s82" % fmt, folder + "/house-tender_btm.%s81" % fmt
    if fmt == "x":
        (estimate, empty), (plain, _) = x8x(est), x8x(bill)
        if empty: bad.append("%s: %d categories without a priced item" % (est, empty))
    else:
        estimate, plain = p8x(est, widths(est)), p8x(bill, widths(bill))
        sections = open(est, encoding="cp1252").read().count("#begin[LVBereich]")
        above = set(".".join(n.split(".")[:k]) for n in estimate for k in range(1, len(n.split("."))))
        if sections != len(above): bad.append("%s: %d sections, %d above its positions" % (est, sections, len(above)))
    if len(estimate) != 4: bad.append("%s: %d positions, not the 4 priced ones" % (est, len(estimate)))
    total = Decimal(0)
    for number, (short, qty, up, it) in sorted(estimate.items()):
        if short != "Innenputz" or up is None or Decimal(up) != Decimal("12.34"): bad.append("%s: %s %s %s at %s" % (est, number, short, qty, up))
        if number not in plain: bad.append("%s: %s %s %s is not a number of the bill" % (est, number, short, qty))
        if it is not None: total += Decimal(it)
    if sorted(Decimal(q) for _, q, _, _ in estimate.values()) != [Decimal(20), Decimal(25), Decimal(25), Decimal(40)]:
        bad.append("%s: quantities %s" % (est, sorted(q for _, q, _, _ in estimate.values())))
    if total != Decimal("1357.40"): bad.append("%s: the positions total %s, not 1357.40" % (est, total))
    named = re.findall(r"\n  ([0-9A-Za-z]+(?:\.[0-9A-Za-z]+)+) ", transcript)
    for number in set(named) | set(plain):
        if named.count(number) != (0 if number in estimate else 2):
            bad.append("%s: %s (%s) named %d times in the transcript" % (est, number, plain.get(number, ("",))[0], named.count(number)))
    # What the material step added: one more position in the catalogue section of each wall
    # that holds an "Innenputz".
    sections = set(n.rsplit(".", 1)[0] for n in estimate)
    added = sorted(set(named) - set(plain))
    if len(added) != 4 or set(n.rsplit(".", 1)[0] for n in added) != sections:
        bad.append("%s: named beyond the bill of quantities: %s" % (est, added))
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
ESTIMATE
# Every GAEB 2000 bill passes the checker: each position's number fills every level.
"$(dirname "${BASH_SOURCE[0]}")/../tools/gaeb2000_check" "$WORK"/c/out/Gaeb/*.p8? > "$WORK/gaeb2000.txt" \
  || fail "a GAEB 2000 bill fails the check: $(grep FAILED "$WORK/gaeb2000.txt")"
# No position went unplaced: the bill output reports each one with message 5391 of the
# plug-in's resources (found by its text after the last placeholder, in either language).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
for kvr in "$ROOT"/tender_ui/res/*/ZevaGaebExportUi.kvr; do
  unplaced="$(sed -n 's/^5391 = .*%s//p' "$kvr")"
  [ -n "$unplaced" ] || fail "message 5391 is missing from $kvr"
  if grep -rlF --include='*.txt' -e "$unplaced" "$WORK" > "$WORK/unplaced.lst"; then
    fail "positions were reported unplaced in $(xargs -n1 basename < "$WORK/unplaced.lst" | paste -sd' '): $(grep -rhF --include='*.txt' -e "$unplaced" "$WORK" | head -3)"
  fi
done
# The two walls 10.00 m long and 2.50 m high carry both positions in the bill itself.
[ "$(grep -c '^== catalogue positions of .*: .*Mauerwerk 24/36 25.00 m2; Sockelleiste 20.00 m ==$' "$OUT")" -eq 2 ] \
  || fail "the walls' catalogue positions are not in the bill: $(grep 'catalogue positions of' "$OUT" || echo none)"
grep -q '^== catalogue positions of Wand1_Aussenwand: .*Mauerwerk 24/36 25.00 m2; Sockelleiste 20.00 m ==$' "$OUT" \
  || fail "the catalogue positions of the south wall differ: $(grep 'catalogue positions of' "$OUT" || echo none)"
python3 - "$WORK"/c/out/Gaeb/*_btm.x81 <<'FILLINGS' || fail "the window and door sections of the plies differ"
import sys, xml.etree.ElementTree as E
def local(e): return e.tag.split("}")[-1]
found = 0
for ctgy in E.parse(sys.argv[1]).getroot().iter():
    if local(ctgy) != "BoQCtgy": continue
    label = "".join(next(x for x in ctgy if local(x) == "LblTx").itertext())
    if not label.startswith(("Fenster1", "Tür1")): continue
    lists = [x for b in ctgy if local(b) == "BoQBody" for x in b if local(x) == "Itemlist"]
    if not lists: continue
    qty = [float(next(x for x in i if local(x) == "Qty").text) for i in lists[0]]
    # Priced: area, volume = area x ply thickness; the length, thickness, height and pieces
    # describe them in the section's text.
    label = next(x for x in ctgy if local(x) == "LblTx")
    said = dict(s.text.split(": ", 1) for s in label.iter() if local(s) == "span" and ": " in (s.text or ""))
    if "Dicke" not in said: continue  # the window and door kinds' own sections
    if sorted(said) != sorted(["Mengen-IDs", "Länge", "Dicke", "Höhe", "Stückzahl"]): sys.exit(1)
    thickness = float(said["Dicke"].split()[0])
    if len(qty) != 2 or abs(qty[1] - qty[0] * thickness) > 0.002 or qty[0] <= 0: sys.exit(1)
    found += 1
sys.exit(0 if found == 7 else 1)
FILLINGS

# A bill holds as positions only what is priced, read back from both formats of both bills:
# no position in a "Summe" section (its sums stand in its text), no dimension or count beside
# an area or volume, and each sum once. The south wall's masonry, 10.00 x 2.50 = 25.00 m2,
# is one position (it used to be six: its part, its ply, the wall, the style, story and kind
# totals), beside the opening (1.20 x 1.30 = 1.56) and window (1.26 x 1.51 = 1.903) the VOB
# keeps in it; its ply and its wall state 25.000 in their texts. 397 positions of the building
# parts' bill and 108 of the rooms' bill were sums and dimensions but 90 and 34. Of those, a
# reveal or threshold of 0.000 m2 measures what the object lacks (the house's openings carry no
# reveal style) and is no position either: the 10 inner and 10 outer reveals of the walls, and
# the rooms' 13 reveals and one threshold, leave 70 and 20.
python3 - "$WORK"/c/out/Gaeb <<'PRICED' || fail "a bill holds a sum or a dimension as a position"
import os, re, sys, xml.etree.ElementTree as E
folder = sys.argv[1]
dims = {"Länge", "Breite", "Höhe", "Stückzahl", "Dicke", "Tiefe", "Stich", "Zargentiefe", "Neigung"}
def local(e): return e.tag.split("}")[-1]
for stem, count in (("house-tender_btm", 70), ("house-tender_rmm", 20)):
    root = E.parse(os.path.join(folder, stem + ".x81")).getroot()
    items = 0
    for ctgy in root.iter():
        if local(ctgy) != "BoQCtgy": continue
        spans = [s.text or "" for s in next(x for x in ctgy if local(x) == "LblTx").iter() if local(s) == "span"]
        own = [i for b in ctgy if local(b) == "BoQBody" for l in b if local(l) == "Itemlist" for i in l]
        texts = ["".join(t.itertext()) for i in own for t in i.iter() if local(t) == "TextOutlTxt"]
        items += len(own)
        if spans[0].startswith("Summe"):
            assert not own and any(re.match(r".*: -?[0-9]+\.[0-9]{3} ", l + " ") for l in spans[1:]), (stem, spans)
        if any(t not in dims for t in texts):
            assert not [t for t in texts if t in dims], (stem, spans[0], texts)
    assert items == count, (stem, items)
    p81 = open(os.path.join(folder, stem + ".p81"), encoding="cp1252").read().replace("\r", "")
    assert p81.count("#begin[Position]") == count, stem
bill = open(os.path.join(folder, "house-tender_btm.p81"), encoding="cp1252").read().replace("\r", "")
# The first wall's plies come first, then the wall itself.
masonry = bill[bill.index("[Bez]Mauerwerk"):bill.index("[Bez]Dämmung")]
whole = bill[bill.index("[Bez]Summe: Wand1_Aussenwand"):]
assert "Fläche: 25.000 m2" in whole[:whole.index("[end]")], whole[:400]
assert re.findall(r"\[Menge\]([0-9.]+)\[end\]\s*\[ME\]m2\[end\]\s*#begin\[Beschreibung\]\s*\[Kurztext\]Fläche\[end\]", masonry) == ["25.000", "1.560", "1.903"], masonry
assert "[Bez]Summe: Mauerwerk\n" in masonry and "Fläche: 25.000 m2" in masonry.split("[Bez]Summe: Mauerwerk")[1]
PRICED

# The room bills' sums add the figures they state, to the last decimal written: per quantity,
# the rooms' sums add up to their group's sum, the groups' to the bill's (the ceilings 51.569 +
# 33.787 = 85.356, where the unrounded parts gave 85.355), in both formats of both room bills.
python3 - "$WORK"/c/out/Gaeb/house-tender_rmm.x81 "$WORK"/c/out/Gaeb/house-tender_rmm_D82.x81 \
  "$WORK"/c/out/Gaeb/house-tender_rmm.p81 "$WORK"/c/out/Gaeb/house-tender_rmm_D82.p81 <<'ROOMSUMS' || fail "a room bill's sum is not the sum of the sums it adds"
import re, sys, xml.etree.ElementTree as E
from decimal import Decimal
from collections import defaultdict
bad = []
def local(e): return e.tag.split("}")[-1]
for path in sys.argv[1:]:
    # depth -> quantity -> figures of the sums at that depth
    sums = defaultdict(lambda: defaultdict(list))
    if path.endswith(".x81"):
        def walk(node, depth):
            for body in (c for c in node if local(c) == "BoQBody"):
                for c in body:
                    if local(c) != "BoQCtgy": continue
                    spans = [s.text or "" for s in c.iter() if local(s) == "span" and s in list(next(x for x in c if local(x) == "LblTx").iter())]
                    if spans and spans[0].startswith("Summe: "):
                        for line in spans[1:]:
                            m = re.match(r"(.*): (-?[0-9.]+) ", line)
                            if m: sums[depth + 1][m.group(1)].append(Decimal(m.group(2)))
                    walk(c, depth + 1)
        walk(next(n for n in E.parse(path).iter() if local(n) == "BoQ"), 0)
    else:
        text = open(path, encoding="cp1252").read().replace("\r", "")
        widths = [int(w) for w in re.findall(r"\[Laenge\](\d+)", text)[:5]]
        for oz, bez in re.findall(r"\[OZ\]([0-9A-Za-z]+)\[end\]\s*\[Bez\](Summe: [^\[]*)\[end\]", text):
            depth = next(k + 1 for k in range(5) if sum(widths[:k + 1]) == len(oz))
            for m in re.finditer(r"\n\s*([^:\n]+): (-?[0-9.]+) ", bez):
                sums[depth][m.group(1)].append(Decimal(m.group(2)))
    if len(sums[2]) == 0 or len(sums[4]) == 0: bad.append("%s: no room or bill sums (%s)" % (path, dict(sums)))
    for what in sums[2]:
        bill = sums[2][what]
        if len(bill) != 1: bad.append("%s: %d bill sums of %s" % (path, len(bill), what)); continue
        for depth in (3, 4):
            if sums[depth][what] and sum(sums[depth][what]) != bill[0]:
                bad.append("%s: the %s sums at level %d add to %s, the bill states %s" % (path, what, depth, sum(sums[depth][what]), bill[0]))
    if sums[2].get("Deckenfläche") != [Decimal("85.356")] or len(sums[4].get("Deckenfläche", [])) != 2:
        bad.append("%s: ceilings %s of %s" % (path, sums[2].get("Deckenfläche"), sums[4].get("Deckenfläche")))
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
ROOMSUMS
# A room's sum is the sum of the positions printed under it: its areas (walls, floor and
# ceiling) add the "Fläche" positions of its sub-areas, its perimeter the "Länge" positions,
# each with the sign its deduction line states (a deduction VOB keeps out adds nothing), in
# both formats of both room bills.
python3 - "$WORK"/c/out/Gaeb/house-tender_rmm.x81 "$WORK"/c/out/Gaeb/house-tender_rmm_D82.x81 \
  "$WORK"/c/out/Gaeb/house-tender_rmm.p81 "$WORK"/c/out/Gaeb/house-tender_rmm_D82.p81 <<'ROOMPOSITIONS' || fail "a room's sum is not the sum of the positions printed under it"
import re, sys, xml.etree.ElementTree as E
from decimal import Decimal
bad = []
def local(e): return e.tag.split("}")[-1]
def spans(node): return [s.text or "" for s in node.iter() if local(s) == "span"]
# The sign a position's deduction line gives it: added, deducted, or kept out by its VOB flag.
def sign(deduction):
    return {"nicht abgezogen": 1, "abgezogen": -1, "nicht abgezogen (VOB)": 0}[deduction]
def check(path, room, positions, stated):
    added = {"area": Decimal(0), "length": Decimal(0)}
    for text, qty, deduction in positions:
        if text == "Fläche": added["area"] += sign(deduction) * qty
        if text == "Länge": added["length"] += sign(deduction) * qty
    area = sum((v for k, v in stated.items() if k in ("Wandfläche", "Bodenfläche", "Deckenfläche")), Decimal(0))
    if added["area"] != area or added["length"] != stated.get("Umfangslänge", Decimal(0)):
        bad.append("%s: room %s states %s, its positions add to %s" % (path, room, stated, added))
rooms = 0
for path in sys.argv[1:]:
    if path.endswith(".x81"):
        root = next(n for n in E.parse(path).iter() if local(n) == "BoQ")
        def walk(node, depth):
            global rooms
            for body in (c for c in node if local(c) == "BoQBody"):
                for c in (c for c in body if local(c) == "BoQCtgy"):
                    if depth == 2 and not spans(next(x for x in c if local(x) == "LblTx"))[0].startswith("Summe: "):  # a room
                        total = next((t for t in c.iter() if local(t) == "BoQCtgy" and spans(next(x for x in t if local(x) == "LblTx"))[0].startswith("Summe: ")), None)
                        if total is None: bad.append("%s: a room without its sum" % path); continue
                        stated = {m.group(1): Decimal(m.group(2)) for line in spans(next(x for x in total if local(x) == "LblTx"))[1:] for m in [re.match(r"(.*): (-?[0-9.]+) ", line)] if m}
                        positions = []
                        for item in (i for i in c.iter() if local(i) == "Item"):
                            s = spans(item)
                            deduction = next((x[len("Abzug: "):] for x in s if x.startswith("Abzug: ")), "nicht abgezogen")
                            positions.append((s[-1], Decimal(next(q for q in item if local(q) == "Qty").text), deduction))
                        check(path, spans(next(x for x in c if local(x) == "LblTx"))[0], positions, stated)
                        rooms += 1
                    elif depth < 2:
                        walk(c, depth + 1)
        walk(root, 0)
    else:
        text = open(path, encoding="cp1252").read().replace("\r", "")
        widths = [int(w) for w in re.findall(r"\[Laenge\](\d+)", text)[:5]]
        room_width = sum(widths[:3])
        positions, stated = {}, {}
        for block in re.findall(r"#begin\[Position\](.*?)#end\[Position\]", text, re.S):
            oz = re.search(r"\[OZ\]([0-9A-Za-z]+)\[end\]", block).group(1)
            deduction = re.search(r"Abzug: ([^\n\[]*)", block)
            positions.setdefault(oz[:room_width], []).append((re.search(r"\[Kurztext\]([^\[]*)\[end\]", block).group(1),
                Decimal(re.search(r"\[Menge\]\s*([-0-9.]+)", block).group(1)), deduction.group(1).strip() if deduction else "nicht abgezogen"))
        for oz, bez in re.findall(r"\[OZ\]([0-9A-Za-z]+)\[end\]\s*\[Bez\](Summe: [^\[]*)\[end\]", text):
            if len(oz) != sum(widths[:4]): continue
            stated = {m.group(1).strip(): Decimal(m.group(2)) for m in re.finditer(r"\n\s*([^:\n]+): (-?[0-9.]+) ", bez)}
            check(path, oz[:room_width], positions.get(oz[:room_width], []), stated)
            rooms += 1
if rooms != 2 * len(sys.argv[1:]): bad.append("%d rooms checked in %d bills" % (rooms, len(sys.argv[1:])))
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
ROOMPOSITIONS
# Every sum of the building-part bills adds the figures printed under it, to the last decimal
# written, in both formats (gaebsums.py): a style's sum its whole objects' figures, a storey's its
# styles' sums, a kind's its storeys' sums; 3 sums for each of the 8 kinds (walls 110.000 m2 =
# 25 + 40 + 25 + 20). Each ply's and object's sum adds the positions printed above it (signed by
# their deduction lines), a whole wall its plies'. The cost estimates hold no sums.
python3 - "$WORK"/c/out/Gaeb/house-tender_btm.p81 "$WORK"/c/out/Gaeb/house-tender_btm.x81 \
  "$WORK"/c/out/Gaeb/house-tender_btm.p82 "$WORK"/c/out/Gaeb/house-tender_btm.x82 <<'BPSUMS' || fail "a building-part bill's sum is not the sum of the figures it adds"
import sys
from decimal import Decimal
from gaebsums import read_bill, faults, object_faults, stated
bad = []
for path in sys.argv[1:]:
    bill = read_bill(path)
    name = path.rsplit("/", 1)[-1]
    found, checked = faults(bill, name)
    bad += found
    want = 24 if name.endswith("81") else 0
    if checked != want: bad.append("%s: %d sums checked, not %d" % (name, checked, want))
    found, checked = object_faults(bill, name)
    bad += found
    want = 18 if name.endswith("81") else 0
    if checked != want: bad.append("%s: %d ply and object sums checked, not %d" % (name, checked, want))
    if want and stated(bill.children[0].children[-1]).get("Fläche") != Decimal("110.000"):
        bad.append("%s: the walls' sum states %s" % (name, stated(bill.children[0].children[-1])))
for b in bad[:20]: print(b)
sys.exit(1 if bad else 0)
BPSUMS
# One room, one set of figures: each room's area, perimeter and living area as the XML
# evaluation states them, equal in the exchange file, the room XML file, the living-area and
# net-floor-area workbooks and both bill formats; and every figure written to the precision
# stated for it (XML lengths, areas and volumes to the drawing's 2 decimals, workbook numbers
# to their cell pattern's decimals, bill quantities to 3).
python3 - "$WORK" <<'AGREE' || fail "the files disagree on a room's figures or hold a figure beyond its precision"
import glob, os, re, sys, zipfile, xml.etree.ElementTree as E
work = sys.argv[1]
out = os.path.join(work, "c", "out")
bad = []
def near(a, b): return abs(a - b) < 0.0005
# Per room (in drawing order) area, perimeter and living area as each file states them.
fla = E.parse(os.path.join(out, "house-areas_fla.xml")).getroot()
rooms = []
for r in fla.iter("Room"):
    t = {x.get("Type"): float(x.get("Total")) for x in r.iter("TotalArea")}
    rooms.append((float(t["Real Area"]), float(r.get("Circumference")), float(t["Living Area"])))
if len(rooms) != 2: bad.append("the XML evaluation has %d rooms" % len(rooms))
def same(what, got, index):
    want = [r[index] for r in rooms]
    if len(got) < len(want) or not all(near(g, w) for g, w in zip(got, want)):
        bad.append("%s: %s, the XML evaluation: %s" % (what, got, want))
xsa = open(os.path.join(work, "house_rmm.xsa"), encoding="utf-16", newline="").read().split("\r\n")
same("xsa floor areas", [float(l.split("\t")[5]) for l in xsa if "\tBodenflächen\t" in l], 0)
same("xsa perimeters", [float(l.split("\t")[5]) for l in xsa if "\tRaumumfang\t" in l], 1)
same("room XML perimeters", [float(c.get("Length")) for c in E.parse(os.path.join(work, "house_rmm.xml")).getroot().iter("Circumference")], 1)
def cells(dump):
    got = {}
    for line in open(dump, encoding="utf-8"):
        m = re.match(r'([^!]*)!([A-Z]+)(\d+) = (-?[0-9.]+) ', line)
        if m: got[(m.group(1), m.group(2), int(m.group(3)))] = float(m.group(4))
    return got
wofl = cells(glob.glob(os.path.join(work, "xl", "Wohnflaeche*.txt"))[0])
same("living-area form", [v for (s, c, r), v in sorted(wofl.items(), key=lambda k: k[0][2]) if c == "E" and r < 10], 2)
ngf_lines = open(glob.glob(os.path.join(work, "xl", "DIN277_NGF*.txt"))[0], encoding="utf-8").read()
ngf = cells(glob.glob(os.path.join(work, "xl", "DIN277_NGF*.txt"))[0])
room_rows = [int(m) for m in re.findall(r'^[^!\n]*2016!B(\d+) = "R1\.0\d"', ngf_lines, re.M)]
same("net floor area form", [ngf[(s, c, r)] for r0 in room_rows for (s, c, r) in ngf if c == "K" and r == r0 and "Zusammenfassung" not in s], 0)
for bill in glob.glob(os.path.join(out, "Gaeb", "*_rmm.p81")):
    text = open(bill, encoding="cp1252").read().replace("\r", "")
    items = re.findall(r'\[Menge\]([0-9.]+)\[end\](?:(?!#end\[Position\]).)*?\[Kurztext\]([^[]*)', text, re.S)
    # The rooms' floor areas and perimeters are sums: they stand in the text of the rooms' sums.
    same("GAEB 2000 floor areas", [float(q) for q in re.findall(r"Bodenfläche: ([0-9.]+) ", text)], 0)
    same("GAEB 2000 perimeters", [float(q) for q in re.findall(r"Umfangslänge: ([0-9.]+) ", text)], 1)
    if any(t in ("Bodenfläche", "Umfangslänge") for q, t in items): bad.append("%s prices a sum" % bill)
for bill in glob.glob(os.path.join(out, "Gaeb", "*_rmm.x81")):
    got = {"Bodenfläche": [], "Umfangslänge": []}
    for span in E.parse(bill).getroot().iter():
        if not span.tag.endswith("}span"): continue
        for k in got:
            m = re.match(k + r": ([0-9.]+) ", span.text or "")
            if m: got[k].append(float(m.group(1)))
    same("DA XML floor areas", got["Bodenfläche"], 0)
    same("DA XML perimeters", got["Umfangslänge"], 1)
# Every figure to its stated precision: XML attributes of lengths, areas and volumes to the
# drawing's 2 decimals (a building part's size as drawn, as its workbook cell: a 0.175 ply, a
# 0.025 layer; a computed ridge height 5.126943725 at the 2), the take-off workbooks' cells shown
# with their digits, bill quantities to 3. The area forms (xl/, areas-tabcol.xlsx) hold each value as its pattern shows it
# (checked above), so that their sums are the sums of the printed figures.
def decimals(text): return len(text.split(".")[1]) if "." in text else 0
DIMENSIONS = {"Thickness", "Width", "Height", "Depth", "Rise", "Radius", "A", "B", "C", "Elevation",
              "RidgeHeight", "Extension", "GableExtension", "RiserHeight", "TreadDepth"}
for f in glob.glob(os.path.join(out, "*.xml")) + glob.glob(os.path.join(out, "room-sheet", "*.xml")):
    for e in E.parse(f).getroot().iter():
        for k, v in e.attrib.items():
            if k in ("Angle",) or not re.fullmatch(r'-?[0-9]+\.[0-9]+', v): continue
            drawn = f.endswith("_btm.xml") and k in DIMENSIONS
            if decimals(v) > (5 if drawn else 2): bad.append("%s: %s=\"%s\"" % (os.path.basename(f), k, v))
for f in glob.glob(os.path.join(work, "house-*.xlsx")):
    z = zipfile.ZipFile(f)
    styles = E.fromstring(z.read("xl/styles.xml"))
    ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
    formats = {int(n.get("numFmtId")): n.get("formatCode") for n in styles.iterfind(".//m:numFmts/m:numFmt", ns)}
    xfs = [int(x.get("numFmtId", "0")) for x in styles.iterfind("m:cellXfs/m:xf", ns)]
    for name in z.namelist():
        if not name.startswith("xl/worksheets/sheet"): continue
        for c in E.fromstring(z.read(name)).iterfind(".//m:c", ns):
            v = c.find("m:v", ns)
            if v is None or c.get("t") not in (None, "n"): continue
            code = formats.get(xfs[int(c.get("s", "0"))], "General")
            m = re.fullmatch(r'[#0,]*0(?:[.,](0+))?', code)
            # The take-off workbooks hold a figure whole: one with at most three decimals more
            # than the drawing's two (a 0.175 ply, a volume of 4.375) is shown with all its
            # digits, a computed one (56.0145231167775) with the two of the precision.
            if m and decimals(v.text) <= 5 and decimals(v.text) > len(m.group(1) or ""):
                bad.append("%s %s!%s: %s in \"%s\"" % (os.path.basename(f), name.split("/")[-1], c.get("r"), v.text, code))
for f in glob.glob(os.path.join(out, "Gaeb", "*.p8?")):
    for q in re.findall(r'\[Menge\]([^[]*)\[end\]', open(f, encoding="cp1252").read()):
        if not re.fullmatch(r'-?[0-9]+\.[0-9]{3}', q): bad.append("%s: quantity %s" % (os.path.basename(f), q))
for f in glob.glob(os.path.join(out, "Gaeb", "*.x8?")):
    for e in E.parse(f).getroot().iter():
        if e.tag.endswith("}Qty") and not re.fullmatch(r'-?[0-9]+\.[0-9]{3}', e.text or ""):
            bad.append("%s: quantity %s" % (os.path.basename(f), e.text))
for b in bad[:30]: print(b)
sys.exit(1 if bad else 0)
AGREE

# The roof module on the sample house (plate 2.5, 30 degrees, 0.2 thick): the dormer the manager
# put on the south face lies 0.5 above the eave, where the roof's surface is at height 3.0
# (y 0.3160), 2.0 long, with its roof, three walls and window, anchored to the roof it names;
# the roof moved 1.0 east takes the dormer along and leaves the anchor's offset; a second
# process sees the same dormer and the first save's history entry, and saving again adds none.
made="$(section "a gable dormer on the sample house's south face")"
grep -qxF 'Dormer record: shape 3, first point (3.0000, 0.5000) on the roof (3.0000, 0.3160, 3.0000), second point (5.0000, 0.5000) on the roof (5.0000, 0.3160, 3.0000)' <<< "$made" \
  || fail "the dormer's base line differs: $made"
grep -qxF '  length 2.0000, width 1.1392, height 1.2000, insertion height 0.5000, direction (1.0000, 0.0000, 0.0000)' <<< "$made" \
  || fail "the dormer's sizes differ: $made"
master="$(grep -m1 -o '^  master roof h:[0-9A-F]*, elevation 2.5000, ' <<< "$made" | sed 's/^  master roof \(h:[0-9A-F]*\),.*/\1/')"
[ -n "$master" ] || fail "the master roof's elevation is not 2.5: $made"
grep -qE '^Element ids: dormer h:[0-9A-F]+, roof h:[0-9A-F]+, walls h:[0-9A-F]+ h:[0-9A-F]+ h:[0-9A-F]+, window h:[0-9A-F]+$' <<< "$made" \
  || fail "the dormer's elements differ: $made"
grep -qE "^Anchor h:[0-9A-F]+ ZevaDbAnchorDormerToRoof: master roof $master\$" <<< "$made" || fail "the dormer is not anchored to its roof: $made"
# The dormer's window stands in its front wall (the first wall), of the window defaults' size
# (1010 x 1250, rise 750), its sill the defaults' 885 as its anchor got it and the window manager
# reads it back.
front="$(sed -n 's/^Element ids: .*, walls \(h:[0-9A-F]*\) .*, window \(h:[0-9A-F]*\)$/\1 \2/p' <<< "$made")"
read -r frontWall window <<< "$front"
[ -n "$window" ] || fail "the dormer's front wall and window are not listed: $made"
grep -qxF "Window $window: window in wall $frontWall, size 1.0100 x 1.2500, rise 0.7500, sill 0.8850" <<< "$made" \
  || fail "the dormer's window size or sill differs: $made"

# The dormer's walls in the order of its wall list, front wall first, each as high as the top of
# the dormer's roof above the base line: the eaves 0.6 up, the ridge half the length (1.0) at 30
# degrees above them, the roof's 0.2 thickness measured plumb (0.6 + 0.5774 + 0.2309 = 1.4083,
# the ridge height 4.4083 less the base at 3.0).
read -r front sideA sideB < <(grep -m1 -o 'walls h:[0-9A-F]* h:[0-9A-F]* h:[0-9A-F]*' <<< "$made" | sed 's/^walls //')
walls_expected="Wall front $front: base height 1.4083
Wall side A $sideA: base height 1.4083
Wall side B $sideB: base height 1.4083"
[ "$(grep '^Wall ' <<< "$made")" = "$walls_expected" ] || fail "the dormer's walls or their base heights differ: $made"
grep -qE '^  anchor point \([^)]*\), edge direction \(1.0000, 0.0000, 0.0000\), slope direction \(0.0000, 1.0000, 0.0000\)$' <<< "$made" \
  || fail "the anchor's face axes differ: $made"
# The dormer sits at the face's anchor point plus its offset.
awk 'function v(s, k,  a) { match(s, k " \\([^)]*\\)"); split(substr(s, RSTART + length(k) + 2, RLENGTH - length(k) - 3), a, ", "); x = a[1]; y = a[2]; z = a[3] }
     /^  face / { v($0, "offset"); ox = x; oy = y; oz = z }
     /^  anchor point / { v($0, "anchor point"); ax = x; ay = y; az = z }
     END { d = (ax + ox - 3) ^ 2 + (ay + oy - 0.316) ^ 2 + (az + oz - 3) ^ 2; exit d < 1e-6 ? 0 : 1 }' <<< "$made" \
  || fail "the anchor point and offset do not give the dormer's start: $made"
offset="$(grep -m1 '^  face ' <<< "$made")"
grep -qE '^  face [0-9]+, offset \([^)]*\), roof mode 0$' <<< "$offset" || fail "the anchor's face differs: $offset"
moved="$(section "the dormer after moving the roof 1.0 east")"
dormer='^Dormer h:[0-9A-F]*: shape 3, start point (4.0000, 0.3160, 3.0000), end point (6.0000, 0.3160, 3.0000), clockwise no$'
grep -q "$dormer" <<< "$moved" || fail "the dormer did not follow the roof: $moved"
grep -qxF "  length 2.0000, width 1.1392, height 1.2000, insertion height 0.5000, master roof $master" <<< "$moved" \
  || fail "the dormer's insertion height or master roof changed with the move: $moved"
[ "$(grep -m1 '^  face ' <<< "$moved")" = "$offset" ] || fail "the roof's move changed the anchor's offset: $moved"
grep -qxF 'Roof settings history: 0 entry(ies)' <<< "$moved" || fail "the roof settings have a history before the first save"
for h in "the dormer reopened in a second process" "the dormer after saving it again"; do
  again="$(section "$h")"
  grep -q "$dormer" <<< "$again" || fail "$h: the dormer differs: $again"
  [ "$(grep -m1 '^  face ' <<< "$again")" = "$offset" ] || fail "$h: the anchor's offset differs: $again"
  [ "$(grep -A1 '^Roof settings history: ' <<< "$again" | paste -sd'|' -)" = "Roof settings history: 1 entry(ies)|  2020 22 0 101 00 VTRN" ] \
    || fail "$h: the roof settings' history is not the first save's entry: $again"
done

# The roof service on the house with the dormer: the roof lists the dormer (the roof module's
# own dormer, found through the service) and the roof window, and the dormer cuts one body out of
# it, the same after reopening; the reopened house's roof record has the opening taken off its
# volume.
service="$(section "the house roof through the roof service")"
grep -qE "^Roof $master: dormers h:[0-9A-F]+ \(1\), roof windows " <<< "$service" || fail "the roof service lists no dormer: $service"
grep -qE "^Roof $master: dormers .*, roof windows h:[0-9A-F]+ \(1, status 0\)$" <<< "$service" \
  || fail "the roof service lists no roof window: $service"
[ "$(grep -m1 "^Roof $master: " <<< "$(section "the reopened house roof through the roof service")")" = \
  "$(grep -m1 "^Roof $master: " <<< "$service")" ] || fail "the roof service lists other elements after reopening"
grep -qxF '  dormer bodies: 1 (cut)' <<< "$service" || fail "the dormer cuts no body out of the roof: $service"
body="$(grep -m1 '^  body 0: ' <<< "$service")"
grep -qE '^  body 0: volume [1-9][0-9.]*, extents .* interrupts eave no$' <<< "$body" || fail "the dormer body differs: $body"
[ "$(grep -m1 '^  body 0: ' <<< "$(section "the reopened house roof through the roof service")")" = "$body" ] \
  || fail "the dormer body differs after reopening"
records="$(section "quantity records of the reopened house with the dormer")"
roofvolume="$(grep -A20 "^Roof $master\$" <<< "$records" | grep -m1 '^  volume ' | sed 's/^  volume //')"
whole="$(grep -m1 -o 'house roof volume [0-9.]*' "$OUT" | sed 's/house roof volume //')"
[ -n "$roofvolume" ] && [ -n "$whole" ] && awk -v a="$roofvolume" -v b="$whole" 'BEGIN { exit !(a > 0 && a < b - 0.1) }' \
  || fail "the reopened roof's volume $roofvolume is not the roof's $whole less the dormer's opening"

# The roof window 0.78 x 1.40 on the north face of the moved house roof (30 degrees, 0.2 thick),
# centred at x 6.0, its parapet 1.0 above the eave (2.5): it sits where the roof's top is at 3.5;
# its host window stands 0.1 (the frame depth) into the roof and 0.39 to its left edge (x runs
# westwards on the north face); it cuts 0.78 x 1.40 x 0.2 out of the roof, seen from above
# 0.78 x 1.40 x cos 30; the second process reads the same; the plan preview is a 320 x 260 picture.
rw="$(section "a roof window on the north face")"
for line in '  location (6.0000, 6.8179, 3.5000)' \
            '  coordinate system origin (6.3900, 6.8679, 3.5866), x (-1.0000, 0.0000, 0.0000), z (0.0000, -0.8660, 0.5000)' \
            '  cut volume 0.2184 (status 0), plan outline area 0.9457'; do
  grep -qxF "$line" <<< "$rw" || fail "the roof window differs ($line): $rw"
done
grep -qE "^Roof window h:[0-9A-F]+: 0\.78 x 1\.40, master roof $master\$" <<< "$rw" || fail "the roof window's roof differs: $rw"
[ "$(section "the roof window reopened in a second process" | grep -v '^Command\|^Roof windows: \|^Saved ')" = "$(grep -v '^Command\|^Saved ' <<< "$rw")" ] \
  || fail "the reopened roof window differs: $(section "the roof window reopened in a second process")"
grep -qxF 'Written: C:\out\house-roof-preview.bmp' <<< "$(section "the plan preview of the house with the dormer")" \
  || fail "the roof preview was not written"
[ "$(stat -c %s "$WORK/c/out/house-roof-preview.bmp")" -eq $((14 + 44 + 320 * 260 * 4)) ] \
  || fail "out/house-roof-preview.bmp is not a 320 x 260 bitmap"
# The copy in out/ is the picture written: dark lines on a light ground (most pixels light,
# some dark, hardly any between).
cmp -s "$WORK/c/out/house-roof-preview.bmp" "$WORK/house-roof-preview.bmp" || fail "out/house-roof-preview.bmp was not copied into out/"
python3 - "$WORK/house-roof-preview.bmp" <<'PIXELS' || fail "out/house-roof-preview.bmp is not dark lines on a light ground"
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert bits == 32, bits
light = dark = 0
for i in range(offset, offset + abs(width * height) * 4, 4):
    b, g, r = data[i], data[i + 1], data[i + 2]
    luma = (299 * r + 587 * g + 114 * b) // 1000
    light += luma >= 200
    dark += luma < 128
total = abs(width * height)
sys.exit(0 if light > total // 2 and dark > 0 else 1)
PIXELS
# The roof window shows in the roof preview, as it is seen from above: the outline of its 0.78 x
# 1.40 opening in the 30-degree north face, its width along x from the origin 6.39 to 5.61 (its
# x axis is (-1, 0, 0)), its height across the slope 1.40 cos 30 = 1.2124 deep. The picture fits
# walls and roof (moved 1.0 east): x -0.15 ... 11.15, y -0.15 ... 8.15, 11.30 x 8.30 m in
# 320 x 260 less 5 pixels of margin, s = min(310 / 11.30, 250 / 8.30) = 27.434 px/m about
# (5.5, 4.0): column = 160 + s (x - 5.5), so the sides at 163.02 and 184.42, and the north and
# south edges 1.2124 s = 33.26 rows apart, the only lines across column 168 (x 5.80) between the
# ridge (row 130) and the north eave (row 16) that run across the window's width (the roof's hatch
# lines cross the column too, but slanted: none is dark at both columns 166 and 181 on one row).
python3 - "$WORK/house-roof-preview.bmp" "$(dirname "$0")" <<'PIXELS' || fail "out/house-roof-preview.bmp does not show the roof window"
import sys
sys.path.insert(0, sys.argv[2])
import bmp_pixels
width, height, pixel = bmp_pixels.reader(sys.argv[1])
dark = lambda c, r: sum(pixel(c, r)) < 3 * 128
across = [r for r in range(30, 120) if dark(166, r) and dark(181, r)]
assert len(across) == 2 and 32 <= across[1] - across[0] <= 34, across
middle = (across[0] + across[1]) // 2
sides = [c for c in range(150, 200) if dark(c, middle) and c not in range(170, 177)]  # the inner wall at x 6
assert len(sides) == 2 and abs(sides[0] - 163.02) <= 1 and abs(sides[1] - 184.42) <= 1, (middle, sides)
PIXELS

# The sample house's whole plan as the 1:50 plan set draws it, out/house-plan-1-50.bmp, named by
# the main job. Its 13 objects span x -0.15 (the walls' and the roof's west edge) to 16.2 (the
# curtain wall's end) and y -0.15 to 8.15: 16.35 x 8.30 m in 400 x 300 pixels with 5 free on each
# side, min(390 / 16.35, 290 / 8.30) = 23.853 pixels a metre about the middle (8.025, 4.0), so a
# point (x, y) lies at column 200 + 23.853 (x - 8.025) and row (from the bottom) 150 + 23.853
# (y - 4.0), to a pixel.
grep -qxF '== 1:50 plan picture: Plan picture: 13 object(s) in 400 x 300 pixels; out/house-plan-1-50.bmp ==' "$OUT" \
  || fail "the main job does not name the 1:50 plan picture: $(grep -m1 '^== 1:50 plan' "$OUT")"
cmp -s "$WORK/c/out/house-plan-1-50.bmp" "$WORK/house-plan-1-50.bmp" || fail "out/house-plan-1-50.bmp was not copied into out/"
python3 - "$WORK/house-plan-1-50.bmp" <<'PIXELS' || fail "out/house-plan-1-50.bmp does not show the 1:50 plan"
import math, struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert (width, height, bits) == (400, 300, 32), (width, height, bits)
drawn = lambda x, y: data[offset + (y * width + x) * 4: offset + (y * width + x) * 4 + 3] != b"\xff\xff\xff"
at = lambda x, y: (round(200 + 23.853 * (x - 8.025)), round(150 + 23.853 * (y - 4.0)))
near = lambda p: any(drawn(p[0] + dx, p[1] + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
problems = []
# The door in the inner wall (6,0)-(6,8) at 3.0, 1.01 wide, frames 0.05: its leaf of 1.01 - 2 x
# 0.05 = 0.91 hinges at (5.95, 3.05) and swings west; the arc's middle, at 45 degrees, is (5.95 -
# 0.91 sin 45, 3.05 + 0.91 cos 45) = (5.3065, 3.6935): column 135, row 143.
if not near(at(5.3065, 3.6935)):
    problems.append("no door swing at %s" % (at(5.3065, 3.6935),))
# The roof's German representation cuts at 3.00 above the slab's top (0.00): the 30 degree faces
# rise from the eaves' plate at 2.50 and reach the cut 0.50 / tan 30 = 0.866 inside the eaves, at
# -0.15 + 0.866 = 0.716 on the south. The strip between is hatched (ANSI31 at scale 0.05, lines
# 3.175 x 0.05 = 0.159 m = 3.8 pixels apart): each row of the 7 x 5 pixels about (3.0, 0.433),
# halfway between the wall's inner face (0.15) and the cut, holds a hatch line; about (3.0, 2.0),
# above the cut and away from every line, nothing is drawn.
cx, cy = at(3.0, 0.433)
if not all(any(drawn(cx + dx, cy + dy) for dx in range(-3, 4)) for dy in range(-2, 3)):
    problems.append("the south strip below the cut is not hatched about %s" % ((cx, cy),))
if near(at(3.0, 2.0)):
    problems.append("the roof above the cut is hatched at %s" % (at(3.0, 2.0),))
# Above the cut the faces' lines are drawn in the representation's lines above the cut, dotted
# ("PUNKT": a dot, then 6.35 free) at that component's scale 1.5 and the drawing's 0.05 (set by
# main-job-plan-picture.kvs for 1:50 in metres): a dot every 6.35 x 0.05 x 1.5 = 0.47625 m, 11.36
# pixels. Each line is drawn once, by the first face that has it (the south face first), along
# that face's outline counter-clockwise, its pattern beginning with a dot at the line's start and
# kept where the region above the cut clips it: the ridge from (6, 4) to (4, 4), dots at 6 -
# 0.47625 k (k = 0 ... 4); the south-east hip on x + y = 10 from its eave corner (10.15, -0.15) to
# the ridge's end, dots 0.47625 k from the corner, read above the cut (0.716 inside the eaves)
# over the east room, x 6.35 to 9.3 and y 0.7 to 3.65, and 0.15 m off the roof's hatch line x - y =
# 4.490128: a dot (or a neighbour) at each, nothing about the middle between two.
period = 6.35 * 0.05 * 1.5
hatch_gap = lambda x, y: abs((x - y) / 4.490128 - round((x - y) / 4.490128)) * 3.175
for name, a, b, inside in (("the ridge", (6.0, 4.0), (4.0, 4.0), lambda x, y: True),
                           ("the south-east hip", (10.15, -0.15), (6.0, 4.0),
                            lambda x, y: 6.35 <= x <= 9.3 and 0.7 <= y <= 3.65 and hatch_gap(x, y) >= 0.15)):
    length = math.dist(a, b)
    point = lambda d: (a[0] + (b[0] - a[0]) * d / length, a[1] + (b[1] - a[1]) * d / length)
    read = [k * period for k in range(int(length / period + 1e-9) + 1) if inside(*point(k * period))]
    if len(read) < 4:
        problems.append("%s: %d dots to read" % (name, len(read)))
    problems += ["%s: no dot %.5f along it at %s" % (name, d, at(*point(d))) for d in read if not near(at(*point(d)))]
    problems += ["%s: drawn between its dots at %s" % (name, at(*point(d + period / 2))) for d in read
                 if d + period <= length and inside(*point(d + period / 2)) and near(at(*point(d + period / 2)))]
print("; ".join(problems))
sys.exit(1 if problems else 0)
PIXELS

# The door's element sketch: a 128 x 128 picture of the door drawn dark on white paper, whatever
# the host's (black) model background: white corners, most pixels light, the door's dark lines
# over more than a quarter of its height. It is the door's elevation: the sample house's door,
# 1.01 x 2.01 with the built-in frame (0.05 wide, 0.10 deep, leaf 0.05 wide), fills a square of
# the side of its box diagonal, w = sqrt(1.01^2 + 0.10^2 + 2.01^2) = 2.2517, s = 128 / w =
# 56.85 px per m, around its centre at 64. Across row 64: the frame's outer edges at 64 -+ 0.505 s
# = 35.3 / 92.7, its inner edges at 64 -+ 0.455 s = 38.1 / 89.9, the leaf's inner edges at
# 64 -+ 0.405 s = 41.0 / 87.0; up column 64: 64 -+ 1.005 s = 6.9 / 121.1, 64 -+ 0.955 s = 9.7 /
# 118.3, 64 -+ 0.905 s = 12.6 / 115.4. Inside the leaf (the glass's place) the paper stays white;
# a door drawn edge on, a bar 0.10 deep, has one run across instead of six.
[ -s "$WORK/door-sketch.bmp" ] || fail "the door sketch was not written: $(grep -m1 '^== door sketch' "$OUT")"
python3 - "$WORK/door-sketch.bmp" "$(dirname "$0")" <<'PIXELS' || fail "out/door-sketch.bmp is not the door's elevation in dark lines on white"
import sys
sys.path.insert(0, sys.argv[2])
import bmp_pixels
width, height, pixel = bmp_pixels.reader(sys.argv[1])
luma = lambda x, y: bmp_pixels.luma(pixel(x, y))
assert all(luma(x, y) == 255 for x, y in ((0, 0), (127, 0), (0, 127), (127, 127))), "corners"
light = sum(luma(x, y) >= 200 for y in range(128) for x in range(128))
rows = [y for y in range(128) if any(luma(x, y) < 80 for x in range(128))]
if not (light > 128 * 128 // 2 and rows and rows[-1] - rows[0] > 32):
    sys.exit(1)
problems = bmp_pixels.elevation_problems(sys.argv[1], (35.3, 38.1, 41.0, 87.0, 89.9, 92.7),
                                         (6.9, 9.7, 12.6, 115.4, 118.3, 121.1),
                                         (range(44, 85), range(16, 113)), "leaf")
print("; ".join(problems), file=sys.stderr)
sys.exit(1 if problems else 0)
PIXELS

# The composite roof on the sample house: a shed porch roof (plate 2.2, 15 degrees) over the
# moved house roof's south eave, joined with it into a composite roof at the house roof's centre
# and eave (6.0, 4.0, 2.5), valid and marked as a composite roof, the house roof losing what lies
# under the porch; converted back into one roof slab per roof face, each 0.2 thick, the porch's
# at 15 degrees 0.3 below the eave ("OVERHANG"), the house's at 30 degrees at the eave, the slabs
# together as large as the composite roof.
joined="$(section "a porch roof joined with the house roof and converted back")"
grep -qE '^Composite roof h:[0-9A-F]+ of h:[0-9A-F]+ and h:[0-9A-F]+: status 0, location \(6\.0000, 4\.0000, 2\.5000\), volume [0-9.]+, mark \[70:1, 70:0, 70:19, 290:false, 40:0\.0\]$' <<< "$joined" \
  || fail "the composite roof differs: $joined"
grep -qxF 'Converted into roof slabs: status 0' <<< "$joined" || fail "the conversion failed: $joined"
grep -qxF 'Roof slabs made: 5' <<< "$joined" || fail "not one slab per roof face: $joined"
[ "$(grep -c '^  slab h:[0-9A-F]*: thickness 0.2000, slope 30.00 degrees, OVERHANG 0.0000, volume ' <<< "$joined")" = 4 ] \
  || fail "the house roof's slabs differ: $joined"
[ "$(grep -c '^  slab h:[0-9A-F]*: thickness 0.2000, slope 15.00 degrees, OVERHANG 0.3000, volume ' <<< "$joined")" = 1 ] \
  || fail "the porch's slab differs: $joined"
awk '/^Composite roof / { match($0, /volume [0-9.]+/); c = substr($0, RSTART + 7, RLENGTH - 7) }
     /^  house roof volume / { h = $4 + 0; p = $8 + 0 }
     /^  slab / { match($0, /volume [0-9.]+/); s += substr($0, RSTART + 7, RLENGTH - 7) }
     END { exit (c < h + p - 1e-3 && c > h && (s - c) ^ 2 < 1e-6) ? 0 : 1 }' <<< "$joined" \
  || fail "the composite roof's or its slabs' volumes do not add up: $joined"
grep -qE '^  together the slabs hold ([0-9.]+), the composite roof \1$' <<< "$joined" \
  || fail "the conversion's printed sum differs from the composite roof's volume: $joined"

# The reopened house roof's take-off (hip roof over -0.15..10.15 x -0.15..8.15, plate 2.5, 30
# degrees, t = 0.2): every face measures plan / cos 30 on top and underside, together
# 85.49 / 0.866025 = 98.715349, volume 19.743070. The roof window 0.78 x 1.40 in the north face
# takes 1.092 off each face and 0.2184 off the volume. The dormer's opening (the roof service's
# body: plan x 4.05..5.95 in the drawing, 1.9 wide, from the front y_f = 0.366025 back; its roof's
# underside at 4.177350 over the middle falling at 30 degrees to 4.177350 - 0.95 tan 30 = 3.628868
# over the sides) reaches back on a roof plane z = b + (y + 0.15) tan 30 to
# y(z) = (z - b) / tan 30 - 0.15: on the top (b = 2.730940) 1.405256 at the sides and 2.355256 in
# the middle, on the underside (b = 2.5) 1.805256 and 2.755256. Plan areas
# 1.9 (y_side - y_f) + 0.95 (y_middle - y_side): top 2.877039, underside 3.637039; over cos 30
# 3.322117 and 4.199690; the hole within the roof t (3.322117 + 4.199690) / 2 = 0.752181.
# Exterior 98.715349 - 3.322117 - 1.092 = 94.301232, interior 98.715349 - 4.199690 - 1.092 =
# 93.423659, volume 19.743070 - 0.752181 - 0.2184 = 18.772489.
grep -qxF '== roof take-off with the dormer and the roof window: interiorArea 93.424 exteriorArea 94.301 volume 18.772 ==' "$OUT" \
  || fail "the roof take-off differs: $(grep '^== roof take-off' "$OUT")"

# The window module on the sample house (metres): the standard parametric style (a door and a
# window 1.1 wide on a parapet of 0.75, and an empty slot) and "Tuer_Fenster" (a door 1.0 and a
# window 1.2 on a parapet of 0.8, custom grid) are parametric, read back with their slots, and
# have an outline 2.2 wide and 2.01 high; the new window assembly took Tuer_Fenster's size; a
# second process reads the same and the window settings carry the first save's build.
expected_styles="Style Standard_Parametrisch: parametric yes, read ok
  type parametric, grid custom, height 2.0100, width 2.2000
  infill 0: door, width 1.1000, height 2.0100, parapet 0.0000, slot 0
  infill 1: window, width 1.1000, height 1.2600, parapet 0.7500, slot 1
  infill 2: empty, width 1.1000, height 1.2600, parapet 0.7500, slot 2
  outline (-0.0600, -0.0600) to (2.1400, 1.9500), 2.2000 x 2.0100
Style Tuer_Fenster: parametric yes, read ok
  type parametric, grid custom, height 2.0100, width 2.2000
  infill 0: door, width 1.0000, height 2.0100, parapet 0.0000, slot 0
  infill 1: window, width 1.2000, height 1.2100, parapet 0.8000, slot 1
  infill 2: empty, width 1.1000, height 1.2600, parapet 0.7500, slot 2
  outline (-0.0600, -0.0600) to (2.1400, 1.9500), 2.2000 x 2.0100
Window assembly 0: style Tuer_Fenster, width 2.2000, height 2.0100"
written="$(section "parametric window-assembly styles written into the sample house")"
for line in "Standard parametric style: ok" "Tuer_Fenster written: ok" "New window assembly styled: ok" \
            "Window settings: version 101, projection number 1, history 0 entry(ies)"; do
  grep -qxF "$line" <<< "$written" || fail "the window step lacks '$line': $written"
done
[ "$(grep -E '^(Style|  type|  infill|  outline|Window assembly)' <<< "$written")" = "$expected_styles" ] \
  || fail "the parametric styles written differ: $written"
reopened="$(section "the parametric window-assembly styles reopened in a second process")"
[ "$(grep -E '^(Style|  type|  infill|  outline|Window assembly)' <<< "$reopened")" = "$expected_styles" ] \
  || fail "the parametric styles read by the second process differ: $reopened"
[ "$(grep -A1 '^Window settings: ' <<< "$reopened" | paste -sd'|' -)" = "Window settings: version 101, projection number 1, history 1 entry(ies)|  2020 22 0 101 00 VTRN" ] \
  || fail "the window settings after reopening differ: $reopened"

# The priorities module on the sample house (metres; the house's sets of the three views with
# their scale sets 1:100 to 1:500): the 1:50 configuration with cut plane 1.4 and limits 3.0 and
# 0.0, its default set, the plan set for the top view and the side-view set for the four side
# views, the three 1:50 sets with their descriptions, and 64 scale copies (6 model and 10 plan
# representations for 4 scales; the side-view sets reuse the model copies). A second process
# finds the same and the history of the first save; the earlier product's sets take this
# system's names, as does its layer key style of 2010 (with this release's year). Its drawing
# carries settings of format 46, so its texture files listed under the material library's old
# names get "-" for "&" in the file name (not in the folder), in the case they had; the specular
# map is left alone, and the two materials filed the earlier product's way are corrected too.
expected_priorities='Demand load: ZevaPrioritiesDb, reasons 9
Configuration "TRELVO DIN 1-50": "Darstellung nach DIN 1356", cut plane 1.4, limits 3.0 and 0.0, default set "Modell 1-50"
  view 0: "Grundriss 1-50"
  view 2: "Ansicht 1-50"
  view 3: "Ansicht 1-50"
  view 4: "Ansicht 1-50"
  view 5: "Ansicht 1-50"
Display set "Modell 1-50": "Modell nach DIN 1356"
Display set "Grundriss 1-50": "Grundriss nach DIN 1356"
Display set "Ansicht 1-50": "Ansicht nach DIN 1356"
Scale copies: 64'
first="$(section "the priorities display system of the sample house" | grep -v '^Command: ')"
[ "$(head -11 <<< "$first")" = "$expected_priorities" ] || fail "the priorities display system differs: $first"
grep -qxF 'Priorities settings history: 0 entry(ies)' <<< "$first" || fail "the priorities settings have a history before saving: $first"
reopened="$(section "the priorities display system reopened in a second process" | grep -v '^Command: ')"
[ "$(head -11 <<< "$reopened")" = "$expected_priorities" ] || fail "the reopened priorities display system differs: $reopened"
[ "$(grep -A1 '^Priorities settings history: ' <<< "$reopened" | paste -sd'|' -)" = "Priorities settings history: 1 entry(ies)|  2020 22 0 101 00 VTRN" ] \
  || fail "the priorities settings' history is not the first save's entry: $reopened"
converted="$(section "the drawing of the earlier product converted")"
grep -q '"TRELVO MODELL", "TRELVO PLAN"$' <<< "$converted" || fail "the earlier product's sets kept their names: $converted"
grep -q '_QZV' <<< "$converted" && fail "a set of the earlier product is left: $converted"
grep -q '"TRELVO DIN 1-50"' <<< "$converted" || fail "the earlier drawing got no 1:50 configuration: $converted"
grep -qxF 'QEL_LAYERKEY_STYLES: "TRELVODIN2020"' <<< "$converted" || fail "the earlier layer key style kept its name: $converted"
grep -qxF "Earlier product's settings filed: version 46" "$OUT" || fail "the earlier product's settings were not filed"
expected_textures='Material Holz, diffuse: C:\Textures\doors - windows.wood doors.ash.jpg
Material Holz, bump: C:\Textures\DOORS - WINDOWS.WOOD DOORS.ASH.JPG
Material Pflaster, diffuse: C:\Bau & Co\sitework.paving - surfacing.cobble stone.1.jpg
Material Pflaster, specular: C:\Textures\sitework.paving & surfacing.asphalt.jpg
Earlier render material: Marmor | C:\Textures\masonry.stone.marble.square.stacked.polished.white - green.jpg
Earlier render material: Fliese | C:\Textures\finishes.tiling.ceramic.mosaic.floral.rose - green.jpg'
[ "$(grep -E '^(Material |Earlier render material: )' <<< "$converted")" = "$expected_textures" ] \
  || fail "the earlier drawing's texture files differ: $converted"

# The dormer roofs of four shapes on the sample house's south face (2.0 long from x 4.0, the
# base 0.25 above the eave, 45 degrees, the front 1.2 above the base, 0.1 thick; the round one's
# arch of 30 facets a hair off the middle): each roof is a mass element placed at its body's
# centre, with the body's extents and volume.
shapes="$(section "dormer roofs of four shapes on the south face")"
expected_shapes="Dormer roof, gable:
  location (5.0000, 1.9107, 4.5207), extents (3.9293, -0.1170, 3.9500) to (6.0707, 3.9385, 5.0914), volume 0.8895
Dormer roof, hip:
  location (5.0000, 1.0960, 3.6207), extents (3.9293, -0.1877, 3.0500) to (6.0707, 2.3796, 4.1914), volume 0.2944
Dormer roof, round:
  location (4.9990, 1.0084, 3.3998), extents (3.8833, -0.1170, 2.7500) to (6.1147, 2.1338, 4.0495), volume 0.5050
Dormer roof, shed:
  location (5.0000, 1.6108, 4.3533), extents (4.0000, -0.1369, 3.9500) to (6.0000, 3.3584, 4.7565), volume 0.6835"
[ "$(grep -E '^(Dormer roof, |  location )' <<< "$shapes")" = "$expected_shapes" ] \
  || fail "the dormer roofs of the four shapes differ: $shapes"
# The round dormer's front wall reaches up into its arch: the arch, wider than a half circle
# (radius 1.0167, its centre 0.1833 above the base), over the wall from x 4.0 to 6.0.
grep -qxF '  front wall face up to the arch: area 1.9828' <<< "$shapes" \
  || fail "the round dormer's front wall face differs: $shapes"

# The structural-member styles of the sample house (metres): five parametric styles written with
# their standard values, none left plain, the console's preview drawn without leaving its
# temporary style, and the console copied into a new drawing; a second process reads each style
# back with its member type, components (offsets from the start "s" or the end "e") and node
# shapes, and the copy as a console.
members="$(section "structural-member styles written into the sample house")"
for line in "Style Kapitell written: yes" "Style Konsole written: yes" "Style Vieleck5 written: yes" \
            "Style Y_Stuetze written: yes" "Style Rechteck written: yes" "Plain styles converted: ok" \
            "Preview style left: no" "Konsole copied into a new drawing: ok" "Copy saved: ok"; do
  grep -qxF "$line" <<< "$members" || fail "the member style step lacks '$line': $members"
done
grep -qF 'written C:\out\member-preview.bmp (200 x 200)' <<< "$members" || fail "the member preview was not written: $members"
grep -qF 'Preview of Konsole: drawn yes' <<< "$members" || fail "the console's preview drew nothing (no body): $members"
expected_members="Style Kapitell: member type 0 (capitel), 4 component(s)
  0: 0.0000 s -> 0.2500 e, Kapitell_0 -> Kapitell_0
  1: 0.2500 e -> 0.1667 e, Kapitell_1 -> Kapitell_2
  2: 0.1667 e -> 0.0833 e, Kapitell_2 -> Kapitell_3
  3: 0.0833 e -> 0.0000 e, Kapitell_3 -> Kapitell_4
Style Konsole: member type 1 (console), 7 component(s)
  0: 0.0000 s -> 0.5000 s, Konsole_0 -> Konsole_0
  1: 0.5000 s -> 0.7500 s, Konsole_1 -> Konsole_2
  2: 0.7500 s -> 1.0000 s, Konsole_2 -> Konsole_2
  3: 1.0000 s -> 0.8000 e, Konsole_0 -> Konsole_0
  4: 0.8000 e -> 0.6000 e, Konsole_3 -> Konsole_4
  5: 0.6000 e -> 0.3000 e, Konsole_4 -> Konsole_4
  6: 0.3000 e -> 0.0000 e, Konsole_0 -> Konsole_0
Style Vieleck5: member type 2 (polygonal), 1 component(s)
  0: 0.0000 s -> 0.0000 e, Vieleck5_0 -> Vieleck5_0
Style Y_Stuetze: member type 3 (Y), 4 component(s)
  0: 0.0000 s -> 2.2500 e, Y_Stuetze_0 -> Y_Stuetze_0
  1: 2.2500 e -> 2.0500 e, Y_Stuetze_1 -> Y_Stuetze_2
  2: 2.0500 e -> 0.0000 e, Y_Stuetze_3 -> Y_Stuetze_4
  3: 2.0500 e -> 0.0000 e, Y_Stuetze_5 -> Y_Stuetze_6
Style Rechteck: member type 4 (regular), 1 component(s)
  0: 0.0000 s -> 0.0000 e, Rechteck -> Rechteck
Copy of Konsole: member type 1 (console), 7 component(s)"
reread="$(section "the structural-member styles reopened in a second process")"
[ "$(grep -E '^(Style |  [0-9]+: |Copy of )' <<< "$reread")" = "$expected_members" ] \
  || fail "the member styles read by the second process differ: $reread"

# The display priorities of the sample house: the wall style's default 500, the slab 80, the
# roof 50 with its umbrella and the mass element, whose missing style reads 0; the south wall is
# cut by the slab and the roof (through its lifted body); with the wall style at 60 the five
# walls cut the slab; the roof's nearest slab top is the slab's top at 0.0. A second process
# reads the 60 filed on the style, so the slab no longer cuts the south wall.
cut="$(section "the priorities of the sample house" | grep -E '^(Priority|Cutters|Wall style|Slab top) ')"
expected_cut='Priority of the wall: 500, umbrella off
Priority of the slab: 80, umbrella off
Priority of the roof: 50, umbrella on
Priority of the mass element: 0, umbrella off
Cutters of the south wall: QelDbSlab QelDbRoof (umbrella)
Wall style set to 60: status 0
Cutters of the slab: QelDbWall QelDbWall QelDbWall QelDbWall QelDbWall
Slab top under the roof: 0.00'
[ "$cut" = "$expected_cut" ] || fail "the priorities of the sample house differ: $cut"
recut="$(section "the priorities of the sample house reopened" | grep -E '^(Priority|Cutters|Wall style|Slab top) ')"
[ "$(sed -n 1p <<< "$recut")" = "Priority of the wall: 60, umbrella off" ] || fail "the wall style's priority was not kept: $recut"
[ "$(sed -n 5p <<< "$recut")" = "Cutters of the south wall: QelDbRoof (umbrella)" ] || fail "the reopened south wall's cutters differ: $recut"
# The German roof record: written on the roof with cut height 1.0 and the drawing defaults (walls
# above dotted at 0.5, the roof hatch solid), read back at once and, from the saved drawing, by the
# second process, which writes nothing.
roofrep="$(section "the German roof record of the sample house" | grep -E '^German record ')"
expected_roofrep='German record written on the roof: status 0
German record of the roof: status 0, 52 items, cut height 1.00, elevation from slab off, walls above linetype scale 0.50, roof hatch SOLID'
[ "$roofrep" = "$expected_roofrep" ] || fail "the German roof record differs: $roofrep"
reroofrep="$(section "the German roof record of the sample house reopened" | grep -E '^German record ')"
[ "$reroofrep" = "$(sed -n 2p <<< "$expected_roofrep")" ] || fail "the German roof record read back from the drawing differs: $reroofrep"

# The German roof plan of the sample house (cut height 1.0): the hip roof's four face rings, the
# contour drawn and the roof hatched as a whole; each wall split under the roof (the inner wall
# partly under no roof hatch); the windows and the door, whose plans reach beyond the roof's
# regions, each with one region outside them.
roofplan="$(section "the German roof plan of the sample house" | grep -E '^(Roof plan:|Wall |Window |Door )')"
expected_roofplan='Roof plan: 4 face rings, 4 contour lines, 1 hatches 0.0
Wall 1: status 0, normal 1, below 1, above 0, uncovered 0
Wall 2: status 0, normal 1, below 1, above 0, uncovered 0
Wall 3: status 0, normal 1, below 1, above 0, uncovered 0
Wall 4: status 0, normal 1, below 1, above 0, uncovered 0
Wall 5: status 0, normal 0, below 2, above 0, uncovered 1
Window 1: 1 boundaries outside the roof
Window 2: 1 boundaries outside the roof
Door 1: 1 boundaries outside the roof'
[ "$roofplan" = "$expected_roofplan" ] || fail "the German roof plan of the sample house differs: $roofplan"

# The window plug-in on the house copy: both windows carry the reveal set in its dialog (quoin 1,
# bevel 1 on all sides, the stored dimensions in metres), the muntin block made from two lines
# hangs on the north window only, and no projection polyline is left.
muntins="$(section "the muntins made from them")"
[ "$(grep -c '^Window [0-9A-F]*: reveal quoin 1 bevel 1 finish 0 sides 2, B 0.0650, C 0.1150, D 0.0650; custom blocks ' <<< "$muntins")" -eq 2 ] \
  || fail "the windows' reveals differ: $muntins"
[ "$(grep -c 'custom blocks 1$' <<< "$muntins")" -eq 1 ] && [ "$(grep -c 'custom blocks 0$' <<< "$muntins")" -eq 1 ] \
  || fail "the muntin block is not on exactly one window: $muntins"
grep -qxF 'Window projection polylines: 0' <<< "$muntins" || fail "the window projection was left: $muntins"

# The member-style command on the house copy: the priority typed into the sheet is asked about
# once when OK leaves the page; the sheet accepted on the drawing's standard member style leaves it as the last column style and as the first of the nine recently used styles (the
# other eight empty), and the written drawing holds that style read back from its file.
asked="$(section "a column style edited in the member-style sheet")"
[ "$(grep -c '^\[message box\] ' <<< "$asked")" -eq 1 ] || fail "the changed priority was not asked about once at OK: $asked"
members="$(section "the last column style and the recently used member styles")"
grep -qxF '  Style = "Standard"' <<< "$members" || fail "the last column style differs: $members"
grep -qxF '  Entry0 = "Standard"' <<< "$members" || fail "the first recently used style differs: $members"
[ "$(grep -c '^  Entry[1-8] = ""$' <<< "$members")" -eq 8 ] || fail "the other recently used styles are not empty: $members"
memberdump="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-window-ui.dwg")" || fail "the window plug-in's drawing does not read"
styles_dict="$(grep -B1 -A1 '^object [0-9A-F]* KvDbDictionary' <<< "$memberdump" | grep -o 's:"QEL_STRUCTURALMEMBER_STYLES" ho:[0-9A-F]*' | head -1 | sed 's/.*ho://')"
[ -n "$styles_dict" ] || fail "the written drawing has no member-style dictionary"
grep -A1 "^object $styles_dict KvDbDictionary" <<< "$memberdump" | grep -q 's:"Standard" ho:' \
  || fail "the written drawing's member styles lack the standard style"
[ "$(grep -c '^object [0-9A-F]* QelsDbMemberStyle ' <<< "$memberdump")" -eq 1 ] || fail "not one member style in the written drawing"
# The priority typed into the member-style sheet is the one the style keeps; the house copy's
# window assembly picked in the parametric assembly command and taken back is as it was (no
# style, its own size), and picked again it takes the standard parametric style and its size.
priority="$(section "the stored member-style priority")"
grep -qxF 'Member style Standard: priority 150' <<< "$priority" || fail "the member style does not keep the typed priority: $priority"
undone="$(section "the window assembly picked and the pick taken back")"
grep -qE '^Window assembly [0-9A-F]+: style <none>, 1\.010 x 2\.135$' <<< "$undone" \
  || fail "the pick taken back did not restore the assembly: $(grep '^Window assembly' <<< "$undone")"
kept="$(section "the window assembly picked again and kept, then the add keyword")"
grep -qE '^Window assembly [0-9A-F]+: style Standard_Parametrisch, 2\.200 x 2\.010$' <<< "$kept" \
  || fail "the picked assembly did not take the parametric style: $(grep '^Window assembly' <<< "$kept")"
# The add keyword ends the command and the host's add command it sent runs next, on the script's point.
grep -qF 'Insertion point: 12,3' <<< "$kept" || fail "the add keyword did not start the host's add command: $kept"
# The add keyword presets the host's add dialog with the prompt's style and its size in millimetres.
grep -qxF 'StyleName=Standard_Parametrisch Height=2010 Length=2200 isSillHt=1 InsertHt=0' <<< "$kept" \
  || fail "the host's add command did not read the presets: $kept"
# The three-part style made in the assembly dialog from the standard parametric style's values
# with a third component (a window 0.8 wide): the picked assembly and the one the host's add
# command placed take it, and the add dialog's presets carry its name and size.
threepart="$(section "a three-part style made in the assembly dialog")"
grep -qxF 'Assembly style Dreiteilig: parametric, 3.000 x 2.010, 3 component(s): door 1.100 x 2.010 on 0.000, window 1.100 x 1.260 on 0.750, window 0.800 x 1.260 on 0.750' \
  <<< "$threepart" || fail "the three-part style differs: $(grep '^Assembly style' <<< "$threepart")"
grep -qxF 'StyleName=Dreiteilig Height=2010 Length=3000 isSillHt=1 InsertHt=0' <<< "$threepart" \
  || fail "the add dialog's presets of the three-part style differ: $threepart"
[ "$(grep -cE '^Window assembly [0-9A-F]+: style Dreiteilig, 3\.000 x 2\.010$' <<< "$threepart")" -eq 2 ] \
  || fail "not the picked and the added assembly of the three-part style: $(grep '^Window assembly' <<< "$threepart")"

# The foreign drawing cleaned by the utilities: the step messages, the one closed polyline of
# the rounded rectangle at elevation 0, and the proxy-free copy read back from its file with the
# source's units.
foreign="$(section "the foreign drawing cleaned")"
expected_foreign="4 Objekte auf eine Z-Ebene gebracht.
4 Objekte auf die Höhe 0.00 verschoben.
4 Segmente verbunden: 1 geschlossene und 0 offene Polylinien.
Koordinaten auf 2 Nachkommastellen gerundet: 1 Objekte.
1 Proxy-Objekte gelöscht."
[ "$(grep -E '(gebracht|verschoben|Polylinien|gerundet: [0-9]+ Objekte|gelöscht)\.$' <<< "$foreign")" = "$expected_foreign" ] \
  || fail "the import messages differ: $foreign"
ring="$(grep '^polyline ' <<< "$foreign" || true)"
[ "$(wc -l <<< "$ring")" -eq 1 ] && grep -q '^polyline closed, elevation 0.00: ' <<< "$ring" || fail "not one closed polyline at 0: $ring"
[ "$(grep -o '([0-9.]*,[0-9.]*)' <<< "$ring" | sort | paste -sd' ')" = "(0.00,0.00) (0.00,3.00) (4.00,0.00) (4.00,3.00)" ] \
  || fail "the rectangle's corners differ: $ring"
grep -q '^copy C:\\out\\foreign-clean.dwg: 0 proxies, LUNITS 2, LUPREC 5 (source 2, 5)$' <<< "$foreign" \
  || fail "the copy's check differs: $(grep '^copy ' <<< "$foreign")"
clean="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/foreign-clean.dwg")" || fail "the proxy-free copy does not read"
grep -q '^header .*lunits=2 luprec=5 ' <<< "$clean" || fail "the copy lost the source's units: $(grep '^header' <<< "$clean")"
[ "$(grep -c '^object [0-9A-F]* KvDbProxy' <<< "$clean" || true)" -eq 0 ] || fail "the copy holds a proxy"
[ "$(grep -c '^object [0-9A-F]* KvDbPolyline ' <<< "$clean" || true)" -eq 1 ] || fail "the copy has not the one polyline"

# The shadows of the sample house under a distant light towards (0, -1, 1): the mass element's
# box (1.5 x 2.5, 3 high) casts one hatch of 1.5 x 5.5 outlined by four lines, in block 1; the
# run on every object makes block 2; the drawing read back from its file lists both alike.
mass="$(section "the shadow of the mass element" | grep '^Shadow block ' || true)"
[ "$mass" = "Shadow block Schatten1: 1 hatch(es), area 8.2500; 4 line(s), length 14.0000" ] \
  || fail "the mass element's shadow differs: $mass"
written="$(section "the shadow of every object of the house" | grep '^Shadow block ' || true)"
[ "$(wc -l <<< "$written")" -eq 2 ] && grep -q '^Shadow block Schatten2: [1-9][0-9]* hatch(es), area [0-9.]*; [1-9][0-9]* line(s), length [0-9.]*$' <<< "$written" \
  || fail "the house's shadow is not a second block of hatches and lines: $written"
# The house, the mass element and the curtain wall shade some 160 m²; a window or curtain wall
# 100 m deep (built-in millimetre sizes taken as metres) would add hundreds.
area="$(sed -n 's/^Shadow block Schatten2: [0-9]* hatch(es), area \([0-9]*\)\..*/\1/p' <<< "$written")"
[ -n "$area" ] && [ "$area" -lt 250 ] || fail "the house's shadow is far too large: $written"
read_back="$(section "the shadow blocks read back" | grep '^Shadow block ' || true)"
[ "$read_back" = "$written" ] || fail "the shadow blocks read back differ: $read_back"
# out/house-shadow.bmp, the plan with the shadows filled in their hatch's tone (by layer: black
# three quarters of the way to the white ground, 191). The plan spans x -0.15 (slab) ... 16.2 (the
# curtain wall's end) and y -0.15 ... 10.65, the shadow of the north eave (8.15, 2.5 high), which
# a point of the roof's north face d inside the eave (2.5 + d tan 30 high) never passes
# (10.65 - 0.42 d): 16.35 x 10.80 m in 400 x 300 less 5 pixels of margin, s = 390 / 16.35 =
# 23.8532 px/m about (8.025, 5.25), column = 200 + s (x - 8.025), row = 150 - s (y - 5.25):
# - (12.75, 7.0), the mass box's shadow north of the box (y 5.5 ... 8.5): 312.71, 108.26;
# - (5.0, 9.5), the roof's shadow north of the house: 127.84, 48.63;
# - (14.0, 1.5), the curtain wall's shadow (y 0 ... 2.75): 342.52, 239.45;
# - lit and white: (12.75, 9.5) north of the box's shadow, 312.71, 48.63; (15.0, 6.0) east of
#   the box and north of the curtain wall's shadow, 366.38, 132.11.
python3 "$(dirname "$0")/bmp_pixels.py" "$WORK/house-shadow.bmp" "the mass box's shadow:312.71:108.26:191,191,191" \
  "the roof's shadow:127.84:48.63:191,191,191" "the curtain wall's shadow:342.52:239.45:191,191,191" \
  "north of the box's shadow:312.71:48.63:255,255,255" "east of the box:366.38:132.11:255,255,255" \
  || fail "out/house-shadow.bmp does not show the shadows filled on the lit ground"

# The roof plug-in on the sample house opened afresh: ZEVA_COMPROOF joins the house roof with
# the porch roof, each asked for once (the same roof twice ends a script at that pick:
# e2e.refusals); ZEVA_COMPROOF_CONVERT
# lists the standard roof-slab style at "?", converts both composite roofs and erases them, and
# refuses the sample's plain mass element. Read back from C:\out\house-roof-ui.dwg: five slabs
# of the demo's conversion and five of each composite roof, only the plain mass element left,
# no roof, one roof-slab style (the standard one made for the drawing) and the roof slabs' layer.
joinui="$(section "the roof plug-in joins the house and porch roofs")"
[ "$(grep -c 'Zweites Dach oder Verbunddach wählen:\[pick ' <<< "$joinui" || true)" -eq 1 ] \
  || fail "the second roof was not asked for once: $joinui"
! grep -q '^Das Objekt ist weder ein Dach noch ein Verbunddach' <<< "$joinui" \
  || fail "a pick of the join was refused: $joinui"
convui="$(section "the roof plug-in converts the composite roofs")"
grep -A1 '^Dachplattenstile:$' <<< "$convui" | grep -qxF 'Standard' || fail "the roof-slab styles were not listed: $convui"
[ "$(grep -c '^Das Objekt ist weder ein Dach noch ein Verbunddach' <<< "$convui" || true)" -eq 1 ] \
  || fail "the plain mass element was not refused once: $convui"
roofui="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-roof-ui.dwg")" || fail "house-roof-ui.dwg does not read"
kinds() { grep -cE "^object [0-9A-F]+ $1( |\$)" <<< "$roofui" || true; }
[ "$(kinds QelDbRoofSlab)/$(kinds QelDbMassElem)/$(kinds QelDbRoof)/$(kinds QelDbRoofSlabStyle)" = "15/1/0/1" ] \
  || fail "house-roof-ui.dwg holds $(kinds QelDbRoofSlab) slabs, $(kinds QelDbMassElem) mass elements, $(kinds QelDbRoof) roofs, $(kinds QelDbRoofSlabStyle) slab styles"
grep -q '^  fields s:"A-Roofslab" ' <<< "$roofui" || fail "house-roof-ui.dwg has no roof slabs' layer"

# The roof plug-in's dormer commands on the sample house's gable dormer: ZEVA_DORMERREC reports the
# rectangle on, then off (the state before each switch); ZEVA_MSA leaves SURFTAB1 24 and SURFTAB2 30
# and stores them; ZEVA_MWA adds a freeform roof (three mass elements in the saved drawing: the
# sample's, the dormer roof and the freeform roof); the dormer sheet's thickness 0.25 builds a
# larger dormer roof (the trial build on the raised house roof used to fail at every roof edit).
dormerui="$(section "the roof plug-in's dormer commands on the sample house")"
[ "$(grep -o 'Das Gaubenrechteck ist [a-z]*geschaltet' <<< "$dormerui" | paste -sd/)" = \
  "Das Gaubenrechteck ist eingeschaltet/Das Gaubenrechteck ist ausgeschaltet" ] \
  || fail "the dormer rectangle was not reported on, then off: $dormerui"
msa="$(section "the surface tabulation set to 24 and 30")"
[ "$(grep -E '^SURFTAB[12] ' <<< "$msa" | paste -sd/)" = "SURFTAB1 24/SURFTAB2 30" ] || fail "the surface tabulation differs: $msa"
grep -qxF '  PathResolution = "24"' <<< "$msa" && grep -qxF '  ProfileResolution = "30"' <<< "$msa" \
  || fail "the surface tabulation was not stored: $msa"
volume_before="$(section "the dormer before its edit" | sed -n 's/^Dormer h:[0-9A-F]*: roof h:[0-9A-F]*, volume //p')"
volume_after="$(section "the dormer's roof 0.25 thick" | sed -n 's/^Dormer h:[0-9A-F]*: roof h:[0-9A-F]*, volume //p')"
[ -n "$volume_before" ] && [ -n "$volume_after" ] || fail "the dormer roof's volume was not printed"
awk -v a="$volume_before" -v b="$volume_after" 'BEGIN { exit !(b > a * 1.2) }' \
  || fail "the thicker dormer roof is not larger: $volume_before before, $volume_after after"
dormerdwg="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-roof-ui-dormer.dwg")" || fail "house-roof-ui-dormer.dwg does not read"
[ "$(grep -cE '^object [0-9A-F]+ QelDbMassElem( |$)' <<< "$dormerdwg" || true)" -eq 3 ] \
  || fail "house-roof-ui-dormer.dwg does not hold the freeform roof beside the dormer roof and the sample's mass element"

# The planes plug-in on the sample house: the default planes 0.00 (id 1, bottom) and 3.00 (id 2,
# top); after "ZEVA_PLANES" the top at 2.75 and the five walls connected at z 0.00 and 2.75 high;
# after "ZEVA_VMG" the unconnected slab hidden; the status-bar pane. Read back from the saved
# drawing: the planes manager under "QZ_DIX", the five walls marked with their own handle and
# the manager's, the slab without marks; reopened in a second process the same, and with the
# top plane at 3.00 the walls 3.00 high.
planes_section() { awk -v h="$1" 'index($0, "== ") == 1 { if (on) exit; if (index($0, h)) { on = 1; next } } on' "$WORK/$2"; }
defaults="$(planes_section "the default planes of the sample house" planes-transcript.txt | grep -E '^plane ')"
[ "$defaults" = 'plane 1: 0.00 "" bottom
plane 2: 3.00 "" top' ] || fail "the default planes differ: $defaults"
after="$(planes_section "after ZEVA_PLANES" planes-transcript.txt)"
grep -qxF 'plane 2: 2.75 "" top' <<< "$after" || fail "the top plane is not at 2.75: $after"
[ "$(grep -c '^wall h:[0-9A-F]*: z 0.00, height 2.75, connected$' <<< "$after")" -eq 5 ] \
  || fail "not five walls at 0.00, 2.75 high and connected: $after"
grep -qx 'slab h:[0-9A-F]*: visible, not connected' <<< "$after" || fail "the slab changed with the planes: $after"
grep -qx 'pane: Ebenen 0.0000 / 2.7500' <<< "$after" || fail "the pane text differs: $(grep '^pane' <<< "$after")"
hidden="$(planes_section "after ZEVA_VMG" planes-transcript.txt)"
grep -qx 'slab h:[0-9A-F]*: invisible, not connected' <<< "$hidden" || fail "the unconnected slab is not hidden: $hidden"
planes_dump="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-planes.dwg")" || fail "the planes drawing does not read"
manager="$(grep -o 's:"ZINTARELX_PLANES_MANAGER" ho:[0-9A-F]*' <<< "$planes_dump" | sed 's/.* ho://')"
[ -n "$manager" ] || fail "the saved drawing has no planes manager under QZ_DIX"
grep -q "^object $manager ZevaDbPlanesManager " <<< "$planes_dump" || fail "the planes manager's object is missing"
marked="$(grep -A1 '^object [0-9A-F]* QelDbWall ' <<< "$planes_dump" | grep -c "1000=\"PLAMGR HANDLE\" 1000=\"$manager\"" || true)"
[ "$marked" -eq 5 ] || fail "not five walls marked with the planes manager: $marked"
for w in $(grep -o '^object [0-9A-F]* QelDbWall ' <<< "$planes_dump" | awk '{print $2}'); do
  grep -A1 "^object $w QelDbWall " <<< "$planes_dump" | grep -q "1000=\"HANDLE\" 1000=\"$w\"" || fail "wall $w does not name itself"
done
grep -A1 '^object [0-9A-F]* QelDbSlab ' <<< "$planes_dump" | grep -q 'PLAMGR' && fail "the unconnected slab carries planes marks"
reopened_planes="$(planes_section "the planes after reopening" planes-reopen-transcript.txt | grep -E '^(plane|wall|slab)')"
[ "$reopened_planes" = "$(grep -E '^(plane|wall|slab)' <<< "$hidden")" ] || fail "the reopened planes differ: $reopened_planes"
raised="$(planes_section "with the top plane at 3.00" planes-reopen-transcript.txt)"
[ "$(grep -c '^wall h:[0-9A-F]*: z 0.00, height 3.00, connected$' <<< "$raised")" -eq 5 ] \
  || fail "the walls do not follow the top plane to 3.00: $raised"

# The sample house's field text as drawn and its symbol line along the south wall (10 m, a
# repetition per metre), printed when made and again from out/house-utilities.dwg read back.
expected_house='field text "<dwgname>, <layoutname>" drawn as "house.dwg, Model"
symbol line "Dash and dot" (0.00,0.00)-(10.00,0.00): 10 repetitions, meeting at (0.00,0.00) (1.00,0.00) (2.00,0.00) (3.00,0.00) (4.00,0.00) (5.00,0.00) (6.00,0.00) (7.00,0.00) (8.00,0.00) (9.00,0.00) (10.00,0.00)
symbol line exploded: 10 KvDbPoint 10 KvDbPolyline'
for heading in "the sample house: a field text and a symbol line" "the sample house's field text and symbol line read back"; do
  house="$(section "$heading" | grep -E '^(field text|symbol line) ' || true)"
  [ "$house" = "$expected_house" ] || fail "the house's field text and symbol line differ ($heading): $house"
done
utilities="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-utilities.dwg")" || fail "out/house-utilities.dwg does not read"
[ "$(grep -c '^object [0-9A-F]* ZevaDbMText ' <<< "$utilities" || true)" -eq 1 ] \
  && [ "$(grep -c '^object [0-9A-F]* ZevaDbSymLine ' <<< "$utilities" || true)" -eq 1 ] \
  || fail "out/house-utilities.dwg has not one field text and one symbol line"

# The roof-window property sheet on a roof window of the sample house's hip roof: made 0.78 x
# 1.40 with the style "Dachfenster 78" and parapet distance 1.0; the modify command opens the sheet
# on it; the sheet's answers (the second
# standard size, parapet distance 1.10, the style "Dachfenster 114") are written back, and the
# window read back from out/house-roof-window-sheet.dwg is the same, with the new style's
# standard sizes and the two styles the sheet remembers.
rws="$(section "the roof-window sheet on a roof window of the sample house")"
grep -qE '^Roof window h:[0-9A-F]+: style "Dachfenster 78", 0\.7800 x 1\.4000, rise 0\.0000, parapet distance 1\.0000, ' <<< "$rws" \
  || fail "the roof window was not made as asked: $rws"
grep -A3 -xF 'Command: ZEVA_MODIFY' <<< "$rws" | grep -qF '[ui] property sheet ZevaRoofUi:1022 "Eigenschaften" answered by dialog ZevaRoofUi:1022' \
  || fail "the modify command did not open the roof-window sheet: $rws"
edited="$(grep '^Roof window h:' <<< "$rws" | tail -1)"
grep -qE '^Roof window h:[0-9A-F]+: style "Dachfenster 114", 0\.9400 x 1\.6000, rise 0\.0000, parapet distance 1\.1000, head distance 0\.0000, from parapet 1, free 0, justify 1, opening sides 0/0, master roof h:[0-9A-F]+$' <<< "$edited" \
  || fail "the edited roof window differs: $edited"
back="$(section "the roof window of the sheet read back")"
[ "$(grep '^Roof window h:' <<< "$back")" = "$edited" ] || fail "the roof window read back differs: $back"
grep -qxF '  standard sizes of "Dachfenster 114": 1.14 x 1.40, 1.34 x 1.60' <<< "$back" || fail "the style's standard sizes differ: $back"
grep -qxF 'RoofWindow\Dialog\MRU: Entry0="Dachfenster 78", Entry1="Dachfenster 114"' <<< "$back" || fail "the recently used styles differ: $back"
rwdump="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-roof-window-sheet.dwg")" || fail "house-roof-window-sheet.dwg does not read"
[ "$(grep -cE '^object [0-9A-F]+ ZevaDbRoofWindow( |$)' <<< "$rwdump" || true)" -eq 1 ] || fail "house-roof-window-sheet.dwg has not one roof window"
[ -s "$WORK/roof-window-sheet.png" ] && [ -s "$WORK/roof-window-display.png" ] || fail "no roof-window-sheet.png or roof-window-display.png"
# The sheet's preview, below the style buttons and the view switches (the lower right of the
# picture): the roof window drawn dark on the preview's white ground, not the sheet's grey face.
python3 - "$WORK/roof-window-sheet.png" <<'PIXELS' || fail "out/roof-window-sheet.png shows no preview of the roof window"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack_from(">I4s", data, pos)
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack_from(">IIBB", body)
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
assert depth == 8 and colour in (2, 6), (depth, colour)
bpp = 3 if colour == 2 else 4
raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
white = dark = total = 0
for y in range(int(height * 0.74), height):
    for x in range(int(width * 0.7), width):
        r, g, b = rows[y][x * bpp:x * bpp + 3]
        total += 1
        white += (r, g, b) == (255, 255, 255)
        dark += (299 * r + 587 * g + 114 * b) // 1000 < 128
sys.exit(0 if white > total // 2 and dark > 0 else 1)
PIXELS

# The priorities plug-in: its demand-load record (reasons 14); the roof in the palette at 50
# and 0, set to -30 and 1 and shown as 30 and 1, stores PRIORITY 30 and UMBRELLA 0 (read back
# from the roof); the wall style's page set to 300 gives every wall of the style 300; the
# engines' timers are stopped while it is loaded and run again after it is unloaded.
section "demand-load record of the priorities plug-in" | grep -q 'LOADCTRLS = dword:14' \
  || fail "the priorities plug-in's demand-load record lacks reasons 14"
expected_palette='[palette] Priorität = 50
[palette] Schirm = 0
[palette] Priorität = 30
[palette] Schirm = 1
Roof: PRIORITY 30, UMBRELLA 0'
palette="$(section "the roof in the palette" | grep -E '^(\[palette\]|Roof h:)' | sed 's/^Roof h:[0-9A-F]*:/Roof:/' || true)"
[ "$palette" = "$expected_palette" ] || fail "the roof's palette values differ: $palette"
style_walls="$(section "the wall style's priority page set to 300")"
[ "$(grep -c '^Wall h:[0-9A-F]*: priority ' <<< "$style_walls")" -eq 5 ] \
  && [ "$(grep -c '^Wall h:[0-9A-F]*: priority 300$' <<< "$style_walls")" -eq 5 ] \
  || fail "the walls of the style do not read 300: $style_walls"
timers="$(section "the timers while loaded and after unloading" | grep '^Relation engine timer' || true)"
[ "$timers" = "Relation engine timer: stopped, elevation engine timer: stopped
Relation engine timer: running, elevation engine timer: running" ] || fail "the engines' timers differ: $timers"

# The 2D conversion of the sample house (out/house.dwg, saved from the areas drawing): of its
# building objects the five walls, two windows, the door, the slab, the roof, the curtain wall and
# the mass element draw in plan, 12 converted; its opening draws nothing there, nor do its two
# rooms and their room group, which this step reads without the areas plug-in as three proxies: 4
# named apart. Only plain types in the DXF.
conversion="$(grep -m1 '^== 2D conversion: ' "$OUT" || true)"
count="$(sed -E 's/^== 2D conversion: ([0-9]+) .*/\1/' <<< "$conversion")"
[ "$count" = 12 ] || fail "the 2D conversion did not convert the 12 objects that draw in plan: $conversion"
counted="$(sed -n '/^== the sample house as plain 2D objects ==$/,/^== /{/umgewandelt/p}' "$WORK/2d-transcript.txt")"
[ "$counted" = "12 Objekte umgewandelt.
4 Objekte ohne Darstellung in dieser Ansicht nicht umgewandelt: KvDbProxyEntity 3, QelDbOpening 1." ] \
  || fail "the 2D conversion's counts differ: $counted"
# The DXF drawing's picture, out/house-2d.bmp: the plan as converted spans the same x -0.15 to
# 16.2 and y -0.15 to 8.15 as the 1:50 picture, so 23.853 pixels a metre about (8.025, 4.0):
# columns 200 + 23.853 (x - 8.025) from 5.0 to 395.0, rows (from the bottom) 150 + 23.853 (y - 4.0)
# from 51.0 to 249.0, to a pixel. Lines are black, the hatches a light grey: black near the west
# face (-0.15, 3) at (5, 126), the south-west hip's (2, 2) at (56, 102), the ridge's middle (5, 4)
# at (128, 150) and the curtain wall's (14, 0) at (343, 55); the mass box's hatch at its middle
# (12.75, 4.25), (313, 156); nothing between the house and the box at (11, 4), (271, 150).
cmp -s "$WORK/c/out/house-2d.bmp" "$WORK/house-2d.bmp" || fail "out/house-2d.bmp was not copied into out/"
python3 - "$WORK/house-2d.bmp" <<'PIXELS' || fail "out/house-2d.bmp does not show the 2D conversion's plan"
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert (width, height) == (400, 300) and bits in (24, 32), (width, height, bits)
stride = (width * bits // 8 + 3) // 4 * 4
pixel = lambda x, y: tuple(data[offset + y * stride + x * bits // 8:offset + y * stride + x * bits // 8 + 3])
around = lambda x, y: {pixel(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
drawn = [(x, y) for y in range(height) for x in range(width) if pixel(x, y) != (255, 255, 255)]
box = (min(x for x, _ in drawn), max(x for x, _ in drawn), min(y for _, y in drawn), max(y for _, y in drawn))
assert all(abs(a - b) <= 1 for a, b in zip(box, (5, 395, 51, 249))), box
for what, x, y in (("west face", 5, 126), ("hip", 56, 102), ("ridge", 128, 150), ("curtain wall", 343, 55)):
    assert (0, 0, 0) in around(x, y), (what, around(x, y))
assert pixel(313, 156) == (191, 191, 191), ("the mass box's hatch", pixel(313, 156))
assert around(271, 150) == {(255, 255, 255)}, ("between house and box", around(271, 150))
PIXELS
entities="$(sed 's/.*entities: //; s/ ==$//' <<< "$conversion")"
[ -n "$entities" ] || fail "the 2D conversion's DXF holds no entities: $conversion"
for type in $(tr ',' '\n' <<< "$entities" | awk '{ print $1 }'); do
  case "$type" in
    ARC | CIRCLE | ELLIPSE | HATCH | INSERT | LINE | LWPOLYLINE | MTEXT | POINT | RAY | SOLID | SPLINE | TEXT | XLINE | 3DFACE | DIMENSION) ;;
    *) fail "the 2D conversion's DXF holds a $type: $conversion" ;;
  esac
done
# As python3-ezdxf reads it: the version of code 61 and a clean audit (the line is there whenever
# an interpreter has ezdxf; the main job fails in CI without one).
if python3 -c 'import ezdxf' 2> /dev/null || /usr/bin/python3 -c 'import ezdxf' 2> /dev/null; then
  read_back="$(grep -m1 '^== 2D conversion read by ezdxf: ' "$OUT" || true)"
  [[ "$read_back" =~ ^==\ 2D\ conversion\ read\ by\ ezdxf:\ AC1027\;\ .*\;\ audit\ errors\ 0\ ==$ ]] \
    || fail "the 2D conversion's DXF does not read as AC1027 with a clean audit: $read_back"
fi

# The priorities plug-in's keyboard hook: Insert pressed twice while a wall is added.
inserted="$(section "Insert twice while a wall is added" | grep '^Newest wall: ' || true)"
[ "$inserted" = "Newest wall: justification 3" ] || fail "Insert did not advance the new wall's justification: $inserted"

# The object-free copy: written, something removed, and nothing of the system left in the file.
objectfree="$(grep -m1 '^== object-free copy: ' "$OUT" || true)"
[[ "$objectfree" =~ ([0-9]+)\ (objects\ converted|Objekte\ umgewandelt) ]] && [ "${BASH_REMATCH[1]}" -ge 1 ] \
  || fail "the object-free copy removed nothing: $objectfree"
[[ "$objectfree" == *"system objects 0, proxies 0, system data 0, room blocks "* ]] \
  || fail "the object-free copy keeps objects or data of the system: $objectfree"
[[ "$objectfree" =~ room\ blocks\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -ge 1 ] \
  || fail "the object-free copy has no block for the rooms: $objectfree"

# The drawing tools on the sample house (metres): the insulation hatch of the 4 × 2 rectangle
# picked along its rising diagonal (angle 0, 0.05 times the height), and the label's new text
# style at 0.18 m (0.18 plotted at 1:100); the saved drawing holds the hatch and the label.
tools="$(grep -m1 '^== drawing tools: ' "$OUT" || true)"
[ "$tools" = '== drawing tools: hatch "TrelvoINSULATION" angle 0 scale 0.1; text style "userstyle_1" height 0.18 ==' ] \
  || fail "the drawing tools' figures differ: $tools"
house_tools="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-tools.dwg")" || fail "out/house-tools.dwg does not read"
grep -q '^object [0-9A-F]* KvDbHatch ' <<< "$house_tools" && grep -q '^object [0-9A-F]* KvDbText ' <<< "$house_tools" \
  || fail "out/house-tools.dwg has no insulation hatch or no label"
# The tools keep their linetype and pattern files in the user's support folder (first on the
# host's support search path), not at the root of drive C:, and the drawing has both linetypes.
linetypes="$(grep -A1 '^object [0-9A-F]* KvDbLinetypeTableRecord ' <<< "$house_tools" || true)"
for lt in INSULATION BARRIER; do
  grep -q "^  fields s:\"$lt\" " <<< "$linetypes" || fail "out/house-tools.dwg has no linetype $lt"
done
grep -q '^\*TrelvoInsulation,' "$KORVEX_HOME/support/TrelvoInsulation.pat" && grep -q '^\*BARRIER,' "$KORVEX_HOME/support/TrelvoLines.lin" \
  || fail "the drawing tools did not write their pattern and linetype files into the user's support folder"
[ ! -e "$WORK/c/TrelvoLines.lin" ] && [ ! -e "$WORK/c/TrelvoInsulation.pat" ] || fail "the drawing tools wrote their files at the root of C:"
# The section detach of every visible object of the sample house: the first detail block (text
# 2009 of the resource module and 0), placed at (20,0), one group-block reference per drawn group
# (the windows, the door and the curtain wall among them).
detach="$(grep -m1 '^== section detach: ' "$OUT" || true)"
[ "$detach" = '== section detach: detail block "Detail0" at 20,0 group references 14 ==' ] \
  || fail "the section detach's figures differ: $detach"

# The roof plug-in's placing commands: two roof windows left of three placed (the second
# undone), each at the sheet's size 0.78 x 1.18 and parapet distance on the house roof; the
# demo's dormer and the one placed with its values; the resolutions; the remembered values.
placing="$(grep -m1 '^== roof placing: ' "$OUT")"
[ -n "$placing" ] || fail "no roof placing line"
grep -q '2 roof windows (0.7800 x 1.1800, rise 0.0000, parapet distance 1.0000)' <<< "$placing" ||
  fail "roof windows of the placing step: $placing"
grep -q 'Dormers: 2, SURFTAB1: 8, SURFTAB2: 12' <<< "$placing" || fail "dormers or resolutions: $placing"
grep -q 'stored Height = "1180", Shape = "3"' <<< "$placing" || fail "remembered values: $placing"
# The placed dormer stands on a place of its own on the south face, beside the demo dormer.
placed="$(grep -m1 '^== roof placing dormers: ' "$OUT")"
grep -q 'from (3.0000, 0.3160, 3.0000), length 2.0000;from (6.0000, 0.3160, 3.0000), length 2.0000 ==' \
  <<< "$placed" || fail "placed dormer: $placed"

# The sample house through the priorities module's plan representations: each of the five walls
# with the outline of each of its components (plan components 0, 1 ...) and one hatch per
# component (20, 21 ...), the walls of several components among them, and its cutting references
# as before after the drawing (the slab and the roof never cut a wall in plan), the slab cut by
# priority, the door by the host.
plan_reps="$(section "the plan representations of the sample house" | grep -v '^Command: ')"
wall_reps="$(grep '^Wall [0-9]: ' <<< "$plan_reps")"
[ "$(grep -cE '^Wall [0-9]: ZevaDbDispRepWallPlan(, component [0-9]: [1-9][0-9]* lines 0 arcs 0 hatches)+(, component 2[0-9]: 0 lines 0 arcs 1 hatches)+$' <<< "$wall_reps")" -eq 5 ] \
  || fail "the walls' plans differ: $plan_reps"
while IFS= read -r wall_rep; do
  [ "$(grep -oE 'component [0-9]: ' <<< "$wall_rep" | wc -l)" -eq "$(grep -oE 'component 2[0-9]: ' <<< "$wall_rep" | wc -l)" ] \
    || fail "a wall's components and hatches differ: $wall_rep"
done <<< "$wall_reps"
grep -q ', component 1: [1-9]' <<< "$wall_reps" || fail "no wall is drawn by components: $plan_reps"
[ "$(grep -c '^Wall [0-9] references: before 0, during 0, after 0$' <<< "$plan_reps")" -eq 5 ] \
  || fail "the walls' cutting references differ: $plan_reps"
grep -qxF 'Slab 1: ZevaDbDispRepSlabPlan, component 0: 4 lines 0 arcs 0 hatches, component 1: 0 lines 0 arcs 1 hatches' <<< "$plan_reps" \
  || fail "the slab's plan differs: $plan_reps"
# The door draws its plan: a frame of four edges at each jamb, the leaf open at a right angle and
# its swing.
grep -qxF 'Door 1: ZevaDbDispRepDoorPlan, component -1: 9 lines 1 arcs 0 hatches' <<< "$plan_reps" \
  || fail "the door's plan differs: $plan_reps"

# The hip roof's height lines through the roof plan representation: offsets 1.00 and 2.00 above
# the plate (2.50) give the elevations 3.50 and 4.50, the lines 23.34 and 9.49 long; the mass
# element's plan X drawing at its own cut plane (one hatch). What that
# drawing drew: the box 1.5 x 2.5 x 3.0 outlined by its 12 edges, each once, 4 (1.5 + 2.5 + 3.0)
# = 28.00 together, and its section hatched, 1.5 x 2.5 = 3.75.
heights="$(section "the height lines of the sample house" | grep -E '^(Roof height lines|Mass element plan|Mass element cut):')"
expected_heights='Roof height lines: 3.50 (23.34), 4.50 (9.49)
Mass element plan: drawn, 1 hatch(es)
Mass element cut: lines 28.00, hatched area 3.75; QelDispCompEnt 28.00'
[ "$heights" = "$expected_heights" ] || fail "the height lines of the sample house differ: $heights"

# The detail detach of the house's south-west corner: the block "Detail SW" placed at (20,0), a
# framed detail marker of four corners; the saved drawing holds the block with as many entities
# as printed (the walls' pieces, the outline and the label: at least three), its reference at
# (20,0) and the marker, both in model space.
detail="$(grep -m1 '^== detail detach: ' "$OUT" || true)"
[[ "$detail" =~ ^==\ detail\ detach:\ detail\ detach\ block\ \"Detail\ SW\"\ entities\ ([0-9]+)\ at\ 20,0\ marker\ yes\ vertices\ 4\ ==$ ]] \
  && [ "${BASH_REMATCH[1]}" -ge 3 ] || fail "the detail detach's figures differ: $detail"
detail_entities="${BASH_REMATCH[1]}"
house_detail="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-detail.dwg")" || fail "out/house-detail.dwg does not read"
block_of() { grep -B1 -E "^  fields s:\"$1\" " <<< "$house_detail" | sed -nE 's/^object ([0-9A-F]+) KvDbBlockTableRecord .*/\1/p'; }
detail_block="$(block_of 'Detail SW')"
model_block="$(block_of '\*Model_Space')"
[ -n "$detail_block" ] && [ -n "$model_block" ] || fail "out/house-detail.dwg has no block \"Detail SW\" or no model space"
[ "$(grep -cE "^object [0-9A-F]+ [A-Za-z]+ owner=$detail_block\$" <<< "$house_detail")" = "$detail_entities" ] \
  || fail "the saved detail block does not hold the $detail_entities entities printed"
grep -A1 -E "^object [0-9A-F]+ KvDbBlockReference owner=$model_block\$" <<< "$house_detail" | grep -qE " hp:$detail_block p3:20,0,0 " \
  || fail "out/house-detail.dwg has no reference of the detail block at 20,0"
grep -qE "^object [0-9A-F]+ ZevaDbDetailMarker owner=$model_block\$" <<< "$house_detail" \
  || fail "out/house-detail.dwg has no detail marker in model space"
# The block's hatches as saved, each as its corners (3 decimals, sorted). Detail coordinates are
# world + (1, 1), the window (-1, -1)-(3, 3) going to (0, 0)-(4, 4). The south wall (0, 0)-(10, 0)
# and the west wall (0, 8)-(0, 0), 0.30 on their centre lines with the outside on their right,
# have the plies masonry 0.175, insulation 0.1, plaster 0.025 from inside out: faces at world
# 0.15, -0.025, -0.125, -0.15, in the detail 1.15, 0.975, 0.875, 0.85 (y for the south wall, x
# for the west wall). Each ply's hatch runs from the mitre x = y to the window's edge at 4, one
# per ply and wall. The slab and the roof share the outline (-0.15, -0.15)-(10.15, 8.15): their
# whole-area hatches are the window's part, (0.85, 0.85)-(4, 4), once each. A hatch left in world
# coordinates would have corners at -0.15 or 3.
detail_hatches="$(awk -v b="$detail_block" '$0 ~ "^object [0-9A-F]+ KvDbHatch owner=" b "$" {
    getline; n = split($0, f, " "); s = ""; delete seen
    for (i = 1; i <= n; i++) if (f[i] ~ /^p2:/) {
      split(substr(f[i], 4), xy, ","); p = sprintf("%.3f,%.3f", xy[1], xy[2])
      if (!(p in seen)) { seen[p]; s = s " " p }
    }
    print s }' <<< "$house_detail" | while read -r corners; do tr ' ' '\n' <<< "$corners" | sort | paste -sd' '; done | sort)"
expected_hatches='0.850,0.850 0.850,4.000 0.875,0.875 0.875,4.000
0.850,0.850 0.850,4.000 4.000,0.850 4.000,4.000
0.850,0.850 0.850,4.000 4.000,0.850 4.000,4.000
0.850,0.850 0.875,0.875 4.000,0.850 4.000,0.875
0.875,0.875 0.875,4.000 0.975,0.975 0.975,4.000
0.875,0.875 0.975,0.975 4.000,0.875 4.000,0.975
0.975,0.975 0.975,4.000 1.150,1.150 1.150,4.000
0.975,0.975 1.150,1.150 4.000,0.975 4.000,1.150'
[ "$detail_hatches" = "$expected_hatches" ] || fail "the hatches of \"Detail SW\" in out/house-detail.dwg differ: $detail_hatches"

# The detail detach into a new drawing: "Detail 01.dwg" beside the plan, made from the shipped
# template (its layer "Detail-Marker"), holds one reference at the origin of the block "Detail 01"
# with the 27 entities of the window (0,0)-(6,8) (the outline and label, the walls' edges and
# their hatches, the door's frames, leaf and swing arc, the roof's ridge and hips, and the hatches
# of the slab and the roof); the plan saved after the run keeps a detail marker that names the new
# file.
grep -qF '== detail detach into a new drawing: out/Detail 01.dwg ==' "$OUT" \
  || fail "the detail detach into a new drawing did not run"
new_detail="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/Detail 01.dwg")" || fail "out/Detail 01.dwg does not read"
grep -qE '^  fields s:"Detail-Marker" ' <<< "$new_detail" || fail "out/Detail 01.dwg was not made from the detail template"
new_block="$(grep -B1 -E '^  fields s:"Detail 01" ' <<< "$new_detail" | sed -nE 's/^object ([0-9A-F]+) KvDbBlockTableRecord .*/\1/p')"
new_model="$(grep -B1 -E '^  fields s:"\*Model_Space" ' <<< "$new_detail" | sed -nE 's/^object ([0-9A-F]+) KvDbBlockTableRecord .*/\1/p')"
[ -n "$new_block" ] && [ -n "$new_model" ] || fail "out/Detail 01.dwg has no block \"Detail 01\" or no model space"
new_entities="$(grep -cE "^object [0-9A-F]+ [A-Za-z]+ owner=$new_block\$" <<< "$new_detail")"
[ "$new_entities" = 27 ] || fail "the block \"Detail 01\" holds $new_entities entities, not 27"
[ "$(grep -cE "^object [0-9A-F]+ [A-Za-z]+ owner=$new_model\$" <<< "$new_detail")" = 1 ] \
  || fail "out/Detail 01.dwg's model space holds more than the detail's reference"
grep -A1 -E "^object [0-9A-F]+ KvDbBlockReference owner=$new_model\$" <<< "$new_detail" | grep -qE " hp:$new_block p3:0,0,0 " \
  || fail "out/Detail 01.dwg has no reference of the detail block at the origin"
marker_plan="$("$PRODUCT/Bin/kvdump" "$WORK/c/out/house-detail-marker.dwg")" || fail "out/house-detail-marker.dwg does not read"
grep -qE '^object [0-9A-F]+ ZevaDbDetailMarker ' <<< "$marker_plan" || fail "the plan keeps no detail marker"
# The marker's data is the plug-in's own (a proxy to kvdump); its file name is stored as text.
grep -qaF 'C:\out\Detail 01.dwg' "$WORK/c/out/house-detail-marker.dwg" \
  || fail "the plan's detail marker does not name out/Detail 01.dwg"

# Prompts end in ": ", so that the user's answer stands apart from the question.
grep -qxF 'Erste Ecke: 0,-3' "$WORK/tools-transcript.txt" && grep -qxF 'Zweite Ecke: 4,-1' "$WORK/tools-transcript.txt" \
  || fail "the polyline transform's corner prompts run into their answers: $(grep 'Ecke' "$WORK/tools-transcript.txt")"
# The shadow command's selection asks with its own German prompt, the host's English one not after it,
# and takes what casts no shadow out of "[select all]" saying so in German, not in the host's English.
[ "$(grep -c '^Objekte wählen, die Schatten werfen: \[select ' "$WORK/shadow-transcript.txt")" -eq 2 ] &&
  grep -qxF 'Objekte wählen, die Schatten werfen: [select all]' "$WORK/shadow-transcript.txt" &&
  ! grep -q 'Select objects: \|were filtered out' "$WORK/shadow-transcript.txt" \
  || fail "the shadow command's prompt runs into the selection: $(grep 'Schatten werfen' "$WORK/shadow-transcript.txt")"
# So do the room commands' selections and the building-part workbook's pick, each prompt ended by
# ": " before the answer.
grep -qxF 'Flächenräume zum Nummerieren wählen: [select class:ZevaDbAreaRoom]' "$WORK/areas-transcript.txt" &&
  grep -qxF 'Flächenräume und Raumgruppen wählen: [select class:ZevaDbAreaRoom]' "$WORK/areas-transcript.txt" &&
  ! grep -q 'Select objects: ' "$WORK/areas-transcript.txt" \
  || fail "the room commands' prompts run into the host's: $(grep 'wählen: ' "$WORK/areas-transcript.txt")"
grep -qxF 'Bauteile wählen: [select all]' "$WORK/bp-sheet-transcript.txt" \
  || fail "the building-part pick's prompt runs into its answer: $(grep 'Bauteile wählen' "$WORK/bp-sheet-transcript.txt")"

# The two-storey house beside the sample house, one line per storey (the hand figures are
# derived in storeys.sh): each storey's rooms, floor area and gross volume of its own.
for line in "== storey Erdgeschoss: NRF 73.92, KGF 11.57, BGF 85.49, BRI 256.47 ==" \
  "== storey 1. Obergeschoss: NRF 73.72, KGF 11.77, BGF 85.49, BRI 256.47 ==" \
  "== storeys: building BGF 170.98, BRI 512.94 =="; do
  grep -qxF "$line" "$OUT" || fail "the main job does not print: $line ($(grep '^== storey' "$OUT" | paste -sd';'))"
done

# Every workbook, XML file and bill the main job wrote, read back (runcheck.py): each printed
# sum the sum of its printed parts or said why, no stored number with binary noise, a room
# named alike in the files of its drawing.
checkpy=""
for p in python3 /usr/bin/python3; do
  if "$p" -c 'import openpyxl' 2> /dev/null; then checkpy="$p"; break; fi
done
[ -n "$checkpy" ] || fail "no python3 with openpyxl (scripts/install-deps.sh installs it)"
"$checkpy" "$(dirname "${BASH_SOURCE[0]}")/runcheck.py" "$WORK" > "$WORK/runcheck.out" 2>&1 \
  || fail "the main job's files do not check: $(head -20 "$WORK/runcheck.out")"

echo "main job figures: ok"
