"""Drawing helpers for the rider's parts: shapes in data units, one bold outline."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import style  # noqa: E402
import cairo  # noqa: E402

OUTLINE = style.OUTLINE
# Outline in data units: 2.25 px in the run (the world's medium line), 10 in the shop. Read
# when a part is drawn, so a larger picture of the rider can draw it at its own weight
# (figure.py's `line`).
OL = 20.0
OL_THIN = 10.0       # inner detail lines and small parts


def col(ctx, hex_colour, alpha=1.0):
    style.set_colour(ctx, hex_colour, alpha)


def fill_stroke(ctx, fill, width=None, alpha=1.0):
    style.fill_stroke(ctx, fill, OL if width is None else width, OUTLINE, alpha)


def stroke(ctx, width=None, colour=OUTLINE, alpha=1.0):
    ctx.set_line_width(OL_THIN if width is None else width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    col(ctx, colour, alpha)
    ctx.stroke()


def capsule(ctx, x0, y0, r0, x1, y1, r1):
    """Tapered capsule from circle (x0,y0,r0) to circle (x1,y1,r1)."""
    a = math.atan2(y1 - y0, x1 - x0)
    length = max(1e-3, math.hypot(x1 - x0, y1 - y0))
    phi = math.asin(max(-0.99, min(0.99, (r0 - r1) / length)))
    ctx.new_sub_path()
    ctx.arc(x0, y0, r0, a + math.pi / 2 + phi, a + 3 * math.pi / 2 - phi)
    ctx.arc(x1, y1, r1, a - math.pi / 2 - phi, a + math.pi / 2 + phi)
    ctx.close_path()


def limb(ctx, x0, y0, r0, x1, y1, r1, fill, pattern=None, open_start=False, open_end=False, width=None,
         light=True):
    """A tapered capsule whose joint ends can be left open: an open end's cap is filled but not
    outlined, so the part it overlaps (drawn behind, with its own outlined cap of the same
    radius) gives the silhouette there and no line crosses the joint at any bend."""
    width = OL if width is None else width
    a = math.atan2(y1 - y0, x1 - x0)
    length = max(1e-3, math.hypot(x1 - x0, y1 - y0))
    phi = math.asin(max(-0.99, min(0.99, (r0 - r1) / length)))
    plus, minus = a + math.pi / 2 + phi, a + 3 * math.pi / 2 - phi
    at = lambda x, y, r, t: (x + r * math.cos(t), y + r * math.sin(t))

    def fill_path():
        ctx.new_sub_path()
        if open_start:
            # the cap stays inside the stroke of the cap behind it
            ctx.move_to(*at(x0, y0, r0, plus))
            ctx.arc(x0, y0, r0 - width / 2, plus, minus)
            ctx.line_to(*at(x0, y0, r0, minus))
        else:
            ctx.arc(x0, y0, r0, plus, minus)
        if open_end:
            ctx.line_to(*at(x1, y1, r1, minus - 2 * math.pi))
            ctx.arc(x1, y1, r1 - width / 2, minus - 2 * math.pi, plus)
            ctx.line_to(*at(x1, y1, r1, plus))
        else:
            ctx.arc(x1, y1, r1, minus - 2 * math.pi, plus)
        ctx.close_path()

    def stroke_path():
        ctx.new_path()
        if open_start and open_end:
            ctx.move_to(*at(x0, y0, r0, plus))
            ctx.line_to(*at(x1, y1, r1, plus))
            ctx.move_to(*at(x0, y0, r0, minus))
            ctx.line_to(*at(x1, y1, r1, minus))
        elif open_start:
            ctx.move_to(*at(x0, y0, r0, minus))
            ctx.arc(x1, y1, r1, minus - 2 * math.pi, plus)
            ctx.line_to(*at(x0, y0, r0, plus))
        elif open_end:
            ctx.move_to(*at(x1, y1, r1, plus))
            ctx.arc(x0, y0, r0, plus, minus)
            ctx.line_to(*at(x1, y1, r1, minus))
        else:
            ctx.arc(x0, y0, r0, plus, minus)
            ctx.arc(x1, y1, r1, minus - 2 * math.pi, plus)
            ctx.close_path()

    # light across the limb, not along it, so consecutive parts meet in the same tone
    mx, my, r = (x0 + x1) / 2, (y0 + y1) / 2, max(r0, r1)
    nx, ny = math.sin(a), -math.cos(a)
    box = (mx - nx * r, my - ny * r, mx + nx * r, my + ny * r)
    shape(ctx, fill_path, fill, box, pattern, width=0, light=light)
    stroke_path()
    stroke(ctx, width)
    return fill_path


def outline_outside(ctx, path_fn, discs, width=None):
    """Outline a shape except inside the given joint discs (x, y, r): where a part drawn
    behind it supplies the outline of the joint."""
    ctx.save()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    for x, y, r in discs:   # one clip per disc: what is left lies outside all of them
        ctx.new_path()
        ctx.rectangle(-1e4, -1e4, 2e4, 2e4)
        ctx.new_sub_path()
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    path_fn()
    stroke(ctx, OL if width is None else width)
    ctx.restore()


def poly(ctx, pts, close=True):
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def smooth(ctx, pts, close=True, k=0.5):
    """Closed (or open) Catmull-Rom curve through pts, as cairo beziers."""
    n = len(pts)
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if close or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if close or i + 2 < n else pts[(i + 1) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if close:
        ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, rot=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(rot))
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def shade(ctx, path_fn, x0, y0, x1, y1, hi=style.HIGHLIGHT_ALPHA, lo=style.SHADE_ALPHA):
    """Light from the upper left: a highlight at (x0,y0) fading to shade at (x1,y1)."""
    ctx.save()
    path_fn()
    ctx.clip()
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgba(0.0, *style.rgba(style.WHITE, hi))
    g.add_color_stop_rgba(0.45, *style.rgba(style.WHITE, 0.0))
    g.add_color_stop_rgba(0.55, *style.rgba(OUTLINE, 0.0))
    g.add_color_stop_rgba(1.0, *style.rgba(OUTLINE, lo))
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()


def shape(ctx, path_fn, fill, bbox, pattern=None, width=None, light=True):
    """Fill a shape, lay an optional pattern and the light over it, then outline it."""
    path_fn()
    col(ctx, fill)
    ctx.fill()
    if pattern:
        ctx.save()
        path_fn()
        ctx.clip()
        pattern(ctx)
        ctx.restore()
    if light:
        x0, y0, x1, y1 = bbox
        shade(ctx, path_fn, x0, y0, x1, y1)
    width = OL if width is None else width
    if width <= 0:
        return
    path_fn()
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    col(ctx, OUTLINE)
    ctx.stroke()


def text(ctx, s, x, y, size, colour, bold=True, anchor="c"):
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    e = ctx.text_extents(s)
    dx = -e.x_bearing - e.width / 2 if anchor == "c" else -e.x_bearing
    ctx.move_to(x + dx, y - e.y_bearing - e.height / 2)
    ctx.text_path(s)
    col(ctx, colour)
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    col(ctx, OUTLINE)
    ctx.stroke()


def star(ctx, cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    style.star_path(ctx, cx, cy, ro, ri, n, rot)


def render(w, h, fn, scale):
    """Draw fn on a transparent canvas of w x h data units at the given pixel scale."""
    pw, ph = int(round(w * scale)), int(round(h * scale))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, pw, ph)
    ctx = cairo.Context(surf)
    ctx.scale(scale, scale)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    fn(ctx)
    surf.flush()
    return surf
