"""The kitchen corner (feeding): the room, the five foods, their thought bubbles, the basket and
plate they lie on, and the milk being poured.

Usage: make.py SVGDIR. The background is 1024 × 768 and shown 1.3 times larger. The foods sit at
the left edge of the layer (x -34..41); the basket and plate are drawn where the scene places them.
"""

import sys

from shapes import Pic, circle, ellipse, heart, path, rect, star, write_all
from style import (BLUE, FLOOR, FUR_LIGHT, GREEN, ORANGE, OUTLINE, OUTLINE_SMALL, OUTLINE_TINY,
                   PINK, RED, SKY, TREE, WATER_LIGHT, WHITE, WOOD, YELLOW, shade)
import things

W, H = 1024, 768
SOFT_LINE = shade(OUTLINE, 1.45)
CREAM = "#FFF6E6"
MILK = "#FFFFFF"


def soft(colour, amount=0.35):
    return shade(colour, 1 + amount)


def to_bg(x, y):
    """A layer point (y up) as a point of the background picture, which is shown 1.3 ×."""
    return (512 + (x - 512) / 1.3, 384 - (y - 384) / 1.3)


# ---------------------------------------------------------------- foods

def bone(pic, cx, cy, s):
    things.bone(pic, cx, cy, 1.4 * s, -8, line=OUTLINE_SMALL)


def chicken(pic, cx, cy, s):
    # A drumstick: a teardrop of golden meat narrowing to a bone with two knobs.
    with things.at(pic, cx, cy, s, -40) as L:
        pic.shape(rect(-5, 0, 10, 40, 5), CREAM, line=L, k=3)              # the bone end
        for x in (-7, 7):
            pic.shape(circle(x, 42, 7.5), CREAM, line=L, k=3)
        pic.shape(path("M-7,16 C-30,4 -38,-16 -34,-30 C-30,-46 -16,-52 0,-52 C16,-52 30,-46 34,-30 "
                       "C38,-16 30,4 7,16 Z"), shade(ORANGE, 0.92), line=L, k=10,
                  shade_fill=shade(ORANGE, 0.72))
        pic.shape(ellipse(-14, -32, 8, 5), shade(ORANGE, 1.35), line=0, k=0)


def meat(pic, cx, cy, s):
    with things.at(pic, cx, cy, s, 6) as L:
        pic.shape(path("M-50,-6 C-52,-26 -30,-34 -8,-30 C10,-27 22,-36 38,-30 C54,-24 56,-2 48,12 "
                       "C40,26 14,30 -10,28 C-34,26 -48,14 -50,-6 Z"), RED, line=L, k=9,
                  shade_fill=shade(RED, 0.78))
        pic.shape(path("M-38,-8 C-38,-20 -24,-24 -12,-20"), "none", line=0, k=0)
        pic.line("M-38,-6 C-38,-20 -22,-24 -10,-20", shade(RED, 1.5), 6)
        pic.shape(ellipse(20, 2, 12, 9), CREAM, line=L, k=3)
        pic.shape(ellipse(20, 2, 5, 4), shade(FUR_LIGHT, 0.9), line=0, k=0)


def carton(pic, cx, cy, s, rot=0.0):
    """The milk carton: blue and white, a gable top with its spout on the left."""
    with things.at(pic, cx, cy, s, rot) as L:
        pic.shape(path("M-28,-38 L-20,-60 H20 L28,-38 Z"), shade(BLUE, 1.35), line=L, k=4)
        pic.shape(rect(-24, -70, 20, 12, 3), shade(BLUE, 1.35), line=L, k=0)          # spout
        pic.shape(rect(-30, -40, 60, 100, 8), WHITE, line=L, k=8, shade_fill=WATER_LIGHT)
        pic.shape(path("M-30,4 C-10,-6 10,14 30,4 V52 C30,56 26,60 22,60 H-22 C-26,60 -30,56 -30,52 Z"),
                  BLUE, line=0, k=6)
        pic.shape(rect(-30, -40, 60, 100, 8), "none", line=L, k=0)
        pic.shape(heart(0, -14, 10), PINK, line=L * 0.75, k=0)


def milk(pic, cx, cy, s):
    carton(pic, cx, cy + 4 * s, s * 0.95)


# The food bag: its open corner is at the top left, where the poured kibble comes out.
def bag(pic, cx, cy, s):
    with things.at(pic, cx, cy, s, 0) as L:
        pic.shape(path("M-44,-58 L-30,-76 L-10,-60 L10,-74 L30,-60 L44,-70 L44,70 C44,76 40,80 34,80 "
                       "H-34 C-40,80 -44,76 -44,70 Z"), ORANGE, line=L, k=10,
                  shade_fill=shade(ORANGE, 0.78))
        pic.shape(path("M-44,-58 L-30,-76 L-24,-66 Z"), shade(ORANGE, 0.6), line=L, k=0)
        pic.shape(circle(0, 10, 30), CREAM, line=L, k=6, shade_fill=shade(FUR_LIGHT, 0.98))
        things.paw(pic, 0, 14, 0.9, colour=FLOOR)
        for x, y in ((-30, -70), (-36, -84), (-22, -86)):                       # kibble peeking out
            pic.shape(circle(x, y, 5), FLOOR, line=L, k=0)


FOOD_SIZES = [(140, 76), (112, 112), (132, 88), (80, 150), (92, 180)]
FOODS = [bone, chicken, meat, milk, bag]
BAG_OPENING = (10, 140)   # where the scene puts the kibble stream, from the bag's bottom left


def food(n):
    w, h = FOOD_SIZES[n - 1]
    pic = Pic(w, h)
    if n == 5:
        # The bag's open corner (-36, -70 in its own units) lands on the point where the scene
        # emits the kibble, counted from the picture's bottom left.
        s = 0.9
        ox, oy = BAG_OPENING
        FOODS[4](pic, ox + 36 * s - 2, (h - oy) + 70 * s, s)
    else:
        FOODS[n - 1](pic, w / 2, h / 2, 1.0)
    return pic


# ---------------------------------------------------------------- thought bubbles

BUBBLE_W, BUBBLE_H = 260, 220
BUBBLE_PUFFS = [(-70, 6, 44), (-34, -30, 50), (16, -36, 52), (62, -12, 46), (58, 30, 40),
                (10, 40, 48), (-44, 36, 42), (0, 0, 60)]
BUBBLE_FOOD_SCALE = [0.9, 0.9, 0.9, 0.72, 0.6]


def thought(n):
    pic = Pic(BUBBLE_W, BUBBLE_H)
    cx, cy = 146, 92
    for x, y, r in ((28, 200, 9), (50, 178, 14)):          # the trail towards the puppy's head
        pic.shape(circle(x, y, r), WHITE, line=OUTLINE_SMALL, k=3, shade_fill=WATER_LIGHT)
    pic.cluster([(cx + x, cy + y, r) for x, y, r in BUBBLE_PUFFS], WHITE, line=OUTLINE_SMALL, k=8,
                shade_fill=WATER_LIGHT)
    FOODS[n - 1](pic, cx, cy + (8 if n == 5 else 0), BUBBLE_FOOD_SCALE[n - 1])
    return pic


# ---------------------------------------------------------------- milk pouring

# Shown centred at (540, 390), so this canvas spans the scene from (430, 180) to (650, 600). The
# feeding puppy's head reaches y 486 and its eyes sit at (468, 345) and (572, 345), its mouth at
# (520, 285): the carton is held above the head with its spout over the mouth, and the stream
# falls between the eyes into the open mouth. (No taller: the kitchen's page stays 512 high.)
POUR_W, POUR_H = 220, 420
CARTON_AT, CARTON_TURN, CARTON_SCALE = (153, 52), -75, 0.8
SPOUT = (97, 55)                   # the spout of the turned carton, in this picture
STREAM_END = (87, 312)             # the scene's (517, 288), in the mouth


def pouring():
    pic = Pic(POUR_W, POUR_H)
    carton(pic, CARTON_AT[0], CARTON_AT[1], CARTON_SCALE, CARTON_TURN)
    return pic


def stream(frame):
    # Three frames of the milk falling from the spout: the wave and the drops move down.
    pic = Pic(POUR_W, POUR_H)
    (x0, y0), (x1, y1) = SPOUT, STREAM_END
    wave = (-6, 0, 6)[frame]
    d = "M%g,%g C%g,%g %g,%g %g,%g" % (x0, y0, x0 - 6 + wave, y0 + 90, x1 + 2 - wave / 2, y1 - 120, x1,
                                       y1)
    pic.stroke(d, MILK, 16, line=OUTLINE_TINY, k=4)
    for i in range(3):  # drops beside the upper stream, over the forehead, never the eyes
        t = (i + frame / 3.0) / 3.0
        x = x0 - 14 + 3 * i - 2 * frame
        y = y0 + 30 + t * 90
        pic.shape(ellipse(x - 8, y, 5, 7), MILK, line=OUTLINE_TINY, k=2, shade_fill=WATER_LIGHT)
    for j, (dx, r) in enumerate(((-16, 6), (14, 5), (0, 4))):
        lift = ((j + frame) % 3) * 5
        pic.shape(circle(x1 + dx, y1 - 4 - lift, r), MILK, line=OUTLINE_TINY, k=2,
                  shade_fill=WATER_LIGHT)
    return pic


# ---------------------------------------------------------------- basket, plate, kitchen

def basket():
    pic = Pic(230, 140)
    pic.flat(ellipse(115, 128, 104, 9), OUTLINE, opacity=0.15)
    pic.shape(path("M10,40 C10,30 220,30 220,40 L204,118 C202,126 196,130 188,130 H42 C34,130 28,126 "
                   "26,118 Z"), WOOD, line=OUTLINE_SMALL, k=12)
    for y in (64, 92):
        pic.line("M%d,%d H%d" % (18 + (y - 40) * 0.18, y, 212 - (y - 40) * 0.18), shade(WOOD, 0.78), 6)
    for x in (60, 115, 170):
        pic.line("M%d,44 L%d,126" % (x, x + (x - 115) * -0.1), shade(WOOD, 0.82), 5)
    pic.shape(path("M10,40 C10,30 220,30 220,40 L204,118 C202,126 196,130 188,130 H42 C34,130 28,126 "
                   "26,118 Z"), "none", line=OUTLINE_SMALL, k=0)
    pic.stroke("M10,38 C40,30 190,30 220,38", shade(WOOD, 1.1), 12, line=OUTLINE_SMALL, k=0)
    pic.stroke("M40,36 C50,-6 180,-6 190,36", shade(WOOD, 0.9), 9, line=OUTLINE_SMALL, k=0)
    return pic


def plate():
    pic = Pic(230, 70)
    pic.flat(ellipse(115, 58, 100, 9), OUTLINE, opacity=0.15)
    pic.shape(ellipse(115, 36, 108, 26), WHITE, line=OUTLINE_SMALL, k=6, shade_fill=WATER_LIGHT)
    pic.shape(ellipse(115, 34, 80, 16), shade(WATER_LIGHT, 1.4), line=OUTLINE_TINY, k=0,
              outline=shade(BLUE, 1.4))
    return pic


def kitchen():
    pic = Pic(W, H)
    line = OUTLINE_TINY
    floor_y = to_bg(0, 95)[1]
    pic.flat(rect(0, 0, W, floor_y), soft(GREEN, 0.65))
    # Tiles behind the puppy and a rail under them.
    tile_top = to_bg(0, 420)[1]
    for j, y in enumerate(range(int(tile_top), int(floor_y), 46)):
        for i, x in enumerate(range(-20 + (j % 2) * 23, W, 46)):
            pic.flat(rect(x + 2, y + 2, 42, 42, 8), soft(WATER_LIGHT, 0.3 if (i + j) % 2 else 0.1))
    pic.shape(rect(-10, tile_top - 14, W + 20, 16, 6), soft(WOOD, 0.3), line=line, k=4,
              outline=SOFT_LINE)
    # Floor: soft checks, and a mat under the puppy.
    pic.flat(rect(0, floor_y, W, H - floor_y), soft(WOOD, 0.35))
    for j, y in enumerate(range(int(floor_y), H, 40)):
        for x in range(-40 + (j % 2) * 40, W, 80):
            pic.flat(rect(x, y, 40, 40), soft(WOOD, 0.2))
    pic.shape(rect(-10, floor_y - 8, W + 20, 14, 5), soft(WOOD, 0.1), line=line, k=0,
              outline=SOFT_LINE)
    mx, my = to_bg(520, 80)
    pic.shape(ellipse(mx, my, 230, 40), soft(RED, 0.45), line=line, k=8, outline=SOFT_LINE)
    window(pic)
    shelf(pic)
    fridge(pic)
    return pic


def window(pic):
    line = OUTLINE_TINY
    x0, y0 = to_bg(250, 660)
    x1, y1 = to_bg(430, 470)
    pic.shape(rect(x0 - 12, y0 - 12, x1 - x0 + 24, y1 - y0 + 24, 18), WHITE, line=line, k=5,
              shade_fill=soft(WOOD, 0.55), outline=SOFT_LINE)
    pic.shape(rect(x0, y0, x1 - x0, y1 - y0, 10), soft(SKY, 0.25), line=line, k=0, outline=SOFT_LINE)
    pic.cluster([(x0 + 40, y0 + 40, 14), (x0 + 58, y0 + 34, 18), (x0 + 78, y0 + 42, 13)], WHITE,
                line=2, k=0, outline=SOFT_LINE)
    pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g Z" % (x0, y1, x0 + 40, y1 - 40, x1 - 30, y1 - 50, x1, y1)),
              soft(TREE, 0.35), line=2, k=0, outline=SOFT_LINE)
    pic.shape(rect((x0 + x1) / 2 - 5, y0, 10, y1 - y0, 3), WHITE, line=line, k=0, outline=SOFT_LINE)
    pic.shape(rect(x0 - 24, y1 + 8, x1 - x0 + 48, 14, 6), soft(WOOD, 0.2), line=line, k=0,
              outline=SOFT_LINE)
    for i, x in enumerate((x0 + 10, x1 - 40)):
        pic.shape(rect(x, y1 - 10, 30, 20, 6), soft((PINK, YELLOW)[i], 0.3), line=line, k=0,
                  outline=SOFT_LINE)


def shelf(pic):
    # The low cupboard at the left edge: the plate stands on its top, the basket on the shelf
    # above it.
    line = OUTLINE_TINY
    x1 = to_bg(150, 0)[0]
    top_low = to_bg(0, 62)[1]
    top_high = to_bg(0, 212)[1]
    floor_y = to_bg(0, 95)[1]
    pic.shape(rect(-20, top_low, x1 + 20, H - top_low + 20, 10), soft(WOOD, 0.1), line=line, k=10,
              outline=SOFT_LINE)
    pic.shape(rect(-20, top_low - 14, x1 + 34, 18, 7), soft(WOOD, 0.0), line=line, k=4,
              outline=SOFT_LINE)
    pic.shape(rect(x1 - 40, top_low + 30, 16, 16, 5), soft(YELLOW, 0.1), line=line, k=0,
              outline=SOFT_LINE)
    pic.shape(rect(-20, top_high - 12, x1 + 24, 16, 6), soft(WOOD, 0.0), line=line, k=4,
              outline=SOFT_LINE)
    for x in (40, x1 - 30):
        pic.shape(path("M%g,%g h16 l-16,30 Z" % (x, top_high + 4)), soft(WOOD, 0.1), line=line, k=0,
                  outline=SOFT_LINE)
    del floor_y


def fridge(pic):
    line = OUTLINE_TINY
    x0, y0 = to_bg(930, 560)
    x1, y1 = to_bg(1120, 95)
    pic.shape(rect(x0, y0, x1 - x0 + 40, y1 - y0, 22), WHITE, line=line, k=12,
              shade_fill=soft(WATER_LIGHT, 0.1), outline=SOFT_LINE)
    split = y0 + (y1 - y0) * 0.36
    pic.line("M%g,%g H%g" % (x0, split, x1 + 40), SOFT_LINE, 3)
    for y in (split - 60, split + 30):
        pic.shape(rect(x0 + 16, y, 12, 50, 6), soft(BLUE, 0.4), line=line, k=0, outline=SOFT_LINE)
    for i, (x, y) in enumerate(((x0 + 60, y0 + 40), (x0 + 90, split + 70), (x0 + 50, split + 130))):
        pic.shape(star(x, y, 12, 6) if i % 2 == 0 else heart(x, y, 10),
                  soft((ORANGE, PINK, YELLOW)[i], 0.2), line=2, k=0, outline=SOFT_LINE)


def main(outdir):
    pictures = {"V2BG": kitchen(), "V2BaskB": basket(), "V2Plate": plate(), "V2UFood4": pouring()}
    for n in range(1, 6):
        pictures["V2Food_%d" % n] = food(n)
        pictures["V2FP_%d" % n] = thought(n)
    for frame in range(3):
        pictures["V2MAnim_%d" % (frame + 1)] = stream(frame)
    write_all(outdir, pictures)


if __name__ == "__main__":
    main(sys.argv[1])
