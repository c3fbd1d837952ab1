"""The puppy's wardrobe: six categories of eight items, and the colour of each item.

The wardrobe buttons ("V4SBtn%d_%d.png") and the items worn on the dressed puppy's skeleton
slots are drawn from this one table, so the button a child taps and the thing the puppy then
wears have the same colour. Item n of every category has colour n: the seven accents in the
palette's order, and item 8 is striped red and white."""

import props as P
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


def draw_item(category, cx, cy, s, fill, plain, ow=S.OUTLINE_SMALL):
    """SVG of the item shape of `category` (front view) in a box of size s centred on (cx, cy).

    `fill` is the item's fill (fill_for), `plain` a flat colour of it for small details
    (shade_base); ow is the outline width in pixels."""
    k = s / 100.0

    def T(body):
        return P.group(body, transform="translate(%s,%s) scale(%s)" % (P.num(cx - 50 * k),
                                                                      P.num(cy - 50 * k), P.num(k)))
    o = ow / k
    if category == 1:  # dress
        body = P.path("M34,10 L44,10 Q50,20 56,10 L66,10 L68,36 Q90,74 92,90 Q50,100 8,90 "
                      "Q10,74 32,36 Z", fill, o, 8)
        body += P.tag("path", d="M32,38 Q50,46 68,38", fill="none", stroke=S.OUTLINE, stroke_width=o * 0.8)
        return T(body)
    if category == 2:  # belt
        body = P.rrect(4, 36, 92, 28, 12, fill, o, depth=6)
        body += P.rrect(38, 28, 26, 44, 8, P.shade_of(S.YELLOW, 1.2) if plain != S.YELLOW else S.WHITE,
                        o, depth=0)
        body += P.rrect(46, 38, 10, 24, 4, fill, o * 0.7, depth=0)
        for x in (16, 78, 88):
            body += P.circle(x, 50, 3, S.OUTLINE, 0, 0)
        return T(body)
    if category == 3:  # cap
        body = P.path("M50,70 L98,70 Q98,84 84,84 L50,84 Z", fill, o, 0)
        body += P.path("M14,72 Q12,22 52,20 Q90,22 88,72 Z", fill, o, 10)
        body += P.circle(52, 20, 6, plain if plain != S.WHITE else S.RED, o * 0.7, 0)
        body += P.tag("path", d="M52,22 V70", fill="none", stroke=S.OUTLINE, stroke_width=o * 0.6,
                      opacity=0.6)
        return T(body)
    if category == 4:  # goggles
        body = P.stroke("M4,50 Q50,30 96,50", plain, 8, o * 0.8)
        for x in (28, 72):
            body += P.circle(x, 52, 22, fill, o, 0)
            body += P.circle(x, 52, 14, P.shade_of(S.SKY, 1.2), o * 0.7, 0)
            body += P.glint(x - 5, 46, 5, 3, 0.9)
        body += P.rrect(44, 44, 12, 10, 4, fill, o * 0.7, depth=0)
        return T(body)
    if category == 5:  # ribbon bow
        body = P.path("M46,50 L30,88 L40,86 L46,96 L52,56 Z", fill, o, 0)
        body += P.path("M54,50 L70,88 L60,86 L54,96 L48,56 Z", fill, o, 0)
        body += P.path("M50,48 Q30,14 10,26 Q0,50 10,72 Q30,82 50,52 Z", fill, o, 8)
        body += P.path("M50,48 Q70,14 90,26 Q100,50 90,72 Q70,82 50,52 Z", fill, o, 8)
        body += P.rrect(40, 38, 20, 24, 8, fill, o, depth=0)
        return T(body)
    if category == 6:  # a pair of shoes
        body = ""
        for dx in (0, 44):
            body += P.path("M%d,44 L%d,44 Q%d,58 %d,62 Q%d,64 %d,76 L%d,82 L%d,82 Z"
                           % (6 + dx, 24 + dx, 26 + dx, 40 + dx, 52 + dx, 52 + dx, 52 + dx, 4 + dx),
                           fill, o, 5)
            body += P.rrect(2 + dx, 78, 52, 10, 5, S.WHITE, o * 0.8, depth=0)
            body += P.tag("path", d="M%d,54 L%d,58" % (24 + dx, 32 + dx), stroke=S.WHITE,
                          stroke_width=4, stroke_linecap="round")
        return T(body)
    raise ValueError(category)
