#!/usr/bin/env bash
# End to end: a window's element sketch through the script command a user's run gives it
# (`@sketch`), drawn, then refused when its 3D body cannot be made.
#
# A window 1.20 x 1.50 without a style in a wall 0.30 thick takes the built-in frame: frame 0.05,
# 0.10 deep, sash 0.05. The sketch is its elevation, 128 px across the box's diagonal
# sqrt(1.44 + 0.01 + 2.25) = 1.923538, s = 66.544 px per m, the centre at 64:
#   across: 64 -+ 0.60 s = 24.1 / 103.9, 64 -+ 0.55 s = 27.4 / 100.6, 64 -+ 0.50 s = 30.7 / 97.3;
#   up:     64 -+ 0.75 s = 14.1 / 113.9, 64 -+ 0.70 s = 17.4 / 110.6, 64 -+ 0.65 s = 20.7 / 107.3.
# With the modeler's booleans failing (the test module KvFaultsCmd, `@failbooleans`) the frame's
# ring cannot be made: the command writes no picture, its line fails naming the window, and the
# run ends with status 1 there, the next line not run. Before, a blank picture was written with
# status 0.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/c/out" "$WORK/c/refused"
cd "$WORK"
cat > w.scene << 'SCENE'
units   metres
wall    0 0   6 0   0.3 2.5
window  1  2.0 0.9  1.2 1.5
SCENE
"$PRODUCT/Bin/kvmksample" w.scene c/w.dwg > /dev/null
printf '%s\n' '@load ZevaBaseDb' '@load ZevaBaseUi' '@load ZevaQuantitiesUi' '@load ZevaQuantitiesSketchDemo' \
  '@open C:\w.dwg' '@sketch class:QelDbWindow C:\out' '@load KvFaultsCmd' '@failbooleans 999999999' \
  '@sketch class:QelDbWindow C:\refused' '@echo the line after the sketch' > s.kvs
rc=0
korvex --script s.kvs --transcript s.txt > s.out 2> s.err || rc=$?
[ "$rc" = 1 ] || fail "status $rc, not 1: $(cat s.err)"
drawn="$(grep -m1 '^Sketch of h:.*C:\\out\\' s.txt || true)"
[[ "$drawn" =~ ^Sketch\ of\ (h:[0-9A-F]+):\ C:\\out\\([0-9a-j]+\.bmp)\ \(status\ 0\) ]] ||
  fail "the first sketch was not drawn: $drawn"
handle="${BASH_REMATCH[1]}"
file="${BASH_REMATCH[2]}"
[ -s "c/out/$file" ] || fail "no picture c/out/$file"
python3 - "c/out/$file" "$(dirname "$0")" << 'PIXELS' || fail "c/out/$file is not the window's elevation"
import sys
sys.path.insert(0, sys.argv[2])
import bmp_pixels
problems = bmp_pixels.elevation_problems(sys.argv[1], (24.1, 27.4, 30.7, 97.3, 100.6, 103.9),
                                         (14.1, 17.4, 20.7, 107.3, 110.6, 113.9),
                                         (range(34, 94), range(24, 104)), "sash")
print("; ".join(problems), file=sys.stderr)
sys.exit(1 if problems else 0)
PIXELS
grep -qF "Sketch of $handle: C:\\refused\\$file (status 153)" s.txt ||
  fail "the refused sketch's line: $(grep '^Sketch of' s.txt)"
line=$(grep -n 'C:\\refused' s.kvs | cut -d: -f1)
expect_err="korvex: error: s.kvs:$line: @sketch failed: the sketch of $handle (QelDbWindow) could not be drawn: its 3D body could not be made (modeler operation failed); no picture written to C:\\refused\\$file"
[ "$(cat s.err)" = "$expect_err" ] || fail "the run's error: $(cat s.err), not $expect_err"
[ -z "$(ls c/refused)" ] || fail "a picture was written for the refused sketch: $(ls c/refused)"
! grep -q 'the line after the sketch' s.txt || fail "the run went on after the refused sketch"
echo "window sketch drawn as $file, refused with status 153 naming $handle"
