# Sourced by the end-to-end scripts of buildings of several storeys (after common.sh, with PRODUCT
# and HERE set): korvex runs, workbook cells, the area road of a table of storeys and the turning
# and moving of scenes.

run() {  # run SCRIPT XLDIR [DRAWING]: korvex on the two-storey house (or DRAWING) with a registry of its own
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "registry-$2" --drive C=c \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open "${3:-house-storeys.dwg}" --script "$1" \
    --transcript "$2.txt" --xl-save "$2" > "$2.out" 2> "$2.err" || fail "$1 ended with status $?: $(cat "$2.err")"
  ! grep -nE 'keine geschlossene Begrenzung|Invalid|Requires|no drawing' "$2.txt" ||
    fail "$1: a step was answered with a failure message"
}
# cells BOOK SHEET > FILE: every filled cell as "COLUMN<TAB>ROW<TAB>value", numbers with two decimals.
cells() {
  PYTHONPATH="$HERE" python3 - "$1" "$2" <<'PY'
import sys
from xlsxcells import sheet_cells
for (col, row), v in sorted(sheet_cells(sys.argv[1], sys.argv[2]).items(), key=lambda k: (k[0][1], k[0][0])):
    print(f"{col}\t{row}\t{v:.2f}" if isinstance(v, float) else f"{col}\t{row}\t{v}")
PY
}
# on LABEL COLUMN FILE [ROWS]: the value in COLUMN of the row ROWS (0 unless given) below the
# first row whose column A or B holds LABEL.
on() { awk -F'\t' -v l="$1" -v c="$2" -v d="${4:-0}" '
  !want && $3 == l && ($1 == "A" || $1 == "B") { want = $2 + d }
  want && $1 == c && $2 == want { print $3; exit }' "$3"; }
after() { on "$1" "$2" "$3" 1; }
expect() { [ "$1" = "$2" ] || fail "$3: '$1', not '$2'"; }

# roomrows BOOK ROOMS: per room of ROOMS "room walls floor ceiling perimeter;" from the summary
# (a row missing leaves its figure empty).
roomrows() {
  cells "$1" Zusammenfassung > "$1.tsv"
  awk -F'\t' -v rooms="$2" '$2 >= 10 && $1 == "A" { room[$2] = $3 }
  $1 == "C" && $3 == "Putz" { wall[room[$2]] = $2 }
  { v[$1 "," $2] = $3 }
  END { n = split(rooms, r, " ")
        for (i = 1; i <= n; ++i) {
          first = ""
          for (row in room) if (room[row] == r[i] && v["E," row] == "Estrich") first = row
          printf "%s %s %s %s %s;", r[i], v["D," wall[r[i]]], v["F," first], v["J," first], v["L," first] } }' "$1.tsv"
}

# road STOREYS > SCRIPT: the road's script; per storey "z|story|first room|room points|walls|
# outline pick|group stamp|gross volume (yes, no or a typed height)|roof-zone points" (points
# separated by blanks).
# The script lines that store the room calculation "EG" of every room through the room-quantities
# sheet (as own-gaeb-bill.kvs does); its OK makes "EG" the calculation the room bill is made of.
roomcalc() {
  printf '%s\n' '@dialog ZevaBaseUi:10005 { set 12109 "Raumflaechen"; ok }' '@dialog ZevaBaseUi:10005 { set 12109 "EG"; ok }' \
    '@msgbox yes if "Jetzt speichern?"' '@msgbox yes if "Jetzt speichern?"' \
    '@dialog ZevaQuantitiesUi:1017 { page 2; click 1022; check 1049; check 1051; check 1053; check 1055; uncheck 1057; uncheck 1056; page 0; select 1078 "Raumflaechen"; click 1082; page 1; check 1141; page 0; time +300ms; click 1069; ok }' \
    ZEVA_ROOMQUANTITIES
}
road() {
  python3 - "$@" <<'PY'
import sys
out = ["@load ZevaAreasUi", "@load KvDemoQuantities", "@load KvDemoAreasUi"]
rooms = groups = 0
for k, row in enumerate(sys.argv[1:]):
    z, story, number, points, walls, outline, stamp, grv, zones = row.split("|")
    first, last = map(int, walls.split("-"))
    mine = [f"class:ZevaDbAreaRoom#{rooms + i + 1}" for i in range(len(points.split()))]
    rooms += len(mine)
    groups += 1
    out += ["ELEVATION", z, "AREASSTART", number, "ZEVA_AREA_ROOM", *points.split(), ""]
    # The roof zones, as picked: without a mark below 1 m, 1 m to 2 m, 1 m to 2 m, below 1 m
    # (rows 3 and 4 of the sub-area grid, the two middle ones, count half); with marks, the
    # zones whose point ends in "*" count half (zone i in row i + 1, 29 pixels a row). A first
    # word "+K" says the room has K rows of its own ahead of the zones (a dormer's walls): zone i
    # is then in row i + 1 + K.
    words = zones.split()
    ahead = int(words.pop(0)[1:]) if words and words[0].startswith("+") else 0
    picks = [p.rstrip("*") for p in words]
    half = [i for i, p in enumerate(words) if p.endswith("*")] if "*" in zones else [1, 2]
    cells = "".join(f'cell 1114 270,{71 + 29 * (i + ahead)} "50"; ' for i in half)
    for i, zone_room in enumerate(mine if zones else []):
        out += [f"@pickfirst {zone_room}",
                "@dialog ZevaAreasUi:11070 { page 2; click 1301; " + cells + "ok }",
                "ZEVA_MODIFY", "Punktwählen", *picks, "", ""]
    out += ["ZEVA_AREA_GROUP", "Auswahl", "@select " + ",".join(mine), stamp]
    if story != "Erdgeschoss":
        out += [f'@dialog ZevaAreasUi:1510 {{ select 1354 "{story}"; ok }}', "ZEVA_AREA_STORY_ROOM",
                "@select " + ",".join(mine + [f"class:ZevaDbRoomGroup#{groups}"]), ""]
    sheet = "click 1073; page 1; click 1310; page 2; click 1090; ok" if k == 0 else "click 1073; page 1; click 1310; ok"
    out += ["@dialog ZevaAreasUi:11072 { " + sheet + " }", "ZEVA_AREA_NETGROSS", f"@pick class:QelDbWall#{first} @ {outline}", "",
            "@select " + ",".join(f"class:QelDbWall#{w}" for w in range(first, last + 1)), ""]
    if k == 0:
        out.append(stamp)
    if grv != "no":
        # "yes" takes the height the sheet offers; a figure is typed as the volume's height.
        answers = "ok" if grv == "yes" else f'set 2135 "{grv}"; ok'
        out += [f"@dialog ZevaAreasUi:11068 {{ {answers} }}", "ZEVA_AREA_GRV", f"@pick class:QelDbWall#{first} @ {outline}"]
out += ['@dialog ZevaAreasUi:1011 { select 1344 0; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_WoFlV.xlt"; click 1167; ok }',
        "ZEVA_AREA_EVAL",
        "@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }", "ZEVA_AREA_EVAL",
        "@dialog ZevaAreasUi:1011 { select 1344 2; page 1; click 1167; ok }", "ZEVA_AREA_EVAL",
        "@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }", "ZEVA_AREA_EVAL"]
print("\n".join(out))
PY
}

# storey figures READ: "story NRF KGF BGF BRI rooms' NRF living" per storey, then the building.
storeyfigures() {
  cells "$1/DIN277_2016_BGF1.xlsx" "Brutto-Grundfläche" > "$1/bgf.tsv"
  cells "$1/DIN277_2016_BRI1.xlsx" "Brutto-Rauminhalt" > "$1/bri.tsv"
  cells "$1/DIN277_NGF1.xlsx" "Netto-Raumfläche 2016" > "$1/ngf.tsv"
  local line="" sheet="STANDARD" n=1 name bri
  for name in "${@:2}"; do
    cells "$1/Wohnflaeche_WoFlV1.xlsx" "$sheet" > "$1/living.tsv"
    line+="$name: $(after "$name Summe" F "$1/bgf.tsv") $(after "$name Summe" I "$1/bgf.tsv")"
    bri=$(after "$name Summe" J "$1/bri.tsv")
    line+=" $(after "$name Summe" L "$1/bgf.tsv") ${bri:--}"
    line+=" $(after "$name Summe" K "$1/ngf.tsv") $(awk -F'\t' '$1 == "I" && $2 == 24 { print $3 }' "$1/living.tsv"); "
    n=$((n + 1)); sheet="STANDARD ($n)"
  done
  bri=$(after Gesamtsumme J "$1/bri.tsv")
  echo "${line}building: $(after Gesamt L "$1/bgf.tsv") $(after Gesamt I "$1/bgf.tsv") ${bri:--}"
}

# place ANGLE DX DY: the scene or road rows on stdin turned ANGLE degrees about the origin and
# moved by DX, DY (every x,y of a row; the corners of wall, slab, arcslab and roof lines).
place() {
  python3 -c '
import math, re, sys
a, dx, dy = math.radians(float(sys.argv[1])), float(sys.argv[2]), float(sys.argv[3])
def xy(x, y):
    x, y = float(x), float(y)
    return repr(x * math.cos(a) - y * math.sin(a) + dx), repr(x * math.sin(a) + y * math.cos(a) + dy)
for line in sys.stdin.read().splitlines():
    w = line.split()
    kind = w[0] if w else ""
    if kind in ("", "units", "storey"):
        print(line)
        continue
    if kind == "arcslab":
        for k in range(3, len(w) - 2, 3):
            w[k], w[k + 1] = xy(w[k], w[k + 1])
        print(" ".join(w))
        continue
    if kind not in ("wall", "slab", "roof"):
        print(re.sub(r"(-?[0-9.]+),(-?[0-9.]+)", lambda m: ",".join(xy(m.group(1), m.group(2))), line))
        continue
    first = {"wall": 1, "slab": 3, "roof": 2 + (len(w) - 2) // 3}[kind]
    last = first + 4 if kind == "wall" else len(w)
    for k in range(first, last, 2):
        w[k], w[k + 1] = xy(w[k], w[k + 1])
    print(" ".join(w))
' "$@"
}
# roombill NAME: the room bill's sums in both formats (c/out/Gaeb/NAME_rmm.x81 and .p81), per
# format "format name walls floor ceiling perimeter; ..." (rooms, groups, storeys, the bill).
roombill() {
  python3 - "c/out/Gaeb/$1_rmm.x81" "c/out/Gaeb/$1_rmm.p81" <<'PY'
import re, sys
xml = re.sub(r"<[^>]+>", "\n", open(sys.argv[1], encoding="utf-8").read())
p81 = open(sys.argv[2], encoding="latin-1").read().replace("[Bez]", "\n").replace("[end]", "\n")
for name, text in (("x81", xml), ("p81", p81)):
    sums = re.findall(r"Summe: ([^\n]*)\s+Wandfläche: ([0-9.]+) m2\s+Bodenfläche: ([0-9.]+) m2\s+"
                      r"Deckenfläche: ([0-9.]+) m2\s+Umfangslänge: ([0-9.]+) m", text)
    print(name, "; ".join(" ".join(m) for m in sums))
PY
}

# roomfaces NAME: each wall face of the room XML (description, height, area), then each face of the
# room bills that were written (x81, p81: description, height, quantity), as "file faces;".
roomfaces() {
  python3 - "c/out/$1_rmm.xml" "c/out/Gaeb/$1_rmm.x81" "c/out/Gaeb/$1_rmm.p81" <<'PY'
import os, re, sys
from xml.etree import ElementTree as ET
room = ET.parse(sys.argv[1]).getroot()
print("room xml", ", ".join(f"{w.get('Description')} {w.get('Height')} {w.get('Area')}" for w in room.iter("Wall")), end="; ")
for path in sys.argv[2:]:
    if not os.path.exists(path):
        continue
    text = open(path, encoding="utf-8" if path.endswith("x81") else "latin-1").read()
    text = re.sub(r"<[^>]+>", "\n", text).replace("[Bez]", "\n").replace("[end]", "\n")
    faces = re.findall(r"(Wand[^\s]*)\s+(?:#begin\[LVBereich\]\s+\[OZ\][0-9]+\s+)?Gesamtfläche\s+Wandfläche: [^\n]*\s+"
                       r"Länge: [0-9.]+ m\s+Höhe: ([0-9.]+) m.*?(?:<Qty>|\[Menge\]|\n)([0-9.]+)\s", text, re.S)
    print(path.rsplit(".", 1)[1], ", ".join(" ".join(f) for f in faces), end="; ")
PY
}
# wholeroad NAME SCENE ROWS...: the scene made, the lines of $before (if any), the road of the
# rows (road in storeys-lib.sh) and the lines of $after (if any) run on it, then the area XML, the room workbook, the room calculation and both bills in both
# formats, and the building-part workbook.
wholeroad() {
  local name="$1" scene="$2" format
  shift 2
  "$PRODUCT/Bin/kvmksample" "$scene" "$name.dwg" > /dev/null
  { [ -z "${before:-}" ] || echo "$before"
    road "$@"
    [ -z "${after:-}" ] || echo "$after"
    printf 'AREASXMLFOLDER\nC:\\out\\\nZEVA_XML_OUTPUT\n'
    printf '%s\n' "@load ZevaQuantitiesUi" "@load KvDemoQuantitiesUi" ROOMQNTWORKBOOK ZEVA_ROOMQUANTITIES \
      QNTUIBPWORKBOOK ZEVA_BPQUANTITIES "@load ZevaGaebExportDb" "@load ZevaGaebExportUi" "@load KvDemoTenderUi" \
      TENDERUISETTING Area_Eval GAEBPath 'C:\out\Gaeb\'
    roomcalc
    for format in 1073 1072; do
      printf '%s\n' "@msgbox ok" "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Mein Haus\"; \
set 1040 \"EUR Euro\"; check $format; click 1074; ok }" ZEVA_GAEB_OUTPUT
    done
  } > "$name.kvs"
  run "$name.kvs" "$name" "$name.dwg"
}
# The area XML: per storey its rooms, the floor area's NRF, KGF, BGF and the gross volume; the building's.
areaxml() {
  python3 - "c/out/$1_fla.xml" <<'PY'
import sys
from xml.etree import ElementTree as ET
d = ET.parse(sys.argv[1]).getroot()
out = []
for s in d.findall("Story"):
    rooms = [f"{r.get('Number')} {r.find('TotalRoom/TotalArea[@Type=' + chr(39) + 'Real Area' + chr(39) + ']').get('Total')}"
             for r in s.iter("Room")]
    t = s.find("TotalStory/TotalAreaType[@Name='Summe der Nutzungsarten']")
    out.append(f"{s.get('Name')}: {' '.join(rooms)} = {t.get('Total')}")
for s in d.findall("RFL/Story"):
    f = {r.get("Type").split(" (")[1][:-1]: r.find("Distribution[@Type='0']").get("Total") for r in s.findall("TotalRFL")}
    out.append(f"{s.get('Name')}: NRF {f['NRF']} KGF {f['KGF']} BGF {f['BGF']}")
for s in d.findall("GRV/Story"):
    out.append(f"{s.get('Name')}: BRI {s.find('TotalGRV').get('Total')}")
out.append("building: BGF " + d.find("RFL/TotalRFL[@Type='Brutto-Grundfläche (BGF)']/Distribution[@Type='0']").get("Total")
           + " BRI " + d.find("GRV/TotalGRV").get("Total"))
print("; ".join(out))
PY
}

# The parts' workbook: each storey's walls (count, centre-line length x height, no openings)
# and the sheet's sum; the building-part bills (both formats): per kind a sum per storey.
# A total has a row per layer name (walls of other styles, a dormer's "Standard 1. Wall" beside
# "1. Wand"): the count stands in its first row, the area is the sum of its rows.
partfigures() {
  cells "$1/Trelvo_Massen_Bauteile1.xlsx" "Wände" > "$1/walls.tsv"
  local line="" name
  for name in "${@:2}"; do
    line+="$name $(walltotal "$name gesamt" "$1/walls.tsv"); "
  done
  echo "${line}sheet $(walltotal "Summe Blatt" "$1/walls.tsv" | cut -d' ' -f2)"
}
# walltotal LABEL FILE: "count area" of the rows whose column A holds LABEL.
walltotal() {
  awk -F'\t' -v l="$1" '$1 == "A" && $3 == l { rows[$2] = 1; if (first == "") first = $2 }
  { v[$1 "," $2] = $3 }
  END { for (r in rows) if (v["N," r] ~ /^-?[0-9.]+$/) s += v["N," r]
        printf "%s %.2f\n", v["C," first], s }' "$2"
}
partbills() {
  python3 - "c/out/Gaeb/$1_btm.x81" "c/out/Gaeb/$1_btm.p81" <<'PY'
import re, sys
xml = open(sys.argv[1], encoding="utf-8").read()
p81 = open(sys.argv[2], encoding="latin-1").read()
for name, text, pattern in (("x81", xml, r"<span>Summe: ([^<]*geschoss)</span><br/>(?:<span>[^<]*</span><br/>)*?<span>(Fläche|Oberfläche|Außenfläche): ([0-9.]+) m2"),
                            ("p81", p81, r"\[Bez\]Summe: ([^\n]*geschoss)\n(?:[^\n]*\n)*?\s*(Fläche|Oberfläche|Außenfläche): ([0-9.]+) m2")):
    print(name, "; ".join(f"{m.group(1)} {m.group(3)}" for m in re.finditer(pattern, text)))
PY
}

# a4_pages BOOK: fails unless every sheet of the workbook prints on A4 landscape, one page wide and
# as many pages down as its rows need, its header (rows 1 to 9) repeated on every page (a page
# count not stored is one page), and every text of it whole on paper (printable.py).
a4_pages() {
  local py
  for py in python3 /usr/bin/python3; do "$py" -c 'import openpyxl' 2> /dev/null && break; done
  "$py" - "$1" <<'PY' || fail "$1 does not print on A4"
import sys
import openpyxl
bad = []
for ws in openpyxl.load_workbook(sys.argv[1]):
    p, fit = ws.page_setup, ws.sheet_properties.pageSetUpPr
    got = (str(p.paperSize), p.orientation, bool(fit and fit.fitToPage), str(p.fitToWidth or 1), str(p.fitToHeight),
           str(ws.print_title_rows).replace("$", ""))
    if got != ("9", "landscape", True, "1", "0", "1:9"):
        bad.append("%s: paper, orientation, fitted, pages wide, pages tall, header rows %s" % (ws.title, got))
print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  "$py" "$(dirname "${BASH_SOURCE[0]}")/printable.py" "$1" > "$WORK/printable.txt" 2>&1 \
    || fail "$1 cuts texts in print: $(head -5 "$WORK/printable.txt")"
}

# samefiles NEAR FAR [SKIP]: fails unless every file the road wrote for FAR (wholeroad's NAME)
# states what NEAR's states: every cell of every sheet of the workbooks, every element and
# attribute of the XML files and both bills' lines; figures equal to 1e-6 (far from the origin a
# figure keeps fewer digits), texts equal but for the drawing's name and the clock. SKIP: a
# pattern of the file names (without NAME) and cells ("FILE SHEET!CELL TEXT") not compared.
samefiles() {
  PYTHONPATH="$HERE" python3 - "$1" "$2" "${3:-^$}" <<'PY' || fail "$2 does not state what $1 states"
import glob, os, re, sys, zipfile
from xml.etree import ElementTree as ET
from xlsxcells import M, sheet_cells
near, far, skip = sys.argv[1], sys.argv[2], re.compile(sys.argv[3])
bad = []
def report(line):
    if not skip.search(line):
        bad.append(line)
def text(v, name):
    v = re.sub(r"[A-Z]:\\[^\"<>\n]*?%s\.dwg" % re.escape(name), "DRAWING", v)
    return re.sub(r"\b\d\d:\d\d(:\d\d)?\b|\b\d{4}-\d\d-\d\d\b|\b\d\d\.\d\d\.\d{4}\b", "CLOCK", v)
def same(a, b):
    try:
        x, y = float(a), float(b)
        return abs(x - y) <= 1e-6 + 1e-9 * abs(x)
    except (TypeError, ValueError):
        return text(str(a), near) == text(str(b), far)
def pairs(pattern):
    got = sorted(glob.glob(pattern % near))
    if not got:
        bad.append("no file " + pattern % near)
    for a in got:
        b = a.replace(near, far)
        if skip.search(os.path.basename(b).replace(far, "")):
            continue
        if not os.path.exists(b):
            bad.append("missing " + b)
        else:
            yield a, b
for a, b in pairs("%s/*.xlsx"):
    names = [s.get("name") for s in ET.fromstring(zipfile.ZipFile(a).read("xl/workbook.xml")).iter(M + "sheet")]
    for sheet in names:
        ca, cb = sheet_cells(a, sheet), sheet_cells(b, sheet)
        for key in sorted(set(ca) | set(cb), key=lambda k: (k[1], k[0])):
            if not same(ca.get(key), cb.get(key)):
                report(f"{os.path.basename(b).replace(far, '')} {sheet}!{key[0]}{key[1]} {ca.get(key)}: {cb.get(key)!r}")
def walk(x, y, where):
    if x.tag != y.tag or len(x) != len(y) or set(x.attrib) != set(y.attrib):
        report(f"{where}: <{y.tag}> {len(y)} {sorted(y.attrib)}, not <{x.tag}> {len(x)} {sorted(x.attrib)}")
        return
    if x.tag.endswith("Time") or x.tag.endswith("Date"):
        return
    for k in x.attrib:
        if not same(x.get(k), y.get(k)):
            report(f"{where}/{x.tag}@{k}: {y.get(k)!r}, not {x.get(k)!r}")
    if not same((x.text or "").strip(), (y.text or "").strip()):
        report(f"{where}/{x.tag}: {(y.text or '').strip()!r}, not {(x.text or '').strip()!r}")
    for i, (cx, cy) in enumerate(zip(x, y)):
        walk(cx, cy, f"{where}/{x.tag.split('}')[-1]}[{i}]")
for pattern in ("c/out/%s_*.xml", "c/out/Gaeb/%s_*.x81"):
    for a, b in pairs(pattern):
        walk(ET.parse(a).getroot(), ET.parse(b).getroot(), os.path.basename(b).replace(far, ""))
for a, b in pairs("c/out/Gaeb/%s_*.p81"):
    la, lb = [[text(l, n) for l in open(p, encoding="latin-1").read().splitlines()] for p, n in ((a, near), (b, far))]
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            report(f"{os.path.basename(b).replace(far, '')}:{i + 1}: {y!r}, not {x!r}")
    if len(la) != len(lb):
        report(f"{os.path.basename(b).replace(far, '')}: {len(lb)} lines, not {len(la)}")
print("\n".join(bad[:40]), file=sys.stderr)
sys.exit(1 if bad else 0)
PY
}
