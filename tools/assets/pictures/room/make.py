"""The puppy's bedroom (tidying): the room, the rubbish, clothes, things and their places, the bin,
the basket, the mop, the stains and the progress bar.

Usage: make.py SVGDIR. The room is not scaled up by the scene, so its pictures are 1300 × 800
(the squeezed layer shows x -128..1152). Item sizes decide the hit boxes; the basket is 210 px wide
because the clothes inside it are placed at x 63..131 of its own space.
"""

import sys

from shapes import Pic, blob, circle, ellipse, heart, path, poly, rect, rrect_d, star, write_all
from style import (BLUE, DIRT, DIRT_SPOT, FLOOR, FUR_LIGHT, GRASS, GREEN, ORANGE, OUTLINE,
                   OUTLINE_LARGE, OUTLINE_SMALL, OUTLINE_TINY, PINK, PURPLE, RED, SKY, TREE,
                   WATER_LIGHT, WHITE, WOOD, YELLOW, shade)
import things

ROOM_W, ROOM_H = 1300, 800
SOFT_LINE = shade(OUTLINE, 1.45)
CREAM = "#FFF6E6"


def soft(colour, amount=0.35):
    return shade(colour, 1 + amount)


def room_xy(x, y):
    """A layer point (y up) as a point of the room pictures, which are centred at (512, 384)."""
    return (x - (512 - ROOM_W / 2), (384 + ROOM_H / 2) - y)


def room_rect(x0, y0, x1, y1):
    """A layer rectangle (x0..x1, y0..y1, y up) as (x, y, w, h) of the room pictures."""
    px0, py1 = room_xy(x0, y0)
    px1, py0 = room_xy(x1, y1)
    return px0, py0, px1 - px0, py1 - py0


WALL_TOP = 430                  # layer y of the line where wall meets floor
WINDOW = (600, 480, 1060, 720)  # layer rectangle of the window; the clouds drift across it
CABINET = (92, 395, 290, 560)   # the shelf cabinet under the ball, cup and book places
CUP_STEP = (168, 560, 238, 594) # the little block on the cabinet that the cup stands on
BED = (330, 250, 706, 420)      # the bed: front edge of the blanket at 320, back at 420


# ---------------------------------------------------------------- sky, far hills, clouds

def sky():
    pic = Pic(ROOM_W, ROOM_H)
    pic.flat(rect(0, 0, ROOM_W, ROOM_H), soft(SKY, 0.2))
    x, y, w, h = room_rect(*WINDOW)
    pic.flat(rect(0, y + h * 0.55, ROOM_W, ROOM_H), soft(SKY, 0.35))
    return pic


def far_hills():
    # Seen through the window below the clouds: two hills and a tree.
    pic = Pic(ROOM_W, ROOM_H)
    x, y, w, h = room_rect(*WINDOW)
    base = y + h
    pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g V%g Z" % (
        x - 40, base, x + w * 0.25, base - 120, x + w * 0.55, base - 110, x + w * 0.8, base,
        base)), soft(GRASS, 0.3), line=OUTLINE_TINY, k=10, outline=SOFT_LINE)
    pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g V%g Z" % (
        x + w * 0.4, base, x + w * 0.7, base - 90, x + w * 0.95, base - 100, x + w + 60, base,
        base)), soft(GRASS, 0.15), line=OUTLINE_TINY, k=10, outline=SOFT_LINE)
    tx, ty = x + w * 0.3, base - 100
    pic.shape(rect(tx - 6, ty, 12, 30, 4), soft(FLOOR, 0.3), line=OUTLINE_TINY, k=0,
              outline=SOFT_LINE)
    pic.cluster([(tx - 16, ty - 6, 18), (tx, ty - 20, 22), (tx + 16, ty - 6, 18)], soft(TREE, 0.3),
                line=OUTLINE_TINY, k=6, outline=SOFT_LINE)
    return pic


CLOUD_PUFFS = [(-52, 12, 28), (-18, -6, 38), (24, -10, 34), (58, 10, 26), (4, 16, 30)]
CLOUDS = [("V1BGC1", 1.0), ("V1BGC2", 0.82), ("V1BGC3", 0.64)]


def cloud(s):
    w, h = int(190 * s), int(100 * s)
    pic = Pic(w, h)
    pic.cluster([(w / 2 + x * s, h / 2 + 4 * s + y * s, r * s) for x, y, r in CLOUD_PUFFS], WHITE,
                line=OUTLINE_TINY, k=9 * s, shade_fill=soft(SKY, 0.55), outline=SOFT_LINE)
    return pic


# ---------------------------------------------------------------- the room

def room():
    pic = Pic(ROOM_W, ROOM_H)
    line = OUTLINE_TINY
    wall_y = room_xy(0, WALL_TOP)[1]
    wx, wy, ww, wh = room_rect(*WINDOW)
    # Wall with the window cut out: the sky pictures behind show through the hole.
    wall = rrect_d(-10, -10, ROOM_W + 20, wall_y + 10, 1) + " " + rrect_d(wx, wy, ww, wh, 14)
    pic.shape(path(wall, evenodd=True), soft(YELLOW, 0.62), line=0, k=0)
    cid = pic.uid()
    pic.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, path(wall, evenodd=True).render()))
    pic.raw('<g clip-path="url(#%s)">' % cid)
    for x in range(40, ROOM_W, 80):
        pic.flat(rect(x, 0, 26, wall_y), soft(YELLOW, 0.5), opacity=0.6)
    pic.raw("</g>")
    # Floor boards and the skirting.
    pic.flat(rect(0, wall_y, ROOM_W, ROOM_H - wall_y), soft(WOOD, 0.3))
    for i, y in enumerate(range(int(wall_y) + 40, ROOM_H, 58)):
        pic.line("M0,%d H%d" % (y, ROOM_W), soft(FLOOR, 0.25), 3)
        for x in range(120 + (i % 2) * 160, ROOM_W, 320):
            pic.line("M%d,%d V%d" % (x, y - 58, y), soft(FLOOR, 0.25), 3)
    pic.shape(rect(-10, wall_y - 14, ROOM_W + 20, 22, 4), soft(WOOD, 0.15), line=line, k=5,
              outline=SOFT_LINE)
    # The rug in the middle of the floor.
    rx, ry = room_xy(520, 125)
    pic.shape(ellipse(rx, ry, 330, 92), soft(PURPLE, 0.6), line=line, k=12, outline=SOFT_LINE)
    pic.flat(ellipse(rx, ry - 4, 280, 66), soft(PURPLE, 0.7))
    window(pic, wx, wy, ww, wh)
    cabinet(pic)
    picture_nail(pic)
    bed(pic)
    plant(pic)
    return pic


def window(pic, x, y, w, h):
    line = OUTLINE_TINY
    frame = rrect_d(x - 18, y - 18, w + 36, h + 36, 22) + " " + rrect_d(x, y, w, h, 14)
    pic.shape(path(frame, evenodd=True), WHITE, line=line, k=6, shade_fill=soft(WOOD, 0.55),
              outline=SOFT_LINE)
    pic.shape(rect(x + w / 2 - 7, y, 14, h, 4), WHITE, line=line, k=0, outline=SOFT_LINE)
    pic.shape(rect(x, y + h * 0.45 - 7, w, 14, 4), WHITE, line=line, k=0, outline=SOFT_LINE)
    pic.shape(rect(x - 34, y + h + 8, w + 68, 18, 8), soft(WOOD, 0.2), line=line, k=5,
              outline=SOFT_LINE)
    for side in (-1, 1):     # the curtains, tied back at each side
        cx = x - 40 if side < 0 else x + w + 40
        pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g L%g,%g C%g,%g %g,%g %g,%g Z" % (
            cx - 34, y - 34, cx - 30, y + 90, cx - 6, y + 110, cx - 20, y + h + 30,
            cx + 24, y + h + 30, cx + 10, y + 120, cx + 34, y + 80, cx + 34, y - 34)),
            soft(PINK, 0.4), line=line, k=10, outline=SOFT_LINE)
    pic.shape(rect(x - 90, y - 46, w + 180, 16, 8), soft(FLOOR, 0.2), line=line, k=0,
              outline=SOFT_LINE)


def cabinet(pic):
    line = OUTLINE_TINY
    x, y, w, h = room_rect(*CABINET)
    pic.flat(rect(x + 6, y + h - 4, w, 14, 6), OUTLINE, opacity=0.12)
    pic.shape(rect(x, y, w, h, 10), soft(WOOD, 0.2), line=line, k=8, outline=SOFT_LINE)
    shelf_y = room_xy(0, 450)[1]
    pic.flat(rect(x + 12, y + 12, w - 24, shelf_y - y - 12, 6), soft(FLOOR, 0.15))
    pic.shape(rect(x + 4, shelf_y, w - 8, 12, 4), soft(WOOD, 0.15), line=line, k=0, outline=SOFT_LINE)
    pic.shape(circle(x + w / 2, shelf_y + (y + h - shelf_y) / 2 + 4, 8), soft(YELLOW, 0.1),
              line=line, k=0, outline=SOFT_LINE)
    pic.shape(rect(x - 8, y - 10, w + 16, 16, 6), soft(WOOD, 0.1), line=line, k=4, outline=SOFT_LINE)
    # Books that always stay on the shelf, left of the place of the book that is put away.
    for i, (bx, bh, colour) in enumerate(((118, 88, BLUE), (140, 80, GREEN), (160, 92, ORANGE))):
        px, py = room_xy(bx, 450)
        pic.shape(rect(px - 10, py - bh, 20, bh, 4), soft(colour, 0.35), line=line, k=4,
                  outline=SOFT_LINE)
    sx, sy, sw, sh = room_rect(*CUP_STEP)
    pic.shape(rect(sx, sy, sw, sh + 4, 6), soft(WOOD, 0.05), line=line, k=5, outline=SOFT_LINE)


def picture_nail(pic):
    x, y = room_xy(341, 626)
    pic.shape(circle(x, y, 5), soft(FLOOR, 0.1), line=OUTLINE_TINY, k=0, outline=SOFT_LINE)


def bed(pic):
    line = OUTLINE_TINY
    x0, y0, x1, y1 = BED
    px0, top = room_xy(x0, y1)
    px1, floor_y = room_xy(x1, y0)
    front = room_xy(0, 320)[1]
    for lx in (px0 + 20, px1 - 30):     # legs
        pic.shape(rect(lx, front + 40, 16, floor_y - front - 30, 5), soft(FLOOR, 0.1), line=line,
                  k=0, outline=SOFT_LINE)
    pic.shape(rect(px0 - 6, top - 70, 40, floor_y - top + 60, 14), soft(WOOD, 0.1), line=line, k=8,
              outline=SOFT_LINE)       # headboard
    pic.shape(rect(px1 - 24, top - 20, 30, floor_y - top + 10, 12), soft(WOOD, 0.1), line=line, k=6,
              outline=SOFT_LINE)       # footboard
    pic.shape(rect(px0 + 24, top, px1 - px0 - 44, front - top + 8, 16), CREAM, line=line, k=10,
              shade_fill=soft(BLUE, 0.75), outline=SOFT_LINE)     # mattress top
    bx0, bx1, btop, bbottom = px0 + 120, px1 - 14, top + 4, front + 56
    pic.shape(path("M%g,%g Q%g,%g %g,%g H%g V%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        bx0, bbottom, bx0 - 14, btop, bx0 + 16, btop, bx1, bbottom - 6,
        bx1 - 60, bbottom + 10, bx1 - 120, bbottom - 10, (bx0 + bx1) / 2, bbottom,
        bx0 + 80, bbottom + 10, bx0 + 40, bbottom - 8, bx0, bbottom)),
        soft(BLUE, 0.45), line=line, k=12, outline=SOFT_LINE)                      # blanket
    pic.line("M%g,%g H%g" % (bx0 + 10, btop + 26, bx1 - 6), soft(BLUE, 0.65), 8)
    for i in range(4):
        cx = bx0 + 40 + i * 58
        pic.shape(star(cx, front + 14, 10, 5), soft(YELLOW, 0.3), line=0, k=0)


def plant(pic):
    line = OUTLINE_TINY
    x, y = room_xy(1110, 400)
    pic.cluster([(x - 30, y - 110, 30), (x, y - 140, 36), (x + 30, y - 110, 30), (x, y - 96, 30)],
                soft(TREE, 0.3), line=line, k=8, outline=SOFT_LINE)
    pic.shape(path("M%g,%g H%g L%g,%g H%g Z" % (x - 40, y - 70, x + 40, x + 30, y, x - 30)),
              soft(ORANGE, 0.35), line=line, k=8, outline=SOFT_LINE)


# ---------------------------------------------------------------- rubbish

def sheet(pic, c, colour):
    # A crumpled sheet of notebook paper: straight torn edges and ruled lines say paper, where
    # a round crumpled ball read as a cloud.
    pts = [(c - 24, c - 18), (c - 6, c - 24), (c + 4, c - 16), (c + 22, c - 22), (c + 20, c - 2),
           (c + 26, c + 14), (c + 8, c + 20), (c - 4, c + 26), (c - 20, c + 18), (c - 26, c + 2)]
    pic.shape(poly(pts), colour, line=DUST_LINE, k=6)
    for i, y in enumerate((-10, -1, 8, 17)):
        x0 = c - 21 + (i % 2) * 3
        pic.line("M%g,%g L%g,%g" % (x0, c + y - 2, x0 + 42 - i * 4, c + y + 2), soft(BLUE, 0.3), 2.5)
    pic.line("M%g,%g L%g,%g" % (c - 12, c - 20, c - 15, c + 21), soft(RED, 0.25), 2.5)
    pic.line("M%g,%g L%g,%g L%g,%g" % (c - 6, c - 24, c + 2, c + 2, c + 8, c + 20),
             shade(colour, 0.72), 2.5)


def bottle(pic, c, colour):
    # An empty plastic bottle lying on its side, cap to the left, a white label round its middle.
    pic.open("rotate(-16 %g %g)" % (c, c))
    pic.shape(rect(c - 31, c - 6, 9, 12, 3), RED, line=DUST_LINE, k=0)
    pic.shape(poly([(c - 23, c - 5), (c - 14, c - 5), (c - 6, c - 13), (c - 6, c + 13),
                    (c - 14, c + 5), (c - 23, c + 5)]), colour, line=DUST_LINE, k=0)
    pic.shape(rect(c - 10, c - 13, 38, 26, 8), colour, line=DUST_LINE, k=6)
    pic.shape(rect(c + 2, c - 13, 14, 26, 0), WHITE, line=0, k=0)
    pic.line("M%g,%g H%g" % (c - 6, c - 7, c + 22), WHITE, 3)
    pic.close()


def peel(pic, c, colour):
    pic.open("rotate(180 %g %g)" % (c, c))
    for rot in (-50, 0, 50):
        pic.open("rotate(%d %g %g)" % (rot, c, c + 8))
        pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            c - 8, c + 8, c - 14, c - 4, c - 8, c - 22, c, c - 26, c + 8, c - 22, c + 14, c - 4,
            c + 8, c + 8)), colour, line=DUST_LINE, k=5)
        pic.close()
    pic.shape(rect(c - 5, c + 4, 10, 14, 4), shade(colour, 0.8), line=DUST_LINE, k=0)
    pic.close()


def core(pic, c, colour):
    pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        c - 18, c - 14, c - 6, c - 8, c - 6, c + 8, c - 18, c + 14, c + 18, c + 14, c + 6, c + 8,
        c + 6, c - 8)), CREAM, line=0, k=0)
    pic.shape(ellipse(c, c - 16, 20, 9), colour, line=DUST_LINE, k=4)
    pic.shape(ellipse(c, c + 16, 20, 9), colour, line=DUST_LINE, k=4)
    pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g H%g C%g,%g %g,%g %g,%g Z" % (
        c - 16, c - 14, c - 5, c - 6, c - 5, c + 6, c - 16, c + 14, c + 16, c + 5, c + 6, c + 5,
        c - 6, c + 16, c - 14)), CREAM, line=DUST_LINE, k=4, shade_fill=shade(FUR_LIGHT, 0.97))
    pic.stroke("M%g,%g L%g,%g" % (c, c - 24, c + 3, c - 32), FLOOR, 4, line=DUST_LINE, k=0)
    pic.shape(ellipse(c + 9, c - 32, 7, 3.5), GREEN, line=DUST_LINE, k=0)


def can(pic, c, colour):
    pic.open("rotate(-70 %g %g)" % (c, c))
    pic.shape(rect(c - 14, c - 24, 28, 48, 8), colour, line=DUST_LINE, k=6)
    pic.shape(rect(c - 14, c - 6, 28, 12, 0), WHITE, line=0, k=0)
    pic.shape(ellipse(c, c - 24, 14, 4), shade(WHITE, 0.85), line=DUST_LINE, k=0)
    pic.close()


def wrapper(pic, c, colour):
    for side in (-1, 1):
        pic.shape(poly([(c + side * 8, c), (c + side * 28, c - 14), (c + side * 24, c),
                        (c + side * 28, c + 14)]), shade(colour, 1.3), line=DUST_LINE, k=0)
    pic.shape(ellipse(c, c, 14, 12), colour, line=DUST_LINE, k=4)
    pic.line("M%g,%g l6,-6" % (c - 5, c + 3), WHITE, 3)


def juice_box(pic, c, colour):
    pic.open("rotate(18 %g %g)" % (c, c))
    pic.stroke("M%g,%g L%g,%g L%g,%g" % (c + 6, c - 18, c + 6, c - 30, c + 14, c - 34), WHITE, 4,
               line=DUST_LINE, k=0)
    pic.shape(rect(c - 16, c - 20, 32, 42, 5), colour, line=DUST_LINE, k=6)
    pic.shape(circle(c, c + 2, 8), YELLOW, line=DUST_LINE, k=0)
    pic.shape(ellipse(c - 2, c - 2, 3, 2), GREEN, line=0, k=0)
    pic.close()


DUST_SIZE = 72
DUST_SCALE = 1.3                   # the bits are drawn in ~56 units and shown 1.3 times larger
DUST_LINE = OUTLINE_TINY / DUST_SCALE
# The nine bits of rubbish, in the order of their numbers: what each is and its colour.
DUSTS = [(sheet, WHITE), (peel, YELLOW), (can, RED), (core, RED), (wrapper, PURPLE),
         (juice_box, ORANGE), (bottle, SKY), (can, GREEN), (wrapper, PINK)]


def dust(draw, colour):
    pic = Pic(DUST_SIZE, DUST_SIZE)
    c = DUST_SIZE / 2
    pic.open("translate(%g %g) scale(%g) translate(%g %g)" % (c, c, DUST_SCALE, -c, -c))
    draw(pic, c, colour)
    pic.close()
    return pic


# ---------------------------------------------------------------- clothes

def sock(pic, colour):
    pic.shape(path("M34,8 H58 V48 C58,48 72,56 74,64 C76,76 64,82 54,78 L34,62 C30,58 34,50 34,44 Z"),
              colour, line=OUTLINE_SMALL, k=7)
    pic.shape(rect(32, 6, 28, 12, 5), WHITE, line=OUTLINE_SMALL, k=0)
    pic.shape(path("M60,70 C64,74 70,76 74,70 C74,78 66,82 58,78 Z"), WHITE, line=0, k=0)


def shirt(pic, colour):
    things.shirt(pic, 45, 45, 0.92, colour=colour, stripe=WHITE)


def pants(pic, colour):
    pic.shape(path("M20,12 H70 L76,80 H52 L45,36 L38,80 H14 Z"), colour, line=OUTLINE_SMALL, k=7)
    pic.shape(rect(18, 8, 54, 12, 4), shade(colour, 0.8), line=OUTLINE_SMALL, k=0)


def dress(pic, colour):
    pic.shape(path("M32,8 L38,18 H52 L58,8 L66,14 L58,34 L78,80 H12 L32,34 L24,14 Z"), colour,
              line=OUTLINE_SMALL, k=7)
    pic.line("M22,68 H68", WHITE, 5)
    for x in (30, 45, 60):
        pic.shape(circle(x, 52, 3.5), WHITE, line=0, k=0)


def cap(pic, colour):
    pic.shape(path("M14,56 C14,26 30,14 46,14 C62,14 76,26 76,56 Z"), colour, line=OUTLINE_SMALL, k=7)
    pic.shape(path("M40,52 H86 C86,62 74,66 62,66 H40 Z"), shade(colour, 0.8), line=OUTLINE_SMALL,
              k=0)
    pic.shape(circle(46, 14, 5), WHITE, line=OUTLINE_TINY, k=0)


def mitten(pic, colour):
    pic.shape(path("M22,40 C14,36 8,44 12,52 L24,64 Z"), colour, line=OUTLINE_SMALL, k=4)   # thumb
    pic.shape(path("M24,66 V34 C24,16 36,8 48,8 C62,8 72,18 72,34 V66 Z"), colour,
              line=OUTLINE_SMALL, k=7)
    pic.shape(path("M12,50 C10,42 16,36 24,40 L26,58 Z"), colour, line=OUTLINE_SMALL, k=3)
    pic.shape(rect(20, 62, 56, 20, 8), WHITE, line=OUTLINE_SMALL, k=5, shade_fill=WATER_LIGHT)
    pic.shape(heart(48, 36, 8), WHITE, line=0, k=0)


CLOTH_SIZE = 90
# The eight pieces of clothing, in the order of their numbers: kind, colour, tilt on the floor.
CLOTHES = [(shirt, RED, -10), (sock, YELLOW, 15), (pants, BLUE, -8), (dress, PINK, 6),
           (cap, GREEN, -12), (sock, PURPLE, -20), (mitten, ORANGE, 10), (shirt, GREEN, 12)]


def cloth(draw, colour, tilt):
    pic = Pic(CLOTH_SIZE, CLOTH_SIZE)
    pic.open("rotate(%d 45 45)" % tilt)
    draw(pic, colour)
    pic.close()
    return pic


# ---------------------------------------------------------------- the five things and places

def ball_pic(size, lying):
    pic = Pic(size, size)
    r = size / 2 - 6
    cx, cy = size / 2, size / 2 - 2
    if lying:
        pic.flat(ellipse(size / 2, size - 8, r * 0.8, 5), OUTLINE, opacity=0.15)
    else:
        # Put away, it sits on the cabinet (the picture's foot is the cabinet's top) at the left
        # of its place, clear of the cup on its step and of the cabinet's edge.
        r = size / 3
        cx, cy = r + 6, size - r - 2
        pic.flat(ellipse(cx, size - 3, r * 0.8, 3), OUTLINE, opacity=0.15)
    pic.open("rotate(%d %g %g)" % (35 if lying else 0, cx, cy))
    things.ball(pic, cx, cy, r)
    pic.close()
    return pic


def mug(pic, tilt):
    pic.open("rotate(%d 40 40)" % tilt)
    pic.shape(path("M52,26 C70,26 70,52 52,52"), "none", line=0, k=0)
    pic.stroke("M54,28 C72,28 72,54 54,54", BLUE, 7, line=OUTLINE_SMALL, k=0)
    pic.shape(path("M16,16 H58 V56 C58,66 50,72 40,72 H34 C24,72 16,66 16,56 Z"), BLUE,
              line=OUTLINE_SMALL, k=7)
    pic.shape(ellipse(37, 16, 21, 5), shade(BLUE, 1.5), line=OUTLINE_SMALL, k=0)
    things.paw(pic, 37, 44, 0.5, colour=WHITE)
    pic.close()


def cup_up():
    pic = Pic(76, 76)
    mug(pic, 0)
    return pic


def cup_lying():
    pic = Pic(96, 76)
    pic.shape(blob(28, 60, 26, 8, [1, 0.9, 1.05, 0.95, 1, 0.9]), soft(SKY, 0.6), line=OUTLINE_TINY,
              k=0)    # a little spilled water
    pic.open("translate(14 2)")
    mug(pic, -90)
    pic.close()
    return pic


def book_standing():
    pic = Pic(56, 90)
    pic.shape(rect(8, 4, 40, 82, 6), RED, line=OUTLINE_SMALL, k=6)
    pic.shape(rect(8, 16, 40, 8, 0), YELLOW, line=0, k=0)
    pic.shape(rect(8, 66, 40, 8, 0), YELLOW, line=0, k=0)
    pic.shape(star(28, 45, 10, 5), YELLOW, line=OUTLINE_TINY, k=0)
    pic.shape(rect(8, 4, 40, 82, 6), "none", line=OUTLINE_SMALL, k=0)
    return pic


def book_lying():
    # The same book fallen flat on its back cover, a little turned, its pages showing.
    pic = Pic(104, 76)
    pic.open("rotate(-14 52 38)")
    pic.shape(rect(12, 22, 84, 44, 6), CREAM, line=OUTLINE_SMALL, k=0)
    for y in (52, 58):
        pic.line("M18,%d H90" % y, shade(FUR_LIGHT, 0.9), 2)
    pic.shape(rect(8, 12, 84, 40, 6), RED, line=OUTLINE_SMALL, k=6)
    pic.shape(rect(20, 12, 8, 40, 0), YELLOW, line=0, k=0)
    pic.shape(star(58, 32, 11, 5), YELLOW, line=OUTLINE_TINY, k=0)
    pic.shape(rect(8, 12, 84, 40, 6), "none", line=OUTLINE_SMALL, k=0)
    pic.close()
    return pic


def frame_pic(hanging):
    # A framed picture of a sunny hill; the hanging one has its string and hook.
    w, h = (92, 104) if hanging else (100, 90)
    pic = Pic(w, h)
    if hanging:
        pic.line("M20,42 L46,8 L72,42", OUTLINE, 3)
        fx, fy, tilt = 46, 66, 0
    else:
        pic.flat(ellipse(50, 82, 40, 5), OUTLINE, opacity=0.15)
        fx, fy, tilt = 50, 46, -18
    pic.open("rotate(%d %g %g)" % (tilt, fx, fy))
    pic.shape(rect(fx - 38, fy - 32, 76, 64, 10), ORANGE, line=OUTLINE_SMALL, k=6)
    pic.shape(rect(fx - 28, fy - 22, 56, 44, 4), soft(SKY, 0.2), line=OUTLINE_TINY, k=0)
    pic.shape(path("M%g,%g C%g,%g %g,%g %g,%g V%g H%g Z" % (
        fx - 28, fy + 12, fx - 10, fy - 4, fx + 10, fy - 4, fx + 28, fy + 10, fy + 22, fx - 28)),
        GRASS, line=0, k=0)
    pic.shape(circle(fx + 14, fy - 10, 7), YELLOW, line=0, k=0)
    pic.shape(rect(fx - 28, fy - 22, 56, 44, 4), "none", line=OUTLINE_TINY, k=0)
    pic.close()
    return pic


def pillow_pic(tilt, w=124, h=80, dx=0, dy=0):
    """The 124 x 80 pillow in a w x h picture, its middle (dx, dy) from the picture's (y down)."""
    pic = Pic(w, h)
    pic.open("translate(%g %g) rotate(%d 62 40)" % ((w - 124) / 2 + dx, (h - 80) / 2 + dy, tilt))
    pic.shape(path("M16,18 C40,10 84,10 108,18 C114,30 114,50 108,62 C84,70 40,70 16,62 "
                   "C10,50 10,30 16,18 Z"), soft(PINK, 0.45), line=OUTLINE_SMALL, k=8)
    pic.shape(heart(62, 40, 12), PINK, line=OUTLINE_TINY, k=3)
    pic.close()
    return pic


def pillow_place():
    # The place is at (430, 395), right behind the puppy's head (top at y 413, ears out to
    # x 454): the pillow is drawn up and to the right in a larger picture, propped against the
    # headboard above the head and on the blanket's end, so the child sees it back on the bed.
    # The larger box also takes the carried pillow more easily.
    return pillow_pic(6, 200, 150, 38, -32)


# ---------------------------------------------------------------- bin, basket, mop

BIN_W, BIN_H = 220, 260     # at (930, 175): the rim is at layer y 241..281; the bits fall to y 130
RIM_Y, RIM_RY = 44, 20
# The bin waits at x 1250 before it slides in, its picture's left edge at 1140 while the squeezed
# layer shows up to 1152: nothing is drawn in the picture's left 24 px (nor in the right 24, to
# keep it even), so no edge peeks in at the right of the screen.
BIN_X0, BIN_X1 = 26, 194    # the rim's ends; the body narrows to 40..180 at the bottom
BIN_FOOT = BIN_H - 30       # where the body ends above the wheels
BIN_BODY = ("M%d,%d L%d,%d C%d,%d %d,%d 110,%d C%d,%d %d,%d %d,%d L%d,%d Z" % (
    BIN_X0, RIM_Y, 40, BIN_FOOT - 10, 42, BIN_FOOT - 2, 52, BIN_FOOT, BIN_FOOT, 168, BIN_FOOT,
    178, BIN_FOOT - 2, 180, BIN_FOOT - 10, BIN_X1, RIM_Y))


def bin_back():
    # A wheelie bin: the lid stands open behind the rim, the inside is dark.
    pic = Pic(BIN_W, BIN_H)
    pic.shape(ellipse(110, RIM_Y - 14, 80, 14), shade(GREEN, 0.9), line=OUTLINE_LARGE, k=0)
    pic.shape(rect(92, RIM_Y - 30, 36, 10, 5), shade(GREEN, 0.65), line=OUTLINE_SMALL, k=0)
    pic.shape(path(BIN_BODY), GREEN, line=OUTLINE_LARGE, k=0)
    rx = (BIN_X1 - BIN_X0) / 2
    pic.shape(ellipse(110, RIM_Y, rx, RIM_RY), shade(GREEN, 0.8), line=OUTLINE_LARGE, k=0)
    pic.shape(ellipse(110, RIM_Y + 3, rx - 13, RIM_RY - 7), shade(OUTLINE, 1.1), line=0, k=0)
    return pic


def bin_front():
    # Everything below the front half of the rim: it hides the bits that fall in. Ribs and
    # two wheels make it a rubbish bin rather than a bucket.
    pic = Pic(BIN_W, BIN_H)
    rx = (BIN_X1 - BIN_X0) / 2
    low = RIM_Y + 2 * RIM_RY + 4
    d = ("M%d,%d C%d,%d %d,%d %d,%d L%d,%d C%d,%d %d,%d 110,%d C%d,%d %d,%d %d,%d Z" % (
        BIN_X0, RIM_Y, BIN_X0, low, BIN_X1, low, BIN_X1, RIM_Y, 180, BIN_FOOT - 10, 178,
        BIN_FOOT - 2, 168, BIN_FOOT, BIN_FOOT, 52, BIN_FOOT, 42, BIN_FOOT - 2, 40, BIN_FOOT - 10))
    for x in (62, 158):
        pic.shape(circle(x, BIN_H - 20, 15), shade(OUTLINE, 1.2), line=OUTLINE_SMALL, k=4)
        pic.shape(circle(x, BIN_H - 20, 5), shade(WHITE, 0.8), line=0, k=0)
    pic.shape(path(d), GREEN, line=OUTLINE_LARGE, k=18)
    for x in (72, 110, 148):       # the ribs, narrowing with the body
        top = RIM_Y + RIM_RY + 26
        pic.stroke("M%g,%d L%g,%d" % (x, top, 110 + (x - 110) * 0.86, BIN_FOOT - 22),
                   shade(GREEN, 0.82), 12, line=0, k=0)
    pic.stroke("M%d,%d C%d,%d %d,%d %d,%d" % (BIN_X0, RIM_Y, BIN_X0, low, BIN_X1, low, BIN_X1,
                                              RIM_Y), shade(GREEN, 1.2), 10, line=OUTLINE_SMALL, k=0)
    pic.shape(rect(BIN_X0 - 4, RIM_Y + RIM_RY + 2, 18, 12, 5), shade(GREEN, 0.7),
              line=OUTLINE_SMALL, k=0)
    pic.shape(rect(BIN_X1 - 14, RIM_Y + RIM_RY + 2, 18, 12, 5), shade(GREEN, 0.7),
              line=OUTLINE_SMALL, k=0)
    return pic


def ground_shadow(w, h, cx, cy, rx, ry):
    pic = Pic(w, h)
    pic.flat(ellipse(cx, cy, rx, ry), OUTLINE, opacity=0.2)
    return pic


BASK_W, BASK_H = 210, 140   # at (200, 80); the front rim is 40..78 above the bottom of its own space
BASK_RIM_Y, BASK_RIM_RY = 62, 18
BASK_BACK_TOP = 6           # the back wall rises to 134 above the bottom (layer y 144)


def weave(pic, d, top, colour):
    # Rows of rounded slats clipped to the shape d, from y = top down.
    cid = pic.uid()
    pic.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, path(d).render()))
    pic.raw('<g clip-path="url(#%s)">' % cid)
    for i, y in enumerate(range(top, BASK_H, 18)):
        for x in range(-10 + (i % 2) * 18, BASK_W, 36):
            pic.flat(rect(x, y, 20, 10, 5), colour)
    pic.raw("</g>")


def basket_back():
    # A laundry hamper with a high back wall: the clothes heap up in front of it, and the floor
    # behind (the stain at (242, 125)) stays hidden while the basket is there.
    pic = Pic(BASK_W, BASK_H)
    wall = "M8,%d C8,%d 20,%d 44,%d H166 C190,%d 202,%d 202,%d Z" % (
        BASK_RIM_Y, BASK_BACK_TOP + 20, BASK_BACK_TOP, BASK_BACK_TOP, BASK_BACK_TOP,
        BASK_BACK_TOP + 20, BASK_RIM_Y)
    pic.shape(path(wall), WOOD, line=OUTLINE_LARGE, k=0)
    weave(pic, wall, BASK_BACK_TOP + 10, shade(WOOD, 0.82))
    pic.shape(path(wall), "none", line=OUTLINE_LARGE, k=0)
    body = "M8,%d L22,%d C24,%d 40,%d 105,%d C170,%d 186,%d 188,%d L202,%d Z" % (
        BASK_RIM_Y, BASK_H - 18, BASK_H - 8, BASK_H - 4, BASK_H - 4, BASK_H - 4, BASK_H - 8,
        BASK_H - 18, BASK_RIM_Y)
    pic.shape(path(body), WOOD, line=OUTLINE_LARGE, k=0)
    pic.shape(ellipse(105, BASK_RIM_Y, 97, BASK_RIM_RY), shade(WOOD, 0.85), line=OUTLINE_LARGE, k=0)
    pic.shape(ellipse(105, BASK_RIM_Y + 3, 84, BASK_RIM_RY - 6), shade(WOOD, 0.55), line=0, k=0)
    return pic


def basket_front():
    # Kept low, so most of each cloth inside shows over it.
    pic = Pic(BASK_W, BASK_H)
    rim_low = BASK_RIM_Y + 2 * BASK_RIM_RY
    d = ("M6,%d C6,%d 204,%d 204,%d L188,%d C186,%d 170,%d 105,%d C40,%d 24,%d 22,%d Z" % (
        BASK_RIM_Y, rim_low, rim_low, BASK_RIM_Y, BASK_H - 18, BASK_H - 8, BASK_H - 4, BASK_H - 4,
        BASK_H - 4, BASK_H - 8, BASK_H - 18))
    pic.shape(path(d), WOOD, line=OUTLINE_LARGE, k=16)
    weave(pic, d, rim_low - 6, shade(WOOD, 0.82))
    pic.shape(path(d), "none", line=OUTLINE_LARGE, k=0)
    pic.stroke("M6,%d C6,%d 204,%d 204,%d" % (BASK_RIM_Y, rim_low, rim_low, BASK_RIM_Y),
               shade(WOOD, 1.15), 12, line=OUTLINE_SMALL, k=0)
    for x in (18, 192):
        pic.shape(ellipse(x, BASK_RIM_Y + 20, 9, 12), shade(WOOD, 0.7), line=OUTLINE_SMALL, k=0)
    return pic


MOP_W, MOP_H = 240, 320
# The mop is held at its middle; its head is 75 left and 125 below that, where the scene puts the
# mop's sensor, so the strings are what wipes the stains.
MOP_HEAD = (MOP_W / 2 - 75, MOP_H / 2 + 125)


def mop():
    pic = Pic(MOP_W, MOP_H)
    hx, hy = MOP_HEAD
    pic.stroke("M%g,%g L%g,%g" % (hx + 4, hy - 34, 222, 14), WOOD, 14, line=OUTLINE_SMALL)
    pic.shape(circle(222, 14, 9), RED, line=OUTLINE_SMALL, k=3)
    for i, dx in enumerate(range(-40, 44, 10)):
        end = hy + 22 + (5 if i % 2 else 0)
        pic.stroke("M%g,%g C%g,%g %g,%g %g,%g" % (hx + dx * 0.4, hy - 16, hx + dx * 0.8, hy,
                                                  hx + dx, end - 10, hx + dx * 1.05, end),
                   WHITE, 10, line=OUTLINE_TINY, k=2)
    pic.shape(rect(hx - 26, hy - 40, 52, 22, 8), BLUE, line=OUTLINE_SMALL, k=6)
    return pic


# ---------------------------------------------------------------- stains and progress bar

STAIN_W, STAIN_H = 150, 90
# Each stain: the puddle's outline radii at equal angles (a splat, so it reads as mud and not as
# a thing to pick up), the darker wet patch on it, the splashes around it (x, y, r), and where
# it differs, how far below the box's middle the puddle lies and its half height.
STAINS = [
    ([1, 0.78, 0.96, 0.7, 1.04, 0.8, 0.92, 0.72, 1.0, 0.76], (-8, 2, 0.45), [(136, 22, 6), (14, 72, 5)]),
    ([0.9, 1.04, 0.74, 0.98, 0.8, 1.02, 0.7, 0.94, 0.84, 1.0], (10, -2, 0.5), [(20, 16, 6), (134, 70, 5)]),
    # Stain 3 (at (242, 125)) lies where the basket stands: drawn low and flat in its box, so
    # none of it shows above the basket's back wall.
    ([1.02, 0.8, 0.9, 1.04, 0.72, 0.96, 0.82, 1.0, 0.76, 0.92], (-4, 4, 0.42), [(136, 70, 5), (18, 80, 5)],
     14, 29),
    ([0.86, 1.0, 0.78, 0.92, 1.04, 0.74, 0.98, 0.84, 1.02, 0.8], (6, 0, 0.48), [(16, 20, 5), (138, 60, 6)]),
]


def stain(radii, patch, splashes, low=0, ry=34):
    pic = Pic(STAIN_W, STAIN_H)
    cx, cy = STAIN_W / 2, STAIN_H / 2 + low
    pic.open(opacity=0.85)
    pic.shape(blob(cx, cy, 62, ry, radii), DIRT, line=OUTLINE_TINY, k=6,
              outline=shade(DIRT_SPOT, 0.8))
    dx, dy, k = patch
    pic.flat(blob(cx + dx, cy + dy, 62 * k, ry * k, radii[3:] + radii[:3]), DIRT_SPOT)
    for x, y, r in splashes:
        pic.shape(circle(x, y, r), DIRT, line=2, k=0, outline=shade(DIRT_SPOT, 0.8))
    pic.close()
    return pic


PROG_W, PROG_H = 400, 86
BAR_CENTRE = (161, 43)    # where the scene puts the bar, in the holder's own space
BAR_W, BAR_H = 276, 34


def progress_holder():
    pic = Pic(PROG_W, PROG_H)
    pic.shape(rect(4, 4, PROG_W - 8, PROG_H - 8, 36), CREAM, line=OUTLINE_SMALL, k=7,
              shade_fill=shade(FUR_LIGHT, 0.98))
    cx, cy = BAR_CENTRE
    pic.shape(rect(cx - BAR_W / 2 - 6, cy - BAR_H / 2 - 6, BAR_W + 12, BAR_H + 12, 23),
              shade(WOOD, 0.8), line=OUTLINE_SMALL, k=0)
    pic.shape(star(348, 43, 30, 14), YELLOW, line=OUTLINE_SMALL, k=6)
    return pic


def progress_bar():
    pic = Pic(BAR_W, BAR_H)
    pic.shape(rect(2, 2, BAR_W - 4, BAR_H - 4, (BAR_H - 4) / 2), ORANGE, line=OUTLINE_TINY, k=6)
    pic.flat(rect(14, 7, BAR_W - 28, 5, 2.5), shade(ORANGE, 1.4))
    return pic


def main(outdir):
    pictures = {
        "V1BGB1": sky(), "V1BGB2": far_hills(), "V1BG": room(),
        "V1BinB": bin_back(), "V1BinF": bin_front(),
        "V1BinS": ground_shadow(BIN_W + 40, BIN_H, BIN_W / 2 + 20, BIN_H - 10, 88, 13),
        "V1BaskB": basket_back(), "V1BaskF": basket_front(),
        "V1BaskS": ground_shadow(BASK_W + 40, BASK_H, BASK_W / 2 + 20, BASK_H - 10, 106, 12),
        "V1Mop": mop(),
        "V1MopS": ground_shadow(MOP_W, MOP_H, MOP_HEAD[0], MOP_H - 10, 54, 9),
        "V1ProgP": progress_holder(), "V1ProgB": progress_bar(),
        "V1BallP": ball_pic(90, True), "V1UBall": ball_pic(86, False),
        "V1CupP": cup_lying(), "V1UCup": cup_up(),
        "V1UBook": book_lying(), "V1BookP": book_standing(),
        "V1FrameP": frame_pic(False), "V1FrameU": frame_pic(True),
        "V1Pillow": pillow_pic(-14, 130, 96), "V1PillowB": pillow_place(),
    }
    for name, s in CLOUDS:
        pictures[name] = cloud(s)
    for n, (draw, colour) in enumerate(DUSTS, 1):
        pictures["V1Dust_%d" % n] = dust(draw, colour)
    for n, (draw, colour, tilt) in enumerate(CLOTHES, 1):
        pictures["V1Cloth_%d" % n] = cloth(draw, colour, tilt)
    for n, row in enumerate(STAINS, 1):
        pictures["V1Dirt_%d" % n] = stain(*row)
    write_all(outdir, pictures)


if __name__ == "__main__":
    main(sys.argv[1])
