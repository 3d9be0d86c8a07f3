"""scene_sheet01: rails and their posts, graffiti, cash, shoes, gem, roll trail, particles."""

import math
import random

import style as S
import draw as D
import items
from sheets import Frame, build_sheet

SHEET = "images/game/scene/sheets/scene_sheet01.png"
# Untrimmed widths matter to the run: a rail's room for graffiti and posts is width - 60.
RAIL_WIDTHS = {"rail01": 420, "rail02": 480, "rail03": 620, "rail04": 760, "rail05": 269}
RAIL_H = 80          # bodies take 60 off the drawn height
GRAFF_WIDTHS = {"graff01": 220, "graff02": 290, "graff03": 360}
GRAFF_H = 110


def rail(w):
    def d(ctx):
        y, t = RAIL_H / 2, 16
        # the bar, with end stops
        D.flat(ctx, D.rrect(ctx, 6, y - t / 2, w - 12, t, t / 2), S.METAL, 3, shade=4, light=2.5)
        D.stroke(ctx, D.poly(ctx, [(16, y - 2), (w - 16, y - 2)], closed=False), S.WHITE, 2, alpha=0.7)
        for x in (6, w - 18):
            D.flat(ctx, D.rrect(ctx, x, y - t / 2 - 2, 12, t + 4, 3), S.NEON_PINK, 2.5, shade=2, light=1.5)
    return d


TAGS = {
    "graff01": ("KRW", S.NEON_PINK, S.NEON_YELLOW),
    "graff02": ("SK8!", S.NEON_CYAN, S.NEON_PINK),
    "graff03": ("RIDE ON", S.NEON_YELLOW, S.NEON_CYAN),
}


def graffiti(name, w):
    word, c1, c2 = TAGS[name]

    def d(ctx):
        top = GRAFF_H / 2 + 6          # hangs just under the rail line
        h = GRAFF_H - top - 4
        # clamps over the rail
        for x in (18, w - 30):
            D.flat(ctx, D.rect(ctx, x, GRAFF_H / 2 - 11, 12, 24), S.METAL_DARK, 2, shade=1.5, light=1)
        D.flat(ctx, D.poly(ctx, [(6, top), (w - 6, top), (w - 10, top + h), (10, top + h)]), S.BUILDING_MID, 3, shade=3, light=2)
        rng = random.Random(name)
        # spray drips and a splash behind the tag
        for _ in range(6):
            x = rng.uniform(20, w - 20)
            D.plain(ctx, D.rrect(ctx, x, top + h * 0.5, 4, rng.uniform(8, h * 0.45), 2), c2, alpha=0.8)
        D.plain(ctx, D.ellipse(ctx, w / 2, top + h / 2, w * 0.38, h * 0.36, -0.05), c2, alpha=0.35)
        D.outlined_text(ctx, word, w / 2, top + h / 2 + 1, h * 0.78, fill=c1, lw=2.2, skew=-0.25, shadow=False)
    return d


def cap(ctx):
    # bracket that holds the rail: a U clamp, drawn at 1.5 by the run
    D.flat(ctx, D.poly(ctx, [(2, 0), (24, 0), (24, 10), (17, 17), (9, 17), (2, 10)]), S.METAL_DARK, 2, shade=1.5, light=1)
    D.plain(ctx, D.circle(ctx, 13, 6, 2.2), S.METAL)


def pole(ctx):
    D.flat(ctx, D.rect(ctx, 2, 0, 10, 64), S.METAL, 2, shade=2.5, light=1.5)


def base(ctx):
    D.flat(ctx, D.rrect(ctx, 2, 2, 36, 14, 3), S.METAL_DARK, 2, shade=2, light=1)
    for x in (8, 32):
        D.plain(ctx, D.circle(ctx, x, 9, 2), S.METAL)


def particle_star(ctx):
    items.star_item(ctx, 28, 29, 24, S.WHITE, 2)


def pink(ctx):
    D.flat(ctx, D.poly(ctx, [(20, 3), (36, 20), (20, 37), (4, 20)]), S.NEON_PINK, 2, shade=2, light=1.5)


def spark(ctx):
    D.glow(ctx, 24, 24, 22, S.NEON_YELLOW, 0.7)
    D.sparkle(ctx, 24, 24, 20, S.WHITE, 1.5)


def fire(ctx):
    c = 32
    D.glow(ctx, c, c, 31, "#FF7A2E", 0.5)
    D.plain(ctx, D.smooth(ctx, [(c, 4), (c + 14, 20), (c + 22, 38), (c + 12, 56), (c - 12, 56), (c - 22, 38), (c - 12, 24)], k=0.6), "#FF7A2E", 2)
    D.plain(ctx, D.smooth(ctx, [(c, 20), (c + 10, 36), (c + 8, 52), (c - 8, 52), (c - 10, 36)], k=0.6), S.NEON_YELLOW)
    D.plain(ctx, D.ellipse(ctx, c, 46, 5, 7), S.WHITE)


def smoke(ctx):
    c = 40
    blobs = [(c - 14, c + 6, 20), (c + 12, c + 8, 18), (c, c - 10, 22), (c + 4, c + 14, 16)]
    path = D.union(*[D.circle(ctx, x, y, r) for x, y, r in blobs])
    ctx.save()
    for x, y, r in blobs:
        D.plain(ctx, D.circle(ctx, x, y, r + 2), S.OUTLINE, alpha=0.5)
    for x, y, r in blobs:
        D.plain(ctx, D.circle(ctx, x, y, r), "#D9D2E8")
    for x, y, r in blobs:
        D.plain(ctx, D.circle(ctx, x - r * 0.2, y - r * 0.25, r * 0.7), S.WHITE)
    ctx.restore()
    del path


def sparkle_frame(i):
    size = (40, 48, 56, 64, 48, 56, 72)[i]
    colours = (S.WHITE, S.NEON_YELLOW, S.NEON_CYAN, S.WHITE, S.NEON_PINK, S.GOLD, S.WHITE)

    def d(ctx):
        c = size / 2
        D.glow(ctx, c, c, c, colours[i], 0.45)
        D.sparkle(ctx, c, c, c * 0.9, colours[i], 1.5)
        if i % 2 == 1:
            D.sparkle(ctx, c * 0.5, c * 0.5, c * 0.3, S.WHITE, 1)
        D.plain(ctx, D.circle(ctx, c, c, c * 0.12), S.WHITE)
    return size, d


def p_roll(ctx):
    # ghost of the roll pick-up: the roll over a soft glow
    D.glow(ctx, 100, 80, 78, S.NEON_PINK, 0.55)
    items.cash_roll(ctx, 100, 80, 62, 3)


def frames():
    out = [Frame(n, w, RAIL_H, rail(w)) for n, w in RAIL_WIDTHS.items()]
    out += [Frame(n, w, GRAFF_H, graffiti(n, w)) for n, w in GRAFF_WIDTHS.items()]
    out += [Frame("cap", 26, 18, cap), Frame("pole", 14, 64, pole), Frame("base", 40, 18, base)]
    out.append(Frame("cash", 76, 44, lambda ctx: items.cash_bill(ctx, 2, 2, 72, 40, 2)))
    out.append(Frame("gem", 56, 56, lambda ctx: items.gem(ctx, 28, 28, 25, 2.5)))
    for colour in items.SHOE_COLOURS:
        out.append(Frame("shoe_" + colour, 150, 110, (lambda c: lambda ctx: items.shoe(ctx, 0, 0, 150, 110, c, 3))(colour)))
    out += [Frame("star_white", 56, 56, particle_star), Frame("pink", 40, 40, pink), Frame("spark", 48, 48, spark),
            Frame("fire", 64, 64, fire), Frame("smoke", 80, 80, smoke), Frame("p-roll", 200, 160, p_roll)]
    for i in range(7):
        size, d = sparkle_frame(i)
        out.append(Frame("sparkles%02d" % (i + 2), size, size, d))
    return out


def build(root):
    return build_sheet(root, SHEET, frames())
