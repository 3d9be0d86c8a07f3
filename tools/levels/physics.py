"""The rider as the run moves him, frame by frame, so that segments are laid out on
paths the rider can really take. Content coordinates: x from the segment's origin,
y from the top of the 768-unit content area (the segment files' units)."""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
RES = os.path.join(REPO, "resources")

SEG_LEN = 2000
SEG_REACH = 2262          # objects may hang this far into the next segment
CONTENT_H = 768
FLOOR_TOP = 738           # the floor body's top edge (world y 354)
RIDER_R = 64              # drawn radius of the rider's circle; his feet are this far below its centre
GROUND_BODY = FLOOR_TOP - RIDER_R
CEIL_BODY = RIDER_R       # the ceiling's bottom edge is the top of the content area
FPS = 60
DT = 1.0 / FPS

# Box2D gravity (0, 38) m/s^2 at 60 units per metre.
GRAVITY = 38 * 60
# The jump speed of a run start; the tuning table carries the same value.
RUN_START_JUMP = 1050
TRICK_FACTOR = 0.8

SLOPES = {0: 0.0, 22: 0.5, -22: -0.5, 45: 1.0, -45: -1.0}

# Used when the sheet tables are not there (picture sizes, untrimmed).
FALLBACK_SIZES = {
    "rail01": (420, 80), "rail02": (480, 80), "rail03": (620, 80), "rail04": (760, 80),
    "rail05": (269, 80), "cash": (76, 44), "cap": (26, 18), "pole": (14, 64), "base": (40, 18),
    "graff01": (220, 110), "graff02": (290, 110), "graff03": (360, 110),
    "cop": (230, 419), "stickup": (270, 419), "paparazzi": (560, 440), "girl": (220, 419),
    "trashcan": (170, 230), "truck": (880, 370),
}


def _sheet_sizes(rel):
    try:
        with open(os.path.join(RES, rel)) as f:
            table = json.load(f)
        frames = table["options"]["frames"]
        out = {}
        for name, index in table["frameIndexesByName"].items():
            fr = frames[index - 1]
            out[name[:-4] if name.endswith(".png") else name] = (fr["sourceWidth"], fr["sourceHeight"])
        return out
    except (OSError, ValueError, KeyError, IndexError, TypeError):
        return {}


def load_sizes():
    sizes = dict(FALLBACK_SIZES)
    for rel in ("images/game/scene/sheets/scene_sheet01.json", "images/game/obstacles/ground.json"):
        for k, v in _sheet_sizes(rel).items():
            if k in sizes:
                sizes[k] = v
    return sizes


def load_tuning():
    """Run speed and jump speed from the tuning table (the later record of a key wins)."""
    values = {"BASE_SPEED_LOW": 800.0, "JUMP_VELOCITY": float(RUN_START_JUMP)}
    try:
        with open(os.path.join(RES, "game/info/json/variables.json")) as f:
            records = json.load(f)
        for r in records:
            v = r.get("value")
            if r.get("variable") in values and isinstance(v, (int, float)) and v > 0:
                values[r["variable"]] = float(v)
    except (OSError, ValueError, AttributeError, TypeError):
        pass
    return values["BASE_SPEED_LOW"], values["JUMP_VELOCITY"]


SIZES = load_sizes()
RUN_SPEED, JUMP_SPEED = load_tuning()


class Rail:
    def __init__(self, name, x, y, angle=0, lock=False, hidden=False):
        self.name, self.x, self.y, self.angle = name, float(x), float(y), angle
        self.lock, self.hidden = lock, hidden
        self.w, self.h = SIZES[name]
        self.hx = (self.w - 10) / 2.0      # the body box: drawn size less (10, 60)
        self.hy = (self.h - 60) / 2.0
        self.slope = SLOPES[angle]

    @property
    def flat(self):
        return self.angle == 0

    def line_y(self, bx):
        """The grind line under a rider at x bx."""
        dx = bx - self.x
        add = {0: 0.0, 45: dx - 2, 22: 0.5 * dx, -45: -dx, -22: -0.5 * dx}[self.angle]
        return self.y - 10 + add

    def ride_y(self, bx):
        """Where the run puts the rider's centre while he grinds."""
        return self.y - 70 if self.flat else self.line_y(bx) - RIDER_R - 12

    def corners(self):
        a = math.radians(self.angle)
        c, s = math.cos(a), math.sin(a)
        return [(self.x + c * px - s * py, self.y + s * px + c * py)
                for px, py in ((-self.hx, -self.hy), (self.hx, -self.hy), (self.hx, self.hy), (-self.hx, self.hy))]

    def x_range(self):
        xs = [p[0] for p in self.corners()]
        return min(xs), max(xs)

    def touches(self, cx, cy, r=RIDER_R):
        a = math.radians(self.angle)
        c, s = math.cos(a), math.sin(a)
        dx, dy = cx - self.x, cy - self.y
        lx, ly = c * dx + s * dy, -s * dx + c * dy
        qx = max(-self.hx, min(self.hx, lx))
        qy = max(-self.hy, min(self.hy, ly))
        return (lx - qx) ** 2 + (ly - qy) ** 2 < r * r

    # Posts and graffiti as the placement builds them (flat, visible rails only).
    def room(self):
        return self.w - 60

    def posts(self):
        if not self.flat or self.hidden or self.y - 384 <= 150:
            return []
        room = self.room()
        xs = [self.x - room / 2 + 20, self.x + room / 2 - 30]
        if room > 500:
            xs.insert(1, self.x)
        return xs


class Rider:
    """One rider, stepped like the run: touches, then the loop's velocity, then physics,
    then the contacts that step produced."""

    def __init__(self, rails, x, y=GROUND_BODY, speed=None, jump=None):
        self.rails = [r for r in rails]
        self.speed = speed or RUN_SPEED
        self.jump = jump or JUMP_SPEED
        self.x, self.y, self.vy = float(x), float(y), 0.0
        self.grind = None
        self.cur_jump, self.can_jump = 0, True
        self.down = self.y >= GROUND_BODY - 0.01
        self.touching = set(i for i, r in enumerate(self.rails) if r.touches(self.x, self.y))
        self.events = []   # (frame, what, rail index or None, x, y)
        self.frame = 0

    def touch(self):
        if not self.can_jump:
            return False
        self.grind = None
        factor = 1.0 if self.cur_jump == 0 else TRICK_FACTOR
        self.vy = -self.jump * factor
        self.cur_jump += 1
        if self.cur_jump >= 2:
            self.can_jump = False
        self.down = False
        self.events.append((self.frame, "jump" if factor == 1.0 else "trick", None, self.x, self.y))
        return True

    def can_grind(self, i):
        r = self.rails[i]
        if self.grind == i:
            return False
        if r.lock:
            return True
        gap = r.line_y(self.x) - (self.y + RIDER_R)
        win = 40 if r.flat else 60
        return self.vy >= -10 and -win < gap < win

    def step(self):
        self.frame += 1
        if self.grind is not None:
            r = self.rails[self.grind]
            self.y = r.ride_y(self.x)
            self.vy = self.speed * r.slope
        self.vy += GRAVITY * DT
        self.x += self.speed * DT
        self.y += self.vy * DT
        if self.y < CEIL_BODY:
            self.y, self.vy = CEIL_BODY, max(self.vy, 0.0)
        landed = False
        if self.y >= GROUND_BODY:
            self.y, self.vy = GROUND_BODY, 0.0
            landed = not self.down
        now = set(i for i, r in enumerate(self.rails) if r.touches(self.x, self.y))
        for i in sorted(now - self.touching):
            if self.can_grind(i):
                self.grind, self.can_jump, self.cur_jump = i, True, 0
                self.events.append((self.frame, "grind", i, self.x, self.y))
        for i in sorted(self.touching - now):
            if self.grind == i:
                self.grind = None
                if not self.rails[i].flat:
                    self.cur_jump = 1
                self.events.append((self.frame, "leave", i, self.x, self.y))
        self.touching = now
        if landed:
            self.can_jump, self.cur_jump, self.down = True, 0, True
            self.events.append((self.frame, "land", None, self.x, self.y))


def run_route(rails, touches, x0=-400.0, x1=SEG_REACH + 200, y0=GROUND_BODY):
    """Rides from x0 to x1, touching at each x of `touches` (in order). Returns the
    frame-by-frame path [(x, y)] and the events."""
    rider = Rider(rails, x0, y0)
    path = [(rider.x, rider.y)]
    pending = sorted(touches)
    while rider.x < x1:
        while pending and rider.x >= pending[0]:
            pending.pop(0)
            rider.touch()
        rider.step()
        path.append((rider.x, rider.y))
    return path, rider.events


def path_y(path, x):
    for (xa, ya), (xb, yb) in zip(path, path[1:]):
        if xa <= x <= xb:
            return ya + (yb - ya) * (x - xa) / (xb - xa)
    raise ValueError("x %r outside the path" % x)


def jump_apex(v=None, trick_at_apex=False):
    """Highest rise of the rider's feet over the take-off, simulated per frame."""
    v = v or JUMP_SPEED
    vy, y, best, tricked = -v, 0.0, 0.0, False
    while True:
        if trick_at_apex and not tricked and vy + GRAVITY * DT >= 0:
            vy, tricked = -v * TRICK_FACTOR, True
        vy += GRAVITY * DT
        y += vy * DT
        best = min(best, y)
        if y > 0 and vy > 0:
            return -best
