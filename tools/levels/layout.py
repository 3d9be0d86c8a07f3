"""A small kit for laying out one segment the way a designer talks about it: rails,
lines the rider takes through them, and bills along those lines."""

import physics as ph

BILL_STEP = 95   # bills along a line, centre to centre (a bill is 76 wide)

# The last 262 units of a segment lie over the first 262 of the next, and anything may
# follow anything: the head is kept clear of whatever a tail can hold.
HEAD_CLEAR = ph.SEG_REACH - ph.SEG_LEN + 40
TAIL_END = ph.SEG_REACH + 38


class Route:
    """One line through the segment: where the player touches, simulated frame by frame."""

    def __init__(self, seg, touches, x0, y0, note):
        self.seg, self.touches, self.note = seg, list(touches), note
        self.path, self.events = ph.run_route(seg.rails, touches, x0=x0, y0=y0)

    def y(self, x):
        return ph.path_y(self.path, x)

    def grinds(self):
        return [e[2] for e in self.events if e[1] == "grind"]

    def event_x(self, what, nth=0):
        xs = [e[3] for e in self.events if e[1] == what]
        return xs[nth]

    def hop_x(self, nth):
        """Where the nth touch (0 first) took effect, a jump or a trick."""
        return [e[3] for e in self.events if e[1] in ("jump", "trick")][nth]

    def on_x(self, rail):
        """Where the line lands on `rail`."""
        i = self.seg.rails.index(rail)
        return [e[3] for e in self.events if e[1] == "grind" and e[2] == i][0]

    def off_x(self, rail):
        """Where the line leaves `rail`: its end, or the jump off it."""
        i = self.seg.rails.index(rail)
        on = False
        for e in self.events:
            if e[1] == "grind":
                if on and e[2] != i:
                    return e[3]     # caught by the next rail while still on this one
                on = e[2] == i
            elif on and e[1] in ("leave", "jump", "trick"):
                return e[3]
        raise AssertionError("line %r never leaves %s" % (self.note, rail.name))

    def cash(self, xs):
        for x in xs:
            self.seg.bill(x, self.y(x))
        return self

    def ride(self, rail, n, pitch=BILL_STEP):
        """n bills along the middle of the stretch of `rail` this line rides."""
        return self.centred(self.on_x(rail) + 30, self.off_x(rail) - 30, n, pitch, rail.name)

    def air(self, x_from, x_to, n, margin=80, pitch=None):
        """n bills through the air between two points of the line (a take-off, a landing)."""
        a, b = x_from + margin, x_to - margin
        if pitch is None:
            return self.cash(spread(a, b, n))
        return self.centred(a, b, n, pitch, "the air")

    def centred(self, a, b, n, pitch, what):
        if n > 1:
            pitch = max(80.0, min(pitch, (b - a) / (n - 1)))   # bills are 76 wide
        if (n - 1) * pitch > b - a:
            raise AssertionError("seq%02d: %d bills do not fit on %s (%d..%d)" % (self.seg.number, n, what, a, b))
        mid = (a + b) / 2
        return self.cash([mid + (i - (n - 1) / 2) * pitch for i in range(n)])

    def expect(self, *rails):
        """The rails this line must grind, in order; a layout that breaks it fails the build."""
        got = [self.seg.rails[i] for i in self.grinds()]
        want = list(rails)
        if got != want:
            raise AssertionError("seq%02d line %r grinds %s, expected %s" % (
                self.seg.number, self.note, [r.name for r in got], [r.name for r in want]))
        return self


def spread(a, b, n):
    if n == 1:
        return [a]
    return [a + (b - a) * i / (n - 1) for i in range(n)]


LAST = []   # the segment being laid out, for describe.py when a layout fails


class Segment:
    def __init__(self, number, title):
        LAST[:] = [self]
        self.number, self.title = number, title
        self.rails, self.bills, self.others, self.routes = [], [], [], []

    def rail(self, name, x, y, angle=0):
        r = ph.Rail(name, x, y, angle)
        lo, hi = r.x_range()
        if lo < HEAD_CLEAR or hi > TAIL_END:
            raise AssertionError("seq%02d: %s at x %d reaches past the seam (%d..%d)" % (self.number, name, x, lo, hi))
        self.rails.append(r)
        return r

    def line(self, *touches, x0=-400.0, y0=ph.GROUND_BODY, note=""):
        r = Route(self, touches, x0, y0, note)
        self.routes.append(r)
        return r

    def bill(self, x, y, double=False):
        bw, bh = ph.SIZES["cash"]
        for ox, oy in self.bills:
            same = (ox, oy) == (int(round(x)), int(round(y)))
            if abs(ox - x) < bw and abs(oy - y) < bh and not (double and same):
                raise AssertionError("seq%02d: bill at (%d, %d) covers the one at (%d, %d)" % (self.number, x, y, ox, oy))
        if not (HEAD_CLEAR + bw / 2 <= x <= ph.SEG_REACH and 100 <= y <= ph.FLOOR_TOP - 40):
            raise AssertionError("seq%02d: bill at (%d, %d) is out of the segment" % (self.number, x, y))
        self.bills.append((int(round(x)), int(round(y))))

    def other(self, kind, x, y):
        if not HEAD_CLEAR + 60 <= x <= ph.SEG_REACH - 60:
            raise AssertionError("seq%02d: %s at x %d is in the seam" % (self.number, kind, x))
        self.others.append((kind, int(round(x)), int(round(y))))

    def to_json(self):
        """The segment file: the placement's three lists."""
        grinds = []
        for r in self.rails:
            g = {"x": int(round(r.x)), "y": int(round(r.y)), "name": r.name}
            if r.angle:
                g["angle"] = r.angle
            grinds.append(g)
        out = {"cash": [{"x": x, "y": y} for x, y in self.bills], "grinds": grinds}
        if self.others:
            out["other"] = [{"x": x, "y": y, "kind": k} for k, x, y in self.others]
        return out


APEX_DX = 27 * ph.RUN_SPEED / ph.FPS   # from take-off to the top of a jump


def aim(seg, target, land_x, before=(), trick=False, lo=None, hi=None):
    """The touch (after the touches `before`) that lands the rider on `target` closest
    to x land_x, with nothing else ground on the way; with trick, a second touch
    follows at the top of the jump."""
    index = seg.rails.index(target)
    hi = land_x if hi is None else hi
    _, base = ph.run_route(seg.rails, before, x1=land_x + 400)
    if lo is None:
        # From the rail the touches before took him to, or from the street.
        ons = [e[3] for e in base if e[1] == "grind"]
        lo = ons[-1] + 14 if before and ons else land_x - 1200
    best = None
    x = lo
    while x <= hi:
        touches = list(before) + [x] + ([x + APEX_DX] if trick else [])
        _, events = ph.run_route(seg.rails, touches, x1=land_x + 400)
        kept = [e[2] for e in base if e[1] == "grind" and e[3] < x]
        grinds = [e for e in events if e[1] == "grind"]
        early = [e[2] for e in grinds if e[3] < x]
        late = [e for e in grinds if e[3] >= x]
        jumped = any(e[1] in ("jump", "trick") and abs(e[3] - x) < 14 for e in events)
        if jumped and early == kept and late and late[0][2] == index:
            miss = abs(late[0][3] - land_x)
            if best is None or miss < best[0]:
                best = (miss, x)
        x += 2
    if best is None:
        raise AssertionError("seq%02d: no touch lands on %s" % (seg.number, target.name))
    return [best[1]] + ([best[1] + APEX_DX] if trick else [])
