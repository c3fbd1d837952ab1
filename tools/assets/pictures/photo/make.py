"""Photo studio pictures: the studio and its four backdrops (beach, park, city, space), their
buttons and request bubbles, the camera, the flash and the photo frame with its buttons.

The buttons and bubbles show the backdrops themselves, shrunk, so the child matches a picture
with a picture. The frame is exactly the size of the 1310 x 768 capture it is laid over."""

import random
import sys

import props as P
import style as S

BG = (1024, 768)
FLOOR_Y = 600             # picture row where the puppy stands (design y 50 at scale 1.3 is row 641)
THUMB = (150, 106)        # background buttons: rows 120 apart
BUBBLE = (280, 220)
CAMERA = (140, 116)
FLASH = (1344, 800)       # covers the whole visible layer (1280 x 768) with a margin
FRAME = (1310, 768)       # the capture's size; close button at (1285, 750), share at (655, 15)
FRAME_BORDER = 44         # top and bottom
# Left and right: the capture is 1310 wide but the backdrop under the squeeze covers only its
# columns 123..1187 (the rest is clear), so the side panels reach past them.
FRAME_SIDE = 134
CLOSE = (140, 116)   # at frame scale 0.8 in the squeezed layer: 90 x 93 design units to touch
CLOSE_DRAWN = 80
SHARE = (150, 96)


def calm(colour, k=1.3):
    """Backdrops are kept lighter than the puppy and the buttons in front of them."""
    return P.shade_of(colour, k)


def studio():
    o = P.flat("rect", calm(S.PURPLE, 1.75), x=0, y=0, width=1024, height=768)
    o += P.flat("path", calm(S.PURPLE, 1.62), d="M0,0 H1024 V520 Q512,470 0,520 Z")
    o += P.flat("path", calm(S.WOOD, 1.3), d="M0,%d Q512,%d 1024,%d V768 H0 Z" % (FLOOR_Y - 40,
                                                                               FLOOR_Y - 80, FLOOR_Y - 40))
    o += P.flat("ellipse", calm(S.WOOD, 1.5), cx=522, cy=650, rx=260, ry=56)  # the lit spot
    for x, flip in ((120, 1), (904, -1)):  # two studio lamps on stands
        o += P.stroke("M%d,700 L%d,330" % (x, x), S.OUTLINE, 12, 0)
        o += P.stroke("M%d,700 L%d,740 M%d,700 L%d,740" % (x, x - 44, x, x + 44), S.OUTLINE, 12, 0)
        o += P.group(P.path("M-60,-40 L40,-60 L40,60 L-60,40 Z", calm(S.BLUE, 1.5), S.OUTLINE_SMALL, 0)
                     + P.ellipse(40, 0, 18, 60, S.WHITE, S.OUTLINE_SMALL, 0),
                     transform="translate(%d,300) scale(%d,1) rotate(20)" % (x, flip))
    return o


def beach():
    o = P.flat("rect", calm(S.SKY), x=0, y=0, width=1024, height=768)
    o += P.circle(820, 170, 70, calm(S.YELLOW, 1.2), 0, 0)
    o += P.flat("rect", calm(S.WATER, 1.25), x=0, y=380, width=1024, height=200)
    for y in (420, 470, 520):
        o += P.tag("path", d=" ".join("M%d,%d q30,-14 60,0" % (x + (y % 3) * 20, y) for x in range(30, 1024, 160)),
                   fill="none", stroke=S.WHITE, stroke_width=6, stroke_linecap="round", opacity=0.7)
    o += P.flat("path", calm(S.YELLOW, 1.55), d="M0,560 Q512,520 1024,560 V768 H0 Z")
    # A palm on the left and a bucket with a spade on the right.
    o += P.stroke("M150,600 Q120,420 180,260", calm(S.FLOOR, 1.15), 26, S.OUTLINE_SMALL)
    for a in (-60, -20, 20, 60, 100):
        o += P.group(P.path("M0,0 Q60,-40 130,10 Q60,-10 0,0 Z", calm(S.TREE, 1.2), S.OUTLINE_SMALL, 0),
                     transform="translate(180,260) rotate(%d)" % a)
    o += P.path("M850,620 L930,620 L918,700 L862,700 Z", calm(S.RED, 1.25), S.OUTLINE_SMALL, 6)
    o += P.stroke("M950,700 L990,610", calm(S.BLUE, 1.2), 8, S.OUTLINE_TINY)
    o += P.ellipse(280, 680, 40, 14, calm(S.PINK, 1.2), S.OUTLINE_TINY, 0)
    return o


def park():
    o = P.flat("rect", calm(S.SKY), x=0, y=0, width=1024, height=768)
    o += P.flat("path", calm(S.TREE, 1.45), d="M0,470 Q250,380 520,450 Q780,390 1024,450 V768 H0 Z")
    o += P.flat("path", calm(S.GRASS, 1.25), d="M0,540 Q512,500 1024,540 V768 H0 Z")
    rnd = random.Random(52)
    for x in (110, 300, 760, 930):
        s = rnd.uniform(0.85, 1.1)
        o += P.rrect(x - 14, 420 - 10 * s, 28, 140, 10, calm(S.FLOOR, 1.15), S.OUTLINE_SMALL, depth=0)
        for dx, dy, r in ((0, -90, 70), (-50, -40, 52), (50, -40, 52)):
            o += P.circle(x + dx * s, 420 + dy * s, r * s, calm(S.TREE, 1.15), S.OUTLINE_SMALL, 10)
    o += P.ellipse(520, 660, 160, 36, calm(S.WATER, 1.2), S.OUTLINE_SMALL, 0)  # a pond
    for x, y, c in ((200, 620, S.PINK), (860, 640, S.YELLOW), (420, 580, S.WHITE), (700, 600, S.PINK)):
        o += P.circle(x, y, 9, calm(c, 1.1), S.OUTLINE_TINY, 0)
    return o


def city():
    o = P.flat("rect", calm(S.SKY, 1.4), x=0, y=0, width=1024, height=768)
    rnd = random.Random(53)
    x = -20
    i = 0
    while x < 1024:
        bw = rnd.randint(100, 170)
        top = rnd.randint(160, 330)
        colour = calm([S.BLUE, S.ORANGE, S.PURPLE, S.GREEN, S.RED][i % 5], 1.5)
        o += P.rrect(x, top, bw - 8, 600 - top, 10, colour, S.OUTLINE_SMALL, depth=0)
        for wy in range(top + 24, 540, 56):
            for wx in range(x + 18, x + bw - 36, 40):
                o += P.flat("rect", calm(S.YELLOW, 1.4), x=wx, y=wy, width=22, height=28, rx=4)
        x += bw
        i += 1
    o += P.flat("rect", P.shade_of(S.OUTLINE, 1.62), x=0, y=580, width=1024, height=188)
    o += P.flat("rect", P.shade_of(S.OUTLINE, 1.8), x=0, y=570, width=1024, height=24)
    for xx in range(40, 1024, 140):
        o += P.flat("rect", S.WHITE, x=xx, y=680, width=70, height=10, rx=5, opacity=0.8)
    return o


def space():
    o = P.flat("rect", P.shade_of(S.PURPLE, 0.45), x=0, y=0, width=1024, height=768)
    o += P.flat("ellipse", P.shade_of(S.PURPLE, 0.6), cx=512, cy=260, rx=600, ry=200)
    rnd = random.Random(54)
    for _ in range(70):
        o += P.flat("circle", S.WHITE, cx=rnd.uniform(10, 1014), cy=rnd.uniform(10, 540),
                    r=rnd.choice((2, 2, 3, 4)), opacity=0.85)
    for cx, cy, r in ((200, 200, 10), (760, 120, 12), (640, 330, 9)):
        o += P.star(cx, cy, r * 2, calm(S.YELLOW, 1.2), S.OUTLINE_TINY)
    o += P.circle(820, 300, 80, calm(S.ORANGE, 1.15), S.OUTLINE_SMALL, 16)
    o += P.tag("ellipse", cx=820, cy=300, rx=130, ry=26, fill="none", stroke=calm(S.YELLOW, 1.2),
               stroke_width=12, transform="rotate(-14 820 300)")
    o += P.circle(180, 420, 40, calm(S.BLUE, 1.2), S.OUTLINE_SMALL, 8)
    # The moon's ground the puppy stands on.
    o += P.flat("path", P.shade_of(S.WATER_LIGHT, 0.85), d="M0,570 Q512,500 1024,570 V768 H0 Z")
    for cx, cy, rx in ((200, 650, 50), (600, 620, 36), (860, 690, 60), (420, 720, 30)):
        o += P.flat("ellipse", P.shade_of(S.WATER_LIGHT, 0.72), cx=cx, cy=cy, rx=rx, ry=rx * 0.35)
    return o


BACKDROPS = [beach, park, city, space]  # background n = BACKDROPS[n - 1]


def thumbnail(draw, x, y, w, h, r):
    """The backdrop shrunk into a rounded w x h window at (x, y), framed by the outline."""
    cid = P.uid("clip")
    k = max(w / 1024.0, h / 768.0) * 1.12   # a little zoomed, so the middle of the scene shows
    ox = x + (w - 1024 * k) / 2
    oy = y + (h - 768 * k) / 2
    o = '<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>' % (
        cid, P.num(x), P.num(y), P.num(w), P.num(h), P.num(r))
    # The smallest outline of the scene (3 px) must still be 2 px on disk.
    with P.outline_scale(max(1.0, 2.0 / (S.OUTLINE_TINY * k))):
        scene = draw()
    o += P.group(P.group(scene, transform="translate(%s,%s) scale(%s)" % (P.num(ox), P.num(oy), P.num(k))),
                 clip_path="url(#%s)" % cid)
    return o


def bg_button(draw):
    w, h = THUMB
    o = P.rrect(3, 3, w - 6, h - 6, 20, S.WHITE, S.OUTLINE_LARGE, depth=0)
    o += thumbnail(draw, 12, 12, w - 24, h - 24, 12)
    o += P.tag("rect", x=12, y=12, width=w - 24, height=h - 24, rx=12, fill="none", stroke=S.OUTLINE,
               stroke_width=S.OUTLINE_TINY)
    return w, h, o


def request_bubble(draw):
    """A thought bubble; its little circles trail to the lower left, where the puppy's head is."""
    w, h = BUBBLE
    d = ("M60,40 Q70,8 120,14 Q150,-2 190,14 Q240,8 250,46 Q280,70 262,104 Q276,146 236,160 "
         "Q220,190 176,178 Q140,196 110,178 Q64,190 52,156 Q14,146 24,108 Q6,66 60,40 Z")
    o = P.circle(22, 206, 9, S.WHITE, S.OUTLINE_SMALL, 0)
    o += P.circle(42, 182, 14, S.WHITE, S.OUTLINE_SMALL, 0)
    o += P.path(d, S.WHITE, S.OUTLINE_LARGE, 10)
    o += thumbnail(draw, 62, 44, 160, 112, 16)
    o += P.tag("rect", x=62, y=44, width=160, height=112, rx=16, fill="none", stroke=S.OUTLINE,
               stroke_width=S.OUTLINE_SMALL)
    return w, h, o


def camera():
    w, h = CAMERA
    o = P.rrect(34, 12, 36, 22, 6, S.OUTLINE, 0, depth=0)
    o += P.rrect(90, 16, 24, 16, 5, S.YELLOW, S.OUTLINE_SMALL, depth=0)  # the flash bulb
    o += P.rrect(6, 26, w - 12, h - 32, 22, S.RED, S.OUTLINE_LARGE, depth=12)
    o += P.flat("rect", P.shade_of(S.RED, 0.8), x=8, y=52, width=w - 16, height=14)
    o += P.circle(70, 70, 32, S.OUTLINE, 0, 0)
    o += P.circle(70, 70, 30, P.shade_of(S.WATER_LIGHT, 0.85), S.OUTLINE_SMALL, 0)
    o += P.circle(70, 70, 18, S.BLUE, S.OUTLINE_SMALL, 4)
    o += P.glint(62, 62, 6, 4, 0.9)
    o += P.circle(112, 44, 6, S.WHITE, S.OUTLINE_TINY, 0)
    return w, h, o


def photo_frame():
    """A wooden frame laid over the edges of the capture, with broad side panels that hide the
    capture's clear margins; clear inside."""
    w, h = FRAME
    b, side = FRAME_BORDER, FRAME_SIDE
    d = ("M0,24 Q0,0 24,0 H%d Q%d,0 %d,24 V%d Q%d,%d %d,%d H24 Q0,%d 0,%d Z "
         "M%d,%d V%d H%d V%d Z" % (w - 24, w, w, h - 24, w, h, w - 24, h, h, h - 24,
                                    side, b, h - b, w - side, b))
    o = P.tag("path", d=d, fill=S.WOOD, fill_rule="evenodd")
    o += P.tag("path", d="M%d,%d H%d V%d H%d Z" % (side - 10, b - 10, w - side + 10, h - b + 10, side - 10),
               fill="none", stroke=P.shade_of(S.WOOD, 0.82), stroke_width=14)
    o += P.tag("path", d=d, fill="none", stroke=S.OUTLINE, stroke_width=S.OUTLINE_LARGE,
               fill_rule="evenodd")
    # Each side panel: a soft inset with a column of coloured studs, a star at each end.
    for x0 in (0, w - side):
        o += P.tag("rect", x=x0 + 22, y=b + 30, width=side - 44, height=h - 2 * b - 60, rx=24,
                   fill=P.shade_of(S.WOOD, 0.9), stroke=P.shade_of(S.WOOD, 0.78), stroke_width=6)
        for i, y in enumerate(range(b + 100, h - b - 60, 110)):
            o += P.circle(x0 + side / 2, y, 16, S.ACCENTS[(i + x0) % len(S.ACCENTS)], S.OUTLINE_TINY, 0)
    for cx, cy in ((side / 2, b / 2 + 6), (w - side / 2, h - b / 2 - 6), (side / 2, h - b / 2 - 6)):
        o += P.star(cx, cy, 34)
    for i, x in enumerate(range(side + 80, w - side - 40, 220)):
        colour = S.ACCENTS[i % len(S.ACCENTS)]
        o += P.circle(x, b / 2, 10, colour, S.OUTLINE_TINY, 0)
        if abs(x + 40 - w / 2) > 110:  # the share button sits in the middle of the foot
            o += P.circle(x + 40, h - b / 2, 10, colour, S.OUTLINE_TINY, 0)
    return w, h, o


def main(outdir):
    pics = P.Pictures()
    pics.add("V5BG_0", BG[0], BG[1], studio())
    for n, draw in enumerate(BACKDROPS, start=1):
        pics.add("V5BG_%d" % n, BG[0], BG[1], draw())
        pics.add("V5BGBtn_%d" % n, *bg_button(draw))
        pics.add("V5BGP_%d" % n, *request_bubble(draw))
    pics.add("camera", *camera())
    pics.add("flash", FLASH[0], FLASH[1], P.flat("rect", S.WHITE, x=0, y=0, width=FLASH[0], height=FLASH[1]))
    pics.add("frame", *photo_frame())
    # The close button's box is a finger wide; the button is drawn at its lower left, so it
    # stands on the frame's corner clear of the home button beside it.
    pics.add("closed", CLOSE[0], CLOSE[1], P.button(CLOSE_DRAWN, CLOSE_DRAWN, S.RED, "cross", r=CLOSE_DRAWN * 0.46,
                                                    y=CLOSE[1] - CLOSE_DRAWN))
    pics.add("share", SHARE[0], SHARE[1], P.button(SHARE[0], SHARE[1], S.BLUE, "share", glyph_size=62))
    pics.write(outdir)


if __name__ == "__main__":
    main(sys.argv[1])
