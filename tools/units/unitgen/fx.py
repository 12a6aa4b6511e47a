"""Particle effects (Fx/) and projectiles (Projectiles/).

Every effect is a short burst: the game removes hit effects after 2 s and leaves death, level-up and
explosion copies in the map, so nothing here loops and every particle is gone well within 2 s.
Projectiles fly for as long as their flight lasts, so their trails do loop.
"""
from . import textures
from .parts import Part, capsule, cone, cylinder, look, rbox, sphere


LOOKS = {"soft": "FxSoft", "star": "FxStar", "ring": "FxRing", "glow": "FxAdditive"}


def burst(m, count, life, speed, size, colour, colour_alt=None, end="#ffffff00", shape="sphere", radius=0.1,
          gravity=0.0, drag=0.0, grow=(1.0, 0.3), look="soft", delay=0.0, cone_angle=25.0, rotation=(0, 0),
          spin=0.0, offset=(0, 0, 0), duration=0.2):
    """One ParticleSystem entry of a burst effect. Effects are alpha blended in saturated colours
    ("glow", additive, only for small bright cores): over a bright sky and ground an additive burst
    washes out to white."""
    ps = {"type": "ParticleSystem", "duration": duration, "looping": False, "playOnAwake": True,
          "emissionRate": 0, "bursts": [[0, count]], "maxParticles": max(count, 8),
          "startLifetime": list(life), "startSpeed": list(speed), "startSize": list(size),
          "startColor": colour, "startColorAlt": colour_alt or colour,
          "gravity": gravity, "drag": drag, "shape": shape, "shapeRadius": radius,
          "sizeOverLife": list(grow), "colorOverLifeStart": "#ffffff", "colorOverLifeEnd": end,
          "material": m(LOOKS[look])}
    if delay:
        ps["startDelay"] = delay
    if shape == "cone":
        ps["coneAngle"] = cone_angle
    if rotation != (0, 0):
        ps["startRotation"] = list(rotation)
    if spin:
        ps["rotationSpeed"] = spin
    if any(offset):
        ps["shapeOffset"] = list(offset)
    return ps


def flash(m, size, colour, life=0.12):
    return burst(m, 1, (life, life), (0, 0), (size, size), colour, end=colour[:7] + "00", radius=0.0, grow=(0.5, 1.4))


def stars(m, count, colour, colour_alt, speed=(3, 6), size=(0.22, 0.36), life=(0.3, 0.5), gravity=0.4, drag=4.0, **kw):
    return burst(m, count, life, speed, size, colour, colour_alt, colour_alt[:7] + "00", drag=drag, gravity=gravity,
                 look="star", rotation=(0, 360), spin=240, grow=(1.0, 0.4), **kw)


def sparks(m, count, colour, colour_alt, speed=(4, 8), size=(0.08, 0.15), life=(0.2, 0.4), gravity=0.8, **kw):
    return burst(m, count, life, speed, size, colour, colour_alt, colour_alt[:7] + "00", drag=4, gravity=gravity, **kw)


def shockwave(m, colour, size=1.6, life=0.25):
    return burst(m, 1, (life, life), (0, 0), (size * 0.3, size * 0.3), colour, end=colour[:7] + "00", radius=0.0,
                 grow=(0.6, 3.2), look="ring")


def effect(name, *systems):
    """An effect object: one child per system (so each keeps its own shape and material)."""
    root = Part(name)
    for child_name, system in systems:
        root.add(Part(child_name, comps=[system]))
    return root.node()


def effects(m):
    e = {}
    e["HitSpark"] = effect("HitSpark",
                           ("Flash", flash(m, 0.9, "#fff2a8e0")),
                           ("Stars", stars(m, 7, "#ffd83d", "#ffae00")),
                           ("Sparks", sparks(m, 10, "#ffe36b", "#ff8a00")))
    e["HitSteel"] = effect("HitSteel",
                           ("Flash", flash(m, 0.9, "#e6f4ffe0")),
                           ("Ring", shockwave(m, "#bfe3ffd0", 1.2, 0.18)),
                           ("Stars", stars(m, 6, "#ffffff", "#7cc8ff")),
                           ("Sparks", sparks(m, 12, "#dff2ff", "#3d9bff", speed=(5, 9))))
    e["HitImpact"] = effect("HitImpact",
                            ("Flash", flash(m, 1.3, "#ffc070e0", 0.14)),
                            ("Ring", shockwave(m, "#ffd28ad0", 1.8, 0.22)),
                            ("Stars", stars(m, 8, "#ffcf3d", "#ff6a00", speed=(4, 7), size=(0.28, 0.42))),
                            ("Dust", burst(m, 8, (0.4, 0.7), (1.5, 3), (0.4, 0.7), "#e2d2b6c0", "#c9b28fc0", "#c9b28f00",
                                           drag=4, grow=(0.7, 1.6))))
    e["HitSlash"] = effect("HitSlash",
                           ("Flash", flash(m, 0.8, "#ffd0eae0")),
                           ("Slashes", burst(m, 5, (0.12, 0.2), (7, 11), (0.3, 0.45), "#ff4fa0", "#ff9ad0", "#ff4f9d00",
                                             drag=9, grow=(1.0, 0.2))),
                           ("Stars", stars(m, 6, "#ffffff", "#ff4f9d", speed=(3, 5))))
    e["HitArrow"] = effect("HitArrow",
                           ("Flash", flash(m, 0.6, "#fff2c0e0", 0.1)),
                           ("Stars", stars(m, 5, "#ffe36b", "#2ccbea", speed=(2.5, 5), size=(0.18, 0.3))),
                           ("Splinters", burst(m, 6, (0.3, 0.5), (2, 4), (0.07, 0.11), "#b07a43", "#7a4f2a", "#7a4f2a00",
                                               gravity=2.0)))
    e["HitMagic"] = effect("HitMagic",
                           ("Flash", flash(m, 1.2, "#c9b8ffe0", 0.16)),
                           ("Ring", shockwave(m, "#a58cffd0", 1.6, 0.25)),
                           ("Stars", stars(m, 8, "#b9a8ff", "#6b4cff", speed=(2.5, 5))),
                           ("Motes", burst(m, 10, (0.5, 0.8), (0.5, 1.5), (0.08, 0.14), "#e6e0ff", "#9d8cff", "#6b5cff00",
                                           gravity=-0.2, delay=0.05)))
    e["HitMagicBurst"] = effect("HitMagicBurst",
                                ("Flash", flash(m, 1.6, "#d8ccffe0", 0.18)),
                                ("Ring", shockwave(m, "#8f73ffd0", 2.4, 0.3)),
                                ("Stars", stars(m, 10, "#d9d0ff", "#5a3dff", speed=(3, 6), size=(0.25, 0.42))),
                                ("Burst", sparks(m, 14, "#b9a8ff", "#3d2bff", speed=(2, 4.5), size=(0.12, 0.24), gravity=0)))
    e["EnemyHit"] = effect("EnemyHit",
                           ("Flash", flash(m, 0.9, "#ffb0c8e0")),
                           ("Stars", stars(m, 6, "#ff4a5a", "#b03cff")),
                           ("Sparks", sparks(m, 10, "#ff6a7a", "#8a2be2")))
    e["EnemyHitGreen"] = effect("EnemyHitGreen",
                                ("Flash", flash(m, 0.8, "#e0ffc0e0")),
                                ("Splash", burst(m, 14, (0.3, 0.55), (2.5, 5), (0.12, 0.22), "#b4ea2f", "#4f8f2c", "#4f8f2c00",
                                                 gravity=1.6)))
    e["Poof"] = effect("Poof",
                       ("Smoke", burst(m, 14, (0.5, 0.85), (1.5, 3.2), (0.5, 0.85), "#ffffffe8", "#e6ecf5e8", "#ffffff00",
                                       drag=5, grow=(0.6, 1.7), radius=0.3)),
                       ("Stars", stars(m, 8, "#ffd83d", "#ffae00", speed=(3, 5), gravity=0.3)),
                       ("Ring", shockwave(m, "#ffffffc0", 2.0, 0.25)))
    e["LevelUp"] = effect("LevelUp",
                          ("Column", {**stars(m, 0, "#ffd83d", "#fff2a8", speed=(1.5, 3.2), size=(0.2, 0.34), life=(0.6, 1.0),
                                              gravity=-0.25, drag=0.5, shape="cone", radius=0.45, cone_angle=12),
                                      "emissionRate": 30, "duration": 0.7, "bursts": [[0, 6]], "maxParticles": 40}),
                          ("Ring", shockwave(m, "#ffd23ae0", 2.6, 0.35)),
                          ("Sparkles", sparks(m, 24, "#fff2a0", "#ffb000", speed=(4, 4.5), shape="circle", radius=0.3,
                                              gravity=0, life=(0.35, 0.5))),
                          ("Flash", flash(m, 2.0, "#fff0a0b0", 0.2)))
    e["Explosion"] = effect("Explosion",
                            ("Flash", flash(m, 2.8, "#fff0b0f0", 0.14)),
                            ("Fireball", burst(m, 16, (0.3, 0.55), (1.5, 4), (0.9, 1.5), "#ffd54a", "#ff7a1c", "#ff3b0000",
                                               radius=0.35, drag=3, grow=(0.6, 1.5))),
                            ("Core", burst(m, 6, (0.15, 0.25), (0.5, 1.5), (0.8, 1.2), "#fff6c8", "#ffe08a", "#ffb00000",
                                           radius=0.2, grow=(0.8, 1.3), look="glow")),
                            ("Smoke", burst(m, 12, (0.8, 1.3), (1, 2.5), (1.0, 1.6), "#4a4450d0", "#6b6570d0", "#6b657000",
                                            radius=0.4, drag=2.5, grow=(0.5, 1.8), gravity=-0.15, delay=0.06)),
                            ("Debris", sparks(m, 22, "#ffe08a", "#ff5a00", speed=(6, 11), size=(0.1, 0.2), life=(0.4, 0.8),
                                              gravity=1.3)),
                            ("Ring", shockwave(m, "#ffe0a0d0", 4.0, 0.3)),
                            ("Shockwave", burst(m, 30, (0.3, 0.45), (6, 7), (0.4, 0.6), "#e2d2b6b0", "#c9b28fb0", "#c9b28f00",
                                                shape="circle", radius=0.5, drag=4, grow=(0.6, 1.4))))
    e["Dust"] = effect("Dust",
                       ("Puffs", burst(m, 10, (0.45, 0.7), (1.2, 2.5), (0.35, 0.6), "#efe2c6d0", "#d9c8a6d0", "#d9c8a600",
                                       shape="circle", radius=0.3, drag=3, grow=(0.7, 1.6), gravity=-0.1)))
    e["Slam"] = effect("Slam",
                       ("Ring", burst(m, 28, (0.4, 0.6), (3.5, 6), (0.45, 0.75), "#efe2c6d0", "#d9c8a6d0", "#d9c8a600",
                                      shape="circle", radius=0.5, drag=3.5, grow=(0.7, 1.6))),
                       ("Wave", shockwave(m, "#fff2d0c0", 3.2, 0.3)),
                       ("Rocks", burst(m, 10, (0.4, 0.7), (3, 5.5), (0.1, 0.18), "#8a7a66", "#b3a48e", "#8a7a6600",
                                       shape="cone", radius=0.4, cone_angle=40, gravity=2.2)),
                       ("Flash", flash(m, 1.4, "#fff2c8a0", 0.12)))
    e["MuzzleFlash"] = effect("MuzzleFlash",
                              ("Flash", flash(m, 0.9, "#c8ffc0f0", 0.1)),
                              ("Core", burst(m, 2, (0.08, 0.1), (0, 0), (0.5, 0.6), "#e8ffe0", "#a0ff90", "#2fff5a00",
                                             radius=0.0, look="glow")),
                              ("Stars", stars(m, 5, "#8dff7a", "#2fd94a", speed=(3, 6), size=(0.18, 0.3), life=(0.15, 0.25))))
    e["MagicZap"] = effect("MagicZap",
                           ("Flash", flash(m, 1.1, "#e0c0ffe0", 0.14)),
                           ("Ring", shockwave(m, "#b46bffd0", 1.6, 0.22)),
                           ("Stars", stars(m, 8, "#c58cff", "#54e06a", speed=(2.5, 5))))
    e["CastFlash"] = effect("CastFlash",
                            ("Flash", flash(m, 1.3, "#d8ccffe0", 0.15)),
                            ("Ring", shockwave(m, "#9d8cffd0", 1.8, 0.22)),
                            ("Sparkles", stars(m, 8, "#ffffff", "#8f7bff", speed=(1.5, 3.5), gravity=-0.2, drag=3)))
    return e


def trail(m, colour, end, rate, life, size, material="FxSoft"):
    return {"type": "ParticleSystem", "duration": 1.0, "looping": True, "playOnAwake": True, "emissionRate": rate,
            "startLifetime": list(life), "startSpeed": [0, 0.2], "startSize": list(size), "startColor": colour,
            "startColorAlt": colour, "shape": "point", "sizeOverLife": [1, 0], "colorOverLifeEnd": end,
            "worldSpace": True, "maxParticles": 64, "material": m(material)}


def projectiles(m):
    """Each flies along its own +Z (the game turns it toward the target)."""
    p = {}
    arrow = Part("Arrow", scale=(1.3, 1.3, 1.3))
    arrow.add(Part("Shaft", look=look(m("Wood"), cylinder(0.025, 0.8, rot=(90, 0, 0), seg=8))))
    arrow.add(Part("Tip", look=look(m("Steel"), cone(0.06, 0.17, at=(0, 0, 0.47), rot=(90, 0, 0), seg=6))))
    arrow.add(Part("Fletching", look=look(m("AccentCyan"), rbox((0.16, 0.02, 0.2), 0.01, at=(0, 0, -0.32)),
                                          rbox((0.02, 0.16, 0.2), 0.01, at=(0, 0, -0.32)))))
    arrow.add(Part("Trail", pos=(0, 0, -0.35), comps=[trail(m, "#fff6d0", "#2ccbea00", 50, (0.15, 0.25), (0.08, 0.12))]))
    p["Arrow"] = arrow.node()
    orb = Part("MagicOrb")
    orb.add(Part("Core", look=look(m("ArcaneGlow"), sphere(0.18, seg=16, rings=10))))
    orb.add(Part("Halo", look=look(m("GlowLavender"), sphere(0.3, seg=16, rings=10))))
    orb.add(Part("Trail", comps=[trail(m, "#9d8cff", "#5a3dff00", 60, (0.25, 0.4), (0.2, 0.3), "FxSoft")]))
    orb.add(Part("Sparkles", comps=[trail(m, "#ffffff", "#8f7bff00", 14, (0.3, 0.45), (0.16, 0.24), "FxStar")]))
    p["MagicOrb"] = orb.node()
    bullet = Part("Bullet")
    bullet.add(Part("Slug", look=look(m("CoinGold"), capsule(0.06, 0.24, rot=(90, 0, 0), seg=10, rings=3))))
    bullet.add(Part("Glow", look=look(m("GlowGold"), sphere(0.13, seg=12, rings=8))))
    bullet.add(Part("Trail", comps=[trail(m, "#ffd23a", "#ff8a1c00", 60, (0.1, 0.18), (0.09, 0.13))]))
    p["Bullet"] = bullet.node()
    return p


def build_all(out, m):
    textures.build_all(out)
    for name, body in sorted(effects(m).items()):
        out.json("Fx/" + name, body)
    for name, body in sorted(projectiles(m).items()):
        out.json("Projectiles/" + name, body)
