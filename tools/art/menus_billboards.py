"""The 22 billboard posters of the loading card between runs: 00 is the sweepstakes
poster, 01-21 take turns. Each is a street billboard in its frame with one ad of the
city: a crew member, a deck, a shoe, the cash or the gems, a slogan."""

import math
import random

import style as S
import draw as D
import items
import crew
import render

W, H = 1000, 560
FRAME = 26

# (headline, line under it, motif, skater, background top, background bottom)
ADS = [
    ("WIN BIG!", "ENTER THE KREWZ SWEEPSTAKES", "gems", "skater07", S.NEON_PINK, S.SKY_TOP),
    ("RIDE THE CITY", "ONE PUSH AND THE STREET IS YOURS", "crew", "skater07", S.SKY_LOW, S.SKY_MID),
    ("KREWZ KICKS", "HIGH-TOPS THAT GRIP ANY RAIL", "shoe", "skater01", S.NEON_CYAN, S.BUILDING_MID),
    ("GRIND HARDER", "RAILS DON'T GRIND THEMSELVES", "crew", "skater02", S.DANGER, S.BUILDING_DARK),
    ("DECK OUT", "NEW BOARDS IN THE SHOP", "board", "skater03", S.NEON_YELLOW, S.SKY_LOW),
    ("MAKE IT RAIN", "ROLL THE DICE, DOUBLE THE CASH", "cash", "skater07", S.CASH, S.CASH_DARK),
    ("DIAMOND HANDS", "SAVE YOUR GEMS FOR A SECOND CHANCE", "gems", "skater05", S.DIAMOND, S.BUILDING_MID),
    ("STAY FLY", "WATCH OUT FOR THE BIRDS", "crew", "skater06", S.NEON_PINK, S.SKY_MID),
    ("PELKO'S PIZZA", "A SLICE FOR EVERY TRICK", "crew", "skater03", S.GOLD, S.DANGER),
    ("NIGHT SESSION", "THE CITY NEVER SLEEPS", "city", "skater04", S.SKY_MID, S.SKY_TOP),
    ("KEEP RIDIN'", "GET UP. GO AGAIN.", "crew", "skater01", S.SKY_LOW, S.NEON_PINK),
    ("DOLMER DRINKS", "COLD CANS, HOT STREETS", "can", "skater04", "#2F7BF2", S.BUILDING_DARK),
    ("GEAR UP", "SHIRTS, PANTS AND DECKS", "board", "skater02", S.NEON_CYAN, S.SKY_MID),
    ("SPIN TO WIN", "ONE FREE SPIN EVERY DAY", "wheel", "skater06", S.GOLD, S.SKY_TOP),
    ("ZK RADIO", "THE KREWZ ON REPEAT", "crew", "skater05", S.CASH, S.BUILDING_DARK),
    ("COMBO KINGS", "RAIL, TRICK, BIRD, REPEAT", "crew", "skater07", S.NEON_YELLOW, S.NEON_PINK),
    ("COLLECT 'EM ALL", "50 SHOES UNLOCK A RIDER", "shoe", "skater06", "#9B4DE0", S.SKY_TOP),
    ("ROCKET RIDER", "THREE ROLLS AND YOU FLY", "rocket", "skater07", S.SKY_LOW, S.SKY_TOP),
    ("ZAZO'S TACOS", "OPEN ALL NIGHT DOWNTOWN", "crew", "skater06", "#FF7A2E", S.DANGER),
    ("CASH ONLY", "MIND THE MUGGERS", "cash", "skater02", S.CASH_DARK, S.OUTLINE),
    ("OSTRO SHADES", "LOOK COOL, LAND CLEAN", "crew", "skater02", S.OUTLINE, "#9B4DE0"),
    ("SEE YOU DOWNTOWN", "THE KREWZ RIDE AT DUSK", "city", "skater07", S.NEON_PINK, S.SKY_TOP),
]


def frame(ctx):
    """The billboard's steel frame with bolts and a catwalk."""
    D.plain(ctx, D.rect(ctx, 0, 0, W, H), S.OUTLINE)
    outer = D.rect(ctx, 2, 2, W - 4, H - 4)
    D.flat(ctx, outer, S.METAL_DARK, 4, shade=6, light=3)
    D.stroke(ctx, D.rect(ctx, FRAME, FRAME, W - 2 * FRAME, H - 2 * FRAME), S.OUTLINE, 4)
    for x in range(40, W, 120):
        for y in (13, H - 13):
            D.flat(ctx, D.circle(ctx, x, y, 5), S.METAL, 2, shade=1, light=0)


def poster(ctx, n):
    head, sub, motif, sid, top, bottom = ADS[n]
    rng = random.Random(100 + n)
    x0, y0, w, h = FRAME, FRAME, W - 2 * FRAME, H - 2 * FRAME
    ctx.save()
    ctx.rectangle(x0, y0, w, h)
    ctx.clip()
    ctx.set_source(S.vertical_gradient(y0, y0 + h, [(0, top), (1, bottom)]))
    ctx.paint()
    D.rays(ctx, x0 + w * 0.72, y0 + h * 0.55, 40, 900, 18, S.WHITE, alpha=0.08, rot=n * 0.2)
    # the ad's subject on the right
    cx, cy = x0 + w * 0.74, y0 + h * 0.56
    if motif == "crew":
        D.glow(ctx, cx, cy - 30, 220, S.WHITE, 0.25)
        crew.rig_person(ctx, sid, cx, y0 + h + 60, 520)
    elif motif == "shoe":
        for k, colour in enumerate(("red", "gold", "blue")):
            items.shoe(ctx, cx - 170 + k * 60, cy - 110 + k * 70, 190, 140, colour, 4)
    elif motif == "board":
        for k, col in enumerate((S.NEON_PINK, S.NEON_CYAN, S.NEON_YELLOW)):
            ctx.save()
            ctx.translate(cx - 90 + k * 90, cy)
            ctx.rotate(0.25 - k * 0.25)
            D.flat(ctx, D.rrect(ctx, -36, -180, 72, 360, 36), col, 4, shade=6, light=3)
            D.stroke(ctx, D.rrect(ctx, -26, -166, 52, 332, 26), S.WHITE, 3, alpha=0.7)
            ctx.restore()
    elif motif == "cash":
        for k in range(9):
            items.cash_bill(ctx, cx - 150 + rng.uniform(-40, 160), cy - 150 + rng.uniform(-30, 230), 150, 80, 4,
                            tilt=rng.uniform(-0.6, 0.6))
    elif motif == "gems":
        items.gem(ctx, cx, cy - 10, 120, 5)
        for k in range(7):
            items.gem(ctx, cx + rng.uniform(-200, 200), cy + rng.uniform(-180, 180), rng.uniform(22, 40), 3)
    elif motif == "can":
        D.flat(ctx, D.rrect(ctx, cx - 70, cy - 150, 140, 300, 26), "#2F7BF2", 5, shade=10, light=5)
        D.plain(ctx, D.rect(ctx, cx - 70, cy - 40, 140, 70), S.WHITE)
        D.outlined_text(ctx, "DD", cx, cy - 5, 52, fill="#2F7BF2", lw=4, shadow=False)
        D.flat(ctx, D.ellipse(ctx, cx, cy - 150, 60, 12), S.METAL, 4, shade=2, light=1)
    elif motif == "wheel":
        r = 190
        D.prize_wheel(ctx, cx, cy, r, 16, 6)
        D.flat(ctx, D.circle(ctx, cx, cy, 36), S.GOLD, 5)
    elif motif == "rocket":
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-0.5)
        D.flat(ctx, D.poly(ctx, [(-50, 140), (50, 140), (50, -80), (0, -170), (-50, -80)]), S.WHITE, 5, shade=8, light=4)
        D.flat(ctx, D.circle(ctx, 0, -40, 26), S.DIAMOND, 4)
        for sx in (-1, 1):
            D.flat(ctx, D.poly(ctx, [(sx * 50, 60), (sx * 100, 150), (sx * 50, 140)]), S.DANGER, 4)
        D.flat(ctx, D.poly(ctx, [(-36, 150), (36, 150), (0, 260)]), S.NEON_YELLOW, 4, shade=4, light=2)
        ctx.restore()
    elif motif == "city":
        for k in range(9):
            bw, bh = rng.uniform(50, 110), rng.uniform(120, 360)
            bx = x0 + w * 0.42 + k * 62
            D.flat(ctx, D.rect(ctx, bx, y0 + h - bh, bw, bh), S.BUILDINGS[k % 3], 4, shade=0, light=3)
            for wy in range(int(y0 + h - bh + 16), int(y0 + h), 24):
                for wx in range(int(bx + 10), int(bx + bw - 10), 20):
                    if rng.random() < 0.4:
                        D.plain(ctx, D.rect(ctx, wx, wy, 8, 10), S.WINDOW_LIGHT, alpha=0.9)
        D.flat(ctx, D.circle(ctx, x0 + w * 0.86, y0 + h * 0.22, 50), S.WHITE, 4)
    # slogan on the left
    tx = x0 + 50
    D.plain(ctx, D.poly(ctx, [(x0, y0 + h * 0.62), (x0 + w * 0.58, y0 + h * 0.58), (x0 + w * 0.56, y0 + h * 0.74), (x0, y0 + h * 0.78)]),
            S.OUTLINE, alpha=0.55)
    size = 92 if len(head) <= 12 else 70
    D.outlined_text(ctx, head, tx, y0 + h * 0.36, size, fill=S.WHITE, lw=7, align=0.0, skew=-0.12,
                    gradient=(S.WHITE, S.NEON_YELLOW))
    D.outlined_text(ctx, sub, tx, y0 + h * 0.68, 28, fill=S.NEON_CYAN, lw=3, align=0.0, shadow=False)
    D.outlined_text(ctx, "KREWZ", x0 + 70, y0 + 38, 30, fill=S.NEON_PINK, lw=3, shadow=False)
    ctx.restore()
    D.stroke(ctx, D.rect(ctx, x0, y0, w, h), S.OUTLINE, 4)


def picture(n):
    def d(ctx):
        frame(ctx)
        poster(ctx, n)
    return d


def build(root):
    for n in range(len(ADS)):
        render.write_picture(root, "images/billboards/billboard%02d.png" % n, W, H, picture(n))
