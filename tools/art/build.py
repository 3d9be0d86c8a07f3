"""Rebuilds every picture of the game's start-up and run from its vector source.
Usage: tools/art/build [generator ...]   (no names: all of them)"""

import os
import sys
import importlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
RES = os.path.join(REPO, "resources")


def generators():
    """Every generator in this folder (gen_*.py, menus_*.py), so a new one is never left out."""
    return sorted(f[:-3] for f in os.listdir(HERE) if f.endswith(".py") and f.startswith(("gen_", "menus_")))


def main(argv):
    names = argv[1:] or generators()
    for n in names:
        mod = importlib.import_module(n)
        print("building", n)
        mod.build(RES)


if __name__ == "__main__":
    main(sys.argv)
