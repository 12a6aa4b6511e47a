"""Scene nodes of unit templates built from primitive meshes, and their rest poses.

A `Part` is one object of a template: a name, a local pose, at most one mesh renderer, components
and children. Meshes are the engine's generated shapes ("sphere", "capsule" ...), inline in the
template; several pieces of one colour share one renderer through a "parts" mesh.
"""

# Physics layers agreed with the game (game/core/GameConstants.h, Layers; a content test checks that
# these copies match it).
LAYER_DEAD_UNITS = 7    # dead units and ragdoll bones: never stop the aim, never push living units
LAYER_LIVING_UNITS = 8  # the root of every hero and enemy


def _v(value):
    return [float(x) for x in value]


def shape(kind, at=None, rot=None, scale=None, **keys):
    """One mesh piece: a generated shape, optionally moved, turned (Euler degrees) and scaled."""
    piece = {"shape": kind}
    piece.update(keys)
    transform = {}
    if at is not None and any(abs(x) > 1e-9 for x in at):
        transform["position"] = _v(at)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        transform["rotation"] = _v(rot)
    if scale is not None and any(abs(x - 1.0) > 1e-9 for x in scale):
        transform["scale"] = _v(scale)
    return piece, transform


def sphere(r, at=None, rot=None, scale=None, seg=18, rings=12):
    return shape("sphere", at, rot, scale, radius=r, segments=seg, rings=rings)


def capsule(r, h, at=None, rot=None, scale=None, seg=14, rings=5):
    return shape("capsule", at, rot, scale, radius=r, height=h, segments=seg, rings=rings)


def box(size, at=None, rot=None, scale=None):
    return shape("box", at, rot, scale, size=_v(size))


def rbox(size, radius, at=None, rot=None, scale=None, steps=3):
    return shape("roundedBox", at, rot, scale, size=_v(size), radius=radius, rings=steps)


def cylinder(r, h, at=None, rot=None, scale=None, seg=16):
    return shape("cylinder", at, rot, scale, radius=r, height=h, segments=seg)


def cone(r, h, at=None, rot=None, scale=None, seg=16):
    return shape("cone", at, rot, scale, radius=r, height=h, segments=seg)


def mesh(*pieces):
    """The "mesh" value of a renderer: one shape (moved by its offset) or a list of parts."""
    if len(pieces) == 1:
        piece, transform = pieces[0]
        if set(transform) <= {"position"}:
            out = dict(piece)
            if "position" in transform:
                out["offset"] = transform["position"]
            return out
    parts = []
    for piece, transform in pieces:
        p = dict(piece)
        p.update(transform)
        parts.append(p)
    return {"parts": parts}


class Part:
    """One object of a unit template (see module doc)."""

    def __init__(self, name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), look=None, comps=(), children=(),
                 layer=None, active=None):
        """`look` is (material path, mesh value) or None."""
        self.name = name
        self.pos = tuple(float(x) for x in pos)
        self.rot = tuple(float(x) for x in rot)
        self.scale = tuple(float(x) for x in scale)
        self.look = look
        self.comps = list(comps)
        self.children = []
        self.layer = layer
        self.active = active
        for c in children:
            self.add(c)

    def add(self, child):
        if any(c.name == child.name for c in self.children):
            raise ValueError("two children named %s under %s" % (child.name, self.name))
        self.children.append(child)
        return child

    def find(self, path):
        node = self
        for name in path.split("/"):
            matches = [c for c in node.children if c.name == name]
            if not matches:
                raise KeyError("no part %s (missing %s under %s)" % (path, name, node.name))
            node = matches[0]
        return node

    def walk(self, prefix=""):
        """(path relative to this part, part) for every descendant, parents first."""
        for c in self.children:
            path = c.name if not prefix else prefix + "/" + c.name
            yield path, c
            yield from c.walk(path)

    def node(self):
        out = {"name": self.name}
        if self.layer is not None:
            out["layer"] = self.layer
        if self.active is not None:
            out["active"] = self.active
        if any(abs(x) > 1e-9 for x in self.pos):
            out["position"] = list(self.pos)
        if any(abs(x) > 1e-9 for x in self.rot):
            out["rotation"] = list(self.rot)
        if any(abs(x - 1) > 1e-9 for x in self.scale):
            out["scale"] = list(self.scale)
        comps = []
        if self.look is not None:
            material, mesh_value = self.look
            comps.append({"type": "MeshRenderer", "mesh": mesh_value, "material": material})
        comps.extend(self.comps)
        if comps:
            out["components"] = comps
        if self.children:
            out["children"] = [c.node() for c in self.children]
        return out


def look(material, *pieces):
    return (material, mesh(*pieces))


class RestPose:
    """Local poses of every part under an animated root, by path: what clips are written against."""

    def __init__(self, root):
        self.poses = {"": {"localPosition": root.pos, "localEulerAngles": root.rot, "localScale": root.scale}}
        for path, part in root.walk():
            self.poses[path] = {"localPosition": part.pos, "localEulerAngles": part.rot, "localScale": part.scale}

    def __contains__(self, path):
        return path in self.poses

    def get(self, path, prop):
        if path not in self.poses:
            raise KeyError("the rig has no part " + path)
        return self.poses[path][prop]
