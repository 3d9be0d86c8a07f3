"""Packed sheets: render every frame at 1x and 2x, trim, pack, write the two images and
the sheet table (JSON next to the image)."""

import json
import os
import cairo

import render
from pack import pack_smallest


class Frame:
    """One picture of a sheet: drawn by draw(ctx), or already rendered as {scale: surface}."""

    def __init__(self, name, w, h, draw=None, rendered=None):
        self.name, self.w, self.h, self.draw, self.rendered = name, int(w), int(h), draw, rendered


def build_sheet(root, rel_png, frames, trim=True, pad=2):
    """Packs the frames into the smallest image that holds them (1x at most 2048 a side)."""
    names = [f.name for f in frames]
    if len(set(names)) != len(names):
        raise ValueError("duplicate frame names in " + rel_png)
    rendered, boxes = {}, {}
    for f in frames:
        rendered[f.name] = f.rendered or {s: render.render(f.w, f.h, f.draw, s) for s in render.SCALES}
        boxes[f.name] = render.trim_box(f.w, f.h, rendered[f.name]) if trim else (0, 0, f.w, f.h)
    width, height, spots = pack_smallest({n: (b[2], b[3]) for n, b in boxes.items()}, pad)

    for s in render.SCALES:
        sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * s, height * s)
        ctx = cairo.Context(sheet)
        for f in frames:
            tx, ty, tw, th = boxes[f.name]
            px, py = spots[f.name]
            ctx.save()
            ctx.rectangle(px * s, py * s, tw * s, th * s)
            ctx.clip()
            ctx.set_source_surface(rendered[f.name][s], (px - tx) * s, (py - ty) * s)
            ctx.set_operator(cairo.OPERATOR_SOURCE)
            ctx.paint()
            ctx.restore()
        render.save(sheet, render.out_path(root, rel_png, s))

    # Frames in the byte order of their file names; numbers are 1-based.
    ordered = sorted(frames, key=lambda f: (f.name + ".png").encode())
    records, index = [], {}
    for i, f in enumerate(ordered, start=1):
        tx, ty, tw, th = boxes[f.name]
        px, py = spots[f.name]
        records.append({"x": px, "y": py, "width": tw, "height": th,
                        "sourceX": tx, "sourceY": ty, "sourceWidth": f.w, "sourceHeight": f.h})
        index[f.name + ".png"] = i
    table = {"options": {"frames": records, "sheetContentWidth": width, "sheetContentHeight": height},
             "frameIndexesByName": index}
    json_path = os.path.join(root, os.path.splitext(rel_png)[0] + ".json")
    with open(json_path, "w") as fh:
        fh.write(dumps_table(table))
    return table


def dumps_table(table):
    """One frame record per line keeps diffs of the tables readable."""
    opts = table["options"]
    lines = ['{"options": {"frames": [']
    recs = [json.dumps(r, separators=(", ", ": ")) for r in opts["frames"]]
    lines.append(",\n".join("  " + r for r in recs))
    lines.append('], "sheetContentWidth": %d, "sheetContentHeight": %d},' % (opts["sheetContentWidth"], opts["sheetContentHeight"]))
    lines.append('"frameIndexesByName": {')
    idx = ['  %s: %d' % (json.dumps(k), v) for k, v in table["frameIndexesByName"].items()]
    lines.append(",\n".join(idx))
    lines.append("}}")
    return "\n".join(lines) + "\n"
