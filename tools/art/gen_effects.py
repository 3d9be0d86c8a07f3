"""Single pictures and animations of the run: pick-up glow, grind sparks, explosion,
flying bill and gem, the shoes, and the drone."""

import math
import random

import style as S
import draw as D
import items
import render
from sheets import Frame, build_sheet


def speed_frame(ctx, i, n=31):
    """The roll power-up: a cash roll in a pulsing pink glow with orbiting sparkles."""
    w, h = 300, 239
    t = i / n
    cx, cy = w / 2, h / 2
    pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    D.glow(ctx, cx, cy, 100 + 16 * pulse, S.NEON_PINK, 0.55 + 0.25 * pulse)
    D.rays(ctx, cx, cy, 40, 104 + 10 * pulse, 12, S.WHITE, alpha=0.16 + 0.12 * pulse, width=0.4, rot=t * 2 * math.pi / 6)
    D.plain(ctx, D.circle(ctx, cx, cy, 68 + 3 * pulse), S.NEON_PINK, 4, alpha=0.9)
    D.plain(ctx, D.circle(ctx, cx, cy, 58 + 3 * pulse), S.lighter(S.NEON_PINK, 0.35), 0)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.25 + 0.08 * math.sin(t * 4 * math.pi))
    items.cash_roll(ctx, 0, 0, 46, 3.5)
    ctx.restore()
    for k in range(3):
        a = t * 2 * math.pi + k * 2 * math.pi / 3
        D.sparkle(ctx, cx + math.cos(a) * 92, cy + math.sin(a) * 70, 11 + 4 * pulse, S.WHITE, 2)


def grind_frame(ctx, i):
    """Sparks thrown back (to the left) from the board on the rail."""
    w, h = 197, 129
    rng = random.Random(100 + i)
    ox, oy = w - 50, h - 50
    D.glow(ctx, ox, oy, 40 + 4 * (i % 2), S.NEON_YELLOW, 0.8)
    for k in range(14):
        a = math.radians(rng.uniform(150, 215))
        L = rng.uniform(40, 150)
        jitter = rng.uniform(-10, 10)
        # every spark ends inside the frame, with room for its glowing tip
        room_y = (h - 8 - oy - jitter) if math.sin(a) > 0 else (oy + jitter - 8)
        L = min(L, (ox - 8) / -math.cos(a), room_y / max(1e-3, abs(math.sin(a)) * 0.7))
        x1, y1 = ox + math.cos(a) * L, oy + math.sin(a) * L * 0.7 + jitter
        D.stroke(ctx, D.poly(ctx, [(ox, oy), (x1, y1)], closed=False), "#FF8A2E", 5)
        D.stroke(ctx, D.poly(ctx, [(ox, oy), (x1, y1)], closed=False), S.NEON_YELLOW, 2.5)
        D.plain(ctx, D.circle(ctx, x1, y1, 2.5), S.WHITE)
    D.sparkle(ctx, ox, oy, 26 + 6 * ((i * 7) % 3), S.WHITE, 2)


def explosion_frame(ctx, i, n=12):
    """Sized so the widest frame's smoke and sparks stay inside the 250 cell: ring 0.85 x
    grow plus a 33 puff, sparks at 1.15 x grow, grow at most 101, all within 120 of the centre."""
    s = 250
    c = s / 2
    t = (i + 1) / n
    rng = random.Random(i)
    grow = 26 + 75 * min(1, t * 1.6)
    fade = 1.0 if t < 0.6 else max(0.0, 1 - (t - 0.6) / 0.4)
    if t < 0.35:
        D.glow(ctx, c, c, grow * 1.3, S.WHITE, 0.9)
    # smoke ring that rolls out
    for k in range(10):
        a = k * 2 * math.pi / 10 + i * 0.08
        r = grow * 0.85
        rr = 14 + 16 * t
        D.plain(ctx, D.circle(ctx, c + math.cos(a) * r, c + math.sin(a) * r, rr + 3), S.OUTLINE, alpha=0.45 * fade)
        D.plain(ctx, D.circle(ctx, c + math.cos(a) * r, c + math.sin(a) * r, rr), "#6A5A88", alpha=0.9 * fade)
    # fireball
    if t < 0.85:
        fb = grow * (1.0 - 0.5 * t)
        D.plain(ctx, D.star(ctx, c, c, fb + 8, fb * 0.7, 12, rot=i * 0.3), S.OUTLINE, alpha=fade)
        D.plain(ctx, D.star(ctx, c, c, fb, fb * 0.65, 12, rot=i * 0.3), "#FF7A2E", alpha=fade)
        D.plain(ctx, D.circle(ctx, c, c, fb * 0.55), S.NEON_YELLOW, alpha=fade)
        D.plain(ctx, D.circle(ctx, c - fb * 0.15, c - fb * 0.15, fb * 0.25), S.WHITE, alpha=fade)
    for k in range(8):
        a = rng.uniform(0, 2 * math.pi)
        r = grow * rng.uniform(0.9, 1.15)
        D.plain(ctx, D.circle(ctx, c + math.cos(a) * r, c + math.sin(a) * r, 4), S.NEON_YELLOW, alpha=fade)


def drone_frame(ctx, i):
    """The super drone, two rotor frames."""
    w, h = 459, 228
    cx = w / 2
    # arms and rotors
    for x in (70, w - 70):   # the rotors' blur stays inside the frame
        D.flat(ctx, D.rect(ctx, x - 8, 52, 16, 40), S.METAL_DARK, 4, shade=2, light=1)
        if i == 0:
            D.plain(ctx, D.ellipse(ctx, x, 48, 64, 12), S.WHITE, 3, alpha=0.55)
        else:
            D.plain(ctx, D.ellipse(ctx, x, 48, 40, 8), S.WHITE, 3, alpha=0.55)
            D.plain(ctx, D.ellipse(ctx, x, 48, 64, 10), S.WHITE, 0, alpha=0.25)
        D.plain(ctx, D.circle(ctx, x, 48, 9), S.NEON_PINK, 3)
    D.flat(ctx, D.rrect(ctx, 60, 82, w - 120, 28, 12), S.BUILDING_MID, 4, shade=3, light=2)
    body = D.smooth(ctx, [(cx - 110, 110), (cx - 70, 82), (cx + 70, 82), (cx + 110, 110), (cx + 80, 160), (cx - 80, 160)], k=0.5)
    D.flat(ctx, body, S.NEON_PINK, 4, shade=6, light=4)
    D.flat(ctx, D.rrect(ctx, cx - 56, 100, 112, 34, 14), S.NEON_CYAN, 3, shade=3, light=2)
    D.outlined_text(ctx, "K", cx, 117, 26, fill=S.WHITE, lw=2.5, shadow=False)
    # skids
    for x in (cx - 70, cx + 70):
        D.stroke(ctx, D.poly(ctx, [(x, 156), (x - 10, 200)], closed=False), S.OUTLINE, 5)
    D.flat(ctx, D.rrect(ctx, cx - 120, 196, 240, 12, 6), S.METAL_DARK, 4, shade=2, light=1)
    D.glow(ctx, cx + 120, 130, 16, S.DANGER if i == 0 else S.NEON_YELLOW, 0.9)


def animation_sheet(root, rel, stem, frame_w, frame_h, count, draw_frame):
    """An animation of equal frames as a trimmed sheet: frames stem01, stem02... in play order,
    each the untrimmed frame_w x frame_h, drawn exactly as in a strip."""
    cuts = render.strip_frames(frame_w, frame_h, count, draw_frame)
    frames = [Frame("%s%02d" % (stem, i + 1), frame_w, frame_h, rendered=c) for i, c in enumerate(cuts)]
    return build_sheet(root, rel, frames)


def build(root):
    animation_sheet(root, "images/game/pickup/speed.png", "speed", 300, 239, 31, speed_frame)
    animation_sheet(root, "images/game/effects/grind.png", "grind", 197, 129, 6, grind_frame)
    animation_sheet(root, "images/game/effects/explosion_p.png", "explosion", 250, 250, 12, explosion_frame)
    render.write_strip(root, "images/game/drones/normal.png", 459, 228, 2, drone_frame)
    render.write_picture(root, "images/game/effects/gem.png", 56, 56, lambda ctx: items.gem(ctx, 28, 28, 25, 2.5))
    render.write_picture(root, "images/game/pickup/cash.png", 76, 44, lambda ctx: items.cash_bill(ctx, 2, 2, 72, 40, 2))
    for colour in items.SHOE_COLOURS:
        render.write_picture(root, "images/game/pickup/shoe_%s.png" % colour, 150, 110,
                             (lambda c: lambda ctx: items.shoe(ctx, 0, 0, 150, 110, c, 3))(colour))
