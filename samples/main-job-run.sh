#!/usr/bin/env bash
# Runs the main job in korvex: main-job-run.sh PRODUCT_DIR OUT_DIR
# Each step's registry lives in OUT_DIR/registry/<step> (or OUT_DIR/registry-<step>), drive C:
# in OUT_DIR/c. The sample house
# is built from samples/scenes/house.scene into C:\Samples (and the take-off house from
# house-takeoff.scene, and the house of the slab take-off from house-parts.scene); a first korvex process
# loads the framework module and stamps a new drawing and the house (and writes
# the house's plan preview, out/house-preview.bmp; its last step attaches a
# property set to two walls and prints the values the take-off reads), a second
# process reopens and saves them again and prints the canonical dump; the dumps
# before and after the second save must be identical. Then the prompt sample
# (markpoints.kvs) runs a command whose prompts the script answers, and the
# dialog sample (ui-demo.kvs) answers the demo dialog of UIDEMO through the UI
# driver, prints its values and writes out/ui-demo.png; the grid sample (ui-grid.kvs)
# edits, appends and deletes rows of the framework's bound grid and flushes a
# report table of the rooms. The DXF step saves the
# house as DXF, reopens it and shows that its dump is unchanged. The room-group step
# prints the group's plan, writes out/house-groups.bmp and numbers the house, listing
# the numbers again from a second process.
# Transcripts go to stdout and OUT_DIR/*.txt.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
PRODUCT="${1:?product folder}"
OUT="${2:?output folder}"
mkdir -p "$OUT/registry" "$OUT/c/out" "$OUT/c/Samples"
# The run works on a product folder of its own: the templates it places, the bills and the
# logs the plug-ins write below the product's folders stay in OUT_DIR/product, and the
# built product holds only what the build installed. Folders the run writes into are
# copied, the others linked.
BUILT="$(realpath "$PRODUCT")"
PRODUCT="$OUT/product"
rm -rf "$PRODUCT"
mkdir -p "$PRODUCT"
for entry in "$BUILT"/*; do
  case "$(basename "$entry")" in
    Projects|Templates) cp -R "$entry" "$PRODUCT/" ;;
    *) ln -s "$entry" "$PRODUCT/$(basename "$entry")" ;;
  esac
done
# The files the steps name in save dialogs (on drive C: of every step): a save dialog
# asks before replacing a file, so those of an earlier run in this folder go first.
for drive in "$OUT"/c "$OUT"/c-*; do
  [ -d "$drive/out" ] || continue
  (cd "$drive/out" && rm -f house-dynpreview.bmp House_btm.xsa House_btm.xml House-sheet_btm.xml house_rmm.xsa \
    room-sheet/house_rmm.xml)
done
# run SCRIPT TRANSCRIPT [STEP]: each step works on a registry folder of its own,
# OUT_DIR/registry/<step>, made afresh, so that what one step's commands and dialogs
# remember never reaches the next. A reopening step (SCRIPT ending in -reopen.kvs, or
# given the STEP whose registry it shares) keeps its first step's. The first step keeps
# its folder from one main job to the next: a second job registers the modules again
# over the first one's registration and must change nothing.
run() {
  local step="${3:-${1%.kvs}}"
  step="${step%-reopen}"
  local registry="$OUT/registry/$step"
  case "$1" in *-reopen.kvs | main-job.kvs) ;; *) [ -n "${3:-}" ] || rm -rf "$registry" ;; esac
  mkdir -p "$registry"
  "$PRODUCT/Bin/korvex" \
    --product "$PRODUCT" \
    --registry "$registry" \
    --drive "C=$OUT/c" \
    --script "$HERE/$1" \
    --transcript "$OUT/$2"
}
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/house.scene" "$OUT/c/Samples/house.dwg"
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/house-takeoff.scene" "$OUT/c/Samples/house-takeoff.dwg"
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/house-parts.scene" "$OUT/c/Samples/house-parts.dwg"
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/earlier-product.scene" "$OUT/c/Samples/earlier-product.dwg"
run main-job.kvs transcript.txt
cp "$OUT/c/out/house-preview.bmp" "$OUT/house-preview.bmp"
run main-job-reopen.kvs reopen-transcript.txt main-job
# A stored calculation of the take-off house with the user's edits, run again in a
# second process after saving and reopening.
run stored-calculation.kvs stored-calculation-transcript.txt
run stored-calculation-reopen.kvs stored-calculation-reopen-transcript.txt
echo "== room range after reopening: $(grep -m1 '^  room range ' "$OUT/stored-calculation-reopen-transcript.txt" | sed 's/^  //') =="

for d in main-job house; do
  "$PRODUCT/Bin/kvdump" "$OUT/c/out/$d.dwg" > "$OUT/$d.dump.txt"
  "$PRODUCT/Bin/kvdump" "$OUT/c/out/$d-again.dwg" > "$OUT/$d-again.dump.txt"
  if ! cmp -s "$OUT/$d.dump.txt" "$OUT/$d-again.dump.txt"; then
    echo "main job: opening and saving $d.dwg again changed it" >&2
    diff "$OUT/$d.dump.txt" "$OUT/$d-again.dump.txt" >&2 || true
    exit 1
  fi
  stamps=$(grep -o "Trelvo Erweiterungen 2020 (build 101 VTRN)" "$OUT/$d-again.dump.txt" | wc -l)
  echo "== $d.dwg: stamp lines after reopening: $stamps; ZintarelXData registered: $(grep -c ZintarelXData "$OUT/$d-again.dump.txt" || true) line(s) =="
done

# The house as DXF: saved, opened again and saved once more; the dumps of the
# drawing file and of both DXF files must be the same.
run main-job-dxf.kvs dxf-transcript.txt
"$PRODUCT/Bin/kvdump" "$OUT/c/out/house.dxf" > "$OUT/house-dxf.dump.txt"
"$PRODUCT/Bin/kvdump" "$OUT/c/out/house-from-dxf.dxf" > "$OUT/house-from-dxf.dump.txt"
for d in house-dxf house-from-dxf; do
  if ! cmp -s "$OUT/house.dump.txt" "$OUT/$d.dump.txt"; then
    echo "main job: the house changed on its way through DXF ($d)" >&2
    diff "$OUT/house.dump.txt" "$OUT/$d.dump.txt" >&2 || true
    exit 1
  fi
done
echo "== house.dwg as DXF: $(grep -c '^object ' "$OUT/house-dxf.dump.txt") objects, dump unchanged after saving and reopening =="

# The take-off's rows of fillings and assemblies (FILLINGROWS).
run main-job-fillings.kvs fillings-transcript.txt
# The records of a column, a beam under the ceiling slab, a stair, a railing and a
# multi-view block, and the walls' reveal areas (house-members.scene).
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/house-members.scene" "$OUT/c/Samples/house-members.dwg"
run main-job-members.kvs members-transcript.txt
echo "== members: $(grep -A12 '^Member ' "$OUT/members-transcript.txt" | grep -E '^  (kind|area|upperFaceArea|footingArea) ' | tr -s ' ' | paste -sd' ') =="
echo "== stair and railing: $(grep -A12 -E '^(Stair|Railing) ' "$OUT/members-transcript.txt" | grep -E '^  (height|steps|area) ' | tr -s ' ' | paste -sd' ') =="
echo "== reveals of the south wall's plain opening: $(grep -m1 -A12 '^Wall ' "$OUT/members-transcript.txt" | grep -E '^  (inner|outer)RevealArea ' | tr -s ' ' | paste -sd' ') =="
# The quantity output trees of every building-part type the take-offs of the house with
# members and of the slab house yield, and the room-surface trees of the sample house.
run main-job-output.kvs output-transcript.txt
echo "== quantity output trees: types $(grep -o '^QNTOUTPUTTREES type [0-9]*' "$OUT/output-transcript.txt" | awk '{print $3}' | sort -nu | paste -sd' '); room kinds $(grep -o '^QNTOUTPUTTREES room kind [0-9]*' "$OUT/output-transcript.txt" | awk '{print $4}' | sort -nu | paste -sd' ') =="
# The room surfaces of the take-off house with its area room, the room calculation "EG"
# stored with a renamed wall surface and run again in a second process, and the take-off
# of members, stairs, railings, multi-view blocks and 2D elements with numbered descriptions.
run main-job-rooms.kvs rooms-transcript.txt
run main-job-rooms-reopen.kvs rooms-reopen-transcript.txt
run main-job-parts2d.kvs parts2d-transcript.txt
echo "== room surfaces: $(grep -E '^  object [0-9]+: kind 1,' "$OUT/rooms-transcript.txt" | sed -E 's/.*area ([0-9.]+), height.*/\1/' | paste -sd' ') (walls); kept after reopening: $(grep 'kept name' "$OUT/rooms-reopen-transcript.txt" | sed 's/.*kept name: //' | paste -sd' ') =="
echo "== members, stairs, railings, blocks and 2D elements: $(grep -E '^record [0-9]+: type (2|3|12|19|22|23) ' "$OUT/parts2d-transcript.txt" | sed -E 's/^record [0-9]+: type [0-9]+ "([^"]*)"( h:[^ ]* story "[^"]*")?(.*)/\1\3/' | paste -sd';' ) =="
run markpoints.kvs markpoints-transcript.txt
run ui-demo.kvs ui-demo-transcript.txt
run ui-grid.kvs ui-grid-transcript.txt
# The shared dialogs on the sample house: the hatch dialog's choice, the building
# parts as a tree grid and the colour converter's index of the middle grey.
run main-job-options.kvs options-transcript.txt
echo "== options sheet: $(grep -m1 '^UIDEMOOPTIONS' "$OUT/options-transcript.txt" | sed 's/^UIDEMOOPTIONS: //'); after cancel: $(grep '^UIDEMOOPTIONS' "$OUT/options-transcript.txt" | sed -n 2p | sed 's/.*; //') =="
echo "== shared dialogs: hatch $(grep -m1 '^UIDEMOHATCH' "$OUT/options-transcript.txt" | sed 's/^UIDEMOHATCH: //'); tree $(grep -m1 '^UIDEMOTREE' "$OUT/options-transcript.txt" | sed 's/^UIDEMOTREE: //'); $(grep -m1 '^UIDEMOCOLOR' "$OUT/options-transcript.txt" | sed 's/^UIDEMOCOLOR: //') =="
[ -s "$OUT/c/out/house-dynpreview.bmp" ] || { echo "main job: the dynamic preview wrote no out/house-dynpreview.bmp" >&2; exit 1; }
cp "$OUT/c/out/house-dynpreview.bmp" "$OUT/house-dynpreview.bmp"
echo "== dynamic preview: $(grep -m1 '^UIDEMODYNPREVIEW' "$OUT/options-transcript.txt" | sed 's/^UIDEMODYNPREVIEW: //'); out/house-dynpreview.bmp ($(stat -c %s "$OUT/house-dynpreview.bmp") bytes) =="
cp "$OUT/c/out/ui-demo.png" "$OUT/ui-demo.png"

# The floor-area step: the table of the sample house's floor area, printed
# before and after reopening the drawing, must be the same.
run main-job-floor.kvs floor-transcript.txt
table() { sed -n "/^== the floor-area table $1/,/^== /p" "$OUT/floor-transcript.txt" | grep '^  '; }
if [ -z "$(table of)" ] || [ "$(table of)" != "$(table after)" ]; then
  echo "main job: the floor-area table changed after reopening (or was not drawn)" >&2
  diff <(table of) <(table after) >&2 || true
  exit 1
fi
echo "== floor-area table: $(table of | grep -c .) lines, unchanged after reopening =="

# The room export: the sample house's rooms, group and virtual boundary exported into
# spaces, a zone and a line and saved; a second session reopens the spaces drawing and
# removes what the export made. The export log is copied beside the transcripts.
run main-job-export.kvs export-transcript.txt
run main-job-export-remove.kvs export-remove-transcript.txt main-job-export
cp "$PRODUCT/Projects/Log/REX_house-rooms-groups.log" "$OUT/REX_house-rooms-groups.log"
echo "== room export: $(grep -c '^space ' "$OUT/export-transcript.txt") space(s), $(grep -c '^zone ' "$OUT/export-transcript.txt") zone(s); after removal: $(grep '^ROOMEXPORTREMOVE after' "$OUT/export-remove-transcript.txt" | sed 's/.*export status/export status/'); log out/REX_house-rooms-groups.log =="

# The room-group step: the group's plan (stamp lines, frame, connection lines), the
# volume room's marker and outline, its picture out/house-groups.bmp, and the quantity and surface numbers with their labels,
# saved and listed again by a second process; both lists must be the same.
run main-job-groups.kvs groups-transcript.txt
run main-job-numbers-reopen.kvs numbers-reopen-transcript.txt main-job-groups
cp "$OUT/c/out/house-groups.bmp" "$OUT/house-groups.bmp"
numbers() { sed -n '/^QNTNUMBERLIST/,/^\(==\|Command\)/p' "$OUT/$1" | grep '^  '; }
if [ -z "$(numbers groups-transcript.txt)" ] || [ "$(numbers groups-transcript.txt)" != "$(numbers numbers-reopen-transcript.txt)" ]; then
  echo "main job: the quantity numbers changed after reopening (or none were made)" >&2
  diff <(numbers groups-transcript.txt) <(numbers numbers-reopen-transcript.txt) >&2 || true
  exit 1
fi
echo "== room group plan: $(grep -c '^  stamp line ' "$OUT/groups-transcript.txt") stamp line(s), $(grep -c '^  frame ' "$OUT/groups-transcript.txt") frame(s), $(grep -c '^  connection line ' "$OUT/groups-transcript.txt") connection line(s); picture out/house-groups.bmp =="
echo "== volume room: $(grep -c '^  marker line ' "$OUT/groups-transcript.txt") marker line(s) in the model view, $(grep -c '^  outline ' "$OUT/groups-transcript.txt") plan outline(s) round an area =="
echo "== quantity numbers: $(numbers groups-transcript.txt | grep -c '^  quantity ') object label(s), $(numbers groups-transcript.txt | grep -c '^  surface ') surface label(s), unchanged after reopening =="

# The areas plug-in: the two rooms of the sample house made by picking inside their
# walls (numbers from R1.01), grouped, renumbered from 01 and given a story, saved and
# written as XML files (out/house-areas_fla.xml, _rmm.xml, _btm.xml); a second
# process lists the rooms again, which must be the same.
# The plug-in registers itself to load at every start of the host; its own registry
# folder keeps that from the other steps, which run without it. Each areas step starts
# from a fresh registry of its own (a reopening step shares its first step's): what one
# step's dialogs remember, such as a room's finishing deduction, never reaches the next.
run_areas() {
  local step="${1%.kvs}"
  step="${step%-reopen}"
  local registry="$OUT/registry-areas/$step"
  case "$1" in *-reopen.kvs) ;; *) rm -rf "$registry" ;; esac
  mkdir -p "$registry"
  "$PRODUCT/Bin/korvex" \
    --product "$PRODUCT" \
    --registry "$registry" \
    --drive "C=$OUT/c" \
    --script "$HERE/$1" \
    --transcript "$OUT/$2" "${@:3}"
}
run_areas main-job-areas.kvs areas-transcript.txt
for f in house-areas_fla.xml house-areas_rmm.xml house-areas_btm.xml; do
  [ -s "$OUT/c/out/$f" ] || { echo "main job: the areas step wrote no out/$f" >&2; exit 1; }
  echo "== out/$f: $(head -c 300 "$OUT/c/out/$f" | sed -n 2p | cut -c1-100) =="
done
run_areas main-job-areas-reopen.kvs areas-reopen-transcript.txt
arearooms() { grep -E '^Room [^ ]+ [^ ]+: area' "$OUT/$1" | tail -2; }
if [ "$(arearooms areas-transcript.txt)" != "$(arearooms areas-reopen-transcript.txt)" ]; then
  echo "main job: the area rooms changed after reopening" >&2
  diff <(arearooms areas-transcript.txt) <(arearooms areas-reopen-transcript.txt) >&2 || true
  exit 1
fi
echo "== areas plug-in: $(grep -m1 '^Commands of ZevaAreasUi' "$OUT/areas-transcript.txt"); picked: $(grep '^Room R' "$OUT/areas-transcript.txt" | sed 's/ STANDARD.*unfinished area / /; s/, perimeter / perimeter /' | paste -sd';'); $(grep -m1 '^Next room number' "$OUT/areas-transcript.txt" | sed 's/,.*//'); $(grep -m1 '^Room group' "$OUT/areas-transcript.txt"); renumbered and reopened: $(arearooms areas-reopen-transcript.txt | cut -d' ' -f2 | paste -sd' ') =="
# One room made from selected walls: the four walls of walls-4x3.dwg around 4.00 x 3.00.
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/walls-4x3.scene" "$OUT/c/Samples/walls-4x3.dwg"
run_areas main-job-areas-select.kvs areas-select-transcript.txt
selected=$(grep -E '^Room [^ ]+ [^ ]+: area' "$OUT/areas-select-transcript.txt" || true)
[ "$(printf '%s\n' "$selected" | grep -c .)" = 1 ] || { echo "main job: the selected walls made no single room" >&2; exit 1; }
echo "== room from selected walls: $(printf '%s' "$selected" | sed 's/, living area.*//') =="

# The room dialogs: the area evaluation of the sample house's rooms with the living-area
# template of the product's projects folder, and R1.01 drawn into a 128 x 128 Windows metafile.
mkdir -p "$PRODUCT/Projects/V+U Veredevozuri/F II BV"
[ -e "$PRODUCT/Projects/V+U Veredevozuri/F II BV/Area.xlt" ] || : > "$PRODUCT/Projects/V+U Veredevozuri/F II BV/Area.xlt"
# The room sheet takes R1.01's description from a room-parameter table of the 2016 edition.
mkdir -p "$OUT/c/out"
cat > "$OUT/c/out/rooms-2016.txt" <<'TABLE'
STANDARD,Wohnen/Schlafen,100,NUF,1-Wohnen und Aufenthalt,Regelfall (R),Standard
Wohnen,Wohnen/Schlafen,100,NUF,1-Wohnen und Aufenthalt,Regelfall (R),Parkett
Bad,Sanitaerraum,100,NUF,7-Sonstige Nutzungen,Regelfall (R),Fliesen
Flur,Verkehrsflaeche,100,VF,9-Verkehrserschliessung,Regelfall (R),Estrich
Balkon,Freisitz,50,NUF,1-Wohnen und Aufenthalt,Sonderfall (S),Standard
TABLE
run_areas main-job-room-dialogs.kvs room-dialogs-transcript.txt
[ -s "$OUT/c/out/R1.01.wmf" ] || { echo "main job: the room-picture step wrote no out/R1.01.wmf" >&2; exit 1; }
cp "$OUT/c/out/R1.01.wmf" "$OUT/R1.01.wmf"
echo "== room sheet: $(grep -m1 '^Room record R1.01' "$OUT/room-dialogs-transcript.txt"); $(grep -m1 'sub-areas grid row 1' "$OUT/room-dialogs-transcript.txt" | sed 's/^ *//') =="
echo "== area evaluation: $(grep -m1 '^Evaluation output' "$OUT/room-dialogs-transcript.txt") =="
echo "== room picture: $(grep -m1 '^Room picture' "$OUT/room-dialogs-transcript.txt"); out/R1.01.wmf written =="
# The XML files of the areas plug-in: the combined output of the saved areas drawing as
# house.dwg and its area evaluation with the 2BV template, each file checked by xmllint.
run_areas main-job-xml.kvs xml-transcript.txt
for f in house_fla.xml house_rmm.xml house_btm.xml house_Fla_2BV.xml; do
  [ -s "$OUT/c/out/$f" ] || { echo "main job: the XML step wrote no out/$f" >&2; exit 1; }
  if xmllint --noout "$OUT/c/out/$f" 2>"$OUT/xmllint-$f.txt"; then lint="well-formed"; else lint="NOT well-formed"; fi
  echo "== XML output: C:\\out\\$f ($(stat -c %s "$OUT/c/out/$f") bytes), xmllint: $lint =="
  [ "$lint" = "well-formed" ] || { cat "$OUT/xmllint-$f.txt" >&2; exit 1; }
done
# The spreadsheet forms: the living-area form and the DIN 277 net floor area of the sample
# house's two rooms with the shipped templates (the drawing's 2016 rules take the net-floor-area
# template from their own folder), then the gross floor area and the gross volume of the house
# with its floor area and volume room, written by --xl-save into xl/ as .xlsx files and dumps;
# the filled cells of each dump are printed.
rm -rf "$OUT/xl"
run_areas main-job-spreadsheets.kvs spreadsheets-transcript.txt --xl-save "$OUT/xl"
for f in "$OUT"/xl/*.txt; do
  echo "== workbook $(basename "$f" .txt): filled cells =="
  grep -E '![A-Z]+[0-9]+ = ("|-?[0-9])' "$f" | sed 's/ [LTBR]1\/-\?[0-9]*//g'
done
for f in "$OUT"/xl/*.xlsx; do
  [ -s "$f" ] || { echo "main job: the spreadsheet step wrote no $f" >&2; exit 1; }
done
# The two-storey house (scenes/house-storeys.scene) beside the sample house: storeys.kvs makes
# the rooms, the floor-area entries and a gross volume on each storey (ELEVATION sets the storey)
# and fills the DIN 277 forms; one line per storey gives the figures of its rows in the forms.
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/house-storeys.scene" "$OUT/c/Samples/house-storeys.dwg"
rm -rf "$OUT/xl-storeys"
run_areas storeys.kvs storeys-transcript.txt --load ZevaBaseDb --load ZevaQuantitiesDb \
  --open "$OUT/c/Samples/house-storeys.dwg" --xl-save "$OUT/xl-storeys"
# storey_figure DUMP LABEL COLUMN: the value in COLUMN of the row below the one labelled LABEL.
storey_figure() {
  local row
  row=$(grep -m1 -E "![AB][0-9]+ = \"$2\"" "$1" | sed -E 's/^[^!]*![AB]([0-9]+) .*/\1/')
  [ -n "$row" ] || return 0
  grep -m1 -E "!$3$((row + 1)) = " "$1" | sed -E 's/^[^=]*= ([-0-9.]+).*/\1/'
}
for storey in "Erdgeschoss" "1. Obergeschoss"; do
  echo "== storey $storey: NRF $(storey_figure "$OUT/xl-storeys/DIN277_NGF1.txt" "$storey Summe" K)," \
    "KGF $(storey_figure "$OUT/xl-storeys/DIN277_2016_BGF1.txt" "$storey Summe" I)," \
    "BGF $(storey_figure "$OUT/xl-storeys/DIN277_2016_BGF1.txt" "$storey Summe" L)," \
    "BRI $(storey_figure "$OUT/xl-storeys/DIN277_2016_BRI1.txt" "$storey Summe" J) =="
done
echo "== storeys: building BGF $(storey_figure "$OUT/xl-storeys/DIN277_2016_BGF1.txt" Gesamt L)," \
  "BRI $(storey_figure "$OUT/xl-storeys/DIN277_2016_BRI1.txt" Gesamtsumme J) =="
echo "== spreadsheet forms: $(ls "$OUT"/xl/*.xlsx | sed "s|^$OUT/||" | paste -sd' '); living-area total $(grep -m1 -oE '!I2[2-9] = [0-9.]+' "$OUT"/xl/Wohnflaeche_WoFlV*.txt | sed 's/.* = //'), net floor area $(grep -E '!K[0-9]+ = [0-9.]+ \[0.00\] bold' "$OUT"/xl/DIN277_NGF*.txt | tail -1 | sed 's/.* = //; s/ .*//') =="
[ "$(ls "$OUT"/xl/*.xlsx | wc -l)" -eq 4 ] || { echo "main job: the spreadsheet step wrote $(ls "$OUT"/xl/*.xlsx | wc -l) workbooks, not 4" >&2; exit 1; }
echo "== gross floor area and gross volume: $(ls "$OUT"/xl/*BGF*.xlsx "$OUT"/xl/*BRI*.xlsx | sed "s|^$OUT/||" | paste -sd' '); grand total of the gross volume $(sed -n '/= "Gesamtsumme"/,$p' "$OUT"/xl/*BRI*.txt | grep -oE '= [0-9.]+ \[0.00\] bold' | tail -1 | sed 's/= //; s/ .*//') =="
# The DIN 277 check of the gross floor area: the grand totals of its first sheet, NRF + KGF = BGF.
python3 - "$(ls "$OUT"/xl/*BGF*.txt | head -1)" <<'CHECK' || exit 1
import re, sys
sheet, cells, total = None, {}, None
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("sheet "):
        if sheet is not None: break
        sheet = line[6:].strip()
        continue
    m = re.match(re.escape(sheet or "") + r'!([A-Z]+)(\d+) = (-?[0-9.]+|"[^"]*")', line)
    if not m: continue
    cells[(m.group(1), int(m.group(2)))] = m.group(3)
    if m.group(3) == '"Gesamt"': total = int(m.group(2)) + 1
cols = ("F", "I", "L") if ("L", total) in cells and ("O", total) not in cells else ("G", "K", "O")
nrf, kgf, bgf = (float(cells.get((c, total), "0")) for c in cols)
ok = abs(nrf + kgf - bgf) < 0.005
print("== DIN 277 check: NRF + KGF = BGF: %.2f + %.2f = %.2f (%s) ==" % (nrf, kgf, bgf, "holds" if ok else "FAILS"))
sys.exit(0 if ok else 1)
CHECK
# The same form's stories, each with its NRF, KGF and BGF.
python3 - "$(ls "$OUT"/xl/*BGF*.txt | head -1)" <<'STORIES'
import re, sys
cells = {}
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("sheet ") and cells: break
    m = re.match(r'[^!]*!([A-Z]+)(\d+) = (-?[0-9.]+|"[^"]*")', line)
    if m: cells[(m.group(1), int(m.group(2)))] = m.group(3).strip('"')
stories = [(v[:-len(" Summe")], r) for (c, r), v in sorted(cells.items(), key=lambda k: k[0][1]) if c == "A" and v.endswith(" Summe")]
cols = ("F", "I", "L") if any(c == "L" for c, _ in cells) and not any(c == "O" for c, _ in cells) else ("G", "K", "O")
print("== DIN 277 gross floor area by story: " + "; ".join("%s NRF %.2f, KGF %.2f, BGF %.2f" % ((s,) + tuple(float(cells.get((c, r + 1), "0")) for c in cols)) for s, r in stories) + " ==")
STORIES
# The table-column output: the sample house's rooms (R1.01 with the sub-area "Kamin"), grouped
# without and with a global reduction, through the table-column template into the spreadsheet
# application; the workbook is saved as out/areas-tabcol.xlsx and its filled rows are printed.
run_areas main-job-tabcol.kvs tabcol-transcript.txt
[ -s "$OUT/c/out/areas-tabcol.xlsx" ] || { echo "main job: the table-column step wrote no out/areas-tabcol.xlsx" >&2; exit 1; }
cp "$OUT/c/out/areas-tabcol.xlsx" "$OUT/areas-tabcol.xlsx"
echo "== table columns: $(grep -m1 '^Table columns' "$OUT/tabcol-transcript.txt"); sheet totals: $(grep -A1 'A[0-9]*="Gesamtsumme"' "$OUT/tabcol-transcript.txt" | grep -o 'O[0-9]*=[-0-9.]*\|R[0-9]*=[-0-9.]*' | paste -sd' '); out/areas-tabcol.xlsx ($(stat -c %s "$OUT/areas-tabcol.xlsx") bytes) =="
# The calculation options of the areas plug-in: the options sheet on the sample house with a
# new negligible area and collection type (confirmed), the stored settings before and after,
# and the sheet's pictures out/calc-options-*.png.
run_areas main-job-calc-options.kvs calc-options-transcript.txt
for f in calc-options-precisions.png calc-options-areas.png; do
  [ -s "$OUT/c/out/$f" ] || { echo "main job: the options step wrote no out/$f" >&2; exit 1; }
  cp "$OUT/c/out/$f" "$OUT/$f"
done
echo "== calculation options: $(grep '^Calculation options' "$OUT/calc-options-transcript.txt" | tail -1 | cut -d, -f2-4); pictures out/calc-options-precisions.png out/calc-options-areas.png =="
# The floor areas of the areas plug-in: ZEVA_AREA_NETGROSS on the sample house with its outline
# picked as a gross floor plan and the net floor area computed; the stored floor data and the
# sheet's picture out/floor-areas.png.
run_areas main-job-netgross.kvs netgross-transcript.txt
[ -s "$OUT/c/out/floor-areas.png" ] || { echo "main job: the floor-areas step wrote no out/floor-areas.png" >&2; exit 1; }
cp "$OUT/c/out/floor-areas.png" "$OUT/floor-areas.png"
grep -q '^Floor area GFA: list, Kontur_1' "$OUT/netgross-transcript.txt" || { echo "main job: the floor-areas step stored no gross floor plan" >&2; exit 1; }
echo "== floor areas: $(grep '^Floor area' "$OUT/netgross-transcript.txt" | paste -sd';'); picture out/floor-areas.png =="
# The gross volume of the areas plug-in: a closed polyline around the sample house made a
# gross volume through ZEVA_AREA_GRV and its sheet (height 3.00, finishing 5 %); the new
# volume room's record and the sheet's pictures out/grv-*.png.
run_areas main-job-grv.kvs grv-transcript.txt
for f in grv-main.png grv-subvolumes.png; do
  [ -s "$OUT/c/out/$f" ] || { echo "main job: the gross-volume step wrote no out/$f" >&2; exit 1; }
  cp "$OUT/c/out/$f" "$OUT/$f"
done
grep -q '^Gross volume .*GRV 1' "$OUT/grv-transcript.txt" || { echo "main job: the gross-volume step made no gross volume" >&2; exit 1; }
echo "== gross volume: $(grep -m1 '^Gross volume' "$OUT/grv-transcript.txt"); pictures out/grv-main.png out/grv-subvolumes.png =="
# A second gross volume gets a sub-volume picked in its sheet: a closed outline whose east
# side is a half circle; the sub-volume keeps the arc.
grep -q '^  sub-volume ' "$OUT/grv-transcript.txt" || { echo "main job: the gross-volume step made no arced sub-volume" >&2; exit 1; }
echo "== arced sub-volume: $(grep -m1 '^  sub-volume ' "$OUT/grv-transcript.txt" | sed 's/^  //') =="
# The UI framework: ZEVA_BNO, a keyword prompt answered by the script, the house's
# rich tooltip (out/house-tooltip.bmp), and a wall's palette property set to 7,
# saved and read again by a second process.
run main-job-framework.kvs framework-transcript.txt
run main-job-framework-reopen.kvs framework-reopen-transcript.txt
cp "$OUT/c/out/house-tooltip.bmp" "$OUT/house-tooltip.bmp"
echo "== tooltip: $(grep -m1 -o 'UIDEMOTOOLTIP: .*' "$OUT/framework-transcript.txt") =="
echo "== framework: version line '$(grep -m1 -o -E '^ 2020 [^=]*' "$OUT/framework-transcript.txt")'; $(grep -m1 '^UIDEMOPROMPT: ' "$OUT/framework-transcript.txt"); priority after reopening: $(grep -m1 -o 'Priorität = .*' "$OUT/framework-reopen-transcript.txt") =="
# The roof module: a gable dormer put on the sample house's south face through the dormer
# manager (its record, element ids and anchor printed), the roof moved 1.0 east with the dormer
# following it, saved; a second process prints the dormer, its anchor and the roof settings'
# history, and saves again without a new history entry.
run main-job-roof.kvs roof-transcript.txt
run main-job-roof-reopen.kvs roof-reopen-transcript.txt
cp "$OUT/c/out/house-roof-preview.bmp" "$OUT/house-roof-preview.bmp"
# The dormer sheet's main page as the modify command opens it: out/dormer-sheet.png.
[ -s "$OUT/c/out/dormer-sheet.png" ] || { echo "main job: the dormer sheet wrote no out/dormer-sheet.png" >&2; exit 1; }
cp "$OUT/c/out/dormer-sheet.png" "$OUT/dormer-sheet.png"
# The reopened house roof's take-off: each face less the opening's outline on it, the volume less
# the openings' bodies within the roof.
echo "== roof take-off with the dormer and the roof window: $(awk '/^[^ ]/ { r = /^Roof h:/ } r && /^  (interiorArea|exteriorArea|volume) / { print $1, $2 }' "$OUT/roof-reopen-transcript.txt" | paste -sd' ' -) =="
echo "== roof service: $(grep -m1 -o '^Roof h:[0-9A-F]*: dormers .*' "$OUT/roof-transcript.txt"); $(grep -m1 -o '^  dormer bodies: .*' "$OUT/roof-transcript.txt" | sed 's/^  //'); reopened: $(grep -m1 -o '^  body 0: volume [0-9.]*' "$OUT/roof-reopen-transcript.txt" | sed 's/^  //') =="
echo "== dormer: made at $(grep -m1 -o 'second point ([^)]*) on the roof ([^)]*)' "$OUT/roof-transcript.txt" | sed 's/second point ([^)]*) on the roof //' | sed 's/^/end /'), $(grep -m1 -o '^Element ids: .*' "$OUT/roof-transcript.txt" | sed 's/Element ids: //'); after the roof's move: $(grep -m1 -o 'start point ([^)]*)' "$OUT/roof-transcript.txt"); reopened: $(grep -m1 -o 'start point ([^)]*)' "$OUT/roof-reopen-transcript.txt"), roof settings history $(grep '^Roof settings history: ' "$OUT/roof-reopen-transcript.txt" | sed 's/Roof settings history: //' | paste -sd'/' -) before/after saving again =="
# The window module: the standard parametric window-assembly style and "Tuer_Fenster" (a door and
# a window on a parapet, custom grid) written into the sample house and a window assembly given
# it, saved; a second process prints both styles read back, the assembly's size and the window
# settings, and the saved drawing's dump shows the settings object.
run main-job-window.kvs window-transcript.txt
run main-job-window-reopen.kvs window-reopen-transcript.txt
# The window plug-in: the reveals of both windows of a copy of the sample house set in its reveals
# dialog, the north window projected and two lines drawn over it turned into a muntin block of the
# window, saved (house-window.scene).
"$PRODUCT/Bin/kvmksample" "$HERE/scenes/house-window.scene" "$OUT/c/Samples/house-window.dwg"
run main-job-window-ui.kvs window-ui-transcript.txt
"$PRODUCT/Bin/kvdump" "$OUT/c/out/house-window.dwg" > "$OUT/house-window.dump.txt"
grep -q '^object [0-9A-F]* ZevaDbVarsWindow ' "$OUT/house-window.dump.txt" || { echo "main job: the window settings are not in the saved drawing" >&2; exit 1; }
echo "== window styles: $(grep -m1 '^  outline ' "$OUT/window-reopen-transcript.txt" | sed 's/^  //'); $(grep -m1 '^Window assembly 0: ' "$OUT/window-reopen-transcript.txt"); $(grep -m1 '^Window settings: ' "$OUT/window-reopen-transcript.txt") =="

# The structural-member styles: five parametric member styles written into the sample house, its
# plain styles converted, the console's preview drawn into a picture and the console copied into
# a new drawing; a second process prints each style's member type and components and the copy's.
run main-job-memberstyles.kvs memberstyles-transcript.txt
run main-job-memberstyles-reopen.kvs memberstyles-reopen-transcript.txt
[ -s "$OUT/c/out/member-preview.bmp" ] || { echo "main job: the member style preview was not written" >&2; exit 1; }
echo "== member styles: $(grep -c '^Style .*: member type [0-4] ' "$OUT/memberstyles-reopen-transcript.txt") parametric; $(grep -m1 '^Copy of Konsole: ' "$OUT/memberstyles-reopen-transcript.txt") =="

# The priorities module: the sample house's 1:50 display configuration, its three 1:50 sets and
# the scale copies of the module's representations, saved; a second process prints them again
# unchanged with the settings' history, then converts a drawing of the earlier product.
run main-job-priorities.kvs priorities-transcript.txt
run main-job-priorities-reopen.kvs priorities-reopen-transcript.txt
echo "== priorities: $(grep -m1 -o '^Cutters of the south wall: .*' "$OUT/priorities-transcript.txt"), $(grep -m1 -o '^Slab top under the roof: .*' "$OUT/priorities-transcript.txt"); reopened $(grep -m1 -o '^Priority of the wall: [0-9]*' "$OUT/priorities-reopen-transcript.txt") =="
# The German plan picture: written, and no pixel drawn by two region passes of one object away
# from the edge between their regions.
[ -s "$OUT/c/out/house-priorities-plan.bmp" ] || { echo "main job: the German plan picture was not written" >&2; exit 1; }
cp "$OUT/c/out/house-priorities-plan.bmp" "$OUT/house-priorities-plan.bmp"
grep -q "^German plan passes alone: .*, 0 of them off the regions' edges$" "$OUT/priorities-transcript.txt" || { echo "main job: regions of the German plan overlap" >&2; exit 1; }
echo "== German plan: $(grep -m1 -o '^German plan picture: [^,]*, [^,]*' "$OUT/priorities-transcript.txt"); $(grep -m1 -o "[0-9]* of them off the regions' edges" "$OUT/priorities-transcript.txt"); $(grep -m1 '^Mass element cut: ' "$OUT/priorities-transcript.txt"); out/house-priorities-plan.bmp =="
# The whole plan as the 1:50 plan set draws it, the roof given its German representation by the
# roof plug-in's command: the strips below the cut hatched, the door's swing.
run main-job-plan-picture.kvs plan-picture-transcript.txt
grep -qxF 'Written: C:\out\house-plan-1-50.bmp' "$OUT/plan-picture-transcript.txt" || { echo "main job: the 1:50 plan picture was not written" >&2; exit 1; }
cp "$OUT/c/out/house-plan-1-50.bmp" "$OUT/house-plan-1-50.bmp"
echo "== 1:50 plan picture: $(grep -m1 -o '^Plan picture: .*' "$OUT/plan-picture-transcript.txt"); out/house-plan-1-50.bmp =="
echo "== priorities: $(grep -m1 -o '^Configuration "[^"]*"' "$OUT/priorities-transcript.txt"), $(grep -m1 -o '^Scale copies: [0-9]*' "$OUT/priorities-transcript.txt") / reopened $(grep -m1 -o '^Scale copies: [0-9]*' "$OUT/priorities-reopen-transcript.txt" | sed 's/Scale copies: //'), history $(grep -A1 '^Priorities settings history: ' "$OUT/priorities-reopen-transcript.txt" | paste -sd' ' - | sed 's/Priorities settings history: //') =="
# The tender step: the tender database's classes and service, a material style with its
# catalogue tree saved and read back by a second process, positions fetched there from
# the Heinze BauOffice program (its stand-in hbo_fake.py, named by C:\Windows\bdbtrans.ini
# and reached on a free loopback port), and a drawing filed with the legacy class names.
mkdir -p "$OUT/c/Windows"
HBO_PROGRAM="Z:$(realpath "$PRODUCT/Bin/fakes/hbo_fake.py" | tr / '\\')"
printf '[ProgrammPfad]\r\nBDBProgPfad=%s\r\n' "$HBO_PROGRAM" > "$OUT/c/Windows/bdbtrans.ini"
HBO_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '{"reply": "gaeb", "log": "%s"}' "$OUT/hbo-calls.log" > "$OUT/hbo.json"
rm -f "$OUT/hbo-calls.log"
KORVEX_LOOPBACK_PORTMAP="50001=$HBO_PORT" KORVEX_FAKE_HBO="$OUT/hbo.json" run tender.kvs tender-transcript.txt
KORVEX_LOOPBACK_PORTMAP="50001=$HBO_PORT" KORVEX_FAKE_HBO="$OUT/hbo.json" run tender-reopen.kvs tender-reopen-transcript.txt
echo "== tender: $(grep -c '^  class .*: missing' "$OUT/tender-transcript.txt" || true) class(es) missing; tree after reopening: $(sed -n '/== the catalogue tree after reopening/,/== positions/p' "$OUT/tender-reopen-transcript.txt" | grep -c 'position "') position(s); fetched and merged: $(grep -c '^    .*position "' "$OUT/tender-reopen-transcript.txt") nested position line(s); legacy records: $(grep -c ': ZevaDbExt' "$OUT/tender-reopen-transcript.txt") read as current classes =="
# The quantities plug-in's element sketch: the sample house's door drawn off screen
# through OpenGL into a 128 x 128 bitmap and written as C:\out\<id in base 20>.bmp.
# It has a registry of its own: the plug-in registers itself to load at start-up,
# which must not reach the processes of the other steps (nor a second main job).
mkdir -p "$OUT/registry-sketch"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-sketch" --drive "C=$OUT/c" \
  --script "$HERE/main-job-sketch.kvs" --transcript "$OUT/sketch-transcript.txt"
SKETCH_LINE=$(grep -m1 '^Sketch of ' "$OUT/sketch-transcript.txt")
SKETCH_FILE=$(sed -E 's/.*C:\\out\\([^ ]+) .*/\1/' <<<"$SKETCH_LINE")
# A sketch that could not be drawn leaves no file and fails its script line, which ends the run
# above; so the file is there.
cp "$OUT/c/out/$SKETCH_FILE" "$OUT/door-sketch.bmp"
echo "== door sketch: $SKETCH_LINE; $(head -c 2 "$OUT/door-sketch.bmp") file of $(stat -c %s "$OUT/door-sketch.bmp") bytes =="
# The tender data: the work-positions defaults, the outside-materials catalogue with a
# style of two positions, the positions on the house's walls read back by a second process.
mkdir -p "$OUT/c/out/Catalog"
run main-job-tender-data.kvs tender-data-transcript.txt
run main-job-tender-data-reopen.kvs tender-data-reopen-transcript.txt
echo "== tender data: $(grep -m1 '^currencies:' "$OUT/tender-data-transcript.txt"); walls read back: $(grep -c '^wall .*: 2 position(s)' "$OUT/tender-data-reopen-transcript.txt" || true); catalogue styles: $(grep -c '^style "' "$OUT/tender-data-reopen-transcript.txt" || true) =="
# The tender selection: a selection style stored in the house (walls of width 0.30 on any
# of its layers) and the walls it selects.
run main-job-tender-selection.kvs tender-selection-transcript.txt
echo "== tender selection: $(grep -m1 -o 'selects [0-9]* object(s)' "$OUT/tender-selection-transcript.txt"): $(grep -E '^  wall ' "$OUT/tender-selection-transcript.txt" | sed 's/^  wall \([^:]*\): width \([^,]*\),.*/\1 (\2)/' | paste -sd' ') =="
# The tender output: the house of the tender data with two rooms; the tender plug-in's
# settings dialog (D81, "Haus", GAEB 2000) writes the room and building-part files into
# C:\out\Gaeb\ and the message lists them. The plug-in registers itself to load at every
# start of the host: its own registry folder keeps that from the other steps.
mkdir -p "$OUT/registry-tender-ui"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-tender-ui" --drive "C=$OUT/c" \
  --script "$HERE/main-job-tender.kvs" --transcript "$OUT/tender-ui-transcript.txt"
echo "== tender output: files listed $(sed -n '/\[message box\]/,/^\[ui\]/p' "$OUT/tender-ui-transcript.txt" | grep -E '^C:.*[^"]$' | paste -sd' '); $(cat "$OUT"/c/out/Gaeb/*_btm.p81 2>/dev/null | grep -c '#begin\[Position\]' || true) building-part position(s), $(cat "$OUT"/c/out/Gaeb/*_rmm.p81 2>/dev/null | grep -c '#begin\[Position\]' || true) room position(s) in the D81 bills =="
# The applied materials of the tender output's walls, printed as the applied-materials
# grid shows them, and again by a second process that reopens the saved drawing.
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-tender-ui" --drive "C=$OUT/c" \
  --script "$HERE/main-job-tender-applied-reopen.kvs" --transcript "$OUT/tender-applied-reopen-transcript.txt"
echo "== tender applied materials: $(grep -m1 -o 'applied materials of [^:]*: [0-9]* row(s)' "$OUT/tender-ui-transcript.txt"), after reopening $(grep -m1 -o 'applied materials of [^:]*: [0-9]* row(s)' "$OUT/tender-applied-reopen-transcript.txt"); by hand: $(grep -c '| by hand |' "$OUT/tender-ui-transcript.txt" || true) before, $(grep -c '| by hand |' "$OUT/tender-applied-reopen-transcript.txt" || true) after =="
echo "== tender building-part tree: $(grep -m1 -o 'building-part tree, expanded: [0-9]* row(s)' "$OUT/tender-applied-reopen-transcript.txt" || true); ticked: $(sed -n '/building-part tree, Mauerwerk ticked/,/building-part tree, ticked materials/p' "$OUT/tender-applied-reopen-transcript.txt" | grep '| ticked |' | sed 's/^ *[0-9] \([^|]*\) |.*/\1/' | paste -sd',' || true); marked for removal (silver): $(sed -n '/building-part tree, ticked materials/,$p' "$OUT/tender-applied-reopen-transcript.txt" | grep -c '| 0xC0C0C0$' || true) row(s) =="
# The tender room mode on the areas step's two rooms: one position on every room surface,
# carried afterwards by the walls, slab and roof bounding the rooms.
run main-job-tender-rooms.kvs tender-rooms-transcript.txt
echo "== tender rooms: $(grep -m1 -o '[0-9]* area room(s) in [0-9]* description(s)' "$OUT/tender-rooms-transcript.txt"); $(grep -m1 -o 'on [0-9]* surface(s), apply status [0-9]*' "$OUT/tender-rooms-transcript.txt"); $(grep -c ': [1-9][0-9]* room position(s)' "$OUT/tender-rooms-transcript.txt" || true) bounding object(s) carry it =="
# The GAEB 2000 bills of the tender output (D81, then D82 with a priced material on the
# walls): per file its positions, the totals of its first kind section (the walls of the
# building-part bill, the whole room bill: the last section on the second level under the
# first kind, whose positions stand below it at the item level) and the checker's verdict.
for f in "$OUT"/c/out/Gaeb/*.p81 "$OUT"/c/out/Gaeb/*.p82; do
  [ -f "$f" ] || continue
  total="$(tr -d '\r' < "$f" | grep -oE '\[OZ\]1[0-9A-Za-z]{2}\[end\]' | tail -1 | sed -E 's/\[OZ\]([^[]*)\[end\]/\1/')"
  echo "== GAEB 2000 $(basename "$f"): $(grep -c '#begin\[Position\]' "$f") position(s); $(case "$f" in *_btm*) echo wall;; *) echo bill;; esac) totals $(tr -d '\r' < "$f" | grep -A1 -E "\[OZ\]${total}[0-9A-Za-z]{6}[0-9]{4}\[end\]" | grep -o '\[Menge\][^[]*' | sed 's/\[Menge\]//' | paste -sd' '); $("$HERE/../tests/tools/gaeb2000_check" "$f" | sed 's/.*position(s), //') =="
done
# The GAEB DA XML bills of the same two outputs: per file its items, the totals of its
# first category (the walls, the whole room bill) and the verdict of the reduced schema
# of its phase.
for f in "$OUT"/c/out/Gaeb/*.x81 "$OUT"/c/out/Gaeb/*.x82; do
  [ -f "$f" ] || continue
  xsd="$HERE/../tests/data/gaeb/${f##*.}-subset.xsd"
  if xmllint --noout --schema "$xsd" "$f" 2>"$OUT/xmllint-$(basename "$f").txt"; then verdict="valid"; else verdict="NOT valid"; fi
  echo "== GAEB DA XML $(basename "$f"): $("$HERE/../tests/tools/gaebxml_summary" "$f" | sed 's/^[^:]*: //'); schema ${f##*.}-subset: $verdict =="
  [ "$verdict" = "valid" ] || { cat "$OUT/xmllint-$(basename "$f").txt" >&2; exit 1; }
done
# The catalogue positions of each wall in the building-part bill of the tender output.
for f in "$OUT"/c/out/Gaeb/*_btm.x81; do
  [ -f "$f" ] || continue
  python3 - "$f" <<'POSITIONS'
import sys, xml.etree.ElementTree as E
def text(e): return "".join(e.itertext()) if e is not None else ""
def local(e): return e.tag.split("}")[-1]
def walk(node, path):
    for body in node:
        if local(body) != "BoQBody": continue
        for child in body:
            if local(child) == "BoQCtgy":
                label = next((x for x in child if local(x) == "LblTx"), None)
                walk(child, path + [text(label)])
            elif local(child) == "Itemlist" and path and path[-1].startswith("Katalog: "):
                items = []
                for item in child:
                    qty = next((x for x in item if local(x) == "Qty"), None)
                    unit = next((x for x in item if local(x) == "QU"), None)
                    desc = next((x for x in item if local(x) == "Description"), None)
                    items.append("%s %.2f %s" % (text(desc).strip(), float(text(qty)), text(unit)))
                print("== catalogue positions of %s: %s ==" % (path[-1][len("Katalog: "):], "; ".join(items)))
for boq in E.parse(sys.argv[1]).getroot().iter():
    if local(boq) == "BoQ": walk(boq, [])
POSITIONS
done
# The quantities plug-in: the quantity identifiers switched twice, then the building-part
# sheet answered through the UI driver (standard calculation, wall rows of the result grid,
# a range with the walls' property-set column and its flag words, the exchange file
# out/House_btm.xsa, UTF-16 with ten tab-separated fields per line). The plug-in registers
# itself to load at every start of the host: its own registry folder keeps that from the
# other steps.
mkdir -p "$OUT/registry-quantities-ui"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-quantities-ui" --drive "C=$OUT/c" \
  --script "$HERE/main-job-quantities-ui.kvs" --transcript "$OUT/quantities-ui-transcript.txt"
cp "$OUT/c/out/House_btm.xsa" "$OUT/House_btm.xsa"
echo "== quantities plug-in: identifiers $(grep '^Quantity identifiers: ' "$OUT/quantities-ui-transcript.txt" | sed 's/Quantity identifiers: //' | paste -sd' '); $(grep -m1 '^Standard calculation: ' "$OUT/quantities-ui-transcript.txt"); $(grep -m1 '^Wall rows' "$OUT/quantities-ui-transcript.txt"); $(grep -m1 '^Range ' "$OUT/quantities-ui-transcript.txt"); file out/House_btm.xsa, first line: $(python3 -c 'import sys; t=open(sys.argv[1], "rb").read().decode("utf-16"); print(t.split("\r\n")[0].replace("\t", " | "))' "$OUT/House_btm.xsa") =="
# The same sheet's XML output of the building-part quantities (out/House-sheet_btm.xml), checked
# by an XML reader.
cp "$OUT/c/out/House-sheet_btm.xml" "$OUT/House-sheet_btm.xml"
if xmllint --noout "$OUT/House-sheet_btm.xml" 2>"$OUT/xmllint-House-sheet_btm.xml.txt"; then lint="well-formed"; else lint="NOT well-formed"; fi
echo "== quantities plug-in XML output: out/House-sheet_btm.xml ($(stat -c %s "$OUT/House-sheet_btm.xml") bytes), xmllint: $lint =="
[ "$lint" = "well-formed" ] || { cat "$OUT/xmllint-House-sheet_btm.xml.txt" >&2; exit 1; }
# The building-part take-off: the sheet in graphic mode picks the walls and the door of the
# house by kind, loads them, adds the sub-area "Nische" (12.5, subtracted) to the south wall
# in its dialog and writes out/House_btm.xsa and out/House_btm.xml; a workbook run prints
# the writer calls with their columns. Its own registry folder, as above, and a drive of its
# own: drive names ignore letter case, and out/house_btm.xml is the combined XML output's.
mkdir -p "$OUT/registry-bp-takeoff" "$OUT/c-bp-takeoff/Samples" "$OUT/c-bp-takeoff/out"
cp "$OUT/c/Samples/house.dwg" "$OUT/c-bp-takeoff/Samples/house.dwg"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-bp-takeoff" --drive "C=$OUT/c-bp-takeoff" \
  --script "$HERE/main-job-bp-takeoff.kvs" --transcript "$OUT/bp-takeoff-transcript.txt"
cp "$OUT/c-bp-takeoff/out/House_btm.xsa" "$OUT/House_btm.xsa"
cp "$OUT/c-bp-takeoff/out/House_btm.xml" "$OUT/House_btm.xml"
echo "== building-part take-off: $(grep -m1 -o 'Picked by kind: .*' "$OUT/bp-takeoff-transcript.txt"); $(grep -m1 -o 'South wall: .*' "$OUT/bp-takeoff-transcript.txt"); out/House_btm.xsa: $(python3 -c 'import sys; t=open(sys.argv[1], "rb").read().decode("utf-16"); print(len(t.split("\r\n")) - 1)' "$OUT/House_btm.xsa") lines after the header; out/House_btm.xml: $(python3 -c 'import sys, xml.etree.ElementTree as E; print(sum(len(s) for s in E.parse(sys.argv[1]).getroot().iter("Story")))' "$OUT/House_btm.xml") building-part elements; workbook writers: $(grep -o 'Workbook writer [A-Za-z]* (record type [0-9]*): [0-9]* columns' "$OUT/bp-takeoff-transcript.txt" | sed 's/Workbook writer //' | paste -sd';' -) =="
# The building-part workbook: the house of the slab take-off picked by kind in the
# building-part sheet with every range column on, written through the generated
# building-part template; korvex saves the workbook (--xl-save) as out/house-bauteile.xlsx
# and its dump out/house-bauteile.txt. Printed per sheet: the header cells, the rows
# below the column heads, the total rows and the pictures placed.
summarise_workbook() {
  awk '
    /^sheet / { sheet = substr($0, 7); order[++n] = sheet; next }
    index($0, sheet "!") == 1 {
      rest = substr($0, length(sheet) + 2)
      split(rest, parts, " ")
      ref = parts[1]
      if (rest ~ / picture /) { pictures[sheet]++; next }
      col = ref; sub(/[0-9]+$/, "", col); row = ref; sub(/^[A-Z]+/, "", row)
      if (rest !~ / = "/ && rest !~ / = -?[0-9]/) next
      if (col == "C" && row + 0 >= 3 && row + 0 <= 6) { v = rest; sub(/^[^=]*= /, "", v); header[sheet] = header[sheet] " " v }
      if (row + 0 >= 10) {
        if (!((sheet, row) in seen)) { seen[sheet, row] = 1; rows[sheet]++ }
        if ((col == "A" || col == "B") && rest ~ /(gesamt|[Ss]umme)/ && !((sheet, row, "t") in seen)) { seen[sheet, row, "t"] = 1; totals[sheet]++ }
      }
    }
    END { for (i = 1; i <= n; i++) { s = order[i]; printf "   %s: header%s; %d row(s), %d total row(s), %d picture(s)\n", s, header[s], rows[s], totals[s], pictures[s] } }
  ' "$1"
}
# A workbook step: its own registry, the script, the workbook saved by --xl-save and
# copied to out/NAME.xlsx with its dump out/NAME.txt, its sheets summarised.
workbook_step() {
  local step="$1" script="$2" book="$3" name="$4" title="$5"
  rm -rf "$OUT/registry-$step" "$OUT/xl-$step"
  mkdir -p "$OUT/registry-$step"
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-$step" --drive "C=$OUT/c" \
    --script "$HERE/$script" --transcript "$OUT/$step-transcript.txt" --xl-save "$OUT/xl-$step"
  local saved
  saved=$(ls "$OUT/xl-$step"/$book*.xlsx 2>/dev/null | head -1)
  [ -s "$saved" ] || { echo "main job: the $title step wrote no workbook" >&2; exit 1; }
  cp "$saved" "$OUT/$name.xlsx"
  cp "${saved%.xlsx}.txt" "$OUT/$name.txt"
  echo "== $title: out/$name.xlsx ($(stat -c %s "$OUT/$name.xlsx") bytes), sheets: $(grep '^sheet ' "$OUT/$name.txt" | sed 's/^sheet //' | paste -sd',' -) =="
  summarise_workbook "$OUT/$name.txt"
}
workbook_step bp-workbook main-job-bp-workbook.kvs Trelvo_Massen_Bauteile house-bauteile "building-part workbook"
# The priced building-part workbook: the tender output's drawing through the building-part
# sheet as a user answers it (graphic selection, the walls' property sets with every work
# position), saved as out/house-bauteile-priced.xlsx with its dump.
workbook_step bp-sheet main-job-bp-sheet.kvs Trelvo_Massen_Bauteile house-bauteile-priced "priced building-part workbook"
# The framework's style work: the save dialog answered "Neuer Stil", a window style
# exported into a copy of the style catalogue, changed there, imported back with
# replace (same id, the catalogue's data) and a second import undone.
run main-job-styles.kvs styles-transcript.txt
echo "== styles: saved as '$(grep -m1 -o 'UIDEMOSAVE: .*' "$OUT/styles-transcript.txt" | sed 's/UIDEMOSAVE: //')'; $(grep -m1 -o 'imported yes, .*' "$OUT/styles-transcript.txt"); $(grep -m1 -o 'after undo data .*' "$OUT/styles-transcript.txt"); check combo title '$(grep -m1 -o 'UIDEMOCHECKCOMBO: .*' "$OUT/styles-transcript.txt" | sed 's/UIDEMOCHECKCOMBO: //')' =="
# The catalogue proxy server: the program registers itself into this run's registry,
# the full build of the fake DBD library lies in C:\Windows, and one ProcessXML goes
# through the server process, which must have ended after the last release.
rm -rf "$OUT/registry/main-job-gaebproxy"
mkdir -p "$OUT/registry/main-job-gaebproxy"
KORVEX_REGISTRY_DIR="$OUT/registry/main-job-gaebproxy" "$PRODUCT/Bin/ZevaGaebProxyServer.exe" /RegServer
mkdir -p "$OUT/c/Windows"
cp "$PRODUCT/Fakes/dbd/full/dbdui.redirect.dll" "$OUT/c/Windows/dbdui.redirect.dll"
rm -f "$OUT/dbd-calls.log"
KORVEX_FAKE_DBD_LOG="$OUT/dbd-calls.log" run main-job-gaebproxy.kvs gaebproxy-transcript.txt main-job-gaebproxy
rm -f "$OUT/c/Windows/dbdui.redirect.dll"
grep -q 'GAEBPROXY: the server process has ended' "$OUT/gaebproxy-transcript.txt" || {
  echo "main job: the catalogue proxy's server process did not end" >&2; exit 1; }
echo "== catalogue proxy: $(grep -m1 -o 'ProcessXML(Edit) = .*' "$OUT/gaebproxy-transcript.txt"); library calls: $(cut -d' ' -f1 "$OUT/dbd-calls.log" | paste -sd' '); $(grep -m1 -o 'the server process has ended.*' "$OUT/gaebproxy-transcript.txt") =="
# A palette beside a running prompt: its button types its keyword into the prompt.
run main-job-palette.kvs palette-transcript.txt
echo "== palette: the button typed '$(grep -m1 -o 'the button types "[^"]*"' "$OUT/palette-transcript.txt" | sed 's/.*"\(.*\)"/\1/')', the running prompt took '$(grep -m1 -o 'the prompt took "[^"]*"' "$OUT/palette-transcript.txt" | sed 's/.*"\(.*\)"/\1/')' =="
# The room quantities sheet on the sample house's two area rooms: the standard room
# calculation's grids with totals, "Putz" on the first wall row, and the exchange file
# out/house_rmm.xsa (UTF-16, ten tab-separated fields per line), its lines printed.
# A registry of its own, fresh each run: the sheet remembers its last output choice,
# and a second run must start from the same settings as the first.
rm -rf "$OUT/registry-room-quantities" "$OUT/c/out/house_rmm.xsa" "$OUT/c/out/room-sheet"
mkdir -p "$OUT/registry-room-quantities" "$OUT/c/out/room-sheet"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-room-quantities" --drive "C=$OUT/c" \
  --script "$HERE/main-job-room-quantities.kvs" --transcript "$OUT/room-quantities-transcript.txt"
[ -s "$OUT/c/out/house_rmm.xsa" ] || { echo "main job: the room quantities step wrote no out/house_rmm.xsa" >&2; exit 1; }
cp "$OUT/c/out/house_rmm.xsa" "$OUT/house_rmm.xsa"
echo "== room quantities: $(grep -m1 '^Room calculation ' "$OUT/room-quantities-transcript.txt"); totals: $(grep -E '^  .* total: ' "$OUT/room-quantities-transcript.txt" | sed 's/^  //' | paste -sd';'); $(grep -m1 '^First wall row' "$OUT/room-quantities-transcript.txt") =="
python3 -c 'import sys; t=open(sys.argv[1], encoding="utf-16", newline="").read(); [print("   ", l.replace("\t", " | ")) for l in t.split("\r\n")]' "$OUT/house_rmm.xsa"
# The room pages of the same run: the rows per room with the reduction, one more wall
# picked, the XML file C:\out\room-sheet\house_rmm.xml (checked by xmllint), and the rows
# stored with the drawing, printed again from a second process.
[ -s "$OUT/c/out/room-sheet/house_rmm.xml" ] || { echo "main job: the room pages wrote no house_rmm.xml" >&2; exit 1; }
xmllint --noout "$OUT/c/out/room-sheet/house_rmm.xml" || { echo "main job: the room XML file is not well-formed" >&2; exit 1; }
cp "$OUT/c/out/room-sheet/house_rmm.xml" "$OUT/house_rmm.xml"
sed -n '/^Selected rooms/,/^XML file asked for/p' "$OUT/room-quantities-transcript.txt"
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-room-quantities" --drive "C=$OUT/c" \
  --script "$HERE/main-job-room-quantities-reopen.kvs" --transcript "$OUT/room-quantities-reopen-transcript.txt" >/dev/null
grep -A40 '^Stored room calculation' "$OUT/room-quantities-reopen-transcript.txt" | grep -v '^==' || {
  echo "main job: the reopened drawing has no stored room calculation" >&2; exit 1; }
echo "== room XML file: out/house_rmm.xml ($(stat -c %s "$OUT/house_rmm.xml") bytes), xmllint: well-formed =="
echo "== room perimeters: $(python3 -c 'import sys, xml.etree.ElementTree as E
print(", ".join("%s %.2f m" % (r.get("RoomNumber"), float(c.get("Length"))) for r in E.parse(sys.argv[1]).getroot().iter("Room") for c in r.iter("Circumference")))' "$OUT/house_rmm.xml") =="
# The room workbook: the sample house's two rooms in their group through the standard room
# calculation with every sheet and the prices on, written through the generated room
# template; saved (--xl-save) as out/house-raeume.xlsx with its dump out/house-raeume.txt.
# Printed per sheet as the building-part workbook above, and per room its summary line.
workbook_step room-workbook main-job-room-workbook.kvs Trelvo_Massen_R house-raeume "room workbook"
SUMMARY_SHEET=$(grep '^sheet ' "$OUT/house-raeume.txt" | tail -1 | sed 's/^sheet //')
awk -v sheet="$SUMMARY_SHEET" '
  index($0, sheet "!") == 1 && / = ("|-?[0-9])/ {
    rest = substr($0, length(sheet) + 2); split(rest, p, " "); ref = p[1]
    row = ref; sub(/^[A-Z]+/, "", row); col = ref; sub(/[0-9]+$/, "", col)
    if (row + 0 < 10) next
    v = rest; sub(/^[^=]*= /, "", v); sub(/ \[.*$/, "", v); sub(/ (bold|[LTBR]1).*$/, "", v)
    line[row] = line[row] " " col "=" v
  }
  END { for (r in line) print r, line[r] }' "$OUT/house-raeume.txt" | sort -n | sed 's/^[0-9]* /   summary:/'
# The tender sheet driven through the UI driver on the house of the tender output (from its
# registry): a price of the material style "Mauerwerk" from EUR to CHF, the selection style
# "Aussenwände" saved, the style's materials assigned to the four outer walls and applied (a
# second assignment answered in the conflict dialog),
# and the pictures out/tender-objects.png (apply page) and out/tender-grid.png (applied
# materials). The selection style and the walls' materials are printed before and, from a
# second process, after reopening.
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-tender-ui" --drive "C=$OUT/c" \
  --script "$HERE/main-job-tender-sheet.kvs" --transcript "$OUT/tender-sheet-transcript.txt" >/dev/null
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$OUT/registry-tender-ui" --drive "C=$OUT/c" \
  --script "$HERE/main-job-tender-sheet-reopen.kvs" --transcript "$OUT/tender-sheet-reopen-transcript.txt" >/dev/null
for f in tender-objects.png tender-grid.png; do
  [ -s "$OUT/c/out/$f" ] || { echo "main job: the tender sheet wrote no out/$f" >&2; exit 1; }
  cp "$OUT/c/out/$f" "$OUT/$f"
done
grep -E '^(material style|selection style saved|apply page)' "$OUT/tender-sheet-transcript.txt" | sed 's/^/   /'
for t in tender-sheet tender-sheet-reopen; do
  echo "== $t: $(sed -n '/^selection style Aussenw/,/^Command/p' "$OUT/$t-transcript.txt" | grep -E 'ticked$' | sed 's/^ *//; s/ ticked$//' | paste -sd',' || true); $(grep -m1 -o 'applied materials of [^:]*: [0-9]* row(s)' "$OUT/$t-transcript.txt"), priced in CHF: $(grep -c ' CHF$' "$OUT/$t-transcript.txt" || true) =="
done
echo "== tender sheet pictures: out/tender-objects.png out/tender-grid.png =="

# The drawing utilities: the foreign drawing (samples/foreign.dxf) cleaned in place with one Z
# level, moved to 0, joined with 0.01, rounded to 2 decimals and without its proxy, and the
# proxy-free copy out/foreign-clean.dwg read back.
cp "$HERE/foreign.dxf" "$OUT/c/Samples/foreign.dxf"
run main-job-utilities.kvs utilities-transcript.txt
echo "== foreign drawing: $(grep -m1 '^polyline ' "$OUT/utilities-transcript.txt"); $(grep -m1 '^copy ' "$OUT/utilities-transcript.txt" | sed 's/^copy [^:]*: //') =="

# The shadow plug-in: "ZEVA_SHADOW" on the sample house with the standard style and a distant
# light towards (0, -1, 1), on the mass element and then on every object, saved as
# out/house-shadow.dwg; its shadow blocks (hatches with their area, lines with their length) are
# listed after each run and again from a second process that reads the drawing back.
run main-job-shadow.kvs shadow-transcript.txt
run main-job-shadow-reopen.kvs shadow-reopen-transcript.txt
[ -s "$OUT/c/out/house-shadow.bmp" ] || { echo "main job: the plan picture with the shadows was not written" >&2; exit 1; }
cp "$OUT/c/out/house-shadow.bmp" "$OUT/house-shadow.bmp"
echo "== shadow blocks written to out/house-shadow.dwg: $(grep '^Shadow block ' "$OUT/shadow-reopen-transcript.txt" | sed 's/^Shadow block //' | paste -sd'|' -) =="

# The planes plug-in on the sample house: the two default planes, the top plane set to 2.75 and
# the five walls connected in "ZEVA_PLANES", the unconnected slab hidden in "ZEVA_VMG", the
# status-bar pane; a second process reads the drawing back and raises the top plane to 3.00.
run main-job-planes.kvs planes-transcript.txt
run main-job-planes-reopen.kvs planes-reopen-transcript.txt
grep -E '^(plane|wall|slab|pane)' "$OUT/planes-transcript.txt" | sed 's/^/   /'
echo "== planes reopened: $(grep -E '^(plane|wall|slab)' "$OUT/planes-reopen-transcript.txt" | paste -sd';' -) =="

echo "== sample house utilities: $(grep -m1 '^field text ' "$OUT/utilities-transcript.txt"); $(grep -m1 '^symbol line "' "$OUT/utilities-transcript.txt" | sed 's/, meeting at.*//') =="

# The roof-window property sheet: a roof window in the sample house's hip roof edited in the
# sheet the modify command opens (standard size, parapet distance, another style, the pictures
# out/roof-window-sheet.png and out/roof-window-display.png of its first and display pages),
# saved as out/house-roof-window-sheet.dwg and read back.
run main-job-roof-window-sheet.kvs roof-window-sheet-transcript.txt
for f in roof-window-sheet.png roof-window-display.png; do
  [ -s "$OUT/c/out/$f" ] || { echo "main job: the roof-window sheet wrote no out/$f" >&2; exit 1; }
  cp "$OUT/c/out/$f" "$OUT/$f"
done
echo "== roof-window sheet: $(grep '^Roof window h:' "$OUT/roof-window-sheet-transcript.txt" | tail -1 | sed 's/, master roof.*//'); $(grep '^RoofWindow.Dialog.MRU: ' "$OUT/roof-window-sheet-transcript.txt" | tail -1) =="

# The priorities plug-in on the sample house: its demand-load record; the roof's priority and
# umbrella in the palette (50 and 0, set to -30 and 1: 30 and 1, stored PRIORITY 30 and UMBRELLA
# 0); the wall style's priority page set to 300 and the walls of that style reading it; the
# engines' timers stopped while it is loaded and running after it is unloaded.
run main-job-priorities-ui.kvs priorities-ui-transcript.txt
echo "== priorities plug-in: $(grep -m1 -o '^Roof h:[0-9A-F]*: .*' "$OUT/priorities-ui-transcript.txt"); $(grep -c '^Wall h:[0-9A-F]*: priority 300$' "$OUT/priorities-ui-transcript.txt") walls at 300; Insert twice: $(grep -m1 '^Newest wall: ' "$OUT/priorities-ui-transcript.txt"); $(grep '^Relation engine timer' "$OUT/priorities-ui-transcript.txt" | tail -1) =="

# The 2D conversion: the sample house written as a DXF drawing of plain 2D objects (mode 3,
# code 61) through the conversion dialog; the entity types of the file's ENTITIES section, and
# the reading of python3-ezdxf with its audit when it is installed.
# A file of an earlier run would make the dialog ask before replacing it.
rm -f "$OUT/c/out/house-2d.dxf" "$OUT/c/out/house-2d.bmp" "$OUT/c/out/house-rooms-objectfree.dwg"
# The detail detach's drawing of an earlier run, too.
rm -f "$OUT/c/out/house-detail.dwg"
# And the detail drawing made from the template, with the plan that marks it.
rm -f "$OUT/c/out/Detail 01.dwg" "$OUT/c/out/Detail 01_"*.dwg "$OUT/c/out/house-detail-marker.dwg"
run main-job-2d.kvs 2d-transcript.txt
[ -s "$OUT/c/out/house-2d.dxf" ] || { echo "main job: the 2D conversion wrote no out/house-2d.dxf" >&2; exit 1; }
# The picture of the DXF drawing, out/house-2d.bmp.
grep -qE '^Bitmap of [0-9]+ object\(s\), 400 x 300 pixels, written: C:\\out\\house-2d\.bmp$' "$OUT/2d-transcript.txt" ||
  { echo "main job: the 2D conversion's picture out/house-2d.bmp was not written" >&2; exit 1; }
cp "$OUT/c/out/house-2d.bmp" "$OUT/house-2d.bmp"
dxf_types() {
  tr -d '\r' < "$1" | awk 'NR % 2 == 1 { code = $1; next }
    code == 0 && $0 == "SECTION" { open = 1; next }
    code == 2 && open { section = $0; open = 0; next }
    code == 0 && $0 == "ENDSEC" { section = ""; next }
    code == 0 && section == "ENTITIES" { print $0 }' | sort | uniq -c | awk '{ printf "%s%s %s", sep, $2, $1; sep = ", " }'
}
echo "== 2D conversion: $(grep -m1 -E 'objects converted|Objekte umgewandelt' "$OUT/2d-transcript.txt" || true) $(grep -m1 -E 'written to|geschrieben' "$OUT/2d-transcript.txt" || true); entities: $(dxf_types "$OUT/c/out/house-2d.dxf") =="
# No interpreter with ezdxf is an error in CI, where scripts/install-deps.sh installs it.
# shellcheck source=ezdxf-python.sh
source "$HERE/ezdxf-python.sh"
ezdxf_py="$(ezdxf_python)"
if [ -z "$ezdxf_py" ] && [ "${CI:-}" = "true" ]; then
  echo "main job: no python3 with ezdxf to read out/house-2d.dxf" >&2
  exit 1
fi
if [ -n "$ezdxf_py" ]; then
  "$ezdxf_py" - "$OUT/c/out/house-2d.dxf" <<'PY'
import collections, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
types = collections.Counter(e.dxftype() for e in doc.modelspace())
auditor = doc.audit()
print("== 2D conversion read by ezdxf: %s; %s; audit errors %d ==" % (doc.dxfversion, ", ".join("%s %d" % t for t in sorted(types.items())), len(auditor.errors)))
PY
fi
# The object-free copy of the house with rooms (mode 4): the removed count and the written file as
# printed, and what the file holds of the system (objects of its classes, proxies, its extended
# data) beside the blocks that stand in for its area objects, as kvdump reads it.
[ -s "$OUT/c/out/house-rooms-objectfree.dwg" ] || { echo "main job: the object-free copy wrote no out/house-rooms-objectfree.dwg" >&2; exit 1; }
"$PRODUCT/Bin/kvdump" "$OUT/c/out/house-rooms-objectfree.dwg" > "$OUT/house-rooms-objectfree.dump.txt"
objectfree="$(sed -n '/== the house with rooms as an object-free copy ==/,$p' "$OUT/2d-transcript.txt")"
echo "== object-free copy: $(grep -m1 -E 'objects converted|Objekte umgewandelt' <<< "$objectfree" || true) $(grep -m1 -E 'written to|geschrieben' <<< "$objectfree" || true); system objects $(grep -cE '^object [0-9A-F]+ Zeva(Db|Ge|Qnt|Dict)' "$OUT/house-rooms-objectfree.dump.txt" || true), proxies $(grep -cE '^object [0-9A-F]+ KvDbProxy' "$OUT/house-rooms-objectfree.dump.txt" || true), system data $(grep -c 'ZintarelXData' "$OUT/house-rooms-objectfree.dump.txt" || true), room blocks $(grep -cE 's:"ZevaDbAreaRoom[0-9]{3}"' "$OUT/house-rooms-objectfree.dump.txt" || true) =="
# The detail detach of the house's south-west corner into a block placed at (20,0): the block's
# name, its entity count and the detail marker as printed; the saved drawing is read back by the
# figures check.
[ -s "$OUT/c/out/house-detail.dwg" ] || { echo "main job: the detail detach wrote no out/house-detail.dwg" >&2; exit 1; }
echo "== detail detach: $(grep -m1 '^detail detach block ' "$OUT/2d-transcript.txt" || true) =="
# The detail detach into a new drawing from the detail template: the written drawing and the plan
# whose marker names it; both are read back by the figures check.
[ -s "$OUT/c/out/Detail 01.dwg" ] || { echo "main job: the detail detach wrote no out/Detail 01.dwg" >&2; exit 1; }
[ -s "$OUT/c/out/house-detail-marker.dwg" ] || { echo "main job: the plan with the detail marker was not saved" >&2; exit 1; }
echo "== detail detach into a new drawing: out/Detail 01.dwg =="


# The drawing tools on the sample house: an associative insulation hatch in a rectangle and a
# plan label written with TEXT at the default plotted height and scale, saved as
# out/house-tools.dwg; the hatch's pattern, angle and scale and the new text style with its height.
run main-job-tools.kvs tools-transcript.txt
echo "== drawing tools: $(grep -m1 '^hatch ' "$OUT/tools-transcript.txt" || true); $(grep -m1 '^text style ' "$OUT/tools-transcript.txt" || true) =="


# The roof plug-in's placing commands on the sample house: two roof windows dragged onto the
# north face after the sheet set their parapet distance and their size 0.78 x 1.18 (one more placed and one undone), a
# dormer placed with the values taken over from the demo's gable dormer, the surface resolutions
# 8 and 12; a second process prints the roof windows, the dormers, the resolutions and the
# remembered "RoofWindow" and "Dormer" values.
run main-job-roof-ui-place.kvs roof-ui-place-transcript.txt
run main-job-roof-ui-place-reopen.kvs roof-ui-place-reopen-transcript.txt
echo "== roof placing: $(grep -c '^Roof window h:' "$OUT/roof-ui-place-reopen-transcript.txt") roof windows ($(grep -m1 '^Roof window h:' "$OUT/roof-ui-place-reopen-transcript.txt" | grep -o '[0-9.]* x [0-9.]*, rise [0-9.]*, parapet distance [0-9.]*')), $(grep -m1 -o '^Dormers: [0-9]*' "$OUT/roof-ui-place-reopen-transcript.txt"), $(grep -m1 -o '^SURFTAB1: [0-9]*' "$OUT/roof-ui-place-reopen-transcript.txt"), $(grep -m1 -o '^SURFTAB2: [0-9]*' "$OUT/roof-ui-place-reopen-transcript.txt"); stored $(grep -A4 'RoofWindow\\UNIT_MM\]' "$OUT/roof-ui-place-reopen-transcript.txt" | grep -o 'Height = "[0-9.]*"' | head -1), $(grep -A8 'Deu2020\\Dormer\\UNIT_MM\]' "$OUT/roof-ui-place-reopen-transcript.txt" | grep -o 'Shape = "[0-9]*"' | head -1) =="
echo "== roof placing dormers: $(grep '^Dormer [0-9]*: base line' "$OUT/roof-ui-place-reopen-transcript.txt" | sed 's/^Dormer [0-9]*: base line //' | paste -sd';' -) =="

# The section detach of every visible object of the sample house, placed at (20,0): the detail
# block's name and its count of group-block references.
echo "== section detach: $(grep -m1 '^detail block ' "$OUT/tools-transcript.txt" || true) =="
