"""The transit loading screen's skeleton "Loading": its own backdrop, the front puppy barking
and a loading bar that fills in the five seconds the screen shows."""

from style import GRASS, RED, SKY, WHITE, OUTLINE, OUTLINE_LARGE, shade
from draw import cut, ellipse, curve
from front import front_rig, idle
import reactions


# The loading screen: the skeleton stands at (520, 170) on a 1024 x 768 screen at scale 1, so it
# brings its own backdrop, cut to cover the screen, and its loading bar under the puppy.
LOADING_SCALE = 0.7
SCREEN = (-528, -178, 512, 606)   # screen pixels around the origin, 8 px over every edge
BAR = (-220, -100, 220, -52)       # the bar's frame in screen pixels


def part_backdrop():
    k = LOADING_SCALE
    x0, y0, x1, y1 = (v / k for v in SCREEN)
    sky = '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (x0, -y1, x1 - x0, y1 - y0,
                                                                       shade(SKY, 1.35))
    hills = (ellipse(-560, -60, 520, 200, shade(GRASS, 1.35), None)
             + ellipse(520, -80, 560, 220, shade(GRASS, 1.25), None))
    ground = '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (x0, -40, x1 - x0, y1,
                                                                          shade(GRASS, 1.15))
    clouds = "".join(ellipse(cx, cy, rx, ry, WHITE, None, opacity=0.8)
                     for cx, cy, rx, ry in ((-520, 700, 90, 34), (-450, 720, 70, 40), (380, 760, 110, 36),
                                            (470, 780, 70, 40), (-60, 810, 80, 26)))
    return cut(x0, y0, x1, y1, sky + clouds + hills + ground)


def part_bar_frame():
    k = LOADING_SCALE
    x0, y0, x1, y1 = (v / k for v in BAR)
    r = (y1 - y0) / 2
    shapes = ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>'
              % (x0, -y1, x1 - x0, y1 - y0, r, WHITE, OUTLINE, OUTLINE_LARGE / k * 0.7))
    return cut(x0, y0, x1, y1, shapes, margin=6)


def part_bar_fill():
    k = LOADING_SCALE
    x0, y0, x1, y1 = (v / k for v in BAR)
    inset = 9 / k
    x0, y0, x1, y1 = x0 + inset, y0 + inset, x1 - inset, y1 - inset
    r = (y1 - y0) / 2
    shapes = ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
              % (x0, -y1, x1 - x0, y1 - y0, r, shade(RED, 1.0))
              + '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" opacity="0.6"/>'
              % (x0 + r * 0.6, -y1 + 3 / k, x1 - x0 - r * 1.2, (y1 - y0) * 0.3, r * 0.3, shade(RED, 1.4)))
    return cut(x0, y0, x1, y1, shapes, margin=1)


def part_bark():
    """Three arcs of sound beside the head, outside the right ear."""
    shapes = "".join(curve([(x, 300 - r), (x + r * 0.55, 300), (x, 300 + r)], OUTLINE, 8)
                     for x, r in ((196, 16), (220, 30), (244, 44)))
    return cut(190, 250, 274, 350, shapes, margin=6)


def loading():
    k = LOADING_SCALE
    bar_left = (BAR[0] + 9) / k
    bar_mid = (BAR[1] + BAR[3]) / 2 / k
    extra = [("bar", "root", 0, bar_mid), ("bar-fill", "bar", bar_left, bar_mid),
             ("bark", "head", 150, 262)]
    back = [("backdrop", "root", [("backdrop", part_backdrop())], "backdrop"),
            ("bar", "bar", [("bar", part_bar_frame())], "bar"),
            ("bar-fill", "bar-fill", [("bar-fill", part_bar_fill())], "bar-fill")]
    front = [("bark", "bark", [("bark", part_bark())])]
    rig = front_rig("Loading", k, extra_bones=extra, back_slots=back, front_slots=front)
    d = 5.0
    a = idle(d, 3.3)
    # Two barks, at 2 s and at the end: the loading screen plays its bark sounds then.
    a.attach("mouth", [(0, "mouth-smile"), (1.9, "mouth-wide"), (2.3, "mouth-smile"),
                       (4.6, "mouth-wide"), (4.95, "mouth-smile")])
    a.attach("bark", [(0, None), (1.95, "bark"), (2.35, None), (4.65, "bark"), (5.0, None)])
    a.rotate("head", [(0, 0), (1.7, 0), (1.9, 8), (2.3, 8), (2.5, 0), (4.4, 0), (4.6, 8), (4.95, 8),
                      (5.0, 0)])
    a.translate("hop", [(0, 0, 0), (1.85, 0, 0), (1.95, 0, 10), (2.1, 0, 0), (4.55, 0, 0), (4.65, 0, 10),
                        (4.8, 0, 0), (5.0, 0, 0)])
    # The ears prick up with each bark.
    for ear, sx in (("ear-l", -1), ("ear-r", 1)):
        a.rotate(ear, [(0, 0), (1.8, -sx * 3), (1.95, sx * 14), (2.3, sx * 14), (2.5, 0), (4.5, -sx * 3),
                       (4.65, sx * 14), (4.95, sx * 14), (5.0, 0)])
    a.scale("bar-fill", [(0, 0.04, 1), (4.5, 1, 1), (5.0, 1, 1)], "linear")
    rig.animation("Loading", a)
    return reactions.add(rig, reactions.FRONT)
