"""Hero portraits: a round badge in the hero's own colour with its face, headgear and weapon,
painted with anti-aliased distance fields and written as PNG (standard library only)."""
import math
import struct
import zlib

from .materials import SWATCHES

SIZE = 256
OUTLINE = "#1b2444"


def rgb(name_or_hex):
    value = SWATCHES[name_or_hex][0] if name_or_hex in SWATCHES else name_or_hex
    value = value.lstrip("#")
    return tuple(int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# Distance fields in pixels (negative inside).

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k, (cx - rx, cy - ry, cx + rx, cy + ry)


def rrect(cx, cy, hw, hh, r, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def f(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = c * dx + s * dy, -s * dx + c * dy
        qx, qy = abs(lx) - hw + r, abs(ly) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    ext = math.hypot(hw, hh)
    return f, (cx - ext, cy - ext, cx + ext, cy + ext)


def segment(ax, ay, bx, by, r):
    def f(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return f, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def polygon(points):
    """Convex polygon, points clockwise on screen (y down)."""
    edges = []
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        nx, ny = y1 - y0, -(x1 - x0)
        n = math.hypot(nx, ny)
        edges.append((x0, y0, nx / n, ny / n))

    def f(x, y):
        return max((x - x0) * nx + (y - y0) * ny for x0, y0, nx, ny in edges)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return f, (min(xs), min(ys), max(xs), max(ys))


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, (cx - r - width, cy - r - width, cx + r + width, cy + r + width)


def grow(shape, by):
    f, (x0, y0, x1, y1) = shape
    return (lambda x, y: f(x, y) - by), (x0 - by, y0 - by, x1 + by, y1 + by)


def cut(shape, other):
    """`shape` without `other`."""
    f, box = shape
    g, _ = other
    return (lambda x, y: max(f(x, y), -g(x, y))), box


def within(shape, other):
    """`shape` intersected with `other`."""
    f, box = shape
    g, _ = other
    return (lambda x, y: max(f(x, y), g(x, y))), box


def above(shape, y_limit):
    f, box = shape
    return (lambda x, y: max(f(x, y), y - y_limit)), box


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
        self.clip = None

    def fill(self, shape, colour, alpha=1.0, outline=0.0):
        """Paints `shape`; with `outline` > 0 a dark rim of that width goes under it first."""
        if outline > 0:
            self.fill(grow(shape, outline), rgb(OUTLINE), alpha)
        f, (x0, y0, x1, y1) = shape
        colour = rgb(colour) if isinstance(colour, str) else colour
        clip = self.clip
        n = self.size
        for y in range(max(0, int(y0) - 2), min(n, int(y1) + 3)):
            row = y * n
            for x in range(max(0, int(x0) - 2), min(n, int(x1) + 3)):
                cx, cy = x + 0.5, y + 0.5
                cover = 0.5 - f(cx, cy)
                if cover <= 0:
                    continue
                cover = min(1.0, cover)
                if clip is not None:
                    cover *= max(0.0, min(1.0, 0.5 - clip(cx, cy)))
                    if cover <= 0:
                        continue
                a = cover * alpha
                p = self.px[row + x]
                out_a = a + p[3] * (1 - a)
                for i in range(3):
                    p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
                p[3] = out_a

    def png(self):
        n = self.size
        raw = bytearray()
        for y in range(n):
            raw.append(0)
            for x in range(n):
                p = self.px[y * n + x]
                raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


C = SIZE / 2
HEAD = (C, 132.0, 54.0)  # centre and radius of the face


def badge(cv, colour):
    """The ring and disc; everything painted afterwards stays inside the disc below its middle (the
    bust), while headgear may rise over the ring above it."""
    cv.clip = None
    cv.fill(circle(C, C, 126), OUTLINE)
    cv.fill(circle(C, C, 120), "HeroGold")
    cv.fill(ring(C, C, 113, 3), "HeroGoldDeep")
    base = rgb(colour)
    cv.fill(circle(C, C, 108), mix(base, (0, 0, 0), 0.18))
    cv.fill(circle(C, C - 14, 92), mix(base, (1, 1, 1), 0.12), 0.9)
    cv.fill(circle(C - 30, C - 48, 34), (1, 1, 1), 0.14)
    disc = circle(C, C, 109)[0]
    cv.clip = lambda x, y: min(disc(x, y), y - (C - 8))


def face(cv, skin, shoulders, eyes=True, torso_shape=None):
    hx, hy, hr = HEAD
    cv.fill(torso_shape or rrect(C, 238, 74, 52, 36), shoulders, outline=4)
    cv.fill(circle(hx, hy, hr), skin, outline=4)
    if eyes:
        for side in (-1, 1):
            cv.fill(ellipse(hx + side * 20, hy + 4, 7.5, 10.5), "EyeDark")
            cv.fill(circle(hx + side * 20 - 2.5, hy - 0.5, 2.8), (1, 1, 1))
        cv.fill(ellipse(hx, hy + 17, 6, 4.5), mix(rgb(skin), (0.6, 0.25, 0.2), 0.25))


def dome(cv, colour, lift=0.0, grow_by=5.0):
    hx, hy, hr = HEAD
    cv.fill(above(circle(hx, hy - lift, hr + grow_by), hy - lift - 4), colour, outline=4)


def sword(cv):
    cv.fill(segment(62, 206, 192, 76, 9), "Steel", outline=4)
    cv.fill(polygon([(192, 62), (206, 58), (202, 72)]), "Steel", outline=3)
    cv.fill(rrect(86, 182, 26, 7, 4, -45), "HeroGold", outline=3)
    cv.fill(segment(58, 210, 74, 194, 6), "LeatherDark", outline=3)


def portrait_rowan(cv):
    badge(cv, "#e8393c")
    sword(cv)
    cv.fill(segment(128, 66, 112, 30, 13), "AccentRed", outline=4)
    face(cv, "SkinLight", "HeroBlue")
    dome(cv, "Steel", lift=6)
    cv.fill(rrect(C, 122, 62, 7, 4), "HeroGold", outline=3)


def portrait_brock(cv):
    badge(cv, "#ff8a1c")
    cv.fill(segment(70, 214, 178, 86, 7), "Wood", outline=4)
    cv.fill(rrect(184, 76, 34, 22, 8, -40), "SteelDark", outline=4)
    cv.fill(rrect(184, 76, 36, 6, 3, 50), "HeroGold")
    face(cv, "SkinTan", "Leather", torso_shape=rrect(C, 240, 86, 54, 38))
    hx, hy, hr = HEAD
    cv.fill(within(ellipse(hx, hy + 36, 44, 30), circle(hx, hy + 6, hr + 10)), "HairBrown", outline=3)
    for side in (-1, 1):
        cv.fill(segment(hx + side * 8, hy + 22, hx + side * 26, hy + 20, 5), "HairBrown")
    dome(cv, "AccentOrange", lift=10, grow_by=3)
    cv.fill(circle(hx + 44, hy - 30, 9), "AccentOrange", outline=3)


def portrait_vex(cv):
    badge(cv, "#ff4f9d")
    for a, b in (((56, 206), (176, 90)), ((200, 206), (80, 90))):
        cv.fill(segment(a[0], a[1], b[0], b[1], 7), "Steel", outline=4)
        cv.fill(segment(a[0], a[1], a[0] + (b[0] - a[0]) * 0.16, a[1] + (b[1] - a[1]) * 0.16, 7), "HeroGold")
    hx, hy, hr = HEAD
    cv.fill(circle(hx, hy - 4, hr + 12), "HeroNavy", outline=4)
    cv.fill(polygon([(hx - 14, hy - hr - 6), (hx + 30, hy - hr - 26), (hx + 22, hy - hr + 4)]), "HeroNavy")
    face(cv, "SkinDeep", "HeroNavy")
    cv.fill(within(rrect(hx, hy + 26, hr, 14, 6), circle(hx, hy, hr)), "AccentPink")
    cv.fill(cut(circle(hx, hy - 4, hr + 12), circle(hx, hy + 8, hr - 4)), "HeroNavy")


def portrait_wren(cv):
    badge(cv, "#2ccbea")
    cv.fill(within(ring(150, C, 100, 12), rrect(66, C, 36, 88, 0)), "WoodDark", outline=4)
    cv.fill(segment(60, 44, 60, 212, 1.8), "HeroCream")
    cv.fill(rrect(52, C, 9, 16, 4), "AccentCyan", outline=3)
    hx, hy, hr = HEAD
    cv.fill(circle(hx, hy - 6, hr + 6), "HairBrown", outline=4)
    face(cv, "SkinTan", "HeroGold")
    cv.fill(polygon([(hx - 64, hy - 26), (hx - 30, hy - 70), (hx + 72, hy - 40), (hx + 60, hy - 24)]), "HeroBlueDeep",
            outline=4)
    cv.fill(rrect(hx, hy - 24, 64, 7, 4), "AccentCyan", outline=3)
    cv.fill(segment(hx + 30, hy - 46, hx + 84, hy - 78, 7), "AccentCyan", outline=3)


def portrait_ozric(cv):
    badge(cv, "#6b5cff")
    cv.fill(segment(196, 226, 196, 70, 6), "WoodDark", outline=4)
    cv.fill(circle(196, 58, 22), "#8f8cff", 0.35)
    cv.fill(circle(196, 58, 14), "#dfe3ff", outline=3)
    hx, hy, hr = HEAD
    face(cv, "SkinLight", "HeroBlueDeep")
    cv.fill(polygon([(hx - 40, hy + 14), (hx + 40, hy + 14), (hx, hy + 96)]), "Beard", outline=3)
    cv.fill(ellipse(hx, hy + 20, 36, 12), "Beard")
    for side in (-1, 1):
        cv.fill(segment(hx + side * 12, hy - 12, hx + side * 30, hy - 16, 4), "Beard")
    cv.fill(ellipse(hx, hy - 36, 80, 12), "HeroBlue", outline=4)
    cv.fill(polygon([(hx - 52, hy - 40), (hx + 34, hy - 150), (hx + 52, hy - 40)]), "HeroBlue", outline=4)
    cv.fill(rrect(hx, hy - 46, 52, 7, 3), "HeroGold")
    for sx, sy, sr in ((hx + 8, hy - 76, 6), (hx - 14, hy - 58, 4), (hx + 26, hy - 104, 4)):
        cv.fill(circle(sx, sy, sr), "HeroGold")


def portrait_tarn(cv):
    badge(cv, "#ffd21f")
    cv.fill(segment(206, 226, 206, 62, 5), "Wood", outline=4)
    cv.fill(polygon([(196, 66), (206, 28), (216, 66)]), "Steel", outline=3)
    cv.fill(rrect(66, 176, 40, 54, 12), "HeroBlue", outline=4)
    cv.fill(ring(66, 176, 16, 5), "HeroGold")
    hx, hy, hr = HEAD
    face(cv, "SkinDeep", "HeroGold", torso_shape=rrect(C, 240, 80, 52, 36))
    dome(cv, "HeroGold", lift=4, grow_by=7)
    for side in (-1, 1):
        cv.fill(rrect(hx + side * (hr + 2), hy + 6, 9, 24, 5), "HeroGold", outline=3)
    cv.fill(rrect(hx, hy - hr - 10, 9, 22, 6), "AccentYellow", outline=3)


def portrait_goldie(cv):
    badge(cv, "#f5b927")
    cv.fill(circle(196, 190, 26), "CoinGold", outline=4)
    cv.fill(rrect(196, 190, 5, 14, 2), "HeroGoldDeep")
    hx, hy, hr = HEAD
    face(cv, "SkinLight", "HeroGold")
    for side in (-1, 1):
        cv.fill(segment(hx + side * 4, hy + 22, hx + side * 30, hy + 14, 5), "HairBrown")
    cv.fill(rrect(hx, hy - 42, 74, 7, 4), "SuitNavy", outline=4)
    cv.fill(rrect(hx, hy - 78, 46, 36, 6), "SuitNavy", outline=4)
    cv.fill(rrect(hx, hy - 52, 46, 7, 2), "AccentRed")


def dark(paint):
    """A boss's badge: its hero's, sunk into a violet night, with eyes that glow red."""
    def painted(cv):
        paint(cv)
        cv.clip = None
        cv.fill(circle(C, C, 127), (0.09, 0.03, 0.16), 0.58)
        hx, hy, hr = HEAD
        for side in (-1, 1):
            cv.fill(ellipse(hx + side * 20, hy + 4, 15, 11), (1.0, 0.1, 0.2), 0.35)
            cv.fill(ellipse(hx + side * 20, hy + 4, 8, 6), (1.0, 0.25, 0.3))
            cv.fill(circle(hx + side * 20, hy + 3, 2.6), (1.0, 0.9, 0.9))
    return painted


PORTRAITS = {
    "Rowan": portrait_rowan,
    "Brock": portrait_brock,
    "Vex": portrait_vex,
    "Wren": portrait_wren,
    "Ozric": portrait_ozric,
    "Tarn": portrait_tarn,
    "Goldie": portrait_goldie,
    # The bosses (bosses.py).
    "DarkBrock": dark(portrait_brock),
    "DarkOzric": dark(portrait_ozric),
}


def build_all(out):
    for nick, paint in sorted(PORTRAITS.items()):
        cv = Canvas(SIZE)
        paint(cv)
        out.binary("UI/Portraits/%s.png" % nick, cv.png())
