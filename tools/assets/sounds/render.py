#!/usr/bin/env python3
"""Renders the sounds described in recipes.py into MP3 files.

A sound is a list of layers laid on one timeline. Every layer is made by an external tool (sox
synthesises tones and noise and runs the filters, espeak-ng speaks), shaped here by an amplitude
envelope and added into the mix at its start times. The mix then goes once more through sox for
the sound's own effects (reverb, tone), is folded onto itself when the sound is a loop, scaled to
its peak level and encoded with lame.

Everything is deterministic: sox runs with its fixed random seed (-R) and without dither (-D),
the few jittered values in the recipes come from a seeded generator, and lame writes no dated
tags, so a second run gives the same bytes.

Usage: render.py OUTDIR [NAME...]   (default: every sound in recipes.SOUNDS)
       render.py --list              (the sounds as a Markdown table, for the README)
"""
import array
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

import recipes

SR = recipes.SR
SOX = ["sox", "-R", "-D", "-V2"]
HEADROOM = "gain -15"  # synth makes full-scale waves; filters that boost must not clip them


def run(cmd, data=None):
    done = subprocess.run(cmd, input=data, check=True, capture_output=True)
    if b"clipped" in done.stderr:
        raise RuntimeError("%s\n%s" % (" ".join(cmd), done.stderr.decode()))
    return done.stdout


def floats(raw):
    a = array.array("f")
    a.frombytes(raw)
    return a


def sox_synth(dur, synth, fx):
    """dur seconds of sox's synth effect, then fx, as mono floats at SR."""
    # Made at four times the rate and brought down at the end: sox's buzzy waves are not band
    # limited, and at the output rate their upper harmonics would fold back as a hiss.
    cmd = SOX + ["-r", str(4 * SR), "-c", "1", "-n", "-t", "f32", "-r", str(SR), "-",
                 "synth", "%.6f" % dur] + synth.split() + HEADROOM.split() + fx.split() + ["rate", "-v", str(SR)]
    out = floats(run(cmd))
    return out[:int(round(dur * SR))]


def sox_filter(samples, fx):
    if not fx.strip():
        return samples
    raw = run(SOX + ["-t", "f32", "-r", str(SR), "-c", "1", "-",
                     "-t", "f32", "-r", str(SR), "-c", "1", "-"] + fx.split(),
              samples.tobytes())
    return floats(raw)


def speak(text, voice, fx):
    """A spoken line, with the silence espeak-ng puts around it cut off."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "line.wav")
        run(["espeak-ng", "-v", voice["voice"], "-p", str(voice["pitch"]), "-s", str(voice["speed"]),
             "-a", str(voice.get("amplitude", 100)), "-w", path, text])
        trim = "silence 1 0.005 -45d reverse silence 1 0.005 -45d reverse"
        return floats(run(SOX + [path, "-t", "f32", "-r", str(SR), "-c", "1", "-"]
                          + trim.split() + fx.split()))


def envelope(kind, n, params):
    """Gain curve of n samples. perc: attack then exponential decay (struck and plucked things);
    hump: a smooth rise and fall, its top at `peak` (0..1) of the way (strokes, whooshes);
    flat: equal-power fade in and out (beds that a loop folds onto themselves)."""
    out = array.array("f", bytes(4 * n))
    if kind == "perc":
        attack, tau = params
        a = max(1, int(attack * SR))
        k = 1.0 / (tau * SR)
        # The last fifth (at least 4 ms) bends smoothly to zero, so a note cut short ends
        # without a click.
        end = min(n, max(int(0.004 * SR), n // 5))
        for i in range(n):
            g = i / a if i < a else math.exp(-(i - a) * k)
            if i >= n - end:
                g *= math.sin(0.5 * math.pi * (n - i) / end) ** 2
            out[i] = g
    elif kind == "hump":
        (peak,) = params
        top = max(1, int(peak * n))
        for i in range(n):
            x = i / top if i < top else (n - i) / max(1, n - top)
            out[i] = math.sin(0.5 * math.pi * x) ** 2
    elif kind == "flat":
        fin, fout = (max(1, int(p * SR)) for p in params)
        for i in range(n):
            g = 1.0
            if i < fin:
                g = math.sin(0.5 * math.pi * i / fin)
            if i >= n - fout:
                g = min(g, math.sin(0.5 * math.pi * (n - i) / fout))
            out[i] = g
    elif kind == "none":
        for i in range(n):
            out[i] = 1.0
    else:
        raise ValueError("unknown envelope " + kind)
    return out


class Renderer:
    def __init__(self):
        self.cache = {}

    def layer_events(self, layer):
        """(start sample, samples) for every event of a layer."""
        events = layer.get("events") or [(t, {}) for t in layer.get("at", [0.0])]
        gain = 10 ** (layer.get("gain", 0.0) / 20)
        if "voice" in layer:
            key = ("voice", layer["text"], repr(sorted(layer["voice"].items())), layer.get("fx", ""))
            if key not in self.cache:
                self.cache[key] = speak(layer["text"], layer["voice"], layer.get("fx", ""))
            sound = self.cache[key]
            for t, p in events:
                g = gain * 10 ** (p.get("gain", 0.0) / 20)
                yield int(round(t * SR)), array.array("f", (s * g for s in sound))
            return
        if layer.get("noise"):
            # One long run of noise cut into pieces, so that no two events sound exactly alike.
            dur = layer["dur"]
            total = dur * len(events) + 0.1
            key = ("noise", layer["synth"], layer.get("fx", ""), round(total * SR))
            if key not in self.cache:
                self.cache[key] = sox_synth(total, layer["synth"], layer.get("fx", ""))
            source = self.cache[key]
            for k, (t, p) in enumerate(events):
                d = p.get("dur", dur)
                n = int(d * SR)
                start = int(k * dur * SR)
                piece = source[start:start + n]
                yield int(round(t * SR)), self.shaped(piece, layer, p, gain)
            return
        for t, p in events:
            vals = dict(layer.get("params", {}))
            vals.update(p)
            d = vals.get("dur", layer["dur"])
            vals["dur"] = d
            synth = layer["synth"].format(**vals)
            fx = layer.get("fx", "").format(**vals)
            key = ("synth", synth, fx, round(d * SR))
            if key not in self.cache:
                self.cache[key] = sox_synth(d, synth, fx)
            yield int(round(t * SR)), self.shaped(self.cache[key], layer, vals, gain)

    @staticmethod
    def shaped(piece, layer, p, gain):
        env = p.get("env", layer.get("env", ("none",)))
        curve = envelope(env[0], len(piece), env[1:])
        g = gain * 10 ** (p.get("gain", 0.0) / 20)
        return array.array("f", (s * e * g for s, e in zip(piece, curve)))

    def render(self, recipe):
        placed = []
        for layer in recipe["layers"]:
            placed.extend(self.layer_events(layer))
        loop = recipe.get("loop")
        tail = recipe.get("tail", 0.0)
        length = max(start + len(s) for start, s in placed)
        if loop:
            length = max(length, int(round(loop * SR)))
        length += int(tail * SR)
        mix = array.array("f", bytes(4 * length))
        for start, s in placed:
            for i, v in enumerate(s):
                mix[start + i] += v
        loudest = max(abs(v) for v in mix)
        mix = sox_filter(array.array("f", (v * 0.25 / loudest for v in mix)), recipe.get("fx", ""))
        if loop:
            # Fold everything past the loop's end back onto its start: notes and reverb that ring
            # over the end carry on at the beginning, exactly as they would when the loop repeats,
            # and beds faded in and out over the same span cross-fade into themselves.
            n = int(round(loop * SR))
            folded = array.array("f", bytes(4 * n))
            for i, v in enumerate(mix):
                folded[i % n] += v
            mix = rotate(folded, recipe.get("rotate", "zero"))
        else:
            mix = trim_tail(mix)
        peak = max(abs(v) for v in mix)
        scale = 10 ** (recipe.get("peak", -1.0) / 20) / peak
        return array.array("f", (v * scale for v in mix))


def rotate(loop, how):
    """Turns a folded loop so that it starts on a rising zero crossing: a loop is seamless at
    every point, so any start is as good for looping, and this one also starts cleanly when the
    sound plays once. "zero" takes the first crossing (music keeps its downbeat); "quiet" takes the
    crossing in the quietest part of the loop."""
    n = len(loop)
    start = 0
    if how == "quiet":
        # The middle of the quietest 100 ms, looking all the way round the loop.
        win, hop = int(0.1 * SR), int(0.005 * SR)
        sums = [0.0]
        for v in loop + loop[:win]:
            sums.append(sums[-1] + v * v)
        energy = [sums[i + win] - sums[i] for i in range(0, n, hop)]
        start = energy.index(min(energy)) * hop + win // 2
    for k in range(n):
        i = (start + k) % n
        if abs(loop[i]) < 1e-6 and abs(loop[i - 1]) < 1e-6:  # silence: start right there
            start = i
            break
        if loop[i - 1] <= 0.0 < loop[i]:
            start = i if abs(loop[i]) < abs(loop[i - 1]) else i - 1
            break
    start %= n
    return loop[start:] + loop[:start]


def trim_tail(mix, floor_db=-60.0):
    """Cuts the inaudible end of a one-shot and fades the last 10 ms so it ends at zero."""
    peak = max(abs(v) for v in mix)
    floor = peak * 10 ** (floor_db / 20)
    end = len(mix)
    while end > 1 and abs(mix[end - 1]) < floor:
        end -= 1
    end = min(len(mix), end + int(0.01 * SR))
    mix = mix[:end]
    fade = min(end, int(0.01 * SR))
    for i in range(fade):
        mix[end - fade + i] *= (fade - i) / fade
    return mix


def write_mp3(samples, path, kbps):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "mix.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        # Constant bit rate, mono, no ReplayGain analysis, no ID3 tag. The LAME info frame stays:
        # it records the encoder delay and padding, which gapless decoders use to cut them off.
        run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(kbps), "-q", "2",
             "--noreplaygain", "--resample", str(SR // 1000), wav, path])


def sources(recipe):
    """What a recipe is made of, in a few words: each kind of source and how many times it sounds."""
    counts = {}
    for layer in recipe["layers"]:
        if "voice" in layer:
            kind = "espeak-ng"
        else:
            words = layer["synth"].split()
            kind = words[0] + (" sweep" if len(words) > 1 and "-" in words[1] else "")
            if layer.get("fx"):
                kind += " + " + layer["fx"].split()[0]
        counts[kind] = counts.get(kind, 0) + len(layer.get("events") or layer.get("at", [0]))
    text = ", ".join("%s ×%d" % kv for kv in counts.items())
    return text + ("; mix: " + recipe["fx"] if recipe.get("fx") else "")


def natural(name):
    return [int(p) if p.isdigit() else p.lower() for p in re.split(r"(\d+)", name)]


def table():
    print("| file | plays | what it is | made of (source × times heard) |")
    print("|---|---|---|---|")
    for name in sorted(recipes.SOUNDS, key=natural):
        recipe = recipes.SOUNDS[name]
        plays = "loop %g s" % recipe["loop"] if recipe.get("loop") else "once"
        print("| %s.mp3 | %s | %s | %s |" % (name, plays, recipe["about"], sources(recipe)))


def main():
    if sys.argv[1:] == ["--list"]:
        return table()
    out = sys.argv[1]
    names = sys.argv[2:] or sorted(recipes.SOUNDS)
    unknown = [n for n in names if n not in recipes.SOUNDS]
    if unknown:
        sys.exit("no recipe for %s (names are the files without .mp3)" % ", ".join(unknown))
    os.makedirs(out, exist_ok=True)
    renderer = Renderer()
    for name in names:
        recipe = recipes.SOUNDS[name]
        samples = renderer.render(recipe)
        write_mp3(samples, os.path.join(out, name + ".mp3"), recipes.KBPS)
        kind = "loop" if recipe.get("loop") else "once"
        print("%-18s %5.2f s  %s" % (name + ".mp3", len(samples) / SR, kind))


if __name__ == "__main__":
    main()
