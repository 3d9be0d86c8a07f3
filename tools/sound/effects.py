"""The game's sound effects, synthesized. Each recipe returns mono samples; the caller sets
the loudness. Loops are built to repeat without a seam."""
import numpy as np

from dsp import (RATE, adsr, bandpass, drive, exp_decay, highpass, lowpass, noise, resonator, rng_for, saw,
                 seconds, sine, square, swept_lowpass, triangle)


def pad_to(x, n):
    out = np.zeros(max(n, len(x)))
    out[:len(x)] = x
    return out


def place(buf, x, at_s):
    i = seconds(at_s)
    k = min(len(x), len(buf) - i)
    if k > 0:
        buf[i:i + k] += x[:k]
    return buf


def click(rng, length=0.012, tone=3000.0):
    """A hard, short transient: wheels on an edge, a board tail hitting the ground."""
    n = seconds(length)
    return bandpass(noise(rng, n), tone * 0.5, tone * 1.6) * exp_decay(n, length / 4)


def thump(freq_from=140.0, freq_to=45.0, length=0.25):
    """A body-felt low hit: a sine falling in pitch."""
    n = seconds(length)
    f = freq_to + (freq_from - freq_to) * np.exp(-np.arange(n) / (0.03 * RATE))
    return sine(f, n) * exp_decay(n, length / 4)


def bell(freq, length, partials=((1, 1.0), (2.76, 0.45), (5.4, 0.25), (8.93, 0.12)), tau=None):
    n = seconds(length)
    tau = tau or length / 3
    out = np.zeros(n)
    for ratio, amp in partials:
        if freq * ratio > 12000:  # above this a partial only adds hiss after encoding
            continue
        out += amp * sine(freq * ratio, n) * exp_decay(n, tau / ratio ** 0.5)
    return out * adsr(n, a=0.002, d=0.0, s=1.0, r=0.02)


# --- pickups -----------------------------------------------------------------------------

def cash_collect(name):
    """Two bright coin rings, the second a fourth up, over a register-drawer click."""
    rng = rng_for(name)
    buf = np.zeros(seconds(0.55))
    place(buf, click(rng, 0.01, 4000) * 0.6, 0.0)
    place(buf, bell(1975.5, 0.25), 0.0)
    place(buf, bell(2637.0, 0.45) * 0.9, 0.07)
    return buf


def power_up_collect(name):
    """A rising arpeggio with a sweep under it: something good just happened."""
    n = seconds(0.6)
    t = np.arange(n) / RATE
    sweep = square(300 * 2 ** (t / 0.6 * 2.3), n, 0.3) * np.exp(-t / 0.25) * 0.25
    buf = lowpass(sweep, 5000)
    for i, f in enumerate([523.25, 659.25, 783.99, 1046.5, 1318.5]):
        place(buf, bell(f, 0.28, partials=((1, 1.0), (2, 0.35), (3, 0.15))) * 0.55, 0.06 * i)
    return buf


def shoe_collect(name):
    """A quick two-note sparkle."""
    buf = np.zeros(seconds(0.4))
    place(buf, bell(1318.5, 0.2, tau=0.08), 0.0)
    place(buf, bell(1975.5, 0.3, tau=0.12), 0.06)
    return buf


def full_shoe_collect(name):
    """A short major fanfare for a completed shoe set."""
    buf = np.zeros(seconds(1.3))
    notes = [(523.25, 0.0, 0.12), (659.25, 0.1, 0.12), (783.99, 0.2, 0.12), (1046.5, 0.3, 0.9)]
    for f, at, length in notes:
        n = seconds(length)
        tone = (square(f, n, 0.25) * 0.35 + saw(f * 1.003, n) * 0.25 + sine(f * 2, n) * 0.2)
        tone = lowpass(tone, 6000) * adsr(n, 0.005, 0.08, 0.6, min(0.3, length / 2))
        place(buf, tone, at)
    return buf + np.concatenate([np.zeros(seconds(0.3)), bell(2093, 1.0) * 0.3])[:len(buf)]


def combo_pickup(level):
    """Rail combo steps: a plucked chime that climbs a pentatonic step per rail."""
    def make(name):
        steps = [0, 2, 4, 7, 9]
        f = 880.0 * 2 ** (steps[level - 1] / 12)
        n = seconds(0.45)
        pluck = (triangle(f, n) * 0.6 + sine(2 * f, n) * 0.3) * exp_decay(n, 0.09)
        buf = pluck + bell(f * 2, 0.45, tau=0.12) * 0.35
        # Higher steps get a second, higher chime so the combo feels like it builds.
        if level >= 3:
            buf += np.concatenate([np.zeros(seconds(0.05)), bell(f * 1.5, 0.4, tau=0.1)])[:n] * 0.3 * (level - 2)
        return buf
    return make


# --- rider -------------------------------------------------------------------------------

def jump(variant):
    """Board pop (tail on the ground) then a short whoosh, each variant a little different."""
    def make(name):
        rng = rng_for(name)
        length = 0.26 + 0.04 * (variant % 3)
        n = seconds(length)
        buf = np.zeros(n)
        pop_tone = 1800 + 350 * variant
        place(buf, click(rng, 0.02, pop_tone) * 1.2, 0.0)
        place(buf, resonator(noise(rng, seconds(0.05)), 420 + 40 * variant, 8) * exp_decay(seconds(0.05), 0.015), 0.0)
        t = np.arange(n) / RATE
        env = np.sin(np.pi * np.clip(t / length, 0, 1)) ** 2
        cut = 600 + 2500 * (t / length) ** (0.7 + 0.1 * variant)
        whoosh = swept_lowpass(noise(rng, n), cut) * env * 0.7
        return buf + highpass(whoosh, 200)
    return make


def land(variant):
    """Four wheels hitting the ground: a low thud and a wooden clack."""
    def make(name):
        rng = rng_for(name)
        buf = np.zeros(seconds(0.35))
        place(buf, thump(160 - 20 * variant, 50, 0.3), 0.0)
        place(buf, click(rng, 0.03, 1200 + 500 * variant) * 0.8, 0.0)
        place(buf, click(rng, 0.02, 2400) * 0.4, 0.018 + 0.01 * variant)
        roll = lowpass(noise(rng, seconds(0.3)), 900) * exp_decay(seconds(0.3), 0.08) * 0.4
        place(buf, roll, 0.01)
        return buf
    return make


def grind_loop(name):
    """Metal truck on a rail: bright inharmonic ringing over scraped noise. Seamless."""
    rng = rng_for(name)
    loop = seconds(1.2)
    n = loop + seconds(0.3)
    scrape = bandpass(noise(rng, n), 1500, 7000) * 0.5
    wobble = 1 + 0.25 * np.sin(2 * np.pi * 5.0 * np.arange(n) / RATE)  # 6 wobbles per loop
    ring = np.zeros(n)
    for f, a in [(1230, 0.35), (2710, 0.3), (3905, 0.2), (5180, 0.12)]:
        ring += resonator(noise(rng, n), f, 60) * a * 6
    grit = (rng.random(n) < 0.004) * rng.uniform(-1, 1, n)
    out = (scrape + ring) * wobble + bandpass(grit, 2000, 8000) * 0.8
    return _seamless(out, loop)


def _seamless(x, loop):
    """A loop cut from a longer render with a short crossfade across the joint."""
    xf = seconds(0.05)
    start = len(x) - loop - xf
    body = x[start:start + loop].copy()
    head = x[start - xf:start] if start >= xf else np.zeros(xf)
    ramp = np.linspace(0, 1, xf)
    body[-xf:] = body[-xf:] * (1 - ramp) + head * ramp
    return body


def ground_board_loop(name):
    """Wheels rolling on concrete: a low rumble with a sidewalk crack every half second."""
    rng = rng_for(name)
    loop = seconds(2.0)
    n = loop + seconds(0.4)
    rumble = lowpass(noise(rng, n), 350, 4) * 1.2 + bandpass(noise(rng, n), 400, 1400) * 0.15
    hum = sine(92.0, n) * 0.08 * (1 + 0.3 * np.sin(2 * np.pi * 2.0 * np.arange(n) / RATE))
    buf = rumble + hum
    for k in range(int(n / seconds(0.5)) + 1):
        place(buf, click(rng, 0.02, 1500) * 0.5, 0.5 * k + 0.13)
        place(buf, thump(120, 60, 0.08) * 0.4, 0.5 * k + 0.13)
    return _seamless(buf, loop)


def drone_loop(name):
    """A small drone hovering: buzzing rotors beating against each other. Seamless."""
    rng = rng_for(name)
    loop = seconds(2.0)
    n = loop + seconds(0.3)
    t = np.arange(n) / RATE
    buzz = np.zeros(n)
    for f, a in [(178.0, 0.4), (181.5, 0.35), (356.5, 0.2), (534.0, 0.1)]:
        buzz += saw(f * (1 + 0.004 * np.sin(2 * np.pi * 1.5 * t)), n) * a
    buzz = lowpass(buzz, 2500) * (1 + 0.35 * np.sin(2 * np.pi * 24.0 * t))
    air = bandpass(noise(rng, n), 800, 4000) * 0.15
    return _seamless(buzz + air, loop)


def speed_up(name):
    """Boost: an engine tone that revs upward with a rush of air."""
    rng = rng_for(name)
    n = seconds(1.1)
    t = np.arange(n) / RATE
    f = 110 * 2 ** (2.2 * (1 - np.exp(-t / 0.35)))
    engine = drive(saw(f, n) * 0.6 + square(f * 0.5, n) * 0.3, 2.5)
    engine = swept_lowpass(engine, 600 + 4500 * (t / 1.1)) * adsr(n, 0.02, 0.1, 0.85, 0.35)
    rush = swept_lowpass(noise(rng, n), 800 + 7000 * (t / 1.1) ** 1.5) * np.sin(np.pi * t / 1.1) * 0.6
    return engine + highpass(rush, 300)


# --- hits --------------------------------------------------------------------------------

def board_crash(name):
    """The board clattering away on its own: a few wooden bounces getting smaller."""
    rng = rng_for(name)
    buf = np.zeros(seconds(1.0))
    at, amp = 0.0, 1.0
    for k in range(5):
        n = seconds(0.12)
        wood = sum(resonator(noise(rng, n), f, 12) * g for f, g in [(310, 1.0), (720, 0.7), (1540, 0.4)])
        place(buf, wood * exp_decay(n, 0.025) * amp * 2.5, at)
        place(buf, click(rng, 0.015, 2600) * amp, at)
        at += 0.16 * (0.75 ** k) + 0.04
        amp *= 0.62
    return buf


def body_crash(name):
    """The rider slamming into the ground: a heavy thud, cloth scrape and a grunt-like hum."""
    rng = rng_for(name)
    buf = np.zeros(seconds(0.7))
    place(buf, thump(130, 40, 0.45) * 1.2, 0.0)
    place(buf, lowpass(noise(rng, seconds(0.12)), 1800) * exp_decay(seconds(0.12), 0.03) * 0.9, 0.0)
    scrape = bandpass(noise(rng, seconds(0.45)), 600, 3000) * adsr(seconds(0.45), 0.02, 0.1, 0.5, 0.25) * 0.35
    place(buf, scrape, 0.08)
    return buf


def explosion(variant):
    """A boom, a noise blast that darkens as it fades, and a few crackles."""
    def make(name):
        rng = rng_for(name)
        length = 1.6 + 0.3 * variant
        n = seconds(length)
        t = np.arange(n) / RATE
        blast = swept_lowpass(noise(rng, n), 200 + 6000 * np.exp(-t / (0.12 + 0.05 * variant))) * np.exp(-t / (0.35 + 0.1 * variant))
        boom = thump(90 - 10 * variant, 30, length) * 1.4
        buf = blast * 1.2 + boom
        for _ in range(12 + 4 * variant):
            at = rng.uniform(0.05, length * 0.6)
            place(buf, click(rng, 0.01, rng.uniform(1000, 4000)) * rng.uniform(0.1, 0.4) * np.exp(-at / 0.6), at)
        return drive(buf, 1.8)
    return make


def bird_hit(variant):
    """A bird hit: a soft thump, a burst of flapping and a startled squawk."""
    def make(name):
        rng = rng_for(name)
        buf = np.zeros(seconds(0.6))
        place(buf, thump(220, 90, 0.15) * 0.8, 0.0)
        for k in range(5):
            flap = bandpass(noise(rng, seconds(0.04)), 500, 3500) * np.hanning(seconds(0.04)) * (0.5 - 0.08 * k)
            place(buf, flap, 0.03 + 0.055 * k)
        n = seconds(0.22 + 0.05 * variant)
        t = np.arange(n) / RATE
        f = (1500 + 300 * variant) * (1 + 0.25 * np.sin(2 * np.pi * 38 * t)) * (1 - 0.35 * t / t[-1])
        squawk = (square(f, n, 0.3) * 0.5 + saw(f * 1.5, n) * 0.3) * adsr(n, 0.01, 0.05, 0.7, 0.08)
        place(buf, bandpass(squawk, 900, 5000) * 0.7, 0.04)
        return buf
    return make


def tovan_fall(name):
    """The knockout: a falling whistle, then the landing thud and the board rolling off."""
    rng = rng_for(name)
    buf = np.zeros(seconds(1.6))
    n = seconds(0.75)
    t = np.arange(n) / RATE
    f = 1400 * 2 ** (-2.6 * t / 0.75)
    whistle = (sine(f, n) + 0.3 * sine(2 * f, n)) * adsr(n, 0.03, 0.1, 0.8, 0.1) * 0.6
    place(buf, whistle, 0.0)
    place(buf, thump(140, 40, 0.5) * 1.3, 0.75)
    place(buf, lowpass(noise(rng, seconds(0.15)), 1500) * exp_decay(seconds(0.15), 0.04) * 0.8, 0.75)
    place(buf, board_crash(name + "_board")[:seconds(0.8)] * 0.5, 0.8)
    return buf


def ui_select(name):
    """A crisp button blip."""
    n = seconds(0.12)
    tone = (sine(1320, n) * 0.7 + sine(1980, n) * 0.3) * exp_decay(n, 0.03)
    buf = tone * adsr(n, 0.001, 0.0, 1.0, 0.01)
    buf[:seconds(0.004)] += np.hanning(seconds(0.004)) * 0.5
    return buf


# sound file name -> (recipe, is_loop)
EFFECTS = {
    "boardCrash": (board_crash, False),
    "bodyCrash": (body_crash, False),
    "cashCollect": (cash_collect, False),
    "droneLoop2": (drone_loop, True),
    "explosion1": (explosion(0), False),
    "explosion2": (explosion(1), False),
    "explosion3": (explosion(2), False),
    "fullShoeCollect": (full_shoe_collect, False),
    "grindLoop": (grind_loop, True),
    "groundBoardLoop": (ground_board_loop, True),
    "powerUpCollect": (power_up_collect, False),
    "shoeCollect": (shoe_collect, False),
    "uiSelect": (ui_select, False),
    "Tovan Fall": (tovan_fall, False),
    **{f"pickup_0{i}": (combo_pickup(i), False) for i in range(1, 6)},
    "birdhit_01": (bird_hit(0), False),
    "birdhit_02": (bird_hit(1), False),
    **{f"jump{i}": (jump(i - 1), False) for i in range(1, 7)},
    "land1": (land(0), False),
    "land2": (land(1), False),
    "speedup": (speed_up, False),
}
