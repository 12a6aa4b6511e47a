"""The summoned creature: a spirit wolf, a small glowing fighter on the heroes' side.

Rig (every rest rotation zero, feet at y = 0):

    Model                 the figure (clips bob, lunge and tip it)
      Body                pivot at the shoulders' height, the torso lying along +Z
        Head              pivot at the neck; Jaw (opens to bite), EarL, EarR, the eyes
        Tail              pivot at the rump, pointing back and up
        LegFL, LegFR      front legs, pivots at the shoulders, hanging down
        LegBL, LegBR      hind legs, pivots at the hips

The creature's animator plays at `ANIMATOR_SPEED` (the creature sets it on its first frame), so its
clips are written that many times longer than they play. Its states: Idle (the shake as it steps out
of the portal, once), Walk (a trot, looping; where it goes from Idle) and Attack (a lunging bite,
from the trigger "Attack", back to Walk). It is not damageable and in no unit list: no collider, no
living layer, so the aim and other units pass through it.
"""
from .clips import Clip, cond, state, swing, transition
from .parts import Part, RestPose, capsule, cone, look, sphere
from .units import agent, shadow, write_clips

ANIMATOR_SPEED = 2.0
NAME = "SpiritWolf"
Z0 = (0, 0, 0)

STATS = dict(speed=4.5, force=1.2, attack_delay=0.6, range=1.3, push=250.0, lift=120.0)


def _p(path):
    return "Model" if not path else "Model/" + path


def rig(m):
    """A chunky toy wolf: deep chest, big head with a long snout and tall ears, short sturdy legs, a
    bushy tail held high, glowing eyes, mane and tail tip."""
    fur, deep, glow, eye = m("SpiritBlue"), m("SpiritBlueDeep"), m("SpiritGlow"), m("GhostEye")
    model = Part("Model")
    body = model.add(Part("Body", pos=(0, 0.56, 0), look=look(fur,
                     capsule(0.25, 0.8, rot=(90, 0, 0), seg=16, rings=5),
                     sphere(0.32, at=(0, 0.04, 0.2), scale=(1, 1.05, 1.05), seg=18, rings=10))))
    body.add(Part("Back", look=look(deep, capsule(0.14, 0.62, at=(0, 0.2, -0.06), rot=(90, 0, 0), scale=(1.3, 0.6, 1),
                                                  seg=12, rings=3))))
    body.add(Part("Mane", look=look(glow, sphere(0.24, at=(0, 0.18, 0.3), scale=(1.25, 0.75, 1.1), seg=14, rings=8))))
    head = body.add(Part("Head", pos=(0, 0.26, 0.5), look=look(fur,
                     sphere(0.26, seg=18, rings=12),
                     capsule(0.12, 0.36, at=(0, -0.06, 0.24), rot=(90, 0, 0), seg=12, rings=4))))
    head.add(Part("Nose", look=look(deep, sphere(0.07, at=(0, -0.02, 0.42), seg=10, rings=6))))
    head.add(Part("Jaw", pos=(0, -0.13, 0.08), look=look(deep, capsule(0.08, 0.3, at=(0, 0, 0.15), rot=(90, 0, 0),
                                                                      seg=10, rings=3))))
    for side, name in ((-1, "EarL"), (1, "EarR")):
        head.add(Part(name, pos=(side * 0.14, 0.2, -0.04), rot=(-12, 0, side * -16),
                      look=look(fur, cone(0.09, 0.3, at=(0, 0.13, 0), scale=(1, 1, 0.55), seg=8))))
        head.add(Part("Eye" + ("L" if side < 0 else "R"), pos=(side * 0.12, 0.07, 0.2),
                      look=look(eye, sphere(0.06, scale=(1, 0.8, 0.6), seg=10, rings=6))))
    tail = body.add(Part("Tail", pos=(0, 0.12, -0.42)))
    tail.add(Part("Brush", look=look(fur, capsule(0.12, 0.5, at=(0, 0.16, -0.14), rot=(-60, 0, 0), seg=12, rings=4))))
    tail.add(Part("Tip", look=look(glow, sphere(0.12, at=(0, 0.36, -0.28), seg=12, rings=8))))
    for side, front, name in ((-1, True, "LegFL"), (1, True, "LegFR"), (-1, False, "LegBL"), (1, False, "LegBR")):
        z = 0.3 if front else -0.28
        leg = body.add(Part(name, pos=(side * 0.17, -0.08, z), look=look(fur,
                       capsule(0.095, 0.5, at=(0, -0.22, 0), seg=10, rings=3))))
        leg.add(Part("Paw", pos=(0, -0.45, 0.04), look=look(deep, sphere(0.1, scale=(1, 0.6, 1.3), seg=10, rings=6))))
    return model


def clips():
    """Clips as they are authored: `ANIMATOR_SPEED` times the length they play."""
    s = ANIMATOR_SPEED
    # Steps out of the portal: a shake from nose to tail, the head thrown up in a howl.
    idle = (Clip(0.7 * s)
            .rot(_p("Body/Head"), [(0, Z0), (0.2 * s, (-35, 0, 0)), (0.45 * s, (-40, 0, 0)), (0.7 * s, Z0)])
            .rot(_p("Body/Head/Jaw"), [(0, Z0), (0.2 * s, (30, 0, 0)), (0.45 * s, (28, 0, 0)), (0.6 * s, Z0)])
            .rot(_p("Body"), [(0, Z0), (0.1 * s, (0, 0, 8)), (0.2 * s, (-6, 0, -8)), (0.3 * s, (-6, 0, 6)), (0.7 * s, Z0)])
            .rot(_p("Body/Tail"), [(0, Z0), (0.15 * s, (0, 30, 0)), (0.3 * s, (0, -30, 0)), (0.45 * s, (0, 25, 0)),
                                   (0.7 * s, Z0)]))
    # A bounding trot: diagonal legs together, the body bobbing twice per stride.
    period = 0.42 * s
    walk = Clip(period, loop=True)
    walk.rot(_p("Body/LegFL"), swing(period, (34, 0, 0)))
    walk.rot(_p("Body/LegBR"), swing(period, (34, 0, 0)))
    walk.rot(_p("Body/LegFR"), swing(period, (34, 0, 0), phase=0.5))
    walk.rot(_p("Body/LegBL"), swing(period, (34, 0, 0), phase=0.5))
    q = period / 4
    walk.pos(_p(""), [(0, Z0), (q, (0, 0.07, 0)), (2 * q, Z0), (3 * q, (0, 0.07, 0)), (period, Z0)])
    walk.rot(_p("Body"), swing(period, (4, 0, 0), phase=0.25))
    walk.rot(_p("Body/Head"), swing(period, (-5, 0, 0), phase=0.25, offset=(8, 0, 0)))
    walk.rot(_p("Body/Tail"), swing(period, (0, 22, 0)))
    # The bite: crouch back on the hind legs, lunge, jaws snap at the hit (0.25 s into it).
    hit = 0.25 * s
    attack = (Clip(0.45 * s)
              .pos(_p(""), [(0, Z0), (0.12 * s, (0, -0.06, -0.12)), (hit, (0, 0.12, 0.4)), (0.34 * s, (0, 0.05, 0.3)),
                            (0.45 * s, Z0)])
              .rot(_p("Body"), [(0, Z0), (0.12 * s, (8, 0, 0)), (hit, (-12, 0, 0)), (0.45 * s, Z0)])
              .rot(_p("Body/Head"), [(0, Z0), (0.12 * s, (-20, 0, 0)), (hit, (18, 0, 0)), (0.45 * s, Z0)])
              .rot(_p("Body/Head/Jaw"), [(0, Z0), (0.15 * s, (45, 0, 0)), (hit, (0, 0, 0)), (0.45 * s, Z0)])
              .rot(_p("Body/LegFL"), [(0, Z0), (0.12 * s, (20, 0, 0)), (hit, (-60, 0, 0)), (0.45 * s, Z0)])
              .rot(_p("Body/LegFR"), [(0, Z0), (0.12 * s, (20, 0, 0)), (hit, (-55, 0, 0)), (0.45 * s, Z0)])
              .rot(_p("Body/LegBL"), [(0, Z0), (0.12 * s, (-25, 0, 0)), (hit, (35, 0, 0)), (0.45 * s, Z0)])
              .rot(_p("Body/LegBR"), [(0, Z0), (0.12 * s, (-25, 0, 0)), (hit, (35, 0, 0)), (0.45 * s, Z0)]))
    return {"Idle": idle, "Walk": walk, "Attack": attack}


def controller(paths):
    return {"parameters": [{"name": "Attack", "type": "trigger"}],
            "defaultState": "Idle",
            "states": [state("Idle", paths["Idle"]), state("Walk", paths["Walk"]), state("Attack", paths["Attack"])],
            "transitions": [transition(src, "Attack", [cond("Attack")], duration=0.05) for src in ("Idle", "Walk")] + [
                transition("Idle", "Walk", exit_time=1.0, duration=0.12),
                transition("Attack", "Walk", exit_time=1.0, duration=0.1)]}


def build(out, m):
    root = Part(NAME)
    root.add(rig(m))
    root.add(Part("Wisps", pos=(0, 0.7, 0), comps=[{
        "type": "ParticleSystem", "duration": 1.0, "looping": True, "playOnAwake": True, "emissionRate": 16,
        "startLifetime": [0.4, 0.7], "startSpeed": [0.1, 0.4], "startSize": [0.14, 0.24], "startColor": "#8ff0ffb0",
        "startColorAlt": "#5fb0ffb0", "shape": "sphere", "shapeRadius": 0.3, "gravity": -0.15,
        "sizeOverLife": [1.0, 0.2], "colorOverLifeEnd": "#5fb0ff00", "worldSpace": True, "maxParticles": 24,
        "material": m("FxSoft")}]))
    paths = write_clips(out, "Animations/Creatures/" + NAME, RestPose(root), clips())
    ctrl = out.json("Animations/Creatures/%s/Controller" % NAME, controller(paths))
    s = STATS
    root.comps = [
        {"type": "Creature", "agent": ".", "animator": ".", "speed": s["speed"], "animatorSpeed": ANIMATOR_SPEED,
         "force": s["force"], "attackDelay": s["attack_delay"], "range": s["range"],
         "projectionForce": s["push"], "projectionForceUp": s["lift"]},
        agent(s["speed"], radius=0.35, height=0.9),
        {"type": "Animator", "controller": ctrl, "speed": ANIMATOR_SPEED},
        shadow(0.5),
    ]
    return out.json("Characters/" + NAME, root.node())
