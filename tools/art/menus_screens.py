"""Pictures of the screens around the runs: the title, the revive offer, the recap, the
balance plates and the loading card's backdrop. Labels are live text in the game; these
are the plates, icons and glows behind them."""

import math

import style as S
import draw as D
import items
import crew
import render
from gen_title import veiled_dusk


# --- shared pieces -------------------------------------------------------------------
def plate(ctx, x, y, w, h, fill, lw=4, r=None, trim=None):
    """A chunky rounded button plate with the house light and an inner neon rim."""
    r = h * 0.28 if r is None else r
    shape = D.rrect(ctx, x, y, w, h, r)
    D.flat(ctx, shape, fill, lw, shade=h * 0.09, light=h * 0.05)
    if trim:
        D.stroke(ctx, D.rrect(ctx, x + lw * 2, y + lw * 2, w - lw * 4, h - lw * 4, max(2, r - lw * 2)), trim, lw * 0.7, alpha=0.8)


def glow_plate(w, h, colour, r=None, margin=0):
    """A neon rim the size of a plate (drawn over it to pulse); with a margin the
    picture is that much larger on every side and the halo fades out inside it."""
    def d(ctx):
        rr = (h - 2 * margin) * 0.4 if r is None else r
        x0, y0, ww, hh = margin + 6, margin + 6, w - 2 * margin - 12, h - 2 * margin - 12
        for k in range(margin, 0, -2):
            D.stroke(ctx, D.rrect(ctx, x0 - k, y0 - k, ww + 2 * k, hh + 2 * k, rr + k), colour, 2.5,
                     alpha=0.22 * (1 - k / float(margin)) ** 2)
        D.stroke(ctx, D.rrect(ctx, x0, y0, ww, hh, rr), colour, 6, alpha=0.9)
        D.stroke(ctx, D.rrect(ctx, x0 + 4, y0 + 4, ww - 8, hh - 8, max(4, rr - 4)), S.WHITE, 3, alpha=0.7)
    return d


def cash_stack(ctx, cx, cy, w, lw):
    """Three bills fanned, for the make-it-rain buttons."""
    h = w * 0.5
    for i, t in enumerate((-0.22, 0.0, 0.2)):
        items.cash_bill(ctx, cx - w / 2 + i * 3, cy - h / 2 - i * 4, w, h, lw, tilt=t)


# --- title ---------------------------------------------------------------------------
def tovan(ctx):
    W, H = 440, 620
    D.glow(ctx, W * 0.5, H * 0.42, 210, S.NEON_PINK, 0.35)
    # the rig's star in his own gear, his deck stood on its tail under his hand
    crew.rig_person(ctx, "skater07", W * 0.42, H - 8, 600)


def icon_settings(ctx):
    cx = cy = 48
    D.flat(ctx, D.circle(ctx, cx, cy, 42), S.BUILDING_MID, 3, shade=5, light=3)
    D.stroke(ctx, D.circle(ctx, cx, cy, 36), S.NEON_CYAN, 2, alpha=0.8)
    pts = []
    for i in range(16):
        a = i * math.pi / 8
        r = 27 if i % 2 == 0 else 20
        for k in (-0.14, 0.14):
            pts.append((cx + r * math.cos(a + k), cy + r * math.sin(a + k)))
    D.flat(ctx, D.poly(ctx, pts), S.WHITE, 3, shade=2, light=0)
    D.flat(ctx, D.circle(ctx, cx, cy, 9), S.BUILDING_MID, 3, shade=1, light=0)


def sign_best(ctx):
    """A street sign for the best distance."""
    w, h = 300, 100
    for x in (60, 240):
        D.plain(ctx, D.rect(ctx, x - 5, 0, 10, 14), S.METAL_DARK, 2)
    plate(ctx, 6, 10, w - 12, h - 16, S.BUILDING_DARK, lw=4, r=18, trim=S.NEON_YELLOW)
    for x in (22, w - 22):
        D.flat(ctx, D.circle(ctx, x, 52, 5), S.METAL, 2, shade=1, light=0)


def btn_cashdiamond(ctx):
    w, h = 400, 76
    plate(ctx, 4, 4, w - 8, h - 8, S.BUILDING_DARK, lw=4, r=30)
    D.plain(ctx, D.rect(ctx, w / 2 - 2, 14, 4, h - 28), S.BUILDING_LIGHT)
    items.cash_bill(ctx, 22, 22, 52, 32, 2.5, tilt=-0.12)
    items.gem(ctx, 224, 40, 20, 2.5)


def btn_bg(ctx):
    w, h = 284, 184
    plate(ctx, 8, 8, w - 16, h - 16, S.BUILDING_MID, lw=4, r=30, trim=S.NEON_CYAN)
    D.plain(ctx, D.rrect(ctx, 26, h - 62, w - 52, 40, 14), S.BUILDING_DARK, alpha=0.75)


def casino_frame(ctx, i):
    """The CASINO button: a marquee with chasing bulbs and a flicker of gold."""
    w, h = 284, 184
    plate(ctx, 8, 8, w - 16, h - 16, S.mix(S.DANGER, S.BUILDING_DARK, 0.35), lw=4, r=30, trim=S.GOLD)
    D.plain(ctx, D.rrect(ctx, 26, h - 62, w - 52, 40, 14), S.BUILDING_DARK, alpha=0.75)
    # bulbs round the edge; every fourth one lit, the lit set walks each frame
    bulbs = []
    for k in range(10):
        bulbs.append((30 + k * (w - 60) / 9.0, 20))
    for k in range(1, 5):
        bulbs.append((w - 20, 20 + k * (h - 40) / 5.0))
    for k in range(9, -1, -1):
        bulbs.append((30 + k * (w - 60) / 9.0, h - 20))
    for k in range(4, 0, -1):
        bulbs.append((20, 20 + k * (h - 40) / 5.0))
    for n, (x, y) in enumerate(bulbs):
        lit = (n + i) % 4 == 0
        if lit:
            D.glow(ctx, x, y, 14, S.NEON_YELLOW, 0.8)
        D.plain(ctx, D.circle(ctx, x, y, 5), S.NEON_YELLOW if lit else S.GOLD_DARK, 1.5)


def icon_gear(ctx):
    """A board deck with a shirt: gear."""
    ctx.save()
    ctx.translate(60, 42)
    ctx.rotate(-0.35)
    D.flat(ctx, D.rrect(ctx, -52, -13, 104, 26, 13), S.NEON_PINK, 3, shade=3, light=2)
    for dx in (-32, 32):
        D.flat(ctx, D.circle(ctx, dx, 17, 7), S.NEON_YELLOW, 2.5)
    ctx.restore()
    shirt = D.poly(ctx, [(70, 14), (84, 8), (92, 14), (100, 8), (114, 14), (118, 30), (108, 32), (108, 62), (76, 62), (76, 32), (66, 30)])
    D.flat(ctx, shirt, S.NEON_CYAN, 3, shade=3, light=2)


def icon_achievements(ctx):
    """A star badge on a ribbon."""
    D.flat(ctx, D.poly(ctx, [(44, 44), (34, 78), (46, 72), (52, 82), (58, 50)]), S.DANGER, 3, shade=2, light=1)
    D.flat(ctx, D.poly(ctx, [(76, 44), (86, 78), (74, 72), (68, 82), (62, 50)]), S.DANGER, 3, shade=2, light=1)
    D.flat(ctx, D.circle(ctx, 60, 38, 30), S.GOLD, 3, shade=4, light=3)
    D.flat(ctx, D.star(ctx, 60, 39, 19, 8), S.NEON_YELLOW, 2.5, shade=2, light=1)


def icon_leaderboards(ctx):
    """A podium."""
    for x, h, c, n in ((22, 38, S.CONCRETE_LIGHT, "2"), (46, 56, S.GOLD, "1"), (70, 28, S.GOLD_DARK, "3")):
        D.flat(ctx, D.rect(ctx, x + 4, 78 - h, 24, h), c, 3, shade=3, light=2)
        D.outlined_text(ctx, n, x + 16, 78 - h + 13, 16, lw=2, shadow=False)
    D.flat(ctx, D.star(ctx, 62, 12, 10, 4), S.NEON_YELLOW, 2)


def icon_casino(ctx):
    """A prize wheel."""
    cx, cy, r = 60, 42, 36
    D.prize_wheel(ctx, cx, cy, r, 12, 3)
    D.flat(ctx, D.circle(ctx, cx, cy, 9), S.GOLD, 2.5, shade=1, light=0)
    D.flat(ctx, D.poly(ctx, [(cx - 8, cy - r - 8), (cx + 8, cy - r - 8), (cx, cy - r + 8)]), S.WHITE, 2.5)


def btn_play(w, h, fill=S.CASH, chevron=True):
    def d(ctx):
        plate(ctx, 8, 8, w - 16, h - 16, fill, lw=5, r=(h - 16) * 0.36, trim=S.lighter(fill, 0.5))
        if chevron:  # a speed mark at the right end
            D.plain(ctx, D.poly(ctx, [(w - 62, h / 2 - 26), (w - 36, h / 2), (w - 62, h / 2 + 26), (w - 72, h / 2 + 16),
                                      (w - 56, h / 2), (w - 72, h / 2 - 16)]), S.WHITE, 0, alpha=0.35)
    return d


def btn_multi(w, h, fill=S.NEON_PINK):
    def d(ctx):
        plate(ctx, 6, 6, w - 12, h - 12, fill, lw=4, r=(h - 12) * 0.4, trim=S.lighter(fill, 0.5))
    return d


def icon_cash_b(ctx):
    cash_stack(ctx, 36, 30, 56, 2.5)


def bg_counter(ctx):
    w, h = 220, 64
    plate(ctx, 4, 4, w - 8, h - 8, S.OUTLINE, lw=3, r=18, trim=S.NEON_YELLOW)
    for x in (48, 172):
        D.plain(ctx, D.rrect(ctx, x - 30, 12, 60, h - 24, 8), S.BUILDING_DARK)


# --- revive offer --------------------------------------------------------------------
def continue_panel(ctx):
    w, h = 720, 440
    D.plain(ctx, D.rrect(ctx, 14, 18, w - 20, h - 20, 40), S.OUTLINE, alpha=0.5)
    plate(ctx, 6, 6, w - 16, h - 16, S.BUILDING_DARK, lw=5, r=40, trim=S.NEON_PINK)
    # a stripe under the title
    D.plain(ctx, D.poly(ctx, [(60, 118), (w - 70, 104), (w - 76, 122), (64, 136)]), S.NEON_PINK, alpha=0.85)
    for k in range(14):
        D.sparkle(ctx, 40 + (k * 97) % (w - 80), 30 + (k * 53) % 60, 5 + (k % 3) * 2, S.WHITE, alpha=0.5)


def bar_shape(fill, sheen):
    def d(ctx):
        w, h = 560, 34
        D.flat(ctx, D.rrect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2), fill, 3, shade=4, light=2)
        if sheen:
            D.plain(ctx, D.rrect(ctx, 14, 7, w - 28, 7, 3.5), S.WHITE, alpha=0.45)
    return d


def bg_save(ctx):
    w, h = 360, 150
    plate(ctx, 8, 8, w - 16, h - 16, S.CASH, lw=5, r=40, trim=S.lighter(S.CASH, 0.5))


def cancel(ctx):
    D.flat(ctx, D.circle(ctx, 40, 40, 34), S.DANGER, 4, shade=5, light=3)
    for a in (math.pi / 4, -math.pi / 4):
        ctx.save()
        ctx.translate(40, 40)
        ctx.rotate(a)
        D.flat(ctx, D.rrect(ctx, -20, -6, 40, 12, 6), S.WHITE, 3, shade=1, light=0)
        ctx.restore()


# --- shop pieces the offer shows -----------------------------------------------------
def icon_diamond(size):
    def d(ctx):
        items.gem(ctx, size / 2, size * 0.46, size * 0.44, 3 if size >= 48 else 2)
    return d


def btn_diamond(ctx):
    w, h = 220, 66
    plate(ctx, 4, 4, w - 8, h - 8, S.BUILDING_DARK, lw=4, r=26, trim=S.NEON_CYAN)


# --- recap ---------------------------------------------------------------------------
def results_bg(ctx):
    W, H = 1366, 768
    veiled_dusk(ctx, W, H, 5, 0.55, (W * 0.48, H * 0.3, 80, 1100, 24, S.NEON_PINK, 0.08),
                (W * 0.48, H * 0.32, 420, S.NEON_PINK, 0.25))


def icon_home(ctx):
    cx = cy = 48
    D.flat(ctx, D.circle(ctx, cx, cy, 42), S.BUILDING_MID, 3, shade=5, light=3)
    D.stroke(ctx, D.circle(ctx, cx, cy, 36), S.NEON_CYAN, 2, alpha=0.8)
    D.flat(ctx, D.poly(ctx, [(cx, cy - 26), (cx + 26, cy - 2), (cx + 18, cy - 2), (cx + 18, cy + 22), (cx - 18, cy + 22), (cx - 18, cy - 2), (cx - 26, cy - 2)]),
           S.WHITE, 3, shade=2, light=0)
    D.plain(ctx, D.rect(ctx, cx - 6, cy + 6, 12, 16), S.BUILDING_MID)


def results_cash(ctx):
    items.cash_bill(ctx, 4, 6, 62, 34, 2.5, tilt=-0.1)


def results_diamond(ctx):
    items.gem(ctx, 28, 24, 22, 2.5)


def gui_sign(ctx):
    """The recap's best-distance sign: a street sign on two hangers."""
    w, h = 300, 100
    for x in (60, 240):
        D.plain(ctx, D.rect(ctx, x - 5, 0, 10, 14), S.METAL_DARK, 2)
    plate(ctx, 6, 10, w - 12, h - 16, S.mix(S.CASH_DARK, S.OUTLINE, 0.3), lw=4, r=18, trim=S.WHITE)
    for x in (22, w - 22):
        D.flat(ctx, D.circle(ctx, x, 52, 5), S.METAL, 2, shade=1, light=0)


# --- loading card --------------------------------------------------------------------
def ads_background(ctx):
    W, H = 1366, 768
    ctx.set_source(S.vertical_gradient(0, H, [(0, S.SKY_TOP), (0.7, S.BUILDING_DARK), (1, S.OUTLINE)]))
    ctx.paint()
    # a brick wall the billboard hangs on
    for row in range(0, H, 36):
        off = 0 if (row // 36) % 2 == 0 else 40
        for x in range(-off, W, 80):
            D.stroke(ctx, D.rrect(ctx, x + 3, row + 3, 74, 30, 4), S.BUILDING_MID, 2, alpha=0.35)
    D.glow(ctx, W / 2, H * 0.05, 500, S.NEON_YELLOW, 0.18)
    # lamps over the board
    for x in (W / 2 - 360, W / 2, W / 2 + 360):
        D.plain(ctx, D.rect(ctx, x - 4, 0, 8, 34), S.METAL_DARK, 2)
        D.flat(ctx, D.poly(ctx, [(x - 30, 34), (x + 30, 34), (x + 18, 20), (x - 18, 20)]), S.METAL, 3, shade=2, light=1)
    D.plain(ctx, D.rect(ctx, 0, H - 110, W, 110), S.OUTLINE, alpha=0.55)


def build(root):
    W = render.write_picture
    # title
    W(root, "images/title/tovan.png", 440, 620, tovan)
    W(root, "images/title/icon-settings.png", 96, 96, icon_settings)
    W(root, "images/title/bg-best.png", 300, 100, sign_best)
    W(root, "images/title/btn-cashdiamond.png", 400, 76, btn_cashdiamond)
    W(root, "images/title/btn-bg.png", 284, 184, btn_bg)
    render.write_strip(root, "images/title/btn-casinoB.png", 284, 184, 4, casino_frame)
    W(root, "images/title/icon-gear.png", 124, 84, icon_gear)
    W(root, "images/title/icon-achievements.png", 124, 84, icon_achievements)
    W(root, "images/title/icon-leaderboards.png", 124, 84, icon_leaderboards)
    W(root, "images/title/icon-casino.png", 124, 84, icon_casino)
    W(root, "images/title/btn-play.png", 380, 170, btn_play(380, 170))
    W(root, "images/title/btn-multi.png", 340, 96, btn_multi(340, 96))
    W(root, "images/title/btn-multi-over.png", 380, 136, glow_plate(380, 136, S.NEON_YELLOW, r=34, margin=20))
    W(root, "images/title/icon-cashB.png", 72, 60, icon_cash_b)
    W(root, "images/title/bg-counter.png", 220, 64, bg_counter)
    # revive offer
    W(root, "images/continue/bg01.png", 720, 440, continue_panel)
    W(root, "images/continue/pBarUnfill.png", 560, 34, bar_shape(S.WHITE, False))
    W(root, "images/continue/pBarFill.png", 560, 34, bar_shape(S.NEON_YELLOW, True))
    W(root, "images/continue/bg-save.png", 360, 150, bg_save)
    W(root, "images/continue/btn_over.png", 400, 190, glow_plate(400, 190, S.DANGER, r=40, margin=20))
    W(root, "images/continue/cancel.png", 80, 80, cancel)
    W(root, "images/shop/icon-diamond02.png", 64, 60, icon_diamond(64))
    W(root, "images/shop/icon-diamond01.png", 48, 44, icon_diamond(48))
    W(root, "images/shop/btn-diamond.png", 220, 66, btn_diamond)
    # recap
    W(root, "images/results/bg.png", 1366, 768, results_bg)
    W(root, "images/results/icon-home.png", 96, 96, icon_home)
    W(root, "images/results/btn-play.png", 400, 140, btn_play(400, 140, chevron=False))
    W(root, "images/results/btn-mid.png", 340, 96, btn_multi(340, 96))
    W(root, "images/results/btn-mid-over.png", 380, 136, glow_plate(380, 136, S.NEON_YELLOW, r=34, margin=20))
    W(root, "images/results/btn-roll.png", 340, 96, btn_multi(340, 96, S.GOLD_DARK))
    W(root, "images/results/btn-roll-over.png", 380, 136, glow_plate(380, 136, S.WHITE, r=34, margin=20))
    W(root, "images/results/cash.png", 70, 46, results_cash)
    W(root, "images/results/diamond.png", 56, 50, results_diamond)
    W(root, "images/game/gui/new/sign.png", 300, 100, gui_sign)
    # loading card
    W(root, "images/menus/adsBackGround.png", 1366, 768, ads_background)
