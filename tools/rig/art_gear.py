"""Gear art: pants parts, shirts and boards, one look per catalogue number."""

import math
import random
import zlib

import cairo

import draw as D
from draw import style as S

# --- canvases (data units): w, h, joint x, joint y, bone axis in the picture ----------
CANVAS = {
    "pelvis": (250, 170, 125, 75, "up"),
    "thigh": (150, 380, 75, 72, "down"),
    "knee": (140, 140, 70, 70, "down"),
    "leg": (150, 330, 75, 64, "down"),
    "torso": (320, 330, 160, 312, "up"),
    "board_side": (610, 126, 305, 30, "right"),
    "board_bottom": (610, 180, 305, 90, "right"),
}

def seed_of(*args):
    return zlib.crc32(repr(args).encode())


# --- pants ------------------------------------------------------------------------------
PANTS_LOOK = {
    1: dict(c="#3F6FB5", cut="regular", stitch="#F2C14E", cuff="roll"),
    2: dict(c="#2A2436", cut="skinny", rip=True, stitch="#5A5070"),
    3: dict(c="#C9A86A", cut="shorts", pocket=True, sock=("#FF3EA5", "#27E1F2")),
    4: dict(c="#8D8AA0", cut="baggy", cuff="elastic", string=True),
    5: dict(c="#D63447", cut="regular", stripes="#FFF8EC"),
    6: dict(c="#5E7A3A", cut="baggy", camo=("#3D5228", "#8E9E5A", "#2A3A1C"), pocket=True),
    7: dict(c="#2E3A78", cut="baggy", stitch="#6F7FC9", cuff="roll"),
    8: dict(c="#F4F0E6", cut="regular", checker="#1B1430"),
    9: dict(c="#7B3FA0", cut="slim", crease=True),
    10: dict(c="#FFC233", cut="regular", sparkle=True, stitch="#FFF3B0"),
}

CUT = {  # thigh radius at the hip and at the knee, shin radius at the knee and the ankle
    "regular": (52, 44, 44, 38),
    "skinny": (48, 40, 40, 34),
    "slim": (50, 42, 42, 36),
    "baggy": (58, 52, 52, 50),
    "shorts": (54, 50, 34, 30),
}
HIP_JOINTS = ((-38.0, 20.0), (38.0, 20.0))   # the thighs' pivots in the pelvis picture


def camo(colours, seed):
    def pat(ctx):
        rnd = random.Random(seed)
        for i in range(40):
            c = colours[i % len(colours)]
            x, y = rnd.uniform(-20, 300), rnd.uniform(-20, 340)
            pts = [(x + rnd.uniform(10, 34) * math.cos(a), y + rnd.uniform(10, 30) * math.sin(a))
                   for a in [k * math.pi / 3 for k in range(6)]]
            D.smooth(ctx, pts)
            D.col(ctx, c)
            ctx.fill()
    return pat


def checker(colour, size=26, rot=0):
    def pat(ctx):
        ctx.save()
        ctx.rotate(math.radians(rot))
        for i in range(-14, 16):
            for j in range(-14, 18):
                if (i + j) % 2 == 0:
                    ctx.rectangle(i * size, j * size, size, size)
        D.col(ctx, colour)
        ctx.fill()
        ctx.restore()
    return pat


def sparkles(seed, n=6):
    def pat(ctx):
        rnd = random.Random(seed)
        for _ in range(n):
            x, y = rnd.uniform(10, 280), rnd.uniform(10, 320)
            D.star(ctx, x, y, 14, 4, 4)
            D.col(ctx, S.WHITE, 0.9)
            ctx.fill()
    return pat


def pants_pattern(look, seed):
    if "camo" in look:
        return camo(look["camo"], seed)
    if "checker" in look:
        return checker(look["checker"], 24, 0)
    if look.get("sparkle"):
        return sparkles(seed)
    return None


def draw_thigh(look, bent=False, side="l"):
    r0, r1 = CUT[look["cut"]][0], CUT[look["cut"]][1]
    w, h, jx, jy, _ = CANVAS["thigh"]
    top, knee = jy, jy + 210
    shorts = look["cut"] == "shorts"
    if shorts:
        knee += 30

    def fn(ctx):
        x1 = jx + (4 if bent else 0)
        # shorts end in a hem; long pants run on into the shin, whose cap outlines the knee
        D.limb(ctx, jx, top, r0, x1, knee, r1, look["c"], pants_pattern(look, seed_of("thigh", side, bent)),
               open_end=not shorts)
        if "stripes" in look:
            for dx in (r0 * 0.55, r0 * 0.78):
                ctx.move_to(jx + dx, top - 10)
                ctx.line_to(x1 + dx * r1 / r0, knee)
                D.stroke(ctx, 10, look["stripes"])
        if "stitch" in look:
            ctx.set_dash([10, 8])
            ctx.move_to(jx + r0 * 0.5, top + 10)
            ctx.line_to(x1 + r1 * 0.5, knee)
            D.stroke(ctx, 3.5, look["stitch"])
            ctx.set_dash([])
        if look.get("pocket"):
            D.poly(ctx, [(jx - r0 * 0.9, top + 80), (jx - r0 * 0.05, top + 80),
                         (jx - r0 * 0.1, top + 150), (jx - r0 * 0.85, top + 150)])
            D.fill_stroke(ctx, S.darker(look["c"], 0.15), D.OL_THIN)
        if look.get("crease"):
            ctx.move_to(jx + 8, top + 20)
            ctx.line_to(x1 + 8, knee + 20)
            D.stroke(ctx, 4, S.darker(look["c"], 0.35))
        if look["cut"] == "shorts":  # hem at the knee
            ctx.move_to(x1 - r1 + 6, knee + 18)
            ctx.line_to(x1 + r1 - 6, knee + 18)
            D.stroke(ctx, 5, S.darker(look["c"], 0.3))
        if bent:  # knee cap towards the viewer
            D.ellipse(ctx, x1 + 8, knee - 10, r1 * 0.6, r1 * 0.5)
            D.col(ctx, S.WHITE, 0.25)
            ctx.fill()
            for k in range(2):
                ctx.move_to(x1 - r1 * 0.6, knee - 60 - 26 * k)
                ctx.curve_to(x1 - 10, knee - 48 - 26 * k, x1 + 10, knee - 48 - 26 * k,
                             x1 + r1 * 0.6, knee - 62 - 26 * k)
                D.stroke(ctx, 4, S.darker(look["c"], 0.35))
    return (w, h, fn)


def draw_knee(look):
    w, h, jx, jy, _ = CANVAS["knee"]
    r = CUT[look["cut"]][2]

    def fn(ctx):
        # the back of the knee: fills the bend behind the shin's cap, in the pants' own colour
        path = lambda: D.ellipse(ctx, jx, jy, r, r)
        D.shape(ctx, path, look["c"], (jx - r, jy - r, jx + r, jy + r), pants_pattern(look, 77))
    return (w, h, fn)


def draw_leg(look, bent=False, side="l"):
    w, h, jx, jy, _ = CANVAS["leg"]
    r0, r1 = CUT[look["cut"]][2], CUT[look["cut"]][3]
    ankle = jy + 210
    if look["cut"] == "shorts":
        def fn(ctx):  # tube sock from the knee down
            sock = lambda: D.capsule(ctx, jx, jy + 20, r0, jx, ankle + 8, r1)
            D.shape(ctx, sock, S.WHITE, (jx - r0, jy, jx + r0, ankle))
            for k, c in enumerate(look["sock"]):
                ctx.save()
                sock()
                ctx.clip()
                ctx.rectangle(0, jy + 26 + 24 * k, w, 13)
                D.col(ctx, c)
                ctx.fill()
                ctx.restore()
            sock()
            D.stroke(ctx, D.OL)
        return (w, h, fn)

    bottom = ankle + (34 if look["cut"] == "baggy" else 22)

    def fn(ctx):
        def path():
            ctx.new_sub_path()
            ctx.arc(jx, jy, r0, math.pi, 2 * math.pi)
            flare = r1 + (10 if look["cut"] == "baggy" else 4)
            ctx.line_to(jx + flare, bottom)
            ctx.curve_to(jx + flare * 0.5, bottom + 8, jx - flare * 0.5, bottom + 8, jx - flare, bottom)
            ctx.close_path()
        D.shape(ctx, path, look["c"], (jx - r0, jy - r0, jx + r0, bottom),
                pants_pattern(look, seed_of("leg", side, bent)))
        if "stripes" in look:
            for dx in (0.55, 0.78):
                ctx.move_to(jx + r0 * dx, jy - 20)
                ctx.line_to(jx + (r1 + 4) * dx, bottom - 4)
                D.stroke(ctx, 10, look["stripes"])
        if "stitch" in look:
            ctx.set_dash([10, 8])
            ctx.move_to(jx + r0 * 0.5, jy)
            ctx.line_to(jx + r1 * 0.5, bottom - 14)
            D.stroke(ctx, 3.5, look["stitch"])
            ctx.set_dash([])
        if look.get("cuff") == "roll":
            ctx.rectangle(jx - r1 - 6, bottom - 30, 2 * r1 + 12, 26)
            D.fill_stroke(ctx, S.lighter(look["c"], 0.25), D.OL_THIN)
        elif look.get("cuff") == "elastic":
            for k in range(3):
                ctx.move_to(jx - r1, bottom - 8 - 10 * k)
                ctx.line_to(jx + r1, bottom - 8 - 10 * k)
                D.stroke(ctx, 3.5, S.darker(look["c"], 0.3))
        if look.get("rip"):
            D.smooth(ctx, [(jx - 22, jy + 6), (jx + 4, jy - 8), (jx + 26, jy + 4),
                           (jx + 20, jy + 22), (jx - 6, jy + 30), (jx - 24, jy + 20)])
            D.fill_stroke(ctx, "#E9DCCB", 4)
            for k in range(3):
                ctx.move_to(jx - 18, jy + 4 + 9 * k)
                ctx.line_to(jx + 20, jy + 2 + 9 * k)
                D.stroke(ctx, 3, S.WHITE)
        if look.get("crease"):
            ctx.move_to(jx + 8, jy + 10)
            ctx.line_to(jx + 8, bottom - 6)
            D.stroke(ctx, 4, S.darker(look["c"], 0.35))
        if bent:
            D.ellipse(ctx, jx + 6, jy + 4, r0 * 0.7, r0 * 0.55)
            D.col(ctx, S.WHITE, 0.22)
            ctx.fill()
    return (w, h, fn)


def draw_pelvis(look):
    w, h, jx, jy, _ = CANVAS["pelvis"]

    r0 = CUT[look["cut"]][0]
    hips = [(jx + hx, jy + hy, r0) for hx, hy in HIP_JOINTS]

    def fn(ctx):
        # the seat is the two thighs' tops: below the hips it has no outline of its own,
        # the thighs' caps drawn behind it give the silhouette however the legs swing
        def path():
            D.poly(ctx, [(jx - 92, jy - 50), (jx + 92, jy - 50), (jx + 36 + r0, jy + 14), (jx - 36 - r0, jy + 14)])
            for x, y, r in hips:
                ctx.new_sub_path()
                ctx.arc(x, y, r - D.OL / 2, 0, 2 * math.pi)
        path()
        D.col(ctx, look["c"])
        ctx.fill()
        pat = pants_pattern(look, 5)
        if pat:
            ctx.save()
            path()
            ctx.clip()
            pat(ctx)
            ctx.restore()
        D.shade(ctx, path, jx - 90, jy - 50, jx + 90, jy + 70)
        D.outline_outside(ctx, path, hips)
        # waistband and belt
        ctx.rectangle(jx - 94, jy - 52, 188, 26)
        D.fill_stroke(ctx, S.darker(look["c"], 0.2), D.OL_THIN)
        if look.get("string"):
            ctx.move_to(jx + 10, jy - 30)
            ctx.curve_to(jx + 14, jy - 4, jx + 4, jy + 6, jx + 8, jy + 16)
            ctx.move_to(jx + 30, jy - 30)
            ctx.curve_to(jx + 34, jy - 4, jx + 26, jy + 6, jx + 30, jy + 18)
            D.stroke(ctx, 5, S.WHITE)
        if "stitch" in look:
            ctx.set_dash([10, 8])
            ctx.move_to(jx + 30, jy - 24)
            ctx.curve_to(jx + 40, jy + 4, jx + 60, jy + 10, jx + 86, jy + 8)
            D.stroke(ctx, 3.5, look["stitch"])
            ctx.set_dash([])
        if "stripes" in look:
            ctx.move_to(jx + 80, jy - 26)
            ctx.line_to(jx + 86, jy + 30)
            D.stroke(ctx, 10, look["stripes"])
    return (w, h, fn)


# --- shirts -----------------------------------------------------------------------------
SHIRT_LOOK = {
    1: dict(c="#FFF8EC", band=("#FF3EA5", "#27E1F2")),
    2: dict(c="#27E1F2", bolt="#FFE44D"),
    3: dict(c="#2A2238", tank=True, chain="#FFC233"),
    4: dict(c="#D8344A", plaid="#5A1020", open="#FFF8EC"),
    5: dict(c="#FFE44D", hood=True, pocket=True),
    6: dict(c="#6E8A44", camo=("#465E2A", "#A2B068", "#2F3F1E")),
    7: dict(c="#6B2FA8", jersey="07", trim="#FFF8EC"),
    8: dict(c="#FF3EA5", tiedye=("#27E1F2", "#FFE44D", "#FF3EA5", "#8A5CFF")),
    9: dict(c="#FFF8EC", stripes="#243A7A"),
    10: dict(c="#FFC233", jacket="#1B1430", gems="#5CF2FF"),
}


SLEEVE = 58.0   # sleeve cap radius: over the upper arm's 46 and its outline


def draw_torso(look):
    w, h, jx, jy, _ = CANVAS["torso"]
    sy = jy - 222           # shoulder height
    ny = jy - 250           # neck base
    waist = jy - 30

    def body_path(ctx):
        def p():
            D.smooth(ctx, [(jx - 96, waist), (jx - 100, sy + 70), (jx - 112, sy + 10),
                           (jx - 70, sy - 22), (jx - 30, ny + 4), (jx + 30, ny + 4),
                           (jx + 70, sy - 22), (jx + 112, sy + 10), (jx + 104, sy + 70),
                           (jx + 98, waist), (jx, waist + 12)], k=0.45)
        return p

    def fn(ctx):
        c = look["c"]
        path = body_path(ctx)
        if look.get("hood"):
            D.ellipse(ctx, jx - 20, ny + 2, 74, 38)
            D.fill_stroke(ctx, S.darker(c, 0.15))
        # sleeves: round caps centred on the shoulder pivots, so an arm leaves its sleeve the
        # same way at every angle (a tank top keeps a broad strap there)
        for sx in (-1, 1):
            D.ellipse(ctx, jx + sx * 82, sy, SLEEVE, SLEEVE)
            D.fill_stroke(ctx, S.darker(c, 0.05))
            if look.get("trim"):
                ctx.save()
                D.ellipse(ctx, jx + sx * 82, sy, SLEEVE, SLEEVE)
                ctx.clip()
                D.ellipse(ctx, jx + sx * 82, sy + SLEEVE - 8, SLEEVE, 18)
                D.col(ctx, look["trim"])
                ctx.fill()
                ctx.restore()
                D.ellipse(ctx, jx + sx * 82, sy, SLEEVE, SLEEVE)
                D.stroke(ctx, D.OL)
        pattern = None
        if "camo" in look:
            pattern = camo(look["camo"], 11)
        elif "plaid" in look:
            def pattern(ctx2, pc=look["plaid"]):
                for i in range(-2, 14):
                    ctx2.rectangle(i * 32, 0, 12, h)
                    ctx2.rectangle(0, i * 32, w, 12)
                D.col(ctx2, pc, 0.55)
                ctx2.fill()
        elif "tiedye" in look:
            def pattern(ctx2, cs=look["tiedye"]):
                cx, cy = jx + 10, jy - 140
                for k in range(28, 0, -1):
                    D.ellipse(ctx2, cx, cy, k * 9, k * 8, k * 11)
                    D.col(ctx2, cs[k % len(cs)])
                    ctx2.fill()
        elif "stripes" in look:
            def pattern(ctx2, sc=look["stripes"]):
                for i in range(0, 14):
                    ctx2.rectangle(0, ny + 20 + i * 36, w, 16)
                D.col(ctx2, sc)
                ctx2.fill()
        D.shape(ctx, path, c, (jx - 100, ny, jx + 100, waist), pattern)

        if look.get("tank"):  # straps over bare shoulders
            pass
        if "band" in look:
            ctx.save()
            path()
            ctx.clip()
            ctx.rectangle(0, sy + 70, w, 40)
            D.col(ctx, look["band"][0])
            ctx.fill()
            ctx.rectangle(0, sy + 116, w, 12)
            D.col(ctx, look["band"][1])
            ctx.fill()
            ctx.restore()
        if "bolt" in look:
            bx, by = jx + 10, sy + 40
            D.poly(ctx, [(bx + 10, by), (bx - 34, by + 70), (bx - 4, by + 70), (bx - 22, by + 130),
                         (bx + 34, by + 50), (bx + 4, by + 50), (bx + 24, by)])
            D.fill_stroke(ctx, look["bolt"], D.OL_THIN)
        if "chain" in look:
            ctx.move_to(jx - 50, ny + 14)
            ctx.curve_to(jx - 40, sy + 100, jx + 40, sy + 100, jx + 50, ny + 14)
            ctx.set_dash([14, 8])
            D.stroke(ctx, 9, look["chain"])
            ctx.set_dash([])
            D.star(ctx, jx, sy + 96, 26, 11, 5)
            D.fill_stroke(ctx, look["chain"], 4)
        if "open" in look:  # white tee showing between the open flannel
            D.poly(ctx, [(jx - 28, ny + 6), (jx + 28, ny + 6), (jx + 40, waist + 4), (jx - 36, waist + 6)])
            D.fill_stroke(ctx, look["open"], D.OL_THIN)
            for yy in range(int(sy + 30), int(waist), 50):
                D.ellipse(ctx, jx + 50, yy, 5, 5)
                D.col(ctx, S.WHITE)
                ctx.fill()
        if look.get("pocket"):
            D.smooth(ctx, [(jx - 60, waist - 10), (jx - 44, waist - 80), (jx + 50, waist - 80),
                           (jx + 66, waist - 10)], k=0.2)
            D.fill_stroke(ctx, S.darker(look["c"], 0.12), D.OL_THIN)
            for dx in (-12, 12):
                ctx.move_to(jx + dx, ny + 12)
                ctx.line_to(jx + dx * 1.4, ny + 80)
                D.stroke(ctx, 5, S.WHITE)
        if "jersey" in look:
            D.text(ctx, look["jersey"], jx + 8, sy + 110, 96, look["trim"])
            ctx.move_to(jx - 34, ny + 8)
            ctx.line_to(jx, ny + 44)
            ctx.line_to(jx + 34, ny + 8)
            D.stroke(ctx, 10, look["trim"])
        if "jacket" in look:
            D.poly(ctx, [(jx - 30, ny + 4), (jx + 30, ny + 4), (jx + 22, waist + 6), (jx - 22, waist + 8)])
            D.fill_stroke(ctx, look["jacket"], D.OL_THIN)
            for sx in (-1, 1):  # lapels
                D.poly(ctx, [(jx + sx * 30, ny + 2), (jx + sx * 64, sy + 10), (jx + sx * 26, sy + 120)])
                D.fill_stroke(ctx, S.GOLD_DARK, D.OL_THIN)
            rnd = random.Random(10)
            for _ in range(9):
                x = rnd.choice([rnd.uniform(jx - 90, jx - 40), rnd.uniform(jx + 40, jx + 90)])
                y = rnd.uniform(sy + 40, waist - 20)
                D.poly(ctx, [(x, y - 12), (x + 9, y), (x, y + 12), (x - 9, y)])
                D.fill_stroke(ctx, look["gems"], 3)
        # collar
        if look.get("tank"):
            ctx.move_to(jx - 44, ny + 2)
            ctx.curve_to(jx - 30, ny + 70, jx + 30, ny + 70, jx + 44, ny + 2)
            D.stroke(ctx, D.OL_THIN)
        elif "jersey" not in look and "jacket" not in look:
            ctx.move_to(jx - 36, ny + 6)
            ctx.curve_to(jx - 20, ny + 34, jx + 20, ny + 34, jx + 36, ny + 6)
            D.stroke(ctx, 8, S.darker(look["c"], 0.3))
        # hem line
        ctx.move_to(jx - 94, waist - 16)
        ctx.curve_to(jx - 40, waist - 6, jx + 40, waist - 6, jx + 96, waist - 16)
        D.stroke(ctx, 4, S.darker(look["c"], 0.3))
    return (w, h, fn)


# --- boards -----------------------------------------------------------------------------
BOARD_LOOK = {
    1: dict(deck="#3A1F5C", wheel="#FF3EA5", art="flames"),
    2: dict(deck="#0E5C8C", wheel="#27E1F2", art="waves"),
    3: dict(deck="#FFE44D", wheel="#FFF8EC", art="smiley"),
    4: dict(deck="#F4F0E6", wheel="#1B1430", art="checker"),
    5: dict(deck="#1B1430", wheel="#E8344E", art="skull"),
    6: dict(deck="#6B2FA8", wheel="#FFE44D", art="classic"),
    7: dict(deck="#FFC233", wheel="#FFF8EC", art="burst"),
    8: dict(deck="#3FBF5A", wheel="#2E8B43", art="cash"),
    9: dict(deck="#BDF8FF", wheel="#5CF2FF", art="ice"),
    10: dict(deck="#FF8A1F", wheel="#1B1430", art="tiger"),
}
PLAIN = dict(deck="#C99A5B", wheel="#FFF8EC", art=None)

DECK_L = 560.0
DECK_W = 140.0


def deck_outline(ctx, cx, cy, length, width):
    """Deck with rounded nose and tail, seen from below."""
    r = width / 2
    D.capsule(ctx, cx - length / 2 + r, cy, r, cx + length / 2 - r, cy, r)


def board_art(ctx, look, x0, y0, w, h):
    """Deck graphic inside the rectangle (the caller clips to the deck)."""
    art = look["art"]
    cx, cy = x0 + w / 2, y0 + h / 2
    rnd = random.Random(seed_of(art))
    if art == "flames":
        for k, c in enumerate(("#E8344E", "#FF3EA5", "#FFE44D")):
            pts = []
            for i in range(9):
                x = x0 + 40 + i * (w - 80) / 8
                pts.append((x, cy + (30 - k * 12) * (1 if i % 2 else -1)))
            ctx.move_to(x0, cy + h)
            ctx.line_to(x0, cy)
            for i, (x, y) in enumerate(pts):
                ctx.line_to(x, cy - (h * 0.42 - k * 14) if i % 2 == 0 else cy + 10 - k * 6)
            ctx.line_to(x0 + w * (0.9 - k * 0.12), cy)
            ctx.line_to(x0 + w * (0.9 - k * 0.12), cy + h)
            ctx.close_path()
            D.col(ctx, c)
            ctx.fill()
    elif art == "waves":
        for k in range(5):
            ctx.move_to(x0, y0 + 20 + k * 26)
            for i in range(12):
                xa = x0 + i * w / 11
                ctx.curve_to(xa + 12, y0 + k * 26, xa + 36, y0 + 40 + k * 26, xa + w / 11, y0 + 20 + k * 26)
            D.stroke(ctx, 9, "#27E1F2" if k % 2 == 0 else S.WHITE)
    elif art == "smiley":
        D.ellipse(ctx, cx - 110, cy, 56, 56)
        D.fill_stroke(ctx, "#FF3EA5", 6)
        for dx in (-20, 20):
            D.ellipse(ctx, cx - 110 + dx, cy - 14, 7, 12)
            D.col(ctx, S.OUTLINE)
            ctx.fill()
        ctx.arc(cx - 110, cy + 4, 30, 0.15 * math.pi, 0.85 * math.pi)
        D.stroke(ctx, 7)
        D.poly(ctx, [(cx + 70, y0), (cx + 20, cy + 8), (cx + 70, cy + 8), (cx + 40, y0 + h),
                     (cx + 150, cy - 8), (cx + 100, cy - 8), (cx + 140, y0)])
        D.fill_stroke(ctx, "#27E1F2", 6)
    elif art == "checker":
        s = 28
        for i in range(int(w / s) + 1):
            for j in range(int(h / s) + 1):
                if (i + j) % 2 == 0:
                    ctx.rectangle(x0 + i * s, y0 + j * s, s, s)
        D.col(ctx, S.OUTLINE)
        ctx.fill()
        ctx.rectangle(x0, cy - 12, w, 24)
        D.col(ctx, S.DANGER)
        ctx.fill()
    elif art == "skull":
        for dx in (-1, 1):
            ctx.move_to(cx - 120, cy - 50 * dx)
            ctx.line_to(cx + 120, cy + 50 * dx)
            D.stroke(ctx, 20, S.WHITE)
        D.smooth(ctx, [(cx - 52, cy - 10), (cx - 40, cy - 56), (cx, cy - 66), (cx + 40, cy - 56),
                       (cx + 52, cy - 10), (cx + 26, cy + 20), (cx + 24, cy + 48), (cx - 24, cy + 48),
                       (cx - 26, cy + 20)])
        D.fill_stroke(ctx, S.WHITE, 6)
        for dx in (-22, 22):
            D.ellipse(ctx, cx + dx, cy - 12, 15, 17)
            D.col(ctx, S.DANGER)
            ctx.fill()
        for dx in (-12, 0, 12):
            ctx.move_to(cx + dx, cy + 28)
            ctx.line_to(cx + dx, cy + 46)
            D.stroke(ctx, 4)
    elif art == "classic":
        for k, c in enumerate(("#FF3EA5", "#27E1F2")):
            ctx.rectangle(x0, cy - 44 + k * 70, w, 18)
            D.col(ctx, c)
            ctx.fill()
        D.star(ctx, cx, cy, 46, 20, 5)
        D.fill_stroke(ctx, "#FFE44D", 6)
        D.text(ctx, "K", cx, cy + 2, 40, S.OUTLINE, anchor="c")
    elif art == "burst":
        for i in range(24):
            a0 = i * 2 * math.pi / 24
            ctx.move_to(cx, cy)
            ctx.line_to(cx + 400 * math.cos(a0), cy + 400 * math.sin(a0))
            ctx.line_to(cx + 400 * math.cos(a0 + 0.13), cy + 400 * math.sin(a0 + 0.13))
            ctx.close_path()
        D.col(ctx, "#FFE89A")
        ctx.fill()
        D.star(ctx, cx, cy, 60, 26, 5)
        D.fill_stroke(ctx, S.GOLD_DARK, 6)
    elif art == "cash":
        for i in range(5):
            ctx.rectangle(x0 + 20 + i * 110, y0 + 26, 90, h - 52)
        D.col(ctx, "#2E8B43")
        ctx.fill()
        for i in range(5):
            D.text(ctx, "$", x0 + 65 + i * 110, cy, 64, "#CFF5C9")
    elif art == "ice":
        for _ in range(22):
            x, y, s = rnd.uniform(x0, x0 + w), rnd.uniform(y0, y0 + h), rnd.uniform(14, 34)
            D.poly(ctx, [(x, y - s), (x + s * 0.7, y), (x, y + s), (x - s * 0.7, y)])
            D.col(ctx, rnd.choice(("#5CF2FF", "#1FB5D6", S.WHITE)))
            ctx.fill()
    elif art == "tiger":
        for i in range(14):
            x = x0 + 20 + i * 40
            for sgn in (-1, 1):
                D.poly(ctx, [(x, cy + sgn * h / 2), (x + 26, cy + sgn * h / 2), (x + 8, cy + sgn * 8)])
                D.col(ctx, S.OUTLINE)
                ctx.fill()


def paint_deck(ctx, path, look, art_box, squash=None):
    """The deck's colour with its graphic clipped inside; squash (y, factor) flattens the
    graphic for a deck seen edge-on."""
    path()
    D.col(ctx, look["deck"])
    ctx.fill()
    if look["art"]:
        ctx.save()
        path()
        ctx.clip()
        if squash:
            ctx.translate(0, squash[0])
            ctx.scale(1, squash[1])
        board_art(ctx, look, *art_box)
        ctx.restore()


def draw_board_bottom(look):
    w, h, jx, jy, _ = CANVAS["board_bottom"]

    def fn(ctx):
        path = lambda: deck_outline(ctx, jx, jy, DECK_L, DECK_W)
        paint_deck(ctx, path, look, (jx - DECK_L / 2, jy - DECK_W / 2, DECK_L, DECK_W))
        D.shade(ctx, path, jx - 200, jy - 90, jx + 200, jy + 90)
        path()
        D.stroke(ctx, D.OL)
        # trucks and wheels seen from below
        for tx in (-185, 185):
            ctx.rectangle(jx + tx - 22, jy - 56, 44, 112)
            D.fill_stroke(ctx, S.METAL, D.OL_THIN)
            for wy in (-64, 64):
                D.capsule(ctx, jx + tx - 10, jy + wy, 22, jx + tx + 10, jy + wy, 22)
                D.fill_stroke(ctx, look["wheel"], D.OL_THIN)
    return (w, h, fn)


def draw_board_side(look):
    """The deck edge-on: a thick ply band with kicked nose and tail, grip on top, two trucks
    and their wheels (78 below the deck's top, on the street)."""
    w, h, jx, jy, _ = CANVAS["board_side"]
    half = DECK_L / 2
    thick = 46

    def deck_path(ctx):
        def p():
            ctx.new_sub_path()
            ctx.move_to(jx - half + 70, jy)
            ctx.line_to(jx + half - 70, jy)
            ctx.curve_to(jx + half - 30, jy, jx + half - 8, jy - 10, jx + half + 4, jy - 30)
            ctx.curve_to(jx + half + 16, jy - 26, jx + half + 14, jy + 6, jx + half - 24, jy + thick)
            ctx.line_to(jx - half + 24, jy + thick)
            ctx.curve_to(jx - half - 14, jy + 6, jx - half - 16, jy - 26, jx - half - 4, jy - 30)
            ctx.curve_to(jx - half + 8, jy - 10, jx - half + 30, jy, jx - half + 70, jy)
            ctx.close_path()
        return p

    def fn(ctx):
        # trucks: baseplate, hanger and axle
        for tx in (-185, 185):
            D.poly(ctx, [(jx + tx - 40, jy + thick - 4), (jx + tx + 40, jy + thick - 4), (jx + tx + 20, jy + 58),
                         (jx + tx - 20, jy + 58)])
            D.fill_stroke(ctx, S.METAL, D.OL_THIN)
        # far wheels, half hidden, then the deck, then the near wheels
        for tx in (-185, 185):
            D.ellipse(ctx, jx + tx + 18, jy + 51, 27, 27)
            D.fill_stroke(ctx, S.mix(look["wheel"], S.OUTLINE, 0.35), D.OL_THIN)
        p = deck_path(ctx)
        paint_deck(ctx, p, look, (jx - half, -DECK_W / 2 + 30, DECK_L, DECK_W), squash=(jy + 14, 0.3))
        ctx.save()
        p()
        ctx.clip()
        ctx.rectangle(0, jy - 40, w, 48)       # grip tape along the top
        D.col(ctx, "#2A2238")
        ctx.fill()
        ctx.rectangle(0, jy + 8, w, 7)
        D.col(ctx, S.lighter(look["deck"], 0.35))
        ctx.fill()
        ctx.restore()
        p()
        D.stroke(ctx, D.OL)
        for tx in (-185, 185):
            D.ellipse(ctx, jx + tx - 14, jy + 51, 27, 27)
            D.fill_stroke(ctx, look["wheel"], D.OL_THIN)
            D.ellipse(ctx, jx + tx - 14, jy + 51, 10, 10)
            D.col(ctx, S.METAL_DARK)
            ctx.fill()
    return (w, h, fn)
