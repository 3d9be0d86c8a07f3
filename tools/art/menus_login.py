"""Pictures of the daily login bonus: the backdrop, the day tiles' splatters and loot,
their dimmed past-day twins, the check, the padlock, the reward icons, the green
button with its glow and the sparkles around the day-six board. Texts are live.

Usage: /usr/bin/python3 tools/art/menus_login.py   (or tools/art/build menus_login)"""

import math
import os
import random
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import render  # noqa: E402
from gen_title import veiled_dusk  # noqa: E402
from menus_screens import plate, glow_plate  # noqa: E402

TILE_W, TILE_H = 230, 230
LOOT_W, LOOT_H = 180, 120


def dimmed(draw):
    """The same picture sunk into the dusk: a past day is spent."""
    def d(ctx):
        ctx.push_group()
        draw(ctx)
        ctx.set_operator(cairo.OPERATOR_ATOP)
        S.set_colour(ctx, S.BUILDING_DARK, 0.68)
        ctx.paint()
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(0.85)
    return d


def backdrop(ctx):
    W, H = 1366, 768
    veiled_dusk(ctx, W, H, 11, 0.62, (W * 0.5, H * 0.08, 60, 1200, 28, S.NEON_YELLOW, 0.06),
                (W * 0.5, H * 0.1, 380, S.NEON_PINK, 0.22))


def splatter(fill, seed):
    """A paint splash with a few drops thrown off it."""
    def d(ctx):
        rng = random.Random(seed)
        cx, cy = TILE_W / 2, TILE_H / 2
        pts = []
        n = 22
        for i in range(n):
            a = i * 2 * math.pi / n
            r = (0.8 + rng.random() * 0.2) * (1.18 if i % 3 == 0 else 1.0)
            pts.append((cx + math.cos(a) * r * (TILE_W / 2 - 26), cy + math.sin(a) * r * (TILE_H / 2 - 22)))
        D.plain(ctx, D.smooth(ctx, [(x + 6, y + 8) for x, y in pts]), S.OUTLINE, alpha=0.45)
        D.flat(ctx, D.smooth(ctx, pts), fill, 4, shade=10, light=6)
        for _ in range(5):
            a = rng.random() * 2 * math.pi
            D.flat(ctx, D.circle(ctx, cx + math.cos(a) * (TILE_W / 2 - 10), cy + math.sin(a) * (TILE_H / 2 - 10),
                                 4 + rng.random() * 5), fill, 2, shade=1, light=1)
    return d


def loot(day):
    """What the day pays, heaped higher each day."""
    def d(ctx):
        cx, cy = LOOT_W / 2, LOOT_H / 2
        D.glow(ctx, cx, cy, 70, S.NEON_YELLOW, 0.25 + 0.05 * day)
        bills = (1, 2, 3, 3, 4, 4)[day - 1]
        gems = (0, 0, 0, 1, 2, 3)[day - 1]
        for i in range(bills):
            t = -0.3 + i * 0.2
            items.cash_bill(ctx, cx - 62 + i * 10 - gems * 8, cy - 10 - i * 7, 96, 50, 3, tilt=t)
        if day == 6:
            items.cash_roll(ctx, cx - 30, cy + 30, 26, 3)
        for i in range(gems):
            items.gem(ctx, cx + 48 + (i % 2) * 22, cy + 20 - i * 22, 20, 2.5)
    return d


def check(ctx):
    D.flat(ctx, D.circle(ctx, 50, 50, 42), S.CASH, 4, shade=6, light=3)
    D.flat(ctx, D.poly(ctx, [(26, 50), (36, 40), (46, 52), (70, 26), (80, 36), (46, 72)]), S.WHITE, 3, shade=2, light=0)


def lock(ctx):
    D.stroke(ctx, D.rrect(ctx, 20, 8, 40, 52, 20), S.OUTLINE, 14)
    D.stroke(ctx, D.rrect(ctx, 20, 8, 40, 52, 20), S.METAL, 8)
    D.flat(ctx, D.rrect(ctx, 8, 38, 64, 50, 10), S.GOLD, 4, shade=6, light=3)
    D.plain(ctx, D.circle(ctx, 40, 58, 7), S.OUTLINE)
    D.plain(ctx, D.rect(ctx, 37, 60, 6, 16), S.OUTLINE)


def icon_cash(ctx):
    items.cash_bill(ctx, 3, 11, 42, 26, 2, tilt=-0.12)


def icon_diamond(ctx):
    items.gem(ctx, 24, 22, 19, 2)


def btn_green(ctx):
    plate(ctx, 8, 8, 384, 78, S.CASH, lw=5, r=28, trim=S.lighter(S.CASH, 0.5))


def sparkle(big):
    def d(ctx):
        D.glow(ctx, 40, 40, 34, S.NEON_YELLOW, 0.45)
        if big:
            D.sparkle(ctx, 40, 40, 34, S.WHITE)
        else:
            D.flat(ctx, D.star(ctx, 40, 40, 26, 11), S.NEON_YELLOW, 2, shade=2, light=1)
    return d


def build(root):
    Wp = render.write_picture
    Wp(root, "images/login/bg.png", 1366, 768, backdrop)
    Wp(root, "images/login/splatter.png", TILE_W, TILE_H, splatter(S.NEON_PINK, 3))
    Wp(root, "images/login/splatter-off.png", TILE_W, TILE_H, dimmed(splatter(S.BUILDING_LIGHT, 3)))
    for day in range(1, 7):
        Wp(root, "images/login/img-on0%d.png" % day, LOOT_W, LOOT_H, loot(day))
        Wp(root, "images/login/img-off0%d.png" % day, LOOT_W, LOOT_H, dimmed(loot(day)))
    Wp(root, "images/login/check.png", 100, 100, check)
    Wp(root, "images/login/lock.png", 80, 96, lock)
    Wp(root, "images/login/icon-cash.png", 48, 48, icon_cash)
    Wp(root, "images/login/icon-cash-off.png", 48, 48, dimmed(icon_cash))
    Wp(root, "images/login/icon-diamond.png", 48, 48, icon_diamond)
    Wp(root, "images/login/icon-diamond-off.png", 48, 48, dimmed(icon_diamond))
    Wp(root, "images/login/btn-green.png", 400, 94, btn_green)
    Wp(root, "images/login/btn-green-over.png", 400, 94, glow_plate(400, 94, S.NEON_YELLOW, r=28))
    Wp(root, "images/splash/sparkle01.png", 80, 80, sparkle(True))
    Wp(root, "images/splash/sparkle02.png", 80, 80, sparkle(False))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
