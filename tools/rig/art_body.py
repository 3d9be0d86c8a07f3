"""Body art: the two arm sets, shoes, and the seven skaters' heads and necks."""

import math

import draw as D
from draw import style as S

CANVAS = {
    "shoulder": (120, 280, 60, 58, "down"),
    "arm": (110, 250, 55, 54, "down"),
    "hand": (124, 150, 62, 44, "down"),
    "neck": (100, 120, 50, 100, "up"),
    "head": (360, 390, 160, 335, "up"),
    "hair_back": (380, 460, 230, 50, "down"),
    "shoe_side": (200, 110, 62, 32, "right"),
    "shoe_front": (140, 110, 70, 32, "right"),
}

SKIN = {"w": "#F2C7A5", "b": "#9A6244"}
SKIN_DARK = {"w": "#D89B7A", "b": "#6E4028"}

# Arm radii at shoulder, elbow and wrist: every joint end meets the next part at one radius.
R_SHOULDER, R_ELBOW, R_WRIST = 46.0, 42.0, 36.0


# --- arms: each part's joint end that lies over the part before it is left open -----------
def draw_shoulder(skin):
    w, h, jx, jy, _ = CANVAS["shoulder"]

    def fn(ctx):
        D.limb(ctx, jx, jy, R_SHOULDER, jx, jy + 165, R_ELBOW, skin)
    return (w, h, fn)


def draw_arm(skin):
    w, h, jx, jy, _ = CANVAS["arm"]

    def fn(ctx):
        D.limb(ctx, jx, jy, R_ELBOW, jx, jy + 145, R_WRIST, skin, open_start=True)
    return (w, h, fn)


def draw_hand(skin, side):
    w, h, jx, jy, _ = CANVAS["hand"]
    s = 1 if side == "l" else -1   # thumb towards the front of the body
    dark = SKIN_DARK["w"] if skin == SKIN["w"] else SKIN_DARK["b"]

    def fn(ctx):
        def path():
            D.smooth(ctx, [(jx - 30, jy - 12), (jx + 30, jy - 12), (jx + 44, jy + 34),
                           (jx + 40, jy + 78), (jx, jy + 96), (jx - 40, jy + 78), (jx - 44, jy + 34)],
                     k=0.5)
        path()
        D.col(ctx, skin)
        ctx.fill()
        D.shade(ctx, path, jx - 44, jy, jx + 44, jy + 96)
        D.outline_outside(ctx, path, [(jx, jy, R_WRIST)])
        D.ellipse(ctx, jx + s * 40, jy + 40, 17, 28, s * -20)
        D.fill_stroke(ctx, skin, D.OL_THIN)
        for k in range(3):
            x = jx - 22 + k * 18 - (0 if s > 0 else 8)
            ctx.move_to(x, jy + 66)
            ctx.line_to(x + 2, jy + 86)
            D.stroke(ctx, 6, dark)
    return (w, h, fn)


# --- shoes (base is tinted per skater, over keeps its colours) ---------------------------
def shoe_side_path(ctx, jx, jy):
    def p():
        D.smooth(ctx, [(jx - 44, jy - 18), (jx + 20, jy - 24), (jx + 52, jy + 10), (jx + 108, jy + 22),
                       (jx + 126, jy + 44), (jx + 118, jy + 56), (jx - 46, jy + 56), (jx - 54, jy + 20)],
                 k=0.45)
    return p


def shoe_base(ctx, p, box):
    """The tintable layer: plain white with the house shading."""
    p()
    D.col(ctx, "#FFFFFF")
    ctx.fill()
    D.shade(ctx, p, *box, hi=0.2, lo=0.35)


def sole(ctx, p, w, top):
    """White sole below `top`, clipped to the shoe (the caller saves and restores)."""
    p()
    ctx.clip()
    ctx.rectangle(0, top, w, 30)
    D.col(ctx, S.WHITE)
    ctx.fill()
    ctx.move_to(0, top)
    ctx.line_to(w, top)
    D.stroke(ctx, D.OL_THIN)


def draw_shoe_side(part):
    w, h, jx, jy, _ = CANVAS["shoe_side"]

    def fn(ctx):
        p = shoe_side_path(ctx, jx, jy)
        if part == "base":
            shoe_base(ctx, p, (jx - 40, jy - 30, jx + 80, jy + 60))
            return
        # sole, toe cap, laces, stripe and the outline
        ctx.save()
        sole(ctx, p, w, jy + 40)
        D.ellipse(ctx, jx + 112, jy + 36, 24, 16)
        D.col(ctx, S.WHITE, 0.55)
        ctx.fill()
        ctx.restore()
        for k in range(3):
            ctx.move_to(jx + 16 + k * 16, jy - 10 + k * 9)
            ctx.line_to(jx + 30 + k * 16, jy + 2 + k * 9)
            D.stroke(ctx, 6, S.WHITE)
        ctx.move_to(jx - 20, jy + 30)
        ctx.curve_to(jx + 20, jy + 10, jx + 60, jy + 36, jx + 92, jy + 26)
        D.stroke(ctx, 8, S.WHITE)
        p()
        D.stroke(ctx, D.OL)
    return (w, h, fn)


def draw_shoe_front(part):
    w, h, jx, jy, _ = CANVAS["shoe_front"]

    def path(ctx):
        def p():
            D.smooth(ctx, [(jx - 34, jy - 20), (jx + 34, jy - 20), (jx + 50, jy + 20), (jx + 56, jy + 54),
                           (jx, jy + 62), (jx - 56, jy + 54), (jx - 50, jy + 20)], k=0.5)
        return p

    def fn(ctx):
        p = path(ctx)
        if part == "base":
            shoe_base(ctx, p, (jx - 40, jy - 20, jx + 40, jy + 60))
            return
        ctx.save()
        sole(ctx, p, w, jy + 42)
        ctx.restore()
        D.ellipse(ctx, jx, jy + 24, 26, 14)
        D.col(ctx, S.WHITE, 0.5)
        ctx.fill()
        for k in range(3):
            ctx.move_to(jx - 16, jy - 12 + k * 10)
            ctx.line_to(jx + 16, jy - 12 + k * 10)
            D.stroke(ctx, 5, S.WHITE)
        p()
        D.stroke(ctx, D.OL)
    return (w, h, fn)


# --- heads ------------------------------------------------------------------------------
HEADS = {
    "joe": dict(skin="w", hair="#7A4A26", style="cap", cap="#E8344E", mouth="grin", freckles=True,
                brow="#5A3418"),
    "ostro": dict(skin="b", hair="#1E1420", style="flattop", mouth="smirk", goatee=True,
                  earring="#FFC233", brow="#1E1420"),
    "pelko": dict(skin="b", hair="#241824", style="puffs", band="#FF3EA5", mouth="lips", lashes=True,
                  hoop="#FFC233", brow="#241824", narrow=True),
    "dolmer": dict(skin="w", hair="#F2D16B", style="beanie", cap="#3E5BD0", mouth="smile", stubble=True,
                   brow="#C9A23F", sleepy=True),
    "zk": dict(skin="b", hair="#140E18", style="cornrows", mouth="smile", glasses=True, mustache=True,
               brow="#140E18", wide=True),
    "zazo": dict(skin="b", hair="#2A1A14", style="bucket", cap="#FFE44D", mouth="open", gold_tooth=True,
                 sideburns=True, brow="#2A1A14"),
    "zt": dict(skin="b", hair="#2B1A12", style="dreads", mouth="smirk", shades=True, goatee=True,
               brow="#2B1A12"),
}


def head_points(look):
    jx, jy = CANVAS["head"][2], CANVAS["head"][3]
    sx = 1.06 if look.get("wide") else (0.95 if look.get("narrow") else 1.0)
    pts = [(70, 170), (110, 80), (180, 52), (262, 82), (292, 150), (300, 190), (322, 216),
           (300, 234), (296, 262), (276, 304), (226, 330), (160, 312), (100, 262)]
    return [(jx + (x - jx) * sx, y) for x, y in pts]


def draw_head(short):
    look = HEADS[short]
    w, h, jx, jy, _ = CANVAS["head"]
    skin = SKIN[look["skin"]]
    dark = SKIN_DARK[look["skin"]]
    hair = look["hair"]
    pts = head_points(look)

    def face():
        pass

    def fn(ctx):
        st = look["style"]
        # behind the head
        if st == "puffs":
            for cx, cy, r in ((120, 70, 62), (250, 44, 58)):
                D.smooth(ctx, [(cx + r * math.cos(a) * (1 + 0.08 * math.sin(5 * a)),
                                cy + r * math.sin(a) * (1 + 0.08 * math.sin(5 * a)))
                               for a in [k * math.pi / 8 for k in range(16)]])
                D.fill_stroke(ctx, hair)
        if st == "dreads":
            for k in range(5):
                x = 80 + k * 16
                D.capsule(ctx, x, 120, 14, x - 12, 260 + k * 6, 12)
                D.fill_stroke(ctx, hair, D.OL_THIN)
        if st == "beanie":
            D.smooth(ctx, [(62, 120), (120, 110), (112, 250), (88, 290), (60, 240)], k=0.4)
            D.fill_stroke(ctx, hair)
        path = lambda: D.smooth(ctx, pts, k=0.5)
        D.shape(ctx, path, skin, (100, 60, 300, 330))
        # ear
        D.ellipse(ctx, 126, 214, 24, 34, 10)
        D.fill_stroke(ctx, skin, D.OL_THIN)
        D.ellipse(ctx, 128, 214, 10, 18, 10)
        D.col(ctx, dark)
        ctx.fill()
        if look.get("earring"):
            D.ellipse(ctx, 124, 250, 8, 8)
            D.fill_stroke(ctx, look["earring"], 4)
        if look.get("hoop"):
            ctx.arc(124, 262, 18, 0, 2 * math.pi)
            D.stroke(ctx, 7, look["hoop"])
        if look.get("stubble") or look.get("sideburns"):
            ctx.save()
            path()
            ctx.clip()
            if look.get("stubble"):
                D.smooth(ctx, [(150, 250), (220, 260), (292, 258), (280, 310), (226, 334), (150, 310)])
                D.col(ctx, look["hair"], 0.35)
                ctx.fill()
            if look.get("sideburns"):
                D.poly(ctx, [(140, 160), (162, 160), (170, 262), (146, 262)])
                D.col(ctx, hair)
                ctx.fill()
            ctx.restore()
        if look.get("freckles"):
            for fx, fy in ((246, 222), (262, 228), (254, 236), (296, 224), (286, 232)):
                D.ellipse(ctx, fx, fy, 4, 4)
                D.col(ctx, "#C0704A")
                ctx.fill()
        # eyes
        eyes = ((228, 182, 22, 26), (288, 180, 14, 24))
        if look.get("shades"):
            D.poly(ctx, [(196, 160), (312, 156), (306, 196), (272, 208), (250, 194), (228, 210), (200, 196)])
            D.fill_stroke(ctx, "#2A2238", D.OL_THIN)
            ctx.move_to(196, 160)
            ctx.line_to(312, 156)
            D.stroke(ctx, 8, S.GOLD)
            ctx.move_to(196, 168)
            ctx.line_to(134, 186)
            D.stroke(ctx, 7, S.GOLD)
            D.poly(ctx, [(206, 170), (226, 168), (214, 196)])
            D.col(ctx, S.WHITE, 0.5)
            ctx.fill()
        else:
            for ex, ey, rx, ry in eyes:
                if look.get("sleepy"):
                    ry *= 0.6
                D.ellipse(ctx, ex, ey, rx, ry)
                D.fill_stroke(ctx, S.WHITE, D.OL_THIN)
                D.ellipse(ctx, ex + rx * 0.35, ey + 2, rx * 0.45, min(ry * 0.55, 12))
                D.col(ctx, S.OUTLINE)
                ctx.fill()
                D.ellipse(ctx, ex + rx * 0.2, ey - 4, 3.5, 3.5)
                D.col(ctx, S.WHITE)
                ctx.fill()
                if look.get("sleepy"):
                    ctx.move_to(ex - rx - 2, ey - ry + 2)
                    ctx.line_to(ex + rx + 2, ey - ry + 2)
                    D.stroke(ctx, 8, skin)
                    ctx.move_to(ex - rx - 2, ey - ry + 4)
                    ctx.line_to(ex + rx + 2, ey - ry + 4)
                    D.stroke(ctx, D.OL_THIN)
                if look.get("lashes"):
                    ctx.move_to(ex + rx - 2, ey - ry * 0.6)
                    ctx.line_to(ex + rx + 12, ey - ry * 0.9)
                    D.stroke(ctx, 5)
            if look.get("glasses"):
                for ex, ey, rx, ry in eyes:
                    ctx.rectangle(ex - rx - 10, ey - 24, 2 * rx + 20, 48)
                    D.stroke(ctx, 9)
                ctx.move_to(eyes[0][0] + 32, eyes[0][1] - 8)
                ctx.line_to(eyes[1][0] - 24, eyes[1][1] - 8)
                D.stroke(ctx, 8)
                ctx.move_to(eyes[0][0] - 32, eyes[0][1] - 8)
                ctx.line_to(134, 196)
                D.stroke(ctx, 8)
        # brows
        for bx, by, bw in ((226, 148, 28), (288, 146, 16)):
            ctx.move_to(bx - bw, by + 4)
            ctx.line_to(bx + bw, by - 4)
            D.stroke(ctx, 10, look["brow"])
        # nose
        ctx.move_to(300, 192)
        ctx.curve_to(318, 214, 318, 222, 296, 228)
        D.stroke(ctx, D.OL_THIN, dark)
        # mouth
        m = look["mouth"]
        if m == "grin":
            D.smooth(ctx, [(236, 258), (296, 254), (284, 284), (252, 284)], k=0.4)
            D.fill_stroke(ctx, S.WHITE, D.OL_THIN)
        elif m == "open":
            D.smooth(ctx, [(232, 256), (296, 252), (286, 292), (250, 292)], k=0.4)
            D.fill_stroke(ctx, "#7A1E2E", D.OL_THIN)
            ctx.rectangle(244, 256, 44, 12)
            D.col(ctx, S.WHITE)
            ctx.fill()
            if look.get("gold_tooth"):
                ctx.rectangle(270, 256, 12, 12)
                D.col(ctx, S.GOLD)
                ctx.fill()
        elif m == "lips":
            D.smooth(ctx, [(246, 262), (272, 254), (294, 262), (272, 276)], k=0.5)
            D.fill_stroke(ctx, "#C2185B", D.OL_THIN)
        elif m == "smirk":
            ctx.move_to(240, 266)
            ctx.curve_to(260, 272, 280, 268, 296, 254)
            D.stroke(ctx, 8)
        else:
            ctx.move_to(240, 262)
            ctx.curve_to(258, 280, 282, 278, 294, 260)
            D.stroke(ctx, 8)
        if look.get("goatee"):
            D.smooth(ctx, [(244, 290), (290, 286), (276, 322), (240, 320)], k=0.4)
            D.fill_stroke(ctx, hair, D.OL_THIN)
        if look.get("mustache"):
            D.smooth(ctx, [(236, 248), (296, 240), (300, 252), (240, 258)], k=0.4)
            D.fill_stroke(ctx, hair, D.OL_THIN)
        # hair and hats over the head
        if st == "cap":   # backwards cap
            D.smooth(ctx, [(88, 150), (130, 70), (200, 52), (272, 82), (290, 140), (190, 122)], k=0.45)
            D.fill_stroke(ctx, look["cap"])
            D.smooth(ctx, [(96, 140), (40, 158), (30, 176), (84, 172)], k=0.4)
            D.fill_stroke(ctx, S.darker(look["cap"], 0.2))
            for tx in (260, 282):
                D.poly(ctx, [(tx - 14, 134), (tx + 18, 150), (tx - 4, 158)])
                D.fill_stroke(ctx, hair, D.OL_THIN)
            D.ellipse(ctx, 180, 90, 26, 18)
            D.col(ctx, S.WHITE)
            ctx.fill()
        elif st == "flattop":
            D.poly(ctx, [(96, 150), (104, 20), (280, 10), (292, 140), (268, 110), (130, 120)])
            D.fill_stroke(ctx, hair)
            ctx.move_to(112, 40)
            ctx.line_to(270, 32)
            D.stroke(ctx, 6, S.lighter(hair, 0.2))
        elif st == "puffs":
            D.smooth(ctx, [(86, 168), (118, 72), (200, 52), (278, 84), (296, 132), (230, 118), (150, 130)],
                     k=0.45)
            D.fill_stroke(ctx, hair)
            ctx.move_to(112, 108)
            ctx.curve_to(170, 76, 240, 80, 294, 118)
            D.stroke(ctx, 18, look["band"])
        elif st == "beanie":
            D.smooth(ctx, [(76, 170), (96, 70), (190, 26), (282, 66), (296, 134), (190, 124)], k=0.45)
            D.fill_stroke(ctx, look["cap"])
            D.smooth(ctx, [(70, 170), (150, 112), (300, 128), (298, 156), (150, 142), (84, 196)], k=0.3)
            D.fill_stroke(ctx, S.darker(look["cap"], 0.2))
            for k in range(4):
                ctx.move_to(240 + k * 14, 150)
                ctx.line_to(236 + k * 14, 174)
                D.stroke(ctx, 8, hair)
        elif st == "cornrows":
            D.smooth(ctx, [(86, 170), (110, 86), (190, 56), (268, 80), (292, 136), (250, 122), (150, 130)],
                     k=0.45)
            D.fill_stroke(ctx, hair)
            for k in range(5):
                ctx.move_to(280 - k * 4, 104 + k * 6)
                ctx.curve_to(220, 70 + k * 14, 150, 80 + k * 16, 100, 140 + k * 8)
                D.stroke(ctx, 4, S.lighter(hair, 0.25))
        elif st == "bucket":
            D.smooth(ctx, [(100, 130), (120, 50), (200, 30), (270, 52), (286, 130)], k=0.4)
            D.fill_stroke(ctx, look["cap"])
            D.smooth(ctx, [(60, 146), (200, 112), (332, 136), (320, 160), (200, 142), (64, 170)], k=0.3)
            D.fill_stroke(ctx, S.darker(look["cap"], 0.15))
            ctx.move_to(112, 110)
            ctx.curve_to(170, 96, 240, 96, 284, 112)
            D.stroke(ctx, 8, S.NEON_PINK)
        elif st == "dreads":
            D.smooth(ctx, [(84, 170), (110, 76), (190, 50), (270, 76), (294, 130), (240, 118), (150, 124)],
                     k=0.45)
            D.fill_stroke(ctx, hair)
            for k, (x0, y0) in enumerate(((150, 96), (190, 84), (230, 92), (262, 106))):
                ctx.move_to(x0, y0)
                ctx.curve_to(x0 - 20, y0 + 30, x0 - 40, y0 + 60, x0 - 70 - k * 4, y0 + 100)
                D.stroke(ctx, 24, hair)
                ctx.move_to(x0 - 10, y0 + 10)
                ctx.curve_to(x0 - 26, y0 + 34, x0 - 40, y0 + 56, x0 - 66 - k * 4, y0 + 90)
                D.stroke(ctx, 5, S.lighter(hair, 0.2))
            for k in range(3):  # gold beads
                D.ellipse(ctx, 104 + k * 30, 180 + k * 8, 9, 7)
                D.fill_stroke(ctx, S.GOLD, 3)
    return (w, h, fn)


NECKS = {
    "joe": None, "ostro": ("chain", "#FFC233"), "pelko": ("choker", "#FF3EA5"),
    "dolmer": ("stubble", None), "zk": ("chain", "#C9CCE0"), "zazo": ("beads", "#27E1F2"),
    "zt": ("medallion", "#FFC233"),
}


def draw_neck(short):
    w, h, jx, jy, _ = CANVAS["neck"]
    look = HEADS[short]
    skin = SKIN[look["skin"]]
    acc = NECKS[short]

    def fn(ctx):
        path = lambda: D.capsule(ctx, jx, jy - 70, 34, jx + 4, jy - 8, 38)
        D.shape(ctx, path, skin, (jx - 38, jy - 80, jx + 38, jy))
        ctx.move_to(jx - 28, jy - 50)
        ctx.curve_to(jx - 10, jy - 40, jx + 10, jy - 40, jx + 30, jy - 50)
        D.stroke(ctx, 5, SKIN_DARK[look["skin"]])
        if not acc:
            return
        kind, c = acc
        if kind == "stubble":
            ctx.rectangle(jx - 30, jy - 84, 66, 26)
            D.col(ctx, look["hair"], 0.35)
            ctx.fill()
        elif kind == "choker":
            ctx.rectangle(jx - 36, jy - 48, 74, 14)
            D.fill_stroke(ctx, c, 4)
        else:
            ctx.move_to(jx - 36, jy - 34)
            ctx.curve_to(jx - 20, jy - 6, jx + 24, jy - 6, jx + 40, jy - 34)
            ctx.set_dash([10, 7] if kind != "beads" else [1, 12])
            D.stroke(ctx, 9 if kind != "beads" else 13, c)
            ctx.set_dash([])
            if kind == "medallion":
                D.ellipse(ctx, jx + 4, jy - 4, 16, 16)
                D.fill_stroke(ctx, c, 4)
    return (w, h, fn)


def draw_hair_back():
    """The long dreads behind Zev's head (a mesh texture)."""
    w, h, jx, jy, _ = CANVAS["hair_back"]
    hair = HEADS["zt"]["hair"]

    def fn(ctx):
        for k in range(9):
            x0 = jx - 100 + k * 22
            x1 = x0 - 40 - k * 6
            y1 = 300 + (k % 3) * 40
            D.capsule(ctx, x0, jy + 10, 20, x1, y1, 15)
            D.fill_stroke(ctx, S.mix(hair, "#5A3A22", (k % 2) * 0.5), D.OL_THIN)
            D.ellipse(ctx, x1 + 4, y1 - 40, 12, 9)
            D.fill_stroke(ctx, S.GOLD, 3)
    return (w, h, fn)
