"""Pictures of the prize wheel (CASINO): its backdrop, hub, rim with the pointer, the
wedge and spoke every prize sits on, the spin button, bank and curtain, the win popup's
panel, heading and buttons, and the prize pictures of cash and diamonds. Amounts and
labels are live text in the game; the wedges are tinted there.

Usage: /usr/bin/python3 tools/art/menus_casino.py   (or tools/art/build menus_casino)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import crew  # noqa: E402
import render  # noqa: E402
from gen_title import veiled_dusk  # noqa: E402
from menus_screens import plate, cancel, cash_stack  # noqa: E402

# The wheel's geometry, in stage units from the hub (which sits beyond the right edge).
R_IN, R_OUT = 255, 625          # the wedges' inner and outer ends
WEDGE_CENTRE = 440              # the wedge picture's centre, left of the hub
HALF = math.radians(4.5)        # half a wedge
RIM_IN, RIM_OUT = 618, 662
RIM_W, RIM_H, RIM_CENTRE = 300, 1080, 540


def backdrop(ctx):
    W, H = 1366, 768
    veiled_dusk(ctx, W, H, 9, 0.5, (W * 0.78, H * 0.5, 120, 1200, 30, S.NEON_YELLOW, 0.08),
                (W * 0.8, H * 0.5, 520, S.NEON_PINK, 0.3))
    # marquee bulbs along the floor
    D.plain(ctx, D.rect(ctx, 0, H - 70, W, 70), S.OUTLINE, alpha=0.6)
    for k in range(0, W, 46):
        D.glow(ctx, k + 23, H - 35, 16, S.NEON_YELLOW, 0.5)
        D.flat(ctx, D.circle(ctx, k + 23, H - 35, 7), S.WINDOW_LIGHT, 2, shade=1, light=0)


def core(ctx):
    c = 270
    D.flat(ctx, D.circle(ctx, c, c, 262), S.BUILDING_DARK, 6, shade=20, light=10)
    D.stroke(ctx, D.circle(ctx, c, c, 240), S.GOLD, 8)
    D.stroke(ctx, D.circle(ctx, c, c, 226), S.NEON_PINK, 3, alpha=0.8)
    for k in range(24):
        a = k * math.pi / 12
        D.flat(ctx, D.circle(ctx, c + 250 * math.cos(a), c + 250 * math.sin(a), 7), S.WINDOW_LIGHT, 2, shade=1, light=0)
    D.flat(ctx, D.circle(ctx, c, c, 90), S.GOLD, 5, shade=10, light=6)
    D.outlined_text(ctx, "$", c - 20, c, 110, fill=S.CASH, lw=6)


def ring_segment(ctx, hx, hy, r_in, r_out, half):
    # the part of a ring within half an angle either side of the left, as the current path
    ctx.new_path()
    ctx.arc(hx, hy, r_out, math.pi - half, math.pi + half)
    ctx.arc_negative(hx, hy, r_in, math.pi + half, math.pi - half)
    ctx.close_path()
    path = ctx.copy_path()
    ctx.new_path()
    ctx.append_path(path)
    return path


def wedge(ctx):
    # a light slice: the game tints each wedge its own colour
    path = ring_segment(ctx, WEDGE_CENTRE + 186, 50, R_IN, R_OUT, HALF)
    S.set_colour(ctx, S.WHITE)
    ctx.fill()
    # a lighter band near the rim, a shade near the hub
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    D.plain(ctx, D.rect(ctx, 0, 0, 60, 100), "#FFFFFF", alpha=0.5)
    D.plain(ctx, D.rect(ctx, 300, 0, 72, 100), S.CONCRETE_LIGHT, alpha=0.6)
    ctx.restore()


def spoke(ctx):
    D.plain(ctx, D.rect(ctx, 0, 2, 372, 4), S.OUTLINE)
    D.plain(ctx, D.rect(ctx, 0, 3, 372, 1.5), S.GOLD, alpha=0.8)


def rim(ctx):
    hx, hy = RIM_CENTRE + RIM_W / 2, RIM_H / 2
    a = math.radians(54)
    ring_segment(ctx, hx, hy, RIM_IN, RIM_OUT, a)
    S.set_colour(ctx, S.GOLD_DARK)
    ctx.fill_preserve()
    S.set_colour(ctx, S.OUTLINE)
    ctx.set_line_width(4)
    ctx.stroke()
    for k in range(-10, 11):
        t = math.pi + k * a / 10.5
        x, y = hx + (RIM_IN + RIM_OUT) / 2 * math.cos(t), hy + (RIM_IN + RIM_OUT) / 2 * math.sin(t)
        D.glow(ctx, x, y, 14, S.NEON_YELLOW, 0.5)
        D.flat(ctx, D.circle(ctx, x, y, 7), S.WINDOW_LIGHT if k % 2 else S.WHITE, 2, shade=1, light=0)
    # the pointer on the reading line, into the wheel
    px = hx - RIM_IN + 4
    D.flat(ctx, D.poly(ctx, [(px - 44, hy - 30), (px + 34, hy), (px - 44, hy + 30)]), S.DANGER, 4, shade=4, light=3)
    D.flat(ctx, D.circle(ctx, px - 36, hy, 10), S.GOLD, 3, shade=1, light=0)


def spin_plate(ctx):
    plate(ctx, 8, 8, 464, 134, S.BUILDING_DARK, lw=5, r=50, trim=S.NEON_YELLOW)


def spin_circ(ctx):
    D.glow(ctx, 85, 85, 84, S.NEON_YELLOW, 0.35)
    D.flat(ctx, D.circle(ctx, 85, 85, 72), S.DANGER, 5, shade=8, light=5)
    D.stroke(ctx, D.circle(ctx, 85, 85, 62), S.WHITE, 3, alpha=0.7)


def tovan(ctx):
    W, H = 380, 540
    D.glow(ctx, W * 0.5, H * 0.45, 180, S.NEON_YELLOW, 0.3)
    crew.rig_person(ctx, "skater07", W * 0.45, H - 8, 520)


def bank(ctx):
    plate(ctx, 4, 4, 292, 62, S.OUTLINE, lw=3, r=24, trim=S.CASH)


def curtain(ctx):
    W, H = 1366, 90
    for k in range(0, W, 76):
        D.flat(ctx, D.poly(ctx, [(k, 0), (k + 76, 0), (k + 70, 62), (k + 38, H - 4), (k + 6, 62)]), S.DANGER, 3, shade=6, light=3)
    D.flat(ctx, D.rect(ctx, 0, 0, W, 26), S.GOLD_DARK, 3, shade=3, light=2)
    for k in range(19, W, 38):
        D.flat(ctx, D.circle(ctx, k, 13, 5), S.WINDOW_LIGHT, 2, shade=1, light=0)


def diamond(ctx):
    items.gem(ctx, 28, 24, 22, 2.5)


def icon_cash(ctx):
    items.cash_bill(ctx, 4, 8, 52, 30, 2, tilt=-0.15)


def win_panel(ctx):
    w, h = 640, 540
    D.plain(ctx, D.rrect(ctx, 14, 18, w - 20, h - 20, 48), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, w - 16, h - 16, S.BUILDING_DARK, lw=5, r=48, trim=S.NEON_YELLOW)
    D.rays(ctx, w / 2, h * 0.45, 60, 250, 18, S.NEON_YELLOW, alpha=0.12)
    for k in range(14):
        D.sparkle(ctx, 50 + (k * 137) % (w - 100), 60 + (k * 89) % (h - 140), 4 + (k % 3) * 2, S.WHITE, alpha=0.45)


def msg_win(ctx):
    D.outlined_text(ctx, "YOU WIN!", 220, 56, 84, fill=S.NEON_YELLOW, lw=7, gradient=(S.WHITE, S.NEON_YELLOW), skew=-0.12)


def btn_purple(ctx):
    plate(ctx, 4, 4, 232, 72, S.BUILDING_LIGHT, lw=4, r=26, trim=S.NEON_PINK)


def prize_cash(ctx):
    D.glow(ctx, 80, 60, 64, S.CASH, 0.35)
    cash_stack(ctx, 80, 62, 110, 3)


def prize_diamond(ctx):
    D.glow(ctx, 80, 60, 64, S.DIAMOND, 0.35)
    items.gem(ctx, 80, 58, 46, 3)


def build(root):
    Wp = render.write_picture
    Wp(root, "images/casino/bg.png", 1366, 768, backdrop)
    Wp(root, "images/casino/core.png", 540, 540, core)
    Wp(root, "images/casino/wedge.png", 372, 100, wedge)
    Wp(root, "images/casino/spoke.png", 372, 8, spoke)
    Wp(root, "images/casino/rim.png", RIM_W, RIM_H, rim)
    Wp(root, "images/casino/spin.png", 480, 150, spin_plate)
    Wp(root, "images/casino/spin-circ.png", 170, 170, spin_circ)
    Wp(root, "images/casino/tovan.png", 380, 540, tovan)
    Wp(root, "images/casino/bg-bank.png", 300, 70, bank)
    Wp(root, "images/casino/curtain.png", 1366, 90, curtain)
    Wp(root, "images/casino/diamond.png", 56, 50, diamond)
    Wp(root, "images/title/icon-cash.png", 60, 46, icon_cash)
    Wp(root, "images/casino/overlay/bg.png", 640, 540, win_panel)
    Wp(root, "images/casino/overlay/msg_win.png", 440, 110, msg_win)
    Wp(root, "images/casino/overlay/btn_purple.png", 240, 80, btn_purple)
    Wp(root, "images/casino/overlay/btn_close.png", 80, 80, cancel)
    Wp(root, "images/purchase/cash.png", 160, 120, prize_cash)
    Wp(root, "images/purchase/diamond.png", 160, 120, prize_diamond)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
