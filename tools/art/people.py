"""A small kit for chunky cartoon people, facing left (towards the oncoming rider)."""

import math

import style as S
import draw as D

SKINS = ["#F2C29B", "#C98A5E", "#8D5A3B", "#5E3B27"]


def head(ctx, cx, cy, r, skin, lw, hair=None, hat=None, hat_colour=S.DANGER, shades=False, mouth="smile",
         brow=False, beard=None, earring=False):
    """Head in three-quarter view looking left. hair: colour; hat: 'cap', 'police', 'beanie',
    'mask', 'bun', 'cap_back', 'afro', 'crown'."""
    if hat == "afro" and hair:
        D.flat(ctx, D.circle(ctx, cx + r * 0.15, cy - r * 0.2, r * 1.25), hair, lw)
    if hat == "bun" and hair:
        D.flat(ctx, D.circle(ctx, cx + r * 0.55, cy - r * 0.95, r * 0.45), hair, lw)
    # ear and head
    D.flat(ctx, D.ellipse(ctx, cx + r * 0.55, cy + r * 0.05, r * 0.2, r * 0.27), skin, lw * 0.8, shade=lw * 0.6, light=0)
    face = D.smooth(ctx, [(cx - r * 0.95, cy - r * 0.1), (cx - r * 0.7, cy - r * 0.8), (cx, cy - r), (cx + r * 0.8, cy - r * 0.7),
                          (cx + r * 0.95, cy + r * 0.1), (cx + r * 0.6, cy + r * 0.85), (cx - r * 0.2, cy + r),
                          (cx - r * 0.85, cy + r * 0.6)], k=0.55)
    D.flat(ctx, face, skin, lw, shade=r * 0.12, light=r * 0.06)
    if hair and hat not in ("afro", "mask", "police", "beanie"):
        D.flat(ctx, D.smooth(ctx, [(cx - r * 0.85, cy - r * 0.35), (cx - r * 0.6, cy - r * 0.95), (cx + r * 0.2, cy - r * 1.12),
                                   (cx + r * 0.95, cy - r * 0.6), (cx + r * 0.98, cy + r * 0.2), (cx + r * 0.6, cy - r * 0.1),
                                   (cx + r * 0.1, cy - r * 0.45), (cx - r * 0.5, cy - r * 0.45)], k=0.5), hair, lw)
    if beard:
        D.flat(ctx, D.smooth(ctx, [(cx - r * 0.8, cy + r * 0.2), (cx - r * 0.2, cy + r * 0.35), (cx + r * 0.6, cy + r * 0.2),
                                   (cx + r * 0.5, cy + r * 0.8), (cx - r * 0.2, cy + r * 1.05), (cx - r * 0.75, cy + r * 0.65)], k=0.5), beard, lw * 0.8)
    # face: eyes, brow, mouth, nose
    ex, ey = cx - r * 0.38, cy - r * 0.12
    if shades:
        D.flat(ctx, D.rrect(ctx, cx - r * 0.95, ey - r * 0.2, r * 1.05, r * 0.36, r * 0.12), S.OUTLINE, lw * 0.6, shade=0, light=0)
        D.stroke(ctx, D.poly(ctx, [(cx - r * 0.8, ey - r * 0.08), (cx - r * 0.55, ey - r * 0.08)], closed=False), S.NEON_CYAN, lw * 0.7)
        D.stroke(ctx, D.poly(ctx, [(cx + r * 0.1, ey - r * 0.1), (cx + r * 0.6, ey - r * 0.2)], closed=False), S.OUTLINE, lw)
    else:
        for dx, sc in ((-r * 0.28, 0.85), (r * 0.22, 1.0)):
            D.plain(ctx, D.ellipse(ctx, ex + dx, ey, r * 0.14 * sc, r * 0.18), S.WHITE, lw * 0.5)
            D.plain(ctx, D.circle(ctx, ex + dx - r * 0.05, ey + r * 0.02, r * 0.075), S.OUTLINE)
        if brow:
            D.stroke(ctx, D.poly(ctx, [(ex - r * 0.45, ey - r * 0.32), (ex + r * 0.4, ey - r * 0.16)], closed=False), S.OUTLINE, lw * 1.1)
    D.stroke(ctx, D.poly(ctx, [(cx - r * 0.72, cy), (cx - r * 0.92, cy + r * 0.22), (cx - r * 0.7, cy + r * 0.25)], closed=False), S.darker(skin, 0.35), lw * 0.6)
    mx, my = cx - r * 0.45, cy + r * 0.5
    if mouth == "smile":
        D.stroke(ctx, lambda: ctx.arc(mx, my - r * 0.12, r * 0.2, 0.3, 2.6), S.OUTLINE, lw * 0.8)
    elif mouth == "grin":
        D.plain(ctx, lambda: (ctx.move_to(mx - r * 0.25, my - r * 0.05), ctx.curve_to(mx - r * 0.2, my + r * 0.25, mx + r * 0.25, my + r * 0.25, mx + r * 0.28, my - r * 0.08), ctx.close_path()), S.WHITE, lw * 0.7)
    elif mouth == "o":
        D.plain(ctx, D.ellipse(ctx, mx, my, r * 0.1, r * 0.13), S.OUTLINE)
    else:
        D.stroke(ctx, D.poly(ctx, [(mx - r * 0.2, my), (mx + r * 0.2, my - r * 0.04)], closed=False), S.OUTLINE, lw * 0.8)
    if earring:
        D.plain(ctx, D.circle(ctx, cx + r * 0.55, cy + r * 0.38, r * 0.09), S.GOLD, lw * 0.5)
    # headwear
    if hat == "cap":
        D.flat(ctx, D.smooth(ctx, [(cx - r * 0.9, cy - r * 0.38), (cx - r * 0.7, cy - r * 0.95), (cx + r * 0.2, cy - r * 1.15),
                                   (cx + r * 0.95, cy - r * 0.6), (cx + r * 0.9, cy - r * 0.3)], k=0.5), hat_colour, lw)
        D.flat(ctx, D.poly(ctx, [(cx - r * 0.8, cy - r * 0.42), (cx - r * 1.5, cy - r * 0.32), (cx - r * 1.45, cy - r * 0.18), (cx - r * 0.6, cy - r * 0.25)]), S.darker(hat_colour, 0.2), lw)
    elif hat == "cap_back":
        D.flat(ctx, D.smooth(ctx, [(cx - r * 0.9, cy - r * 0.38), (cx - r * 0.7, cy - r * 0.95), (cx + r * 0.2, cy - r * 1.15),
                                   (cx + r * 0.95, cy - r * 0.6), (cx + r * 0.9, cy - r * 0.3)], k=0.5), hat_colour, lw)
        D.flat(ctx, D.poly(ctx, [(cx + r * 0.6, cy - r * 0.45), (cx + r * 1.4, cy - r * 0.2), (cx + r * 1.3, cy - r * 0.05), (cx + r * 0.5, cy - r * 0.2)]), S.darker(hat_colour, 0.2), lw)
    elif hat == "police":
        D.flat(ctx, D.poly(ctx, [(cx - r * 0.95, cy - r * 0.5), (cx - r * 1.05, cy - r * 1.2), (cx + r * 1.05, cy - r * 1.25), (cx + r * 0.95, cy - r * 0.5)]), "#27407A", lw)
        D.flat(ctx, D.poly(ctx, [(cx - r * 1.0, cy - r * 0.55), (cx - r * 1.55, cy - r * 0.35), (cx - r * 0.6, cy - r * 0.3)]), S.OUTLINE, lw * 0.6, shade=0, light=0)
        items_badge = D.star(ctx, cx - r * 0.2, cy - r * 0.88, r * 0.2, r * 0.1, 6)
        D.flat(ctx, items_badge, S.GOLD, lw * 0.6, shade=0.5, light=0.5)
    elif hat == "beanie":
        D.flat(ctx, D.smooth(ctx, [(cx - r * 0.95, cy - r * 0.3), (cx - r * 0.8, cy - r * 1.0), (cx + r * 0.1, cy - r * 1.3),
                                   (cx + r * 0.95, cy - r * 0.9), (cx + r * 1.0, cy - r * 0.3)], k=0.5), hat_colour, lw)
        D.flat(ctx, D.rrect(ctx, cx - r * 1.02, cy - r * 0.5, r * 2.04, r * 0.3, r * 0.12), S.darker(hat_colour, 0.2), lw * 0.8)
    elif hat == "mask":
        D.flat(ctx, D.smooth(ctx, [(cx - r * 0.95, cy - r * 0.2), (cx - r * 0.7, cy - r * 0.95), (cx + r * 0.1, cy - r * 1.1),
                                   (cx + r * 0.9, cy - r * 0.7), (cx + r * 0.95, cy + r * 0.3), (cx + r * 0.5, cy + r * 0.9),
                                   (cx - r * 0.3, cy + r * 1.0), (cx - r * 0.9, cy + r * 0.6)], k=0.55), hat_colour, lw)
        D.plain(ctx, D.rrect(ctx, cx - r * 0.9, ey - r * 0.22, r * 0.95, r * 0.42, r * 0.2), skin, lw * 0.6)
        for dx in (-r * 0.28, r * 0.15):
            D.plain(ctx, D.circle(ctx, ex + dx, ey, r * 0.1), S.WHITE, lw * 0.4)
            D.plain(ctx, D.circle(ctx, ex + dx - r * 0.04, ey, r * 0.05), S.OUTLINE)
        D.stroke(ctx, D.poly(ctx, [(ex - r * 0.5, ey - r * 0.3), (ex + r * 0.35, ey - r * 0.16)], closed=False), S.OUTLINE, lw * 1.1)
    elif hat == "crown":
        D.flat(ctx, D.poly(ctx, [(cx - r * 0.7, cy - r * 0.8), (cx - r * 0.75, cy - r * 1.45), (cx - r * 0.35, cy - r * 1.1),
                                 (cx, cy - r * 1.6), (cx + r * 0.35, cy - r * 1.1), (cx + r * 0.75, cy - r * 1.45), (cx + r * 0.7, cy - r * 0.8)]), S.GOLD, lw)


def figure(ctx, cx, foot, H, look, lw=3.0):
    """A standing person, feet at y=foot, about H tall. look: dict of colours and props."""
    skin = look.get("skin", SKINS[1])
    top = look.get("top", S.NEON_CYAN)
    pants = look.get("pants", S.BUILDING_DARK)
    shoes = look.get("shoes", S.WHITE)
    hr = H * 0.12
    hy = foot - H + hr
    hip = foot - H * 0.45
    sh = foot - H * 0.74
    bw = H * 0.23          # torso width
    # back arm
    arm = look.get("arms", "down")
    if look.get("skirt"):
        D.flat(ctx, D.poly(ctx, [(cx - bw * 0.35, hip - 4), (cx + bw * 0.35, hip - 4), (cx + bw * 0.7, foot - H * 0.22), (cx - bw * 0.7, foot - H * 0.22)]), look["skirt"], lw)
    # legs
    for dx, c in ((bw * 0.2, S.darker(pants, 0.12)), (-bw * 0.2, pants)):
        if look.get("skirt"):
            D.flat(ctx, D.rrect(ctx, cx + dx - H * 0.035, foot - H * 0.24, H * 0.07, H * 0.22, H * 0.03), skin, lw)
        else:
            D.flat(ctx, D.poly(ctx, [(cx + dx - H * 0.06, hip), (cx + dx + H * 0.06, hip), (cx + dx + H * 0.05, foot - H * 0.04),
                                     (cx + dx - H * 0.055, foot - H * 0.04)]), c, lw)
        D.flat(ctx, D.rrect(ctx, cx + dx - H * 0.1, foot - H * 0.06, H * 0.15, H * 0.06, H * 0.025), shoes, lw, shade=lw, light=0)
    if look.get("skirt"):
        D.flat(ctx, D.poly(ctx, [(cx - bw * 0.45, hip - H * 0.02), (cx + bw * 0.45, hip - H * 0.02), (cx + bw * 0.75, foot - H * 0.22), (cx - bw * 0.75, foot - H * 0.22)]), look["skirt"], lw)
    # torso
    torso = D.smooth(ctx, [(cx - bw / 2, sh + H * 0.02), (cx, sh - H * 0.02), (cx + bw / 2, sh + H * 0.02),
                           (cx + bw * 0.48, hip), (cx - bw * 0.48, hip)], k=0.3)
    D.flat(ctx, torso, top, lw, shade=H * 0.02, light=H * 0.01)
    if look.get("belt"):
        D.plain(ctx, D.rect(ctx, cx - bw * 0.48, hip - H * 0.04, bw * 0.96, H * 0.035), look["belt"], lw * 0.7)
    if look.get("badge"):
        D.flat(ctx, D.star(ctx, cx - bw * 0.18, sh + H * 0.08, H * 0.03, H * 0.015, 6), S.GOLD, lw * 0.6, shade=0.5, light=0.5)
    if look.get("print"):
        D.outlined_text(ctx, look["print"], cx, sh + H * 0.13, H * 0.06, fill=S.WHITE, lw=lw * 0.6, shadow=False)
    # neck + head
    D.flat(ctx, D.rect(ctx, cx - H * 0.03, sh - H * 0.05, H * 0.06, H * 0.06), skin, lw)
    head(ctx, cx - H * 0.01, hy, hr, skin, lw, **look.get("head", {}))
    # front arm
    if arm == "down":
        D.flat(ctx, D.rrect(ctx, cx - bw * 0.62, sh + H * 0.01, H * 0.075, H * 0.28, H * 0.035), top, lw)
        D.flat(ctx, D.circle(ctx, cx - bw * 0.62 + H * 0.037, sh + H * 0.31, H * 0.04), skin, lw)
    elif arm == "forward":   # reaching out towards the rider
        ax, ay = cx - bw * 0.3, sh + H * 0.05
        D.flat(ctx, D.poly(ctx, [(ax + H * 0.03, ay - H * 0.035), (ax - H * 0.26, ay + H * 0.03), (ax - H * 0.25, ay + H * 0.1), (ax + H * 0.04, ay + H * 0.05)]), top, lw)
        D.flat(ctx, D.circle(ctx, ax - H * 0.28, ay + H * 0.065, H * 0.045), skin, lw)
    return hy, hr, sh, hip
