"""The rider drawn straight from the rig's vector parts, in any pose and at any size.

The super-mode riders, the super poses and the crew's star on the title, the loading screen
and the billboards are drawn with this, so each skater is the rig's own person everywhere:
the same head, skin, shoes and gear art, dressed the way the game dresses the rig.
"""

import math

import cairo

import catalogue as C
import draw as D
import motion as M
import parts as P
import rigdef as R

SKATERS = {sid: (short, arms, tint) for sid, _n, short, arms, tint in C.SKATERS}
_PARTS = {}


def _parts():
    if not _PARTS:
        imgs = P.images()
        _PARTS["images"] = imgs
        _PARTS["attachments"] = P.skin_attachments(imgs)
        canvas, art = P.MESH_IMAGES["hair_back_zt"]()
        _PARTS["hair"] = (canvas, art)
    return _PARTS


def bones(pose):
    """World matrices (rig units, y up) of every bone for a pose given as key-pose fields."""
    p = M.post(M.K(0.0, **pose)[1])
    loc = R.solve(p)
    world = {}
    for name, parent, _o, _l in R.BONES:
        x, y, rot, sx, sy = loc[name]
        m = R.mat(x, y, rot, sx, sy)
        world[name] = R.mul(world[parent], m) if parent else m
    return world, p


def dressing(skater, p, shirt, pants, board):
    """slot -> (image name, tint) of what the dressed rig shows in pose p."""
    short, arms, tint = SKATERS[skater]
    straight = p["leg_r_var"] == "straight"
    show = dict(P.SETUP_ATTACHMENT)
    show.update({"head": "head_" + short, "neck": "neck_" + short, "torso": "torso_%d" % shirt,
                 "hair_back": "hair_back_zt" if skater == "skater07" else None,
                 "skateboard": p["att_board"], "hand_l_item": p["att_item"]})
    for part in ("shoulder", "arm", "hand"):
        for side in ("l", "r"):
            show["%s_%s" % (part, side)] = "%s_%s_%s" % (part, arms, side)
    for s in ("thigh_r", "thigh_r_back", "leg_r"):
        show[s] = "default" if straight else None
    for s in ("thigh_bent_r", "leg_bent_r"):
        show[s] = None if straight else "default"
    show["shoe_r_base"] = show["shoe_r_over"] = "shoe_side_r" if straight else None
    show["shoe_bent_r_base"] = show["shoe_bent_r_over"] = None if straight else "shoe_front_r"
    out = {}
    atts = _parts()["attachments"]
    for slot, name in show.items():
        if not name:
            continue
        a = atts[slot][name]
        image = a["path"]
        if name == "default":
            image = "%s_%d" % (slot, pants)
        elif slot in ("skateboard", "hand_l_item") and name != "board":
            image = "%s%d" % (name, board)
        colour = "#" + tint[:6] if slot.endswith("_base") else None
        out[slot] = (name, image, colour)
    return out


def _tinted(ctx, fn, colour):
    """Draws fn multiplied by a colour, as the game tints the white shoe layer."""
    ctx.push_group()
    fn(ctx)
    shape = ctx.pop_group()
    ctx.push_group()
    ctx.set_source(shape)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_MULTIPLY)
    r, g, b = (int(colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    ctx.set_source_rgb(r, g, b)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.set_source(shape)
    ctx.paint()
    ctx.pop_group_to_source()
    ctx.paint()


class Figure:
    """A dressed rider in one pose; (x, y) is where the rig's origin lands, scale its size."""

    def __init__(self, skater, pose=None, shirt=P.DEFAULT_SHIRT, pants=P.DEFAULT_PANTS,
                 board=P.DEFAULT_BOARD, x=0.0, y=0.0, scale=0.2, mirror=False, line=None):
        self.world, self.p = bones(pose or {})
        self.skater = skater
        self.show = dressing(skater, self.p, shirt, pants, board)
        self.x, self.y, self.scale, self.mirror = x, y, scale, mirror
        self.line = line      # outline width on the canvas; None: the rig's own, grown with the scale

    def at(self, bone, bx=0.0, by=0.0):
        """Where a point of a bone lands on the canvas."""
        wx, wy = R.apply(self.world[bone], bx, by)
        sx = -self.scale if self.mirror else self.scale
        return self.x + sx * wx, self.y - self.scale * wy

    def draw(self, ctx, only=None, skip=()):
        """Draws the slots in the rig's order (only: a set of slots to draw)."""
        parts = _parts()
        slot_bone = dict(P.SLOTS)
        screen = cairo.Matrix(-self.scale if self.mirror else self.scale, 0, 0, -self.scale, self.x, self.y)
        weights = (D.OL, D.OL_THIN)
        if self.line:
            D.OL = self.line / self.scale
            D.OL_THIN = D.OL / 2
        try:
            self._draw(ctx, parts, slot_bone, screen, only, skip)
        finally:
            D.OL, D.OL_THIN = weights

    def _draw(self, ctx, parts, slot_bone, screen, only, skip):
        for slot, _bone in P.SLOTS:
            if slot not in self.show or slot in skip or (only is not None and slot not in only):
                continue
            name, image, colour = self.show[slot]
            if slot == "hair_back":
                canvas, (w, h, fn) = parts["hair"]
                x, y, rot = P.place(canvas)
            else:
                a = parts["attachments"][slot][name]
                w, h = a["width"], a["height"]
                x, y, rot = a["x"], a["y"], a["rotation"]
                if image not in parts["images"]:
                    continue
                fn = parts["images"][image][5]
            m = self.world[slot_bone[slot]]
            bone = cairo.Matrix(m[0], m[2], m[1], m[3], m[4], m[5])
            r = math.radians(rot)
            c, s = math.cos(r), math.sin(r)
            img = cairo.Matrix(1, 0, 0, -1, -w / 2.0, h / 2.0)
            total = img.multiply(cairo.Matrix(c, s, -s, c, x, y)).multiply(bone).multiply(screen)
            ctx.save()
            ctx.transform(total)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            if colour:
                _tinted(ctx, fn, colour)
            else:
                fn(ctx)
            ctx.restore()


HEAD_SLOTS = {"hair_back", "neck", "head"}
