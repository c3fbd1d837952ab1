"""Bath and towel pictures: the tiled bathroom, the tub with its tap and water, the tray with
its toys and tools, and the small things the tools work on.

Tools are drawn around the point that does the work, because the scene tests a probe box placed
at a fixed offset from the finger: the tweezers' tips, the brush head, the cutter's jaw and the
shower head sit where that offset puts them (see README-b.md, "Bath")."""

import math
import sys

import props as P
import style as S

TUB = (680, 280)          # both tub pictures: the tap and the water are placed in this space
TAP = (120, 170)          # the spout's mouth is at (10, 155) from the bottom-left corner
METAL = P.shade_of(S.WATER_LIGHT, 0.9)
METAL_DARK = P.shade_of(S.WATER_LIGHT, 0.72)
TUB_WHITE = "#FFFFFF"
TUB_INSIDE = P.shade_of(S.WATER_LIGHT, 0.93)


def bathroom():
    w, h = 1024, 768
    out = [P.flat("rect", P.shade_of(S.SKY, 1.3), x=0, y=0, width=w, height=h)]  # the grout
    # Square wall tiles; every tile gets the same soft lower shade so the wall stays quiet.
    size = 64
    for row in range(0, 10):
        for col in range(0, 17):
            x, y = col * size, row * size
            out.append(P.flat("rect", P.shade_of(S.SKY, 1.48), x=x + 3, y=y + 3,
                              width=size - 6, height=size - 6, rx=8))
            out.append(P.flat("rect", P.shade_of(S.SKY, 1.6), x=x + 3, y=y + 3,
                              width=size - 6, height=size - 14, rx=8))
    # A band of blue border tiles at shoulder height.
    out.append(P.flat("rect", P.shade_of(S.SKY, 1.25), x=0, y=300, width=w, height=36))
    for col in range(0, 33):
        out.append(P.flat("circle", P.shade_of(S.SKY, 1.05), cx=16 + col * 32, cy=318, r=7))
    # Floor.
    out.append(P.flat("rect", P.shade_of(S.WOOD, 1.35), x=0, y=610, width=w, height=h - 610))
    for col in range(0, 9):
        out.append(P.flat("rect", P.shade_of(S.WOOD, 1.2), x=col * 128 + (64 if col % 2 else 0) - 64,
                          y=640, width=120, height=6, rx=3))
        out.append(P.flat("rect", P.shade_of(S.WOOD, 1.2), x=col * 128 - 20, y=700, width=120,
                          height=6, rx=3))
    out.append(P.flat("rect", P.shade_of(S.WOOD, 1.1), x=0, y=604, width=w, height=10))
    # The wall shelf where the dish for the plucked hair balls comes to rest: it slides in to
    # (1080, 200) with its foot at y 159 (this picture is shown 1.3 times about its middle).
    sx0, sx1, sy = 872, 1040, 557
    out.append(P.rrect(sx0, sy, sx1 - sx0, 14, 6, S.WOOD, S.OUTLINE_SMALL, depth=4))
    for bx in (900, 1000):
        out.append(P.path("M%d,%d h14 v26 q0,4 -4,4 h-6 q-4,0 -4,-4 Z" % (bx - 7, sy + 12),
                          P.shade_of(S.WOOD, 0.85), S.OUTLINE_SMALL, 0))
    # A round bath mat in front of the tub.
    out.append(P.flat("ellipse", P.shade_of(S.PINK, 1.6), cx=512, cy=676, rx=300, ry=46))
    out.append(P.flat("ellipse", P.shade_of(S.PINK, 1.45), cx=512, cy=676, rx=250, ry=34))
    return w, h, "".join(out)


def tub_back():
    w, h = TUB
    out = P.rrect(16, 22, w - 32, 226, 80, TUB_WHITE, S.OUTLINE_LARGE, depth=0)
    out += P.ellipse(340, 72, 328, 64, TUB_WHITE, S.OUTLINE_LARGE, depth=0)
    out += P.ellipse(340, 80, 298, 46, TUB_INSIDE, S.OUTLINE_SMALL, depth=0)
    out += P.flat("ellipse", P.shade_of(TUB_INSIDE, 0.93), cx=340, cy=92, rx=280, ry=30)
    return w, h, out


def tub_front():
    w, h = TUB
    out = ""
    for x in (96, w - 96):  # two round feet
        out += P.ellipse(x, 258, 34, 20, S.YELLOW, S.OUTLINE_SMALL)
    body = ("M16,104 Q16,96 40,96 L640,96 Q664,96 664,104 L664,170 Q664,250 584,250 "
            "L96,250 Q16,250 16,170 Z")
    out += P.path(body, TUB_WHITE, S.OUTLINE_LARGE, depth=0)
    out += P.flat("path", P.shade_of(S.WATER_LIGHT, 0.96), d="M26,200 Q40,240 96,240 L584,240 "
                  "Q640,240 654,200 Z")
    out += P.flat("rect", P.shade_of(S.SKY, 1.05), x=22, y=150, width=w - 44, height=18)
    out += P.rrect(8, 90, w - 16, 30, 15, TUB_WHITE, S.OUTLINE_LARGE, depth=7)
    out += P.glint(150, 101, 70, 4, 0.9, 0)
    return w, h, out


def water(front):
    w, h = TUB
    if not front:
        body = P.flat("ellipse", S.WATER, cx=340, cy=86, rx=292, ry=38, opacity=0.9)
        body += P.flat("ellipse", P.shade_of(S.WATER, 1.3), cx=340, cy=76, rx=250, ry=22, opacity=0.8)
        return w, h, body
    waves = "M36,112 L36,74 " + " ".join(
        "Q%d,%d %d,74" % (56 + 40 * i, 62 if i % 2 == 0 else 86, 76 + 40 * i) for i in range(15))
    waves += " L644,74 L644,112 Z"
    body = P.group(P.path(waves, S.WATER, S.OUTLINE_SMALL, depth=0), opacity=0.92)
    body += P.tag("path", d="M70,84 q20,-6 40,0 M230,86 q20,-6 40,0 M430,86 q20,-6 40,0",
                  fill="none", stroke=S.WATER_LIGHT, stroke_width=5, stroke_linecap="round")
    for x in (120, 300, 520, 600):
        body += P.circle(x, 76, 9, S.WHITE, S.OUTLINE_TINY, 0)
    return w, h, body


def tap(open_):
    """A gooseneck tap standing on the far rim: the spout turns left and opens downward."""
    w, h = TAP
    out = P.rrect(40, 140, 56, 26, 10, METAL, S.OUTLINE_SMALL)
    out += P.stroke("M68,146 L68,40 Q68,14 44,14 L22,14", METAL, 20, S.OUTLINE_SMALL)
    out += P.rrect(2, 8, 24, 26, 7, METAL_DARK, S.OUTLINE_SMALL, depth=0)  # mouth near (10, 155)
    # The handle: upright when closed, turned a quarter when open.
    angle = 90 if open_ else 0
    knob = P.rrect(80, 80, 36, 14, 7, S.RED, S.OUTLINE_SMALL, depth=3)
    knob += P.rrect(91, 68, 14, 38, 7, S.RED, S.OUTLINE_SMALL, depth=3)
    knob += P.circle(98, 87, 8, P.shade_of(S.RED, 1.3), S.OUTLINE_SMALL, 0)
    out += P.stroke("M70,90 L94,88", METAL, 10, S.OUTLINE_SMALL)
    out += P.group(knob, transform="rotate(%d 98 87)" % (45 if open_ else 0))
    if open_:
        out += P.path("M14,40 q-8,12 -8,18 a8,8 0 0 0 16,0 q0,-6 -8,-18 Z", S.WATER, 3, 0)
    return w, h, out


def tray():
    w, h = 1040, 150
    out = P.rrect(4, 24, w - 8, 120, 40, S.WOOD, S.OUTLINE_LARGE, depth=18)
    out += P.rrect(30, 34, w - 60, 50, 24, P.shade_of(S.WOOD, 1.25), 0, depth=0)
    return w, h, out


# ------------------------------------------------------------------ toys (110 x 110)
def duck():
    o = P.ellipse(60, 80, 44, 27, S.YELLOW, S.OUTLINE_SMALL)
    o += P.path("M20,68 q-10,-16 4,-24 q4,16 12,20 Z", S.YELLOW, S.OUTLINE_SMALL, 0)
    o += P.circle(68, 40, 25, S.YELLOW, S.OUTLINE_SMALL)
    o += P.path("M88,42 q20,-2 18,8 q-6,8 -20,4 Z", S.ORANGE, S.OUTLINE_SMALL, 2)
    o += P.circle(74, 34, 5, S.IRIS, 0, 0) + P.circle(76, 32, 1.8, S.WHITE, 0, 0)
    o += P.path("M38,76 q14,14 32,0", P.shade_of(S.YELLOW, 0.9), S.OUTLINE_TINY, 0)
    return o


def boat():
    o = P.stroke("M56,14 L56,70", S.WOOD, 6, S.OUTLINE_TINY)
    o += P.path("M60,18 L92,64 L60,64 Z", S.WHITE, S.OUTLINE_SMALL, 3)
    o += P.path("M52,26 L24,64 L52,64 Z", S.YELLOW, S.OUTLINE_SMALL, 3)
    o += P.path("M8,70 L102,70 Q94,100 74,100 L36,100 Q16,100 8,70 Z", S.RED, S.OUTLINE_SMALL, 6)
    o += P.flat("rect", S.WHITE, x=22, y=80, width=68, height=5, rx=2.5)
    return o


def ball():
    cid = P.uid("clip")
    o = P.circle(55, 58, 44, S.WHITE, 0, 0)
    o += '<clipPath id="%s"><circle cx="55" cy="58" r="44"/></clipPath>' % cid
    seg = ""
    for i, c in enumerate((S.RED, S.BLUE, S.YELLOW)):
        a = math.radians(-90 + i * 120)
        seg += P.tag("ellipse", cx=55 + 30 * math.cos(a), cy=58 + 30 * math.sin(a), rx=20, ry=50,
                     fill=c, transform="rotate(%s %s %s)" % (P.num(i * 120), P.num(55 + 30 * math.cos(a)),
                                                              P.num(58 + 30 * math.sin(a))))
    o += P.group(seg, clip_path="url(#%s)" % cid)
    o += P.group(P.flat("path", S.OUTLINE, d="M11,58 A44,44 0 0 0 99,58 A44,38 0 0 1 11,58 Z",
                        opacity=0.15))
    o += P.circle(55, 58, 44, "none", S.OUTLINE_SMALL, 0)
    o += P.circle(55, 58, 8, S.WHITE, S.OUTLINE_TINY, 0)
    o += P.glint(38, 36, 12, 6, 0.6)
    return o


def fish():
    o = P.path("M80,60 L106,38 Q100,60 106,90 Z", S.ORANGE, S.OUTLINE_SMALL, 4)
    o += P.ellipse(50, 64, 42, 32, S.ORANGE, S.OUTLINE_SMALL)
    o += P.path("M40,34 q14,-16 30,2 Z", S.ORANGE, S.OUTLINE_SMALL, 0)
    o += P.path("M44,64 q8,8 0,20", "none", S.OUTLINE_TINY, 0)
    o += P.circle(26, 56, 7, S.WHITE, S.OUTLINE_TINY, 0) + P.circle(24, 57, 3.5, S.IRIS, 0, 0)
    o += P.tag("path", d="M14,74 q6,4 12,2", fill="none", stroke=S.OUTLINE, stroke_width=3,
               stroke_linecap="round")
    return o


def frog():
    o = P.ellipse(55, 74, 44, 30, S.GREEN, S.OUTLINE_SMALL)
    for x in (32, 78):
        o += P.circle(x, 42, 16, S.GREEN, S.OUTLINE_SMALL)
        o += P.circle(x, 41, 9, S.WHITE, S.OUTLINE_TINY, 0) + P.circle(x + 1, 42, 4.5, S.IRIS, 0, 0)
    o += P.tag("path", d="M34,76 Q55,94 76,76", fill="none", stroke=S.OUTLINE, stroke_width=4,
               stroke_linecap="round")
    for x in (24, 86):
        o += P.ellipse(x, 102, 16, 7, P.shade_of(S.GREEN, 0.85), S.OUTLINE_TINY, 0)
    o += P.circle(32, 86, 5, S.CHEEK, 0, 0) + P.circle(78, 86, 5, S.CHEEK, 0, 0)
    return o


def whale():
    o = P.path("M10,70 Q10,30 56,30 Q100,30 100,70 Q100,100 56,100 L24,100 Q10,100 10,70 Z",
               S.BLUE, S.OUTLINE_SMALL, 8)
    o += P.path("M92,58 L108,40 Q110,60 100,74 Z", S.BLUE, S.OUTLINE_SMALL, 0)
    o += P.flat("path", P.shade_of(S.BLUE, 1.5), d="M18,80 Q56,96 96,80 Q90,98 56,98 L28,98 Q18,96 18,80 Z")
    o += P.circle(40, 62, 5, S.IRIS, 0, 0) + P.circle(41.5, 60.5, 1.8, S.WHITE, 0, 0)
    o += P.stroke("M60,28 q-2,-12 -8,-18 M60,28 q2,-12 10,-16", S.WATER_LIGHT, 5, S.OUTLINE_TINY)
    return o


# Toy n = TOYS[n - 1] (the duck is the default toy), with a vertical shift that puts the toy's
# lowest point on the middle of its shadow: the shadow sits at y 20 from the toy's bottom edge,
# at 5 for toy 1 and 10 for toys 4 and 5 (picture rows 90, 105 and 100).
TOYS = [(duck, -2), (boat, -10), (ball, -12), (fish, 4), (frog, -9), (whale, -10)]


# ------------------------------------------------------------------ tools
def tweezers(held=None):
    """Tweezers lying from the handle end (upper right) to the tips at (30, 90)."""
    w, h = 120, 120
    # Two springy arms joined at the back end, bowed apart, meeting again at the tips.
    o = P.stroke("M104,14 Q52,30 30,88", METAL, 9, S.OUTLINE_SMALL)
    o += P.stroke("M108,20 Q92,70 32,92", P.shade_of(METAL, 0.94), 9, S.OUTLINE_SMALL)
    o += P.stroke("M90,19 L70,26", S.PINK, 11, S.OUTLINE_TINY)
    o += P.stroke("M102,34 L96,52", S.PINK, 11, S.OUTLINE_TINY)
    o += P.circle(106, 17, 8, METAL_DARK, S.OUTLINE_TINY, 0)
    if held == "hair":
        o += hairball_at(26, 94, 16)
    elif held == "leaf":
        o += leaf_at(24, 96, 22, -30)
    return w, h, o


def hairball_at(cx, cy, r):
    """A fluffy ball of shed fur: a scalloped edge and a few curly strands."""
    n = 22
    d = ""
    for i in range(n + 1):
        a = math.radians(i * 360.0 / n)
        x, y = cx + r * 0.86 * math.cos(a), cy + r * 0.86 * math.sin(a)
        if i == 0:
            d = "M%s,%s" % (P.num(x), P.num(y))
            continue
        am = math.radians((i - 0.5) * 360.0 / n)
        d += " Q%s,%s %s,%s" % (P.num(cx + r * 1.22 * math.cos(am)), P.num(cy + r * 1.22 * math.sin(am)),
                                P.num(x), P.num(y))
    o = P.path(d + " Z", S.FUR_SHADE, S.OUTLINE_TINY, r * 0.25)
    sw = max(2.0, r * 0.13)
    for (x0, y0, x1, y1, x2, y2) in ((-.55, -.15, -.35, -.45, -.05, -.3), (.05, -.5, .35, -.6, .5, -.25),
                                     (-.4, .35, -.1, .1, .15, .4), (.2, .05, .45, .0, .55, .3)):
        o += P.tag("path", d="M%s,%s Q%s,%s %s,%s" % (P.num(cx + x0 * r), P.num(cy + y0 * r), P.num(cx + x1 * r),
                                                      P.num(cy + y1 * r), P.num(cx + x2 * r), P.num(cy + y2 * r)),
                   fill="none", stroke=S.EAR, stroke_width=sw, stroke_linecap="round")
    return o


def leaf_at(cx, cy, r, rot):
    d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        P.num(cx - r), P.num(cy), P.num(cx - r * .1), P.num(cy - r * .9), P.num(cx + r), P.num(cy),
        P.num(cx - r * .1), P.num(cy + r * .9), P.num(cx - r), P.num(cy))
    o = P.path(d, S.TREE, S.OUTLINE_TINY, r * 0.18)
    o += P.tag("path", d="M%s,%s L%s,%s" % (P.num(cx - r * 1.25), P.num(cy), P.num(cx + r * .7), P.num(cy)),
               fill="none", stroke=S.TREE_DARK, stroke_width=max(2, r * 0.12), stroke_linecap="round")
    return P.group(o, transform="rotate(%s %s %s)" % (P.num(rot), P.num(cx), P.num(cy)))


def toothbrush(paste):
    """A toothbrush lying flat, bristles up, its head 70 px right of the picture's centre."""
    w, h = 200, 70
    o = P.path("M10,44 Q10,34 22,34 L120,38 Q130,38 140,34 L186,32 Q194,32 194,40 L194,48 "
               "Q194,54 186,54 L140,52 Q130,50 120,50 L22,54 Q10,54 10,44 Z", S.BLUE, S.OUTLINE_SMALL, 5)
    o += P.rrect(150, 12, 40, 22, 5, S.WHITE, S.OUTLINE_SMALL, depth=0)
    for x in (158, 168, 178):
        o += P.tag("path", d="M%d,15 V31" % x, stroke=S.WATER, stroke_width=3, stroke_linecap="round")
    o += P.glint(60, 40, 30, 3, 0.6, 0)
    if paste:
        o += P.path("M146,10 Q150,-2 166,4 Q176,-4 186,6 Q196,12 188,16 L150,16 Q142,16 146,10 Z",
                    S.WHITE, S.OUTLINE_TINY, 0)
        o += P.tag("path", d="M154,9 Q164,4 180,10", fill="none", stroke=S.SKY, stroke_width=4,
                   stroke_linecap="round")
    return w, h, o


def cutter(closed, w=180, h=160):
    """A claw clipper with its jaw at the lower left, (56, 48) from the centre; handles up right."""
    k = w / 180.0
    ang = 0 if closed else 16
    metal = P.shade_of(METAL, 0.98)
    jaw_x, jaw_y = 34, 128
    # Lower handle and jaw.
    lower = P.stroke("M%d,%d Q70,126 104,116" % (jaw_x + 6, jaw_y), metal, 16, S.OUTLINE_SMALL)
    lower += P.stroke("M104,116 Q136,108 160,116", S.RED, 22, S.OUTLINE_SMALL)
    upper = P.stroke("M%d,%d Q64,108 100,96" % (jaw_x + 6, jaw_y - 6), metal, 16, S.OUTLINE_SMALL)
    upper += P.stroke("M100,96 Q130,80 152,62", S.RED, 22, S.OUTLINE_SMALL)
    o = lower + P.group(upper, transform="rotate(%d 58 118)" % -ang)
    # The round cutting ring at the jaw.
    o += P.circle(jaw_x, jaw_y, 16, metal, S.OUTLINE_SMALL, 3)
    o += P.circle(jaw_x, jaw_y, 7, S.WHITE, S.OUTLINE_TINY, 0)
    o += P.circle(60, 118, 7, METAL_DARK, S.OUTLINE_TINY, 0)
    if not closed:
        o += P.stroke("M110,108 Q116,96 112,84", METAL_DARK, 4, 2)
    return w, h, P.group(o, transform="scale(%s)" % P.num(k)) if k != 1 else o


def soap(dish):
    if not dish:
        w, h = 110, 80
        o = P.rrect(8, 20, 94, 52, 22, S.PINK, S.OUTLINE_SMALL, depth=8)
        o += P.glint(36, 32, 16, 5, 0.6, -8)
        for x, y, r in ((22, 18, 9), (38, 12, 7), (84, 16, 8)):
            o += P.circle(x, y, r, S.WHITE, S.OUTLINE_TINY, 0)
        return w, h, o
    w, h = 140, 100
    o = P.ellipse(70, 76, 64, 18, S.SKY, S.OUTLINE_SMALL, 5)
    o += P.rrect(24, 32, 92, 44, 20, S.PINK, S.OUTLINE_SMALL, depth=7)
    o += P.glint(50, 42, 16, 5, 0.6, -8)
    for x, y, r in ((34, 28, 9), (52, 22, 7), (100, 26, 8)):
        o += P.circle(x, y, r, S.WHITE, S.OUTLINE_TINY, 0)
    return w, h, o


def towel(hanging):
    col, band = S.ORANGE, S.WHITE  # warm, so it stands out on the cool tiles
    if hanging:
        # A towel folded over a rail: the back half hangs longer than the front flap.
        w, h = 150, 210
        o = P.path("M26,22 L124,22 L124,198 Q124,206 116,206 L34,206 Q26,206 26,198 Z",
                   P.shade_of(col, 0.82), S.OUTLINE_SMALL, 0)
        o += P.path("M20,22 L130,22 L130,150 Q130,160 120,160 L30,160 Q20,160 20,150 Z", col,
                    S.OUTLINE_SMALL, 10)
        for y in (118, 134):
            o += P.flat("rect", band, x=22, y=y, width=106, height=8)
        o += P.tag("path", d="M36,206 v4 M56,206 v4 M76,206 v4 M96,206 v4 M114,206 v4",
                   stroke=S.OUTLINE, stroke_width=3, stroke_linecap="round")
        o += P.rrect(4, 12, 142, 18, 9, METAL, S.OUTLINE_SMALL, depth=0)  # the rail in front
        for x in (4, 128):
            o += P.circle(x + 9, 21, 9, METAL_DARK, S.OUTLINE_SMALL, 0)
        return w, h, o
    # Carried: the same striped towel, held up by one corner so it hangs in soft folds, its
    # fringed ends showing, the way a towel in a hand looks.
    w, h = 150, 120
    back = "M40,14 L128,26 Q136,60 126,100 L40,108 Q30,60 40,14 Z"
    o = P.path(back, P.shade_of(col, 0.82), S.OUTLINE_SMALL, 0)
    front = "M22,10 L112,18 Q118,40 110,62 Q120,84 112,104 L24,112 Q16,86 26,60 Q14,36 22,10 Z"
    o += P.path(front, col, S.OUTLINE_SMALL, 8)
    o += P.tag("path", d="M25,30 L114,36 M24,86 L112,84", fill="none", stroke=band, stroke_width=7,
               stroke_linecap="round")
    o += P.tag("path", d="M60,16 Q56,60 64,108 M86,18 Q92,62 84,106", fill="none",
               stroke=P.shade_of(col, 0.8), stroke_width=3, stroke_linecap="round")  # the folds
    o += P.tag("path", d="M30,112 v6 M44,111 v6 M58,110 v6 M72,109 v6 M86,108 v6 M100,106 v6",
               stroke=S.OUTLINE, stroke_width=3, stroke_linecap="round")  # the fringe
    return w, h, o


def shower():
    """A hand shower, head down: the spray leaves the face near the bottom middle."""
    w, h = 130, 200
    o = P.stroke("M96,0 Q96,40 76,64", S.WHITE, 12, S.OUTLINE_SMALL)  # the hose
    o += P.stroke("M76,62 L66,122", METAL, 24, S.OUTLINE_SMALL)
    o += P.path("M12,178 Q14,128 65,126 Q116,128 118,178 Z", METAL, S.OUTLINE_SMALL, 10)
    o += P.ellipse(65, 178, 54, 14, METAL_DARK, S.OUTLINE_SMALL, 0)
    for x, y in ((40, 176), (54, 181), (65, 176), (76, 181), (90, 176), (65, 186), (46, 186), (84, 186)):
        o += P.circle(x, y, 3, S.WATER_LIGHT, 0, 0)
    o += P.glint(40, 148, 12, 5, 0.7, -30)
    o += P.rrect(58, 76, 20, 30, 8, S.BLUE, S.OUTLINE_TINY, depth=0, )
    return w, h, o


def plate():
    """A shallow dish seen a little from above: a rim, the hollow inside where the plucked hair
    balls land (at (100, 45)), and its body on a foot, which stands on the wall shelf."""
    w, h = 200, 90
    body = "M10,40 C14,70 50,80 100,80 C150,80 186,70 190,40 Z"
    o = P.rrect(70, 74, 60, 12, 5, P.shade_of(S.BLUE, 1.35), S.OUTLINE_SMALL, 0)  # the foot
    o += P.path(body, P.shade_of(S.BLUE, 1.35), S.OUTLINE_SMALL, 8)
    o += P.tag("path", d="M30,58 C60,68 140,68 170,58", fill="none", stroke=S.WHITE, stroke_width=5,
               stroke_linecap="round", opacity=0.8)
    o += P.ellipse(100, 40, 92, 22, S.WHITE, S.OUTLINE_SMALL, 0)  # the rim
    o += P.ellipse(100, 42, 74, 14, P.shade_of(S.WATER_LIGHT, 0.95), S.OUTLINE_TINY, 0)  # the hollow
    return w, h, o


def paw():
    """A raised front paw, pads towards the viewer, its leg reaching down to the tub's rim."""
    w, h = 120, 120
    o = P.rrect(30, 70, 60, 50, 18, S.FUR_SHADE, S.OUTLINE_SMALL, depth=0)
    o += P.path("M20,68 Q16,30 60,28 Q104,30 100,68 Q102,100 60,100 Q18,100 20,68 Z",
                S.FUR_LIGHT, S.OUTLINE_SMALL, 8)
    o += P.ellipse(60, 76, 17, 13, S.CHEEK, S.OUTLINE_TINY, 0)
    for dx, dy in CLAWS:
        a = math.atan2(-dy, dx)
        o += P.circle(60 + 24 * math.cos(a), 62 + 22 * math.sin(a), 8, S.CHEEK, S.OUTLINE_TINY, 0)
    return w, h, o


# Claw spots relative to the paw's centre, design units (y up), the mean of both paws.
CLAWS = [(36, 7), (15, 31), (-11.5, 33.5), (-35.5, 7.5)]


def claw(i):
    """One long claw, a thin hook from the toe outwards over its hit spot."""
    w, h = 120, 120
    dx, dy = CLAWS[i - 1]
    a = math.atan2(-dy, dx)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    bx, by = 60 + 30 * ux, 60 + 30 * uy
    tx, ty = 60 + 50 * ux + nx * 5, 60 + 50 * uy + ny * 5
    d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        P.num(bx + nx * 4.5), P.num(by + ny * 4.5), P.num(60 + 44 * ux + nx * 7), P.num(60 + 44 * uy + ny * 7),
        P.num(tx), P.num(ty), P.num(60 + 40 * ux - nx * 1), P.num(60 + 40 * uy - ny * 1),
        P.num(bx - nx * 4.5), P.num(by - ny * 4.5))
    return w, h, P.path(d, "#FFFFFF", S.OUTLINE_TINY, 0)


def bubble():
    w, h = 56, 56
    o = ""
    for cx, cy, r in ((20, 32, 15), (37, 30, 15), (28, 18, 13), (30, 38, 12)):
        o += P.circle(cx, cy, r, S.WHITE, S.OUTLINE_TINY, 0)
    o += P.flat("path", P.shade_of(S.WATER_LIGHT, 0.95), d="M10,38 Q28,52 48,38 Q40,50 28,50 Q16,50 10,38 Z")
    o += P.glint(22, 14, 5, 3, 0.9)
    return w, h, o


def teeth_dirt():
    w, h = 100, 56
    o = ""
    for cx, cy, rx, ry in ((28, 30, 20, 14), (52, 26, 22, 16), (74, 32, 18, 13)):
        o += P.flat("ellipse", S.DIRT, cx=cx, cy=cy, rx=rx, ry=ry, opacity=0.75)
    o += P.flat("circle", S.DIRT_SPOT, cx=44, cy=30, r=5) + P.flat("circle", S.DIRT_SPOT, cx=68, cy=28, r=4)
    return w, h, o


def drop():
    w, h = 32, 44
    o = P.path("M16,4 Q4,22 4,28 A12,12 0 0 0 28,28 Q28,22 16,4 Z", S.WATER, S.OUTLINE_TINY, 4)
    o += P.glint(11, 26, 3, 5, 0.8, 15)
    return w, h, o


def main(outdir):
    pics = P.Pictures()
    pics.add("V3BG", *bathroom())
    pics.add("V3BTB", *tub_back())
    pics.add("V3BTF", *tub_front())
    pics.add("V3BTWater_1", *water(False))
    pics.add("V3BTWater_2", *water(True))
    for n, is_open in ((1, False), (2, True)):
        pics.add("V3BTTap%d" % n, *tap(is_open))
    pics.add("V3Panel", *tray())
    for n, (draw, dy) in enumerate(TOYS, start=1):
        pics.add("V3Toy_%d" % n, 110, 110, P.group(draw(), transform="translate(0,%d)" % dy))
    pics.add("V3ToyS", 90, 24, P.shadow(45, 12, 42, 10, 0.25))
    for name, held in (("V3PlukS", None), ("V3PlukUse_0", None), ("V3PlukUse_1", "hair"),
                       ("V3PlukUse_2", "leaf")):
        pics.add(name, *tweezers(held))
    pics.add("V3HairBall", 56, 56, hairball_at(28, 28, 24))
    pics.add("V3Leaf", 64, 52, leaf_at(33, 26, 26, -20))
    pics.add("V3BrushP", *toothbrush(False))
    pics.add("V3BrushU", *toothbrush(True))
    pics.add("V3Cut1", *cutter(False))
    pics.add("V3Cut2", *cutter(True))
    pics.add("V3CutterP", *cutter(False, 144, 128))
    pics.add("V3Soap", *soap(False))
    pics.add("V3SoapP", *soap(True))
    pics.add("V3TowelP", *towel(True))
    pics.add("V3TowelU", *towel(False))
    pics.add("V3Shower", *shower())
    pics.add("V3Plate", *plate())
    pics.add("V3RHand_0", *paw())
    for i in range(1, 5):
        pics.add("V3RHand_%d" % i, *claw(i))
    pics.add("V3SBub", *bubble())
    pics.add("V3TDirt", *teeth_dirt())
    pics.add("waterdrops", *drop())
    pics.write(outdir)


if __name__ == "__main__":
    main(sys.argv[1])
