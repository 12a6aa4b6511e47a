"""The ten maps, easiest first. Each function describes one place: its route of steps, its ground,
its set pieces and how its streets are dressed; MapBuilder keeps the play rules while dressing.

Difficulty rises with the number: more steps, wider arenas, more cover to fight around.
"""
import math

from . import themes
from .layout import CAMERA_BEHIND, Block, Frame, MapBuilder, Placed, Rect, StepSpec, jump_for
from .shapes import BUILDING_MATERIAL, LAYER_STATIC, box, box_collider, cyl, mesh, nav_obstacle, node, renderer

M = "Materials/"


# ---------------------------------------------------------------------------------------------
# Shared dressing

def dress_arenas(b, theme, per_step):
    for k in range(len(b.starts)):
        b.dress_cover(k, per_step, theme["cover"])


def dress_houses(b, theme, offset, spacing=6.5, steps=None, sides=(-1, 1)):
    for k in (steps if steps is not None else range(len(b.starts))):
        b.dress_street(k, theme["houses"], offset, spacing, jitter=0.8, sides=sides)


def dress_street_edge(b, theme, spacing=7.0, sides=(-1, 1), steps=None):
    for k in (steps if steps is not None else range(len(b.starts))):
        b.dress_street(k, theme["street"], b.width / 2 + 0.6, spacing, jitter=0.6, sides=sides)


def dress_woods(b, pool, offsets, spacing=4.5, sides=(-1, 1), scale_range=(0.85, 1.3), steps=None):
    for off in offsets:
        for k in (steps if steps is not None else range(len(b.starts))):
            b.dress_street(k, pool, off, spacing, jitter=2.0, face=False, sides=sides, scale_range=scale_range,
                           u0=-CAMERA_BEHIND - 12.0 if k == 0 else None,
                           u1=b.ahead_of(k) + 28.0 if k + 1 == len(b.starts) else None)


def close_the_end(b, pool, rows=(6.0, 11.0, 17.0), spread=None, scale_range=(0.9, 1.3)):
    """Props across the far end of the last arena, so the route ends in a place, not a void."""
    k = len(b.starts) - 1
    f = b.frame(k)
    spread = spread or b.width / 2 + 12.0
    for i, du in enumerate(rows):
        v = -spread
        while v <= spread:
            x, z = f.world(b.ahead_of(k) + du + b.rng.uniform(-1.5, 1.5), v + b.rng.uniform(-1.2, 1.2))
            b.try_place(pool, x, z, f.yaw + 180 + b.rng.uniform(-10, 10), tries=2, scale_range=scale_range)
            v += 4.5 + i


def behind_the_start(b, pool, rows=(10.0, 15.0), scale_range=(0.9, 1.3)):
    """Dressing behind the first start for when the player turns round."""
    f = b.frame(0)
    for du in rows:
        v = -b.width / 2 - 8
        while v <= b.width / 2 + 8:
            x, z = f.world(-du + b.rng.uniform(-1.5, 1.5), v + b.rng.uniform(-1, 1))
            b.try_place(pool, x, z, f.yaw + b.rng.uniform(-10, 10), tries=2, scale_range=scale_range)
            v += 4.0


def cobbles(b, colors, count, width=4.0):
    """Loose paving stones along the route's path."""
    for _ in range(count):
        k = b.rng.randrange(len(b.starts))
        f = b.frame(k)
        u = b.rng.uniform(-CAMERA_BEHIND, b.ahead_of(k))
        v = b.rng.uniform(-width / 2 + 0.3, width / 2 - 0.3)
        x, z = f.world(u, v)
        y = b.ground_y(x, z)
        if y is None or abs(y - b.step_y(k)) > 1e-3:
            continue
        s = b.rng.uniform(0.25, 0.45)
        b.ground_detail.append(box((s, 0.05, s * b.rng.uniform(0.7, 1.1)), (x, y + 0.04, z), b.rng.choice(colors),
                                   (0, f.yaw + b.rng.uniform(-20, 20), 0)))


def plaza(b, k, u, radius, color, seg=20):
    x, z = b.frame(k).world(u, 0)
    y = b.step_y(k)
    b.ground_detail.append(cyl(radius, 0.03, (x, y + 0.015, z), color, seg))


def finish(b, theme, patches=60, clutter=160, hills=14):
    b.patches(theme["patches"], patches)
    b.scatter_clutter(theme["clutter"], clutter)
    b.hills(theme["hills"], hills, 115, 165)
    return b


# ---------------------------------------------------------------------------------------------
# How the maps end

# The heroes a new player does not own (the knight and the archer are the starters); the rich
# hostage is among a free hostage's candidates too, and pays when it is drawn. A bargaining hostage
# asks for money, so its candidates are the four who have a wish.
LOCKED = ["Heroes/Brock", "Heroes/Vex", "Heroes/Tarn", "Heroes/Ozric"]


def free(**spot):
    """A hostage who joins for free; `spot` (ahead, side) moves it off a set piece at the lane's end."""
    return {"hostage": dict(candidates=LOCKED + ["Heroes/Goldie"], **spot)}


def bargain(**spot):
    return {"hostage": dict(candidates=LOCKED, bargains=True, **spot)}


# Map index -> its ending: a hostage after its last step on every map but the first (the lesson),
# two of them bargaining once the player has earned some money, and a boss guarding the last step of
# the mid-game map and of the last one (the random draws past the last map keep meeting them).
ENDINGS = [
    {},
    free(side=-4.0),                                # beside the camp fire
    free(),
    free(ahead=16.0),                               # in front of the arch
    dict(free(ahead=16.0), boss="Bosses/DarkBrock"),  # in front of the fort's towers
    bargain(),
    free(),
    free(),
    bargain(),
    dict(free(side=-5.0), boss="Bosses/DarkOzric"),  # beside the giant cupcake
]


# ---------------------------------------------------------------------------------------------
# The maps

def map0():
    """Village square: a short cobbled street into a square with a fountain."""
    t = themes.VILLAGE
    b = MapBuilder(0, t, [StepSpec(), StepSpec(22)], width=14.0, seed=1000, ending=ENDINGS[0])
    b.base_ground(t["ground"])
    b.path_along_route(t["path"], width=5.0)
    cobbles(b, t["stones"], 90, 5.0)
    plaza(b, 1, 12.0, 11.0, t["plaza"])
    b.place_local("Fountain", 1, 21.5, 0.0, force=True)
    b.place_local("Statue", 0, -11.0, 0.0, 180, force=True)
    b.place_local("MarketStall", 1, 9.0, -6.2, 90, force=True)
    b.place_local("MarketStall", 1, 14.0, 6.2, -90, force=True)
    dress_arenas(b, t, 2)
    dress_houses(b, t, b.width / 2 + 3.2)
    dress_street_edge(b, t)
    dress_woods(b, t["trees"], (b.width / 2 + 10.0, b.width / 2 + 17.0))
    close_the_end(b, t["houses"], rows=(8.0,))
    close_the_end(b, t["trees"], rows=(16.0, 22.0))
    behind_the_start(b, t["trees"])
    return finish(b, t, clutter=150)


def map1():
    """Forest clearing: a dirt track through pines into a camp round a fire."""
    t = themes.FOREST
    b = MapBuilder(1, t, [StepSpec(), StepSpec(24, turn=25)], width=15.0, seed=1100, ending=ENDINGS[1])
    b.base_ground(t["ground"])
    b.path_along_route(t["path"], width=3.6)
    plaza(b, 1, 14.0, 12.0, "#5aa846", 18)
    plaza(b, 1, 20.0, 4.0, t["plaza"], 12)
    b.place_local("Campfire", 1, 20.0, 0.0, force=True)
    b.place_local("Tent", 1, 22.5, -5.5, 140, force=True)
    b.place_local("Tent", 1, 22.5, 5.5, -140, force=True, overrides=b.tint("Tent", M + "RoofBlue"))
    b.place_local("MushroomGiant", 0, 12.0, -7.5, force=True)
    dress_arenas(b, t, 3)
    dress_houses(b, t, b.width / 2 + 3.5, spacing=11.0)
    dress_street_edge(b, t, spacing=5.0)
    dress_woods(b, t["trees"], (b.width / 2 + 2.0, b.width / 2 + 7.0, b.width / 2 + 12.0, b.width / 2 + 18.0),
                spacing=3.8)
    close_the_end(b, t["trees"], rows=(6.0, 10.0, 15.0, 21.0))
    behind_the_start(b, t["trees"], rows=(10.0, 14.0, 19.0))
    return finish(b, t, clutter=170)


def map2():
    """Harbour: a quay along the water, docks, moored boats and a lighthouse ahead."""
    t = themes.HARBOUR
    steps = [StepSpec(), StepSpec(23), StepSpec(24, turn=-12)]
    b = MapBuilder(2, t, steps, width=16.0, seed=1200, ending=ENDINGS[2])
    f0 = b.frame(0)
    quay = b.width / 2 + 1.0
    b.slab("Ground", f0, -220, 220, -220, quay, t["ground"])
    # The sea: a wide plane below the quay with no collider (the aim shows no marker on water).
    wx, wz = f0.world(0, quay + 110)
    b.flat_decor("Sea", [box((220, 0.2, 440), (wx, -0.55, wz), rot=(0, f0.yaw, 0))], M + "Water")
    ex, ez = f0.world(0, quay + 0.3)
    b.ground_detail.append(box((0.9, 0.3, 440), (ex, 0.05, ez), "#b8ad9c", (0, f0.yaw, 0)))
    # Wooden docks: walkable piers out over the water.
    for i, u in enumerate((-4.0, 19.0, 42.0, 64.0)):
        length = 13.0 if i % 2 == 0 else 9.0
        cx, cz = f0.world(u, quay + length / 2 - 0.4)
        b.add_block(Block("Dock%d" % i, Rect(Frame(cx, cz, f0.yaw), -1.6, 1.6, -length / 2, length / 2), 0.0,
                          M + "GroundWood", 0.4))
        posts = []
        for s in (-1, 1):
            for k in range(int(length / 3) + 1):
                px, pz = f0.world(u + s * 1.7, quay + 0.6 + k * 3.0)
                posts.append(cyl(0.18, 1.6, (px, -0.3, pz), "#7a5230", 6))
        b.scatter.extend(posts)
        bx, bz = f0.world(u + 4.0, quay + length * 0.6)
        b.place("Boat", bx, bz, f0.yaw + 8 - i * 5, force=True, y=-0.45)
    b.path_along_route(t["path"], width=4.0)
    cobbles(b, t["stones"], 90, 4.0)
    for k in range(len(b.starts)):
        b.dress_street(k, [("TreePalm", 1, None), ("Bush", 1, [M + "LeavesJungle"])], b.width / 2 + 1.2, 6.0,
                       jitter=0.8, sides=(-1,), face=False)
    b.place_local("MarketStall", 1, 10.0, -(b.width / 2 + 1.8), 90, force=True)
    b.place_local("MarketStall", 2, 6.0, -(b.width / 2 + 1.8), 90, force=True)
    lx, lz = f0.world(80.0, quay + 26.0)
    b.place("RockBig", lx, lz, 30, force=True, y=-1.2, scale=2.2, overrides=b.tint("RockBig", M + "RockGrey"))
    b.place("Lighthouse", lx, lz, 0, force=True, y=2.2)
    dress_arenas(b, t, 3)
    dress_houses(b, t, b.width / 2 + 3.2, sides=(-1,))
    dress_street_edge(b, t, sides=(-1,))
    for k in range(len(b.starts)):
        b.dress_street(k, [("CrateStack", 1, None), ("BarrelGroup", 1, None), ("Crate", 1, None)],
                       b.width / 2 - 1.2, 7.0, jitter=0.3, sides=(1,), face=True)
        b.dress_street(k, [("Lamp", 1, None)], b.width / 2 + 0.55, 8.0, jitter=0.0, sides=(1,))
    dress_woods(b, t["trees"], (b.width / 2 + 10.0, b.width / 2 + 16.0), sides=(-1,))
    close_the_end(b, t["houses"], rows=(8.0,), spread=b.width / 2 + 4)
    close_the_end(b, t["trees"], rows=(15.0,), spread=b.width / 2 + 4)
    behind_the_start(b, t["houses"] + t["trees"])
    b.patches(t["patches"], 50)
    b.scatter_clutter(t["clutter"], 140)
    b.hills(t["hills"], 10, 120, 160, center=f0.world(40, -90))
    return b


def map3():
    """Desert canyon: between red cliffs, past an adobe hamlet, up onto a mesa under an arch."""
    t = themes.DESERT
    steps = [StepSpec(), StepSpec(23, turn=15), StepSpec(26, turn=-20, rise=2.0)]
    b = MapBuilder(3, t, steps, width=18.0, seed=1300, ending=ENDINGS[3])
    b.base_ground(t["ground"])
    b.terrace("Mesa", 2, 2.0, M + "RockRed", half=b.width / 2 + 18.0)
    b.ramp("MesaRamp", 2, None, 0.0, 2.0, M + "RockRed", width=3.6)
    b.path_along_route(t["path"], width=3.8)
    b.place_local("Arch", 2, 22.5, 0.0, force=True)
    b.place_local("HouseDome", 0, 12.0, -(b.width / 2 + 4.5), 90, force=True)
    dress_arenas(b, t, 4)
    dress_houses(b, t, b.width / 2 + 3.2, spacing=7.0, steps=(0, 1))
    dress_street_edge(b, t, spacing=8.0)
    for k in range(len(b.starts)):
        b.dress_street(k, t["cliffs"], b.width / 2 + 9.5, 4.0, jitter=1.0, face=False, scale_range=(1.0, 1.6))
        b.dress_street(k, t["cliffs"], b.width / 2 + 15.0, 5.0, jitter=1.5, face=False, scale_range=(1.4, 2.2))
    close_the_end(b, t["cliffs"], rows=(9.0, 15.0), scale_range=(1.2, 2.0))
    behind_the_start(b, t["cliffs"], rows=(12.0, 17.0), scale_range=(1.2, 1.8))
    dress_woods(b, t["trees"], (b.width / 2 + 5.0,), spacing=6.0)
    return finish(b, t, patches=50, clutter=140)


def map4():
    """Snowy fort: along the walls, through the gate towers, up into the keep's yard."""
    t = themes.SNOW
    steps = [StepSpec(), StepSpec(22), StepSpec(23, turn=30), StepSpec(25, turn=-15, rise=1.5)]
    b = MapBuilder(4, t, steps, width=18.0, seed=1400, ending=ENDINGS[4])
    b.base_ground(t["ground"])
    b.terrace("Keep", 3, 1.5, M + "RockGrey", half=b.width / 2 + 12.0)
    b.ramp("KeepRamp", 3, None, 0.0, 1.5, M + "RockGrey", width=3.6)
    b.path_along_route(t["path"], width=4.0)
    cobbles(b, t["stones"], 80, 4.0)
    # The gate: a pair of towers across the route, as near the second step's arena as they fit.
    for u in (19.0, 20.0, 21.0, 22.0, 23.0):
        spots = [b.frame(1).world(u, side * 7.2) for side in (-1, 1)]
        if all(b.can_force("FortTower", x, z) for x, z in spots):
            for x, z in spots:
                b.place("FortTower", x, z, b.frame(1).yaw, force=True)
            break
    b.place_local("FortTower", 3, 22.0, 0.0, 180, force=True)
    b.place_local("Flag", 3, 18.0, -5.0, force=True)
    b.place_local("Flag", 3, 18.0, 5.0, force=True, overrides=b.tint("Flag", M + "RoofBlue"))
    dress_arenas(b, t, 4)
    for k in (1, 2, 3):
        b.dress_street(k, t["walls"], b.width / 2 + 1.8, 4.1, jitter=0.0)
    dress_houses(b, t, b.width / 2 + 3.5, spacing=7.0, steps=(0,))
    dress_street_edge(b, t, spacing=8.0)
    dress_woods(b, t["trees"], (b.width / 2 + 8.0, b.width / 2 + 14.0, b.width / 2 + 20.0))
    close_the_end(b, t["houses"], rows=(9.0,))
    close_the_end(b, t["trees"], rows=(16.0, 22.0))
    behind_the_start(b, t["trees"])
    b.weather("Snowfall", looping=True, emissionRate=45, startLifetime=[6, 8], startSpeed=[0.2, 0.5],
              startSize=[0.12, 0.22], startColor="#ffffff", startColorAlt="#dbe9ff", gravity=0.035, shape="circle",
              shapeRadius=45, shapeOffset=[0, 14, 0], coneAngle=0, colorOverLifeEnd="#ffffff00", maxParticles=400,
              drag=0.2)
    return finish(b, t, patches=40, clutter=140)


def map5():
    """Temple ruin: a colonnade through the jungle, terrace after terrace, to the shrine."""
    t = themes.TEMPLE
    steps = [StepSpec(), StepSpec(23), StepSpec(25, rise=1.5), StepSpec(27, turn=20, rise=1.5)]
    b = MapBuilder(5, t, steps, width=20.0, seed=1500, ending=ENDINGS[5])
    b.base_ground(t["ground"])
    b.terrace("TerraceLow", 2, 1.5, M + "GroundStone", k_last=3, half=b.width / 2 + 10.0)
    b.terrace("TerraceHigh", 3, 3.0, M + "GroundStone", half=b.width / 2 + 6.0)
    b.ramp("RampLow", 2, None, 0.0, 1.5, M + "GroundStone", width=3.6)
    b.ramp("RampHigh", 3, None, 1.5, 3.0, M + "GroundStone", width=3.6)
    b.path_along_route(t["path"], width=4.4)
    cobbles(b, t["stones"], 110, 4.4)
    b.place_local("Shrine", 3, 24.0, 0.0, 180, force=True)
    b.place_local("Statue", 1, 20.0, -7.0, 60, force=True)
    b.place_local("Statue", 1, 20.0, 7.0, -60, force=True)
    dress_arenas(b, t, 5)
    for k in range(len(b.starts)):
        b.dress_street(k, [("Pillar", 1, None)], b.width / 2 + 1.0, 5.0, jitter=0.0)
    dress_street_edge(b, t, spacing=6.0)
    dress_woods(b, t["trees"], (b.width / 2 + 5.0, b.width / 2 + 10.0, b.width / 2 + 16.0))
    close_the_end(b, t["trees"], rows=(10.0, 16.0, 22.0))
    behind_the_start(b, t["trees"])
    return finish(b, t, patches=60, clutter=160)


def _tower_block(b, name, rect_frame, u0, u1, v0, v1, top, bottom, walkable, roof_material, window_color, group,
                 rim=False):
    """A city block: walls on the building material down to the street, a roof on top (walkable
    ground when `walkable`, else a plain static roof), window bands on every face."""
    rect = Rect(rect_frame, u0, u1, v0, v1)
    cx, cz = rect.center()
    sx, sz = rect.size()
    body_top = top - (0.4 if walkable else 0.0)
    h = body_top - bottom
    walls_node = node("Walls", layer=LAYER_STATIC, components=[renderer(mesh([box((sx, h, sz))]), BUILDING_MATERIAL)])
    bands = []
    floor = 3.2
    y = body_top - 1.6
    while y > max(bottom + 2.0, body_top - 14.0):
        for face in range(4):
            if face < 2:
                bands.append(box((sx - 1.0, 1.3, 0.12), (0, y - body_top + h / 2, (sz / 2 + 0.04) * (1 if face == 0 else -1)),
                                 window_color))
            else:
                bands.append(box((0.12, 1.3, sz - 1.0), ((sx / 2 + 0.04) * (1 if face == 2 else -1), y - body_top + h / 2, 0),
                                 window_color))
        y -= floor
    for s in (-1, 1):
        bands.append(box((sx + 0.3, 0.3, 0.3), (0, h / 2 - 0.15, s * (sz / 2)), "#d9dde2"))
        bands.append(box((0.3, 0.3, sz + 0.3), (s * (sx / 2), h / 2 - 0.15, 0), "#d9dde2"))
    if rim:
        # A low white rim along the long edges of a walkable roof (the short ones carry the bridges).
        for s in (-1, 1):
            bands.append(box((0.35, 0.45, sz), (s * (sx / 2 - 0.175), h / 2 + 0.4 + 0.225, 0), "#eef1f4"))
    details = node("Body", layer=LAYER_STATIC, components=[renderer(mesh(bands), "Materials/Prop")])
    # A block under a walkable roof carves nothing: the roof is the only ground near it, and a
    # carve would eat the bridges that land on it.
    comps = [box_collider((sx, h, sz))] + ([] if walkable else [nav_obstacle((sx, h, sz))])
    b.extra_nodes.append((group, node(name, pos=(cx, bottom + h / 2, cz), rot=(0, rect_frame.yaw, 0), layer=LAYER_STATIC,
                                      components=comps, children=[walls_node, details])))
    if walkable:
        return b.add_block(Block(name + "Roof", rect, top, roof_material, 0.4))
    roof = node(name + "Roof", pos=(cx, top + 0.15, cz), rot=(0, rect_frame.yaw, 0), layer=LAYER_STATIC,
                components=[renderer(mesh([box((sx + 0.2, 0.3, sz + 0.2))]), roof_material),
                            box_collider((sx + 0.2, 0.3, sz + 0.2))])
    b.extra_nodes.append((group, roof))
    return None


def map6():
    """Rooftop city: from roof to roof over the streets, bridging the gaps, climbing higher."""
    t = themes.ROOFTOP
    steps = [StepSpec(), StepSpec(26, side=3.0, jump=jump_for(26, 0, gap=True)),
             StepSpec(26, side=-4.0, rise=2.0, jump=jump_for(26, 2.0, gap=True)),
             StepSpec(26, side=2.0, rise=1.5, jump=jump_for(26, 1.5, gap=True))]
    b = MapBuilder(6, t, steps, width=18.0, seed=1600, ending=ENDINGS[6])
    street = -24.0
    half = b.width / 2 + 2.5
    for k in range(len(b.starts)):
        f = b.frame(k)
        u0 = -14.0 if k == 0 else -5.5
        u1 = 30.0 if k + 1 == len(b.starts) else 17.5
        _tower_block(b, "Roof%d" % k, f, u0, u1, -half, half, b.step_y(k), street, True, t["roofs"][k % len(t["roofs"])],
                     "#6fb6e8" if k % 2 == 0 else "#8fd0f0", "Static", rim=True)
    # Bridges over the gaps: planks to the next roof, at the side of the arena.
    for k in range(len(b.starts) - 1):
        f = b.frame(k)
        side = 5.5 if k % 2 == 0 else -5.5
        ax, az = f.world(14.5, side)
        nf = b.frame(k + 1)
        nu, nv = nf.local(ax, az)
        # A climbing plank must reach the higher roof at its very edge: landing further in would
        # leave its end under the roof surface, a step too high to walk.
        bx, bz = nf.world(-5.3, nv)
        b.incline("Bridge%d" % k, (ax, b.step_y(k), az), (bx, b.step_y(k + 1), bz), 2.6, M + "GroundWood", thick=0.3,
                  rails="#8a5a32")
    # The city around: rows of blocks along the route and a skyline past its end, none walkable.
    rng = b.rng
    count = [0]

    def city_block(frame, u, v, w, d, top):
        x, z = frame.world(u, v)
        r = math.hypot(w, d) / 2
        if any(math.hypot(x - p.x, z - p.z) < p.radius + r for p in b.placed) or \
                any(bl.rect.contains(x, z, r + 2.0) for bl in b.blocks):
            return
        fr = Frame(x, z, frame.yaw)
        _tower_block(b, "Block%d" % count[0], fr, -d / 2, d / 2, -w / 2, w / 2, top, street, False,
                     rng.choice([M + "RoofSlate", M + "RoofTeal", M + "RoofRed", M + "RoofSand"]),
                     rng.choice(["#6fb6e8", "#8fd0f0", "#ffd98a", "#9be0c8"]), "Static")
        b.placed.append(Placed(None, x, z, street, 0, r))
        count[0] += 1

    for k in range(len(b.starts)):
        for u in (-2.0, 13.0):
            for s in (-1, 1):
                w = rng.uniform(10, 14)
                city_block(b.frame(k), u + rng.uniform(-1, 1), s * (half + 7.0 + w / 2), w, rng.uniform(11, 14),
                           b.step_y(k) + rng.choice([-7.0, -3.0, 4.0, 9.0, 15.0]))
    last = b.frame(len(b.starts) - 1)
    for row, (du, tops) in enumerate(((44.0, (6.0, 12.0, 18.0)), (66.0, (14.0, 22.0, 30.0)))):
        for v in range(-42, 43, 14):
            w = rng.uniform(10, 13)
            city_block(last, du + rng.uniform(-2, 2), v + rng.uniform(-1.5, 1.5), w, rng.uniform(10, 14),
                       b.step_y(len(b.starts) - 1) + rng.choice(tops))
    first = b.frame(0)
    for v in range(-35, 36, 14):
        city_block(first, -30.0 + rng.uniform(-2, 2), v, 12.0, 12.0, rng.choice([-4.0, 5.0, 12.0]))
    # A helipad on the last roof.
    hx, hz = last.world(22.0, 0.0)
    hy = b.step_y(len(b.starts) - 1) + 0.02
    b.ground_detail += [cyl(4.2, 0.02, (hx, hy, hz), "#f2c94c", 20), cyl(3.7, 0.03, (hx, hy + 0.005, hz), "#5d6670", 20),
                        box((0.7, 0.04, 3.2), (hx - 1.0, hy + 0.01, hz), "#ffffff", (0, last.yaw, 0)),
                        box((0.7, 0.04, 3.2), (hx + 1.0, hy + 0.01, hz), "#ffffff", (0, last.yaw, 0)),
                        box((1.4, 0.04, 0.6), (hx, hy + 0.01, hz), "#ffffff", (0, last.yaw, 0))]
    sx, sz = b.route_center()
    b.flat_decor("Street", [box((400, 0.2, 400), (sx, street, sz), "#3d434b")], "Materials/Prop")
    dress_arenas(b, t, 5)
    for k in range(len(b.starts)):
        b.dress_street(k, t["street"], half - 2.2, 6.0, jitter=0.5)
    b.place_local("WaterTower", 1, 6.0, -(half - 2.5), force=True)
    b.place_local("Billboard", 2, 4.0, half - 1.6, -90, force=True)
    b.place_local("WaterTower", 3, 12.0, half - 3.0, force=True)
    b.place_local("Antenna", 0, -10.0, 4.0, force=True)
    b.patches(t["patches"], 50)
    b.scatter_clutter(t["clutter"], 100)
    return b


def map7():
    """Military base: past barracks and hangars, round the tanks, to the radar hill."""
    t = themes.BASE
    steps = [StepSpec(), StepSpec(22), StepSpec(23, turn=25), StepSpec(22), StepSpec(24, turn=-30)]
    b = MapBuilder(7, t, steps, width=22.0, seed=1700, ending=ENDINGS[7])
    b.base_ground(t["ground"])
    b.path_along_route(t["path"], width=4.6)
    for k in range(len(b.starts)):
        x, z = b.frame(k).world(-2.0, 0)
        b.ground_detail.append(box((4.8, 0.05, 0.5), (x, b.step_y(k) + 0.045, z), "#f2c94c", (0, b.frame(k).yaw, 0)))
    b.place_local("Radar", 4, 22.0, 0.0, 180, force=True)
    b.place_local("Watchtower", 1, 8.0, -(b.width / 2 + 3.0), force=True)
    b.place_local("Watchtower", 3, 12.0, b.width / 2 + 3.0, force=True)
    b.place_local("Flag", 0, 6.0, b.width / 2 + 1.5, force=True, overrides=b.tint("Flag", M + "RoofOlive"))
    dress_arenas(b, t, 6)
    dress_houses(b, t, b.width / 2 + 3.5, spacing=9.0)
    dress_street_edge(b, t, spacing=6.0)
    dress_woods(b, t["trees"], (b.width / 2 + 13.0, b.width / 2 + 20.0), spacing=6.0)
    close_the_end(b, t["houses"], rows=(9.0,))
    close_the_end(b, t["trees"], rows=(17.0, 23.0))
    behind_the_start(b, t["houses"] + t["trees"])
    return finish(b, t, patches=70, clutter=150)


def map8():
    """Volcanic rim: over a lava river, up the scorched rim, under the smoking cone."""
    t = themes.VOLCANO
    steps = [StepSpec(), StepSpec(22), StepSpec(25, jump=jump_for(25, 0, gap=True)), StepSpec(27, turn=20, rise=2.0),
             StepSpec(24, turn=-15)]
    b = MapBuilder(8, t, steps, width=22.0, seed=1800, ending=ENDINGS[8])
    f2 = b.frame(2)
    river0, river1 = -9.5, -5.0
    b.slab("GroundNear", f2, -260, river0, -260, 260, t["ground"])
    b.slab("GroundFar", f2, river1, 260, -260, 260, t["ground"])
    b.terrace("Rim", 3, 2.0, M + "RockBasalt", k_last=4, half=b.width / 2 + 16.0)
    b.ramp("RimRamp", 3, None, 0.0, 2.0, M + "RockBasalt", width=3.6)
    lx, lz = f2.world((river0 + river1) / 2, 0)
    b.flat_decor("LavaRiver", [box((520, 0.3, river1 - river0 + 1.0), (lx, -0.7, lz), rot=(0, f2.yaw, 0))], M + "Lava")
    # A stone bridge across the river, off the lane.
    ax, az = f2.world(river0 - 2.0, 6.0)
    bx, bz = f2.world(river1 + 2.0, 6.0)
    b.incline("LavaBridge", (ax, 0.0, az), (bx, 0.0, bz), 3.2, M + "RockBasalt", thick=0.6, rails="#3f3535")
    b.path_along_route(t["path"], width=4.0)
    vx, vz = b.frame(4).world(72.0, 8.0)
    b.place("Volcano", vx, vz, b.frame(4).yaw + 180.0, force=True, y=-8.0, scale=1.2)
    # Glowing pools beside the route, out of the play area.
    pools = []
    for k in range(len(b.starts)):
        for side in (-1, 1):
            for _ in range(2):
                u = b.rng.uniform(-4.0, b.ahead_of(k))
                v = side * b.rng.uniform(b.width / 2 + 7.0, b.width / 2 + 18.0)
                x, z = b.frame(k).world(u, v)
                r = b.rng.uniform(1.5, 3.2)
                y = b.level_at(x, z, r)
                if y is None or not b.free(x, z, r):
                    continue
                pools.append(cyl(r, 0.06, (x, y + 0.03, z), seg=10, scale=(1.0, 1.0, b.rng.uniform(0.6, 1.0)),
                                 rot=(0, b.rng.uniform(0, 180), 0)))
                b.ground_detail.append(cyl(r + 0.45, 0.04, (x, y + 0.02, z), "#2e2524", 10))
    b.flat_decor("LavaPools", pools, M + "Lava")
    b.place_local("Crystal", 4, 20.0, -4.5, force=True, scale=1.8)
    b.place_local("Crystal", 4, 21.0, 4.0, force=True, scale=1.5)
    dress_arenas(b, t, 6)
    dress_street_edge(b, t, spacing=6.0)
    b.place_local("FortTower", 1, 10.0, -(b.width / 2 + 4.0), 90, force=True, overrides=b.tint("FortTower", M + "RoofSlate"))
    for k in range(len(b.starts)):
        b.dress_street(k, t["cliffs"], b.width / 2 + 6.0, 4.2, jitter=1.2, face=False, scale_range=(0.9, 1.5))
        b.dress_street(k, t["cliffs"], b.width / 2 + 12.0, 5.0, jitter=1.5, face=False, scale_range=(1.3, 2.0))
    dress_woods(b, t["trees"], (b.width / 2 + 2.5,), spacing=6.0)
    close_the_end(b, t["cliffs"], rows=(10.0, 16.0), scale_range=(1.2, 1.8))
    behind_the_start(b, t["cliffs"], scale_range=(1.2, 1.8))
    b.weather("Embers", looping=True, emissionRate=18, startLifetime=[4, 6], startSpeed=[0.4, 0.9], startSize=[0.08, 0.16],
              startColor="#ffb347", startColorAlt="#ff5a1f", gravity=-0.02, shape="circle", shapeRadius=40,
              shapeOffset=[0, 0.5, 0], coneAngle=0, colorOverLifeEnd="#ff400000", maxParticles=160, drag=0.1)
    return finish(b, t, patches=60, clutter=150, hills=12)


def map9():
    """Candy town: sugar streets, gingerbread houses, up onto the cake and round the cupcake."""
    t = themes.CANDY
    steps = [StepSpec(), StepSpec(22, turn=-20), StepSpec(24, turn=30), StepSpec(26, rise=1.5), StepSpec(23, turn=-25)]
    b = MapBuilder(9, t, steps, width=24.0, seed=1900, ending=ENDINGS[9])
    b.base_ground(t["ground"])
    b.terrace("Cake", 3, 1.5, M + "GroundCake", k_last=4, half=b.width / 2 + 12.0)
    b.ramp("CakeRamp", 3, None, 0.0, 1.5, M + "GroundCake", width=3.8)
    b.path_along_route(t["path"], width=5.0)
    cobbles(b, t["stones"], 70, 5.0)
    b.place_local("Cupcake", 4, 21.0, 0.0, force=True, scale=1.6)
    # The donut is low enough to fight round: cover, on whichever side the ramp leaves free.
    any(b.place_local("Donut", 2, 19.0, v, role="cover") for v in (8.0, -8.0, 6.5, -6.5))
    b.place_local("Cupcake", 1, 18.0, -9.5, force=True)
    dress_arenas(b, t, 7)
    dress_houses(b, t, b.width / 2 + 3.2)
    dress_street_edge(b, t, spacing=6.0)
    dress_woods(b, t["trees"], (b.width / 2 + 9.0, b.width / 2 + 15.0))
    close_the_end(b, t["houses"], rows=(9.0,))
    close_the_end(b, t["trees"], rows=(16.0, 22.0))
    behind_the_start(b, t["trees"])
    return finish(b, t, patches=60, clutter=150)


ALL = [map0, map1, map2, map3, map4, map5, map6, map7, map8, map9]
