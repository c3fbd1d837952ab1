"""The puppy's answers to a touch: five short overlays that every puppy skeleton carries.

The game plays them on a track above whatever the screen plays (eating, shivering, running),
so each keys only the face, the ears and the tail: the body, the legs, the hop and the "stage"
bone are left to the track below, which goes on underneath. Every overlay ends at rest (eyes
open, the rig's resting mouth, ears and tail straight), so taking it off never jerks.

One table per kind of rig names the slots, attachments and bones the overlays use; the front
puppy ("Puppy", "PuppyD", the one in "Loading") and the profile puppies of the race share the
drawings of the overlays through it."""

from collections import namedtuple

from skel import Anim

# lids: [(slot, closed attachment, happy attachment)]; ears: [(bone, +1 or -1: the sign of a
# rotation that lifts it)]; jaw: a bone the bark may drop, or None; tongue_scale: whether the
# lick may stretch the tongue (a channel that rig's own animations already key).
Face = namedtuple("Face", "lids mouth open wide rest ears tail tongue jaw tongue_scale")

FRONT = Face(lids=[("lid-l", "lid-l", "happy-l"), ("lid-r", "lid-r", "happy-r")],
            mouth="mouth", open="mouth-open", wide="mouth-wide", rest="mouth-smile",
            ears=[("ear-l", -1), ("ear-r", 1)], tail="tail", tongue="tongue", jaw="jaw",
            tongue_scale=True)
SIDE = Face(lids=[("lid", "lid", "lid-happy")], mouth="mouth", open="mouth-open", wide="mouth-open",
           rest="mouth-smile", ears=[("ear", -1)], tail="tail", tongue="tongue", jaw=None,
           tongue_scale=False)

# (animation, seconds): the scenes' kit names them; the sounds (sounds/recipes.py) are as long
# or shorter, so a reaction's sound has ended when its track is taken off.
REACTIONS = [("React_Giggle", 0.8), ("React_Bark", 0.7), ("React_Wiggle", 0.9), ("React_Lick", 0.9),
             ("React_Blink", 0.6)]
NAMES = [name for name, _ in REACTIONS]


def _lids(a, r, keys):
    """keys: [(time, "closed" | "happy" | None)] for every eye."""
    for slot, closed, happy in r.lids:
        a.attach(slot, [(t, {"closed": closed, "happy": happy, None: None}[k]) for t, k in keys])


def _ears(a, r, keys):
    """keys: [(time, degrees of lift)]; negative flops them down."""
    for bone, sign in r.ears:
        a.rotate(bone, [(t, sign * v) for t, v in keys])


def giggle(r, d):
    """Squinting eyes and a quick hee-hee of the mouth, the ears bobbing with it."""
    a = Anim(d, overlay=True)
    _lids(a, r, [(0, "happy"), (d - 0.05, None)])
    a.attach(r.mouth, [(0, r.open), (0.1, r.wide), (0.2, r.open), (0.3, r.wide), (0.4, r.open),
                       (0.5, r.wide), (0.65, r.rest)])
    _ears(a, r, [(0, 0), (0.1, 8), (0.2, -4), (0.3, 8), (0.4, -4), (0.5, 8), (0.65, 0), (d, 0)])
    a.rotate(r.tail, [(0, 0), (0.2, 20), (0.4, -12), (0.6, 18), (d, 0)])
    return a


def bark(r, d):
    """One woof: the mouth wide, the ears up, then flopping down and settling."""
    a = Anim(d, overlay=True)
    a.attach(r.mouth, [(0, r.rest), (0.06, r.wide), (0.3, r.open), (0.42, r.rest)])
    if r.jaw:
        a.translate(r.jaw, [(0, 0, 0), (0.08, 0, -8), (0.3, 0, -8), (0.42, 0, 0), (d, 0, 0)])
    _ears(a, r, [(0, 0), (0.08, 22), (0.25, -16), (0.4, 8), (0.55, -3), (d, 0)])
    _lids(a, r, [(0, None), (0.06, "happy"), (0.3, None)])
    return a


def wiggle(r, d):
    """A happy wag: the tail swings wide and fast, eyes squeezed with joy, mouth open."""
    a = Anim(d, overlay=True)
    swings = [(0, 0)] + [(round(0.06 + i * 0.075, 4), 38 if i % 2 == 0 else -30) for i in range(10)]
    a.rotate(r.tail, swings + [(d, 0)])
    _lids(a, r, [(0, "happy"), (d - 0.1, None)])
    a.attach(r.mouth, [(0, r.open), (d - 0.1, r.rest)])
    _ears(a, r, [(0, 0), (0.2, 6), (0.45, -4), (0.7, 6), (d, 0)])
    return a


def lick(r, d):
    """The tongue comes out and licks from side to side, as at a hand."""
    a = Anim(d, overlay=True)
    a.attach(r.mouth, [(0, r.open), (0.8, r.rest)])
    a.attach(r.tongue, [(0, None), (0.08, r.tongue), (0.8, None)])
    a.rotate(r.tongue, [(0, 0), (0.2, -28), (0.4, 24), (0.6, -20), (0.8, 0), (d, 0)])
    if r.tongue_scale:
        a.scale(r.tongue, [(0, 1, 1), (0.2, 1, 1.3), (0.6, 1, 1.3), (0.8, 1, 1), (d, 1, 1)])
    _lids(a, r, [(0, None), (0.2, "happy"), (0.7, None)])
    return a


def blink(r, d):
    """Two quick blinks, the ears pricking up in surprise."""
    a = Anim(d, overlay=True)
    _lids(a, r, [(0, None), (0.06, "closed"), (0.16, None), (0.28, "closed"), (0.38, None)])
    _ears(a, r, [(0, 0), (0.1, 10), (0.45, 10), (d, 0)])
    return a


MAKERS = {"React_Giggle": giggle, "React_Bark": bark, "React_Wiggle": wiggle, "React_Lick": lick,
          "React_Blink": blink}


def add(rig, kind):
    """Adds the five reactions to `rig`, drawn with the table `kind` (FRONT or SIDE). The jaw's
    drop and the tongue's stretch are left out where the rig's own animations never move them:
    a channel an overlay brings is keyed by every other animation, which would make the rig's
    files larger and slower to read for a touch of the bark and the lick."""
    keyed = set()
    for a in rig.animations.values():
        keyed.update(a.bones)
    kind = kind._replace(jaw=kind.jaw if (kind.jaw, "translate") in keyed else None,
                         tongue_scale=kind.tongue_scale and (kind.tongue, "scale") in keyed)
    for name, d in REACTIONS:
        rig.animation(name, MAKERS[name](kind, d))
    return rig
