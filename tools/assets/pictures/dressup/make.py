"""Dress-up pictures: the garden in layers, the two wardrobe panels with their buttons, the lock
badge and the video popup.

The 48 item buttons are one loop over the wardrobe table (lib/wardrobe.py), which also gives the
colour of each item worn on the puppy, so a button and the worn item always match."""

import sys

import props as P
import style as S
import wardrobe as W

ITEM_BTN = (88, 88)       # item buttons: columns 98 apart in the item panel
MAIN_BTN = (96, 100)      # category buttons: rows 120 apart in the category panel
PANEL1 = (120, 456)
PANEL2 = (372, 456)
ARROW = (112, 88)          # the touch box: 90 x 88 design units in the squeezed layer
ARROW_DRAWN = (80, 44)     # the arrow drawn in its middle
POPUP = (480, 360)
POPUP_BTN = (128, 88)
SHADE = (1344, 800)       # covers the whole visible layer (1280 x 768) with a margin

HORIZON = 283             # picture row of the lawn's far edge: design y 515 at scale 1.3
SKY = P.shade_of(S.SKY, 1.25)


# ------------------------------------------------------------------ garden layers
def sky():
    w, h = 1024, 768
    o = P.flat("rect", SKY, x=0, y=0, width=w, height=h)
    o += P.flat("rect", P.shade_of(S.SKY, 1.45), x=0, y=200, width=w, height=h - 200)
    o += P.flat("path", P.shade_of(S.TREE, 1.6),
                d="M0,300 Q160,220 330,270 Q520,210 700,262 Q860,220 1024,268 L1024,768 L0,768 Z")
    return w, h, o


def building():
    """The house behind the puppy, on an otherwise clear picture."""
    w, h = 1024, 768
    wall = P.shade_of(S.YELLOW, 1.55)
    o = P.rrect(590, 170, 250, 130, 10, wall, S.OUTLINE_LARGE, depth=0)
    o += P.path(P.round_poly_d([(570, 178), (715, 92), (860, 178)], 12), P.shade_of(S.RED, 1.15),
                S.OUTLINE_LARGE, 10)
    o += P.rrect(788, 100, 28, 52, 4, P.shade_of(S.FLOOR, 1.2), S.OUTLINE_SMALL, depth=0)
    o += P.rrect(690, 212, 52, 80, 10, S.FLOOR, S.OUTLINE_SMALL, depth=6)
    o += P.circle(732, 254, 4, S.YELLOW, 0, 0)
    for x in (612, 770):
        o += P.rrect(x, 204, 48, 44, 8, P.shade_of(S.SKY, 1.1), S.OUTLINE_SMALL, depth=0)
        o += P.tag("path", d="M%d,206 V246 M%d,226 H%d" % (x + 24, x + 2, x + 46), stroke=S.OUTLINE,
                   stroke_width=3)
    o += P.circle(715, 150, 14, P.shade_of(S.SKY, 1.1), S.OUTLINE_SMALL, 0)
    return w, h, o


def tree():
    w, h = 180, 260
    o = P.rrect(76, 150, 28, 108, 10, S.FLOOR, S.OUTLINE_SMALL, depth=0)
    o += P.stroke("M90,200 L64,170 M90,186 L118,160", S.FLOOR, 10, S.OUTLINE_SMALL)
    for cx, cy, r in ((90, 72, 62), (48, 118, 44), (132, 118, 44), (90, 140, 46)):
        o += P.circle(cx, cy, r, S.TREE, S.OUTLINE_SMALL, 10)
    for cx, cy in ((70, 80), (112, 104), (60, 128), (120, 60)):
        o += P.circle(cx, cy, 7, S.RED, S.OUTLINE_TINY, 0)
    return w, h, o


def sun():
    w, h = 150, 150
    o = ""
    for i in range(10):
        o += P.group(P.rrect(69, 2, 12, 28, 6, S.ORANGE, S.OUTLINE_TINY, depth=0),
                     transform="rotate(%d 75 75)" % (i * 36))
    o += P.circle(75, 75, 42, S.YELLOW, S.OUTLINE_SMALL, 8)
    o += P.glint(60, 58, 12, 7, 0.5)
    return w, h, o


def cloud():
    w, h = 220, 120
    d = ("M30,100 Q6,100 8,78 Q10,56 38,58 Q40,26 76,26 Q96,4 128,16 Q156,6 170,40 "
         "Q210,40 212,72 Q214,100 186,100 Z")
    return w, h, P.path(d, S.WHITE, S.OUTLINE_SMALL, 10)


def garden():
    """The lawn in front of the house with a fence at its far edge; clear above it."""
    w, h = 1024, 768
    o = P.flat("rect", P.shade_of(S.GRASS, 1.2), x=0, y=HORIZON, width=w, height=h - HORIZON)
    o += P.flat("path", P.shade_of(S.GRASS, 1.08),
                d="M0,%d Q260,%d 512,%d Q780,%d 1024,%d L1024,768 L0,768 Z"
                  % (HORIZON + 60, HORIZON + 40, HORIZON + 70, HORIZON + 96, HORIZON + 70))
    # White picket fence along the far edge.
    fence = ""
    for x in range(8, 1024, 44):
        fence += P.path(P.poly_d([(x, HORIZON + 30), (x, HORIZON - 24), (x + 12, HORIZON - 38),
                                  (x + 24, HORIZON - 24), (x + 24, HORIZON + 30)]), S.WHITE,
                        S.OUTLINE_TINY, 0)
    o += P.rrect(0, HORIZON - 14, w, 12, 4, S.WHITE, S.OUTLINE_TINY, depth=0)
    o += fence
    o += P.rrect(0, HORIZON + 10, w, 12, 4, S.WHITE, S.OUTLINE_TINY, depth=0)
    # A garden path to the door and a few flower beds.
    o += P.flat("path", P.shade_of(S.WOOD, 1.4), d="M686,%d L744,%d L830,768 L600,768 Z"
                % (HORIZON + 30, HORIZON + 30))
    for cx, cy, c in ((90, 420, S.PINK), (160, 460, S.YELLOW), (420, 400, S.WHITE),
                      (950, 420, S.PINK), (900, 470, S.YELLOW), (520, 470, S.PINK),
                      (40, 560, S.WHITE), (980, 580, S.WHITE), (300, 620, S.YELLOW)):
        for dx, dy in ((0, -7), (7, 0), (0, 7), (-7, 0)):
            o += P.flat("circle", c, cx=cx + dx, cy=cy + dy, r=6, opacity=0.9)
        o += P.flat("circle", S.ORANGE, cx=cx, cy=cy, r=4)
    return w, h, o


def carpet():
    # The puppy stands on the carpet, its feet 15 units above the picture's bottom edge: the
    # rug is a flat mat in the picture's lowest band, just under the soles, and the rest is
    # clear.
    w, h = 420, 110
    o = P.ellipse(210, 96, 204, 12, P.shade_of(S.PURPLE, 1.35), S.OUTLINE_SMALL, 4)
    o += P.flat("ellipse", P.shade_of(S.PURPLE, 1.6), cx=210, cy=95, rx=168, ry=7)
    o += P.tag("ellipse", cx=210, cy=95, rx=186, ry=8.5, fill="none", stroke=S.WHITE,
               stroke_width=3, stroke_dasharray="10 10")
    return w, h, o


# ------------------------------------------------------------------ wardrobe buttons
def item_button(category, item):
    w, h = ITEM_BTN
    pid = P.uid("stripes")
    defs = W.stripe_pattern(pid, 7)
    o = P.rrect(3, 3, w - 6, h - 6, 20, P.shade_of(S.FUR_LIGHT, 1.5), S.OUTLINE_SMALL, depth=6)
    o += W.draw_item(category, w / 2, h / 2 + 1, 70, W.fill_for(item, pid), W.shade_base(item))
    return w, h, o, defs


def main_button(category):
    w, h = MAIN_BTN
    colour = W.CATEGORIES[category - 1][3]
    o = P.rrect(3, 3, w - 6, h - 6, 28, colour, S.OUTLINE_LARGE, depth=10)
    o += P.glint(28, 20, 14, 6, 0.45, -10)
    o += W.draw_item(category, w / 2, h / 2, 72, S.WHITE, S.WHITE, S.OUTLINE_TINY)
    return w, h, o


def panel(size):
    w, h = size
    o = P.rrect(4, 4, w - 8, h - 8, 30, P.shade_of(S.WOOD, 1.4), S.OUTLINE_LARGE, depth=12)
    o += P.rrect(16, 16, w - 32, h - 40, 22, P.shade_of(S.WOOD, 1.6), 0, depth=0)
    return w, h, o


def arrow():
    w, h = ARROW
    aw, ah = ARROW_DRAWN
    x, y = (w - aw) / 2, (h - ah) / 2
    o = P.rrect(x + 3, y + 3, aw - 6, ah - 6, 18, S.ORANGE, S.OUTLINE_SMALL, depth=6)
    o += P.glyph("down", w / 2, h / 2 + 1, 40)
    return w, h, o


def lock_badge():
    """The video badge drawn in the lower right of an item button's box (it sits centred on
    the button, so the item stays visible and the badge reads as a corner sticker)."""
    w, h = ITEM_BTN
    cx, cy = w - 20, h - 20
    o = P.circle(cx, cy, 18, S.PURPLE, S.OUTLINE_SMALL, 4)
    o += P.glyph("play", cx + 2, cy, 18)
    return w, h, o


def popup():
    w, h = POPUP
    o = P.rrect(6, 6, w - 12, h - 12, 44, P.shade_of(S.YELLOW, 1.6), S.OUTLINE_LARGE, depth=14)
    # A screen with a play sign: watching a video ...
    o += P.rrect(150, 36, 180, 130, 24, S.BLUE, S.OUTLINE_LARGE, depth=10)
    o += P.rrect(166, 50, 148, 100, 14, P.shade_of(S.BLUE, 1.5), S.OUTLINE_SMALL, depth=0)
    o += P.circle(240, 100, 34, S.RED, S.OUTLINE_SMALL, 5)
    o += P.glyph("play", 244, 100, 36)
    o += P.rrect(196, 166, 88, 12, 6, S.BLUE, S.OUTLINE_SMALL, depth=0)
    # ... opens the lock: an open padlock beside it, and a star on the other side.
    o += P.stroke("M378,104 L378,80 Q378,56 400,56 Q422,56 422,78", P.shade_of(S.WATER_LIGHT, 0.8),
                  10, S.OUTLINE_SMALL)
    o += P.rrect(362, 100, 56, 48, 12, S.YELLOW, S.OUTLINE_SMALL, depth=6)
    o += P.circle(390, 122, 6, S.OUTLINE, 0, 0)
    o += P.star(88, 104, 36)
    return w, h, o


def popup_button(yes):
    w, h = POPUP_BTN
    return w, h, P.button(w, h, S.GREEN if yes else S.RED, "check" if yes else "cross", glyph_size=60)


def shade():
    w, h = SHADE
    return w, h, P.flat("rect", S.OUTLINE, x=0, y=0, width=w, height=h, opacity=0.6)


def main(outdir):
    pics = P.Pictures()
    for name, fn in (("V4BgB", sky), ("V4Building", building), ("V4Tree", tree), ("V4Sun", sun),
                     ("V4Cloud", cloud), ("V4BG", garden), ("V4Carpet", carpet), ("V4SPNext", arrow),
                     ("videoadbtn", lock_badge), ("WVidAdPopup", popup), ("backbglandscape", shade)):
        pics.add(name, *fn())
    pics.add("V4SPanel1", *panel(PANEL1))
    pics.add("V4SPanel2", *panel(PANEL2))
    pics.add("WVidAdPopBtnY", *popup_button(True))
    pics.add("WVidAdPopBtnN", *popup_button(False))
    for category, _, _, _ in W.CATEGORIES:
        pics.add("V4MainBtn_%d" % category, *main_button(category))
        for item in W.ITEM_COLOURS:
            w, h, body, defs = item_button(category, item)
            pics.add("V4SBtn%d_%d" % (category, item), w, h, body, defs)
    pics.write(outdir)


if __name__ == "__main__":
    main(sys.argv[1])
