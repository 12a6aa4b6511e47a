"""Building blocks of templates: mesh parts (the engine's generated shapes), scene nodes and
the components the world content uses.

Conventions: Y up, +Z forward, +X right; Euler angles in degrees applied Z, X, then Y. Every
shape is centred on its position (a cylinder of height h at y = h / 2 stands on the ground).
Meshes are faceted (smooth false) unless a part asks otherwise: the low-poly look.
"""
import math

# Layers agreed with the game (game/core/GameConstants.h, Layers; a content test checks that these
# copies match it): the aim only deploys on GROUND; STATIC blocks the aim and paths.
LAYER_IGNORE_RAY = 2
LAYER_GROUND = 6
LAYER_STATIC = 9

SHARED_PROP_MATERIAL = "Materials/Prop"  # white lit: parts carry their own vertex colours
BUILDING_MATERIAL = "Materials/Building"


def _vec(v):
    return [float(c) for c in v]


def part(shape, pos=(0, 0, 0), color="#ffffff", rot=None, scale=None, smooth=False, **shape_keys):
    p = {"shape": shape}
    p.update({k: (_vec(v) if isinstance(v, (list, tuple)) else v) for k, v in shape_keys.items()})
    p["color"] = color
    if not smooth:
        p["smooth"] = False
    if any(abs(c) > 1e-9 for c in pos):
        p["position"] = _vec(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        p["rotation"] = _vec(rot)
    if scale is not None:
        p["scale"] = _vec(scale)
    return p


def box(size, pos=(0, 0, 0), color="#ffffff", rot=None):
    return part("box", pos, color, rot, size=size)


def rbox(size, radius, pos=(0, 0, 0), color="#ffffff", rot=None, rings=2):
    return part("roundedBox", pos, color, rot, size=size, radius=radius, rings=rings)


def cyl(radius, height, pos=(0, 0, 0), color="#ffffff", seg=8, rot=None, scale=None):
    return part("cylinder", pos, color, rot, scale, radius=radius, height=height, segments=seg)


def cone(radius, height, pos=(0, 0, 0), color="#ffffff", seg=8, rot=None, scale=None):
    return part("cone", pos, color, rot, scale, radius=radius, height=height, segments=seg)


def sphere(radius, pos=(0, 0, 0), color="#ffffff", seg=8, rings=5, scale=None, rot=None, smooth=False):
    return part("sphere", pos, color, rot, scale, smooth=smooth, radius=radius, segments=seg, rings=rings)


def capsule(radius, height, pos=(0, 0, 0), color="#ffffff", seg=8, rings=2, rot=None, scale=None):
    return part("capsule", pos, color, rot, scale, radius=radius, height=height, segments=seg, rings=rings)


def gable(span, length, rise, base_y, pos_xz=(0, 0), color="#ffffff", yaw=0.0):
    """A triangular prism roof: ridge along X (`length`), `span` across Z, `rise` above `base_y`.

    Made from a three-sided cylinder laid on its side: its corners sit at angles 0, 120 and 240
    degrees, so after turning it 90 degrees about Z one corner points up (the ridge) and the other
    two lie at -1/2 of the radius (the eaves), 0.866 of the radius to either side.
    """
    a = rise / 1.5
    b = (span / 2.0) / 0.8660254
    return part("cylinder", (pos_xz[0], base_y + rise / 3.0, pos_xz[1]), color, (0, yaw, 90),
                (a, 1.0, b), radius=1.0, height=length, segments=3)


def pyramid(width, depth, rise, base_y, pos_xz=(0, 0), color="#ffffff"):
    """A four-sided hip roof over a `width` x `depth` rectangle (a square cone turned 45 degrees).

    The mesh scale applies before the turn, so only square bases come out exact; callers scale the
    renderer object for other proportions.
    """
    r = max(width, depth) / math.sqrt(2.0)
    return part("cone", (pos_xz[0], base_y + rise / 2.0, pos_xz[1]), color, (0, 45, 0), None,
                radius=r, height=rise, segments=4)


def mesh(parts):
    return {"parts": list(parts)}


# ---------------------------------------------------------------------------------------------
# Scene nodes and components

def node(name, pos=None, rot=None, scale=None, layer=None, components=None, children=None, active=None):
    n = {"name": name}
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        n["position"] = _vec(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        n["rotation"] = _vec(rot)
    if scale is not None and any(abs(c - 1.0) > 1e-9 for c in scale):
        n["scale"] = _vec(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def nested(template, name=None, pos=None, rot=None, scale=None, overrides=None):
    n = {"template": template}
    if name:
        n["name"] = name
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        n["position"] = _vec(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        n["rotation"] = _vec(rot)
    if scale is not None and any(abs(c - 1.0) > 1e-9 for c in scale):
        n["scale"] = _vec(scale)
    if overrides:
        n["overrides"] = overrides
    return n


def renderer(mesh_value, material=SHARED_PROP_MATERIAL):
    return {"type": "MeshRenderer", "mesh": mesh_value, "material": material}


def box_collider(size, center=(0, 0, 0)):
    c = {"type": "BoxCollider", "size": _vec(size)}
    if any(abs(v) > 1e-9 for v in center):
        c["center"] = _vec(center)
    return c


def nav_obstacle(size, center=(0, 0, 0)):
    return {"type": "NavMeshSource", "shape": "Box", "role": "Obstacle", "center": _vec(center), "size": _vec(size)}


def nav_walkable(size, center=(0, 0, 0)):
    return {"type": "NavMeshSource", "shape": "Box", "role": "Walkable", "center": _vec(center), "size": _vec(size)}


def solid(size, center=(0, 0, 0)):
    """What blocks the aim and the paths: a collider and a carved navmesh footprint of one box."""
    return [box_collider(size, center), nav_obstacle(size, center)]


def particles(**fields):
    c = {"type": "ParticleSystem"}
    c.update(fields)
    return c


def material_override(path, material):
    return {path: {"MeshRenderer": {"material": material}}}
