"""The crew: one look per skater, shared by the super vehicles, the super poses and the
shoe banners, so a character reads the same everywhere."""

import math

import style as S
import draw as D
import people as P

LOOKS = {
    "skater01": {"name": "joe", "skin": P.SKINS[1], "top": S.NEON_CYAN, "pants": "#2B3D6B", "shoes": S.WHITE,
                 "head": {"hat": "cap", "hat_colour": S.DANGER, "hair": S.OUTLINE, "mouth": "grin"}},
    "skater02": {"name": "ostro", "skin": P.SKINS[0], "top": S.DANGER, "pants": S.OUTLINE, "shoes": S.DANGER,
                 "head": {"hat": "beanie", "hat_colour": S.OUTLINE, "shades": True, "mouth": "grin"}},
    "skater03": {"name": "pelko", "skin": P.SKINS[2], "top": "#9B4DE0", "pants": S.BUILDING_DARK, "shoes": "#9B4DE0",
                 "head": {"hat": "afro", "hair": "#2A1B3D", "earring": True, "mouth": "grin"}},
    "skater04": {"name": "dolmer", "skin": P.SKINS[1], "top": "#2F7BF2", "pants": "#1F2F5E", "shoes": "#2F7BF2",
                 "head": {"hat": "cap_back", "hat_colour": "#2F7BF2", "beard": "#3A2418", "mouth": "smile"}},
    "skater05": {"name": "zk", "skin": P.SKINS[3], "top": S.CASH, "pants": S.OUTLINE, "shoes": S.CASH,
                 "head": {"hat": "cap", "hat_colour": S.CASH_DARK, "shades": True, "mouth": "flat"}},
    "skater06": {"name": "zazo", "skin": P.SKINS[0], "top": S.NEON_YELLOW, "pants": "#6A3C8C", "shoes": S.NEON_YELLOW,
                 "head": {"hat": "bun", "hair": "#FF7A2E", "mouth": "grin", "earring": True}},
    "skater07": {"name": "tovan", "skin": P.SKINS[2], "top": S.WHITE, "pants": S.OUTLINE, "shoes": S.GOLD,
                 "head": {"hat": "crown", "hair": S.OUTLINE, "shades": True, "beard": S.OUTLINE, "mouth": "grin"}},
}


def head(ctx, sid, cx, cy, r, lw=3.5, facing_right=True):
    look = LOOKS[sid]
    ctx.save()
    if facing_right:
        ctx.translate(2 * cx, 0)
        ctx.scale(-1, 1)
    P.head(ctx, cx, cy, r, look["skin"], lw, **look["head"])
    ctx.restore()


def head_picture(sid, w=130, h=140):
    """Head with a neck stub; the neck's bottom centre is where it joins the body."""
    def d(ctx):
        look = LOOKS[sid]
        D.flat(ctx, D.rect(ctx, w / 2 - 12, h - 34, 24, 32), look["skin"], 3.5, shade=2, light=0)
        head(ctx, sid, w / 2, h / 2 - 4, 46)
    return d


def seated_body(ctx, sid, x, y, s=1.0, lw=3.5, lean=0.0):
    """A rider sitting astride, facing right; (x, y) is the bottom of the neck."""
    look = LOOKS[sid]
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(lean)
    ctx.scale(s, s)
    # back leg, torso, front leg
    D.flat(ctx, D.poly(ctx, [(-14, 60), (30, 66), (46, 100), (32, 106), (16, 82), (-20, 82)]), S.darker(look["pants"], 0.15), lw)
    D.flat(ctx, D.smooth(ctx, [(-26, 4), (0, -4), (24, 6), (26, 70), (-24, 72)], k=0.4), look["top"], lw, shade=4, light=2)
    if sid == "skater07":
        D.stroke(ctx, lambda: ctx.arc(0, 10, 20, 0.3, 2.8), S.GOLD, 4)
    D.flat(ctx, D.poly(ctx, [(-10, 62), (40, 70), (58, 104), (42, 112), (24, 86), (-14, 84)]), look["pants"], lw)
    D.flat(ctx, D.rrect(ctx, 38, 102, 34, 14, 6), look["shoes"], lw, shade=2, light=0)
    ctx.restore()


def forward_arm(ctx, sid, x, y, s=1.0, lw=3.5, angle=0.2):
    look = LOOKS[sid]
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.scale(s, s)
    D.flat(ctx, D.rrect(ctx, -8, -9, 62, 18, 9), look["top"], lw, shade=2, light=1)
    D.flat(ctx, D.circle(ctx, 58, 0, 11), look["skin"], lw)
    ctx.restore()


def standing_body(ctx, sid, cx, foot, H, lw=4, arms="down"):
    look = dict(LOOKS[sid])
    look["arms"] = arms
    return P.figure(ctx, cx, foot, H, look, lw=lw)
