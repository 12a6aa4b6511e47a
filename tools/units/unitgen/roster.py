"""The hero registry and the deployment buttons, both written from the hero list (heroes.ROSTER), so
adding a hero to the game is one entry there.

  Roster/HeroManager.json    the HeroManager object the main scene nests: every hero, in roster order
  Roster/DeployButtons.json  one layout slot per hero, holding its deployment button (a nested
                             UI/Buttons/HeroButton); the in-game screen nests it as its controls panel
                             and gives it the panel's rectangle and layout
"""

NOTE = "Written by tools/units/generate_units.py from unitgen/heroes.py (ROSTER): edit there."

BUTTON_TEMPLATE = "UI/Buttons/HeroButton"
BUTTON_SIZE = 210  # canvas units; the slot is the layout cell, the button fills it


def hero_path(kind):
    return "Heroes/" + kind["nick"]


def registry(roster):
    return {
        "//": NOTE,
        "name": "HeroManager",
        "components": [{"type": "HeroManager", "heroes": [hero_path(k) for k in roster]}],
    }


def deploy_slot(kind):
    """A layout cell holding one button. The screen shows the cell while the hero may be deployed and
    keeps it, empty, once the button is used, so the other buttons never move under the finger."""
    nick = kind["nick"]
    slot_name = "Slot" + nick
    button = {
        "name": "B" + nick,
        "template": BUTTON_TEMPLATE,
        "overrides": {".": {"BHero": {
            "hero": hero_path(kind),
            "unlockByDefault": bool(kind.get("starter", False)),
            "isTutorialButton": bool(kind.get("tutorial", False)),
            "slot": "./" + slot_name,
        }}},
    }
    return {
        "name": slot_name,
        "components": [{"type": "RectTransform", "sizeDelta": [BUTTON_SIZE, BUTTON_SIZE]}],
        "children": [button],
    }


def deploy_buttons(roster):
    tutorial = [k["nick"] for k in roster if k.get("tutorial")]
    if len(tutorial) != 1:
        raise ValueError("exactly one hero has the tutorial button, got %r" % tutorial)
    return {"//": NOTE, "name": "DeployButtons", "children": [deploy_slot(k) for k in roster]}


def build(out, roster):
    nicks = [k["nick"] for k in roster]
    if len(set(nicks)) != len(nicks):
        raise ValueError("a hero is listed twice in the roster: %r" % nicks)
    out.json("Roster/HeroManager", registry(roster))
    out.json("Roster/DeployButtons", deploy_buttons(roster))
