"""Deterministic MaxRects packing (best short side fit) into a bin of fixed size, and the
search for the smallest bin."""

import numpy as np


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


def _packs(sizes, w, h, pad):
    try:
        return pack(sizes, w, h, pad)
    except PackError:
        return None


def _lands_on_whole_texels(edge, side, scale):
    """The engine hands a frame's edge to the renderer as edge / side in single precision, and
    SDL's software renderer turns that back into a texel by truncating edge / side * pixels: a
    product that rounds just under the whole number moves the frame by a texel."""
    f = np.float32
    return int(f(f(f(edge) / f(side)) * f(side * scale))) == edge * scale


def exact_for_renderer(sizes, spots, bin_w, bin_h, scales=(1, 2)):
    for name, (x, y) in spots.items():
        w, h = sizes[name]
        for s in scales:
            for edge, side in ((x, bin_w), (x + w, bin_w), (y, bin_h), (y + h, bin_h)):
                if not _lands_on_whole_texels(edge, side, s):
                    return False
    return True


def _least_height(sizes, w, lo, hi, pad):
    """Least bin height from lo to hi that takes every rectangle at width w, with its spots;
    a layout whose edges the renderer would round off a texel takes the next height that works."""
    got = _packs(sizes, w, hi, pad)
    if got is None:
        return None
    best = (hi, got)
    while lo < best[0]:
        mid = (lo + best[0]) // 2
        got = _packs(sizes, w, mid, pad)
        if got is None:
            lo = mid + 1
        else:
            best = (mid, got)
    for h in range(best[0], hi + 1):
        got = best[1] if h == best[0] else _packs(sizes, w, h, pad)
        if got is not None and exact_for_renderer(sizes, got, w, h):
            return h, got
    return None


def pack_smallest(sizes, pad=2, max_side=2048):
    """The bin of least area (any width and height, at most max_side each) that takes every
    rectangle, as (width, height, spots). Coarse widths first, then every width next to the
    best one; the same input always gives the same bin."""
    if not sizes:
        return 1, 1, {}
    min_w = max(w for w, _ in sizes.values())
    min_h = max(h for _, h in sizes.values())
    if min_w > max_side or min_h > max_side:
        raise PackError("a picture is larger than %d" % max_side)
    # every rectangle but those on the bin's edge keeps its pad
    floor_area = sum((w + pad) * (h + pad) for w, h in sizes.values()) - 2 * pad * max_side
    best = None  # (area, width, height, spots)

    def try_width(w):
        nonlocal best
        lo = max(min_h, -(-floor_area // w))
        hi = max_side if best is None else min(max_side, best[0] // w)
        if lo > hi:
            return
        got = _least_height(sizes, w, lo, hi, pad)
        if got is not None and (best is None or (w * got[0], w) < (best[0], best[1])):
            best = (w * got[0], w, got[0], got[1])

    step = max(1, (max_side - min_w) // 96)
    for w in range(min_w, max_side + 1, step):
        try_width(w)
    if best is None:
        raise PackError("the pictures do not fit in %dx%d" % (max_side, max_side))
    centre = best[1]
    for w in range(max(min_w, centre - step + 1), min(max_side, centre + step - 1) + 1):
        try_width(w)
    return best[1], best[2], best[3]
