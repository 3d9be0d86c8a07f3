"""The crew outside the rig: the super-mode riders, the super poses, the shoe banners and the
star on the title, the loading screen and the billboards are drawn by the rig's own figure
(tools/rig/figure.py), so a character is the same person everywhere."""

import rig_figure as RF
import style as S

# What the crew wear where the game shows them outside the rig: the starter gear the rig
# wears until the player buys some, and the star's own look.
GEAR = dict(shirt=2, pants=7, board=6)
STAR_GEAR = dict(shirt=10, pants=9, board=1)
RIG_HEIGHT = 1070.0      # the rider's height in rig units, shoes to hair


def tint(sid):
    """The skater's colour: the tint of his shoes in the rig, "#RRGGBB"."""
    return "#" + RF.figure.SKATERS[sid][2][:6]


def rig_person(ctx, sid, feet_x, feet_y, height, pose=None, gear=None, skip=(), line=None):
    """The skater as the rig draws him, standing with his deck (or in the pose given) with
    his soles at (feet_x, feet_y); line: the outline's width (the house weight by default)."""
    scale = height / RIG_HEIGHT
    gear = gear or (STAR_GEAR if sid == "skater07" else GEAR)
    f = RF.Figure(sid, RF.STAND if pose is None else pose, scale=scale, line=line or S.line_for(height) + 1, **gear)
    f.x, f.y = feet_x, feet_y - RF.STREET * scale
    f.draw(ctx, skip=skip)
    return f
