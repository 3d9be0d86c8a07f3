"""Rebuilds every picture of the game's start-up and run from its vector source.
Usage: tools/art/build [generator ...]   (no names: all of them)"""

import os
import sys
import importlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
RES = os.path.join(REPO, "resources")

GENERATORS = ["gen_scene01", "gen_gui", "gen_combo", "gen_birds", "gen_ground", "gen_buildings", "gen_scene02", "gen_effects", "gen_supers", "gen_title", "gen_boards", "gen_icon"]
GENERATORS += ["menus_screens", "menus_billboards", "menus_funds"]


def main(argv):
    names = argv[1:] or GENERATORS
    for n in names:
        mod = importlib.import_module(n)
        print("building", n)
        mod.build(RES)


if __name__ == "__main__":
    main(sys.argv)
