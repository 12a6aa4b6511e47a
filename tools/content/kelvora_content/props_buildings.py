"""Buildings: white walls on the shared building material, coloured roofs that maps override,
doors, windows and trims in vertex colours."""
import math

from .props import blocking_prop, body, walls
from .shapes import LAYER_STATIC, box, cone, cyl, gable, node, renderer, mesh, sphere

GLASS = "#86d0f5"
FRAME = "#ffffff"
DOOR = "#8a5530"
DARK_WOOD = "#6b4426"
WOOD = "#b07a4a"
STONE = "#b9b2a6"
BRICK = "#b85c45"
WHITE = "#ffffff"


def roof(parts, material="Materials/RoofRed"):
    return node("Roof", layer=LAYER_STATIC, components=[renderer(mesh(parts), material)])


def on_face(face, w, d, u, y, size_u, size_y, depth, outset, color):
    """A box flat on one face of a w x d footprint: u runs along the face, y is the height."""
    if face == "front":
        return box((size_u, size_y, depth), (u, y, d / 2 + outset), color)
    if face == "back":
        return box((size_u, size_y, depth), (-u, y, -d / 2 - outset), color)
    if face == "right":
        return box((depth, size_y, size_u), (w / 2 + outset, y, -u), color)
    return box((depth, size_y, size_u), (-w / 2 - outset, y, u), color)


def window(face, w, d, u, y, ww=0.8, wh=0.9, shutters=None):
    parts = [on_face(face, w, d, u, y, ww + 0.2, wh + 0.2, 0.06, 0.02, FRAME),
             on_face(face, w, d, u, y, ww, wh, 0.06, 0.05, GLASS),
             on_face(face, w, d, u, y - wh / 2 - 0.12, ww + 0.35, 0.1, 0.22, 0.08, FRAME)]
    if shutters:
        for side in (-1, 1):
            parts.append(on_face(face, w, d, u + side * (ww / 2 + 0.25), y, 0.3, wh + 0.1, 0.06, 0.04, shutters))
    return parts


def door(face, w, d, u=0.0, dw=1.0, dh=1.9, color=DOOR):
    return [on_face(face, w, d, u, dh / 2 + 0.05, dw + 0.24, dh + 0.14, 0.06, 0.02, FRAME),
            on_face(face, w, d, u, dh / 2, dw, dh, 0.08, 0.05, color),
            on_face(face, w, d, u + dw * 0.3, dh * 0.48, 0.1, 0.1, 0.05, 0.11, "#f2c94c"),
            on_face(face, w, d, u, 0.08, dw + 0.5, 0.16, 0.5, 0.22, STONE)]


def foundation(w, d, color=STONE, h=0.3):
    return box((w + 0.3, h, d + 0.3), (0, h / 2, 0), color)


def house(name, w, d, h, rise, roof_material, shutters, chimney=True, floors=1, porch=False):
    parts = [foundation(w, d)]
    parts += door("front", w, d, 0 if w < 5 else -w * 0.22)
    storey = h / floors
    for f in range(floors):
        y = storey * f + storey * 0.58
        if w >= 5 or f > 0:
            cols = [-w * 0.3, w * 0.3] if w < 6 else [-w * 0.34, 0.0 if f > 0 else w * 0.12, w * 0.34]
        else:
            cols = [-w * 0.32, w * 0.32]
        for u in cols:
            if f == 0 and abs(u - (0 if w < 5 else -w * 0.22)) < 0.9:
                continue
            parts += window("front", w, d, u, y, shutters=shutters)
        for u in ([-d * 0.22, d * 0.22] if d >= 4 else [0.0]):
            parts += window("right", w, d, u, y, 0.7, 0.8)
            parts += window("left", w, d, u, y, 0.7, 0.8)
        parts += window("back", w, d, 0.0, y, 0.8, 0.8)
        if f > 0:
            # A trim between storeys.
            parts.append(box((w + 0.12, 0.14, d + 0.12), (0, storey * f, 0), FRAME))
    if porch:
        parts += [box((2.2, 0.12, 1.3), (-w * 0.22, 2.25, d / 2 + 0.65), "#d9d2c4"),
                  cyl(0.07, 2.2, (-w * 0.22 - 1.0, 1.1, d / 2 + 1.2), FRAME, 6),
                  cyl(0.07, 2.2, (-w * 0.22 + 1.0, 1.1, d / 2 + 1.2), FRAME, 6)]
    wall_parts = [box((w, h, d), (0, h / 2, 0))]
    roof_parts = [gable(d + 0.7, w + 0.6, rise, h - 0.05, color="#ffffff")]
    if chimney:
        parts.append(box((0.55, rise + 0.6, 0.55), (w * 0.28, h + rise * 0.55, -d * 0.15), BRICK))
        parts.append(box((0.7, 0.15, 0.7), (w * 0.28, h + rise * 0.85 + 0.34, -d * 0.15), "#8a4030"))
    size = (w + 0.3, h + rise + 0.2, d + 0.3)
    blocking_prop(name, "house", max(w, d) * 0.62, h + rise, size, (0, size[1] / 2, 0),
                  [walls(wall_parts), roof(roof_parts, roof_material), body(parts)], tint=roof_material)


def flat_house(name, w, d, h, trim_material, dome=False):
    """Whitewashed cube with a parapet and a coloured door; the roof part is the parapet trim."""
    parts = [foundation(w, d, "#e8dcc8")]
    parts += door("front", w, d, -w * 0.2, 1.0, 2.0, "#2f7fd0")
    parts += window("front", w, d, w * 0.22, h * 0.6, 0.8, 0.8, shutters="#2f7fd0")
    parts += window("right", w, d, 0, h * 0.6, 0.7, 0.7, shutters="#2f7fd0")
    parts += window("left", w, d, 0, h * 0.6, 0.7, 0.7, shutters="#2f7fd0")
    parts += [box((1.2, 0.1, 0.7), (-w * 0.2, 2.3, d / 2 + 0.35), "#2f7fd0"),
              cyl(0.35, 0.6, (w * 0.2, 0.3, d / 2 + 0.6), "#c4643a", 8),
              sphere(0.45, (w * 0.2, 0.85, d / 2 + 0.6), "#5cb85c", 6, 4)]
    roof_parts = [box((w + 0.2, 0.35, 0.3), (0, h + 0.15, d / 2 - 0.05), "#ffffff"),
                  box((w + 0.2, 0.35, 0.3), (0, h + 0.15, -d / 2 + 0.05), "#ffffff"),
                  box((0.3, 0.35, d), (w / 2 - 0.05, h + 0.15, 0), "#ffffff"),
                  box((0.3, 0.35, d), (-w / 2 + 0.05, h + 0.15, 0), "#ffffff")]
    if dome:
        roof_parts.append(sphere(min(w, d) * 0.3, (w * 0.12, h, -d * 0.1), "#ffffff", 10, 6))
    wall_parts = [box((w, h, d), (0, h / 2, 0))]
    top = h + (min(w, d) * 0.3 if dome else 0.35)
    size = (w + 0.3, top, d + 0.3)
    blocking_prop(name, "house", max(w, d) * 0.62, top, size, (0, top / 2, 0),
                  [walls(wall_parts), roof(roof_parts, trim_material), body(parts)], tint=trim_material)


def tower(name, r, h, roof_material, crenels=False):
    parts = [cyl(r + 0.2, 0.4, (0, 0.2, 0), STONE, 10)]
    parts += [box((1.1, 2.0, 0.3), (0, 1.0, r - 0.02), DOOR), box((1.35, 2.2, 0.2), (0, 1.1, r - 0.08), FRAME)]
    for i, (y, ang) in enumerate([(h * 0.45, 0), (h * 0.7, 120), (h * 0.7, 240), (h * 0.45, 180)]):
        a = math.radians(ang + 40)
        x, z = math.sin(a) * (r - 0.05), math.cos(a) * (r - 0.05)
        parts.append(box((0.6, 0.9, 0.2), (x, y, z), GLASS, (0, ang + 40, 0)))
        parts.append(box((0.8, 1.1, 0.14), (x * 0.98, y, z * 0.98), FRAME, (0, ang + 40, 0)))
    roof_parts = []
    if crenels:
        parts.append(cyl(r + 0.35, 0.3, (0, h + 0.15, 0), STONE, 10))
        for i in range(10):
            a = 2 * math.pi * i / 10
            parts.append(box((0.55, 0.6, 0.4), (math.sin(a) * (r + 0.15), h + 0.6, math.cos(a) * (r + 0.15)),
                             STONE, (0, math.degrees(a), 0)))
        roof_parts.append(cone(r * 0.9, 2.6, (0, h + 1.6, 0), "#ffffff", 10))
        top = h + 2.9
    else:
        roof_parts.append(cone(r + 0.6, r * 1.6, (0, h + r * 0.8 - 0.05, 0), "#ffffff", 10))
        top = h + r * 1.6
    roof_parts.append(cyl(0.05, 1.0, (0, top + 0.4, 0), "#ffffff", 4))
    parts.append(box((0.6, 0.35, 0.04), (0.3, top + 0.7, 0), "#e4572e"))
    wall_parts = [cyl(r, h, (0, h / 2, 0), seg=10)]
    size = (2 * r + 0.6, top, 2 * r + 0.6)
    blocking_prop(name, "house", r + 0.6, top, size, (0, top / 2, 0),
                  [walls(wall_parts), roof(roof_parts, roof_material), body(parts)], tint=roof_material)


def tudor(name, w, d, h, rise, roof_material):
    """Timber-framed cottage: white walls crossed by dark beams, a steep roof."""
    parts = [foundation(w, d, "#9c9183")]
    parts += door("front", w, d, 0.0, 1.0, 1.9, DARK_WOOD)
    parts += window("front", w, d, -w * 0.3, h * 0.58, 0.7, 0.8)
    parts += window("front", w, d, w * 0.3, h * 0.58, 0.7, 0.8)
    parts += window("right", w, d, 0, h * 0.58, 0.8, 0.8)
    parts += window("left", w, d, 0, h * 0.58, 0.8, 0.8)
    for face, span in (("front", w), ("back", w), ("right", d), ("left", d)):
        for u in (-span / 2 + 0.1, span / 2 - 0.1):
            parts.append(on_face(face, w, d, u, h / 2, 0.22, h, 0.08, 0.03, DARK_WOOD))
        parts.append(on_face(face, w, d, 0, h - 0.12, span, 0.22, 0.08, 0.03, DARK_WOOD))
        parts.append(on_face(face, w, d, 0, h * 0.34, span, 0.16, 0.08, 0.03, DARK_WOOD))
    wall_parts = [box((w, h, d), (0, h / 2, 0))]
    roof_parts = [gable(d + 0.8, w + 0.7, rise, h - 0.05)]
    parts.append(box((0.6, rise + 0.9, 0.6), (-w * 0.25, h + rise * 0.6, d * 0.1), "#a39a8c"))
    size = (w + 0.3, h + rise + 0.3, d + 0.3)
    blocking_prop(name, "house", max(w, d) * 0.62, h + rise, size, (0, size[1] / 2, 0),
                  [walls(wall_parts), roof(roof_parts, roof_material), body(parts)], tint=roof_material)


def candy_house(name, w, d, h, rise, roof_material):
    """Gingerbread cottage: white icing walls, a frosted roof with gumdrops, candy-cane posts."""
    parts = [foundation(w, d, "#b8743e")]
    parts += door("front", w, d, 0.0, 1.1, 1.9, "#c0703a")
    parts += window("front", w, d, -w * 0.31, h * 0.6, 0.75, 0.75, shutters="#ff6fae")
    parts += window("front", w, d, w * 0.31, h * 0.6, 0.75, 0.75, shutters="#6fd6ff")
    parts += window("right", w, d, 0, h * 0.6, 0.8, 0.8)
    parts += window("left", w, d, 0, h * 0.6, 0.8, 0.8)
    for i, u in enumerate((-w / 2 - 0.15, w / 2 + 0.15)):
        for k in range(5):
            parts.append(cyl(0.16, h / 5, (u, h / 10 + k * h / 5, d / 2 + 0.15), "#ff4d6d" if k % 2 == 0 else WHITE, 8))
    gum = ["#ff5e7e", "#ffd23f", "#3bceac", "#7b6cf6", "#ff9f1c"]
    roof_parts = [gable(d + 0.9, w + 0.8, rise, h - 0.05)]
    for k in range(6):
        parts.append(sphere(0.28, (-w / 2 + 0.2 + k * (w - 0.4) / 5, h + rise + 0.05, 0), gum[k % 5], 7, 4,
                            scale=(1, 0.8, 1)))
    # Icing drips under the eaves.
    for k in range(int(w / 0.6)):
        x = -w / 2 + 0.3 + k * 0.6
        parts.append(sphere(0.16, (x, h - 0.12, d / 2 + 0.32), WHITE, 6, 3, scale=(1, 1.6, 0.6)))
    wall_parts = [box((w, h, d), (0, h / 2, 0))]
    size = (w + 0.4, h + rise + 0.4, d + 0.4)
    blocking_prop(name, "house", max(w, d) * 0.62, h + rise, size, (0, size[1] / 2, 0),
                  [walls(wall_parts), roof(roof_parts, roof_material), body(parts)], tint=roof_material)


def hangar(name, w, d, h, roof_material):
    parts = [box((w * 0.62, h * 0.8, 0.12), (0, h * 0.4, d / 2 + 0.06), "#6d7782")]
    for k in range(7):
        parts.append(box((0.1, h * 0.8, 0.05), (-w * 0.31 + 0.1 + k * (w * 0.62 - 0.2) / 6, h * 0.4, d / 2 + 0.13),
                         "#58616b"))
    parts.append(box((w * 0.66, 0.25, 0.2), (0, h * 0.82, d / 2 + 0.1), "#f2c94c"))
    parts.append(box((1.0, 2.0, 0.1), (w * 0.42, 1.0, d / 2 + 0.05), DOOR))
    for u in (-d * 0.3, 0, d * 0.3):
        parts += window("right", w, d, u, h * 0.6, 0.9, 0.6)
        parts += window("left", w, d, u, h * 0.6, 0.9, 0.6)
    wall_parts = [box((w, h, d), (0, h / 2, 0))]
    roof_parts = [cyl(w / 2 + 0.35, d + 0.5, (0, h, 0), "#ffffff", 12, rot=(90, 0, 0), scale=(1, 1, 0.55))]
    top = h + (w / 2 + 0.35) * 0.55
    size = (w + 0.7, top, d + 0.5)
    blocking_prop(name, "house", max(w, d) * 0.6, top, size, (0, top / 2, 0),
                  [walls(wall_parts), roof(roof_parts, roof_material), body(parts)], tint=roof_material)


def shrine(name, w, d, h, roof_material):
    """Temple shrine: a pale cella behind a row of columns, a low pediment."""
    parts = [box((w + 2.0, 0.4, d + 2.6), (0, 0.2, 0.3), "#d8c8a0"), box((w + 1.4, 0.4, d + 2.0), (0, 0.6, 0.3), "#e3d6b0")]
    for k in range(4):
        x = -w / 2 + k * w / 3
        parts += [cyl(0.32, h, (x, 0.8 + h / 2, d / 2 + 1.0), "#efe6cc", 10),
                  box((0.8, 0.25, 0.8), (x, 0.8 + h + 0.12, d / 2 + 1.0), "#d8c8a0")]
    parts += door("front", w, d, 0, 1.4, 2.4, "#5a3d2a")
    parts.append(box((w + 1.2, 0.4, d + 2.2), (0, 0.8 + h + 0.45, 0.4), "#e3d6b0"))
    parts.append(box((1.0, 1.0, 0.1), (0, 0.8 + h + 1.3, d / 2 + 1.52), "#f2c94c"))
    wall_parts = [box((w, h, d), (0, 0.8 + h / 2, 0))]
    roof_parts = [gable(w + 1.4, d + 2.4, 1.6, 0.8 + h + 0.65, (0, 0.4), yaw=90)]
    top = 0.8 + h + 2.3
    size = (w + 2.0, top, d + 2.6)
    blocking_prop(name, "house", max(w, d) * 0.8, top, size, (0, top / 2, 0.3),
                  [walls(wall_parts), roof(roof_parts, roof_material), body(parts)], tint=roof_material)


def lighthouse(name):
    h = 11.0
    parts = [cyl(2.2, 0.6, (0, 0.3, 0), "#9a9a9a", 10)]
    for k in range(3):
        parts.append(cyl(1.62 - k * 0.12, 1.1, (0, 2.2 + k * 3.2, 0), "#e4572e", 12))
    parts += [cyl(1.6, 0.3, (0, h + 0.15, 0), "#3d4650", 12), cyl(1.0, 0.15, (0, h + 2.0, 0), "#3d4650", 10),
              box((1.0, 2.0, 0.2), (0, 1.0, 1.7), DOOR)]
    lamp = node("Lamp", layer=LAYER_STATIC, components=[renderer(mesh([cyl(0.8, 1.6, (0, h + 1.1, 0), seg=10)]),
                                                                "Materials/Glow")])
    wall_parts = [cyl(1.7, h, (0, h / 2, 0), seg=12)]
    roof_parts = [cone(1.3, 1.4, (0, h + 2.75, 0), "#ffffff", 10)]
    top = h + 3.5
    blocking_prop(name, "setpiece", 2.4, top, (3.6, top, 3.6), (0, top / 2, 0),
                  [walls(wall_parts), roof(roof_parts, "Materials/RoofRed"), body(parts), lamp],
                  tint="Materials/RoofRed")


def build():
    house("HouseSmall", 4.0, 4.0, 3.0, 1.8, "Materials/RoofRed", "#3f7fd8")
    house("HouseTall", 4.6, 4.2, 5.6, 2.0, "Materials/RoofBlue", None, floors=2)
    house("HouseWide", 7.0, 4.6, 3.3, 2.0, "Materials/RoofOrange", "#2ec4b6", chimney=False, porch=True)
    flat_house("HouseFlat", 4.6, 4.4, 3.3, "Materials/RoofSand")
    flat_house("HouseDome", 5.2, 5.0, 3.6, "Materials/RoofSand", dome=True)
    tower("Tower", 2.0, 7.0, "Materials/RoofBlue")
    tower("FortTower", 2.4, 6.5, "Materials/RoofRed", crenels=True)
    tudor("Cottage", 5.0, 4.2, 3.0, 2.6, "Materials/RoofBrown")
    candy_house("CandyHouse", 4.6, 4.2, 3.2, 2.2, "Materials/RoofPink")
    hangar("Hangar", 9.0, 11.0, 4.2, "Materials/RoofOlive")
    house("Barracks", 8.0, 4.4, 3.0, 1.4, "Materials/RoofOlive", None, chimney=False)
    shrine("Shrine", 5.0, 5.0, 3.6, "Materials/RoofSand")
    lighthouse("Lighthouse")
