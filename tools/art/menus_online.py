"""Pictures of the online screens: the leaderboard's panel, header, tab bar, CONNECT
and INVITE buttons, standings, friends and own-row marker, and the sweepstakes card
with its star, button, social mark and close X. Labels and rows are live text.

Usage: /usr/bin/python3 tools/art/menus_online.py   (or tools/art/build menus_online)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import items  # noqa: E402
import render  # noqa: E402
from menus_screens import plate, cancel as close_x  # noqa: E402
from menus_options import SOCIAL_BLUE, icon_social, button  # noqa: E402

PW, PH = 900, 700


def board_panel(ctx):
    D.plain(ctx, D.rrect(ctx, 14, 18, PW - 20, PH - 20, 44), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, PW - 16, PH - 16, S.BUILDING_DARK, lw=5, r=44, trim=S.NEON_CYAN)
    # the table's well, where the rows scroll
    D.plain(ctx, D.rrect(ctx, 30, 150, PW - 60, 380, 22), S.WINDOW_DARK, alpha=0.8)
    for k in range(5):
        D.plain(ctx, D.rect(ctx, 44, 170 + k * 70 + 58, PW - 88, 2), S.BUILDING_LIGHT, alpha=0.35)
    for k in range(10):
        D.sparkle(ctx, 60 + (k * 97) % (PW - 120), PH - 40 - (k * 37) % 50, 3 + (k % 3) * 2, S.WHITE, alpha=0.35)


def header(ctx):
    w, h = 560, 86
    D.plain(ctx, D.poly(ctx, [(20, 10), (w - 20, 4), (w - 6, h - 10), (6, h - 4)]), S.NEON_PINK, lw=4)
    D.plain(ctx, D.poly(ctx, [(34, 18), (w - 34, 13), (w - 24, h - 18), (22, h - 13)]), S.darker(S.NEON_PINK, 0.25))
    D.outlined_text(ctx, "LEADERBOARD", w / 2, h / 2 + 2, 48, fill=S.NEON_YELLOW, lw=6)


def tab_bar(active):
    w, h = 844, 64

    def d(ctx):
        D.plain(ctx, D.rrect(ctx, 2, 2, w - 4, h - 4, 26), S.BUILDING_MID, lw=3)
        x = 6 if active == 0 else w / 2
        D.flat(ctx, D.rrect(ctx, x, 6, w / 2 - 6, h - 12, 22), S.NEON_PINK, 3, shade=4, light=3)
        D.plain(ctx, D.rect(ctx, w / 2 - 1, 12, 2, h - 24), S.OUTLINE, alpha=0.6)
    return d


def compete_button(ctx):
    plate(ctx, 6, 6, 628, 88, SOCIAL_BLUE, lw=4, r=32, trim=S.lighter(SOCIAL_BLUE, 0.5))


def invite_button(ctx):
    plate(ctx, 6, 6, 388, 80, S.CASH, lw=4, r=30, trim=S.lighter(S.CASH, 0.5))


def standings(ctx):
    """A podium of three, the winner's step in gold."""
    w, h = 420, 150
    steps = ((150, 40, S.GOLD, "1"), (40, 70, S.METAL, "2"), (270, 90, S.GOLD_DARK, "3"))
    for x, top, fill, label in steps:
        D.flat(ctx, D.rrect(ctx, x, top, 110, h - top - 6, 10), fill, 3, shade=6, light=4)
        D.outlined_text(ctx, label, x + 55, top + (h - top) / 2, 36, fill=S.WHITE, lw=5, shadow=False)
    items.star_item(ctx, 205, 22, 18, S.NEON_YELLOW, 2)


def friends(ctx):
    """Three heads and shoulders in a row: the friends to invite."""
    w, h = 240, 64
    for cx, r, col in ((60, 13, S.mix(SOCIAL_BLUE, S.WHITE, 0.35)), (180, 13, S.mix(SOCIAL_BLUE, S.WHITE, 0.35)),
                       (120, 16, S.NEON_CYAN)):
        cy = 24 if r > 13 else 28
        D.plain(ctx, D.circle(ctx, cx, cy, r), col, lw=2)
        ctx.new_path()
        ctx.arc(cx, cy + r * 3.0, r * 1.9, math.pi, 2 * math.pi)
        ctx.close_path()
        S.set_colour(ctx, col)
        ctx.fill_preserve()
        S.set_colour(ctx, S.OUTLINE)
        ctx.set_line_width(2)
        ctx.stroke()


def me_back(ctx):
    w, h = 860, 64
    D.plain(ctx, D.rrect(ctx, 2, 2, w - 4, h - 4, 20), S.NEON_PINK, alpha=0.45)
    D.stroke(ctx, D.rrect(ctx, 4, 4, w - 8, h - 8, 18), S.NEON_YELLOW, 3, alpha=0.9)


# --- sweepstakes --------------------------------------------------------------------
SW, SH = 760, 600


def sweeps_card(ctx):
    D.plain(ctx, D.rrect(ctx, 14, 18, SW - 20, SH - 20, 40), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, SW - 16, SH - 16, S.NEON_YELLOW, lw=5, r=40, trim=S.WHITE)
    # a ticket's tear line and confetti in the corners
    for x in range(40, SW - 40, 24):
        D.plain(ctx, D.circle(ctx, x, SH - 150, 3), S.GOLD_DARK, alpha=0.6)
    for k in range(14):
        col = S.NEONS[k % 2] if k % 3 else S.CASH
        x = 30 + (k * 53) % 120 if k % 2 else SW - 40 - (k * 47) % 120
        y = 40 + (k * 71) % (SH - 80)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(k * 0.7)
        D.plain(ctx, D.rect(ctx, -7, -3, 14, 6), col, alpha=0.7)
        ctx.restore()


def star(ctx):
    items.star_item(ctx, 16, 16, 14, S.NEON_PINK, 2)


def build(root):
    W = render.write_picture
    W(root, "images/leaderBoard/new/bg.png", PW, PH, board_panel)
    W(root, "images/leaderBoard/new/top.png", 560, 86, header)
    W(root, "images/leaderBoard/new/nav-a.png", 844, 64, tab_bar(0))
    W(root, "images/leaderBoard/new/nav-b.png", 844, 64, tab_bar(1))
    W(root, "images/leaderBoard/new/btn-compete.png", 640, 100, compete_button)
    W(root, "images/leaderBoard/new/icon-fb.png", 64, 64, icon_social)
    W(root, "images/leaderBoard/new/standings.png", 420, 150, standings)
    W(root, "images/leaderBoard/new/friends.png", 240, 64, friends)
    W(root, "images/leaderBoard/new/btn-invite.png", 400, 92, invite_button)
    W(root, "images/leaderBoard/meBack.png", 860, 64, me_back)
    W(root, "images/sweepstakes/bg.png", SW, SH, sweeps_card)
    W(root, "images/sweepstakes/star.png", 32, 32, star)
    W(root, "images/sweepstakes/btn_blue.png", 380, 100, button(380, 100, SOCIAL_BLUE))
    W(root, "images/sweepstakes/icon_fb.png", 64, 64, icon_social)
    W(root, "images/sweepstakes/btn_close.png", 80, 80, close_x)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
