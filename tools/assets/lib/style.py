"""The one art style of the pack: palette, outline widths and small SVG helpers.

Every picture generator imports this module so the whole game shares one look."""

# Palette (use these; tint or shade one of them rather than adding a hue).
FUR_LIGHT, FUR_SHADE = "#F6DDB0", "#E7BF86"
EAR, SPOT, NOSE = "#A8703F", "#7A4B28", "#3B2A22"
EYE_WHITE, IRIS, HIGHLIGHT = "#FFFFFF", "#3B2A22", "#FFFFFF"
TONGUE, CHEEK = "#F48A9A", "#F9B8C2"
SKY, WATER, WATER_LIGHT = "#8FD3F4", "#5BB8E8", "#D6F1FF"
GRASS, TREE, TREE_DARK = "#8CCB5E", "#5FA83A", "#3F7F2A"
WOOD, FLOOR = "#D9A066", "#B97A43"
RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, PINK = (
    "#F25C54", "#F7A13A", "#FFD23F", "#4CC38A", "#3D8BFD", "#9B6CF2", "#FF7EB6")
ACCENTS = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, PINK]
DIRT, DIRT_SPOT = "#8A6A4A", "#6E523A"
OUTLINE = "#4A3426"
WHITE = "#FFFFFF"

# Outline widths in pixels at design scale.
OUTLINE_LARGE, OUTLINE_SMALL, OUTLINE_TINY = 6, 4, 3


def shade(hex_colour: str, factor: float) -> str:
    """A darker (factor < 1) or lighter (factor > 1, towards white) version of a colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1.0:
        r, g, b = (round(c * factor) for c in (r, g, b))
    else:
        t = min(factor - 1.0, 1.0)
        r, g, b = (round(c + (255 - c) * t) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def svg(width: int, height: int, body: str) -> str:
    """A complete SVG document of width × height pixels around `body`."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n%s\n</svg>\n' % (width, height, width, height, body))
