"""Pictures of the make-it-rain popup: its window, the result strip and the mask that
reveals it, its three buttons, its close X and the cash burst in its corner. The dice
faces and the counter plate are the title's. Labels are live text in the game.

Usage: /usr/bin/python3 tools/art/menus_dice.py   (or tools/art/build menus_dice)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import render  # noqa: E402
from menus_screens import plate, cancel, cash_stack  # noqa: E402

POPUP_W, POPUP_H = 760, 600
STRIP_W, STRIP_H = 380, 90


def popup(ctx):
    w, h = POPUP_W, POPUP_H
    D.plain(ctx, D.rrect(ctx, 16, 20, w - 22, h - 22, 48), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, w - 16, h - 16, S.BUILDING_DARK, lw=5, r=48, trim=S.CASH)
    # a felt table the dice land on
    D.flat(ctx, D.rrect(ctx, 150, 130, w - 300, 200, 40), S.CASH_DARK, 4, shade=8, light=4)
    D.stroke(ctx, D.rrect(ctx, 162, 142, w - 324, 176, 32), S.WHITE, 2, alpha=0.35)
    # bills raining down the sides
    for k in range(10):
        x = 40 + (k % 2) * (w - 130) + (k * 17) % 40
        y = 70 + k * 46
        items.cash_bill(ctx, x, y, 46, 24, 2, tilt=(-0.5 if k % 2 else 0.4))
    for k in range(12):
        D.sparkle(ctx, 60 + (k * 131) % (w - 120), 40 + (k * 71) % 90, 4 + (k % 3) * 2, S.WHITE, alpha=0.45)


def icon_cash_a(ctx):
    D.glow(ctx, 75, 60, 60, S.NEON_YELLOW, 0.45)
    cash_stack(ctx, 75, 62, 96, 3)
    D.sparkle(ctx, 124, 24, 10, S.WHITE)
    D.sparkle(ctx, 26, 96, 7, S.WHITE)


def strip(ctx):
    w, h = STRIP_W, STRIP_H
    shape = D.poly(ctx, [(16, 8), (w - 4, 4), (w - 20, h - 6), (4, h - 2)])
    D.flat(ctx, shape, S.NEON_PINK, 4, shade=8, light=4)
    D.plain(ctx, D.poly(ctx, [(30, 18), (w - 22, 14), (w - 26, 26), (28, 30)]), S.WHITE, alpha=0.3)


def mask_strip(ctx):
    # white where the value shows through; the mask slides over the strip
    ctx.set_source_rgb(1, 1, 1)
    ctx.rectangle(0, 0, STRIP_W, STRIP_H)
    ctx.fill()


def button(w, h, fill):
    def d(ctx):
        plate(ctx, 6, 6, w - 12, h - 12, fill, lw=4, r=(h - 12) * 0.4, trim=S.lighter(fill, 0.5))
    return d


def close_x(ctx):
    cancel(ctx)


def build(root):
    Wp = render.write_picture
    Wp(root, "images/title/bg-popup.png", POPUP_W, POPUP_H, popup)
    Wp(root, "images/title/icon-cashA.png", 150, 120, icon_cash_a)
    Wp(root, "images/title/strip.png", STRIP_W, STRIP_H, strip)
    Wp(root, "images/title/mask-strip.png", STRIP_W, STRIP_H, mask_strip)
    Wp(root, "images/title/btn-long.png", 420, 104, button(420, 104, S.CASH))
    Wp(root, "images/title/btn-short.png", 270, 96, button(270, 96, S.NEON_PINK))
    Wp(root, "images/title/btn-grey.png", 270, 96, button(270, 96, S.METAL_DARK))
    Wp(root, "images/title/btn-close.png", 80, 80, close_x)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
