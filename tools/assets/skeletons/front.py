"""The puppy seen from the front: its parts, its rig and its animations, shared by the skeletons
"Puppy" (the care scenes), "PuppyD" (dress-up, with the wardrobe) and "Loading".

All coordinates are design units of the frame in draw.py (y up, origin between the feet); the
puppy is 446 units tall at scale 1, its head (198..446) 56 % of that."""

from style import (FUR_LIGHT, FUR_SHADE, EAR, SPOT, NOSE, EYE_WHITE, IRIS, HIGHLIGHT, TONGUE,
                   CHEEK, DIRT, DIRT_SPOT, GRASS, TREE, WOOD, FLOOR, RED, WHITE,
                   OUTLINE, OUTLINE_SMALL, OUTLINE_TINY, shade)
from draw import (cut, blob, ellipse, ellipse_d, line, curve, path, shaded, smooth, uid, P)
from skel import Rig, Anim, wave
import reactions
from wardrobe import CATEGORIES
from front_wardrobe import ITEMS, WARDROBE_PARTS


BELLY = shade(FUR_LIGHT, 1.45)
MOUTH_IN = shade(TONGUE, 0.45)


def mirror(points):
    return [(-x, y) for x, y in points]


# ------------------------------------------------------------------------- the puppy's parts

BODY = [(0, 216), (58, 206), (92, 162), (102, 100), (88, 40), (48, 12), (0, 6), (-48, 12),
        (-88, 40), (-102, 100), (-92, 162), (-58, 206)]
HEAD = [(0, 446), (80, 437), (130, 402), (146, 332), (134, 262), (96, 218), (42, 200), (0, 197),
        (-42, 200), (-96, 218), (-134, 262), (-146, 332), (-130, 402), (-80, 437)]
SPOT_SHAPE = [(-104, 352), (-92, 384), (-58, 394), (-24, 380), (-14, 346), (-26, 322), (-58, 318),
              (-92, 326)]
EAR_L = [(-92, 414), (-124, 422), (-154, 398), (-172, 338), (-168, 278), (-150, 236), (-126, 228),
         (-110, 252), (-104, 302), (-98, 360), (-86, 402)]
LEG_FL = [(-60, 112), (-62, 60), (-66, 22), (-57, 5), (-38, 1), (-19, 5), (-10, 22), (-14, 60),
          (-16, 112)]
HAUNCH_L = [(-58, 94), (-100, 98), (-124, 66), (-128, 28), (-112, 8), (-80, 4), (-56, 12), (-48, 46)]
TAIL = [(70, 100), (82, 86), (114, 110), (142, 136), (148, 156), (132, 162), (104, 142), (76, 116)]
EYE = {"l": (-52, 305), "r": (52, 305)}


def part_body():
    d = smooth(BODY)
    inner = (ellipse(62, 70, 70, 120, FUR_SHADE, None)
             + ellipse(0, 84, 52, 62, BELLY, None))
    return cut(-106, 2, 106, 220, shaded(d, FUR_LIGHT, inner), margin=4)


def part_head():
    d = smooth(HEAD)
    inner = (ellipse(40, 222, 150, 58, FUR_SHADE, None)
             + path(smooth(SPOT_SHAPE), SPOT, None)
             + ellipse(0, 254, 62, 42, BELLY, None)
             + ellipse(-98, 262, 21, 13, CHEEK, None) + ellipse(98, 262, 21, 13, CHEEK, None))
    nose = (blob([(-19, 281), (0, 287), (19, 281), (9, 266), (0, 262), (-9, 266)], NOSE,
                 OUTLINE, OUTLINE_TINY)
            + ellipse(-6, 280, 6, 3, HIGHLIGHT, None))
    return cut(-150, 193, 150, 450, shaded(d, FUR_LIGHT, inner) + nose, margin=4)


def part_ear(side):
    pts = EAR_L if side == "l" else mirror(EAR_L)
    sx = -1 if side == "l" else 1
    d = smooth(pts)
    inner = ellipse(sx * 140, 300, 20, 62, SPOT, None, rot=-sx * 8)
    x0, x1 = (-178, -80) if side == "l" else (80, 178)
    return cut(x0, 222, x1, 428, shaded(d, EAR, inner), margin=4)


def part_eye(side):
    cx, cy = EYE[side]
    return cut(cx - 34, cy - 36, cx + 34, cy + 36,
               ellipse(cx, cy, 31, 33, EYE_WHITE, OUTLINE, OUTLINE_SMALL), margin=3)


def part_pupil(side):
    cx, cy = EYE[side]
    cx += 2 if side == "l" else -2
    cy -= 5
    shapes = (ellipse(cx, cy, 21, 23, IRIS, None)
              + ellipse(cx - 7, cy + 9, 8, 8, HIGHLIGHT, None)
              + ellipse(cx + 8, cy - 8, 4, 4, HIGHLIGHT, None))
    return cut(cx - 22, cy - 24, cx + 22, cy + 24, shapes, margin=2)


def _lid_disc(side):
    cx, cy = EYE[side]
    d = ellipse_d(cx, cy, 35, 37)
    inner = path(smooth(SPOT_SHAPE), SPOT, None) if side == "l" else ""
    inner += ellipse(cx + 10, cy - 26, 40, 16, FUR_SHADE, None)
    return shaded(d, FUR_LIGHT, inner, OUTLINE, OUTLINE_SMALL)


def part_lid_sad(side):
    """Drooping upper lids: they cover more of the eye at its outer corner, so the puppy looks
    sad (hungry, cold, a wrong pick)."""
    cx, cy = EYE[side]
    out = -1 if side == "l" else 1        # the outer corner's side
    inner_y, outer_y = cy + 16, cy - 2
    a, b = (cx + out * 40, outer_y), (cx - out * 40, inner_y)
    cid = uid("s")
    clip = ('<clipPath id="%s"><path d="M %s L %s L %s L %s Z"/></clipPath>'
            % (cid, P(*a), P(*b), P(b[0], cy + 45), P(a[0], cy + 45)))
    edge = line([(cx + out * 33, outer_y + 1), (cx - out * 33, inner_y - 1)], OUTLINE, 6)
    body = clip + '<g clip-path="url(#%s)">%s</g>' % (cid, _lid_disc(side)) + edge
    return cut(cx - 38, cy - 40, cx + 38, cy + 40, body, margin=2)


def part_lid(side, happy):
    cx, cy = EYE[side]
    if happy:
        mark = curve([(cx - 22, cy - 6), (cx, cy + 14), (cx + 22, cy - 6)], OUTLINE, 7)
    else:
        mark = curve([(cx - 24, cy + 2), (cx, cy - 10), (cx + 24, cy + 2)], OUTLINE, 6)
    return cut(cx - 38, cy - 40, cx + 38, cy + 40, _lid_disc(side) + mark, margin=2)


PHILTRUM = line([(0, 263), (0, 249)], OUTLINE, 5)
MOUTH_BOXES = {  # each mouth cut as tight as it is drawn, to keep the atlas page small
    "smile": (-32, 236, 32, 266), "sad": (-28, 228, 28, 266), "chew": (-44, 234, 44, 266),
    "open": (-28, 218, 28, 266), "wide": (-36, 198, 36, 266), "grin": (-44, 208, 44, 266),
}


def part_mouth(kind):
    if kind == "smile":
        shapes = (PHILTRUM + curve([(-28, 252), (-14, 240), (0, 249)], OUTLINE, 5)
                  + curve([(0, 249), (14, 240), (28, 252)], OUTLINE, 5))
    elif kind == "sad":
        shapes = PHILTRUM + curve([(-24, 232), (-10, 242), (0, 249), (10, 242), (24, 232)],
                                  OUTLINE, 5)
    elif kind == "chew":
        shapes = (PHILTRUM + curve([(-20, 246), (-8, 240), (0, 246)], OUTLINE, 5)
                  + curve([(0, 246), (8, 240), (20, 246)], OUTLINE, 5)
                  + ellipse(-34, 244, 9, 7, CHEEK, None) + ellipse(34, 244, 9, 7, CHEEK, None))
    elif kind in ("open", "wide"):
        w, depth = (24, 30) if kind == "open" else (32, 50)
        d = smooth([(-w, 250), (0, 252), (w, 250), (w * 0.75, 250 - depth * 0.7),
                    (0, 250 - depth), (-w * 0.75, 250 - depth * 0.7)])
        tongue = ellipse(0, 250 - depth + 8, w * 0.55, depth * 0.3, TONGUE, None)
        shapes = PHILTRUM + shaded(d, MOUTH_IN, tongue, OUTLINE, 5)
    elif kind == "grin":
        d = ("M " + P(-40, 252) + " Q " + P(0, 258) + " " + P(40, 252)
             + " Q " + P(30, 214) + " " + P(0, 210) + " Q " + P(-30, 214) + " " + P(-40, 252) + " Z")
        teeth = ('<rect x="-44" y="-254" width="88" height="15" fill="%s"/>' % EYE_WHITE
                 + "".join(line([(x, 253), (x, 240)], shade(EYE_WHITE, 0.8), 2)
                           for x in (-22, -8, 8, 22))
                 + ellipse(0, 214, 20, 10, TONGUE, None))
        shapes = PHILTRUM + shaded(d, MOUTH_IN, teeth, OUTLINE, 5)
    else:
        raise ValueError(kind)
    return cut(*MOUTH_BOXES[kind], shapes, margin=3)


def part_tongue():
    pts = [(-15, 242), (15, 242), (17, 222), (0, 206), (-17, 222)]
    shapes = blob(pts, TONGUE, OUTLINE, OUTLINE_SMALL) + line([(0, 236), (0, 218)],
                                                               shade(TONGUE, 0.75), 3)
    return cut(-22, 200, 22, 246, shapes, margin=2)


def part_leg_front(side):
    pts = LEG_FL if side == "l" else mirror(LEG_FL)
    sx = -1 if side == "l" else 1
    d = smooth(pts)
    inner = ellipse(sx * 14, 60, 16, 70, FUR_SHADE, None)
    toes = line([(sx * 44, 3), (sx * 44, 15)], OUTLINE, 3) + line([(sx * 32, 3), (sx * 32, 15)],
                                                                   OUTLINE, 3)
    x0, x1 = (-72, -6) if side == "l" else (6, 72)
    return cut(x0, -4, x1, 116, shaded(d, FUR_LIGHT, inner) + toes, margin=2)


def part_leg_hind(side):
    sx = -1 if side == "l" else 1
    pts = HAUNCH_L if side == "l" else mirror(HAUNCH_L)
    haunch = shaded(smooth(pts), FUR_LIGHT, ellipse(sx * 120, 40, 30, 60, FUR_SHADE, None))
    foot = shaded(ellipse_d(sx * 106, 12, 30, 13), FUR_LIGHT,
                  ellipse(sx * 112, 4, 30, 8, FUR_SHADE, None), OUTLINE, OUTLINE_SMALL)
    x0, x1 = (-142, -42) if side == "l" else (42, 142)
    return cut(x0, -6, x1, 104, haunch + foot, margin=2)


def part_tail():
    d = smooth(TAIL)
    return cut(62, 80, 154, 168, shaded(d, FUR_LIGHT, ellipse(140, 150, 16, 14, FUR_SHADE, None),
                                        OUTLINE, OUTLINE_SMALL), margin=3)


# ------------------------------------------------------------------------- rubbish and food

def part_dirt(cx, cy, r, seed):
    pts = []
    import math
    for i in range(9):
        a = 2 * math.pi * i / 9
        rr = r * (0.78 + 0.22 * ((seed * 7 + i * 5) % 4) / 3.0)
        pts.append((cx + rr * math.cos(a), cy + rr * 0.8 * math.sin(a)))
    shapes = (blob(pts, DIRT, shade(DIRT_SPOT, 0.9), OUTLINE_TINY, opacity=0.85)
              + ellipse(cx - r * 0.3, cy + r * 0.15, r * 0.18, r * 0.14, DIRT_SPOT, None)
              + ellipse(cx + r * 0.35, cy - r * 0.2, r * 0.13, r * 0.1, DIRT_SPOT, None)
              + ellipse(cx + r * 0.05, cy - r * 0.45, r * 0.1, r * 0.08, DIRT_SPOT, None))
    return cut(cx - r, cy - r, cx + r, cy + r, shapes, margin=4)


def part_dust(cx, cy):
    grey = shade(DIRT, 1.45)
    shapes = (ellipse(cx, cy, 44, 26, grey, None, opacity=0.75)
              + ellipse(cx - 26, cy + 10, 22, 16, grey, None, opacity=0.75)
              + ellipse(cx + 24, cy + 12, 20, 14, grey, None, opacity=0.75)
              + "".join(ellipse(cx + dx, cy + dy, 3.5, 3.5, DIRT_SPOT, None)
                        for dx, dy in ((-30, 4), (-12, -8), (6, 10), (22, -4), (34, 8), (-4, -16))))
    return cut(cx - 50, cy - 30, cx + 50, cy + 30, shapes, margin=3)


def part_hairball(cx, cy, r=19):
    import math
    pts = [(cx + r * (1 + 0.16 * (i % 2)) * math.cos(2 * math.pi * i / 14),
            cy + r * (1 + 0.16 * (i % 2)) * math.sin(2 * math.pi * i / 14)) for i in range(14)]
    fuzz = shade(FUR_SHADE, 0.8)
    shapes = (blob(pts, FUR_SHADE, shade(EAR, 0.9), OUTLINE_TINY)
              + curve([(cx - r * 0.6, cy), (cx - r * 0.1, cy + r * 0.4), (cx + r * 0.5, cy + r * 0.1)],
                      fuzz, 3)
              + curve([(cx - r * 0.4, cy - r * 0.4), (cx + r * 0.2, cy - r * 0.2), (cx + r * 0.4, cy - r * 0.6)],
                      fuzz, 3))
    return cut(cx - r * 1.2, cy - r * 1.2, cx + r * 1.2, cy + r * 1.2, shapes, margin=3)


def part_leaf(cx, cy, angle, size=28):
    import math
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    vx, vy = -uy, ux
    tip = (cx + ux * size, cy + uy * size)
    base = (cx - ux * size, cy - uy * size)
    side1 = (cx + vx * size * 0.85, cy + vy * size * 0.85)
    side2 = (cx - vx * size * 0.85, cy - vy * size * 0.85)
    d = ("M " + P(*base) + " Q " + P(side1[0] + ux * 4, side1[1] + uy * 4) + " " + P(*tip)
         + " Q " + P(side2[0] + ux * 4, side2[1] + uy * 4) + " " + P(*base) + " Z")
    shade_in = ellipse(cx - vx * 8, cy - vy * 8, size, size * 0.3, TREE, None, rot=angle)
    vein = line([base, tip], shade(TREE, 0.8), 3)
    stem = line([base, (base[0] - ux * 8, base[1] - uy * 8)], shade(TREE, 0.8), 4)
    r = size + 10
    return cut(cx - r, cy - r, cx + r, cy + r, shaded(d, GRASS, shade_in, OUTLINE, OUTLINE_TINY)
               + vein + stem, margin=2)


def part_teeth_dirt():
    shapes = "".join(ellipse(x, 247, rx, 6, DIRT, None, opacity=0.85)
                     for x, rx in ((-28, 8), (-13, 7), (3, 8), (19, 7), (32, 6)))
    shapes += "".join(ellipse(x, 245, 2.5, 2, DIRT_SPOT, None) for x in (-24, -9, 8, 24))
    return cut(-42, 238, 42, 256, shapes, margin=2)


def part_food(kind, bite=0):
    """What the puppy holds in its mouth while it eats: bitten down a step at a time."""
    y = 236
    if kind == "bone":
        # A bar with two knobs at each end; bites take the right end away.
        right = 52 - bite * 30
        shapes = [('<rect x="-52" y="%s" width="%s" height="16" rx="4"' % (-(y + 8), right + 52)),
                  '<circle cx="-54" cy="%s" r="11"' % -(y + 9), '<circle cx="-54" cy="%s" r="11"' % -(y - 9)]
        if bite == 0:
            shapes += ['<circle cx="54" cy="%s" r="11"' % -(y + 9), '<circle cx="54" cy="%s" r="11"' % -(y - 9)]
        else:
            shapes += ['<circle cx="%s" cy="%s" r="7"' % (right, -(y + 3)),
                       '<circle cx="%s" cy="%s" r="6"' % (right - 4, -(y - 5))]
        # Outline first, fill over it: one outline around the union of the pieces.
        shapes = ("".join(p + ' fill="%s" stroke="%s" stroke-width="8"/>' % (OUTLINE, OUTLINE) for p in shapes)
                  + "".join(p + ' fill="%s"/>' % WHITE for p in shapes)
                  + line([(-44, y - 4), (right - 6, y - 4)], shade(WHITE, 0.85), 4))
        box = (-70, y - 24, 70, y + 24)
    elif kind == "chicken":
        meat_r = 34 - bite * 9
        shapes = (blob([(30, y + 5), (56, y + 10), (62, y), (56, y - 10), (30, y - 5)], WHITE,
                       OUTLINE, OUTLINE_SMALL)
                  + shaded(ellipse_d(-6, y, meat_r + 12, meat_r * 0.75), shade(WOOD, 0.95),
                           ellipse(-6, y - 10, meat_r + 12, 10, FLOOR, None), OUTLINE, OUTLINE_SMALL))
        box = (-60, y - 34, 70, y + 34)
    elif kind == "meat":
        w = 54 - bite * 16
        d = smooth([(-w, y + 10), (0, y + 20), (w, y + 12), (w + 6, y - 6), (0, y - 18), (-w, y - 12)])
        shapes = (shaded(d, shade(RED, 0.8), ellipse(0, y - 14, 80, 8, shade(RED, 0.6), None),
                         OUTLINE, OUTLINE_SMALL)
                  + curve([(-w + 12, y + 2), (0, y + 8), (w - 10, y + 2)], shade(WHITE, 0.95), 5))
        box = (-66, y - 28, 66, y + 28)
    elif kind == "milk":
        shapes = (blob([(-44, 254), (-20, 262), (0, 256), (20, 262), (44, 254), (36, 238),
                        (18, 236), (10, 228), (0, 232), (-10, 228), (-18, 236), (-36, 238)],
                       WHITE, shade(WHITE, 0.75), OUTLINE_TINY)
                  + ellipse(-10, 222, 5, 7, WHITE, shade(WHITE, 0.75), 2))
        box = (-50, 210, 50, 268)
    elif kind == "kibble":
        bits = ((-36, 246), (-26, 234), (30, 244), (40, 232), (0, 222))
        shapes = "".join(ellipse(x, yy, 8, 6, shade(WOOD, 0.75), OUTLINE, OUTLINE_TINY)
                         for x, yy in bits)
        box = (-50, 210, 50, 258)
    else:
        raise ValueError(kind)
    return cut(*box, shapes, margin=3)


FOODS = [  # (animation suffix, food drawn, bitten steps drawn)
    ("Bone", "bone", 3),
    ("Chicken", "chicken", 3),
    ("Meet", "meat", 3),
]


# ------------------------------------------------------------------------- the rig

BONES = [  # (bone, parent, world x, world y at the setup pose)
    ("root", None, 0, 0),
    ("stage", "root", 0, 0),
    ("hop", "stage", 0, 0),
    ("leg-hl", "hop", -92, 0),
    ("leg-hr", "hop", 92, 0),
    ("leg-fl", "hop", -38, 0),
    ("leg-fr", "hop", 38, 0),
    ("body", "hop", 0, 20),
    ("tail", "body", 78, 95),
    ("head", "body", 0, 205),
    ("ear-l", "head", -106, 404),
    ("ear-r", "head", 106, 404),
    ("eye-l", "head", -52, 305),
    ("eye-r", "head", 52, 305),
    ("pupil-l", "eye-l", -52, 303),
    ("pupil-r", "eye-r", 52, 303),
    ("jaw", "head", 0, 256),
    ("tongue", "jaw", 0, 240),
]

# Where the rubbish sits: (slot, bone, drawing). The bath scene's hit zones for the hair balls,
# the leaves and the teeth are laid over these places, so they must not move.
RUBBISH = [
    ("dirt1", "body", lambda: part_dirt(-56, 132, 24, 1)),
    ("dirt2", "body", lambda: part_dirt(52, 64, 22, 2)),
    ("dirt3", "leg-fl", lambda: part_dirt(-38, 40, 17, 3)),
    ("dirt4", "leg-fr", lambda: part_dirt(40, 22, 16, 4)),
    ("dirt5", "body", lambda: part_dirt(-84, 58, 18, 5)),
    ("dust", "body", lambda: part_dust(-2, 98)),
    ("hair-ball3", "body", lambda: part_hairball(7, 187)),
    ("hair-ball4", "body", lambda: part_hairball(103, 151)),
]
RUBBISH_NECK = [  # on the body but drawn over the chin
    ("leaf3", "body", lambda: part_leaf(59, 211, 30)),
]
RUBBISH_HEAD = [
    ("hair-ball", "head", lambda: part_hairball(-32, 400)),
    ("hair-ball2", "head", lambda: part_hairball(-76, 277)),
    ("leaf", "head", lambda: part_leaf(62, 398, 60)),
    ("leaf2", "head", lambda: part_leaf(-94, 392, 120)),
]


def world(name):
    for b, parent, x, y in BONES:
        if b == name:
            return x, y
    raise KeyError(name)


def add_bones(rig, bones):
    table = {b: (p, x, y) for b, p, x, y in bones}
    for b, parent, x, y in bones:
        if parent is None:
            rig.bone(b, None, x, y)
        else:
            px, py = table[parent][1], table[parent][2]
            rig.bone(b, parent, x - px, y - py)


def put(rig, slot, bone, name, part, bones_world):
    bx, by = bones_world[bone]
    rig.attach(slot, name, part, part.centre[0] - bx, part.centre[1] - by)


def front_rig(name, scale, wardrobe=False, rubbish=False, foods=False, extra_bones=(),
              back_slots=(), front_slots=()):
    """The puppy's rig; `back_slots` and `front_slots` are (slot, bone, [(att, part)], setup)
    drawn behind the puppy or on top of it."""
    rig = Rig(name, scale)
    bones = BONES + list(extra_bones)
    add_bones(rig, bones)
    wpos = {b: (x, y) for b, _, x, y in bones}

    def slot(s, bone, atts, setup=None, alpha=1.0):
        rig.slot(s, bone, setup, alpha)
        for att, part in atts:
            put(rig, s, bone, att, part, wpos)

    def wardrobe_slots(which):
        if not wardrobe:
            return
        for _, kind, prefix, _ in CATEGORIES:
            if kind not in which:
                continue
            fmt = prefix + "%d"
            draw, bone = WARDROBE_PARTS[kind]
            for n, colour, stripe in ITEMS:
                att = "%s-%d" % (kind, n)
                slot(fmt % n, bone, [(att, draw(colour, stripe))], att, 1.0 if n == 1 else 0.0)

    for s in back_slots:
        slot(*s)
    slot("leg-hl", "leg-hl", [("leg-hl", part_leg_hind("l"))], "leg-hl")
    slot("leg-hr", "leg-hr", [("leg-hr", part_leg_hind("r"))], "leg-hr")
    slot("tail", "tail", [("tail", part_tail())], "tail")
    slot("body", "body", [("body", part_body())], "body")
    slot("leg-fl", "leg-fl", [("leg-fl", part_leg_front("l"))], "leg-fl")
    slot("leg-fr", "leg-fr", [("leg-fr", part_leg_front("r"))], "leg-fr")
    wardrobe_slots(("shoes", "dress", "belt"))
    if rubbish:
        for s, bone, draw in RUBBISH:
            att = s.replace(" ", "-")
            slot(s, bone, [(att, draw())], att)
    slot("head", "head", [("head", part_head())], "head")
    if rubbish:
        for s, bone, draw in RUBBISH_NECK:
            slot(s, bone, [(s, draw())], s)
    wardrobe_slots(("ribbon",))
    for side in "lr":
        slot("eye-" + side, "eye-" + side, [("eye-" + side, part_eye(side))], "eye-" + side)
    for side in "lr":
        slot("pupil-" + side, "pupil-" + side, [("pupil-" + side, part_pupil(side))],
             "pupil-" + side)
    for side in "lr":
        slot("lid-" + side, "eye-" + side, [("lid-" + side, part_lid(side, False)),
                                            ("happy-" + side, part_lid(side, True)),
                                            ("sad-" + side, part_lid_sad(side))])
    mouths = [("mouth-" + k, part_mouth(k)) for k in ("grin", "smile", "sad", "chew", "open", "wide")]
    slot("mouth", "jaw", mouths, "mouth-grin" if rubbish else "mouth-smile")
    slot("tongue", "tongue", [("tongue", part_tongue())])
    if rubbish:
        slot("teeth  dirt", "jaw", [("teeth-dirt", part_teeth_dirt())], "teeth-dirt")
    if foods:
        atts = []
        for _, kind, steps in FOODS:
            for bite in range(steps):
                atts.append((kind if bite == 0 else "%s-bite%d" % (kind, bite), part_food(kind, bite)))
        atts += [("milk", part_food("milk")), ("kibble", part_food("kibble"))]
        slot("food", "jaw", atts)
    for side in "lr":
        slot("ear-" + side, "ear-" + side, [("ear-" + side, part_ear(side))], "ear-" + side)
    if rubbish:
        for s, bone, draw in RUBBISH_HEAD:
            slot(s, bone, [(s, draw())], s)
    wardrobe_slots(("goggles", "cap"))
    for s in front_slots:
        slot(*s)
    return rig


# ------------------------------------------------------------------------- animations

def blink(a, at, happy=False, length=0.16):
    """Both eyelids down at `at` for `length` seconds (or happy closed eyes for the whole span)."""
    for side in "lr":
        a.attach("lid-" + side, [(0, None), (at, ("happy-" if happy else "lid-") + side),
                                 (round(at + length, 4), None)])
    return a


def sad_eyes(a, blink_at=None, length=0.16):
    """Drooping lids for the whole animation, closing for a blink at `blink_at`."""
    for side in "lr":
        keys = [(0, "sad-" + side)]
        if blink_at is not None:
            keys += [(blink_at, "lid-" + side), (round(blink_at + length, 4), "sad-" + side)]
        a.attach("lid-" + side, keys)
    return a


def ears_bob(a, period, until, d, amount=5):
    """The ears flap gently (in opposite directions) from 0 to `until`, at rest at `d`."""
    a.rotate("ear-l", wave(period, until, 0, -amount) + ([(d, 0)] if d > until else []))
    a.rotate("ear-r", wave(period, until, 0, amount) + ([(d, 0)] if d > until else []))
    return a


def happy_eyes(a):
    for side in "lr":
        a.attach("lid-" + side, [(0, "happy-" + side)])
    return a


def mouth(a, name, keys=None):
    a.attach("mouth", keys if keys else [(0, "mouth-" + name)])
    return a


def idle(d=2.4, blink_at=1.6, mouth_name="smile", head_swing=2.5):
    a = Anim(d)
    a.scale("body", wave(d, d, (1, 1), (1.02, 1.045)))
    a.rotate("head", [(0, 0), (d * 0.25, head_swing), (d * 0.75, -head_swing), (d, 0)])
    a.translate("head", wave(d, d, (0, 0), (0, -3)))
    a.rotate("tail", wave(0.6, d, -10, 14))
    a.rotate("ear-l", wave(d, d, 0, -4))
    a.rotate("ear-r", wave(d, d, 0, 4))
    blink(a, blink_at)
    mouth(a, mouth_name)
    return a


def bounce(d, hops, height, fast_tail=True):
    """Hops on the spot: `hops` jumps of `height` units in `d` seconds, squashing on landing."""
    a = Anim(d)
    step = d / hops
    hop, body, ears_l, ears_r = [], [], [], []
    for i in range(hops):
        t = i * step
        hop += [(t, 0, 0), (t + step * 0.5, 0, height)]
        body += [(t, 1.06, 0.93), (t + step * 0.2, 0.97, 1.05), (t + step * 0.8, 1.0, 1.0)]
        ears_l += [(t, 0), (t + step * 0.5, -16)]
        ears_r += [(t, 0), (t + step * 0.5, 16)]
    hop.append((d, 0, 0))
    body.append((d, 1.06, 0.93))
    ears_l.append((d, 0))
    ears_r.append((d, 0))
    a.translate("hop", hop)
    a.scale("body", body)
    a.rotate("ear-l", ears_l)
    a.rotate("ear-r", ears_r)
    a.rotate("tail", wave(0.3 if fast_tail else 0.6, d, -18, 22))
    return a


def think(d=2.0):
    a = Anim(d)
    a.rotate("head", [(0, 0), (0.35, -9), (d - 0.3, -9), (d, 0)])
    for side in "lr":
        a.translate("pupil-" + side, [(0, 0, 0), (0.3, 7, 9), (d - 0.3, 7, 9), (d, 0, 0)])
    a.rotate("ear-l", [(0, 0), (0.35, -6), (d - 0.3, -6), (d, 0)])
    a.rotate("ear-r", [(0, 0), (0.35, -3), (0.8, -8), (1.25, -3), (d - 0.3, -6), (d, 0)])
    a.rotate("tail", wave(1.0, d, -6, 8))
    a.scale("body", wave(d, d, (1, 1), (1.015, 1.03)))
    blink(a, 1.3)
    mouth(a, "smile", [(0, "mouth-smile"), (0.5, "mouth-chew"), (1.5, "mouth-smile")])
    return a


def chew_keys(start, end, period=0.3):
    """Jaw and mouth keys for chewing from `start` to `end`: whole bites only, jaw shut at both
    ends, then the contented smile."""
    bites = max(1, int(round((end - start) / period)))
    half = (end - start) / (2 * bites)
    jaw, mouths = [], []
    for i in range(2 * bites):
        t = round(start + i * half, 4)
        jaw.append((t, 0, 0 if i % 2 == 0 else -7))
        mouths.append((t, "mouth-chew" if i % 2 == 0 else "mouth-open"))
    jaw.append((round(end, 4), 0, 0))
    mouths.append((round(end, 4), "mouth-smile"))
    return jaw, mouths


def eating(food, steps, d=3.2, chew_end=2.8):
    a = Anim(d)
    jaw, mouths = chew_keys(0, chew_end)
    a.translate("jaw", jaw)
    a.attach("mouth", mouths)
    food_keys = [(0, food)]
    for bite in range(1, steps):
        food_keys.append((round(chew_end * bite / steps, 4), "%s-bite%d" % (food, bite)))
    food_keys.append((chew_end, None))
    a.attach("food", food_keys)
    a.rotate("head", wave(0.6, chew_end, 0, 3) + [(d, 0)])
    a.attach("tongue", [(0, None), (chew_end, "tongue"), (d, None)])
    a.rotate("tongue", [(0, 0), (chew_end, -25), (chew_end + 0.2, 25), (d, 0)])
    a.rotate("tail", wave(0.4, d, -14, 18))
    ears_bob(a, 0.3, chew_end, d)
    happy_eyes(a)
    return a


def holding(food, d=0.8):
    a = Anim(d)
    a.attach("food", [(0, food)])
    mouth(a, "chew")
    a.rotate("head", wave(d, d, 0, 4))
    a.rotate("tail", wave(0.4, d, -14, 18))
    a.scale("body", wave(d, d, (1, 1), (1.02, 1.03)))
    ears_bob(a, 0.4, d, d, 4)
    happy_eyes(a)
    return a


def puppy_animations():
    """The care scenes' puppy. The feeding animations keep the puppy half size and a little
    lower ("stage" bone), because the feeding scene shows it at node scale 1 while the other
    scenes use 0.1 to 0.5."""
    anims = {}
    anims["Idle_EB"] = idle()
    # Gentler than the idle: the bath's hit zones for the hair balls and leaves lie over the head.
    anims["Teeth_EB"] = idle(2.0, 1.2, "grin", head_swing=1.2)
    # Hungry: drooping lids and ears, the head low, eyes down at the rumbling tummy, a slow
    # sad wag, and a lick of the lips.
    a = Anim(2.0)
    mouth(a, "sad")
    a.rotate("head", wave(2.0, 2.0, -4, 4))
    a.translate("head", [(0, 0, -6)])
    for side in "lr":
        a.translate("pupil-" + side, [(0, -3, -6), (1.3, -3, -6), (1.5, 0, -9), (1.9, 0, -9),
                                      (2.0, -3, -6)])
    a.attach("tongue", [(0, None), (0.6, "tongue"), (1.2, None)])
    a.rotate("tongue", [(0, 0), (0.6, -20), (0.9, 20), (1.2, 0)])
    a.scale("body", [(0, 1, 1), (1.4, 1, 1), (1.5, 1.05, 0.96), (1.6, 0.98, 1.02), (1.7, 1.04, 0.97),
                     (1.85, 1, 1), (2.0, 1, 1)])
    a.rotate("ear-l", wave(1.0, 2.0, 16, 12))
    a.rotate("ear-r", wave(1.0, 2.0, -16, -12))
    a.rotate("tail", wave(1.0, 2.0, -26, -14))
    sad_eyes(a, 0.9)
    anims["Food_Hungry_EB"] = a
    anims["Food_Think_EB"] = think()
    a = bounce(1.2, 2, 26)
    happy_eyes(a)
    mouth(a, "open")
    anims["Food_Happy_EB"] = a
    for suffix, food, steps in FOODS:
        anims["Food_Idle_" + suffix] = holding(food)
        anims["Food_Eating_" + suffix] = eating(food, steps)
    a = holding("milk")
    mouth(a, "open")  # the milk has just poured in: the mouth stays open, the tongue lapping
    a.attach("tongue", [(0, "tongue")])
    a.rotate("tongue", wave(0.4, 0.8, -22, 22))
    anims["Food_Idle_milk"] = a
    a = Anim(2.2)
    a.attach("food", [(0, "milk"), (1.8, None)])
    mouth(a, "open", [(0, "mouth-open"), (1.8, "mouth-smile")])
    a.attach("tongue", [(0, "tongue"), (2.2, "tongue")])
    a.scale("tongue", wave(0.3, 1.8, (1, 0.6), (1, 1.15)) + [(2.2, 1, 1)])
    a.rotate("tongue", [(0, 0), (1.8, 0), (2.0, -20), (2.2, 0)])
    a.rotate("head", wave(0.6, 1.8, 0, -4) + [(2.2, 0)])
    a.translate("head", wave(0.6, 1.8, (0, 0), (0, -5)) + [(2.2, 0, 0)])
    a.rotate("tail", wave(0.4, 2.2, -14, 18))
    ears_bob(a, 0.3, 1.8, 2.2)
    happy_eyes(a)
    anims["Food_Eating_Milk"] = a
    anims["Food_Idle_Food"] = holding("kibble")
    a = eating("kibble", 1, 2.2, 1.8)
    anims["Food_Eating_Food"] = a
    # Cold: a quick shiver with chattering teeth, tail tucked and ears down.
    # The shiver is 6 units each way: the towel scene shows this puppy at half size.
    a = Anim(0.6)
    a.translate("hop", [(round(i * 0.05, 4), (-6 if i % 2 else 6) if 0 < i < 12 else 0, 0)
                        for i in range(13)], "linear")
    a.rotate("hop", [(round(i * 0.1, 4), (-1.5 if i % 2 else 1.5) if 0 < i < 6 else 0)
                     for i in range(7)], "linear")
    a.rotate("head", wave(0.2, 0.6, -2, 2))
    a.scale("body", wave(0.3, 0.6, (1, 1), (0.98, 0.97)))
    a.attach("mouth", [(round(i * 0.1, 4), "mouth-grin" if i % 2 else "mouth-sad") for i in range(7)])
    a.rotate("ear-l", wave(0.1, 0.6, 14, 8))
    a.rotate("ear-r", wave(0.1, 0.6, -14, -8))
    a.rotate("tail", wave(0.1, 0.6, -72, -64))
    for side in "lr":
        a.translate("pupil-" + side, [(0, 0, 2)])
    sad_eyes(a)
    anims["Cold"] = a
    for name, a in anims.items():
        if name.startswith("Food_"):
            a.translate("stage", [(0, 0, -35)], "linear")   # design units: 70 px at rig scale 2
            a.scale("stage", [(0, 0.5, 0.5)], "linear")
    return anims


def puppyd_animations():
    anims = {"Idle_EB": idle(), "Think": think()}
    a = bounce(1.2, 2, 30)
    happy_eyes(a)
    mouth(a, "open")
    anims["Happy_EB"] = a
    for name, sx in (("Left", -1), ("Right", 1)):
        a = Anim(0.75)
        a.rotate("hop", [(0, 0), (0.35, -sx * 6), (0.75, 0)])
        a.rotate("head", [(0, 0), (0.35, -sx * 9), (0.75, 0)])
        a.scale("leg-f" + ("l" if sx < 0 else "r"), [(0, 1, 1), (0.35, 1, 0.9), (0.75, 1, 1)])
        for side in "lr":
            a.translate("pupil-" + side, [(0, 0, 0), (0.3, sx * 9, 2), (0.45, sx * 9, 2), (0.75, 0, 0)])
        a.rotate("tail", wave(0.375, 0.75, -15, 20))
        # The ears swing out after the head, the far one more.
        a.rotate("ear-l", [(0, 0), (0.4, -sx * 10 - 4), (0.75, 0)])
        a.rotate("ear-r", [(0, 0), (0.4, -sx * 10 + 4), (0.75, 0)])
        mouth(a, "open")
        blink(a, 0.5, True, 0.2)
        anims[name] = a
    a = Anim(1.0)
    a.translate("hop", [(0, 0, 0), (0.15, 0, -4), (0.45, 0, 80), (0.75, 0, 0), (1.0, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.15, 1.08, 0.9), (0.3, 0.95, 1.08), (0.75, 1.08, 0.9), (0.9, 0.98, 1.03),
                     (1.0, 1, 1)])
    for leg in ("leg-fl", "leg-fr", "leg-hl", "leg-hr"):
        a.scale(leg, [(0, 1, 1), (0.15, 1, 0.85), (0.3, 1, 1.1), (0.75, 1, 0.88), (1.0, 1, 1)])
    a.rotate("ear-l", [(0, 0), (0.45, -28), (0.75, 10), (1.0, 0)])
    a.rotate("ear-r", [(0, 0), (0.45, 28), (0.75, -10), (1.0, 0)])
    a.rotate("tail", wave(0.25, 1.0, -20, 25))
    happy_eyes(a)
    mouth(a, "wide", [(0, "mouth-open"), (0.15, "mouth-wide"), (0.8, "mouth-open")])
    anims["Yeah"] = a
    a = Anim(1.0)
    a.rotate("head", [(0, 0), (0.15, 9), (0.35, -9), (0.55, 9), (0.75, -9), (1.0, 0)])
    a.rotate("ear-l", [(0, 0), (0.2, -10), (0.4, 10), (0.6, -10), (0.8, 10), (1.0, 0)])
    a.rotate("ear-r", [(0, 0), (0.2, -10), (0.4, 10), (0.6, -10), (0.8, 10), (1.0, 0)])
    a.rotate("tail", wave(0.5, 1.0, -20, -10))
    sad_eyes(a, 0.6, 0.14)
    mouth(a, "sad")
    a.scale("leg-fr", [(0, 1, 1), (0.25, 1, 0.88), (0.5, 1, 1), (0.75, 1, 0.88), (1.0, 1, 1)])
    anims["Tap"] = a
    return anims


# ------------------------------------------------------------------------- a still picture

def portrait(happy=True):
    """The puppy in its setup pose as one SVG fragment of the frame (y flipped, origin between
    the feet), for pictures that show it outside a skeleton (the splash)."""
    parts = [part_leg_hind("l"), part_leg_hind("r"), part_tail(), part_body(),
             part_leg_front("l"), part_leg_front("r"), part_head()]
    parts += [part_eye(side) for side in "lr"] + [part_pupil(side) for side in "lr"]
    if happy:
        parts += [part_lid(side, True) for side in "lr"]
    parts += [part_mouth("open" if happy else "smile"), part_ear("l"), part_ear("r")]
    out = []
    for p in parts:
        x0 = p.centre[0] - p.w / 2.0
        y1 = p.centre[1] + p.h / 2.0
        out.append('<g transform="translate(%g %g)">%s</g>' % (x0, -y1, p.body))
    return "".join(out)


# ------------------------------------------------------------------------- the skeletons

def puppy():
    rig = front_rig("Puppy", 2.0, rubbish=True, foods=True)
    for name, a in puppy_animations().items():
        rig.animation(name, a)
    return reactions.add(rig, reactions.FRONT)


# The dressed puppy is shown at node scale 1 on the title screen (feet at y 55), where its face
# must fit between the play button (top at y 258 while it hops) and the resting title (lower
# edge at y 486): at 0.9 the mouth clears the button and the head (top at y 456) the title.
PUPPYD_SCALE = 0.9


def puppyd():
    rig = front_rig("PuppyD", PUPPYD_SCALE, wardrobe=True)
    for name, a in puppyd_animations().items():
        rig.animation(name, a)
    return reactions.add(rig, reactions.FRONT)
