#!/usr/bin/env python3
"""makecampaign.py <data folder>: writes the campaign's level rows,
properties/level_config.xml, and its gameplay spreadsheet,
properties/gameplay.xml, from the table tools/campaign/levels.txt and the
ASCII grid masks in tools/campaign/masks/ ('#' an open cell, '.' a closed
one, 40 columns by 20 rows, '#' lines at the top are comments). The first line
of the table is the tutorial's; the second location's ordinary levels get
lightning clouds (add_location_clouds). Only the standard library is used, and the
files come out the same on every run."""

import os
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
CAMPAIGN = os.path.join(HERE, "campaign")

FIELDS = ["level", "location", "name", "bonus", "grids", "types", "chances", "motion", "weights", "kinds", "birds",
          "shell", "values", "place", "clouds"]

# The spreadsheet's header row, one title per column.
HEADER = (["key", "types", "chances", "vel", "acc", "interval"] + ["bonus_%d" % i for i in range(10)]
          + ["rainbow", "changing", "water", "fire"] + ["bird_%d" % i for i in range(4)]
          + ["shell_time_1", "shell_time_2", "shell_values", "shell_place"] + ["flash_%d" % i for i in range(5)])


def fail(message):
    sys.exit("makecampaign.py: " + message)


def read_mask(name):
    path = os.path.join(CAMPAIGN, "masks", name + ".txt")
    try:
        with open(path) as file:
            rows = [line.rstrip("\n") for line in file if not line.startswith("#")]
    except OSError as error:
        fail("%s: %s" % (path, error.strerror))
    if len(rows) != 20 or any(len(row) != 40 or set(row) - set("#.") for row in rows):
        fail("%s: a mask is 20 rows of 40 '#' or '.'" % path)
    # Group j of the flags fills the cells of row j.
    return "/".join(row.replace("#", "1").replace(".", "0") for row in rows)


def layers_text(grids):
    layers = []
    for grid in grids.split(" + "):
        words = grid.split()
        mask, at = words[0].split("@")
        x, y = at.split(",")
        conditions = []
        if len(words) > 1:
            if words[1] != "if" or len(words) % 2 != 0:
                fail("grid '%s': conditions are 'if <layer> <percent> ...'" % grid)
            conditions = words[2:]
        layers.append(" ".join([x, y, read_mask(mask)] + conditions))
    return "+".join(layers)


def read_table():
    levels = []
    with open(os.path.join(CAMPAIGN, "levels.txt")) as file:
        for number, line in enumerate(file, 1):
            if not line.strip() or line.startswith("#"):
                continue
            values = [value.strip() for value in line.split("|")]
            if len(values) != len(FIELDS):
                fail("levels.txt, line %d: %d fields, %d expected" % (number, len(values), len(FIELDS)))
            levels.append(dict(zip(FIELDS, values)))
    return levels


def sheet_cells(key, level):
    motion = level["motion"].split()
    cells = [str(key), level["types"], level["chances"]] + motion
    for field, count in (("weights", 10), ("kinds", 4), ("birds", 4), ("shell", 2)):
        numbers = level[field].split()
        if len(numbers) != count:
            fail("level %s: %s holds %d numbers, %d expected" % (level["level"], field, len(numbers), count))
        cells += numbers
    cells += [level["values"], level["place"]] + level["clouds"].split()
    if len(cells) != len(HEADER):
        fail("level %s: %d spreadsheet columns, %d expected" % (level["level"], len(cells), len(HEADER)))
    return cells


def cell(text):
    kind = "Number" if text.lstrip("-").replace(".", "", 1).isdigit() else "String"
    return '<Cell><Data ss:Type="%s">%s</Data></Cell>' % (kind, escape(text))


def birds_of(level):
    """The bird settings of a level: none on a bonus level nor before level 2;
    from level 2 on, a level whose table gives none gets birds that come more
    often and fly faster as the campaign goes on (a chance per mille per
    second, the speeds of the two kinds, an unused fourth value)."""
    number = int(level["level"])
    if level["bonus"].split()[:1] == ["bonus"] or number < 2 or number == 1001:
        return "0 0 0 0"
    if level["birds"].split() != ["0"] * 4:
        return level["birds"]
    return "%d %d %d 0" % (min(60 + 5 * (number - 2), 150), 80 + 2 * number, 120 + 3 * number)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    properties = os.path.join(sys.argv[1], "properties")
    levels = read_table()
    add_location_clouds(levels)
    if not levels or levels[0]["level"] != "1001":
        fail("levels.txt: the first line is the tutorial's, level 1001")
    for index, level in enumerate(levels[1:], 1):
        if level["level"] != str(index):
            fail("levels.txt: level %s stands where level %d belongs" % (level["level"], index))

    rows = []
    for level in levels:
        bonus = level["bonus"].split()
        is_bonus = bonus[:1] == ["bonus"]
        rows.append('\t<level location="%s" name="%s" bonus="%d" time="%s" layers="%s"/>\n'
                    % (level["location"], level["name"], is_bonus, bonus[1] if is_bonus else "0",
                       layers_text(level["grids"])))
    with open(os.path.join(properties, "level_config.xml"), "w", newline="\n") as file:
        file.write('<?xml version="1.0"?>\n<data>\n' + "".join(rows) + "</data>\n")

    # The tutorial's row has key 1, level n's key n + 1.
    table = ["   <Row>" + "".join(cell(title) for title in HEADER) + "</Row>\n"]
    for key, level in enumerate(levels, 1):
        level["birds"] = birds_of(level)
        table.append("   <Row>" + "".join(cell(text) for text in sheet_cells(key, level)) + "</Row>\n")
    with open(os.path.join(properties, "gameplay.xml"), "w", newline="\n") as file:
        file.write('<?xml version="1.0"?>\n'
                   '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" '
                   'xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">\n'
                   ' <Worksheet ss:Name="gameplay">\n  <Table>\n' + "".join(table)
                   + "  </Table>\n </Worksheet>\n</Workbook>\n")


# Lightning clouds come over the second location ($3102): every ordinary level
# there that the table gives no clouds of its own gets them, a little fiercer
# level by level; bonus levels have none. The five settings are the chance in
# per cent, the darkening time in ms, the shots per cloud, the strike size and
# the strike rings.
CLOUD_LOCATION = "$3102"


def add_location_clouds(levels):
    ordinary = [level for level in levels
                if level["location"] == CLOUD_LOCATION and level["bonus"] == "-"
                and set(level["clouds"].split()) == {"0"}]
    for step, level in enumerate(ordinary):
        level["clouds"] = "%d 1500 %d %d %d" % (30 + 5 * step, 2 + step // 3, 3 + step // 2, 1 + step // 5)


if __name__ == "__main__":
    main()
