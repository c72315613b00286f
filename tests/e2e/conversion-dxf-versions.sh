#!/usr/bin/env bash
# End to end: the sample house converted into DXF drawings of plain 2D objects (mode 3) with the
# save-format codes 1, 13, 61 and 65, each read by python3-ezdxf: the version of the code, a
# clean audit, only plain types in ENTITIES and BLOCKS, registered applications of the host or
# ones the file uses, none of the system's dictionaries, and the plan's x/y extents.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The first interpreter that has ezdxf; without one the check is skipped, except in CI.
need_ezdxf "the DXF versions are not checked"

mkdir -p "$WORK/c/out"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/out/house.dwg" > /dev/null
# The dialog's list of DXF codes in mode 3: 1, 13, 25, 37, 49, 61, 65 (the entry's index).
declare -A index=([1]=0 [13]=1 [61]=5 [65]=6)
declare -A version=([1]=AC1009 [13]=AC1015 [61]=AC1027 [65]=AC1032)
{
  echo '@load ZevaBaseDb'
  echo '@load ZevaUtilDb'
  echo '@load ZevaUtilUi'
  echo '@open C:\out\house.dwg'
  # The plan as the host writes it, for its extents.
  echo '@saveas C:\out\house-source.dxf'
  echo '@msgbox ok'
  for code in 1 13 61 65; do
    echo "@dialog ZevaUtilUi:10056 { click 12198; select 12206 ${index[$code]}; set 12204 \"C:\\out\\house-$code.dxf\"; ok }"
    echo 'ZEVA_2DCONVERSIONS'
  done
  echo '@close'
} > "$WORK/versions.kvs"
korvex --script "$WORK/versions.kvs" --transcript "$WORK/versions.txt" > "$WORK/versions.out" 2> "$WORK/versions.err" \
  || fail "the conversions failed: $(cat "$WORK/versions.err")"
[ -s "$WORK/c/out/house-source.dxf" ] || fail "the source plan was not written as DXF"

for code in 1 13 61 65; do
  file="$WORK/c/out/house-$code.dxf"
  [ -s "$file" ] || fail "code $code wrote no DXF: $(cat "$WORK/versions.txt")"
  "$py" - "$file" "$WORK/c/out/house-source.dxf" "${version[$code]}" > "$WORK/check-$code.txt" 2>&1 <<'PY' \
    || fail "code $code: $(cat "$WORK/check-$code.txt")"
import sys, ezdxf
path, source_path, expected = sys.argv[1:4]
doc = ezdxf.readfile(path)
problems = []
if doc.dxfversion != expected:
    problems.append("version %s, not %s" % (doc.dxfversion, expected))
audit = doc.audit()
problems += ["audit: %s %s" % (e.code, e.message) for e in audit.errors]
plain = {"ARC", "CIRCLE", "ELLIPSE", "HATCH", "INSERT", "LINE", "LWPOLYLINE", "POLYLINE", "MTEXT", "POINT",
         "RAY", "SOLID", "SPLINE", "TEXT", "XLINE", "3DFACE", "DIMENSION", "ATTDEF", "ATTRIB"}
entities = list(doc.modelspace())
for block in doc.blocks:
    if not block.block_record.is_any_layout:
        entities += list(block)
if not list(doc.modelspace()):
    problems.append("no entities in ENTITIES")
problems += ["%s in %s" % (e.dxftype(), e.dxf.owner) for e in entities if e.dxftype() not in plain]
# Applications the file uses: in the extended data of its entities and objects.
used = set()
for e in doc.entitydb.values():
    if getattr(e, "xdata", None):
        used.update(name.upper() for name in e.xdata.data.keys())
# The APPID records of the file itself: a reader adds the ones it needs on loading.
with open(path, encoding="utf-8" if doc.dxfversion >= "AC1021" else "cp1252", errors="replace") as f:
    lines = [line.strip() for line in f]
pairs = list(zip(lines[0::2], lines[1::2]))
for i, (code, value) in enumerate(pairs[:-1]):
    if code == "0" and value == "APPID":
        name = next((v for c, v in pairs[i + 1:] if c == "2"), "").upper()
        if not name.startswith("KORV") and name not in used:
            problems.append("registered application %s" % name)
system = ("QEL", "QZ", "JN", "ZEVA", "ZINTA")
problems += ["dictionary %s" % key for key in doc.rootdict.keys() if key.upper().startswith(system)]
source = ezdxf.readfile(source_path)
for var in ("$EXTMIN", "$EXTMAX"):
    got, want = doc.header.get(var), source.header.get(var)
    if got is None or want is None or abs(got[0] - want[0]) > 1e-6 or abs(got[1] - want[1]) > 1e-6:
        problems.append("%s %s, the plan's %s" % (var, got, want))
print("\n".join(problems) if problems else "%s: %d entities, extents %.6f,%.6f to %.6f,%.6f" % (
    doc.dxfversion, len(entities), *doc.header["$EXTMIN"][:2], *doc.header["$EXTMAX"][:2]))
sys.exit(1 if problems else 0)
PY
  echo "code $code: $(cat "$WORK/check-$code.txt")"
done
echo "DXF versions of the 2D conversion read by ezdxf: codes 1, 13, 61, 65"
