"""Effects of the powers: what tells each power apart at a glance, by shape and colour.

Two kinds, in two folders:
  Fx/Powers/<Name>   bursts, like every effect of Fx/: gone within 2 s (the game removes them then)
  Fx/Held/<Name>     effects a power holds for as long as it lasts (a stun's stars, a fury's aura, a
                     portal, shackles, eye glows): they loop, and the power that made the copy removes
                     it (the stun when it ends, the fury after its boost, the summoning after its last
                     creature, the grab after its stun, the laser eyes at their end)
and the missiles and projectiles the powers throw, under Projectiles/.

Effects that sit on an enemy (stars, shackles, missiles in flight) are drawn with sprites and
particles only: an enemy tints every mesh under it (a white blink on a hit, grey on its death), and
an effect must keep its own colours. Moving parts (a spinning orbit, a growing ring) are played by
an Animator on the effect with a one-state controller under Animations/Fx/<Name>/.
"""
import math

from . import fx
from .clips import Clip, state
from .parts import Part, RestPose, cone, cylinder, look, rbox, sphere
from .units import write_clips

BURSTS = "Fx/Powers/"
HELD = "Fx/Held/"

GLOW = "Fx/Textures/Glow"
STAR = "Fx/Textures/Star"

# Tones: (main, light, deep) in saturated colours; every effect of a hero's power wears its tone.
TONES = {
    "Gold": ("#ffc21a", "#fff1a0", "#e07800"),
    "Orange": ("#ff6a1a", "#ffd07a", "#c8300a"),
    "Yellow": ("#ffd21f", "#fff6b8", "#3d7bff"),
    "Cyan": ("#22d3f5", "#c8f8ff", "#1f6fe0"),
    "Pink": ("#ff3f98", "#ffc2e0", "#a3207a"),
    "Violet": ("#8a5cff", "#e0d4ff", "#4a22d8"),
    "Red": ("#ff2a2a", "#ffd0c0", "#b00018"),
}


def alpha(colour, a):
    """`colour` (#RRGGBB) with alpha byte `a`."""
    return colour[:7] + "%02x" % a


def sprite(size, colour, facing="camera", shape="disc", texture=None, ring_width=None):
    """A flat quad: facing the camera (glows, stars) or lying in its object's XZ plane (rings)."""
    s = {"type": "SpriteRenderer", "size": [size, size], "color": colour, "facing": facing, "shape": shape}
    if texture:
        s["texture"] = texture
    if ring_width is not None:
        s["ringWidth"] = ring_width
    return s


def ground_ring(size, colour, width):
    return sprite(size, colour, facing="up", shape="ring", ring_width=width)


def ground_disc(size, colour):
    return sprite(size, colour, facing="up", shape="disc")


def glow(size, colour):
    return sprite(size, colour, texture=GLOW)


def star(size, colour):
    return sprite(size, colour, texture=STAR)


def looping(m, rate, life, speed, size, colour, colour_alt, end, shape="cone", radius=0.1, gravity=0.0, drag=0.0,
            grow=(1.0, 0.2), look="soft", cone_angle=25.0, world_space=True, offset=(0, 0, 0), most=64):
    """A steady emitter that runs for as long as its effect lives."""
    ps = fx.burst(m, 0, life, speed, size, colour, colour_alt, end, shape=shape, radius=radius, gravity=gravity,
                  drag=drag, grow=grow, look=look, cone_angle=cone_angle, offset=offset, duration=1.0)
    ps.update({"looping": True, "emissionRate": rate, "bursts": [], "maxParticles": most, "worldSpace": world_space})
    return ps


def animated(out, root, name, clip):
    """Puts an Animator on `root` that plays `clip` (looping or once) from the effect's start."""
    paths = write_clips(out, "Animations/Fx/" + name, RestPose(root), {"Play": clip})
    controller = out.json("Animations/Fx/%s/Controller" % name,
                          {"parameters": [], "defaultState": "Play", "states": [state("Play", paths["Play"])],
                           "transitions": []})
    root.comps.append({"type": "Animator", "controller": controller})


def spin(period, axis=1, turns=1):
    """Linear keys of `turns` whole turns about one local axis over `period` seconds (loops seamlessly)."""
    keys = []
    for i in range(5):
        angle = [0.0, 0.0, 0.0]
        angle[axis] = 360.0 * turns * i / 4
        keys.append((period * i / 4, tuple(angle)))
    return keys


def pulse(period, low, high):
    """Keys of a uniform scale going low -> high -> low over one loop."""
    return [(0, (low,) * 3), (period / 2, (high,) * 3), (period, (low,) * 3)]


# --------------------------------------------------------------------------------------------
# Bursts


def shockwave(out, m, tone):
    """The zone blow: two rings racing out along the ground to the blow's radius, dust and rocks
    thrown outwards, a flash. Built for a radius of 1: the power scales the copy to its range (the
    particles scale with it), so the outer ring ends where the blow stops hitting. The rings sink into
    the ground once they have spread, instead of popping away."""
    main, light, deep = TONES[tone]
    name = "Shockwave" + tone
    root = Part(name)
    root.add(Part("Wave", pos=(0, 0.03, 0), comps=[ground_ring(2.0, alpha(main, 0xf0), 0.2)]))
    root.add(Part("Echo", pos=(0, 0.028, 0), comps=[ground_ring(2.0, alpha(light, 0xd0), 0.12)]))
    root.add(Part("Floor", pos=(0, 0.025, 0), comps=[ground_disc(2.0, alpha(main, 0x60))]))
    root.add(Part("Dust", comps=[fx.burst(m, 26, (0.35, 0.55), (2.6, 3.2), (0.12, 0.2), "#f2e6cce0", "#dccaa8e0",
                                          "#dccaa800", shape="circle", radius=0.15, drag=3.0, grow=(0.7, 1.6))]))
    root.add(Part("Rocks", comps=[fx.burst(m, 10, (0.45, 0.7), (1.3, 2.0), (0.035, 0.06), "#8a7a66", "#b3a48e",
                                           "#8a7a6600", shape="cone", radius=0.3, cone_angle=45, gravity=2.4)]))
    root.add(Part("Sparks", comps=[fx.sparks(m, 16, light, main, speed=(2.5, 3.4), size=(0.03, 0.06), shape="circle",
                                            radius=0.2, gravity=0.2)]))
    root.add(Part("Flash", comps=[fx.flash(m, 0.7, alpha(light, 0xc0), 0.16)]))
    clip = (Clip(0.9)
            .scale("Wave", [(0, (0.08, 1, 0.08)), (0.24, (1.0, 1, 1.0)), (0.5, (1.1, 1, 1.1)), (0.9, (1.12, 1, 1.12))])
            .pos("Wave", [(0, (0, 0, 0)), (0.38, (0, 0, 0)), (0.62, (0, -0.5, 0)), (0.9, (0, -0.5, 0))])
            .scale("Echo", [(0, (0.02, 1, 0.02)), (0.1, (0.05, 1, 0.05)), (0.4, (0.72, 1, 0.72)), (0.9, (0.8, 1, 0.8))])
            .pos("Echo", [(0, (0, 0, 0)), (0.42, (0, 0, 0)), (0.66, (0, -0.5, 0)), (0.9, (0, -0.5, 0))])
            .scale("Floor", [(0, (0.2, 1, 0.2)), (0.18, (0.95, 1, 0.95)), (0.9, (1.0, 1, 1.0))])
            .pos("Floor", [(0, (0, 0, 0)), (0.14, (0, 0, 0)), (0.34, (0, -0.5, 0)), (0.9, (0, -0.5, 0))]))
    animated(out, root, name, clip)
    return BURSTS + name, root.node()


def cast_pulse(m, tone):
    """A power leaving the hero's hands: a flash and stars at chest height, a ring at the feet. The
    throwing powers show their hit effect at the thrower (each hit answers at the hero who threw)."""
    main, light, deep = TONES[tone]
    name = "Cast" + tone
    return BURSTS + name, fx.effect(
        name,
        ("Flash", {**fx.flash(m, 1.1, alpha(light, 0xd0), 0.14), "shapeOffset": [0, 1.1, 0]}),
        ("Ring", {**fx.shockwave(m, alpha(main, 0xd0), 1.6, 0.25), "shapeOffset": [0, 0.15, 0]}),
        ("Stars", fx.stars(m, 7, light, main, speed=(2, 3.5), gravity=-0.3, offset=(0, 1.1, 0))))


def summon_puff(m, tone):
    """A creature stepping out of the portal: a flash, a puff of coloured smoke and stars."""
    main, light, deep = TONES[tone]
    name = "SummonPuff" + tone
    return BURSTS + name, fx.effect(
        name,
        ("Flash", fx.flash(m, 1.4, alpha(light, 0xe0), 0.16)),
        ("Smoke", fx.burst(m, 14, (0.45, 0.8), (1.2, 2.6), (0.4, 0.7), alpha(main, 0xc0), alpha(deep, 0xc0),
                           alpha(deep, 0), drag=4, grow=(0.6, 1.6), radius=0.3)),
        ("Stars", fx.stars(m, 9, light, main, speed=(2.5, 4.5), gravity=0.2)),
        ("Ring", fx.shockwave(m, alpha(main, 0xd0), 2.0, 0.3)))


def laser_spark(m):
    """Where a laser burns: a hot flash and sparks spraying off."""
    main, light, deep = TONES["Red"]
    return BURSTS + "LaserSpark", fx.effect(
        "LaserSpark",
        ("Flash", fx.flash(m, 0.7, "#ffe0b0e0", 0.1)),
        ("Sparks", fx.sparks(m, 10, "#fff0a0", main, speed=(3, 6), size=(0.05, 0.1), life=(0.15, 0.3), gravity=1.2)),
        ("Smoke", fx.burst(m, 3, (0.3, 0.5), (0.4, 0.9), (0.2, 0.32), "#5a4040a0", "#7a6060a0", "#7a606000",
                           grow=(0.6, 1.5), gravity=-0.2)))


# --------------------------------------------------------------------------------------------
# Held effects


def stun_stars(out, m):
    """Stars circling over a stunned head, on a tilted orbit, with a faint halo. The stun places the
    copy one unit above the unit's feet; the orbit sits 0.9 higher, over the head of a hero or a
    grunt (a brute's horns reach into it)."""
    name = "StunStars"
    root = Part(name)
    tilt = root.add(Part("Tilt", pos=(0, 0.9, 0), rot=(14, 0, 0)))
    tilt.add(Part("Halo", comps=[ground_ring(1.0, "#ffe04ad0", 0.14)]))
    orbit = tilt.add(Part("Orbit"))
    colours = ["#ffd21f", "#ffffff", "#ffa31a", "#fff27a", "#ffd21f"]
    for k in range(5):
        a = 2 * math.pi * k / 5
        orbit.add(Part("Star%d" % k, pos=(0.42 * math.cos(a), 0, 0.42 * math.sin(a)),
                       comps=[star(0.4 if k % 2 == 0 else 0.32, colours[k])]))
    root.add(Part("Twinkles", pos=(0, 0.9, 0),
                  comps=[looping(m, 10, (0.3, 0.5), (0.2, 0.5), (0.08, 0.14), "#fff6b0", "#ffd21f", "#ffd21f00",
                                 shape="circle", radius=0.45, look="star", world_space=False, most=16)]))
    clip = (Clip(1.2, loop=True)
            .rot("Tilt/Orbit", spin(1.2), interpolation="linear")
            .pos("Tilt", [(0, (0, 0, 0)), (0.6, (0, 0.06, 0)), (1.2, (0, 0, 0))]))
    animated(out, root, name, clip)
    return HELD + name, root.node()


def fury_aura(out, m, tone):
    """A fury's aura: flames licking up the hero (they trail behind as it runs), embers, and a ground
    ring pulsing under its feet. The fury shrinks it away when the boost ends."""
    main, light, deep = TONES[tone]
    name = "FuryAura" + tone
    root = Part(name)
    root.add(Part("Ring", pos=(0, 0.05, 0), comps=[ground_ring(1.8, alpha(main, 0xe0), 0.16)]))
    root.add(Part("Inner", pos=(0, 0.045, 0), comps=[ground_ring(1.25, alpha(light, 0xc0), 0.1)]))
    root.add(Part("Floor", pos=(0, 0.04, 0), comps=[ground_disc(1.7, alpha(main, 0x50))]))
    # A glow facing the camera through the body's middle: the body hides its centre, so it shows as a
    # halo around the hero's outline.
    root.add(Part("Halo", pos=(0, 1.0, 0), comps=[glow(2.6, alpha(main, 0xd0))]))
    root.add(Part("Flames", comps=[looping(m, 70, (0.35, 0.6), (1.6, 2.8), (0.45, 0.75), alpha(main, 0xf0),
                                           alpha(deep, 0xf0), alpha(light, 0), shape="cone", radius=0.6,
                                           cone_angle=10, gravity=-0.3, grow=(1.0, 0.15), most=80)]))
    root.add(Part("Embers", comps=[looping(m, 16, (0.5, 0.8), (1.5, 3.0), (0.05, 0.09), light, main, alpha(main, 0),
                                           shape="cone", radius=0.5, cone_angle=15, gravity=-0.2, grow=(1.0, 0.4))]))
    clip = (Clip(0.5, loop=True)
            .scale("Ring", pulse(0.5, 1.0, 1.12))
            .scale("Inner", pulse(0.5, 1.1, 0.92))
            .scale("Halo", pulse(0.5, 0.95, 1.08)))
    animated(out, root, name, clip)
    return HELD + name, root.node()


def eye_glow(m, name, tone, size):
    """A glow on an eye anchor and sparks spraying from it, trailing behind as the head moves.
    Everything sits on the anchor itself: a copy is made with the template's rotation in the world,
    so an offset would not follow the face. The glow is wide enough to show around the face that
    hides its middle."""
    main, light, deep = TONES[tone]
    root = Part(name)
    root.add(Part("Glow", comps=[glow(size, alpha(main, 0xff))]))
    # The anchor sits in the face, whose curve hides most of a glow drawn through it: the small hot
    # core is drawn over everything, so the eyes shine from any side (from behind too: kept on
    # purpose, the phone camera mostly sees the heroes' backs).
    root.add(Part("Core", comps=[{**glow(size * 0.4, alpha(light, 0xff)), "alwaysOnTop": True}]))
    # Sparks spray out of the eye fast enough to leave the head, so they show from any side.
    root.add(Part("Streak", comps=[looping(m, 45, (0.2, 0.35), (0.6, 1.1), (0.08, 0.14), alpha(main, 0xff),
                                           alpha(light, 0xff), alpha(main, 0), shape="point", radius=0.0,
                                           gravity=-0.4, grow=(1.0, 0.2), most=32)]))
    return HELD + name, root.node()


def shackles(out, m, tone):
    """What binds a grabbed unit: three rings of light spinning around its body and beads of light
    orbiting between them. The grab grows each piece in turn, then shrinks the whole away when its
    stun ends."""
    main, light, deep = TONES[tone]
    name = "Shackles" + tone
    root = Part(name)
    turn = root.add(Part("Spin"))
    turn.add(Part("RingLow", pos=(0, -0.55, 0), comps=[ground_ring(1.35, alpha(main, 0xff), 0.24)]))
    turn.add(Part("RingMid", pos=(0, 0.0, 0), rot=(0, 0, 12), comps=[ground_ring(1.5, alpha(light, 0xf0), 0.18)]))
    turn.add(Part("RingHigh", pos=(0, 0.5, 0), comps=[ground_ring(1.2, alpha(main, 0xff), 0.24)]))
    for k in range(4):
        a = 2 * math.pi * k / 4
        turn.add(Part("Bead%d" % k, pos=(0.7 * math.cos(a), -0.25 + 0.25 * (k % 2), 0.7 * math.sin(a)),
                      comps=[glow(0.34, alpha(light, 0xff))]))
    root.add(Part("Sparks", comps=[looping(m, 14, (0.3, 0.5), (0.3, 0.8), (0.05, 0.09), light, main, alpha(main, 0),
                                           shape="circle", radius=0.65, world_space=False, most=20)]))
    animated(out, root, name, Clip(0.9, loop=True).rot("Spin", spin(0.9), interpolation="linear"))
    return HELD + name, root.node()


def portal(out, m, tone):
    """The summoning portal on the ground at the aim point: a dark pool inside two bright rims that
    turn, runes riding the rim, motes rising out of it and a column of light."""
    main, light, deep = TONES[tone]
    name = "Portal" + tone
    root = Part(name)
    root.add(Part("Pool", pos=(0, 0.02, 0), comps=[ground_disc(2.3, alpha(deep, 0xc8))]))
    swirl = root.add(Part("Swirl", pos=(0, 0.03, 0)))
    swirl.add(Part("Rim", comps=[ground_ring(2.6, alpha(main, 0xff), 0.12)]))
    swirl.add(Part("Inner", pos=(0, 0.002, 0), comps=[ground_ring(1.8, alpha(light, 0xe0), 0.08)]))
    for k in range(6):
        a = 2 * math.pi * k / 6
        swirl.add(Part("Rune%d" % k, pos=(1.28 * math.cos(a), 0.12, 1.28 * math.sin(a)), comps=[star(0.3, light)]))
    root.add(Part("Motes", comps=[looping(m, 26, (0.6, 1.0), (1.0, 2.2), (0.08, 0.16), light, main, alpha(main, 0),
                                          shape="cone", radius=1.0, cone_angle=5, gravity=-0.1, grow=(1.0, 0.3))]))
    clip = Clip(1.6, loop=True).rot("Swirl", spin(1.6), interpolation="linear")
    animated(out, root, name, clip)
    return HELD + name, root.node()


def laser_impact(m):
    """Where the laser beams end (a child of the laser-eyes power, which moves it onto the target
    while a beam hits): a hot glow and sparks. The power sets it 0.1 above the target's feet; its
    pieces sit 0.9 higher, where the beams strike, one unit above the target's origin."""
    impact = Part("Impact", active=False)
    impact.add(Part("Glow", pos=(0, 0.9, 0), comps=[glow(1.3, "#ff3a1ae0")]))
    # The caster mostly stands between the camera and what it burns: the hot core shows through it.
    impact.add(Part("Core", pos=(0, 0.9, 0), comps=[{**glow(0.55, "#fff0c0ff"), "alwaysOnTop": True}]))
    impact.add(Part("Sparks", pos=(0, 0.9, 0),
                    comps=[looping(m, 40, (0.15, 0.3), (2.5, 5.0), (0.04, 0.08), "#fff0a0", "#ff4a1a", "#ff2a0000",
                                   shape="sphere", radius=0.1, gravity=1.0, drag=2.0, grow=(1.0, 0.3), most=32)]))
    impact.add(Part("Smoke", pos=(0, 0.9, 0),
                    comps=[looping(m, 6, (0.4, 0.6), (0.3, 0.8), (0.2, 0.32), "#40303090", "#60505090", "#60505000",
                                   shape="point", gravity=-0.2, grow=(0.6, 1.6), most=8)]))
    return impact


# --------------------------------------------------------------------------------------------
# Missiles and projectiles


def trail(m, colour, end, rate, life, size, material="FxSoft"):
    """A dense trail: a power's missile flies fast, and a sparse trail shows as a row of dots."""
    t = fx.trail(m, colour, end, rate, life, size, material)
    t["maxParticles"] = 96
    return t


def glowing_bolt(m, name, tone, core_size=0.3):
    """A bouncing missile: a hot core in a halo with a long trail and sparkles. Sprites only: it rides
    on the enemies it strikes (see the module note)."""
    main, light, deep = TONES[tone]
    root = Part(name)
    root.add(Part("Halo", comps=[glow(core_size * 3.2, alpha(main, 0xe0))]))
    # The missile flies at chest height among the bodies it strikes, so in a melee its halo is mostly
    # hidden: the hot core is drawn over everything (kept on purpose, like the eyes' cores), so the
    # flight reads in the thick of a fight.
    core = star(core_size, light) if tone == "Pink" else glow(core_size, light)
    root.add(Part("Core", comps=[{**core, "alwaysOnTop": True}]))
    root.add(Part("Trail", comps=[trail(m, alpha(main, 0xff), alpha(deep, 0), 160, (0.25, 0.35), (0.26, 0.34))]))
    root.add(Part("Sparkles", comps=[trail(m, light, alpha(main, 0), 24, (0.3, 0.45), (0.14, 0.22), "FxStar")]))
    return root


def star_shot(m):
    """Wren's volley: a cyan star-orb that leaves a streak in its arc."""
    main, light, deep = TONES["Cyan"]
    shot = Part("StarShot")
    # Sized to read on a phone at the far end of a step, where most of a volley's targets stand.
    shot.add(Part("Core", look=look(m("FxCyanCore"), sphere(0.17, seg=12, rings=8))))
    shot.add(Part("Halo", comps=[glow(0.9, alpha(main, 0xd0))]))
    shot.add(Part("Trail", comps=[trail(m, alpha(main, 0xff), alpha(deep, 0), 140, (0.25, 0.35), (0.3, 0.4))]))
    shot.add(Part("Sparkles", comps=[trail(m, "#ffffff", alpha(main, 0), 12, (0.3, 0.4), (0.1, 0.16), "FxStar")]))
    return shot


def meteor(m):
    """Ozric's meteor: a burning violet rock with a fire trail and smoke."""
    rock = Part("Meteor")
    rock.add(Part("Rock", look=look(m("MeteorRock"), sphere(0.22, scale=(1, 0.85, 1.1), seg=10, rings=6))))
    rock.add(Part("Fire", comps=[glow(0.9, "#ff7a2ae0")]))
    rock.add(Part("Heart", comps=[glow(0.45, "#ffe6a0ff")]))
    rock.add(Part("Trail", comps=[trail(m, "#ff8a2a", "#8a5cff00", 140, (0.3, 0.45), (0.4, 0.55))]))
    rock.add(Part("Smoke", comps=[trail(m, "#6a4a9ac0", "#3a2a5a00", 20, (0.5, 0.8), (0.3, 0.45))]))
    return rock


def coin(out, m):
    """Goldie's coin: a big gold coin turning end over end with a glitter trail."""
    c = Part("Coin")
    flip = c.add(Part("Flip"))
    flip.add(Part("Face", look=look(m("CoinGold"), cylinder(0.2, 0.05, rot=(90, 0, 0), seg=20))))
    flip.add(Part("Mark", look=look(m("HeroGoldDeep"), rbox((0.06, 0.2, 0.06), 0.02))))
    c.add(Part("Shine", comps=[glow(0.6, "#ffe04ab0")]))
    c.add(Part("Glitter", comps=[trail(m, "#fff6b0", "#ffb00000", 60, (0.3, 0.45), (0.14, 0.2), "FxStar")]))
    animated(out, c, "Coin", Clip(0.4, loop=True).rot("Flip", spin(0.4, axis=0), interpolation="linear"))
    return c


def hook(m, tone):
    """The grab's hook: a barbed steel hook with a glow in the hero's tone, pointing ahead."""
    main, light, deep = TONES[tone]
    h = Part("Hook")
    h.add(Part("Shank", look=look(m("Steel"), cylinder(0.035, 0.32, rot=(90, 0, 0), seg=8),
                                  cone(0.07, 0.16, at=(0, 0, 0.22), rot=(90, 0, 0), seg=6))))
    h.add(Part("Barbs", look=look(m("SteelDark"), cone(0.04, 0.16, at=(0.08, 0, 0.08), rot=(90, 0, 40), seg=5),
                                  cone(0.04, 0.16, at=(-0.08, 0, 0.08), rot=(90, 0, -40), seg=5))))
    h.add(Part("Glow", comps=[glow(0.55, alpha(main, 0xb0))]))
    return h


def build_all(out, m):
    """Writes every power effect; returns resource paths by role, for the power templates."""
    paths = {}
    bodies = {}

    def put(key, pair):
        path, body = pair
        bodies[path] = body
        paths[key] = path

    for tone in ("Gold", "Orange", "Yellow"):
        put("shockwave" + tone, shockwave(out, m, tone))
    for tone in ("Cyan", "Pink", "Gold", "Violet"):
        put("cast" + tone, cast_pulse(m, tone))
    for tone in ("Violet", "Gold"):
        put("puff" + tone, summon_puff(m, tone))
        put("portal" + tone, portal(out, m, tone))
    put("laserSpark", laser_spark(m))
    put("stunStars", stun_stars(out, m))
    for tone in ("Gold", "Orange", "Pink", "Red"):  # Red: the bosses' rage
        put("furyAura" + tone, fury_aura(out, m, tone))
        put("furyEyes" + tone, eye_glow(m, "FuryEyes" + tone, tone, 0.5))
    put("laserEyes", eye_glow(m, "LaserEyes", "Red", 0.55))
    for tone in ("Orange", "Yellow", "Red"):  # Red: the bosses' chain
        put("shackles" + tone, shackles(out, m, tone))
    for path, body in bodies.items():
        out.json(path, body)

    missiles = {
        "RicochetBolt": glowing_bolt(m, "RicochetBolt", "Cyan", 0.4),
        "Shuriken": glowing_bolt(m, "Shuriken", "Pink", 0.36),
        "StarShot": star_shot(m),
        "Meteor": meteor(m),
        "Coin": coin(out, m),
    }
    for name, part in missiles.items():
        paths["missile" + name] = out.json("Projectiles/" + name, part.node())
    return paths
