"""Turns a compact map description into a map template.

A map is a route of steps. Step k stands at P_k looking along yaw_k; the next step lies ahead of
it, so each step's arena is the ground between its start and the next one. The builder keeps the
rules the game relies on while it dresses the route:

  - a clear lane in front of every start (flat walkable ground where the enemies stand, nothing
    on it) and a clear zone behind it for the camera the avatar carries;
  - only low cover inside the arenas; buildings, trees and tall props line the route outside them;
  - nothing floats or hangs over an edge: a prop stands only where its whole footprint is on one
    level of ground.

Coordinates: a step frame has u along the step's forward and v to its right (metres).
"""
import math
import random

from . import enemies

from . import props as prop_registry
from .shapes import (LAYER_GROUND, LAYER_IGNORE_RAY, box, box_collider, cyl, mesh, nav_walkable, nested, node,
                     particles, renderer, sphere)

LANE_HALF_WIDTH = 2.8      # the open strip in front of a start
LANE_AHEAD = 17.0          # ... up to this far ahead
CAMERA_BEHIND = 7.5        # room behind a start for the camera rig (it sits 4.2 m back, 3.2 m up)
CAMERA_HALF_WIDTH = 3.2
ROUTE_HALF_WIDTH = 1.8     # the avatar's jump line between two starts
# The hostage after the last step stands on the lane's axis past its enemies, facing back; the avatar
# lands HOSTAGE_LANDING in front of it, facing it, so the camera behind and above the avatar frames
# the captive in the middle of the screen while it is freed. A boss waits at the far end of its lane.
HOSTAGE_AHEAD = 17.5
HOSTAGE_LANDING = 3.5
HOSTAGE_CLEAR = 2.2        # half-size of the spot kept free of cover round the captive and the landing
BOSS_AHEAD = 15.0


def fwd(yaw):
    r = math.radians(yaw)
    return math.sin(r), math.cos(r)


def right(yaw):
    r = math.radians(yaw)
    return math.cos(r), -math.sin(r)


class Frame:
    """Step-relative coordinates: origin at the start's feet, u forward, v right."""

    def __init__(self, x, z, yaw):
        self.x, self.z, self.yaw = x, z, yaw

    def world(self, u, v):
        fx, fz = fwd(self.yaw)
        rx, rz = right(self.yaw)
        return self.x + fx * u + rx * v, self.z + fz * u + rz * v

    def local(self, x, z):
        dx, dz = x - self.x, z - self.z
        fx, fz = fwd(self.yaw)
        rx, rz = right(self.yaw)
        return dx * fx + dz * fz, dx * rx + dz * rz


class Rect:
    """An oriented rectangle [u0, u1] x [v0, v1] of a frame."""

    def __init__(self, frame, u0, u1, v0, v1):
        self.frame = frame
        self.u0, self.u1 = min(u0, u1), max(u0, u1)
        self.v0, self.v1 = min(v0, v1), max(v0, v1)

    def contains(self, x, z, margin=0.0):
        u, v = self.frame.local(x, z)
        return (self.u0 - margin <= u <= self.u1 + margin) and (self.v0 - margin <= v <= self.v1 + margin)

    def center(self):
        return self.frame.world((self.u0 + self.u1) / 2, (self.v0 + self.v1) / 2)

    def size(self):
        return self.v1 - self.v0, self.u1 - self.u0  # along the frame's right (x) and forward (z)


class Block:
    """Walkable ground: a box whose top is at `top`, on layer 6."""

    def __init__(self, name, rect, top, material, thickness=None, nav=True, nav_rect=None, visible=True):
        self.name, self.rect, self.top, self.material = name, rect, top, material
        self.thickness = thickness if thickness is not None else max(1.0, top + 1.0)
        self.nav, self.nav_rect, self.visible = nav, nav_rect, visible


class StepSpec:
    """One step of a route: `dist` metres ahead of the previous start along its forward, then a
    turn of `turn` degrees; `rise` lifts its ground (m). `side` shifts it sideways (m)."""

    def __init__(self, dist=0.0, turn=0.0, rise=0.0, side=0.0, jump=None):
        self.dist, self.turn, self.rise, self.side, self.jump = dist, turn, rise, side, jump


class Placed:
    def __init__(self, prop, x, z, y, yaw, radius):
        self.prop, self.x, self.z, self.y, self.yaw, self.radius = prop, x, z, y, yaw, radius


def jump_for(dist, rise, gap=False):
    """A hop that reads well from the phone camera: longer hops take longer and go higher, a step
    up or across a gap goes higher still."""
    time = min(1.4, max(0.9, 0.85 + dist / 60.0 + (0.08 if rise > 0 else 0.0)))
    force = min(8.0, max(3.0, 3.4 + dist / 12.0 + 1.3 * max(rise, 0.0) + (1.0 if gap else 0.0)))
    return round(force, 2), round(time, 2)


class MapBuilder:
    def __init__(self, index, theme, steps, width, seed, start_yaw=0.0, arena_ahead=24.0, ending=None):
        """`ending`: how the map ends (maps.ENDINGS): its hostage (resource paths of the candidate
        heroes, whether it bargains, optionally how far ahead and right of the start it stands) and
        the boss of its last step; empty for a plain win."""
        self.index = index
        self.ending = ending or {}
        self.name = "Map%d" % index
        self.theme = theme
        self.width = width
        self.rng = random.Random(seed)
        self.arena_ahead = arena_ahead
        self.starts = []  # (x, y, z, yaw)
        self.step_specs = steps
        x, z, y, yaw = 0.0, 0.0, 0.0, start_yaw
        for i, s in enumerate(steps):
            if i > 0:
                fx, fz = fwd(yaw)
                rx, rz = right(yaw)
                x, z = x + fx * s.dist + rx * s.side, z + fz * s.dist + rz * s.side
                y += s.rise
                yaw += s.turn
            self.starts.append((x, y, z, yaw))
        self.frames = [Frame(sx, sz, syaw) for sx, _, sz, syaw in self.starts]
        self.blocks = []
        self.inclines = []   # (a, b, width, frame, run): ramps and bridges, ground for the checks
        self.keepouts = []   # (Rect, roles allowed inside, why)
        self.placed = []
        self.groups = {"Buildings": [], "Cover": [], "Nature": [], "Props": [], "SetPieces": []}
        self.ground_detail = []   # mesh parts lying on the ground (layer 2, no collider)
        self.scatter = []         # small clutter parts (layer 2)
        self.backdrop = []        # far hills and skyline (layer 2)
        self.extra_nodes = []     # anything a map adds by hand (water, lava, bridges' rails...)
        self._add_rule_keepouts()
        if "hostage" in self.ending:
            u, v = self.hostage_spot()
            self.keepouts.append((Rect(self.frames[-1], u - HOSTAGE_LANDING - HOSTAGE_CLEAR, u + HOSTAGE_CLEAR,
                                       v - HOSTAGE_CLEAR, v + HOSTAGE_CLEAR), set(), "hostage"))

    # ------------------------------------------------------------------ route geometry
    def hostage_spot(self):
        """(u, v) of the hostage in the last step's frame: on the lane's axis past the enemies unless
        the map's set piece stands there."""
        h = self.ending["hostage"]
        return h.get("ahead", HOSTAGE_AHEAD), h.get("side", 0.0)

    def frame(self, k):
        return self.frames[k]

    def step_y(self, k):
        return self.starts[k][1]

    def ahead_of(self, k):
        """How far step k's arena reaches: to the next start, or `arena_ahead` after the last."""
        if k + 1 < len(self.starts):
            u, _ = self.frames[k].local(self.starts[k + 1][0], self.starts[k + 1][2])
            return u
        return self.arena_ahead

    def _add_rule_keepouts(self):
        half = self.width / 2.0
        for k, f in enumerate(self.frames):
            self.keepouts.append((Rect(f, -CAMERA_BEHIND, LANE_AHEAD, -LANE_HALF_WIDTH, LANE_HALF_WIDTH), set(), "lane"))
            self.keepouts.append((Rect(f, -CAMERA_BEHIND, 0.5, -CAMERA_HALF_WIDTH, CAMERA_HALF_WIDTH), set(), "camera"))
            self.keepouts.append((Rect(f, -2.0, self.ahead_of(k) + 2.0, -half, half), {"cover"}, "arena"))
            if k + 1 < len(self.frames):
                # The jump line: nothing tall between two starts.
                u1 = self.ahead_of(k)
                self.keepouts.append((Rect(f, 0, u1, -ROUTE_HALF_WIDTH, ROUTE_HALF_WIDTH), set(), "jump"))

    def keep_out(self, rect, allowed=(), why="map"):
        self.keepouts.append((rect, set(allowed), why))

    # ------------------------------------------------------------------ ground
    def add_block(self, block):
        self.blocks.append(block)
        return block

    def ground_y(self, x, z):
        best = None
        for b in self.blocks:
            if b.rect.contains(x, z) and (best is None or b.top > best):
                best = b.top
        for a, b, width, frame, run in self.inclines:
            u, v = frame.local(x, z)
            if 0.0 <= u <= run and abs(v) <= width / 2:
                y = a[1] + (b[1] - a[1]) * (u / run if run > 0 else 0.0)
                if best is None or y > best + 1e-3:
                    best = y
        return best

    def level_at(self, x, z, radius):
        """Ground height when the whole footprint (centre and a ring of points) is on one level."""
        y = self.ground_y(x, z)
        if y is None:
            return None
        for i in range(8):
            a = math.pi * 2 * i / 8
            yy = self.ground_y(x + math.cos(a) * radius, z + math.sin(a) * radius)
            if yy is None or abs(yy - y) > 1e-3:
                return None
        return y

    def corridor_bounds(self, margin):
        xs, zs = [], []
        for k, f in enumerate(self.frames):
            for u in (-CAMERA_BEHIND - 4, self.ahead_of(k) + 6):
                for v in (-self.width / 2 - 6, self.width / 2 + 6):
                    x, z = f.world(u, v)
                    xs.append(x)
                    zs.append(z)
        return min(xs) - margin, max(xs) + margin, min(zs) - margin, max(zs) + margin

    def corridor_extent_in(self, frame, margin=0.0):
        """The playable corridor's extent [u0, u1] x [v0, v1] measured in `frame`."""
        us, vs = [], []
        for k, f in enumerate(self.frames):
            for u in (-CAMERA_BEHIND - 4, self.ahead_of(k) + 6):
                for v in (-self.width / 2 - 6, self.width / 2 + 6):
                    uu, vv = frame.local(*f.world(u, v))
                    us.append(uu)
                    vs.append(vv)
        return min(us) - margin, max(us) + margin, min(vs) - margin, max(vs) + margin

    def slab(self, name, frame, u0, u1, v0, v1, material, top=0.0):
        """Flat ground of layer 6 over [u0, u1] x [v0, v1] of `frame`; its navmesh source keeps to
        the playable corridor, so agents never wander into the far scenery."""
        rect = Rect(frame, u0, u1, v0, v1)
        cu0, cu1, cv0, cv1 = self.corridor_extent_in(frame)
        nu0, nu1, nv0, nv1 = max(u0, cu0), min(u1, cu1), max(v0, cv0), min(v1, cv1)
        nav = Rect(frame, nu0, nu1, nv0, nv1) if nu0 < nu1 and nv0 < nv1 else None
        return self.add_block(Block(name, rect, top, material, 1.0, nav is not None, nav))

    def base_ground(self, material, extent=170.0, top=0.0):
        """One wide slab under the whole route."""
        x0, x1, z0, z1 = self.corridor_bounds(0)
        f = Frame((x0 + x1) / 2, (z0 + z1) / 2, 0.0)
        hu, hv = (z1 - z0) / 2 + extent, (x1 - x0) / 2 + extent
        return self.slab("Ground", f, -hu, hu, -hv, hv, material, top)

    def terrace(self, name, k, top, material, back=CAMERA_BEHIND + 1.0, ahead=None, half=None, k_last=None):
        """Raised ground under steps k..k_last (each step's stretch, overlapping), top at `top`."""
        k_last = k if k_last is None else k_last
        half = half if half is not None else self.width / 2 + 14.0
        made = []
        for j in range(k, k_last + 1):
            f = self.frames[j]
            u0 = -back if j == k else -(CAMERA_BEHIND + 8.0)
            u1 = (ahead if ahead is not None and j == k_last else self.ahead_of(j) + (4.0 if j < k_last else 30.0))
            made.append(self.add_block(Block("%s%d" % (name, j - k), Rect(f, u0, u1, -half, half), top, material)))
        return made

    def incline(self, name, a, b, width, material, thick=0.5, group="Ground", rails=None):
        """A walkable plank or ramp whose top runs from point a to point b (x, y, z), extended a
        little at both ends so it sinks into the ground it joins."""
        dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        run = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        slope = math.degrees(math.atan2(dy, run))
        length = math.hypot(run, dy) + 0.8
        s = math.radians(slope)
        # Top-face centre at the midpoint; the box centre lies half the thickness below it, along
        # the face normal (which leans back, against the climb).
        fx, fz = fwd(yaw)
        nx, ny, nz = -math.sin(s) * fx, math.cos(s), -math.sin(s) * fz
        mx, my, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2
        cx, cy, cz = mx - nx * thick / 2, my - ny * thick / 2, mz - nz * thick / 2
        # A negative X rotation lifts the forward (+Z) end.
        parts = [box((width, thick, length))]
        n = node(name, pos=(cx, cy, cz), rot=(-slope, yaw, 0), layer=LAYER_GROUND,
                 components=[renderer(mesh(parts), material), box_collider((width, thick, length)),
                             nav_walkable((width, thick, length))])
        self.extra_nodes.append((group, n))
        f = Frame(a[0], a[2], yaw)
        self.inclines.append((a, b, width, f, run))
        self.keep_out(Rect(f, -1.5, run + 1.5, -width / 2 - 1.0, width / 2 + 1.0), (), name)
        if rails:
            rail_parts = []
            for side in (-1, 1):
                rail_parts.append(box((0.12, 0.12, length), (side * width / 2, 0.9, 0), rails))
                for k in range(int(length / 1.6) + 1):
                    rail_parts.append(box((0.12, 0.9, 0.12), (side * width / 2, 0.45, -length / 2 + 0.3 + k * 1.6), rails))
            self.extra_nodes.append(("Decor", node(name + "Rails", pos=(mx, my, mz), rot=(-slope, yaw, 0),
                                                   layer=LAYER_IGNORE_RAY,
                                                   components=[renderer(mesh(rail_parts), "Materials/Prop")])))
        return n

    def ramp(self, name, k, side, low, high, material, width=3.2, slope_deg=18.0, edge_u=None):
        """A walkable ramp from `low` up to the back edge of the terrace under step k, at lateral
        offset `side` (None: the first side that keeps every lane flat), running backwards."""
        f = self.frames[k]
        edge = -(CAMERA_BEHIND + 1.0) if edge_u is None else edge_u
        run = (high - low) / math.tan(math.radians(slope_deg))
        sides = [side] if side is not None else [self.width / 2 - 3.0, -(self.width / 2 - 3.0),
                                                  self.width / 2 - 1.8, -(self.width / 2 - 1.8)]
        for s in sides:
            ax, az = f.world(edge - run, s)
            bx, bz = f.world(edge, s)
            marks = (len(self.extra_nodes), len(self.keepouts), len(self.inclines))
            n = self.incline(name, (ax, low, az), (bx, high, bz), width, material)
            if self.lanes_flat():
                return n
            del self.extra_nodes[marks[0]:], self.keepouts[marks[1]:], self.inclines[marks[2]:]
        raise AssertionError("%s: no side for %s keeps the lanes flat" % (self.name, name))

    def lane_problem(self):
        """The first point of a lane (or the camera's footprint) not at its start's height."""
        for k, (x, y, z, yaw) in enumerate(self.starts):
            f = self.frames[k]
            for u in (-4.2, 0.0, 4.0, 8.0, 10.0, 12.0, 14.0, 15.5):
                for v in (-2.5, -1.0, 0.0, 1.0, 2.5):
                    gy = self.ground_y(*f.world(u, v))
                    if gy is None or abs(gy - y) > 1e-3:
                        return "step %d: ground at u=%.1f v=%.1f is %s, start at %.2f" % (k, u, v, gy, y)
        return None

    def lanes_flat(self):
        return self.lane_problem() is None

    def flat_decor(self, name, parts, material, group="Decor"):
        """A mesh with no collider: water, lava, far streets. The aim passes through it."""
        self.extra_nodes.append((group, node(name, layer=LAYER_IGNORE_RAY,
                                             components=[renderer(mesh(parts), material)])))

    def weather(self, name, **fields):
        """A world-space particle emitter over the route (snowfall, drifting embers)."""
        cx, cz = self.route_center()
        self.extra_nodes.append(("Decor", node(name, pos=(cx, 0, cz), layer=LAYER_IGNORE_RAY,
                                               components=[particles(**fields)])))

    # ------------------------------------------------------------------ placing props
    def allowed(self, role, x, z, radius, tall):
        for rect, roles, why in self.keepouts:
            if rect.contains(x, z, radius):
                if role not in roles:
                    return False
                if tall:
                    return False
        return True

    def free(self, x, z, radius):
        for p in self.placed:
            if math.hypot(p.x - x, p.z - z) < p.radius + radius:
                return False
        return True

    def place(self, name, x, z, yaw=0.0, group=None, overrides=None, scale=1.0, force=False, role=None,
              y=None, label=None):
        """Puts an instance of Props/<name> on the ground; False when the spot breaks a rule."""
        prop = prop_registry.PROPS[name]
        radius = prop.radius * scale
        role = role or prop.role
        tall = prop.height * scale > 1.6 and role != "cover"
        if not force:
            if not self.allowed(role, x, z, radius, tall) or not self.free(x, z, radius):
                return False
        else:
            # Hand-placed set pieces may stand in arenas, never in a lane, the camera's room, a jump or on a ramp.
            for rect, roles, why in self.keepouts:
                assert why == "arena" or not rect.contains(x, z, radius), \
                    "%s: %s at (%.1f, %.1f) blocks %s" % (self.name, name, x, z, why)
        if y is None:
            y = self.level_at(x, z, radius * 0.8)
            if y is None:
                return False
        self.placed.append(Placed(prop, x, z, y, yaw, radius))
        group = group or {"house": "Buildings", "cover": "Cover", "tree": "Nature", "side": "Props",
                          "decor": "Props", "setpiece": "SetPieces"}[prop.role]
        label = label or "%s%d" % (name, sum(1 for p in self.placed if p.prop is prop))
        s = None if abs(scale - 1.0) < 1e-6 else (scale, scale, scale)
        self.groups[group].append(nested(prop.path, label, (x, y, z), (0, yaw % 360, 0), s, overrides))
        return True

    def can_force(self, name, x, z, scale=1.0):
        """Whether a hand-placed set piece may stand here (see place)."""
        radius = prop_registry.PROPS[name].radius * scale
        if any(why != "arena" and rect.contains(x, z, radius) for rect, roles, why in self.keepouts):
            return False
        return self.free(x, z, radius) and self.level_at(x, z, radius * 0.8) is not None

    def tint(self, name, material):
        prop = prop_registry.PROPS[name]
        if not prop.tint_child or material is None or material == prop.default_tint:
            return None
        return {prop.tint_child: {"MeshRenderer": {"material": material}}}

    def place_local(self, name, k, u, v, yaw_local=0.0, **kw):
        f = self.frames[k]
        x, z = f.world(u, v)
        return self.place(name, x, z, f.yaw + yaw_local, **kw)

    def face_lane(self, k, v):
        """Yaw that turns a prop's front (+Z) toward the lane of step k from lateral offset v."""
        return self.frames[k].yaw + (-90.0 if v > 0 else 90.0)

    # ------------------------------------------------------------------ dressing
    def pick(self, pool):
        """A weighted choice from [(name, weight, tint or None), ...]."""
        total = sum(w for _, w, _ in pool)
        r = self.rng.uniform(0, total)
        for name, w, tint in pool:
            r -= w
            if r <= 0:
                return name, tint
        return pool[-1][0], pool[-1][2]

    def tint_for(self, name, tints):
        if tints is None:
            return None
        if isinstance(tints, str):
            return self.tint(name, tints)
        return self.tint(name, self.rng.choice(tints))

    def try_place(self, pool, x, z, yaw, tries=1, jitter=0.0, scale_range=(1.0, 1.0), **kw):
        for _ in range(tries):
            name, tints = self.pick(pool)
            jx = x + self.rng.uniform(-jitter, jitter)
            jz = z + self.rng.uniform(-jitter, jitter)
            s = self.rng.uniform(*scale_range)
            if self.place(name, jx, jz, yaw, overrides=self.tint_for(name, tints), scale=s, **kw):
                return True
        return False

    def dress_cover(self, k, count, pool):
        """Low cover inside step k's arena, off the lane, alternating sides, spread in depth."""
        f = self.frames[k]
        depth = min(self.ahead_of(k) - 3.0, 21.0)
        half = self.width / 2.0
        placed = 0
        attempts = 0
        while placed < count and attempts < count * 30:
            attempts += 1
            side = 1 if (placed + k) % 2 == 0 else -1
            u = self.rng.uniform(5.0, depth)
            # Some close to the lane, where the camera sees them; the rest spread to the arena's edge.
            inner = LANE_HALF_WIDTH + (0.9 if placed % 3 == 0 else 1.6)
            v = side * self.rng.uniform(inner, max(inner + 0.2, half - 1.0))
            x, z = f.world(u, v)
            name, tints = self.pick(pool)
            yaw = f.yaw + self.rng.choice([0, 90, 180, 270]) + self.rng.uniform(-15, 15)
            if self.place(name, x, z, yaw, overrides=self.tint_for(name, tints)):
                placed += 1
        return placed

    def dress_street(self, k, pool, offset, spacing, u0=None, u1=None, jitter=1.0, face=True, sides=(-1, 1),
                     scale_range=(1.0, 1.0), tries=3):
        """A row of props on both sides of step k's stretch at lateral |v| = offset."""
        f = self.frames[k]
        u0 = -CAMERA_BEHIND - 3.0 if u0 is None else u0
        u1 = self.ahead_of(k) + (8.0 if k + 1 == len(self.frames) else 0.0) if u1 is None else u1
        u = u0
        while u <= u1:
            for side in sides:
                v = side * (offset + self.rng.uniform(0, jitter))
                x, z = f.world(u + self.rng.uniform(-jitter, jitter), v)
                yaw = (self.face_lane(k, v) if face else self.rng.uniform(0, 360)) + (
                    self.rng.uniform(-6, 6) if face else 0)
                self.try_place(pool, x, z, yaw, tries=tries, jitter=jitter, scale_range=scale_range)
            u += spacing

    def dress_ring(self, center, r0, r1, count, pool, scale_range=(1.0, 1.0), face_center=False):
        """Scatters props in a ring around a point (the world beyond the route)."""
        cx, cz = center
        for _ in range(count):
            a = self.rng.uniform(0, math.pi * 2)
            r = self.rng.uniform(r0, r1)
            x, z = cx + math.cos(a) * r, cz + math.sin(a) * r
            yaw = math.degrees(math.atan2(cx - x, cz - z)) if face_center else self.rng.uniform(0, 360)
            self.try_place(pool, x, z, yaw, tries=2, jitter=1.0, scale_range=scale_range)

    def route_center(self):
        xs = [s[0] for s in self.starts]
        zs = [s[2] for s in self.starts]
        return (sum(xs) / len(xs), sum(zs) / len(zs))

    # ------------------------------------------------------------------ flat decoration
    def detail_on_ground(self, part_fn, x, z, lift=0.02):
        y = self.ground_y(x, z)
        if y is None:
            return False
        self.ground_detail.append(part_fn(x, y + lift, z))
        return True

    def path_along_route(self, color, width=4.2, lift=0.02, extra_end=12.0):
        """A road/path strip joining the starts (one box per stretch, on its step's ground)."""
        for k, f in enumerate(self.frames):
            u1 = self.ahead_of(k) + (extra_end if k + 1 == len(self.frames) else 0.6)
            u0 = -CAMERA_BEHIND - (6.0 if k == 0 else 0.6)
            length = u1 - u0
            cx, cz = f.world((u0 + u1) / 2, 0)
            y = self.starts[k][1]
            self.ground_detail.append(box((width, 0.04, length), (cx, y + lift, cz), color, (0, f.yaw, 0)))

    def patches(self, colors, count, r_range=(1.5, 4.0), area=None, lift=0.012):
        """Soft tonal patches on the ground: flat, low discs of a few colours."""
        x0, x1, z0, z1 = area or self.corridor_bounds(14.0)
        for _ in range(count):
            x, z = self.rng.uniform(x0, x1), self.rng.uniform(z0, z1)
            y = self.ground_y(x, z)
            if y is None:
                continue
            r = self.rng.uniform(*r_range)
            if self.level_at(x, z, r) is None:
                continue
            sx = self.rng.uniform(0.7, 1.3)
            self.ground_detail.append(cyl(r, 0.02, (x, y + lift, z), self.rng.choice(colors), 9,
                                          scale=(sx, 1, 1 / sx), rot=(0, self.rng.uniform(0, 180), 0)))

    def scatter_clutter(self, makers, count, area=None, avoid_lanes=True):
        """Small flat-ish clutter (grass tufts, flowers, pebbles) merged into one mesh."""
        x0, x1, z0, z1 = area or self.corridor_bounds(10.0)
        made = 0
        tries = 0
        while made < count and tries < count * 6:
            tries += 1
            x, z = self.rng.uniform(x0, x1), self.rng.uniform(z0, z1)
            y = self.ground_y(x, z)
            if y is None or not self.free(x, z, 0.3):
                continue
            if avoid_lanes and any(self._on_path_or_camera(k, x, z) for k in range(len(self.frames))):
                continue
            maker = self.rng.choice(makers)
            self.scatter.extend(maker(self.rng, x, y, z))
            made += 1

    def _on_path_or_camera(self, k, x, z):
        """Clutter keeps off the middle of a lane (the path the enemies come down) and the camera's room."""
        u, v = self.frames[k].local(x, z)
        return (-CAMERA_BEHIND <= u <= 0.5 and abs(v) <= CAMERA_HALF_WIDTH) or (0.5 < u <= LANE_AHEAD and abs(v) <= 2.0)

    def hills(self, colors, count, r0, r1, size_range=(14, 30), height_range=(0.35, 0.6), center=None):
        """Far rounded hills that close the horizon (fog softens them)."""
        cx, cz = center or self.route_center()
        for _ in range(count):
            a = self.rng.uniform(0, math.pi * 2)
            r = self.rng.uniform(r0, r1)
            s = self.rng.uniform(*size_range)
            h = self.rng.uniform(*height_range)
            self.backdrop.append(sphere(s, (cx + math.cos(a) * r, -s * 0.15, cz + math.sin(a) * r), self.rng.choice(colors), 9, 5,
                                        scale=(1.0, h, self.rng.uniform(0.8, 1.2))))

    # ------------------------------------------------------------------ output
    def _hostage_json(self, k):
        """The hostage of the last step, in the step's node (its origin at the start, unrotated)."""
        h = self.ending["hostage"]
        x, _, z, yaw = self.starts[k]
        hx, hz = self.frames[k].world(*self.hostage_spot())
        component = {"type": "Hostage", "hostageRich": "Heroes/Goldie", "possibleHeroes": list(h["candidates"]),
                     "camPos": "./Step%d/Hostage/CamPos" % k, "sfxFreed": "LevelUp"}
        if h.get("bargains"):
            component["bargains"] = True
        return node("Hostage", pos=(hx - x, 0.0, hz - z), rot=(0, (yaw + 180) % 360, 0), components=[component],
                    children=[node("CamPos", pos=(0.0, 0.0, HOSTAGE_LANDING))])

    def _boss_json(self):
        return {"name": "Boss", "template": self.ending["boss"], "position": [0, 0, BOSS_AHEAD], "rotation": [0, 180, 0]}

    def _steps_json(self):
        out = []
        last = len(self.starts) - 1
        for k, (x, y, z, yaw) in enumerate(self.starts):
            plan = self.step_specs[k]
            if plan.jump:
                force, time = plan.jump
            elif k == 0:
                force, time = 5.0, 1.0
            else:
                force, time = jump_for(self.ahead_of(k - 1), plan.rise)
            name = "Step%d" % k
            wave = enemies.wave(self.index, k, len(self.starts), self.width / 2)
            if k == last and "boss" in self.ending:
                wave.append(self._boss_json())
            children = [node("Start", rot=(0, yaw % 360, 0)),
                        # Enemies are authored in the start's view: +Z is where the avatar looks.
                        node("Enemies", rot=(0, yaw % 360, 0), children=wave)]
            if k == last and "hostage" in self.ending:
                children.append(self._hostage_json(k))
            out.append(node(name, pos=(x, y, z),
                            components=[{"type": "Step", "startPos": "./%s/Start" % name, "jumpForce": force,
                                         "jumpTime": time}],
                            children=children))
        return out

    def _block_json(self, b):
        cx, cz = b.rect.center()
        sx, sz = b.rect.size()
        cy = b.top - b.thickness / 2
        comps = []
        if b.visible:
            comps.append(renderer(mesh([box((sx, b.thickness, sz))]), b.material))
        comps.append(box_collider((sx, b.thickness, sz)))
        if b.nav:
            if b.nav_rect is not None:
                nx, nz = b.nav_rect.center()
                nsx, nsz = b.nav_rect.size()
                # The navmesh source is local to the block; both share the block's yaw.
                lu, lv = b.rect.frame.local(nx, nz)
                cu, cv = b.rect.frame.local(cx, cz)
                comps.append(nav_walkable((nsx, b.thickness, nsz), (lv - cv, 0, lu - cu)))
            else:
                comps.append(nav_walkable((sx, b.thickness, sz)))
        return node(b.name, pos=(cx, cy, cz), rot=(0, b.rect.frame.yaw % 360, 0), layer=LAYER_GROUND,
                    components=comps)

    def build(self):
        children = []
        ground_nodes = [self._block_json(b) for b in self.blocks]
        ground_nodes += [n for group, n in self.extra_nodes if group == "Ground"]
        children.append(node("Ground", children=ground_nodes))
        children += self._steps_json()
        decor = []
        if self.ground_detail:
            decor.append(node("GroundDetail", layer=LAYER_IGNORE_RAY,
                              components=[renderer(mesh(self.ground_detail), "Materials/GroundDetail")]))
        if self.scatter:
            decor.append(node("Clutter", layer=LAYER_IGNORE_RAY,
                              components=[renderer(mesh(self.scatter), "Materials/Prop")]))
        if self.backdrop:
            decor.append(node("Backdrop", layer=LAYER_IGNORE_RAY,
                              components=[renderer(mesh(self.backdrop), "Materials/Backdrop")]))
        decor += [n for group, n in self.extra_nodes if group == "Decor"]
        for group in ("Buildings", "Props", "Cover", "Nature", "SetPieces"):
            if self.groups[group]:
                children.append(node(group, children=self.groups[group]))
        statics = [n for group, n in self.extra_nodes if group == "Static"]
        if statics:
            children.append(node("Structures", children=statics))
        if decor:
            children.append(node("Decor", children=decor))
        # Everything but the steps (whose units move) stands still: drawn merged per material.
        still = ["./" + c["name"] for c in children if not c["name"].startswith("Step")]
        return node(self.name,
                    components=[{"type": "Map"},
                                {"type": "NavMeshSurface", "buildOnStart": True, "agentRadius": 0.5, "agentHeight": 2.0,
                                 "maxClimb": 0.4, "maxSlope": 40.0, "cellSize": 0.25, "cellHeight": 0.1,
                                 "bakedMesh": "NavMeshes/" + self.name},
                                {"type": "StaticBatch", "roots": still}],
                    children=children)

    # ------------------------------------------------------------------ self-checks
    def check(self):
        """Rules the generator can verify itself before writing (the content test checks the
        loaded result too)."""
        assert 2 <= len(self.starts) <= 5, self.name
        problem = self.lane_problem()
        assert problem is None, self.name + " " + problem
        for k, (x, y, z, yaw) in enumerate(self.starts):
            if k > 0:
                d = math.hypot(x - self.starts[k - 1][0], z - self.starts[k - 1][2])
                assert 15.0 <= d <= 30.0, "%s step %d is %.1f m from the previous one" % (self.name, k, d)
        return self
