"""Start-up pictures: the loading screen, the game's logo board (spun in by the first
intro), the dice faces, and the banner behind achievement and shoe messages."""

import math
import random

import style as S
import draw as D
import crew
import render


def logo(ctx, cx, cy, s=1.0):
    """The game's logo on a skateboard deck."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    ctx.rotate(-0.06)
    deck = D.rrect(ctx, -290, -80, 580, 160, 80)
    D.flat(ctx, deck, S.NEON_PINK, 6, shade=10, light=6)
    D.stroke(ctx, D.rrect(ctx, -270, -62, 540, 124, 62), S.WHITE, 3, alpha=0.7)
    for x in (-200, 200):
        D.plain(ctx, D.rect(ctx, x - 30, 78, 60, 12), S.METAL_DARK, 4)
        for dx in (-26, 26):
            D.flat(ctx, D.circle(ctx, x + dx, 98, 16), S.NEON_YELLOW, 4, shade=3, light=2)
    D.outlined_text(ctx, "KREWZ", 0, -12, 118, fill=S.WHITE, lw=8, gradient=(S.WHITE, S.NEON_YELLOW), skew=-0.15)
    D.outlined_text(ctx, "RUN THE CITY", 0, 52, 34, fill=S.NEON_CYAN, lw=4, shadow=False)
    ctx.restore()


def board(ctx):
    logo(ctx, 320, 130, 1.0)


def dusk_city(ctx, W, H, seed=1):
    ctx.set_source(S.vertical_gradient(0, H, [(0, S.SKY_TOP), (0.5, S.SKY_MID), (0.85, S.SKY_LOW), (1, "#FFB37A")]))
    ctx.paint()
    rng = random.Random(seed)
    for _ in range(60):
        D.plain(ctx, D.circle(ctx, rng.uniform(0, W), rng.uniform(0, H * 0.4), rng.uniform(1, 2.5)), S.WHITE, alpha=rng.uniform(0.3, 0.9))
    D.glow(ctx, W * 0.72, H * 0.62, 260, S.NEON_YELLOW, 0.5)
    D.flat(ctx, D.circle(ctx, W * 0.72, H * 0.62, 110), S.GOLD, 5, shade=10, light=6)
    for layer, (col, base, hmin, hmax) in enumerate(((S.BUILDING_MID, H * 0.78, 120, 330), (S.BUILDING_DARK, H * 0.9, 80, 240))):
        x = -20
        while x < W:
            w = rng.uniform(60, 140)
            h = rng.uniform(hmin, hmax)
            D.flat(ctx, D.rect(ctx, x, base - h, w, H), col, 4, shade=0, light=3)
            for wy in range(int(base - h + 16), int(base), 22):
                for wx in range(int(x + 10), int(x + w - 10), 18):
                    if rng.random() < 0.3:
                        D.plain(ctx, D.rect(ctx, wx, wy, 8, 10), S.WINDOW_LIGHT, alpha=0.9)
            x += w + rng.uniform(-8, 10)
    D.plain(ctx, D.rect(ctx, 0, H * 0.9, W, H * 0.1), S.STREET)
    D.plain(ctx, D.rect(ctx, 0, H * 0.9, W, 6), S.NEON_PINK)


def veiled_dusk(ctx, W, H, seed, veil, rays, glow):
    """A full-screen menu backdrop: the dusk city under a sky-coloured veil, lit by rays and a glow.
    rays: (cx, cy, inner, outer, count, colour, alpha); glow: (cx, cy, radius, colour, alpha)."""
    dusk_city(ctx, W, H, seed=seed)
    ctx.set_source_rgba(*S.rgba(S.SKY_TOP, veil))
    ctx.paint()
    rx, ry, r0, r1, n, rcol, ralpha = rays
    D.rays(ctx, rx, ry, r0, r1, n, rcol, alpha=ralpha)
    D.glow(ctx, *glow)


def loader(ctx):
    W, H = 1366, 768
    dusk_city(ctx, W, H)
    logo(ctx, W / 2, 250, 1.15)
    # the crew's star riding his deck, as the rig draws him
    crew.rig_person(ctx, "skater07", W / 2 - 40, 712, 300, pose={})
    D.outlined_text(ctx, "LOADING...", W / 2, 346 + 380, 30, fill=S.WHITE, lw=3)


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
        5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die(n):
    def d(ctx):
        s = 300
        D.flat(ctx, D.rrect(ctx, 14, 14, s - 28, s - 28, 54), S.WHITE, 8, shade=16, light=8)
        D.stroke(ctx, D.rrect(ctx, 30, 30, s - 60, s - 60, 40), S.NEON_PINK, 4, alpha=0.5)
        for px, py in PIPS[n]:
            D.flat(ctx, D.circle(ctx, s / 2 + px * 72, s / 2 + py * 72, 26), S.DANGER if n == 1 else S.OUTLINE, 4, shade=4, light=0)
    return d


def banner(ctx):
    # anchored at its bottom edge at the screen's bottom; badge on the left, two lines right
    w, h = 560, 150
    shape = D.poly(ctx, [(30, 20), (w - 10, 8), (w - 30, h), (10, h)])
    D.flat(ctx, shape, S.BUILDING_DARK, 4, shade=6, light=4)
    D.plain(ctx, D.poly(ctx, [(30, 20), (w - 10, 8), (w - 12, 22), (28, 34)]), S.NEON_PINK)
    D.stroke(ctx, shape, S.OUTLINE, 4)
    D.flat(ctx, D.circle(ctx, 90, 84, 58), S.BUILDING_MID, 4, shade=4, light=3)
    D.stroke(ctx, D.circle(ctx, 90, 84, 50), S.NEON_CYAN, 3)


def build(root):
    W = render.write_picture
    W(root, "images/title/loader.png", 1366, 768, loader)
    W(root, "images/title/board.png", 640, 270, board)
    for n in range(1, 7):
        W(root, "images/title/die%d.png" % n, 300, 300, die(n))
    W(root, "images/achievements/bg.png", 560, 150, banner)
