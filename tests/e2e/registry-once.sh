#!/usr/bin/env bash
# End to end: a module load writes the registry once, and the next process reads it back.
# On a fresh registry, loading ZevaUtilUi writes its demand-load record with every command; a
# second process runs one of them by its local name without loading anything (the record it
# reads loads the plug-in); a third load, with nothing new to write, leaves both hive files as
# they are (the same files, not rewritten).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

cd "$WORK"
mkdir -p c
echo '@load ZevaUtilUi' > load.kvs
korvex --script load.kvs > load.out 2> load.err || fail "loading ZevaUtilUi failed: $(cat load.err)"
hive="$WORK/registry/HKCU.reg"
record=$(awk '/^\[HKEY_CURRENT_USER\\SOFTWARE\\Korvex\\R24\\Applications\\ZevaUtilUi\\Commands\]$/{f=1;next} /^\[/{f=0} f' "$hive")
commands=$(printf '%s\n' "$record" | grep -c '^"' || true)
[ "$commands" -ge 30 ] || fail "the record of ZevaUtilUi lists $commands commands"
printf '%s\n' "$record" | grep -qx '"ZEVA_2D_ALL_LAYERS_ON"="ZEVA_2D_ALLE_LAYER_EIN"' ||
  fail "the command is not in the record under both names"

echo 'ZEVA_2D_ALLE_LAYER_EIN' > typed.kvs
korvex --script typed.kvs --transcript typed.txt > typed.out 2> typed.err ||
  fail "the command of the recorded module did not run in the next process: $(cat typed.err)"

before=$(stat -c '%i %Y %s' "$WORK"/registry/HKCU.reg "$WORK"/registry/HKLM.reg)
korvex --script load.kvs > again.out 2> again.err || fail "loading ZevaUtilUi again failed: $(cat again.err)"
after=$(stat -c '%i %Y %s' "$WORK"/registry/HKCU.reg "$WORK"/registry/HKLM.reg)
[ "$before" = "$after" ] || fail "a load with nothing new to write rewrote a hive: $before -> $after"
echo "registry once: ok ($commands commands)"
