"""Skeleton geometry of the rider and the pose solver.

Data units, y up. The rig's origin sits 14 world units above the street (the run places
it 50 below the centre of a 64-radius body) and the run draws it at 0.15, so the wheels
touch y = -93 here. Poses are written in "figure space": root coordinates of the figure
before the body bone's own turn, spin and shift are applied.
"""

import math

GROUND = -93.0
DECK = -15.0            # top of the deck above the ground (wheels 78 below it)
BODY_Y = 333.0          # body pivot = centre of the run's physics circle
ANKLE = 55.0            # ankle above the sole

THIGH = 210.0
SHIN = 210.0
TORSO = 250.0
NECK = 40.0
UPPER = 165.0
FORE = 145.0

# Bone tree: name, parent, fixed offset in the parent (x, y), length.
# Bones without a fixed offset (body, board, hip) are placed by the pose.
BONES = [
    ("root", None, (0, 0), 0),
    ("body", "root", None, 0),
    ("board", "body", None, 280),
    ("hip", "body", None, 60),
    ("thigh_r", "hip", (-20, 38), THIGH),
    ("shin_r", "thigh_r", (THIGH, 0), SHIN),
    ("foot_r", "shin_r", (SHIN, 0), 90),
    ("thigh_l", "hip", (-20, -38), THIGH),
    ("shin_l", "thigh_l", (THIGH, 0), SHIN),
    ("foot_l", "shin_l", (SHIN, 0), 90),
    ("torso", "hip", (15, 0), TORSO),
    ("upperarm_r", "torso", (222, 82), UPPER),
    ("forearm_r", "upperarm_r", (UPPER, 0), FORE),
    ("hand_r", "forearm_r", (FORE, 0), 50),
    ("neck", "torso", (TORSO, 0), NECK),
    ("head", "neck", (NECK, 0), 250),
    ("hair", "head", (150, 60), 200),
    ("upperarm_l", "torso", (222, -82), UPPER),
    ("forearm_l", "upperarm_l", (UPPER, 0), FORE),
    ("hand_l", "forearm_l", (FORE, 0), 50),
    ("item_l", "hand_l", (40, 0), 0),
]
PARENT = {b[0]: b[1] for b in BONES}
OFFSET = {b[0]: b[2] for b in BONES}
LENGTH = {b[0]: b[3] for b in BONES}
HAIR_REST = 165.0       # the dreads bone points down the back of the head (relative to it)

# --- the pose -------------------------------------------------------------------------
# Angles are world angles in figure space, degrees, counter-clockwise, 0 = pointing right
# (90 = straight up, -90 = straight down).
RIDE = dict(
    body_dx=0.0, body_dy=0.0, body_rot=0.0, body_sx=1.0, body_sy=1.0,
    board_x=0.0, board_y=DECK, board_rot=0.0, board_sx=1.0, board_sy=1.0,
    hip_x=-18.0, hip_y=395.0, hip_rot=96.0,
    torso_rot=80.0, neck_rot=84.0, head_rot=92.0,
    ua_l=-70.0, fa_l=-30.0, hd_l=-40.0,
    ua_r=-112.0, fa_r=-140.0, hd_r=-150.0,
    item_rot=0.0,
    # legs: "board" mode puts the ankle on the deck at u (along the board) + lift
    foot_l_u=140.0, foot_l_lift=0.0, foot_l_rot=0.0, knee_l=1.0,
    foot_r_u=-150.0, foot_r_lift=0.0, foot_r_rot=0.0, knee_r=1.0,
    # free legs (mode "ik"): ankle target in figure space; (mode "fk"): thigh/shin angles
    ankle_l_x=0.0, ankle_l_y=0.0, ankle_r_x=0.0, ankle_r_y=0.0,
    thigh_l_a=-90.0, shin_l_a=-90.0, thigh_r_a=-90.0, shin_r_a=-90.0,
)
# Non-numeric pose settings, not interpolated but switched at the key.
FLAGS = dict(leg_l="board", leg_r="board", board_world=False,
             att_board="board_side", att_item=None, leg_r_var="bent", order=None)


def pose(base=None, **kw):
    p = dict(RIDE)
    p.update(FLAGS)
    if base:
        p.update(base)
    p.update(kw)
    return p


# --- 2D affine helpers -----------------------------------------------------------------
def mat(x, y, rot, sx=1.0, sy=1.0, shx=0.0, shy=0.0):
    """Spine's local matrix (a, b, c, d, x, y) of a bone."""
    r = math.radians(rot)
    a = math.cos(r + math.radians(shx)) * sx
    b = math.cos(r + math.radians(90 + shy)) * sy
    c = math.sin(r + math.radians(shx)) * sx
    d = math.sin(r + math.radians(90 + shy)) * sy
    return (a, b, c, d, x, y)


def mul(p, l):
    pa, pb, pc, pd, px, py = p
    a, b, c, d, x, y = l
    return (pa * a + pb * c, pa * b + pb * d, pc * a + pd * c, pc * b + pd * d,
            pa * x + pb * y + px, pc * x + pd * y + py)


def apply(m, x, y):
    a, b, c, d, tx, ty = m
    return (a * x + b * y + tx, c * x + d * y + ty)


def inv(m):
    a, b, c, d, x, y = m
    det = a * d - b * c
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    return (ia, ib, ic, id_, -(ia * x + ib * y), -(ic * x + id_ * y))


def ang(dx, dy):
    return math.degrees(math.atan2(dy, dx))


def ik(hx, hy, ax, ay, knee):
    """Two-bone leg: world angles of thigh and shin reaching from hip (hx,hy) to ankle."""
    dx, dy = ax - hx, ay - hy
    dist = math.hypot(dx, dy)
    dist = max(abs(THIGH - SHIN) + 1.0, min(THIGH + SHIN - 0.5, dist))
    base = math.atan2(dy, dx)
    ca = (THIGH * THIGH + dist * dist - SHIN * SHIN) / (2 * THIGH * dist)
    alpha = math.acos(max(-1.0, min(1.0, ca)))
    t = base + knee * alpha
    kx, ky = hx + THIGH * math.cos(t), hy + THIGH * math.sin(t)
    ex, ey = hx + dist * math.cos(base), hy + dist * math.sin(base)
    return math.degrees(t), ang(ex - kx, ey - ky)


def board_matrix(p):
    return mat(p["board_x"], p["board_y"], p["board_rot"], p["board_sx"], p["board_sy"])


def body_matrix(p):
    return mat(p["body_dx"], BODY_Y + p["body_dy"], p["body_rot"], p["body_sx"], p["body_sy"])


def leg_angles(p, side, hip_joint):
    mode = p["leg_" + side]
    if mode == "fk":
        return p["thigh_%s_a" % side], p["shin_%s_a" % side], p["foot_%s_rot" % side]
    if mode == "board":
        bm = board_matrix(p)
        if p["board_world"]:
            bm = mul(inv(body_matrix(p)), mul(mat(0, 0, 0), bm))
            bm = mul(mat(0, BODY_Y, 0), bm)
        ax, ay = apply(bm, p["foot_%s_u" % side], ANKLE + p["foot_%s_lift" % side])
        frot = p["board_rot"] + p["foot_%s_rot" % side]
    else:
        ax, ay = p["ankle_%s_x" % side], p["ankle_%s_y" % side]
        frot = p["foot_%s_rot" % side]
    t, s = ik(hip_joint[0], hip_joint[1], ax, ay, p["knee_" + side])
    return t, s, frot


def solve(p):
    """Local (x, y, rotation, scaleX, scaleY) of every bone for a pose."""
    loc = {}
    world_rot = {}
    fig = {}   # figure-space matrix of each bone (body's own transform left out)

    def put(name, x, y, wrot, sx=1.0, sy=1.0):
        par = PARENT[name]
        lrot = wrot - world_rot.get(par, 0.0)
        loc[name] = (x, y, lrot, sx, sy)
        world_rot[name] = wrot
        fig[name] = mul(fig[par], mat(x, y, lrot, sx, sy)) if par in fig else mat(x, y, lrot, sx, sy)

    loc["root"] = (0.0, 0.0, 0.0, 1.0, 1.0)
    fig["root"] = mat(0, 0, 0)
    world_rot["root"] = 0.0
    loc["body"] = (p["body_dx"], BODY_Y + p["body_dy"], p["body_rot"], p["body_sx"], p["body_sy"])
    fig["body"] = mat(0, BODY_Y, 0)   # figure space ignores the body's own transform
    world_rot["body"] = 0.0

    if p["board_world"]:
        # board given in root space: undo the body's transform
        m = mul(inv(body_matrix(p)), board_matrix(p))
        a, b, c, d, x, y = m
        sx = math.hypot(a, c)
        rot = ang(a, c)
        det = a * d - b * c
        sy = det / sx
        loc["board"] = (x, y, rot, sx, sy)
    else:
        loc["board"] = (p["board_x"], p["board_y"] - BODY_Y, p["board_rot"],
                        p["board_sx"], p["board_sy"])
    put("hip", p["hip_x"], p["hip_y"] - BODY_Y, p["hip_rot"])
    for side in ("r", "l"):
        ox, oy = OFFSET["thigh_" + side]
        hj = apply(fig["hip"], ox, oy)
        t, s, f = leg_angles(p, side, hj)
        put("thigh_" + side, ox, oy, t)
        put("shin_" + side, THIGH, 0, s)
        put("foot_" + side, SHIN, 0, f)
    put("torso", *OFFSET["torso"], p["torso_rot"])
    put("neck", *OFFSET["neck"], p["neck_rot"])
    put("head", *OFFSET["head"], p["head_rot"])
    for side in ("r", "l"):
        put("upperarm_" + side, *OFFSET["upperarm_" + side], p["ua_" + side])
        put("forearm_" + side, *OFFSET["forearm_" + side], p["fa_" + side])
        put("hand_" + side, *OFFSET["hand_" + side], p["hd_" + side])
    put("item_l", *OFFSET["item_l"], world_rot["hand_l"] + p["item_rot"])
    loc["hair"] = (OFFSET["hair"][0], OFFSET["hair"][1], HAIR_REST, 1.0, 1.0)
    return loc
