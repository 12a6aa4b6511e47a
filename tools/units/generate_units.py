#!/usr/bin/env python3
"""Writes Kelvora's unit content (Python 3 standard library only).

    python3 tools/units/generate_units.py [--assets DIR] [--no-portraits]

From the compact descriptions in unitgen/ (rigs, palettes, clips, stats) it writes, under DIR
(default: the repository's assets/):
  Heroes/<Nick>.json            the six heroes and the rich hostage
  Enemies/<Type>.json           Grunt, Brute, Runner, Kamikaze, Machine, Floater
  Characters/Avatar.json        the player's commander
  Animations/...                clips and controllers of each of them
  Fx/, Projectiles/             particle effects and projectiles
  Materials/Units/              the shared unit materials
  UI/Portraits/<Nick>.png       hero badges
The output is the same byte for byte on every run; files of these folders that the generator no
longer makes are removed.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from unitgen import avatar, enemies, fx, heroes, portraits  # noqa: E402
from unitgen.materials import Materials  # noqa: E402
from unitgen.output import Output  # noqa: E402

OWNED = ["Heroes", "Enemies", "Characters", "Animations", "Fx", "Projectiles", "Materials/Units", "UI/Portraits"]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    parser.add_argument("--no-portraits", action="store_true", help="keep the PNG portraits as they are (faster)")
    args = parser.parse_args()

    out = Output(args.assets)
    m = Materials()
    heroes.build_all(out, m)
    enemies.build_all(out, m)
    avatar.build(out, m)
    fx.build_all(out, m)
    m.write(out)
    owned = list(OWNED)
    if args.no_portraits:
        owned.remove("UI/Portraits")
    else:
        portraits.build_all(out)
    removed = out.flush(owned)
    print("wrote %d files under %s" % (len(out.written), args.assets))
    for path in removed:
        print("removed stale " + path)


if __name__ == "__main__":
    main()
