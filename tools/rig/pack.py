"""MaxRects packing (best short side fit) of trimmed frames into one fixed-size sheet."""


def pack(sizes, width, height, gap=2):
    """sizes: {name: (w, h)} -> {name: (x, y)}; raises when they do not fit."""
    free = [(0, 0, width + gap, height + gap)]
    out = {}
    order = sorted(sizes, key=lambda n: (-max(sizes[n]), -min(sizes[n]), n))
    for name in order:
        w, h = sizes[name][0] + gap, sizes[name][1] + gap
        best = None
        for fx, fy, fw, fh in free:
            if w <= fw and h <= fh:
                short = min(fw - w, fh - h)
                long_ = max(fw - w, fh - h)
                score = (short, long_, fy, fx)
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        if best is None:
            raise ValueError("sheet full at %s" % name)
        _s, x, y = best
        out[name] = (x, y)
        placed = (x, y, w, h)
        nxt = []
        for r in free:
            nxt.extend(_split(r, placed))
        free = _prune(nxt)
    return out


def _split(r, p):
    fx, fy, fw, fh = r
    px, py, pw, ph = p
    if px >= fx + fw or px + pw <= fx or py >= fy + fh or py + ph <= fy:
        return [r]
    res = []
    if px > fx:
        res.append((fx, fy, px - fx, fh))
    if px + pw < fx + fw:
        res.append((px + pw, fy, fx + fw - px - pw, fh))
    if py > fy:
        res.append((fx, fy, fw, py - fy))
    if py + ph < fy + fh:
        res.append((fx, py + ph, fw, fy + fh - py - ph))
    return res


def _prune(rects):
    rects = list(set(rects))
    keep = []
    for i, a in enumerate(rects):
        inside = False
        for j, b in enumerate(rects):
            if i != j and b[0] <= a[0] and b[1] <= a[1] and a[0] + a[2] <= b[0] + b[2] \
                    and a[1] + a[3] <= b[1] + b[3] and (a != b or j < i):
                inside = True
                break
        if not inside:
            keep.append(a)
    return sorted(keep)
