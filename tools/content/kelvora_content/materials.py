"""Materials, skies and the fog colours that go with them.

Most props are painted with vertex colours and share the white "Materials/Prop", so a whole map
draws with few material switches. Materials of their own exist where the game or an override
needs one asset to recolour many objects: the shared building walls (the training look tints
them), roofs, foliage, rock and ground tones per theme.
"""

# name: (colour, extra keys)
_LIT = {"shader": "lit"}

MATERIALS = {
    # The one material of every building's main walls; the game tints it for training runs.
    "Building": ("#f2efe6", {"rimStrength": 0.3}),
    "Prop": ("#ffffff", {"rimStrength": 0.3}),
    "PropShiny": ("#ffffff", {"rimStrength": 0.35, "shininess": 24}),
    # Roofs
    "RoofRed": ("#e4572e", {"rimStrength": 0.25}),
    "RoofOrange": ("#f79a2e", {"rimStrength": 0.25}),
    "RoofBlue": ("#3f7fd8", {"rimStrength": 0.25}),
    "RoofTeal": ("#26b5a8", {"rimStrength": 0.25}),
    "RoofGreen": ("#5aa844", {"rimStrength": 0.25}),
    "RoofPurple": ("#8d68d6", {"rimStrength": 0.25}),
    "RoofBrown": ("#a65a32", {"rimStrength": 0.25}),
    "RoofSlate": ("#5d6b7a", {"rimStrength": 0.25}),
    "RoofSnow": ("#f4f8ff", {"rimStrength": 0.2}),
    "RoofPink": ("#ff7fb8", {"rimStrength": 0.25}),
    "RoofMint": ("#7fe0c0", {"rimStrength": 0.25}),
    "RoofLemon": ("#ffd966", {"rimStrength": 0.25}),
    "RoofOlive": ("#6f7d3c", {"rimStrength": 0.25}),
    "RoofSand": ("#d9a25f", {"rimStrength": 0.25}),
    # Foliage (multiplies the white leaves of tree templates)
    "LeavesGreen": ("#5cc85a", {"rimStrength": 0.35}),
    "LeavesDark": ("#2f9e52", {"rimStrength": 0.35}),
    "LeavesLime": ("#a8d94a", {"rimStrength": 0.35}),
    "LeavesAutumn": ("#f29a38", {"rimStrength": 0.35}),
    "LeavesJungle": ("#3fb86a", {"rimStrength": 0.35}),
    "LeavesPink": ("#ff92cc", {"rimStrength": 0.35}),
    "LeavesMint": ("#8ff0c8", {"rimStrength": 0.35}),
    "LeavesSnow": ("#e9f3ff", {"rimStrength": 0.3}),
    "LeavesCharred": ("#4a3b3b", {"rimStrength": 0.3}),
    "LeavesOlive": ("#7f9a3f", {"rimStrength": 0.35}),
    # Rock tones (multiply the pale rock templates)
    "RockGrey": ("#a8a6a0", {"rimStrength": 0.25}),
    "RockSand": ("#e0a866", {"rimStrength": 0.25}),
    "RockRed": ("#cf7448", {"rimStrength": 0.25}),
    "RockSnow": ("#dfe9f5", {"rimStrength": 0.2}),
    "RockMoss": ("#93a678", {"rimStrength": 0.25}),
    "RockBasalt": ("#4e4346", {"rimStrength": 0.3}),
    "RockCandy": ("#c7a0ff", {"rimStrength": 0.3}),
    "RockConcrete": ("#b9b8b0", {"rimStrength": 0.2}),
    # Ground
    "GroundGrass": ("#66b342", {"rimStrength": 0}),
    "GroundForest": ("#4e9e3e", {"rimStrength": 0}),
    "GroundSand": ("#d8b978", {"rimStrength": 0}),
    "GroundDesert": ("#de9f58", {"rimStrength": 0}),
    "GroundSnow": ("#d3deea", {"rimStrength": 0}),
    "GroundJungle": ("#5aa84a", {"rimStrength": 0}),
    "GroundRoof": ("#8b939c", {"rimStrength": 0}),
    "GroundRoofRed": ("#b96d4c", {"rimStrength": 0}),
    "GroundRoofTeal": ("#4f978a", {"rimStrength": 0}),
    "GroundDirt": ("#b9a26a", {"rimStrength": 0}),
    "GroundBasalt": ("#5e4a47", {"rimStrength": 0}),
    "GroundCandy": ("#ee92bd", {"rimStrength": 0}),
    "GroundCake": ("#d99a52", {"rimStrength": 0}),
    "GroundStone": ("#c2b59c", {"rimStrength": 0}),
    "GroundWood": ("#b07a48", {"rimStrength": 0}),
    "GroundConcrete": ("#a9a79e", {"rimStrength": 0}),
    # Special surfaces
    "Water": ("#3cb8e6", {"rimStrength": 0.15, "shininess": 40}),
    # Light sources are unlit: they keep their colour whatever the sun does (fog still applies).
    "Lava": ("#ff5a14", {"shader": "unlit"}),
    "Glow": ("#ffe98a", {"shader": "unlit"}),
    "GlowCyan": ("#5ff0ff", {"shader": "unlit"}),
    "GlowPink": ("#ff5fc8", {"shader": "unlit"}),
    "Cloth": ("#ffffff", {"rimStrength": 0.25, "doubleSided": True}),
    "Ice": ("#bfe8ff", {"rimStrength": 0.5, "shininess": 48}),
    "Backdrop": ("#ffffff", {"rimStrength": 0}),
    # Paths, plazas and patches painted on the ground: no rim light, or they glow at grazing angles.
    "GroundDetail": ("#ffffff", {"rimStrength": 0}),
}

# Fog colours match the horizon of each sky, so distant ground melts into it.
SKY_DEFAULT = {
    "shader": "sky",
    "skyZenith": "#3f9ff2",
    "skyHorizon": "#cfe8ff",
    "skyGround": "#c3def2",
    "skyExponent": 1.4,
    "sunGlow": 0.35,
}
# Training's dusk is violet like its badge and button: on every map theme (sand, snow, town) a
# training run reads as one at a glance.
SKY_TRAINING = {
    "shader": "sky",
    "skyZenith": "#6a4bd8",
    "skyHorizon": "#f0b8e0",
    "skyGround": "#e2b0d6",
    "skyExponent": 1.2,
    "sunGlow": 0.6,
}
FOG_DEFAULT = SKY_DEFAULT["skyHorizon"]
FOG_TRAINING = SKY_TRAINING["skyHorizon"]
# Linear fog that keeps far hills faintly visible behind the play area.
FOG_START = 30.0
FOG_END = 150.0


def material_path(name):
    assert name in MATERIALS, name
    return "Materials/" + name


def write_all(writer):
    for name, (color, extra) in MATERIALS.items():
        value = dict(_LIT)
        value["color"] = color
        value.update(extra)
        writer.write("Materials/" + name, value)
    writer.write("Environment/SkyDefault", SKY_DEFAULT)
    writer.write("Environment/SkyTraining", SKY_TRAINING)
