"""The puppy in profile, running to the right: the race skeletons "Side_puppy_1" (the player's,
in the puppy's own coat) and "Side_puppy_2" (the rival, the same dog in grey and white).

Design units, y up, origin on the ground under the middle of the body; the puppy is about 300
units tall and its chest (where the race's sensor box sits) about 150 units ahead of the origin.
The race scales the node by 0.6."""

from style import (FUR_LIGHT, FUR_SHADE, EAR, SPOT, NOSE, EYE_WHITE, IRIS, HIGHLIGHT, TONGUE,
                   CHEEK, YELLOW, OUTLINE, OUTLINE_SMALL, OUTLINE_TINY,
                   shade)
from draw import cut, blob, ellipse, ellipse_d, line, curve, path, shaded, smooth
from skel import Rig, Anim, wave
import reactions

COATS = {  # skeleton -> (fur, fur shade, ear, spot)
    "Side_puppy_1": (FUR_LIGHT, FUR_SHADE, EAR, SPOT),
    "Side_puppy_2": ("#FFFFFF", "#D9DCE2", "#8E929C", "#676B75"),
}

# Animation lengths (seconds). The race holds a tripped puppy for the length of "Boom" and
# protects a jumping one for the length of "Jump2"; README-skeletons.md has the arithmetic.
RUN = 0.5
JUMP = 1.8
BOOM = 1.0
IDLE = 2.4

BODY = [(-132, 138), (-112, 170), (-40, 180), (40, 172), (84, 142), (90, 100), (64, 66), (-20, 58),
        (-102, 64), (-138, 96)]
HEAD = [(92, 298), (148, 284), (180, 250), (204, 222), (220, 200), (214, 176), (186, 164),
        (150, 146), (96, 124), (50, 138), (20, 172), (12, 214), (28, 262), (54, 288)]
SPOT_SHAPE = [(96, 244), (108, 268), (134, 276), (160, 262), (164, 236), (146, 222), (116, 224)]
EAR_SHAPE = [(58, 282), (86, 282), (94, 256), (84, 206), (70, 176), (48, 172), (38, 196), (40, 244)]
EYE = (134, 214)
LEGS = {  # bone -> (top x, top y, foot x, near)
    "leg-ff": (28, 84, 40, False),
    "leg-hf": (-72, 88, -66, False),
    "leg-hn": (-96, 88, -90, True),
    "leg-fn": (52, 84, 64, True),
}
BONES = [
    ("root", None, 0, 0),
    ("hop", "root", 0, 0),
    ("body", "hop", -20, 100),
    ("leg-ff", "body", 28, 84),
    ("leg-hf", "body", -72, 88),
    ("leg-hn", "body", -96, 88),
    ("leg-fn", "body", 52, 84),
    ("tail", "body", -126, 140),
    ("head", "body", 62, 150),
    ("ear", "head", 72, 278),
    ("eye", "head", EYE[0], EYE[1]),
    ("pupil", "eye", EYE[0], EYE[1]),
    ("jaw", "head", 190, 170),
    ("tongue", "jaw", 178, 160),
    ("stars", "head", 100, 330),
]


def part_body(c):
    fur, fur_shade, _, _ = c
    inner = ellipse(-20, 64, 130, 36, fur_shade, None) + ellipse(50, 92, 40, 30, shade(fur, 1.4), None)
    return cut(-144, 52, 96, 186, shaded(smooth(BODY), fur, inner), margin=4)


def part_head(c):
    fur, fur_shade, ear, spot = c
    inner = (ellipse(110, 132, 120, 40, fur_shade, None)
             + path(smooth(SPOT_SHAPE), spot, None)
             + ellipse(186, 186, 34, 24, shade(fur, 1.4), None)
             + ellipse(150, 172, 18, 11, CHEEK, None))
    nose = blob([(206, 214), (224, 210), (228, 196), (214, 190), (204, 200)], NOSE, OUTLINE,
                OUTLINE_TINY) + ellipse(214, 206, 4, 3, HIGHLIGHT, None)
    return cut(6, 118, 232, 304, shaded(smooth(HEAD), fur, inner) + nose, margin=4)


def part_ear(c, far=False):
    _, _, ear, spot = c
    if far:
        pts = [(x + 46, y + 6) for x, y in EAR_SHAPE]
        return cut(80, 170, 146, 294, blob(pts, shade(ear, 0.8)), margin=4)
    inner = ellipse(78, 210, 16, 40, spot, None)
    return cut(32, 164, 100, 290, shaded(smooth(EAR_SHAPE), ear, inner), margin=4)


def part_eye(kind):
    cx, cy = EYE
    if kind == "open":
        shapes = ellipse(cx, cy, 21, 24, EYE_WHITE, OUTLINE, OUTLINE_SMALL)
    elif kind == "pupil":
        shapes = (ellipse(cx + 4, cy - 3, 15, 17, IRIS, None) + ellipse(cx - 1, cy + 4, 6, 6, HIGHLIGHT, None)
                  + ellipse(cx + 9, cy - 9, 3, 3, HIGHLIGHT, None))
        return cut(cx - 14, cy - 22, cx + 22, cy + 16, shapes, margin=2)
    elif kind == "dizzy":
        shapes = (ellipse(cx, cy, 21, 24, EYE_WHITE, OUTLINE, OUTLINE_SMALL)
                  + path("M %s %s a 4 4 0 1 1 8 0 a 8 8 0 1 1 -16 0 a 12 12 0 1 1 24 0"
                         % (cx - 4, -cy), "none", IRIS, 4))
    return cut(cx - 26, cy - 29, cx + 26, cy + 29, shapes, margin=2)


def part_lid(c, happy):
    fur, fur_shade, _, spot = c
    cx, cy = EYE
    d = ellipse_d(cx, cy, 24, 27)
    inner = path(smooth(SPOT_SHAPE), spot, None)
    if happy:
        mark = curve([(cx - 14, cy - 4), (cx, cy + 10), (cx + 14, cy - 4)], OUTLINE, 6)
    else:
        mark = curve([(cx - 16, cy + 2), (cx, cy - 8), (cx + 16, cy + 2)], OUTLINE, 5)
    return cut(cx - 28, cy - 31, cx + 28, cy + 31,
               shaded(d, fur, inner, OUTLINE, OUTLINE_SMALL) + mark, margin=2)


def part_mouth(kind):
    if kind == "smile":
        shapes = curve([(206, 186), (196, 176), (178, 174), (166, 180)], OUTLINE, 5)
    elif kind == "open":
        d = smooth([(210, 184), (190, 180), (168, 178), (176, 158), (196, 156), (208, 168)])
        shapes = shaded(d, shade(TONGUE, 0.45), ellipse(190, 160, 14, 7, TONGUE, None), OUTLINE, 5)
    elif kind == "ouch":
        shapes = ellipse(192, 172, 11, 13, shade(TONGUE, 0.45), OUTLINE, 5)
    return cut(160, 150, 216, 192, shapes, margin=3)


def part_tongue():
    pts = [(170, 166), (190, 166), (194, 146), (182, 130), (170, 142)]
    return cut(162, 124, 200, 172, blob(pts, TONGUE, OUTLINE, OUTLINE_SMALL)
               + line([(181, 162), (181, 142)], shade(TONGUE, 0.75), 3), margin=2)


def part_leg(c, bone):
    fur, fur_shade, _, _ = c
    tx, ty, fx, near = LEGS[bone]
    colour = fur if near else shade(fur_shade, 0.92)
    pts = [(tx - 18, ty + 6), (tx + 18, ty + 6), (fx + 14, 26), (fx + 26, 10), (fx + 22, 0),
           (fx - 16, 0), (fx - 18, 16)]
    inner = ellipse(fx + 16, ty / 2, 8, ty, fur_shade, None) if near else ""
    shapes = shaded(smooth(pts), colour, inner)
    shapes += line([(fx + 10, 2), (fx + 10, 10)], OUTLINE, 3)
    return cut(min(tx, fx) - 28, -6, max(tx, fx) + 34, ty + 14, shapes, margin=2)


def part_tail(c):
    fur, fur_shade, _, _ = c
    pts = [(-120, 150), (-132, 132), (-160, 160), (-184, 200), (-176, 210), (-150, 188)]
    return cut(-192, 124, -112, 216, shaded(smooth(pts), fur, ellipse(-176, 200, 12, 14, fur_shade, None),
                                            OUTLINE, OUTLINE_SMALL), margin=3)


def part_stars():
    def star(cx, cy, r):
        import math
        pts = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append("%s,%s" % (round(cx + rr * math.cos(a), 2), round(-(cy + rr * math.sin(a)), 2)))
        return ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                % (" ".join(pts), YELLOW, OUTLINE))
    shapes = (star(40, 330, 22) + star(100, 352, 18) + star(160, 330, 22)
              + curve([(40, 330), (100, 312), (160, 330)], shade(YELLOW, 0.8), 4))
    return cut(10, 300, 190, 376, shapes, margin=4)


def rig_for(name):
    c = COATS[name]
    rig = Rig(name, 1.0)
    table = {b: (p, x, y) for b, p, x, y in BONES}
    for b, parent, x, y in BONES:
        if parent is None:
            rig.bone(b, None, x, y)
        else:
            rig.bone(b, parent, x - table[parent][1], y - table[parent][2])
    wpos = {b: (x, y) for b, _, x, y in BONES}

    def slot(s, bone, atts, setup=None):
        rig.slot(s, bone, setup)
        for att, part in atts:
            bx, by = wpos[bone]
            rig.attach(s, att, part, part.centre[0] - bx, part.centre[1] - by)

    slot("leg-ff", "leg-ff", [("leg-ff", part_leg(c, "leg-ff"))], "leg-ff")
    slot("leg-hf", "leg-hf", [("leg-hf", part_leg(c, "leg-hf"))], "leg-hf")
    slot("tail", "tail", [("tail", part_tail(c))], "tail")
    slot("ear-far", "head", [("ear-far", part_ear(c, True))], "ear-far")
    slot("body", "body", [("body", part_body(c))], "body")
    slot("leg-hn", "leg-hn", [("leg-hn", part_leg(c, "leg-hn"))], "leg-hn")
    slot("leg-fn", "leg-fn", [("leg-fn", part_leg(c, "leg-fn"))], "leg-fn")
    slot("head", "head", [("head", part_head(c))], "head")
    slot("eye", "eye", [("eye", part_eye("open")), ("eye-dizzy", part_eye("dizzy"))], "eye")
    slot("pupil", "pupil", [("pupil", part_eye("pupil"))], "pupil")
    slot("lid", "eye", [("lid", part_lid(c, False)), ("lid-happy", part_lid(c, True))])
    slot("mouth", "jaw", [("mouth-" + k, part_mouth(k)) for k in ("smile", "open", "ouch")],
         "mouth-smile")
    slot("tongue", "tongue", [("tongue", part_tongue())])
    slot("ear", "ear", [("ear", part_ear(c))], "ear")
    slot("stars", "stars", [("stars", part_stars())])
    for anim_name, a in animations().items():
        rig.animation(anim_name, a)
    return reactions.add(rig, reactions.SIDE)


RUN_LEGS = [("leg-fn", 38, 0.0), ("leg-ff", 34, 0.05), ("leg-hn", -34, 0.0), ("leg-hf", -30, 0.05)]
# Leg angles at the start of the run cycle; the jump and the trip start and end on them, so the
# race's switch between the three never jerks.
RUN_START = {bone: amp * 0.8 for bone, amp, _ in RUN_LEGS}


def animations():
    anims = {}
    a = Anim(IDLE)
    a.scale("body", wave(IDLE, IDLE, (1, 1), (1.02, 1.04)))
    a.rotate("head", wave(IDLE, IDLE, 0, 3))
    a.rotate("tail", wave(0.6, IDLE, -10, 14))
    a.rotate("ear", wave(IDLE, IDLE, 0, 4))
    a.attach("lid", [(0, None), (1.5, "lid"), (1.66, None)])
    a.attach("mouth", [(0, "mouth-smile")])
    anims["Idle"] = a

    # Run: a gallop, front legs against hind legs, one bob of the body per stride.
    d = RUN
    a = Anim(d)
    for bone, amp, lag in RUN_LEGS:
        a.rotate(bone, [(0, RUN_START[bone]), (round(lag + d / 2, 4), -amp), (d, RUN_START[bone])])
    a.translate("body", [(0, 0, 0), (d / 2, 0, 14), (d, 0, 0)])
    a.rotate("body", [(0, 3), (d / 2, -3), (d, 3)])
    a.rotate("head", [(0, -2), (d / 2, 3), (d, -2)])
    a.rotate("ear", [(0, 12), (d / 2, -18), (d, 12)])
    a.rotate("tail", [(0, 14), (d / 2, -10), (d, 14)])
    a.attach("mouth", [(0, "mouth-open")])
    a.attach("tongue", [(0, "tongue")])
    a.rotate("tongue", [(0, 8), (d / 2, -8), (d, 8)])
    anims["Run"] = a

    # Jump2: crouch, take off, tuck, reach for the ground, land. The node itself is lifted by
    # the race (0.1 s wait, 0.2 s up, 0.7 s held, 0.4 s down = 1.4 s); the last 0.4 s is the
    # landing, a squash and a happy bounce, still protected from the obstacle just jumped.
    a = Anim(JUMP)
    a.translate("body", [(0, 0, 0), (0.1, 0, -12), (0.3, 0, 6), (1.0, 0, 6), (1.4, 0, 0), (1.48, 0, -12),
                         (1.62, 0, 10), (JUMP, 0, 0)])
    a.rotate("body", [(0, 0), (0.1, -4), (0.3, 12), (0.6, 4), (1.0, 0), (1.3, -8), (1.48, 0), (JUMP, 0)])
    a.rotate("leg-fn", [(0, RUN_START["leg-fn"]), (0.1, 20), (0.3, 70), (0.6, 45), (1.0, 40), (1.3, 25), (1.48, 0), (JUMP, RUN_START["leg-fn"])])
    a.rotate("leg-ff", [(0, RUN_START["leg-ff"]), (0.1, 15), (0.3, 62), (0.6, 40), (1.0, 35), (1.3, 20), (1.48, 0), (JUMP, RUN_START["leg-ff"])])
    a.rotate("leg-hn", [(0, RUN_START["leg-hn"]), (0.1, -20), (0.3, -60), (0.6, -40), (1.0, -30), (1.3, -15), (1.48, 0),
                        (JUMP, RUN_START["leg-hn"])])
    a.rotate("leg-hf", [(0, RUN_START["leg-hf"]), (0.1, -15), (0.3, -52), (0.6, -35), (1.0, -25), (1.3, -10), (1.48, 0),
                        (JUMP, RUN_START["leg-hf"])])
    a.rotate("ear", [(0, 12), (0.3, -30), (1.0, -20), (1.4, 20), (1.48, 25), (JUMP, 12)])
    a.rotate("tail", [(0, 14), (0.3, 30), (1.0, 25), (1.48, -10), (JUMP, 14)])
    a.rotate("head", [(0, -2), (0.3, 6), (1.0, 0), (1.3, -6), (JUMP, -2)])
    a.attach("mouth", [(0, "mouth-open")])
    a.attach("tongue", [(0, "tongue"), (0.3, None), (1.4, "tongue")])
    a.attach("lid", [(0, None), (0.3, "lid-happy"), (1.3, None)])
    anims["Jump2"] = a

    # Boom: trip on the obstacle, tumble nose first, see stars, get back up.
    a = Anim(BOOM)
    a.translate("body", [(0, 0, 0), (0.15, 10, -6), (0.35, 24, -46), (0.75, 24, -46), (BOOM, 0, 0)])
    a.rotate("body", [(0, 3), (0.15, -22), (0.35, -8), (0.75, -8), (BOOM, 3)])
    a.rotate("head", [(0, -2), (0.15, -14), (0.35, 6), (0.75, 6), (BOOM, -2)])
    for bone, splay in (("leg-fn", 80), ("leg-ff", 70), ("leg-hn", -75), ("leg-hf", -65)):
        run0 = RUN_START[bone]
        a.rotate(bone, [(0, run0), (0.15, splay * 0.5), (0.35, splay), (0.75, splay), (BOOM, run0)])
    a.rotate("ear", [(0, 12), (0.15, -30), (0.35, 30), (0.75, 30), (BOOM, 12)])
    a.rotate("tail", [(0, 14), (0.35, -20), (0.75, -20), (BOOM, 14)])
    a.attach("eye", [(0, "eye"), (0.2, "eye-dizzy"), (0.8, "eye")])
    a.attach("pupil", [(0, "pupil"), (0.2, None), (0.8, "pupil")])
    a.attach("mouth", [(0, "mouth-open"), (0.12, "mouth-ouch"), (0.8, "mouth-open")])
    a.attach("tongue", [(0, "tongue"), (0.12, None), (0.85, "tongue")])
    a.attach("stars", [(0, None), (0.25, "stars"), (0.85, None)])
    a.rotate("stars", [(0, 0), (0.25, 0), (0.45, 12), (0.65, -12), (0.85, 0), (BOOM, 0)])
    anims["Boom"] = a
    return anims


def side_puppy_1():
    return rig_for("Side_puppy_1")


def side_puppy_2():
    return rig_for("Side_puppy_2")
