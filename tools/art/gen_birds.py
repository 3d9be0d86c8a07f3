"""Birds sheet: grey, red and blue birds (body + wings, flying left) and the bomb."""

import style as S
import draw as D
from sheets import Frame, build_sheet

SHEET = "images/game/obstacles/birds02.png"

KINDS = {
    "01": ("#A8A6C4", "#7C7A9E", "#E9E4F5"),   # grey pigeon
    "02": (S.DANGER, "#B0203A", "#FFC7C9"),     # red: the homing one
    "03": ("#3F8CF2", "#2A62B8", "#BFE6FF"),    # blue: the bomber
}


def body(kind):
    main, dark, belly = KINDS[kind]

    def d(ctx):
        # 110 x 96, centred on its origin; beak to the left
        shape = D.smooth(ctx, [(22, 40), (34, 22), (56, 18), (78, 30), (96, 36), (106, 30), (102, 52),
                               (88, 70), (62, 80), (36, 74), (22, 58)], k=0.55)
        tail = D.poly(ctx, [(84, 44), (108, 30), (106, 46), (108, 60), (86, 60)])
        D.flat(ctx, tail, dark, 3, shade=2, light=1.5)
        D.flat(ctx, shape, main, 3, shade=4, light=3)
        D.plain(ctx, D.smooth(ctx, [(30, 56), (48, 50), (70, 58), (60, 74), (38, 72)], k=0.6), belly)
        D.stroke(ctx, shape, S.OUTLINE, 3)
        # beak and eye
        D.flat(ctx, D.poly(ctx, [(24, 38), (6, 45), (24, 50)]), S.GOLD, 2.5, shade=1.5, light=1)
        D.plain(ctx, D.circle(ctx, 36, 36, 7.5), S.WHITE, 2)
        D.plain(ctx, D.circle(ctx, 34, 37, 3.8), S.OUTLINE)
        D.plain(ctx, D.circle(ctx, 33, 35.5, 1.3), S.WHITE)
        if kind == "02":
            D.plain(ctx, D.poly(ctx, [(26, 26), (46, 30), (44, 34), (26, 31)]), S.OUTLINE)  # angry brow
        if kind == "03":
            D.stroke(ctx, D.poly(ctx, [(44, 34), (70, 26)], closed=False), S.OUTLINE, 3)   # goggle strap
            D.plain(ctx, D.circle(ctx, 36, 36, 9.5), S.NEON_CYAN, 2.5, alpha=0.0)
            D.stroke(ctx, D.circle(ctx, 36, 36, 9.5), S.METAL_DARK, 3)
        # feet tucked under
        for x in (48, 60):
            D.stroke(ctx, D.poly(ctx, [(x, 78), (x + 4, 86)], closed=False), S.GOLD_DARK, 3)
    return d


def wing(kind, anchor=0.5, flip=False, length=50):
    main, dark, belly = KINDS[kind]

    def d(ctx):
        # hangs from the middle of its top edge (or the anchor given) and sweeps back
        w, h = 64, 56
        ax = w * anchor
        pts = [(ax - 12, 2), (ax + 12, 2), (ax + 20, 18), (ax + 22, length * 0.7), (ax + 10, length),
               (ax + 2, length * 0.8), (ax - 6, length * 0.9), (ax - 10, length * 0.62), (ax - 16, 20)]
        if flip:
            pts = [(2 * ax - x, y) for x, y in pts]
        D.flat(ctx, D.smooth(ctx, pts, k=0.45), main, 3, shade=3, light=2)
        for t in (0.45, 0.7):
            x0 = ax + (-6 if not flip else 6)
            D.stroke(ctx, D.poly(ctx, [(x0, length * t - 8), (x0 + (10 if not flip else -10), length * t + 6)], closed=False), dark, 2)
    return d


def missile(ctx):
    # nose to the left: it flies left once dropped
    D.flat(ctx, D.poly(ctx, [(44, 8), (60, 2), (60, 14)]), S.METAL_DARK, 2.5)
    D.flat(ctx, D.poly(ctx, [(44, 28), (60, 34), (60, 22)]), S.METAL_DARK, 2.5)
    D.flat(ctx, D.smooth(ctx, [(4, 18), (14, 9), (46, 9), (52, 18), (46, 27), (14, 27)], k=0.4), S.DANGER, 3, shade=3, light=2)
    D.plain(ctx, D.rect(ctx, 30, 9, 6, 18), S.NEON_YELLOW, 2)
    D.plain(ctx, D.ellipse(ctx, 14, 14, 4, 2), S.WHITE, alpha=0.8)


def frames():
    f = []
    for k in ("01", "02", "03"):
        f.append(Frame("bird" + k, 112, 92, body(k)))
    f.append(Frame("bird01_wing01", 64, 56, wing("01")))
    f.append(Frame("bird02_wing01", 64, 56, wing("02")))
    f.append(Frame("bird03_wing01", 64, 56, wing("03", anchor=0.7)))
    f.append(Frame("bird03_wing02", 64, 56, wing("03", anchor=0.2, length=46)))
    f.append(Frame("missile", 64, 36, missile))
    return f


def build(root):
    return build_sheet(root, SHEET, frames())
