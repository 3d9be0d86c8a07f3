"""The gear catalogue: every skater, board, shirt and pants row of the shop.

The rig art reads the same numbers, so a gear row without its pictures cannot slip in.
Prices climb with what an item gives: a shirt or pants with 3 points costs about what a
player earns in a dozen good runs (1 diamond per gem); boards are priced by how flashy
their trick is.
"""

import json

# Skater rows in shop order: skater07 comes second, the shop pre-selects it.
SKATERS = [
    # id, name, short name (image family), arm set, shoe tint
    ("skater01", "Joe", "joe", "w", "968381FF"),
    ("skater07", "Tovan", "zt", "b", "FFCF00FF"),
    ("skater02", "Ostro", "ostro", "b", "F55151FF"),
    ("skater03", "Pelko", "pelko", "b", "CC8AC8FF"),
    ("skater04", "Dolmer", "dolmer", "w", "5065C4FF"),
    ("skater05", "ZK", "zk", "b", "51AB5AFF"),
    ("skater06", "Vuvo", "zazo", "b", "BFA94EFF"),
]

SKATER_LINES = {
    "skater01": ("Rookie", "Just a kid with a board and a dream.", "Rolls with whatever he's got."),
    "skater07": ("Legend", "Runs the Krewz and the whole block.", "The boss of the street, dreads flying."),
    "skater02": ("Krewz", "Milwaukee's flat-top flyer.", "Never met a rail he couldn't ride."),
    "skater03": ("Krewz", "Brooklyn's queen of the curb.", "Style first, speed always."),
    "skater04": ("Krewz", "Tampa beach-boardwalk ripper.", "Sun, surf and concrete waves."),
    "skater05": ("Krewz", "Atlanta's coolest head.", "Smart lines, clean landings."),
    "skater06": ("Krewz", "New Orleans' party on wheels.", "Brings the brass band to every session."),
}

# number -> name, trick animation, trick line, price, class, one-line blurb
BOARDS = {
    1: ("Pink Inferno", "trick_ff", "Front Flip", 20, "Common", "Hot pink flames from nose to tail."),
    2: ("Cyan Surf", "trick_bf", "Back Flip", 30, "Common", "Ride the concrete wave."),
    3: ("Sunny Bolt", "trick_hf", "Heelflip", 35, "Common", "A grin and a lightning strike."),
    4: ("Checkmate", "trick_fg", "Finger Flip", 45, "Rare", "Old-school checks, new-school tricks."),
    5: ("Bone Yard", "trick_imp", "Impossible", 60, "Rare", "Skull and crossed bones on jet black."),
    6: ("Krewz Classic", "trick_star", "Star Jump", 15, "Common", "The deck every Krewz rider starts on."),
    7: ("Gold Rush", "trick_blt", "Lightning Bolt", 90, "Epic", "Solid gold burst for the loyal ones."),
    8: ("Cash Money", "trick_fa", "Frontside Air", 75, "Epic", "Printed in hundreds."),
    9: ("Ice Cold", "trick_ds", "Double Spin", 120, "Legendary", "Cut like a diamond."),
    10: ("Tiger Claw", "trick_fc", "Full Cab", 150, "Legendary", "Stripes that bite back."),
}

# number -> name, abilities, price, class, blurb
SHIRTS = {
    1: ("Pink Stripe Tee", "damage=1", 25, "Common", "A clean white tee with a neon stripe."),
    2: ("Bolt Tee", "", 10, "Common", "Cyan tee, yellow bolt: the Krewz basic."),
    3: ("Night Tank", "mug=1", 30, "Common", "Black tank with a gold chain print."),
    4: ("Red Flannel", "damage=2", 55, "Rare", "Open flannel over a white tee."),
    5: ("Sun Hoodie", "mug=2", 60, "Rare", "Bright yellow hoodie, deep pockets."),
    6: ("Jungle Camo", "damage=2", 70, "Rare", "Hide in plain sight."),
    7: ("Krewz Jersey", "mug=2", 80, "Epic", "Purple ball jersey, number 07."),
    8: ("Tie-Dye Trip", "damage=3", 110, "Epic", "Every neon at once."),
    9: ("Harbour Stripes", "mug=3", 120, "Epic", "Navy and white, sailor style."),
    10: ("Diamond Jacket", "damage=3", 150, "Legendary", "Gold jacket studded with gems."),
}

PANTS = {
    1: ("Blue Jeans", "mug=1", 20, "Common", "Classic five-pocket denim."),
    2: ("Ripped Skinnies", "damage=1", 30, "Common", "Black skinny jeans, knees blown out."),
    3: ("Cargo Shorts", "mug=1", 25, "Common", "Khaki shorts and striped tube socks."),
    4: ("Grey Sweats", "damage=1", 35, "Common", "Comfy cuffs for long sessions."),
    5: ("Red Track Pants", "mug=2", 60, "Rare", "Three white stripes down the side."),
    6: ("Camo Cargos", "damage=2", 70, "Rare", "Pockets for every gem."),
    7: ("Indigo Baggies", "", 10, "Common", "Dark denim, cut loose."),
    8: ("Checker Pants", "mug=3", 100, "Epic", "Black and white all over."),
    9: ("Grape Chinos", "damage=2", 85, "Epic", "Purple chinos, pressed sharp."),
    10: ("Gold Rush Pants", "damage=3", 150, "Legendary", "They shine as bright as your tricks."),
}

# Pants that end at the knee have no knee patches (the socks cover the joint).
PANTS_WITHOUT = {3: ("thigh_l_back", "thigh_r_back")}


def gear_id(kind, n):
    return "%s%02d" % (kind, n)


def rows():
    out = []
    for sid, name, _short, _arms, _tint in SKATERS:
        cls, line1, line2 = SKATER_LINES[sid]
        shown = {"Tovan": "Zev Tovan", "Joe": "Average Joe"}.get(name, name)
        out.append({
            "id": sid, "type": "skater", "active": "TRUE", "name": name, "class": cls,
            "detailLine1": line1, "detailLine2": line2, "abilities": "",
            "externalURL": "",
            "shareTitle": "I just unlocked %s!" % shown,
            "shareDescription": "%s joined my Krewz. %s" % (shown, line2),
        })
    for n, (name, trick, line, price, cls, blurb) in BOARDS.items():
        out.append({
            "id": gear_id("board", n), "type": "board", "active": "TRUE", "name": name,
            "class": cls, "detailLine1": blurb, "detailLine2": line, "abilities": trick,
            "diamonds": price, "externalURL": "",
            "shareTitle": "I just got the %s deck!" % name,
            "shareDescription": "New board, new trick: the %s. %s" % (line, blurb),
        })
    for kind, table in (("shirt", SHIRTS), ("pants", PANTS)):
        for n, (name, ab, price, cls, blurb) in table.items():
            out.append({
                "id": gear_id(kind, n), "type": kind, "active": "TRUE", "name": name,
                "class": cls, "detailLine1": blurb, "detailLine2": ability_line(ab),
                "abilities": ab, "diamonds": price, "externalURL": "",
                "shareTitle": "Fresh gear: %s!" % name,
                "shareDescription": "Just picked up the %s. %s" % (name, blurb),
            })
    return out


def ability_line(ab):
    if not ab:
        return "Pure style"
    key, _, n = ab.partition("=")
    return ("+%s health" if key == "damage" else "+%s mug dodge") % n


def write(path):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(rows(), f, indent=1, ensure_ascii=False)
        f.write("\n")
