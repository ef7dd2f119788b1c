#!/usr/bin/env python3
"""Synthesises the game's sounds and its looping music track into an assets folder.

Sounds/Clips/<Key>.wav are 16-bit, 22.05 kHz, mono WAV files made from sine, square and noise
voices with envelopes; Sounds/<Key>.json is each key's SoundFileObject, Sounds/Music/<Key>.json
each music track's SoundFileMusicObject, and Sounds/SoundLibrary.json maps every key to its asset,
so a designer swaps a file there without touching code. Standard library only, fixed seeds: the
same run always gives the same bytes."""
import argparse
import json
import math
import os
import struct
import sys

# Run from the source tree by the tests: leave no byte-code beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
RATE = 22050
FOLDER = "Sounds"
LIMIT = 2 * 1024 * 1024  # every file written, together


class Noise:
    """A small linear congruential source, so the noise is the same on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / float(1 << 23) - 1.0


def note(name):
    """Frequency of a note name such as "A4" or "C#5"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def envelope(i, n, attack, release):
    """A linear attack and an exponential-looking release over n samples."""
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = total - t
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r * r


def tone(out, start, seconds, freq, gain, shape="sine", attack=0.005, release=0.05, sweep=None, decay=None):
    """Adds one voice: a sine, a soft square or a triangle, optionally gliding to `sweep` Hz."""
    first = int(round(start * RATE))
    n = int(round(seconds * RATE))
    phase = 0.0
    for i in range(n):
        if first + i >= len(out):
            break
        f = freq if sweep is None else freq + (sweep - freq) * (i / n)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = math.tanh(4 * math.sin(phase)) * 0.8
        else:
            v = 2 / math.pi * math.asin(math.sin(phase))
        e = envelope(i, n, attack, release)
        if decay:
            e *= math.exp(-i / RATE / decay)
        out[first + i] += v * e * gain


def noise(out, start, seconds, gain, seed, smooth=0.0, attack=0.005, release=0.05, decay=None, wobble=None):
    """Adds noise, low-passed by `smooth` (0..1), with an optional amplitude wobble (Hz, depth)."""
    src = Noise(seed)
    first = int(round(start * RATE))
    n = int(round(seconds * RATE))
    low = 0.0
    for i in range(n):
        if first + i >= len(out):
            break
        low = low * smooth + src.next() * (1 - smooth)
        e = envelope(i, n, attack, release)
        if decay:
            e *= math.exp(-i / RATE / decay)
        if wobble:
            e *= 1 - wobble[1] * (0.5 + 0.5 * math.cos(2 * math.pi * wobble[0] * i / RATE))
        out[first + i] += low * e * gain


def highpass(samples, amount):
    """The difference of the signal and its smoothed self: hiss without rumble."""
    low, out = 0.0, []
    for v in samples:
        low = low * amount + v * (1 - amount)
        out.append(v - low)
    return out


def seamless(samples, seconds):
    """Blends the tail into the head so the clip loops without a click."""
    n = int(round(seconds * RATE))
    body = samples[:-n]
    for i in range(n):
        w = i / n
        body[i] = body[i] * w + samples[len(samples) - n + i] * (1 - w)
    return body


def wav(samples):
    """16-bit mono PCM at RATE; peaks are limited, not normalised, so levels stay as designed."""
    frames = bytearray()
    for v in samples:
        v = max(-1.0, min(1.0, v))
        frames += struct.pack("<h", int(round(v * 32767)))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    return bytes(header) + bytes(frames)


# The short sounds: key -> (synthesis, fields of its SoundFileObject). Variants of one key are
# clips <Key>_<n> played as a library.
def tap(v):
    out = buffer(0.06)
    tone(out, 0, 0.06, 1500 + 140 * v, 0.45, release=0.04, decay=0.015)
    noise(out, 0, 0.01, 0.25, 11 + v, release=0.008)
    return out


def pick_up():
    out = buffer(0.16)
    tone(out, 0, 0.16, 330, 0.5, shape="triangle", sweep=760, release=0.06)
    return out


def drop_accepted():
    out = buffer(0.42)
    tone(out, 0, 0.2, note("E5"), 0.42, release=0.12, decay=0.18)
    tone(out, 0.09, 0.33, note("B5"), 0.38, release=0.2, decay=0.22)
    return out


def drop_refused():
    out = buffer(0.3)
    tone(out, 0, 0.3, 230, 0.34, shape="square", sweep=140, release=0.08)
    return out


def cleaning_loop():
    out = buffer(2.1)
    noise(out, 0, 2.1, 0.5, 23, smooth=0.55, attack=0, release=0, wobble=(4.0, 0.7))
    tone(out, 0, 2.1, 95, 0.06, attack=0, release=0)
    return seamless(out, 0.1)


def spider_hiss():
    out = buffer(0.65)
    noise(out, 0, 0.65, 0.9, 31, attack=0.05, release=0.3)
    return highpass(out, 0.8)


def fight():
    out = buffer(0.35)
    tone(out, 0, 0.35, 110, 0.6, sweep=55, release=0.1, decay=0.09)
    noise(out, 0, 0.12, 0.4, 41, smooth=0.3, release=0.08, decay=0.04)
    return out


def coin(v):
    out = buffer(0.3)
    up = 2 ** (v / 12.0)
    tone(out, 0, 0.07, note("B5") * up, 0.3, shape="square", release=0.01)
    tone(out, 0.07, 0.23, note("E6") * up, 0.3, shape="square", release=0.16, decay=0.12)
    return out


def upgrade_bought():
    out = buffer(0.6)
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        tone(out, i * 0.09, 0.6 - i * 0.09, note(n), 0.26, shape="triangle", release=0.2, decay=0.25)
    return out


def building_reopened():
    out = buffer(1.0)
    for n in ("C5", "E5", "G5"):
        tone(out, 0, 0.3, note(n), 0.16, shape="triangle", release=0.08)
    for n in ("F5", "A5", "C6"):
        tone(out, 0.3, 0.7, note(n), 0.16, shape="triangle", release=0.4, decay=0.5)
    return out


def swoosh(up):
    out = buffer(0.16)
    noise(out, 0, 0.16, 0.22, 51 if up else 53, smooth=0.8, attack=0.03, release=0.08)
    tone(out, 0, 0.16, 500 if up else 900, 0.18, sweep=900 if up else 500, release=0.08)
    return out


SOUNDS = [
    ("Tap", [tap(0), tap(1)], {"NeverRepeat": True, "PitchShift": 0.04, "RelativeVolume": 0.7, "Priority": "Low"}),
    ("PickUp", [pick_up()], {"PitchShift": 0.03}),
    ("DropAccepted", [drop_accepted()], {"PitchShift": 0, "Priority": "High"}),
    ("DropRefused", [drop_refused()], {"PitchShift": 0, "LowPassFilter": {"Enabled": True, "CutoffFrequency": 2400,
                                                                          "LowpassResonanceQ": 1}}),
    ("CleaningLoop", [cleaning_loop()], {"PitchShift": 0, "RelativeVolume": 0.5, "FadeMode": "FadeInAndOut",
                                         "FadeInDuration": 0.3, "FadeOutDuration": 0.4, "Category": "Loops"}),
    ("SpiderHiss", [spider_hiss()], {"PitchShift": 0.08, "RelativeVolume": 0.6,
                                     "HighPassFilter": {"Enabled": True, "CutoffFrequency": 900,
                                                        "HighpassResonanceQ": 1}}),
    ("Fight", [fight()], {"PitchShift": 0.1, "DistortionFilter": {"Enabled": True, "DistortionLevel": 0.3}}),
    ("Coin", [coin(0), coin(2), coin(4)], {"NeverRepeat": True, "PitchShift": 0, "RelativeVolume": 0.6,
                                           "Priority": "Spam"}),
    ("UpgradeBought", [upgrade_bought()], {"PitchShift": 0, "Priority": "High",
                                           "EchoFilter": {"Enabled": True, "Delay": 120, "DecayRatio": 0.35,
                                                          "WetMix": 0.5, "DryMix": 1}}),
    ("BuildingReopened", [building_reopened()], {"PitchShift": 0, "Priority": "High", "IgnoreTimeScale": True}),
    ("PopupOpen", [swoosh(True)], {"PitchShift": 0, "IgnoreTimeScale": True}),
    ("PopupClose", [swoosh(False)], {"PitchShift": 0, "IgnoreTimeScale": True}),
]

BPM = 120
BEAT = 60.0 / BPM
INTRO_BARS, LOOP_BARS = 1, 4


def theme():
    """A bar of intro, then four bars (A minor, F, C, G) that loop: pads, a bass and an arpeggio."""
    bar = 4 * BEAT
    total = (INTRO_BARS + LOOP_BARS) * bar
    out = buffer(total)
    chords = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C3", "E3", "G3"), ("G3", "B3", "D4")]
    bass = ["A2", "F2", "C2", "G2"]
    # The intro holds the first chord quietly.
    for n in chords[0]:
        tone(out, 0, bar, note(n), 0.05, shape="triangle", attack=1.2, release=0.05)
    for i, chord in enumerate(chords):
        start = (INTRO_BARS + i) * bar
        for n in chord:
            tone(out, start, bar, note(n), 0.07, shape="triangle", attack=0.3, release=0.25)
        for beat in range(4):
            tone(out, start + beat * BEAT, BEAT * 0.9, note(bass[i]), 0.22, attack=0.01, release=0.2, decay=0.35)
        for step in range(8):
            n = chord[step % 3][:-1] + str(int(chord[step % 3][-1]) + 1)
            tone(out, start + step * BEAT / 2, BEAT / 2, note(n), 0.08, shape="square", release=0.1, decay=0.12)
        for beat in range(8):
            noise(out, start + beat * BEAT / 2, 0.04, 0.05 if beat % 2 else 0.08, 61 + i * 8 + beat, release=0.03)
    return out, INTRO_BARS * bar, total


MUSIC = [
    # The map's music loops after its intro.
    ("Theme", {"LoopMode": "LoopWithLoopPoints", "ClampToLoopPoints": False, "Bpm": BPM}),
    # The loading screen plays the same track muffled; the map cross-fades into it.
    ("ThemeLoading", {"LoopMode": "LoopWithLoopPoints", "ClampToLoopPoints": False, "Bpm": BPM,
                      "RelativeVolume": 0.8,
                      "LowPassFilter": {"Enabled": True, "CutoffFrequency": 700, "LowpassResonanceQ": 1}}),
]


def dumps(value):
    return json.dumps(value, indent=2, sort_keys=False) + "\n"


def generate():
    """Every file the generator writes: path in the assets folder -> bytes."""
    files = {}
    library = {"type": "SoundLibrary", "Sounds": [], "Music": []}
    for key, clips, fields in SOUNDS:
        names = [key] if len(clips) == 1 else [f"{key}_{i + 1}" for i in range(len(clips))]
        for name, samples in zip(names, clips):
            files[f"{FOLDER}/Clips/{name}.wav"] = wav(samples)
        asset = {"type": "SoundFileObject", "SafeName": key}
        if len(clips) == 1:
            asset["File"] = f"{FOLDER}/Clips/{key}.wav"
        else:
            asset["UseLibrary"] = True
            asset["Files"] = [f"{FOLDER}/Clips/{n}.wav" for n in names]
        asset.update(fields)
        files[f"{FOLDER}/{key}.json"] = dumps(asset).encode()
        library["Sounds"].append({"Key": key, "Sound": f"{FOLDER}/{key}"})
    samples, loop_start, loop_end = theme()
    files[f"{FOLDER}/Clips/Theme.wav"] = wav(samples)
    for key, fields in MUSIC:
        asset = {"type": "SoundFileMusicObject", "SafeName": key, "File": f"{FOLDER}/Clips/Theme.wav",
                 "PitchShift": 0, "Priority": "Music", "IgnoreTimeScale": True, "LoopStart": loop_start,
                 "LoopEnd": loop_end}
        asset.update(fields)
        files[f"{FOLDER}/Music/{key}.json"] = dumps(asset).encode()
        library["Music"].append({"Key": key, "Music": f"{FOLDER}/Music/{key}"})
    files[f"{FOLDER}/SoundLibrary.json"] = dumps(library).encode()
    size = sum(len(b) for b in files.values())
    if size >= LIMIT:
        raise ValueError(f"the sounds take {size} bytes, over the {LIMIT} byte budget")
    return files


def stale_files(assets, files):
    stale = []
    for dirpath, dirnames, names in os.walk(os.path.join(assets, FOLDER)):
        dirnames.sort()
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(dirpath, name), assets).replace(os.sep, "/")
            if rel not in files:
                stale.append(rel)
    return stale


def check(assets, files):
    return generated_files.check(assets, files, stale_files(assets, files))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("assets", nargs="?", default=ASSETS, help="the assets folder (default: the repository's assets/)")
    ap.add_argument("--check", action="store_true",
                    help="write nothing: regenerate into a temporary folder and exit 1, listing them, when files "
                         "differ, are missing or are stale")
    args = ap.parse_args(argv)
    try:
        files = generate()
    except ValueError as e:
        print(f"make_sounds: {e}", file=sys.stderr)
        return 2
    size = sum(len(b) for b in files.values())
    if args.check:
        problems = check(args.assets, files)
        for why, rel in problems:
            print(f"{why}: {rel}")
        if problems:
            print(f"{len(problems)} of the sound files are out of date; run {sys.argv[0]} to rewrite them",
                  file=sys.stderr)
            return 1
        print(f"{len(files)} sound files ({size} bytes) match {args.assets}")
        return 0
    for rel in stale_files(args.assets, files):
        os.remove(os.path.join(args.assets, rel))
        print("removed stale", rel)
    generated_files.write(args.assets, files)
    print(f"wrote {len(files)} files under {FOLDER}/ ({size} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
