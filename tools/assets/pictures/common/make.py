"""UI pictures that many scenes share: buttons, the hint pointers, the advert frames and the zone.

Usage: make.py SVGDIR. Sizes here decide hit boxes (see tools/assets/README.md): the buttons are
110 px so that the race panel's three buttons, 115 px apart, never overlap; "CloseNormal.png" is the
48 px unit that the scenes scale into drop zones, probes and sensors.
"""

import math
import sys

from shapes import Pic, circle, ellipse, path, poly, rect, rrect_d, star, write_all
from style import (BLUE, FUR_LIGHT, FUR_SHADE, GREEN, ORANGE, OUTLINE_SMALL, OUTLINE_TINY,
                   PURPLE, RED, WATER_LIGHT, WHITE, YELLOW, shade)
import ui

BUTTON = 110          # head-up and panel buttons
# The next button waits centred at layer x 1200 until its activity is done; under the layer's
# 0.8 squeeze a button up to 95 px wide stays wholly right of the screen's edge (x 1024) there.
NEXT_BUTTON = 94
ZONE = 48             # "CloseNormal.png": the unit of every invisible zone and sensor


def button(colour, draw_glyph, size=BUTTON):
    pic = Pic(size, size)
    ui.round_button(pic, size / 2, size / 2, size / 2 - 4, colour, draw_glyph)
    return pic


# The head-up and menu buttons: picture name, colour, glyph.
BUTTONS = [
    ("level", BLUE, lambda p, x, y, s: ui.dot_grid(p, x, y, s * 0.95, 3, 2)),
    ("nextlevel", GREEN, lambda p, x, y, s: ui.arrow_right(p, x, y, s)),
    ("home", ORANGE, lambda p, x, y, s: ui.house(p, x, y, s, ORANGE)),
    ("More_games", PURPLE, lambda p, x, y, s: ui.dot_grid(p, x, y, s * 0.8, 2, 2)),
]


def close_normal():
    # Never seen in play (always transparent), but drawn like a small close button so that it
    # reads for what it is in the contact sheet and in a debug view.
    pic = Pic(ZONE, ZONE)
    ui.disc(pic, ZONE / 2, ZONE / 2, ZONE / 2 - 2, RED, line=OUTLINE_TINY)
    ui.cross(pic, ZONE / 2, ZONE / 2 - 1, ZONE * 0.3, line=2)
    return pic


def finger():
    # The fingertip sits at about (0.3, 0.93) of the picture (from the left, from the bottom):
    # the hints anchor the picture at (0.2..0.4, 0.9), so the tip lands on the point shown.
    pic = Pic(100, 132)
    skin, line = FUR_LIGHT, OUTLINE_SMALL
    pic.shape(rect(18, 112, 72, 18, 8), BLUE, line=line, k=5)                  # cuff
    pic.shape(rect(18, 56, 70, 64, 24), skin, line=line, k=8, shade_fill=FUR_SHADE)   # palm
    for y in (58, 76, 94):                                                     # curled fingers
        pic.shape(rect(44, y, 46, 19, 9.5), skin, line=line, k=5, shade_fill=FUR_SHADE)
    pic.shape(rect(19, 4, 26, 80, 13), skin, line=line, k=6, shade_fill=FUR_SHADE)    # index
    pic.shape(ellipse(26, 12, 6, 4), shade(skin, 1.5), line=0, k=0)           # nail shine
    pic.open("rotate(-35 22 92)")
    pic.shape(rect(8, 80, 40, 20, 10), skin, line=line, k=5, shade_fill=FUR_SHADE)    # thumb
    pic.close()
    return pic


ARROW_W, ARROW_H = 100, 56
ARROW_SLOPE = 21        # degrees below the horizontal


def indi_arrow():
    # Points at its own top-left corner, which is where the jump hint anchors it, so the whole
    # picture hangs below and right of the point. It is low and long rather than a 45-degree
    # square: over the room's lowest stains (y 52 and 63) it still stays on the screen.
    pic = Pic(ARROW_W, ARROW_H)
    a = math.radians(ARROW_SLOPE)

    def at(u, v):
        # u along the arrow from its tip, v across it
        return (5 + u * math.cos(a) - v * math.sin(a), 6 + u * math.sin(a) + v * math.cos(a))
    pts = [at(u, v) for u, v in ((0, 0), (50, 23), (50, 10), (88, 10), (88, -10), (50, -10),
                                 (50, -23))]
    pic.shape(poly(pts), RED, line=OUTLINE_SMALL, k=7)
    return pic


def ad_icon_frame():
    # A frame around the 100 × 100 advert that the host draws in its middle: the hole is clear.
    size, hole = 124, 100
    pic = Pic(size, size)
    m = (size - hole) / 2
    d = rrect_d(3, 3, size - 6, size - 6, 24) + " " + rrect_d(m, m, hole, hole, 12)
    pic.shape(path(d, evenodd=True), YELLOW, line=OUTLINE_SMALL, k=5)
    for cx, cy in ((12, 12), (size - 12, 12), (12, size - 12), (size - 12, size - 12)):
        pic.shape(star(cx, cy, 11, 5), ORANGE, line=OUTLINE_TINY, k=3)
    return pic


def video_icon():
    # The sponsor video: a little television with a play sign and a smile of an antenna.
    pic = Pic(180, 180)
    line = OUTLINE_SMALL
    for x in (58, 122):
        pic.stroke("M90,40 L%d,12" % x, PURPLE, 7, line=line, k=0)
        pic.shape(circle(x, 12, 7), YELLOW, line=line, k=3)
    pic.shape(rect(40, 148, 22, 20, 6), shade(PURPLE, 0.8), line=line, k=0)    # feet
    pic.shape(rect(118, 148, 22, 20, 6), shade(PURPLE, 0.8), line=line, k=0)
    pic.shape(rect(10, 36, 160, 120, 30), PURPLE, line=line, k=10)            # body
    pic.shape(rect(28, 52, 124, 88, 18), WATER_LIGHT, line=line, k=8)         # screen
    ui.play_triangle(pic, 92, 96, 30)
    pic.shape(ellipse(46, 64, 9, 5), WHITE, line=0, k=0)                      # glare
    return pic


def main(outdir):
    pictures = {name: button(colour, glyph, NEXT_BUTTON if name == "nextlevel" else BUTTON)
                for name, colour, glyph in BUTTONS}
    pictures.update({
        "CloseNormal": close_normal(),
        "finger": finger(),
        "IndiArrow": indi_arrow(),
        "AdIConPop": ad_icon_frame(),
        "Icon_YT": video_icon(),
    })
    write_all(outdir, pictures)


if __name__ == "__main__":
    main(sys.argv[1])
