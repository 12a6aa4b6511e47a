"""The humanoid rig shared by heroes, most enemies and the commander.

Parts and their pivots (every rest rotation is zero, so clips can swing them freely):

    Model                     the figure; feet at y = 0 (clips bob, drop and tip it)
      Body                    pivot at the hips; torso above it
        Head                  pivot at the neck; EyeL, EyeR on its face
        ArmL, ArmR            pivots at the shoulders, hanging down; HandL, HandR at their ends
          Offhand (ArmL)      shield, bow, second dagger ... held in the left hand
          Weapon (ArmR)       sword, hammer, spear ... held in the right hand
      LegL, LegR              pivots at the hips, hanging down; FootL, FootR at their ends

Big head, short limbs: the head is about 40 % of the height, arms and legs are stubs.
"""
import math

from .parts import LAYER_DEAD_UNITS, Part, capsule, look, rbox, sphere

DEFAULTS = {
    "hip": 0.42,          # hip height = leg length
    "leg_r": 0.13,
    "leg_x": 0.15,        # hips' half spread
    "foot": (0.22, 0.13, 0.3),
    "torso": (0.62, 0.56, 0.44),
    "torso_round": 0.16,
    "head_r": 0.36,
    "arm_r": 0.105,
    "arm_len": 0.42,
    "hand_r": 0.115,
    "eye_r": 0.07,
    "eye_spread": 0.36,   # sideways slope of the eye direction
    "eye_drop": -0.06,    # downward slope of the eye direction
    "glints": True,
    "nose": True,
}


class Humanoid:
    """Builds the rig from a description; `dims` override DEFAULTS, `colours` name materials."""

    def __init__(self, m, dims=None, colours=None):
        self.m = m
        self.d = dict(DEFAULTS)
        self.d.update(dims or {})
        c = {"skin": "SkinLight", "torso": "HeroBlue", "arms": None, "hands": None, "legs": "HeroNavy",
             "feet": "LeatherDark", "eyes": "EyeDark", "glint": "EyeGlint"}
        c.update(colours or {})
        c["arms"] = c["arms"] or c["skin"]
        c["hands"] = c["hands"] or c["skin"]
        self.c = c
        self.model = self._build()

    # Geometry of the rest pose, for accessories.
    @property
    def torso_top(self):
        return self.d["torso"][1]

    @property
    def head_center(self):
        """Centre of the head sphere in Head space."""
        return (0.0, self.d["head_r"] * 0.9, 0.0)

    def face_point(self, side, up, depth=1.0):
        """A point on the head sphere: `side` and `up` are slopes from straight ahead."""
        r = self.d["head_r"] * depth
        n = math.sqrt(side * side + up * up + 1.0)
        cx, cy, cz = self.head_center
        return (cx + r * side / n, cy + r * up / n, cz + r / n)

    def part(self, path):
        return self.model.find(path)

    def _build(self):
        d, c, m = self.d, self.c, self.m
        tw, th, td = d["torso"]
        model = Part("Model")
        body = model.add(Part("Body", pos=(0, d["hip"], 0),
                              look=look(m(c["torso"]), rbox((tw, th, td), d["torso_round"], at=(0, th / 2, 0)))))
        r = d["head_r"]
        head_pieces = [sphere(r, at=self.head_center, seg=22, rings=14)]
        if d["nose"]:
            head_pieces.append(sphere(r * 0.14, at=self.face_point(0, -0.12, 1.0), seg=10, rings=6))
        head = body.add(Part("Head", pos=(0, th - 0.03, 0), look=look(m(c["skin"]), *head_pieces)))
        for side, name in ((-1, "EyeL"), (1, "EyeR")):
            er = d["eye_r"]
            at = self.face_point(side * d["eye_spread"], d["eye_drop"], 1.0 - er * 0.25 / r)
            eye = head.add(Part(name, pos=at,
                                look=look(m(c["eyes"]), sphere(er, scale=(0.82, 1.22, 0.55), seg=12, rings=8))))
            if d["glints"]:
                eye.add(Part("Glint", pos=(side * -0.018, er * 0.45, er * 0.42),
                             look=look(m(c["glint"]), sphere(er * 0.3, seg=8, rings=5))))
        shoulder_y = th - d["arm_r"] * 1.3
        for side, arm_name, hand_name in ((-1, "ArmL", "HandL"), (1, "ArmR", "HandR")):
            arm = body.add(Part(arm_name, pos=(side * (tw / 2 + d["arm_r"] * 0.4), shoulder_y, 0),
                                look=look(m(c["arms"]), capsule(d["arm_r"], d["arm_len"] + d["arm_r"],
                                                                at=(0, -d["arm_len"] / 2 + 0.02, 0)))))
            arm.add(Part(hand_name, pos=(0, -d["arm_len"], 0),
                         look=look(m(c["hands"]), sphere(d["hand_r"], seg=12, rings=8))))
        for side, leg_name, foot_name in ((-1, "LegL", "FootL"), (1, "LegR", "FootR")):
            hip = d["hip"]
            leg = model.add(Part(leg_name, pos=(side * d["leg_x"], hip, 0),
                                 look=look(m(c["legs"]), capsule(d["leg_r"], hip + 0.12, at=(0, -hip / 2 + 0.06, 0)))))
            fw, fh, fd = d["foot"]
            leg.add(Part(foot_name, pos=(0, -hip + fh / 2, 0.04),
                         look=look(m(c["feet"]), rbox((fw, fh, fd), min(fh, fw) * 0.45))))
        return model

    def attach(self, path, part):
        """Adds an accessory under the part at `path` ("Body/Head", "Body/ArmR" ...)."""
        return self.model.find(path).add(part)

    def hand(self, side):
        return "Body/ArmL/HandL" if side < 0 else "Body/ArmR/HandR"

    def hand_pos(self):
        return (0.0, -self.d["arm_len"], 0.0)


def ragdoll(model, bodies, layer=LAYER_DEAD_UNITS):
    """Turns parts of a rig into ragdoll bones: a collider and a rigidbody each, the first one the
    pelvis and the others joined to it. `bodies` maps a part path to (collider, mass).

    The bones go on the dead units' layer so a living unit's limbs never stop the aiming ray or
    touch other living units; their bodies start kinematic (the Ragdoll on the root sees to it).
    """
    paths = list(bodies)
    root_path = paths[0]
    for path in paths:
        collider, mass = bodies[path]
        part = model.find(path)
        part.layer = layer
        part.comps.append(collider)
        part.comps.append({"type": "Rigidbody", "mass": mass, "drag": 0.2, "angularDrag": 0.6,
                           "isKinematic": True})
        if path != root_path:
            part.comps.append({"type": "CharacterJoint", "connectedBody": "./Model/" + root_path,
                               "anchor": [0, 0, 0], "axis": [0, -1, 0], "swingAxis": [1, 0, 0],
                               "twistLimit": 25, "swing1Limit": 60, "swing2Limit": 45})


def capsule_collider(radius, height, center, direction=1):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "center": list(center),
            "direction": direction}


def sphere_collider(radius, center):
    return {"type": "SphereCollider", "radius": radius, "center": list(center)}


def box_collider(size, center):
    return {"type": "BoxCollider", "size": list(size), "center": list(center)}


def humanoid_ragdoll(rig, masses=(4.0, 2.0, 1.5, 1.5)):
    """Pelvis+torso, head, arms and legs of a humanoid rig as ragdoll bones."""
    d = rig.d
    tw, th, td = d["torso"]
    body_m, head_m, arm_m, leg_m = masses
    r = d["head_r"]
    ragdoll(rig.model, {
        "Body": (box_collider((tw * 0.9, th, td * 0.9), (0, th / 2, 0)), body_m),
        "Body/Head": (sphere_collider(r * 0.95, rig.head_center), head_m),
        "Body/ArmL": (capsule_collider(d["arm_r"] * 1.1, d["arm_len"] + d["arm_r"] * 2, (0, -d["arm_len"] / 2, 0)), arm_m),
        "Body/ArmR": (capsule_collider(d["arm_r"] * 1.1, d["arm_len"] + d["arm_r"] * 2, (0, -d["arm_len"] / 2, 0)), arm_m),
        "LegL": (capsule_collider(d["leg_r"], d["hip"] + d["leg_r"], (0, -d["hip"] / 2, 0)), leg_m),
        "LegR": (capsule_collider(d["leg_r"], d["hip"] + d["leg_r"], (0, -d["hip"] / 2, 0)), leg_m),
    })
