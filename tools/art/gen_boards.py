"""Skateboard decks "images/purchase/boardNN.png": the drone rider holds the equipped one
in super mode. One design per board of the catalogue, nose to the right."""

import math

import style as S
import draw as D
import render

W, H = 640, 200

BOARDS = {
    "board01": ("flames", S.NEON_PINK, "#FF7A2E"),
    "board02": ("waves", S.NEON_CYAN, S.WHITE),
    "board03": ("bolt", S.NEON_YELLOW, S.BUILDING_DARK),
    "board04": ("checker", S.WHITE, S.OUTLINE),
    "board05": ("bones", S.BUILDING_DARK, S.WHITE),
    "board06": ("logo", S.DANGER, S.NEON_YELLOW),
    "board07": ("stars", S.GOLD, S.WHITE),
    "board08": ("cash", S.CASH, S.CASH_DARK),
    "board09": ("ice", S.DIAMOND, S.WHITE),
    "board10": ("stripes", "#FF8A2E", S.OUTLINE),
}


def deck_path(ctx):
    return D.rrect(ctx, 20, 40, W - 40, 100, 50)


def art(ctx, kind, c1, c2):
    if kind == "flames":
        for k in range(5):
            x = 90 + k * 70
            D.plain(ctx, D.smooth(ctx, [(x - 30, 140), (x, 60 + (k % 2) * 14), (x + 26, 100), (x + 46, 140)], k=0.6), c2, 2.5)
    elif kind == "waves":
        for y in (70, 100, 125):
            def wave(y=y):
                ctx.move_to(20, y)
                for i in range(13):
                    ctx.curve_to(40 + i * 48, y - 16, 56 + i * 48, y + 16, 68 + i * 48, y)
            D.stroke(ctx, wave, c2, 6)
    elif kind == "bolt":
        D.plain(ctx, D.poly(ctx, [(200, 48), (360, 82), (330, 92), (460, 132), (290, 104), (320, 94)]), c2, 3)
    elif kind == "checker":
        for i in range(0, 30):
            for j in range(0, 5):
                if (i + j) % 2 == 0:
                    D.plain(ctx, D.rect(ctx, 20 + i * 20, 40 + j * 20, 20, 20), c2)
    elif kind == "bones":
        for x in (180, 320, 460):
            D.plain(ctx, D.rrect(ctx, x - 40, 84, 80, 12, 6), c2, 2)
            for dx in (-40, 40):
                for dy in (-6, 6):
                    D.plain(ctx, D.circle(ctx, x + dx, 90 + dy, 8), c2, 2)
        D.plain(ctx, D.circle(ctx, 320, 90, 26), c2, 2.5)
    elif kind == "logo":
        D.outlined_text(ctx, "KREWZ", W / 2, 90, 64, fill=c2, lw=4, skew=-0.15)
    elif kind == "stars":
        for i, x in enumerate(range(90, 560, 70)):
            D.flat(ctx, D.star(ctx, x, 90 + (14 if i % 2 else -14), 20, 9), c2, 2.5, shade=1.5, light=1)
    elif kind == "cash":
        for x in range(80, 580, 90):
            D.outlined_text(ctx, "$", x, 90, 64, fill=c2, outline=S.lighter(c1, 0.4), lw=2, shadow=False)
    elif kind == "ice":
        for x in range(70, 600, 60):
            D.plain(ctx, D.poly(ctx, [(x, 40), (x + 18, 40), (x + 9, 40 + 40 + (x % 3) * 10)]), c2, 2)
    elif kind == "stripes":
        for x in range(40, 620, 50):
            D.plain(ctx, D.poly(ctx, [(x, 40), (x + 18, 40), (x + 34, 90), (x + 14, 140), (x, 140), (x + 16, 90)]), c2)


def board(name):
    kind, c1, c2 = BOARDS[name]

    def d(ctx):
        # trucks and wheels below the deck
        for x in (140, W - 140):
            D.flat(ctx, D.rrect(ctx, x - 50, 136, 100, 16, 6), S.METAL, 3, shade=2, light=1.5)
            for dx in (-40, 40):
                D.flat(ctx, D.circle(ctx, x + dx, 164, 22), S.NEON_YELLOW if c1 != S.NEON_YELLOW else S.WHITE, 3.5, shade=3, light=2)
        p = deck_path(ctx)
        D.flat(ctx, p, c1, 0, shade=8, light=0)
        ctx.save()
        p()
        ctx.clip()
        art(ctx, kind, c1, c2)
        D.plain(ctx, D.rect(ctx, 20, 40, W - 40, 14), S.WHITE, alpha=0.3)
        ctx.restore()
        D.stroke(ctx, p, S.OUTLINE, 4)
        for x in (140, W - 140):
            for dx in (-22, 22):
                D.plain(ctx, D.circle(ctx, x + dx, 118, 4), S.METAL_DARK)
    return d


def build(root):
    for name in BOARDS:
        render.write_picture(root, "images/purchase/%s.png" % name, W, H, board(name))
