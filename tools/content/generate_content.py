#!/usr/bin/env python3
"""Writes Kelvora's world content (Python 3 standard library only):

    python3 tools/content/generate_content.py [--assets DIR] [--check]

  DIR/Materials/*.json     lit materials shared by props, buildings and ground
  DIR/Environment/*.json   the two skies and the atmosphere template (sky, fog, sun)
  DIR/Props/*.json         reusable prop templates (houses, trees, cover, set pieces)
  DIR/Maps/Map0..9.json    the maps, and DIR/Maps/MapCount.json

Output is deterministic (fixed seeds, rounded numbers): running it again rewrites nothing.
--check writes nothing and fails when a file is missing or differs from what would be written.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kelvora_content import materials, props, props_buildings, props_nature, props_objects  # noqa: E402
from kelvora_content import maps  # noqa: E402
from kelvora_content.jsonout import ContentWriter  # noqa: E402
from kelvora_content.shapes import node  # noqa: E402


def atmosphere():
    """Sky, fog and sun of the game scene, ready to nest into it."""
    env = {"type": "RenderEnvironment", "skyMaterial": "Environment/SkyDefault", "fog": True, "fogMode": "linear",
           "fogColor": materials.FOG_DEFAULT, "fogStart": materials.FOG_START, "fogEnd": materials.FOG_END,
           "ambientFromSky": True}
    sun = node("Sun", rot=(55, -35, 0), components=[{"type": "Light", "color": "#fff4e0", "intensity": 0.8}])
    return node("Atmosphere", components=[env], children=[sun])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    writer = ContentWriter(args.assets, check_only=args.check)
    materials.write_all(writer)
    writer.write("Environment/Atmosphere", atmosphere())
    props_buildings.build()
    props_nature.build()
    props_objects.build()
    props.write_all(writer)
    for make in maps.ALL:
        builder = make().check()
        writer.write("Maps/" + builder.name, builder.build())
    writer.write("Maps/MapCount", {"numberMaps": len(maps.ALL)})

    if args.check:
        if writer.stale:
            print("out of date: " + ", ".join(writer.stale))
            return 1
        print("content up to date (%d files)" % len(writer.written))
        return 0
    print("wrote %d of %d files under %s" % (len(writer.stale), len(writer.written), args.assets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
