"""Pieces every unit template shares: the root's components, the clip folder, the bonds."""
from .parts import Part, cylinder, look


def unit_path(path):
    """Rig path -> path from a unit's root, where its animator sits."""
    return "Model" if not path else "Model/" + path


def agent(speed, radius=0.45, height=1.8, acceleration=16.0):
    return {"type": "NavMeshAgent", "speed": speed, "angularSpeed": 720, "acceleration": acceleration,
            "stoppingDistance": 0, "radius": radius, "height": height}


def living_capsule(radius=0.45, height=1.8):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "center": [0, height / 2, 0]}


def shadow(radius, opacity=0.42):
    return {"type": "BlobShadow", "radius": radius, "opacity": opacity, "softness": 0.65}


def write_clips(out, folder, rest, clips):
    """Writes each clip under `folder`; returns state name -> resource path."""
    paths = {}
    for name, clip in clips.items():
        paths[name] = out.json(folder + "/" + name, clip.resolve(rest))
    return paths


def bonds(m, torso_radius, leg_radius, chest_y, belly_y, knee_y):
    """A hostage's ropes and the post it is tied to; hidden until the hero is taken hostage. Each
    piece is a child of its own so the delivery can shrink them one after the other."""
    rope = m("Rope")
    root = Part("Bonds", active=False)
    root.add(Part("Post", pos=(0, 1.05, -0.42), look=look(m("WoodDark"), cylinder(0.1, 2.1, seg=12))))
    root.add(Part("RopeChest", pos=(0, chest_y, 0), look=look(rope, cylinder(torso_radius, 0.07, seg=20))))
    root.add(Part("RopeBelly", pos=(0, belly_y, 0), look=look(rope, cylinder(torso_radius * 0.97, 0.07, seg=20))))
    root.add(Part("RopeLegs", pos=(0, knee_y, 0), look=look(rope, cylinder(leg_radius, 0.07, seg=18))))
    return root
