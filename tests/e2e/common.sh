# Sourced by the end-to-end scripts that run korvex: a work folder removed at
# exit, `fail`, and `korvex` with its own home, registry and drive C:.
# Needs PRODUCT set by the caller.
WORK="$(mktemp -d)"
export KORVEX_HOME="$WORK/home"
# korvex's own temporary files (the style backups among them) go with the work folder.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
trap 'rm -rf "$WORK"' EXIT
# The host writes some files into the folder it runs in (the workbooks' element sketches, named
# by their objects' numbers, alike in every drawing): each run gets a folder of its own, so that
# runs side by side never read one another's.
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }
# need_ezdxf WHAT: sets `py` to a python3 that has ezdxf, for the scripts that read written DXF
# files back (SAMPLES names the samples folder). Without one CI fails; a local run says WHAT (what
# is then not checked) and ends the script as passed.
need_ezdxf() {
  # shellcheck source=../../samples/ezdxf-python.sh
  source "$SAMPLES/ezdxf-python.sh"
  py="$(ezdxf_python)"
  if [ -z "$py" ]; then
    [ "${CI:-}" = "true" ] && fail "no python3 with ezdxf (scripts/install-deps.sh installs python3-ezdxf)"
    echo "python3-ezdxf is not installed: $1"
    exit 0
  fi
}
korvex() {
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/c" "$@"
}
# The quantity record lines of the n-th plain roof in a PARTRECORDS transcript, "name value"
# pairs on one line: roof_record TRANSCRIPT N FIELD|FIELD|...
roof_record() {
  awk -v n="$2" -v fields="$3" '/^[^ ]/ { in_roof = /^Roof h:[0-9A-F]+$/; if (in_roof) k++ }
    in_roof && k == n && $0 ~ ("^  (" fields ") ") { print $1, $2 }' "$1" |
    paste -sd' ' -
}
# The rooms a LIST transcript names, one line each: number, name, storey, area, perimeter,
# height, volume (the figures as LIST gives them): listed_rooms TRANSCRIPT
listed_rooms() {
  awk '/^[^ ]/ { if (room) print line; room = /^ZevaDbAreaRoom h:/; line = "" }
    room && /^  (number|name|storey|area|perimeter|height|volume) / { sub(/^  [a-z]+ /, ""); line = line (line == "" ? "" : " ") $0 }
    END { if (room) print line }' "$1"
}
# Every workbook, XML file and bill under the given folders read back by runcheck.py (printed
# sums, stored numbers, names alike); fails naming the faults: check_run DIR...
check_run() {
  local py="" p
  for p in python3 /usr/bin/python3; do
    if "$p" -c 'import openpyxl' 2> /dev/null; then py="$p"; break; fi
  done
  [ -n "$py" ] || fail "no python3 with openpyxl (scripts/install-deps.sh installs it)"
  "$py" "$(dirname "${BASH_SOURCE[0]}")/runcheck.py" "$@" > "$WORK/runcheck.out" 2>&1 ||
    fail "the run's files do not check: $(head -20 "$WORK/runcheck.out")"
}
# The building-part workbook of the drawing C:\road\NAME.dwg, made by the user's commands (the
# take-off's workbook output, then the take-off); sets book to its path: bp_workbook NAME
bp_workbook() {
  printf '%s\n' '@load ZevaQuantitiesUi' '@load KvDemoQuantitiesUi' "@open C:\\road\\$1.dwg" QNTUIBPWORKBOOK \
    ZEVA_BPQUANTITIES @close > "$WORK/bp.kvs"
  korvex --script "$WORK/bp.kvs" --transcript "$WORK/bp.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/bp.err" \
    || fail "the workbook run failed: $(cat "$WORK/bp.err")"
  book=$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)
  [ -s "$book" ] || fail "no building-part workbook was saved"
}
# bp_files NAME [all]: the workbook of C:\road\NAME.dwg, made by the take-off's workbook output,
# saved as $WORK/NAME.xlsx, and its XML C:\out\NAME_btm.xml, written by the take-off sheet's
# output "XML-Ausgabe" on a copy of the drawing. With "all", the XML is written after the
# workbook command in the same session, which switches every column of the range on (as a user
# does on the range's sheet): the standard range measures no slab figure.
bp_files() {
  rm -rf "$WORK/xl"
  bp_workbook "$1"
  cp "$book" "$WORK/$1.xlsx"
  cp "$WORK/c/road/$1.dwg" "$WORK/c/road/$1-xml.dwg"
  local saved=()
  echo "@load ZevaQuantitiesUi" > "$WORK/$1-xml.kvs"
  if [ "${2:-}" = all ]; then
    printf '%s\n' "@load KvDemoQuantitiesUi" QNTUIBPWORKBOOK ZEVA_BPQUANTITIES >> "$WORK/$1-xml.kvs"
    saved=(--xl-save "$WORK/xl-$1")
  fi
  cat >> "$WORK/$1-xml.kvs" <<KVS
@msgbox yes if "Jetzt speichern?"
@msgbox yes if "Jetzt speichern?"
@file C:\\out\\${1}_btm.xml
@dialog ZevaQuantitiesUi:1015 { check 1102; page 1; check 1040; click 1070; page 0; select 1104 "XML-Ausgabe"; click 1046; click 1045; ok }
ZEVA_BPQUANTITIES
@select all

@close
KVS
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open "C:\\road\\$1-xml.dwg" --script "$WORK/$1-xml.kvs" \
    --transcript "$WORK/$1-xml.txt" "${saved[@]}" > /dev/null 2> "$WORK/$1-xml.err" \
    || fail "$1: the XML run failed: $(cat "$WORK/$1-xml.err")"
  [ -s "$WORK/c/out/${1}_btm.xml" ] || fail "$1: no building-part XML was written"
}
# three_decimals NAME [lengths]: C:\road\NAME.dwg with its areas and volumes (with "lengths" its
# lengths too) to three decimals, set on the calculation options sheet as a user does, saved as
# C:\road\NAME-3.dwg (with "lengths" C:\road\NAME-3l.dwg).
three_decimals() {
  local lengths="" to="$1-3"
  if [ "${2:-}" = lengths ]; then lengths='set 11039 "3"; ' to="$1-3l"; fi
  cat > "$WORK/$to.kvs" <<KVS
@load ZevaAreasUi
@load KvDemoAreasUi
@open C:\\road\\$1.dwg
@dialog ZevaAreasUi:11067 { ${lengths}set 11042 "3"; set 11109 "3"; ok }
ZEVA_AREA_OPTIONS
@saveas C:\\road\\$to.dwg
@close
KVS
  korvex --script "$WORK/$to.kvs" --transcript "$WORK/$to.txt" > /dev/null 2> "$WORK/$to.err" \
    || fail "$1: the options run failed: $(cat "$WORK/$to.err")"
}
# scene_2d: builds $WORK/s.scene into C:\s.dwg and draws it through the 2D conversion dialog (a
# DXF of plain 2D objects) into $WORK/c/out/s-2d.dxf, as a user answers the dialog.
scene_2d() {
  "$PRODUCT/Bin/kvmksample" "$WORK/s.scene" "$WORK/c/s.dwg" > /dev/null || fail "the scene was not built"
  printf '%s\n' '@load ZevaBaseDb' '@load ZevaUtilDb' '@load ZevaUtilUi' '@open C:\s.dwg' \
    '@msgbox ok if "Das gespeicherte Ausgabeformat ist unbekannt; das Zeichnungsformat 2018 wird verwendet."' \
    '@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\s-2d.dxf"; ok }' \
    'ZEVA_2DCONVERSIONS' '@close' > "$WORK/s.kvs"
  korvex --script "$WORK/s.kvs" --transcript "$WORK/s.txt" > "$WORK/s.out" 2> "$WORK/s.err" \
    || fail "the run failed: $(cat "$WORK/s.err")"
}
# bp_bills NAME PROJECT: the building-part bill of C:\road\NAME.dwg in GAEB 2000 and then GAEB
# DA XML, written to $WORK/c/out/Gaeb/NAME_btm.p81 and .x81 through the settings dialog of the tender
# output, answered as a user does: phase D81, the project name PROJECT, GAEB 2000 (1073) and then
# GAEB DA XML (1072), and its write button.
bp_bills() {
  cat > "$WORK/$1-bill.kvs" <<KVS
@load ZevaBaseDb
@load ZevaQuantitiesDb
@load KvDemoQuantities
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
TENDERUISETTING
Area_Eval
GAEBPath
C:\\out\\Gaeb\\
@open C:\\road\\$1.dwg
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "$2"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "$2"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
@close
KVS
  korvex --script "$WORK/$1-bill.kvs" --transcript "$WORK/$1-bill.txt" > /dev/null 2> "$WORK/$1-bill.err" \
    || fail "$1: the bill run failed: $(cat "$WORK/$1-bill.err")"
  for ext in p81 x81; do
    [ -s "$WORK/c/out/Gaeb/${1}_btm.$ext" ] || fail "$1: no building-part bill ${1}_btm.$ext"
  done
}
# turn_scene DX DY DEG [DIGITS] < SCENE: the scene's walls, slabs and roofs turned DEG degrees about
# the origin and moved by (DX, DY); curtain walls and mass elements (which a scene cannot turn) left
# out. Coordinates are written with DIGITS significant digits, 17 unless given: as a drawing holds
# them. Far out, 13 digits round them by up to 5e-7, as much as the drawing's tolerance, which a
# user's drawing never is.
turn_scene() {
  awk -v dx="$1" -v dy="$2" -v deg="$3" -v fmt="%.${4:-17}g" 'function xy(from, to,   k, x, y, c, s) {
      c = cos(deg * atan2(0, -1) / 180); s = sin(deg * atan2(0, -1) / 180)
      for (k = from; k < to; k += 2) { x = $k; y = $(k + 1); $k = sprintf(fmt, dx + x * c - y * s); $(k + 1) = sprintf(fmt, dy + x * s + y * c) }
    }
    $1 == "curtainwall" || $1 == "mass" { next }
    $1 == "wall" { xy(2, 6) } $1 == "slab" { xy(4, NF + 1) } $1 == "roof" { xy(7, NF + 1) } { print }'
}
# The areas run of a scene with the areas rounded in steps of STEP (halves up, set in the options
# dialog): $WORK/s.scene built as C:\road\s.dwg, the areas plug-ins loaded, the options set, then the
# script lines read from standard input; transcript $WORK/t.txt, workbooks under $WORK/xl, errors in
# $WORK/err.txt. Fails naming the step that did not work: areas_in_steps STEP < LINES
areas_in_steps() {
  mkdir -p "$WORK/c/road"
  "$PRODUCT/Bin/kvmksample" "$WORK/s.scene" "$WORK/c/road/s.dwg" > /dev/null || fail "the drawing was not built"
  {
    printf '%s\n' '@load ZevaAreasUi' '@load KvDemoQuantities' '@load KvDemoAreasUi' \
      "@dialog ZevaAreasUi:11067 { page 1; check 11317; set 1001 \"$1\"; ok }" ZEVA_AREA_OPTIONS
    cat
  } > "$WORK/s.kvs"
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open 'C:\road\s.dwg' --script "$WORK/s.kvs" \
    --transcript "$WORK/t.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/err.txt" \
    || fail "the run failed: $(tail -3 "$WORK/err.txt")"
}

# box_scene DWG: four walls 0.30 x 2.75 on the centre lines 0..4 x 0..3 (one room R1.01 of
# 3.70 x 2.70 inside), built into DWG (a path from the current folder).
box_scene() {
  cat > box.scene << 'SCENE'
units metres
wall 0 0  4 0  0.3 2.75
wall 4 0  4 3  0.3 2.75
wall 4 3  0 3  0.3 2.75
wall 0 3  0 0  0.3 2.75
SCENE
  "$PRODUCT/Bin/kvmksample" box.scene "$1" > /dev/null || fail "the box was not built"
}
