"""Pictures of the badge collection: medal bases, the kind icons per medal, sparkles,
locked blanks, the grid's cell, stars and padlock, and the panels and arrows of the
achievements screen and the unlock carousel. Numbers and reward lines are live text.

Usage: /usr/bin/python3 tools/art/menus_badges.py   (or tools/art/build menus_badges)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import render  # noqa: E402
from menus_screens import plate, cancel as close_x  # noqa: E402
from gen_title import logo  # noqa: E402

KINDS = ["bird", "rail", "trick", "distance", "special", "cash"]
MEDAL = {  # face, rim, glint
    "gold": (S.GOLD, S.GOLD_DARK, S.NEON_YELLOW),
    "platinum": (S.CONCRETE_LIGHT, S.METAL_DARK, S.WHITE),
    "diamond": (S.DIAMOND, S.DIAMOND_DARK, S.WHITE),
}
BASE = 520          # the badge's base; its centre is the badge's origin
ICON = 170          # a kind icon, placed by the game on the base's rim


def base(medal):
    face, rim, glint = MEDAL[medal]

    def d(ctx):
        c = BASE / 2
        # a ribbon behind the medal, cut in a swallowtail
        for sx in (-1, 1):
            pts = [(c + sx * 40, c + 120), (c + sx * 150, c + 250), (c + sx * 110, c + 236),
                   (c + sx * 96, c + 256), (c + sx * 10, c + 150)]
            D.flat(ctx, D.poly(ctx, pts), S.NEON_PINK if sx < 0 else S.darker(S.NEON_PINK, 0.15), 5)
        # scalloped outer ring
        n = 28
        pts = []
        for k in range(2 * n):
            a = k * math.pi / n
            r = 226 if k % 2 == 0 else 212
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        D.flat(ctx, D.poly(ctx, pts), rim, 6)
        D.flat(ctx, D.circle(ctx, c, c, 196), face, 6, shade=14, light=8)
        D.rays(ctx, c, c, 60, 190, 16, glint, alpha=0.16, rot=0.1)
        # the dark plate the limit and reward line sit on
        D.flat(ctx, D.rrect(ctx, c - 170, c - 50, 340, 200, 40), S.BUILDING_DARK, 5, shade=8, light=4)
        D.stroke(ctx, D.rrect(ctx, c - 158, c - 38, 316, 176, 30), glint, 3, alpha=0.6)
        for k in range(3):
            D.sparkle(ctx, c + 60 + k * 44, c - 120 + (k % 2) * 24, 10 - k * 2, S.WHITE, alpha=0.85)
    return d


def bird_mark(ctx, c, lw):
    body = D.ellipse(ctx, c, c + 8, 42, 30)
    D.flat(ctx, body, S.NEON_CYAN, lw)
    D.flat(ctx, D.poly(ctx, [(c - 10, c), (c - 56, c - 44), (c + 14, c - 6)]), S.lighter(S.NEON_CYAN, 0.2), lw)
    D.flat(ctx, D.poly(ctx, [(c - 40, c + 4), (c - 66, c - 4), (c - 42, c + 18)]), S.NEON_YELLOW, lw)
    D.plain(ctx, D.circle(ctx, c - 22, c - 2, 5), S.OUTLINE)


def rail_mark(ctx, c, lw):
    D.flat(ctx, D.rrect(ctx, c - 60, c - 22, 120, 18, 9), S.METAL, lw)
    for x in (c - 40, c + 40):
        D.flat(ctx, D.rect(ctx, x - 7, c - 6, 14, 50), S.METAL_DARK, lw)
    for k in range(4):
        D.sparkle(ctx, c - 20 + k * 16, c - 36 - (k % 2) * 10, 9, S.NEON_YELLOW)


def trick_mark(ctx, c, lw):
    ctx.save()
    ctx.translate(c, c)
    ctx.rotate(-0.5)
    D.flat(ctx, D.rrect(ctx, -62, -14, 124, 28, 14), S.NEON_PINK, lw)
    for x in (-36, 36):
        D.flat(ctx, D.circle(ctx, x, 22, 10), S.WHITE, lw)
    ctx.restore()
    D.stroke(ctx, lambda: ctx.arc(c, c, 58, math.pi * 1.1, math.pi * 1.7), S.WHITE, lw + 2)


def distance_mark(ctx, c, lw):
    D.flat(ctx, D.poly(ctx, [(c - 60, c + 40), (c - 14, c - 40), (c + 14, c - 40), (c + 60, c + 40)]), S.STREET_LIGHT, lw)
    for k, y in enumerate((c - 30, c - 6, c + 22)):
        D.plain(ctx, D.rect(ctx, c - 3 - k, y, 6 + 2 * k, 12 + 2 * k), S.NEON_YELLOW)
    D.flat(ctx, D.poly(ctx, [(c + 20, c - 62), (c + 62, c - 40), (c + 20, c - 18)]), S.CASH, lw)


def supers_mark(ctx, c, lw):
    D.flat(ctx, D.poly(ctx, [(c - 20, c + 40), (c - 4, c + 70), (c + 12, c + 40)]), S.NEON_YELLOW, lw)
    D.flat(ctx, D.poly(ctx, [(c - 30, c + 30), (c - 4, c - 66), (c + 22, c + 30)]), S.DANGER, lw)
    D.flat(ctx, D.circle(ctx, c - 4, c - 6, 12), S.NEON_CYAN, lw)


def cash_mark(ctx, c, lw):
    items.cash_bill(ctx, c - 54, c - 26, 108, 56, lw, tilt=-0.2)


MARKS = dict(bird=bird_mark, rail=rail_mark, trick=trick_mark, distance=distance_mark,
             special=supers_mark, cash=cash_mark)


def kind_icon(kind, medal):
    face, rim, _ = MEDAL[medal]

    def d(ctx):
        c = ICON / 2
        D.flat(ctx, D.circle(ctx, c, c, 78), rim, 5)
        D.flat(ctx, D.circle(ctx, c, c, 66), S.BUILDING_MID, 4, shade=6, light=3)
        D.stroke(ctx, D.circle(ctx, c, c, 66), face, 3, alpha=0.9)
        MARKS[kind](ctx, c, 4)
    return d


def blank(kind):
    """A locked cell's badge: the base's shape, dim, with its kind's mark in shadow."""
    def d(ctx):
        w = 140
        c = w / 2
        D.flat(ctx, D.circle(ctx, c, c, 62), S.BUILDING_MID, 3)
        D.stroke(ctx, D.circle(ctx, c, c, 52), S.BUILDING_LIGHT, 3)
        ctx.save()
        ctx.translate(c, c)
        ctx.scale(0.55, 0.55)
        ctx.translate(-ICON / 2, -ICON / 2)
        ctx.push_group()
        MARKS[kind](ctx, ICON / 2, 4)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(0.35)
        ctx.restore()
    return d


def sparkle(colour):
    def d(ctx):
        D.glow(ctx, 40, 40, 30, colour, alpha=0.5)
        D.sparkle(ctx, 40, 40, 34, S.WHITE, 2)
        D.sparkle(ctx, 40, 40, 16, colour)
    return d


def star(medal):
    face, rim, _ = MEDAL[medal]

    def d(ctx):
        D.flat(ctx, D.star(ctx, 16, 17, 14, 6), face, 2)
    return d


def cell(ctx):
    plate(ctx, 6, 6, 188, 178, S.BUILDING_DARK, lw=4, r=26, trim=S.BUILDING_LIGHT)


def lock(ctx):
    D.stroke(ctx, lambda: ctx.arc(60, 56, 28, math.pi, 0), S.OUTLINE, 18)
    D.stroke(ctx, lambda: ctx.arc(60, 56, 28, math.pi, 0), S.METAL, 10)
    D.flat(ctx, D.rrect(ctx, 20, 52, 80, 62, 12), S.GOLD, 4)
    D.plain(ctx, D.circle(ctx, 60, 76, 9), S.OUTLINE)
    D.plain(ctx, D.rect(ctx, 56, 78, 8, 20), S.OUTLINE)


def screen_bg(ctx):
    g = S.vertical_gradient(0, 768, [(0, S.SKY_TOP), (0.7, S.SKY_MID), (1, S.BUILDING_DARK)])
    ctx.set_source(g)
    ctx.paint()
    D.rays(ctx, 683, 300, 80, 1200, 24, S.NEON_PINK, alpha=0.06)
    for k in range(40):
        D.sparkle(ctx, (k * 211) % 1366, (k * 97) % 520, 3 + k % 4, S.WHITE, alpha=0.35)


def curtain(ctx):
    # the stage's wings: dark drapes at both ends of the grid, the middle left open
    for x0, sx in ((0, 1), (1366, -1)):
        pts = [(x0, 0), (x0 + sx * 150, 0), (x0 + sx * 110, 240), (x0 + sx * 70, 768), (x0, 768)]
        D.flat(ctx, D.poly(ctx, pts), S.darker(S.NEON_PINK, 0.45), 4)
        for k in range(1, 4):
            D.stroke(ctx, D.poly(ctx, [(x0 + sx * 36 * k, 0), (x0 + sx * 26 * k, 768)], closed=False),
                     S.darker(S.NEON_PINK, 0.65), 3)
    D.flat(ctx, D.rect(ctx, -4, -4, 1374, 70), S.darker(S.NEON_PINK, 0.4), 4)


def panel(trim, fill):
    def d(ctx):
        D.plain(ctx, D.rrect(ctx, 16, 20, 700, 520, 48), S.OUTLINE, alpha=0.5)
        plate(ctx, 6, 6, 700, 520, fill, lw=5, r=48, trim=trim)
        D.rays(ctx, 356, 300, 60, 340, 18, trim, alpha=0.08)
    return d


def share_card(ctx):
    """What a share post shows: the game places the badge 60 below the middle, in the
    light of the rays, under the game's logo."""
    D.plain(ctx, D.rrect(ctx, 16, 20, 700, 520, 48), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, 700, 520, S.BUILDING_MID, lw=5, r=48, trim=S.NEON_PINK)
    D.rays(ctx, 356, 330, 60, 340, 18, S.NEON_PINK, alpha=0.1)
    logo(ctx, 540, 80, 0.42)


def arrow(ctx):
    D.flat(ctx, D.poly(ctx, [(10, 14), (80, 60), (10, 106), (28, 60)]), S.NEON_CYAN, 5)


def back(ctx):
    plate(ctx, 4, 4, 92, 72, S.NEON_PINK, lw=4, r=20)
    D.flat(ctx, D.poly(ctx, [(22, 40), (54, 16), (54, 30), (78, 30), (78, 50), (54, 50), (54, 64)]), S.WHITE, 4)


def share_btn(fill):
    def d(ctx):
        plate(ctx, 4, 4, 232, 72, fill, lw=4, r=26)
    return d


def share_over(ctx):
    D.stroke(ctx, D.rrect(ctx, 6, 6, 228, 68, 24), S.WHITE, 5, alpha=0.9)


def icon_social(ctx):
    D.flat(ctx, D.rrect(ctx, 3, 3, 42, 42, 10), S.NEON_CYAN, 2)
    D.outlined_text(ctx, "+", 24, 24, 34, S.WHITE, shadow=False)


def icon_cash(ctx):
    items.cash_bill(ctx, 4, 10, 52, 30, 2, tilt=-0.15)


# The super-mode count's pictures go by what they show.
PICTURE = dict(special="supers")


def build(root):
    Wp = render.write_picture
    for medal in MEDAL:
        Wp(root, "images/achievements/badges/base-%s.png" % medal, BASE, BASE, base(medal))
        Wp(root, "images/badges/star-%s.png" % medal, 32, 32, star(medal))
        for kind in KINDS:
            Wp(root, "images/achievements/badges/%s-%s.png" % (PICTURE.get(kind, kind), medal), ICON, ICON, kind_icon(kind, medal))
    for kind in KINDS:
        Wp(root, "images/achievements/blank/%s.png" % PICTURE.get(kind, kind), 140, 140, blank(kind))
    Wp(root, "images/badges/cell.png", 200, 190, cell)
    Wp(root, "images/badges/bg.png", 1366, 768, screen_bg)
    Wp(root, "images/badges/curtain.png", 1366, 768, curtain)
    Wp(root, "images/achievements/bg01.png", 720, 540, panel(S.NEON_YELLOW, S.BUILDING_MID))
    Wp(root, "images/badges/bg-overlay.png", 720, 540, panel(S.BUILDING_LIGHT, S.BUILDING_DARK))
    Wp(root, "images/badges/bg-share.png", 720, 540, share_card)
    Wp(root, "images/achievements/arrow.png", 90, 120, arrow)
    Wp(root, "images/casino/btn_back.png", 100, 80, back)
    Wp(root, "images/badges/share.png", 240, 80, share_btn(S.NEON_CYAN))
    Wp(root, "images/casino/overlay/btn_blue.png", 240, 80, share_btn(S.NEON_CYAN))
    Wp(root, "images/casino/overlay/btn_over.png", 240, 80, share_over)
    Wp(root, "images/casino/overlay/icon_fb.png", 48, 48, icon_social)
    Wp(root, "images/casino/icon_cash.png", 60, 50, icon_cash)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
