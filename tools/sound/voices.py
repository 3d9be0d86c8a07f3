"""The announcer's voice lines: spoken by espeak-ng, then shaped with sox (a brighter,
punchier, slightly roomy delivery) and read back for loudness matching.

Texts are spelled for the speech engine ("Crews" is how the crew's name is said)."""
import subprocess
from pathlib import Path

import numpy as np

from dsp import read_wav

VOICE = "en-us+m3"

# file name -> (text, pitch 0..99, words per minute)
LINES = {
    "welcome_128": ("Welcome to the Crews! Grab your board, hit the streets, and let's ride!", 58, 165),
    "01_lighter": ("Light it up!", 60, 170),
    "02_welcome": ("Welcome!", 62, 160),
    "03_krewzup": ("Crews up!", 64, 170),
    "04_krewzo": ("Crews-oh!", 64, 165),
    "05_letsrideout": ("Let's ride out!", 62, 175),
    "06_ostro": ("Ostro!", 60, 160),
    "07_pelko": ("Pelko!", 60, 160),
    "08_ilvo": ("Ilvo!", 60, 160),
    "09_dolmar": ("Dolmar!", 58, 160),
    "10_zk": ("Zee Kay!", 60, 165),
    "11_vuvo": ("Voovo!", 60, 160),
    "12_keepridin": ("Keep ridin'!", 62, 170),
    "13_gearup": ("Gear up!", 62, 170),
    "14_moneyup": ("Money up!", 62, 170),
    "15_freshzornwear": ("Fresh Zorn wear!", 60, 170),
    "16_cleanzornwear": ("Clean Zorn wear!", 60, 170),
    "17_cleangear": ("Clean gear!", 62, 170),
    "18_gearright": ("Get your gear right!", 60, 175),
    "19_thisismykrewzo": ("This is my Crews-oh!", 60, 170),
    "20_checkstash": ("Check the stash!", 60, 170),
    "21_NOwhatsup": ("New Orleans, what's up!", 60, 170),
    "22_LA": ("L. A.!", 62, 160),
    "23_miami": ("Miami!", 62, 160),
    "24_LAandMIA": ("L. A. and Miami!", 60, 165),
    "25_recruit": ("Recruit the Crews!", 60, 170),
    "26_comingsoon": ("Coming soon!", 60, 165),
    "27_highscores": ("High scores!", 62, 165),
}


def speak(name, tmp_dir):
    text, pitch, wpm = LINES[name]
    raw = Path(tmp_dir) / f"{name}_raw.wav"
    shaped = Path(tmp_dir) / f"{name}_voice.wav"
    subprocess.run(["espeak-ng", "-v", VOICE, "-p", str(pitch), "-s", str(wpm), "-a", "180", "-g", "2",
                    "-w", str(raw), text], check=True)
    # -R: repeatable (fixed seeds); -D: no dither, so the bytes never change between builds.
    subprocess.run(["sox", "-R", str(raw), "-r", "44100", "-b", "16", "-D", str(shaped), "gain", "-8",
                    "highpass", "110", "equalizer", "3000", "1.2q", "4", "bass", "+3", "120",
                    "compand", "0.005,0.12", "6:-50,-50,-30,-18,-10,-8,0,-4", "-3", "0", "0.03",
                    "reverb", "18", "40", "35", "100", "0", "0",
                    "silence", "1", "0.01", "-55d", "reverse", "silence", "1", "0.01", "-55d", "reverse",
                    "pad", "0.02", "0.08"], check=True)
    x = read_wav(shaped)
    raw.unlink()
    shaped.unlink()
    return np.asarray(x if x.ndim == 1 else x.mean(axis=1))
