"""Pictures of the first-launch slides: the backdrop, the star beside his speech
bubble, the five page pictures, the page dots, the bills that rain on the last page
with their mask, and the pink GET STARTED button with its glow. Texts are live.

Usage: /usr/bin/python3 tools/art/menus_slides.py   (or tools/art/build menus_slides)"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cairo  # noqa: E402

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import crew  # noqa: E402
import render  # noqa: E402
from gen_title import veiled_dusk, dusk_city  # noqa: E402
from menus_screens import plate, glow_plate, cash_stack  # noqa: E402

SW, SH = 1366, 768          # a page picture covers the stage; (683, 384) is its centre
PX, PY, PW, PH = 683 - 20, 384 - 150, 460, 380   # the framed picture on the right of each page
SHOE_COLOURS = ("red", "purple", "blue", "white", "green", "gold")


def backdrop(ctx):
    veiled_dusk(ctx, SW, SH, seed=9, veil=0.55,
                rays=(SW * 0.62, SH * 0.45, 80, 900, 18, S.NEON_PINK, 0.10),
                glow=(SW * 0.62, SH * 0.45, 420, S.NEON_CYAN, 0.18))
    D.plain(ctx, D.rect(ctx, 0, SH - 70, SW, 70), S.OUTLINE, alpha=0.45)


def star(ctx):
    W, H = 420, 560
    D.glow(ctx, W * 0.5, H * 0.45, 200, S.NEON_PINK, 0.3)
    crew.rig_person(ctx, "skater07", W * 0.45, H - 6, 480)


def bubble(ctx):
    W, H = 600, 210
    bh = H - 56
    # the tail first, so the body's rim runs unbroken over its root
    tail = D.poly(ctx, [(118, bh - 10), (196, bh - 10), (64, H - 6)])
    D.plain(ctx, D.rrect(ctx, 14, 16, W - 20, bh - 2, 46), S.OUTLINE, alpha=0.45)
    D.flat(ctx, tail, S.BUILDING_DARK, 5, shade=3, light=2)
    D.flat(ctx, D.rrect(ctx, 8, 8, W - 16, bh, 46), S.BUILDING_DARK, 5, shade=8, light=4)
    D.plain(ctx, D.poly(ctx, [(124, bh - 2), (188, bh - 2), (82, H - 22)]), S.BUILDING_DARK)
    D.stroke(ctx, D.rrect(ctx, 20, 20, W - 40, bh - 24, 36), S.NEON_CYAN, 3, alpha=0.8)
    for k in range(6):
        D.sparkle(ctx, 40 + k * 104, 24 + (k % 2) * 8, 4, S.WHITE, alpha=0.5)


def framed(scene):
    """A page picture: a rounded neon frame on the right, the scene clipped inside."""
    def d(ctx):
        D.plain(ctx, D.rrect(ctx, PX + 8, PY + 12, PW, PH, 40), S.OUTLINE, alpha=0.5)
        ctx.save()
        ctx.new_path()
        D.rrect(ctx, PX, PY, PW, PH, 40)()
        ctx.clip()
        ctx.translate(PX, PY)
        scene(ctx)
        ctx.restore()
        D.stroke(ctx, D.rrect(ctx, PX, PY, PW, PH, 40), S.OUTLINE, 6)
        D.stroke(ctx, D.rrect(ctx, PX + 8, PY + 8, PW - 16, PH - 16, 32), S.NEON_PINK, 3, alpha=0.85)
    return d


def scene_streets(ctx):
    """Quillmoore at dusk: the city and a street sign."""
    ctx.save()
    ctx.scale(PW / 1366.0, PH / 768.0 * 1.0)
    dusk_city(ctx, 1366, 768, seed=4)
    ctx.restore()
    D.plain(ctx, D.rect(ctx, 96, 120, 10, 250), S.METAL_DARK, 2)
    ctx.save()
    ctx.translate(100, 130)
    ctx.rotate(-0.06)
    D.flat(ctx, D.rrect(ctx, -10, -34, 250, 60, 10), S.CASH_DARK, 4, shade=4, light=2)
    D.stroke(ctx, D.rrect(ctx, -2, -26, 234, 44, 6), S.WHITE, 2.5, alpha=0.9)
    D.outlined_text(ctx, "QUILLMOORE", 115, -4, 32, fill=S.WHITE)
    ctx.restore()


def scene_shoes(ctx):
    """Fifty shoes: a rail hung with sneakers in the crew's colours, and the count."""
    ctx.set_source(S.vertical_gradient(0, PH, [(0, S.SKY_MID), (1, S.BUILDING_DARK)]))
    ctx.paint()
    D.rays(ctx, PW / 2, PH * 0.45, 30, 460, 16, S.NEON_YELLOW, alpha=0.12)
    D.flat(ctx, D.rect(ctx, 20, 120, PW - 40, 14), S.METAL, 3, shade=2, light=1)
    for k in range(6):
        x = 52 + k * 80
        D.stroke(ctx, D.poly(ctx, [(x + 20, 134), (x + 20, 176)], closed=False), S.WHITE, 2.5)
        items.shoe(ctx, x - 6, 170 + (k % 2) * 12, 64, 40, SHOE_COLOURS[k], 2.5)
    D.outlined_text(ctx, "x50", PW / 2, 318, 96, fill=S.NEON_YELLOW, lw=6)


def bird(ctx, x, y, s, colour):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    D.flat(ctx, D.poly(ctx, [(-6, 0), (-70, -40), (-40, 6)]), S.darker(colour, 0.2), 3)
    D.flat(ctx, D.ellipse(ctx, 0, 0, 46, 28), colour, 3, shade=4, light=2)
    D.flat(ctx, D.poly(ctx, [(-44, -6), (-74, 2), (-44, 10)]), S.NEON_YELLOW, 3)
    D.plain(ctx, D.circle(ctx, -24, -8, 6), S.WHITE, 2)
    D.plain(ctx, D.circle(ctx, -26, -8, 2.5), S.OUTLINE)
    D.flat(ctx, D.poly(ctx, [(10, -4), (60, -56), (40, 4)]), S.lighter(colour, 0.2), 3)
    ctx.restore()


def scene_birds(ctx):
    """Birds diving at a rider lit by the roll's power."""
    ctx.set_source(S.vertical_gradient(0, PH, [(0, S.SKY_TOP), (0.7, S.SKY_MID), (1, S.SKY_LOW)]))
    ctx.paint()
    D.glow(ctx, PW * 0.35, PH * 0.62, 190, S.NEON_CYAN, 0.55)
    D.rays(ctx, PW * 0.35, PH * 0.62, 40, 320, 14, S.NEON_CYAN, alpha=0.2)
    items.cash_roll(ctx, PW * 0.35, PH * 0.62, 64, 4)
    bird(ctx, PW * 0.72, PH * 0.3, 1.2, S.DANGER)
    bird(ctx, PW * 0.82, PH * 0.62, 0.9, S.NEON_PINK)
    bird(ctx, PW * 0.6, PH * 0.13, 0.7, S.DANGER)
    D.plain(ctx, D.rect(ctx, 0, PH - 40, PW, 40), S.STREET)


def scene_combo(ctx):
    """A rail under the city lights with a spray of sparks: where the combo starts."""
    ctx.set_source(S.vertical_gradient(0, PH, [(0, S.SKY_MID), (0.8, S.SKY_LOW), (1, S.BUILDING_DARK)]))
    ctx.paint()
    rng = random.Random(3)
    for _ in range(7):
        x, w = rng.uniform(0, PW), rng.uniform(50, 110)
        D.flat(ctx, D.rect(ctx, x, PH - rng.uniform(110, 230), w, PH), S.BUILDING_MID, 3, shade=0, light=2)
    D.plain(ctx, D.rect(ctx, 0, PH - 60, PW, 60), S.STREET)
    D.flat(ctx, D.poly(ctx, [(40, PH - 120), (PW - 40, PH - 190), (PW - 40, PH - 178), (40, PH - 108)]),
           S.METAL, 3, shade=2, light=1)
    for x in (80, PW / 2, PW - 80):
        t = (x - 40) / (PW - 80)
        D.plain(ctx, D.rect(ctx, x - 5, PH - 116 - 70 * t, 10, 80), S.METAL_DARK, 2)
    for k in range(9):
        D.sparkle(ctx, PW * 0.55 + rng.uniform(-60, 60), PH - 160 - rng.uniform(0, 70), rng.uniform(5, 10),
                  S.NEON_YELLOW)


def dice_page(ctx):
    """Two dice tumbling off a pile of cash, loose on the page beside the rain of bills."""
    cx, cy = 683 + 110, 384 + 70
    D.glow(ctx, cx, cy, 230, S.GOLD, 0.35)
    D.rays(ctx, cx, cy, 40, 300, 18, S.GOLD, alpha=0.14)
    cash_stack(ctx, cx, cy + 90, 220, 4)
    for (x, y, rot, pips) in ((cx - 70, cy - 20, -0.35, 5), (cx + 70, cy - 50, 0.3, 3)):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rot)
        D.flat(ctx, D.rrect(ctx, -50, -50, 100, 100, 20), S.WHITE, 4, shade=6, light=3)
        spots = {3: ((-24, -24), (0, 0), (24, 24)), 5: ((-24, -24), (24, -24), (0, 0), (-24, 24), (24, 24))}[pips]
        for px, py in spots:
            D.plain(ctx, D.circle(ctx, px, py, 9), S.DANGER)
        ctx.restore()
    for k in range(8):
        a = k * math.pi / 4 + 0.3
        D.sparkle(ctx, cx + 180 * math.cos(a), cy + 140 * math.sin(a), 6 + (k % 3) * 2, S.NEON_YELLOW, alpha=0.8)


def dot(ctx):
    D.flat(ctx, D.circle(ctx, 9, 9, 7), S.WHITE, 2, shade=1, light=0)


def bill(k):
    def d(ctx):
        tilt = (-0.2, 0.1, -0.05, 0.22, -0.12, 0.04)[k]
        w = 64 if k % 2 else 72
        items.cash_bill(ctx, 9, 12, w, w * 0.5, 2.5, tilt=tilt)
    return d


def cash_mask(ctx):
    """White where the bills show: a column with soft top and bottom."""
    W, H = 560, 768
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    g = cairo.LinearGradient(0, 0, 0, H)
    for at, v in ((0, 0), (0.12, 1), (0.88, 1), (1, 0)):
        g.add_color_stop_rgb(at, v, v, v)
    ctx.set_source(g)
    ctx.rectangle(0, 0, W, H)
    ctx.fill()


def btn_pink(ctx):
    plate(ctx, 6, 6, 348, 104, S.NEON_PINK, lw=5, r=36, trim=S.lighter(S.NEON_PINK, 0.5))


def build(root):
    Wp = render.write_picture
    Wp(root, "images/slides/bg.png", SW, SH, backdrop)
    Wp(root, "images/slides/tovan.png", 420, 560, star)
    Wp(root, "images/slides/bubble2.png", 600, 210, bubble)
    # The pages are drawn on the whole screen but fill little of it: the game keeps only what shows.
    Wt = render.write_trimmed_picture
    for n, scene in ((1, scene_streets), (3, scene_shoes), (4, scene_birds), (2, scene_combo)):
        Wt(root, "images/slides/img0%d.png" % n, SW, SH, framed(scene))
    Wt(root, "images/slides/img05.png", SW, SH, dice_page)
    Wp(root, "images/slides/dot-on.png", 18, 18, dot)
    for k in range(6):
        Wp(root, "images/slides/p_cash0%d.png" % (k + 1), 90, 64, bill(k))
    Wp(root, "images/slides/cash-mask.png", 560, 768, cash_mask)
    Wp(root, "images/slides/btn-pink.png", 360, 116, btn_pink)
    Wp(root, "images/slides/btn-pink-over.png", 400, 156, glow_plate(400, 156, S.WHITE, r=40, margin=20))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
