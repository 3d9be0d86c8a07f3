"""The rig's own figure drawing (tools/rig/figure.py), for pictures of the crew that must be
the rig's people. The rig's modules have a `draw` of their own, so they are imported with
this folder's `draw` set aside and put back afterwards."""

import os
import sys

_RIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rig")


def _load():
    ours = sys.modules.pop("draw", None)
    sys.path.insert(0, _RIG)
    try:
        import figure
        import anims
    finally:
        sys.path.remove(_RIG)
        sys.modules.pop("draw", None)
        if ours is not None:
            sys.modules["draw"] = ours
    return figure, anims


figure, _anims = _load()
Figure = figure.Figure
HEAD_SLOTS = figure.HEAD_SLOTS
STAND = dict(_anims.STAND)          # the shop's stance: the deck on its tail, a hand on top
STREET = 93.0                       # the street lies this far below the rig's origin
