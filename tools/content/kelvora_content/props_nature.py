"""Trees, rocks and plants. Foliage and rock are white in the mesh and take their colour from the
"Roof" child's material, so one template serves every theme through a material override. Leaves
carry no collider: they never stop the aim; trunks do."""
import math

from .props import blocking_prop, body, decor_prop
from .shapes import (LAYER_IGNORE_RAY, LAYER_STATIC, box, capsule, cone, cyl, mesh, node, renderer, sphere)

TRUNK = "#8b5a2b"
TRUNK_DARK = "#5e3b1f"


def tinted(parts, material, layer=LAYER_IGNORE_RAY, name="Leaves"):
    return node(name, layer=layer, components=[renderer(mesh(parts), material)])


def trunk_solid(r, h):
    return (2 * r + 0.2, h, 2 * r + 0.2), (0, h / 2, 0)


def tree_round():
    leaves = [sphere(1.35, (0, 3.3, 0), seg=7, rings=5), sphere(1.0, (0.8, 2.7, 0.3), seg=7, rings=4),
              sphere(0.95, (-0.7, 2.8, -0.4), seg=7, rings=4), sphere(0.8, (0.1, 4.3, 0.1), seg=6, rings=4)]
    trunk = [cyl(0.22, 2.4, (0, 1.2, 0), TRUNK, 7), cyl(0.08, 0.9, (0.35, 2.0, 0), TRUNK, 5, rot=(0, 0, -40))]
    size, center = trunk_solid(0.3, 2.6)
    blocking_prop("TreeRound", "tree", 1.6, 5.0, size, center,
                  [body(trunk), tinted(leaves, "Materials/LeavesGreen")], tint="Materials/LeavesGreen")


def tree_pine():
    leaves = [cone(1.7, 2.2, (0, 2.0, 0), seg=7), cone(1.35, 2.0, (0, 3.1, 0), seg=7), cone(0.95, 1.8, (0, 4.2, 0), seg=7)]
    trunk = [cyl(0.2, 1.6, (0, 0.8, 0), TRUNK_DARK, 6)]
    size, center = trunk_solid(0.3, 2.0)
    blocking_prop("TreePine", "tree", 1.6, 5.1, size, center,
                  [body(trunk), tinted(leaves, "Materials/LeavesDark")], tint="Materials/LeavesDark")


def tree_snow_pine():
    leaves = [cone(1.7, 2.2, (0, 2.0, 0), seg=7), cone(1.35, 2.0, (0, 3.1, 0), seg=7), cone(0.95, 1.8, (0, 4.2, 0), seg=7)]
    snow = [cone(1.0, 0.8, (0, 2.7, 0), "#f6fbff", 7), cone(0.8, 0.75, (0, 3.75, 0), "#f6fbff", 7),
            cone(0.52, 0.7, (0, 4.8, 0), "#f6fbff", 7), cyl(0.2, 1.6, (0, 0.8, 0), TRUNK_DARK, 6)]
    size, center = trunk_solid(0.3, 2.0)
    blocking_prop("TreeSnowPine", "tree", 1.6, 5.2, size, center,
                  [body(snow), tinted(leaves, "Materials/LeavesDark")], tint="Materials/LeavesDark")


def tree_palm():
    trunk = []
    x = 0.0
    for k in range(6):
        x += 0.12 * k * 0.35
        trunk.append(cyl(0.24 - k * 0.015, 0.85, (x, 0.42 + k * 0.8, 0), "#b98a55" if k % 2 else "#a57646", 7,
                         rot=(0, 0, -4 - k * 2)))
    top = (x + 0.15, 4.9, 0)
    leaves = []
    for k in range(7):
        a = 360.0 * k / 7
        r = math.radians(a)
        leaves.append(box((0.55, 0.08, 2.4), (top[0] + math.sin(r) * 1.05, top[1] - 0.25, math.cos(r) * 1.05), rot=(18, a, 0)))
    trunk += [sphere(0.18, (top[0] + 0.15, top[1] - 0.35, 0.12), "#7a5230", 6, 3),
              sphere(0.18, (top[0] - 0.12, top[1] - 0.38, -0.1), "#7a5230", 6, 3)]
    size, center = trunk_solid(0.32, 3.0)
    blocking_prop("TreePalm", "tree", 1.6, 5.3, size, center,
                  [body(trunk), tinted(leaves, "Materials/LeavesJungle")], tint="Materials/LeavesJungle")


def tree_dead():
    trunk = [cyl(0.26, 3.0, (0, 1.5, 0), "#3b2e2e", 6), cyl(0.12, 1.6, (0.55, 2.6, 0), "#3b2e2e", 5, rot=(0, 0, -45)),
             cyl(0.1, 1.3, (-0.45, 2.2, 0.2), "#3b2e2e", 5, rot=(20, 0, 50)),
             cyl(0.08, 1.0, (0.1, 3.3, -0.35), "#3b2e2e", 5, rot=(-35, 0, 10))]
    embers = [sphere(0.09, (0.9, 3.15, 0), "#ff7a2a", 5, 3), sphere(0.07, (-0.8, 2.6, 0.35), "#ff7a2a", 5, 3)]
    size, center = trunk_solid(0.3, 3.2)
    blocking_prop("TreeDead", "tree", 1.2, 3.6, size, center,
                  [body(trunk), tinted(embers, "Materials/Glow", name="Embers")])


def tree_lollipop():
    stick = [cyl(0.12, 2.8, (0, 1.4, 0), "#ffffff", 8)]
    swirl = [cyl(1.25, 0.4, (0, 3.6, 0), seg=14, rot=(90, 0, 0))]
    rings = [cyl(0.9, 0.44, (0, 3.6, 0), "#ffffff", 14, rot=(90, 0, 0)), cyl(0.55, 0.48, (0, 3.6, 0), seg=14, rot=(90, 0, 0)),
             cyl(0.2, 0.52, (0, 3.6, 0), "#ffffff", 10, rot=(90, 0, 0))]
    size, center = trunk_solid(0.25, 2.8)
    blocking_prop("TreeLollipop", "tree", 1.4, 4.9, size, center,
                  [body(stick + [rings[0], rings[2]]), tinted(swirl + [rings[1]], "Materials/LeavesPink")],
                  tint="Materials/LeavesPink")


def mushroom_giant():
    stem = [cyl(0.35, 2.0, (0, 1.0, 0), "#f6ecd8", 8), cyl(0.5, 0.2, (0, 1.5, 0), "#efe2c8", 8)]
    cap = [sphere(1.5, (0, 2.2, 0), seg=10, rings=5, scale=(1, 0.55, 1))]
    dots = []
    for k in range(7):
        a = math.radians(360 * k / 7 + 20)
        rr = 0.9 if k % 2 else 0.55
        dots.append(sphere(0.2, (math.sin(a) * rr, 2.2 + 0.78 - rr * 0.25, math.cos(a) * rr), "#ffffff", 6, 3,
                           scale=(1, 0.5, 1)))
    size, center = trunk_solid(0.45, 2.4)
    blocking_prop("MushroomGiant", "tree", 1.6, 3.1, size, center,
                  [body(stem + dots), tinted(cap, "Materials/RoofRed", name="Roof")], tint="Materials/RoofRed")


def cactus():
    g, dark = "#5fb24a", "#4a9a3a"
    parts = [capsule(0.38, 3.0, (0, 1.5, 0), g, 8), capsule(0.22, 1.3, (0.62, 1.9, 0), dark, 7),
             capsule(0.22, 0.7, (0.45, 1.35, 0), dark, 7, rot=(0, 0, 90)),
             capsule(0.2, 1.1, (-0.58, 2.3, 0), dark, 7), capsule(0.2, 0.6, (-0.4, 1.85, 0), dark, 7, rot=(0, 0, 90)),
             sphere(0.14, (0, 3.05, 0), "#ff6fae", 6, 3)]
    blocking_prop("Cactus", "tree", 1.0, 3.1, (1.2, 3.0, 0.8), (0, 1.5, 0), [body(parts)])


def bush():
    leaves = [sphere(0.8, (0, 0.55, 0), seg=7, rings=4), sphere(0.6, (0.65, 0.45, 0.1), seg=6, rings=4),
              sphere(0.55, (-0.6, 0.42, -0.1), seg=6, rings=4)]
    decor_prop("Bush", "decor", 1.1, 1.2, [tinted(leaves, "Materials/LeavesGreen")], tint="Materials/LeavesGreen")


def rock():
    parts = [sphere(1.0, (0, 0.45, 0), seg=7, rings=4, scale=(1.3, 0.85, 1.0)),
             sphere(0.55, (0.9, 0.25, 0.4), seg=6, rings=3, scale=(1.0, 0.8, 1.1))]
    blocking_prop("Rock", "cover", 1.5, 1.2, (2.4, 1.3, 1.9), (0.15, 0.6, 0.05),
                  [tinted(parts, "Materials/RockGrey", LAYER_STATIC, "Stone")], tint="Materials/RockGrey")


def rock_big():
    parts = [sphere(2.0, (0, 1.4, 0), seg=7, rings=4, scale=(1.2, 1.0, 1.0)),
             sphere(1.3, (1.8, 0.8, 0.6), seg=6, rings=4, scale=(1.0, 1.0, 1.2)),
             sphere(1.0, (-1.7, 0.6, -0.4), seg=6, rings=3, rot=(0, 30, 0))]
    blocking_prop("RockBig", "side", 3.2, 3.4, (5.8, 3.4, 4.0), (0.1, 1.7, 0.1),
                  [tinted(parts, "Materials/RockGrey", LAYER_STATIC, "Stone")], tint="Materials/RockGrey")


def rock_pillar():
    """Canyon and cliff walls: a stack of faceted blocks, scaled by the maps."""
    parts = [box((4.0, 3.0, 3.6), (0, 1.5, 0), rot=(0, 8, 0)), box((3.4, 3.0, 3.0), (0.2, 4.2, -0.2), rot=(0, -10, 0)),
             box((2.6, 2.4, 2.4), (-0.2, 6.6, 0.1), rot=(0, 20, 0)), box((4.4, 0.6, 4.0), (0, 0.3, 0))]
    blocking_prop("RockPillar", "side", 2.6, 7.8, (4.4, 7.8, 4.0), (0, 3.9, 0),
                  [tinted(parts, "Materials/RockRed", LAYER_STATIC, "Stone")], tint="Materials/RockRed")


def crystal():
    parts = [cone(0.35, 1.8, (0, 0.9, 0), seg=5), cone(0.25, 1.2, (0.35, 0.5, 0.1), seg=5, rot=(0, 0, -25)),
             cone(0.22, 1.0, (-0.3, 0.45, -0.1), seg=5, rot=(10, 0, 28))]
    blocking_prop("Crystal", "cover", 0.8, 1.8, (1.0, 1.8, 0.8), (0, 0.9, 0),
                  [tinted(parts, "Materials/GlowPink", LAYER_STATIC, "Stone")], tint="Materials/GlowPink")


def build():
    tree_round()
    tree_pine()
    tree_snow_pine()
    tree_palm()
    tree_dead()
    tree_lollipop()
    mushroom_giant()
    cactus()
    bush()
    rock()
    rock_big()
    rock_pillar()
    crystal()
