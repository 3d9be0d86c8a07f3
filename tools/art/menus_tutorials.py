"""Pictures of the tutorial cards and the rating prompt: the panel, the two answer
plates and the small pictures each card shows beside its text. Texts are live.

Usage: /usr/bin/python3 tools/art/menus_tutorials.py   (or tools/art/build menus_tutorials)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import render  # noqa: E402
from menus_screens import plate, cash_stack  # noqa: E402

W, H = 900, 540


def panel(ctx):
    D.plain(ctx, D.rrect(ctx, 14, 18, W - 20, H - 20, 48), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, W - 16, H - 16, S.BUILDING_DARK, lw=5, r=48, trim=S.NEON_CYAN)
    D.plain(ctx, D.poly(ctx, [(70, 150), (W - 90, 112), (W - 86, 128), (74, 166)]), S.NEON_PINK, alpha=0.7)
    for k in range(12):
        D.sparkle(ctx, 60 + (k * 137) % (W - 120), 40 + (k * 47) % 50, 4 + (k % 3) * 2, S.WHITE, alpha=0.45)


def cta(fill):
    def d(ctx):
        plate(ctx, 6, 6, 288, 82, fill, lw=5, r=30, trim=S.lighter(fill, 0.5))
    return d


def framed(draw):
    """A round neon medallion behind a card's picture."""
    def d(ctx):
        D.glow(ctx, 90, 90, 88, S.NEON_PINK, 0.35)
        D.flat(ctx, D.circle(ctx, 90, 90, 70), S.BUILDING_MID, 4, shade=8, light=4)
        D.stroke(ctx, D.circle(ctx, 90, 90, 62), S.NEON_CYAN, 3, alpha=0.8)
        draw(ctx)
    return d


def gear(ctx):
    ctx.save()
    ctx.translate(90, 92)
    ctx.rotate(-0.5)
    D.flat(ctx, D.rrect(ctx, -64, -16, 128, 32, 16), S.NEON_YELLOW, 3)
    for x in (-40, 40):
        D.flat(ctx, D.circle(ctx, x, 22, 9), S.WHITE, 2.5)
    ctx.restore()


def casino(ctx):
    D.prize_wheel(ctx, 90, 90, 56, 12, 3)
    D.flat(ctx, D.circle(ctx, 90, 90, 10), S.GOLD, 2.5, shade=1, light=0)


def badges(ctx):
    for i, c in enumerate((S.GOLD, S.NEON_CYAN, S.NEON_PINK)):
        x = 52 + i * 38
        D.flat(ctx, D.poly(ctx, [(x - 10, 40), (x + 10, 40), (x + 6, 80), (x - 6, 80)]), S.lighter(c, 0.2), 2)
        D.flat(ctx, D.circle(ctx, x, 100, 22), c, 3, shade=4, light=2)
        D.flat(ctx, D.star(ctx, x, 100, 12, 5), S.WHITE, 2, shade=1, light=0)


def multiplier(ctx):
    for k, (x, y, rot) in enumerate(((66, 96, -0.3), (116, 82, 0.25))):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rot)
        D.flat(ctx, D.rrect(ctx, -28, -28, 56, 56, 12), S.WHITE, 3, shade=5, light=2)
        for px, py in ((-12, -12), (12, 12), (0, 0)) if k else ((-12, -12), (12, 12)):
            D.plain(ctx, D.circle(ctx, px, py, 5), S.DANGER)
        ctx.restore()


def leaderboard(ctx):
    for i, (h, c) in enumerate(((60, S.NEON_CYAN), (88, S.GOLD), (44, S.NEON_PINK))):
        x = 44 + i * 34
        D.flat(ctx, D.rect(ctx, x, 132 - h, 32, h), c, 3)
    D.flat(ctx, D.star(ctx, 94, 30, 16, 7), S.NEON_YELLOW, 2.5)


def health(ctx):
    items.heart(ctx, 90, 92, 46, S.DANGER, 4)


def heart(ctx):
    items.heart(ctx, 30, 30, 22, S.DANGER, 3)


def cash2(ctx):
    cash_stack(ctx, 92, 96, 104, 3)


def cash_icon(ctx):
    items.cash_bill(ctx, 6, 16, 52, 30, 2.5, tilt=-0.15)


def build(root):
    Wp = render.write_picture
    Wp(root, "images/tutorials/bg.png", W, H, panel)
    Wp(root, "images/tutorials/cta.png", 300, 94, cta(S.CASH))
    Wp(root, "images/tutorials/cta2.png", 300, 94, cta(S.NEON_PINK))
    for name, fn in (("gear", gear), ("casino", casino), ("badges", badges), ("multiplier", multiplier),
                     ("leaderboard", leaderboard), ("health", health), ("cash2", cash2)):
        Wp(root, "images/tutorials/%s.png" % name, 180, 180, framed(fn))
    Wp(root, "images/tutorials/cash.png", 90, 70, lambda ctx: cash_stack(ctx, 46, 36, 62, 2.5))
    Wp(root, "images/tutorials/heart.png", 60, 60, heart)
    Wp(root, "images/tutorials/cash_icon.png", 64, 60, cash_icon)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
