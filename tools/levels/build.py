"""Writes the level segments resources/game/info/seqs/seqNN.json from their layouts.
Usage: tools/levels/build [NN ...]   (no numbers: every segment but the truck, 21)"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import physics as ph  # noqa: E402
import segments  # noqa: E402

OUT = os.path.join(ph.RES, "game", "info", "seqs")
TRUCK = 21   # laid out with the truck's own roof and ramp; not ours to write


def write(seg):
    path = os.path.join(OUT, "seq%02d.json" % seg.number)
    text = json.dumps(seg.to_json(), indent=1) + "\n"
    with open(path, "w") as f:
        f.write(text)
    print("seq%02d: %d bills, %d rails, %d other  %s" % (
        seg.number, len(seg.bills), len(seg.rails), len(seg.others), seg.title))


def main(argv):
    wanted = [int(a) for a in argv[1:]] or [n for n in range(1, 28) if n != TRUCK]
    os.makedirs(OUT, exist_ok=True)
    for n in wanted:
        if n == TRUCK:
            print("seq21 is the truck's; left as it is")
            continue
        write(segments.build(n))


if __name__ == "__main__":
    main(sys.argv)
