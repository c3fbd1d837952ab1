"""The recipes of every sound in the game, as data for render.py.

SOUNDS maps a file name (without ".mp3") to a sound:
  layers  what is heard; each layer is one kind of sound source placed at one or more times
  loop    length in seconds when the sound is played looping; the render is folded to it
  tail    extra seconds rendered after the last event (room for reverb to ring out)
  fx      sox effects run on the whole mix (before folding)
  peak    peak level in dBFS after normalising
  about   what it is and where the game plays it (the list in the README is made from these)
  rotate  for a loop: where it starts ("zero": first rising zero crossing, "quiet": the quietest
          spot), see render.rotate

A layer is one of:
  synth   sox synth arguments after the length, e.g. "sine {f}/{f2}" ({name} filled from the
          event's values, "a-b" is an exponential sweep from a to b), with fx (sox effects), dur (seconds),
          env (envelope, see render.envelope), gain (dB) and events [(time, {values})] or at [times]
  noise   True on a synth layer of noise: every event takes a fresh stretch of the same noise
  voice   espeak-ng settings, with text: a spoken line

The helpers below only build such tables: notes and melodies become events of partials.
"""
import random

SR = 24000
KBPS = 64  # the lowest rate at 24 kHz whose frames hold the LAME info tag (gapless)

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(note):
    """"A4" -> 440.0; "F#5", "Bb3" as usual."""
    semis = NAMES[note[0]]
    rest = note[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) + 1) - 69) / 12)


def seq(text, beat, start=0.0):
    """Melody text "C5:1 E5:0.5 r:0.5 C5+E5+G5:2" (note or chord : beats) -> [(time, note)]."""
    t, out = start, []
    for item in text.split():
        if item == "|":
            continue
        notes, beats = item.split(":")
        if notes != "r":
            out.extend((t, n) for n in notes.split("+"))
        t += float(beats) * beat
    return out


# Instruments: partials (frequency ratio, gain dB, decay time constant s, waveform) struck together.
MARIMBA = [(1, 0, 0.30, "sine"), (4, -16, 0.05, "sine")]
BELL = [(1, 0, 0.45, "sine"), (2.76, -11, 0.18, "sine"), (5.40, -20, 0.07, "sine")]
KEYS = [(1, 0, 0.28, "sine"), (2, -11, 0.16, "sine"), (3, -21, 0.10, "triangle")]
BASS = [(1, 0, 0.40, "triangle"), (2, -12, 0.20, "sine")]


def play(instrument, notes, gain=0.0, ring=1.0, fx=""):
    """Layers striking `instrument` at each (time, note); each note dies away within `ring`
    seconds (partials that would ring longer are damped to fit)."""
    layers = []
    for ratio, pgain, tau, wave in instrument:
        tau = min(tau, ring / 6)
        events = [(t, {"f": round(hz(n) * ratio, 2)}) for t, n in notes if hz(n) * ratio < SR * 0.45]
        if events:
            layers.append({"synth": wave + " {f}", "fx": fx, "dur": round(tau * 6, 3),
                           "env": ("perc", 0.003, tau), "gain": gain + pgain, "events": events})
    return layers


def tone(f, f2=None, dur=0.1, wave="sine", env=("perc", 0.003, 0.03), gain=0.0, at=(0.0,), fx=""):
    """A single oscillator, optionally sweeping from f to f2, at the given times."""
    # "a-b" is sox's exponential sweep for every wave ("a/b" only works for sine).
    sweep = "%s %g" % (wave, f) if f2 is None else "%s %g-%g" % (wave, f, f2)
    return {"synth": sweep, "fx": fx, "dur": dur, "env": env, "gain": gain, "at": list(at)}


def noise(colour, fx, dur, env, gain=0.0, at=(0.0,), events=None):
    layer = {"synth": colour, "noise": True, "fx": fx, "dur": dur, "env": env, "gain": gain}
    if events is not None:
        layer["events"] = events
    else:
        layer["at"] = list(at)
    return layer


def scatter(seed, count, start, end, **ranges):
    """Deterministic jittered events: `count` times spread over [start, end), each with values
    drawn from the given (low, high) ranges."""
    rng = random.Random(seed)
    step = (end - start) / count
    out = []
    for i in range(count):
        t = start + (i + rng.random()) * step
        out.append((round(t, 4), {k: round(rng.uniform(lo, hi), 3) for k, (lo, hi) in ranges.items()}))
    return out


def chirps(seed, count, start, end, low, high, rise=1.6, dur=0.03, gain=-6.0):
    """Little rising sine blips: bubbles and drops."""
    events = [(t, {"f": v["f"], "f2": round(v["f"] * rise, 1), "gain": v["gain"]})
              for t, v in scatter(seed, count, start, end, f=(low, high), gain=(gain - 6, gain))]
    return {"synth": "sine {f}-{f2}", "dur": dur, "env": ("perc", 0.002, dur / 4), "events": events}


# ---------------------------------------------------------------------------------------------
# Voices

VOICE = {"voice": "en-us+f5", "pitch": 75, "speed": 125, "amplitude": 100}
# espeak-ng leaves a thin hiss around 7-8 kHz; a steep cut above 6.5 kHz keeps the "s" sounds
# and takes the edge off; a touch of low boost makes the small voice warmer, and a 10 ms fade
# softens the first sound, which espeak-ng starts at full strength.
VOICE_FX = "highpass 90 sinc -6500 bass +3 200 fade h 0.01 pad 0.02 0"


def say(text, at=0.0, gain=0.0, **voice):
    v = dict(VOICE)
    v.update(voice)
    return {"voice": v, "text": text, "fx": VOICE_FX, "gain": gain, "at": [at]}


PRAISE = ["Good job!", "Well done!", "Super!", "Great!", "Wow!", "Yay!", "You did it!", "Awesome!",
          "Good puppy!", "Nice!", "Hurray!", "Fantastic!", "Brilliant!", "Amazing!", "Woo-hoo!",
          "Yippee!"]
COUNT = ["One!", "Two!", "Three!", "Go!"]


# ---------------------------------------------------------------------------------------------
# A small dog's yip: a buzzy tone that jumps up and falls quickly, a breath of noise at its
# start, shaped by the resonances of a small open mouth (peaks near 1.4 and 3 kHz) that darken
# as it closes (near 0.9 and 2.2 kHz), with a little growl from a fast wobble in loudness.

MOUTH = "highpass 350 equalizer 1400 1.2q +9 equalizer 3000 2q +6 lowpass 4500"
CLOSING = "highpass 300 equalizer 900 1.2q +9 equalizer 2200 2q +5 lowpass 3500"
GROWL = "tremolo 150 35"


def yip(t, top=1050, low=560, dur=0.14, gain=0.0):
    fall = [(t + 0.02, {"f": top, "f2": low})]
    return [
        {"synth": "sawtooth {f}-{f2}", "fx": MOUTH, "dur": 0.025, "env": ("hump", 0.9),
         "gain": gain - 4, "events": [(t, {"f": round(low * 1.15), "f2": top})]},
        {"synth": "sawtooth {f}-{f2}", "fx": GROWL + " " + MOUTH, "dur": dur, "env": ("perc", 0.004, dur / 4),
         "gain": gain, "events": fall},
        {"synth": "sawtooth {f}-{f2}", "fx": GROWL + " " + CLOSING, "dur": dur, "env": ("hump", 0.55),
         "gain": gain - 5, "events": fall},
        noise("pinknoise", MOUTH, 0.08, ("perc", 0.003, 0.025), gain - 9, at=[t]),
    ]


# ---------------------------------------------------------------------------------------------
# Background music: 8 bars at 120 beats a minute in C major, 16 s. Keys on the off-beats, a
# plucked bass on the strong beats, a marimba tune and a soft shaker.

BEAT = 0.5
MELODY = (
    "C5:0.5 E5:0.5 G5:1 E5:0.5 G5:0.5 C6:1 | A5:1 G5:0.5 E5:0.5 C5:1 E5:1 | "
    "F5:0.5 A5:0.5 C6:1 A5:0.5 F5:0.5 A5:1 | G5:1.5 F5:0.5 E5:1 D5:1 | "
    "C5:0.5 E5:0.5 G5:1 E5:0.5 G5:0.5 C6:1 | C6:1 B5:0.5 A5:0.5 E5:1 A5:1 | "
    "F5:0.5 A5:0.5 C6:1 D5:0.5 F5:0.5 B5:1 | C6:1.5 G5:0.5 E5:1 r:1")
CHORDS = ["C4+E4+G4", "A3+C4+E4", "A3+C4+F4", "B3+D4+G4",
          "C4+E4+G4", "A3+C4+E4", "A3+C4+F4/B3+D4+G4", "C4+E4+G4"]
ROOTS = [("C3", "G2"), ("A2", "E3"), ("F2", "C3"), ("G2", "D3"),
         ("C3", "G2"), ("A2", "E3"), ("F2", "G2"), ("C3", "G2")]


def music():
    keys = ""
    for bar in CHORDS:
        first, _, second = bar.partition("/")
        second = second or first
        keys += "r:1 %s:1 r:1 %s:1 " % (first, second)
    bass = " ".join("%s:2 %s:2" % pair for pair in ROOTS)
    beats = 4 * len(CHORDS)
    return (play(MARIMBA, seq(MELODY, BEAT), gain=0, ring=1.4)
            + play(BELL, [(t, n[:-1] + str(int(n[-1]) + 1)) for t, n in seq(MELODY, BEAT)], gain=-18)
            + play(KEYS, seq(keys, BEAT), gain=-9, ring=0.8)
            + play(BASS, seq(bass, BEAT), gain=-2, ring=1.2, fx="lowpass 900")
            + [noise("whitenoise", "highpass 6000 lowpass 10000", 0.05, ("perc", 0.003, 0.015), -18,
                     at=[(i + 0.5) * BEAT for i in range(beats)])]
            + [tone(120, 50, 0.18, env=("perc", 0.002, 0.05), gain=-10,
                    at=[i * 2 * BEAT for i in range(beats // 2)])])


# ---------------------------------------------------------------------------------------------
# Loops of things being done. Each is a pattern of strokes or bites with period `loop`; the
# events near the end ring past it and the renderer folds them onto the start.

def strokes(period, count, colour, fxs, dur, peak, gains):
    """count strokes per loop, cycling through the filters and gains given (back and forth)."""
    layers = []
    for k, fx in enumerate(fxs):
        times = [i * period / count for i in range(count) if i % len(fxs) == k]
        events = [(t, {"gain": gains[(i + k) % len(gains)]}) for i, t in enumerate(times)]
        layers.append(noise(colour, fx, dur, ("hump", peak), events=events))
    return layers


def bed(colour, fx, loop, fade, gain=0.0):
    """A steady noise that cross-fades into itself when the loop is folded."""
    return noise(colour, fx, loop + fade, ("flat", fade, fade), gain)


def chews(loop, count):
    layers = []
    for i in range(count):
        t = i * loop / count
        layers.append(noise("brownnoise", "lowpass 500 highpass 60", 0.16, ("hump", 0.3), -12, at=[t]))
        crunch = scatter(100 + i, 9, t + 0.01, t + 0.14, gain=(-9, 0))
        layers.append(noise("whitenoise", "bandpass 2000 0.8q lowpass 5000", 0.02,
                            ("perc", 0.001, 0.005), 0, events=crunch))
    return layers


def laps(loop, count):
    events = [(round(i * loop / count, 4), {"f": 420 + 40 * (i % 3), "f2": 1100 + 60 * (i % 2)})
              for i in range(count)]
    return [
        {"synth": "sine {f}-{f2}", "dur": 0.05, "env": ("perc", 0.004, 0.014), "events": events},
        noise("pinknoise", "bandpass 1300 1.2q", 0.07, ("hump", 0.35), -8,
              at=[t + 0.01 for t, _ in events]),
    ]


# ---------------------------------------------------------------------------------------------

SOUNDS = {}

for i, line in enumerate(PRAISE, 1):
    SOUNDS["vac_snd_%d" % i] = {"about": 'praise, spoken: "%s"' % line, "layers": [say(line)]}
for i, word in enumerate(COUNT, 1):
    # Each count a little higher than the one before, so the voice climbs towards "Go!".
    SOUNDS["123S_%d" % i] = {"about": 'race countdown, spoken: "%s"' % word,
                             "layers": [say(word, pitch=67 + 3 * i)]}

SOUNDS.update({
    "TitleVac": {"about": 'the title, spoken: "Puppy Day!", over a soft rising chime',
                 "layers": [say("Puppy Day!", pitch=80, speed=115)]
                 + play(BELL, seq("C6:0.5 E6:0.5 G6:0.5 C7:1", 0.12, 0.05), gain=-16, ring=1.2)},

    "BGFSSound": {"about": "background music: 8 bars in C major, marimba tune with a bell an octave up, "
                           "off-beat keys, plucked bass, soft kick and shaker",
                  "layers": music(), "loop": 16.0, "tail": 2.0, "fx": "reverb 30 60 50",
                  "peak": -6.0, "rotate": "zero"},

    # Taps and clicks: short and round, each with its own colour so that a child learns them.
    "Click1": {"about": "pick-up and small taps: a quick rising bloop",
               "layers": [tone(620, 980, 0.07, env=("perc", 0.002, 0.02))]},
    "tapbutton": {"about": "home and more-games buttons: a soft wooden tok",
                  "layers": [tone(880, 700, 0.06, env=("perc", 0.001, 0.015)),
                             tone(1760, None, 0.04, wave="triangle", env=("perc", 0.001, 0.006), gain=-14)]},
    "button_tap": {"about": "the title's play button: a bloop and two bell notes",
                   "layers": [tone(420, 840, 0.09, env=("perc", 0.002, 0.03))]
                   + play(BELL, seq("G5:1 C6:1", 0.06, 0.05), gain=-6, ring=0.8), "tail": 0.1},
    "nextClick": {"about": "next, share and rematch buttons: two rising bell notes",
                  "layers": play(BELL, seq("A5:1 E6:1", 0.07), ring=0.6)},
    "click3": {"about": "a tweezed hair ball dropped on the plate: a tiny tick",
               "layers": [tone(2400, 1800, 0.03, env=("perc", 0.001, 0.007)),
                          tone(1200, None, 0.03, env=("perc", 0.001, 0.008), gain=-6)]},
    "hairclick": {"about": "a dress-up category button: a bubbly pop",
                  "layers": [tone(500, 1400, 0.09, env=("perc", 0.002, 0.035))]},
    "earringclick": {"about": "belt or ribbon put on: two high tinkling bells",
                     "layers": play(BELL, seq("C7:1 G7:1", 0.08), ring=0.9), "fx": "reverb 20", "tail": 0.2},
    "necklessparticle": {"about": "goggles put on: a quick shimmer up a pentatonic scale",
                         "layers": play(BELL, seq("C6:1 D6:1 E6:1 G6:1 A6:1 C7:1 D7:1 E7:1", 0.045), ring=1.0),
                         "fx": "reverb 40", "tail": 0.3},
    "selectlevel": {"about": "sparkle chime of every reward and level pick: a bell arpeggio with a glint",
                    "layers": play(BELL, seq("C6:1 E6:1 G6:1 C7:1", 0.07), ring=1.5)
                    + play(BELL, seq("E7:1 G7:1", 0.05, 0.33), gain=-8, ring=1.0), "fx": "reverb 40", "tail": 0.4},
    "12_popup_open": {"about": "the locked-item popup opens: a rising bloop and a bell",
                      "layers": [tone(300, 900, 0.12, env=("perc", 0.004, 0.04))]
                      + play(BELL, [(0.08, "C6")], gain=-6, ring=0.6)},
    "chat": {"about": "the video icon: two chatty blips",
             "layers": [tone(780, 880, 0.06, env=("perc", 0.003, 0.02), at=[0.0]),
                        tone(980, 1180, 0.07, env=("perc", 0.003, 0.025), at=[0.1])]},

    # Moves: whooshes and springs.
    "inout2": {"about": "things sliding or popping into view: a soft whoosh, low to high",
               "layers": [noise("pinknoise", "bandpass 600 1q", 0.45, ("hump", 0.45), 0),
                          noise("pinknoise", "bandpass 1400 1q", 0.40, ("hump", 0.5), -3, at=[0.05]),
                          noise("pinknoise", "bandpass 3000 1q", 0.32, ("hump", 0.55), -7, at=[0.12])]},
    "inout1": {"about": "the race puppy jumps: a springy boing upwards",
               "layers": [tone(260, 780, 0.24, wave="triangle", env=("perc", 0.005, 0.09),
                               fx="tremolo 28 50 lowpass 3000")]},
    "FallDown": {"about": "the race puppy trips: a wobbly falling whistle and a soft bump",
                 "layers": [tone(900, 260, 0.5, env=("hump", 0.15), gain=-4, fx="tremolo 9 30"),
                            tone(130, 50, 0.25, env=("perc", 0.002, 0.07), at=[0.48]),
                            noise("brownnoise", "lowpass 400", 0.2, ("perc", 0.003, 0.05), -6, at=[0.48])]},

    # The camera.
    "CameraSound": {"about": "taking the photo: a soft click-clack shutter",
                    "layers": [noise("whitenoise", "bandpass 3000 1q lowpass 6000", 0.03, ("perc", 0.001, 0.006), 0,
                                     at=[0.0, 0.09]),
                               tone(320, 160, 0.05, env=("perc", 0.001, 0.012), gain=-4, at=[0.0, 0.09])]},
    "closecamera": {"about": "closing the photo: a falling bloop with a breath of air",
                    "layers": [tone(900, 350, 0.16, env=("perc", 0.004, 0.05)),
                               noise("pinknoise", "bandpass 1500 1q", 0.2, ("hump", 0.3), -10)]},

    # Answers and results.
    "YeahYeah": {"about": "the right backdrop picked: a bright ta-da on marimba and bell",
                 "layers": play(MARIMBA, seq("G5:1 C6:1 E6+G6:3", 0.09), ring=0.8)
                 + play(BELL, [(0.18, "C7")], gain=-12, ring=1.0)},
    "NoNo": {"about": "a wrong backdrop picked: a gentle two-note uh-oh, falling",
             "layers": play(MARIMBA, seq("E5:1 C5:1", 0.2), ring=0.5)},
    "base_welldone": {"about": 'race won: a little fanfare, then "Well done!"',
                      "layers": play(MARIMBA, seq("C5:1 E5:1 G5:1 C6+E6+G6:2", 0.11), ring=1.0)
                      + play(BELL, seq("r:3 C7:1", 0.11), gain=-10, ring=1.2)
                      + [say("Well done!", at=0.75)], "fx": "reverb 20", "tail": 0.2},
    "gameover1": {"about": "race lost: a soft falling tune that ends on a warm chord, not a sad one",
                  "layers": play(MARIMBA, seq("G5:1 E5:1 D5:1 C5:2", 0.2), ring=1.0)
                  + play(KEYS, seq("r:3 C4+E4+G4:2", 0.2), gain=-6, ring=1.0), "fx": "reverb 20", "tail": 0.2},

    # The puppy.
    "DogBark_1": {"about": "the puppy: one yip", "layers": yip(0.0)},
    "DogBark_2": {"about": "the puppy: two yips, the second higher",
                  "layers": yip(0.0) + yip(0.2, top=1150, low=600)},
    "DogBark_3": {"about": "the puppy, delighted: three rising yips",
                  "layers": yip(0.0, top=980, low=520) + yip(0.18, top=1080) + yip(0.36, top=1200, low=640)},

    # The puppy answering a touch (one sound per reaction, each shorter than its animation:
    # giggle 0.8 s, bark 0.7 s, wiggle 0.9 s, lick 0.9 s, blink 0.6 s).
    "PuppyGiggle": {"about": "the puppy giggles when touched: four tiny high yips, hee-hee-hee",
                    "layers": [layer for i, t in enumerate((0.0, 0.12, 0.24, 0.36))
                               for layer in yip(t, top=1500 - 60 * i, low=1000 - 40 * i, dur=0.07, gain=-3)]},
    "PuppyBark": {"about": "the puppy barks when touched: one round, happy woof",
                  "layers": yip(0.0, top=820, low=430, dur=0.2)},
    "PuppyWiggle": {"about": "the puppy wags happily when touched: a rising whimper of joy and quick panting",
                    "layers": [tone(650, 1150, 0.3, wave="sawtooth", env=("hump", 0.5), gain=-8,
                                    fx=GROWL + " " + MOUTH)]
                    + [noise("pinknoise", "bandpass 1800 1.5q", 0.07, ("hump", 0.4), -6,
                             at=[0.38, 0.5, 0.62, 0.74])]},
    "PuppyLick": {"about": "the puppy licks when touched: three wet laps",
                  "layers": laps(0.66, 3)},
    "PuppyBlink": {"about": "the puppy blinks when touched: two soft bell twinkles",
                   "layers": play(BELL, seq("E7:1 B7:1", 0.12, 0.04), gain=-8, ring=0.4)},

    # Tools and food, played once.
    "Twizzer": {"about": "a claw clipped: a tiny snip",
                "layers": [noise("whitenoise", "bandpass 4000 1q lowpass 7000", 0.012, ("perc", 0.0005, 0.003), 0),
                           tone(1800, 1200, 0.03, env=("perc", 0.001, 0.006), gain=-6)]},
    "PowderSound": {"about": "dry food shaken from the bag into the bowl: a rattle of kibble",
                    "layers": [noise("pinknoise", "bandpass 2500 0.8q", 1.0, ("hump", 0.3), -24),
                               noise("whitenoise", "bandpass 1800 1.5q lowpass 5000", 0.015, ("perc", 0.001, 0.003), 0,
                                     events=scatter(7, 50, 0.02, 0.95, gain=(-12, 0)))]},

    # Loops, quieter than the rest.
    "EatSound": {"about": "crunchy chewing, six bites", "layers": chews(2.4, 6),
                 "loop": 2.4, "peak": -6.0, "rotate": "quiet"},
    "DrinkMilkS": {"about": "a puppy lapping milk, eight laps", "layers": laps(2.4, 8),
                   "loop": 2.4, "peak": -6.0, "rotate": "quiet"},
    # Also played once for the milk, whose pour lasts 1.5 s: so the loop is that long.
    "PourSound2": {"about": "pouring water or milk, a bubbling stream (looped for the bath tap, once for the milk)",
                   "layers": [bed("pinknoise", "bandpass 900 0.7q", 1.5, 0.4, -4),
                              chirps(11, 30, 0.0, 1.5, 350, 1100, dur=0.04)],
                   "loop": 1.5, "peak": -6.0, "rotate": "quiet"},
    "Shower": {"about": "the shower's spray with a few drops",
               "layers": [bed("pinknoise", "highpass 600 lowpass 4500", 3.0, 0.5, 0),
                          chirps(12, 40, 0.0, 3.0, 1800, 3800, rise=1.3, dur=0.02, gain=-10)],
               "loop": 3.0, "peak": -6.0, "rotate": "quiet"},
    "spa_soap": {"about": "soaping the puppy, squishy strokes and popping bubbles",
                 "layers": strokes(2.0, 4, "pinknoise", ["bandpass 900 0.8q", "bandpass 1300 0.8q"], 0.55, 0.45, [0, -2])
                 + [chirps(13, 30, 0.0, 2.0, 1400, 3200, rise=1.4, dur=0.018, gain=-8)],
                 "loop": 2.0, "peak": -6.0, "rotate": "quiet"},
    "mopsound": {"about": "mopping the floor, wet swishes back and forth",
                 "layers": strokes(2.4, 4, "pinknoise", ["bandpass 700 0.9q", "bandpass 1000 0.9q"], 0.58, 0.4, [0, -1])
                 + [noise("brownnoise", "lowpass 450", 0.2, ("hump", 0.4), -6, at=[0.0, 0.6, 1.2, 1.8])],
                 "loop": 2.4, "peak": -6.0, "rotate": "quiet"},
    "brushteeth": {"about": "brushing teeth, quick bristly strokes",
                   "layers": strokes(1.6, 8, "whitenoise", ["highpass 2500 lowpass 6500", "highpass 2000 lowpass 5500"],
                                     0.18, 0.5, [0, -2, -1]),
                   "loop": 1.6, "peak": -6.0, "rotate": "quiet"},
    "towel_rub": {"about": "rubbing the puppy dry, soft towel strokes",
                  "layers": strokes(2.0, 8, "pinknoise", ["bandpass 1200 0.8q", "bandpass 1700 0.8q"], 0.24, 0.5, [0, -2])
                  + [bed("brownnoise", "lowpass 900", 2.0, 0.4, -14)],
                  "loop": 2.0, "peak": -6.0, "rotate": "quiet"},
})
