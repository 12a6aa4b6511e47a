"""Cover, street furniture and set pieces, painted with vertex colours."""
import math

from .props import blocking_prop, body, decor_prop, register
from .shapes import (LAYER_IGNORE_RAY, LAYER_STATIC, box, box_collider, capsule, cone, cyl, gable, mesh, nav_obstacle, node,
                     particles, renderer, rbox, sphere)

WOOD = "#c28a52"
WOOD_DARK = "#8a5a32"
METAL = "#5d6873"
METAL_LIGHT = "#9aa6b2"
STONE = "#c3bcb0"
STONE_DARK = "#978f84"
OLIVE = "#6f7d3c"
OLIVE_DARK = "#56622c"


def glow(parts, material="Materials/Glow", name="Glow", layer=LAYER_IGNORE_RAY):
    return node(name, layer=layer, components=[renderer(mesh(parts), material)])


def tinted(parts, material, name="Stone", layer=LAYER_STATIC):
    return node(name, layer=layer, components=[renderer(mesh(parts), material)])


def crate_parts(x=0.0, y=0.0, z=0.0, s=1.0, yaw=0.0):
    c, e = WOOD, WOOD_DARK
    h = s / 2
    parts = [box((s * 0.94, s * 0.94, s * 0.94), (x, y + h, z), c, (0, yaw, 0))]
    ca, sa = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    for dx in (-1, 1):
        for dz in (-1, 1):
            lx, lz = dx * h * 0.96, dz * h * 0.96
            parts.append(box((s * 0.12, s, s * 0.12), (x + lx * ca + lz * sa, y + h, z - lx * sa + lz * ca), e, (0, yaw, 0)))
    for dy in (0.06, 0.94):
        parts.append(box((s * 1.0, s * 0.12, s * 1.0), (x, y + s * dy, z), e, (0, yaw, 0)))
    return parts


def crate():
    blocking_prop("Crate", "cover", 0.8, 1.1, (1.1, 1.1, 1.1), (0, 0.55, 0), [body(crate_parts(s=1.1))])


def crate_stack():
    parts = crate_parts(-0.6, 0, 0, 1.1) + crate_parts(0.6, 0, 0.05, 1.1, 6) + crate_parts(-0.1, 1.1, 0, 1.0, -12)
    blocking_prop("CrateStack", "cover", 1.4, 2.1, (2.4, 2.1, 1.2), (0, 1.05, 0), [body(parts)])


def barrel_parts(color, band, x=0.0, z=0.0):
    return [cyl(0.45, 1.1, (x, 0.55, z), color, 10), cyl(0.47, 0.08, (x, 0.22, z), band, 10),
            cyl(0.47, 0.08, (x, 0.88, z), band, 10), cyl(0.38, 0.03, (x, 1.11, z), band, 10)]


def barrels():
    blocking_prop("Barrel", "cover", 0.6, 1.1, (0.95, 1.1, 0.95), (0, 0.55, 0), [body(barrel_parts(WOOD, METAL))])
    blocking_prop("BarrelRed", "cover", 0.6, 1.1, (0.95, 1.1, 0.95), (0, 0.55, 0),
                  [body(barrel_parts("#e0483a", "#f2f2f2") + [box((0.5, 0.3, 0.04), (0, 0.55, 0.46), "#f2c94c")])])
    parts = barrel_parts(WOOD, METAL, -0.5, 0) + barrel_parts("#4f8fd8", "#e8e8e8", 0.5, 0.15) + \
        barrel_parts(WOOD, METAL, 0.05, -0.7)
    blocking_prop("BarrelGroup", "cover", 1.2, 1.1, (2.0, 1.1, 1.8), (0, 0.55, -0.2), [body(parts)])


def sandbags():
    parts = []
    for row, (y, n, off) in enumerate([(0.22, 5, 0.0), (0.62, 4, 0.3)]):
        for k in range(n):
            parts.append(capsule(0.25, 0.75, (-1.2 + off + k * 0.6, y, 0), "#cdb681" if (k + row) % 2 else "#bfa870", 7,
                                 rot=(0, 0, 90), scale=(1, 1, 1.25)))
    parts.append(capsule(0.25, 0.75, (0, 1.0, 0), "#c6af78", 7, rot=(0, 0, 90), scale=(1, 1, 1.2)))
    blocking_prop("Sandbags", "cover", 1.5, 1.2, (3.0, 1.2, 0.8), (0, 0.6, 0), [body(parts)])


def low_wall():
    parts = [box((3.0, 0.15, 0.8), (0, 1.05, 0))]
    for row, y in enumerate((0.25, 0.7)):
        for k in range(4 if row == 0 else 3):
            w = 0.72
            x = -1.12 + k * 0.75 + (0.37 if row else 0)
            parts.append(rbox((w, 0.42, 0.7), 0.08, (x, y, 0.0)))
    blocking_prop("LowWall", "cover", 1.5, 1.1, (3.0, 1.15, 0.8), (0, 0.58, 0),
                  [tinted(parts, "Materials/RockGrey")], tint="Materials/RockGrey")


def stone_wall():
    """Tall boundary wall segment with crenels (forts, temples); 4 m long."""
    parts = [box((4.0, 3.2, 1.2), (0, 1.6, 0)), box((4.2, 0.3, 1.4), (0, 3.3, 0))]
    for k in range(4):
        parts.append(box((0.6, 0.6, 1.3), (-1.5 + k * 1.0, 3.7, 0)))
    blocking_prop("StoneWall", "side", 2.2, 4.0, (4.2, 4.0, 1.4), (0, 2.0, 0),
                  [tinted(parts, "Materials/RockGrey")], tint="Materials/RockGrey")


def fences():
    wood = [box((0.16, 1.1, 0.16), (x, 0.55, 0), WOOD_DARK) for x in (-1.4, 0, 1.4)]
    wood += [box((3.0, 0.14, 0.08), (0, y, 0), WOOD) for y in (0.45, 0.85)]
    blocking_prop("FenceWood", "side", 1.5, 1.1, (3.0, 1.1, 0.3), (0, 0.55, 0), [body(wood)])
    pickets = [box((3.0, 0.1, 0.06), (0, y, -0.05), "#f4f1ea") for y in (0.35, 0.8)]
    for k in range(9):
        x = -1.35 + k * 0.34
        pickets += [box((0.16, 1.0, 0.06), (x, 0.5, 0), "#ffffff"), cone(0.115, 0.18, (x, 1.09, 0), "#ffffff", 4, rot=(0, 45, 0))]
    blocking_prop("FencePicket", "side", 1.5, 1.2, (3.0, 1.2, 0.3), (0, 0.6, 0), [body(pickets)])
    metal = [cyl(0.06, 2.0, (x, 1.0, 0), METAL, 6) for x in (-1.45, 0, 1.45)]
    metal += [box((3.0, 0.06, 0.06), (0, y, 0), METAL_LIGHT) for y in (0.15, 1.0, 1.9)]
    metal += [box((0.04, 1.8, 0.04), (-1.35 + k * 0.3, 1.0, 0), METAL_LIGHT) for k in range(10)]
    blocking_prop("FenceMetal", "side", 1.5, 2.0, (3.0, 2.0, 0.3), (0, 1.0, 0), [body(metal)])
    candy = []
    for x in (-1.4, 0, 1.4):
        for k in range(4):
            candy.append(cyl(0.12, 0.3, (x, 0.15 + k * 0.3, 0), "#ff4d6d" if k % 2 == 0 else "#ffffff", 8))
        candy.append(sphere(0.16, (x, 1.25, 0), "#ffd23f", 7, 4))
    candy += [cyl(0.07, 2.8, (0, y, 0), "#8ff0c8", 8, rot=(0, 0, 90)) for y in (0.45, 0.85)]
    blocking_prop("FenceCandy", "side", 1.5, 1.3, (3.0, 1.3, 0.35), (0, 0.65, 0), [body(candy)])


def lamp():
    post = [cyl(0.22, 0.3, (0, 0.15, 0), "#39424d", 8), cyl(0.08, 3.0, (0, 1.6, 0), "#39424d", 8),
            box((0.5, 0.1, 0.5), (0, 3.1, 0), "#39424d"), cone(0.42, 0.35, (0, 3.78, 0), "#39424d", 4, rot=(0, 45, 0))]
    light = [box((0.36, 0.46, 0.36), (0, 3.38, 0))]
    blocking_prop("Lamp", "side", 0.5, 4.0, (0.4, 3.4, 0.4), (0, 1.7, 0), [body(post), glow(light)])


def torch():
    post = [cyl(0.1, 2.2, (0, 1.1, 0), "#6b4426", 6), cone(0.22, 0.35, (0, 2.3, 0), "#3b3030", 6, rot=(180, 0, 0))]
    flame = [cone(0.16, 0.45, (0, 2.6, 0), seg=6)]
    fire = particles(looping=True, emissionRate=14, startLifetime=[0.4, 0.7], startSpeed=[0.6, 1.0],
                     startSize=[0.18, 0.3], startColor="#ffd34d", startColorAlt="#ff6a1a", shape="cone", shapeRadius=0.08,
                     coneAngle=12, shapeOffset=[0, 2.55, 0], sizeOverLife=[1, 0.2], colorOverLifeEnd="#ff400000",
                     maxParticles=24)
    blocking_prop("Torch", "side", 0.4, 2.8, (0.3, 2.4, 0.3), (0, 1.2, 0),
                  [body(post), glow(flame), node("Fire", layer=LAYER_IGNORE_RAY, components=[fire])])


def bench():
    parts = [box((1.8, 0.1, 0.5), (0, 0.5, 0), WOOD), box((1.8, 0.4, 0.08), (0, 0.8, -0.24), WOOD, (-10, 0, 0))]
    parts += [box((0.1, 0.5, 0.45), (x, 0.25, 0), "#39424d") for x in (-0.75, 0.75)]
    blocking_prop("Bench", "side", 1.0, 1.0, (1.8, 1.0, 0.6), (0, 0.5, 0), [body(parts)])


def well():
    parts = [cyl(1.0, 0.9, (0, 0.45, 0), STONE, 10), cyl(0.8, 0.05, (0, 0.86, 0), "#3cb8e6", 10),
             box((0.15, 1.6, 0.15), (-0.85, 1.5, 0), WOOD_DARK), box((0.15, 1.6, 0.15), (0.85, 1.5, 0), WOOD_DARK),
             cyl(0.08, 1.8, (0, 2.0, 0), WOOD_DARK, 6, rot=(0, 0, 90)), box((0.3, 0.35, 0.3), (0, 1.7, 0), WOOD)]
    roof = [cone(1.4, 0.9, (0, 2.7, 0), "#ffffff", 4, rot=(0, 45, 0))]
    blocking_prop("Well", "cover", 1.2, 3.2, (2.0, 1.0, 2.0), (0, 0.5, 0),
                  [body(parts), tinted(roof, "Materials/RoofRed", "Roof")], tint="Materials/RoofRed")


def market_stall():
    parts = [box((2.6, 0.9, 1.0), (0, 0.45, 0.2), WOOD), box((2.7, 0.08, 1.1), (0, 0.92, 0.2), WOOD_DARK)]
    parts += [box((0.12, 2.4, 0.12), (x, 1.2, z), WOOD_DARK) for x in (-1.3, 1.3) for z in (-0.35, 0.75)]
    fruit = ["#ff5e3a", "#ffd23f", "#7ed957", "#ff9f1c"]
    for k in range(8):
        parts.append(sphere(0.16, (-1.05 + k * 0.3, 1.08, 0.2 + (k % 2) * 0.25), fruit[k % 4], 6, 3))
    awning = []
    for k in range(6):
        awning.append(box((0.48, 0.06, 1.7), (-1.2 + k * 0.48, 2.45, 0.2), "#e4572e" if k % 2 == 0 else "#ffffff",
                          (-12, 0, 0)))
    blocking_prop("MarketStall", "side", 1.6, 2.6, (2.8, 2.6, 1.3), (0, 1.3, 0.2), [body(parts + awning)])


def cart():
    parts = [box((2.0, 0.5, 1.2), (0, 0.8, 0), WOOD), box((2.0, 0.3, 0.06), (0, 1.2, 0.6), WOOD_DARK),
             box((2.0, 0.3, 0.06), (0, 1.2, -0.6), WOOD_DARK), box((0.1, 0.1, 1.6), (1.5, 0.7, 0.3), WOOD_DARK, (0, 20, 0))]
    for x in (-0.6, 0.6):
        for z in (-0.68, 0.68):
            parts.append(cyl(0.42, 0.1, (x, 0.42, z), WOOD_DARK, 10, rot=(90, 0, 0)))
            parts.append(cyl(0.12, 0.14, (x, 0.42, z), METAL, 6, rot=(90, 0, 0)))
    parts += [sphere(0.7, (0, 1.2, 0), "#f2cf5b", 7, 4, scale=(1.3, 0.6, 0.8))]
    blocking_prop("Cart", "cover", 1.3, 1.6, (2.4, 1.6, 1.5), (0.1, 0.8, 0), [body(parts)])


def haystack():
    parts = [cyl(0.9, 1.0, (0, 0.5, 0), "#f2cf5b", 10), cyl(0.92, 0.08, (0, 0.35, 0), "#d9ad3c", 10),
             cyl(0.92, 0.08, (0, 0.7, 0), "#d9ad3c", 10), cone(0.9, 0.5, (0, 1.25, 0), "#f5d870", 10)]
    blocking_prop("Haystack", "cover", 1.0, 1.5, (1.8, 1.4, 1.8), (0, 0.7, 0), [body(parts)])


def campfire():
    parts = []
    for k in range(8):
        a = math.radians(45 * k)
        parts.append(sphere(0.22, (math.sin(a) * 0.75, 0.12, math.cos(a) * 0.75), "#8f8a82", 6, 3))
    parts += [cyl(0.1, 1.1, (0, 0.15, 0), "#6b4426", 6, rot=(0, 30, 90)), cyl(0.1, 1.1, (0, 0.2, 0), "#6b4426", 6, rot=(0, -40, 90))]
    flame = [cone(0.35, 0.8, (0, 0.55, 0), seg=6), cone(0.2, 0.6, (0.2, 0.45, 0.1), seg=5)]
    fire = particles(looping=True, emissionRate=22, startLifetime=[0.5, 0.9], startSpeed=[0.8, 1.4],
                     startSize=[0.25, 0.45], startColor="#ffd34d", startColorAlt="#ff6a1a", shape="cone",
                     shapeRadius=0.3, coneAngle=10, shapeOffset=[0, 0.5, 0], sizeOverLife=[1, 0.2],
                     colorOverLifeEnd="#ff400000", maxParticles=40)
    blocking_prop("Campfire", "cover", 1.0, 1.0, (1.7, 0.5, 1.7), (0, 0.25, 0),
                  [body(parts), glow(flame), node("Fire", layer=LAYER_IGNORE_RAY, components=[fire])])


def tent():
    cloth = [gable(2.6, 3.0, 2.0, 0.0, yaw=90)]
    parts = [box((0.08, 2.1, 0.08), (0, 1.05, z), WOOD_DARK) for z in (-1.55, 1.55)]
    parts.append(box((0.9, 1.4, 0.04), (0, 0.65, 1.53), "#6b4426"))
    blocking_prop("Tent", "side", 1.8, 2.1, (2.6, 2.0, 3.0), (0, 1.0, 0),
                  [body(parts), tinted(cloth, "Materials/RoofOrange", "Roof")], tint="Materials/RoofOrange")


def statue():
    parts = [box((1.6, 1.2, 1.6), (0, 0.6, 0), STONE_DARK), box((1.8, 0.2, 1.8), (0, 1.25, 0), STONE),
             capsule(0.35, 1.2, (0, 2.0, 0), STONE), sphere(0.32, (0, 2.85, 0), STONE, 8, 5),
             capsule(0.12, 0.9, (0.45, 2.55, 0.1), STONE, 6, rot=(0, 0, -35)), capsule(0.12, 0.8, (-0.42, 2.0, 0), STONE, 6),
             cyl(0.05, 1.4, (0.75, 3.1, 0.1), "#f2c94c", 6, rot=(0, 0, -35)), sphere(0.12, (1.12, 3.65, 0.1), "#f2c94c", 6, 3)]
    blocking_prop("Statue", "setpiece", 1.2, 3.8, (1.8, 3.2, 1.8), (0, 1.6, 0), [body(parts)])


def pillars():
    col = [box((1.3, 0.35, 1.3), (0, 0.18, 0), "#d8c8a0"), cyl(0.45, 4.6, (0, 2.65, 0), "#efe6cc", 10),
           box((1.2, 0.35, 1.2), (0, 5.1, 0), "#d8c8a0")]
    vines = [sphere(0.35, (0.35, 1.6, 0.25), seg=6, rings=3), sphere(0.3, (-0.3, 3.2, 0.3), seg=6, rings=3),
             sphere(0.4, (0.45, 5.2, 0.4), seg=6, rings=3)]
    blocking_prop("Pillar", "side", 0.8, 5.3, (1.3, 5.3, 1.3), (0, 2.65, 0),
                  [body(col), tinted(vines, "Materials/LeavesJungle", "Leaves", LAYER_IGNORE_RAY)],
                  tint="Materials/LeavesJungle")
    broken = [box((1.3, 0.35, 1.3), (0, 0.18, 0), "#d8c8a0"), cyl(0.45, 1.7, (0, 1.2, 0), "#efe6cc", 10),
              cyl(0.45, 1.6, (1.3, 0.45, 0.4), "#e5dbbe", 10, rot=(0, 30, 88)), box((0.6, 0.4, 0.5), (-0.9, 0.2, 0.6), "#d8c8a0", (0, 25, 0))]
    blocking_prop("PillarBroken", "cover", 1.3, 2.0, (2.6, 2.0, 1.6), (0.5, 1.0, 0.2), [body(broken)])


def arch():
    parts = [box((1.6, 5.0, 1.6), (x, 2.5, 0)) for x in (-3.0, 3.0)]
    parts += [box((7.8, 1.2, 1.8), (0, 5.6, 0)), box((8.4, 0.4, 2.0), (0, 6.4, 0))]
    parts += [box((0.5, 0.6, 1.7), (x, 4.8, 0), rot=(0, 0, 45)) for x in (-2.1, 2.1)]
    # Two pillars: the gap between them stays open for the paths.
    template_children = [tinted(parts, "Materials/RockSand")]
    comps = []
    for x in (-3.0, 3.0):
        comps += [box_collider((1.6, 5.0, 1.6), (x, 2.5, 0)), nav_obstacle((1.6, 5.0, 1.6), (x, 2.5, 0))]
    comps.append(box_collider((8.4, 1.6, 2.0), (0, 5.8, 0)))
    template = node("Arch", layer=LAYER_STATIC, components=comps, children=template_children)
    register("Arch", "setpiece", 4.2, 6.6, template, "./Stone", "Materials/RockSand")


def watchtower():
    parts = []
    for x in (-1.1, 1.1):
        for z in (-1.1, 1.1):
            parts.append(box((0.22, 4.2, 0.22), (x, 2.1, z), WOOD_DARK))
    parts += [box((3.0, 0.25, 3.0), (0, 4.2, 0), WOOD), box((3.0, 0.9, 0.1), (0, 4.75, 1.45), WOOD),
              box((3.0, 0.9, 0.1), (0, 4.75, -1.45), WOOD), box((0.1, 0.9, 3.0), (1.45, 4.75, 0), WOOD),
              box((0.1, 0.9, 3.0), (-1.45, 4.75, 0), WOOD)]
    parts += [box((0.12, 1.6, 0.12), (x, 5.6, z), WOOD_DARK) for x in (-1.35, 1.35) for z in (-1.35, 1.35)]
    parts += [box((2.4, 0.08, 0.08), (0, 1.4, 1.1), WOOD, (0, 0, 35)), box((2.4, 0.08, 0.08), (0, 1.4, -1.1), WOOD, (0, 0, -35))]
    roof = [cone(2.4, 1.4, (0, 7.0, 0), "#ffffff", 4, rot=(0, 45, 0))]
    blocking_prop("Watchtower", "setpiece", 1.8, 7.7, (2.6, 7.6, 2.6), (0, 3.8, 0),
                  [body(parts), tinted(roof, "Materials/RoofBrown", "Roof")], tint="Materials/RoofBrown")


def boat():
    parts = [box((1.8, 0.8, 4.0), (0, 0.4, 0), "#e4572e"), box((1.9, 0.15, 4.1), (0, 0.85, 0), "#ffffff"),
             cone(0.9, 1.6, (0, 0.45, 2.75), "#e4572e", 4, rot=(90, 0, 0), scale=(1, 1, 0.45)),
             box((1.5, 0.1, 3.6), (0, 0.75, 0), WOOD), cyl(0.08, 4.5, (0, 3.0, 0.3), WOOD_DARK, 6)]
    sail = [box((0.04, 3.2, 2.0), (0, 3.2, -0.6))]
    decor_prop("Boat", "decor", 2.4, 5.0, [body(parts), tinted(sail, "Materials/Cloth", "Roof")], tint="Materials/Cloth")


def tank():
    parts = [rbox((3.0, 1.0, 4.2), 0.2, (0, 0.85, 0), OLIVE), box((3.3, 0.7, 4.6), (0, 0.4, 0), "#3d4032"),
             rbox((2.0, 0.8, 2.2), 0.25, (0, 1.75, -0.2), OLIVE_DARK), cyl(0.14, 2.6, (0, 1.8, 1.9), OLIVE_DARK, 8, rot=(90, 0, 0)),
             cyl(0.35, 0.25, (0.4, 2.2, -0.5), OLIVE, 8), box((0.6, 0.5, 0.04), (1.0, 0.95, 2.12), "#ffffff")]
    for x in (-1.45, 1.45):
        for k in range(4):
            parts.append(cyl(0.32, 0.2, (x, 0.38, -1.5 + k), "#2c2e26", 8, rot=(0, 0, 90)))
    blocking_prop("Tank", "cover", 2.4, 2.2, (3.4, 2.2, 4.8), (0, 1.1, 0.2), [body(parts)])


def radar():
    parts = [box((2.0, 0.6, 2.0), (0, 0.3, 0), "#b7b7ad"), cyl(0.25, 3.0, (0, 2.0, 0), METAL_LIGHT, 8),
             cone(1.8, 0.8, (0, 3.9, 0.2), "#e8e8e8", 12, rot=(-60, 0, 0)), cyl(0.05, 1.2, (0, 4.1, 0.7), METAL, 4, rot=(-60, 0, 0)),
             sphere(0.12, (0, 4.6, 1.0), "#e4572e", 6, 3)]
    blocking_prop("Radar", "setpiece", 1.6, 5.0, (2.0, 4.0, 2.0), (0, 2.0, 0), [body(parts)])


def water_tower():
    parts = [box((0.2, 5.0, 0.2), (x, 2.5, z), "#7a4e2d") for x in (-1.1, 1.1) for z in (-1.1, 1.1)]
    parts += [box((2.6, 0.1, 0.1), (0, 2.0, z), "#7a4e2d", (0, 0, 30)) for z in (-1.1, 1.1)]
    parts += [cyl(1.6, 2.6, (0, 6.3, 0), "#a9673d", 12), cyl(1.65, 0.1, (0, 5.6, 0), "#5a3d2a", 12),
              cyl(1.65, 0.1, (0, 7.0, 0), "#5a3d2a", 12), cone(1.8, 1.0, (0, 8.1, 0), "#6d7782", 12)]
    blocking_prop("WaterTower", "setpiece", 1.8, 8.6, (2.6, 8.6, 2.6), (0, 4.3, 0), [body(parts)])


def ac_unit():
    parts = [box((1.4, 1.0, 1.0), (0, 0.5, 0), "#d9dde2"), cyl(0.38, 0.06, (0, 1.01, 0), "#5d6873", 10),
             box((0.8, 0.04, 0.1), (0, 1.05, 0), "#9aa6b2", (0, 40, 0)), box((1.2, 0.5, 0.04), (0, 0.45, 0.51), "#aab3bd")]
    blocking_prop("ACUnit", "cover", 0.9, 1.1, (1.4, 1.1, 1.0), (0, 0.55, 0), [body(parts)])


def billboard():
    parts = [box((0.25, 4.0, 0.25), (x, 2.0, 0), METAL) for x in (-2.0, 2.0)]
    parts += [box((5.0, 2.4, 0.2), (0, 5.0, 0), "#2d3a4a"), box((4.6, 2.0, 0.05), (0, 5.0, 0.12), "#ffd23f"),
              sphere(0.6, (-1.2, 5.0, 0.15), "#ff5e7e", 10, 6, scale=(1, 1, 0.2)),
              box((2.2, 0.4, 0.04), (0.9, 5.4, 0.15), "#3a3a8a"), box((1.6, 0.3, 0.04), (0.7, 4.7, 0.15), "#3a3a8a")]
    lights = [box((0.3, 0.15, 0.4), (x, 6.3, 0.3)) for x in (-1.5, 0, 1.5)]
    blocking_prop("Billboard", "setpiece", 2.6, 6.3, (5.0, 6.2, 0.5), (0, 3.1, 0), [body(parts), glow(lights)])


def antenna():
    parts = [box((0.8, 0.2, 0.8), (0, 0.1, 0), METAL), cyl(0.06, 4.0, (0, 2.1, 0), METAL_LIGHT, 5),
             box((1.2, 0.05, 0.05), (0, 3.2, 0), METAL_LIGHT), box((0.8, 0.05, 0.05), (0, 3.7, 0), METAL_LIGHT)]
    blink = [sphere(0.12, (0, 4.15, 0), seg=6, rings=3)]
    blocking_prop("Antenna", "side", 0.5, 4.2, (0.6, 4.2, 0.6), (0, 2.1, 0), [body(parts), glow(blink, "Materials/GlowPink")])


def snowman():
    parts = [sphere(0.75, (0, 0.7, 0), "#fbfdff", 9, 6), sphere(0.55, (0, 1.75, 0), "#fbfdff", 9, 6),
             sphere(0.38, (0, 2.5, 0), "#fbfdff", 9, 6), cone(0.07, 0.45, (0, 2.5, 0.55), "#ff8c2a", 6, rot=(90, 0, 0)),
             cyl(0.32, 0.08, (0, 2.8, 0), "#2b2b36", 10), cyl(0.22, 0.4, (0, 3.0, 0), "#2b2b36", 10),
             box((0.9, 0.14, 0.14), (0, 2.18, 0.1), "#e4572e", (0, 0, 0)),
             sphere(0.05, (-0.12, 2.6, 0.34), "#2b2b36", 5, 3), sphere(0.05, (0.12, 2.6, 0.34), "#2b2b36", 5, 3)]
    blocking_prop("Snowman", "cover", 0.9, 3.2, (1.5, 3.0, 1.5), (0, 1.5, 0), [body(parts)])


def ice_block():
    parts = [box((1.2, 1.1, 1.2), (0, 0.55, 0), rot=(0, 12, 0)), box((0.9, 0.8, 0.9), (0.9, 0.4, 0.3), rot=(0, -20, 0))]
    blocking_prop("IceBlock", "cover", 1.2, 1.1, (2.1, 1.1, 1.5), (0.4, 0.55, 0.1),
                  [tinted(parts, "Materials/Ice")], tint="Materials/Ice")


def flag():
    pole = [cyl(0.07, 5.0, (0, 2.5, 0), "#d9dde2", 6), sphere(0.12, (0, 5.05, 0), "#f2c94c", 6, 3)]
    cloth = [box((1.6, 1.0, 0.03), (0.82, 4.4, 0)), box((0.6, 1.0, 0.03), (1.9, 4.35, 0.1), rot=(0, -20, 0))]
    decor_prop("Flag", "decor", 0.5, 5.1, [body(pole), tinted(cloth, "Materials/RoofRed", "Roof")], tint="Materials/RoofRed")


def candy_cane():
    parts = []
    for k in range(8):
        parts.append(cyl(0.22, 0.45, (0, 0.22 + k * 0.45, 0), "#ff4d6d" if k % 2 == 0 else "#ffffff", 8))
    for k in range(5):
        a = math.radians(k * 45)
        parts.append(cyl(0.22, 0.5, (0.6 - math.cos(a) * 0.6, 3.6 + math.sin(a) * 0.6, 0), "#ffffff" if k % 2 else "#ff4d6d",
                         8, rot=(0, 0, -k * 45 + 0.0)))
    blocking_prop("CandyCane", "side", 0.8, 4.3, (0.5, 3.6, 0.5), (0, 1.8, 0), [body(parts)])


def cupcake():
    parts = [cyl(1.0, 1.1, (0, 0.55, 0), "#f7b267", 12), cyl(1.08, 0.12, (0, 1.12, 0), "#e39a4f", 12)]
    parts += [box((0.08, 1.0, 0.06), (math.sin(math.radians(a)) * 1.0, 0.55, math.cos(math.radians(a)) * 1.0), "#e39a4f",
                  (0, a, 0)) for a in range(0, 360, 30)]
    parts += [sphere(1.05, (0, 1.45, 0), "#ffd1e8", 10, 6, scale=(1, 0.55, 1)), sphere(0.75, (0, 1.85, 0), "#ffc0df", 10, 6,
                                                                                   scale=(1, 0.6, 1)),
              sphere(0.42, (0, 2.2, 0), "#ffb3d9", 8, 5, scale=(1, 0.8, 1)), sphere(0.2, (0, 2.6, 0), "#e4002b", 8, 5)]
    sprinkles = ["#3bceac", "#ffd23f", "#7b6cf6", "#ffffff"]
    for k in range(10):
        a = math.radians(36 * k)
        parts.append(box((0.16, 0.05, 0.05), (math.sin(a) * 0.8, 1.62, math.cos(a) * 0.8), sprinkles[k % 4], (0, 36 * k + 20, 0)))
    blocking_prop("Cupcake", "setpiece", 1.3, 2.8, (2.1, 2.6, 2.1), (0, 1.3, 0), [body(parts)])


def gumdrop():
    parts = [sphere(0.8, (0, 0.5, 0), seg=9, rings=5, scale=(1, 0.9, 1)), cyl(0.8, 0.5, (0, 0.25, 0), seg=9)]
    blocking_prop("Gumdrop", "cover", 0.9, 1.2, (1.6, 1.2, 1.6), (0, 0.6, 0),
                  [tinted(parts, "Materials/RoofMint")], tint="Materials/RoofMint")


def donut():
    parts = []
    for k in range(12):
        a = math.radians(30 * k)
        parts.append(sphere(0.55, (math.sin(a) * 1.2, 0.55, math.cos(a) * 1.2), "#d9954a", 8, 5))
        parts.append(sphere(0.45, (math.sin(a) * 1.2, 0.8, math.cos(a) * 1.2), "#ff8fc8", 8, 4, scale=(1.1, 0.6, 1.1)))
    blocking_prop("Donut", "setpiece", 1.9, 1.2, (3.4, 1.2, 3.4), (0, 0.6, 0), [body(parts)])


def fountain():
    parts = [cyl(2.6, 0.7, (0, 0.35, 0), STONE, 14), cyl(2.75, 0.15, (0, 0.72, 0), "#e3ddd2", 14),
             cyl(0.45, 1.8, (0, 1.1, 0), STONE, 10), cyl(1.1, 0.25, (0, 1.9, 0), "#e3ddd2", 12),
             cyl(0.2, 0.7, (0, 2.3, 0), STONE, 8), sphere(0.32, (0, 2.75, 0), "#e3ddd2", 8, 5)]
    water = [cyl(2.35, 0.1, (0, 0.62, 0), seg=14), cyl(0.95, 0.1, (0, 1.96, 0), seg=12)]
    spray = particles(looping=True, emissionRate=30, startLifetime=[0.7, 1.0], startSpeed=[2.6, 3.2],
                      startSize=[0.14, 0.22], startColor="#e8f8ffcc", startColorAlt="#9fdcf7cc", gravity=0.6,
                      shape="cone", shapeRadius=0.1, coneAngle=18, shapeOffset=[0, 2.8, 0], sizeOverLife=[1, 0.6],
                      colorOverLifeEnd="#ffffff00", maxParticles=48)
    blocking_prop("Fountain", "setpiece", 3.0, 3.0, (5.4, 1.6, 5.4), (0, 0.8, 0),
                  [body(parts), tinted(water, "Materials/Water", "Water", LAYER_IGNORE_RAY),
                   node("Spray", layer=LAYER_IGNORE_RAY, components=[spray])])


def volcano():
    """Backdrop: far behind the play area, no collider."""
    parts = [cone(40.0, 34.0, (0, 17.0, 0), "#4e4346", 9), cone(16.0, 6.0, (0, 36.0, 0), "#3f3535", 9)]
    # Lava streams down the face turned toward +Z (maps turn it to face the route).
    lava = [cyl(9.0, 0.6, (0, 38.9, 0), seg=9)]
    for yaw, width in ((-28, 2.4), (-6, 3.2), (18, 2.0), (40, 2.6)):
        r = math.radians(yaw)
        # On the slope (40.4 degrees) from the foot to below the crater, a little proud of the face.
        lava.append(box((width, 0.6, 37.0), (math.sin(r) * 26.3, 12.3, math.cos(r) * 26.3), rot=(40.4, yaw, 0)))
    smoke = particles(looping=True, emissionRate=5, startLifetime=[5, 7], startSpeed=[2.5, 4.0], startSize=[6, 9],
                      startColor="#5a4a4a99", startColorAlt="#7a6a6a88", shape="cone", shapeRadius=6, coneAngle=15,
                      shapeOffset=[0, 39, 0], sizeOverLife=[0.6, 1.8], colorOverLifeEnd="#ffffff00", maxParticles=40,
                      gravity=-0.02)
    decor_prop("Volcano", "decor", 40.0, 40.0,
               [body(parts), tinted(lava, "Materials/Lava", "Lava"), node("Smoke", components=[smoke])])


def build():
    crate()
    crate_stack()
    barrels()
    sandbags()
    low_wall()
    stone_wall()
    fences()
    lamp()
    torch()
    bench()
    well()
    market_stall()
    cart()
    haystack()
    campfire()
    tent()
    statue()
    pillars()
    arch()
    watchtower()
    boat()
    tank()
    radar()
    water_tower()
    ac_unit()
    billboard()
    antenna()
    snowman()
    ice_block()
    flag()
    candy_cane()
    cupcake()
    gumdrop()
    donut()
    fountain()
    volcano()
    build_rooftop()


def planter():
    parts = [box((2.4, 0.7, 1.0), (0, 0.35, 0), "#a0683e"), box((2.5, 0.1, 1.1), (0, 0.72, 0), "#7a4e2d"),
             box((2.2, 0.1, 0.8), (0, 0.68, 0), "#5a3d2a")]
    leaves = [sphere(0.5, (-0.7, 1.0, 0), seg=7, rings=4), sphere(0.55, (0.1, 1.05, 0.05), seg=7, rings=4),
              sphere(0.45, (0.8, 0.95, -0.05), seg=7, rings=4)]
    flowers = [sphere(0.1, (x, 1.35, z), c, 5, 3) for x, z, c in ((-0.5, 0.2, "#ff5e7e"), (0.3, -0.2, "#ffd23f"),
                                                                   (0.9, 0.15, "#ffffff"), (-0.1, 0.3, "#b388ff"))]
    blocking_prop("Planter", "cover", 1.3, 1.4, (2.5, 1.0, 1.1), (0, 0.5, 0),
                  [body(parts + flowers), tinted(leaves, "Materials/LeavesGreen", "Leaves", LAYER_IGNORE_RAY)],
                  tint="Materials/LeavesGreen")


def solar_panel():
    parts = [box((0.1, 0.6, 0.1), (x, 0.3, z), METAL) for x in (-1.0, 1.0) for z in (-0.5, 0.5)]
    parts += [box((2.4, 0.08, 1.4), (0, 0.75, 0), "#2c4a7a", (-25, 0, 0)), box((2.5, 0.05, 1.5), (0, 0.72, 0), METAL_LIGHT, (-25, 0, 0))]
    parts += [box((0.03, 0.1, 1.4), (-1.2 + k * 0.6, 0.8, 0), "#9fc2f0", (-25, 0, 0)) for k in range(5)]
    blocking_prop("SolarPanel", "cover", 1.3, 1.1, (2.4, 1.1, 1.4), (0, 0.55, 0), [body(parts)])


def vent():
    parts = [cyl(0.35, 1.4, (0, 0.7, 0), METAL_LIGHT, 8), cyl(0.5, 0.15, (0, 1.5, 0), METAL, 8),
             cone(0.55, 0.35, (0, 1.75, 0), METAL, 8), box((0.9, 0.3, 0.9), (0, 0.15, 0), "#8a939e")]
    blocking_prop("Vent", "side", 0.6, 1.9, (0.9, 1.9, 0.9), (0, 0.95, 0), [body(parts)])


def build_rooftop():
    planter()
    solar_panel()
    vent()
