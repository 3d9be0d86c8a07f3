"""A mock of the run on the 1366 x 768 stage, drawn at the stage scale, from the shipped
sheets and pictures, placed as the run places them. Writes out/mock_stage.png."""

import json
import math
import os
import random
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import style as S  # noqa: E402

REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
RES = os.path.join(REPO, "resources")
SCALE = float(os.environ.get("MOCK_SCALE", S.STAGE_SCALE))
HI = SCALE > 1.2      # use the @2x pictures, as the game would


class Sheet:
    def __init__(self, stem):
        self.t = json.load(open(os.path.join(RES, stem + ".json")))
        self.img = cairo.ImageSurface.create_from_png(os.path.join(RES, stem + ("@2x" if HI else "") + ".png"))

    def frame(self, name):
        i = self.t["frameIndexesByName"].get(name + ".png")
        return None if i is None else self.t["options"]["frames"][i - 1]


_pics = {}


def picture(rel):
    if rel not in _pics:
        base = os.path.join(RES, rel)
        p = base[:-4] + "@2x.png" if HI else base
        _pics[rel] = cairo.ImageSurface.create_from_png(p)
    return _pics[rel]


def put_frame(ctx, sheet, name, x, y, sx=1.0, sy=None, ax=0.5, ay=0.5, alpha=1.0, rot=0.0, width=None):
    f = sheet.frame(name)
    if f is None:
        raise KeyError(name)
    sy = sx if sy is None else sy
    if width is not None:
        sx = width / f["sourceWidth"]
    k = 2 if HI else 1
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(rot))
    ctx.scale(sx, sy)
    ctx.translate(-ax * f["sourceWidth"], -ay * f["sourceHeight"])
    ctx.rectangle(f["sourceX"], f["sourceY"], f["width"], f["height"])
    ctx.clip()
    ctx.scale(1 / k, 1 / k)
    ctx.set_source_surface(sheet.img, (f["sourceX"] - f["x"]) * k, (f["sourceY"] - f["y"]) * k)
    ctx.paint_with_alpha(alpha)
    ctx.restore()
    return f


def put_picture(ctx, rel, x, y, sx=1.0, sy=None, ax=0.5, ay=0.5, alpha=1.0, rot=0.0, width=None, frame=None):
    img = picture(rel)
    k = 2 if HI else 1
    w, h = img.get_width() / k, img.get_height() / k
    fx = fy = 0
    if frame is not None:
        fw, fh, i = frame
        cols = int(w // fw)
        fx, fy = (i % cols) * fw, (i // cols) * fh
        w, h = fw, fh
    sy = sx if sy is None else sy
    if width is not None:
        sx = width / w
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(rot))
    ctx.scale(sx, sy)
    ctx.translate(-ax * w, -ay * h)
    ctx.rectangle(0, 0, w, h)
    ctx.clip()
    ctx.scale(1 / k, 1 / k)
    ctx.set_source_surface(img, -fx * k, -fy * k)
    ctx.paint_with_alpha(alpha)
    ctx.restore()
    return w, h


def street_row(rng):
    f1 = ["fence02", "fence03", "fence01", "fence01"]
    f2 = ["fence01", "fence05", "fence04", "fence02"]
    f3 = ["fence01", "fence02", "fence05", "fence03"]
    for s in (f1, f2, f3):
        rng.shuffle(s)
    fs = [f1, f2, f3]
    hs = [["house01"], ["house02"], ["house03"], ["house04"], ["house02"], ["house06"], ["house09"]]
    es = [["fence01", "fq01"] + ["fq02", "fq03", "fq04", "fq05"] * 3 + ["fq06", "fence02"],
          ["fence03", "school01", "school02", "fence01"], ["fence01", "theater01", "theater02", "fence03"]]
    F, H, E = rng.sample(range(3), 3), rng.sample(range(7), 7), rng.sample(range(3), 3)
    out = []
    for b in range(3):
        for k in range(7):
            out += fs[F[k % 3]] + hs[H[k]]
        out += es[E[b]]
    return out


def main():
    cam = 308 + float(os.environ.get("MOCK_X", "0"))
    W, H = int(1366 * SCALE), int(768 * SCALE)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    ctx.scale(SCALE, SCALE)
    ctx.translate(683, 384)          # stage origin at the centre
    s1 = Sheet("images/game/scene/sheets/scene_sheet01")
    s2 = Sheet("images/game/scene/sheets/scene_sheet02")
    bld = Sheet("images/game/scene/sheets/buildings01-h")
    birds = Sheet("images/game/obstacles/birds02")
    ground = Sheet("images/game/obstacles/ground")
    gui = Sheet("images/game/gui/new/gui")
    combo = Sheet("images/game/gui/combo/combo")

    # bgE: sky, sun wheel, street (fixed on screen)
    f = s2.frame("sky01")
    put_frame(ctx, s2, "sky01", 0, -484, sx=1566 / f["sourceWidth"], sy=1, ay=0)
    rot = math.radians(35)
    put_picture(ctx, "images/game/scene/fg/sun.png", 600 * math.sin(rot), 400 - 600 * math.cos(rot))
    put_picture(ctx, "images/game/scene/fg/street.png", 0, 200, width=1566, sy=1, ay=0)
    # bgEE: clouds
    fc = s2.frame("clouds")
    put_frame(ctx, s2, "clouds", -1024.5, -184, sx=2049 / fc["sourceWidth"], sy=1, ax=0, alpha=0.5)

    def ring(sheet, names, layer_x, right0, bottom, scale=1.0, tint=None):
        x = right0
        for n in names:
            f = sheet.frame(n)
            y = bottom - (70 if n == "fence05" else 0)
            put_frame(ctx, sheet, n, x + layer_x, y, sx=scale, ax=1, ay=1)
            x += f["sourceWidth"] * scale
    # bgD skyline, bgC houses, bgB power lines
    ring(s2, ["skyline"] * 3, 0.9 * cam - cam, 0, 200)
    ring(bld, ["fence02", "fence01", "house03", "fence03", "fence04", "house02", "fence03", "fence02", "house01"],
         0.5 * cam - cam, 0, 150, 1.4)
    ring(s2, ["powerlines"] * 4, 0.4 * cam - cam, 0, 160)
    # bgA front row, start house, sidewalk
    rng = random.Random(int(os.environ.get("MOCK_SEED", "4")))
    ring(bld, street_row(rng)[:20], -cam, 692, 232, 2.0)
    put_picture(ctx, "images/game/scene/fg/house00.png", 260 - cam, 232, ax=1, ay=1)
    ring_pics = [("images/game/scene/fg/sidewalk.png", 520)]
    for i in range(4):
        put_picture(ctx, ring_pics[0][0], i * 520 - cam, 320, ax=1, ay=1)

    wx = -cam    # world x to screen
    # a rail on posts with graffiti
    rx, ry = 900, 180
    rf = s1.frame("rail03")
    room = rf["sourceWidth"] - 60
    for px in (rx - room / 2 + 20, rx, rx + room / 2 - 30):
        capy = ry + 10
        poley = capy + 12
        put_frame(ctx, s1, "pole", px + wx, poley, sy=(298 - poley) / 64, sx=1, ay=0)
        put_frame(ctx, s1, "base", px + wx, 296, ay=0)
        put_frame(ctx, s1, "cap", px + wx, capy, sx=1.5, ay=0)
    put_frame(ctx, s1, "rail03", rx + wx, ry)
    put_frame(ctx, s1, "graff02", rx - room / 2 + 60 + wx, ry - 1, ax=0)
    # cash line
    for i in range(6):
        put_frame(ctx, s1, "cash", 300 + i * 70 + wx, 120 - 20 * math.sin(i / 5 * math.pi))
    # pedestrians and a trash can
    put_frame(ctx, ground, "cop", 1420 + wx, 274 + 80, sx=0.45, ay=1)
    put_frame(ctx, ground, "trashcan", 1620 + wx, 300, sx=0.45)
    pf = put_frame(ctx, ground, "paparazzi", 1880 + wx, 280 + 62, sx=0.4, ay=1)
    for fx, fy in ((-94, -40), (-24, -30), (18, -106)):
        put_frame(ctx, ground, "flash", 1880 + fx + wx, 280 + fy, alpha=0.75)
    # birds (parts as the pool builds them)
    for kind, bx, by in (("01", 620, -150), ("02", 1150, -40), ("03", 1700, -264)):
        if kind == "03":
            put_frame(ctx, birds, "missile", bx + 34 + wx, by + 40)
            put_frame(ctx, birds, "bird03_wing01", bx - 6 + wx, by + 6, ax=0.7, ay=0)
            put_frame(ctx, birds, "bird03", bx + wx, by)
            put_frame(ctx, birds, "bird03_wing02", bx + wx, by + 10, ax=0.2, ay=0)
        else:
            put_frame(ctx, birds, "bird%s_wing01" % kind, bx + 16 + wx, by + 2, ay=0)
            put_frame(ctx, birds, "bird" + kind, bx + wx, by)
            put_frame(ctx, birds, "bird%s_wing01" % kind, bx + 8 + wx, by + 6, ay=0)
    # pick-ups
    put_frame(ctx, s1, "shoe_gold", 1250 + wx, 60, sx=0.7)
    put_frame(ctx, s1, "gem", 520 + wx, -40)
    put_picture(ctx, "images/game/pickup/speed.png", 760 + wx, -60, sx=0.75, frame=(300, 239, 0))
    # the rider's body (the rig is drawn by its own tool)
    ctx.save()
    ctx.arc(0 - cam + 308 - 308, 290, 64, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.fill()
    ctx.restore()
    put_picture(ctx, "images/game/effects/grind.png", 900 + wx - 200, ry - 30, frame=(197, 129, 2))

    # HUD
    put_frame(ctx, gui, "bg", -683, -384, ax=0, ay=0)
    put_frame(ctx, gui, "cash", -683 + 44, -384 + 123)
    put_frame(ctx, gui, "diamond", -683 + 282, -384 + 123)
    put_frame(ctx, gui, "best", -683 + 362, -384 + 48)
    for txt, x, y, size in (("1,234", -683 + 30, -384 + 48, 52), ("FT", -683 + 200, -384 + 56, 30),
                            ("56", -683 + 74, -384 + 123, 34), ("3", -683 + 306, -384 + 123, 34),
                            ("9,870", -683 + 390, -384 + 48, 26)):
        ctx.select_font_face("PT Sans Narrow", 0, 1)
        ctx.set_font_size(size)
        e = ctx.text_extents(txt)
        ctx.move_to(x, y - e.y_bearing - e.height / 2)
        ctx.set_source_rgb(1, 1, 1)
        ctx.show_text(txt)
    mx, my = -683 + 20, -384 + 200
    for i, cx in enumerate((32, 78, 122)):
        ctx.save()
        ctx.translate(mx + cx, my)
        ctx.move_to(-22 + 5, -20)
        ctx.line_to(22 + 5, -20)
        ctx.line_to(22 - 5, 20)
        ctx.line_to(-22 - 5, 20)
        ctx.close_path()
        ctx.set_source_rgb(1, 0, 207 / 255) if i < 2 else ctx.set_source_rgba(0.5, 0.5, 0.5, 0.5)
        ctx.fill()
        ctx.restore()
    put_frame(ctx, gui, "outline", mx + 75, my)
    put_picture(ctx, "images/game/pickup/speed.png", mx - 10, my, sx=0.4, frame=(300, 239, 5))
    for i in range(3):
        put_picture(ctx, "images/game/gui/powerups/heart_on.png" if i < 2 else "images/game/gui/powerups/heart_off.png",
                    -683 + 40 + i * 37, -384 + 250)
        put_picture(ctx, "images/game/gui/powerups/cash_on.png" if i < 1 else "images/game/gui/powerups/cash_off.png",
                    -683 + 40 + i * 46, -384 + 290)
    # combo sign down, with two kinds
    put_frame(ctx, gui, "sign", 0, -404 - 30, ay=0)
    for i, (k, n) in enumerate((("bird", 2), ("rail", 3))):
        x = -(2 * 86) / 2 + 40 + i * 86
        put_frame(ctx, gui, k, x, -404 + 104)
        ctx.set_font_size(26)
        ctx.select_font_face("DejaVu Sans", 0, 1)
        t = "x%d" % n
        e = ctx.text_extents(t)
        ctx.move_to(x - e.width / 2, -404 + 144 + e.height / 2)
        ctx.show_text(t)
    put_frame(ctx, combo, "combo05", 523, 244, alpha=0.5)
    put_frame(ctx, gui, "pause_b", 673, -300, ax=1, ay=1)
    put_frame(ctx, gui, "marker_bird2", 683, -200, ax=1)
    put_frame(ctx, gui, "marker_person", 683, 250, ax=1)
    out = os.path.join(REPO, "out", "mock_stage.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    surf.write_to_png(out)
    print(out)


if __name__ == "__main__":
    main()
