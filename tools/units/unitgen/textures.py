"""Particle and sprite textures (white, shaped by alpha; effects tint them): a star, a soft ring and a
round glow."""
import math

from .portraits import Canvas, circle, polygon, ring


def star(size=64):
    """A plump five-pointed star over a faint glow."""
    cv = Canvas(size)
    c = size / 2
    cv.fill(circle(c, c, size * 0.46), (1, 1, 1), 0.18)
    outer, inner = size * 0.44, size * 0.2
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        tip = (c + outer * math.cos(a), c + outer * math.sin(a))
        left = (c + inner * math.cos(a - math.pi / 5), c + inner * math.sin(a - math.pi / 5))
        right = (c + inner * math.cos(a + math.pi / 5), c + inner * math.sin(a + math.pi / 5))
        cv.fill(polygon([left, tip, right, (c, c)]), (1, 1, 1))
    cv.fill(circle(c, c, inner * 1.05), (1, 1, 1))
    return cv.png()


def soft_ring(size=64):
    cv = Canvas(size)
    c = size / 2
    for width, alpha in ((10, 0.35), (6, 0.6), (3, 1.0)):
        cv.fill(ring(c, c, size * 0.38, width), (1, 1, 1), alpha)
    return cv.png()


def glow(size=64):
    """A round glow: opaque in the middle, fading smoothly to nothing at the edge."""
    cv = Canvas(size)
    c = size / 2
    edge = size * 0.48
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c) / edge
            if d < 1.0:
                cv.px[y * size + x] = [1.0, 1.0, 1.0, (1.0 - d) ** 1.6]
    return cv.png()


def build_all(out):
    out.binary("Fx/Textures/Star.png", star())
    out.binary("Fx/Textures/Ring.png", soft_ring())
    out.binary("Fx/Textures/Glow.png", glow())
