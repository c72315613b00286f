# Sourced by the end-to-end scripts that run a long room name through the forms (after
# common.sh, with HERE set to this folder): the name, a python3 with openpyxl and PIL in `py`, and
# the checks of the written forms.
# The name: 90 characters with blanks, a hyphen and an umlaut.
name="Wohn- und Esszimmer mit offener Küche, Speisekammer und Zugang zur Terrasse im Erdgeschoss"
[ "${#name}" -eq 90 ] || fail "the name is ${#name} characters long, not 90"
py=""
for p in python3 /usr/bin/python3; do "$p" -c 'import openpyxl, PIL' 2> /dev/null && py="$p" && break; done
[ -n "$py" ] || fail "no python3 with openpyxl and PIL (scripts/install-deps.sh installs them)"
command -v soffice > /dev/null && command -v pdftotext > /dev/null \
  || fail "no soffice or pdftotext (scripts/install-deps.sh installs them)"

# names_wrapped SHEET=COLUMN:HEIGHT[ merged]... WORKBOOK...: every cell of the workbooks that
# holds the name holds it whole and wraps; the sheets that hold it are exactly the SHEETs, each
# in its COLUMN, in a row of HEIGHT points, its cell merged over several rows where "merged"
# says so. Ends non-zero otherwise.
names_wrapped() {
  "$py" - "$name" "$@" <<'PY'
import sys
import openpyxl
name = sys.argv[1]
want = dict(a.split("=") for a in sys.argv[2:] if "=" in a)
found = {}
for path in (a for a in sys.argv[2:] if "=" not in a):
    for ws in openpyxl.load_workbook(path):
        for row in ws.iter_rows():
            for c in row:
                if isinstance(c.value, str) and "Terrasse" in c.value:
                    assert c.value == name, (path, ws.title, c.coordinate, c.value)
                    assert c.alignment.wrap_text, (ws.title, c.coordinate, "does not wrap")
                    merged = any(c.coordinate in m and m.max_row > m.min_row for m in ws.merged_cells.ranges)
                    found[ws.title] = "%s:%g%s" % (c.column_letter, ws.row_dimensions[c.row].height or 15,
                                                   " merged" if merged else "")
assert found == want, found
PY
}

# names_printed WHAT PDFDIR FORM.xlsx:PAGES...: the forms print on A4 (printpdf.py) on their
# PAGES, and each printed form holds the name whole across its lines; fails naming WHAT.
names_printed() {
  local what="$1" dir="$2" f pdf
  shift 2
  "$py" "$HERE/printpdf.py" "$dir" "$@" 2> "$dir.err" || fail "$what: a form does not print: $(head -5 "$dir.err")"
  for f in "$@"; do
    f="${f%:*}"
    pdf="$dir/$(basename "${f%.xlsx}").pdf"
    pdftotext "$pdf" - | tr -d ' \n\f' | grep -qF "${name// /}" \
      || fail "$what: the printed $(basename "$f") does not hold the name whole: $(pdftotext "$pdf" - | grep -A2 Wohn- | head -4)"
  done
}
