# Sourced by the end-to-end scripts that run korvex: a work folder removed at
# exit, `fail`, and `korvex` with its own home, registry and drive C:.
# Needs PRODUCT set by the caller.
WORK="$(mktemp -d)"
export KORVEX_HOME="$WORK/home"
# korvex's own temporary files (the style backups among them) go with the work folder.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
korvex() {
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/c" "$@"
}
