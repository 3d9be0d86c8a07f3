"""Combo-length pictures combo01..combo30: a bold number badge that gets louder with
the length of the combo. Frames of one cell size, trimmed like every sheet."""

import math
import random

import style as S
import draw as D
from sheets import Frame, build_sheet

SHEET = "images/game/gui/combo/combo.png"
CELL_W, CELL_H = 338, 319

# (first length, word, main colour, burst colour)
TIERS = [
    (1, "", S.WHITE, S.NEON_CYAN),
    (2, "NICE", S.WHITE, S.DIAMOND_DARK),
    (5, "SWEET", S.NEON_YELLOW, S.NEON_PINK),
    (10, "SICK!", S.NEON_PINK, S.NEON_YELLOW),
    (15, "DOPE!", S.CASH, S.NEON_YELLOW),
    (20, "INSANE!", S.GOLD, S.NEON_PINK),
    (25, "LEGENDARY!", S.GOLD, S.DIAMOND),
]


def tier_of(n):
    t = 0
    for i, row in enumerate(TIERS):
        if n >= row[0]:
            t = i
    return t


def combo_frame(n):
    t = tier_of(n)
    _, word, main, burst = TIERS[t]
    heat = (n - 1) / 29.0          # 0 .. 1 over the thirty pictures

    def d(ctx):
        cx, cy = CELL_W / 2, CELL_H / 2 - 10
        rng = random.Random(n)
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-0.08 - 0.06 * heat)
        # the burst behind the number: more points and wider with the length
        if n >= 2:
            pts = 10 + t * 2
            ro, ri = 95 + 50 * heat, 70 + 30 * heat
            D.plain(ctx, D.star(ctx, 0, 0, ro + 10, ri + 8, pts), S.OUTLINE)
            D.flat(ctx, D.star(ctx, 0, 0, ro, ri, pts), burst, 4, shade=6, light=3)
            if t >= 3:
                D.rays(ctx, 0, 0, ri * 0.5, ro * 0.95, pts, S.WHITE, alpha=0.35, width=0.35, rot=0.1)
        else:
            D.flat(ctx, D.circle(ctx, 0, 0, 78), S.BUILDING_MID, 4)
        # the number
        size = 120 + 40 * heat
        txt = "x%d" % n
        D.outlined_text(ctx, txt, 0, -4, size, fill=main, lw=size * 0.07, gradient=(S.WHITE, main) if t >= 1 else None)
        # the word ribbon
        if word:
            rw = 70 + 14 * len(word)
            ry = 78 + 10 * heat
            ribbon = D.poly(ctx, [(-rw / 2 - 16, ry - 20), (rw / 2 + 16, ry - 24), (rw / 2 + 6, ry + 22), (-rw / 2 - 6, ry + 24)])
            D.flat(ctx, ribbon, S.DANGER if t >= 3 else S.BUILDING_DARK, 4, shade=4, light=2)
            D.outlined_text(ctx, word, 0, ry, 36, fill=S.WHITE, lw=3.5, shadow=False)
        ctx.restore()
        # sparkles grow in number with excitement
        for i in range(int(heat * 9) + (1 if n >= 5 else 0)):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(110, 150)
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r * 0.85
            if y > cy + 50:
                y = cy - (y - cy) * 0.8     # keep the word ribbon clear
            D.sparkle(ctx, x, y, rng.uniform(9, 16), S.WHITE if i % 2 else S.NEON_YELLOW, 2)
    return d


def frames():
    return [Frame("combo%02d" % n, CELL_W, CELL_H, combo_frame(n)) for n in range(1, 31)]


def build(root):
    return build_sheet(root, SHEET, frames())
