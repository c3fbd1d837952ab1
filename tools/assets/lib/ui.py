"""Buttons and their white glyphs, shared by every screen that has buttons.

A button is a round (or rounded-square) accent disc with the usual shade and outline, and a white
glyph on it that a child reads without words: an arrow to go on, a house to go home, a grid of dots
for the map, a speaker for sound.
"""

from shapes import circle, rect, rounded_poly, num
from style import OUTLINE_LARGE, OUTLINE_SMALL, WHITE, shade

GLYPH_SHADE = "#DCE8F2"   # the white glyphs' inner shade: white towards the sky blue


def disc(pic, cx, cy, r, colour, line=OUTLINE_SMALL):
    """The round button body: a rim ring in a darker tone and the face."""
    pic.shape(circle(cx, cy, r), shade(colour, 0.8), line=line, k=0)
    pic.shape(circle(cx, cy - r * 0.04, r * 0.86), colour, line=0, k=r * 0.12)


def glyph(pic, el, line=3):
    pic.shape(el, WHITE, line=line, k=line * 1.6, shade_fill=GLYPH_SHADE)


def arrow_right(pic, cx, cy, s, line=3):
    pts = [(-0.75, -0.28), (0.05, -0.28), (0.05, -0.7), (0.8, 0), (0.05, 0.7), (0.05, 0.28),
           (-0.75, 0.28)]
    glyph(pic, rounded_poly([(cx + x * s, cy + y * s) for x, y in pts], s * 0.12), line)


def house(pic, cx, cy, s, door_colour, line=3):
    pts = [(0, -0.8), (0.85, -0.02), (0.62, -0.02), (0.62, 0.72), (-0.62, 0.72), (-0.62, -0.02),
           (-0.85, -0.02)]
    glyph(pic, rounded_poly([(cx + x * s, cy + y * s) for x, y in pts], s * 0.1), line)
    pic.shape(rect(cx - s * 0.2, cy + s * 0.2, s * 0.4, s * 0.52, s * 0.14), door_colour, line=line, k=0)


def dot_grid(pic, cx, cy, s, cols, rows, line=3):
    """Rounded squares in a grid (the map's six places, or the app grid of more games)."""
    cell = 2 * s / max(cols, rows)
    size = cell * 0.72
    for j in range(rows):
        for i in range(cols):
            x = cx + (i - (cols - 1) / 2) * cell
            y = cy + (j - (rows - 1) / 2) * cell
            glyph(pic, rect(x - size / 2, y - size / 2, size, size, size * 0.3), line)


def play_triangle(pic, cx, cy, s, line=3):
    pts = [(-0.5, -0.75), (0.8, 0), (-0.5, 0.75)]
    glyph(pic, rounded_poly([(cx + x * s, cy + y * s) for x, y in pts], s * 0.22), line)


def speaker(pic, cx, cy, s, waves, line=3, cross_colour=None):
    pts = [(-0.8, -0.3), (-0.4, -0.3), (0.1, -0.75), (0.1, 0.75), (-0.4, 0.3), (-0.8, 0.3)]
    glyph(pic, rounded_poly([(cx + x * s, cy + y * s) for x, y in pts], s * 0.1), line)
    for i in range(waves):
        r = s * (0.38 + 0.3 * i)
        d = "M%s,%s A%s,%s 0 0 1 %s,%s" % tuple(num(v) for v in (
            cx + 0.2 * s + r * 0.6, cy - r * 0.8, r, r, cx + 0.2 * s + r * 0.6, cy + r * 0.8))
        pic.stroke(d, WHITE, s * 0.16, line=line, k=0)
    if cross_colour:
        for a, b in (((0.3, -0.35), (0.9, 0.35)), ((0.3, 0.35), (0.9, -0.35))):
            d = "M%s,%s L%s,%s" % tuple(num(v) for v in (cx + a[0] * s, cy + a[1] * s,
                                                        cx + b[0] * s, cy + b[1] * s))
            pic.stroke(d, cross_colour, s * 0.2, line=line, k=0)


def tick(pic, cx, cy, s, line=3):
    d = "M%s,%s L%s,%s L%s,%s" % tuple(num(v) for v in (
        cx - 0.6 * s, cy, cx - 0.15 * s, cy + 0.5 * s, cx + 0.7 * s, cy - 0.5 * s))
    pic.stroke(d, WHITE, s * 0.34, line=line, k=s * 0.07)


def cross(pic, cx, cy, s, line=3):
    for sx in (-1, 1):
        d = "M%s,%s L%s,%s" % tuple(num(v) for v in (
            cx - 0.55 * s * sx, cy - 0.55 * s, cx + 0.55 * s * sx, cy + 0.55 * s))
        pic.stroke(d, WHITE, s * 0.34, line=line, k=s * 0.07)


def round_button(pic, cx, cy, r, colour, draw_glyph, line=None):
    """A round button with its glyph: draw_glyph(pic, cx, cy, size) paints the white sign."""
    line = line if line else (OUTLINE_LARGE if r >= 60 else OUTLINE_SMALL)
    disc(pic, cx, cy, r, colour, line)
    draw_glyph(pic, cx, cy - r * 0.04, r * 0.6)
