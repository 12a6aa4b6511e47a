"""The bosses: dark versions of two heroes, fighting on the enemy side (DarkHero templates under Bosses/).

Each is its hero's rig and moves in a palette sunk into night violet, with red glowing eyes, grown a
size larger, and carries one aura per power stage: below each threshold of its hit points it fires
its next power at the player's heroes and its aura changes (violet, then crimson, then a white-hot
magenta). Its stored progress is its own (its nickname), so it levels up from the kills around it
like a hero. Powers are written by the same builders as the heroes' (powers.py), under
Powers/<Boss>/, with casting clips timed on them; the boss fires power i with the trigger
"Special<i>".

  DarkBrock  the mid-game boss: a chain that drags the nearest hero to its hammer at 60 %, a rage at
             30 %
  DarkOzric  the last boss: laser eyes at 70 %, a meteor shower on every hero at 45 %, a hex that
             freezes three heroes at 20 %
"""
from . import casts, heroes, powers, sounds
from .clips import hero_controller
from .parts import LAYER_LIVING_UNITS, Part, RestPose
from .power_fx import TONES, alpha, looping
from .units import unit_path, write_clips

P = unit_path
FOLDER = "Bosses/"

# Aura per power stage: (main, light) colours; stage i shows after the boss's i-th power.
AURAS = [("#8a3cff", "#e2c8ff"), ("#ff1f3d", "#ffc0c8"), ("#ff3fd8", "#fff0ff")]

BOSSES = [
    dict(nick="DarkBrock", base="Brock", scale=1.3, colour="#3a1030", hp=110.0, hp_up=10.0, force=4.5, force_up=0.7,
         range=2.6, attack_cd=2.2, speed=2.4, anim=0.8, push=320.0, lift=450.0, money=(240, 320), exp_value=30,
         thresholds=[0.6, 0.3],
         powers=[powers.grab("DarkChain", 12, "Red", ("#2a0614", "#ff3a5a"), start=0.6, held=1.8, pull=0.9),
                 powers.fury("DarkRage", 18, "Red", start=0.8, duration=9.0, speed=1.6, force=1.7, force_up=0.2,
                             anim=1.6, attack_delay=0.6)]),
    dict(nick="DarkOzric", base="Ozric", scale=1.3, colour="#24103a", hp=170.0, hp_up=14.0, force=4.0, force_up=0.7,
         range=7.0, attack_cd=2.4, speed=2.6, anim=0.85, push=120.0, lift=450.0, money=(400, 520), exp_value=45,
         thresholds=[0.7, 0.45, 0.2],
         powers=[powers.laser("DarkGaze", 10, duration=2.6, damage=0.35, damage_up=0.1),
                 powers.volley("DarkMeteors", 18, "Violet", "Meteor", waves=3, first=1.0, between=0.55, targets=-1,
                               damage=0.7, damage_up=0.2, arc=(4.0, 6.0), flight=(0.8, 1.2), start=(0, 2.8, 0)),
                 powers.stun("DarkHex", 20, duration=2.0, duration_up=0.3, targets=3)]),
]


def base_kind(nick):
    for kind in heroes.ROSTER:
        if kind["nick"] == nick:
            return kind
    raise KeyError("no hero " + nick)


def stats(boss):
    """The boss's stats in the shape heroes.unit_stats reads: its hero's, with the boss's own."""
    kind = dict(base_kind(boss["base"]))
    for key in ("nick", "colour", "hp", "hp_up", "force", "force_up", "range", "attack_cd", "speed", "anim", "push",
                "lift"):
        kind[key] = boss[key]
    kind["wish"] = 0
    kind["exp"] = (20, 25)
    return kind


def aura(m, i):
    """Stage i's aura: embers rising round the boss, thicker and hotter at each stage; off until its
    power fires (the boss plays it then)."""
    main, light = AURAS[i]
    # Born round the boss's waist, slow outward and rising, so the embers climb past its head above the
    # crowd (born at its feet and thrown out along the ground they were lost among the legs of the
    # fight); big and thick enough to be seen from the camera behind the avatar.
    rate = 40 + 16 * i
    system = looping(m, rate, (0.8, 1.2), (0.2, 0.5), (0.26, 0.42 + 0.05 * i), alpha(main, 0xe0),
                     alpha(light, 0xc0), alpha(main, 0), shape="circle", radius=0.6, gravity=-0.3, grow=(1.0, 0.3),
                     world_space=False, offset=(0, 0.8, 0), most=160)
    system["playOnAwake"] = False
    return Part("Aura%d" % i, pos=(0, 0.2, 0), comps=[system])


def template_path(boss, power):
    return powers.FOLDER + boss["nick"] + "/" + power["name"]


def cast_clips(boss, weapon_rest):
    """State "Cast<i>" -> the casting clip of power i, timed on the power's own values."""
    return {"Cast%d" % i: casts.cast_clip(P, weapon_rest, power["kind"], dict(power["fields"]))
            for i, power in enumerate(boss["powers"])}


def build_boss(out, m, boss):
    kind = stats(boss)
    nick = boss["nick"]
    if not len(boss["thresholds"]) <= len(boss["powers"]) <= 3:
        raise ValueError(nick + " needs a power per threshold, three at most")
    rig, attacks = kind["build"](m.dark)
    tw = rig.d["torso"][0]
    root = Part(nick, layer=LAYER_LIVING_UNITS, scale=(boss["scale"],) * 3)
    root.add(rig.model)
    for i in range(len(boss["thresholds"])):
        root.add(aura(m, i))
    rest = RestPose(root)
    clips = heroes.unit_clips(rig, kind, attacks, cast_clips(boss, heroes.weapon_rest(rig)))
    folder = "Animations/Bosses/" + nick
    paths = write_clips(out, folder, rest, clips)
    casts = [("Special%d" % i, "Cast%d" % i) for i in range(len(boss["powers"]))]
    controller = out.json(folder + "/Controller", hero_controller(paths, casts))
    for power in boss["powers"]:
        powers.build_template(out, m, nick, power)
    unit = {"type": "DarkHero", "nickName": nick, "isEnemy": True}
    unit.update(heroes.unit_stats(kind))
    unit["powers"] = [template_path(boss, p) for p in boss["powers"]]
    unit.update(sounds.hero_fields(boss["base"]))
    unit.update(heroes.projectile_fields(kind))
    unit.update({
        "activatePowerBelowHPRatio": list(boss["thresholds"]),
        "auraVFX": ["./Aura%d" % i for i in range(len(boss["thresholds"]))],
        "moneyValueMin": boss["money"][0],
        "moneyValueMax": boss["money"][1],
        "expValue": boss["exp_value"],
        "sfxRoar": "FuryRoar",
        "sfxMoney": "Coin",
    })
    comps = heroes.unit_components(unit, kind, controller, tw)
    comps.insert(2, {"type": "NavMeshObstacle", "radius": 0.5, "height": 1.8, "center": [0, 0.9, 0]})
    root.comps = comps
    out.json(FOLDER + nick, root.node())
    return rig


def build_all(out, m):
    return {boss["nick"]: build_boss(out, m, boss) for boss in BOSSES}


assert len(AURAS) >= max(len(b["thresholds"]) for b in BOSSES)
assert all(p.get("tone", "Red") in TONES for b in BOSSES for p in b["powers"])
