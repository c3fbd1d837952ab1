"""Skeleton writer: turns a rig (bones, slots, parts) and its animation tables into the skeleton
JSON, the line-format atlas and the SVG of each atlas page.

The files keep to the narrow profile our runtime reads, and are written so that no reading of a
loosely documented detail changes what is shown:
- every bone's setup pose has rotation 0 and scale 1, so rotate and scale keys mean the same
  whether a reader takes them as absolute or as relative to the setup pose; a bone that is
  translated by an animation gets a parent "<name>-at" that holds its setup offset and itself
  sits at 0,0, which makes translate keys unambiguous too;
- every field is written, every key has its time, every animation keys every bone and slot
  channel that any animation of the skeleton keys (from time 0 to its end), so switching
  animations never leaves a pose behind, whatever a reader does on a switch; overlays, played
  on a higher track over one of those, key only their own channels;
- regions are never rotated or trimmed (orig = size, offset 0,0), attachment names equal their
  region names, and an attachment's width and height are its region's size in pixels.
"""

import hashlib
import json
import math

FORMAT_VERSION = "3.8.99"   # the "spine" field: which generation of the format the file is
PAGE_MAX = 2048
PAD = 2  # transparent pixels between packed regions, so filtering never bleeds a neighbour in

# The one Bezier that the animation tables use for "ease": slow out of a key, slow into the next.
EASE = (0.25, 0.0, 0.75, 1.0)


class Part:
    """One picture cut from a character: an SVG fragment drawn in a box of w x h design units
    (y down, as SVG), rendered at `scale` pixels per unit."""

    def __init__(self, w, h, body):
        self.w, self.h, self.body = w, h, body


class Rig:
    """A skeleton in the making. Coordinates are y-up skeleton units; the origin is where the
    scene places the node (the puppy's feet)."""

    def __init__(self, name, scale=1.0):
        self.name = name
        self.scale = scale          # pixels (and skeleton units) per design unit of the parts
        self.bones = []             # (name, parent, x, y) in design units
        self.slots = []             # (name, bone, setup attachment or None, alpha)
        self.attachments = []       # (slot, attachment name, Part, x, y) centre in bone space
        self.animations = {}        # name -> Anim

    def bone(self, name, parent, x=0.0, y=0.0):
        self.bones.append((name, parent, x, y))

    def slot(self, name, bone, attachment=None, alpha=1.0):
        self.slots.append((name, bone, attachment, alpha))

    def attach(self, slot, name, part, x, y):
        self.attachments.append((slot, name, part, x, y))

    def animation(self, name, anim):
        self.animations[name] = anim


class Anim:
    """One animation: a duration in seconds and its channels.

    rotate(bone, [(t, degrees), ...]); translate / scale(bone, [(t, x, y), ...]) in design units
    for translate; attach(slot, [(t, name or None), ...]). `ease` is "ease", "linear" or
    "stepped" and applies to every segment of the channel.

    An overlay plays on a track above another animation: it keys only its own channels, so
    whatever the track below keys elsewhere goes on underneath. Its channels are still keyed
    (at rest) by every other animation, so nothing is left behind once it is taken off."""

    def __init__(self, duration, overlay=False):
        self.duration = duration
        self.overlay = overlay
        self.bones = {}   # (bone, kind) -> (keys, ease)
        self.slots = {}   # slot -> keys

    def rotate(self, bone, keys, ease="ease"):
        self.bones[(bone, "rotate")] = (list(keys), ease)
        return self

    def translate(self, bone, keys, ease="ease"):
        self.bones[(bone, "translate")] = (list(keys), ease)
        return self

    def scale(self, bone, keys, ease="ease"):
        self.bones[(bone, "scale")] = (list(keys), ease)
        return self

    def attach(self, slot, keys):
        self.slots[slot] = list(keys)
        return self


def wave(period, duration, low, high, start=0.0):
    """Keys for a to-and-fro between two values (each a number or a tuple) from `start` to
    `duration`, beginning and ending on `low` so that a looping animation has no seam. The period
    is stretched a little where needed to fit a whole number of swings."""
    span = duration - start
    swings = max(1, int(round(span / period)))
    half = span / (2 * swings)
    keys = [(round(start + i * half, 4),) + _tuple(low if i % 2 == 0 else high)
            for i in range(2 * swings + 1)]
    if start > 0:
        keys.insert(0, (0.0,) + _tuple(low))
    return keys


def _tuple(v):
    return tuple(v) if isinstance(v, (tuple, list)) else (v,)


def num(v):
    """A number as the JSON will hold it: whole numbers as integers, others to 4 decimals."""
    r = round(float(v), 4)
    if r == int(r):
        return int(r)
    return r


# ---------------------------------------------------------------------------------- packing

def pack(sizes, max_side=PAGE_MAX):
    """Packs (w, h) boxes, tallest first, with a bottom-left skyline onto the smallest
    power-of-two page that holds them all (wide pages first), else onto several pages of the
    largest size. Returns (pages [(w, h)], places [(page, x, y)] in input order)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    for width, height in ((256, 256), (512, 256), (512, 512), (1024, 512), (1024, 1024),
                          (2048, 1024), (2048, 2048)):
        if width > max_side or height > max_side:
            break
        fit = _skyline(sizes, order, width, height)
        if all(fit[i] is not None for i in order):
            return [(width, height)], [(0, fit[i][0], fit[i][1]) for i in range(len(sizes))]
    places = [None] * len(sizes)
    pages, remaining = [], list(order)
    while remaining:
        fit = _skyline(sizes, remaining, max_side, max_side)
        took = [i for i in remaining if fit[i] is not None]
        if not took:
            raise ValueError("a part is larger than an atlas page")
        for i in took:
            places[i] = (len(pages), fit[i][0], fit[i][1])
        remaining = [i for i in remaining if fit[i] is None]
        pages.append((max_side, max_side))
    return pages, places


def _skyline(sizes, order, width, height):
    """Places each box at the lowest, then leftmost, spot on the skyline; None where none fits."""
    sky = [(0, width, 0)]   # segments (x, w, y): the top of what is packed below x..x+w
    places = {}
    for i in order:
        w, h = sizes[i][0] + PAD, sizes[i][1] + PAD
        best = None
        for j in range(len(sky)):
            x = sky[j][0]
            if x + w > width - PAD:
                break
            top, covered, k = 0, 0, j
            while covered < w:
                top = max(top, sky[k][2])
                covered = sky[k][0] + sky[k][1] - x
                k += 1
            if top + h <= height - PAD and (best is None or (top, x) < (best[0], best[1])):
                best = (top, x)
        if best is None:
            places[i] = None
            continue
        top, x = best
        places[i] = (x + PAD, top + PAD)
        new = []
        for sx, sw, sy in sky:
            left, right = sx, sx + sw
            if right <= x or left >= x + w:
                new.append((sx, sw, sy))
                continue
            if left < x:
                new.append((left, x - left, sy))
            if right > x + w:
                new.append((x + w, right - (x + w), sy))
        new.append((x, w, top + h))
        new.sort()
        merged = []
        for seg in new:
            if merged and merged[-1][2] == seg[2] and merged[-1][0] + merged[-1][1] == seg[0]:
                merged[-1] = (merged[-1][0], merged[-1][1] + seg[1], seg[2])
            else:
                merged.append(seg)
        sky = merged
    return places


# ---------------------------------------------------------------------------------- writing

class Built:
    """The files of one skeleton: json text, atlas text, and [(page file, w, h, svg text)]."""

    def __init__(self, json_text, atlas_text, pages, regions, rig, world_bones):
        self.json_text, self.atlas_text, self.pages = json_text, atlas_text, pages
        self.regions = regions          # name -> (page index, x, y, w, h)
        self.rig = rig
        self.data = json.loads(json_text)


def build(rig):
    k = rig.scale
    translated = set()
    for anim in rig.animations.values():
        for (bone, kind) in anim.bones:
            if kind == "translate":
                translated.add(bone)
    names = [b[0] for b in rig.bones]
    for anim_name, anim in rig.animations.items():
        for (bone, kind) in anim.bones:
            if bone not in names:
                raise ValueError("%s/%s keys unknown bone %s" % (rig.name, anim_name, bone))
        for slot in anim.slots:
            if slot not in [s[0] for s in rig.slots]:
                raise ValueError("%s/%s keys unknown slot %s" % (rig.name, anim_name, slot))

    # Bones, with a holder bone for every translated bone that does not sit at its parent's origin.
    bones = []
    for name, parent, x, y in rig.bones:
        if name in translated and (x, y) != (0, 0):
            bones.append((name + "-at", parent, x, y))
            bones.append((name, name + "-at", 0.0, 0.0))
        else:
            bones.append((name, parent, x, y))
    bone_json = []
    for name, parent, x, y in bones:
        b = {"name": name}
        if parent is not None:
            b["parent"] = parent
        b.update({"length": 0, "x": num(x * k), "y": num(y * k), "rotation": 0, "scaleX": 1,
                  "scaleY": 1, "shearX": 0, "shearY": 0, "transform": "normal"})
        bone_json.append(b)

    # Regions: one per attachment, named after it, sized in whole pixels.
    atts = rig.attachments
    seen = set()
    for slot, name, part, x, y in atts:
        if name in seen:
            raise ValueError("%s: attachment name %s used twice" % (rig.name, name))
        if " " in name or ":" in name:
            raise ValueError("%s: region name %r would not survive the atlas" % (rig.name, name))
        seen.add(name)
    sizes = [(int(math.ceil(p.w * k)), int(math.ceil(p.h * k))) for _, _, p, _, _ in atts]
    pages, places = pack(sizes)
    regions = {}
    for (slot, name, part, x, y), (w, h), (page, px, py) in zip(atts, sizes, places):
        regions[name] = (page, px, py, w, h)

    slot_json = []
    for name, bone, att, alpha in rig.slots:
        s = {"name": name, "bone": bone, "color": "ffffff%02x" % int(round(alpha * 255))}
        if att is not None:
            s["attachment"] = att
        s["blend"] = "normal"
        slot_json.append(s)

    skin = {}
    slot_order = [s[0] for s in rig.slots]
    for slot in slot_order:
        entries = {}
        for s, name, part, x, y in atts:
            if s != slot:
                continue
            _, _, _, w, h = regions[name]
            entries[name] = {"type": "region", "path": name, "x": num(x * k), "y": num(y * k),
                             "rotation": 0, "scaleX": 1, "scaleY": 1, "width": w, "height": h,
                             "color": "ffffffff"}
        if entries:
            skin[slot] = entries
    for slot, att, alpha in [(s[0], s[2], s[3]) for s in rig.slots]:
        if att is not None and att not in skin.get(slot, {}):
            raise ValueError("%s: slot %s shows missing attachment %s" % (rig.name, slot, att))

    anim_json = _animations(rig, k)

    data = {"skeleton": {"hash": "", "spine": FORMAT_VERSION, "x": 0, "y": 0, "width": 0,
                         "height": 0, "fps": 30, "images": "./", "audio": ""},
            "bones": bone_json, "slots": slot_json,
            "skins": [{"name": "default", "attachments": skin}],
            "animations": anim_json}
    # The setup-pose box, from the visible attachments.
    pose = Pose(data)
    box = pose.bounds()
    meta = data["skeleton"]
    meta.update({"x": num(box[0]), "y": num(box[1]), "width": num(box[2] - box[0]),
                 "height": num(box[3] - box[1])})
    body = json.dumps(data, indent=1, ensure_ascii=True)
    meta["hash"] = hashlib.sha1(body.encode()).hexdigest()[:16]
    # Written compact: the same JSON without the indentation, a third of the bytes to ship and
    # to scan at load. The hash stays that of the indented text, so it names the same content.
    json_text = json.dumps(data, separators=(",", ":"), ensure_ascii=True) + "\n"

    page_files = [rig.name + (".png" if i == 0 else "%d.png" % (i + 1)) for i in range(len(pages))]
    lines = []
    for i, (pw, ph) in enumerate(pages):
        if i:
            lines.append("")
        lines += [page_files[i], "size: %d, %d" % (pw, ph), "format: RGBA8888",
                  "filter: Linear, Linear", "repeat: none"]
        for slot, name, part, x, y in atts:
            page, px, py, w, h = regions[name]
            if page != i:
                continue
            lines += [name, "  rotate: false", "  xy: %d, %d" % (px, py), "  size: %d, %d" % (w, h),
                      "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    atlas_text = "\n".join(lines) + "\n"

    page_svgs = []
    for i, (pw, ph) in enumerate(pages):
        body = []
        for slot, name, part, x, y in atts:
            page, px, py, w, h = regions[name]
            if page != i:
                continue
            body.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %s %s" '
                        'preserveAspectRatio="none" overflow="hidden">%s</svg>'
                        % (px, py, w, h, num(w / k), num(h / k), part.body))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
               '%s\n</svg>\n' % (pw, ph, pw, ph, "\n".join(body)))
        page_svgs.append((page_files[i], pw, ph, svg))
    return Built(json_text, atlas_text, page_svgs, regions, rig, bones)


def _curve(key, ease):
    if ease == "ease":
        key.update({"curve": num(EASE[0]), "c2": num(EASE[1]), "c3": num(EASE[2]), "c4": num(EASE[3])})
    elif ease == "stepped":
        key["curve"] = "stepped"


def _animations(rig, k):
    channels = set()
    slot_channels = set()
    for anim in rig.animations.values():
        channels.update(anim.bones.keys())
        slot_channels.update(anim.slots.keys())
    setup_att = {s[0]: s[2] for s in rig.slots}
    bone_order = [b[0] for b in rig.bones]
    kind_order = ["rotate", "translate", "scale"]
    neutral = {"rotate": (0.0,), "translate": (0.0, 0.0), "scale": (1.0, 1.0)}
    out = {}
    for name in sorted(rig.animations):
        anim = rig.animations[name]
        d = anim.duration
        bones = {}
        for bone in bone_order:
            for kind in kind_order:
                if (bone, kind) not in channels or (anim.overlay and (bone, kind) not in anim.bones):
                    continue
                keys, ease = anim.bones.get((bone, kind), ([(0.0,) + neutral[kind]], "linear"))
                keys = sorted(keys, key=lambda kv: kv[0])
                for kv in keys:
                    if kv[0] < -1e-9 or kv[0] > d + 1e-9:
                        raise ValueError("%s/%s: %s %s key at %s outside 0..%s"
                                         % (rig.name, name, bone, kind, kv[0], d))
                if keys[0][0] > 0:
                    keys.insert(0, (0.0,) + tuple(keys[0][1:]))
                if keys[-1][0] < d:
                    keys.append((d,) + tuple(keys[-1][1:]))
                js = []
                for i, kv in enumerate(keys):
                    key = {"time": num(kv[0])}
                    if kind == "rotate":
                        key["angle"] = num(kv[1])
                    elif kind == "translate":
                        key["x"], key["y"] = num(kv[1] * k), num(kv[2] * k)
                    else:
                        key["x"], key["y"] = num(kv[1]), num(kv[2])
                    if i < len(keys) - 1:
                        _curve(key, ease)
                    js.append(key)
                bones.setdefault(bone, {})[kind] = js
        slots = {}
        for slot in [s[0] for s in rig.slots]:
            if slot not in slot_channels or (anim.overlay and slot not in anim.slots):
                continue
            keys = sorted(anim.slots.get(slot, [(0.0, setup_att[slot])]), key=lambda kv: kv[0])
            if keys[0][0] > 0:
                keys.insert(0, (0.0, setup_att[slot]))
            if keys[-1][0] < d:
                keys.append((d, keys[-1][1]))
            slots[slot] = {"attachment": [{"time": num(t), "name": n} for t, n in keys]}
        a = {}
        if slots:
            a["slots"] = slots
        a["bones"] = bones
        out[name] = a
    return out


# ---------------------------------------------------------------------------------- posing

def bezier_y(cx1, cy1, cx2, cy2, x):
    """y on the normalised Bezier (0,0) (cx1,cy1) (cx2,cy2) (1,1) where its x equals `x`."""
    lo, hi = 0.0, 1.0
    for _ in range(40):
        s = (lo + hi) / 2
        bx = 3 * (1 - s) ** 2 * s * cx1 + 3 * (1 - s) * s * s * cx2 + s ** 3
        if bx < x:
            lo = s
        else:
            hi = s
    s = (lo + hi) / 2
    return 3 * (1 - s) ** 2 * s * cy1 + 3 * (1 - s) * s * s * cy2 + s ** 3


def sample(keys, t, fields):
    if t <= keys[0]["time"]:
        return [keys[0][f] for f in fields]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            span = b["time"] - a["time"]
            f = (t - a["time"]) / span if span > 0 else 0.0
            c = a.get("curve")
            if c == "stepped":
                f = 0.0
            elif c is not None:
                f = bezier_y(c, a["c2"], a["c3"], a["c4"], f)
            return [a[n] + (b[n] - a[n]) * f for n in fields]
    return [keys[-1][f] for f in fields]


class Pose:
    """Our own reading of the files, for previews and self-checks: world transforms of the bones
    and the visible quads of the slots, at the setup pose or at a time of an animation."""

    def __init__(self, data):
        self.data = data
        self.skin = data["skins"][0]["attachments"]

    def duration(self, anim):
        a = self.data["animations"][anim]
        times = [k["time"] for ch in a.get("bones", {}).values() for ks in ch.values() for k in ks]
        times += [k["time"] for ch in a.get("slots", {}).values() for ks in ch.values() for k in ks]
        return max(times) if times else 0.0

    def solve(self, anim=None, t=0.0):
        a = self.data["animations"][anim] if anim else {"bones": {}, "slots": {}}
        world = {}
        for b in self.data["bones"]:
            ch = a.get("bones", {}).get(b["name"], {})
            x, y, rot, sx, sy = b["x"], b["y"], b["rotation"], b["scaleX"], b["scaleY"]
            if "rotate" in ch:
                rot += sample(ch["rotate"], t, ["angle"])[0]
            if "translate" in ch:
                dx, dy = sample(ch["translate"], t, ["x", "y"])
                x, y = x + dx, y + dy
            if "scale" in ch:
                ex, ey = sample(ch["scale"], t, ["x", "y"])
                sx, sy = sx * ex, sy * ey
            r = math.radians(rot)
            local = (math.cos(r) * sx, -math.sin(r) * sy, math.sin(r) * sx, math.cos(r) * sy, x, y)
            if "parent" in b:
                world[b["name"]] = mul(world[b["parent"]], local)
            else:
                world[b["name"]] = local
        quads = []
        for s in self.data["slots"]:
            att = s.get("attachment")
            keys = a.get("slots", {}).get(s["name"], {}).get("attachment")
            if keys:
                cur = keys[0]["name"] if t >= keys[0]["time"] else att
                for key in keys:
                    if key["time"] <= t:
                        cur = key["name"]
                att = cur
            if att is None:
                continue
            alpha = int(s["color"][6:8], 16) / 255.0
            region = self.skin[s["name"]][att]
            quads.append((s["name"], att, world[s["bone"]], region, alpha))
        return world, quads

    def bounds(self, anim=None, t=0.0):
        _, quads = self.solve(anim, t)
        xs, ys = [], []
        for slot, att, m, r, alpha in quads:
            if alpha == 0:
                continue
            for cx, cy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                px = r["x"] + cx * r["width"] / 2.0
                py = r["y"] + cy * r["height"] / 2.0
                xs.append(m[0] * px + m[1] * py + m[4])
                ys.append(m[2] * px + m[3] * py + m[5])
        return (min(xs), min(ys), max(xs), max(ys))


def mul(p, c):
    a, b, cc, d, x, y = p
    a2, b2, c2, d2, x2, y2 = c
    return (a * a2 + b * c2, a * b2 + b * d2, cc * a2 + d * c2, cc * b2 + d * d2,
            a * x2 + b * y2 + x, cc * x2 + d * y2 + y)
