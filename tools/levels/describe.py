"""Prints each line of a layout with what the rider does on it (for tuning layouts).
Usage: /usr/bin/python3 tools/levels/describe.py NN ..."""

import sys

import layout
import segments

for a in sys.argv[1:]:
    try:
        seg = segments.build(int(a))
    except AssertionError as e:
        print("FAILED:", e)
        seg = layout.LAST[0]
    print("seq%02d %s" % (seg.number, seg.title))
    for r in seg.rails:
        lo, hi = r.x_range()
        print("  rail %s at (%d, %d) angle %d spans %d..%d" % (r.name, r.x, r.y, r.angle, lo, hi))
    for line in seg.routes:
        print("  line %r touches %s" % (line.note, [int(t) for t in line.touches]))
        for f, what, i, x, y in line.events:
            print("    %-5s %s at (%d, %d)" % (what, seg.rails[i].name + "#%d" % i if i is not None else "", x, y))
