"""Every part image of the rider and where each attachment hangs on its bone."""

import math

import art_body as B
import art_gear as G
import catalogue as C
from rigdef import THIGH

BOARD_NUMS = sorted(C.BOARDS)
SHIRT_NUMS = sorted(C.SHIRTS)
PANTS_NUMS = sorted(C.PANTS)

# leg slot -> (bone, canvas kind, bent, side, joint on the bone)
LEG_SLOTS = {
    "pelvis": ("hip", "pelvis", False, "c", (0, 0)),
    "thigh_l": ("thigh_l", "thigh", False, "l", (0, 0)),
    "thigh_l_back": ("thigh_l", "knee", False, "l", (THIGH, 0)),
    "leg_l": ("shin_l", "leg", False, "l", (0, 0)),
    "thigh_r": ("thigh_r", "thigh", False, "r", (0, 0)),
    "thigh_r_back": ("thigh_r", "knee", False, "r", (THIGH, 0)),
    "leg_r": ("shin_r", "leg", False, "r", (0, 0)),
    "thigh_bent_r": ("thigh_r", "thigh", True, "r", (0, 0)),
    "leg_bent_r": ("shin_r", "leg", True, "r", (0, 0)),
}
LEG_ORDER = ["pelvis", "thigh_l", "thigh_l_back", "leg_l", "thigh_r", "thigh_r_back", "leg_r",
             "thigh_bent_r", "leg_bent_r"]
DEFAULT_PANTS = 7
DEFAULT_SHIRT = 2

# Draw order, back to front.
SLOTS = [
    ("hair_back", "hair"),
    ("shoulder_r", "upperarm_r"), ("arm_r", "forearm_r"), ("hand_r", "hand_r"),
    ("skateboard", "board"),
    ("thigh_r_back", "thigh_r"),
    ("shoe_r_base", "foot_r"), ("shoe_r_over", "foot_r"), ("leg_r", "shin_r"), ("thigh_r", "thigh_r"),
    ("shoe_bent_r_base", "foot_r"), ("shoe_bent_r_over", "foot_r"), ("leg_bent_r", "shin_r"),
    ("thigh_bent_r", "thigh_r"),
    ("thigh_l_back", "thigh_l"),
    ("shoe_l_base", "foot_l"), ("shoe_l_over", "foot_l"), ("leg_l", "shin_l"), ("thigh_l", "thigh_l"),
    ("neck", "neck"), ("pelvis", "hip"),
    ("shoulder_l", "upperarm_l"), ("torso", "torso"), ("head", "head"),
    ("arm_l", "forearm_l"), ("hand_l_item", "item_l"), ("hand_l", "hand_l"),
]


def images():
    """name -> (w, h, jx, jy, axis, draw fn) for every region image and mesh texture."""
    out = {}

    def add(name, canvas, art):
        w, h, jx, jy, axis = canvas
        aw, ah, fn = art
        assert (aw, ah) == (w, h), name
        out[name] = (w, h, jx, jy, axis, fn)

    GC, BC = G.CANVAS, B.CANVAS
    add("board", GC["board_side"], G.draw_board_side(G.PLAIN))
    for n in BOARD_NUMS:
        add("board_side%d" % n, GC["board_side"], G.draw_board_side(G.BOARD_LOOK[n]))
        add("board_bottom%d" % n, GC["board_bottom"], G.draw_board_bottom(G.BOARD_LOOK[n]))
    for n in SHIRT_NUMS:
        add("torso_%d" % n, GC["torso"], G.draw_torso(G.SHIRT_LOOK[n]))
    for n in PANTS_NUMS:
        look = G.PANTS_LOOK[n]
        for slot in LEG_ORDER:
            if slot in C.PANTS_WITHOUT.get(n, ()):
                continue
            _bone, kind, bent, side, _j = LEG_SLOTS[slot]
            art = {"pelvis": lambda: G.draw_pelvis(look),
                   "thigh": lambda: G.draw_thigh(look, bent, side),
                   "knee": lambda: G.draw_knee(look),
                   "leg": lambda: G.draw_leg(look, bent, side)}[kind]()
            add("%s_%d" % (slot, n), GC[kind], art)
    for _sid, _name, short, _arms, _tint in C.SKATERS:
        add("head_" + short, BC["head"], B.draw_head(short))
        add("neck_" + short, BC["neck"], B.draw_neck(short))
    for letter in ("w", "b"):
        skin = B.SKIN[letter]
        for side in ("l", "r"):
            add("shoulder_%s_%s" % (letter, side), BC["shoulder"], B.draw_shoulder(skin))
            add("arm_%s_%s" % (letter, side), BC["arm"], B.draw_arm(skin))
            add("hand_%s_%s" % (letter, side), BC["hand"], B.draw_hand(skin, side))
    for part in ("base", "over"):
        add("shoe_side_l_" + part, BC["shoe_side"], B.draw_shoe_side(part))
        add("shoe_side_r_" + part, BC["shoe_side"], B.draw_shoe_side(part))
        add("shoe_front_r_" + part, BC["shoe_front"], B.draw_shoe_front(part))
    return out


MESH_IMAGES = {"hair_back_zt": lambda: (B.CANVAS["hair_back"], B.draw_hair_back())}


def axis_rot(axis):
    dx, dy = {"down": (0, 1), "up": (0, -1), "right": (1, 0)}[axis]
    return -math.degrees(math.atan2(-dy, dx))


def place(canvas, at=(0, 0), extra=0.0):
    """Region placement (x, y, rotation) that puts the canvas joint on the bone point."""
    w, h, jx, jy, axis = canvas[:5]
    r = axis_rot(axis) + extra
    ax, ay = jx - w / 2.0, -(jy - h / 2.0)
    c, s = math.cos(math.radians(r)), math.sin(math.radians(r))
    return (at[0] - (c * ax - s * ay), at[1] - (s * ax + c * ay), r)


def canvas_to_bone(canvas, px, py, at=(0, 0), extra=0.0):
    w, h = canvas[0], canvas[1]
    x, y, r = place(canvas, at, extra)
    ax, ay = px - w / 2.0, -(py - h / 2.0)
    c, s = math.cos(math.radians(r)), math.sin(math.radians(r))
    return (x + c * ax - s * ay, y + s * ax + c * ay)


def region(name, image, canvas, at=(0, 0), extra=0.0):
    x, y, r = place(canvas, at, extra)
    return {"type": "region", "name": name, "path": image, "x": round(x, 2), "y": round(y, 2),
            "rotation": round(r, 2), "scaleX": 1, "scaleY": 1,
            "width": canvas[0], "height": canvas[1]}


def mesh(name, image, canvas, cols=3, rows=6, at=(0, 0), extra=0.0):
    """A grid mesh over the whole texture; hull vertices first, in order round the edge."""
    w, h = canvas[0], canvas[1]
    grid = [(i, j) for j in range(rows) for i in range(cols)]
    edge = ([(i, 0) for i in range(cols)] + [(cols - 1, j) for j in range(1, rows)] +
            [(i, rows - 1) for i in range(cols - 2, -1, -1)] + [(0, j) for j in range(rows - 2, 0, -1)])
    inner = [g for g in grid if g not in edge]
    order = edge + inner
    index = {g: k for k, g in enumerate(order)}
    uvs, verts = [], []
    for i, j in order:
        u, v = i / (cols - 1), j / (rows - 1)
        uvs += [round(u, 5), round(v, 5)]
        bx, by = canvas_to_bone(canvas, u * w, v * h, at, extra)
        verts += [round(bx, 2), round(by, 2)]
    tris = []
    for j in range(rows - 1):
        for i in range(cols - 1):
            a, b = index[(i, j)], index[(i + 1, j)]
            c, d = index[(i, j + 1)], index[(i + 1, j + 1)]
            tris += [a, c, b, b, c, d]
    return {"type": "mesh", "name": name, "path": image, "uvs": uvs, "triangles": tris,
            "vertices": verts, "hull": len(edge), "width": w, "height": h}


def skin_attachments(imgs):
    """slot -> {attachment name: attachment} of the default skin."""
    canv = {k: v[:5] for k, v in imgs.items()}
    GC, BC = G.CANVAS, B.CANVAS
    att = {s: {} for s, _b in SLOTS}

    att["hair_back"]["hair_back_zt"] = mesh("hair_back_zt", "hair_back_zt", BC["hair_back"])
    for letter in ("w", "b"):
        for side in ("l", "r"):
            for part, kind in (("shoulder", "shoulder"), ("arm", "arm"), ("hand", "hand")):
                n = "%s_%s_%s" % (part, letter, side)
                att["%s_%s" % (part, side)][n] = region(n, n, canv[n])
    for _sid, _name, short, _arms, _tint in C.SKATERS:
        for part in ("head", "neck"):
            n = "%s_%s" % (part, short)
            att[part][n] = region(n, n, canv[n])
    for n in SHIRT_NUMS:
        k = "torso_%d" % n
        att["torso"][k] = region(k, k, canv[k])
    for slot in LEG_ORDER:
        _bone, kind, _bent, _side, at = LEG_SLOTS[slot]
        for n in PANTS_NUMS:
            k = "%s_%d" % (slot, n)
            if k in canv:
                att[slot][k] = region(k, k, canv[k], at)
        att[slot]["default"] = region("default", "%s_%d" % (slot, DEFAULT_PANTS), GC[kind], at)
    for slot, img in (("shoe_l", "shoe_side_l"), ("shoe_r", "shoe_side_r"),
                      ("shoe_bent_r", "shoe_front_r")):
        for part in ("base", "over"):
            att["%s_%s" % (slot, part)][img] = region(img, "%s_%s" % (img, part), canv[img + "_" + part])
    d = DEFAULT_BOARD
    att["skateboard"]["board"] = region("board", "board", GC["board_side"])
    att["skateboard"]["board_side"] = region("board_side", "board_side%d" % d, GC["board_side"])
    att["skateboard"]["board_bottom"] = region("board_bottom", "board_bottom%d" % d, GC["board_bottom"])
    # carried by the front truck, the deck hanging along the arm, graphic out
    att["hand_l_item"]["board_bottom"] = region("board_bottom", "board_bottom%d" % d, GC["board_bottom"],
                                                (ITEM_HOLD, 0), 0.0)
    return att


DEFAULT_BOARD = 6
ITEM_HOLD = 200.0

SETUP_ATTACHMENT = {
    "hair_back": None, "shoulder_r": "shoulder_w_r", "arm_r": "arm_w_r", "hand_r": "hand_w_r",
    "skateboard": "board", "thigh_r_back": None, "shoe_r_base": None, "shoe_r_over": None,
    "leg_r": None, "thigh_r": None, "shoe_bent_r_base": "shoe_front_r",
    "shoe_bent_r_over": "shoe_front_r", "leg_bent_r": "default", "thigh_bent_r": "default",
    "thigh_l_back": "default", "shoe_l_base": "shoe_side_l", "shoe_l_over": "shoe_side_l",
    "leg_l": "default", "thigh_l": "default", "neck": "neck_joe", "pelvis": "default",
    "shoulder_l": "shoulder_w_l", "torso": "torso_%d" % DEFAULT_SHIRT, "head": "head_joe",
    "arm_l": "arm_w_l", "hand_l_item": None, "hand_l": "hand_w_l",
}
SETUP_COLOUR = {"shoe_bent_r_base": "968381FF", "shoe_l_base": "968381FF", "shoe_r_base": "968381FF"}
