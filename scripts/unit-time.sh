#!/usr/bin/env bash
# Compares the compile cost of one translation unit with and without extra compiler
# options, old and new side by side on two pinned cores, so that the load of a shared
# machine falls on both alike; the next round swaps the cores. Prints each compile's
# CPU seconds (user + system) and peak memory, the mean difference, and whether the
# two object files hold the same code (debug sections left out: they record the
# command line).
#
#   scripts/unit-time.sh BUILD_DIR PATTERN [--rounds N] [--cores A,B] [-- NEW OPTIONS...]
#
# PATTERN picks the unit from BUILD_DIR/compile_commands.json (a part of its source
# path, e.g. ZevaQuantitiesDbTests.dir/Unity/unity_0); it must match exactly one.
# Without new options both sides compile the same command: the spread of a pair.
# To judge a change of the sources, run it once on each tree and compare the CPU
# figures of the same core. Objects go to a temporary folder that is removed.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,15p' "$0" >&2
  exit 2
fi
BUILD="$(cd "$1" && pwd)"
PATTERN="$2"
shift 2
ROUNDS=2
CORES="0,1"
NEW_OPTIONS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) ROUNDS="$2"; shift 2 ;;
    --cores) CORES="$2"; shift 2 ;;
    --) shift; NEW_OPTIONS=("$@"); break ;;
    *) echo "unit-time: unknown argument $1" >&2; exit 2 ;;
  esac
done
A="${CORES%%,*}"
B="${CORES##*,}"

COMMANDS="$BUILD/compile_commands.json"
[ -f "$COMMANDS" ] || { echo "unit-time: $COMMANDS not found" >&2; exit 2; }
# The unit's command with its output turned into @OUT@, and the folder it runs in.
read -r DIR CMD < <(python3 - "$COMMANDS" "$PATTERN" <<'EOF'
import json, re, sys
hits = [e for e in json.load(open(sys.argv[1])) if sys.argv[2] in e["file"]]
if len(hits) != 1:
    sys.exit("unit-time: %d units match %s" % (len(hits), sys.argv[2]))
e = hits[0]
cmd = re.sub(r" -o \S+", " -o @OUT@", e["command"], count=1)
print(e["directory"], cmd)
EOF
)
[ -n "${CMD:-}" ] || exit 2

WORK="$(mktemp -d "${TMPDIR:-/tmp}/kv-unit-time.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

compile() { # compile SIDE CORE ROUND OPTIONS...
  local side="$1" core="$2" round="$3"
  shift 3
  local out="$WORK/$side.$round.o"
  (cd "$DIR" && eval "/usr/bin/time -o '$WORK/$side.$round.time' -f '%U %S %M' \
      taskset -c $core ${CMD//@OUT@/$out} $*") >"$WORK/$side.$round.log" 2>&1 ||
    { cat "$WORK/$side.$round.log" >&2; echo "unit-time: the $side compile failed" >&2; exit 1; }
}

printf '%-6s %-4s %-5s %10s %10s\n' round side core "CPU s" "peak MB"
for ((r = 1; r <= ROUNDS; r++)); do
  if ((r % 2)); then old_core=$A new_core=$B; else old_core=$B new_core=$A; fi
  compile old "$old_core" "$r" &
  old_pid=$!
  compile new "$new_core" "$r" "${NEW_OPTIONS[@]}" &
  new_pid=$!
  wait "$old_pid"
  wait "$new_pid"
  for side in old new; do
    core=$old_core
    [ "$side" = new ] && core=$new_core
    read -r user sys mem <"$WORK/$side.$r.time"
    awk -v r="$r" -v s="$side" -v c="$core" -v u="$user" -v y="$sys" -v m="$mem" \
      'BEGIN { printf "%-6s %-4s %-5s %10.2f %10.0f\n", r, s, c, u + y, m / 1024 }'
    echo "$side $user $sys" >>"$WORK/cpu"
  done
done
awk '{ t[$1] += $2 + $3; n[$1]++ }
     END { printf "mean CPU s: old %.2f, new %.2f, new - old %+.2f (%+.1f %%)\n",
           t["old"] / n["old"], t["new"] / n["new"], t["new"] / n["new"] - t["old"] / n["old"],
           100 * (t["new"] / n["new"] / (t["old"] / n["old"]) - 1) }' "$WORK/cpu"
objcopy --strip-debug "$WORK/old.1.o" "$WORK/old.code.o"
objcopy --strip-debug "$WORK/new.1.o" "$WORK/new.code.o"
if cmp -s "$WORK/old.code.o" "$WORK/new.code.o"; then
  echo "objects: the same code"
else
  echo "objects: the code differs"
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
