"""HUD sheet (gui), the super meter's masks and the heart and dodge icons.

Layout the art is drawn for (HUD units, panel anchored at its top-left corner):
  panel "bg" 500 x 170: distance row at y 14..82 (x 20..330), best tag x 338..488 y 20..76,
  cash pill x 16..246 y 96..150 (icon centre x 44), diamond pill x 258..420 y 96..150.
  super meter: bars 150 x 40 left-anchored at x 0; "outline" centred on (75, 0);
  masks centred at x 32, 78, 122.
"""

import math

import cairo

import style as S
import draw as D
import items
import render
from sheets import Frame, build_sheet

SHEET = "images/game/gui/new/gui.png"
MASK_W, MASK_H = 64, 48
SEG_W, SEG_SLANT = 44, 10       # each meter segment: 44 wide, top edge shifted 10 right


def panel(ctx):
    w, h = 500, 170
    shape = D.poly(ctx, [(0, 0), (w, 0), (w - 10, h - 24), (w - 40, h), (0, h)])
    D.flat(ctx, shape, S.BUILDING_DARK, 4, shade=5, light=3)
    ctx.save()
    shape()
    ctx.clip()
    D.plain(ctx, D.poly(ctx, [(0, h - 8), (w, h - 8), (w, h), (0, h)]), S.NEON_PINK)
    D.plain(ctx, D.poly(ctx, [(0, 0), (w, 0), (w, 6), (0, 6)]), S.NEON_CYAN, alpha=0.8)
    ctx.restore()
    D.stroke(ctx, shape, S.OUTLINE, 4)
    # recessed rows for the numbers
    D.plain(ctx, D.rrect(ctx, 16, 14, 314, 68, 12), S.OUTLINE, alpha=0.45)
    D.flat(ctx, D.rrect(ctx, 338, 20, 150, 56, 10), S.BUILDING_MID, 3, shade=2, light=1.5)
    D.plain(ctx, D.rrect(ctx, 16, 96, 230, 54, 27), S.OUTLINE, alpha=0.45)
    D.plain(ctx, D.rrect(ctx, 258, 96, 162, 54, 27), S.OUTLINE, alpha=0.45)


def sign(ctx):
    w, h = 400, 215
    # hanging neon board; its top 50 px sit above the screen edge
    for x in (70, w - 70):
        D.flat(ctx, D.rect(ctx, x - 5, 0, 10, 60), S.METAL_DARK, 2.5, shade=2, light=1)
    board = D.rrect(ctx, 6, 40, w - 12, h - 46, 26)
    D.flat(ctx, board, S.BUILDING_DARK, 4, shade=6, light=3)
    D.stroke(ctx, D.rrect(ctx, 16, 50, w - 32, h - 66, 18), S.NEON_PINK, 4)
    D.stroke(ctx, D.rrect(ctx, 16, 50, w - 32, h - 66, 18), S.WHITE, 1.2, alpha=0.8)
    D.outlined_text(ctx, "COMBO!", w / 2, 76, 34, fill=S.NEON_YELLOW, lw=3)


def kind_icon(kind):
    def d(ctx):
        c = (34, 30)
        D.flat(ctx, D.circle(ctx, c[0], c[1], 26), {"rail": S.NEON_CYAN, "trick": S.NEON_PINK, "bird": S.NEON_YELLOW}[kind], 3)
        if kind == "rail":
            D.flat(ctx, D.rrect(ctx, 12, 22, 44, 9, 4), S.METAL, 2, shade=1.5, light=1)
            for x in (20, 48):
                D.plain(ctx, D.rect(ctx, x - 2.5, 31, 5, 14), S.METAL_DARK, 2)
        elif kind == "trick":
            # a board mid-flip
            ctx.save()
            ctx.translate(34, 30)
            ctx.rotate(-0.45)
            D.flat(ctx, D.rrect(ctx, -20, -6, 40, 12, 6), S.GOLD, 2, shade=1.5, light=1)
            for x in (-11, 11):
                D.plain(ctx, D.circle(ctx, x, 9, 3.5), S.WHITE, 1.5)
            ctx.restore()
            D.stroke(ctx, lambda: ctx.arc(34, 30, 17, 3.6, 5.4), S.WHITE, 2.5)
        else:
            D.flat(ctx, D.smooth(ctx, [(16, 32), (26, 20), (44, 22), (52, 32), (42, 42), (24, 42)], k=0.6), S.METAL, 2, shade=1.5, light=1)
            D.plain(ctx, D.poly(ctx, [(16, 30), (8, 33), (16, 35)]), S.GOLD, 1.5)
            D.plain(ctx, D.circle(ctx, 22, 28, 2.2), S.OUTLINE)
            D.plain(ctx, D.poly(ctx, [(30, 30), (44, 14), (48, 28)]), S.darker(S.METAL, 0.2), 2)
    return d


def best(ctx):
    # crown: the best distance
    D.flat(ctx, D.poly(ctx, [(4, 34), (4, 10), (14, 20), (22, 4), (30, 20), (40, 10), (40, 34)]), S.GOLD, 2.5, shade=2, light=1.5)
    for x in (12, 22, 32):
        D.plain(ctx, D.circle(ctx, x, 28, 2.5), S.DANGER)


def diamond(ctx):
    items.gem(ctx, 22, 20, 19, 2.5)


def cash_icon(ctx):
    items.cash_bill(ctx, 2, 2, 60, 36, 2)


def laces(ctx):
    # the cord the fuzzy dice hang from
    D.stroke(ctx, lambda: (ctx.move_to(4, 6), ctx.curve_to(30, 40, 70, 40, 96, 6)), S.OUTLINE, 6)
    D.stroke(ctx, lambda: (ctx.move_to(4, 6), ctx.curve_to(30, 40, 70, 40, 96, 6)), S.WHITE, 3)
    for x, y in ((4, 6), (96, 6)):
        D.plain(ctx, D.circle(ctx, x + (2 if x < 50 else -2), y + 2, 4), S.NEON_PINK, 2)


def marker(kind):
    colour = {"marker": S.DANGER, "marker_bird": S.DANGER, "marker_bird2": S.DANGER,
              "marker_person": S.NEON_PINK, "marker_truck": S.GOLD}[kind]

    def d(ctx):
        # arrow badge pointing at the right edge of the screen, icon inside
        shape = D.poly(ctx, [(4, 8), (46, 8), (68, 32), (46, 56), (4, 56)])
        D.flat(ctx, shape, colour, 3, shade=3, light=2)
        D.stroke(ctx, D.poly(ctx, [(10, 14), (44, 14), (60, 32), (44, 50), (10, 50)]), S.WHITE, 1.5, alpha=0.6)
        cx, cy = 28, 32
        if kind.startswith("marker_bird"):
            D.plain(ctx, D.smooth(ctx, [(12, 34), (22, 24), (38, 26), (44, 34), (34, 42), (20, 42)], k=0.6), S.WHITE, 2)
            D.plain(ctx, D.poly(ctx, [(24, 32), (36, 16), (40, 30)]), S.WHITE, 2)
            D.plain(ctx, D.circle(ctx, 18, 31, 1.8), S.OUTLINE)
            if kind == "marker_bird2":
                D.plain(ctx, D.poly(ctx, [(12, 32), (6, 34), (12, 36)]), S.NEON_YELLOW, 1.5)
        elif kind == "marker_person":
            D.plain(ctx, D.circle(ctx, cx, 21, 7), S.WHITE, 2)
            D.plain(ctx, D.rrect(ctx, cx - 9, 29, 18, 20, 6), S.WHITE, 2)
        elif kind == "marker_truck":
            D.plain(ctx, D.rect(ctx, 10, 20, 24, 20), S.WHITE, 2)
            D.plain(ctx, D.poly(ctx, [(34, 26), (42, 26), (46, 33), (46, 40), (34, 40)]), S.WHITE, 2)
            for x in (17, 40):
                D.plain(ctx, D.circle(ctx, x, 42, 4), S.OUTLINE)
        else:
            D.outlined_text(ctx, "!", cx, cy, 34, fill=S.WHITE, lw=2, shadow=False)
    return d


def mask(index):
    """White where a meter segment shows, black elsewhere, with a clear border."""
    def d(ctx):
        ctx.set_source_rgb(0, 0, 0)
        ctx.paint()
        cx, cy, hh = MASK_W / 2, MASK_H / 2, 20
        pts = [(cx - SEG_W / 2 + SEG_SLANT / 2, cy - hh), (cx + SEG_W / 2 + SEG_SLANT / 2, cy - hh),
               (cx + SEG_W / 2 - SEG_SLANT / 2, cy + hh), (cx - SEG_W / 2 - SEG_SLANT / 2, cy + hh)]
        ctx.set_source_rgb(1, 1, 1)
        D.poly(ctx, pts)()
        ctx.fill()
    return d


MASK_CENTRES = (32, 78, 122)


def outline(ctx):
    # drawn centred on (75, 0) of the bars; frame is 164 x 52, so bar x = frame x - 7
    ox, oy = 7, 26
    for cx in MASK_CENTRES:
        pts = [(ox + cx - SEG_W / 2 + SEG_SLANT / 2, oy - 20), (ox + cx + SEG_W / 2 + SEG_SLANT / 2, oy - 20),
               (ox + cx + SEG_W / 2 - SEG_SLANT / 2, oy + 20), (ox + cx - SEG_W / 2 - SEG_SLANT / 2, oy + 20)]
        D.stroke(ctx, D.poly(ctx, pts), S.OUTLINE, 5)
        D.stroke(ctx, D.poly(ctx, pts), S.WHITE, 2)


def pause_btn(size, dark=False):
    def d(ctx):
        s = size / 100.0
        ctx.scale(s, s)
        shape = D.poly(ctx, [(10, 6), (96, 6), (90, 94), (4, 94)])
        D.flat(ctx, shape, S.NEON_PINK if dark else S.BUILDING_DARK, 4, shade=5, light=3)
        for x in (36, 58):
            D.flat(ctx, D.rrect(ctx, x - 8, 28, 16, 44, 4), S.WHITE, 3, shade=2, light=0)
    return d


def icon(ctx):
    D.glow(ctx, 26, 26, 25, S.NEON_PINK, 0.6)
    items.cash_roll(ctx, 26, 26, 19, 2)


def frames():
    f = [Frame("bg", 500, 170, panel), Frame("sign", 400, 215, sign), Frame("best", 44, 38, best),
         Frame("diamond", 44, 40, diamond), Frame("cash", 64, 40, cash_icon), Frame("laces", 100, 40, laces),
         Frame("icon", 52, 52, icon), Frame("outline", 164, 52, outline),
         Frame("pause", 100, 100, pause_btn(100)), Frame("pause_70", 70, 70, pause_btn(70)),
         Frame("pause_b", 90, 90, pause_btn(90, dark=True))]
    for k in ("rail", "trick", "bird"):
        f.append(Frame(k, 68, 60, kind_icon(k)))
    for k in ("marker", "marker_bird", "marker_bird2", "marker_person", "marker_truck"):
        f.append(Frame(k, 72, 64, marker(k)))
    for i, n in enumerate(("maskA", "maskB", "maskC")):
        f.append(Frame(n, MASK_W, MASK_H, mask(i)))
    return f


def build(root):
    t = build_sheet(root, SHEET, frames())
    for i, n in enumerate(("maskA", "maskB", "maskC")):
        render.write_picture(root, "images/game/gui/new/%s.png" % n, MASK_W, MASK_H, mask(i))
    render.write_picture(root, "images/game/gui/powerups/heart_on.png", 36, 34,
                         lambda ctx: items.heart(ctx, 18, 18, 14, S.DANGER, 2))
    render.write_picture(root, "images/game/gui/powerups/heart_off.png", 36, 34,
                         lambda ctx: items.heart(ctx, 18, 18, 14, S.BUILDING_LIGHT, 2))

    def dodge(on):
        def d(ctx):
            items.cash_bill(ctx, 2, 3, 40, 24, 2)
            if not on:
                ctx.set_operator(cairo.OPERATOR_ATOP)  # only over the bill itself: grey it out
                S.set_colour(ctx, S.BUILDING_LIGHT, 0.85)
                ctx.paint()
        return d
    render.write_picture(root, "images/game/gui/powerups/cash_on.png", 44, 30, dodge(True))
    render.write_picture(root, "images/game/gui/powerups/cash_off.png", 44, 30, dodge(False))
    return t
