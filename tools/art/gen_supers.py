"""Super-mode vehicles, their riders' heads and arms, the flames, the super poses and the
shoe banner's character pictures. Vehicles fly to the right.

Where each part joins its vehicle (picture pixels from the vehicle picture's centre):
the rider's neck, which the head group sits on, is listed in NECKS."""

import math

import style as S
import draw as D
import crew
import render

NECKS = {"bomb.png": (-10, -70), "jetpack.png": (10, -86), "ufo.png": (0, -56), "jet.png": (20, -40),
         "rocket.png": (-20, -60), "bugatti.png": (10, -70), "body-joe.png": (0, -70)}


def flame(colours, w, h):
    """Hangs from the middle of its top edge and points down."""
    outer, mid, core = colours

    def d(ctx):
        cx = w / 2
        D.glow(ctx, cx, h * 0.35, w * 0.6, outer, 0.4)
        D.plain(ctx, D.smooth(ctx, [(cx - w * 0.4, 4), (cx + w * 0.4, 4), (cx + w * 0.3, h * 0.5), (cx, h - 3), (cx - w * 0.3, h * 0.5)], k=0.5), outer, 3)
        D.plain(ctx, D.smooth(ctx, [(cx - w * 0.26, 6), (cx + w * 0.26, 6), (cx + w * 0.18, h * 0.45), (cx, h * 0.75), (cx - w * 0.18, h * 0.45)], k=0.5), mid)
        D.plain(ctx, D.smooth(ctx, [(cx - w * 0.12, 6), (cx + w * 0.12, 6), (cx + w * 0.08, h * 0.3), (cx, h * 0.45), (cx - w * 0.08, h * 0.3)], k=0.5), core)
    return d


FLAME_HOT = ("#FF7A2E", S.NEON_YELLOW, S.WHITE)
FLAME_NEON = (S.NEON_PINK, "#FF9AD5", S.WHITE)


def side_flame(colours, w, h):
    """Anchored at its right edge, blowing out to the left."""
    outer, mid, core = colours

    def d(ctx):
        cy = h / 2
        D.glow(ctx, w * 0.7, cy, h * 0.8, outer, 0.35)
        D.plain(ctx, D.smooth(ctx, [(w - 3, cy - h * 0.42), (w * 0.5, cy - h * 0.3), (4, cy), (w * 0.5, cy + h * 0.3), (w - 3, cy + h * 0.42)], k=0.5), outer, 3)
        D.plain(ctx, D.smooth(ctx, [(w - 5, cy - h * 0.28), (w * 0.55, cy - h * 0.18), (w * 0.25, cy), (w * 0.55, cy + h * 0.18), (w - 5, cy + h * 0.28)], k=0.5), mid)
        D.plain(ctx, D.smooth(ctx, [(w - 5, cy - h * 0.14), (w * 0.7, cy - h * 0.08), (w * 0.5, cy), (w * 0.7, cy + h * 0.08), (w - 5, cy + h * 0.14)], k=0.5), core)
    return d


def neck_at(w, h, name):
    dx, dy = NECKS[name]
    return w / 2 + dx, h / 2 + dy


def bomb(ctx, w=420, h=200):
    sid = "skater02"
    cy = 120
    D.flat(ctx, D.poly(ctx, [(40, cy - 10), (8, cy - 62), (40, cy - 60), (90, cy - 20)]), S.METAL_DARK, 4)
    D.flat(ctx, D.poly(ctx, [(40, cy + 10), (8, cy + 62), (40, cy + 60), (90, cy + 20)]), S.METAL_DARK, 4)
    body = D.smooth(ctx, [(40, cy), (80, cy - 42), (300, cy - 46), (400, cy), (300, cy + 46), (80, cy + 42)], k=0.45)
    D.flat(ctx, body, S.OUTLINE, 4, shade=0, light=8, outline=S.OUTLINE)
    D.flat(ctx, D.smooth(ctx, [(300, cy - 46), (400, cy), (300, cy + 46), (330, cy)], k=0.5), S.DANGER, 4)
    D.plain(ctx, D.rect(ctx, 150, cy - 44, 22, 88), S.NEON_YELLOW, 3)
    D.outlined_text(ctx, "BOOM", 236, cy + 12, 34, fill=S.DANGER, lw=3, shadow=False)
    nx, ny = neck_at(w, h, "bomb.png")
    crew.seated_body(ctx, sid, nx, ny, 0.9)
    crew.forward_arm(ctx, sid, nx + 6, ny + 16, 0.9, angle=0.5)


def jetpack(ctx, w=220, h=240):
    sid = "skater03"
    nx, ny = neck_at(w, h, "jetpack.png")
    for x in (nx - 52, nx - 24):
        D.flat(ctx, D.rrect(ctx, x - 18, ny + 4, 36, 96, 14), S.METAL, 4, shade=4, light=3)
        D.flat(ctx, D.rect(ctx, x - 12, ny + 96, 24, 14), S.METAL_DARK, 3)
        D.plain(ctx, D.circle(ctx, x, ny + 30, 7), S.DANGER, 2)
    crew.standing_body(ctx, sid, nx + 6, ny + 150, 190 * 1.05, arms="none")
    crew.forward_arm(ctx, sid, nx + 4, ny + 20, 0.9, angle=0.3)


def ufo(ctx, w=440, h=220):
    sid = "skater04"
    nx, ny = neck_at(w, h, "ufo.png")
    D.plain(ctx, D.ellipse(ctx, w / 2, ny + 10, 80, 80), S.DIAMOND, 4, alpha=0.35)
    crew.seated_body(ctx, sid, nx, ny, 0.8)
    D.stroke(ctx, D.ellipse(ctx, w / 2, ny + 10, 80, 80), S.OUTLINE, 4)
    D.plain(ctx, D.poly(ctx, [(w / 2 - 60, ny - 20), (w / 2 - 30, ny - 52), (w / 2 - 20, ny - 46), (w / 2 - 46, ny - 14)]), S.WHITE, alpha=0.6)
    saucer = D.ellipse(ctx, w / 2, ny + 86, 210, 44)
    D.flat(ctx, saucer, S.METAL, 4, shade=8, light=5)
    D.flat(ctx, D.ellipse(ctx, w / 2, ny + 100, 120, 22), S.METAL_DARK, 4, shade=3, light=0)
    for k in range(7):
        x = w / 2 - 170 + k * 56
        D.glow(ctx, x, ny + 84, 14, [S.NEON_PINK, S.NEON_CYAN, S.NEON_YELLOW][k % 3], 0.9)
        D.plain(ctx, D.circle(ctx, x, ny + 84, 6), [S.NEON_PINK, S.NEON_CYAN, S.NEON_YELLOW][k % 3], 2)


def jet(ctx, w=480, h=200):
    sid = "skater05"
    nx, ny = neck_at(w, h, "jet.png")
    cy = 130
    D.flat(ctx, D.poly(ctx, [(110, cy), (200, cy - 10), (260, cy + 60), (170, cy + 64)]), "#2A2145", 4)       # far wing
    crew.seated_body(ctx, sid, nx, ny, 0.75)
    hull = D.poly(ctx, [(20, cy - 30), (90, cy - 40), (300, cy - 34), (470, cy + 6), (300, cy + 34), (40, cy + 26)])
    D.flat(ctx, hull, "#3B3358", 4, shade=6, light=4)
    D.flat(ctx, D.poly(ctx, [(30, cy - 30), (10, cy - 80), (60, cy - 76), (110, cy - 38)]), "#3B3358", 4)      # tail fin
    D.plain(ctx, D.poly(ctx, [(300, cy - 30), (470, cy + 6), (300, cy + 2)]), S.CASH, 3)
    D.flat(ctx, D.poly(ctx, [(140, cy + 10), (260, cy + 14), (200, cy + 80), (120, cy + 76)]), "#2A2145", 4)  # near wing
    D.plain(ctx, D.smooth(ctx, [(nx - 40, ny + 40), (nx, ny - 14), (nx + 60, ny + 8), (nx + 100, ny + 44)], k=0.5), S.NEON_CYAN, 3, alpha=0.45)


def rocket(ctx, w=480, h=190):
    sid = "skater06"
    cy = 122
    D.flat(ctx, D.poly(ctx, [(60, cy - 20), (16, cy - 64), (60, cy - 60), (110, cy - 26)]), S.DANGER, 4)
    body = D.smooth(ctx, [(50, cy), (70, cy - 36), (340, cy - 38), (470, cy), (340, cy + 38), (70, cy + 36)], k=0.45)
    D.flat(ctx, body, S.WHITE, 4, shade=8, light=4)
    D.flat(ctx, D.smooth(ctx, [(340, cy - 38), (470, cy), (340, cy + 38), (360, cy)], k=0.5), S.DANGER, 4)
    D.plain(ctx, D.circle(ctx, 280, cy, 16), S.DIAMOND, 4)
    D.plain(ctx, D.rect(ctx, 110, cy - 36, 16, 72), S.NEON_YELLOW, 3)
    nx, ny = neck_at(w, h, "rocket.png")
    crew.seated_body(ctx, sid, nx, ny, 0.8)
    D.flat(ctx, D.poly(ctx, [(60, cy + 20), (16, cy + 64), (60, cy + 60), (110, cy + 26)]), S.DANGER, 4)
    crew.forward_arm(ctx, sid, nx + 4, ny + 14, 0.85, angle=0.55)


def bugatti(ctx, w=600, h=230):
    sid = "skater07"
    nx, ny = neck_at(w, h, "bugatti.png")
    crew.seated_body(ctx, sid, nx, ny, 0.8)
    car = D.smooth(ctx, [(20, 150), (60, 110), (200, 96), (290, 70), (420, 72), (520, 112), (590, 140), (586, 180), (30, 186)], k=0.35)
    D.flat(ctx, car, S.GOLD, 4, shade=8, light=5)
    D.plain(ctx, D.poly(ctx, [(300, 76), (410, 78), (470, 110), (280, 106)]), S.OUTLINE, 3, alpha=0.5)
    D.plain(ctx, D.poly(ctx, [(60, 150), (580, 150), (584, 162), (56, 164)]), S.OUTLINE, 0, alpha=0.8)
    D.plain(ctx, D.rect(ctx, 560, 126, 24, 14), S.WHITE, 3)
    for x in (140, 460):
        D.flat(ctx, D.circle(ctx, x, 186, 34), S.OUTLINE, 4, shade=0, light=0)
        D.flat(ctx, D.circle(ctx, x, 186, 18), S.GOLD_DARK, 3, shade=2, light=2)
    D.outlined_text(ctx, "ZT", 300, 134, 30, fill=S.OUTLINE, outline=S.GOLD, lw=1, shadow=False)


def body_joe(ctx, w=130, h=200):
    sid = "skater01"
    nx, ny = neck_at(w, h, "body-joe.png")
    crew.standing_body(ctx, sid, nx, h - 4, 206, arms="none")


def arm_joe(ctx):
    # raised arm, hand at the left end (under the board the drone rider holds up)
    look = crew.LOOKS["skater01"]
    D.flat(ctx, D.rrect(ctx, 20, 24, 94, 22, 11), look["top"], 3.5, shade=2, light=1)
    D.flat(ctx, D.circle(ctx, 20, 35, 14), look["skin"], 3.5)


def medallion(ctx):
    D.stroke(ctx, lambda: (ctx.move_to(62, 4), ctx.curve_to(50, 40, 30, 54, 30, 62)), S.GOLD_DARK, 6)
    D.stroke(ctx, lambda: (ctx.move_to(62, 4), ctx.curve_to(50, 40, 30, 54, 30, 62)), S.GOLD, 3)
    D.flat(ctx, D.circle(ctx, 30, 72, 22), S.GOLD, 3.5, shade=3, light=2)
    D.outlined_text(ctx, "Z", 30, 73, 26, fill=S.GOLD_DARK, outline=S.OUTLINE, lw=1, shadow=False)


def tovan_arm(ctx):
    look = crew.LOOKS["skater07"]
    # arm held up from the lower right, purple cup at the upper left
    D.flat(ctx, D.poly(ctx, [(150, 96), (132, 108), (60, 56), (74, 40)]), look["top"], 3.5)
    D.flat(ctx, D.circle(ctx, 60, 44, 14), look["skin"], 3.5)
    D.flat(ctx, D.poly(ctx, [(36, 10), (74, 10), (68, 56), (42, 56)]), "#9B4DE0", 3.5, shade=3, light=2)
    D.plain(ctx, D.ellipse(ctx, 55, 12, 19, 5), "#C78BFF", 2)


def pose(sid):
    look = crew.LOOKS[sid]

    def d(ctx):
        w, h = 440, 440
        D.glow(ctx, w / 2, h * 0.55, 210, look["top"], 0.4)
        # speed streaks behind (the pose flies to the right)
        for k, (y, L) in enumerate(((150, 150), (210, 190), (270, 130), (330, 170))):
            D.stroke(ctx, D.poly(ctx, [(30 + k * 6, y), (30 + L, y)], closed=False), S.OUTLINE, 12)
            D.stroke(ctx, D.poly(ctx, [(30 + k * 6, y), (30 + L, y)], closed=False), [S.WHITE, S.NEON_CYAN, S.NEON_YELLOW, S.NEON_PINK][k], 6)
        ctx.save()
        ctx.translate(w / 2, h - 60)
        ctx.rotate(0.16)           # leaning into the flight
        ctx.translate(-w / 2, -(h - 60))
        ctx.save()
        ctx.translate(w / 2, h - 60)
        ctx.rotate(-0.12)
        D.flat(ctx, D.rrect(ctx, -130, -14, 260, 28, 14), look["shoes"] if sid != "skater07" else S.GOLD, 4, shade=4, light=3)
        D.glow(ctx, 0, 26, 90, S.NEON_CYAN, 0.5)
        ctx.restore()
        ctx.save()
        ctx.translate(w, 0)
        ctx.scale(-1, 1)     # face right
        crew.standing_body(ctx, sid, w / 2, h - 66, 330, arms="forward" if sid != "skater01" else "none")
        ctx.restore()
        ctx.restore()
    return d


def skater01_arm(ctx):
    look = crew.LOOKS["skater01"]
    D.flat(ctx, D.poly(ctx, [(160, 96), (140, 106), (40, 40), (56, 24)]), look["top"], 4)
    D.flat(ctx, D.circle(ctx, 44, 32, 16), look["skin"], 4)


def bust(sid):
    look = crew.LOOKS[sid]

    def d(ctx):
        w, h = 180, 200
        D.flat(ctx, D.smooth(ctx, [(20, h), (30, 150), (90, 130), (150, 150), (160, h)], k=0.4), look["top"], 4, shade=4, light=2)
        D.flat(ctx, D.rect(ctx, 78, 112, 24, 26), look["skin"], 4)
        crew.head(ctx, sid, 90, 80, 56, lw=4)
    return d


def pink_splash(ctx):
    D.glow(ctx, 110, 110, 110, S.NEON_PINK, 0.5)
    D.plain(ctx, D.star(ctx, 110, 110, 104, 72, 16), S.OUTLINE)
    D.flat(ctx, D.star(ctx, 110, 110, 98, 68, 16), S.NEON_PINK, 0, shade=0, light=0)
    D.plain(ctx, D.circle(ctx, 110, 110, 60), S.lighter(S.NEON_PINK, 0.3))


def build(root):
    W = render.write_picture
    W(root, "images/supermode/bomb.png", 420, 200, bomb)
    W(root, "images/supermode/jetpack.png", 220, 240, jetpack)
    W(root, "images/supermode/ufo.png", 440, 220, ufo)
    W(root, "images/supermode/jet.png", 480, 200, jet)
    W(root, "images/supermode/rocket.png", 480, 190, rocket)
    W(root, "images/supermode/bugatti.png", 600, 230, bugatti)
    W(root, "images/supermode/body-joe.png", 130, 200, body_joe)
    W(root, "images/supermode/arm-joe.png", 120, 64, arm_joe)
    W(root, "images/supermode/medallion.png", 70, 100, medallion)
    W(root, "images/supermode/tovan-arm.png", 160, 112, tovan_arm)
    W(root, "images/supermode/flame2.png", 80, 170, flame(FLAME_NEON, 80, 170))
    W(root, "images/supermode/flame.png", 110, 150, flame(FLAME_HOT, 110, 150))
    heads = {"head-joe": "skater01", "head_ostro": "skater02", "head_pelko": "skater03", "head_dolmer": "skater04",
             "head_zk": "skater05", "head_zazo": "skater06", "head-zt": "skater07"}
    for f, sid in heads.items():
        W(root, "images/supermode/%s.png" % f, 130, 140, crew.head_picture(sid))
    for i in range(1, 8):
        sid = "skater%02d" % i
        W(root, "images/skaters/super/new/%s.png" % sid, 440, 440, pose(sid))
    W(root, "images/skaters/super/new/skater01_arm.png", 170, 112, skater01_arm)
    W(root, "images/skaters/super/new/skater02_flame01.png", 280, 120, side_flame(FLAME_HOT, 280, 120))
    W(root, "images/skaters/super/new/skater03_flame02.png", 240, 90, side_flame(FLAME_NEON, 240, 90))
    W(root, "images/achievements/supers/pink.png", 220, 220, pink_splash)
    for i in range(2, 8):
        sid = "skater%02d" % i
        W(root, "images/achievements/supers/%s.png" % sid, 180, 200, bust(sid))
