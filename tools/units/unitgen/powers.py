"""Every hero's powers: an entry power fired when it lands and two or three button powers, each a
template under Powers/<Nick>/ with the tuning that gives it its role, its icon, its effects, and the
hero's casting clip for it.

Field names are the power classes' own (the content loader refuses any other). Power values grow
with the stored power level as base + per-level x (level - 1); entry powers always work at level 1.
A hero's button powers unlock in order: the first at hero level 3, the second at 7, the third only
through a rewarded advert, so the first button is the one every player meets.

Roles, so that all eight powers are in the squad and each hero's kit fits it:
  Rowan  knight     lands with a shockwave; a fury that speeds him up; a war cry that freezes the
                    whole step (the stun that turns a losing fight)
  Wren   archer     lands with a volley; a ricochet bolt through the crowd; a three-wave arrow rain
  Brock  brute      lands with an earthquake; a chain hook that yanks the closest enemy out of the
                    pack to his hammer; a rage
  Vex    rogue      lands with a smoke bomb that dazes the two closest; a shuriken that bounces
                    through every enemy of the step, dazing each; a frenzy
  Ozric  mage       lands with a burst of laser eyes; spirit wolves out of a portal; a meteor shower
  Tarn   guardian   lands with a shield slam that stuns the three closest; a spear hook; a sweep
  Goldie rich       (deployable only once owned) dazzles three at random; tosses coins; hires wolves
"""
from . import casts, creature, icons, power_fx, sounds
from .clips import ENTRY_CAST_EXIT, Clip
from .motions import BUTTONS_AT, DEPLOY_LENGTH, ENTRY_POWER_AT
from .parts import Part
from .power_fx import BURSTS, HELD

FOLDER = "Powers/"
LINE = "Materials/Units/PowerLine"
LASER = "Materials/Units/LaserBeam"
WOLF = "Characters/" + creature.NAME

# The entry's casting clip starts when the drop-in hands over to it (at its exit time, after the
# drop-in's UseEntryPower and ActivateBPowers), not when the power starts: the clip is that much
# shorter, and its marks come that much earlier.
ENTRY_LEAD = DEPLOY_LENGTH * ENTRY_CAST_EXIT + 0.1 - ENTRY_POWER_AT
assert DEPLOY_LENGTH * ENTRY_CAST_EXIT > BUTTONS_AT, "the entry cast must not cut the drop-in before ActivateBPowers"
# Timing values measured from the power's activation (shifted for an entry cast); the others are spans.
FROM_ACTIVATION = ("actionDelay", "delayFirstWaves", "delayToStart", "summonDelay", "endSummoning")


def zone(name, cooldown, tone, force, force_up, radius, radius_up, push=2000.0, lift=500.0, per_distance=False,
         hits=("Fx/HitImpact", "Fx/HitSpark")):
    return dict(kind="ZoneAttack", name=name, cooldown=cooldown, fields={
        "focusHero": True, "dmgPerDistance": per_distance,
        "forceMultiplier": force, "addedForceMultiplierPerLevel": force_up,
        "range": radius, "addedRangePerLevel": radius_up,
        "projectionForce": push, "projectionForceUp": lift,
        # The ring is built for a radius of 1 and scaled to the blow's base radius.
        "fxZone": BURSTS + "Shockwave" + tone, "zoneScale": radius, "fxHits": list(hits)})


def stun(name, cooldown, duration, duration_up, targets, random=False):
    return dict(kind="Stun", name=name, cooldown=cooldown, fields={
        "duration": duration, "addedDurationPerLevel": duration_up, "fxStun": HELD + "StunStars",
        "nbOfTargets": targets, "randomTargets": random})


def bounce(name, cooldown, tone, missile, hits, damage, damage_up, leg, ignore_touched=False, stun_for=0.0,
           spin=0.0, shake=False, throw_at=0.45):
    fields = {
        "actionDelay": throw_at, "bouncingObject": "Projectiles/" + missile, "nbOfTargets": hits,
        "ignoreTouchedTargets": ignore_touched, "damagesMultiplier": damage, "addedDamagesMultiplierPerLevel": damage_up,
        "randomTargets": False, "camShake": shake, "fxHit": BURSTS + "Cast" + tone, "stunDuration": stun_for,
        "slowness": leg, "lookAtTarget": spin == 0.0, "rotate": spin != 0.0, "rotationSpeed": spin}
    if stun_for > 0:
        fields["fxStun"] = HELD + "StunStars"
    return dict(kind="BouncingShoot", name=name, cooldown=cooldown, fields=fields)


def volley(name, cooldown, tone, projectile, waves, first, between, targets, damage, damage_up, arc, flight,
           start=(0, 1.4, 0), random=False):
    return dict(kind="MultiProjectiles", name=name, cooldown=cooldown, fields={
        "waves": waves, "delayBetweenWaves": between, "delayFirstWaves": first,
        "projectileTemplate": "Projectiles/" + projectile, "slownessMin": flight[0], "slownessMax": flight[1],
        "dmgMultiplier": damage, "addedDmgMultiplierPerLevel": damage_up, "nbOfTargets": targets,
        "randomTargets": random, "forceJumpMin": arc[0], "forceJumpMax": arc[1], "fxHit": BURSTS + "Cast" + tone,
        "posFromOwner": list(start)})


def fury(name, cooldown, tone, start, duration, speed, force, force_up, anim, attack_delay):
    return dict(kind="Fury", name=name, cooldown=cooldown, fields={
        "delayToStart": start, "duration": duration, "fxBoost": HELD + "FuryAura" + tone,
        "fxEyesBoost": HELD + "FuryEyes" + tone, "speedMultiplier": speed, "forceMultiplier": force,
        "addedForceMultiplierPerLevel": force_up, "animatorSpeedMultiplier": anim,
        "attackDelayMultiplier": attack_delay})


def grab(name, cooldown, tone, line, start=0.55, travel=0.35, held=1.5, held_up=0.5, pull=0.8, pause=0.15, arc=2.2):
    return dict(kind="Grab", name=name, cooldown=cooldown, tone=tone, line=line, fields={
        "delayToStart": start, "travelDuration": travel, "stunDuration": held, "addedStunDurationPerLevel": held_up,
        "grabSlowness": pull, "grabDelayAfterCatch": pause, "forceUp": arc,
        "catchLink": HELD + "Shackles" + tone, "catchLinkScale": 1.0,
        "lineRenderer": "./Line", "secondLinePos": "./Hook"})


def summon(name, cooldown, tone, count, lifetime, first=0.8, end=1.4, spacing=0.35, spread=1.2):
    return dict(kind="Summoning", name=name, cooldown=cooldown, fields={
        "duration": lifetime, "summonDelay": first, "endSummoning": end, "nbSummons": count,
        "summonTemplate": WOLF, "range": spread, "tweening": True, "delayPerSummon": spacing,
        "fxSpawn": BURSTS + "SummonPuff" + tone, "fxSize": 1.0, "fxPointer": HELD + "Portal" + tone})


def laser(name, cooldown, duration, damage, damage_up, tick=0.2):
    return dict(kind="LaserEyes", name=name, cooldown=cooldown, fields={
        "dmgMultiplier": damage, "addedDmgMultiplierPerLevel": damage_up, "dmgCD": tick,
        "fxEyes": HELD + "LaserEyes", "fxImpact": "./Impact", "duration": duration, "laserMat": LASER,
        "fxHits": [BURSTS + "LaserSpark"]})


# Per hero: the entry power, then the button powers in button order (index = power identifier).
# Damage is a multiple of the hero's base force; stuns and boosts are seconds and factors.
LOADOUTS = {
    "Rowan": (zone("LandingStrike", 10, "Gold", force=1.2, force_up=0.4, radius=3.0, radius_up=0.5),
              [fury("Valor", 16, "Gold", start=0.55, duration=5.0, speed=1.7, force=1.4, force_up=0.2, anim=1.6,
                    attack_delay=0.65),
               stun("WarCry", 25, duration=2.0, duration_up=0.5, targets=-1)]),
    "Wren": (volley("Volley", 10, "Cyan", "StarShot", waves=1, first=0.5, between=0.3, targets=3, damage=0.8,
                    damage_up=0.25, arc=(1.5, 2.5), flight=(0.45, 0.7)),
             [bounce("Ricochet", 14, "Cyan", "RicochetBolt", hits=3, damage=1.0, damage_up=0.3, leg=0.28,
                     ignore_touched=True),
              volley("ArrowRain", 16, "Cyan", "StarShot", waves=3, first=0.7, between=0.45, targets=4, damage=1.0,
                     damage_up=0.3, arc=(3.0, 4.5), flight=(0.6, 0.95), start=(0, 2.2, 0))]),
    "Brock": (zone("Earthquake", 10, "Orange", force=1.2, force_up=0.4, radius=3.6, radius_up=0.5, push=2600.0,
                   lift=700.0, hits=("Fx/HitImpact", "Fx/Slam")),
              [grab("ChainHook", 12, "Orange", ("#6a4a2a", "#ffb060")),
               fury("Rage", 18, "Orange", start=0.8, duration=7.0, speed=1.8, force=1.8, force_up=0.3, anim=1.7,
                    attack_delay=0.55)]),
    "Vex": (stun("SmokeBomb", 10, duration=1.6, duration_up=0.5, targets=2),
            [bounce("Shuriken", 11, "Pink", "Shuriken", hits=-1, damage=1.6, damage_up=0.5, leg=0.22, stun_for=0.6,
                    spin=720.0, shake=True, throw_at=0.35),
             fury("Frenzy", 15, "Pink", start=0.35, duration=5.0, speed=1.5, force=1.5, force_up=0.25, anim=1.8,
                  attack_delay=0.5)]),
    "Ozric": (laser("ArcaneGaze", 10, duration=2.4, damage=0.25, damage_up=0.1),
              [summon("SpiritWolves", 16, "Violet", count=3, lifetime=6.0),
               volley("MeteorShower", 18, "Violet", "Meteor", waves=3, first=1.0, between=0.5, targets=-1, damage=0.8,
                      damage_up=0.25, arc=(4.0, 6.0), flight=(0.8, 1.2), start=(0, 2.6, 0))]),
    "Tarn": (stun("ShieldSlam", 10, duration=2.0, duration_up=0.5, targets=3),
             [grab("SpearHook", 10, "Yellow", ("#3d7bff", "#fff6b8"), start=0.5, travel=0.4, held=2.0, pull=0.9,
                   arc=2.0),
              zone("Sweep", 14, "Yellow", force=2.5, force_up=0.75, radius=3.5, radius_up=0.5, push=2200.0)]),
    "Goldie": (stun("Dazzle", 10, duration=2.0, duration_up=0.5, targets=3, random=True),
               [volley("CoinToss", 12, "Gold", "Coin", waves=2, first=0.6, between=0.5, targets=3, damage=3.0,
                       damage_up=1.0, arc=(2.5, 3.5), flight=(0.6, 0.9)),
                summon("HiredWolves", 16, "Gold", count=2, lifetime=6.0)]),
}


def template_path(nick, power):
    return FOLDER + nick + "/" + power["name"]


def loadout(nick):
    """(entry power, button powers) of a hero."""
    if nick not in LOADOUTS:
        raise KeyError("no powers for hero " + nick)
    return LOADOUTS[nick]


def hero_fields(nick):
    """The hero template's fields that name its powers."""
    entry, buttons = loadout(nick)
    return {"entryPower": template_path(nick, entry), "powers": [template_path(nick, p) for p in buttons]}


def cast_states(nick):
    """(animator trigger, state name, power) for each power of the hero: "Special<ID>" with the
    entry's identifier -1."""
    entry, buttons = loadout(nick)
    out = [("Special%d" % i, "Cast%d" % i, p) for i, p in enumerate(buttons)]
    out.append(("Special-1", "CastEntry", entry))
    return out


def cast_clips(nick, p, weapon_rest):
    """State name -> casting clip of each of the hero's powers, timed on the power's tuning."""
    clips = {}
    for trigger, state_name, power in cast_states(nick):
        timing = dict(power["fields"])
        if state_name == "CastEntry":
            for key in FROM_ACTIVATION:
                if key in timing:
                    timing[key] = max(0.1, timing[key] - ENTRY_LEAD)
            timing["lead"] = ENTRY_LEAD
        clips[state_name] = casts.cast_clip(p, weapon_rest, power["kind"], timing)
    return clips


# --------------------------------------------------------------------------------------------
# Templates


def grab_parts(out, m, power):
    """The grab's line (shown while the hook flies and pulls) and its hook, which ride with the hero
    only until the power's first frame and then stay in the map. The hook shows from the power's
    start until the pull has landed, then shrinks away: it keeps following the unit it caught."""
    f = power["fields"]
    start, end = power["line"]
    line = Part("Line", active=False, comps=[{
        "type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]], "useWorldSpace": True,
        "startWidth": 0.09, "endWidth": 0.06, "startColor": start, "endColor": end, "material": m("PowerLine")}])
    hook = Part("Hook", pos=(0.35, 1.1, 0.55))
    hook.add(power_fx.hook(m, power["tone"]))
    shown = f["delayToStart"] + f["travelDuration"] + f["grabDelayAfterCatch"] + f["grabSlowness"]
    clip = Clip(shown + 0.2).scale("Hook", [(0, (1, 1, 1)), (shown, (1, 1, 1)), (shown + 0.2, (0.01, 0.01, 0.01))])
    power_fx.animated(out, hook, "Hook" + power["tone"], clip)
    return [line, hook]


def build_template(out, m, nick, power):
    comp = {"type": power["kind"], "sPower": icons.path(power["kind"]), "cooldown": float(power["cooldown"])}
    comp.update(sounds.power_fields(power))
    comp.update(power["fields"])
    root = Part(power["name"], comps=[comp])
    if power["kind"] == "Grab":
        for part in grab_parts(out, m, power):
            root.add(part)
    elif power["kind"] == "LaserEyes":
        m("LaserBeam")  # written with the unit materials
        root.add(power_fx.laser_impact(m))
    return out.json(template_path(nick, power), root.node())


def _references(value):
    if isinstance(value, str) and "/" in value and not value.startswith("./") and not value.startswith("#"):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from _references(v)


def build_all(out, m):
    """Writes the effects, the creature, the icons and every hero's power templates; fails on a
    template naming a resource this run does not make."""
    power_fx.build_all(out, m)
    creature.build(out, m)
    icons.build_all(out)
    for nick in sorted(LOADOUTS):
        entry, buttons = loadout(nick)
        if not 2 <= len(buttons) <= 3:
            raise ValueError("%s needs two or three button powers" % nick)
        for power in [entry] + buttons:
            build_template(out, m, nick, power)
            for ref in _references(list(power["fields"].values())):
                if ref + ".json" not in out.written and not ref.startswith("Materials/"):
                    raise ValueError("%s's %s names %s, which is not generated" % (nick, power["name"], ref))
