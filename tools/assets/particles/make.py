"""Writes the particle definitions of the pack as XML property lists (NAME.plist) and the SVGs of
the small textures they name. Usage: make.py OUTDIR SVGDIR, or make.py --preview OUTDIR DIR
to draw three moments of each emitter (read back from OUTDIR) into DIR.

Only dict, key, string, real, integer, true, false and array elements are written: the engine's
reader accepts nothing else. Sizes and speeds are design units, times seconds, angles degrees
(0 = right, 90 = up), colours 0..1."""

import math
import os
import plistlib
import sys

from style import (RED, ORANGE, YELLOW, BLUE, PINK, SKY, WATER, WATER_LIGHT, WOOD,
                   OUTLINE, WHITE, shade, svg)

# (source, destination) GL blend factors: glowing, or plain (reads better on the light rooms).
ADD, BLEND = (770, 1), (770, 771)


def rgb(hex_colour, alpha=1.0):
    return tuple(int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5)) + (alpha,)


def burst(count, duration, life):
    """Keys for a burst of about `count` particles over `duration` seconds: emitters give out
    maxParticles / particleLifespan particles a second, so a short burst needs a high maximum."""
    return {"duration": duration, "particleLifespan": life,
            "maxParticles": int(math.ceil(count * life / duration))}


# Every key the emitter format has, with the value an emitter gets when its row does not say.
DEFAULTS = {
    "emitterType": 0, "duration": 0.3, "maxParticles": 60,
    "particleLifespan": 0.9, "particleLifespanVariance": 0.3,
    "angle": 90.0, "angleVariance": 180.0, "speed": 180.0, "speedVariance": 60.0,
    "gravityx": 0.0, "gravityy": -150.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "startParticleSize": 36.0, "startParticleSizeVariance": 12.0,
    "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
    "start": rgb(YELLOW), "startVariance": (0.0, 0.0, 0.0, 0.0),
    "finish": rgb(WHITE, 0.0), "finishVariance": (0.0, 0.0, 0.0, 0.0),
    "rotationStart": 0.0, "rotationStartVariance": 180.0,
    "rotationEnd": 180.0, "rotationEndVariance": 90.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 10.0, "sourcePositionVariancey": 10.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "blend": BLEND, "textureFileName": "star.png",
}

# The many-coloured bursts. An emitter varies each colour channel on its own, so a spread on
# all three gives browns and olives (dull on the tan floor). Red stays full and green and blue
# vary: every star is then a bright palette-warm colour between orange (F7A13A), yellow
# (FFD23F) and pink (FF7EB6), or lighter, and never dark.
WARM_MIX = {"start": (1.0, 0.72, 0.48, 1.0), "startVariance": (0.0, 0.24, 0.24, 0.0)}

EMITTERS = [  # (file, what it is, the keys that differ from DEFAULTS)
    ("SPar1", "small pink and gold star burst (ribbon chosen)",
     {**burst(45, 0.4, 0.9), "textureFileName": "star.png", "start": rgb(PINK), "finish": rgb(YELLOW, 0.0),
      "startVariance": (0.0, 0.08, 0.08, 0.0)}),
    ("SPar2", "big star burst at a picked activity",
     {**burst(70, 0.4, 0.9), "textureFileName": "star.png", "speed": 260.0, "speedVariance": 80.0,
      "startParticleSize": 44.0, "start": rgb(YELLOW), "finish": rgb(ORANGE, 0.0),
      "sourcePositionVariancex": 20.0, "sourcePositionVariancey": 20.0}),
    ("SPar3", "warm sparkles rising from the puppy's food",
     {**burst(40, 0.4, 0.9), "textureFileName": "spark.png", "blend": ADD, "angle": 90.0, "angleVariance": 60.0, "speed": 150.0,
      "gravityy": -60.0, "start": rgb(ORANGE), "finish": rgb(RED, 0.0),
      "startVariance": (0.1, 0.15, 0.1, 0.0), "sourcePositionVariancex": 40.0}),
    ("SPar5", "colourful sparkles (a task done)",
     {**burst(55, 0.4, 0.9), **WARM_MIX, "finish": rgb(YELLOW, 0.0), "sourcePositionVariancex": 30.0,
      "sourcePositionVariancey": 30.0}),
    ("SPar6", "a ring of blue and white stars spinning outwards (bath task, race won)",
     {**burst(50, 0.4, 1.1), "emitterType": 1, "textureFileName": "star.png",
      "particleLifespanVariance": 0.2,
      "maxRadius": 20.0, "maxRadiusVariance": 10.0, "minRadius": 220.0, "minRadiusVariance": 30.0,
      "rotatePerSecond": 120.0, "rotatePerSecondVariance": 30.0,
      "start": rgb(SKY), "startVariance": (0.1, 0.08, 0.0, 0.0), "finish": rgb(BLUE, 0.0)}),
    ("PSFullSPar", "stars and sparkles over the whole screen (an activity finished)",
     {**burst(200, 1.2, 1.6), "textureFileName": "star.png", "particleLifespanVariance": 0.5, "speed": 70.0, "speedVariance": 40.0,
      "gravityy": -50.0, "startParticleSize": 44.0, "startParticleSizeVariance": 16.0,
      **WARM_MIX, "finish": rgb(YELLOW, 0.0), "sourcePositionVariancex": 520.0,
      "sourcePositionVariancey": 390.0}),
    ("PSV2Par", "kibble pouring out of the food bag",
     # The bag's spout is about 150 units above the puppy's mouth: the kibble falls that far in
     # its half-second life and is gone into the mouth.
     {"textureFileName": "kibble.png", "blend": BLEND, "duration": 0.9, "maxParticles": 40,
      "particleLifespan": 0.5, "particleLifespanVariance": 0.05, "angle": 270.0, "angleVariance": 12.0,
      "speed": 120.0, "speedVariance": 30.0, "gravityy": -700.0,
      "startParticleSize": 22.0, "startParticleSizeVariance": 6.0, "finishParticleSize": 20.0,
      "start": rgb(WHITE), "finish": rgb(WHITE, 0.7), "rotationEnd": 360.0,
      "sourcePositionVariancex": 12.0, "sourcePositionVariancey": 4.0}),
    ("V3TapWatP", "water running from the tap",
     {"textureFileName": "drop.png", "blend": BLEND, "duration": -1.0, "maxParticles": 80,
      "particleLifespan": 0.55, "particleLifespanVariance": 0.1, "angle": 270.0, "angleVariance": 4.0,
      "speed": 200.0, "speedVariance": 30.0, "gravityy": -500.0,
      "startParticleSize": 22.0, "startParticleSizeVariance": 6.0, "finishParticleSize": 16.0,
      "start": rgb(WATER, 0.9), "startVariance": (0.05, 0.05, 0.05, 0.0), "finish": rgb(WATER_LIGHT, 0.6),
      "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
      "sourcePositionVariancex": 8.0, "sourcePositionVariancey": 0.0}),
    ("V3ShowerPar", "spray from the shower head",
     {"textureFileName": "drop.png", "blend": BLEND, "duration": -1.0, "maxParticles": 120,
      "particleLifespan": 0.6, "particleLifespanVariance": 0.15, "angle": 270.0, "angleVariance": 18.0,
      "speed": 300.0, "speedVariance": 60.0, "gravityy": -400.0,
      "startParticleSize": 18.0, "startParticleSizeVariance": 6.0, "finishParticleSize": 12.0,
      "start": rgb(WATER, 0.9), "finish": rgb(WATER_LIGHT, 0.4),
      "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
      "sourcePositionVariancex": 30.0, "sourcePositionVariancey": 0.0}),
    # Spread well past the brush head and tinted sky blue: white foam the size of the bristles
    # disappears under the brush, which is drawn above it, and against the light fur.
    ("brushTeethBubbles", "foam bubbles at the toothbrush",
     {"textureFileName": "bubble.png", "blend": BLEND, "duration": -1.0, "maxParticles": 60,
      "particleLifespan": 0.9, "particleLifespanVariance": 0.3, "speed": 70.0, "speedVariance": 30.0,
      "gravityy": 30.0, "startParticleSize": 28.0, "startParticleSizeVariance": 10.0,
      "finishParticleSize": 40.0, "finishParticleSizeVariance": 10.0,
      "start": rgb(SKY), "finish": rgb(WATER_LIGHT, 0.0),
      "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
      "sourcePositionVariancex": 45.0, "sourcePositionVariancey": 22.0}),
]

ENDLESS = {"V3TapWatP", "V3ShowerPar", "brushTeethBubbles"}

# The textures: small white (or, for the kibble, coloured) pictures that the emitters tint.
TEXTURES = {
    "spark.png": svg(64, 64, '<defs><radialGradient id="g"><stop offset="0" stop-color="#FFFFFF"/>'
                     '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
                     '<circle cx="32" cy="32" r="31" fill="url(#g)"/>'
                     '<circle cx="32" cy="32" r="9" fill="#FFFFFF"/>'),
    # The star has the pack's dark warm outline: the emitter's tint darkens it further and leaves
    # it dark, so a star reads on the lightest wall and the brightest sky as on the floor.
    "star.png": svg(64, 64, '<path d="M32 5 L40 23 L59 24 L45 37 L49 56 L32 46 L15 56 L19 37 L5 24 '
                    'L24 23 Z" fill="#FFFFFF" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
                    % OUTLINE),
    "drop.png": svg(32, 48, '<path d="M16 2 C 22 16 29 24 29 32 A 13 13 0 0 1 3 32 C 3 24 10 16 16 2 Z" '
                    'fill="#FFFFFF"/><ellipse cx="11" cy="33" rx="3" ry="5" fill="#FFFFFF" '
                    'opacity="0.6"/>'),
    "bubble.png": svg(64, 64, '<circle cx="32" cy="32" r="28" fill="#FFFFFF" fill-opacity="0.35" '
                      'stroke="#FFFFFF" stroke-width="4"/><ellipse cx="22" cy="21" rx="8" ry="5" '
                      'fill="#FFFFFF" transform="rotate(-35 22 21)"/>'),
    "kibble.png": svg(32, 32, '<path d="M16 4 C 25 4 29 10 28 17 C 27 25 21 29 15 28 C 8 27 3 22 4 15 '
                      'C 5 8 9 4 16 4 Z" fill="%s" stroke="%s" stroke-width="3"/>'
                      '<circle cx="12" cy="13" r="2.5" fill="%s"/><circle cx="19" cy="19" r="2" fill="%s"/>'
                      % (shade(WOOD, 0.75), OUTLINE, shade(WOOD, 0.55), shade(WOOD, 0.55))),
}


def fmt_real(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".") if "." in s else s
    return s if s not in ("-0", "") else "0"


INTEGER_KEYS = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"}


def plist(row):
    values = dict(DEFAULTS)
    values.update(row)
    flat = {}
    for key, v in values.items():
        if key in ("start", "finish", "startVariance", "finishVariance"):
            prefix = {"start": "startColor", "finish": "finishColor",
                      "startVariance": "startColorVariance", "finishVariance": "finishColorVariance"}[key]
            for channel, c in zip(("Red", "Green", "Blue", "Alpha"), v):
                flat[prefix + channel] = c
        elif key == "blend":
            flat["blendFuncSource"], flat["blendFuncDestination"] = v
        else:
            flat[key] = v
    # Readers differ on the name of the two acceleration variances; both names carry one value.
    flat["radialAccelerationVariance"] = flat["radialAccelVariance"]
    flat["tangentialAccelerationVariance"] = flat["tangentialAccelVariance"]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key in sorted(flat):
        v = flat[key]
        lines.append("\t<key>%s</key>" % key)
        if isinstance(v, str):
            lines.append("\t<string>%s</string>" % v)
        elif key in INTEGER_KEYS:
            lines.append("\t<integer>%d</integer>" % v)
        else:
            lines.append("\t<real>%s</real>" % fmt_real(v))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def simulate(d, t_end, seed=1):
    """Our own reading of an emitter, for previews: the particles alive at t_end, as
    (x, y, size, (r, g, b, a)) with y up around the emitter."""
    import random
    rnd = random.Random(seed)
    var = lambda base, spread: base + spread * (rnd.random() * 2 - 1)  # noqa: E731
    rate = d["maxParticles"] / d["particleLifespan"]
    duration = d["duration"] if d["duration"] >= 0 else t_end
    alive, dt, t, owed = [], 1 / 60.0, 0.0, 0.0
    while t < t_end:
        if t < duration:
            owed += rate * dt
            while owed >= 1 and len(alive) < d["maxParticles"]:
                owed -= 1
                a = math.radians(var(d["angle"], d["angleVariance"]))
                sp = var(d["speed"], d["speedVariance"])
                p = {"x": var(0, d["sourcePositionVariancex"]), "y": var(0, d["sourcePositionVariancey"]),
                     "vx": math.cos(a) * sp, "vy": math.sin(a) * sp, "age": 0.0,
                     "life": max(0.05, var(d["particleLifespan"], d["particleLifespanVariance"])),
                     "s0": var(d["startParticleSize"], d["startParticleSizeVariance"]),
                     "s1": var(d["finishParticleSize"], d["finishParticleSizeVariance"]),
                     "ang": a, "r0": var(d["maxRadius"], d["maxRadiusVariance"]),
                     "r1": var(d["minRadius"], d["minRadiusVariance"]),
                     "spin": math.radians(var(d["rotatePerSecond"], d["rotatePerSecondVariance"]))}
                c0 = [var(d["startColor" + c], d["startColorVariance" + c]) for c in ("Red", "Green", "Blue", "Alpha")]
                c1 = [var(d["finishColor" + c], d["finishColorVariance" + c]) for c in ("Red", "Green", "Blue", "Alpha")]
                p["c0"], p["c1"] = c0, c1
                alive.append(p)
        for p in alive:
            p["age"] += dt
            if d["emitterType"] == 1:
                f = p["age"] / p["life"]
                p["ang"] += p["spin"] * dt
                r = p["r0"] + (p["r1"] - p["r0"]) * f
                p["x"], p["y"] = math.cos(p["ang"]) * r, math.sin(p["ang"]) * r
            else:
                p["vx"] += d["gravityx"] * dt
                p["vy"] += d["gravityy"] * dt
                p["x"] += p["vx"] * dt
                p["y"] += p["vy"] * dt
        alive = [p for p in alive if p["age"] < p["life"]]
        t += dt
    out = []
    for p in alive:
        f = p["age"] / p["life"]
        colour = [max(0.0, min(1.0, a + (b - a) * f)) for a, b in zip(p["c0"], p["c1"])]
        out.append((p["x"], p["y"], max(1.0, p["s0"] + (p["s1"] - p["s0"]) * f), colour))
    return out


def preview(outdir, preview_dir):
    """One picture per emitter: three moments of it on a dark and a light ground."""
    import base64
    import subprocess
    os.makedirs(preview_dir, exist_ok=True)
    for name, _, _ in EMITTERS:
        with open(os.path.join(outdir, name + ".plist"), "rb") as f:
            d = plistlib.load(f)
        with open(os.path.join(outdir, d["textureFileName"]), "rb") as f:
            tex = "data:image/png;base64," + base64.b64encode(f.read()).decode()
        cells = []
        for i, t in enumerate((0.2, 0.5, 1.0)):
            cx, cy = 300 + 600 * i, 300
            cell = '<rect x="%d" y="0" width="600" height="600" fill="%s"/>' % (600 * i, "#2A3A4A" if i != 1 else "#CFE8F5")
            for j, (x, y, size, (r, g, b, a)) in enumerate(simulate(d, t)):
                fid = "f%d_%d" % (i, j)   # the texture tinted by the particle's colour
                cell += ('<filter id="%s"><feColorMatrix type="matrix" values="%f 0 0 0 0 0 %f 0 0 0 '
                         '0 0 %f 0 0 0 0 0 %f 0"/></filter><image href="%s" x="%f" y="%f" width="%f" '
                         'height="%f" filter="url(#%s)"/>'
                         % (fid, r, g, b, a, tex, cx + x - size / 2, cy - y - size / 2, size, size, fid))
            cells.append(cell + '<text x="%d" y="20" fill="#F00" font-size="16">%s %.1f s</text>' % (600 * i + 6, name, t))
        svg_path = os.path.join(preview_dir, name + ".svg")
        with open(svg_path, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="1800" height="600">%s</svg>' % "".join(cells))
        subprocess.run(["rsvg-convert", "-o", os.path.join(preview_dir, name + ".png"), svg_path], check=True)
        os.remove(svg_path)


def main(outdir, svgdir):
    os.makedirs(outdir, exist_ok=True)
    os.makedirs(svgdir, exist_ok=True)
    used = set()
    for name, _, row in EMITTERS:
        text = plist(row)
        back = plistlib.loads(text.encode())   # a second reader must see the same emitter
        if back["textureFileName"] != row.get("textureFileName", DEFAULTS["textureFileName"]):
            raise SystemExit("%s: the plist does not read back" % name)
        if (back["duration"] < 0) != (name in ENDLESS):
            raise SystemExit("%s: only the water and the foam run without end" % name)
        used.add(row.get("textureFileName", DEFAULTS["textureFileName"]))
        with open(os.path.join(outdir, name + ".plist"), "w") as f:
            f.write(text)
    for tex in sorted(used):
        with open(os.path.join(svgdir, tex[:-4] + ".svg"), "w") as f:
            f.write(TEXTURES[tex])
    print("particles: %d definitions, textures %s" % (len(EMITTERS), " ".join(sorted(used))))


if __name__ == "__main__":
    if sys.argv[1] == "--preview":
        preview(sys.argv[2], sys.argv[3])
    else:
        main(sys.argv[1], sys.argv[2])
