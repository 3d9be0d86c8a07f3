"""Turns key poses into bone timelines.

Key poses are interpolated with a cardinal spline through the keys (ease at the ends of
one-shot animations), solved for the legs and arms at every sample, then written as
linear keys at 30 per second and thinned where a straight line is good enough.
"""

import math

import rigdef as R

RATE = 30.0
ROT_BONES = ["body", "board", "hip", "thigh_r", "shin_r", "foot_r", "thigh_l", "shin_l", "foot_l",
             "torso", "upperarm_r", "forearm_r", "hand_r", "neck", "head", "upperarm_l", "forearm_l",
             "hand_l", "item_l"]
MOVE_BONES = ["body", "board", "hip"]
SCALE_BONES = ["body", "board"]
VARIANT_SLOTS = ["thigh_r", "thigh_r_back", "leg_r", "thigh_bent_r", "leg_bent_r",
                 "shoe_r_base", "shoe_r_over", "shoe_bent_r_base", "shoe_bent_r_over"]

# Extra numeric pose fields handled after interpolation (0 = unused).
EXTRA = dict(flip=0.0, spin=0.0, imp=0.0, grab_l=0.0, grab_l_u=250.0, grab_l_v=0.0,
             grab_r=0.0, grab_r_u=-250.0, grab_r_v=0.0, roll_cx=0.0, roll_cy=0.0)


def K(t, **kw):
    """A key pose at time t: the ride pose with the given changes."""
    p = R.pose()
    p.update(EXTRA)
    base = kw.pop("base", None)
    if base:
        p.update(base)
    p.update(kw)
    return (t, p)


NUMERIC = [k for k, v in list(R.RIDE.items()) + list(EXTRA.items()) if isinstance(v, float)]


def hermite(p0, p1, m0, m1, s):
    s2, s3 = s * s, s * s * s
    return ((2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1
            + (s3 - s2) * m1)


def _extended(keys, loop, dur):
    """Keys with one phantom neighbour at each end, for the spline tangents."""
    ts = [k[0] for k in keys]
    ps = [k[1] for k in keys]
    if loop:
        # the last key sits at t = duration and repeats the first one, plus any drift
        first = dict(ps[-2])
        last = dict(ps[1])
        for f in NUMERIC:
            first[f] = ps[-2][f] - (ps[-1][f] - ps[0][f])
            last[f] = ps[1][f] + (ps[-1][f] - ps[0][f])
        return [ts[-2] - dur] + ts + [dur + ts[1]], [first] + ps + [last]
    return [ts[0] - 1.0] + ts + [ts[-1] + 1.0], [ps[0]] + ps + [ps[-1]]


def _leg_fk(p, side):
    hx, hy, hr = p["hip_x"], p["hip_y"] - 0.0, p["hip_rot"]
    ox, oy = R.OFFSET["thigh_" + side]
    hj = R.apply(R.mat(hx, hy, hr), ox, oy)
    return R.leg_angles(p, side, hj)


def interp(keys, t, loop, dur):
    ts, ps = _extended(keys, loop, dur)
    i = 1
    while i < len(ts) - 2 and ts[i + 1] <= t:
        i += 1
    if i >= len(ts) - 2:
        i = len(ts) - 3
    t0, t1 = ts[i], ts[i + 1]
    s = 0.0 if t1 <= t0 else max(0.0, min(1.0, (t - t0) / (t1 - t0)))
    out = dict(ps[i])           # switches come from the key at or before t
    if s >= 1.0 - 1e-9:
        out = dict(ps[i + 1])
    ends = (not loop)
    for f in NUMERIC:
        a, b = ps[i][f], ps[i + 1][f]
        pa, pb = ps[i - 1][f], ps[i + 2][f]
        m0 = 0.0 if (ends and i == 1) else (b - pa) / (t1 - ts[i - 1]) * (t1 - t0)
        m1 = 0.0 if (ends and i + 1 == len(ts) - 2) else (pb - a) / (ts[i + 2] - t0) * (t1 - t0)
        out[f] = hermite(a, b, m0 * 0.9, m1 * 0.9, s)
    # legs whose mode changes around this segment blend in joint angles instead
    for side in ("l", "r"):
        modes = {ps[j]["leg_" + side] for j in (i - 1, i, i + 1, i + 2)}
        if modes == {"board"}:
            continue
        angs = []
        for j in (i - 1, i, i + 1, i + 2):
            q = post(dict(ps[j]))
            angs.append(_leg_fk(q, side))
        # keep the angles continuous
        for j in range(1, 4):
            angs[j] = tuple(b - 360 * round((b - a) / 360.0) for a, b in zip(angs[j - 1], angs[j]))
        res = []
        for c in range(3):
            a, b, pa, pb = angs[1][c], angs[2][c], angs[0][c], angs[3][c]
            m0 = 0.0 if (ends and i == 1) else (b - pa) / (t1 - ts[i - 1]) * (t1 - t0)
            m1 = 0.0 if (ends and i + 1 == len(ts) - 2) else (pb - a) / (ts[i + 2] - t0) * (t1 - t0)
            res.append(hermite(a, b, m0 * 0.9, m1 * 0.9, s))
        out["leg_" + side] = "fk"
        out["thigh_%s_a" % side], out["shin_%s_a" % side] = res[0], res[1]
        out["foot_%s_rot" % side] = res[2]
    return out


def arm_ik(sx, sy, tx, ty, bend):
    dx, dy = tx - sx, ty - sy
    d = max(abs(R.UPPER - R.FORE) + 1, min(R.UPPER + R.FORE - 0.5, math.hypot(dx, dy)))
    base = math.atan2(dy, dx)
    ca = (R.UPPER ** 2 + d * d - R.FORE ** 2) / (2 * R.UPPER * d)
    a = math.acos(max(-1, min(1, ca)))
    u = base + bend * a
    ex, ey = sx + R.UPPER * math.cos(u), sy + R.UPPER * math.sin(u)
    fx, fy = sx + d * math.cos(base), sy + d * math.sin(base)
    return math.degrees(u), R.ang(fx - ex, fy - ey)


def shoulder(p, side):
    hip = R.mat(p["hip_x"], p["hip_y"], p["hip_rot"])
    torso = R.mul(hip, R.mat(R.OFFSET["torso"][0], R.OFFSET["torso"][1], p["torso_rot"] - p["hip_rot"]))
    return R.apply(torso, *R.OFFSET["upperarm_" + side])


def post(p):
    """Resolve the derived fields: flips, spins, the impossible and hand grabs."""
    if p["flip"] and p["att_board"]:
        phi = math.radians(p["flip"])
        c, s = math.cos(phi), math.sin(phi)
        if abs(c) >= abs(s):
            p["att_board"] = "board_side"
            p["board_sy"] = c
        else:
            p["att_board"] = "board_bottom"
            p["board_sy"] = s
    if p["roll_cy"]:
        # turn about a point of the figure instead of the body's own pivot
        a = math.radians(p["body_rot"])
        cx, cy = p["roll_cx"], p["roll_cy"] - R.BODY_Y
        p["body_dx"] += cx - (cx * math.cos(a) - cy * math.sin(a))
        p["body_dy"] += cy - (cx * math.sin(a) + cy * math.cos(a))
    if p["spin"]:
        p["body_sx"] = math.cos(math.radians(p["spin"]))
    if p["imp"]:
        # the deck wraps end over end round the back foot
        a = math.radians(p["imp"])
        px, py = p["board_x"] - 150.0, p["board_y"] + 40.0
        ox, oy = 150.0, -40.0
        p["board_x"] = px + ox * math.cos(a) - oy * math.sin(a)
        p["board_y"] = py + ox * math.sin(a) + oy * math.cos(a)
        p["board_rot"] = p["board_rot"] + p["imp"]
    for side, bend in (("l", -1.0), ("r", 1.0)):
        g = p["grab_" + side]
        if g <= 0:
            continue
        bm = R.board_matrix(p)
        u, v = p["grab_%s_u" % side], p["grab_%s_v" % side]
        tx, ty = R.apply(bm, u, v + 55.0)
        sx, sy = shoulder(p, side)
        ua, fa = arm_ik(sx, sy, tx, ty, bend)
        ua0, fa0 = p["ua_" + side], p["fa_" + side]
        ua = ua0 + ((ua - ua0 + 180) % 360 - 180) * g
        fa = fa0 + ((fa - fa0 + 180) % 360 - 180) * g
        p["ua_" + side], p["fa_" + side] = ua, fa
        p["hd_" + side] = fa + (-90 - fa) * 0.3 * g
    return p


# Joint angles take the short way from key to key; body and board turns are meant in full.
JOINTS = ["hip_rot", "torso_rot", "neck_rot", "head_rot", "ua_l", "fa_l", "hd_l", "ua_r", "fa_r",
          "hd_r", "item_rot", "foot_l_rot", "foot_r_rot", "thigh_l_a", "shin_l_a", "thigh_r_a", "shin_r_a"]


def short_way(keys):
    out = [(keys[0][0], dict(keys[0][1]))]
    for t, p in keys[1:]:
        q = dict(p)
        prev = out[-1][1]
        for f in JOINTS:
            q[f] -= 360 * round((q[f] - prev[f]) / 360.0)
        out.append((t, q))
    return out


def build(keys, dur, loop):
    """Sampled locals and switches of one animation."""
    keys = short_way(keys)
    n = max(2, int(round(dur * RATE)))
    samples = []
    for k in range(n + 1):
        t = dur * k / n
        p = post(interp(keys, t, loop, dur))
        samples.append((t, p, R.solve(p)))
    return samples


def _thin(pts, tol):
    """Drop keys that linear interpolation of their neighbours reproduces within tol."""
    if len(pts) <= 2:
        return pts
    keep = [0]
    i = 0
    while i < len(pts) - 1:
        j = i + 2
        best = i + 1
        while j < len(pts):
            ok = True
            t0, v0 = pts[i]
            t1, v1 = pts[j]
            for m in range(i + 1, j):
                tm, vm = pts[m]
                s = (tm - t0) / (t1 - t0)
                if any(abs(a + (b - a) * s - c) > tol for a, b, c in zip(v0, v1, vm)):
                    ok = False
                    break
            if not ok:
                break
            best = j
            j += 1
        keep.append(best)
        i = best
    return [pts[k] for k in keep]


def r2(v):
    return round(v, 3)


def timelines(samples, setup):
    bones = {}
    for b in ROT_BONES:
        vals, prev = [], None
        for t, _p, loc in samples:
            a = loc[b][2] - setup[b][2]
            if prev is not None:
                a -= 360 * round((a - prev) / 360.0)
            else:
                a -= 360 * round(a / 360.0)
            prev = a
            vals.append((t, (a,)))
        bones.setdefault(b, {})["rotate"] = [
            {"time": r2(t), "angle": round(v[0], 2)} for t, v in _thin(vals, 0.25)]
    for b in MOVE_BONES:
        vals = [(t, (loc[b][0] - setup[b][0], loc[b][1] - setup[b][1])) for t, _p, loc in samples]
        bones[b]["translate"] = [
            {"time": r2(t), "x": round(v[0], 2), "y": round(v[1], 2)} for t, v in _thin(vals, 0.5)]
    for b in SCALE_BONES:
        vals = [(t, (loc[b][3] / setup[b][3], loc[b][4] / setup[b][4])) for t, _p, loc in samples]
        bones[b]["scale"] = [
            {"time": r2(t), "x": round(v[0], 4), "y": round(v[1], 4)} for t, v in _thin(vals, 0.006)]
    return bones


def switches(samples):
    """Attachment keys of the switching slots, and draw order keys."""
    slots = {}

    def track(slot, value_of):
        keys, last = [], object()
        for t, p, _loc in samples:
            v = value_of(p)
            if v != last:
                keys.append({"time": r2(t), "name": v})
                last = v
        slots[slot] = {"attachment": keys}

    track("skateboard", lambda p: p["att_board"])
    track("hand_l_item", lambda p: p["att_item"])
    straight = lambda p: p["leg_r_var"] == "straight"
    for s in ("thigh_r", "thigh_r_back", "leg_r"):
        track(s, lambda p: "default" if straight(p) else None)
    for s in ("thigh_bent_r", "leg_bent_r"):
        track(s, lambda p: None if straight(p) else "default")
    for s in ("shoe_r_base", "shoe_r_over"):
        track(s, lambda p: "shoe_side_r" if straight(p) else None)
    for s in ("shoe_bent_r_base", "shoe_bent_r_over"):
        track(s, lambda p: None if straight(p) else "shoe_front_r")
    order, last = [], object()
    for t, p, _loc in samples:
        o = p["order"]
        if o != last:
            key = {"time": r2(t)}
            if o:
                key["offsets"] = [{"slot": s, "offset": off} for s, off in o]
            order.append(key)
            last = o
    return slots, order
