"""Pictures of the not-enough-funds popups: the panel both share and the close X they
carry. Their texts and buttons are live in the game.

Usage: /usr/bin/python3 tools/art/menus_funds.py   (or tools/art/build menus_funds)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import render  # noqa: E402
from menus_screens import plate, cancel as close_x  # noqa: E402

W, H = 640, 440


def panel(ctx):
    D.plain(ctx, D.rrect(ctx, 14, 18, W - 20, H - 20, 44), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, W - 16, H - 16, S.BUILDING_DARK, lw=5, r=44, trim=S.NEON_PINK)
    # a groove along the top edge, under the close X
    D.plain(ctx, D.rrect(ctx, 40, 30, W - 96, 26, 13), S.WINDOW_DARK)
    # an empty pocket's worth of loot, faded, in the lower corners
    ctx.save()
    ctx.push_group()
    items.gem(ctx, 70, H - 70, 26, 3)
    items.cash_bill(ctx, W - 150, H - 96, 92, 48, 3, tilt=-0.2)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.35)
    ctx.restore()
    for k in range(9):
        D.sparkle(ctx, 70 + (k * 131) % (W - 140), 80 + (k * 53) % 60, 4 + (k % 3) * 2, S.WHITE, alpha=0.4)


def build(root):
    Wp = render.write_picture
    Wp(root, "images/lessDiamonds/bg.png", W, H, panel)
    Wp(root, "images/options/btn-close.png", 80, 80, close_x)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
