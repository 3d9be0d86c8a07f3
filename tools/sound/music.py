"""The three music loops, synthesized: drums, a bass line, chords and a lead melody, written
out bar by bar. Each render runs past its loop length and the overhang (reverb and note
tails) is folded back onto the start, so the loop repeats without a seam."""
import numpy as np

from dsp import (RATE, adsr, bandpass, drive, exp_decay, highpass, lowpass, noise, pan, reverb, saw, seconds,
                 sine, square, swept_lowpass, triangle, wrap_tail)


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
        "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def m(name):
    """'A3' -> 57."""
    return NOTE[name[:-1]] + 12 * (int(name[-1]) + 1)


# --- instruments (mono, one note) ---------------------------------------------------------

def kick(rng, dur, vel, hard=False):
    n = seconds(0.45)
    t = np.arange(n) / RATE
    f = 45 + 110 * np.exp(-t / 0.035)
    body = sine(f, n) * np.exp(-t / (0.16 if hard else 0.22))
    clk = highpass(noise(rng, n), 2500) * np.exp(-t / 0.004) * 0.5
    out = body + clk
    return (drive(out, 2.2) if hard else out) * vel


def snare(rng, dur, vel, hard=False):
    n = seconds(0.3)
    t = np.arange(n) / RATE
    tone = sine(185 * (1 + 0.3 * np.exp(-t / 0.01)), n) * np.exp(-t / 0.05) * 0.6
    rattle = bandpass(noise(rng, n), 1200, 9000) * np.exp(-t / (0.09 if hard else 0.12))
    return (tone + rattle * (1.1 if hard else 0.9)) * vel


def clap(rng, dur, vel, hard=False):
    n = seconds(0.35)
    out = np.zeros(n)
    for k, d in enumerate([0.0, 0.011, 0.023]):
        i = seconds(d)
        burst = bandpass(noise(rng, n - i), 900, 5000) * exp_decay(n - i, 0.012 if k < 2 else 0.1)
        out[i:] += burst
    return out * 0.8 * vel


def hat(rng, dur, vel, hard=False, open_=False):
    n = seconds(0.35 if open_ else 0.08)
    return highpass(noise(rng, n), 7000, 4) * exp_decay(n, 0.12 if open_ else 0.018) * 0.55 * vel


def open_hat(rng, dur, vel, hard=False):
    return hat(rng, dur, vel, hard, open_=True)


def shaker(rng, dur, vel, hard=False):
    n = seconds(0.09)
    return bandpass(noise(rng, n), 4000, 12000) * np.hanning(n) * 0.35 * vel


def sub_bass(rng, dur, vel, freq, hard=False):
    n = seconds(dur)
    tone = sine(freq, n) * 0.8 + lowpass(saw(freq, n), 400 + 500 * vel) * 0.45
    return tone * adsr(n, 0.004, 0.08, 0.8, 0.04) * vel


def drive_bass(rng, dur, vel, freq, hard=True):
    n = seconds(dur)
    raw = saw(freq, n) * 0.6 + saw(freq * 1.006, n) * 0.4 + square(freq / 2, n) * 0.3
    cut = 300 + 2200 * np.exp(-np.arange(n) / (0.06 * RATE))
    return drive(swept_lowpass(raw, cut), 2.0) * adsr(n, 0.003, 0.05, 0.75, 0.02) * vel * 0.8


def slap_bass(rng, dur, vel, freq, hard=False):
    n = seconds(dur)
    t = np.arange(n) / RATE
    tone = triangle(freq, n) * 0.7 + sine(freq * 2, n) * 0.3 * np.exp(-t / 0.05) + saw(freq, n) * 0.25 * np.exp(-t / 0.03)
    return lowpass(tone, 2500) * adsr(n, 0.002, 0.1, 0.6, 0.03) * vel


def epiano(rng, dur, vel, freq, hard=False):
    """A soft electric piano (two-operator FM with a decaying brightness)."""
    n = seconds(dur + 0.4)
    t = np.arange(n) / RATE
    index = 1.6 * np.exp(-t / 0.25) * vel + 0.2
    tone = np.sin(2 * np.pi * freq * t + index * np.sin(2 * np.pi * freq * t))
    tine = np.sin(2 * np.pi * freq * 4 * t) * np.exp(-t / 0.04) * 0.15
    env = np.exp(-t / 1.2) * adsr(n, 0.003, 0.0, 1.0, 0.0)
    rel = np.clip((dur + 0.4 - t) / 0.4, 0, 1)
    return (tone + tine) * env * rel * vel * 0.5


def pad(rng, dur, vel, freq, hard=False):
    n = seconds(dur + 0.3)
    tone = sum(saw(freq * d, n) for d in (0.995, 1.0, 1.005)) / 3
    return lowpass(tone, 1800) * adsr(n, 0.25, 0.2, 0.8, 0.35) * vel * 0.35


def power_chord(rng, dur, vel, freq, hard=True):
    """A distorted guitar-like stab: root, fifth and octave through a drive."""
    n = seconds(dur + 0.05)
    raw = saw(freq, n) + saw(freq * 1.4983, n) * 0.8 + saw(freq * 2.002, n) * 0.6
    return lowpass(drive(raw * 0.6, 4.0), 3200) * adsr(n, 0.004, 0.1, 0.7, 0.05) * vel * 0.45


def lead(rng, dur, vel, freq, hard=False):
    """A singing synth lead with a little vibrato that arrives late in long notes."""
    n = seconds(dur + 0.05)
    t = np.arange(n) / RATE
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.15) / 0.2, 0, 1)
    tone = square(freq * vib, n, 0.35) * 0.5 + saw(freq * vib * 1.003, n) * 0.5
    return lowpass(tone, 2600 if not hard else 4200) * adsr(n, 0.01, 0.08, 0.75, 0.06) * vel * 0.45


def pluck(rng, dur, vel, freq, hard=False):
    n = seconds(min(dur, 0.5) + 0.1)
    t = np.arange(n) / RATE
    tone = saw(freq, n) * 0.6 + square(freq * 2, n, 0.25) * 0.25
    return swept_lowpass(tone, 500 + 5000 * np.exp(-t / 0.05)) * np.exp(-t / 0.18) * vel * 0.5


def clav(rng, dur, vel, freq, hard=False):
    n = seconds(min(dur, 0.3) + 0.05)
    t = np.arange(n) / RATE
    tone = square(freq, n, 0.2) * np.exp(-t / 0.08)
    return bandpass(tone, 400, 4000) * vel * 0.55


def flute(rng, dur, vel, freq, hard=False):
    n = seconds(dur + 0.05)
    t = np.arange(n) / RATE
    vib = 1 + 0.008 * np.sin(2 * np.pi * 5 * t) * np.clip((t - 0.1) / 0.3, 0, 1)
    tone = sine(freq * vib, n) + sine(freq * 2 * vib, n) * 0.18
    breath = bandpass(noise(rng, n), freq * 0.8, freq * 3) * 0.08
    return (tone + breath) * adsr(n, 0.04, 0.1, 0.85, 0.08) * vel * 0.45


# --- sequencing --------------------------------------------------------------------------

class Song:
    def __init__(self, rng, bpm, bars, swing=0.0, tail_s=3.0):
        self.rng = rng
        self.beat = 60.0 / bpm
        self.bars = bars
        self.swing = swing
        self.loop_n = seconds(bars * 4 * self.beat)
        self.dry = np.zeros((self.loop_n + seconds(tail_s), 2))
        self.send = np.zeros(len(self.dry))

    def at(self, bar, step16):
        """Seconds of a 16th step in a bar, with swing pushing the off-16ths late."""
        swing = self.swing * self.beat / 4 if step16 % 2 else 0.0
        return (bar * 16 + step16) * self.beat / 4 + swing

    def add(self, when_s, x, pan_pos=0.0, gain=1.0, wet=0.0):
        i = seconds(when_s)
        k = min(len(x), len(self.dry) - i)
        if k <= 0:
            return
        self.dry[i:i + k] += pan(x[:k] * gain, pan_pos)
        if wet:
            self.send[i:i + k] += x[:k] * gain * wet

    def hit(self, inst, bar, step, vel=1.0, **kw):
        pan_pos, gain, wet = kw.pop("pan", 0.0), kw.pop("gain", 1.0), kw.pop("wet", 0.0)
        self.add(self.at(bar, step), inst(self.rng, 0.1, vel, **kw), pan_pos, gain, wet)

    def note(self, inst, bar, step, length16, midi, vel=1.0, **kw):
        pan_pos, gain, wet = kw.pop("pan", 0.0), kw.pop("gain", 1.0), kw.pop("wet", 0.0)
        dur = length16 * self.beat / 4
        midi = m(midi) if isinstance(midi, str) else midi
        self.add(self.at(bar, step), inst(self.rng, dur, vel, hz(midi), **kw), pan_pos, gain, wet)

    def chord(self, inst, bar, step, length16, notes, vel=1.0, spread=0.5, **kw):
        for k, midi in enumerate(notes):
            p = spread * (2 * k / max(1, len(notes) - 1) - 1)
            self.note(inst, bar, step, length16, midi, vel, pan=p, **kw)

    def mix(self, room=0.4, wet_gain=0.5, glue=1.3):
        """Dry bus plus the reverb of the send bus, folded into one seamless loop."""
        rev = reverb(self.send, room=room, wet=1.0)
        full = self.dry.copy()
        k = min(len(full), len(rev))
        full[:k] += rev[:k] * wet_gain
        loop = wrap_tail(full, self.loop_n)
        loop = highpass(loop, 30)
        # Into the saturator at a known level, so `glue` means the same in every song.
        loop = loop / np.max(np.abs(loop))
        return drive(loop, glue)


def melody(song, inst, bar0, phrase, octave_shift=0, vel=0.9, **kw):
    """phrase: (bar offset, step, length in 16ths, note name)."""
    for db, step, length, name in phrase:
        song.note(inst, bar0 + db, step, length, m(name) + 12 * octave_shift, vel, **kw)


# --- "Potna Krewz Loop": the menu groove -------------------------------------------------

def menu_loop(rng):
    """A laid-back hip-hop groove in A minor, 96 BPM, 24 bars (one minute)."""
    s = Song(rng, bpm=96, bars=24, swing=0.18)
    prog = [("A2", ["A3", "C4", "E4", "G4"]), ("F2", ["F3", "A3", "C4", "E4"]),
            ("C3", ["G3", "C4", "E4", "B4"]), ("G2", ["G3", "B3", "D4", "A4"])]
    hook = [(0, 0, 3, "E5"), (0, 4, 2, "G5"), (0, 6, 4, "A5"), (0, 12, 2, "G5"), (0, 14, 2, "E5"),
            (1, 0, 6, "C5"), (1, 8, 2, "D5"), (1, 10, 2, "E5"), (1, 12, 4, "G5"),
            (2, 0, 3, "E5"), (2, 4, 2, "D5"), (2, 6, 4, "C5"), (2, 12, 4, "A4"),
            (3, 0, 6, "B4"), (3, 8, 2, "C5"), (3, 10, 2, "D5"), (3, 12, 4, "B4")]
    answer = [(0, 0, 2, "A5"), (0, 2, 2, "G5"), (0, 4, 4, "E5"), (0, 10, 2, "D5"), (0, 12, 4, "E5"),
              (1, 0, 4, "C5"), (1, 6, 2, "A4"), (1, 8, 8, "C5"),
              (2, 0, 2, "G5"), (2, 2, 2, "E5"), (2, 4, 4, "G5"), (2, 10, 2, "A5"), (2, 12, 4, "G5"),
              (3, 0, 8, "D5"), (3, 10, 2, "E5"), (3, 12, 4, "D5")]
    for bar in range(24):
        root, chord = prog[bar % 4]
        breakdown = 12 <= bar < 16
        # drums
        if not breakdown:
            for step, vel in [(0, 1.0), (7, 0.6), (10, 0.85)]:
                s.hit(kick, bar, step, vel, gain=0.9)
            if bar % 4 == 3:
                s.hit(kick, bar, 14, 0.55, gain=0.9)
        for step in (4, 12):
            s.hit(snare if not breakdown else clap, bar, step, 0.9, gain=0.55, wet=0.25)
        for step in range(0, 16, 2):
            s.hit(hat, bar, step, 0.8 if step % 4 == 0 else 0.55, pan=0.3, gain=0.95)
        if bar >= 16:
            for step in range(1, 16, 2):
                s.hit(shaker, bar, step, 0.5, pan=-0.4, gain=0.6)
        if bar % 8 == 7:
            s.hit(open_hat, bar, 14, 0.7, pan=0.3, gain=0.5)
        # bass follows the kick, with a pickup into the next bar
        if not breakdown:
            bass = [(0, 6, 0), (7, 3, 0), (10, 4, 0), (14, 2, 12 if bar % 2 else 7)]
            for step, length, interval in bass:
                s.note(sub_bass, bar, step, length, m(root) + interval, 0.9, gain=0.4)
        # keys: the chord on 1, pushed on the "and" of 2
        s.chord(epiano, bar, 0, 7, chord, 0.8, gain=0.55, wet=0.35)
        s.chord(epiano, bar, 7, 8, chord[1:], 0.55, gain=0.48, wet=0.35)
        if breakdown:
            s.chord(pad, bar, 0, 16, [m(c) for c in chord[:3]], 0.7, gain=0.8, wet=0.5)
    for bar0 in (4, 8):
        melody(s, lead, bar0, hook, gain=1.0, wet=0.3, pan=0.1)
    melody(s, pluck, 12, answer, gain=1.2, wet=0.45, pan=-0.2)
    for bar0 in (16, 20):
        melody(s, lead, bar0, hook if bar0 == 16 else answer, gain=1.0, wet=0.3, pan=0.1)
        melody(s, pluck, bar0, hook if bar0 == 16 else answer, octave_shift=-1, vel=0.5, gain=0.8, pan=-0.3)
    return s.mix(room=0.45, wet_gain=0.45, glue=1.2)


# --- "Slashin Krewz Loop": the run -------------------------------------------------------

def run_loop(rng):
    """Fast and hard in E minor, 140 BPM, 36 bars: driving bass, guitar stabs, a hook."""
    s = Song(rng, bpm=140, bars=36, swing=0.0)
    prog = [("E2", "E3"), ("C2", "C3"), ("G2", "G3"), ("D2", "D3")]
    arp_sets = [["E4", "G4", "B4", "E5"], ["C4", "E4", "G4", "C5"], ["D4", "G4", "B4", "D5"], ["D4", "F#4", "A4", "D5"]]
    hook = [(0, 0, 2, "E5"), (0, 2, 2, "E5"), (0, 4, 2, "G5"), (0, 6, 4, "B5"), (0, 10, 2, "A5"), (0, 12, 4, "G5"),
            (1, 0, 2, "E5"), (1, 2, 2, "G5"), (1, 4, 6, "C6"), (1, 12, 2, "B5"), (1, 14, 2, "G5"),
            (2, 0, 4, "B5"), (2, 4, 2, "A5"), (2, 6, 4, "G5"), (2, 10, 2, "F#5"), (2, 12, 4, "D5"),
            (3, 0, 6, "F#5"), (3, 6, 2, "G5"), (3, 8, 4, "A5"), (3, 12, 4, "F#5")]
    for bar in range(36):
        root, stab = prog[bar % 4]
        section = bar // 12  # 0: riff, 1: hook, 2: hook with everything
        fill = bar % 8 == 7
        for beat in range(4):
            s.hit(kick, bar, beat * 4, 1.0, hard=True, gain=0.6)
        if section >= 1:
            s.hit(kick, bar, 14, 0.6, hard=True, gain=0.5)
        for step in (4, 12):
            s.hit(snare, bar, step, 1.0, hard=True, gain=0.6, wet=0.2)
            s.hit(clap, bar, step, 0.7, gain=0.7, wet=0.2)
        if fill:
            for step in (9, 11, 13, 14, 15):
                s.hit(snare, bar, step, 0.45 + 0.1 * (step - 9) / 2, hard=True, gain=0.5)
        for step in range(16):
            s.hit(hat, bar, step, 0.75 if step % 2 == 0 else 0.45, pan=0.35, gain=0.7)
        if bar % 4 == 3:
            s.hit(open_hat, bar, 2, 0.7, pan=-0.3, gain=0.45)
        # bass: eighths with an octave jump on the off-beats
        for k in range(8):
            octave = 12 if k % 2 else 0
            s.note(drive_bass, bar, k * 2, 2, m(root) + octave, 0.95 if k % 2 == 0 else 0.75, gain=0.6)
        # guitar stabs on the "and" pattern
        for step, length in [(0, 3), (6, 2), (10, 3)]:
            s.note(power_chord, bar, step, length, m(stab), 0.9, pan=-0.45, gain=0.7)
            s.note(power_chord, bar, step, length, m(stab) - 12, 0.7, pan=0.45, gain=0.63)
        # arpeggio: 16ths through the chord
        arp = arp_sets[bar % 4]
        if section != 1 or bar % 2 == 0:
            for step in range(16):
                s.note(pluck, bar, step, 1, m(arp[(step * 3) % 4]), 0.6, pan=0.25, gain=0.8, wet=0.2)
    for bar0 in range(12, 36, 4):
        melody(s, lead, bar0, hook, hard=True, gain=0.9, wet=0.2)
        if bar0 >= 24:
            melody(s, lead, bar0, hook, octave_shift=-1, vel=0.6, hard=True, gain=0.6, pan=-0.2)
    return s.mix(room=0.3, wet_gain=0.35, glue=1.6)


# --- "hiddenTrack": the shop's secret groove ---------------------------------------------

def hidden_track(rng):
    """A loose funk jam in D dorian, 110 BPM, 28 bars: slap bass, clav, a flute line."""
    s = Song(rng, bpm=110, bars=28, swing=0.1)
    chords = {"Dm7": ["D4", "F4", "A4", "C5"], "G7": ["D4", "F4", "G4", "B4"]}
    flute_line = [(0, 0, 4, "A5"), (0, 6, 2, "C6"), (0, 8, 6, "D6"), (0, 14, 2, "C6"),
                  (1, 0, 3, "A5"), (1, 4, 2, "G5"), (1, 6, 2, "F5"), (1, 8, 8, "G5"),
                  (2, 0, 2, "F5"), (2, 2, 2, "G5"), (2, 4, 4, "A5"), (2, 10, 2, "B5"), (2, 12, 4, "A5"),
                  (3, 0, 10, "D5"), (3, 12, 2, "E5"), (3, 14, 2, "F5")]
    for bar in range(28):
        name = "Dm7" if (bar // 2) % 2 == 0 else "G7"
        root = "D2" if name == "Dm7" else "G2"
        for step, vel in [(0, 1.0), (3, 0.5), (8, 0.8), (11, 0.6)]:
            s.hit(kick, bar, step, vel, gain=0.85)
        for step in (4, 12):
            s.hit(snare, bar, step, 0.85, gain=0.7, wet=0.2)
        s.hit(snare, bar, 7, 0.25, gain=0.4)  # ghost note
        for step in range(16):
            s.hit(hat, bar, step, 0.6 if step % 2 == 0 else 0.35, pan=0.3, gain=0.8)
        for step, length, interval, vel in [(0, 2, 0, 1.0), (3, 1, 12, 0.7), (6, 2, 10, 0.8), (8, 2, 0, 0.9),
                                             (10, 1, 7, 0.7), (11, 1, 12, 0.8), (14, 2, 3, 0.75)]:
            s.note(slap_bass, bar, step, length, m(root) + interval, vel, gain=1.05)
        for step in (2, 6, 10, 13):
            s.chord(clav, bar, step, 1, chords[name], 0.8 if step != 13 else 0.6, spread=0.3, gain=0.56)
        s.chord(pad, bar, 0, 16, [m(n) - 12 for n in chords[name]], 0.5, gain=0.8, wet=0.4)
    for bar0 in (8, 12, 20, 24):
        melody(s, flute, bar0, flute_line, gain=0.6, wet=0.4, pan=-0.1)
    return s.mix(room=0.5, wet_gain=0.4, glue=1.2)


TRACKS = {
    "Potna Krewz Loop": menu_loop,
    "Slashin Krewz Loop": run_loop,
    "hiddenTrack": hidden_track,
}
