"""Power icons: one 256 x 256 PNG per power class (UI/Icons/Powers/<Class>.png), a bold symbol in
white and a bright accent over a disc in the power's own colour, inside the gold rim the portraits
wear. Shapes are outlined in the same dark ink as the portraits, so they read on a button the size
of a thumb. Every hero's power of one class shows the same icon: the symbol says what the power
does wherever it appears (buttons, the recap).
"""
import math

from .portraits import C, OUTLINE, SIZE, Canvas, badge, circle, ellipse, grow, mix, polygon, rgb, ring, rrect, segment, within

FOLDER = "UI/Icons/Powers/"
WHITE = (1.0, 1.0, 1.0)
INK = 5.0  # outline width of the symbols

COLOURS = {
    "ZoneAttack": "#ff7a1a",
    "Stun": "#ffc21a",
    "BouncingShoot": "#19b8e6",
    "MultiProjectiles": "#d6368f",
    "Fury": "#d81e3a",
    "Grab": "#2fb36a",
    "Summoning": "#7a4cff",
    "LaserEyes": "#3a2a6a",
}


def disc(cv, colour):
    """The portraits' badge (gold rim, a disc in the power's colour) with the whole disc to paint in."""
    badge(cv, colour)
    cv.clip = circle(C, C, 109)[0]


def convex(points):
    """A convex polygon from its corners in any order (the field wants them clockwise on screen)."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    return polygon(sorted(points, key=lambda p: math.atan2(p[1] - cy, p[0] - cx)))


def star_points(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = turn + k * math.pi / points
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def fill_star(cv, cx, cy, outer, inner, colour, outline=INK):
    """A star as a fan of convex pieces (the polygon field wants convex shapes)."""
    pts = star_points(cx, cy, outer, inner)
    pieces = [polygon([pts[(2 * k - 1) % 10], pts[2 * k], pts[2 * k + 1], (cx, cy)]) for k in range(5)]
    if outline:
        for piece in pieces:
            cv.fill(grow(piece, outline), OUTLINE)
    for piece in pieces:
        cv.fill(piece, colour)


def arc(cx, cy, r, width, start, end):
    """A ring between two angles (degrees, 0 = right, clockwise on screen), as a field."""
    band = ring(cx, cy, r, width)
    mid = math.radians((start + end) / 2)
    half = math.radians((end - start) / 2)
    # A wedge as a polygon fan from the centre, wide enough to hold the band.
    reach = r + width * 2
    steps = max(2, int((end - start) / 30) + 1)
    pts = [(cx, cy)]
    for i in range(steps + 1):
        a = mid - half + 2 * half * i / steps
        pts.append((cx + reach * 1.1 * math.cos(a), cy + reach * 1.1 * math.sin(a)))
    return within(band, polygon(pts))


def icon_zone(cv):
    """A fist of force striking the ground: rings racing out, cracks and chips flying."""
    disc(cv, COLOURS["ZoneAttack"])
    cy = 168
    for rx, ry, w, colour in ((92, 30, 10, "#ffd07a"), (64, 20, 9, WHITE), (36, 11, 8, WHITE)):
        band = (lambda x, y, rx=rx, ry=ry: abs(math.hypot((x - C) / rx, (y - cy) / ry) - 1.0) * min(rx, ry) * 1.6 - w / 2,
                (C - rx - w, cy - ry - w, C + rx + w, cy + ry + w))
        cv.fill(band, colour, outline=4)
    cv.fill(polygon([(C - 22, 44), (C + 22, 44), (C + 14, 120), (C - 14, 120)]), WHITE, outline=INK)
    cv.fill(polygon([(C - 34, 112), (C + 34, 112), (C, 158)]), WHITE, outline=INK)
    for x, y, s in ((70, 118, 10), (186, 112, 12), (58, 146, 7), (200, 146, 8)):
        cv.fill(polygon([(x, y - s), (x + s, y), (x, y + s), (x - s, y)]), "#ffd07a", outline=3)


def icon_stun(cv):
    """A dazed head with stars circling over it."""
    disc(cv, COLOURS["Stun"])
    cv.fill(circle(C, 170, 52), "#fff1d8", outline=INK)
    for side in (-1, 1):
        x = C + side * 20
        cv.fill(segment(x - 8, 158, x + 8, 174, 4), OUTLINE)
        cv.fill(segment(x - 8, 174, x + 8, 158, 4), OUTLINE)
    cv.fill(ellipse(C, 194, 12, 8), OUTLINE)
    cv.fill((lambda x, y: abs(math.hypot((x - C) / 84, (y - 92) / 26) - 1.0) * 26 * 1.4 - 4,
             (C - 92, 60, C + 92, 124)), "#7a4a00", 0.6)
    for cx, cy, s in ((C - 66, 96, 24), (C, 66, 30), (C + 66, 96, 24)):
        fill_star(cv, cx, cy, s, s * 0.45, WHITE)


def icon_bounce(cv):
    """A glowing bolt zigzagging from target to target."""
    disc(cv, COLOURS["BouncingShoot"])
    pts = [(48, 196), (104, 92), (150, 176), (206, 70)]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        cv.fill(segment(ax, ay, bx, by, 11), WHITE, outline=INK)
    for x, y in pts[1:3]:
        cv.fill(circle(x, y, 16), "#bff6ff", outline=4)
    cv.fill(circle(206, 70, 30), "#7fe8ff", 0.45)
    cv.fill(circle(206, 70, 20), WHITE, outline=INK)


def icon_volley(cv):
    """Three projectiles arcing onto their targets."""
    disc(cv, COLOURS["MultiProjectiles"])
    for r, colour in ((96, WHITE), (68, WHITE), (40, WHITE)):
        cv.fill(arc(C, 188, r, 9, 200, 330), colour, outline=4)
    for r, (dx, dy) in ((96, (0.55, -0.84)), (68, (0.55, -0.84)), (40, (0.55, -0.84))):
        x, y = C + r * math.cos(math.radians(330)), 188 + r * math.sin(math.radians(330))
        cv.fill(circle(x, y, 13), "#ffd07a", outline=4)
    cv.fill(rrect(C, 200, 86, 7, 4), "#ffd07a", outline=4)


def icon_fury(cv):
    """A blazing flame with angry eyes."""
    disc(cv, COLOURS["Fury"])
    outer = [circle(C, 164, 56), convex([(C - 54, 150), (C + 4, 38), (C + 54, 150)]),
             convex([(C - 58, 170), (C - 70, 96), (C - 26, 132)]), convex([(C + 58, 170), (C + 70, 96), (C + 26, 132)])]
    for shape in outer:
        cv.fill(grow(shape, INK), OUTLINE)
    for shape in outer:
        cv.fill(shape, "#ffb020")
    cv.fill(circle(C, 176, 36), "#fff06a")
    cv.fill(convex([(C - 34, 170), (C + 2, 96), (C + 34, 170)]), "#fff06a")
    for side in (-1, 1):
        cv.fill(convex([(C + side * 6, 164), (C + side * 32, 150), (C + side * 28, 172)]), OUTLINE)


def icon_grab(cv):
    """A hook on a chain, swung in to catch."""
    disc(cv, COLOURS["Grab"])
    for k in range(4):
        x, y = 52 + k * 24, 58 + k * 16
        cv.fill(ellipse(x, y, 15, 10), "#d8e2ee", outline=4)
        cv.fill(ellipse(x, y, 7, 3), mix(rgb(COLOURS["Grab"]), (0, 0, 0), 0.3))
    cv.fill(circle(150, 110, 12), "#d8e2ee", outline=4)
    cv.fill(segment(150, 118, 150, 168, 10), WHITE, outline=INK)
    cv.fill(arc(124, 168, 26, 18, 0, 180), WHITE, outline=INK)
    cv.fill(convex([(84, 176), (98, 132), (112, 168)]), WHITE, outline=INK)


def icon_summon(cv):
    """A paw print rising over a glowing portal."""
    disc(cv, COLOURS["Summoning"])
    cv.fill((lambda x, y: (math.hypot((x - C) / 90, (y - 190) / 24) - 1.0) * 24,
             (C - 90, 166, C + 90, 214)), "#2a1470", outline=4)
    cv.fill((lambda x, y: abs(math.hypot((x - C) / 90, (y - 190) / 24) - 1.0) * 24 * 1.4 - 5,
             (C - 98, 160, C + 98, 220)), "#d8c8ff")
    cv.fill(ellipse(C, 132, 32, 27), WHITE, outline=INK)
    for dx, dy, r in ((-42, 96, 14), (-16, 76, 15), (16, 76, 15), (42, 96, 14)):
        cv.fill(ellipse(C + dx, dy, r * 0.85, r), WHITE, outline=INK)


def icon_laser(cv):
    """Two eyes firing two red beams."""
    disc(cv, COLOURS["LaserEyes"])
    for side in (-1, 1):
        x = C + side * 34
        cv.fill(segment(x, 104, x + side * 12 + 30, 228, 11), "#ff3a2a", outline=4)
        cv.fill(segment(x, 104, x + side * 12 + 30, 228, 4), "#ffd0b0")
    for side in (-1, 1):
        x = C + side * 34
        cv.fill(ellipse(x, 100, 26, 20), WHITE, outline=INK)
        cv.fill(circle(x, 102, 12), "#ff3a2a")
        cv.fill(circle(x - 3, 98, 4), WHITE)
    for side in (-1, 1):
        cv.fill(segment(C + side * 10, 72, C + side * 58, 66, 6), OUTLINE)


PAINTERS = {
    "ZoneAttack": icon_zone,
    "Stun": icon_stun,
    "BouncingShoot": icon_bounce,
    "MultiProjectiles": icon_volley,
    "Fury": icon_fury,
    "Grab": icon_grab,
    "Summoning": icon_summon,
    "LaserEyes": icon_laser,
}


def path(kind):
    return FOLDER + kind


def build_all(out):
    for kind, paint in sorted(PAINTERS.items()):
        cv = Canvas(SIZE)
        paint(cv)
        out.binary(path(kind) + ".png", cv.png())
