#!/usr/bin/env python3
"""Writes the settings panel's pictures (Python 3 standard library only).

    python3 tools/icons/generate_icons.py [--assets DIR] [--check]

Under DIR (default: the repository's assets/):
  UI/Flags/<code>.png           round flag badges of the languages the string table offers
  UI/Icons/Settings/<Name>.png  white pictograms the panel tints: Gear, Sound, Music, Vibration,
                                Privacy, Close
  UI/Icons/Screens/<Name>.png   the home, result and tutorial screens' pictures: Finger (white with a
                                dark rim, pointing up), Coin (gold), and the white pictograms Lock,
                                Arrow, Chevron, Heart, Sword, Star, Infinity
Painted with the unit generator's anti-aliased shapes; the output is the same byte for byte on every
run, and files of these folders that the generator no longer makes are removed.
--check writes nothing and fails, naming the files, when a file is missing, differs or would be removed.
"""
import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "units"))

from unitgen.output import Output  # noqa: E402
from unitgen.portraits import Canvas, circle, cut, ellipse, grow, polygon, ring, rrect, segment, within  # noqa: E402

OWNED = ["UI/Flags", "UI/Icons/Settings", "UI/Icons/Screens"]
FLAG_SIZE = 128
ICON_SIZE = 128
WHITE = (1.0, 1.0, 1.0)
RIM = (1.0, 1.0, 1.0)


def hex_rgb(value):
    value = value.lstrip("#")
    return tuple(int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# --- flags: a disc of the flag's middle, with a white rim ---------------------------------------

def _badge(paint):
    n = FLAG_SIZE
    c = n / 2
    cv = Canvas(n)
    inner = circle(c, c, c - 7)
    cv.clip = inner[0]
    paint(cv, n)
    cv.clip = None
    cv.fill(ring(c, c, c - 6, 8), RIM)
    return cv


def flag_en(cv, n):
    """The Union flag: blue field, white and red saltires, white and red crosses."""
    blue, red = hex_rgb("#012169"), hex_rgb("#C8102E")
    cv.fill(rrect(n / 2, n / 2, n, n, 0), blue)
    # Seen through the disc the flag is 2:1, so its diagonals run at half the slope of the badge's.
    w, h = n * 1.6, n * 0.8
    x0, y0, x1, y1 = n / 2 - w / 2, n / 2 - h / 2, n / 2 + w / 2, n / 2 + h / 2
    for (ax, ay, bx, by) in ((x0, y0, x1, y1), (x0, y1, x1, y0)):
        cv.fill(segment(ax, ay, bx, by, n * 0.085), WHITE)
    for (ax, ay, bx, by) in ((x0, y0, x1, y1), (x0, y1, x1, y0)):
        cv.fill(segment(ax, ay, bx, by, n * 0.03), red)
    cv.fill(rrect(n / 2, n / 2, n, n * 0.14, 0), WHITE)
    cv.fill(rrect(n / 2, n / 2, n * 0.14, n, 0), WHITE)
    cv.fill(rrect(n / 2, n / 2, n, n * 0.085, 0), red)
    cv.fill(rrect(n / 2, n / 2, n * 0.085, n, 0), red)


def flag_fr(cv, n):
    """The tricolour: blue, white and red bands."""
    for i, colour in enumerate(("#0055A4", "#FFFFFF", "#EF4135")):
        cv.fill(rrect(n * (i + 0.5) / 3, n / 2, n / 6 + 0.5, n, 0), hex_rgb(colour))


FLAGS = {"en": flag_en, "fr": flag_fr}


# --- pictograms: white on transparent, tinted by the widget ----------------------------------------

def icon_gear(cv, n):
    c = n / 2
    body = circle(c, c, n * 0.30)
    cv.fill(cut(body, circle(c, c, n * 0.13)), WHITE)
    for i in range(8):
        a = i * 45.0
        dx, dy = math.cos(math.radians(a)), math.sin(math.radians(a))
        tooth = rrect(c + dx * n * 0.34, c + dy * n * 0.34, n * 0.075, n * 0.085, 3, angle=a)
        cv.fill(tooth, WHITE)


def icon_sound(cv, n):
    c = n / 2
    cv.fill(rrect(n * 0.25, c, n * 0.08, n * 0.11, 3), WHITE)
    cv.fill(polygon([(n * 0.28, c - n * 0.11), (n * 0.48, c - n * 0.27), (n * 0.48, c + n * 0.27),
                     (n * 0.28, c + n * 0.11)]), WHITE)
    right = rrect(n * 0.8, c, n * 0.28, n * 0.5, 0)
    for r in (0.16, 0.28):
        cv.fill(within(ring(n * 0.48, c, n * r, n * 0.065), right), WHITE)


def icon_music(cv, n):
    cv.fill(ellipse(n * 0.30, n * 0.72, n * 0.11, n * 0.085), WHITE)
    cv.fill(ellipse(n * 0.68, n * 0.64, n * 0.11, n * 0.085), WHITE)
    cv.fill(rrect(n * 0.385, n * 0.47, n * 0.03, n * 0.25, 2), WHITE)
    cv.fill(rrect(n * 0.765, n * 0.39, n * 0.03, n * 0.25, 2), WHITE)
    cv.fill(polygon([(n * 0.355, n * 0.22), (n * 0.795, n * 0.14), (n * 0.795, n * 0.25), (n * 0.355, n * 0.33)]), WHITE)


def icon_vibration(cv, n):
    c = n / 2
    cv.fill(cut(rrect(c, c, n * 0.17, n * 0.30, 12), rrect(c, c - n * 0.02, n * 0.11, n * 0.22, 5)), WHITE)
    cv.fill(circle(c, c + n * 0.245, n * 0.025), WHITE)
    for side in (-1, 1):
        x = c + side * n * 0.28
        pts = [(x, c - n * 0.22), (x + side * n * 0.06, c - n * 0.11), (x, c), (x + side * n * 0.06, c + n * 0.11),
               (x, c + n * 0.22)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            cv.fill(segment(ax, ay, bx, by, n * 0.028), WHITE)


def icon_privacy(cv, n):
    c = n / 2
    shield = polygon([(c, n * 0.12), (n * 0.80, n * 0.24), (n * 0.76, n * 0.58), (c, n * 0.88), (n * 0.24, n * 0.58),
                      (n * 0.20, n * 0.24)])
    tick = [segment(n * 0.36, n * 0.50, n * 0.46, n * 0.61, n * 0.045),
            segment(n * 0.46, n * 0.61, n * 0.65, n * 0.38, n * 0.045)]
    body = cut(cut(shield, tick[0]), tick[1])
    cv.fill(body, WHITE)


def icon_close(cv, n):
    a, b = n * 0.26, n * 0.74
    cv.fill(segment(a, a, b, b, n * 0.08), WHITE)
    cv.fill(segment(a, b, b, a, n * 0.08), WHITE)


ICONS = {"Gear": icon_gear, "Sound": icon_sound, "Music": icon_music, "Vibration": icon_vibration,
         "Privacy": icon_privacy, "Close": icon_close}


# --- the screens' pictures ----------------------------------------------------------------------

DARK_RIM = hex_rgb("#1b2444")
COIN_BODY, COIN_RIM, COIN_SHINE = hex_rgb("#ffc629"), hex_rgb("#c0800e"), hex_rgb("#ffe58a")


def _rimmed(cv, shapes, rim, colour=WHITE):
    """`shapes` as one silhouette with a rim of width `rim` round the whole of it."""
    for shape in shapes:
        cv.fill(grow(shape, rim), DARK_RIM)
    for shape in shapes:
        cv.fill(shape, colour)


def icon_finger(cv, n):
    """A hand pointing up with its index finger."""
    _rimmed(cv, [
        rrect(n * 0.47, n * 0.33, n * 0.075, n * 0.23, n * 0.075),    # index finger
        rrect(n * 0.55, n * 0.68, n * 0.20, n * 0.19, n * 0.09),      # palm and curled fingers
        rrect(n * 0.33, n * 0.66, n * 0.06, n * 0.15, n * 0.06, angle=-35),  # thumb
    ], n * 0.035)
    for i in range(3):  # the curled fingers' knuckles
        cv.fill(segment(n * (0.58 + 0.085 * i), n * 0.52, n * (0.58 + 0.085 * i), n * 0.62, n * 0.012), DARK_RIM)


def icon_lock(cv, n):
    c = n / 2
    cv.fill(within(ring(c, n * 0.40, n * 0.16, n * 0.07), rrect(c, n * 0.30, n * 0.30, n * 0.17, 0)), WHITE)
    cv.fill(rrect(c - n * 0.16, n * 0.47, n * 0.035, n * 0.07, 0), WHITE)
    cv.fill(rrect(c + n * 0.16, n * 0.47, n * 0.035, n * 0.07, 0), WHITE)
    body = rrect(c, n * 0.66, n * 0.27, n * 0.21, n * 0.06)
    keyhole = [circle(c, n * 0.62, n * 0.055), rrect(c, n * 0.70, n * 0.025, n * 0.07, 0)]
    cv.fill(cut(cut(body, keyhole[0]), keyhole[1]), WHITE)


def icon_coin(cv, n):
    c = n / 2
    cv.fill(circle(c, c, n * 0.44), COIN_RIM)
    cv.fill(circle(c, c - n * 0.02, n * 0.40), COIN_BODY)
    cv.fill(ring(c, c - n * 0.02, n * 0.28, n * 0.04), COIN_RIM, alpha=0.55)
    cv.fill(rrect(c, c - n * 0.02, n * 0.06, n * 0.16, n * 0.03), COIN_RIM, alpha=0.8)
    cv.fill(ellipse(c - n * 0.16, c - n * 0.2, n * 0.08, n * 0.045), COIN_SHINE, alpha=0.8)


def icon_arrow(cv, n):
    c = n / 2
    cv.fill(rrect(n * 0.40, c, n * 0.22, n * 0.075, n * 0.04), WHITE)
    cv.fill(polygon([(n * 0.54, n * 0.24), (n * 0.86, c), (n * 0.54, n * 0.76)]), WHITE)


def icon_chevron(cv, n):
    c = n / 2
    cv.fill(segment(n * 0.38, n * 0.20, n * 0.66, c, n * 0.085), WHITE)
    cv.fill(segment(n * 0.66, c, n * 0.38, n * 0.80, n * 0.085), WHITE)


def icon_heart(cv, n):
    cv.fill(circle(n * 0.34, n * 0.38, n * 0.19), WHITE)
    cv.fill(circle(n * 0.66, n * 0.38, n * 0.19), WHITE)
    cv.fill(polygon([(n * 0.16, n * 0.44), (n * 0.84, n * 0.44), (n * 0.5, n * 0.86)]), WHITE)


def icon_sword(cv, n):
    cv.fill(polygon([(n * 0.78, n * 0.12), (n * 0.88, n * 0.22), (n * 0.42, n * 0.68), (n * 0.32, n * 0.58)]), WHITE)
    cv.fill(segment(n * 0.22, n * 0.54, n * 0.46, n * 0.78, n * 0.05), WHITE)
    cv.fill(segment(n * 0.34, n * 0.66, n * 0.16, n * 0.84, n * 0.045), WHITE)
    cv.fill(circle(n * 0.14, n * 0.86, n * 0.06), WHITE)


def icon_star(cv, n):
    c = n / 2
    outer, inner = n * 0.44, n * 0.19
    tips = [(c + outer * math.sin(math.radians(72 * k)), c + n * 0.04 - outer * math.cos(math.radians(72 * k)))
            for k in range(5)]
    waist = [(c + inner * math.sin(math.radians(72 * k + 36)), c + n * 0.04 - inner * math.cos(math.radians(72 * k + 36)))
             for k in range(5)]
    cv.fill(polygon(waist), WHITE)
    for k in range(5):
        cv.fill(polygon([waist[k - 1], tips[k], waist[k]]), WHITE)


def icon_infinity(cv, n):
    """A figure of eight lying down (a lemniscate) across the whole width."""
    c = n / 2
    a = n * 0.44
    pts = []
    for i in range(73):
        t = 2 * math.pi * i / 72
        d = 1 + math.sin(t) ** 2
        pts.append((c + a * math.cos(t) / d, c + a * math.sin(t) * math.cos(t) / d))
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        cv.fill(segment(ax, ay, bx, by, n * 0.035), WHITE)


SCREEN_ICONS = {"Finger": icon_finger, "Lock": icon_lock, "Coin": icon_coin, "Arrow": icon_arrow,
                "Chevron": icon_chevron, "Heart": icon_heart, "Sword": icon_sword, "Star": icon_star,
                "Infinity": icon_infinity}


def build_all(out):
    for code, paint in sorted(FLAGS.items()):
        out.binary("UI/Flags/%s.png" % code, _badge(paint).png())
    for name, paint in sorted(ICONS.items()):
        cv = Canvas(ICON_SIZE)
        paint(cv, ICON_SIZE)
        out.binary("UI/Icons/Settings/%s.png" % name, cv.png())
    for name, paint in sorted(SCREEN_ICONS.items()):
        cv = Canvas(ICON_SIZE)
        paint(cv, ICON_SIZE)
        out.binary("UI/Icons/Screens/%s.png" % name, cv.png())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    parser.add_argument("--check", action="store_true", help="write nothing; fail if the assets are out of date")
    args = parser.parse_args()
    out = Output(args.assets)
    build_all(out)
    if args.check:
        changed, leftovers = out.stale(OWNED)
        for relative in changed:
            print("stale: " + relative)
        for relative in leftovers:
            print("not made by the generator: " + relative)
        return 1 if changed or leftovers else 0
    removed = out.flush(OWNED)
    print("wrote %d files under %s%s" % (len(out.written), args.assets,
                                         "; removed " + ", ".join(removed) if removed else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
