#!/usr/bin/env python3
"""Lists the reads of filed data whose answer is dropped without a reason.

A call of a `get...Data(` function (the reads of records, styles and sheets) whose
answer is cast to `(void)` must say why the answer is not needed: a `//` comment on
one of the statement's lines or on the line just above it. The statement is read up
to its `;`, so a call split over lines is seen as well as one on a single line
(`(void)manager\n    .getStyleData(...)`). The tests, the benchmarks and the
stand-in host are left out: they are not the product's reads.

In the folders of `EVERY_GETTER` the rule is wider: any discarded statement that calls a
`get...(` function (a getter, a count, a walk through `getVal()`) must say why. A folder
joins that list once its discards were decided one by one, so the check stays quiet; a
large folder may join one subfolder at a time.

    scripts/check-discards.py [ROOT]

Prints `file:line: statement` for every discard without a reason and ends with
status 1 when there is one; status 0 and a count otherwise.
"""
import os
import re
import subprocess
import sys

READ = re.compile(r"\bget\w*Data\s*\(")
GETTER = re.compile(r"\bget\w*\s*\(")
DISCARD = re.compile(r"\(void\)")
LEFT_OUT = ("host/", "bench/")
EVERY_GETTER = ("tender_ui/", "areas_ui/", "roof_ui/", "base_ui/", "util_ui/", "roof_db/", "util_db/", "base_db/", "priorities_db/", "window_db/", "shadow_db/", "shadow_ui/", "planes_ui/", "priorities_ui/", "quantities_ui/", "window_ui/", "tender_db/", "quantities_db/")


def code_of(line):
    """The line without its `//` comment (string literals holding // are rare here)."""
    return line.split("//", 1)[0]


def statement(lines, i, start):
    """The lines of the statement that starts at column `start` of line i: up to its ';'."""
    j = i
    text = code_of(lines[i][start:])
    while ";" not in text and j + 1 < len(lines) and j - i < 20:
        j += 1
        text += "\n" + code_of(lines[j])
    return j, text


def unreasoned(path, every_getter=False):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    found = []
    # Whether the discard that ends on the line above says why (or stands under a reason):
    # one comment above a run of discards serves the whole run.
    above_reasoned = False
    i = 0
    while i < len(lines):
        match = DISCARD.search(code_of(lines[i]))
        if match is None:
            above_reasoned = False
            i += 1
            continue
        last, text = statement(lines, i, match.start())
        reasoned = any("//" in lines[k] for k in range(i, last + 1))
        reasoned = reasoned or above_reasoned or (i > 0 and lines[i - 1].strip().startswith("//"))
        dropped = READ.search(text) or (every_getter and GETTER.search(text))
        if dropped and not reasoned:
            found.append((i + 1, " ".join(s.strip() for s in lines[i : last + 1])))
        above_reasoned = reasoned
        i = last + 1
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    files = subprocess.run(
        ["git", "-C", root, "ls-files", "*.cpp", "*.h", "*.hpp", "*.cxx"], capture_output=True, text=True, check=True
    ).stdout.split()
    count = 0
    missing = 0
    for name in files:
        if name.startswith(LEFT_OUT) or "/tests/" in name or "/fuzz/" in name:
            continue
        for line, text in unreasoned(os.path.join(root, name), name.startswith(EVERY_GETTER)):
            print(f"{name}:{line}: {text}")
            missing += 1
        count += 1
    if missing:
        print(f"check-discards: {missing} dropped answer(s) without a reason", file=sys.stderr)
        return 1
    print(f"check-discards: every dropped read of filed data, and every dropped getter in {', '.join(EVERY_GETTER)}, says why ({count} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
