"""Builds the rider rig: shop catalogue, skeleton data, half-size part sheet, mesh textures.

Usage: make.py REPO_ROOT
"""

import hashlib
import json
import os
import sys

# One packer for every sheet of the game, shared with tools/art (appended: this
# folder's own modules, such as draw, come first).
sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

import cairo
import numpy as np

import anims as A
import catalogue as C
import draw as D
import motion as M
import parts as P
import rigdef as R
from pack import pack_smallest  # noqa: E402


def surface_rgba(surf):
    h, w = surf.get_height(), surf.get_width()
    buf = np.ndarray((h, surf.get_stride() // 4, 4), np.uint8, surf.get_data())[:, :w]
    return buf


def trim_box(surf):
    a = surface_rgba(surf)[:, :, 3]
    ys, xs = np.nonzero(a > 0)
    if len(xs) == 0:
        return (0, 0, 1, 1)
    x0, y0 = max(0, xs.min() - 1), max(0, ys.min() - 1)
    x1, y1 = min(a.shape[1], xs.max() + 2), min(a.shape[0], ys.max() + 2)
    return (int(x0), int(y0), int(x1 - x0), int(y1 - y0))


def build_sheet(imgs, out_dir):
    names = sorted(n + ".png" for n in imgs)
    names.sort(key=lambda s: s.encode())
    half = {}
    boxes = {}
    for fname in names:
        w, h, _jx, _jy, _axis, fn = imgs[fname[:-4]]
        surf = D.render(w, h, fn, 0.5)
        half[fname] = surf
        boxes[fname] = trim_box(surf)
    # the least image that holds every part, as the art's sheets are packed
    sheet_w, sheet_h, pos = pack_smallest({n: (b[2], b[3]) for n, b in boxes.items()})
    frames, index = [], {}
    for k, fname in enumerate(names):
        bx, by, bw, bh = boxes[fname]
        x, y = pos[fname]
        w, h = imgs[fname[:-4]][0], imgs[fname[:-4]][1]
        frames.append({"x": x, "y": y, "width": bw, "height": bh, "sourceX": bx, "sourceY": by,
                       "sourceWidth": w // 2, "sourceHeight": h // 2})
        index[fname] = k + 1
    for scale, suffix in ((1, ""), (2, "@2x")):
        sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, sheet_w * scale, sheet_h * scale)
        ctx = cairo.Context(sheet)
        for fname, fr in zip(names, frames):
            if scale == 1:
                src = half[fname]
            else:
                w, h, _jx, _jy, _axis, fn = imgs[fname[:-4]]
                src = D.render(w, h, fn, 1.0)
            ctx.save()
            ctx.rectangle(fr["x"] * scale, fr["y"] * scale, fr["width"] * scale, fr["height"] * scale)
            ctx.clip()
            ctx.set_source_surface(src, (fr["x"] - fr["sourceX"]) * scale, (fr["y"] - fr["sourceY"]) * scale)
            ctx.paint()
            ctx.restore()
        sheet.write_to_png(os.path.join(out_dir, "spine_half_01%s.png" % suffix))
    table = {"options": {"frames": frames, "sheetContentWidth": sheet_w, "sheetContentHeight": sheet_h},
             "frameIndexesByName": index}
    with open(os.path.join(out_dir, "spine_half_01.json"), "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")
    used = sum(fr["width"] * fr["height"] for fr in frames)
    return len(frames), used / float(sheet_w * sheet_h)


def build_meshes(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, make in P.MESH_IMAGES.items():
        canvas, art = make()
        w, h, fn = art
        D.render(w, h, fn, 0.5).write_to_png(os.path.join(out_dir, name + ".png"))
        D.render(w, h, fn, 1.0).write_to_png(os.path.join(out_dir, name + "@2x.png"))


def setup_locals():
    p = M.post(A.K(0.0)[1])
    return R.solve(p)


def skeleton(imgs):
    setup = setup_locals()
    bones = []
    for name, parent, _off, length in R.BONES:
        x, y, rot, sx, sy = setup[name]
        b = {"name": name}
        if parent:
            b["parent"] = parent
        b.update({"length": length, "x": round(x, 2), "y": round(y, 2), "rotation": round(rot, 2),
                  "scaleX": sx, "scaleY": sy, "shearX": 0, "shearY": 0})
        bones.append(b)
    slots = []
    for name, bone in P.SLOTS:
        s = {"name": name, "bone": bone, "color": P.SETUP_COLOUR.get(name, "FFFFFFFF")}
        if P.SETUP_ATTACHMENT[name]:
            s["attachment"] = P.SETUP_ATTACHMENT[name]
        s["blend"] = "normal"
        slots.append(s)
    skins = [{"name": "default", "attachments": P.skin_attachments(imgs)}]
    animations = {}
    body = A.defs()
    for name in sorted(body):
        dur, loop, keys = body[name]
        samples = M.build(keys, dur, loop)
        bt = M.timelines(samples, setup)
        st, order = M.switches(samples)
        animations[name] = {"bones": bt, "slots": st, "drawOrder": order}
    for name, spec in A.HAIR.items():
        animations[name] = A.hair_timelines(spec)
    data = {"skeleton": {"hash": "", "spine": "3.8.99", "x": -320, "y": -93, "width": 640,
                         "height": 1080, "images": "./images/"},
            "bones": bones, "slots": slots, "skins": skins, "animations": animations}
    digest = hashlib.sha1(json.dumps(data, sort_keys=True).encode()).digest()
    import base64
    data["skeleton"]["hash"] = base64.b64encode(digest)[:11].decode()
    return data


def main(root):
    res = os.path.join(root, "resources")
    shop = os.path.join(res, "game", "info", "json")
    rig = os.path.join(res, "spine-orlix")
    sheets = os.path.join(rig, "sheets")
    for d in (shop, sheets):
        os.makedirs(d, exist_ok=True)
    C.write(os.path.join(shop, "shop.json"))
    imgs = P.images()
    n, fill = build_sheet(imgs, sheets)
    build_meshes(os.path.join(rig, "images"))
    data = skeleton(imgs)
    with open(os.path.join(rig, "character.json"), "w") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")
    keys = sum(len(tl) for a in data["animations"].values() for b in a.get("bones", {}).values()
               for tl in b.values())
    print("rig: %d frames (%.0f%% of the sheet), %d animations, %d bone keys"
          % (n, fill * 100, len(data["animations"]), keys))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
