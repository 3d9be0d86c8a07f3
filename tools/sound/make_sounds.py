"""Builds every sound file the game opens into resources/audio/ios (see ./build)."""
import argparse
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import numpy as np

import dsp
import effects
import music
import voices

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "audio" / "ios"

# Loudness targets (LUFS): effects and voices sit on top, the music under them.
FX_LUFS, VOICE_LUFS, MUSIC_LUFS = -16.0, -16.0, -20.0
FX_KBPS, MUSIC_KBPS = 96, 128


def jobs():
    for name in effects.EFFECTS:
        yield ("fx", name)
    for name in voices.LINES:
        yield ("voice", name)
    for name in music.TRACKS:
        yield ("music", name)


def render(job):
    kind, name = job
    with tempfile.TemporaryDirectory() as tmp:
        if kind == "fx":
            recipe, is_loop = effects.EFFECTS[name]
            x = recipe(name)
            if not is_loop:
                x = dsp.fade(x, 0.0, 0.01)
            x = dsp.match_loudness(x, FX_LUFS)
            kbps = FX_KBPS
        elif kind == "voice":
            x = dsp.match_loudness(voices.speak(name, tmp), VOICE_LUFS)
            kbps = FX_KBPS
        else:
            x = dsp.match_loudness(music.TRACKS[name](dsp.rng_for(name)), MUSIC_LUFS)
            kbps = MUSIC_KBPS
        out = OUT / f"{name}.mp3"
        x = dsp.encode_mp3(x, out, kbps, tmp)
    return kind, name, len(x) / dsp.RATE, dsp.loudness(x), 20 * np.log10(np.max(np.abs(x)) + 1e-12), out.stat().st_size


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("names", nargs="*", help="only these files (without .mp3)")
    args = ap.parse_args()
    todo = [j for j in jobs() if not args.names or j[1] in args.names]
    if not todo:
        sys.exit("nothing matches " + " ".join(args.names))
    OUT.mkdir(parents=True, exist_ok=True)
    total = 0
    with ProcessPoolExecutor() as pool:
        for kind, name, secs, lufs, peak, size in pool.map(render, todo):
            total += size
            print(f"{kind:6} {name + '.mp3':28} {secs:7.2f} s {lufs:7.1f} LUFS  peak {peak:5.1f} dB  {size // 1024:5d} KiB")
    print(f"{len(todo)} files, {total / 1024 / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
