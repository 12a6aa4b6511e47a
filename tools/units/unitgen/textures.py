"""Particle textures (white, shaped by alpha; effects tint them): a star and a soft ring."""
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


def build_all(out):
    out.binary("Fx/Textures/Star.png", star())
    out.binary("Fx/Textures/Ring.png", soft_ring())
