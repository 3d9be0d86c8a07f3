"""Pick-ups and small props that appear both on sheets and as single files."""

import math

import style as S
import draw as D

SHOE_COLOURS = {
    "red": ("#E8344E", "#FFF8EC"),
    "purple": ("#9B4DE0", "#FFE44D"),
    "blue": ("#2F7BF2", "#FFF8EC"),
    "white": ("#FFF8EC", "#27E1F2"),
    "green": ("#3FBF5A", "#FFF8EC"),
    "yellow": ("#FFE44D", "#1B1430"),
    "gold": ("#FFC233", "#FFF8EC"),
}


def cash_bill(ctx, x, y, w, h, lw, tilt=0.0):
    """A green bill with a gold coin-like seal and a dollar sign."""
    ctx.save()
    ctx.translate(x + w / 2, y + h / 2)
    ctx.rotate(tilt)
    ctx.translate(-w / 2, -h / 2)
    D.flat(ctx, D.rrect(ctx, 0, 0, w, h, h * 0.14), S.CASH, lw, shade=h * 0.12, light=h * 0.06)
    D.stroke(ctx, D.rrect(ctx, h * 0.16, h * 0.16, w - h * 0.32, h - h * 0.32, h * 0.08), S.CASH_DARK, max(1.0, lw * 0.6))
    D.plain(ctx, D.ellipse(ctx, w / 2, h / 2, h * 0.34, h * 0.34), S.lighter(S.CASH, 0.45), max(1.0, lw * 0.6), outline=S.CASH_DARK)
    D.text_path(ctx, "$", w / 2, h / 2 + h * 0.02, h * 0.52)[0]()
    S.set_colour(ctx, S.CASH_DARK)
    ctx.fill()
    for cx in (h * 0.34, w - h * 0.34):
        D.plain(ctx, D.circle(ctx, cx, h / 2, h * 0.09), S.CASH_DARK)
    ctx.restore()


def gem(ctx, cx, cy, r, lw):
    """Cut diamond, table at the top, lit from the upper left."""
    top = cy - r * 0.62
    mid = cy - r * 0.18
    bot = cy + r * 0.9
    pts = [(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r, mid), (cx, bot), (cx - r, mid)]
    D.plain(ctx, D.poly(ctx, pts), S.DIAMOND)
    # facets
    D.plain(ctx, D.poly(ctx, [(cx - r, mid), (cx - r * 0.55, top), (cx - r * 0.2, mid)]), S.lighter(S.DIAMOND, 0.6))
    D.plain(ctx, D.poly(ctx, [(cx - r * 0.2, mid), (cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r * 0.2, mid)]), S.lighter(S.DIAMOND, 0.3))
    D.plain(ctx, D.poly(ctx, [(cx + r * 0.2, mid), (cx + r * 0.55, top), (cx + r, mid)]), S.DIAMOND)
    D.plain(ctx, D.poly(ctx, [(cx - r, mid), (cx - r * 0.2, mid), (cx, bot)]), S.DIAMOND)
    D.plain(ctx, D.poly(ctx, [(cx - r * 0.2, mid), (cx + r * 0.2, mid), (cx, bot)]), S.lighter(S.DIAMOND, 0.2))
    D.plain(ctx, D.poly(ctx, [(cx + r * 0.2, mid), (cx + r, mid), (cx, bot)]), S.DIAMOND_DARK)
    D.stroke(ctx, D.poly(ctx, [(cx - r, mid), (cx + r, mid)], closed=False), S.OUTLINE, lw * 0.45)
    D.stroke(ctx, D.poly(ctx, pts), S.OUTLINE, lw)
    D.sparkle(ctx, cx - r * 0.35, top + r * 0.18, r * 0.28, S.WHITE)


def shoe(ctx, x, y, w, h, colour, lw):
    """High-top sneaker, toe to the left, in one of the crew colours."""
    body, accent = SHOE_COLOURS[colour]
    sx, sy = w / 150.0, h / 110.0

    def P(pts):
        return [(x + px * sx, y + py * sy) for px, py in pts]
    sole = P([(8, 84), (142, 84), (144, 100), (136, 106), (14, 106), (6, 98)])
    upper = P([(12, 86), (10, 70), (22, 56), (52, 48), (70, 40), (82, 14), (96, 6), (128, 8), (138, 14), (140, 86)])
    D.flat(ctx, D.smooth(ctx, upper, k=0.35), body, lw)
    # toe cap and heel panel
    D.flat(ctx, D.smooth(ctx, P([(12, 86), (10, 72), (20, 60), (44, 56), (52, 86)]), k=0.4), S.WHITE, lw * 0.8)
    D.plain(ctx, D.poly(ctx, P([(112, 10), (130, 10), (138, 16), (140, 84), (120, 84)])), S.darker(body, 0.18), lw * 0.8)
    # swoosh-free side stripe: two bold bars
    D.plain(ctx, D.poly(ctx, P([(56, 76), (112, 40), (122, 44), (70, 80)])), accent, lw * 0.7)
    # laces
    for i in range(4):
        lx, ly = 60 + i * 8, 46 - i * 9
        D.stroke(ctx, D.poly(ctx, P([(lx - 6, ly + 2), (lx + 8, ly - 2)]), closed=False), S.WHITE, lw * 1.3)
        D.stroke(ctx, D.poly(ctx, P([(lx - 6, ly + 2), (lx + 8, ly - 2)]), closed=False), S.OUTLINE, lw * 0.4)
    D.flat(ctx, D.poly(ctx, sole), S.WHITE, lw, shade=lw, light=0)
    D.stroke(ctx, D.poly(ctx, P([(10, 96), (140, 96)]), closed=False), S.CONCRETE, lw * 0.6)
    D.stroke(ctx, D.smooth(ctx, upper, k=0.35), S.OUTLINE, lw)


def cash_roll(ctx, cx, cy, r, lw):
    """A fat roll of bills held by a gold band: the super-mode power-up."""
    w, h = r * 2.0, r * 1.25
    x, y = cx - w / 2, cy - h / 2
    # the roll seen from the side: a cylinder with a spiral end on the left
    D.flat(ctx, D.rrect(ctx, x, y, w, h, h / 2), S.CASH, lw, shade=h * 0.14, light=h * 0.08)
    for i in range(1, 4):
        D.stroke(ctx, D.poly(ctx, [(x + w * 0.25 * i + h * 0.1, y + lw), (x + w * 0.25 * i - h * 0.1, y + h - lw)], closed=False), S.CASH_DARK, lw * 0.5)
    D.flat(ctx, D.ellipse(ctx, x + h * 0.36, cy, h * 0.36, h * 0.5), S.lighter(S.CASH, 0.3), lw, shade=lw, light=0)
    ctx.new_path()
    for k in range(3):
        ctx.new_sub_path()
        ctx.arc(x + h * 0.36, cy, h * (0.12 + 0.11 * k), 0, 2 * math.pi)
    ctx.set_line_width(lw * 0.5)
    S.set_colour(ctx, S.CASH_DARK)
    ctx.stroke()
    D.flat(ctx, D.rect(ctx, cx + w * 0.02, y - lw, w * 0.16, h + 2 * lw), S.GOLD, lw, shade=lw, light=lw * 0.6)
    D.text_path(ctx, "$", cx + w * 0.1, cy, h * 0.42)[0]()
    S.set_colour(ctx, S.GOLD_DARK)
    ctx.fill()


def heart(ctx, cx, cy, r, fill, lw):
    def p():
        ctx.move_to(cx, cy + r * 0.9)
        ctx.curve_to(cx - r * 1.6, cy - r * 0.1, cx - r * 0.8, cy - r * 1.2, cx, cy - r * 0.45)
        ctx.curve_to(cx + r * 0.8, cy - r * 1.2, cx + r * 1.6, cy - r * 0.1, cx, cy + r * 0.9)
        ctx.close_path()
    D.flat(ctx, p, fill, lw, shade=r * 0.18, light=r * 0.1)


def star_item(ctx, cx, cy, r, fill, lw):
    D.flat(ctx, D.star(ctx, cx, cy, r, r * 0.5), fill, lw, shade=r * 0.1, light=r * 0.06)
