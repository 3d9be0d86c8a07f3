"""scene_sheet02 (sky, clouds, skyline, power lines) and the scene's single pictures:
sun, moon, street and sidewalk."""

import math
import random

import cairo

import style as S
import draw as D
import render
from sheets import Frame, build_sheet

SHEET = "images/game/scene/sheets/scene_sheet02.png"
SKY_W, SKY_H = 120, 720          # stretched to the stage width; a pure vertical gradient
CLOUDS_W, CLOUDS_H = 1200, 300   # stretched to 2049 wide, so drawn 1.7x narrower
SKYLINE_W, SKYLINE_H = 1000, 420
LINES_W, LINES_H = 600, 280

SKIES = {
    "sky01": [(0, S.SKY_TOP), (0.45, S.SKY_MID), (0.8, S.SKY_LOW), (1, "#FFB37A")],     # dusk
    "sky02": [(0, "#3A7BD5"), (0.6, "#7FC8F8"), (1, "#FFE8C2")],                           # day
    "sky03": [(0, "#0E0A24"), (0.6, "#2B1E4F"), (1, "#4F3F73")],                           # night
    "sky04": [(0, "#6A3C8C"), (0.5, "#F27A5E"), (1, "#FFD27A")],                           # sunrise
}


def sky(stops):
    def d(ctx):
        ctx.set_source(S.vertical_gradient(0, SKY_H, stops))
        ctx.paint()
    return d


def clouds(ctx):
    rng = random.Random(7)
    sx = 1.0 / 1.7
    for i in range(9):
        cx = 60 + i * 130 + rng.uniform(-20, 20)
        cy = rng.uniform(90, 220)
        n = rng.randint(3, 5)
        blobs = [(cx + (k - n / 2) * 34 * sx * 1.6, cy - rng.uniform(0, 40), rng.uniform(28, 48)) for k in range(n)]
        ctx.save()
        ctx.scale(sx, 1)
        blobs = [(x / sx, y, r) for x, y, r in blobs]
        for x, y, r in blobs:
            D.plain(ctx, D.ellipse(ctx, x, y, r * 1.3 + 3, r + 3), S.OUTLINE, alpha=0.25)
        for x, y, r in blobs:
            D.plain(ctx, D.ellipse(ctx, x, y, r * 1.3, r), "#E6D9F2")
        for x, y, r in blobs:
            D.plain(ctx, D.ellipse(ctx, x - r * 0.3, y - r * 0.3, r * 0.9, r * 0.6), S.WHITE)
        D.plain(ctx, D.rect(ctx, blobs[0][0] - 20, cy + 8, (blobs[-1][0] - blobs[0][0]) + 40, 30), S.SKY_LOW, alpha=0.0)
        ctx.restore()


def skyline(ctx):
    rng = random.Random(3)
    x = 0
    towers = []
    while x < SKYLINE_W:
        w = rng.uniform(50, 110)
        h = rng.uniform(140, 390)
        towers.append((x, w, h, rng.choice([S.BUILDING_DARK, S.BUILDING_MID]), rng.random()))
        x += w - rng.uniform(0, 14)
    # draw twice, shifted, so the tile wraps without a seam
    for shift in (-SKYLINE_W, 0, SKYLINE_W):
        for tx, w, h, c, r in towers:
            x0 = tx + shift
            if x0 > SKYLINE_W or x0 + w < 0:
                continue
            top = SKYLINE_H - h
            D.flat(ctx, D.rect(ctx, x0, top, w, h + 4), c, 3, shade=0, light=3)
            if r > 0.6:
                D.stroke(ctx, D.poly(ctx, [(x0 + w / 2, top), (x0 + w / 2, top - 30)], closed=False), S.OUTLINE, 3)
                D.glow(ctx, x0 + w / 2, top - 30, 9, S.DANGER, 0.9)
            elif r > 0.35:
                D.flat(ctx, D.poly(ctx, [(x0, top), (x0 + w / 2, top - 26), (x0 + w, top)]), c, 3, shade=0, light=2)
            wr = random.Random(int(tx * 10))
            for wy in range(int(top + 14), SKYLINE_H - 10, 16):
                for wx in range(int(x0 + 8), int(x0 + w - 8), 12):
                    if wr.random() < 0.28:
                        D.plain(ctx, D.rect(ctx, wx, wy, 5, 7), S.WINDOW_LIGHT, alpha=0.85)


def powerlines(ctx):
    cx = LINES_W / 2
    arms = [(40, 200), (70, 160)]          # (y on the pole, half width of the cross-arm)
    for y, hw in arms:
        for side in (-1, 1):
            for k in (0.45, 1.0):
                x0 = cx + side * hw * k
                sag = 46

                def wire(x0=x0, y=y, side=side, k=k):
                    # from the pole's insulator to the tile edge, lowest at the edge
                    steps = 24
                    end = 0 if side < 0 else LINES_W
                    for i in range(steps + 1):
                        t = i / steps
                        x = x0 + (end - x0) * t
                        yy = y + 4 + sag * (1 - (1 - t) ** 2)
                        if i == 0:
                            ctx.move_to(x, yy)
                        else:
                            ctx.line_to(x, yy)
                D.stroke(ctx, wire, S.OUTLINE, 2.5)
    D.flat(ctx, D.rect(ctx, cx - 8, 20, 16, LINES_H - 20), "#6E4A3A", 3, shade=3, light=2)
    for y, hw in arms:
        D.flat(ctx, D.rect(ctx, cx - hw, y - 6, hw * 2, 10), "#6E4A3A", 3, shade=2, light=1)
        for side in (-1, 1):
            for k in (0.45, 1.0):
                D.plain(ctx, D.rrect(ctx, cx + side * hw * k - 4, y - 14, 8, 12, 3), S.DIAMOND_DARK, 2)
    D.flat(ctx, D.rect(ctx, cx + 10, 110, 30, 40), S.METAL, 3, shade=2, light=1)   # transformer
    # a few birds resting on the wire
    for bx in (120, 150):
        t = (cx - 200 * 0.45 - bx) / (cx - 200 * 0.45)
        by = 44 + 46 * (1 - (1 - t) ** 2)
        D.plain(ctx, D.ellipse(ctx, bx, by - 8, 8, 7), S.OUTLINE)
        D.plain(ctx, D.circle(ctx, bx - 7, by - 14, 4.5), S.OUTLINE)


def sun(ctx):
    c = 120
    D.glow(ctx, c, c, 120, S.NEON_YELLOW, 0.55)
    D.plain(ctx, D.star(ctx, c, c, 104, 74, 14), S.OUTLINE)
    D.flat(ctx, D.star(ctx, c, c, 100, 70, 14), S.GOLD, 0, shade=0, light=0)
    D.flat(ctx, D.circle(ctx, c, c, 66), S.NEON_YELLOW, 4, shade=8, light=5)
    D.plain(ctx, D.circle(ctx, c - 22, c - 24, 12), S.WHITE, alpha=0.7)


def moon(ctx):
    c = 85
    D.glow(ctx, c, c, 85, S.DIAMOND, 0.35)

    def crescent():
        ctx.new_sub_path()
        ctx.arc(c, c, 60, 0, 2 * math.pi)
    D.flat(ctx, crescent, "#F2ECFF", 4, shade=7, light=4)
    for x, y, r in ((c - 18, c - 12, 12), (c + 20, c + 16, 9), (c - 4, c + 28, 7), (c + 24, c - 22, 6)):
        D.plain(ctx, D.circle(ctx, x, y, r), "#CFC3EA", 2, outline=S.BUILDING_LIGHT)


STREET_W, STREET_H = 1566, 200
SIDEWALK_W, SIDEWALK_H = 520, 160


def street(ctx):
    # fixed on screen: nothing in it may suggest movement, so no dashes or cracks
    ctx.set_source(S.vertical_gradient(0, STREET_H, [(0, "#3A3050"), (0.55, S.STREET), (1, "#211A34")]))
    ctx.paint()
    for y, c in ((158, S.NEON_YELLOW), (166, S.NEON_YELLOW)):
        D.plain(ctx, D.rect(ctx, 0, y, STREET_W, 4), c, alpha=0.85)
    D.plain(ctx, D.rect(ctx, 0, 120, STREET_W, 10), S.OUTLINE, alpha=0.35)


def sidewalk(ctx):
    W, H = SIDEWALK_W, SIDEWALK_H
    D.flat(ctx, D.rect(ctx, 0, 0, W, H - 30), S.CONCRETE, 3, shade=0, light=0)
    # slab seams, one on each tile edge so tiles join cleanly
    for x in range(0, W + 1, 130):
        D.stroke(ctx, D.poly(ctx, [(x, 6), (x - 16, H - 30)], closed=False), S.darker(S.CONCRETE, 0.2), 3)
    D.plain(ctx, D.rect(ctx, 0, 0, W, 8), S.OUTLINE, alpha=0.3)
    for y in (60,):
        D.stroke(ctx, D.poly(ctx, [(0, y), (W, y)], closed=False), S.darker(S.CONCRETE, 0.15), 2)
    # curb: top and face
    D.plain(ctx, D.rect(ctx, 0, H - 34, W, 10), S.CONCRETE_LIGHT)
    D.plain(ctx, D.rect(ctx, 0, H - 24, W, 24), S.darker(S.CONCRETE, 0.25))
    D.stroke(ctx, D.poly(ctx, [(0, H - 34), (W, H - 34)], closed=False), S.OUTLINE, 3)
    D.stroke(ctx, D.poly(ctx, [(0, H - 24), (W, H - 24)], closed=False), S.OUTLINE, 2)
    D.stroke(ctx, D.poly(ctx, [(0, H - 1.5), (W, H - 1.5)], closed=False), S.OUTLINE, 3)
    for x in range(0, W, 130):
        D.stroke(ctx, D.poly(ctx, [(x, H - 24), (x, H)], closed=False), S.OUTLINE, 2)


def frames():
    f = [Frame(n, SKY_W, SKY_H, sky(st)) for n, st in SKIES.items()]
    f += [Frame("clouds", CLOUDS_W, CLOUDS_H, clouds), Frame("skyline", SKYLINE_W, SKYLINE_H, skyline),
          Frame("powerlines", LINES_W, LINES_H, powerlines)]
    return f


def build(root):
    t = build_sheet(root, SHEET, frames())
    render.write_picture(root, "images/game/scene/fg/sun.png", 240, 240, sun)
    render.write_picture(root, "images/game/scene/fg/moon.png", 170, 170, moon)
    render.write_picture(root, "images/game/scene/fg/street.png", STREET_W, STREET_H, street)
    render.write_picture(root, "images/game/scene/fg/sidewalk.png", SIDEWALK_W, SIDEWALK_H, sidewalk)
    return t
