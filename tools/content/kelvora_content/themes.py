"""Palettes and prop pools of the ten places. Pools are [(prop, weight, tint)], where tint is a
material (or a list to draw from) for the prop's tinted child, or None for the template's own.

Colours are mid-tones: sunlight and sky light brighten lit faces by about 15 %, so anything
lighter than ~#e0e0e0 would wash out to white on top faces."""
from . import clutter

M = "Materials/"

VILLAGE = dict(
    ground=M + "GroundGrass", path="#b09a7a", plaza="#bba88a", stones=["#a38d6e", "#b8a282", "#998364"],
    patches=["#5aa63c", "#6db848", "#4f9a36"],
    houses=[("HouseSmall", 4, [M + "RoofRed", M + "RoofOrange", M + "RoofBlue"]),
            ("HouseTall", 2, [M + "RoofBlue", M + "RoofTeal", M + "RoofRed"]),
            ("HouseWide", 2, [M + "RoofOrange", M + "RoofRed"]),
            ("Tower", 1, [M + "RoofBlue", M + "RoofPurple"])],
    trees=[("TreeRound", 4, [M + "LeavesGreen", M + "LeavesLime"]), ("TreePine", 1, [M + "LeavesDark"])],
    cover=[("Crate", 3, None), ("Barrel", 2, None), ("LowWall", 3, None), ("Haystack", 2, None),
           ("Cart", 1, None), ("CrateStack", 1, None)],
    street=[("Lamp", 3, None), ("Bench", 1, None), ("Bush", 2, [M + "LeavesGreen", M + "LeavesLime"]),
            ("MarketStall", 1, None), ("Well", 1, [M + "RoofRed"])],
    clutter=[clutter.grass_tuft(["#4f9e36", "#5fae42", "#438f2e"]),
             clutter.flowers(["#ff5e7e", "#ffd23f", "#ffffff", "#b388ff"]), clutter.pebbles(["#b3ab9e", "#9d958a"])],
    hills=["#5aa43e", "#4b9634", "#67b149"],
)

FOREST = dict(
    ground=M + "GroundForest", path="#9b7448", plaza="#a88354", stones=["#8c6a42", "#a47c4e", "#93703f"],
    patches=["#4c9a3a", "#5aa845", "#438c32", "#6aae3e"],
    houses=[("Cottage", 4, [M + "RoofBrown", M + "RoofGreen", M + "RoofRed"]),
            ("HouseSmall", 1, [M + "RoofBrown", M + "RoofGreen"])],
    trees=[("TreePine", 4, [M + "LeavesDark", M + "LeavesGreen"]), ("TreeRound", 3, [M + "LeavesDark", M + "LeavesAutumn",
                                                                                     M + "LeavesGreen"]),
           ("MushroomGiant", 1, [M + "RoofRed", M + "RoofOrange"])],
    cover=[("Rock", 3, [M + "RockMoss", M + "RockGrey"]), ("Crate", 1, None), ("Haystack", 1, None),
           ("Barrel", 1, None), ("LowWall", 1, [M + "RockMoss"])],
    street=[("Torch", 2, None), ("Bush", 3, [M + "LeavesDark", M + "LeavesGreen"]), ("FenceWood", 2, None),
            ("Tent", 1, [M + "RoofOrange", M + "RoofBlue"])],
    clutter=[clutter.grass_tuft(["#3f8a2e", "#4e9a38", "#5aa644"]), clutter.mushrooms("#e4572e"),
             clutter.mushrooms("#f2c94c"), clutter.flowers(["#ffffff", "#b388ff", "#ffd23f"]),
             clutter.pebbles(["#8f8a80", "#a59f93"])],
    hills=["#3f8a32", "#357a2a", "#4a963a"],
)

HARBOUR = dict(
    ground=M + "GroundSand", path="#a98a62", plaza="#bb9a6a", stones=["#9a7c56", "#b39266", "#8f7252"],
    patches=["#cfae6c", "#c4a262", "#dcbd7c"],
    houses=[("HouseSmall", 3, [M + "RoofBlue", M + "RoofTeal", M + "RoofRed"]),
            ("HouseTall", 2, [M + "RoofTeal", M + "RoofBlue"]), ("HouseWide", 2, [M + "RoofBlue", M + "RoofOrange"])],
    trees=[("TreePalm", 3, [M + "LeavesJungle", M + "LeavesGreen"])],
    cover=[("Crate", 3, None), ("CrateStack", 2, None), ("BarrelGroup", 2, None), ("Barrel", 2, None)],
    street=[("Lamp", 2, None), ("Bench", 1, None), ("MarketStall", 1, None), ("BarrelRed", 1, None)],
    clutter=[clutter.shells(["#ffb3a7", "#ffffff", "#ffd9a0"]), clutter.pebbles(["#d8c49a", "#c4ae84"]),
             clutter.grass_tuft(["#8fbf4f", "#9fcc5c"])],
    hills=["#7bb454", "#6aa446"],
)

DESERT = dict(
    ground=M + "GroundDesert", path="#c98c4e", plaza="#d19a5c", stones=["#bb8246", "#d49c60", "#c48a4c"],
    patches=["#e0a25c", "#d49452", "#eab070"],
    houses=[("HouseFlat", 3, [M + "RoofSand", M + "RoofTeal"]), ("HouseDome", 2, [M + "RoofBlue", M + "RoofSand"])],
    trees=[("Cactus", 3, None), ("TreePalm", 1, [M + "LeavesOlive"])],
    cover=[("Rock", 3, [M + "RockSand", M + "RockRed"]), ("Crate", 1, None), ("Barrel", 1, None),
           ("LowWall", 2, [M + "RockSand"])],
    street=[("Torch", 2, None), ("Cactus", 2, None), ("MarketStall", 1, None)],
    cliffs=[("RockPillar", 3, [M + "RockRed", M + "RockSand"]), ("RockBig", 1, [M + "RockRed"])],
    clutter=[clutter.pebbles(["#c07a42", "#a96a38", "#d69558"]), clutter.bones(),
             clutter.grass_tuft(["#a8a048", "#b7ad55"])],
    hills=["#d88a4a", "#c97a3e", "#e09a5a"],
)

SNOW = dict(
    ground=M + "GroundSnow", path="#7f8ea0", plaza="#8d9bab", stones=["#718092", "#8d9bad", "#67768a"],
    patches=["#c4d2e2", "#cbd7e6", "#bccbdc"],
    houses=[("HouseSmall", 3, [M + "RoofRed", M + "RoofBlue", M + "RoofSnow"]), ("FortTower", 2, [M + "RoofRed", M + "RoofBlue"]),
            ("HouseTall", 1, [M + "RoofRed", M + "RoofSlate"])],
    trees=[("TreeSnowPine", 4, [M + "LeavesDark"]), ("TreePine", 1, [M + "LeavesSnow"])],
    cover=[("IceBlock", 2, None), ("Crate", 2, None), ("Snowman", 1, None), ("LowWall", 2, [M + "RockSnow", M + "RockGrey"]),
           ("Rock", 1, [M + "RockSnow"])],
    street=[("Torch", 2, None), ("Lamp", 1, None), ("Flag", 1, [M + "RoofRed", M + "RoofBlue"])],
    walls=[("StoneWall", 1, [M + "RockGrey"])],
    clutter=[clutter.snow_mound(), clutter.snow_mound("#e8f1fb"), clutter.pebbles(["#9aa8b8", "#8593a4"])],
    hills=["#e6eef8", "#d8e4f2", "#f0f5fb"],
)

TEMPLE = dict(
    ground=M + "GroundJungle", path="#b7a27a", plaza="#c4b088", stones=["#a89370", "#c2ae88", "#9e8a66"],
    patches=["#5aac48", "#4a9a3c", "#68b852"],
    houses=[("Shrine", 1, [M + "RoofSand", M + "RoofGreen"])],
    trees=[("TreePalm", 3, [M + "LeavesJungle"]), ("TreeRound", 2, [M + "LeavesJungle", M + "LeavesDark"])],
    cover=[("PillarBroken", 3, None), ("Rock", 2, [M + "RockMoss"]), ("LowWall", 2, [M + "RockMoss", M + "RockSand"])],
    street=[("Pillar", 3, None), ("Torch", 2, None), ("Bush", 2, [M + "LeavesJungle", M + "LeavesDark"])],
    clutter=[clutter.grass_tuft(["#3f9a3a", "#4aa844", "#58b24c"]), clutter.flowers(["#ff5e7e", "#ff9f1c", "#ffffff"]),
             clutter.debris(["#cdbb94", "#b8a47c"])],
    hills=["#3f9040", "#348234", "#4a9e48"],
)

ROOFTOP = dict(
    ground=M + "GroundRoof", path="#6f7884", plaza="#7d8693", stones=["#646d78", "#858e9a"],
    patches=["#8c95a0", "#7f8893", "#98a1ab"],
    houses=[],
    roofs=[M + "GroundRoof", M + "GroundRoofRed", M + "GroundRoofTeal", M + "GroundRoofRed"],
    trees=[("Bush", 1, [M + "LeavesGreen"])],
    cover=[("ACUnit", 3, None), ("Planter", 2, [M + "LeavesGreen", M + "LeavesLime"]), ("SolarPanel", 2, None),
           ("Crate", 1, None), ("BarrelRed", 1, None)],
    street=[("Antenna", 2, None), ("Vent", 2, None), ("ACUnit", 1, None), ("Lamp", 1, None)],
    clutter=[clutter.debris(["#5d6670", "#8a939e", "#a9b1ba"]), clutter.pebbles(["#6f7884", "#5b636e"])],
    hills=["#8fa3b8", "#7f94aa"],
)

BASE = dict(
    ground=M + "GroundDirt", path="#8f9088", plaza="#9d9e95", stones=["#85867e", "#a3a49b"],
    patches=["#bba56e", "#c6b078", "#ad9862"],
    houses=[("Barracks", 3, [M + "RoofOlive", M + "RoofSlate"]), ("Hangar", 1, [M + "RoofOlive", M + "RoofSlate"])],
    trees=[("TreePine", 2, [M + "LeavesOlive", M + "LeavesDark"]), ("TreeRound", 1, [M + "LeavesOlive"])],
    cover=[("Sandbags", 4, None), ("Crate", 2, None), ("BarrelRed", 2, None), ("CrateStack", 1, None), ("Tank", 1, None)],
    street=[("Lamp", 2, None), ("FenceMetal", 3, None), ("BarrelGroup", 1, None), ("Flag", 1, [M + "RoofOlive", M + "RoofRed"])],
    clutter=[clutter.grass_tuft(["#8f9a4a", "#7f8a3e"]), clutter.pebbles(["#a3957a", "#8c7f66"]),
             clutter.debris(["#6f7d3c", "#5d6873"])],
    hills=["#8d9a58", "#7d8a4a", "#a0a464"],
)

VOLCANO = dict(
    ground=M + "GroundBasalt", path="#4a3c3a", plaza="#54443f", stones=["#3f3331", "#5e4d48"],
    patches=["#5e4a46", "#4d3e3b", "#6e5650"],
    houses=[("FortTower", 1, [M + "RoofSlate", M + "RoofRed"])],
    trees=[("TreeDead", 3, None), ("Crystal", 1, None)],
    cover=[("Rock", 3, [M + "RockBasalt"]), ("Crystal", 2, None), ("LowWall", 1, [M + "RockBasalt"]), ("BarrelRed", 1, None)],
    street=[("Torch", 3, None), ("Crystal", 1, None)],
    cliffs=[("RockPillar", 3, [M + "RockBasalt"]), ("RockBig", 2, [M + "RockBasalt"])],
    clutter=[clutter.ember_cracks(), clutter.pebbles(["#3a2f2d", "#2e2524"]), clutter.bones()],
    hills=["#4a3c3c", "#3d3131", "#574545"],
)

CANDY = dict(
    ground=M + "GroundCandy", path="#52bfa0", plaza="#66c9ae", stones=["#47b091", "#5fcaa9", "#ff8fbd", "#7fd0f0"],
    patches=["#e381b0", "#f09cc4", "#d9739f"],
    houses=[("CandyHouse", 4, [M + "RoofPink", M + "RoofMint", M + "RoofLemon", M + "RoofPurple"])],
    trees=[("TreeLollipop", 3, [M + "LeavesPink", M + "LeavesMint", M + "RoofLemon", M + "RoofPurple"]),
           ("TreeRound", 1, [M + "LeavesPink", M + "LeavesMint"])],
    cover=[("Gumdrop", 3, [M + "RoofMint", M + "RoofPink", M + "RoofLemon", M + "RoofPurple"]), ("Donut", 1, None),
           ("Crate", 1, None)],
    street=[("CandyCane", 3, None), ("FenceCandy", 2, None), ("Lamp", 1, None)],
    clutter=[clutter.sprinkles(["#3bceac", "#ffd23f", "#7b6cf6", "#ffffff", "#ff5e7e"]),
             clutter.flowers(["#ffffff", "#ff5e7e", "#7fd0ff"], stem="#3bceac")],
    hills=["#ffb3d1", "#c7a0ff", "#a8e2d0"],
)
