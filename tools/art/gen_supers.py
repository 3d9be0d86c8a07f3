"""Super-mode vehicles, their riders' heads and arms, the flames, the super poses and the
shoe banner's character pictures. Vehicles fly to the right.

The riders are the rig's own people (tools/rig/figure.py), so build the rig first. Every
vehicle is laid out in its own units (world units; the car's are drawn at 0.75): `build`
prints where each picture, neck and exhaust lands, which supers.cpp places by."""

import math
import os

import cairo

import style as S
import draw as D
import crew
import render
import rig_figure as RF


def flame(colours, w, h, sweep=0.0):
    """Hangs from the middle of its top edge and points down; sweep bends its tip back (to
    the left) by that share of its width, as if blown by the speed."""
    outer, mid, core = colours

    def d(ctx):
        cx = w / 2
        if sweep:
            # shear the flame: rows further down lean further left
            ctx.transform(cairo.Matrix(1, 0, -sweep * w / h * 0.6, 1, 0, 0))
            ctx.translate(sweep * w * 0.3, 0)
        D.glow(ctx, cx, h * 0.35, w * 0.6, outer, 0.4)
        D.plain(ctx, D.smooth(ctx, [(cx - w * 0.4, 4), (cx + w * 0.4, 4), (cx + w * 0.3, h * 0.5), (cx, h - 3), (cx - w * 0.3, h * 0.5)], k=0.5), outer, 3)
        D.plain(ctx, D.smooth(ctx, [(cx - w * 0.26, 6), (cx + w * 0.26, 6), (cx + w * 0.18, h * 0.45), (cx, h * 0.75), (cx - w * 0.18, h * 0.45)], k=0.5), mid)
        D.plain(ctx, D.smooth(ctx, [(cx - w * 0.12, 6), (cx + w * 0.12, 6), (cx + w * 0.08, h * 0.3), (cx, h * 0.45), (cx - w * 0.08, h * 0.3)], k=0.5), core)
    return d


FLAME_HOT = ("#FF7A2E", S.NEON_YELLOW, S.WHITE)
FLAME_NEON = (S.NEON_PINK, "#FF9AD5", S.WHITE)


def side_flame(colours, w, h):
    """Anchored at its right edge, blowing out to the left."""
    outer, mid, core = colours

    def d(ctx):
        cy = h / 2
        D.glow(ctx, w * 0.7, cy, h * 0.8, outer, 0.35)
        D.plain(ctx, D.smooth(ctx, [(w - 3, cy - h * 0.42), (w * 0.5, cy - h * 0.3), (4, cy), (w * 0.5, cy + h * 0.3), (w - 3, cy + h * 0.42)], k=0.5), outer, 3)
        D.plain(ctx, D.smooth(ctx, [(w - 5, cy - h * 0.28), (w * 0.55, cy - h * 0.18), (w * 0.25, cy), (w * 0.55, cy + h * 0.18), (w - 5, cy + h * 0.28)], k=0.5), mid)
        D.plain(ctx, D.smooth(ctx, [(w - 5, cy - h * 0.14), (w * 0.7, cy - h * 0.08), (w * 0.5, cy), (w * 0.7, cy + h * 0.08), (w - 5, cy + h * 0.14)], k=0.5), core)
    return d


# --- the riders: the rig's own people, drawn from its parts -------------------------------
FS = 0.18            # rig units -> world units: a little above the run's 0.15, so riders read
GEAR = crew.GEAR      # every skater wears the starter gear in super mode
BACK = {"shoulder_r", "arm_r", "hand_r", "thigh_r_back", "shoe_r_base", "shoe_r_over", "leg_r", "thigh_r",
        "shoe_bent_r_base", "shoe_bent_r_over", "leg_bent_r", "thigh_bent_r"}
FRONT_ARM = {"shoulder_l", "arm_l", "hand_l", "hand_l_item"}
HEAD = RF.HEAD_SLOTS
LEGS = {"pelvis", "thigh_l", "thigh_l_back", "leg_l", "thigh_r", "thigh_r_back", "leg_r", "thigh_bent_r", "leg_bent_r",
        "shoe_l_base", "shoe_l_over", "shoe_r_base", "shoe_r_over", "shoe_bent_r_base", "shoe_bent_r_over"}

# sitting astride or in a seat, hands forward on the controls
SEAT = dict(leg_l="fk", leg_r="fk", leg_r_var="straight", thigh_l_a=-20.0, shin_l_a=-92.0, foot_l_rot=0.0,
            thigh_r_a=-32.0, shin_r_a=-104.0, foot_r_rot=-6.0, hip_x=0.0, hip_y=330.0, hip_rot=96.0,
            torso_rot=80.0, neck_rot=86.0, head_rot=90.0, ua_l=-22.0, fa_l=4.0, hd_l=-6.0,
            ua_r=-34.0, fa_r=-8.0, hd_r=-14.0, att_board=None, att_item=None)
# hanging in the air under a jetpack or on a drone, legs loose
HANG = dict(SEAT, thigh_l_a=-78.0, shin_l_a=-98.0, thigh_r_a=-96.0, shin_r_a=-112.0, foot_r_rot=-14.0,
            torso_rot=86.0, ua_l=-12.0, fa_l=2.0, ua_r=-60.0, fa_r=-30.0)
STAND_ON = dict(HANG, thigh_l_a=-84.0, shin_l_a=-92.0, thigh_r_a=-100.0, shin_r_a=-96.0, foot_l_rot=0.0,
                foot_r_rot=0.0, torso_rot=88.0, ua_r=-104.0, fa_r=-86.0, hd_r=-90.0)


def rider(sid, pose, bone, where, scale=FS, gear=GEAR, mirror=False, line=None):
    """The skater in a pose, placed so that a bone's origin lands on `where`."""
    f = RF.Figure(sid, pose, scale=scale, mirror=mirror, line=line, **gear)
    bx, by = f.at(bone)
    f.x, f.y = where[0] - bx, where[1] - by
    return f


class Layout:
    """A picture laid out in vehicle units: its box, and the points the game places by."""

    def __init__(self, x0, y0, w, h):
        self.x0, self.y0, self.w, self.h = x0, y0, w, h
        self.points = {}

    def centre(self):
        return (self.x0 + self.w / 2, self.y0 + self.h / 2)

    def draw(self, fn):
        def d(ctx):
            ctx.translate(-self.x0, -self.y0)
            fn(ctx)
        return d


def head_picture(sid, part_scale, scale=FS):
    """Head, hair and neck of the rig, upright, the neck's base at the bottom centre (Zev's
    dreads hang on below it: his picture says how far up its neck sits); drawn so that at the
    part's own scale it is the size of the body it sits on. Returns w, h, anchor y, draw."""
    s = scale / part_scale
    f = RF.Figure(sid, dict(neck_rot=90.0, head_rot=90.0), scale=s, **GEAR)
    nx, ny = f.at("neck")
    below = 250 * s if sid == "skater07" else 0
    w, h = int(2 * 300 * s) + 8, int(440 * s + below) + 4
    f.x, f.y = f.x - nx + w / 2, f.y - ny + h - below

    def d(ctx):
        f.draw(ctx, only=HEAD)
    return w, h, (h - below) / h, d


def missile_body(ctx, tail, nose, cy, r, colour, tip, band):
    body = D.smooth(ctx, [(tail, cy), (tail + 30, cy - r), (nose - 90, cy - r - 2), (nose, cy),
                          (nose - 90, cy + r + 2), (tail + 30, cy + r)], k=0.45)
    D.flat(ctx, body, colour, 4, shade=6, light=4)
    D.flat(ctx, D.smooth(ctx, [(nose - 90, cy - r - 2), (nose, cy), (nose - 90, cy + r + 2), (nose - 72, cy)], k=0.5),
           tip, 4)
    D.plain(ctx, D.rect(ctx, tail + 58, cy - r + 2, 16, 2 * r - 4), band, 3)


def fin(ctx, x, cy, r, colour, up):
    k = -1 if up else 1
    D.flat(ctx, D.poly(ctx, [(x + 10, cy + k * (r - 6)), (x - 26, cy + k * (r + 40)), (x + 6, cy + k * (r + 40)),
                             (x + 62, cy + k * (r - 6))]), colour, 4)


# The trail's puffs start here (Part table offsets through the run's placement): each exhaust
# meets its trail. Vehicle units are world units except for the car, drawn at 0.75.
def astride(layout, sid, tail, nose, cy, r, seat_x, colour, fins, mark):
    """A rider sitting astride a missile: his far arm and leg behind it, the rest in front."""
    def d(ctx):
        f = rider(sid, SEAT, "hip", (seat_x, cy - r + 10))
        layout.points["neck"] = f.at("neck")
        f.draw(ctx, only=BACK)
        fin(ctx, tail, cy, r, fins, True)
        missile_body(ctx, tail, nose, cy, r, colour, S.DANGER, S.NEON_YELLOW)
        mark(ctx, cy)
        fin(ctx, tail, cy, r, fins, False)
        f.draw(ctx, skip=BACK | HEAD)
    return d


BOMB = Layout(-140, -92, 400, 244)
bomb = astride(BOMB, "skater02", -96, 236, 56, 44, 26, S.OUTLINE, S.METAL_DARK,
               lambda ctx, cy: D.outlined_text(ctx, "BOOM", 140, cy + 10, 30, fill=S.DANGER, lw=3, shadow=False))
ROCKET = Layout(-126, -80, 420, 240)
rocket = astride(ROCKET, "skater06", -86, 286, 66, 40, 44, S.WHITE, S.DANGER,
                 lambda ctx, cy: D.plain(ctx, D.circle(ctx, 190, cy, 14), S.DIAMOND, 4))


JETPACK = Layout(-150, -84, 270, 210)
def jetpack(ctx):
    sid = "skater03"
    f = rider(sid, HANG, "hip", (-46, 14))
    JETPACK.points["neck"] = f.at("neck")
    sx, sy = f.at("torso", 150, -60)       # the pack's straps sit on his back
    for k, x in enumerate((sx - 44, sx - 18)):
        D.flat(ctx, D.rrect(ctx, x - 15, sy - 48, 30, 84, 13), S.METAL if k else S.lighter(S.METAL, 0.15), 4,
               shade=4, light=3)
        D.flat(ctx, D.poly(ctx, [(x - 11, sy + 34), (x + 11, sy + 34), (x + 14, sy + 48), (x - 14, sy + 48)]),
               S.METAL_DARK, 3)
        D.plain(ctx, D.circle(ctx, x, sy - 20, 6), S.DANGER, 2)
        JETPACK.points["nozzle%d" % k] = (x, sy + 47)
    f.draw(ctx, skip=HEAD)


UFO = Layout(-200, -70, 360, 200)
def ufo(ctx):
    sid, cx, cy = "skater04", -20, 52
    f = rider(sid, SEAT, "hip", (cx + 6, cy - 6))
    UFO.points["neck"] = f.at("neck")
    D.plain(ctx, D.ellipse(ctx, cx, cy - 30, 62, 62), S.DIAMOND, 0, alpha=0.3)
    f.draw(ctx, skip=HEAD | LEGS)
    D.stroke(ctx, D.ellipse(ctx, cx, cy - 30, 62, 62), S.OUTLINE, 4)
    D.plain(ctx, D.poly(ctx, [(cx - 44, cy - 58), (cx - 24, cy - 82), (cx - 14, cy - 76), (cx - 32, cy - 52)]),
            S.WHITE, alpha=0.6)
    D.flat(ctx, D.ellipse(ctx, cx, cy + 4, 168, 34), S.METAL, 4, shade=8, light=5)
    D.flat(ctx, D.ellipse(ctx, cx, cy + 20, 86, 16), S.METAL_DARK, 4, shade=3, light=0)
    for k in range(7):
        x = cx - 132 + k * 44
        c = [S.NEON_PINK, S.NEON_CYAN, S.NEON_YELLOW][k % 3]
        D.glow(ctx, x, cy + 2, 13, c, 0.9)
        D.plain(ctx, D.circle(ctx, x, cy + 2, 6), c, 2)
    UFO.points["nozzle0"] = (cx, cy + 34)


JET = Layout(-160, -30, 420, 200)
def jet(ctx):
    sid, cy = "skater05", 76
    f = rider(sid, SEAT, "hip", (52, cy - 8))
    JET.points["neck"] = f.at("neck")
    D.flat(ctx, D.poly(ctx, [(-20, cy), (70, cy - 8), (120, cy + 50), (30, cy + 54)]), "#2A2145", 4)   # far wing
    f.draw(ctx, skip=HEAD | LEGS)
    hull = D.poly(ctx, [(-140, cy - 18), (-90, cy - 26), (110, cy - 22), (250, cy + 4), (110, cy + 26), (-130, cy + 20)])
    D.flat(ctx, hull, "#3B3358", 4, shade=6, light=4)
    D.flat(ctx, D.poly(ctx, [(-132, cy - 18), (-150, cy - 64), (-112, cy - 62), (-76, cy - 24)]), "#3B3358", 4)
    D.plain(ctx, D.poly(ctx, [(110, cy - 18), (250, cy + 4), (110, cy + 2)]), S.CASH, 3)
    D.plain(ctx, D.smooth(ctx, [(78, cy - 20), (100, cy - 52), (130, cy - 30), (150, cy - 12)], k=0.5), S.NEON_CYAN,
            3, alpha=0.55)
    D.flat(ctx, D.poly(ctx, [(-10, cy + 8), (90, cy + 12), (40, cy + 62), (-40, cy + 60)]), "#2A2145", 4)  # near wing
    for k, x in enumerate((-104, -70)):    # lift nozzles under the tail
        D.flat(ctx, D.poly(ctx, [(x - 12, cy + 16), (x + 12, cy + 16), (x + 10, cy + 32), (x - 10, cy + 32)]),
               S.METAL_DARK, 3)
        JET.points["nozzle%d" % k] = (x, cy + 31)


CAR = Layout(-320, -120, 660, 290)
def bugatti(ctx):
    sid, s = "skater07", FS / 0.75
    f = rider(sid, SEAT, "hip", (10, 10), scale=s)
    CAR.points["neck"] = f.at("neck")
    CAR.points["shoulder"] = f.at("upperarm_l")
    f.draw(ctx, skip=HEAD | FRONT_ARM | LEGS)
    car = D.smooth(ctx, [(-280, 60), (-250, -10), (-120, -20), (-40, 20), (120, 24), (240, 52), (306, 84),
                         (300, 128), (-286, 130)], k=0.35)
    D.flat(ctx, car, S.GOLD, 4, shade=8, light=5)
    D.plain(ctx, D.poly(ctx, [(80, 28), (150, 30), (200, 54), (70, 50)]), S.OUTLINE, 3, alpha=0.5)
    D.plain(ctx, D.poly(ctx, [(-270, 86), (296, 86), (300, 98), (-274, 100)]), S.OUTLINE, 0, alpha=0.8)
    D.plain(ctx, D.rect(ctx, 276, 64, 24, 14), S.WHITE, 3)
    D.flat(ctx, D.poly(ctx, [(-292, -44), (-220, -44), (-226, -30), (-288, -30)]), S.OUTLINE, 3)   # spoiler
    D.flat(ctx, D.poly(ctx, [(-262, -30), (-252, -30), (-246, 0), (-258, 0)]), S.OUTLINE, 3)
    for k, y in enumerate((-24, -4)):       # twin pipes under the spoiler
        D.flat(ctx, D.rrect(ctx, -300, y - 7, 40, 14, 6), S.METAL, 3, shade=2, light=1)
        CAR.points["pipe%d" % k] = (-290 + 10 * k, y + 5)
    for x in (-160, 180):
        D.flat(ctx, D.circle(ctx, x, 124, 34), S.OUTLINE, 4, shade=0, light=0)
        D.flat(ctx, D.circle(ctx, x, 124, 18), S.GOLD_DARK, 3, shade=2, light=2)
    D.outlined_text(ctx, "ZT", 10, 72, 30, fill=S.OUTLINE, outline=S.GOLD, lw=1, shadow=False)


def arm_picture(sid, w, h, shoulder, hand_dir, scale, gear=GEAR, line=None):
    """The front arm alone, straight from the shoulder (picture point) towards hand_dir degrees."""
    pose = dict(ua_l=hand_dir, fa_l=hand_dir, hd_l=hand_dir)
    f = RF.Figure(sid, pose, scale=scale, line=line, **gear)
    bx, by = f.at("upperarm_l")
    f.x, f.y = f.x - bx + shoulder[0], f.y - by + shoulder[1]

    def d(ctx):
        f.draw(ctx, only={"shoulder_l", "arm_l", "hand_l"})
    d.hand = f.at("hand_l", 40, 0)
    return d


# The drone flyer stands on the drone, the torso group at his feet.
JOE = Layout(-50, -200, 100, 200)
def body_joe(ctx):
    f = rider("skater01", STAND_ON, "foot_l", (6, -16))
    JOE.points["neck"] = f.at("neck")
    JOE.points["shoulder"] = f.at("upperarm_l")
    f.draw(ctx, skip=HEAD | FRONT_ARM)


def tovan_arm(ctx):
    # raised from the shoulder (lower right) to the purple cup (upper left)
    w, h = 160, 112
    arm = arm_picture("skater07", w, h, (w * 0.94, h * 0.86), 150.0, FS / 0.75)
    hx, hy = arm.hand
    D.flat(ctx, D.poly(ctx, [(hx - 18, hy - 40), (hx + 14, hy - 40), (hx + 10, hy), (hx - 14, hy)]), "#9B4DE0",
           3.5, shade=3, light=2)
    D.plain(ctx, D.ellipse(ctx, hx - 2, hy - 39, 15, 4), "#C78BFF", 2)
    arm(ctx)


def arm_joe(ctx):
    # straight out to the left from the shoulder at the right end, the board sits over the hand
    w, h = 90, 40
    arm_picture("skater01", w, h, (w * 0.95, h * 0.55), 180.0, FS)(ctx)


# --- super poses (the shop and the unlock carousel), 440 x 440, flying right -----------------
POSE_S = 0.3
POSE_LINE = 5.0      # the house weight of a picture this size
FLY = dict(leg_l="board", leg_r="board", board_rot=0.0, hip_x=-6.0, hip_y=372.0, hip_rot=92.0, torso_rot=74.0,
           neck_rot=80.0, head_rot=92.0, ua_l=-6.0, fa_l=6.0, hd_l=0.0, ua_r=-150.0, fa_r=-170.0, hd_r=-170.0,
           att_board=None, att_item=None)
POSE_SHOULDER = (232, 160)    # where skater01's separate arm joins: keep with poses.cpp


def pose_rider(sid, pose=FLY):
    return rider(sid, pose, "upperarm_l", POSE_SHOULDER, scale=POSE_S, line=POSE_LINE)


def pose(sid):
    colour = crew.tint(sid)

    def d(ctx):
        w, h = 440, 440
        f = pose_rider(sid)
        D.glow(ctx, w / 2, h * 0.55, 210, colour, 0.35)
        for k, (y, L) in enumerate(((150, 150), (210, 190), (270, 130), (330, 170))):
            D.stroke(ctx, D.poly(ctx, [(30 + k * 6, y), (30 + L, y)], closed=False), S.OUTLINE, 12)
            D.stroke(ctx, D.poly(ctx, [(30 + k * 6, y), (30 + L, y)], closed=False),
                     [S.WHITE, S.NEON_CYAN, S.NEON_YELLOW, S.NEON_PINK][k], 6)
        # the hover deck under his feet
        bx, by = f.at("board")
        ctx.save()
        ctx.translate(bx, by + 18)
        D.glow(ctx, 0, 30, 100, S.NEON_CYAN, 0.5)
        D.flat(ctx, D.rrect(ctx, -130, -14, 260, 28, 14), colour, 4, shade=4, light=3)
        ctx.restore()
        f.draw(ctx, skip=FRONT_ARM if sid == "skater01" else ())
    return d


def skater01_arm(ctx):
    # raised up and forward from the shoulder (lower right) to the hand under the held board
    w, h = 170, 112
    arm_picture("skater01", w, h, (w - 14, h - 14), 150.0, POSE_S, line=POSE_LINE)(ctx)


def bust(sid):
    def d(ctx):
        w, h = 180, 200
        f = rider(sid, dict(FLY, torso_rot=90.0, neck_rot=90.0, head_rot=90.0, ua_l=-100.0, ua_r=-80.0),
                  "neck", (90, 118), scale=0.26, line=4.0)
        f.draw(ctx, only=HEAD | {"torso", "shoulder_l", "shoulder_r", "pelvis"})
    return d


def pink_splash(ctx):
    D.glow(ctx, 110, 110, 110, S.NEON_PINK, 0.5)
    D.plain(ctx, D.star(ctx, 110, 110, 104, 72, 16), S.OUTLINE)
    D.flat(ctx, D.star(ctx, 110, 110, 98, 68, 16), S.NEON_PINK, 0, shade=0, light=0)
    D.plain(ctx, D.circle(ctx, 110, 110, 60), S.lighter(S.NEON_PINK, 0.3))


def medallion(ctx):
    D.stroke(ctx, lambda: (ctx.move_to(62, 4), ctx.curve_to(50, 40, 30, 54, 30, 62)), S.GOLD_DARK, 6)
    D.stroke(ctx, lambda: (ctx.move_to(62, 4), ctx.curve_to(50, 40, 30, 54, 30, 62)), S.GOLD, 3)
    D.flat(ctx, D.circle(ctx, 30, 72, 22), S.GOLD, 3.5, shade=3, light=2)
    D.outlined_text(ctx, "Z", 30, 73, 26, fill=S.GOLD_DARK, outline=S.OUTLINE, lw=1, shadow=False)


def edges(root, rel):
    """Warns of a picture whose drawing runs into its edges (cut flat in the game)."""
    surf = cairo.ImageSurface.create_from_png(os.path.join(root, rel))
    a = render.alpha_of(surf)
    cut = [side for side, line in (("top", a[0]), ("bottom", a[-1]), ("left", a[:, 0]), ("right", a[:, -1]))
           if line.any()]
    if cut:
        print("  warning: %s is cut at its %s" % (rel, ", ".join(cut)))


def build(root):
    W = render.write_picture
    vehicles = (("bomb", BOMB, bomb, "skater02", 0.75), ("rocket", ROCKET, rocket, "skater06", 1.0),
                ("jetpack", JETPACK, jetpack, "skater03", 0.95), ("ufo", UFO, ufo, "skater04", 0.95),
                ("jet", JET, jet, "skater05", 0.95), ("bugatti", CAR, bugatti, "skater07", 1.0),
                ("body-joe", JOE, body_joe, "skater01", 1.0))
    heads = {"skater01": "head-joe", "skater02": "head_ostro", "skater03": "head_pelko", "skater04": "head_dolmer",
             "skater05": "head_zk", "skater06": "head_zazo", "skater07": "head-zt"}
    for name, lay, fn, sid, head_scale in vehicles:
        W(root, "images/supermode/%s.png" % name, lay.w, lay.h, lay.draw(fn))
        scale = FS / 0.75 if sid == "skater07" else FS
        hw, hh, anchor, hd = head_picture(sid, head_scale, scale)
        W(root, "images/supermode/%s.png" % heads[sid], hw, hh, hd)
        edges(root, "images/supermode/%s.png" % name)
        if anchor < 1:
            print("  %s: neck at %.3f of the height" % (heads[sid], anchor))
        print("  %s: picture at %s, points %s" % (name, tuple(round(v, 1) for v in lay.centre()),
              {k: tuple(round(v, 1) for v in p) for k, p in lay.points.items()}))
    W(root, "images/supermode/arm-joe.png", 90, 40, arm_joe)
    W(root, "images/supermode/medallion.png", 70, 100, medallion)
    W(root, "images/supermode/tovan-arm.png", 160, 112, tovan_arm)
    W(root, "images/supermode/flame2.png", 80, 170, flame(FLAME_NEON, 80, 170))
    W(root, "images/supermode/flame.png", 110, 150, flame(FLAME_HOT, 110, 150, sweep=0.5))
    for i in range(1, 8):
        sid = "skater%02d" % i
        W(root, "images/skaters/super/new/%s.png" % sid, 440, 440, pose(sid))
    W(root, "images/skaters/super/new/skater01_arm.png", 170, 112, skater01_arm)
    W(root, "images/skaters/super/new/skater02_flame01.png", 280, 120, side_flame(FLAME_HOT, 280, 120))
    W(root, "images/skaters/super/new/skater03_flame02.png", 240, 90, side_flame(FLAME_NEON, 240, 90))
    W(root, "images/achievements/supers/pink.png", 220, 220, pink_splash)
    for i in range(2, 8):
        sid = "skater%02d" % i
        W(root, "images/achievements/supers/%s.png" % sid, 180, 200, bust(sid))
