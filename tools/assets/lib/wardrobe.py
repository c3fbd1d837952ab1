"""The dress-up wardrobe shared by the item buttons and the dressed puppy's skeleton, so that
item n of every category has the same look on its button and on the puppy.

Categories in the game's order (category k = 1..6), each with its slot family on the skeleton.
Items n = 1..8: the first seven are one accent colour each; item 8 is striped red and white."""

from style import RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, PINK, WHITE

CATEGORIES = [  # (category number, wardrobe, slot name format)
    (1, "dress", "dress%d"),
    (2, "belt", "belt%d"),
    (3, "cap", "cap%d"),
    (4, "goggles", "gogle%d"),
    (5, "ribbon", "ribbon%d"),
    (6, "shoes", "shoes%d"),
]

ITEMS = [  # (item number, main colour, stripe colour or None)
    (1, RED, None),
    (2, ORANGE, None),
    (3, YELLOW, None),
    (4, GREEN, None),
    (5, BLUE, None),
    (6, PURPLE, None),
    (7, PINK, None),
    (8, RED, WHITE),
]
