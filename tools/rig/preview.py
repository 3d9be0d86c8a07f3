"""Poses the shipped skeleton data and renders contact sheets into out/rig/.

Reads only the committed files (character.json, the sheet and its table, mesh textures),
dresses the rig the way the game does, and draws with its own forward kinematics, so it
checks the data rather than the generator.

Usage: preview.py [REPO_ROOT] [animation ...]
"""

import bisect
import copy
import json
import math
import os
import sys

import cairo
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


class Rig:
    def __init__(self, root):
        rig = os.path.join(root, "resources", "spine-orlix")
        with open(os.path.join(rig, "character.json")) as f:
            self.data = json.load(f)
        with open(os.path.join(rig, "sheets", "spine_half_01.json")) as f:
            self.table = json.load(f)
        self.sheet = cairo.ImageSurface.create_from_png(os.path.join(rig, "sheets", "spine_half_01.png"))
        self.images_dir = os.path.join(rig, "images")
        self.bones = self.data["bones"]
        self.bone_index = {b["name"]: i for i, b in enumerate(self.bones)}
        self.slots = self.data["slots"]
        self.skin = copy.deepcopy(self.data["skins"][0]["attachments"])
        self.slot_att = {s["name"]: s.get("attachment") for s in self.slots}
        self.slot_col = {s["name"]: s.get("color", "FFFFFFFF") for s in self.slots}
        self.cache = {}
        self.meshes = {}

    # --- dressing, as the game's rig does it ----------------------------------------
    def dress(self, skater, board, shirt, pants, table):
        n = int(board[-2:])
        for slot in ("hand_l_item", "skateboard"):
            self.skin[slot]["board_bottom"]["path"] = "board_bottom%d" % n
        self.skin["skateboard"]["board_side"]["path"] = "board_side%d" % n
        self.slot_att["torso"] = "torso_%d" % int(shirt[-2:])
        for slot in ("pelvis", "thigh_l", "thigh_l_back", "leg_l", "thigh_r", "thigh_r_back", "leg_r",
                     "thigh_bent_r", "leg_bent_r"):
            gear = self.skin[slot].get("%s_%d" % (slot, int(pants[-2:])))
            d = self.skin[slot]["default"]
            if gear is None:
                d["width"] = d["height"] = 0
            else:
                for k, v in gear.items():
                    if k != "name":
                        d[k] = v
        self.slot_att["hair_back"] = None
        short, arms, tint = table[skater]
        self.slot_att["head"] = "head_" + short
        self.slot_att["neck"] = "neck_" + short
        if skater == "skater07":
            self.slot_att["hair_back"] = "hair_back_zt"
        for s in ("shoe_bent_r_base", "shoe_l_base", "shoe_r_base"):
            self.slot_col[s] = tint
        for part in ("shoulder", "arm", "hand"):
            for side in ("l", "r"):
                self.slot_att["%s_%s" % (part, side)] = "%s_%s_%s" % (part, arms, side)

    # --- timelines ----------------------------------------------------------------------
    @staticmethod
    def _curve(key, p):
        c = key.get("curve")
        if c is None:
            return p
        if c == "stepped":
            return 0.0
        cx1, cy1, cx2, cy2 = c, key.get("c2", 0), key.get("c3", 1), key.get("c4", 1)
        lo, hi = 0.0, 1.0
        for _ in range(30):
            s = (lo + hi) / 2
            x = 3 * (1 - s) ** 2 * s * cx1 + 3 * (1 - s) * s * s * cx2 + s ** 3
            lo, hi = (s, hi) if x < p else (lo, s)
        s = (lo + hi) / 2
        return 3 * (1 - s) ** 2 * s * cy1 + 3 * (1 - s) * s * s * cy2 + s ** 3

    def _sample(self, keys, t, fields, rotation=False):
        times = [k["time"] for k in keys]
        i = bisect.bisect_right(times, t) - 1
        if i < 0:
            return None
        if i >= len(keys) - 1:
            return [keys[-1].get(f, 0) for f in fields]
        a, b = keys[i], keys[i + 1]
        p = self._curve(a, (t - a["time"]) / (b["time"] - a["time"]))
        out = []
        for f in fields:
            va, vb = a.get(f, 0), b.get(f, 0)
            d = vb - va
            if rotation:
                d -= 360 * round(d / 360.0)
            out.append(va + d * p)
        return out

    def pose(self, anims):
        """anims: list of (animation name, time); later ones override earlier (tracks)."""
        local = [dict(b) for b in self.bones]
        att = dict(self.slot_att)
        order = [s["name"] for s in self.slots]
        for name, t in anims:
            a = self.data["animations"][name]
            for bname, tls in a.get("bones", {}).items():
                b = local[self.bone_index[bname]]
                base = self.bones[self.bone_index[bname]]
                if "rotate" in tls:
                    v = self._sample(tls["rotate"], t, ["angle"], True)
                    if v:
                        b["rotation"] = base.get("rotation", 0) + v[0]
                if "translate" in tls:
                    v = self._sample(tls["translate"], t, ["x", "y"])
                    if v:
                        b["x"], b["y"] = base.get("x", 0) + v[0], base.get("y", 0) + v[1]
                if "scale" in tls:
                    v = self._sample(tls["scale"], t, ["x", "y"])
                    if v:
                        b["scaleX"], b["scaleY"] = base.get("scaleX", 1) * v[0], base.get("scaleY", 1) * v[1]
                if "shear" in tls:
                    v = self._sample(tls["shear"], t, ["x", "y"])
                    if v:
                        b["shearX"], b["shearY"] = base.get("shearX", 0) + v[0], base.get("shearY", 0) + v[1]
            for sname, tls in a.get("slots", {}).items():
                keys = tls.get("attachment", [])
                times = [k["time"] for k in keys]
                i = bisect.bisect_right(times, t) - 1
                if i >= 0:
                    att[sname] = keys[i]["name"]
            dkeys = a.get("drawOrder", [])
            times = [k["time"] for k in dkeys]
            i = bisect.bisect_right(times, t) - 1
            if i >= 0:
                order = self._order(dkeys[i].get("offsets"))
        world = {}
        for b in local:
            r = math.radians(b.get("rotation", 0))
            shx, shy = math.radians(b.get("shearX", 0)), math.radians(b.get("shearY", 0))
            sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
            l = (math.cos(r + shx) * sx, math.cos(r + math.pi / 2 + shy) * sy,
                 math.sin(r + shx) * sx, math.sin(r + math.pi / 2 + shy) * sy, b.get("x", 0), b.get("y", 0))
            par = b.get("parent")
            if par is None:
                world[b["name"]] = l
            else:
                pa, pb, pc, pd, px, py = world[par]
                a_, b_, c_, d_, x, y = l
                world[b["name"]] = (pa * a_ + pb * c_, pa * b_ + pb * d_, pc * a_ + pd * c_,
                                    pc * b_ + pd * d_, pa * x + pb * y + px, pc * x + pd * y + py)
        return world, att, order

    def _order(self, offsets):
        names = [s["name"] for s in self.slots]
        if not offsets:
            return names
        n = len(names)
        out = [None] * n
        moved = set()
        for o in offsets:
            i = names.index(o["slot"])
            out[i + o["offset"]] = o["slot"]
            moved.add(o["slot"])
        rest = iter([s for s in names if s not in moved])
        return [s if s is not None else next(rest) for s in out]

    # --- drawing ----------------------------------------------------------------------
    def _frame(self, name, colour):
        key = (name, colour)
        if key in self.cache:
            return self.cache[key]
        idx = self.table["frameIndexesByName"].get(name + ".png")
        if idx is None:
            self.cache[key] = None
            return None
        fr = self.table["options"]["frames"][idx - 1]
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, fr["sourceWidth"], fr["sourceHeight"])
        ctx = cairo.Context(surf)
        ctx.set_source_surface(self.sheet, fr["sourceX"] - fr["x"], fr["sourceY"] - fr["y"])
        ctx.rectangle(fr["sourceX"], fr["sourceY"], fr["width"], fr["height"])
        ctx.fill()
        surf.flush()
        if colour.upper() != "FFFFFFFF":
            buf = np.ndarray((surf.get_height(), surf.get_stride() // 4, 4), np.uint8, surf.get_data())
            rgb = [int(colour[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
            for c, v in zip((2, 1, 0), rgb):   # cairo stores BGRA
                buf[:, :, c] = (buf[:, :, c] * v).astype(np.uint8)
            surf.mark_dirty()
        self.cache[key] = surf
        return surf

    def _mesh_tex(self, path):
        if path not in self.meshes:
            self.meshes[path] = cairo.ImageSurface.create_from_png(os.path.join(self.images_dir, path + ".png"))
        return self.meshes[path]

    def draw(self, ctx, anims, x, y, scale):
        world, att, order = self.pose(anims)
        slot_bone = {s["name"]: s["bone"] for s in self.slots}
        for sname in order:
            an = att.get(sname)
            if not an:
                continue
            a = self.skin[sname].get(an)
            if a is None:
                continue
            m = world[slot_bone[sname]]
            screen = cairo.Matrix(scale, 0, 0, -scale, x, y)
            bone = cairo.Matrix(m[0], m[2], m[1], m[3], m[4], m[5])
            if a.get("type", "region") == "mesh":
                tex = self._mesh_tex(a["path"])
                v, uv = a["vertices"], a["uvs"]
                # an unweighted grid mesh is an affine image of its texture
                p0, p1, p2 = (v[0], v[1]), (v[2], v[3]), None
                w_tex, h_tex = tex.get_width(), tex.get_height()
                vx = [(p1[0] - p0[0]) / (uv[2] * w_tex), (p1[1] - p0[1]) / (uv[2] * w_tex)]
                # the hull's last vertex lies on the first column, one row down
                last = a["hull"] - 1
                p2 = (v[2 * last], v[2 * last + 1])
                vy = [(p2[0] - p0[0]) / (uv[2 * last + 1] * h_tex), (p2[1] - p0[1]) / (uv[2 * last + 1] * h_tex)]
                att_m = cairo.Matrix(vx[0], vx[1], vy[0], vy[1], p0[0], p0[1])
                src = tex
            else:
                w, h = a.get("width", 0), a.get("height", 0)
                if w == 0 or h == 0:
                    continue
                src = self._frame(a.get("path", an), self.slot_col[sname])
                if src is None:
                    continue
                r = math.radians(a.get("rotation", 0))
                c, s = math.cos(r), math.sin(r)
                sx, sy = a.get("scaleX", 1), a.get("scaleY", 1)
                kx = w / src.get_width() * sx
                ky = h / src.get_height() * sy
                # picture pixel (u, v) -> attachment (u*kx - w/2, h/2 - v*ky)
                img = cairo.Matrix(kx, 0, 0, -ky, -w * sx / 2, h * sy / 2)
                rot = cairo.Matrix(c, s, -s, c, a.get("x", 0), a.get("y", 0))
                att_m = img.multiply(rot)
            total = att_m.multiply(bone).multiply(screen)
            ctx.save()
            ctx.set_matrix(total)
            ctx.set_source_surface(src, 0, 0)
            ctx.get_source().set_filter(cairo.FILTER_BILINEAR)
            ctx.paint_with_alpha(int(self.slot_col[sname][6:8], 16) / 255.0)
            ctx.restore()


def duration(animation):
    """An animation's length: its last key."""
    return max([k["time"] for b in animation.get("bones", {}).values() for tl in b.values() for k in tl] + [0.01])


def skater_table(root):
    sys.path.insert(0, HERE)
    import catalogue as C
    return {sid: (short, arms, tint) for sid, _n, short, arms, tint in C.SKATERS}


LOOKS = [("board06", "shirt02", "pants07"), ("board05", "shirt04", "pants03"),
         ("board09", "shirt10", "pants10"), ("board01", "shirt08", "pants08"),
         ("board10", "shirt07", "pants05")]


def canvas(w, h, bg=(0.93, 0.91, 0.96)):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(*bg)
    ctx.paint()
    return surf, ctx


def ground(ctx, y, w):
    ctx.set_source_rgb(0.55, 0.5, 0.65)
    ctx.rectangle(0, y, w, 3)
    ctx.fill()


def main():
    args = sys.argv[1:]
    root = ROOT
    if args and os.path.isdir(args[0]):
        root = args.pop(0)
    out = os.path.join(root, "out", "rig")
    os.makedirs(out, exist_ok=True)
    table = skater_table(root)
    probe = Rig(root)
    names = args or sorted(probe.data["animations"])

    # every skater in a few looks, standing in the shop and riding
    sc = 0.28
    cw, ch = 230, 340
    skaters = ["skater01", "skater07", "skater02", "skater03", "skater04", "skater05", "skater06"]
    surf, ctx = canvas(cw * len(skaters), ch * len(LOOKS) * 2)
    for j, look in enumerate(LOOKS):
        for i, sk in enumerate(skaters):
            for k, anim in enumerate(("shop_idle", "ride")):
                rig = Rig(root)
                rig.dress(sk, *look, table)
                row = j * 2 + k
                gy = ch * row + ch - 40
                ground(ctx, gy + 93 * sc, cw * len(skaters))
                tracks = [(anim, 0.0)]
                if sk == "skater07":
                    tracks.append(("zt_dreads_waving", 0.2))
                rig.draw(ctx, tracks, cw * i + cw / 2, gy, sc)
    surf.write_to_png(os.path.join(out, "skaters.png"))

    # a strip per animation
    rig = Rig(root)
    rig.dress("skater07", "board06", "shirt02", "pants07", table)
    for name in names:
        a = rig.data["animations"][name]
        dur = duration(a)
        n = 10
        sc = 0.2
        fw = 260
        surf, ctx = canvas(fw * n, 300)
        for k in range(n):
            t = dur * k / (n - 1)
            tracks = [(name, t)]
            if not name.startswith("zt_"):
                tracks.append(("zt_dreads_waving", t))
            else:
                tracks = [("ride", 0.0), (name, t)]
            gy = 230
            ground(ctx, gy + 93 * sc, fw * n)
            rig.draw(ctx, tracks, fw * k + fw / 2, gy, sc)
            ctx.set_source_rgb(0.2, 0.15, 0.3)
            ctx.move_to(fw * k + 6, 16)
            ctx.set_font_size(13)
            ctx.show_text("%s %.2fs" % (name if k == 0 else "", t))
        surf.write_to_png(os.path.join(out, "anim_%s.png" % name))

    # every animation on one page
    n, fw, fh, sc = 9, 150, 150, 0.11
    surf, ctx = canvas(fw * n + 120, fh * len(names))
    for row, name in enumerate(names):
        a = rig.data["animations"][name]
        dur = duration(a)
        gy = fh * row + fh - 30
        ground(ctx, gy + 93 * sc, fw * n + 120)
        ctx.set_source_rgb(0.2, 0.15, 0.3)
        ctx.move_to(4, fh * row + 14)
        ctx.set_font_size(12)
        ctx.show_text(name)
        for k in range(n):
            t = dur * k / (n - 1)
            tracks = [("ride", 0.0), (name, t)] if name.startswith("zt_") else [(name, t), ("zt_dreads_waving", t)]
            rig.draw(ctx, tracks, 120 + fw * k + fw / 2, gy, sc)
    surf.write_to_png(os.path.join(out, "all.png"))

    # the run's scale: 0.15 rig scale on a stage drawn at 0.75, magnified 3x afterwards
    sc = 0.15 * 0.75
    small, sctx = canvas(600, 280, (0.25, 0.2, 0.38))
    for k, (anim, t) in enumerate([("ride", 0.0), ("jump", 0.3), ("trick_flip", 0.25), ("trick_ff", 0.25),
                                   ("grind_fs", 0.0), ("trick_tg", 0.3), ("death_roll", 0.2),
                                   ("landing_hard", 0.12)]):
        for sk_i, sk in enumerate(("skater01", "skater07")):
            r2 = Rig(root)
            r2.dress(sk, *LOOKS[sk_i], table)
            r2.draw(sctx, [(anim, t), ("zt_dreads_waving", t)], 38 + k * 72, 120 + sk_i * 135, sc)
    small.write_to_png(os.path.join(out, "run_scale.png"))
    big = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1800, 840)
    bctx = cairo.Context(big)
    bctx.scale(3, 3)
    bctx.set_source_surface(small, 0, 0)
    bctx.get_source().set_filter(cairo.FILTER_NEAREST)
    bctx.paint()
    big.write_to_png(os.path.join(out, "run_scale_x3.png"))
    characters_sheet(root, table, out)
    print("preview: wrote %s" % out)


def magnified(small, k):
    big = cairo.ImageSurface(cairo.FORMAT_ARGB32, small.get_width() * k, small.get_height() * k)
    ctx = cairo.Context(big)
    ctx.scale(k, k)
    ctx.set_source_surface(small, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_NEAREST)
    ctx.paint()
    return big


TRICK_MOMENTS = (0.3, 0.5)
STAGE = 0.75          # the run's stage scale at 1366 x 768

# The super vehicles as src/game/supers/supers.cpp builds them (keep the two together):
# (skater, whole scale, parts back to front); a part is (picture, x, y, scale, turn, anchor x,
# anchor y) or ("group", x, y, turn, parts).
SM = "images/supermode/"
VEHICLES = [
    ("skater01", 1.0, [("images/game/drones/normal.png#459", 0, 70, 0.4, 0, 0.5, 0.5),
                       ("group", 0, 57, 10, [(SM + "body-joe.png", 0, -100, 1, 0, 0.5, 0.5),
                                             ("group", 12, -136, 120,
                                              [("images/purchase/board06.png", -66, -4, 0.15, 15, 0.5, 0.5),
                                               (SM + "arm-joe.png", 0, 0, 1, 0, 0.95, 0.55)]),
                                             (SM + "head-joe.png", -2.5, -142, 1, -20, 0.5, 1)])]),
    ("skater02", 1.0, [(SM + "bomb.png", 60, 30, 1, 0, 0.5, 0.5), (SM + "head_ostro.png", 33.5, -25, 0.75, -10, 0.5, 1)]),
    ("skater03", 1.0, [(SM + "flame2.png", -77.5, 30, 0.45, 0, 0.5, 0), (SM + "flame2.png", -51.5, 30, 0.5, 0, 0.5, 0),
                       (SM + "jetpack.png", -15, 21, 1, 0, 0.5, 0.5),
                       (SM + "head_pelko.png", -43, -33.5, 0.95, -10, 0.5, 1)]),
    ("skater04", 1.0, [(SM + "flame2.png", -20, 84, 0.5, 0, 0.5, 0), (SM + "ufo.png", -20, 30, 1, 0, 0.5, 0.5),
                       (SM + "head_dolmer.png", -6.5, -1, 0.95, -20, 0.5, 1)]),
    ("skater05", 1.0, [(SM + "flame2.png", -104, 105, 0.5, 0, 0.5, 0), (SM + "flame2.png", -70, 105, 0.35, 0, 0.5, 0),
                       (SM + "jet.png", 50, 70, 1, 0, 0.5, 0.5), (SM + "head_zk.png", 59.5, 21, 0.95, -10, 0.5, 1)]),
    ("skater06", 1.0, [(SM + "rocket.png", 84, 40, 1, 0, 0.5, 0.5), (SM + "head_zazo.png", 51.5, -11, 1, -10, 0.5, 1)]),
    ("skater07", 0.75, [(SM + "flame.png", -290, -21, 1, 0, 0.5, 0), (SM + "flame.png", -280, -1, 1, 0, 0.5, 0),
                        (SM + "bugatti.png", 10, 25, 1, 0, 0.5, 0.5), (SM + "medallion.png", 26, -46, 1, 30, 0.886, 0.04),
                        (SM + "head-zt.png", 20, -52.5, 1, -15, 0.5, 0.645),
                        (SM + "tovan-arm.png", 38, -42.5, 1, 15, 0.94, 0.86)]),
]


def draw_parts(ctx, root, parts, cache):
    for part in parts:
        ctx.save()
        if part[0] == "group":
            _g, x, y, turn, kids = part
            ctx.translate(x, y)
            ctx.rotate(math.radians(turn))
            draw_parts(ctx, root, kids, cache)
            ctx.restore()
            continue
        path, x, y, scale, turn, ax, ay = part
        frame_w = None
        if "#" in path:
            path, frame_w = path.split("#")
        if path not in cache:
            cache[path] = cairo.ImageSurface.create_from_png(os.path.join(root, "resources", path))
        img = cache[path]
        w = int(frame_w) if frame_w else img.get_width()
        h = img.get_height()
        ctx.translate(x, y)
        ctx.rotate(math.radians(turn))
        ctx.scale(scale, scale)
        ctx.rectangle(-ax * w, -ay * h, w, h)
        ctx.clip()
        ctx.set_source_surface(img, -ax * w, -ay * h)
        ctx.get_source().set_filter(cairo.FILTER_BILINEAR)
        ctx.paint()
        ctx.restore()


def characters_sheet(root, table, out):
    """The contact sheet of every character picture at the run's size, magnified 2x: every
    move of the rider at two moments (the tricks must tell apart from each other and from a
    jump), the seven super vehicles with their riders beside the rider on his board, and the
    seven super poses at the shop's size."""
    rig = Rig(root)
    rig.dress("skater01", *LOOKS[0], table)
    names = ["ride", "jump", "mid_air"] + sorted(n for n in rig.data["animations"] if n.startswith("trick_"))
    names += ["grind_fs", "grind_bs", "grind_side", "landing_hard", "death_roll", "run", "run_ride", "shop_idle",
              "shop_cheer"]
    sc, fw, fh, cols = 0.15 * STAGE, 84, 150, 6
    cw = fw * len(TRICK_MOMENTS) + 8
    rows = -(-len(names) // cols)
    vh, ph = 220, 200
    small, ctx = canvas(cw * cols, fh * rows + vh * 3 + ph, (0.25, 0.2, 0.38))

    def label(text, x, y):
        ctx.set_source_rgb(1, 1, 1)
        ctx.set_font_size(10)
        ctx.move_to(x, y)
        ctx.show_text(text)

    for i, name in enumerate(names):
        x0, y0 = cw * (i % cols), fh * (i // cols)
        a = rig.data["animations"][name]
        dur = duration(a)
        label(name, x0 + 4, y0 + 12)
        gy = y0 + fh - 26
        ground(ctx, gy + 93 * sc, cw * cols) if i % cols == 0 else None
        for k, f in enumerate(TRICK_MOMENTS):
            rig.draw(ctx, [(name, dur * f)], x0 + 4 + fw * k + fw / 2, gy, sc)
    # vehicles: placed 30 right of and 56 above the rider's body, as the run does
    cache = {}
    top = fh * rows
    for i, (sid, whole, parts) in enumerate(VEHICLES):
        vx = 170 + (i % 3) * 360 if i < 6 else 560
        vy = top + 120 + (i // 3) * vh
        body_x, body_y = vx - 30 * STAGE, vy + 56 * STAGE
        label(sid, vx - 100, vy - 90)
        r2 = Rig(root)
        r2.dress(sid, *LOOKS[0], table)
        r2.draw(ctx, [("ride", 0.0)], body_x - 120 * STAGE, body_y + 50 * STAGE, sc)  # the rider for size
        ctx.save()
        ctx.translate(vx, vy)
        ctx.scale(STAGE * whole, STAGE * whole)
        draw_parts(ctx, root, parts, cache)
        ctx.restore()
    # super poses, as the shop shows them (0.5 of the picture on the 0.75 stage)
    top += vh * 3
    for i in range(7):
        sid = "skater%02d" % (i + 1)
        ctx.save()
        ctx.translate(70 + i * 140, top + ph / 2)
        ctx.scale(0.5 * STAGE, 0.5 * STAGE)
        parts = [("images/skaters/super/new/%s.png" % sid, 0, 0, 1, 0, 0.5, 0.5)]
        if sid == "skater01":
            parts += [("images/purchase/board06.png", -118, -186, 0.5, 20, 0.5, 0.5),
                      ("images/skaters/super/new/skater01_arm.png", -60, -110, 1, 0, 0.5, 0.5)]
        draw_parts(ctx, root, parts, cache)
        ctx.restore()
    magnified(small, 2).write_to_png(os.path.join(out, "characters_x2.png"))


if __name__ == "__main__":
    main()
