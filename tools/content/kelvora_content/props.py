"""The prop registry shared by the prop modules and the map builder.

A prop is a template under Props/ plus what the map builder needs to place it: its footprint
radius (spacing on the ground), its height, and its role (house, cover, tree, side, decor or set
piece). Every template's root stands on the ground at its origin and faces +Z.

Template layout, the same for every prop so maps and tests can rely on it:
  root (layer 9 with a BoxCollider and an obstacle NavMeshSource when it blocks; layer 2 without
  them when it is pure decoration)
    "Walls"   the building's main walls (buildings only): Materials/Building, layer 9
    "Roof" / "Leaves" / "Stone"   the tinted part whose material maps override per theme
    "Body"    everything else, painted with vertex colours on Materials/Prop
"""
from .shapes import (LAYER_IGNORE_RAY, LAYER_STATIC, BUILDING_MATERIAL, SHARED_PROP_MATERIAL, mesh, node,
                     renderer, solid)

PROPS = {}


class Prop:
    def __init__(self, name, role, radius, height, template, tint_child=None, default_tint=None):
        self.name = name
        self.path = "Props/" + name
        self.role = role          # house, cover, tree, side, decor, setpiece
        self.radius = radius      # footprint radius for spacing (m)
        self.height = height      # top of the prop above its base (m)
        self.template = template
        self.tint_child = tint_child      # child whose material maps may override ("./Roof")
        self.default_tint = default_tint  # the material that child has in the template

    @property
    def blocks(self):
        return any(c.get("type") == "BoxCollider" for c in self.template.get("components", []))


def register(name, role, radius, height, template, tint_child=None, default_tint=None):
    assert name not in PROPS, name
    PROPS[name] = Prop(name, role, radius, height, template, tint_child, default_tint)
    return PROPS[name]


def body(parts, material=SHARED_PROP_MATERIAL, name="Body", layer=LAYER_STATIC):
    return node(name, layer=layer, components=[renderer(mesh(parts), material)])


def walls(parts):
    return node("Walls", layer=LAYER_STATIC, components=[renderer(mesh(parts), BUILDING_MATERIAL)])


def _tint_child(children, tint):
    if not tint:
        return None
    named = [c["name"] for c in children if c.get("name") in ("Roof", "Leaves", "Stone")]
    assert len(named) == 1, "a tinted prop needs exactly one Roof, Leaves or Stone child"
    return "./" + named[0]


def blocking_prop(name, role, radius, height, size, center, children, tint=None):
    """A prop that stops the aim and the paths: one box for both."""
    template = node(name, layer=LAYER_STATIC, components=solid(size, center), children=children)
    return register(name, role, radius, height, template, _tint_child(children, tint), tint)


def decor_prop(name, role, radius, height, children, tint=None, extra=None):
    """Decoration that never stops the aim ray (leaves, flags, clutter)."""
    for c in children:
        c["layer"] = LAYER_IGNORE_RAY
    template = node(name, layer=LAYER_IGNORE_RAY, components=extra, children=children)
    return register(name, role, radius, height, template, _tint_child(children, tint), tint)


def write_all(writer):
    for prop in PROPS.values():
        writer.write(prop.path, prop.template)
