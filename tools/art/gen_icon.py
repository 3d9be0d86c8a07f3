"""The game's icon "icons/icon-<N>.png" at the icon-theme sizes: a dusk tile with
the sun, the skyline, a bold K and a deck with its wheels. The window wears the 256 one;
an install puts each size into the desktop's icon theme. Small sizes drop the detail."""

import os

import cairo

import style as S
import draw as D

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def tile(ctx, n):
    return D.rrect(ctx, n * 0.04, n * 0.04, n * 0.92, n * 0.92, n * 0.2)


def skyline(ctx, n):
    # Blocks of the city at the tile's foot, left to right: (x, top, width), in tile units.
    for x, top, w in ((0.02, 0.62, 0.16), (0.16, 0.52, 0.14), (0.29, 0.66, 0.12), (0.62, 0.56, 0.13),
                      (0.74, 0.48, 0.15), (0.88, 0.64, 0.12)):
        D.plain(ctx, D.rect(ctx, x * n, top * n, w * n, n), S.BUILDING_DARK)
        if n >= 64:
            for wy in range(int((0.9 - top) / 0.07)):
                for wx in (0.03, 0.08):
                    if wx + 0.03 < w:
                        D.plain(ctx, D.rect(ctx, (x + wx) * n, (top + 0.04 + wy * 0.07) * n, 0.025 * n, 0.03 * n),
                                S.WINDOW_LIGHT)


def deck(ctx, n, lw):
    ctx.save()
    ctx.translate(n * 0.5, n * 0.74)
    ctx.rotate(-0.12)
    w, h = n * 0.72, n * 0.13
    for dx in (-0.3, 0.3):  # wheels under the trucks
        D.flat(ctx, D.circle(ctx, dx * w, h * 0.62, h * 0.36), S.NEON_YELLOW, lw * 0.8, shade=lw * 0.5, light=lw * 0.3)
    D.flat(ctx, D.rrect(ctx, -w / 2, -h / 2, w, h, h / 2), S.NEON_PINK, lw, shade=lw * 0.9, light=lw * 0.5)
    if n >= 48:
        D.stroke(ctx, D.poly(ctx, [(-w * 0.34, 0), (w * 0.34, 0)], closed=False), S.lighter(S.NEON_PINK, 0.45), lw * 0.6)
    ctx.restore()


def draw_icon(ctx, n):
    lw = max(1.0, n / 28.0)
    ctx.save()
    ctx.new_path()
    tile(ctx, n)()
    ctx.clip()
    ctx.set_source(S.vertical_gradient(0, n, [(0, S.SKY_TOP), (0.55, S.SKY_MID), (1, S.SKY_LOW)]))
    ctx.paint()
    D.plain(ctx, D.circle(ctx, n * 0.5, n * 0.62, n * 0.3), S.GOLD)
    if n >= 32:
        skyline(ctx, n)
    ctx.restore()
    D.stroke(ctx, tile(ctx, n), S.NEON_CYAN if n < 32 else S.OUTLINE, lw * 1.2)
    if n >= 32:
        D.stroke(ctx, D.rrect(ctx, n * 0.08, n * 0.08, n * 0.84, n * 0.84, n * 0.17), S.NEON_CYAN, lw * 0.7)
    D.outlined_text(ctx, "K", n * 0.5, n * 0.4, n * 0.56, fill=S.WHITE, lw=lw * 1.4, skew=-0.12,
                    shadow=n >= 24)
    deck(ctx, n, lw)


def build(res):
    out = os.path.join(res, "icons")
    os.makedirs(out, exist_ok=True)
    for n in SIZES:
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, n, n)
        ctx = cairo.Context(surf)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        draw_icon(ctx, n)
        surf.flush()
        surf.write_to_png(os.path.join(out, "icon-%d.png" % n))
