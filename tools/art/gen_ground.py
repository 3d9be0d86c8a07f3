"""Ground obstacles sheet: the pedestrians, the camera flash, the trash can and the truck."""

import math

import style as S
import draw as D
import people as P
from sheets import Frame, build_sheet

SHEET = "images/game/obstacles/ground.png"

# The truck is placed by its centre; its hidden ramp and roof rails are laid out by the
# level data, so the drawing follows them (image x = world x - 780, y = world y + 23).
TRUCK_W, TRUCK_H = 880, 370
ROOF_Y = 46
BOX_X0, BOX_X1 = 300, 868


def truck(ctx):
    lw = 4
    # loading ramp leaning on the back of the box (the run's ramp rail runs along it)
    D.flat(ctx, D.poly(ctx, [(4, 362), (20, 362), (BOX_X0 + 6, ROOF_Y + 10), (BOX_X0 - 8, ROOF_Y + 4)]), S.METAL, lw, shade=4, light=3)
    for t in (0.25, 0.5, 0.75):
        x = 12 + (BOX_X0 - 12) * t
        y = 362 + (ROOF_Y + 6 - 362) * t
        D.stroke(ctx, D.poly(ctx, [(x, y), (x + 10, y + 6)], closed=False), S.METAL_DARK, 3)
    D.flat(ctx, D.poly(ctx, [(150, 206), (160, 206), (160, 362), (150, 362)]), S.METAL_DARK, 3)
    # chassis
    D.flat(ctx, D.rect(ctx, BOX_X0 - 10, 282, BOX_X1 - BOX_X0 + 8, 36), S.OUTLINE, lw, shade=0, light=0)
    # box
    box = D.rrect(ctx, BOX_X0, ROOF_Y, 600 - 140, 244, 10)
    D.flat(ctx, box, S.NEON_PINK, lw, shade=8, light=5)
    D.flat(ctx, D.rrect(ctx, BOX_X0 + 24, ROOF_Y + 26, 410, 190, 8), S.BUILDING_DARK, 3, shade=3, light=2)
    D.outlined_text(ctx, "KREWZ", BOX_X0 + 228, ROOF_Y + 100, 96, fill=S.NEON_YELLOW, lw=5, skew=-0.2)
    D.outlined_text(ctx, "ON TOUR", BOX_X0 + 228, ROOF_Y + 176, 40, fill=S.NEON_CYAN, lw=3.5, shadow=False)
    # cab
    cab = D.poly(ctx, [(760, 96), (826, 96), (872, 190), (874, 300), (760, 300)])
    D.flat(ctx, cab, S.BUILDING_LIGHT, lw, shade=6, light=4)
    D.flat(ctx, D.poly(ctx, [(776, 110), (818, 110), (852, 186), (776, 186)]), S.NEON_CYAN, 3, shade=3, light=0)
    D.stroke(ctx, D.poly(ctx, [(786, 120), (800, 150)], closed=False), S.WHITE, 4, alpha=0.8)
    D.flat(ctx, D.rect(ctx, 862, 240, 14, 30), S.NEON_YELLOW, 3, shade=1, light=0)
    D.flat(ctx, D.rrect(ctx, 740, 290, 140, 26, 8), S.METAL_DARK, lw, shade=3, light=2)
    # wheels
    for x in (392, 512, 800):
        D.flat(ctx, D.circle(ctx, x, 326, 42), S.OUTLINE, lw, shade=0, light=0)
        D.flat(ctx, D.circle(ctx, x, 326, 22), S.METAL, 3, shade=3, light=2)
        D.plain(ctx, D.circle(ctx, x, 326, 6), S.METAL_DARK)


def cop(ctx):
    P.figure(ctx, 162, 414, 400, {
        "skin": P.SKINS[2], "top": "#2E4A8F", "pants": "#1F2F5E", "shoes": S.OUTLINE, "badge": True,
        "belt": S.OUTLINE, "arms": "forward", "head": {"hat": "police", "mouth": "flat", "brow": True}}, lw=4)


def girl(ctx):
    P.figure(ctx, 116, 414, 380, {
        "skin": P.SKINS[0], "top": S.NEON_PINK, "skirt": S.BUILDING_LIGHT, "shoes": S.WHITE, "arms": "forward",
        "print": "#1", "head": {"hair": "#6B2FA0", "hat": "bun", "mouth": "o"}}, lw=4)
    # phone held out
    D.flat(ctx, D.rrect(ctx, 6, 150, 24, 40, 5), S.OUTLINE, 3, shade=0, light=0)
    D.plain(ctx, D.rect(ctx, 10, 155, 16, 28), S.NEON_CYAN)


def stickup(ctx):
    P.figure(ctx, 176, 414, 400, {
        "skin": P.SKINS[1], "top": "#3A3550", "pants": "#24203A", "shoes": S.DANGER, "arms": "forward",
        "print": "$", "head": {"hat": "mask", "hat_colour": S.OUTLINE}}, lw=4)
    # open sack held out for the cash
    D.flat(ctx, D.smooth(ctx, [(8, 210), (30, 176), (60, 176), (76, 210), (66, 268), (18, 268)], k=0.5), "#C9A46A", 4)
    D.outlined_text(ctx, "$", 42, 232, 40, fill=S.CASH, lw=3, shadow=False)


def camera(ctx, x, y, s=1.0, up=False):
    D.flat(ctx, D.rrect(ctx, x - 26 * s, y - 16 * s, 52 * s, 32 * s, 6 * s), S.OUTLINE, 3, shade=0, light=0)
    D.plain(ctx, D.circle(ctx, x - 4 * s, y, 11 * s), S.METAL, 3)
    D.plain(ctx, D.circle(ctx, x - 4 * s, y, 5 * s), S.DIAMOND_DARK)
    D.plain(ctx, D.rect(ctx, x + 8 * s, y - 24 * s, 14 * s, 9 * s), S.METAL_DARK, 2)


def paparazzi(ctx):
    # three photographers; the lenses sit where the run puts the three flashes
    # arms up behind the head, holding the camera over the crowd
    for x0, x1 in ((334, 300), (412, 344)):
        D.flat(ctx, D.poly(ctx, [(x0, 150), (x0 + 20, 150), (x1 + 14, 34), (x1, 34)]), S.CASH_DARK, 4)
    camera(ctx, 325, 22, 1.1)
    P.figure(ctx, 380, 435, 405, {"skin": P.SKINS[3], "top": S.CASH_DARK, "pants": S.BUILDING_DARK, "shoes": S.WHITE, "arms": "none",
                                  "head": {"hat": "cap_back", "hat_colour": S.NEON_YELLOW, "mouth": "grin"}}, lw=4)
    P.figure(ctx, 120, 435, 330, {"skin": P.SKINS[1], "top": S.NEON_CYAN, "pants": "#2B3D6B", "shoes": S.OUTLINE,
                                  "head": {"hair": S.OUTLINE, "mouth": "flat", "beard": S.OUTLINE}}, lw=4)
    D.flat(ctx, D.poly(ctx, [(100, 180), (60, 178), (60, 198), (100, 204)]), S.NEON_CYAN, 4)
    camera(ctx, 45, 185, 1.0)
    P.figure(ctx, 262, 435, 255, {"skin": P.SKINS[0], "top": S.GOLD, "pants": S.BUILDING_MID, "shoes": S.NEON_PINK,
                                  "head": {"hat": "beanie", "hat_colour": S.DANGER, "mouth": "smile"}}, lw=4)
    D.flat(ctx, D.poly(ctx, [(250, 240), (226, 214), (236, 204), (262, 228)]), S.GOLD, 4)
    camera(ctx, 220, 210, 1.0)


def flash(ctx):
    c = 60
    D.glow(ctx, c, c, 58, S.WHITE, 0.9)
    D.rays(ctx, c, c, 10, 56, 12, S.NEON_YELLOW, alpha=0.7, width=0.3)
    D.sparkle(ctx, c, c, 40, S.WHITE, 2)
    D.plain(ctx, D.circle(ctx, c, c, 12), S.WHITE)


def trashcan(ctx):
    lw = 4
    body = D.poly(ctx, [(26, 44), (144, 44), (132, 222), (38, 222)])
    D.flat(ctx, body, S.METAL, lw, shade=8, light=5)
    for x in (58, 85, 112):
        D.stroke(ctx, D.poly(ctx, [(x, 60), (x - 2 + (x - 85) * 0.06, 206)], closed=False), S.METAL_DARK, 4)
    D.flat(ctx, D.rrect(ctx, 60, 110, 50, 36, 6), S.NEON_PINK, 3, shade=2, light=1.5)
    D.outlined_text(ctx, "K", 85, 128, 28, fill=S.WHITE, lw=2, shadow=False)
    # lid: the run grinds on its rim
    D.flat(ctx, D.rrect(ctx, 14, 30, 142, 22, 8), S.METAL, lw, shade=3, light=2)
    D.flat(ctx, D.rrect(ctx, 70, 16, 30, 16, 6), S.METAL_DARK, 3)


def frames():
    return [Frame("truck", TRUCK_W, TRUCK_H, truck), Frame("cop", 230, 419, cop), Frame("girl", 220, 419, girl),
            Frame("stickup", 270, 419, stickup), Frame("paparazzi", 560, 440, paparazzi),
            Frame("trashcan", 170, 230, trashcan), Frame("flash", 120, 120, flash)]


def build(root):
    return build_sheet(root, SHEET, frames())
