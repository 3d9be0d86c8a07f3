"""One look for the whole game: palette, line weights, light and a few cairo helpers.

Every art generator imports this module, so restyling the game means editing this file
and running tools/art/build. Colours are "#RRGGBB" strings; use rgb()/rgba() for cairo.
"""

import math

# --- Palette -----------------------------------------------------------------------
OUTLINE = "#1B1430"          # the bold dark line around everything

SKY_TOP = "#2B1E4F"          # dusk sky, top to horizon
SKY_MID = "#6A3C8C"
SKY_LOW = "#F27A5E"
SKY = (SKY_TOP, SKY_MID, SKY_LOW)

BUILDING_DARK = "#3A2F5B"
BUILDING_MID = "#4F3F73"
BUILDING_LIGHT = "#6B5591"
BUILDINGS = (BUILDING_DARK, BUILDING_MID, BUILDING_LIGHT)
WINDOW_LIGHT = "#FFD27A"     # warm light in windows
WINDOW_DARK = "#2A2145"

NEON_PINK = "#FF3EA5"
NEON_CYAN = "#27E1F2"
NEON_YELLOW = "#FFE44D"
NEONS = (NEON_PINK, NEON_CYAN, NEON_YELLOW)

CASH = "#3FBF5A"
CASH_DARK = "#2E8B43"
GOLD = "#FFC233"
GOLD_DARK = "#E09A12"
DIAMOND = "#5CF2FF"
DIAMOND_DARK = "#1FB5D6"
DANGER = "#E8344E"
WHITE = "#FFF8EC"

# Supporting tones, derived from the palette above so the whole game stays in one key.
STREET = "#2F2746"           # asphalt and pavement
STREET_LIGHT = "#4A3F66"
CONCRETE = "#8C7FA8"
CONCRETE_LIGHT = "#B7AACF"
METAL = "#9AA3C7"
METAL_DARK = "#5D6690"
SKIN = "#C98A5E"
SKIN_DARK = "#9C6642"
SHADOW = "#1B1430"           # cast shadows: outline colour at low alpha

# --- Line weights (px at 1x; double them for the @2x drawing) ------------------------
LINE_LARGE = 4.0             # objects larger than 200 px
LINE_MEDIUM = 3.0
LINE_SMALL = 2.0             # objects smaller than 48 px


def line_for(size_px):
    """Outline width for an object whose larger side is size_px (at 1x)."""
    if size_px > 200:
        return LINE_LARGE
    if size_px < 48:
        return LINE_SMALL
    return LINE_MEDIUM


# --- Light -------------------------------------------------------------------------
# Light comes from the upper left: highlights sit top-left, shade bottom-right.
LIGHT_DIR = (-0.6, -0.8)     # direction the light comes from (unit vector, y down)
HIGHLIGHT_ALPHA = 0.35       # white overlay on lit faces
SHADE_ALPHA = 0.25           # outline-colour overlay on shaded faces

# The run's stage draws the world at about this scale; silhouettes must read there.
STAGE_SCALE = 0.75


# --- Colour helpers ----------------------------------------------------------------
def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgba(hex_colour, alpha):
    return rgb(hex_colour) + (alpha,)


def mix(a, b, t):
    """Blend two hex colours, t=0 gives a, t=1 gives b; returns hex."""
    ca, cb = rgb(a), rgb(b)
    c = [ca[i] + (cb[i] - ca[i]) * t for i in range(3)]
    return "#%02X%02X%02X" % tuple(int(round(v * 255)) for v in c)


def lighter(c, t=0.3):
    return mix(c, WHITE, t)


def darker(c, t=0.3):
    return mix(c, OUTLINE, t)


# --- Cairo helpers -----------------------------------------------------------------
def set_colour(ctx, hex_colour, alpha=1.0):
    ctx.set_source_rgba(*rgba(hex_colour, alpha))


def fill_stroke(ctx, fill, line, outline=OUTLINE, alpha=1.0):
    """Fill the current path, then stroke it with the bold outline."""
    set_colour(ctx, fill, alpha)
    ctx.fill_preserve()
    ctx.set_line_width(line)
    ctx.set_line_join(1)   # round
    ctx.set_line_cap(1)    # round
    set_colour(ctx, outline)
    ctx.stroke()


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def vertical_gradient(y0, y1, stops):
    """Linear gradient from y0 to y1 with stops [(t, hex), ...] or [(t, hex, alpha), ...]."""
    import cairo
    g = cairo.LinearGradient(0, y0, 0, y1)
    for s in stops:
        a = s[2] if len(s) > 2 else 1.0
        g.add_color_stop_rgba(s[0], *rgba(s[1], a))
    return g


def highlight(ctx, path_fn, x0, y0, x1, y1, alpha=HIGHLIGHT_ALPHA):
    """Soft top-left highlight clipped to the shape drawn by path_fn()."""
    import cairo
    ctx.save()
    path_fn()
    ctx.clip()
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgba(0.0, *rgba(WHITE, alpha))
    g.add_color_stop_rgba(0.5, *rgba(WHITE, 0.0))
    g.add_color_stop_rgba(0.5, *rgba(OUTLINE, 0.0))
    g.add_color_stop_rgba(1.0, *rgba(OUTLINE, SHADE_ALPHA))
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
