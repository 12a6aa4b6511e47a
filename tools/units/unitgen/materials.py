"""Unit materials: one shared material per named colour, under Materials/Units/.

The colour lives in the material, not in vertex colours: enemies blink white and grey out on death
by tweening their renderers' material colours, which only shows when the material carries the hue.
"""

FOLDER = "Materials/Units/"

# name: (colour, extra material keys). Shininess is the exponent of the sun highlight: larger is a
# tighter, smaller spot (around 10-40 reads as polished metal or glossy plastic).
SWATCHES = {
    # Skin and hair.
    "SkinLight": ("#f6c9a3", {}),
    "SkinTan": ("#dc9f73", {}),
    "SkinDeep": ("#a86b47", {}),
    "HairBrown": ("#6b3f22", {}),
    "HairBlond": ("#f2cf5b", {}),
    "HairBlack": ("#2a2230", {}),
    "Beard": ("#f1efe9", {}),
    "EyeDark": ("#1c1a2b", {"rimStrength": 0.0, "shininess": 24}),
    "EyeGlint": ("#ffffff", {"shader": "unlit"}),
    # Hero team colours: blue, gold, cream.
    "HeroBlue": ("#2f6fd8", {}),
    "HeroBlueDeep": ("#1d438f", {}),
    "HeroNavy": ("#232f5c", {}),
    "HeroGold": ("#f5b222", {"shininess": 14}),
    "HeroGoldDeep": ("#c07a0c", {"shininess": 12}),
    "HeroCream": ("#e8d8b8", {}),
    "Steel": ("#aab6c8", {"shininess": 24}),
    "SteelDark": ("#5c687c", {"shininess": 16}),
    "Leather": ("#91603a", {}),
    "LeatherDark": ("#5d3b23", {}),
    "Wood": ("#b07a43", {}),
    "WoodDark": ("#7a4f2a", {}),
    "Rope": ("#d9b77c", {}),
    # Personal accents of the heroes.
    "AccentRed": ("#e8393c", {}),
    "AccentOrange": ("#ff8a1c", {}),
    "AccentPink": ("#ff4f9d", {}),
    "AccentCyan": ("#2ccbea", {}),
    "AccentViolet": ("#6b5cff", {}),
    "AccentYellow": ("#ffd21f", {}),
    "ArcaneGlow": ("#9d8cff", {"shader": "unlit", "emission": "#3a2aff"}),
    # The commander.
    "SuitNavy": ("#1f2540", {}),
    "ShirtWhite": ("#f4f6fb", {}),
    "Shades": ("#111522", {"shininess": 36, "rimStrength": 0.2}),
    "CoinGold": ("#ffd23a", {"shininess": 32, "emission": "#3a2a00"}),
    # Enemy palette: purples, greens and reds.
    "GoblinGreen": ("#78c043", {}),
    "GoblinGreenDeep": ("#4f8f2c", {}),
    "AcidGreen": ("#b4ea2f", {}),
    "EnemyPurple": ("#6d3fa6", {}),
    "EnemyPurpleDeep": ("#3f2566", {}),
    "EnemyPlum": ("#8e3a74", {}),
    "OgreMaroon": ("#b4475e", {}),
    "OgreMaroonDeep": ("#7c2a40", {}),
    "EnemyRed": ("#d82e3c", {}),
    "Bone": ("#eadfc3", {}),
    "IronDark": ("#3b3948", {"shininess": 20}),
    "BombBlack": ("#26242e", {"shininess": 28}),
    "FuseSpark": ("#ffd05a", {"shader": "unlit", "emission": "#ff7a00"}),
    "MechPurple": ("#46336c", {"shininess": 18}),
    "MechPanel": ("#7554b4", {"shininess": 18}),
    "MechGlow": ("#7dff8e", {"shader": "unlit", "emission": "#2fff5a"}),
    "GhostViolet": ("#a766e0", {"emission": "#2a0f45", "rimStrength": 0.6}),
    "GhostVioletDeep": ("#6c36a8", {"emission": "#1a0830"}),
    "GhostEye": ("#a4ffb8", {"shader": "unlit", "emission": "#3dff7a"}),
    "EnemyEye": ("#ffef5a", {"shader": "unlit", "emission": "#ffb000"}),
    # Powers: the spirit wolf (a ghostly heroes' blue), projectiles.
    "SpiritBlue": ("#6fd6ff", {"emission": "#1a3a7a", "rimStrength": 0.7}),
    "SpiritBlueDeep": ("#2f7fd8", {"emission": "#0a1a4a", "rimStrength": 0.5}),
    "SpiritGlow": ("#e6fbff", {"shader": "unlit", "emission": "#8fe8ff"}),
    "FxCyanCore": ("#d8fbff", {"shader": "unlit", "emission": "#22d3f5"}),
    "MeteorRock": ("#5a3a8a", {"emission": "#ff5a1a", "shininess": 10}),
}

# Effect materials (particles and projectile glows).
EFFECTS = {
    "FxAdditive": {"shader": "particle", "blend": "additive", "receiveFog": False},
    "FxSoft": {"shader": "particle", "blend": "alpha", "receiveFog": False},
    "FxStar": {"shader": "particle", "blend": "alpha", "texture": "Fx/Textures/Star", "receiveFog": False},
    "FxRing": {"shader": "particle", "blend": "alpha", "texture": "Fx/Textures/Ring", "receiveFog": False},
    "GlowWhite": {"shader": "unlit", "blend": "additive", "color": "#ffffff", "receiveFog": False},
    "GlowLavender": {"shader": "unlit", "blend": "alpha", "color": "#7b61ff80", "receiveFog": False},
    "GlowGold": {"shader": "unlit", "blend": "alpha", "color": "#ffb02080", "receiveFog": False},
    # Lines of the powers (a grab's chain, the laser beams): white, so the line's own colours show.
    "PowerLine": {"shader": "unlit", "blend": "alpha", "color": "#ffffff", "receiveFog": False},
    "LaserBeam": {"shader": "unlit", "blend": "alpha", "color": "#ffffff", "receiveFog": False},
}


# The bosses wear dark versions of the heroes' swatches ("Dark" + name): each colour sunk toward a
# night violet, so a boss reads as the hero's shadow at a glance, with eyes that glow red.
DARK_TOWARD = (0x26, 0x0c, 0x40)
DARK_SHARE = 0.66
BOSS_EYES = {
    "EyeDark": ("#ff2a3a", {"shader": "unlit", "emission": "#ff0018"}),
    "EyeGlint": ("#fff0f0", {"shader": "unlit", "emission": "#ff6070"}),
}


def darkened(colour):
    """`colour` (#rrggbb) sunk DARK_SHARE of the way toward DARK_TOWARD."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    mixed = [round(c + (t - c) * DARK_SHARE) for c, t in zip(rgb, DARK_TOWARD)]
    return "#%02x%02x%02x" % tuple(mixed)


def dark_swatch(name):
    """(colour, extra keys) of "Dark" + `name`: glowing eyes, or the darkened swatch."""
    if name in BOSS_EYES:
        return BOSS_EYES[name]
    colour, extra = SWATCHES[name]
    extra = dict(extra)
    if "emission" in extra:
        extra["emission"] = darkened(extra["emission"])
    return darkened(colour), extra


class Materials:
    """Hands out resource paths of unit materials and remembers which were used."""

    def __init__(self):
        self.used = set()

    def __call__(self, name):
        if name not in SWATCHES and name not in EFFECTS and not self._is_dark(name):
            raise KeyError("no unit material named " + name)
        self.used.add(name)
        return FOLDER + name

    @staticmethod
    def _is_dark(name):
        return name.startswith("Dark") and name[4:] in SWATCHES

    def dark(self, name):
        """The boss version of swatch `name` (effects stay as they are: they are glows already)."""
        return self("Dark" + name) if name in SWATCHES else self(name)

    def write(self, out):
        for name in sorted(self.used):
            if name in SWATCHES or self._is_dark(name):
                color, extra = SWATCHES[name] if name in SWATCHES else dark_swatch(name[4:])
                body = {"color": color, "rimStrength": 0.35}
                body.update(extra)
            else:
                body = dict(EFFECTS[name])
            out.json(FOLDER + name, body)
