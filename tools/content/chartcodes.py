"""The numbers a chart file carries and the rules every chart keeps, named once for all the tools.

A note is {"d": lane, "c": category, "t": type, "f": time slot, "s": seconds}
(docs/content-format.md). The game reads the same numbers (Song.h: Direction, NoteCategory,
NoteType). Only the standard library here: the chart linter runs on a bare python3.
"""

# "d": the lane
LEFT, RIGHT = 1, 2
LANES = (LEFT, RIGHT)

# "c": the category
NORMAL = 1  # a tap
SPECIAL = 100  # a tap worth more
DRUM = 200  # one end of a drum section (a twin in the other lane at the same slot counts once)
HELD = 300  # one end of a held note: press at the first of a lane's pair, release at the second

TAPS = (NORMAL, SPECIAL)  # the categories that are one tap each
# the categories of the notes in a lane, each one judged (both ends of a held note); drum marks are not
LANE_CATEGORIES = (NORMAL, SPECIAL, HELD)

# "t": the look, which goes with the category
NORMAL_LOOKS = (1, 2, 3)
HEART, STAR = 100, 101
TYPES = {NORMAL: NORMAL_LOOKS, SPECIAL: (HEART, STAR), DRUM: (DRUM,), HELD: (HELD,)}

# the levels, by the number the catalog and the chart file names carry
LEVEL_NAMES = {1: "easy", 2: "normal", 3: "hard"}

# "f" counts twelfths of a beat
SLOTS_PER_BEAT = 12
# No note comes sooner in a song (seconds): the child sees the first one coming.
FIRST_NOTE_AFTER = 2.0


def presses(notes):
    """The indices of the notes a player presses, in order: every tap, and the first end of each
    held note (a lane's held-note ends pair up, press then release). Drum marks are no press."""
    out, holding = [], set()
    for i, n in enumerate(notes):
        category, lane = n.get("c"), n.get("d")
        if category in TAPS:
            out.append(i)
        elif category == HELD:
            if lane in holding:
                holding.discard(lane)
            else:
                holding.add(lane)
                out.append(i)
    return out
