"""A line plot of the soak's samples as a PNG, written with zlib alone: resident memory in
MiB (blue, left scale) and open file descriptors (orange, right scale) over virtual hours."""

import struct
import zlib

WIDTH, HEIGHT = 800, 420
LEFT, RIGHT, TOP, BOTTOM = 60, 740, 30, 370
BACKGROUND, AXIS, GRID = (255, 255, 255), (0, 0, 0), (225, 225, 225)
MEMORY, FILES = (40, 90, 200), (230, 130, 20)

# A 3 by 5 pixel font for the labels: rows of three bits, top first.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001010010010", "8": "111101111101111",
    "9": "111101111001111", ".": "000000000000010", " ": "000000000000000",
    "a": "000011101101011", "b": "100110101101110", "d": "001011101101011",
    "e": "000111111100111", "f": "011100110100100", "h": "100110101101101",
    "i": "010000010010010", "l": "110010010010111", "m": "000111111101101",
    "n": "000110101101101", "o": "000111101101111", "p": "000111101111100",
    "r": "000111100100100", "s": "000111110011111", "t": "010111010010011",
    "u": "000101101101111", "v": "000101101101010", "y": "000101111001111",
    "B": "110101110101110", "M": "101111111101101", "(": "010100100100010",
    ")": "010001001001010", ",": "000000000010100",
}


def _text(pixels, x, y, text, colour, scale=2):
    for ch in text:
        bits = GLYPHS.get(ch, GLYPHS[" "])
        for i, bit in enumerate(bits):
            if bit == "1":
                for dy in range(scale):
                    for dx in range(scale):
                        _put(pixels, x + (i % 3) * scale + dx, y + (i // 3) * scale + dy, colour)
        x += 4 * scale


def _put(pixels, x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y][x] = colour


def _line(pixels, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        _put(pixels, x, y, colour)
        _put(pixels, x, y + 1, colour)


def _scale_top(value):
    """A round upper end of a scale at or above value: 1, 2 or 5 times a power of ten, or
    a whole multiple of it."""
    power = 1e-3
    while power * 10 <= value:
        power *= 10
    for step in (power / 5, power / 2, power):
        top = step * -(-value // step)
        if top / step <= 10:
            return max(top, 1e-3)
    return value


def _write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_plot(path, memory, files):
    """memory and files: lists of (hours, value), in time order."""
    pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]
    hours = max(1, -(-max(h for h, _ in memory) // 1))
    mib = _scale_top(max(v for _, v in memory) * 1.2)
    fds = _scale_top(max(v for _, v in files) * 1.2)

    def px(h):
        return round(LEFT + (RIGHT - LEFT) * h / hours)

    def py(v, top):
        return round(BOTTOM - (BOTTOM - TOP) * v / top)

    for i in range(11):
        y = TOP + (BOTTOM - TOP) * i // 10
        for x in range(LEFT, RIGHT):
            _put(pixels, x, y, GRID)
        _text(pixels, 4, y - 5, f"{mib * (10 - i) / 10:g}", MEMORY)
        _text(pixels, RIGHT + 8, y - 5, f"{fds * (10 - i) / 10:g}", FILES)
    for i in range(9):
        x = LEFT + (RIGHT - LEFT) * i // 8
        _line(pixels, x, BOTTOM, x, BOTTOM + 5, AXIS)
        _text(pixels, x - 8, BOTTOM + 10, f"{hours * i / 8:g}", AXIS)
    _line(pixels, LEFT, TOP, LEFT, BOTTOM, AXIS)
    _line(pixels, RIGHT, TOP, RIGHT, BOTTOM, AXIS)
    _line(pixels, LEFT, BOTTOM, RIGHT, BOTTOM, AXIS)
    _text(pixels, LEFT, 8, "resident memory (MiB)", MEMORY)
    _text(pixels, RIGHT - 150, 8, "open files", FILES)
    _text(pixels, (LEFT + RIGHT) // 2 - 50, HEIGHT - 18, "virtual hours", AXIS)
    for series, top, colour in ((files, fds, FILES), (memory, mib, MEMORY)):
        for (h0, v0), (h1, v1) in zip(series, series[1:]):
            _line(pixels, px(h0), py(v0, top), px(h1), py(v1, top), colour)
    _write_png(path, pixels)
