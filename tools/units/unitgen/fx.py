"""Particle effects (Fx/) and projectiles (Projectiles/).

Every effect is a short burst: the game removes hit effects after 2 s and leaves death, level-up and
explosion copies in the map, so nothing here loops and every particle is gone well within 2 s.
Projectiles fly for as long as their flight lasts, so their trails do loop.
"""
from .parts import Part, capsule, cone, cylinder, look, rbox, sphere


def burst(m, count, life, speed, size, colour, colour_alt=None, end="#ffffff00", shape="sphere", radius=0.1,
          gravity=0.0, drag=0.0, grow=(1.0, 0.3), additive=True, delay=0.0, cone_angle=25.0, rotation=(0, 0),
          spin=0.0, offset=(0, 0, 0), duration=0.2):
    """One ParticleSystem entry of a burst effect."""
    ps = {"type": "ParticleSystem", "duration": duration, "looping": False, "playOnAwake": True,
          "emissionRate": 0, "bursts": [[0, count]], "maxParticles": max(count, 8),
          "startLifetime": list(life), "startSpeed": list(speed), "startSize": list(size),
          "startColor": colour, "startColorAlt": colour_alt or colour,
          "gravity": gravity, "drag": drag, "shape": shape, "shapeRadius": radius,
          "sizeOverLife": list(grow), "colorOverLifeStart": "#ffffff", "colorOverLifeEnd": end}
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
    if additive:
        ps["material"] = m("FxAdditive")
    return ps


def flash(m, size, colour, life=0.12):
    return burst(m, 1, (life, life), (0, 0), (size, size), colour, end="#ffffff00", radius=0.0, grow=(0.6, 1.5))


def effect(name, *systems):
    """An effect object: one child per system (so each keeps its own shape and material)."""
    root = Part(name)
    for i, (child_name, system) in enumerate(systems):
        root.add(Part(child_name, comps=[system]))
    return root.node()


def effects(m):
    e = {}
    e["HitSpark"] = effect("HitSpark",
                           ("Flash", flash(m, 1.0, "#fff6c8")),
                           ("Sparks", burst(m, 14, (0.2, 0.4), (4, 8), (0.1, 0.2), "#fff4b0", "#ffc23d", "#ff7a1000",
                                            drag=4, gravity=0.6)))
    e["HitSteel"] = effect("HitSteel",
                           ("Flash", flash(m, 0.9, "#e8f4ff")),
                           ("Sparks", burst(m, 16, (0.18, 0.35), (5, 9), (0.08, 0.16), "#ffffff", "#a8dcff", "#4aa8ff00",
                                            drag=5, gravity=0.8)),
                           ("Star", burst(m, 1, (0.16, 0.16), (0, 0), (1.4, 1.4), "#ffffffc0", end="#ffffff00", radius=0,
                                          grow=(0.3, 1.2), rotation=(0, 90))))
    e["HitImpact"] = effect("HitImpact",
                            ("Flash", flash(m, 1.5, "#ffd38a", 0.14)),
                            ("Sparks", burst(m, 18, (0.25, 0.45), (5, 10), (0.12, 0.24), "#ffe08a", "#ff8a1c", "#ff3b0000",
                                             drag=4, gravity=1.0)),
                            ("Dust", burst(m, 8, (0.4, 0.7), (1.5, 3), (0.4, 0.7), "#e2d2b6c0", "#c9b28fc0", "#c9b28f00",
                                           drag=4, grow=(0.7, 1.6), additive=False)))
    e["HitSlash"] = effect("HitSlash",
                           ("Flash", flash(m, 0.9, "#ffd0ea")),
                           ("Slashes", burst(m, 6, (0.12, 0.2), (7, 11), (0.3, 0.45), "#ff7fc0", "#ffffff", "#ff4f9d00",
                                             drag=9, grow=(1.0, 0.2), rotation=(0, 180))),
                           ("Sparks", burst(m, 10, (0.15, 0.3), (3, 6), (0.07, 0.14), "#ffffff", "#ff9ad0", "#ff4f9d00",
                                            drag=5)))
    e["HitArrow"] = effect("HitArrow",
                           ("Flash", flash(m, 0.7, "#fff2c0", 0.1)),
                           ("Sparks", burst(m, 10, (0.15, 0.3), (3, 6), (0.07, 0.13), "#fff6c0", "#ffd24a", "#ff9a0000",
                                            drag=5, gravity=0.6)),
                           ("Splinters", burst(m, 6, (0.3, 0.5), (2, 4), (0.06, 0.1), "#b07a43", "#7a4f2a", "#7a4f2a00",
                                               gravity=2.0, additive=False)))
    e["HitMagic"] = effect("HitMagic",
                           ("Flash", flash(m, 1.3, "#c9ccff", 0.16)),
                           ("Burst", burst(m, 18, (0.3, 0.55), (2.5, 5), (0.12, 0.26), "#bfc8ff", "#8f7bff", "#6b5cff00",
                                           drag=3)),
                           ("Motes", burst(m, 10, (0.5, 0.8), (0.5, 1.5), (0.08, 0.14), "#ffffff", "#d9d4ff", "#8f7bff00",
                                           gravity=-0.2, delay=0.05)))
    e["HitMagicBurst"] = effect("HitMagicBurst",
                                ("Flash", flash(m, 1.8, "#dcdcff", 0.18)),
                                ("Ring", burst(m, 24, (0.25, 0.35), (5, 6), (0.14, 0.2), "#bfc8ff", "#ffffff", "#6b5cff00",
                                               shape="circle", radius=0.2, drag=4)),
                                ("Burst", burst(m, 14, (0.3, 0.6), (2, 4.5), (0.14, 0.28), "#8f7bff", "#bfc8ff", "#3d2bff00",
                                                drag=3)))
    e["EnemyHit"] = effect("EnemyHit",
                           ("Flash", flash(m, 1.0, "#ffc0d8")),
                           ("Sparks", burst(m, 14, (0.2, 0.4), (4, 7), (0.1, 0.2), "#ff5a6a", "#c45aff", "#6d3fa600",
                                            drag=4, gravity=0.5)))
    e["EnemyHitGreen"] = effect("EnemyHitGreen",
                                ("Flash", flash(m, 0.9, "#e0ffc0")),
                                ("Splash", burst(m, 14, (0.3, 0.55), (2.5, 5), (0.1, 0.2), "#b4ea2f", "#78c043", "#4f8f2c00",
                                                 gravity=1.6, additive=False)))
    e["Poof"] = effect("Poof",
                       ("Smoke", burst(m, 14, (0.5, 0.85), (1.5, 3.2), (0.5, 0.85), "#ffffffe0", "#e6ecf5e0", "#ffffff00",
                                       drag=5, grow=(0.6, 1.7), additive=False, radius=0.3)),
                       ("Stars", burst(m, 10, (0.4, 0.65), (3, 5), (0.12, 0.22), "#ffe27a", "#ffffff", "#ffc23d00",
                                       drag=3, gravity=0.3)),
                       ("Flash", flash(m, 1.6, "#ffffffc0", 0.14)))
    e["LevelUp"] = effect("LevelUp",
                          ("Column", {**burst(m, 0, (0.6, 1.0), (1.5, 3.2), (0.12, 0.24), "#ffe27a", "#fff6c8", "#ffb00000",
                                              shape="cone", radius=0.45, gravity=-0.25, cone_angle=12),
                                      "emissionRate": 45, "duration": 0.7, "bursts": [[0, 6]], "maxParticles": 48}),
                          ("Ring", burst(m, 28, (0.35, 0.5), (4, 4.5), (0.16, 0.24), "#fff2a0", "#ffffff", "#ffc23d00",
                                         shape="circle", radius=0.3, drag=2.5)),
                          ("Flash", flash(m, 2.2, "#fff2b0c0", 0.2)))
    e["Explosion"] = effect("Explosion",
                            ("Flash", flash(m, 3.2, "#fff6d0", 0.16)),
                            ("Fireball", burst(m, 16, (0.3, 0.55), (1.5, 4), (0.9, 1.6), "#fff1a8", "#ff8a1c", "#ff3b0000",
                                               radius=0.35, drag=3, grow=(0.6, 1.5))),
                            ("Smoke", burst(m, 12, (0.8, 1.3), (1, 2.5), (1.0, 1.6), "#4a4450d0", "#6b6570d0", "#6b657000",
                                            radius=0.4, drag=2.5, grow=(0.5, 1.8), gravity=-0.15, additive=False,
                                            delay=0.06)),
                            ("Debris", burst(m, 22, (0.4, 0.8), (6, 11), (0.1, 0.2), "#ffe08a", "#ff7a1c", "#ff3b0000",
                                             gravity=1.3, drag=1)),
                            ("Shockwave", burst(m, 30, (0.3, 0.45), (6, 7), (0.4, 0.6), "#e2d2b6b0", "#c9b28fb0", "#c9b28f00",
                                                shape="circle", radius=0.5, drag=4, grow=(0.6, 1.4), additive=False)))
    e["Dust"] = effect("Dust",
                       ("Puffs", burst(m, 10, (0.45, 0.7), (1.2, 2.5), (0.35, 0.6), "#efe2c6d0", "#d9c8a6d0", "#d9c8a600",
                                       shape="circle", radius=0.3, drag=3, grow=(0.7, 1.6), gravity=-0.1, additive=False)))
    e["Slam"] = effect("Slam",
                       ("Ring", burst(m, 28, (0.4, 0.6), (3.5, 6), (0.45, 0.75), "#efe2c6d0", "#d9c8a6d0", "#d9c8a600",
                                      shape="circle", radius=0.5, drag=3.5, grow=(0.7, 1.6), additive=False)),
                       ("Rocks", burst(m, 10, (0.4, 0.7), (3, 5.5), (0.1, 0.18), "#8a7a66", "#b3a48e", "#8a7a6600",
                                       shape="cone", radius=0.4, cone_angle=40, gravity=2.2, additive=False)),
                       ("Flash", flash(m, 1.6, "#fff2c8a0", 0.12)))
    e["MuzzleFlash"] = effect("MuzzleFlash",
                              ("Flash", flash(m, 1.0, "#d8ffd8", 0.1)),
                              ("Sparks", burst(m, 10, (0.1, 0.2), (3, 6), (0.12, 0.28), "#b8ffb0", "#ffffff", "#2fff5a00",
                                               drag=6)))
    e["MagicZap"] = effect("MagicZap",
                           ("Flash", flash(m, 1.2, "#e8c8ff", 0.14)),
                           ("Burst", burst(m, 16, (0.25, 0.5), (2.5, 5), (0.12, 0.24), "#c58cff", "#7dff8e", "#6d3fa600",
                                           drag=3)))
    e["CastFlash"] = effect("CastFlash",
                            ("Flash", flash(m, 1.4, "#dcdcff", 0.15)),
                            ("Sparkles", burst(m, 14, (0.3, 0.6), (1.5, 3.5), (0.1, 0.2), "#ffffff", "#bfc8ff", "#6b5cff00",
                                               drag=3, gravity=-0.2)))
    return e


def trail(m, colour, end, rate, life, size):
    return {"type": "ParticleSystem", "duration": 1.0, "looping": True, "playOnAwake": True, "emissionRate": rate,
            "startLifetime": list(life), "startSpeed": [0, 0.2], "startSize": list(size), "startColor": colour,
            "startColorAlt": colour, "shape": "point", "sizeOverLife": [1, 0], "colorOverLifeEnd": end,
            "worldSpace": True, "maxParticles": 64, "material": m("FxAdditive")}


def projectiles(m):
    """Each flies along its own +Z (the game turns it toward the target)."""
    p = {}
    arrow = Part("Arrow", scale=(1.3, 1.3, 1.3))
    arrow.add(Part("Shaft", look=look(m("Wood"), cylinder(0.025, 0.8, rot=(90, 0, 0), seg=8))))
    arrow.add(Part("Tip", look=look(m("Steel"), cone(0.06, 0.17, at=(0, 0, 0.47), rot=(90, 0, 0), seg=6))))
    arrow.add(Part("Fletching", look=look(m("AccentCyan"), rbox((0.16, 0.02, 0.2), 0.01, at=(0, 0, -0.32)),
                                          rbox((0.02, 0.16, 0.2), 0.01, at=(0, 0, -0.32)))))
    arrow.add(Part("Trail", pos=(0, 0, -0.35), comps=[trail(m, "#fff6d0", "#ffe27a00", 50, (0.15, 0.25), (0.07, 0.1))]))
    p["Arrow"] = arrow.node()
    orb = Part("MagicOrb")
    orb.add(Part("Core", look=look(m("ArcaneGlow"), sphere(0.17, seg=16, rings=10))))
    orb.add(Part("Halo", look=look(m("GlowLavender"), sphere(0.3, seg=16, rings=10))))
    orb.add(Part("Trail", comps=[trail(m, "#bfc8ff", "#6b5cff00", 70, (0.25, 0.4), (0.2, 0.3))]))
    p["MagicOrb"] = orb.node()
    bullet = Part("Bullet")
    bullet.add(Part("Slug", look=look(m("CoinGold"), capsule(0.06, 0.24, rot=(90, 0, 0), seg=10, rings=3))))
    bullet.add(Part("Glow", look=look(m("GlowGold"), sphere(0.13, seg=12, rings=8))))
    bullet.add(Part("Trail", comps=[trail(m, "#ffe08a", "#ff8a1c00", 60, (0.1, 0.18), (0.08, 0.12))]))
    p["Bullet"] = bullet.node()
    return p


def build_all(out, m):
    for name, body in sorted(effects(m).items()):
        out.json("Fx/" + name, body)
    for name, body in sorted(projectiles(m).items()):
        out.json("Projectiles/" + name, body)
