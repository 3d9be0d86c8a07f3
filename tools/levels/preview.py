"""Draws every level segment as a diagram: out/levels/seqNN.png (and all.png).
Rails with their body boxes, posts and graffiti room, bills, the lines the layout was
made from (with the rider's reach around them), pedestrians, trucks, shoes and markers.
Usage: tools/levels/preview [NN ...]"""

import json
import math
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout  # noqa: E402
import physics as ph  # noqa: E402
import segments  # noqa: E402

OUT = os.path.join(ph.REPO, "out", "levels")
SCALE = 0.5
PAD = 40
W = int((ph.SEG_REACH + 460) * SCALE) + 2 * PAD
H = int(ph.CONTENT_H * SCALE) + 2 * PAD + 30
X0 = -200   # leftmost segment x shown

# Pedestrians as the bag may draw them: (pool, picture scale, bottom edge in the group, y shift).
WALKERS = [("cop", 0.45, 80, 10), ("stickup", 0.4, 60, 20), ("paparazzi", 0.4, 62, 24),
           ("girl", 0.45, 62, 16), ("trashcan", 0.45, None, 20)]


def sx(x):
    return PAD + (x - X0) * SCALE


def sy(y):
    return PAD + 30 + y * SCALE


def rect(ctx, x, y, w, h):
    ctx.rectangle(sx(x - w / 2), sy(y - h / 2), w * SCALE, h * SCALE)


def load(n):
    with open(os.path.join(ph.RES, "game/info/seqs/seq%02d.json" % n)) as f:
        return json.load(f)


def draw_backdrop(ctx, n, title):
    ctx.set_source_rgb(0.13, 0.11, 0.2)
    ctx.paint()
    ctx.set_source_rgb(0.18, 0.15, 0.28)
    ctx.rectangle(sx(0), sy(0), ph.SEG_LEN * SCALE, ph.CONTENT_H * SCALE)
    ctx.fill()
    ctx.set_source_rgb(0.24, 0.2, 0.34)
    ctx.rectangle(sx(ph.SEG_LEN), sy(0), (ph.SEG_REACH - ph.SEG_LEN) * SCALE, ph.CONTENT_H * SCALE)
    ctx.fill()
    ctx.set_source_rgb(0.35, 0.33, 0.4)
    ctx.rectangle(sx(X0), sy(ph.FLOOR_TOP), (ph.SEG_REACH + 460) * SCALE, 30 * SCALE)
    ctx.fill()
    # How high the rider gets from the street: one jump, and a jump with the trick at its top.
    ctx.set_line_width(1)
    for rise, label in ((ph.jump_apex(), "jump"), (ph.jump_apex(trick_at_apex=True), "jump + trick")):
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_dash([4, 4])
        ctx.move_to(sx(X0), sy(ph.GROUND_BODY - rise))
        ctx.line_to(sx(ph.SEG_REACH + 250), sy(ph.GROUND_BODY - rise))
        ctx.stroke()
        ctx.set_dash([])
        ctx.move_to(sx(ph.SEG_REACH + 60), sy(ph.GROUND_BODY - rise) - 3)
        ctx.show_text(label)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_font_size(16)
    ctx.move_to(PAD, PAD + 6)
    ctx.show_text("seq%02d  %s" % (n, title))


def draw_rail(ctx, g):
    r = ph.Rail(g["name"], g["x"], g["y"], g.get("angle", 0) or 0, g.get("lock", False), g.get("hidden", False))
    if r.flat and not r.hidden:
        room = r.room()
        fits = [g for g in ("graff01", "graff02", "graff03") if ph.SIZES[g][0] <= room]
        if fits:   # where graffiti may be painted (its drawn part lies under the rail)
            ctx.set_source_rgba(1.0, 0.25, 0.65, 0.25)
            ctx.rectangle(sx(r.x - room / 2), sy(r.y - 13), room * SCALE, 65 * SCALE)
            ctx.fill()
        for px in r.posts():
            ctx.set_source_rgb(0.7, 0.7, 0.75)
            ctx.rectangle(sx(px - 7), sy(r.y + 10), 14 * SCALE, (698 - r.y - 10) * SCALE)
            ctx.fill()
            ctx.rectangle(sx(px - 20), sy(680), 40 * SCALE, 18 * SCALE)
            ctx.fill()
    ctx.save()
    ctx.translate(sx(r.x), sy(r.y))
    ctx.rotate(math.radians(r.angle))
    ctx.set_source_rgba(0.15, 0.9, 0.95, 0.25 if r.hidden else 0.9)
    ctx.rectangle(-r.w / 2 * SCALE, -12 * SCALE, r.w * SCALE, 24 * SCALE)
    ctx.fill()
    ctx.set_source_rgb(1, 1, 0.3)
    ctx.set_line_width(1)
    ctx.rectangle(-r.hx * SCALE, -r.hy * SCALE, 2 * r.hx * SCALE, 2 * r.hy * SCALE)
    ctx.stroke()
    ctx.restore()
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_font_size(10)
    ctx.move_to(sx(r.x) - 18, sy(r.y) + 18)
    tag = r.name + ("  %+d°" % r.angle if r.angle else "") + (" lock" if r.lock else "") + (" hidden" if r.hidden else "")
    ctx.show_text(tag)
    return r


def draw_other(ctx, o):
    k, x, y = o["kind"], o["x"], o["y"]
    ctx.set_line_width(1.5)
    if k == "pimp":
        for pool, scale, bottom, shift in WALKERS:
            w, h = ph.SIZES[pool]
            w, h = w * scale, h * scale
            cy = y + shift + (bottom - h / 2 if bottom is not None else 0)
            ctx.set_source_rgba(1.0, 0.45, 0.2, 0.5)
            rect(ctx, x, cy, w, h)
            ctx.stroke()
    elif k == "truck":
        w, h = ph.SIZES["truck"]
        ctx.set_source_rgba(0.9, 0.6, 0.2, 0.7)
        rect(ctx, x, y, w, h)
        ctx.stroke()
    elif k == "shoe":
        ctx.set_source_rgba(1.0, 0.85, 0.2, 0.9)
        ctx.arc(sx(x), sy(y - 6), 60 * SCALE, 0, 2 * math.pi)
        ctx.fill()
    else:
        ctx.set_source_rgba(0.8, 0.8, 1.0, 0.8)
        ctx.arc(sx(x), sy(y), 8, 0, 2 * math.pi)
        ctx.stroke()
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_font_size(10)
    ctx.move_to(sx(x) - 12, sy(y) - 12)
    ctx.show_text(k)


ROUTE_COLOURS = [(1.0, 0.9, 0.3), (0.5, 1.0, 0.5), (1.0, 0.5, 0.9)]


def draw_routes(ctx, seg):
    for i, route in enumerate(seg.routes):
        cr, cg, cb = ROUTE_COLOURS[i % len(ROUTE_COLOURS)]
        pts = [(x, y) for x, y in route.path if X0 <= x <= ph.SEG_REACH + 250]
        ctx.set_source_rgba(cr, cg, cb, 0.08)
        ctx.set_line_width(2 * ph.RIDER_R * SCALE)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for j, (x, y) in enumerate(pts):
            (ctx.move_to if j == 0 else ctx.line_to)(sx(x), sy(y))
        ctx.stroke()
        ctx.set_source_rgba(cr, cg, cb, 0.8)
        ctx.set_line_width(1.5)
        for j, (x, y) in enumerate(pts):
            (ctx.move_to if j == 0 else ctx.line_to)(sx(x), sy(y))
        ctx.stroke()
        for _, what, _, x, y in route.events:
            if what in ("jump", "trick"):
                ctx.arc(sx(x), sy(y), 4 if what == "jump" else 6, 0, 2 * math.pi)
                ctx.fill()


def draw(n):
    data = load(n)
    try:
        seg = segments.build(n)
        title = seg.title
    except KeyError:
        # A segment written by hand (the truck): show where rolling on without a touch goes.
        seg = layout.Segment(n, "(written by hand) rolling on without a touch")
        for g in data.get("grinds", []):
            r = seg.rail(g["name"], g["x"], g["y"], g.get("angle", 0) or 0)
            r.lock, r.hidden = g.get("lock", False), g.get("hidden", False)
        seg.line(note="no touch")
        title = seg.title
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, W, H)
    ctx = cairo.Context(surf)
    draw_backdrop(ctx, n, title)
    for g in data.get("grinds", []):
        draw_rail(ctx, g)
    if seg is not None:
        draw_routes(ctx, seg)
    bw, bh = ph.SIZES["cash"]
    for c in data.get("cash", []):
        ctx.set_source_rgba(0.3, 0.85, 0.35, 0.85)
        rect(ctx, c["x"], c["y"], bw, bh)
        ctx.fill()
    for o in data.get("other", []) or []:
        draw_other(ctx, o)
    ctx.set_source_rgb(0.8, 0.8, 0.8)
    ctx.set_font_size(11)
    ctx.move_to(PAD, H - 10)
    ctx.show_text("%d bills, %d rails   run %.0f u/s, jump %.0f u/s, gravity %.0f u/s²" % (
        len(data.get("cash", [])), len(data.get("grinds", [])), ph.RUN_SPEED, ph.JUMP_SPEED, ph.GRAVITY))
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, "seq%02d.png" % n)
    surf.write_to_png(path)
    return path


def main(argv):
    wanted = [int(a) for a in argv[1:]] or list(range(1, 28))
    for n in wanted:
        print(draw(n))


if __name__ == "__main__":
    main(sys.argv)
