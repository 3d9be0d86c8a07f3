"""Contact sheets: every frame of every sheet on a checkerboard with its name, so the art
can be reviewed at a glance. Writes out/contact/<sheet>.png."""

import json
import math
import os
import sys

import cairo

import style as S

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))


def find_tables(res):
    """Every sheet table with its packed image: the run's and the rider rig's."""
    out = []
    for top in ("images", "spine-orlix"):
        for base, _, files in os.walk(os.path.join(res, top)):
            for f in sorted(files):
                if f.endswith(".json") and os.path.exists(os.path.join(base, f[:-5] + ".png")):
                    out.append(os.path.join(base, f[:-5]))
    return sorted(out)


_MEASURE = cairo.Context(cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1))


def label_width(text, size):
    """Width of a label, so that narrow frames keep their names readable."""
    _MEASURE.select_font_face("DejaVu Sans", 0, 0)
    _MEASURE.set_font_size(size)
    return _MEASURE.text_extents(text).x_advance


def contact(stem, out_dir, max_w=1800):
    table = json.load(open(stem + ".json"))
    img = cairo.ImageSurface.create_from_png(stem + ".png")
    names = {v: k for k, v in table["frameIndexesByName"].items()}
    frames = table["options"]["frames"]
    cells = []
    for i, f in enumerate(frames, start=1):
        cells.append((names.get(i, "?"), f))
    # lay out cells in rows, each cell as large as the untrimmed picture (capped)
    pad, label = 10, 16
    x = y = pad
    row_h = 0
    spots = []
    for name, f in cells:
        sc = min(1.0, 420.0 / max(f["sourceWidth"], f["sourceHeight"]))
        w, h = f["sourceWidth"] * sc, f["sourceHeight"] * sc
        cw = max(w, label_width("%s %dx%d" % (name, f["sourceWidth"], f["sourceHeight"]), 11)) + pad
        if x + cw > max_w:
            x, y = pad, y + row_h + label + pad
            row_h = 0
        spots.append((name, f, sc, x, y))
        x += cw
        row_h = max(row_h, h)
    total_h = int(y + row_h + label + 2 * pad)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, max_w, total_h)
    ctx = cairo.Context(surf)
    S.set_colour(ctx, "#DDDDDD")
    ctx.paint()
    for name, f, sc, x, y in spots:
        w, h = f["sourceWidth"] * sc, f["sourceHeight"] * sc
        ctx.save()
        ctx.rectangle(x, y, w, h)
        ctx.clip()
        for cy in range(int(h // 8) + 1):
            for cx in range(int(w // 8) + 1):
                ctx.set_source_rgb(*((0.8, 0.8, 0.8) if (cx + cy) % 2 else (0.6, 0.6, 0.6)))
                ctx.rectangle(x + cx * 8, y + cy * 8, 8, 8)
                ctx.fill()
        ctx.translate(x, y)
        ctx.scale(sc, sc)
        ctx.rectangle(f["sourceX"], f["sourceY"], f["width"], f["height"])
        ctx.clip()
        ctx.set_source_surface(img, f["sourceX"] - f["x"], f["sourceY"] - f["y"])
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.9, 0.1, 0.3)
        ctx.set_line_width(1)
        ctx.rectangle(x + 0.5, y + 0.5, w - 1, h - 1)
        ctx.stroke()
        ctx.set_source_rgb(0, 0, 0)
        ctx.select_font_face("DejaVu Sans", 0, 0)
        ctx.set_font_size(11)
        ctx.move_to(x, y + h + 12)
        ctx.show_text("%s %dx%d" % (name, f["sourceWidth"], f["sourceHeight"]))
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, os.path.basename(stem) + ".png")
    surf.write_to_png(path)
    return path


def main(argv):
    res = os.path.join(REPO, "resources")
    out = os.path.join(REPO, "out", "contact")
    only = set(argv[1:])
    for stem in find_tables(res):
        if only and os.path.basename(stem) not in only:
            continue
        print(contact(stem, out))


if __name__ == "__main__":
    main(sys.argv)


def contact_pictures(rels, out_name, max_w=1800, cap=300):
    """Single pictures and strips, each on a checkerboard with its path."""
    res = os.path.join(REPO, "resources")
    imgs = [(r, cairo.ImageSurface.create_from_png(os.path.join(res, r))) for r in rels]
    pad, label = 10, 16
    x = y = pad
    row_h = 0
    spots = []
    for r, img in imgs:
        sc = min(1.0, cap / max(img.get_width(), img.get_height()))
        w, h = img.get_width() * sc, img.get_height() * sc
        cw = max(w, label_width("%s %dx%d" % (r.replace("images/", ""), img.get_width(), img.get_height()), 10)) + pad
        if x + cw > max_w:
            x, y, row_h = pad, y + row_h + label + pad, 0
        spots.append((r, img, sc, x, y))
        x += cw
        row_h = max(row_h, h)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, max_w, int(y + row_h + label + 2 * pad))
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.45, 0.45, 0.5)
    ctx.paint()
    for r, img, sc, x, y in spots:
        w, h = img.get_width() * sc, img.get_height() * sc
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(sc, sc)
        ctx.set_source_surface(img, 0, 0)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(1, 1, 1)
        ctx.select_font_face("DejaVu Sans", 0, 0)
        ctx.set_font_size(10)
        ctx.move_to(x, y + h + 12)
        ctx.show_text("%s %dx%d" % (r.replace("images/", ""), img.get_width(), img.get_height()))
    out = os.path.join(REPO, "out", "contact", out_name + ".png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    surf.write_to_png(out)
    return out


def singles(prefixes):
    res = os.path.join(REPO, "resources")
    rels = []
    for base, _, files in os.walk(os.path.join(res, "images")):
        for f in sorted(files):
            rel = os.path.relpath(os.path.join(base, f), res)
            if f.endswith(".png") and "@2x" not in f and not os.path.exists(os.path.join(base, f[:-4] + ".json")):
                if any(rel.startswith(p) for p in prefixes):
                    rels.append(rel)
    return sorted(rels)
