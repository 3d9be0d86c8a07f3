"""Deterministic MaxRects packing (best short side fit) into a bin of fixed size."""


class PackError(Exception):
    pass


def _fits(fr, w, h):
    return w <= fr[2] and h <= fr[3]


def _split(fr, used):
    """Free rectangles left of fr once `used` is taken out of it."""
    fx, fy, fw, fh = fr
    ux, uy, uw, uh = used
    if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
        return [fr]
    out = []
    if ux > fx:
        out.append((fx, fy, ux - fx, fh))
    if ux + uw < fx + fw:
        out.append((ux + uw, fy, fx + fw - ux - uw, fh))
    if uy > fy:
        out.append((fx, fy, fw, uy - fy))
    if uy + uh < fy + fh:
        out.append((fx, uy + uh, fw, fy + fh - uy - uh))
    return out


def _contained(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]


def pack(sizes, bin_w, bin_h, pad=2):
    """sizes: {name: (w, h)}. Returns {name: (x, y)}; raises PackError when they don't fit.
    Every rectangle keeps `pad` clear pixels to its right and below, except at the bin edge."""
    free = [(0, 0, bin_w + pad, bin_h + pad)]
    order = sorted(sizes, key=lambda n: (-max(sizes[n]), -sizes[n][0] * sizes[n][1], n))
    placed = {}
    for name in order:
        w, h = sizes[name][0] + pad, sizes[name][1] + pad
        best = None
        for fr in free:
            if _fits(fr, w, h):
                short = min(fr[2] - w, fr[3] - h)
                long_ = max(fr[2] - w, fr[3] - h)
                key = (short, long_, fr[1], fr[0])
                if best is None or key < best[0]:
                    best = (key, (fr[0], fr[1]))
        if best is None:
            raise PackError("no room for %s (%dx%d) in %dx%d" % (name, sizes[name][0], sizes[name][1], bin_w, bin_h))
        x, y = best[1]
        used = (x, y, w, h)
        nf = []
        for fr in free:
            nf.extend(_split(fr, used))
        nf = [a for i, a in enumerate(nf)
              if not any(j != i and _contained(a, b) and (a != b or j < i) for j, b in enumerate(nf))]
        free = nf
        placed[name] = (x, y)
    return placed
