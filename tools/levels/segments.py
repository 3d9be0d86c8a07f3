"""The run's level segments, one function each, from gentle (01) to demanding (27).

Heights are content y (0 at the top, the floor's top at 738). With the run's jump the
rider's feet rise 233 units, 381 with the trick at the top of the jump, so:
rails at y 535 and below the street's reach by one jump (they stand on posts), up to
y 400 by a jump and a trick, higher only from another rail."""

import math

import font
import physics as ph
from layout import HEAD_CLEAR, Segment, aim, spread

GROUND = ph.GROUND_BODY
LOW = 640   # a low rail, a small hop from the street

LAYOUTS = {}


def layout(n):
    def reg(fn):
        LAYOUTS[n] = fn
        return fn
    return reg


def build(n):
    return LAYOUTS[n]()


@layout(1)
def seq01():
    s = Segment(1, "Warm-up: bills down the street, then one full jump arc")
    run = s.line(1000, note="one jump")
    run.cash(spread(360, 630, 4))
    t = run.event_x("jump")
    run.cash(spread(t + 80, run.event_x("land") - 80, 8))
    s.other("drone", 1850, 420)
    return s


@layout(2)
def seq02():
    s = Segment(2, "Long low rail: hop on, ride the bills, double bills at its end")
    r = s.rail("rail04", 1200, LOW)
    line = s.line(*aim(s, r, 900), note="onto the rail").expect(r)
    line.air(line.hop_x(0), line.on_x(r), 3, margin=110)
    on = line.on_x(r)
    line.cash(spread(on + 60, on + 280, 3))
    for x in (on + 390, on + 480):  # two spots worth two bills each
        s.bill(x, line.y(x))
        s.bill(x, line.y(x), double=True)
    s.other("magnet", 1900, 450)
    return s


@layout(3)
def seq03():
    s = Segment(3, "Step up: a short low rail, a hop to a higher one")
    a = s.rail("rail05", 820, LOW)
    b = s.rail("rail02", 1660, 500)
    t1 = aim(s, a, 730)
    t2 = aim(s, b, 1480, before=t1)
    line = s.line(*(t1 + t2), note="rail to rail").expect(a, b)
    on = line.on_x(a)
    line.cash([on - 250, on - 130])
    line.ride(a, 2)
    line.air(line.hop_x(1), line.on_x(b), 4, margin=90)
    line.ride(b, 3)
    line.cash([line.off_x(b) + 90])
    s.other("magnet", 2100, 420)
    return s


@layout(4)
def seq04():
    s = Segment(4, "Welcome: a bill trail points to one long low rail, then a gentle drop")
    r = s.rail("rail04", 1460, 650)
    line = s.line(*aim(s, r, 1200), note="the first rail").expect(r)
    jx = line.event_x("jump")
    line.cash(spread(jx - 200, jx - 20, 3))
    line.cash(spread(jx + 220, jx + 400, 2))
    line.ride(r, 4, pitch=130)
    off = line.off_x(r)
    line.cash(spread(off + 70, off + 160, 2))
    return s


@layout(5)
def seq05():
    s = Segment(5, "Staircase: low, mid and high rails, a bill on each step")
    a = s.rail("rail05", 560, 650)
    b = s.rail("rail02", 1180, 500)
    c = s.rail("rail03", 1870, 330)
    t1 = aim(s, a, 480)
    t2 = aim(s, b, 1000, before=t1)
    t3 = aim(s, c, 1640, before=t1 + t2)
    line = s.line(*(t1 + t2 + t3), note="up the stairs").expect(a, b, c)
    line.cash([600, 1260, 1900, 2040])
    return s


@layout(6)
def seq06():
    s = Segment(6, "Twin rails: hop the gap between two low rails, bills over the gap")
    a = s.rail("rail02", 560, 600)
    b = s.rail("rail02", 1420, 600)
    t1 = aim(s, a, 420)
    t2 = aim(s, b, 1260, before=t1)
    line = s.line(*(t1 + t2), note="rail hop").expect(a, b)
    line.cash(spread(line.off_x(a) + 110, line.on_x(b) - 110, 5))
    s.other("speed", 1950, 440)
    return s


@layout(7)
def seq07():
    s = Segment(7, "Step up: a long low rail, then a higher long one")
    a = s.rail("rail04", 700, 640)
    b = s.rail("rail03", 1660, 470)
    t1 = aim(s, a, 410)
    t2 = aim(s, b, 1440, before=t1)
    line = s.line(*(t1 + t2), note="low to high").expect(a, b)
    line.cash(spread(line.off_x(a) + 100, line.on_x(b) - 60, 5))
    s.other("speed", 2100, 380)
    return s


@layout(8)
def seq08():
    s = Segment(8, "Stepping stones: three short rails, hop as soon as you land")
    a = s.rail("rail05", 520, 620)
    b = s.rail("rail05", 1180, 600)
    c = s.rail("rail05", 1840, 580)
    t1 = aim(s, a, 430)
    t2 = aim(s, b, 1110, before=t1)
    t3 = aim(s, c, 1770, before=t1 + t2)
    line = s.line(*(t1 + t2 + t3), note="stone to stone").expect(a, b, c)
    for lo, hi in ((line.off_x(a), line.on_x(b)), (line.off_x(b), line.on_x(c))):
        mid = (lo + hi) / 2
        line.cash([mid - 45, mid + 45])
    line.cash([line.off_x(c) + 90])
    s.other("roll", 1950, 330)
    return s


def up_and_over(n, marker):
    s = Segment(n, "Up and over: a kicker rail to a long high rail, then drop onto a mid one")
    a = s.rail("rail05", 480, 640)
    b = s.rail("rail03", 1150, 460)
    c = s.rail("rail02", 1900, 560)
    t1 = aim(s, a, 400)
    t2 = aim(s, b, 900, before=t1)
    line = s.line(*(t1 + t2), note="up, along, down").expect(a, b, c)
    j, on_b = line.event_x("jump", 1), line.on_x(b)
    line.cash([(line.on_x(a) + j) / 2])
    line.cash(spread(j + 150, on_b - 70, 2))
    line.cash(spread(on_b + 90, on_b + 330, 2))
    line.cash([line.on_x(c) + 60])
    s.other(marker, 2050, 360)
    return s


@layout(9)
def seq09():
    return up_and_over(9, "roll")


@layout(10)
def seq10():
    return up_and_over(10, "drone")


@layout(11)
def seq11():
    s = Segment(11, "Side by side: two mid rails, bills along both and over the hop")
    a = s.rail("rail01", 640, 590)
    b = s.rail("rail01", 1500, 590)
    t1 = aim(s, a, 470)
    t2 = aim(s, b, 1440, before=t1)
    line = s.line(*(t1 + t2), note="rail hop").expect(a, b)
    line.ride(a, 2)
    line.air(line.off_x(a), line.on_x(b), 6)
    line.ride(b, 3)
    line.cash([line.off_x(b) + 90])
    s.other("drone", 2000, 400)
    return s


@layout(12)
def seq12():
    s = Segment(12, "Zigzag: four rails, up, drop, up again, each hop quick")
    a = s.rail("rail02", 540, 630)
    b = s.rail("rail02", 1000, 490)
    c = s.rail("rail02", 1540, 620)
    d = s.rail("rail02", 2060, 490)
    t1 = aim(s, a, 390)
    t2 = aim(s, b, 1060, before=t1)
    t3 = aim(s, d, 2150, before=t1 + t2)
    line = s.line(*(t1 + t2 + t3), note="up, drop, up").expect(a, b, c, d)
    line.ride(a, 1)
    line.air(line.off_x(a), line.on_x(b), 3, margin=100)
    line.ride(b, 2)
    line.air(line.off_x(b), line.on_x(c), 1, margin=130)
    line.air(line.off_x(c), line.on_x(d), 4, margin=90)
    line.ride(d, 1)
    return s


@layout(13)
def seq13():
    s = Segment(13, "Trick up: a low kicker, a trick jump to a high long rail, drop to a last one")
    a = s.rail("rail05", 470, 640)
    b = s.rail("rail04", 1230, 360)
    c = s.rail("rail05", 1950, 600)
    t1 = aim(s, a, 380)
    t2 = aim(s, b, 900, before=t1, trick=True)
    line = s.line(*(t1 + t2), note="trick to the high rail").expect(a, b, c)
    j, k = line.event_x("jump", 1), line.event_x("trick")
    line.air(k, line.on_x(b), 4, margin=50)
    line.ride(b, 4)
    line.air(line.off_x(b), line.on_x(c), 2, margin=70)
    line.ride(c, 1)
    return s


@layout(14)
def seq14():
    s = Segment(14, "Cash field: two jumps packed with bills, a trick on either takes the high arc")
    low = s.line(340, 1460, note="two jumps")
    for i in range(2):
        low.air(low.hop_x(i), low.event_x("land", i), 9, margin=40)
    land = low.event_x("land", 0)
    low.cash(spread(land + 90, land + 270, 3))
    high = s.line(340, 340 + 360, note="trick on the first")
    high.air(high.event_x("trick"), high.event_x("land"), 8, margin=90)
    high2 = s.line(340, 1460, 1460 + 360, note="trick on the second")
    k = high2.event_x("trick")
    high2.cash(spread(k + 130, 2250, 3))
    return s


@layout(15)
def seq15():
    s = Segment(15, "High arcs: two jumps with the trick at the top, bills along the tops")
    line = s.line(200, 200 + 360, 1330, 1330 + 360, note="trick, trick")
    for i in range(2):
        k = line.event_x("trick", i)
        line.cash(spread(k - 200, k + 520, 9))
    return s


@layout(16)
def seq16():
    s = Segment(16, "The shoe: a low rail up to a high one, the shoe floats off its end")
    a = s.rail("rail04", 700, 630)
    b = s.rail("rail04", 1540, 440)
    t1 = aim(s, a, 400)
    t2 = aim(s, b, 1220, before=t1)
    line = s.line(*(t1 + t2), note="up to the shoe").expect(a, b)
    line.ride(a, 1)
    line.ride(b, 1)
    off = line.off_x(b)
    line.cash([off + 90])
    x = off + 200
    s.other("shoe", x, line.y(x) + 6)
    return s


# Each kind of pedestrian stands on the street from this y (with its own shift).
PEDESTRIAN_Y = 656


@layout(17)
def seq17():
    s = Segment(17, "Street crowd: two people in the way, jump each one")
    for x in (760, 1560):
        s.other("pimp", x, PEDESTRIAN_Y)
    s.line(760 - 330, 1560 - 330, note="over both")
    return s


def kicker(n, angle, title):
    """A flat rail that runs into a ramp rail05 sloping up at `angle`."""
    s = Segment(n, title)
    a = s.rail("rail02", 640, 600)
    ride = a.ride_y(a.x)
    # The kicker starts where the flat rail ends, at the height the rider leaves it.
    half = (ph.SIZES["rail05"][0] - 10) / 2
    dx = half * math.cos(math.radians(angle))
    lead = a.x_range()[1] + 40 + dx
    feet = ride + ph.RIDER_R
    k = s.rail("rail05", lead, feet + 10 - {-45: dx, -22: 0.5 * dx}[angle], angle)
    t1 = aim(s, a, 460)
    line = s.line(*t1, note="off the kicker").expect(a, k)
    return s, a, k, line


@layout(18)
def seq18():
    s, a, k, line = kicker(18, -45, "Kicker: ride a rail into a steep ramp, fly off its lip")
    line.ride(a, 2)
    off = line.off_x(k)
    line.air(off, line.event_x("land"), 4, margin=60, pitch=100)
    return s


@layout(19)
def seq19():
    s = Segment(19, "Launch: a gentle ramp kicks you up; trick off its lip onto a high rail")
    k = s.rail("rail05", 620, 600, -22)
    b = s.rail("rail02", 1330, 460)
    t1 = aim(s, k, 520)
    # Ride the ramp to its lip; the touch comes once it has let go: the trick.
    lip = s.line(*t1, note="ramp").off_x(k)
    s.routes.pop()
    t2 = aim(s, b, 1150, before=t1, lo=lip + 4)
    line = s.line(*(t1 + t2), note="ramp, trick, rail").expect(k, b)
    line.cash([(line.on_x(k) + line.off_x(k)) / 2])
    line.air(line.hop_x(1), line.on_x(b), 3, margin=70)
    line.ride(b, 2)
    return s


@layout(20)
def seq20():
    s = Segment(20, "High line: a mid rail, a trick up to a high rail, and the steep drop back down")
    a = s.rail("rail02", 560, 560)
    b = s.rail("rail02", 1290, 330)
    t1 = aim(s, a, 380)
    t2 = aim(s, b, 1120, before=t1, trick=True)
    ride = b.ride_y(b.x)
    half = (ph.SIZES["rail05"][0] - 10) / 2 * 0.7071
    x = b.x_range()[1] + 40 + half
    s.rail("rail05", x, ride + ph.RIDER_R + 10 + half - 2, 45)
    s.line(*(t1 + t2), note="up and down").expect(a, b, s.rails[2])
    return s


def banner(n, word, glyphs, bottom, pitch_x=80, pitch_y=46, gap=None):
    """Bills set out as the letters of `word`, its bottom row at content y `bottom`,
    centred in the segment."""
    s = Segment(n, "Banner: %s in bills" % word)
    widths = [len(glyphs[ch][0]) for ch in word]
    span = lambda g: (sum(widths) - 1) * pitch_x + (len(word) - 1) * g
    if gap is None:
        gap = max(pitch_x, min(3 * pitch_x, (1850 - span(0)) / (len(word) - 1)))
    x = (HEAD_CLEAR + 38 + ph.SEG_REACH) / 2 - span(gap) / 2
    for ch, w in zip(word, widths):
        rows = glyphs[ch]
        for r, row in enumerate(rows):
            y = bottom - (len(rows) - 1 - r) * pitch_y
            for c, cell in enumerate(row):
                if cell == "#":
                    s.bill(x + c * pitch_x, y)
        x += w * pitch_x + gap
    return s


@layout(22)
def seq22():
    return banner(22, "YEAH", font.LETTERS, GROUND)


@layout(23)
def seq23():
    return banner(23, "KREWZ", font.TALL, GROUND)


@layout(24)
def seq24():
    return banner(24, "SHRED", font.LETTERS, GROUND - 46)


@layout(25)
def seq25():
    return banner(25, "SKATE", font.TALL, GROUND)


@layout(26)
def seq26():
    return banner(26, "ZEV", font.TALL, GROUND - 46)


@layout(27)
def seq27():
    return banner(27, "TOVAN!", font.GIANT, GROUND, pitch_x=76.5, pitch_y=45, gap=36)
