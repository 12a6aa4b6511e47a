"""Small decoration merged into one mesh per map: each maker returns the parts of one item."""
import math

from .shapes import box, cone, cyl, sphere


def grass_tuft(colors):
    def make(rng, x, y, z):
        c = rng.choice(colors)
        parts = []
        for k in range(3):
            a = rng.uniform(0, 360)
            parts.append(cone(0.09, rng.uniform(0.35, 0.55), (x + rng.uniform(-0.15, 0.15), y + 0.2, z + rng.uniform(-0.15, 0.15)),
                              c, 3, rot=(rng.uniform(-15, 15), a, rng.uniform(-15, 15))))
        return parts
    return make


def flowers(petals, stem="#4f9e3a"):
    def make(rng, x, y, z):
        parts = []
        for k in range(rng.randint(2, 4)):
            px, pz = x + rng.uniform(-0.4, 0.4), z + rng.uniform(-0.4, 0.4)
            h = rng.uniform(0.25, 0.4)
            parts.append(cyl(0.025, h, (px, y + h / 2, pz), stem, 3))
            parts.append(sphere(0.09, (px, y + h + 0.03, pz), rng.choice(petals), 5, 2, scale=(1, 0.6, 1)))
        return parts
    return make


def pebbles(colors):
    def make(rng, x, y, z):
        parts = []
        for k in range(rng.randint(1, 3)):
            r = rng.uniform(0.1, 0.25)
            parts.append(sphere(r, (x + rng.uniform(-0.4, 0.4), y + r * 0.3, z + rng.uniform(-0.4, 0.4)), rng.choice(colors), 5, 3,
                                scale=(1.2, 0.6, 1.0)))
        return parts
    return make


def mushrooms(cap="#e4572e"):
    def make(rng, x, y, z):
        parts = []
        for k in range(rng.randint(1, 3)):
            px, pz = x + rng.uniform(-0.3, 0.3), z + rng.uniform(-0.3, 0.3)
            h = rng.uniform(0.12, 0.25)
            parts.append(cyl(0.04, h, (px, y + h / 2, pz), "#f6ecd8", 5))
            parts.append(sphere(0.12, (px, y + h, pz), cap, 6, 3, scale=(1, 0.55, 1)))
        return parts
    return make


def snow_mound(color="#f6fbff"):
    def make(rng, x, y, z):
        r = rng.uniform(0.4, 0.9)
        return [sphere(r, (x, y - r * 0.55, z), color, 7, 4, scale=(1.3, 1.0, 1.0))]
    return make


def shells(colors):
    def make(rng, x, y, z):
        return [cone(0.12, 0.1, (x + rng.uniform(-0.3, 0.3), y + 0.04, z + rng.uniform(-0.3, 0.3)), rng.choice(colors), 5,
                     rot=(90, rng.uniform(0, 360), 0), scale=(1, 1, 0.5)) for _ in range(rng.randint(1, 2))]
    return make


def sprinkles(colors):
    def make(rng, x, y, z):
        return [box((0.22, 0.06, 0.06), (x + rng.uniform(-0.4, 0.4), y + 0.03, z + rng.uniform(-0.4, 0.4)), rng.choice(colors),
                    (0, rng.uniform(0, 180), 0)) for _ in range(rng.randint(2, 4))]
    return make


def bones(color="#efe6cc"):
    def make(rng, x, y, z):
        a = rng.uniform(0, 180)
        return [cyl(0.05, 0.5, (x, y + 0.05, z), color, 5, rot=(0, a, 90)),
                sphere(0.08, (x + 0.25 * math.cos(math.radians(a)), y + 0.06, z - 0.25 * math.sin(math.radians(a))), color, 5, 3)]
    return make


def debris(colors):
    def make(rng, x, y, z):
        return [box((rng.uniform(0.15, 0.4), rng.uniform(0.08, 0.2), rng.uniform(0.15, 0.4)),
                    (x + rng.uniform(-0.4, 0.4), y + 0.05, z + rng.uniform(-0.4, 0.4)), rng.choice(colors),
                    (0, rng.uniform(0, 90), 0)) for _ in range(rng.randint(1, 3))]
    return make


def ember_cracks(color="#ff7a2a"):
    def make(rng, x, y, z):
        a = rng.uniform(0, 180)
        return [box((rng.uniform(0.8, 1.8), 0.03, 0.12), (x, y + 0.015, z), color, (0, a, 0)),
                box((rng.uniform(0.4, 0.9), 0.03, 0.1), (x + 0.3, y + 0.015, z + 0.2), color, (0, a + 50, 0))]
    return make
