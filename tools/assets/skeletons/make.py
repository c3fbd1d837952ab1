"""Writes every skeleton of the pack: NAME.json, NAME.atlas and the atlas page(s) NAME.png.

Usage: make.py OUTDIR [--preview DIR] [NAME...]
With --preview, also writes to DIR a contact sheet of each atlas page, a picture of each
skeleton's setup pose and a strip of frames of each animation, for a person to look at."""

import base64
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import front  # noqa: E402
import loading  # noqa: E402
import reactions  # noqa: E402
import side   # noqa: E402
from draw import reset_ids  # noqa: E402
from skel import Pose, build  # noqa: E402

SKELETONS = [  # (name, rig maker)
    ("Puppy", front.puppy),
    ("PuppyD", front.puppyd),
    ("Loading", loading.loading),
    ("Side_puppy_1", side.side_puppy_1),
    ("Side_puppy_2", side.side_puppy_2),
]

# What the game asks of each skeleton: slots it shows and hides by alpha, animations it plays.
WARDROBE_SLOTS = ["%s%d" % (f, n) for f in ("dress", "belt", "cap", "gogle", "ribbon", "shoes")
                  for n in range(1, 9)]
RUBBISH_SLOTS = (["dirt%d" % n for n in range(1, 6)]
                 + ["hair-ball", "hair-ball2", "hair-ball3", "hair-ball4", "dust", "leaf", "leaf2",
                    "leaf3", "teeth  dirt"])
RACE = ["Idle", "Run", "Jump2", "Boom"]
# Animations the scenes play once (or, for the loading bar, for exactly one loop); all others loop
# and must end where they begin.
ONCE = {"Food_Eating_Bone", "Food_Eating_Chicken", "Food_Eating_Meet", "Food_Eating_Milk",
        "Food_Eating_Food", "Yeah", "Tap", "Jump2", "Boom", "Loading"} | set(reactions.NAMES)
NEEDS = {
    "Puppy": (RUBBISH_SLOTS,
              ["Idle_EB", "Food_Hungry_EB", "Food_Think_EB", "Food_Happy_EB", "Food_Idle_Bone",
               "Food_Eating_Bone", "Food_Idle_Chicken", "Food_Eating_Chicken", "Food_Idle_Meet",
               "Food_Eating_Meet", "Food_Idle_milk", "Food_Eating_Milk", "Food_Idle_Food",
               "Food_Eating_Food", "Teeth_EB", "Cold"] + reactions.NAMES),
    "PuppyD": (WARDROBE_SLOTS, ["Idle_EB", "Happy_EB", "Left", "Right", "Yeah", "Think", "Tap"] + reactions.NAMES),
    "Loading": ([], ["Loading"] + reactions.NAMES),
    "Side_puppy_1": ([], RACE + reactions.NAMES),
    "Side_puppy_2": ([], RACE + reactions.NAMES),
}


# The bath scene's hit zones (layer space) over the puppy at (475, 200), scale 0.5: the rubbish
# drawn on the skeleton has to sit under them.
BATH_AT, BATH_SCALE = (475, 200), 0.5
BATH_TARGETS = [("hair-ball", (443, 600)), ("hair-ball2", (399, 477)), ("hair-ball3", (482, 387)),
                ("hair-ball4", (578, 351)), ("leaf", (537, 598)), ("leaf2", (381, 592)),
                ("leaf3", (534, 411)), ("teeth  dirt", (465, 450))]
# The teeth zone is 80 x 45 wide and the mouth stays in the middle of the face, 10 px right of it.
BATH_TOLERANCE = {"teeth  dirt": 24}


def bath_misses(built, tolerance=12):
    """Rubbish whose centre, in the bath pose, is more than `tolerance` skeleton units from its
    hit zone's centre."""
    _, quads = Pose(built.data).solve("Teeth_EB", 0.0)
    centres = {}
    for slot, att, m, r, alpha in quads:
        centres[slot] = (m[0] * r["x"] + m[1] * r["y"] + m[4], m[2] * r["x"] + m[3] * r["y"] + m[5])
    misses = []
    for slot, (tx, ty) in BATH_TARGETS:
        want = ((tx - BATH_AT[0]) / BATH_SCALE, (ty - BATH_AT[1]) / BATH_SCALE)
        got = centres[slot]
        tol = BATH_TOLERANCE.get(slot, tolerance)
        if abs(got[0] - want[0]) > tol or abs(got[1] - want[1]) > tol:
            misses.append("%s at (%d, %d), its hit zone at (%d, %d)" % (slot, got[0], got[1], want[0], want[1]))
    return misses


def read_atlas(text):
    """The atlas read back the plain way: a blank line ends a page, a line without a colon names
    a region, other lines are key: values of the current page or region."""
    pages, regions, page, region, expect_page = [], {}, None, None, True
    for raw in text.split("\n"):
        line = raw.strip()
        if not line:
            expect_page = True
            continue
        if expect_page:
            page = {"file": line}
            pages.append(page)
            region, expect_page = None, False
        elif ":" not in line:
            region = {"page": len(pages) - 1}
            regions[line] = region
        else:
            key, value = (p.strip() for p in line.split(":", 1))
            (region if region is not None else page)[key] = [v.strip() for v in value.split(",")]
    return pages, regions


def atlas_problems(built):
    pages, regions = read_atlas(built.atlas_text)
    problems = []
    if [p["file"] for p in pages] != [p[0] for p in built.pages]:
        problems.append("atlas pages %s differ from the pages written" % [p["file"] for p in pages])
    boxes = []
    for name, r in regions.items():
        pw, ph = (int(v) for v in pages[r["page"]]["size"])
        x, y = (int(v) for v in r["xy"])
        w, h = (int(v) for v in r["size"])
        if r["size"] != r["orig"] or r["offset"] != ["0", "0"] or r["rotate"] != ["false"]:
            problems.append("region %s is trimmed or rotated" % name)
        if x < 0 or y < 0 or x + w > pw or y + h > ph:
            problems.append("region %s leaves its page" % name)
        for other, (p2, x2, y2, w2, h2) in boxes:
            if p2 == r["page"] and x < x2 + w2 and x2 < x + w and y < y2 + h2 and y2 < y + h:
                problems.append("regions %s and %s overlap" % (name, other))
        boxes.append((name, (r["page"], x, y, w, h)))
    for slot, atts in built.data["skins"][0]["attachments"].items():
        for att, a in atts.items():
            r = regions.get(a["path"])
            if r is None:
                problems.append("attachment %s has no region" % att)
            elif [int(v) for v in r["size"]] != [a["width"], a["height"]]:
                problems.append("attachment %s is not its region's size" % att)
    return problems


def check(name, built):
    """The promises the scenes rely on; a broken one stops the build."""
    data = built.data
    slots = {s["name"]: s for s in data["slots"]}
    toggled, anims = NEEDS[name]
    problems = []
    for s in toggled:
        if s not in slots:
            problems.append("slot %r missing" % s)
        elif "attachment" not in slots[s]:
            problems.append("slot %r has no setup attachment, so alpha cannot show it" % s)
    for a in anims:
        if a not in data["animations"]:
            problems.append("animation %r missing" % a)
    for aname, a in data["animations"].items():
        for s, timelines in a.get("slots", {}).items():
            if s in toggled:
                problems.append("%s keys slot %r, which the game shows and hides" % (aname, s))
            if "color" in timelines:
                problems.append("%s keys the colour of %r" % (aname, s))
        for bone, timelines in a.get("bones", {}).items():
            keys = timelines.get("rotate", [])
            for k0, k1 in zip(keys, keys[1:]):
                if abs(k1["angle"] - k0["angle"]) >= 180:
                    problems.append("%s: %s turns 180 degrees or more between two keys" % (aname, bone))
            for kind, keys in timelines.items():
                times = [k["time"] for k in keys]
                if any(b <= a for a, b in zip(times, times[1:])):
                    problems.append("%s: %s %s key times do not increase" % (aname, bone, kind))
                ends = [{f: k[f] for f in ("angle", "x", "y") if f in k} for k in (keys[0], keys[-1])]
                if aname not in ONCE and ends[0] != ends[1]:
                    problems.append("%s loops but %s %s ends elsewhere than it starts" % (aname, bone, kind))
    for s in data["slots"]:
        if s.get("attachment") and s["attachment"] not in data["skins"][0]["attachments"][s["name"]]:
            problems.append("slot %r shows a missing attachment" % s["name"])
    for page, w, h, _ in built.pages:
        if w > 2048 or h > 2048:
            problems.append("page %s is %dx%d" % (page, w, h))
    problems += atlas_problems(built)
    if name == "Puppy":
        problems += bath_misses(built)
    if problems:
        raise SystemExit("%s: %s" % (name, "; ".join(problems)))


def render(svg_text, png_path, quantise=True):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "page.svg")
        raw = os.path.join(tmp, "page.png")
        with open(src, "w") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "--format=png", "--output=" + raw, src], check=True)
        quantised = quantise and subprocess.run(["pngquant", "--quality=70-95", "--speed=1", "--strip", "--force",
                                                 "--output", png_path, raw]).returncode == 0
        if not quantised:
            with open(raw, "rb") as f_in, open(png_path, "wb") as f_out:
                f_out.write(f_in.read())
    # Recompressed losslessly: the same pixels in fewer bytes, the same bytes every run.
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


# ------------------------------------------------------------------------------- previews

def pose_svg(data, page_uris, anim=None, t=0.0, frame=None, pad=20):
    """The skeleton posed at time t of `anim` (setup pose without one), drawn from its atlas
    pages the way a runtime would: each region quad placed by its bone's world transform."""
    atlas = data["_atlas"]
    pose = Pose(data)
    _, quads = pose.solve(anim, t)
    if frame is None:
        frame = pose.bounds(anim, t)
    x0, y0, x1, y1 = frame
    w, h = x1 - x0 + 2 * pad, y1 - y0 + 2 * pad
    out = []
    for slot, att, m, r, alpha in quads:
        page, rx, ry, rw, rh = atlas[att]
        # Region pixel (u, v), v down, to skeleton space, then to the picture (y down).
        lx, ly = r["x"] - rw / 2.0, r["y"] + rh / 2.0
        a, b, c, d, tx, ty = m
        # world = M * (lx + u, ly - v)
        wa, wb = a, -b
        wc, wd = c, -d
        we = a * lx + b * ly + tx
        wf = c * lx + d * ly + ty
        # picture = (world.x - x0 + pad, y1 + pad - world.y)
        pa, pb, pc, pd = wa, wb, -wc, -wd
        pe, pf = we - x0 + pad, y1 + pad - wf
        out.append('<g transform="matrix(%f %f %f %f %f %f)" opacity="%s"><svg width="%d" height="%d" '
                   'overflow="hidden"><image href="%s" x="%d" y="%d" width="%d" height="%d"/></svg></g>'
                   % (pa, pc, pb, pd, pe, pf, alpha if alpha > 0 else 0.0, rw, rh,
                      page_uris[page][0], -rx, -ry, page_uris[page][1], page_uris[page][2]))
    origin = ('<path d="M %f %f h 12 M %f %f v 12" stroke="#F00" stroke-width="2"/>'
              % (-x0 + pad - 6, y1 + pad, -x0 + pad, y1 + pad - 6))
    return w, h, "".join(out) + origin


def previews(name, built, outdir, preview_dir):
    os.makedirs(preview_dir, exist_ok=True)
    uris = []
    for page, pw, ph, _ in built.pages:
        with open(os.path.join(outdir, page), "rb") as f:
            uris.append(("data:image/png;base64," + base64.b64encode(f.read()).decode(), pw, ph))
    built.uris = uris
    data = built.data
    data["_atlas"] = built.regions
    # Contact sheet: the pages on a checker board.
    for i, (page, pw, ph, _) in enumerate(built.pages):
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
               '<defs><pattern id="k" width="32" height="32" patternUnits="userSpaceOnUse">'
               '<rect width="32" height="32" fill="#ddd"/><rect width="16" height="16" fill="#fff"/>'
               '<rect x="16" y="16" width="16" height="16" fill="#fff"/></pattern></defs>'
               '<rect width="100%%" height="100%%" fill="url(#k)"/><image href="%s" width="%d" height="%d"/>'
               '</svg>' % (pw, ph, uris[i][0], pw, ph))
        render(svg, os.path.join(preview_dir, "%s-page%d.png" % (name, i + 1)), quantise=False)
    w, h, body = pose_svg(data, uris)
    render('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="100%%" '
           'height="100%%" fill="#eef"/>%s</svg>' % (w, h, body),
           os.path.join(preview_dir, "%s-setup.png" % name), quantise=False)
    pose = Pose(data)
    for anim in sorted(data["animations"]):
        d = pose.duration(anim)
        frames = 8
        times = [d * i / frames for i in range(frames)]
        boxes = [pose.bounds(anim, t) for t in times] + [pose.bounds()]
        frame = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                 max(b[3] for b in boxes))
        parts, fw, fh = [], 0, 0
        for i, t in enumerate(times):
            fw, fh, body = pose_svg(data, uris, anim, t, frame)
            parts.append('<g transform="translate(%d 0)"><rect width="%d" height="%d" fill="%s"/>%s'
                         '<text x="6" y="18" font-size="16" font-family="sans-serif">%.2f s</text></g>'
                         % (i * fw, fw, fh, "#eef" if i % 2 == 0 else "#e4e4f4", body, t))
        scale = min(1.0, 2400.0 / (fw * frames))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><g transform="scale(%f)">'
               '%s</g></svg>' % (fw * frames * scale, fh * scale, scale, "".join(parts)))
        render(svg, os.path.join(preview_dir, "%s-anim-%s.png" % (name, anim.replace(" ", "_"))),
               quantise=False)


# The scenes' placements, to see each skeleton where the game puts it, with the scene's own
# targets marked: (picture, [(skeleton, animation, time, x, y, node scale, slots hidden)],
# [(x, y, w, h, label)] boxes in the scene's layer space).
HIDE_RUBBISH = set(RUBBISH_SLOTS)
HIDE_WARDROBE_2_8 = set(s for s in WARDROBE_SLOTS if not s.endswith("1"))
SCENES = [
    ("room", [("Puppy", "Idle_EB", 0, 365, 190, 0.25, HIDE_RUBBISH)], []),
    ("map", [("Puppy", "Idle_EB", 0, 465, 60, 0.1, HIDE_RUBBISH), ("Puppy", "Idle_EB", 1, 830, 155, 0.1, HIDE_RUBBISH)], []),
    ("feeding", [("Puppy", "Food_Hungry_EB", 0, 520, 110, 1.0, HIDE_RUBBISH)],
     [(490, 275, 144, 144, "mouth zone"), (495, 300, 8, 8, "food"), (499, 435, 8, 8, "kibble out"),
      (675, 570, 160, 120, "bubble")]),
    ("bath", [("Puppy", "Teeth_EB", 0, 475, 200, 0.5, set())],
     [(443, 600, 56, 56, "hb1"), (399, 477, 56, 56, "hb2"), (482, 387, 56, 56, "hb3"), (578, 351, 56, 56, "hb4"),
      (537, 598, 64, 52, "leaf1"), (381, 592, 64, 52, "leaf2"), (534, 411, 64, 52, "leaf3"),
      (465, 450, 80, 45, "teeth"), (512, 215, 680, 280, "tub front")]),
    ("towel", [("Puppy", "Cold", 0, 500, 20, 0.5, HIDE_RUBBISH)], []),
    ("title", [("PuppyD", "Happy_EB", 0, 505, 55, 1.0, HIDE_WARDROBE_2_8)], []),
    ("dressup", [("PuppyD", "Idle_EB", 0, 745, 90, 1.0, HIDE_WARDROBE_2_8)],
     [(750, 260, 10, 10, "dress"), (720, 295, 10, 10, "belt"), (720, 485, 10, 10, "cap"),
      (715, 400, 10, 10, "goggles"), (880, 185, 10, 10, "ribbon"), (745, 135, 10, 10, "shoes")]),
    ("race", [("Side_puppy_1", "Run", 0, -5, 135, 0.6, set()), ("Side_puppy_2", "Run", 0.2, 14, 345, 0.6, set())],
     [(90, 212, 48, 48, "player sensor"), (110, 411, 48, 48, "rival sensor"), (589, 163, 91, 84, "stone 1"),
      (763, 408, 98, 140, "stick 1")]),
    ("loading", [("Loading", "Loading", 2.1, 520, 170, 1.0, set())], []),
]


def wardrobe_preview(built, preview_dir):
    """The dressed puppy eight times, wearing item n of every category."""
    data = built.data
    saved = {s["name"]: s["color"] for s in data["slots"]}
    frame = Pose(data).bounds()
    parts, fw = [], 0
    for n in range(1, 9):
        for s in data["slots"]:
            if s["name"] in WARDROBE_SLOTS:
                s["color"] = "ffffff" + ("ff" if s["name"].endswith(str(n)) and s["name"][-2:-1].isalpha() else "00")
        fw, fh, body = pose_svg(data, built.uris, None, 0.0, frame)
        parts.append('<g transform="translate(%d 0)"><rect width="%d" height="%d" fill="%s"/>%s</g>'
                     % ((n - 1) * fw, fw, fh, "#eef" if n % 2 else "#e4e4f4", body))
    for s in data["slots"]:
        s["color"] = saved[s["name"]]
    render('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (fw * 8, fh, "".join(parts)),
           os.path.join(preview_dir, "PuppyD-wardrobe.png"), quantise=False)


def scene_previews(builts, preview_dir):
    for scene, nodes, marks in SCENES:
        body = ""
        for name, anim, t, x, y, scale, hidden in nodes:
            built = builts.get(name)
            if built is None:
                break
            data = built.data
            data["_atlas"] = built.regions
            uris = built.uris
            saved = {s["name"]: s["color"] for s in data["slots"]}
            for s in data["slots"]:
                if s["name"] in hidden:
                    s["color"] = s["color"][:6] + "00"
            frame = (-4000.0, -4000.0, 4000.0, 4000.0)
            _, _, nb = pose_svg(data, uris, anim, t, frame, pad=0)
            for s in data["slots"]:
                s["color"] = saved[s["name"]]
            # pose_svg draws skeleton (0, 0) at (4000, 4000) of its picture, y down.
            body += ('<g transform="translate(%f %f) scale(%f) translate(-4000 -4000)">%s</g>'
                     % (x, 768 - y, scale, nb))
        else:
            for x, y, w, h, label in marks:
                body += ('<rect x="%f" y="%f" width="%f" height="%f" fill="none" stroke="#E00" stroke-width="2"/>'
                         '<text x="%f" y="%f" font-size="12" font-family="sans-serif" fill="#E00">%s</text>'
                         % (x - w / 2, 768 - y - h / 2, w, h, x - w / 2, 768 - y - h / 2 - 3, label))
            render('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768"><rect width="1024" '
                   'height="768" fill="#dde"/>%s</svg>' % body,
                   os.path.join(preview_dir, "scene-%s.png" % scene), quantise=False)


SHEET_ROW_H = 200     # each animation's strip of eight frames is shown this tall


def animation_sheet(preview_dir, sheet_path):
    """One picture for review: every animation of every skeleton, a row each (its eight frames
    side by side, as in NAME-anim-ANIM.png), named on the left, in the order of SKELETONS."""
    import struct
    rows = []
    for name, _ in SKELETONS:
        prefix = name + "-anim-"
        for f in sorted(os.listdir(preview_dir)):
            if f.startswith(prefix) and f.endswith(".png"):
                with open(os.path.join(preview_dir, f), "rb") as fh:
                    w, h = struct.unpack(">II", fh.read(24)[16:24])
                rows.append(("%s  %s" % (name, f[len(prefix):-4]), f, w, h))
    if not rows:
        return
    label_w = 360
    width = label_w + max(int(w * SHEET_ROW_H / h) for _, _, w, h in rows)
    body = []
    for i, (label, f, w, h) in enumerate(rows):
        y = i * SHEET_ROW_H
        body.append('<rect y="%d" width="%d" height="%d" fill="%s"/>'
                    % (y, width, SHEET_ROW_H, "#FFFFFF" if i % 2 else "#F0F0F0"))
        body.append('<text x="10" y="%d" font-size="20" font-family="sans-serif">%s</text>'
                    % (y + SHEET_ROW_H // 2, label))
        # The strips are referenced beside the sheet's source, not embedded: embedded, every
        # animation of the pack makes a document over the SVG reader's size limit.
        body.append('<image x="%d" y="%d" width="%d" height="%d" href="%s"/>'
                    % (label_w, y, int(w * SHEET_ROW_H / h), SHEET_ROW_H, f))
    src = os.path.join(preview_dir, "animation-sheet.svg")
    with open(src, "w") as fh:
        fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n%s\n</svg>\n'
                 % (width, SHEET_ROW_H * len(rows), "\n".join(body)))
    subprocess.run(["rsvg-convert", "--format=png", "--output=" + sheet_path, src], check=True)
    print("animation sheet: %s (%d animations)" % (sheet_path, len(rows)))


def main(argv):
    outdir = argv[0]
    rest = argv[1:]
    preview_dir = None
    sheet = None
    if "--sheet" in rest:
        i = rest.index("--sheet")
        sheet = rest[i + 1]
        rest = rest[:i] + rest[i + 2:]
    if "--preview" in rest:
        i = rest.index("--preview")
        preview_dir = rest[i + 1]
        rest = rest[:i] + rest[i + 2:]
    wanted = rest or [n for n, _ in SKELETONS]
    os.makedirs(outdir, exist_ok=True)
    builts = {}
    for name, make in SKELETONS:
        if name not in wanted:
            continue
        reset_ids()
        built = build(make())
        check(name, built)
        with open(os.path.join(outdir, name + ".json"), "w") as f:
            f.write(built.json_text)
        with open(os.path.join(outdir, name + ".atlas"), "w") as f:
            f.write(built.atlas_text)
        for page, pw, ph, svg in built.pages:
            render(svg, os.path.join(outdir, page))
        lengths = ", ".join("%s %gs" % (a, Pose(built.data).duration(a))
                            for a in sorted(built.data["animations"]))
        print("skeleton %s: %d bones, %d slots, pages %s; %s" % (
            name, len(built.data["bones"]), len(built.data["slots"]),
            " ".join("%s %dx%d" % (p, w, h) for p, w, h, _ in built.pages), lengths))
        if preview_dir:
            previews(name, built, outdir, preview_dir)
            builts[name] = built
    if preview_dir:
        scene_previews(builts, preview_dir)
        if "PuppyD" in builts:
            wardrobe_preview(builts["PuppyD"], preview_dir)
        if sheet:
            animation_sheet(preview_dir, sheet)


if __name__ == "__main__":
    main(sys.argv[1:])
