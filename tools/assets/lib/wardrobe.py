"""The puppy's wardrobe: six categories of eight items, and the colour of each item.

The wardrobe buttons ("V4SBtn%d_%d.png") and the items worn on the dressed puppy's skeleton
slots are drawn from this one table, so the button a child taps and the thing the puppy then
wears have the same colour. Item n of every category has colour n: the seven accents in the
palette's order, and item 8 is striped red and white."""

import style as S

# (category number, wardrobe name, skeleton slot prefix, main button colour)
CATEGORIES = [
    (1, "dress", "dress", S.PINK),
    (2, "belt", "belt", S.ORANGE),
    (3, "cap", "cap", S.BLUE),
    (4, "goggles", "gogle", S.GREEN),
    (5, "ribbon", "ribbon", S.RED),
    (6, "shoes", "shoes", S.PURPLE),
]

STRIPED = "striped"
STRIPE_COLOURS = (S.RED, S.WHITE)

# Item n (1..8) of any category -> its colour; STRIPED for item 8.
ITEM_COLOURS = {1: S.RED, 2: S.ORANGE, 3: S.YELLOW, 4: S.GREEN, 5: S.BLUE, 6: S.PURPLE,
                7: S.PINK, 8: STRIPED}


def slot_name(category: int, item: int) -> str:
    """The skeleton slot that shows item `item` of `category`, e.g. (4, 2) -> "gogle2"."""
    return "%s%d" % (CATEGORIES[category - 1][2], item)


def stripe_pattern(pid: str, width: float = 12.0, angle: float = 45.0) -> str:
    """SVG <pattern> of diagonal red and white stripes (put it in <defs>, fill with url(#pid))."""
    w = width
    return ('<pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" '
            'patternTransform="rotate(%g)"><rect width="%g" height="%g" fill="%s"/>'
            '<rect width="%g" height="%g" fill="%s"/></pattern>'
            % (pid, 2 * w, 2 * w, angle, 2 * w, 2 * w, STRIPE_COLOURS[1], w, 2 * w,
               STRIPE_COLOURS[0]))


def fill_for(item: int, pattern_id: str) -> str:
    """The SVG fill of item n: its accent colour, or url(#pattern_id) for the striped item."""
    c = ITEM_COLOURS[item]
    return "url(#%s)" % pattern_id if c == STRIPED else c


def shade_base(item: int) -> str:
    """A plain colour standing for the item where a pattern cannot be used (shades, outlines)."""
    c = ITEM_COLOURS[item]
    return STRIPE_COLOURS[0] if c == STRIPED else c
