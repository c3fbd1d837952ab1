"""Race pictures: the meadow track, stones and sticks, start and finish, countdown, result panel.

The obstacle sizes are not free: the track tests the puppies' sensor boxes against the obstacle
boxes (see README-b.md, "Race"), so STONE and STICK below are what makes a stone trip a puppy
that does not jump and lets a jumping one pass."""

import math
import random
import sys

import props as P
import style as S

# Obstacle picture sizes (pixels, drawn at 0.7 on the track).
STONE = (130, 120)
STICK = (140, 200)

BG_W, BG_H = 4096, 768

# Lane bands in picture rows (y down); design y = 768 - row.
UPPER_LANE = (326, 450)
LOWER_LANE = (536, 666)

SAND = P.shade_of(S.WOOD, 1.45)
SAND_EDGE = P.shade_of(S.WOOD, 1.15)
MEADOW = P.shade_of(S.GRASS, 1.25)
MEADOW_DARK = P.shade_of(S.GRASS, 1.08)
SKY = P.shade_of(S.SKY, 1.3)
HILL = P.shade_of(S.TREE, 1.55)
STONE_GREY = "#B9AEA4"  # a warm grey: the outline colour lightened
STICK_BROWN = S.FLOOR


def wrap_x(x, w):
    """Positions of a decoration of half-width w at x on a picture that repeats every BG_W."""
    xs = [x]
    if x - w < 0:
        xs.append(x + BG_W)
    if x + w > BG_W:
        xs.append(x - BG_W)
    return xs


def hills_d(base, amp, waves, phase):
    """A closed band whose top edge is a smooth wave repeating exactly across the picture."""
    pts = []
    for i in range(0, 257):
        x = BG_W * i / 256.0
        y = base - amp * (0.6 * math.sin(2 * math.pi * waves * x / BG_W + phase)
                          + 0.4 * math.sin(2 * math.pi * (waves * 2 + 1) * x / BG_W + phase * 2))
        pts.append((x, y))
    d = "M0,%s " % P.num(BG_H) + " ".join("L%s,%s" % (P.num(x), P.num(y)) for x, y in pts)
    return d + " L%d,%d Z" % (BG_W, BG_H)


def background():
    rnd = random.Random(6)
    out = [P.flat("rect", SKY, x=0, y=0, width=BG_W, height=BG_H)]
    # Soft clouds high in the sky.
    for i in range(7):
        cx = 300 + i * 585 + rnd.randint(-80, 80)
        cy = rnd.randint(60, 150)
        for x in wrap_x(cx, 120):
            out.append(cloud(x, cy, rnd.uniform(0.8, 1.2)))
    out.append(P.flat("path", HILL, d=hills_d(250, 30, 4, 0.7)))
    out.append(P.flat("path", MEADOW_DARK, d=hills_d(290, 14, 7, 2.1)))
    out.append(P.flat("rect", MEADOW, x=0, y=300, width=BG_W, height=BG_H - 300))
    # Two sandy lanes running the whole length, with a darker lip at their near edge.
    for top, bottom in (UPPER_LANE, LOWER_LANE):
        out.append(P.flat("rect", SAND_EDGE, x=0, y=top, width=BG_W, height=bottom - top))
        out.append(P.flat("rect", SAND, x=0, y=top, width=BG_W, height=bottom - top - 12))
        out.append(P.flat("rect", S.OUTLINE, x=0, y=top - 3, width=BG_W, height=4, opacity=0.35))
        out.append(P.flat("rect", S.OUTLINE, x=0, y=bottom - 1, width=BG_W, height=4, opacity=0.35))
    # Pebbles on the sand, so the scrolling lanes visibly move under the puppies.
    for top, bottom in (UPPER_LANE, LOWER_LANE):
        for i in range(70):
            x = rnd.uniform(0, BG_W)
            y = rnd.uniform(top + 14, bottom - 22)
            rx = rnd.uniform(4, 9)
            for xx in wrap_x(x, rx):
                out.append(P.flat("ellipse", SAND_EDGE, cx=xx, cy=y, rx=rx, ry=rx * 0.6))
    # Tufts and flowers on the meadow strips, away from the lanes.
    strips = [(300, UPPER_LANE[0] - 14), (UPPER_LANE[1] + 14, LOWER_LANE[0] - 14),
              (LOWER_LANE[1] + 16, BG_H - 10)]
    for lo, hi in strips:
        for i in range(40):
            x = rnd.uniform(0, BG_W)
            y = rnd.uniform(lo, hi)
            kind = rnd.random()
            for xx in wrap_x(x, 20):
                if kind < 0.5:
                    out.append(tuft(xx, y))
                else:
                    out.append(flower(xx, y, rnd.choice([S.WHITE, S.YELLOW, S.PINK])))
    return "".join(out)


def cloud(cx, cy, k):
    c = P.shade_of(S.WHITE, 1.0)
    parts = [(0, 0, 46), (-48, 12, 32), (50, 12, 34), (-18, -22, 34), (24, -18, 30)]
    body = "".join(P.flat("circle", c, cx=cx + dx * k, cy=cy + dy * k, r=r * k) for dx, dy, r in parts)
    base = P.flat("rect", c, x=cx - 80 * k, y=cy + 4 * k, width=160 * k, height=40 * k, rx=20 * k)
    return P.group(body + base, opacity=0.85)


def tuft(x, y):
    d = "M%s,%s q-4,-16 -10,-20 M%s,%s q0,-18 2,-24 M%s,%s q4,-14 12,-18" % (
        P.num(x - 4), P.num(y), P.num(x), P.num(y), P.num(x + 4), P.num(y))
    return P.tag("path", d=d, fill="none", stroke=S.TREE, stroke_width=4, stroke_linecap="round",
                 opacity=0.7)


def flower(x, y, colour):
    out = "".join(P.flat("circle", colour, cx=x + 6 * dx, cy=y + 6 * dy, r=5, opacity=0.85)
                  for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    return out + P.flat("circle", S.ORANGE, cx=x, cy=y, r=4)


def stone():
    w, h = STONE
    d = P.round_poly_d([(10, 112), (6, 74), (26, 30), (60, 10), (96, 16), (122, 52), (124, 112)], 22)
    body = P.shadow(w / 2, 112, 58, 7, 0.25)
    body += P.path(d, STONE_GREY, S.OUTLINE_LARGE, depth=16)
    body += P.tag("path", d="M44,40 q14,-14 34,-10", fill="none", stroke=S.WHITE, stroke_width=7,
                  stroke_linecap="round", opacity=0.55)
    body += P.tag("path", d="M74,78 q12,6 22,-2", fill="none", stroke=S.OUTLINE, stroke_width=4,
                  stroke_linecap="round", opacity=0.45)
    return w, h, body


def stick():
    """A branch laid across two forked posts: a little hurdle to jump over."""
    w, h = STICK
    out = P.shadow(w / 2, 190, 62, 7, 0.25)
    for x in (30, 110):
        out += P.stroke("M%d,188 L%d,86 M%d,112 L%d,80" % (x, x, x, x + (12 if x < 70 else -12)),
                        STICK_BROWN, 12, S.OUTLINE_SMALL)
    out += P.stroke("M10,104 Q70,88 132,98", P.shade_of(STICK_BROWN, 1.08), 18, S.OUTLINE_SMALL)
    out += P.stroke("M96,96 q8,-18 22,-22", P.shade_of(STICK_BROWN, 1.08), 9, S.OUTLINE_SMALL)
    out += P.path("M118,74 q18,-12 16,-30 q-20,6 -16,30 Z", S.GREEN, 3, 0)
    return w, h, out


def line_picture(checker):
    w, h = 60, 300
    if not checker:
        body = P.rrect(12, 4, 36, h - 8, 16, S.WHITE, S.OUTLINE_SMALL, depth=0, opacity=0.9)
        return w, h, body
    cid = P.uid("clip")
    cells = ""
    n = 12
    for r in range(n):
        for c in range(2):
            colour = S.OUTLINE if (r + c) % 2 == 0 else S.WHITE
            cells += P.flat("rect", colour, x=6 + c * 24, y=4 + r * (h - 8) / n, width=24,
                            height=(h - 8) / n + 0.5)
    clip = '<clipPath id="%s"><rect x="6" y="4" width="48" height="%d" rx="12"/></clipPath>' % (cid, h - 8)
    body = clip + P.group(cells, clip_path="url(#%s)" % cid)
    body += P.tag("rect", x=6, y=4, width=48, height=h - 8, rx=12, fill="none", stroke=S.OUTLINE,
                  stroke_width=S.OUTLINE_SMALL)
    return w, h, body


def banner(start):
    w, h = 360, 150
    out = ""
    for x in (16, w - 16):
        out += P.rrect(x - 8, 10, 16, h - 14, 8, S.WOOD, S.OUTLINE_SMALL, depth=0)
        out += P.circle(x, 12, 11, S.YELLOW, S.OUTLINE_SMALL)
    cloth = "M30,26 Q180,46 330,26 L330,112 Q180,132 30,112 Z"
    if start:
        out += P.path(cloth, S.GREEN, S.OUTLINE_LARGE, depth=10)
        out += P.word_centered("start", 180, 72, 52, S.WHITE, weight=20, ow=6, max_w=250)
    else:
        pid = P.uid("check")
        defs = ('<pattern id="%s" patternUnits="userSpaceOnUse" width="40" height="40">'
                '<rect width="40" height="40" fill="%s"/><rect width="20" height="20" fill="%s"/>'
                '<rect x="20" y="20" width="20" height="20" fill="%s"/></pattern>'
                % (pid, S.WHITE, S.OUTLINE, S.OUTLINE))
        out = "<defs>%s</defs>" % defs + out
        out += P.path(cloth, "url(#%s)" % pid, S.OUTLINE_LARGE, depth=10)
    return w, h, out


def result_panel():
    w, h = 370, 340
    out = P.rrect(5, 5, w - 10, h - 10, 42, P.shade_of(S.YELLOW, 1.55), S.OUTLINE_LARGE, depth=14)
    out += P.rrect(22, 20, w - 44, 156, 30, P.shade_of(S.WOOD, 1.55), 0, depth=0)  # behind the word at y 250
    return w, h, out


def trophy(cx, top, h):
    """A gold cup with two handles on a step, `h` tall from `top`, its bowl round the centre."""
    gold, ow = S.YELLOW, S.OUTLINE_SMALL
    w = h * 0.62
    out = ""
    for side in (-1, 1):  # the handles, behind the bowl
        d = "M%s,%s C%s,%s %s,%s %s,%s" % (P.num(cx + side * w * 0.42), P.num(top + h * 0.12),
                                          P.num(cx + side * w * 0.95), P.num(top + h * 0.1),
                                          P.num(cx + side * w * 0.9), P.num(top + h * 0.5),
                                          P.num(cx + side * w * 0.3), P.num(top + h * 0.55))
        out += P.stroke(d, gold, h * 0.07, ow)
    bowl = "M%s,%s L%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        P.num(cx - w / 2), P.num(top + h * 0.05), P.num(cx + w / 2), P.num(top + h * 0.05),
        P.num(cx + w / 2), P.num(top + h * 0.5), P.num(cx + w * 0.2), P.num(top + h * 0.62), P.num(cx), P.num(top + h * 0.62),
        P.num(cx - w * 0.2), P.num(top + h * 0.62), P.num(cx - w / 2), P.num(top + h * 0.5), P.num(cx - w / 2), P.num(top + h * 0.05))
    out += P.path(bowl, gold, ow, h * 0.06)
    out += P.rrect(cx - w * 0.08, top + h * 0.6, w * 0.16, h * 0.16, 3, gold, ow, 0)
    out += P.rrect(cx - w * 0.36, top + h * 0.74, w * 0.72, h * 0.12, 5, P.shade_of(S.ORANGE, 0.95), ow, 0)
    out += P.rrect(cx - w * 0.46, top + h * 0.85, w * 0.92, h * 0.14, 6, S.WOOD, ow, h * 0.03)
    out += P.glint(cx - w * 0.28, top + h * 0.2, w * 0.06, h * 0.12, 0.6, 8)
    return out


def result_won():
    """The race won, without a word: the gold cup with the player's puppy laughing on it, stars
    and confetti round it."""
    w, h = 320, 150
    out = P.confetti(6, 6, w - 6, h - 10, 26, seed=6)
    out += P.star(40, 70, 28) + P.star(w - 40, 70, 28) + P.star(76, 28, 14) + P.star(w - 76, 118, 14)
    out += trophy(w / 2, 4, 142)
    out += P.puppy_face(w / 2, 46, 30, happy=True)
    return w, h, out


def round_again_arrow(cx, cy, r, width):
    """A thick arrow going round clockwise, most of the way: "once more"."""
    a0, a1 = math.radians(110), math.radians(110 + 285)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    out = P.stroke("M%s,%s A%s,%s 0 1 1 %s,%s" % (P.num(x0), P.num(y0), P.num(r), P.num(r), P.num(x1), P.num(y1)),
                   S.GREEN, width, S.OUTLINE_SMALL, cap="butt")
    tx, ty = -math.sin(a1), math.cos(a1)   # along the way round (y down: clockwise)
    nx, ny = math.cos(a1), math.sin(a1)    # outwards
    k = width * 1.25
    head = [(x1 + nx * k, y1 + ny * k), (x1 + tx * k * 1.4, y1 + ty * k * 1.4), (x1 - nx * k, y1 - ny * k)]
    out += P.path(P.round_poly_d(head, 3), S.GREEN, S.OUTLINE_SMALL, 0)
    return out


def result_again():
    """The race lost, said kindly: the puppy smiling inside a big green "go round again" arrow,
    as on the rematch button, with a little heart. Nothing sad or scolding."""
    w, h = 320, 150
    cx, cy = w / 2, h / 2
    out = P.circle(cx, cy, 58, P.shade_of(S.GREEN, 1.6), 0, 0)
    out += round_again_arrow(cx, cy, 52, 18)
    out += P.puppy_face(cx, cy + 2, 26, happy=False)
    out += P.shape("path", dict(d="M%s,%s c-8,-12 -26,-6 -20,8 c4,9 14,14 20,20 c6,-6 16,-11 20,-20 c6,-14 -12,-20 -20,-8 Z"
                                % (P.num(w - 70), P.num(44))), S.PINK, S.OUTLINE_SMALL, 3)
    out += P.star(70, 104, 16, S.YELLOW) + P.star(56, 40, 11, S.YELLOW)
    return w, h, out


def count_digit(d, colour):
    w, h = 220, 260
    out = P.word_centered(d, w / 2, h / 2, 200, colour, weight=26, ow=8)
    return w, h, out


def go_flag(x, y, s, flip=False):
    """A green flag waving on its pole, the pole's foot at (x, y), `s` tall: "off you go"."""
    k = -1 if flip else 1
    out = P.stroke("M%s,%s V%s" % (P.num(x), P.num(y), P.num(y - s)), S.WOOD, s * 0.07, S.OUTLINE_SMALL)
    top, fw, fh = y - s, s * 0.62 * k, s * 0.42
    d = "M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        P.num(x), P.num(top + 4), P.num(x + fw * 0.35), P.num(top - 8), P.num(x + fw * 0.65), P.num(top + 14),
        P.num(x + fw), P.num(top + 2), P.num(x + fw), P.num(top + fh), P.num(x + fw * 0.65), P.num(top + fh + 12),
        P.num(x + fw * 0.35), P.num(top + fh - 10), P.num(x), P.num(top + fh))
    out += P.path(d, S.GREEN, S.OUTLINE_SMALL, 5)
    out += P.star(x + fw * 0.5, top + fh * 0.5, s * 0.1, S.WHITE)
    out += P.circle(x, y - s - 4, s * 0.05, S.YELLOW, S.OUTLINE_SMALL, 0)
    return out


def count_start():
    # The word, with a waving flag at each side for the children who cannot read it yet.
    w, h = 460, 190
    out = go_flag(98, 180, 150, flip=True) + go_flag(w - 98, 180, 150)
    out += P.word_centered("start", w / 2, h / 2 + 10, 110, S.GREEN, weight=24, ow=8, max_w=w - 236)
    return w, h, out


def jump_hint():
    """A speech bubble over the jump button: an arrow arching over a stone."""
    w, h = 250, 170
    bubble = P.round_poly_d([(8, 8), (242, 8), (242, 128), (214, 128), (226, 164), (172, 128),
                             (8, 128)], 26)
    out = P.path(bubble, S.WHITE, S.OUTLINE_LARGE, depth=8)
    st = P.round_poly_d([(96, 114), (98, 92), (116, 78), (142, 80), (158, 98), (158, 114)], 10)
    out += P.path(st, STONE_GREY, S.OUTLINE_SMALL, depth=6)
    arc = "M44,112 Q60,22 127,24 Q190,26 206,96"
    out += P.stroke(arc, S.ORANGE, 12, S.OUTLINE_SMALL)
    head = P.round_poly_d([(190, 92), (224, 86), (210, 122)], 4)
    out += P.path(head, S.ORANGE, S.OUTLINE_SMALL, depth=0)
    return w, h, out


def main(outdir):
    pics = P.Pictures()
    pics.add("V6BG", BG_W, BG_H, background())
    for name, fn in (("V6Stone", stone), ("V6Stick", stick), ("V6Panel", result_panel),
                     ("V6_Start", count_start), ("R6JumpPop", jump_hint)):
        pics.add(name, *fn())
    pics.add("V5Start", *line_picture(False))
    pics.add("V6End", *line_picture(True))
    pics.add("V6StartB", *banner(True))
    pics.add("V6FinishB", *banner(False))
    pics.add("V6YWon", *result_won())
    pics.add("V6YLost", *result_again())
    for i, colour in enumerate((S.RED, S.ORANGE, S.GREEN), start=1):
        pics.add("V6_num%d" % i, *count_digit(str(i), colour))
    pics.add("Jumpbutton", 140, 100, P.button(140, 100, S.ORANGE, "up", glyph_size=70))
    pics.add("refresh", 100, 100, P.button(100, 100, S.GREEN, "refresh", glyph_size=72))
    pics.write(outdir)


if __name__ == "__main__":
    main(sys.argv[1])
