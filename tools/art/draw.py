"""Drawing kit on top of the style: flat shapes with the bold outline, the house shading
(upper-left light), outlined text, glows and bursts. Paths are functions that add to the
current path without clearing it, so they can be clipped, filled and stroked alike."""

import math
import cairo

import style as S

FONT = "PT Sans Narrow"     # condensed bold for numbers and signs
FONT_WIDE = "DejaVu Sans"


def flat(ctx, path, fill, lw, shade=None, light=None, outline=S.OUTLINE):
    """Fill with the house shading: a darker crescent bottom-right, a lighter one top-left,
    then the outline. shade/light are the crescent widths (defaults from the line width)."""
    shade = lw * 1.6 if shade is None else shade
    light = lw * 1.0 if light is None else light
    ctx.save()
    ctx.new_path()
    path()
    ctx.clip()
    S.set_colour(ctx, S.darker(fill, 0.28))
    ctx.paint()
    if shade > 0:
        ctx.save()
        ctx.translate(-shade, -shade)
        ctx.new_path()
        path()
        ctx.restore()
        S.set_colour(ctx, fill)
        ctx.fill()
    else:
        S.set_colour(ctx, fill)
        ctx.paint()
    if light > 0:
        ctx.new_path()
        path()
        ctx.save()
        ctx.translate(light, light)
        path()
        ctx.restore()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        S.set_colour(ctx, S.lighter(fill, 0.38))
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    if lw > 0:
        path()
        ctx.set_line_width(lw)
        S.set_colour(ctx, outline)
        ctx.stroke()


def plain(ctx, path, fill, lw=0, outline=S.OUTLINE, alpha=1.0):
    ctx.new_path()
    path()
    S.set_colour(ctx, fill, alpha)
    if lw > 0:
        ctx.fill_preserve()
        ctx.set_line_width(lw)
        S.set_colour(ctx, outline)
        ctx.stroke()
    else:
        ctx.fill()


def stroke(ctx, path, colour, lw, alpha=1.0):
    ctx.new_path()
    path()
    ctx.set_line_width(lw)
    S.set_colour(ctx, colour, alpha)
    ctx.stroke()


# --- paths ---------------------------------------------------------------------------
def rect(ctx, x, y, w, h):
    return lambda: ctx.rectangle(x, y, w, h)


def rrect(ctx, x, y, w, h, r):
    return lambda: S.rounded_rect(ctx, x, y, w, h, r)


def circle(ctx, x, y, r):
    def p():
        ctx.new_sub_path()
        ctx.arc(x, y, r, 0, 2 * math.pi)
    return p


def ellipse(ctx, x, y, rx, ry, rot=0.0):
    def p():
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rot)
        ctx.scale(rx, ry)
        ctx.new_sub_path()
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
    return p


def poly(ctx, pts, closed=True):
    def p():
        ctx.move_to(*pts[0])
        for q in pts[1:]:
            ctx.line_to(*q)
        if closed:
            ctx.close_path()
    return p


def star(ctx, x, y, ro, ri, n=5, rot=-math.pi / 2):
    return lambda: S.star_path(ctx, x, y, ro, ri, n, rot)


def union(*paths):
    def p():
        for q in paths:
            q()
    return p


def smooth(ctx, pts, closed=True, k=0.5):
    """Closed Catmull-Rom-like curve through the points: organic silhouettes."""
    n = len(pts)

    def p():
        ctx.move_to(*pts[0])
        rng = range(n) if closed else range(n - 1)
        for i in rng:
            p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
            p1, p2 = pts[i], pts[(i + 1) % n]
            p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
            c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
            c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
            ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
        if closed:
            ctx.close_path()
    return p


# --- text ----------------------------------------------------------------------------
def text_path(ctx, text, x, y, size, font=FONT, bold=True, align=0.5, valign=0.5, italic=False):
    ctx.select_font_face(font, cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(text)
    tx = x - ext.x_bearing - ext.width * align
    ty = y - ext.y_bearing - ext.height * valign

    def p():
        ctx.move_to(tx, ty)
        ctx.text_path(text)
    return p, ext


def outlined_text(ctx, text, x, y, size, fill=S.WHITE, outline=S.OUTLINE, lw=None, font=FONT,
                  align=0.5, valign=0.5, shadow=True, gradient=None, skew=0.0):
    """Bold sign text: thick outline behind, a drop shadow to the lower right, flat fill
    (or a vertical gradient (top, bottom))."""
    lw = size * 0.16 if lw is None else lw
    ctx.save()
    if skew:
        ctx.translate(x, y)
        ctx.transform(cairo.Matrix(1, 0, skew, 1, 0, 0))
        x, y = 0, 0
    p, ext = text_path(ctx, text, x, y, size, font, align=align, valign=valign)
    if shadow:
        ctx.save()
        ctx.translate(lw * 0.5, lw * 0.6)
        ctx.new_path()
        p()
        ctx.set_line_width(lw * 2)
        S.set_colour(ctx, S.OUTLINE)
        ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    ctx.new_path()
    p()
    ctx.set_line_width(lw * 2)
    S.set_colour(ctx, outline)
    ctx.stroke_preserve()
    if gradient:
        top = y - ext.height * valign
        g = S.vertical_gradient(top, top + ext.height, [(0, gradient[0]), (1, gradient[1])])
        ctx.set_source(g)
    else:
        S.set_colour(ctx, fill)
    ctx.fill()
    ctx.restore()
    return ext


# --- light effects -------------------------------------------------------------------
def glow(ctx, x, y, r, colour, alpha=0.8):
    g = cairo.RadialGradient(x, y, 0, x, y, r)
    g.add_color_stop_rgba(0, *S.rgba(colour, alpha))
    g.add_color_stop_rgba(0.45, *S.rgba(colour, alpha * 0.45))
    g.add_color_stop_rgba(1, *S.rgba(colour, 0))
    ctx.save()
    ctx.set_source(g)
    ctx.new_path()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def rays(ctx, x, y, r0, r1, n, colour, alpha=1.0, width=0.5, rot=0.0):
    """Sunburst wedges; width is the share of each sector that is lit."""
    ctx.save()
    S.set_colour(ctx, colour, alpha)
    step = 2 * math.pi / n
    for i in range(n):
        a = rot + i * step
        b = a + step * width
        ctx.move_to(x + r0 * math.cos(a), y + r0 * math.sin(a))
        ctx.line_to(x + r1 * math.cos(a), y + r1 * math.sin(a))
        ctx.line_to(x + r1 * math.cos(b), y + r1 * math.sin(b))
        ctx.line_to(x + r0 * math.cos(b), y + r0 * math.sin(b))
        ctx.close_path()
    ctx.fill()
    ctx.restore()


def sparkle(ctx, x, y, r, colour=S.WHITE, lw=0, alpha=1.0):
    """Four-point twinkle."""
    k = r * 0.22
    pts = [(x, y - r), (x + k, y - k), (x + r, y), (x + k, y + k), (x, y + r), (x - k, y + k), (x - r, y), (x - k, y - k)]
    plain(ctx, poly(ctx, pts), colour, lw, alpha=alpha)


PRIZE_COLOURS = (S.DANGER, S.NEON_YELLOW, S.NEON_CYAN, S.CASH, S.NEON_PINK, S.WHITE)


def prize_wheel(ctx, cx, cy, r, segments, lw):
    """The prize wheel's face: segments in the prize colours inside an outlined rim."""
    for k in range(segments):
        a0, a1 = k * math.pi / (segments / 2), (k + 1) * math.pi / (segments / 2)
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a0, a1)
        ctx.close_path()
        S.set_colour(ctx, PRIZE_COLOURS[k % len(PRIZE_COLOURS)])
        ctx.fill()
    stroke(ctx, circle(ctx, cx, cy, r), S.OUTLINE, lw)
