"""Reads pixels of a written picture back: bmp_pixels.py FILE WHAT:COLUMN:ROW:COLOUR ...

COLUMN and ROW (counted from the top, as the picture is seen) are device coordinates derived by
hand; the pixel that holds the point is read. COLOUR is R,G,B, or "dark": a line passes there,
some pixel within one of it darker than mid grey (a line's pixels are its rounded coordinates).
Exits 1, naming each point whose pixel differs."""
import struct
import sys


def reader(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    step = struct.unpack_from("<H", data, 28)[0] // 8
    stride = (width * step + 3) // 4 * 4

    def pixel(column, row):
        # A positive height stores the rows bottom up.
        stored = abs(height) - 1 - row if height > 0 else row
        at = offset + stored * stride + column * step
        return (data[at + 2], data[at + 1], data[at])

    return width, abs(height), pixel


def luma(rgb):
    r, g, b = rgb
    return (299 * r + 587 * g + 114 * b) // 1000


def dark_runs(dark, size):
    """The middles of the runs of positions 0 .. size - 1 where dark(i) holds."""
    mids, i = [], 0
    while i < size:
        if not dark(i):
            i += 1
            continue
        start = i
        while i < size and dark(i):
            i += 1
        mids.append((start + i) / 2)
    return mids


def elevation_problems(path, across, up, paper, inside):
    """What differs in a door's or window's 128 x 128 sketch: the dark runs along the middle row
    (across) and the middle column (up, from the top) within 1.5 px of the edges derived by hand,
    and white paper over the columns and rows of paper = (range, range), called inside."""
    width, height, pixel = reader(path)
    bits = struct.unpack_from("<H", open(path, "rb").read(), 28)[0]
    assert (width, height, bits) == (128, 128, 32), (width, height, bits)
    problems = []
    for name, got, want in (("across", dark_runs(lambda x: luma(pixel(x, 64)) < 80, 128), across),
                            ("up", dark_runs(lambda y: luma(pixel(64, y)) < 80, 128), up)):
        if len(got) != len(want) or any(abs(g - w) > 1.5 for g, w in zip(got, want)):
            problems.append("%s: edges at %s, not at %s" % (name, got, want))
    columns, rows = paper
    problems += ["paper inside the %s at %d, %d" % (inside, x, y) for y in rows for x in columns
                 if luma(pixel(x, y)) != 255][:3]
    return problems


def main(path, cases):
    width, height, pixel = reader(path)
    bad = []
    for case in cases:
        what, column, row, colour = case.split(":")
        c, r = int(float(column)), int(float(row))
        if colour == "dark":
            near = [pixel(x, y) for x in range(c - 1, c + 2) for y in range(r - 1, r + 2)
                    if 0 <= x < width and 0 <= y < height]
            if not any((299 * p[0] + 587 * p[1] + 114 * p[2]) // 1000 < 128 for p in near):
                bad.append(f"{what} at ({column}, {row}): no dark pixel within one")
            continue
        want = tuple(int(v) for v in colour.split(","))
        got = pixel(c, r) if 0 <= c < width and 0 <= r < height else None
        if got != want:
            bad.append(f"{what} at ({column}, {row}): {got}, not {want}")
    for line in bad:
        print(f"{path}: {line}", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
