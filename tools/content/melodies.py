"""Public-domain children's melodies, written as note lists, and the band that plays each.

Each melody is a string of notes "PITCH:BEATS" (BEATS defaults to 1, fractions like 2/3 are
allowed, "R" is a rest, "|" marks where a phrase starts when the long notes do not show it).
"key" is the key the melody is written in, "transpose" moves it (semitones) to the key it is
played in. "feel" "triplet" divides the beat in three (6/8 tunes, written two beats a bar).
"form" (optional) lists the slices of the melody (in beats) played one after another, with
"break" for the drum break; without it the whole melody repeats as often as fits in about
70 s with the break in the middle. "chorus" is the beat of the melody where the preview starts.

The band: "lead" the melody's instruments, pass by pass in turn; "accomp" the accompaniment
instrument and style (strum, arp, oompah, block); "bass"; "sparkle" the instrument that
doubles the melody high up in some passes; "kit" and "groove" the drums (General MIDI kits).
See midi.py for the instrument names. The glockenspiel never leads: the sound font's glockenspiel
rings loudest on an overtone 5.3 times its fundamental, so a tune on it is heard about a
fourth high against the band; it only sparkles, quietly, two octaves above a lead.
"""

SONGS = [
    {
        "id": "twinkle",
        "title": "Twinkle Twinkle Little Star",
        "tempo": 96,
        "bar": 4,
        "key": "C",
        "transpose": 2,
        "colour": (255, 200, 40),
        "motif": "star",
        "melody": (
            "C4 C4 G4 G4 A4 A4 G4:2 F4 F4 E4 E4 D4 D4 C4:2 "
            "G4 G4 F4 F4 E4 E4 D4:2 G4 G4 F4 F4 E4 E4 D4:2 "
            "C4 C4 G4 G4 A4 A4 G4:2 F4 F4 E4 E4 D4 D4 C4:2"
        ),
        "chorus": 16,
        "band": {"lead": ["music box", "celesta"], "accomp": ("harp", "arp"), "bass": "acoustic bass",
                 "sparkle": "glockenspiel", "kit": "brush", "groove": "brush"},
    },
    {
        "id": "mary",
        "title": "Mary Had a Little Lamb",
        "tempo": 116,
        "bar": 4,
        "key": "C",
        "transpose": 5,
        "colour": (120, 200, 255),
        "motif": "lamb",
        "melody": (
            "E4 D4 C4 D4 E4 E4 E4:2 D4 D4 D4:2 E4 G4 G4:2 "
            "E4 D4 C4 D4 E4 E4 E4 E4 D4 D4 E4 D4 C4:4"
        ),
        "band": {"lead": ["xylophone", "marimba"], "accomp": ("ukulele", "strum"), "bass": "acoustic bass",
                 "sparkle": "glockenspiel", "kit": "standard", "groove": "pop", "octave": 12},
    },
    {
        "id": "rowboat",
        "title": "Row Row Row Your Boat",
        "tempo": 72,
        "bar": 2,
        "feel": "triplet",
        "key": "C",
        "transpose": 0,
        "colour": (60, 170, 255),
        "motif": "boat",
        "melody": (
            "C4 C4 C4:2/3 D4:1/3 E4 E4:2/3 D4:1/3 E4:2/3 F4:1/3 G4:2 "
            "C5:1/3 C5:1/3 C5:1/3 G4:1/3 G4:1/3 G4:1/3 E4:1/3 E4:1/3 E4:1/3 C4:1/3 C4:1/3 C4:1/3 "
            "G4:2/3 F4:1/3 E4:2/3 D4:1/3 C4:2"
        ),
        "band": {"lead": ["marimba", "vibraphone"], "accomp": ("pizzicato strings", "arp"),
                 "bass": "acoustic bass", "sparkle": "celesta", "kit": "standard", "groove": "shuffle"},
    },
    {
        "id": "londonbridge",
        "title": "London Bridge",
        "tempo": 112,
        "bar": 4,
        "key": "C",
        "transpose": -3,
        "colour": (255, 120, 90),
        "motif": "bridge",
        "melody": (
            "G4:1.5 A4:0.5 G4 F4 E4 F4 G4:2 D4 E4 F4:2 E4 F4 G4:2 "
            "G4:1.5 A4:0.5 G4 F4 E4 F4 G4:2 D4:2 G4:2 E4 C4:3"
        ),
        "band": {"lead": ["vibraphone", "piano"], "accomp": ("piano", "oompah"), "bass": "acoustic bass",
                 "sparkle": "celesta", "kit": "standard", "groove": "march"},
    },
    {
        "id": "macdonald",
        "title": "Old MacDonald Had a Farm",
        "tempo": 120,
        "bar": 4,
        "key": "G",
        "transpose": -2,
        "colour": (120, 210, 90),
        "motif": "barn",
        "melody": (
            "G4 G4 G4 D4 E4 E4 D4:2 B4 B4 A4 A4 G4:3 D4 "
            "| G4 G4 G4 D4 E4 E4 D4:2 B4 B4 A4 A4 G4:3 D4:0.5 D4:0.5 "
            "| G4 G4 G4 D4:0.5 D4:0.5 G4 G4 G4:2 "
            "G4:0.5 G4:0.5 G4 G4:0.5 G4:0.5 G4 G4:0.5 G4:0.5 G4:0.5 G4:0.5 G4 G4 "
            "| G4 G4 G4 D4 E4 E4 D4:2 B4 B4 A4 A4 G4:4"
        ),
        "band": {"lead": ["xylophone", "piano"], "accomp": ("nylon guitar", "strum"), "bass": "acoustic bass",
                 "sparkle": "glockenspiel", "kit": "standard", "groove": "wood"},
    },
    {
        "id": "frerejacques",
        "title": "Frere Jacques",
        "tempo": 104,
        "bar": 4,
        "key": "C",
        "transpose": 3,
        "colour": (200, 130, 255),
        "motif": "bell",
        "melody": (
            "C4 D4 E4 C4 C4 D4 E4 C4 E4 F4 G4:2 E4 F4 G4:2 "
            "| G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 | G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 "
            "| C4 G3 C4:2 C4 G3 C4:2"
        ),
        "chorus": 16,
        "band": {"lead": ["celesta", "music box"], "accomp": ("pizzicato strings", "block"),
                 "bass": "acoustic bass", "sparkle": "glockenspiel", "kit": "room", "groove": "wood"},
    },
    {
        "id": "hotcrossbuns",
        "title": "Hot Cross Buns",
        "tempo": 100,
        "bar": 4,
        "key": "C",
        "transpose": -1,
        "colour": (255, 160, 60),
        "motif": "bun",
        "melody": (
            "E4 D4 C4:2 E4 D4 C4:2 "
            "C4:0.5 C4:0.5 C4:0.5 C4:0.5 D4:0.5 D4:0.5 D4:0.5 D4:0.5 E4 D4 C4:2"
        ),
        "band": {"lead": ["marimba", "xylophone"], "accomp": ("ukulele", "strum"), "bass": "acoustic bass",
                 "sparkle": "glockenspiel", "kit": "standard", "groove": "pop"},
    },
    {
        "id": "thisoldman",
        "title": "This Old Man",
        "tempo": 112,
        "bar": 4,
        "key": "C",
        "transpose": 5,
        "colour": (255, 110, 170),
        "motif": "drum",
        "melody": (
            "G4 E4 G4:2 G4 E4 G4:2 A4 G4 F4 E4 D4 E4 F4:2 "
            "| E4:0.5 F4:0.5 G4 C4 C4:0.5 C4:0.5 C4 C4:0.5 D4:0.5 E4:0.5 F4:0.5 G4 "
            "G4 D4 D4 F4 E4 D4 C4:2"
        ),
        "chorus": 16,
        "band": {"lead": ["piano", "music box"], "accomp": ("pizzicato strings", "oompah"),
                 "bass": "acoustic bass", "sparkle": "xylophone", "kit": "standard", "groove": "march",
                 "octave": 0},
    },
    {
        "id": "odetojoy",
        "title": "Ode to Joy",
        "tempo": 112,
        "bar": 4,
        "key": "C",
        "transpose": 2,
        "colour": (255, 225, 120),
        "motif": "sun",
        "melody": (
            "E4 E4 F4 G4 G4 F4 E4 D4 C4 C4 D4 E4 E4:1.5 D4:0.5 D4:2 "
            "E4 E4 F4 G4 G4 F4 E4 D4 C4 C4 D4 E4 D4:1.5 C4:0.5 C4:2 "
            "| D4 D4 E4 C4 D4 E4:0.5 F4:0.5 E4 C4 | D4 E4:0.5 F4:0.5 E4 D4 C4 D4 G3:2 "
            "E4 E4 F4 G4 G4 F4 E4 D4 C4 C4 D4 E4 D4:1.5 C4:0.5 C4:2"
        ),
        "form": [(0, 64), "break", (32, 64)],
        "chorus": 32,
        "band": {"lead": ["music box", "celesta"], "accomp": ("piano", "arp"), "bass": "acoustic bass",
                 "sparkle": "music box", "kit": "brush", "groove": "pop"},
    },
    {
        "id": "jinglebells",
        "title": "Jingle Bells",
        "tempo": 116,
        "bar": 4,
        "key": "C",
        "transpose": 0,
        "colour": (230, 80, 80),
        "motif": "sleighbell",
        "melody": (
            "E4 E4 E4:2 E4 E4 E4:2 E4 G4 C4:1.5 D4:0.5 E4:4 "
            "| F4 F4 F4:1.5 F4:0.5 F4 E4 E4 E4:0.5 E4:0.5 E4 D4 D4 E4 D4:2 G4:2 "
            "E4 E4 E4:2 E4 E4 E4:2 E4 G4 C4:1.5 D4:0.5 E4:4 "
            "| F4 F4 F4:1.5 F4:0.5 F4 E4 E4 E4:0.5 E4:0.5 G4 G4 F4 D4 C4:4"
        ),
        "form": [(0, 64), "break", (32, 64)],
        "chorus": 0,
        "band": {"lead": ["music box", "xylophone"], "accomp": ("pizzicato strings", "block"),
                 "bass": "acoustic bass", "sparkle": "celesta", "kit": "standard", "groove": "sleigh"},
    },
    {
        "id": "yankeedoodle",
        "title": "Yankee Doodle",
        "tempo": 116,
        "bar": 4,
        "key": "C",
        "transpose": 5,
        "colour": (90, 140, 230),
        "motif": "hat",
        "melody": (
            "C4 C4 D4 E4 C4 E4 D4 G3 C4 C4 D4 E4 C4:2 B3:2 "
            "C4 C4 D4 E4 F4 E4 D4 C4 B3 G3 A3 B3 C4:2 C4:2 "
            "| A3:1.5 B3:0.5 A3 G3 A3 B3 C4:2 G3:1.5 A3:0.5 G3 F3 E3:2 G3:2 "
            "| A3:1.5 B3:0.5 A3 G3 A3 B3 C4 A3 G3 C4 B3 D4 C4:2 C4:2"
        ),
        "form": [(0, 64), "break", (32, 64)],
        "chorus": 32,
        "band": {"lead": ["xylophone", "piano"], "accomp": ("nylon guitar", "strum"), "bass": "acoustic bass",
                 "sparkle": "glockenspiel", "kit": "standard", "groove": "march", "octave": 12},
    },
    {
        "id": "popweasel",
        "title": "Pop Goes the Weasel",
        "tempo": 76,
        "bar": 2,
        "feel": "triplet",
        "key": "C",
        "transpose": 2,
        "colour": (240, 150, 200),
        "motif": "jackbox",
        "melody": (
            "C4:2/3 C4:1/3 D4:2/3 D4:1/3 E4:1/3 G4:1/3 E4:1/3 C4:2/3 G3:1/3 "
            "| C4:2/3 C4:1/3 D4:2/3 D4:1/3 E4:1 C4:2/3 G3:1/3 "
            "| C4:2/3 C4:1/3 D4:2/3 D4:1/3 E4:1/3 G4:1/3 E4:1/3 C4:1 "
            "| A4:1 D4:2/3 F4:1/3 E4:1 C4:1"
        ),
        "band": {"lead": ["marimba", "music box"], "accomp": ("ukulele", "arp"), "bass": "acoustic bass",
                 "sparkle": "glockenspiel", "kit": "standard", "groove": "shuffle"},
    },
]
