"""Public-domain children's melodies, written as note lists.

Each melody is a string of notes "PITCH:BEATS" (BEATS defaults to 1, fractions like 2/3 are
allowed, "R" is a rest). The song generator arranges, synthesizes and charts them, so the
taps of every chart fall on the notes the child hears.
"""

SONGS = [
    {
        "id": "twinkle",
        "title": "Twinkle Twinkle Little Star",
        "tempo": 100,
        "bar": 4,
        "key": "C",
        "colour": (255, 200, 40),
        "motif": "star",
        "melody": (
            "C4 C4 G4 G4 A4 A4 G4:2 F4 F4 E4 E4 D4 D4 C4:2 "
            "G4 G4 F4 F4 E4 E4 D4:2 G4 G4 F4 F4 E4 E4 D4:2 "
            "C4 C4 G4 G4 A4 A4 G4:2 F4 F4 E4 E4 D4 D4 C4:2"
        ),
    },
    {
        "id": "mary",
        "title": "Mary Had a Little Lamb",
        "tempo": 108,
        "bar": 4,
        "key": "C",
        "colour": (120, 200, 255),
        "motif": "lamb",
        "melody": (
            "E4 D4 C4 D4 E4 E4 E4:2 D4 D4 D4:2 E4 G4 G4:2 "
            "E4 D4 C4 D4 E4 E4 E4 E4 D4 D4 E4 D4 C4:4"
        ),
    },
    {
        "id": "rowboat",
        "title": "Row Row Row Your Boat",
        "tempo": 66,
        "bar": 2,
        "key": "C",
        "colour": (60, 170, 255),
        "motif": "boat",
        "melody": (
            "C4 C4 C4:2/3 D4:1/3 E4 E4:2/3 D4:1/3 E4:2/3 F4:1/3 G4:2 "
            "C5:1/3 C5:1/3 C5:1/3 G4:1/3 G4:1/3 G4:1/3 E4:1/3 E4:1/3 E4:1/3 C4:1/3 C4:1/3 C4:1/3 "
            "G4:2/3 F4:1/3 E4:2/3 D4:1/3 C4:2"
        ),
    },
    {
        "id": "londonbridge",
        "title": "London Bridge",
        "tempo": 108,
        "bar": 4,
        "key": "C",
        "colour": (255, 120, 90),
        "motif": "bridge",
        "melody": (
            "G4:1.5 A4:0.5 G4 F4 E4 F4 G4:2 D4 E4 F4:2 E4 F4 G4:2 "
            "G4:1.5 A4:0.5 G4 F4 E4 F4 G4:2 D4:2 G4:2 E4 C4:3"
        ),
    },
    {
        "id": "macdonald",
        "title": "Old MacDonald Had a Farm",
        "tempo": 112,
        "bar": 4,
        "key": "G",
        "colour": (120, 210, 90),
        "motif": "barn",
        "melody": (
            "G4 G4 G4 D4 E4 E4 D4:2 B4 B4 A4 A4 G4:3 D4 "
            "G4 G4 G4 D4 E4 E4 D4:2 B4 B4 A4 A4 G4:4"
        ),
    },
    {
        "id": "frerejacques",
        "title": "Frere Jacques",
        "tempo": 100,
        "bar": 4,
        "key": "C",
        "colour": (200, 130, 255),
        "motif": "bell",
        "melody": (
            "C4 D4 E4 C4 C4 D4 E4 C4 E4 F4 G4:2 E4 F4 G4:2 "
            "G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 "
            "C4 G3 C4:2 C4 G3 C4:2"
        ),
    },
    {
        "id": "hotcrossbuns",
        "title": "Hot Cross Buns",
        "tempo": 96,
        "bar": 4,
        "key": "C",
        "colour": (255, 160, 60),
        "motif": "bun",
        "melody": (
            "E4 D4 C4:2 E4 D4 C4:2 "
            "C4:0.5 C4:0.5 C4:0.5 C4:0.5 D4:0.5 D4:0.5 D4:0.5 D4:0.5 E4 D4 C4:2"
        ),
    },
    {
        "id": "thisoldman",
        "title": "This Old Man",
        "tempo": 112,
        "bar": 4,
        "key": "C",
        "colour": (255, 110, 170),
        "motif": "drum",
        "melody": (
            "G4 E4 G4:2 G4 E4 G4:2 A4 G4 F4 E4 D4 E4 F4:2 "
            "E4 F4 G4 C4 C4 C4:0.5 C4:0.5 C4 D4 E4 F4 G4:2 "
            "G4 D4 D4 F4 E4 D4 C4:2"
        ),
    },
]
