"""Pictures of the options and pause panel: the panel, the switch, the buttons, the
icons and the close X. Labels and the OFF / ON marks are live text in the game; the
switch thumb is drawn pale so the game can tint it blue (on) or grey (off).

Usage: /usr/bin/python3 tools/art/menus_options.py   (or tools/art/build menus_options)"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style as S  # noqa: E402
import draw as D  # noqa: E402
import render  # noqa: E402
# the close X is the revive offer's round red cancel button
from menus_screens import plate, icon_settings, cancel as close_x  # noqa: E402

SOCIAL_BLUE = S.mix(S.NEON_CYAN, S.BUILDING_DARK, 0.55)


def panel(ctx):
    w, h = 660, 520
    D.plain(ctx, D.rrect(ctx, 14, 18, w - 20, h - 20, 44), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, w - 16, h - 16, S.BUILDING_DARK, lw=5, r=44, trim=S.NEON_CYAN)
    # two row bands for the switches and a stripe under them
    for y in (118, 224):
        D.plain(ctx, D.rrect(ctx, 44, y, w - 96, 84, 22), S.BUILDING_MID, alpha=0.55)
    D.plain(ctx, D.poly(ctx, [(70, 334), (w - 80, 326), (w - 84, 338), (72, 346)]), S.NEON_CYAN, alpha=0.6)
    for k in range(12):
        D.sparkle(ctx, 50 + (k * 103) % (w - 100), 30 + (k * 37) % 40, 4 + (k % 3) * 2, S.WHITE, alpha=0.45)


def settings_badge(ctx):
    """The title's settings wheel, larger, as the panel's badge."""
    ctx.scale(1.25, 1.25)
    icon_settings(ctx)


def switch_track(ctx):
    w, h = 150, 60
    D.flat(ctx, D.rrect(ctx, 4, 6, w - 8, h - 12, (h - 12) / 2), S.OUTLINE, 3, shade=3, light=1)
    D.plain(ctx, D.rrect(ctx, 14, 14, w - 28, h - 28, (h - 28) / 2), S.WINDOW_DARK)
    D.plain(ctx, D.rrect(ctx, 18, 16, w - 36, 6, 3), S.WHITE, alpha=0.15)


def switch_thumb(ctx):
    """Pale knob: the game multiplies it with blue or grey."""
    c = 30
    D.flat(ctx, D.circle(ctx, c, c, 25), S.WHITE, 3, shade=4, light=2)
    D.plain(ctx, D.circle(ctx, c - 7, c - 8, 7), S.WHITE, alpha=0.8)
    for dx in (-6, 0, 6):
        D.plain(ctx, D.rrect(ctx, c + dx - 1.5, c - 8, 3, 16, 1.5), S.OUTLINE, alpha=0.25)


def button(w, h, fill):
    def d(ctx):
        plate(ctx, 6, 6, w - 12, h - 12, fill, lw=4, r=(h - 12) * 0.38, trim=S.lighter(fill, 0.5))
    return d


def icon_social(ctx):
    """A friends mark on a rounded tile: two heads and shoulders."""
    D.flat(ctx, D.rrect(ctx, 4, 4, 56, 56, 14), S.WHITE, 3, shade=3, light=0)
    for cx, cy, r, col in ((40, 24, 8, S.mix(SOCIAL_BLUE, S.WHITE, 0.35)), (26, 26, 10, SOCIAL_BLUE)):
        D.plain(ctx, D.circle(ctx, cx, cy, r), col)
        ctx.new_path()
        ctx.arc(cx, cy + r * 3.1, r * 1.8, math.pi, 2 * math.pi)
        ctx.close_path()
        S.set_colour(ctx, col)
        ctx.fill()


def icon_help(ctx):
    cx = cy = 48
    D.flat(ctx, D.circle(ctx, cx, cy, 42), S.BUILDING_MID, 3, shade=5, light=3)
    D.stroke(ctx, D.circle(ctx, cx, cy, 36), S.NEON_YELLOW, 2, alpha=0.8)
    D.outlined_text(ctx, "?", cx, cy + 1, 56, fill=S.WHITE, lw=5, shadow=False)


def build(root):
    W = render.write_picture
    W(root, "images/options/bg.png", 660, 520, panel)
    W(root, "images/options/icon-settings.png", 120, 120, settings_badge)
    W(root, "images/options/switch-track.png", 150, 60, switch_track)
    W(root, "images/options/switch-thumb.png", 60, 60, switch_thumb)
    W(root, "images/options/btn-connect.png", 380, 96, button(380, 96, SOCIAL_BLUE))
    W(root, "images/options/icon-social.png", 64, 64, icon_social)
    W(root, "images/options/icon-help.png", 96, 96, icon_help)
    W(root, "images/options/btn-resume.png", 260, 96, button(260, 96, S.CASH))
    W(root, "images/options/btn-quit.png", 260, 96, button(260, 96, S.DANGER))
    W(root, "images/options/close.png", 80, 80, close_x)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "..", "..", "resources"))
