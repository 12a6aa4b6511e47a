"""The commander: the player's figure, in a navy suit and peaked cap, carrying the money case."""
from .clips import Clip, avatar_controller
from . import motions
from .humanoid import Humanoid
from .parts import Part, RestPose, cylinder, look, rbox, sphere
from .units import shadow, write_clips

Z0 = (0, 0, 0)


def p(path):
    """The avatar's animator sits on its Model (the part that keeps only the yaw of the aim)."""
    return path


def build(out, m):
    rig = Humanoid(m, {"hip": 0.46, "torso": (0.6, 0.6, 0.42), "head_r": 0.35, "glints": False},
                   {"skin": "SkinTan", "torso": "SuitNavy", "arms": "SuitNavy", "hands": "SkinTan", "legs": "SuitNavy",
                    "feet": "HairBlack"})
    r = rig.d["head_r"]
    cx, cy, cz = rig.head_center
    tw, th, td = rig.d["torso"]
    cap = rig.attach("Body/Head", Part("Cap", pos=(cx, cy + r * 0.62, cz - 0.02), rot=(-6, 0, 0)))
    cap.add(Part("Crown", look=look(m("SuitNavy"), cylinder(r * 1.0, 0.14, at=(0, 0.04, 0), seg=22),
                                    sphere(r * 1.16, at=(0, 0.14, 0.03), scale=(1.0, 0.3, 1.08), seg=22, rings=8))))
    cap.add(Part("Band", look=look(m("HeroGold"), cylinder(r * 1.02, 0.05, at=(0, 0.0, 0), seg=22))))
    cap.add(Part("Visor", look=look(m("HairBlack"), rbox((r * 1.5, 0.04, r * 0.75), 0.03, at=(0, -0.02, r * 0.9),
                                                         rot=(-12, 0, 0)))))
    cap.add(Part("Badge", look=look(m("HeroGold"), sphere(0.075, at=(0, 0.13, r * 1.1), scale=(1, 1, 0.4), seg=10, rings=6))))
    rig.attach("Body/Head", Part("Shades", look=look(m("Shades"),
               sphere(0.1, at=rig.face_point(-0.33, 0.0, 1.0), scale=(1.15, 0.8, 0.45), seg=12, rings=8),
               sphere(0.1, at=rig.face_point(0.33, 0.0, 1.0), scale=(1.15, 0.8, 0.45), seg=12, rings=8),
               rbox((0.16, 0.035, 0.03), 0.015, at=rig.face_point(0.0, 0.02, 1.02)))))
    rig.attach("Body", Part("Shirt", look=look(m("ShirtWhite"), rbox((0.2, th * 0.85, 0.04), 0.02, at=(0, th * 0.55, td / 2)))))
    rig.attach("Body", Part("Tie", look=look(m("HeroGold"), rbox((0.08, th * 0.62, 0.03), 0.015, at=(0, th * 0.5, td / 2 + 0.03)))))
    rig.attach("Body", Part("Lapels", look=look(m("HeroNavy"),
               rbox((0.1, th * 0.7, 0.04), 0.02, at=(-0.13, th * 0.6, td / 2 + 0.005), rot=(0, 0, -12)),
               rbox((0.1, th * 0.7, 0.04), 0.02, at=(0.13, th * 0.6, td / 2 + 0.005), rot=(0, 0, 12)))))
    # The case: its only children are the money bundles, which the game shows one by one as money
    # goes in and hides all at once when a map starts; its gold fittings are a sibling for that reason.
    case_at = (0, -rig.d["arm_len"] - 0.27, 0.02)
    case = rig.attach("Body/ArmL", Part("Suitcase", pos=case_at, look=look(m("Leather"), rbox((0.16, 0.4, 0.56), 0.05),
                                                                          rbox((0.05, 0.12, 0.2), 0.02, at=(0, 0.24, 0)))))
    rig.attach("Body/ArmL", Part("SuitcaseTrim", pos=case_at, look=look(m("HeroGold"),
               rbox((0.17, 0.05, 0.5), 0.02, at=(0, 0.08, 0)),
               rbox((0.18, 0.07, 0.06), 0.02, at=(0, 0.12, 0.18)),
               rbox((0.18, 0.07, 0.06), 0.02, at=(0, 0.12, -0.18)))))
    for i, z in enumerate((-0.17, 0.0, 0.17)):
        stack = case.add(Part("Coins%d" % i, pos=(0, 0.22, z), active=False))
        stack.add(Part("Stack", look=look(m("CoinGold"),
                                          *[cylinder(0.075, 0.035, at=(0.01 * ((j % 2) * 2 - 1), 0.02 + 0.04 * j, 0), seg=14)
                                            for j in range(3 + i % 2)])))
    rig.model.comps.append(shadow(0.6))
    root = Part("Avatar")
    root.add(rig.model)
    rest = RestPose(rig.model)

    point = (Clip(0.9)
             .rot(p("Body/ArmR"), [(0, Z0), (0.18, (-95, 0, -8)), (0.6, (-92, 0, -6)), (0.9, Z0)])
             .rot(p("Body"), [(0, Z0), (0.18, (6, -12, 0)), (0.6, (5, -10, 0)), (0.9, Z0)])
             .rot(p("Body/Head"), [(0, Z0), (0.2, (8, 8, 0)), (0.6, (6, 6, 0)), (0.9, Z0)]))
    come_on = Clip(1.6)
    come_on.rot(p("Body/ArmR"), [(0, Z0), (0.2, (-100, 0, 20)), (0.45, (-140, 0, 5)), (0.7, (-100, 0, 20)), (0.95, (-140, 0, 5)),
                                 (1.2, (-100, 0, 20)), (1.6, Z0)])
    come_on.rot(p("Body"), [(0, Z0), (0.3, (-5, 8, 0)), (1.2, (-5, 8, 0)), (1.6, Z0)])
    # The case is held up and out to the front left, upright and turned to show its long side (the
    # case and its fittings turn back against the arm's raise), so the camera behind the avatar sees
    # the bundles land in it beside the avatar's head; held in front, the head hid them.
    raised, upright = (0, 45, -130), (0, 0, 130)
    hold = Clip(1.6, loop=True)
    hold.rot(p("Body/ArmL"), [(0, raised), (0.8, (0, 45, -126)), (1.6, raised)])
    for part in ("Body/ArmL/Suitcase", "Body/ArmL/SuitcaseTrim"):
        hold.rot(p(part), [(0, upright), (0.8, (0, 0, 126)), (1.6, upright)])
    hold.rot(p("Body/ArmR"), [(0, (-20, 0, 12)), (0.8, (-16, 0, 12)), (1.6, (-20, 0, 12))])
    hold.rot(p("Body"), [(0, (-4, 0, 0)), (0.8, (-3, 0, 0)), (1.6, (-4, 0, 0))])
    put_away = (Clip(0.8)
                .rot(p("Body/ArmL"), [(0, raised), (0.5, (-10, 0, -5)), (0.8, Z0)])
                .rot(p("Body/ArmR"), [(0, (-20, 0, 12)), (0.5, (0, 0, 5)), (0.8, Z0)]))
    for part in ("Body/ArmL/Suitcase", "Body/ArmL/SuitcaseTrim"):
        put_away.rot(p(part), [(0, upright), (0.5, (0, 0, 5)), (0.8, Z0)])
    clips = {"Idle": motions.idle(p, 2.8), "Point": point, "Cast": motions.cast(p), "ComeOn": come_on,
             "HoldCase": hold, "PutAway": put_away}
    paths = write_clips(out, "Animations/Avatar", rest, clips)
    controller = out.json("Animations/Avatar/Controller", avatar_controller(paths))
    rig.model.comps.insert(0, {"type": "Animator", "controller": controller})
    root.comps = [{"type": "Character", "model": "./Model", "moneyPlaces": "./Model/Body/ArmL/Suitcase", "sfxJump": "Jump",
                   "sfxBundle": "Coin", "sfxGiveMoney": "Whoosh"}]
    out.json("Characters/Avatar", root.node())
    return rig
