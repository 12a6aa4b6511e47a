"""Casting motions of the humanoid rig, one per kind of power (see motions.py for the angle
conventions). Each is timed on its power's own tuning, so the gesture peaks when the power acts: the
throw lets go when the missile leaves, the hook arm shoots out when the hook flies and pulls back
while the caught unit is yanked, the roar ends when the fury starts, the stare lasts as long as the
beams. They are broad, whole-body moves, so they read from the phone camera 8-14 m away.

`timing` is a dict of the power's values (seconds) that the motion needs; `weapon_rest` turns the
prop in the right hand upright while the arm is raised (None: no prop).
"""
from .clips import Clip
from .motions import weapon_track

Z0 = (0, 0, 0)


def slam(p, weapon_rest, timing):
    """Zone blow: a hop with everything raised overhead, then a blow into the ground (dust, shake)."""
    c = Clip(1.0)
    hit = 0.46
    c.pos(p(""), [(0, Z0), (0.12, (0, -0.08, 0)), (0.3, (0, 0.35, 0)), (hit, (0, -0.1, 0.1)), (0.7, (0, -0.05, 0.05)),
                  (1.0, Z0)])
    for arm, side in (("ArmL", -1), ("ArmR", 1)):
        c.rot(p("Body/" + arm), [(0, Z0), (0.3, (-170, 0, side * 12)), (hit, (-40, 0, side * 8)),
                                 (0.7, (-45, 0, side * 8)), (1.0, Z0)])
    c.rot(p("Body"), [(0, Z0), (0.12, (10, 0, 0)), (0.3, (-14, 0, 0)), (hit, (32, 0, 0)), (0.7, (24, 0, 0)), (1.0, Z0)])
    c.rot(p("LegL"), [(0, Z0), (0.3, (-20, 0, -6)), (hit, (-35, 0, -10)), (0.7, (-25, 0, -8)), (1.0, Z0)])
    c.rot(p("LegR"), [(0, Z0), (0.3, (-10, 0, 6)), (hit, (20, 0, 10)), (0.7, (12, 0, 8)), (1.0, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (0.3, -170), (hit, None), (1.0, None)])
    c.event(hit, "UseParticleOnGround", 0).event(hit, "CamShakeLight")
    return c


def shout(p, weapon_rest, timing):
    """Stun: a war cry, leaning back with the arms flung wide, then a stamp and a pointing arm."""
    c = Clip(1.0)
    c.rot(p("Body"), [(0, Z0), (0.25, (-16, 0, 0)), (0.5, (-18, 0, 0)), (0.62, (14, 0, 0)), (0.8, (10, 0, 0)), (1.0, Z0)])
    c.rot(p("Body/Head"), [(0, Z0), (0.25, (-25, 0, 0)), (0.5, (-28, 0, 0)), (0.62, (8, 0, 0)), (1.0, Z0)])
    c.rot(p("Body/ArmL"), [(0, Z0), (0.25, (-60, 0, -85)), (0.5, (-65, 0, -90)), (0.62, (-10, 0, -30)), (1.0, Z0)])
    c.rot(p("Body/ArmR"), [(0, Z0), (0.25, (-60, 0, 85)), (0.5, (-65, 0, 90)), (0.62, (-95, 0, 5)), (0.85, (-90, 0, 5)),
                           (1.0, Z0)])
    c.rot(p("LegR"), [(0, Z0), (0.45, (-35, 0, 0)), (0.6, (5, 0, 0)), (1.0, Z0)])
    c.pos(p(""), [(0, Z0), (0.45, (0, 0.1, 0)), (0.6, (0, -0.04, 0.08)), (1.0, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (0.5, None), (0.62, -95), (0.85, -90), (1.0, None)])
    c.event(0.6, "UseParticleOnGround", 0).event(0.6, "CamShakeLight")
    return c


def throw(p, weapon_rest, timing):
    """Bouncing missile: the throwing arm swings far back with a twist, then whips forward as the
    missile leaves (`actionDelay`)."""
    release = timing["actionDelay"]
    length = max(0.9, release + 0.45)
    c = Clip(length)
    wind = release * 0.6
    c.rot(p("Body/ArmR"), [(0, Z0), (wind, (50, 0, 35)), (release - 0.06, (-60, 0, 20)), (release, (-110, 0, 0)),
                           (release + 0.2, (-80, 0, -20)), (length, Z0)])
    c.rot(p("Body/ArmL"), [(0, Z0), (wind, (-70, 0, -20)), (release, (10, 0, -25)), (length, Z0)])
    c.rot(p("Body"), [(0, Z0), (wind, (-6, 40, 0)), (release, (14, -30, 0)), (release + 0.2, (10, -20, 0)), (length, Z0)])
    c.rot(p("LegL"), [(0, Z0), (release, (-30, 0, 0)), (length, Z0)])
    c.rot(p("LegR"), [(0, Z0), (release, (15, 0, 0)), (length, Z0)])
    c.pos(p(""), [(0, Z0), (wind, (0, 0, -0.1)), (release, (0, -0.03, 0.16)), (length, Z0)])
    return c


def volley(p, weapon_rest, timing):
    """Waves of projectiles: both arms rise to the sky, then pump forward once for every wave."""
    first, waves, between = timing["delayFirstWaves"], timing["waves"], timing["delayBetweenWaves"]
    last = first + between * (waves - 1)
    length = last + 0.55
    raise_at = min(0.35, first * 0.6)
    keys_l, keys_r, body, weapon = [(0, Z0), (raise_at, (-165, 0, -25))], [(0, Z0), (raise_at, (-165, 0, 25))], \
        [(0, Z0), (raise_at, (-14, 0, 0))], [(0, None), (raise_at, -165)]
    for k in range(waves):
        t = first + between * k
        if t - 0.12 > keys_l[-1][0] + 0.02:
            keys_l.append((t - 0.12, (-170, 0, -25)))
            keys_r.append((t - 0.12, (-170, 0, 25)))
            body.append((t - 0.12, (-14, 0, 0)))
            weapon.append((t - 0.12, -170))
        keys_l.append((t, (-115, 0, -12)))
        keys_r.append((t, (-115, 0, 12)))
        body.append((t, (10, 0, 0)))
        weapon.append((t, -115))
    keys_l += [(last + 0.2, (-110, 0, -12)), (length, Z0)]
    keys_r += [(last + 0.2, (-110, 0, 12)), (length, Z0)]
    body += [(last + 0.2, (8, 0, 0)), (length, Z0)]
    weapon += [(last + 0.2, -110), (length, None)]
    c = Clip(length)
    c.rot(p("Body/ArmL"), keys_l).rot(p("Body/ArmR"), keys_r).rot(p("Body"), body)
    c.rot(p("Body/Head"), [(0, Z0), (raise_at, (-20, 0, 0)), (first, (-5, 0, 0)), (length, Z0)])
    c.pos(p(""), [(0, Z0), (raise_at, (0, 0.1, 0)), (first, Z0), (length, Z0)])
    weapon_track(c, p, weapon_rest, weapon)
    return c


def roar(p, weapon_rest, timing):
    """Fury: a crouch, then an explosion upwards with the chest thrown out and both fists high; the
    boost starts as the roar peaks (`delayToStart`) and the hero runs off straight out of it (the
    clip ends as the cross-fade into the walk would, so the pose does not slide along)."""
    start = max(0.35, timing["delayToStart"])
    length = start + 0.15
    crouch = start * 0.5
    c = Clip(length)
    c.pos(p(""), [(0, Z0), (crouch, (0, -0.14, 0)), (start, (0, 0.22, 0)), (length, Z0)])
    c.rot(p("Body"), [(0, Z0), (crouch, (24, 0, 0)), (start, (-20, 0, 0)), (length, (-8, 0, 0))])
    c.rot(p("Body/Head"), [(0, Z0), (crouch, (15, 0, 0)), (start, (-30, 0, 0)), (length, Z0)])
    c.rot(p("Body/ArmL"), [(0, Z0), (crouch, (30, 0, -25)), (start, (-150, 0, -55)), (length, (-60, 0, -25))])
    c.rot(p("Body/ArmR"), [(0, Z0), (crouch, (30, 0, 25)), (start, (-150, 0, 55)), (length, (-60, 0, 25))])
    c.rot(p("LegL"), [(0, Z0), (crouch, (-25, 0, -12)), (start, (0, 0, -14)), (length, Z0)])
    c.rot(p("LegR"), [(0, Z0), (crouch, (-25, 0, 12)), (start, (0, 0, 14)), (length, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (crouch, None), (start, -150), (length, None)])
    c.event(start, "CamShakeLight")
    return c


def hook_throw(p, weapon_rest, timing):
    """Grab: the arm winds back, shoots out when the hook flies (`delayToStart`), stays out while it
    travels, then hauls back with the whole body while the caught unit is yanked in."""
    throw_at, travel = timing["delayToStart"], timing["travelDuration"]
    catch = throw_at + travel
    pull = catch + timing["grabDelayAfterCatch"]
    landed = pull + timing["grabSlowness"]
    length = landed + 0.1
    wind = throw_at * 0.6
    c = Clip(length)
    c.rot(p("Body/ArmR"), [(0, Z0), (wind, (55, 0, 30)), (throw_at, (-100, 0, 0)), (catch, (-95, 0, 0)),
                           (pull + 0.15, (-70, 0, 10)), (landed - 0.2, (30, 0, 25)), (length, Z0)])
    c.rot(p("Body/ArmL"), [(0, Z0), (wind, (-50, 0, -20)), (throw_at, (-10, 0, -20)), (catch, (-60, 0, -10)),
                           (landed - 0.2, (20, 0, -25)), (length, Z0)])
    c.rot(p("Body"), [(0, Z0), (wind, (-4, 35, 0)), (throw_at, (16, -20, 0)), (catch, (12, -10, 0)),
                      (pull + 0.2, (-18, 10, 0)), (landed - 0.2, (-14, 0, 0)), (length, Z0)])
    c.rot(p("LegL"), [(0, Z0), (throw_at, (-30, 0, 0)), (catch, (-25, 0, 0)), (pull + 0.2, (10, 0, 0)), (length, Z0)])
    c.rot(p("LegR"), [(0, Z0), (throw_at, (15, 0, 0)), (pull + 0.2, (-20, 0, 0)), (length, Z0)])
    c.pos(p(""), [(0, Z0), (wind, (0, 0, -0.1)), (throw_at, (0, -0.04, 0.18)), (pull + 0.25, (0, -0.06, -0.15)),
                  (length, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (wind, None), (throw_at, -100), (catch, -95), (pull + 0.15, None),
                                     (length, None)])
    return c


def conjure(p, weapon_rest, timing):
    """Summoning: arms raised and circling over the head while the portal opens, then flung down
    towards it as the first creature comes (`summonDelay`); released at `endSummoning`."""
    first, end = timing["summonDelay"], timing["endSummoning"]
    length = max(end, first + 0.4)
    c = Clip(length)
    t1 = min(0.3, first * 0.4)
    c.rot(p("Body/ArmL"), [(0, Z0), (t1, (-160, 0, -30)), ((t1 + first) / 2, (-165, 0, 10)), (first, (-70, 0, -35)),
                           (length - 0.15, (-60, 0, -30)), (length, Z0)])
    c.rot(p("Body/ArmR"), [(0, Z0), (t1, (-160, 0, 30)), ((t1 + first) / 2, (-165, 0, -10)), (first, (-70, 0, 35)),
                           (length - 0.15, (-60, 0, 30)), (length, Z0)])
    c.rot(p("Body"), [(0, Z0), (t1, (-12, 0, 0)), ((t1 + first) / 2, (-14, 0, 6)), (first, (18, 0, 0)),
                      (length - 0.15, (12, 0, 0)), (length, Z0)])
    c.rot(p("Body/Head"), [(0, Z0), (t1, (-20, 0, 0)), (first, (12, 0, 0)), (length, Z0)])
    c.pos(p(""), [(0, Z0), (t1, (0, 0.12, 0)), ((t1 + first) / 2, (0, 0.18, 0)), (first, (0, -0.05, 0.05)), (length, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (t1, -160), ((t1 + first) / 2, -165), (first, -70),
                                     (length - 0.15, -60), (length, None)])
    return c


def stare(p, weapon_rest, timing):
    """Laser eyes: hands to the temples, the head pushed forward, trembling with the effort for as
    long as the beams burn (`duration`, less `lead` when the clip starts late)."""
    length = max(1.0, timing["duration"] - timing.get("lead", 0.0))
    c = Clip(length)
    hold_from, hold_to = 0.35, max(0.45, length - 0.3)
    shake = []
    t, k = hold_from, 0
    while t < hold_to:
        shake.append((t, (14 + (2 if k % 2 else -2), 0, 0)))
        t += 0.12
        k += 1
    c.rot(p("Body"), [(0, Z0)] + (shake or [(hold_from, (14, 0, 0))]) + [(length, Z0)])
    c.rot(p("Body/Head"), [(0, Z0), (hold_from, (10, 0, 0)), (hold_to, (10, 0, 0)), (length, Z0)])
    c.rot(p("Body/ArmL"), [(0, Z0), (hold_from, (-150, 0, 35)), (hold_to, (-150, 0, 35)), (length, Z0)])
    c.rot(p("Body/ArmR"), [(0, Z0), (hold_from, (-150, 0, -35)), (hold_to, (-150, 0, -35)), (length, Z0)])
    c.rot(p("LegL"), [(0, Z0), (hold_from, (-18, 0, -6)), (hold_to, (-18, 0, -6)), (length, Z0)])
    c.rot(p("LegR"), [(0, Z0), (hold_from, (12, 0, 6)), (hold_to, (12, 0, 6)), (length, Z0)])
    c.pos(p(""), [(0, Z0), (hold_from, (0, -0.06, 0)), (hold_to, (0, -0.06, 0)), (length, Z0)])
    weapon_track(c, p, weapon_rest, [(0, None), (hold_from, -150), (hold_to, -150), (length, None)])
    return c


# Power class -> its casting motion.
MOTIONS = {
    "ZoneAttack": slam,
    "Stun": shout,
    "BouncingShoot": throw,
    "MultiProjectiles": volley,
    "Fury": roar,
    "Grab": hook_throw,
    "Summoning": conjure,
    "LaserEyes": stare,
}


def cast_clip(p, weapon_rest, kind, timing):
    return MOTIONS[kind](p, weapon_rest, timing)
