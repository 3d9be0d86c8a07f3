"""Rendering core: draw a picture from its vector source at 1x or 2x, trim, save.

A picture is described by its untrimmed size in content pixels and a draw function
draw(ctx) that paints in content pixels; the context is already scaled for @2x.
"""

import json
import os
import cairo
import numpy as np

SCALES = (1, 2)


def surface_for(w, h, scale):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w * scale), int(h * scale))
    ctx = cairo.Context(surf)
    ctx.scale(scale, scale)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def render(w, h, draw, scale):
    surf, ctx = surface_for(w, h, scale)
    draw(ctx)
    surf.flush()
    return surf


def alpha_of(surf):
    """Alpha channel as a (h, w) uint8 array (ARGB32 is B,G,R,A in memory on little endian)."""
    h, w, stride = surf.get_height(), surf.get_width(), surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)
    return buf[:, : w * 4].reshape(h, w, 4)[:, :, 3]


def opaque_box(surf):
    """(x0, y0, x1, y1) of the non-transparent pixels, or None when all is clear."""
    a = alpha_of(surf)
    rows = np.nonzero(a.any(axis=1))[0]
    if rows.size == 0:
        return None
    cols = np.nonzero(a.any(axis=0))[0]
    return int(cols[0]), int(rows[0]), int(cols[-1]) + 1, int(rows[-1]) + 1


def trim_box(w, h, surfaces):
    """Trim rectangle in content pixels that holds every drawn pixel at every scale."""
    box = None
    for scale, surf in surfaces.items():
        b = opaque_box(surf)
        if b is None:
            continue
        x0 = b[0] // scale
        y0 = b[1] // scale
        x1 = -(-b[2] // scale)
        y1 = -(-b[3] // scale)
        if box is None:
            box = [x0, y0, x1, y1]
        else:
            box = [min(box[0], x0), min(box[1], y0), max(box[2], x1), max(box[3], y1)]
    if box is None:
        return w // 2, h // 2, 1, 1  # one clear pixel in the middle keeps the frame
    return box[0], box[1], min(w, box[2]) - box[0], min(h, box[3]) - box[1]


def save(surf, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.write_to_png(path)


def out_path(root, rel, scale):
    base, ext = os.path.splitext(rel)
    return os.path.join(root, base + ("@2x" if scale == 2 else "") + ext)


def write_picture(root, rel, w, h, draw):
    """A single picture file plus its @2x, drawn from the same source."""
    for s in SCALES:
        save(render(w, h, draw, s), out_path(root, rel, s))


def write_trimmed_picture(root, rel, w, h, draw, pad=1):
    """A single picture and its @2x, saved whole, with beside them "<name>.trim.json": the
    part that shows, in 1x pixels (one clear pixel around it, so that filtering at its
    edge reads the same clear neighbours), for the game to hold only that part."""
    surfs = {s: render(w, h, draw, s) for s in SCALES}
    for s, surf in surfs.items():
        save(surf, out_path(root, rel, s))
    x, y, tw, th = trim_box(w, h, surfs)
    x0, y0 = max(0, x - pad), max(0, y - pad)
    x1, y1 = min(w, x + tw + pad), min(h, y + th + pad)
    table = {"x": x0, "y": y0, "width": x1 - x0, "height": y1 - y0, "sourceWidth": int(w), "sourceHeight": int(h)}
    with open(os.path.join(root, os.path.splitext(rel)[0] + ".trim.json"), "w") as f:
        f.write(json.dumps(table) + "\n")


def strip_layout(frame_w, count, max_width=2048):
    cols = max(1, min(count, max_width // frame_w))
    rows = -(-count // cols)
    return cols, rows


def _strip_drawing(frame_w, frame_h, count, draw_frame, cols):
    def draw(ctx):
        for i in range(count):
            cx, cy = (i % cols) * frame_w, (i // cols) * frame_h
            ctx.save()
            ctx.rectangle(cx, cy, frame_w, frame_h)
            ctx.clip()
            ctx.translate(cx, cy)
            draw_frame(ctx, i)
            ctx.restore()
    return draw


def write_strip(root, rel, frame_w, frame_h, count, draw_frame):
    """Sprite strip of equal frames, left to right then top to bottom, rows as wide as
    the image. draw_frame(ctx, i) paints frame i (0-based) in a frame_w x frame_h box."""
    cols, rows = strip_layout(frame_w, count)
    write_picture(root, rel, cols * frame_w, rows * frame_h, _strip_drawing(frame_w, frame_h, count, draw_frame, cols))
    return cols, rows


def strip_frames(frame_w, frame_h, count, draw_frame):
    """The frames of a strip drawn as write_strip draws them, cut out one by one:
    [{scale: surface}], for a sheet that trims and packs them."""
    cols, rows = strip_layout(frame_w, count)
    draw = _strip_drawing(frame_w, frame_h, count, draw_frame, cols)
    whole = {s: render(cols * frame_w, rows * frame_h, draw, s) for s in SCALES}
    out = []
    for i in range(count):
        cx, cy = (i % cols) * frame_w, (i // cols) * frame_h
        cut = {}
        for s, surf in whole.items():
            one = cairo.ImageSurface(cairo.FORMAT_ARGB32, frame_w * s, frame_h * s)
            ctx = cairo.Context(one)
            ctx.set_operator(cairo.OPERATOR_SOURCE)
            ctx.set_source_surface(surf, -cx * s, -cy * s)
            ctx.paint()
            one.flush()
            cut[s] = one
        out.append(cut)
    return out
