"""The front end: splash bar and loading word, title screen, level map, leave-level popup.

Usage: make.py SVGDIR. Full-screen backgrounds are 1024 × 768: the scenes show them scaled by 1.3
under the root layer's 0.8 horizontal squeeze, which still covers the screen. Only the middle
(about x 20..1004, y 89..679 of the picture) is ever seen, so nothing that matters lies outside it.
"""

import os
import sys

from shapes import Pic, blob, circle, ellipse, path, rect, write_all
from style import (BLUE, FLOOR, FUR_LIGHT, GRASS, GREEN, ORANGE, OUTLINE, OUTLINE_LARGE,
                   OUTLINE_SMALL, OUTLINE_TINY, PINK, PURPLE, RED, SKY, TREE, WATER,
                   WATER_LIGHT, WHITE, WOOD, YELLOW, shade)
import things
import ui

W, H = 1024, 768
SOFT_LINE = shade(OUTLINE, 1.45)      # background outlines: the outline colour, faded
TITLE_COLOURS = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, PINK]


def soft(colour, amount=0.35):
    """A background tone: the palette colour moved towards white so items stand out on it."""
    return shade(colour, 1 + amount)


# ---------------------------------------------------------------- splash

LOADING_FRAMES = 4          # "GVLS_L_Text_1..4": the word with 3, 2, 1 and 0 dots
TEXT_W, TEXT_H = 260, 56     # shown at 1.5 × at (550, 104): 390 × 84, clear of the bar at y 174
BAR_BACK_W, BAR_BACK_H = 560, 52
BAR_W, BAR_H = 532, 28


def loading_text(dots):
    pic = Pic(TEXT_W, TEXT_H)
    text = "LOADING" + "." * dots
    h = 40
    pic.word(text, TEXT_W / 2, TEXT_H / 2, h, TITLE_COLOURS, line=OUTLINE_TINY, ref="LOADING...")
    return pic


def bar_back():
    pic = Pic(BAR_BACK_W, BAR_BACK_H)
    pic.shape(rect(3, 3, BAR_BACK_W - 6, BAR_BACK_H - 6, (BAR_BACK_H - 6) / 2), WHITE,
              line=OUTLINE_SMALL, k=5, shade_fill=WATER_LIGHT)
    pic.flat(rect((BAR_BACK_W - BAR_W) / 2, (BAR_BACK_H - BAR_H) / 2, BAR_W, BAR_H, BAR_H / 2),
             shade(WATER_LIGHT, 0.9))
    return pic


def bar_fill():
    # Drawn on the same centre as the back: its ends sit inside the back's rounded ends.
    pic = Pic(BAR_W, BAR_H)
    pic.shape(rect(2, 2, BAR_W - 4, BAR_H - 4, (BAR_H - 4) / 2), GREEN, line=OUTLINE_TINY, k=5)
    for x in range(14, BAR_W - 10, 34):
        pic.line("M%d,%d L%d,%d" % (x, BAR_H - 7, x + 12, 7), shade(GREEN, 1.25), 7)
    pic.flat(rect(12, 6, BAR_W - 24, 4, 2), shade(GREEN, 1.4))
    return pic


# ---------------------------------------------------------------- soft backdrops

BOKEH = [  # x, y, radius, colour: the blurred lights of the splash and popup backdrop
    (120, 160, 110, YELLOW), (330, 90, 70, PINK), (520, 200, 130, WHITE), (760, 120, 90, YELLOW),
    (930, 240, 120, WHITE), (180, 460, 90, WHITE), (420, 420, 60, PINK), (650, 470, 100, YELLOW),
    (880, 520, 80, PINK), (300, 650, 120, GREEN), (620, 700, 140, GREEN), (900, 690, 110, GREEN),
    (80, 700, 100, GREEN),
]


# The splash shows this picture 1.5 times taller than drawn and unsqueezed, so only rows
# 128..640 are seen and a row y lies at screen y 384 + (384 - y) * 1.5. The puppy and the
# game's name are drawn squashed by 1 / 1.5 to look right there, above the loading bar and the
# percentage (its digits reach up to screen y 270, row 460).
SPLASH_STRETCH = 1.5
SPLASH_FEET = (512, 452)       # the puppy's feet: screen y 282
SPLASH_PUPPY = 0.8             # 357 units tall on screen, up to y 639
SPLASH_TITLE = (512, 177)      # the name's middle: screen y 695, its lower edge at y 644
SPLASH_TITLE_SCALE = 0.8


def splash_puppy(pic):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "skeletons"))
    import front as puppy_front   # the skeletons' own drawing of the puppy
    x, y = SPLASH_FEET
    pic.flat(ellipse(x, y + 2, 150, 14 / SPLASH_STRETCH * 1.5), OUTLINE, opacity=0.15)
    pic.raw('<g transform="translate(%g %g) scale(%g %g)">%s</g>' % (
        x, y, SPLASH_PUPPY, SPLASH_PUPPY / SPLASH_STRETCH, puppy_front.portrait()))


def blur_bg():
    # The splash's picture: the puppy under the game's name on a soft meadow with blurred
    # lights. The leave-level popup shows it too, behind its frosted veil.
    pic = Pic(W, H)
    pic.flat(rect(0, 0, W, H), soft(SKY, 0.3))
    pic.flat(rect(0, 540, W, 228), soft(GRASS, 0.45))
    for x, y, r, colour in BOKEH:
        pic.flat(circle(x, y, r), soft(colour, 0.5), opacity=0.55)
    for i, (x, y) in enumerate(((150, 330), (290, 260), (440, 330), (590, 260), (740, 330),
                                (890, 260))):
        pic.open("rotate(%d %d %d)" % (20 if i % 2 else -10, x, y))
        things.paw(pic, x, y, 1.3, colour=soft(WATER, 0.55))
        pic.close()
    pic.flat(ellipse(512, SPLASH_FEET[1] + 10, 300, 34), soft(GRASS, 0.25))
    splash_puppy(pic)
    tx, ty = SPLASH_TITLE
    pic.open("translate(%g %g) scale(%g %g) translate(%g %g)" % (
        tx, ty, SPLASH_TITLE_SCALE, SPLASH_TITLE_SCALE / SPLASH_STRETCH, -TITLE_W / 2, -TITLE_H / 2))
    title_art(pic)
    pic.close()
    return pic


def blur_transport():
    # The veil between the suspended scene (and the splash picture behind the popup) and the
    # popup's question: frosted, so the question and its answers stand out on a calm ground.
    pic = Pic(W, H)
    pic.flat(rect(0, 0, W, H), soft(SKY, 0.55), opacity=0.82)
    return pic


def blur_txt():
    # "Leave for the map?": the map button's sign and a question mark, without words.
    pic = Pic(420, 150)
    pic.shape(rect(6, 6, 408, 138, 40), "#FFF6E6", line=OUTLINE_LARGE, k=10,
              shade_fill=shade(FUR_LIGHT, 0.98))
    ui.round_button(pic, 110, 75, 50, BLUE, lambda p, x, y, s: ui.dot_grid(p, x, y, s * 0.95, 3, 2))
    pic.word("?", 300, 75, 92, [ORANGE], line=OUTLINE_SMALL, weight=0.24)
    pic.stroke("M182,75 L226,75", FLOOR, 10, line=OUTLINE_SMALL, k=0)
    pic.stroke("M214,61 L230,75 L214,89", FLOOR, 10, line=OUTLINE_SMALL, k=0)
    return pic


def answer_button(text, colour, sign):
    pic = Pic(190, 120)
    pic.shape(rect(6, 6, 178, 108, 36), shade(colour, 0.8), line=OUTLINE_LARGE, k=0)
    pic.shape(rect(14, 12, 162, 92, 30), colour, line=0, k=10)
    # The sign says it without reading; the word sits beside it, inside the button's face
    # (x 14..176) with room to spare at its right end.
    sign(pic, 44, 58, 24)
    pic.word(text, 120, 58, 30, [WHITE], line=OUTLINE_SMALL, weight=0.22)
    return pic


# ---------------------------------------------------------------- title screen

HILLS = [  # centre x, top y, half width, colour: calm rolling meadow behind the puppy
    (180, 470, 420, soft(GRASS, 0.25)), (820, 450, 460, soft(GRASS, 0.3)),
    (500, 560, 640, soft(GRASS, 0.12)),
]
CLOUDS = [(200, 200, 1.0), (760, 150, 1.2), (560, 320, 0.7), (930, 330, 0.8)]
FLOWERS = [(90, 640, PINK), (160, 690, YELLOW), (880, 650, PINK), (950, 600, YELLOW),
           (250, 610, WHITE), (780, 700, WHITE), (60, 560, YELLOW), (980, 700, PINK)]


CLOUD_PUFFS = [(-52, 12, 28), (-18, -6, 38), (24, -10, 34), (58, 10, 26), (4, 16, 30)]
BUSH_PUFFS = [(-22, 4, 18), (0, -8, 22), (22, 4, 18), (0, 8, 18)]
CROWN_PUFFS = [(-28, 10, 30), (0, -16, 36), (28, 8, 30), (0, 18, 30), (-14, -2, 30), (16, -2, 30)]


def puffs(table, cx, cy, s):
    return [(cx + x * s, cy + y * s, r * s) for x, y, r in table]


def cloud(pic, cx, cy, s, colour=WHITE, line=OUTLINE_TINY, outline=SOFT_LINE):
    pic.cluster(puffs(CLOUD_PUFFS, cx, cy, s), colour, line=line, k=9 * s,
                shade_fill=soft(SKY, 0.55), outline=outline)


def flower(pic, x, y, colour, s=1.0):
    for i in range(5):
        a = i * 72
        pic.open("rotate(%d %g %g)" % (a, x, y))
        pic.shape(ellipse(x, y - 9 * s, 6 * s, 9 * s), colour, line=2, k=0, outline=SOFT_LINE)
        pic.close()
    pic.shape(circle(x, y, 5 * s), YELLOW if colour != YELLOW else ORANGE, line=2, k=0,
              outline=SOFT_LINE)


def mainscreen_bg():
    pic = Pic(W, H)
    pic.flat(rect(0, 0, W, H), soft(SKY, 0.25))
    pic.shape(circle(900, 130, 60), soft(YELLOW, 0.2), line=OUTLINE_TINY, k=10, outline=SOFT_LINE)
    for cx, cy, s in CLOUDS:
        cloud(pic, cx, cy, s)
    for i, (cx, top, half, colour) in enumerate(HILLS):
        d = "M%d,%d C%d,%d %d,%d %d,%d V%d H%d Z" % (cx - half, H, cx - half * 0.5, top, cx + half * 0.5,
                                                    top, cx + half, H, H + 10, cx - half)
        pic.shape(path(d), colour, line=OUTLINE_TINY, k=14, outline=SOFT_LINE)
        if i == 1:
            garden_far(pic)
    for x, y, colour in FLOWERS:
        flower(pic, x, y, soft(colour, 0.2))
    return pic


def garden_far(pic):
    # A small house and a fence on the hills behind the meadow: the puppy's garden.
    pic.shape(rect(100, 500, 100, 76, 8), soft(RED, 0.5), line=OUTLINE_TINY, k=8, outline=SOFT_LINE)
    pic.shape(path("M88,504 L150,452 L212,504 Z"), soft(ORANGE, 0.35), line=OUTLINE_TINY, k=6,
              outline=SOFT_LINE)
    pic.shape(rect(137, 530, 26, 46, 8), soft(WOOD, 0.3), line=OUTLINE_TINY, k=0, outline=SOFT_LINE)
    for x in range(660, 1000, 40):
        pic.shape(rect(x, 530, 18, 60, 6), soft(WOOD, 0.45), line=OUTLINE_TINY, k=4,
                  outline=SOFT_LINE)
    pic.shape(rect(650, 546, 360, 12, 5), soft(WOOD, 0.45), line=OUTLINE_TINY, k=0,
              outline=SOFT_LINE)


TITLE_W, TITLE_H = 760, 128


def title():
    # "PUPPY DAY" on one line of a long white plaque, between a bone and a paw. It rests
    # centred at y 550 over the puppy, so it is wide and low: at rest its lower edge (y 486)
    # stays above the dressed puppy's head and the whole face shows between it and the play
    # button; under the 0.8 squeeze it is 608 units wide.
    pic = Pic(TITLE_W, TITLE_H)
    title_art(pic)
    return pic


def title_art(pic):
    pic.shape(rect(6, 6, TITLE_W - 12, TITLE_H - 12, (TITLE_H - 12) / 2), WHITE,
              line=OUTLINE_LARGE, k=12, shade_fill=WATER_LIGHT)
    pic.word("PUPPY DAY", TITLE_W / 2, TITLE_H / 2, 66,
             [RED, ORANGE, YELLOW, GREEN, BLUE, BLUE, GREEN, ORANGE, PURPLE],
             line=OUTLINE_LARGE, weight=0.22)
    things.bone(pic, 78, TITLE_H / 2, 0.8, -18)
    things.paw(pic, TITLE_W - 76, TITLE_H / 2 + 2, 1.3, colour=shade(WOOD, 0.85), line=OUTLINE_SMALL)


MENU_BUTTONS = [  # name, size, colour, glyph
    # Play is the biggest; 176 keeps its top (y 253 at (515, 165)) under the puppy's mouth.
    ("mainscreen_play", 176, GREEN, lambda p, x, y, s: ui.play_triangle(p, x + s * 0.1, y, s)),
    ("mainscreen_moregames", 140, PURPLE, lambda p, x, y, s: ui.dot_grid(p, x, y, s * 0.8, 2, 2)),
    ("mainscreen_sound", 140, BLUE, lambda p, x, y, s: ui.speaker(p, x - s * 0.15, y, s, 2)),
    ("mainscreen_mute", 140, BLUE, lambda p, x, y, s: ui.speaker(p, x - s * 0.15, y, s, 0,
                                                                 cross_colour=RED)),
]


def menu_button(size, colour, sign):
    pic = Pic(size, size)
    ui.round_button(pic, size / 2, size / 2, size / 2 - 5, colour, sign)
    return pic


# ---------------------------------------------------------------- level map

def to_map(x, y):
    """A design point of the level map as a point of its background picture (shown 1.3 ×)."""
    return (512 + (x - 512) / 1.3, 384 - (y - 384) / 1.3)


# The six activities in order, as their buttons stand on the map (design units).
ACTIVITY_SPOTS = [(74, 463), (477, 93), (873, 288), (942, 559), (646, 482), (361, 588)]
MAP_BUSHES = [(250, 470), (690, 560), (560, 150), (980, 380), (40, 380), (360, 380), (150, 140),
              (860, 120), (820, 660)]


def map_bg():
    pic = Pic(W, H)
    pic.flat(rect(0, 0, W, H), soft(GRASS, 0.4))
    for x, y, rx, ry in ((260, 180, 240, 120), (800, 600, 260, 130), (600, 380, 200, 90)):
        pic.flat(ellipse(x, y, rx, ry), soft(GRASS, 0.3))
    # The pond in a free corner of the meadow.
    pic.shape(blob(190, 600, 120, 60, [1, 0.9, 1.05, 0.95, 1, 0.92, 1.05, 0.97]),
              soft(WATER, 0.3), line=OUTLINE_TINY, k=10, shade_fill=soft(WATER, 0.15),
              outline=SOFT_LINE)
    # The path joins the six places in their order, so the map reads as a walk.
    pts = [to_map(x, y) for x, y in ACTIVITY_SPOTS]
    d = "M%g,%g" % pts[0]
    for i in range(1, len(pts)):
        p0 = pts[i - 2] if i >= 2 else pts[0]
        p1, p2 = pts[i - 1], pts[i]
        p3 = pts[i + 1] if i + 1 < len(pts) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%g,%g %g,%g %g,%g" % (*c1, *c2, *p2)
    pic.line(d, SOFT_LINE, 50)
    pic.line(d, soft(WOOD, 0.55), 44)
    pic.raw('<path d="%s" fill="none" stroke="%s" stroke-width="8" stroke-dasharray="2 26" '
            'stroke-linecap="round"/>' % (d, soft(WOOD, 0.2)))
    for x, y in MAP_BUSHES:
        pic.cluster(puffs(BUSH_PUFFS, x, y, 1.2), soft(TREE, 0.3), line=OUTLINE_TINY, k=7,
                    outline=SOFT_LINE)
    for i, (x, y) in enumerate(((120, 250), (880, 180), (330, 520), (700, 230), (520, 720),
                                (940, 480), (420, 130))):
        flower(pic, x, y, soft([PINK, YELLOW, WHITE][i % 3], 0.2), 0.8)
    return pic


LEVEL_BUTTON = 150
ACTIVITY_ICONS = [  # colour of the button, what the icon shows
    (ORANGE, lambda p, x, y: things.broom(p, x, y + 2, 1.0)),
    # The map's small puppy sits at (465, 60), over the middle and left of this button: the bowl
    # and its bone are drawn at the right, beside the puppy, which then seems to wait at them.
    (RED, lambda p, x, y: (things.bone(p, x + 42, y - 26, 0.46, -62),
                           things.bowl(p, x + 34, y + 26, 0.46))),
    (BLUE, lambda p, x, y: things.tub(p, x, y + 4, 0.95)),
    (PINK, lambda p, x, y: things.shirt(p, x, y + 2, 0.95, colour=YELLOW, stripe=BLUE)),
    (PURPLE, lambda p, x, y: things.camera(p, x, y + 4, 0.95, colour=BLUE)),
    (GREEN, lambda p, x, y: things.flag(p, x + 4, y + 2, 0.95)),
]


def level_button(colour, icon):
    pic = Pic(LEVEL_BUTTON, LEVEL_BUTTON)
    c = LEVEL_BUTTON / 2
    pic.shape(circle(c, c, c - 5), colour, line=OUTLINE_LARGE, k=10)
    pic.shape(circle(c, c - 3, c - 23), "#FFF6E6", line=OUTLINE_SMALL, k=8,
              shade_fill=shade(FUR_LIGHT, 0.98))
    icon(pic, c, c - 3)
    return pic


BOARD_W, BOARD_H = 124, 84


# The plank of each sign (x, y, w, h in its picture, y down). Sign 3 stands at (783, 234) just
# left of the puppy in the tub, whose head rises to y 244 from x 794: its plank is shorter and
# ends further left, so its three paws stay clear of the puppy.
BOARD_PLANKS = {3: (4, 4, 100, 44)}
PLANK = (4, 4, BOARD_W - 8, 56)


def board(n):
    # A wooden sign with n paw prints: the place's number in the walk, without digits.
    pic = Pic(BOARD_W, BOARD_H)
    px, py, pw, ph = BOARD_PLANKS.get(n, PLANK)
    cx = px + pw / 2
    pic.shape(rect(cx - 8, py + ph - 10, 16, BOARD_H - 2 - (py + ph - 10), 5), FLOOR,
              line=OUTLINE_SMALL, k=4)
    pic.shape(rect(px, py, pw, ph, 14), WOOD, line=OUTLINE_SMALL, k=7)
    rows = [n] if n <= 3 else [(n + 1) // 2, n // 2]
    size = 0.62 if len(rows) == 1 else 0.5
    if pw < PLANK[2]:
        size *= 0.9
    for j, count in enumerate(rows):
        y = py + ph / 2 if len(rows) == 1 else 21 + j * 22
        for i in range(count):
            x = cx + (i - (count - 1) / 2) * (34 if len(rows) == 1 else 26) * (pw / PLANK[2]) ** 0.5
            things.paw(pic, x, y, size, colour=shade(FLOOR, 0.7))
    return pic


TREE_W, TREE_H = 150, 190
CROWN_SCALE = 0.82


def tree_trunk():
    pic = Pic(TREE_W, TREE_H)
    pic.flat(ellipse(75, 178, 46, 9), OUTLINE, opacity=0.18)
    pic.shape(path("M62,184 C64,150 64,120 66,90 H84 C86,120 86,150 88,184 Z"), FLOOR,
              line=OUTLINE_SMALL, k=6)
    return pic


def tree_crown():
    # Same canvas as the trunk: the crown sways about the picture's middle, low in the crown.
    pic = Pic(TREE_W, TREE_H)
    # Kept small (about 96 units across): the trees at (667, 227) and (928, 95) stand close to
    # sign 3, the tub and the advert frame, and must not cover them.
    s = CROWN_SCALE
    pic.cluster(puffs(CROWN_PUFFS, 75, 72, s), TREE, line=OUTLINE_SMALL, k=12 * s,
                shade_fill=shade(TREE, 0.85))
    for x, y in ((-23, -14), (21, 8), (-5, 28)):
        pic.shape(circle(75 + x * s / 1.08, 72 + y * s / 1.08, 7), RED, line=OUTLINE_TINY, k=3)
    return pic


TUB_W, TUB_H = 190, 130
# The tub is drawn narrow about the small puppy in it (puppy B at (830, 155), the picture's
# middle at 835): sign 3 stands at its upper left and tree 6 at its right.
TUB_CX, TUB_HALF = 90, 58


def map_tub_back():
    pic = Pic(TUB_W, TUB_H)
    c, h = TUB_CX, TUB_HALF
    pic.flat(ellipse(c, 122, h + 4, 8), OUTLINE, opacity=0.18)
    pic.shape(ellipse(c, 62, h, 16), WHITE, line=OUTLINE_SMALL, k=0)
    pic.shape(ellipse(c, 64, h - 10, 9), WATER, line=0, k=0)
    return pic


def map_tub_front():
    pic = Pic(TUB_W, TUB_H)
    c, h = TUB_CX, TUB_HALF
    pic.shape(path("M%g,64 C%g,78 %g,78 %g,64 C%g,98 %g,118 %g,118 C%g,118 %g,98 %g,64 Z" % (
        c - h, c - h + 18, c + h - 18, c + h, c + h, c + h - 26, c, c - h + 26, c - h, c - h)),
        WHITE, line=OUTLINE_SMALL, k=10, shade_fill=WATER_LIGHT)
    for x in (c - h + 24, c + h - 24):
        pic.shape(rect(x - 7, 110, 14, 14, 5), BLUE, line=OUTLINE_SMALL, k=0)
    for x, y, r in ((-46, 64, 11), (-28, 60, 9), (40, 63, 10), (50, 58, 8), (-8, 68, 7)):
        pic.shape(circle(c + x, y, r), WATER_LIGHT, line=OUTLINE_TINY, k=3)
    return pic


def main(outdir):
    pictures = {}
    for n in range(1, LOADING_FRAMES + 1):
        pictures["GVLS_L_Text_%d" % n] = loading_text(LOADING_FRAMES - n)
    pictures["PVLoading_ProgressBack"] = bar_back()
    pictures["PVLoading_Progressup"] = bar_fill()
    pictures["blur_bg"] = blur_bg()
    pictures["blur_transport"] = blur_transport()
    pictures["blur_txt"] = blur_txt()
    pictures["blur_yes"] = answer_button("YES", GREEN, ui.tick)
    pictures["blur_no"] = answer_button("NO", RED, ui.cross)
    pictures["mainscreenbg"] = mainscreen_bg()
    pictures["MSTitle"] = title()
    for name, size, colour, sign in MENU_BUTTONS:
        pictures[name] = menu_button(size, colour, sign)
    pictures["LSBG"] = map_bg()
    for n, (colour, icon) in enumerate(ACTIVITY_ICONS, 1):
        pictures["LvlBtn_%d" % n] = level_button(colour, icon)
        pictures["LBoard_%d" % n] = board(n)
    pictures["LSTree_2"] = tree_trunk()
    pictures["LSTree_1"] = tree_crown()
    pictures["LSBT1"] = map_tub_back()
    pictures["LSBT2"] = map_tub_front()
    write_all(outdir, pictures)


if __name__ == "__main__":
    main(sys.argv[1])
