"""Signal helpers shared by the effect, voice and music generators.

Everything is float64 mono or (n, 2) stereo at RATE, in -1..1. Randomness always comes
from an explicit numpy Generator so every build gives the same bytes.
"""
import subprocess
import wave
import zlib
from pathlib import Path

import numpy as np
from scipy import signal

RATE = 44100


def rng_for(name):
    """A generator seeded from a sound's name: stable across runs and machines."""
    return np.random.default_rng(zlib.crc32(name.encode()))


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def seconds(n):
    return int(round(n * RATE))


# --- oscillators -------------------------------------------------------------------------

def phase_of(freq, n=None):
    """Phase (in cycles) of a frequency that may change every sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,) if n else np.shape(freq))
    return np.cumsum(f) / RATE


def sine(freq, n):
    return np.sin(2 * np.pi * phase_of(freq, n))


def saw(freq, n):
    p = phase_of(freq, n)
    return 2.0 * (p - np.floor(p + 0.5))


def square(freq, n, duty=0.5):
    p = phase_of(freq, n) % 1.0
    return np.where(p < duty, 1.0, -1.0)


def triangle(freq, n):
    p = phase_of(freq, n) % 1.0
    return 4.0 * np.abs(p - 0.5) - 1.0


def noise(rng, n):
    return rng.uniform(-1.0, 1.0, n)


# --- envelopes ---------------------------------------------------------------------------

def exp_decay(n, tau_s):
    return np.exp(-np.arange(n) / (tau_s * RATE))


def adsr(n, a=0.005, d=0.05, s=0.7, r=0.05):
    """Attack/decay/sustain over n samples, with the release inside the last r seconds."""
    env = np.full(n, s, dtype=float)
    na, nd, nr = seconds(a), seconds(d), seconds(r)
    na = min(na, n)
    env[:na] = np.linspace(0, 1, na, endpoint=False)
    nd = min(nd, max(0, n - na))
    env[na:na + nd] = np.linspace(1, s, nd, endpoint=False)
    nr = min(nr, n)
    if nr:
        env[n - nr:] *= np.linspace(1, 0, nr)
    return env


def fade(x, fade_in=0.0, fade_out=0.0):
    x = x.copy()
    ni, no = seconds(fade_in), seconds(fade_out)
    if ni:
        x[:ni] *= np.linspace(0, 1, ni)[:, None] if x.ndim == 2 else np.linspace(0, 1, ni)
    if no:
        x[-no:] *= np.linspace(1, 0, no)[:, None] if x.ndim == 2 else np.linspace(1, 0, no)
    return x


# --- filters -----------------------------------------------------------------------------

def _sos(kind, freq, order=2):
    nyq = RATE / 2
    if kind in ("bandpass", "bandstop"):
        wn = [max(10, freq[0]) / nyq, min(freq[1], nyq * 0.95) / nyq]
    else:
        wn = min(max(10, freq), nyq * 0.95) / nyq
    return signal.butter(order, wn, btype=kind, output="sos")


def lowpass(x, freq, order=2):
    return signal.sosfilt(_sos("lowpass", freq, order), x, axis=0)


def highpass(x, freq, order=2):
    return signal.sosfilt(_sos("highpass", freq, order), x, axis=0)


def bandpass(x, lo, hi, order=2):
    return signal.sosfilt(_sos("bandpass", (lo, hi), order), x, axis=0)


def swept_lowpass(x, freqs, block=256):
    """A lowpass whose cutoff follows `freqs` (one value per sample), block by block."""
    out = np.zeros_like(x)
    zi = None
    for start in range(0, len(x), block):
        f = float(np.mean(freqs[start:start + block]))
        b, a = signal.butter(2, min(max(f, 20.0), RATE * 0.45) / (RATE / 2), "lowpass")
        if zi is None:
            zi = np.zeros(max(len(a), len(b)) - 1)
        out[start:start + block], zi = signal.lfilter(b, a, x[start:start + block], zi=zi)
    return out


def resonator(x, freq, q=30.0):
    """A narrow band boost: metal and wood body tones."""
    b, a = signal.iirpeak(min(freq, RATE * 0.45), q, fs=RATE)
    return signal.lfilter(b, a, x)


# --- colour ------------------------------------------------------------------------------

def drive(x, amount):
    """Soft saturation that keeps the level about the same."""
    return np.tanh(x * amount) / np.tanh(amount)


def reverb(x, room=0.35, wet=0.2, seed=7):
    """A small stereo room from a decaying noise impulse (convolution)."""
    rng = np.random.default_rng(seed)
    n = seconds(0.25 + room * 1.5)
    decay = np.exp(-np.arange(n) / (room * 0.5 * RATE + 1))
    ir = np.stack([rng.standard_normal(n) * decay, rng.standard_normal(n) * decay], axis=1)
    ir[:seconds(0.01)] = 0
    ir /= np.sqrt(np.sum(ir ** 2, axis=0, keepdims=True))
    mono = x if x.ndim == 1 else x.mean(axis=1)
    tail = np.stack([signal.fftconvolve(mono, ir[:, c]) for c in range(2)], axis=1)
    dry = np.zeros_like(tail)
    dry[:len(x)] = x[:, None] if x.ndim == 1 else x
    return dry * (1 - wet) + tail * wet


def pan(x, p):
    """Mono to stereo, p in -1 (left) .. 1 (right), constant power."""
    angle = (p + 1) * np.pi / 4
    return np.stack([x * np.cos(angle), x * np.sin(angle)], axis=1)


# --- loudness ----------------------------------------------------------------------------

def _k_weight(x):
    """The loudness meter's K-weighting: a high shelf and a gentle high-pass."""
    g, q, fc = 3.99984385397, 0.7071752369554193, 1681.9744509555319
    a_ = 10 ** (g / 40)
    w0 = 2 * np.pi * fc / RATE
    alpha = np.sin(w0) / (2 * q)
    cw = np.cos(w0)
    b = [a_ * ((a_ + 1) + (a_ - 1) * cw + 2 * np.sqrt(a_) * alpha),
         -2 * a_ * ((a_ - 1) + (a_ + 1) * cw),
         a_ * ((a_ + 1) + (a_ - 1) * cw - 2 * np.sqrt(a_) * alpha)]
    a = [(a_ + 1) - (a_ - 1) * cw + 2 * np.sqrt(a_) * alpha,
         2 * ((a_ - 1) - (a_ + 1) * cw),
         (a_ + 1) - (a_ - 1) * cw - 2 * np.sqrt(a_) * alpha]
    y = signal.lfilter(b, a, x, axis=0)
    q, fc = 0.5003270373253953, 38.13547087613982
    w0 = 2 * np.pi * fc / RATE
    alpha = np.sin(w0) / (2 * q)
    cw = np.cos(w0)
    b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
    a = [1 + alpha, -2 * cw, 1 - alpha]
    return signal.lfilter(b, a, y, axis=0)


def loudness(x):
    """Integrated loudness in LUFS (gated, 400 ms blocks); short sounds count as one block."""
    y = _k_weight(x if x.ndim == 2 else x[:, None])
    power = np.sum(y ** 2, axis=1)  # channel sum, both weights 1
    block, hop = seconds(0.4), seconds(0.1)
    if len(power) <= block:
        blocks = np.array([power.mean()])
    else:
        starts = range(0, len(power) - block + 1, hop)
        blocks = np.array([power[s:s + block].mean() for s in starts])
    lufs = lambda p: -0.691 + 10 * np.log10(np.maximum(p, 1e-12))
    kept = blocks[lufs(blocks) > -70]
    if len(kept) == 0:
        return -70.0
    rel = lufs(kept.mean()) - 10
    kept = kept[lufs(kept) > rel]
    return float(lufs(kept.mean()))


def limit(x, ceiling_db=-2.0, knee=0.7):
    """Soft limiter: untouched below knee*ceiling, a tanh curve above."""
    c = 10 ** (ceiling_db / 20)
    k = knee * c
    a = np.abs(x)
    over = a > k
    y = x.copy()
    y[over] = np.sign(x[over]) * (k + (c - k) * np.tanh((a[over] - k) / (c - k)))
    return y


def match_loudness(x, target_lufs, ceiling_db=-2.0):
    """Gain to the target loudness, then a limiter so nothing clips; repeated twice because
    the limiter takes a little loudness back."""
    y = x
    for _ in range(3):
        y = y * 10 ** ((target_lufs - loudness(y)) / 20)
        y = limit(y, ceiling_db)
    return y


# --- loops -------------------------------------------------------------------------------

def wrap_tail(x, loop_len):
    """Folds everything past the loop length back onto its start, so the loop's end flows
    into its beginning the way it does when it repeats."""
    out = x[:loop_len].copy()
    rest = x[loop_len:]
    while len(rest):
        k = min(len(rest), loop_len)
        out[:k] += rest[:k]
        rest = rest[k:]
    return out


# --- files -------------------------------------------------------------------------------

def write_wav(path, x):
    x = np.clip(x, -1, 1)
    pcm = np.round(x * 32767).astype("<i2")
    channels = 1 if pcm.ndim == 1 else pcm.shape[1]
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        assert w.getsampwidth() == 2 and w.getframerate() == RATE, path
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768
        if w.getnchannels() == 2:
            data = data.reshape(-1, 2)
    return data


def decoded_peak_db(path):
    """Peak of the MP3 as a player decodes it (sharp transients overshoot in the encoder)."""
    stats = subprocess.run(["sox", str(path), "-n", "stats"], capture_output=True, text=True, check=True).stderr
    line = next(l for l in stats.splitlines() if l.startswith("Pk lev dB"))
    return float(line.split()[3])


def encode_mp3(x, out_path, kbps, tmp_dir, max_peak_db=-1.0):
    """16-bit WAV, then lame at a constant bit rate (mono files stay mono). When the decoded
    file would peak above max_peak_db, the level comes down by the excess and it is encoded
    again."""
    tmp = Path(tmp_dir) / (Path(out_path).stem + ".wav")
    mode = "m" if x.ndim == 1 else "j"
    for _ in range(4):
        write_wav(tmp, x)
        subprocess.run(["lame", "--silent", "--noreplaygain", "-q", "2", "--cbr", "-b", str(kbps), "-m", mode,
                        str(tmp), str(out_path)], check=True)
        over = decoded_peak_db(out_path) - max_peak_db
        if over <= 0:
            break
        x = x * 10 ** (-(over + 0.1) / 20)
    tmp.unlink()
    return x
