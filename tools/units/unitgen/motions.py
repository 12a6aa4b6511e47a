"""Motions of the humanoid rig (see humanoid.py for its parts).

Angle conventions of the engine (Y up, +Z forward, left-handed, Euler Z then X then Y):
  arms and legs swing forward / up with negative X and back with positive X; a left arm goes out
  sideways with negative Z, a right arm with positive Z; the body leans forward with positive X and
  twists to its right with positive Y; the whole figure tips forward with positive X on Model.

Every function takes `p`, which turns a rig path ("Body/ArmR") into the path from the animated
object ("Model/Body/ArmR" for units whose animator sits on the root).

A prop held in the right hand turns with the arm, so an arm raised overhead would point a sword or a
staff at the ground behind the figure. Motions that raise the arms therefore also turn the "Weapon"
part in the hand when the rig has one (`weapon_rest`, its rest X angle), keeping it pointing up.
"""
from .clips import Clip, swing

Z0 = (0, 0, 0)

DEPLOY_LENGTH = 1.5   # the drop-in
ENTRY_POWER_AT = 0.5  # its UseEntryPower, after the landing
BUTTONS_AT = 0.8      # its ActivateBPowers


def upright(arm_x, weapon_rest, lean=15.0):
    """The turn of a hand-held prop (from its rest) that points it up, leaning forward by `lean`,
    while its arm is at `arm_x` degrees."""
    return (-arm_x - weapon_rest + lean, 0, 0)


def weapon_track(c, p, weapon_rest, keys):
    """Keys of the right-hand prop from (time, arm X angle) pairs; nothing when there is no prop."""
    if weapon_rest is None:
        return
    c.rot(p("Body/ArmR/Weapon"), [(t, Z0 if arm is None else upright(arm, weapon_rest)) for t, arm in keys])


def idle(p, length=2.4, hunch=0.0, arms_up=None):
    """Breathing, a slow sway of the arms, a look around. `hunch` leans the body forward (runners);
    `arms_up` holds both arms up at that X angle (a bomb carried overhead)."""
    c = Clip(length, loop=True)
    h = length / 2
    c.scale(p("Body"), [(0, (1, 1, 1)), (h, (1.02, 1.035, 1.02)), (length, (1, 1, 1))])
    c.rot(p("Body"), [(0, (hunch, 0, 0)), (h, (hunch + 2, 0, 0)), (length, (hunch, 0, 0))])
    c.rot(p("Body/Head"), [(0, (0, 0, 0)), (length * 0.3, (-3, 8, 0)), (length * 0.7, (2, -8, 0)), (length, (0, 0, 0))])
    if arms_up is None:
        c.rot(p("Body/ArmL"), [(0, (0, 0, -5)), (h, (-4, 0, -9)), (length, (0, 0, -5))])
        c.rot(p("Body/ArmR"), [(0, (0, 0, 5)), (h, (-4, 0, 9)), (length, (0, 0, 5))])
    else:
        c.rot(p("Body/ArmL"), [(0, (arms_up, 0, -22)), (h, (arms_up + 6, 0, -20)), (length, (arms_up, 0, -22))])
        c.rot(p("Body/ArmR"), [(0, (arms_up, 0, 22)), (h, (arms_up + 6, 0, 20)), (length, (arms_up, 0, 22))])
    return c


def walk(p, length=0.62, stride=32, arm_swing=30, bob=0.07, lean=6, roll=3, arms_up=None, arm_out=4):
    """A bouncy toy walk: legs swing opposite, arms against the legs, two hops per cycle."""
    c = Clip(length, loop=True)
    c.rot(p("LegL"), swing(length, (stride, 0, 0)))
    c.rot(p("LegR"), swing(length, (stride, 0, 0), phase=0.5))
    if arms_up is None:
        c.rot(p("Body/ArmL"), swing(length, (arm_swing, 0, 0), phase=0.5, offset=(0, 0, -arm_out)))
        c.rot(p("Body/ArmR"), swing(length, (arm_swing, 0, 0), offset=(0, 0, arm_out)))
    else:
        c.rot(p("Body/ArmL"), swing(length, (6, 0, 0), phase=0.5, offset=(arms_up, 0, -22)))
        c.rot(p("Body/ArmR"), swing(length, (6, 0, 0), offset=(arms_up, 0, 22)))
    q = length / 4
    c.pos(p(""), [(0, Z0), (q, (0, bob, 0)), (2 * q, Z0), (3 * q, (0, bob, 0)), (length, Z0)])
    c.rot(p("Body"), swing(length, (0, 5, roll), offset=(lean, 0, 0)))
    c.rot(p("Body/Head"), swing(length, (0, -4, -roll), offset=(-lean * 0.5, 0, 0)))
    return c


def deploy(p, height=4.5, weapon_rest=None):
    """The drop-in: falls from the sky, squashes on landing (dust, a light shake), strikes a pose.
    Calls UseEntryPower and ActivateBPowers once each, after the landing."""
    c = Clip(DEPLOY_LENGTH)
    land = 0.32
    fall = [(t, (0, height * (1 - (t / land) ** 2), 0)) for t in (0, 0.1, 0.18, 0.24, 0.28)]
    c.pos(p(""), fall + [(land, Z0), (1.5, Z0)], interpolation="linear")
    c.scale(p(""), [(0, (0.9, 1.12, 0.9)), (land, (0.92, 1.1, 0.92)), (0.38, (1.3, 0.68, 1.3)), (0.5, (0.92, 1.1, 0.92)),
                    (0.62, (1, 1, 1)), (1.5, (1, 1, 1))])
    c.rot(p("Body/ArmL"), [(0, (-160, 0, -20)), (land, (-150, 0, -25)), (0.42, (-20, 0, -45)), (0.7, (0, 0, -10)),
                           (1.2, (0, 0, -12)), (1.5, Z0)])
    c.rot(p("Body/ArmR"), [(0, (-160, 0, 20)), (land, (-150, 0, 25)), (0.42, (-20, 0, 45)), (0.7, (-150, 0, 15)),
                           (1.15, (-165, 0, 12)), (1.5, Z0)])
    c.rot(p("LegL"), [(0, (-25, 0, 0)), (land, (-10, 0, -8)), (0.45, (0, 0, -10)), (0.62, Z0), (1.5, Z0)])
    c.rot(p("LegR"), [(0, (-5, 0, 0)), (land, (-10, 0, 8)), (0.45, (0, 0, 10)), (0.62, Z0), (1.5, Z0)])
    c.rot(p("Body"), [(0, Z0), (land, (6, 0, 0)), (0.42, (22, 0, 0)), (0.7, (-6, 10, 0)), (1.2, (-4, 8, 0)), (1.5, Z0)])
    c.rot(p("Body/Head"), [(0, (-15, 0, 0)), (0.42, (10, 0, 0)), (0.75, (-12, -6, 0)), (1.2, (-8, -4, 0)), (1.5, Z0)])
    weapon_track(c, p, weapon_rest, [(0, -160), (land, -150), (0.42, None), (0.6, None), (0.75, -150), (1.15, -165),
                                      (1.5, None)])
    c.event(land, "UseParticleOnGround", 0)
    c.event(land, "CamShakeLight")
    c.event(ENTRY_POWER_AT, "UseEntryPower")
    c.event(BUTTONS_AT, "ActivateBPowers")
    return c


def cast(p, weapon_rest=None):
    """A power: arms thrown forward, body rocking back then into it."""
    c = Clip(0.8)
    c.rot(p("Body/ArmL"), [(0, Z0), (0.25, (-150, 0, -30)), (0.45, (-100, 0, -15)), (0.8, Z0)])
    c.rot(p("Body/ArmR"), [(0, Z0), (0.25, (-150, 0, 30)), (0.45, (-100, 0, 15)), (0.8, Z0)])
    c.rot(p("Body"), [(0, Z0), (0.25, (-12, 0, 0)), (0.45, (12, 0, 0)), (0.8, Z0)])
    c.pos(p(""), [(0, Z0), (0.2, (0, 0.12, 0)), (0.42, Z0), (0.8, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (0.25, -150), (0.45, -100), (0.8, None)])
    return c


def hostage(p):
    """Tied up: arms behind the back, wriggling and looking around for help."""
    c = Clip(1.6, loop=True)
    c.rot(p("Body/ArmL"), swing(1.6, (4, 0, 3), offset=(28, 0, 14)))
    c.rot(p("Body/ArmR"), swing(1.6, (4, 0, -3), phase=0.5, offset=(28, 0, -14)))
    c.rot(p("Body"), swing(1.6, (0, 8, 6), offset=(-3, 0, 0)))
    c.rot(p("Body/Head"), swing(1.6, (0, 22, 0), phase=0.25, offset=(-10, 0, 0)))
    c.rot(p("LegL"), swing(0.8, (6, 0, 0), offset=(0, 0, -3)))
    c.rot(p("LegR"), swing(0.8, (6, 0, 0), phase=0.5, offset=(0, 0, 3)))
    return c


def freed(p):
    """The bonds fall: a big stretch with both arms up."""
    c = Clip(1.1)
    c.rot(p("Body/ArmL"), [(0, (28, 0, 14)), (0.45, (-165, 0, -35)), (0.8, (-150, 0, -30)), (1.1, Z0)])
    c.rot(p("Body/ArmR"), [(0, (28, 0, -14)), (0.45, (-165, 0, 35)), (0.8, (-150, 0, 30)), (1.1, Z0)])
    c.rot(p("Body"), [(0, (-3, 0, 0)), (0.45, (-10, 0, 0)), (1.1, Z0)])
    c.pos(p(""), [(0, Z0), (0.3, (0, 0.25, 0)), (0.5, Z0), (1.1, Z0)])
    return c


def cheer(p, weapon_rest=None):
    """"Yes!": two hops with both arms up."""
    c = Clip(1.2)
    c.pos(p(""), [(0, Z0), (0.2, (0, 0.4, 0)), (0.4, Z0), (0.6, (0, 0.4, 0)), (0.8, Z0), (1.2, Z0)])
    up_l, up_r = (-170, 0, -28), (-170, 0, 28)
    c.rot(p("Body/ArmL"), [(0, Z0), (0.15, up_l), (0.4, (-140, 0, -40)), (0.6, up_l), (0.9, (-140, 0, -40)), (1.2, Z0)])
    c.rot(p("Body/ArmR"), [(0, Z0), (0.15, up_r), (0.4, (-140, 0, 40)), (0.6, up_r), (0.9, (-140, 0, 40)), (1.2, Z0)])
    c.rot(p("LegL"), [(0, Z0), (0.2, (-25, 0, 0)), (0.4, Z0), (0.6, (-25, 0, 0)), (0.8, Z0), (1.2, Z0)])
    c.rot(p("LegR"), [(0, Z0), (0.2, (-10, 0, 0)), (0.4, Z0), (0.6, (-10, 0, 0)), (0.8, Z0), (1.2, Z0)])
    c.rot(p("Body/Head"), [(0, Z0), (0.2, (-15, 0, 0)), (0.9, (-10, 0, 0)), (1.2, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (0.15, -170), (0.9, -140), (1.2, None)])
    return c


def refuse(p):
    """"No": a head shake and a shrug."""
    c = Clip(1.0)
    c.rot(p("Body/Head"), [(0, Z0), (0.15, (0, 30, 0)), (0.35, (0, -30, 0)), (0.55, (0, 25, 0)), (0.75, (0, -15, 0)),
                           (1.0, Z0)])
    c.rot(p("Body/ArmL"), [(0, Z0), (0.3, (-25, 0, -30)), (0.7, (-25, 0, -30)), (1.0, Z0)])
    c.rot(p("Body/ArmR"), [(0, Z0), (0.3, (-25, 0, 30)), (0.7, (-25, 0, 30)), (1.0, Z0)])
    c.rot(p("Body"), [(0, Z0), (0.3, (-5, 0, 0)), (1.0, Z0)])
    return c


def fall(p, kind, length, lift, side_lift=None):
    """Three deaths without a push, each ending on the ground: 0 backwards, 1 face down, 2 spinning
    onto the left side. `lift` raises the lying figure so its body rests on the ground, not in it."""
    c = Clip(length)
    s = length / 1.0
    t = lambda x: x * s  # noqa: E731 (times below are for a 1 s fall)
    if kind == 0:
        c.rot(p(""), [(0, Z0), (t(0.15), (-18, 0, 0)), (t(0.55), (-92, 0, 0)), (t(0.66), (-82, 0, 0)), (t(0.78), (-90, 0, 0)),
                      (length, (-90, 0, 0))])
        c.pos(p(""), [(0, Z0), (t(0.55), (0, lift, -0.1)), (t(0.66), (0, lift + 0.08, -0.12)), (t(0.78), (0, lift, -0.15)),
                      (length, (0, lift, -0.15))])
        c.rot(p("Body/ArmL"), [(0, Z0), (t(0.3), (-60, 0, -30)), (t(0.6), (-20, 0, -75)), (length, (-10, 0, -80))])
        c.rot(p("Body/ArmR"), [(0, Z0), (t(0.3), (-60, 0, 30)), (t(0.6), (-20, 0, 75)), (length, (-10, 0, 80))])
        c.rot(p("LegL"), [(0, Z0), (t(0.4), (-35, 0, 0)), (t(0.7), (-10, 0, -8)), (length, (-10, 0, -8))])
        c.rot(p("LegR"), [(0, Z0), (t(0.4), (-10, 0, 0)), (t(0.7), (-5, 0, 8)), (length, (-5, 0, 8))])
        c.rot(p("Body/Head"), [(0, Z0), (t(0.3), (-25, 0, 0)), (t(0.7), (5, 15, 0)), (length, (5, 20, 0))])
    elif kind == 1:
        c.rot(p(""), [(0, Z0), (t(0.2), (-10, 0, 0)), (t(0.6), (92, 0, 0)), (t(0.7), (84, 0, 0)), (t(0.8), (90, 0, 0)),
                      (length, (90, 0, 0))])
        c.pos(p(""), [(0, Z0), (t(0.6), (0, lift, 0.1)), (t(0.7), (0, lift + 0.08, 0.12)), (t(0.8), (0, lift, 0.15)),
                      (length, (0, lift, 0.15))])
        c.rot(p("Body/ArmL"), [(0, Z0), (t(0.3), (-40, 0, -20)), (t(0.6), (-160, 0, -30)), (length, (-165, 0, -35))])
        c.rot(p("Body/ArmR"), [(0, Z0), (t(0.3), (-40, 0, 20)), (t(0.6), (-160, 0, 30)), (length, (-165, 0, 35))])
        c.rot(p("LegL"), [(0, Z0), (t(0.5), (15, 0, 0)), (length, (20, 0, -6))])
        c.rot(p("LegR"), [(0, Z0), (t(0.5), (5, 0, 0)), (length, (8, 0, 6))])
        c.rot(p("Body/Head"), [(0, Z0), (t(0.6), (-20, 0, 0)), (length, (-15, 30, 0))])
    else:
        lift2 = side_lift if side_lift is not None else lift
        c.rot(p(""), [(0, Z0), (t(0.35), (0, 140, 20)), (t(0.65), (0, 220, 92)), (t(0.75), (0, 220, 84)), (t(0.85), (0, 220, 90)),
                      (length, (0, 220, 90))])
        c.pos(p(""), [(0, Z0), (t(0.35), (0, 0.1, 0)), (t(0.65), (0, lift2, 0)), (t(0.75), (0, lift2 + 0.06, 0)),
                      (t(0.85), (0, lift2, 0)), (length, (0, lift2, 0))])
        c.rot(p("Body/ArmL"), [(0, Z0), (t(0.35), (0, 0, -70)), (t(0.65), (-170, 0, -10)), (length, (-175, 0, -10))])
        c.rot(p("Body/ArmR"), [(0, Z0), (t(0.35), (0, 0, 70)), (t(0.65), (-30, 0, 20)), (length, (-40, 0, 15))])
        c.rot(p("LegL"), [(0, Z0), (t(0.5), (-20, 0, 0)), (length, (-25, 0, 0))])
        c.rot(p("LegR"), [(0, Z0), (t(0.5), (10, 0, 0)), (length, (-5, 0, 0))])
        c.rot(p("Body/Head"), [(0, Z0), (t(0.5), (0, -20, 15)), (length, (5, -25, 20))])
    return c
