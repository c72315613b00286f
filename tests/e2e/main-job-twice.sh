#!/usr/bin/env bash
# End to end: the main job run twice on one registry folder. Checks the load
# banner, the demand-load registration and the class-defining-module table, that
# the second run changes none of the registered values, and that the new drawing
# and the sample house carry the stamp and the extended-data application once,
# and that the house's plan preview is written with its drawn box, north up
# (the job itself fails when reopening and saving changes a drawing).
set -euo pipefail
PRODUCT="${1:?product folder}"
RUN="${2:?main-job-run.sh}"
WORK="$(mktemp -d)"
export KORVEX_HOME="$WORK/home"
# korvex's own temporary files (the style backups among them) go with the work folder.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$RUN" "$PRODUCT" "$WORK" > "$WORK/run1.txt" || fail "first run failed"
"$RUN" "$PRODUCT" "$WORK" > "$WORK/run2.txt" || fail "second run failed"

for n in 1 2; do
  t="$WORK/run$n.txt"
  grep -q "UIDEMO: Zahl 42" "$t" || fail "run $n: the dialog sample did not print its values"
  [ -s "$WORK/ui-demo.png" ] || fail "run $n: no out/ui-demo.png"
  grep -q "^Drawn box: left 42, top 195, right 277, bottom 5$" "$t" || fail "run $n: the house preview's box differs"
  [ "$(stat -c %s "$WORK/house-preview.bmp")" -eq $((14 + 44 + 320 * 200 * 4)) ] \
    || fail "run $n: out/house-preview.bmp is not a 320 x 200 bitmap"
  grep -q "Build 101\|build 101" "$t" || fail "run $n: no load banner with build 101"
  grep -q "LOADCTRLS = dword:9" "$t" || fail "run $n: demand-load reasons are not 9"
  grep -q 'LOADER = ".*ZevaBaseDb.mox"' "$t" || fail "run $n: no loader path"
  values=$(awk '/^\[HKLM\\Software\\Korvex\\R24\\Korvex\\RedirectedAppnames\\ZevaBaseDb\]/{on=1;next} /^\[/{on=0} /^==/{on=0} on && / = "/' "$t" | wc -l)
  [ "$values" -eq 55 ] || fail "run $n: $values class-defining values instead of 55"
  groups=$(awk '/^\[HKLM\\Software\\Korvex\\R24\\Korvex\\RedirectedAppnames\\ZevaBaseDb\]/{on=1;next} /^\[/{on=0} /^==/{on=0} on && / = "/{print $3}' "$t" | sort -u | wc -l)
  [ "$groups" -eq 8 ] || fail "run $n: $groups defining modules instead of 8"
done
# The preview is a plan with north up: a column through the south wall's opening crosses nothing
# just above the bottom edge and the north wall's inner face near the top. The plan spans x -0.15
# from column 42 at 22.89 pixels a metre, so the opening (4.0 to 5.2) lies in columns 137 to 164;
# the slab's hatch (ANSI31, lines x - y = 4.49 k) crosses it on x - y = 4.49, which column 140 (x
# 4.13) meets at y -0.36, row 200: below the rows 180 to 194 (y 0.50 to -0.11) looked at.
# The file's rows go bottom-up; pixel (x, y) counts y from the top.
bmp="$WORK/house-preview.bmp"
dark_rows() {  # dark_rows X FROM TO: the dark pixels of column X in rows FROM to TO
  local off n=0 y b g r
  off=$(od -An -tu4 -j10 -N4 "$bmp" | tr -d ' ')
  for y in $(seq "$2" "$3"); do
    read -r b g r < <(od -An -tu1 -j $((off + ((199 - y) * 320 + $1) * 4)) -N3 "$bmp")
    [ $((b + g + r)) -lt 384 ] && n=$((n + 1))
  done
  echo "$n"
}
[ "$(dark_rows 140 180 194)" -eq 0 ] || fail "the house preview has no opening at the bottom: south is not down"
[ "$(dark_rows 150 6 17)" -gt 0 ] || fail "the house preview has no north wall at the top"

for d in main-job house; do
  grep -q "== $d.dwg: stamp lines after reopening: 1; ZintarelXData registered: 1 line(s) ==" "$WORK/run2.txt" \
    || fail "$d.dwg: the stamp or the extended-data application is not there exactly once after reopening"
done
[ -s "$WORK/c/out/main-job.dwg" ] || fail "the drawing C:\\out\\main-job.dwg was not written"
# The registry sections of both runs are the same.
section() { sed -n '/== demand-load registration ==/,/== a new drawing/p' "$1"; }
[ "$(section "$WORK/run1.txt" | wc -l)" -gt 60 ] || fail "the registry listing is missing"
diff <(section "$WORK/run1.txt") <(section "$WORK/run2.txt") > /dev/null \
  || fail "the second run changed registered values"
echo "main job twice: ok"
