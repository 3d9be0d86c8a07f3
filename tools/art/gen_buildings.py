"""Building sheet (half size, drawn at 1.4 and 2 by the scene): fences, houses, the
front-piece strip fq01..fq06, the school and the theatre, plus the start house.

The bottom BASE px of every piece stand behind the sidewalk; tiles abut edge to edge,
so every piece fills its whole width at the ground line."""

import random

import style as S
import draw as D
import render
from sheets import Frame, build_sheet

SHEET = "images/game/scene/sheets/buildings01-h.png"
BASE = 36                # hidden behind the sidewalk in the front row
LW = 3

WALLS = ["#B45A6E", "#7A5AA8", "#5E78B8", "#C07A4E", "#8E4F8C", "#4F8C8A", "#A8618C", "#6B5591"]


def window(ctx, x, y, w, h, lit, frame=S.OUTLINE, sill=True):
    D.flat(ctx, D.rect(ctx, x, y, w, h), S.WINDOW_LIGHT if lit else S.WINDOW_DARK, LW * 0.8,
           shade=w * 0.12 if lit else 0, light=0)
    if lit:
        D.plain(ctx, D.poly(ctx, [(x + w * 0.15, y + h), (x + w * 0.55, y), (x + w * 0.75, y), (x + w * 0.35, y + h)]), S.WHITE, alpha=0.35)
    D.stroke(ctx, D.poly(ctx, [(x + w / 2, y), (x + w / 2, y + h)], closed=False), S.OUTLINE, LW * 0.6)
    if sill:
        D.plain(ctx, D.rect(ctx, x - 3, y + h, w + 6, 5), S.CONCRETE_LIGHT, LW * 0.6)


def windows_grid(ctx, rng, x0, y0, cols, rows, w, h, gx, gy, p_lit=0.55):
    for r in range(rows):
        for c in range(cols):
            window(ctx, x0 + c * (w + gx), y0 + r * (h + gy), w, h, rng.random() < p_lit)


def door(ctx, x, y, w, h, colour):
    D.flat(ctx, D.rect(ctx, x, y, w, h), colour, LW, shade=3, light=2)
    D.plain(ctx, D.rect(ctx, x + w * 0.2, y + h * 0.12, w * 0.6, h * 0.3), S.WINDOW_LIGHT, LW * 0.6)
    D.plain(ctx, D.circle(ctx, x + w * 0.8, y + h * 0.6, 2.5), S.GOLD)


def neon_sign(ctx, text, x, y, size, colour, box=True):
    if box:
        ext = D.text_path(ctx, text, x, y, size)[1]
        D.flat(ctx, D.rrect(ctx, x - ext.width / 2 - 8, y - size * 0.55, ext.width + 16, size * 1.1, 5), S.OUTLINE, LW * 0.7, shade=0, light=0)
    D.glow(ctx, x, y, size * 1.6, colour, 0.35)
    D.outlined_text(ctx, text, x, y, size, fill=colour, lw=1.6, shadow=False, outline=S.OUTLINE)


def awning(ctx, x, y, w, h, c1, c2):
    n = max(3, int(w // 18))
    sw = w / n
    for i in range(n):
        D.plain(ctx, D.poly(ctx, [(x + i * sw, y), (x + (i + 1) * sw, y), (x + (i + 1) * sw + 4, y + h), (x + i * sw + 4, y + h)]), c1 if i % 2 == 0 else c2)
    D.stroke(ctx, D.poly(ctx, [(x, y), (x + w, y), (x + w + 4, y + h), (x + 4, y + h)]), S.OUTLINE, LW)
    for i in range(n):
        D.plain(ctx, lambda i=i: ctx.arc(x + 4 + (i + 0.5) * sw, y + h, sw / 2, 0, 3.1416), c1 if i % 2 == 0 else c2, LW * 0.6)


def dusk(colour):
    """Walls lean towards the dusk purple so the street's obstacles stand out against them."""
    return S.mix(colour, S.BUILDING_MID, 0.35)


def wall(ctx, x, y, w, h, colour):
    colour = dusk(colour)
    D.flat(ctx, D.rect(ctx, x, y, w, h), colour, LW, shade=5, light=3)


def bricks(ctx, x, y, w, h, colour, rng):
    colour = dusk(colour)
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    for r in range(int(h // 10) + 1):
        for c in range(int(w // 24) + 2):
            if rng.random() < 0.18:
                bx = x + c * 24 - (12 if r % 2 else 0)
                D.plain(ctx, D.rect(ctx, bx + 2, y + r * 10 + 2, 18, 6), S.darker(colour, 0.15))
    ctx.restore()


def cornice(ctx, x, y, w, colour):
    D.flat(ctx, D.rect(ctx, x - 6, y, w + 12, 12), S.lighter(colour, 0.25), LW, shade=2, light=1.5)
    D.flat(ctx, D.rect(ctx, x - 2, y + 12, w + 4, 6), S.darker(colour, 0.1), LW * 0.8, shade=0, light=0)


# --- fences --------------------------------------------------------------------------
def fence01(ctx, W=170, H=80):
    D.flat(ctx, D.rect(ctx, 0, 30, W, 10), S.WHITE, LW, shade=2, light=0)
    for x in range(4, W, 20):
        D.flat(ctx, D.poly(ctx, [(x, H), (x, 14), (x + 6, 6), (x + 12, 14), (x + 12, H)]), S.WHITE, LW, shade=2.5, light=1)
    D.flat(ctx, D.rect(ctx, 0, 52, W, 10), S.CONCRETE_LIGHT, LW, shade=2, light=0)


def fence02(ctx, W=180, H=70):
    wall(ctx, 0, 22, W, H - 22, "#A8536A")
    bricks(ctx, 0, 22, W, H - 22, "#A8536A", random.Random("f2"))
    for x in (0, W - 26):
        D.flat(ctx, D.rect(ctx, x, 6, 26, H - 6), "#8C4258", LW, shade=3, light=2)
        D.flat(ctx, D.rect(ctx, x - 3, 0, 32, 10), S.CONCRETE_LIGHT, LW, shade=2, light=1)
    D.flat(ctx, D.rect(ctx, 26, 18, W - 52, 8), S.CONCRETE_LIGHT, LW, shade=2, light=1)


def fence03(ctx, W=160, H=90):
    for x in (2, W - 10):
        D.flat(ctx, D.rect(ctx, x, 6, 8, H - 6), S.METAL, LW, shade=2, light=1)
    ctx.save()
    ctx.rectangle(10, 10, W - 20, H - 10)
    ctx.clip()
    S.set_colour(ctx, S.METAL, 0.9)
    ctx.set_line_width(1.6)
    for k in range(-12, 24):
        ctx.move_to(10 + k * 12, 10)
        ctx.line_to(10 + k * 12 + 80, H)
        ctx.move_to(10 + k * 12 + 80, 10)
        ctx.line_to(10 + k * 12, H)
    ctx.stroke()
    ctx.restore()
    D.flat(ctx, D.rect(ctx, 0, 6, W, 6), S.METAL, LW, shade=1, light=0)
    D.flat(ctx, D.rrect(ctx, 56, 30, 48, 26, 4), S.NEON_YELLOW, LW * 0.8, shade=2, light=1)
    D.outlined_text(ctx, "NO SK8", 80, 43, 12, fill=S.OUTLINE, outline=S.NEON_YELLOW, lw=0.5, shadow=False)


def fence04(ctx, W=170, H=80):
    D.flat(ctx, D.rect(ctx, 0, 48, W, H - 48), S.CONCRETE, LW, shade=3, light=2)
    blobs = [(x, 34 + (x * 7) % 9, 24 + (x * 3) % 6) for x in range(10, W, 26)]
    for x, y, r in blobs:
        D.plain(ctx, D.circle(ctx, x, y, r + 2.5), S.OUTLINE)
    for x, y, r in blobs:
        D.plain(ctx, D.circle(ctx, x, y, r), S.CASH_DARK)
    for x, y, r in blobs:
        D.plain(ctx, D.circle(ctx, x - r * 0.25, y - r * 0.3, r * 0.6), S.CASH)
    D.plain(ctx, D.rect(ctx, 0, 50, W, 6), S.OUTLINE, alpha=0.3)


def fence05(ctx, W=180, H=130):
    # iron railing with a street lamp; stands a little higher than the rest
    for x in range(6, W, 16):
        D.flat(ctx, D.poly(ctx, [(x, H), (x, 40), (x + 3, 32), (x + 6, 40), (x + 6, H)]), "#3B3358", LW * 0.7, shade=1, light=0)
    for y in (46, H - 20):
        D.flat(ctx, D.rect(ctx, 0, y, W, 7), "#3B3358", LW * 0.8, shade=1, light=0)
    D.flat(ctx, D.rect(ctx, 84, 14, 10, H - 14), S.METAL_DARK, LW, shade=2, light=1)
    D.glow(ctx, 89, 14, 34, S.WINDOW_LIGHT, 0.6)
    D.flat(ctx, D.poly(ctx, [(74, 18), (104, 18), (98, 4), (80, 4)]), S.METAL_DARK, LW, shade=1, light=1)
    D.plain(ctx, D.ellipse(ctx, 89, 20, 10, 5), S.WINDOW_LIGHT)


# --- houses --------------------------------------------------------------------------
def house_frame(name, W, H, colour, floors, style_, seed):
    def d(ctx):
        rng = random.Random(seed)
        top = 26 if style_ in ("gable",) else 14
        if style_ == "gable":
            D.flat(ctx, D.poly(ctx, [(0, 60), (W / 2, 4), (W, 60)]), S.DANGER if seed % 2 else "#5A3E78", LW, shade=4, light=3)
            wall(ctx, 8, 56, W - 16, H - 56, colour)
            D.plain(ctx, D.circle(ctx, W / 2, 38, 10), S.WINDOW_LIGHT, LW)
            y0 = 72
        elif style_ == "tower":
            D.flat(ctx, D.rect(ctx, W * 0.55, 4, 44, 40), "#8C5A3C", LW, shade=3, light=2)   # water tower
            D.flat(ctx, D.poly(ctx, [(W * 0.55 - 4, 8), (W * 0.55 + 22, -0.0 + 0), (W * 0.55 + 48, 8)]), "#6E4630", LW)
            for x in (W * 0.55 + 6, W * 0.55 + 36):
                D.stroke(ctx, D.poly(ctx, [(x, 44), (x, 56)], closed=False), S.OUTLINE, LW)
            wall(ctx, 0, 54, W, H - 54, colour)
            cornice(ctx, 0, 52, W, colour)
            y0 = 80
        else:
            wall(ctx, 0, top + 10, W, H - top - 10, colour)
            cornice(ctx, 0, top, W, colour)
            y0 = top + 36
        bricks(ctx, 0, y0 - 10, W, H - y0, colour, rng)
        ground = H - BASE - 70
        fh = (ground - y0) / max(1, floors)
        cols = max(2, int((W - 30) // 52))
        ww = 30
        gap = (W - 30 - cols * ww) / max(1, cols - 1)
        for f in range(floors):
            for c in range(cols):
                window(ctx, 15 + c * (ww + gap), y0 + f * fh + 4, ww, fh - 20, rng.random() < 0.6)
        # ground floor: a shop or a stoop
        if style_ == "shop":
            D.flat(ctx, D.rect(ctx, 8, ground, W - 16, 70), S.darker(colour, 0.15), LW)
            D.flat(ctx, D.rect(ctx, 16, ground + 22, W * 0.55, 44), S.WINDOW_LIGHT, LW, shade=3, light=0)
            door(ctx, W * 0.7, ground + 18, 30, 52, S.BUILDING_DARK)
            awning(ctx, 4, ground - 2, W - 8, 20, S.DANGER, S.WHITE)
            neon_sign(ctx, ["24/7", "VINYL", "PIZZA", "KICKS", "LAUNDRY"][seed % 5], W / 2, ground - 22, 16, [S.NEON_PINK, S.NEON_CYAN, S.NEON_YELLOW][seed % 3])
        else:
            door(ctx, W / 2 - 17, ground + 12, 34, 58, "#3A2F5B" if seed % 2 else S.DANGER)
            D.flat(ctx, D.rect(ctx, W / 2 - 30, ground + 64, 60, 8), S.CONCRETE_LIGHT, LW, shade=1, light=0)
            window(ctx, 18, ground + 14, 34, 40, rng.random() < 0.7)
            window(ctx, W - 52, ground + 14, 34, 40, rng.random() < 0.7)
            D.plain(ctx, D.rect(ctx, W / 2 - 24, ground + 4, 48, 6), S.CONCRETE_LIGHT, LW * 0.7)
        if style_ == "escape":
            for f in range(1, floors):
                y = y0 + f * fh - 8
                D.stroke(ctx, D.rect(ctx, W * 0.2, y - 12, W * 0.6, 12), S.OUTLINE, LW * 0.8)
                for x in range(int(W * 0.2), int(W * 0.8), 8):
                    D.stroke(ctx, D.poly(ctx, [(x, y - 12), (x, y)], closed=False), S.OUTLINE, 1.2)
        if style_ == "bay":
            D.flat(ctx, D.poly(ctx, [(W * 0.3, y0 - 4), (W * 0.7, y0 - 4), (W * 0.75, y0 + 4), (W * 0.75, ground - 6), (W * 0.25, ground - 6), (W * 0.25, y0 + 4)]), S.lighter(colour, 0.15), LW)
            for f in range(floors):
                window(ctx, W * 0.33, y0 + f * fh + 8, W * 0.34, fh - 26, True)
        # the hidden foundation
        D.flat(ctx, D.rect(ctx, 0, H - BASE, W, BASE), S.CONCRETE, LW, shade=2, light=0)
        if rng.random() < 0.5:
            ax = rng.uniform(20, W - 60)
            D.plain(ctx, D.rect(ctx, ax, H - BASE - 120, 26, 18), S.METAL_DARK, LW * 0.8)   # AC unit
    return d


def fq_frame(i, W, H=230):
    """Strip mall: fq01 left end, fq02..fq05 shop modules, fq06 right end."""
    signs = {2: ("PIZZA", S.NEON_YELLOW, S.DANGER), 3: ("KICKS", S.NEON_CYAN, S.NEON_PINK),
             4: ("SK8 SHOP", S.NEON_PINK, S.NEON_CYAN), 5: ("BEATS", S.NEON_YELLOW, S.BUILDING_LIGHT)}
    colour = "#6B5591"

    def d(ctx):
        top = 40
        D.flat(ctx, D.rect(ctx, 0, top, W, H - top), colour, LW, shade=0 if 1 < i < 6 else 5, light=0 if 1 < i < 6 else 3)
        D.flat(ctx, D.rect(ctx, 0, top - 10, W, 16), S.lighter(colour, 0.3), LW, shade=2, light=1.5)
        if i in (1, 6):
            D.flat(ctx, D.rect(ctx, 14 if i == 1 else W - 60, top + 16, 46, H - top - BASE - 16), S.darker(colour, 0.15), LW)
            for y in range(top + 30, H - BASE - 20, 34):
                window(ctx, 24 if i == 1 else W - 50, y, 26, 20, (y // 34) % 2 == 0, sill=False)
            D.flat(ctx, D.rect(ctx, (0 if i == 1 else W - 14), top - 24, 14, H - top + 24), S.BUILDING_DARK, LW)
        else:
            word, c1, c2 = signs[i]
            neon_sign(ctx, word, W / 2, top + 34, 24, c1)
            awning(ctx, 6, top + 62, W - 12, 22, c2, S.WHITE)
            D.flat(ctx, D.rect(ctx, 12, top + 94, W - 24, H - BASE - top - 94), S.WINDOW_LIGHT, LW, shade=4, light=0)
            D.stroke(ctx, D.poly(ctx, [(W / 2, top + 94), (W / 2, H - BASE)], closed=False), S.OUTLINE, LW)
            D.plain(ctx, D.poly(ctx, [(24, H - BASE), (50, top + 94), (64, top + 94), (38, H - BASE)]), S.WHITE, alpha=0.3)
            # the seam between modules
            D.plain(ctx, D.rect(ctx, 0, top + 6, 5, H - top), S.BUILDING_DARK)
        D.flat(ctx, D.rect(ctx, 0, H - BASE, W, BASE), S.CONCRETE, LW, shade=2, light=0)
    return d


def civic(kind, half, W, H):
    """The school and the theatre, each in two halves that meet in the middle."""
    def d(ctx):
        rng = random.Random(kind + str(half))
        colour = "#B4544E" if kind == "school" else "#5A3E8C"
        left = half == 1
        top = 60 if kind == "school" else 40
        wall(ctx, 0, top, W, H - top, colour)
        if kind == "school":
            bricks(ctx, 0, top, W, H - top, colour, rng)
            cornice(ctx, 0, top - 8, W, colour)
            # clock tower across the seam
            tx = W - 50 if left else -50
            D.flat(ctx, D.rect(ctx, tx, 4, 100, top), S.darker(colour, 0.05), LW)
            D.flat(ctx, D.poly(ctx, [(tx - 8, 12), (tx + 50, -20), (tx + 108, 12)]), S.CASH_DARK, LW)
            D.flat(ctx, D.circle(ctx, tx + 50, 36, 20), S.WHITE, LW, shade=2, light=0)
            D.stroke(ctx, D.poly(ctx, [(tx + 50, 36), (tx + 50, 22), (tx + 50, 36), (tx + 60, 40)], closed=False), S.OUTLINE, LW)
            windows_grid(ctx, rng, 18 if left else 40, top + 26, 4, 2, 36, 44, 18, 24, 0.7)
            neon_sign(ctx, "HIGH" if left else "SCHOOL", W - 90 if left else 96, top + 14, 16, S.NEON_YELLOW, box=False)
            if not left:
                D.flat(ctx, D.rect(ctx, 0, H - BASE - 80, 70, 80), S.BUILDING_DARK, LW)
                door(ctx, 6, H - BASE - 72, 28, 72, S.NEON_CYAN)
                door(ctx, 36, H - BASE - 72, 28, 72, S.NEON_CYAN)
        else:
            D.flat(ctx, D.rect(ctx, 0, top - 14, W, 18), S.GOLD, LW, shade=2, light=1.5)
            for x in range(10, W, 40):
                D.flat(ctx, D.rect(ctx, x, top + 10, 14, H - top - BASE - 10), S.lighter(colour, 0.25), LW, shade=2, light=1)
            # marquee spanning both halves, lights along its edge
            my = top + 80
            mx0, mx1 = (60, W) if left else (0, W - 60)
            D.flat(ctx, D.rect(ctx, mx0, my, mx1 - mx0, 64), S.BUILDING_DARK, LW)
            D.flat(ctx, D.rect(ctx, mx0 + 8, my + 10, mx1 - mx0 - 16, 44), S.WHITE, LW * 0.7, shade=2, light=0)
            D.outlined_text(ctx, "TONIGHT" if left else "ZEV LIVE", (mx0 + mx1) / 2, my + 32, 28, fill=S.DANGER, lw=1.5, shadow=False, outline=S.OUTLINE)
            for x in range(int(mx0) + 6, int(mx1), 14):
                D.plain(ctx, D.circle(ctx, x, my + 2, 3), S.NEON_YELLOW)
                D.plain(ctx, D.circle(ctx, x, my + 62, 3), S.NEON_YELLOW)
            if left:
                D.flat(ctx, D.rect(ctx, 24, top - 30, 36, my - top + 40), S.NEON_PINK, LW)
                for k, ch in enumerate("STAR"):
                    D.outlined_text(ctx, ch, 42, top - 10 + k * 28, 22, fill=S.WHITE, lw=1.5, shadow=False)
            y = my + 80
            D.flat(ctx, D.rect(ctx, 0, y, W, H - BASE - y), S.darker(colour, 0.2), LW, shade=0, light=0)
            for x in range(16, W - 30, 70):
                door(ctx, x, y + 10, 40, H - BASE - y - 10, S.GOLD_DARK)
        D.flat(ctx, D.rect(ctx, 0, H - BASE, W, BASE), S.CONCRETE, LW, shade=2, light=0)
    return d


HOUSES = {
    # name: (w, h, wall, floors, style, seed)
    "house00": (250, 250, "#4F8C8A", 2, "gable", 0),
    "house01": (250, 240, "#B45A6E", 2, "plain", 1),
    "house02": (240, 270, "#5E78B8", 3, "escape", 2),
    "house03": (230, 220, "#C07A4E", 1, "shop", 3),
    "house04": (260, 250, "#8E4F8C", 2, "bay", 4),
    "house06": (240, 290, "#A8618C", 3, "tower", 6),
    "house07": (230, 220, "#7A5AA8", 1, "shop", 7),
    "house08": (230, 230, "#4F8C8A", 2, "plain", 8),
    "house09": (260, 250, "#6B5591", 1, "shop", 9),
}


def frames():
    f = [Frame("fence01", 170, 80, fence01), Frame("fence02", 180, 70, fence02), Frame("fence03", 160, 90, fence03),
         Frame("fence04", 170, 80, fence04), Frame("fence05", 180, 130, fence05)]
    for n, (w, h, c, fl, st, seed) in HOUSES.items():
        f.append(Frame(n, w, h, house_frame(n, w, h, c, fl, st, seed)))
    for i in range(1, 7):
        w = 110 if i in (1, 6) else 150
        f.append(Frame("fq%02d" % i, w, 230, fq_frame(i, w)))
    for half in (1, 2):
        f.append(Frame("school%02d" % half, 270, 260, civic("school", half, 270, 260)))
        f.append(Frame("theater%02d" % half, 270, 290, civic("theater", half, 270, 290)))
    return f


def start_house(ctx):
    """The rider's home, where every run begins: drawn at full size, scale 1."""
    ctx.save()
    ctx.scale(460 / 250.0, 430 / 240.0)
    house_frame("home", 250, 240, "#4F8C8A", 2, "gable", 11)(ctx)
    ctx.restore()
    D.flat(ctx, D.rrect(ctx, 36, 262, 130, 52, 8), S.NEON_PINK, 4)
    D.outlined_text(ctx, "HOME", 101, 288, 36, fill=S.WHITE, lw=3.2)


def build(root):
    t = build_sheet(root, SHEET, frames())
    render.write_picture(root, "images/game/scene/fg/house00.png", 460, 430, start_house)
    return t
