"""Pictures of the shop: its backdrop, tabs, list plates and marks, the buttons, the
unlock popup, the skater view, the crew's name tags, thumbnails and small pictures, the
shirts and pants as the rig wears them, and one trick picture per board. Names, prices and
lines are live text in the game.

Usage: /usr/bin/python3 tools/art/menus_shop.py   (or tools/art/build menus_shop)"""

import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import crew  # noqa: E402
import render  # noqa: E402
import rig_figure as RF  # noqa: E402
import gen_boards  # noqa: E402
from gen_title import veiled_dusk  # noqa: E402
from menus_screens import plate, glow_plate, casino_frame, icon_casino, cancel  # noqa: E402

SKATERS = ["skater01", "skater07", "skater02", "skater03", "skater04", "skater05", "skater06"]
SHOWN_NAMES = {"skater01": "AVERAGE JOE", "skater07": "ZEV TOVAN", "skater02": "OSTRO", "skater03": "PELKO",
               "skater04": "DOLMER", "skater05": "ZK", "skater06": "VUVO"}
# trick animation of each board -> how its picture moves the deck
TRICKS = {"board01": "flip", "board02": "flip", "board03": "flip", "board04": "spin", "board05": "spin",
          "board06": "star", "board07": "bolt", "board08": "air", "board09": "spin", "board10": "spin"}
PANTS_SLOTS = {"pelvis", "thigh_l", "thigh_l_back", "leg_l", "thigh_r", "thigh_r_back", "leg_r"}
SHIRT_SLOTS = {"torso"}


# --- fitting vector drawings into a box ----------------------------------------------
def extents(draw):
    """(x, y, w, h) of what draw(ctx) paints, measured on a large canvas (the rig's tints
    paint without bounds, so a recording surface cannot tell)."""
    size = 3000
    surf, ctx = render.surface_for(size, size, 1)
    ctx.translate(size / 2, size / 2)
    ctx.scale(0.5, 0.5)
    draw(ctx)
    surf.flush()
    x0, y0, x1, y1 = render.opaque_box(surf)
    return (x0 - size / 2) * 2, (y0 - size / 2) * 2, (x1 - x0) * 2, (y1 - y0) * 2


def fitted(draw, w, h, margin=0.08):
    """draw(ctx) scaled and centred into a w x h picture, keeping its proportions."""
    x0, y0, ww, hh = extents(draw)
    k = min(w * (1 - 2 * margin) / max(ww, 1), h * (1 - 2 * margin) / max(hh, 1))

    def d(ctx):
        ctx.save()
        ctx.translate(w / 2, h / 2)
        ctx.scale(k, k)
        ctx.translate(-(x0 + ww / 2), -(y0 + hh / 2))
        draw(ctx)
        ctx.restore()
    return d


def rig_parts(sid, only, shirt=2, pants=7, skip=()):
    """Only the named slots of the rig's figure standing in the given gear."""
    def d(ctx):
        f = RF.Figure(sid, RF.STAND, scale=1.0, line=12, shirt=shirt, pants=pants, board=6)
        f.draw(ctx, only=only, skip=skip)
    return d


def person(sid):
    def d(ctx):
        crew.rig_person(ctx, sid, 0, 0, 1000)
    return d


# --- the screen ----------------------------------------------------------------------
def bg(ctx):
    W, H = 1366, 768
    veiled_dusk(ctx, W, H, seed=15, veil=0.55, rays=(420, 300, 120, 900, 18, S.NEON_PINK, 0.08),
                glow=(420, 330, 380, S.NEON_PINK, 0.25))
    # the shop floor: a stage the rider stands on
    D.plain(ctx, D.rect(ctx, 0, 600, W, H - 600), S.BUILDING_DARK)
    for k in range(14):
        D.stroke(ctx, D.poly(ctx, [(k * 110 - 40, 768), (420 + (k - 6.5) * 30, 600)], closed=False), S.BUILDING_MID, 3)
    D.plain(ctx, D.rect(ctx, 0, 596, W, 8), S.NEON_PINK, alpha=0.7)
    # the menu side: a dark counter behind the list and the detail panel
    D.plain(ctx, D.rrect(ctx, 700, 40, 640, 700, 40), S.OUTLINE, alpha=0.45)


def spotlight(ctx):
    w, h = 420, 620
    grad = cairo.LinearGradient(0, 0, 0, h)
    grad.add_color_stop_rgba(0, *S.rgb(S.WHITE), 0.0)
    grad.add_color_stop_rgba(1, *S.rgb(S.WHITE), 0.28)
    ctx.move_to(w / 2 - 50, 0)
    ctx.line_to(w / 2 + 50, 0)
    ctx.line_to(w - 10, h - 60)
    ctx.line_to(10, h - 60)
    ctx.close_path()
    ctx.set_source(grad)
    ctx.fill()
    D.plain(ctx, D.ellipse(ctx, w / 2, h - 60, w / 2 - 10, 44), S.WHITE, alpha=0.3)
    D.plain(ctx, D.ellipse(ctx, w / 2, h - 60, w / 2 - 60, 28), S.WHITE, alpha=0.25)


def tag(sid):
    def d(ctx):
        w, h = 340, 84
        plate(ctx, 6, 6, w - 12, h - 12, S.BUILDING_DARK, lw=4, r=26, trim=crew.tint(sid))
        D.outlined_text(ctx, SHOWN_NAMES[sid], w / 2, h / 2, 38, fill=S.WHITE, lw=6)
    return d


def tab(on):
    def d(ctx):
        w, h = 120, 100
        if on:
            glow_plate(w, h, S.NEON_YELLOW, r=26, margin=8)(ctx)
        else:
            plate(ctx, 8, 8, w - 16, h - 16, S.BUILDING_MID, lw=4, r=24, trim=S.NEON_CYAN)
    return d


def icon_skater(ctx):
    fitted(lambda c: crew.rig_person(c, "skater01", 0, 0, 1000), 70, 70, 0.04)(ctx)


def icon_board(ctx):
    ctx.save()
    ctx.translate(35, 35)
    ctx.rotate(-math.pi / 4)
    ctx.scale(0.1, 0.1)
    ctx.translate(-320, -100)
    gen_boards.board("board06")(ctx)
    ctx.restore()


def icon_shirt(ctx):
    fitted(rig_parts("skater01", SHIRT_SLOTS, shirt=2), 70, 70, 0.06)(ctx)


def icon_pants(ctx):
    fitted(rig_parts("skater01", PANTS_SLOTS, pants=7), 70, 70, 0.04)(ctx)


def chance_frame(ctx, i):
    ctx.save()
    ctx.scale(1, 145 / 184.0)
    casino_frame(ctx, i)
    ctx.restore()


def entry(on):
    def d(ctx):
        w, h = 200, 80
        if on:
            D.stroke(ctx, D.rrect(ctx, 5, 5, w - 10, h - 10, 20), S.NEON_YELLOW, 6)
            D.stroke(ctx, D.rrect(ctx, 11, 11, w - 22, h - 22, 15), S.WHITE, 2.5, alpha=0.8)
        else:
            plate(ctx, 4, 4, w - 8, h - 8, S.BUILDING_MID, lw=4, r=20)
            D.plain(ctx, D.rrect(ctx, 14, 14, w - 28, h - 28, 12), S.BUILDING_DARK, alpha=0.6)
    return d


def entry_glow(ctx):
    w, h = 240, 120
    for k in range(20, 0, -2):
        D.stroke(ctx, D.rrect(ctx, 20 - k, 20 - k, 200 + 2 * k, 80 + 2 * k, 20 + k), S.WHITE, 3,
                 alpha=0.3 * (1 - k / 20.0) ** 1.5)
    D.stroke(ctx, D.rrect(ctx, 20, 20, 200, 80, 20), S.WHITE, 5, alpha=0.9)


def entry_mask(ctx):
    D.plain(ctx, D.rrect(ctx, 10, 10, 180, 60, 14), "#FFFFFF")


def lock(ctx):
    D.stroke(ctx, D.smooth(ctx, [(12, 24), (12, 12), (22, 5), (32, 12), (32, 24)], closed=False), S.METAL_DARK, 7)
    D.stroke(ctx, D.smooth(ctx, [(12, 24), (12, 12), (22, 5), (32, 12), (32, 24)], closed=False), S.METAL, 3.5)
    D.flat(ctx, D.rrect(ctx, 5, 22, 34, 24, 6), S.GOLD, 2.5, shade=3, light=2)
    D.plain(ctx, D.circle(ctx, 22, 32, 4), S.OUTLINE)
    D.plain(ctx, D.rect(ctx, 20.5, 33, 3, 7), S.OUTLINE)


def new_mark(ctx):
    w, h = 70, 34
    D.flat(ctx, D.rrect(ctx, 3, 3, w - 6, h - 6, 12), S.DANGER, 2.5, shade=3, light=2)
    D.outlined_text(ctx, "NEW", w / 2, h / 2 + 1, 20, fill=S.WHITE, lw=3, shadow=False)


def button(fill, trim):
    def d(ctx):
        w, h = 260, 84
        plate(ctx, 6, 6, w - 12, h - 12, fill, lw=4, r=28, trim=trim)
    return d


def link(ctx):
    D.flat(ctx, D.circle(ctx, 30, 30, 26), S.BUILDING_MID, 3, shade=3, light=2)
    for dx in (-7, 7):
        D.stroke(ctx, D.rrect(ctx, 30 + dx - 9, 24, 18, 12, 6), S.WHITE, 3)


def back(ctx):
    D.flat(ctx, D.circle(ctx, 40, 40, 34), S.NEON_PINK, 4, shade=5, light=3)
    D.flat(ctx, D.poly(ctx, [(20, 40), (40, 20), (40, 31), (60, 31), (60, 49), (40, 49), (40, 60)]), S.WHITE, 3,
           shade=1, light=0)


def popup_panel(ctx):
    w, h = 620, 560
    D.plain(ctx, D.rrect(ctx, 16, 20, w - 22, h - 22, 50), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, w - 16, h - 16, S.BUILDING_DARK, lw=5, r=50, trim=S.NEON_YELLOW)
    D.rays(ctx, w / 2, h * 0.45, 40, 300, 16, S.NEON_YELLOW, alpha=0.1)
    D.glow(ctx, w / 2, h * 0.45, 200, S.NEON_PINK, 0.25)


def youvegot(ctx):
    w, h = 460, 100
    D.outlined_text(ctx, "YOU'VE GOT", w / 2, h / 2, 66, fill=S.NEON_YELLOW, lw=9)


def heart(ctx):
    items.heart(ctx, 21, 21, 17, S.DANGER, 2.5)


def bill(ctx):
    items.cash_bill(ctx, 3, 4, 48, 26, 2)


def info(ctx):
    D.flat(ctx, D.circle(ctx, 22, 22, 19), S.NEON_CYAN, 2.5, shade=2, light=2)
    D.outlined_text(ctx, "i", 22, 23, 26, fill=S.WHITE, lw=3, shadow=False)


def pink(ctx):
    w, h = 480, 440
    plate(ctx, 6, 6, w - 12, h - 12, S.mix(S.NEON_PINK, S.BUILDING_DARK, 0.55), lw=4, r=40, trim=S.NEON_PINK)
    D.rays(ctx, w / 2, 150, 30, 260, 14, S.WHITE, alpha=0.08)


def shadow(ctx):
    D.plain(ctx, D.ellipse(ctx, 90, 18, 84, 14), S.SHADOW, alpha=0.5)


def sweeps_tab(ctx):
    w, h = 320, 130
    plate(ctx, 6, 6, w - 12, h - 12, S.GOLD_DARK, lw=4, r=30, trim=S.NEON_YELLOW)


# --- the gear and the crew -----------------------------------------------------------
def shirt(n):
    return fitted(rig_parts("skater01", SHIRT_SLOTS, shirt=n), 600, 600, 0.06)


def pants(n):
    leg = rig_parts("skater01", PANTS_SLOTS, pants=n)
    x0, _y0, ww, _hh = extents(leg)

    def pair(ctx):
        # the rig shows the legs from the side; as a mirrored pair they read as trousers
        cx = x0 + ww / 2
        ctx.save()
        ctx.translate(2 * cx - ww * 0.2, 0)
        ctx.scale(-1, 1)
        leg(ctx)
        ctx.restore()
        ctx.save()
        ctx.translate(ww * 0.2, 0)
        leg(ctx)
        ctx.restore()
    return fitted(pair, 600, 600, 0.05)


def thumb(sid):
    """The head and shoulders, for a list plate (cut to its mask)."""
    def draw(c):
        crew.rig_person(c, sid, 0, 0, 1000)
    x0, y0, ww, hh = extents(draw)

    def d(ctx):
        w = 200
        D.plain(ctx, D.rrect(ctx, 10, 10, 180, 60, 14), S.mix(crew.tint(sid), S.BUILDING_DARK, 0.5))
        k = 190.0 / hh
        ctx.save()
        ctx.translate(w / 2, 12)
        ctx.scale(k, k)
        ctx.translate(-(x0 + ww / 2), -y0)
        draw(ctx)
        ctx.restore()
    return d


def trick(board):
    kind = TRICKS[board]

    def deck(ctx, cx, cy, rot, s, alpha=1.0):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(rot)
        ctx.scale(s, s)
        ctx.translate(-320, -100)
        if alpha < 1:
            ctx.push_group()
            gen_boards.board(board)(ctx)
            ctx.pop_group_to_source()
            ctx.paint_with_alpha(alpha)
        else:
            gen_boards.board(board)(ctx)
        ctx.restore()

    def d(ctx):
        w, h = 220, 160
        plate(ctx, 4, 4, w - 8, h - 8, S.BUILDING_DARK, lw=3, r=26, trim=S.NEON_CYAN)
        if kind == "flip":
            D.stroke(ctx, D.smooth(ctx, [(40, 110), (60, 40), (110, 28), (160, 40), (180, 110)], closed=False), S.NEON_YELLOW, 5)
            D.flat(ctx, D.poly(ctx, [(172, 100), (190, 106), (178, 122)]), S.NEON_YELLOW, 2)
            deck(ctx, 110, 100, 0.2, 0.24, 0.4)
            deck(ctx, 110, 90, -0.5, 0.24)
        elif kind == "spin":
            D.stroke(ctx, D.ellipse(ctx, 110, 84, 80, 30), S.NEON_CYAN, 5)
            D.flat(ctx, D.poly(ctx, [(40, 74), (28, 92), (50, 92)]), S.NEON_CYAN, 2)
            deck(ctx, 110, 80, 0.0, 0.26)
        elif kind == "star":
            D.flat(ctx, D.star(ctx, 110, 74, 52, 22), S.NEON_YELLOW, 3, shade=3, light=2)
            deck(ctx, 110, 118, -0.1, 0.24)
        elif kind == "bolt":
            D.flat(ctx, D.poly(ctx, [(120, 20), (80, 84), (108, 84), (92, 140), (142, 66), (114, 66), (130, 20)]),
                   S.NEON_YELLOW, 3, shade=3, light=2)
            deck(ctx, 110, 108, 0.3, 0.22)
        else:  # air
            for k, y in enumerate((120, 104, 88)):
                D.stroke(ctx, D.poly(ctx, [(36 + k * 12, y + 10), (66 + k * 12, y)], closed=False), S.WHITE, 3, alpha=0.6)
            deck(ctx, 120, 70, -0.35, 0.25)
        for x, y in ((30, 30), (196, 36), (190, 130)):
            D.sparkle(ctx, x, y, 7, S.WHITE, alpha=0.8)
    return d


def build(root):
    Wp = render.write_picture
    Wp(root, "images/shop/bg.png", 1366, 768, bg)
    Wp(root, "images/shop/spotlight.png", 420, 620, spotlight)
    Wp(root, "images/shop/btn_off.png", 120, 100, tab(False))
    Wp(root, "images/shop/btn_on.png", 120, 100, tab(True))
    Wp(root, "images/shop/icon_skater.png", 70, 70, icon_skater)
    Wp(root, "images/shop/icon_board.png", 70, 70, icon_board)
    Wp(root, "images/shop/icon_shirt.png", 70, 70, icon_shirt)
    Wp(root, "images/shop/icon_pants.png", 70, 70, icon_pants)
    render.write_strip(root, "images/shop/btn_chanceB.png", 284, 145, 4, chance_frame)
    Wp(root, "images/shop/icon-casino.png", 124, 84, icon_casino)
    Wp(root, "images/shop/btn_shop_off.png", 200, 80, entry(False))
    Wp(root, "images/shop/btn_shop_on2.png", 200, 80, entry(True))
    Wp(root, "images/shop/btn_shop_glow.png", 240, 120, entry_glow)
    Wp(root, "images/shop/btn_mask.png", 200, 80, entry_mask)
    Wp(root, "images/shop/lock.png", 44, 50, lock)
    Wp(root, "images/shop/new.png", 70, 34, new_mark)
    Wp(root, "images/shop/btn-blue.png", 260, 84, button(S.DIAMOND_DARK, S.WHITE))
    Wp(root, "images/shop/btn_purple.png", 260, 84, button(S.mix(S.NEON_PINK, S.SKY_MID, 0.6), S.NEON_PINK))
    Wp(root, "images/shop/btn_grey.png", 260, 84, button(S.METAL_DARK, S.CONCRETE_LIGHT))
    Wp(root, "images/shop/link.png", 60, 60, link)
    Wp(root, "images/shop/btn_back.png", 80, 80, back)
    Wp(root, "images/shop/popup.png", 620, 560, popup_panel)
    Wp(root, "images/shop/btn_close.png", 80, 80, cancel)
    Wp(root, "images/shop/youvegot.png", 460, 100, youvegot)
    Wp(root, "images/shop/heart.png", 42, 40, heart)
    Wp(root, "images/shop/bill.png", 54, 34, bill)
    Wp(root, "images/shop/info.png", 44, 44, info)
    Wp(root, "images/shop/pink.png", 480, 440, pink)
    Wp(root, "images/shop/shadow.png", 180, 36, shadow)
    Wp(root, "images/sweepstakes/tab.png", 320, 130, sweeps_tab)
    for sid in SKATERS:
        Wp(root, "images/shop/tags/tag_%s.png" % sid, 340, 84, tag(sid))
        Wp(root, "images/skaters/thumb_%s.png" % sid, 200, 80, thumb(sid))
        Wp(root, "images/purchase/%s.png" % sid, 400, 600, fitted(person(sid), 400, 600, 0.04))
    for n in range(1, 11):
        Wp(root, "images/purchase/shirt%02d.png" % n, 600, 600, shirt(n))
        Wp(root, "images/purchase/pants%02d.png" % n, 600, 600, pants(n))
        Wp(root, "images/shop/tricks/board%02d.png" % n, 220, 160, trick("board%02d" % n))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
