"""Reads pixels of a written picture back: bmp_pixels.py FILE WHAT:COLUMN:ROW:R,G,B ...

COLUMN and ROW (counted from the top, as the picture is seen) are device coordinates derived by
hand; the pixel that holds the point is read. Exits 1, naming each point whose pixel differs."""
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


def main(path, cases):
    width, height, pixel = reader(path)
    bad = []
    for case in cases:
        what, column, row, colour = case.split(":")
        want = tuple(int(v) for v in colour.split(","))
        c, r = int(float(column)), int(float(row))
        got = pixel(c, r) if 0 <= c < width and 0 <= r < height else None
        if got != want:
            bad.append(f"{what} at ({column}, {row}): {got}, not {want}")
    for line in bad:
        print(f"{path}: {line}", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
