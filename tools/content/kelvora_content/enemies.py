"""Which enemies wait in each step, and where. Difficulty rises with the map number and, within a
map, with the step: more enemies, then tougher and stranger ones (runners that rush the avatar,
floaters, brutes, kamikazes, machines). Deterministic: one seeded generator per map and step."""
import random

# Enemy templates and the first map each may appear on.
KINDS = [
    ("Enemies/Grunt", 0),
    ("Enemies/Floater", 2),
    ("Enemies/Brute", 2),
    ("Enemies/Runner", 3),
    ("Enemies/Kamikaze", 4),
    ("Enemies/Machine", 5),
]
# Runners ignore heroes and rush the avatar: they start from the far end of the lane so the player
# has time to deploy a hero that catches them.
FAR_AHEAD = (15.0, 16.5)

AHEAD = (9.0, 15.5)   # metres in front of the start (the open lane the maps keep flat)
MIN_SPACING = 1.7     # metres between two enemies

# The very first fight waits for a new player: someone who looks at the screen for ten seconds before
# touching it must still have time to send a hero. Its grunts stand at the far end of the lane and
# stroll (speed 0.9 instead of their template's 2.6): about 16 s from waking to reaching the avatar.
# Once a hero is down they turn to it; the following steps play at the usual pace.
FIRST_FIGHT_AHEAD = (15.8, 16.8)
FIRST_FIGHT_SPEED = 0.9


def count_for(map_index, step, steps):
    """2 enemies on the first step of the first map, up to 7 on the last steps of the last maps."""
    n = 2 + map_index // 2 + step
    if step == steps - 1:
        n += 1
    return min(n, 7)


def kinds_for(map_index, step, steps, rng, n):
    """Grunts first; the special kinds unlocked by this map take some of the places."""
    allowed = [k for k, first in KINDS[1:] if first <= map_index]
    out = ["Enemies/Grunt"] * n
    # The first step of the early maps is plain grunts: the player is still deploying. Later first
    # steps may hold floaters, brutes and machines, but nothing that rushes the avatar at once.
    if step == 0:
        allowed = [] if map_index < 6 else [k for k in allowed if k not in ("Enemies/Runner", "Enemies/Kamikaze")]
    specials = min(len(allowed), (map_index + step + 1) // 2, n - 1) if allowed else 0
    slots = rng.sample(range(n), specials)
    for slot in slots:
        out[slot] = rng.choice(allowed)
    # A brute guards the last step of every map from the third one on.
    if step == steps - 1 and map_index >= 2 and "Enemies/Brute" not in out:
        out[-1] = "Enemies/Brute"
    return out


def wave(map_index, step, steps, half_width):
    """Nodes for a step's Enemies child: templates placed in the start's own frame (+Z ahead)."""
    rng = random.Random(map_index * 1000 + step * 17 + 5)
    n = count_for(map_index, step, steps)
    kinds = kinds_for(map_index, step, steps, rng, n)
    spread = max(2.0, min(5.0, half_width - 2.0))
    placed = []
    nodes = []
    first_fight = map_index == 0 and step == 0
    for i, template in enumerate(kinds):
        ahead = FIRST_FIGHT_AHEAD if first_fight else FAR_AHEAD if template == "Enemies/Runner" else AHEAD
        for _ in range(200):
            u = rng.uniform(*ahead)
            v = rng.uniform(-spread, spread)
            if all((u - pu) ** 2 + (v - pv) ** 2 >= MIN_SPACING ** 2 for pu, pv in placed):
                break
        placed.append((u, v))
        name = template.split("/")[-1] + str(i)
        enemy = {"name": name, "template": template, "position": [round(v, 2), 0, round(u, 2)], "rotation": [0, 180, 0]}
        if first_fight:
            enemy["overrides"] = {".": {"Enemy": {"speed": FIRST_FIGHT_SPEED}}}
        nodes.append(enemy)
    return nodes
