#!/usr/bin/env python3
"""Writes Kelvora's world content (Python 3 standard library only):

    python3 tools/content/generate_content.py [--assets DIR] [--check]

  DIR/Materials/*.json     lit materials shared by props, buildings and ground
  DIR/Environment/*.json   the two skies and the atmosphere template (sky, fog, sun)
  DIR/Props/*.json         reusable prop templates (houses, trees, cover, set pieces)
  DIR/Maps/Map0..9.json    the maps, and DIR/Maps/MapCount.json
  DIR/NavMeshes/Map*.json  each map's navmesh, baked by kelvora_navbake (built with the game)

Output is deterministic (fixed seeds, rounded numbers): running it again rewrites nothing.
--check writes nothing and fails when a file is missing or differs from what would be written,
or (with a baker) when a navmesh bake was made for other geometry or settings than its map's.

The navmesh baker is the game's own build of the mesh: --navbake PATH names it; without it the
newest kelvora_navbake in a build folder of the checkout is used, and when there is none the maps
are written and their bakes left as they are (a map whose bake is stale builds its mesh at start
and says so). --check looks at the bakes only with --navbake.
"""
import argparse
import glob
import os
import subprocess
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


def find_baker(checkout):
    """The newest kelvora_navbake built in one of the checkout's build folders, or None."""
    found = glob.glob(os.path.join(checkout, "build*", "tools", "content", "navbake", "kelvora_navbake"))
    found = [f for f in found if os.access(f, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


def bake_navmeshes(baker, assets, map_names, check):
    """Runs the baker over the maps; True when every bake is (or now is) fresh."""
    if not os.access(baker, os.X_OK):
        print("navmesh baker %s is not an executable: build kelvora_navbake" % baker)
        return False
    command = [baker, "--assets", assets] + (["--check"] if check else []) + ["Maps/" + n for n in map_names]
    if not check:
        os.makedirs(os.path.join(assets, "NavMeshes"), exist_ok=True)
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(result.stdout.strip())
    return result.returncode == 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    checkout = os.path.normpath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(checkout, "assets"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--navbake", help="the kelvora_navbake executable (default: the newest one built here)")
    args = parser.parse_args()

    writer = ContentWriter(args.assets, check_only=args.check)
    materials.write_all(writer)
    writer.write("Environment/Atmosphere", atmosphere())
    props_buildings.build()
    props_nature.build()
    props_objects.build()
    props.write_all(writer)
    map_names = []
    for make in maps.ALL:
        builder = make().check()
        writer.write("Maps/" + builder.name, builder.build())
        map_names.append(builder.name)
    writer.write("Maps/MapCount", {"numberMaps": len(maps.ALL)})

    # A check trusts only the baker it is given (the tests pass their build's): a baker left in some
    # other build folder may be older than the code it would check against.
    baker = args.navbake if args.check else (args.navbake or find_baker(checkout))
    if args.check:
        if writer.stale:
            print("out of date: " + ", ".join(writer.stale))
            return 1
        if baker and not bake_navmeshes(baker, args.assets, map_names, check=True):
            return 1
        print("content up to date (%d files)" % len(writer.written))
        return 0
    print("wrote %d of %d files under %s" % (len(writer.stale), len(writer.written), args.assets))
    if not baker:
        print("navmesh bakes not refreshed: build kelvora_navbake (any build folder) or pass --navbake PATH")
        return 0
    return 0 if bake_navmeshes(baker, args.assets, map_names, check=False) else 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
