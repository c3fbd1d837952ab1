"""The app's launcher icon: the puppy's face from the skeletons' own drawing on the sky.

Writes, into OUTDIR, one SVG per layer of the adaptive icon (background, foreground and the
monochrome layer of themed icons, each 108 x 108 units, the face inside the 66-unit safe
circle that every launcher mask keeps) and the two legacy icons (square with rounded corners
and round, 48 x 48 units) for systems before API 26. Usage: make.py OUTDIR"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "skeletons"))
import front  # noqa: E402  (the skeletons' drawing of the puppy)
from style import SKY, GRASS, WATER_LIGHT, WHITE, OUTLINE, shade, svg  # noqa: E402

LAYER = 108        # an adaptive layer, in dp
SAFE_RADIUS = 33   # what every mask shape keeps, around the centre
LEGACY = 48        # a legacy icon, in dp
FACE_SHARE = 0.92  # of the safe circle's diameter taken by the face's width


def face_parts():
    parts = [front.part_ear("l"), front.part_ear("r"), front.part_head()]
    parts += [front.part_eye(side) for side in "lr"] + [front.part_pupil(side) for side in "lr"]
    parts += [front.part_mouth("open")]
    return parts


def face(cx, cy, width):
    """The face as one SVG group, `width` units wide and centred on (cx, cy)."""
    parts = face_parts()
    x0 = min(p.centre[0] - p.w / 2.0 for p in parts)
    x1 = max(p.centre[0] + p.w / 2.0 for p in parts)
    y0 = min(-(p.centre[1] + p.h / 2.0) for p in parts)
    y1 = max(-(p.centre[1] - p.h / 2.0) for p in parts)
    s = width / (x1 - x0)
    body = "".join('<g transform="translate(%g %g)">%s</g>' % (p.centre[0] - p.w / 2.0, -(p.centre[1] + p.h / 2.0), p.body)
                   for p in parts)
    return '<g transform="translate(%g %g) scale(%g) translate(%g %g)">%s</g>' % (
        cx, cy, s, -(x0 + x1) / 2.0, -(y0 + y1) / 2.0, body)


def sky(size):
    """The ground: sky over a strip of meadow, a soft glow behind the face."""
    return ('<rect width="%d" height="%d" fill="%s"/>' % (size, size, SKY)
            + '<circle cx="%g" cy="%g" r="%g" fill="%s" opacity="0.6"/>' % (size / 2, size / 2, size * 0.36, WATER_LIGHT)
            + '<rect y="%g" width="%d" height="%g" fill="%s"/>' % (size * 0.78, size, size * 0.22, GRASS))


def silhouette(markup):
    """The monochrome layer: the face's shapes in one colour; the launcher tints it."""
    return ('<defs><filter id="one"><feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 1 0"/>'
            '</filter></defs><g filter="url(#one)">%s</g>' % markup)


def pictures():
    c = LAYER / 2.0
    foreground = face(c, c, 2 * SAFE_RADIUS * FACE_SHARE)
    legacy_face = face(LEGACY / 2.0, LEGACY / 2.0, LEGACY * 0.8)
    edge = '<rect x="1" y="1" width="46" height="46" rx="10" fill="none" stroke="%s" stroke-width="1.2"/>' % shade(OUTLINE, 1.0)
    ring = '<circle cx="24" cy="24" r="23" fill="none" stroke="%s" stroke-width="1.2"/>' % shade(OUTLINE, 1.0)
    return {
        "ic_launcher_background": svg(LAYER, LAYER, sky(LAYER)),
        "ic_launcher_foreground": svg(LAYER, LAYER, foreground),
        "ic_launcher_monochrome": svg(LAYER, LAYER, silhouette(foreground)),
        "ic_launcher": svg(LEGACY, LEGACY, '<clipPath id="sq"><rect x="1" y="1" width="46" height="46" rx="10"/></clipPath>'
                           '<g clip-path="url(#sq)">%s%s</g>%s' % (sky(LEGACY), legacy_face, edge)),
        "ic_launcher_round": svg(LEGACY, LEGACY, '<clipPath id="ro"><circle cx="24" cy="24" r="23"/></clipPath>'
                                 '<g clip-path="url(#ro)">%s%s</g>%s' % (sky(LEGACY), legacy_face, ring)),
    }


if __name__ == "__main__":
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in pictures().items():
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    assert WHITE  # the palette module is the one of the pack
