#!/usr/bin/env python3
"""Writes Kelvora's unit content (Python 3 standard library only).

    python3 tools/units/generate_units.py [--assets DIR] [--no-portraits | --check]

From the compact descriptions in unitgen/ (rigs, palettes, clips, stats) it writes, under DIR
(default: the repository's assets/):
  Heroes/<Nick>.json            the six heroes and the rich hostage
  Bosses/<Name>.json            the bosses, dark versions of two heroes, with their powers and clips
  Roster/                       the hero registry and the deployment buttons, in roster order
  Enemies/<Type>.json           Grunt, Brute, Runner, Kamikaze, Machine, Floater
  Characters/Avatar.json        the player's commander
  Animations/...                clips and controllers of each of them
  Powers/<Nick>/<Power>.json    each hero's entry power and button powers, tuned for their role
  Characters/SpiritWolf.json    the creature the summoning calls
  Fx/, Fx/Powers/, Fx/Held/     particle effects: bursts, and the effects a power holds while it runs
  Projectiles/                  projectiles, and the powers' missiles
  Materials/Units/              the shared unit materials
  UI/Portraits/<Nick>.png       hero badges
  UI/Icons/Powers/<Kind>.png    an icon per kind of power
The output is the same byte for byte on every run; files of these folders that the generator no
longer makes are removed.
--check writes nothing and fails, naming the files, when a file is missing, differs from what would
be written (the portraits included) or would be removed.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from unitgen import avatar, bosses, enemies, fx, heroes, portraits, powers  # noqa: E402
from unitgen.materials import Materials  # noqa: E402
from unitgen.output import Output  # noqa: E402

OWNED = ["Heroes", "Bosses", "Roster", "Enemies", "Characters", "Animations", "Fx", "Projectiles", "Powers", "Materials/Units",
         "UI/Portraits", "UI/Icons/Powers"]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    parser.add_argument("--no-portraits", action="store_true", help="keep the PNG portraits as they are (faster)")
    parser.add_argument("--check", action="store_true", help="write nothing; fail if the assets are out of date")
    args = parser.parse_args()
    if args.check and args.no_portraits:
        parser.error("--check compares the portraits too: leave out --no-portraits")

    out = Output(args.assets)
    m = Materials()
    heroes.build_all(out, m)
    bosses.build_all(out, m)
    enemies.build_all(out, m)
    avatar.build(out, m)
    fx.build_all(out, m)
    powers.build_all(out, m)
    m.write(out)
    owned = list(OWNED)
    if args.no_portraits:
        owned.remove("UI/Portraits")
    else:
        portraits.build_all(out)

    if args.check:
        changed, leftovers = out.stale(owned)
        if changed or leftovers:
            if changed:
                print("out of date: " + ", ".join(changed))
            if leftovers:
                print("no longer generated: " + ", ".join(leftovers))
            return 1
        print("units up to date (%d files)" % len(out.written))
        return 0
    removed = out.flush(owned)
    print("wrote %d files under %s" % (len(out.written), args.assets))
    for path in removed:
        print("removed stale " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
