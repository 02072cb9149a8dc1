#!/usr/bin/env python3
"""drawgamepictures.py <data folder>: draws the game's stand-in pictures (the
loading screen and main menu backgrounds, the main menu's logo, the windows'
frame, the standard buttons and the ice tile of the screen freeze) as PNG files into the data folder, and draws the particle
pictures that tools/packparticles.py packs into the particle atlas, also as
sprites of their own for the game's particle systems, the play field's
bonus cursors, and the campaign's fireplace, bonus animals and trophies. The
loading screen's two full-screen pictures are opaque and shown before the
first frame, so they are written as JPEG files, which decode several times
faster than PNG, with libjpeg-turbo's cjpeg (Debian package
libjpeg-turbo-progs); everything else uses the standard library alone. The
pictures come out the same on every run."""

import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def clamp(value):
    return max(0, min(255, int(round(value))))


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) from 0 to 255."""
    rows = []
    previous = bytes(width * 4)
    for y in range(height):
        raw = bytearray()
        for x in range(width):
            raw.extend(clamp(channel) for channel in pixel(x, y))
        sub = bytearray(raw[i] - (raw[i - 4] if i >= 4 else 0) & 0xFF for i in range(len(raw)))
        up = bytearray(raw[i] - previous[i] & 0xFF for i in range(len(raw)))
        cost = lambda data: sum(b if b < 128 else 256 - b for b in data)
        rows.append(b"\x01" + bytes(sub) if cost(sub) <= cost(up) else b"\x02" + bytes(up))
        previous = bytes(raw)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress(b"".join(rows), 9)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def write_jpeg(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) from 0 to 255; a is dropped. Quality 95
    with full-size colour planes keeps single-pixel stars and smooth gradients
    within a few levels of the drawing."""
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            rows.extend(clamp(channel) for channel in pixel(x, y)[:3])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.NamedTemporaryFile(suffix=".ppm") as source:
        source.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(rows))
        source.flush()
        subprocess.run(["cjpeg", "-quality", "95", "-sample", "1x1", "-optimize", "-outfile", path, source.name],
                       check=True)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# Floes on the sea: flat ellipses given as (centre x, centre y, half width, half height).
FLOES = [(140, 560, 90, 18), (420, 620, 130, 24), (760, 580, 110, 20), (930, 690, 80, 16), (250, 700, 120, 22)]


def floe_cover(x, y):
    for cx, cy, rx, ry in FLOES:
        d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
        if d < 1:
            return 1 - d
    return 0


def loading_background(x, y):
    """A night sea under a dark sky, floes catching the moonlight."""
    horizon = 470
    if y < horizon:
        sky = mix((6, 12, 32), (28, 52, 92), y / horizon)
        star = (((x * 73856093) ^ (y * 19349663)) % 1499) == 0
        return (*((230, 240, 255) if star else sky), 255)
    sea = mix((18, 40, 70), (4, 14, 30), (y - horizon) / (768 - horizon))
    cover = floe_cover(x, y)
    return (*mix(sea, (170, 200, 225), min(1, cover * 3)), 255)


def menu_background(x, y):
    """A pale day sky over a green-blue sea with floes."""
    horizon = 430
    if y < horizon:
        return (*mix((120, 170, 220), (210, 232, 245), y / horizon), 255)
    t = (y - horizon) / (768 - horizon)
    sea = mix((40, 120, 140), (10, 60, 90), t)
    ripple = 6 * math.sin(x * 0.05 + y * 0.3)
    sea = tuple(c + ripple for c in sea)
    cover = floe_cover(x, y)
    return (*mix(sea, (236, 246, 252), min(1, cover * 3)), 255)


def menu_logo(x, y):
    """A rounded ice banner with a row of triangular cells."""
    width, height = 400, 120
    radius = 30
    dx = max(radius - x, 0, x - (width - 1 - radius))
    dy = max(radius - y, 0, y - (height - 1 - radius))
    distance = math.hypot(dx, dy)
    if distance > radius:
        return (0, 0, 0, 0)
    alpha = 255 * min(1, radius - distance)
    colour = mix((200, 235, 250), (90, 160, 210), y / height)
    # Triangles alternating up and down along the middle of the banner.
    cell = 40
    cx = (x - 20) % cell
    row = 30 <= y < 90
    if row and 20 <= x < width - 20:
        up = ((x - 20) // cell) % 2 == 0
        t = (y - 30) / 60
        half = (t if up else 1 - t) * cell / 2
        if abs(cx - cell / 2) < half:
            colour = mix((30, 90, 150), (60, 140, 190), t)
    return (*colour, alpha)


def ice_tile(x, y):
    """Frost: pale blue with bright streaks, slightly see-through."""
    n = ((x * 73856093) ^ (y * 19349663)) & 0xFF
    streak = 40 * math.sin((x + 2 * y) * 0.35) ** 8
    base = mix((190, 220, 240), (240, 250, 255), n / 255 * 0.5)
    return (*(c + streak for c in base), 230)


# The particle pictures, each a square of its own size: pixel(x, y) for x and y
# from 0 to size - 1 gives (r, g, b, a).
def glow(size, x, y):
    """Distance from the centre of a square of that size, 0 there, 1 at its edge."""
    centre = (size - 1) / 2
    return math.hypot(x - centre, y - centre) / (size / 2)


def spark(x, y):
    """A round glow, white at the centre."""
    d = glow(16, x, y)
    return (255, 240, 200, 255 * max(0.0, 1 - d) ** 2)


def flake(x, y):
    """Six thin arms about the centre."""
    dx, dy = x - 7.5, y - 7.5
    r = math.hypot(dx, dy)
    arm = abs(math.sin(3 * math.atan2(dy, dx)))
    cover = max(0.0, 1 - r / 8) * (1 if arm < 0.25 or r < 2 else 0.2)
    return (235, 245, 255, 255 * cover)


def drop(x, y):
    """A water drop: round below, pointed at the top, lighter on its left."""
    dx, dy = x - 7.5, y - 9.5
    radius = 5.5 if dy >= 0 else 5.5 * (1 + dy / 9.5)
    inside = math.hypot(dx, max(dy, 0.0)) < radius if dy >= 0 else abs(dx) < radius
    light = 0.5 + 0.5 * max(0.0, -dx / 6)
    return (120 + 100 * light, 180 + 60 * light, 255, 220 if inside else 0)


def smoke(x, y):
    """A soft grey puff with a little unevenness."""
    d = glow(32, x, y)
    lumps = 0.85 + 0.15 * math.sin(x * 0.7) * math.cos(y * 0.6)
    return (150, 150, 155, 180 * max(0.0, 1 - d) ** 1.5 * lumps)


def flame(x, y):
    """A tongue of fire: yellow at the root, red at the tip, narrowing upward."""
    t = y / 31  # 0 at the tip, 1 at the root
    half_width = 2 + 10 * math.sin(t * math.pi * 0.9)
    edge = max(0.0, 1 - abs(x - 15.5) / max(half_width, 0.1))
    return (255, 90 + 150 * t, 40 * t, 255 * edge ** 0.8 * min(1.0, t * 3))


# The pictures the particle atlas holds: image name, side in pixels, picture.
PARTICLE_PICTURES = [
    ("spark", 16, spark),
    ("flake", 16, flake),
    ("drop", 16, drop),
    ("smoke", 32, smoke),
    ("flame", 32, flame),
]


def rounded_box(x, y, width, height, radius):
    """The coverage (0 to 1) of a box with rounded corners at the pixel."""
    dx = max(radius - x, 0, x - (width - 1 - radius))
    dy = max(radius - y, 0, y - (height - 1 - radius))
    return max(0, min(1, radius - math.hypot(dx, dy)))


def gui_dekor(x, y):
    """The ornament over a window's top edge: an ice crest with a six-pointed star."""
    width, height = 100, 48
    cx, cy = width / 2, height / 2
    dx, dy = (x - cx) / (width / 2), (y - cy) / (height / 2)
    crest = dx * dx + dy * dy
    angle = math.atan2(y - cy, x - cx)
    star = math.hypot(x - cx, y - cy) < 10 + 8 * abs(math.cos(3 * angle))
    if star:
        return (240, 250, 255, 255)
    if crest < 1:
        return (*mix((120, 190, 230), (40, 110, 170), y / height), int(255 * min(1, (1 - crest) * 6)))
    return (0, 0, 0, 0)


def gui_frame(x, y):
    """The windows' frame, drawn as nine parts of 32 x 32: an opaque deep-blue
    body inside a white rim, so that nothing behind a window shows through it
    and its light texts read."""
    cover = rounded_box(x, y, 96, 96, 14)
    inner = rounded_box(x - 3, y - 3, 90, 90, 11)
    colour = mix((244, 250, 255), (36, 78, 124), inner)
    return (*colour, int(255 * cover))


def gui_button(top, bottom):
    """A look of the standard button, 120 x 40: a pale ice pill with a blue rim,
    on which the buttons' dark blue labels read."""
    def pixel(x, y):
        cover = rounded_box(x, y, 120, 40, 12)
        inner = rounded_box(x - 2, y - 2, 116, 36, 10)
        colour = mix((30, 90, 150), mix(top, bottom, y / 40), inner)
        return (*colour, int(255 * cover))
    return pixel


def gui_button_off(x, y):
    """The disabled look of the standard button: a flat grey-blue pill."""
    cover = rounded_box(x, y, 120, 40, 12)
    return (*mix((170, 185, 195), (140, 155, 165), y / 40), int(255 * cover))


def branch_logo(width, height, top, bottom, lit):
    """A branch logo: a rounded plate with a wave across it; the over look is brighter."""
    def pixel(x, y):
        cover = rounded_box(x, y, width, height, 10)
        colour = mix(top, bottom, y / height)
        wave = height * 0.55 + height * 0.15 * math.sin(x * 6.283 / width * 2)
        if abs(y - wave) < 3:
            colour = (245, 250, 255)
        if lit:
            colour = mix(colour, (255, 255, 255), 0.3)
        return (*colour, int(255 * cover))
    return pixel


def hint_back(x, y):
    """The hint's box, stretched as nine parts: a pale rounded panel with a blue rim."""
    cover = rounded_box(x, y, 48, 48, 12)
    inner = rounded_box(x - 2, y - 2, 44, 44, 10)
    colour = mix((90, 150, 200), (250, 252, 255), inner)
    return (*colour, int(255 * cover))


def hint_arrow(up, tint):
    """The hint's arrow, 24 x 33: a triangle whose tip touches the anchor."""
    def pixel(x, y):
        t = (32 - y) / 32 if up else y / 32
        half = 12 * (1 - t)
        if abs(x + 0.5 - 12) <= half:
            return (*mix(tint, (250, 252, 255), 0.5), 255)
        return (0, 0, 0, 0)
    return pixel


def checkbox(checked):
    """A check box look, 24 x 24: a pale square, with a blue tick when checked."""
    def pixel(x, y):
        cover = rounded_box(x, y, 24, 24, 4)
        colour = (235, 245, 252) if 2 <= x < 22 and 2 <= y < 22 else (90, 150, 200)
        if checked and (abs(y - (x + 6)) < 2 and 5 <= x <= 10 or abs(y - (26 - x)) < 2 and 10 <= x <= 19):
            colour = (30, 90, 150)
        return (*colour, int(255 * cover))
    return pixel


# The bonus cursors: cels of 48 x 48 side by side. The medusa pulses while it
# waits and flashes when it acts; the pufferfish and the octopus stand on their
# first cel until a use plays them once.
CURSOR_CEL = 48


def cursor_strip(cels, cel):
    """A strip of cels; cel(phase, x, y) gives the pixel of a cel for phase 0..1."""
    def pixel(x, y):
        index = x // CURSOR_CEL
        return cel(index / cels, x - index * CURSOR_CEL - 24 + 0.5, y - 24 + 0.5)
    return pixel


def medusa(flash):
    def cel(phase, x, y):
        swell = 1 + 0.15 * math.sin(2 * math.pi * phase)
        glow = flash * math.sin(math.pi * phase)
        bell = (x / (15 * swell)) ** 2 + ((y + 4) / (12 * swell)) ** 2
        if bell < 1 and y < 4:
            shade = 1 - 0.5 * bell
            return (230 * shade + 25 * glow, 120 * shade + 120 * glow, 200 * shade + 50 * glow, 200 + 55 * glow)
        for tentacle in (-9, -3, 3, 9):
            wave = 2 * math.sin(y / 4 + 2 * math.pi * phase + tentacle)
            if 4 <= y < 22 and abs(x - tentacle - wave) < 1.2:
                return (240, 150 + 100 * glow, 220, 170 * (1 - (y - 4) / 20))
        return (0, 0, 0, 0)
    return cel


def pufferfish(phase, x, y):
    radius = 11 + 4 * math.sin(math.pi * phase)
    distance = math.hypot(x, y)
    if distance < radius:
        if math.hypot(x - radius * 0.45, y + radius * 0.3) < 2.5:
            return (20, 20, 30, 255)
        shade = 1 - 0.4 * distance / radius
        return (250 * shade, 210 * shade, 70 * shade, 255)
    spike = (math.atan2(y, x) * 12 / (2 * math.pi)) % 1
    if distance < radius + 3 * (1 - abs(2 * spike - 1)) * (0.6 + phase):
        return (200, 150, 40, 255)
    return (0, 0, 0, 0)


def octopus(phase, x, y):
    head = (x / 12) ** 2 + ((y + 8) / 11) ** 2
    if head < 1:
        if abs(abs(x) - 5) < 2 and abs(y + 9) < 2:
            return (255, 255, 255, 255)
        shade = 1 - 0.4 * head
        return (170 * shade, 80 * shade, 190 * shade, 255)
    for arm in range(-3, 3):
        base = arm * 4 + 2
        spread = (y - 2) / 20
        curl = base * spread * 0.6 + 3 * math.sin(spread * 4 + 2 * math.pi * phase + arm)
        if 2 <= y < 22 and abs(x - base - curl) < 1.2:
            return (150, 70, 170, 255)
    return (0, 0, 0, 0)


def bonus_cursors(data):
    folder = os.path.join(data, "images/cursors")
    for name, cels, cel in [("medusa", 4, medusa(0)), ("medusa_action", 6, medusa(1)),
                            ("pufferfish", 4, pufferfish), ("octopus", 4, octopus)]:
        write_png(os.path.join(folder, "%s.png" % name), CURSOR_CEL * cels, CURSOR_CEL, cursor_strip(cels, cel))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: drawgamepictures.py <data folder>")
    data = sys.argv[1]
    write_jpeg(os.path.join(data, "images/loading/background.jpg"), 1024, 768, loading_background)
    loading_pictures(data)
    write_png(os.path.join(data, "images/mainmenu/background.png"), 1024, 768, menu_background)
    write_png(os.path.join(data, "images/mainmenu/logo.png"), 400, 120, menu_logo)
    write_png(os.path.join(data, "images/gui/sloweffect_ice_tile.png"), 64, 64, ice_tile)
    write_png(os.path.join(data, "images/gui/dekor.png"), 100, 48, gui_dekor)
    write_png(os.path.join(data, "images/gui/hints_back.png"), 48, 48, hint_back)
    for name, up, tint in [("arrow", False, (90, 150, 200)), ("arrowup", True, (90, 150, 200)),
                           ("flash_arrow", False, (200, 150, 90)), ("flash_arrowup", True, (200, 150, 90))]:
        write_png(os.path.join(data, "images/gui/hints_%s.png" % name), 24, 33, hint_arrow(up, tint))
    write_png(os.path.join(data, "images/gui/checkbox.png"), 24, 24, checkbox(False))
    write_png(os.path.join(data, "images/gui/checkbox_checked.png"), 24, 24, checkbox(True))
    for name, width, height, top, bottom in [("floeward", 120, 48, (60, 140, 200), (20, 70, 130)),
                                             ("merrowin", 100, 40, (200, 120, 60), (130, 60, 20))]:
        for suffix, lit in [("", False), ("_over", True)]:
            write_png(os.path.join(data, "images/branch/logo_%s%s.png" % (name, suffix)), width, height,
                      branch_logo(width, height, top, bottom, lit))
    write_png(os.path.join(data, "images/gui/frame.png"), 96, 96, gui_frame)
    for suffix, top, bottom in [("", (226, 240, 250), (178, 212, 236)), ("_over", (246, 251, 255), (204, 230, 248)),
                                ("_press", (168, 204, 230), (196, 224, 244))]:
        write_png(os.path.join(data, "images/gui/standardbutton%s.png" % suffix), 120, 40, gui_button(top, bottom))
    write_png(os.path.join(data, "images/gui/standardbutton_off.png"), 120, 40, gui_button_off)
    # The same pictures as sprites of their own, for the game's particle systems.
    for name, side, picture in PARTICLE_PICTURES:
        write_png(os.path.join(data, "images/particles/%s.png" % name), side, side, picture)
    bonus_cursors(data)

    water_anim(data)
    location_pictures(data)
    campaign_pictures(data)
    level_effect_pictures(data)
    shell_pictures(data)
    map_pictures(data)
    help_pictures(data)
    info_panel_pictures(data)
    menu_pictures(data)
    scenery_melt_pictures(data)
    fire_feature_pictures(data)
    water_animal_pictures(data)
    records_pictures(data)
    lightning_cloud_pictures(data)
    statistics_pictures(data)
    sun_pictures(data)
    bird_pictures(data)
    trophy_room_pictures(data)


WATER_WIDTH, WATER_HEIGHT, WATER_FRAMES = 128, 32, 22


def water_frame(frame):
    """One wave frame, 128 x 32: a blue band under a crest that runs one tile
    width over the 22 frames, lighter at the crest and clearer below it."""
    def pixel(x, y):
        phase = 2 * math.pi * (x / WATER_WIDTH + frame / WATER_FRAMES)
        crest = 8 + 3 * math.sin(phase) + 1.5 * math.sin(2 * phase + 1)
        if y < crest:
            return (0, 0, 0, 0)
        depth = min(1.0, (y - crest) / (WATER_HEIGHT - crest))
        foam = max(0.0, 1 - (y - crest) / 3)
        colour = mix(mix((40, 120, 190), (10, 50, 110), depth), (235, 245, 255), foam)
        return (*colour, int(255 * (0.9 - 0.4 * depth)))
    return pixel


def water_anim(data):
    """IMAGE_WATER_ANIM: the 22 wave frames stacked in one column."""
    frames = [water_frame(n) for n in range(WATER_FRAMES)]
    write_png(os.path.join(data, "images/level/water_anim.png"), WATER_WIDTH, WATER_HEIGHT * WATER_FRAMES,
              lambda x, y: frames[y // WATER_HEIGHT](x, y % WATER_HEIGHT))


# The scenery of the campaign's locations, tinted per location resource group.
LOCATION_TINTS = {1: (150, 200, 235), 2: (120, 150, 215)}


SEA_LEVEL = 560


def location_sky(tint):
    """IMAGE_LOCn_SKY, 1024 x 768: the whole play area's ground, the sky
    darkening upwards above the water and the sea darkening downwards below it,
    so that no part of a level stays black behind the water's bands."""
    def pixel(x, y):
        if y < SEA_LEVEL:
            return (*mix(tint, (30, 50, 90), 1 - y / (SEA_LEVEL - 1)), 255)
        return (*mix(mix(tint, (10, 40, 90), 0.7), (6, 20, 48), (y - SEA_LEVEL) / (767 - SEA_LEVEL)), 255)
    return pixel


def location_floe(tint):
    """IMAGE_LOCn_FLOE, 96 x 32: a flat floe, white on top, tinted at its rim."""
    def pixel(x, y):
        d = ((x - 47.5) / 47) ** 2 + ((y - 15.5) / 15) ** 2
        if d >= 1:
            return (0, 0, 0, 0)
        return (*mix((250, 252, 255), tint, d), int(255 * min(1.0, (1 - d) * 6)))
    return pixel


def location_berg(tint):
    """IMAGE_LOCn_BERG, 64 x 64: an iceberg, a triangle lit from the left."""
    def pixel(x, y):
        half = y / 2
        if abs(x - 31.5) > half:
            return (0, 0, 0, 0)
        return (*mix((255, 255, 255), tint, (x - 31.5 + half) / (2 * half + 1)), 255)
    return pixel


def location_water(tint):
    """IMAGE_LOCn_WATER, 1024 x 24: a band of water across the screen whose top
    waves every 128 pixels."""
    def pixel(x, y):
        top = 4 + 3 * math.sin(2 * math.pi * x / 128)
        if y < top:
            return (0, 0, 0, 0)
        return (*mix(tint, (10, 40, 90), (y - top) / 24), 220)
    return pixel


def location_net(tint):
    """IMAGE_LOCn_NET, 64 x 32: the fishing net of the bonus levels."""
    def pixel(x, y):
        on = (x + y) % 8 == 0 or (x - y) % 8 == 0
        return (*tint, 230) if on else (0, 0, 0, 0)
    return pixel


def location_pictures(data):
    for group, tint in LOCATION_TINTS.items():
        for name, width, height, picture in [("sky", 1024, 768, location_sky), ("floe", 96, 32, location_floe),
                                             ("berg", 64, 64, location_berg), ("water", 1024, 24, location_water),
                                             ("net", 64, 32, location_net)]:
            write_png(os.path.join(data, "images/location/loc%d_%s.png" % (group, name)), width, height,
                      picture(tint))
# The fireplace: a flickering flame in four cels of 48 x 64 (brighter while a
# piece is carried over it), a stone hearth and a stack of logs per fire level,
# and the logs' highlight.
FLAME_CEL = 48


def fire_flame(hot):
    def pixel(x, y):
        cel = x // FLAME_CEL
        u = (x - cel * FLAME_CEL - 24 + 0.5) / 20
        v = (64 - y - 0.5) / 60
        if v >= 1:
            return (0, 0, 0, 0)
        sway = 0.15 * math.sin(v * 5 + cel * math.pi / 2) * v
        width = (1 - v) ** 0.7 * (0.9 + 0.1 * math.sin(cel * 1.7 + v * 9))
        edge = abs(u - sway) / max(width, 0.01)
        if edge >= 1:
            return (0, 0, 0, 0)
        core = 1 - edge
        colour = mix((230, 70, 20), (255, 230, 120) if not hot else (255, 250, 220), core * (1 - v * 0.6))
        return (*colour, int(255 * min(1.0, core * 2.5) * (1 - v ** 3)))
    return pixel


def fireplace(level):
    """The hearth, 96 x 48: a ring of stones, more of them lit at higher levels."""
    def pixel(x, y):
        stone = (x // 16 + (y // 12) % 2) % 6
        if y < 12 and 16 <= x < 80:
            return (0, 0, 0, 0)
        mortar = x % 16 in (0, 15) or y % 12 in (0, 11)
        glow = max(0.0, 1 - abs(x - 48) / 48) * level / 3
        base = (70 + 8 * stone, 62 + 6 * stone, 58 + 4 * stone)
        colour = mix(base, (210, 120, 50), glow * (1 - y / 48))
        return (*(mix(colour, (30, 25, 22), 0.7) if mortar else colour), 255)
    return pixel


def wood(logs):
    """The logs, 80 x 32: one more log per fire level."""
    def pixel(x, y):
        for log in range(logs):
            cy = 26 - (log // 2) * 9
            cx = 24 + (log % 2) * 32
            if abs(y - cy) < 5 and abs(x - cx) < 22:
                ring = math.hypot((x - cx - 20) / 3, (y - cy) / 4.5)
                if x - cx > 17 and ring < 1:
                    return (*mix((200, 160, 110), (120, 80, 40), ring), 255)
                grain = 0.85 + 0.15 * math.sin(x * 0.9 + log)
                return (int(110 * grain), int(70 * grain), int(40 * grain), 255)
        return (0, 0, 0, 0)
    return pixel


def wood_light(x, y):
    glow_amount = max(0.0, 1 - math.hypot((x - 40) / 40, (y - 20) / 16))
    return (255, 200, 120, int(160 * glow_amount))


# The animals the bonuses free, 48 x 48 each: a body in the kind's colour with
# fins, or a shell, and an eye.
def animal(body, fin, shape):
    def pixel(x, y):
        u, v = x - 24 + 0.5, y - 24 + 0.5
        if shape == "shell":
            inside = math.hypot(u + 4, v + 2) < 14
            if inside:
                turn = math.atan2(v + 2, u + 4) + math.hypot(u + 4, v + 2) / 3
                return (*mix(body, fin, 0.5 + 0.5 * math.sin(turn * 2)), 255)
            if 6 < v < 14 and -20 < u < 18:
                return (*fin, 255)
        elif shape == "octopus":
            if (u / 13) ** 2 + ((v + 6) / 12) ** 2 < 1:
                if math.hypot(abs(u) - 5, v + 5) < 2.5:
                    return (20, 20, 30, 255)
                return (*body, 255)
            if 2 < v < 21 and any(abs(u - leg - 2.5 * math.sin(v / 3 + leg)) < 2 for leg in (-11, -5, 1, 7, 13)):
                return (*fin, 255)
        elif shape == "crab":
            if (u / 16) ** 2 + (v / 10) ** 2 < 1:
                return (*body, 255)
            if any(abs(u - leg) < 1.5 and 8 < v < 18 for leg in (-12, -6, 6, 12)):
                return (*fin, 255)
            if math.hypot(abs(u) - 17, v + 10) < 5:
                return (*fin, 255)
        else:
            long_body = 20 if shape == "long" else 15
            if (u / long_body) ** 2 + (v / 11) ** 2 < 1:
                if math.hypot(u - long_body * 0.5, v + 3) < 2.5:
                    return (20, 20, 30, 255)
                return (*body, 255)
            if u < -long_body + 4 and abs(v) < (-u - long_body + 10) * 0.9:
                return (*fin, 255)
        return (0, 0, 0, 0)
    return pixel


ANIMALS = [
    ("pufferfish", (245, 205, 70), (200, 150, 40), "round"),
    ("snail", (210, 160, 120), (150, 110, 90), "shell"),
    ("medusa", (230, 130, 210), (200, 100, 190), "round"),
    ("crab", (220, 80, 60), (180, 60, 40), "crab"),
    ("shark", (120, 140, 160), (90, 105, 125), "long"),
    ("goldy", (250, 170, 40), (240, 120, 30), "round"),
    ("octopus", (190, 90, 160), (150, 60, 130), "octopus"),
]


def trophy_cup(x, y):
    """IMAGE_TROPHY_CUP, 64 x 64: the shape the gray trophies are cut from."""
    u = x - 32 + 0.5
    if y < 34 and abs(u) < 22 - (y / 34) ** 2 * 10 and y > 4:
        return (250, 210, 80, 255)
    if 34 <= y < 48 and abs(u) < 4 or 48 <= y < 58 and abs(u) < 16:
        return (220, 180, 60, 255)
    if 8 <= y < 24 and 22 <= abs(u) < 28 and not (12 <= y < 20 and abs(u) < 25):
        return (230, 190, 70, 255)
    return (0, 0, 0, 0)


def trophy_gray(x, y):
    """IMAGE_TROPHY_GRAY, 32 x 32: the stone texture of a trophy not yet won."""
    shade = 120 + 20 * math.sin(x * 0.7) * math.cos(y * 0.5) + 10 * math.sin((x + y) * 1.3)
    return (shade, shade, shade + 6, 255)


def medal_sun(x, y):
    u, v = x - 24 + 0.5, y - 24 + 0.5
    distance = math.hypot(u, v)
    ray = 0.5 + 0.5 * math.cos(math.atan2(v, u) * 8)
    if distance < 14:
        return (*mix((255, 240, 150), (240, 170, 40), distance / 14), 255)
    if distance < 14 + 8 * ray:
        return (250, 200, 60, 255)
    return (0, 0, 0, 0)


def trophy_room_back(x, y):
    """IMAGE_TROPHY_ROOM_BACK, 1024 x 768: the room's wall and, below the
    medals, its floor."""
    if y > 620:
        return (*mix((110, 80, 60), (70, 50, 40), (y - 620) / 148), 255)
    board = 0.9 + 0.1 * math.sin(x * 6.283 / 32)
    return (int(60 * board), int(80 * board), int(110 * board), 255)


def trophy_room_shelf(x, y):
    """IMAGE_TROPHY_ROOM_SHELF, 256 x 24: the shelf in front of the trophies."""
    return (*mix((160, 120, 80), (100, 70, 45), y / 24), 255)


def campaign_pictures(data):
    fire = os.path.join(data, "images/fire")
    write_png(os.path.join(fire, "flame.png"), FLAME_CEL * 4, 64, fire_flame(False))
    write_png(os.path.join(fire, "flame_on.png"), FLAME_CEL * 4, 64, fire_flame(True))
    for level in range(4):
        suffix = "" if level == 0 else "_%d" % level
        write_png(os.path.join(fire, "fireplace%s.png" % suffix), 96, 48, fireplace(level))
        write_png(os.path.join(fire, "wood%s.png" % suffix), 80, 32, wood(level + 1))
    write_png(os.path.join(fire, "wood_light.png"), 80, 32, wood_light)
    for name, body, fin, shape in ANIMALS:
        write_png(os.path.join(data, "images/animals/%s.png" % name), 48, 48, animal(body, fin, shape))
    trophies = os.path.join(data, "images/trophies")
    write_png(os.path.join(trophies, "cup.png"), 64, 64, trophy_cup)
    write_png(os.path.join(trophies, "gray.png"), 32, 32, trophy_gray)
    write_png(os.path.join(trophies, "medal_sun.png"), 48, 48, medal_sun)
    write_png(os.path.join(trophies, "room_back.png"), 1024, 768, trophy_room_back)
    write_png(os.path.join(trophies, "room_shelf.png"), 256, 24, trophy_room_shelf)

def disk(x, y, centre, radius):
    """How much of the pixel at (x, y) a disk covers, with a one-pixel soft rim."""
    distance = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
    return max(0.0, min(1.0, radius - distance + 0.5))


def clock_dial(x, y):
    """IMAGE_EFFECTS_CLOCK, 64 x 64: a pale dial with twelve marks and a rim."""
    cover = disk(x, y, 32, 30)
    dx, dy = x + 0.5 - 32, y + 0.5 - 32
    distance = math.hypot(dx, dy)
    angle = math.atan2(dy, dx) % (math.pi / 6)
    mark = 20 <= distance <= 26 and min(angle, math.pi / 6 - angle) * distance < 1.2
    colour = (40, 70, 110) if distance > 27 or mark else (235, 244, 250)
    return (*colour, int(255 * cover))


def clock_glow(x, y):
    """IMAGE_EFFECTS_CLOCK_GLOW, 80 x 80: a white halo fading outwards."""
    distance = math.hypot(x + 0.5 - 40, y + 0.5 - 40)
    return (255, 255, 255, int(200 * max(0.0, 1 - distance / 40) ** 2))


def clock_shadow(x, y):
    """IMAGE_EFFECTS_CLOCK_SHADOW, 64 x 64: the dark sector that sweeps the dial."""
    return (10, 20, 40, int(255 * disk(x, y, 32, 26)))


def counter_pearl(x, y):
    """IMAGE_INFOPANEL_PEARL, eight 32 x 32 cels: a pearl whose shine turns once."""
    cel, x = divmod(x, 32)
    cover = disk(x, y, 16, 12)
    angle = cel * math.pi / 4
    shine = max(0.0, 1 - math.hypot(x - 16 - 6 * math.cos(angle), y - 16 - 6 * math.sin(angle)) / 6)
    colour = mix((215, 220, 235), (255, 255, 255), shine)
    return (*colour, int(255 * cover))


def bonus_waves(x, y):
    """IMAGE_BONUS_WAVES, 1024 x 48: bright ripples under the surface."""
    ripple = 0.5 + 0.5 * math.sin(x * 6.283 / 128 + 2 * math.sin(y / 8))
    return (200, 230, 255, int(90 * ripple * (1 - y / 48)))


def bonus_stream(alpha):
    """IMAGE_BONUS_STREAM_FRONT and _BACK, 1024 x 160: slanted bands of light."""
    def pixel(x, y):
        band = 0.5 + 0.5 * math.sin((x + y * 0.6) * 6.283 / 96)
        return (170, 220, 255, int(alpha * band * math.sin(math.pi * y / 160)))
    return pixel

# The pearl shell of the play field: a scallop of SHELL_WIDTH x SHELL_HEIGHT
# seen from the front, its hinge at the bottom. The open picture holds
# SHELL_FRAMES cels, from barely open to wide open; the shell opens through them
# and closes back through them. The pearl or the prize sits on the pink inside,
# at two thirds of the picture's height.
SHELL_WIDTH, SHELL_HEIGHT, SHELL_FRAMES = 96, 64, 4
SHELL_HINGE = 44


def shell_valve(u, v, top, height):
    """How a valve covers the point (u, v) relative to the hinge line: a half
    ellipse of the shell's half width and the given height, above the line
    when top is true, below it else. Gives (cover, rib shade) or None."""
    rx = SHELL_WIDTH / 2 - 6
    if (v > 0) == top or height <= 0:
        return None
    d = (u / rx) ** 2 + (v / height) ** 2
    if d >= 1:
        return None
    # Ribs fan out from the valve's outer tip, darker towards the rim.
    angle = math.atan2(u, height * 1.6 - abs(v))
    rib = (0.5 + 0.5 * math.cos(angle * 18)) * (1 - 0.5 * d ** 4)
    return min(1.0, (1 - d) * height * 0.8), rib


def shell_pixel(x, y, opening):
    """One cel of the shell, opening from 0 (closed) to 1 (wide open)."""
    u, v = x + 0.5 - SHELL_WIDTH / 2, y + 0.5 - SHELL_HINGE
    outside_light, outside_dark = (238, 214, 190), (196, 150, 128)
    lift = 24 * opening
    # The upper valve, lifted by the opening, and the lower one resting on the
    # ground, in front of the inside.
    for valve, shade in ((shell_valve(u, v + lift, True, 16 + 2 * opening), 1.0),
                         (shell_valve(u, v, False, 16), 0.8)):
        if valve:
            cover, rib = valve
            return (*mix(outside_dark, outside_light, rib * shade), 255 * cover)
    # The pink inside between the valves, its shine towards the back.
    if opening > 0:
        rx, ry = SHELL_WIDTH / 2 - 8, 2 + 12 * opening
        d = (u / rx) ** 2 + ((v + lift / 2) / ry) ** 2
        if d < 1:
            shine = max(0.0, 1 - math.hypot(u / rx, (v + lift) / ry))
            return (*mix((214, 150, 160), (252, 228, 232), shine), 255 * min(1.0, (1 - d) * 8))
    return (0, 0, 0, 0)


def shell_open(x, y):
    """IMAGE_SHELL_OPEN: the cels of the opening shell side by side."""
    cel, x = divmod(x, SHELL_WIDTH)
    return shell_pixel(x, y, (cel + 1) / SHELL_FRAMES)


def shell_closed(x, y):
    """IMAGE_SHELL_CLOSE: the shell shut, both valves meeting at the hinge line."""
    return shell_pixel(x, y, 0)


def shell_pictures(data):
    """The pearl shell, closed and opening; beside the level's other effects, as
    images/grid holds only what elementgen draws."""
    effects = os.path.join(data, "images/effects")
    write_png(os.path.join(effects, "shell_open.png"), SHELL_WIDTH * SHELL_FRAMES, SHELL_HEIGHT, shell_open)
    write_png(os.path.join(effects, "shell_close.png"), SHELL_WIDTH, SHELL_HEIGHT, shell_closed)


def level_effect_pictures(data):
    """The bonus clock, the pearl counter's pearl and the bonus level's light."""
    effects = os.path.join(data, "images/effects")
    write_png(os.path.join(effects, "clock.png"), 64, 64, clock_dial)
    write_png(os.path.join(effects, "clock_glow.png"), 80, 80, clock_glow)
    write_png(os.path.join(effects, "clock_shadow.png"), 64, 64, clock_shadow)
    write_png(os.path.join(effects, "infopanel_pearl.png"), 256, 32, counter_pearl)
    write_png(os.path.join(effects, "bonus_waves.png"), 1024, 48, bonus_waves)
    write_png(os.path.join(effects, "bonus_stream_front.png"), 1024, 160, bonus_stream(60))
    write_png(os.path.join(effects, "bonus_stream_back.png"), 1024, 160, bonus_stream(110))


# The map: a bay seen from above whose two frozen halves are the campaign's two
# locations, the level window's panel, the dots of the levels in their four
# states, the chosen dot's glow, the medals and the bonus levels' fish.
MAP_ICE = [(60, 140, 440, 400), (524, 140, 440, 400)]


def map_background(x, y):
    """IMAGE_MAP_BACKGROUND, 1024 x 768: open water with a rocky shore at the top."""
    shore = 70 + 18 * math.sin(x / 53.0) + 9 * math.sin(x / 17.0 + 1)
    if y < shore:
        return (*mix((120, 110, 100), (80, 90, 85), y / 90), 255)
    depth = min(1.0, (y - shore) / 620)
    ripple = 0.06 * math.sin(x / 11.0 + y / 7.0) * math.sin(y / 23.0)
    return (*mix((70, 150, 200), (15, 55, 110), depth + ripple), 255)


def map_ice(width, height, seed):
    """IMAGE_MAP_ICE_n: a rounded ice sheet with a few cracks, clear at its edge."""
    def pixel(x, y):
        d = ((x - width / 2) / (width / 2)) ** 4 + ((y - height / 2) / (height / 2)) ** 4
        if d >= 1:
            return (0, 0, 0, 0)
        crack = abs(math.sin(x / 37.0 + seed) * 40 + math.sin(y / 29.0 - seed) * 40 + x * 0.3 - y * 0.5) % 90 < 1.5
        shade = 0.15 * (y / height) + 0.05 * math.sin(x / 13.0 + y / 19.0 + seed)
        colour = (150, 190, 215) if crack else mix((245, 250, 255), (190, 220, 240), shade)
        return (*colour, int(255 * min(1.0, (1 - d) * 8)))
    return pixel


def map_window_panel(x, y):
    """IMAGE_MAP_WINDOW, 1024 x 140: the level window's panel along the bottom."""
    edge = min(x, 1023 - x, y, 139 - y)
    if edge < 3:
        return (40, 90, 140, 255)
    return (*mix((235, 245, 252), (200, 225, 240), y / 140), 235)


def map_dot(radius, fill, rim, star):
    """A dot of the given radius: a filled disk (a five-pointed star for star
    dots) with a darker rim, lit from the top left."""
    def pixel(x, y):
        dx, dy = x - radius + 0.5, y - radius + 0.5
        r = math.hypot(dx, dy)
        limit = radius - 1
        if star:
            angle = math.atan2(dy, dx) + math.pi / 2
            limit *= 0.62 + 0.38 * abs(math.cos(2.5 * angle))
        if r >= limit:
            return (0, 0, 0, 0)
        light = max(0.0, 1 - math.hypot(dx + radius * 0.35, dy + radius * 0.35) / (radius * 1.6))
        colour = rim if r > limit - 2.5 else mix(fill, (255, 255, 255), light * 0.6)
        return (*colour, 255)
    return pixel


MAP_DOT_STATES = [("", (80, 160, 220), (30, 80, 140)), ("_over", (140, 210, 250), (40, 110, 180)),
                  ("_press", (250, 200, 60), (170, 110, 20)), ("_off", (150, 155, 160), (95, 100, 105))]


def map_glow(x, y):
    """IMAGE_GUI_MAP_GLOW_ACTIVE_BUTTON, 64 x 64: a soft halo with six rays."""
    dx, dy = x - 31.5, y - 31.5
    r = math.hypot(dx, dy) / 32
    if r >= 1:
        return (0, 0, 0, 0)
    rays = 0.5 + 0.5 * math.cos(6 * math.atan2(dy, dx))
    return (255, 230, 140, int(255 * (1 - r) ** 1.5 * (0.45 + 0.55 * rays)))


def map_dot_floe(x, y):
    """IMAGE_MAP_DOT_FLOE, 12 x 12: the little floe inside an open dot."""
    d = ((x - 5.5) / 5.5) ** 2 + ((y - 5.5) / 3.5) ** 2
    return (250, 252, 255, 255) if d < 1 else (0, 0, 0, 0)


def map_dot_unknown(x, y):
    """IMAGE_MAP_DOT_UNKNOWN, 12 x 12: a padlock inside a locked dot."""
    body = 2 <= x <= 9 and 5 <= y <= 11
    shackle = 3 <= y <= 5 and abs(math.hypot(x - 5.5, y - 5.5) - 3) < 1
    return (60, 60, 70, 255) if body or shackle else (0, 0, 0, 0)


def map_medal(shape, fill):
    """IMAGE_GUI_MEDALS_*, 40 x 40: a round medal with a fish, star or sun on it."""
    def pixel(x, y):
        dx, dy = x - 19.5, y - 19.5
        r = math.hypot(dx, dy)
        if r >= 19:
            return (0, 0, 0, 0)
        if r > 16:
            return (*mix(fill, (90, 70, 20), 0.5), 255)
        angle = math.atan2(dy, dx)
        if shape == "fish":
            mark = (dx / 9) ** 2 + (dy / 5) ** 2 < 1 or (dx > 6 and abs(dy) < dx - 6 and dx < 13)
        elif shape == "star":
            mark = r < 11 * (0.5 + 0.5 * abs(math.cos(2.5 * (angle + math.pi / 2))))
        else:
            mark = r < 6 or (r < 12 and math.cos(8 * angle) > 0.6)
        return (*((255, 255, 255) if mark else fill), 255)
    return pixel


def map_fish(body, fin):
    """IMAGE_GUI_FISH_nn, 64 x 48: the fish of a bonus level."""
    def pixel(x, y):
        dx, dy = x - 26, y - 23.5
        if (dx / 22) ** 2 + (dy / 14) ** 2 < 1:
            if math.hypot(dx + 13, dy + 3) < 2.5:
                return (20, 20, 30, 255)
            return (*mix(body, (255, 255, 255), max(0.0, -dy / 30)), 255)
        if 44 <= x < 62 and abs(dy) < (x - 44) * 0.9:
            return (*fin, 255)
        return (0, 0, 0, 0)
    return pixel


def map_compass(x, y):
    """IMAGE_MAP_COMPASS, 80 x 80: a compass rose drawn above the dots."""
    dx, dy = x - 39.5, y - 39.5
    r = math.hypot(dx, dy)
    if r >= 39:
        return (0, 0, 0, 0)
    if r > 36:
        return (60, 70, 90, 220)
    angle = math.atan2(dy, dx)
    if r >= 6 + 28 * abs(math.cos(2 * angle)) ** 6:
        return (0, 0, 0, 0)
    north = dy < 0 and abs(dx) < abs(dy)
    lit = math.sin(4 * angle) > 0
    return (210, 60, 50, 255) if north else (245, 245, 240, 240) if lit else (170, 175, 185, 240)


def map_sun(x, y):
    """IMAGE_MAP_SUN, 120 x 120: the sun over the bay once the campaign is won."""
    dx, dy = x - 59.5, y - 59.5
    r = math.hypot(dx, dy)
    if r < 30:
        return (255, 225, 90, 255)
    rays = max(0.0, math.cos(12 * math.atan2(dy, dx)))
    return (255, 210, 80, int(200 * rays * max(0.0, 1 - (r - 30) / 30)))


def map_pictures(data):
    folder = os.path.join(data, "images/map")
    write_png(os.path.join(folder, "background.png"), 1024, 768, map_background)
    for number, (_, _, width, height) in enumerate(MAP_ICE, 1):
        write_png(os.path.join(folder, "ice_%d.png" % number), width, height, map_ice(width, height, number))
    write_png(os.path.join(folder, "window.png"), 1024, 140, map_window_panel)
    for kind, radius, star in [("smalldot", 12, False), ("bigdot", 17, False), ("stardot", 18, True)]:
        for suffix, fill, rim in MAP_DOT_STATES:
            write_png(os.path.join(folder, "%s%s.png" % (kind, suffix)), radius * 2, radius * 2,
                      map_dot(radius, fill, rim, star))
    write_png(os.path.join(folder, "glow_active_button.png"), 64, 64, map_glow)
    write_png(os.path.join(folder, "dot_floe.png"), 12, 12, map_dot_floe)
    write_png(os.path.join(folder, "dot_unknown.png"), 12, 12, map_dot_unknown)
    write_png(os.path.join(folder, "compass.png"), 80, 80, map_compass)
    write_png(os.path.join(folder, "sun.png"), 120, 120, map_sun)
    for shape, fill in [("fish", (90, 160, 220)), ("star", (230, 190, 60)), ("sun", (240, 140, 40))]:
        write_png(os.path.join(folder, "medal_%s.png" % shape), 40, 40, map_medal(shape, fill))
    for number, body, fin in [(1, (250, 170, 40), (240, 120, 30)), (2, (120, 200, 140), (60, 150, 90))]:
        write_png(os.path.join(folder, "fish_%02d.png" % number), 64, 48, map_fish(body, fin))


def help_floe(x, y):
    """IMAGE_HELP_FLOE, 96 x 48: a floe seen from the side, light on top."""
    d = ((x + 0.5 - 48) / 46) ** 2 + ((y + 0.5 - 26) / 20) ** 2
    cover = max(0.0, min(1.0, (1 - d) * 12))
    colour = mix((250, 253, 255), (150, 195, 225), y / 48)
    return (*colour, int(255 * cover))


def help_fish(x, y):
    """IMAGE_HELP_FISH, 64 x 36: an orange fish facing right, with a tail."""
    body = ((x + 0.5 - 38) / 24) ** 2 + ((y + 0.5 - 18) / 13) ** 2 < 1
    tail = 2 <= x <= 16 and abs(y + 0.5 - 18) < (16 - x) * 0.9 + 1
    eye = math.hypot(x + 0.5 - 52, y + 0.5 - 14) < 2.5
    if eye:
        return (20, 20, 30, 255)
    if body or tail:
        return (*mix((255, 170, 60), (220, 90, 30), y / 36), 255)
    return (0, 0, 0, 0)


def help_star(x, y):
    """IMAGE_HELP_STAR, 40 x 40: a five-pointed yellow star."""
    dx, dy = x + 0.5 - 20, y + 0.5 - 20
    angle = math.atan2(dy, dx) + math.pi / 2
    spike = abs(((angle / (2 * math.pi / 5)) % 1) - 0.5) * 2
    radius = 8 + 11 * (1 - spike) ** 2
    cover = max(0.0, min(1.0, radius - math.hypot(dx, dy) + 0.5))
    return (255, 220, 70, int(255 * cover))


def help_arrow(x, y):
    """IMAGE_HELP_ARROW, 48 x 24: a white arrow pointing right."""
    shaft = x < 30 and 8 <= y < 16
    head = x >= 28 and abs(y + 0.5 - 12) < (48 - x) * 0.6
    return (255, 255, 255, 230) if shaft or head else (0, 0, 0, 0)


def help_pictures(data):
    """The help window's pictures: a floe, a fish, a star and an arrow."""
    folder = os.path.join(data, "images/help")
    write_png(os.path.join(folder, "floe.png"), 96, 48, help_floe)
    write_png(os.path.join(folder, "fish.png"), 64, 36, help_fish)
    write_png(os.path.join(folder, "star.png"), 40, 40, help_star)
    write_png(os.path.join(folder, "arrow.png"), 48, 24, help_arrow)


def info_panel_back(x, y):
    """IMAGE_GUI_INFO_PANEL, 150 x 768: a column of frosted ice with a bright left rim."""
    if x < 3:
        return (170, 210, 235, 255)
    colour = mix((44, 96, 138), (18, 46, 78), y / 768)
    frost = 12 if ((x * 2654435761) ^ (y * 40503)) % 97 == 0 else 0
    return (*(channel + frost for channel in colour), 215)


def rounded_cover(x, y, width, height, radius):
    """How much of the pixel at (x, y) a rounded rectangle of the whole picture covers."""
    cx = min(max(x + 0.5, radius), width - radius)
    cy = min(max(y + 0.5, radius), height - radius)
    return max(0.0, min(1.0, radius - math.hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5))


def info_button(top, bottom, alpha):
    """IMAGE_GUI_INFO_BUTTON and its looks, 48 x 48: a rounded face stretched over the button."""
    def pixel(x, y):
        cover = rounded_cover(x, y, 48, 48, 10)
        rim = rounded_cover(x - 2, y - 2, 44, 44, 8) if 2 <= x < 46 and 2 <= y < 46 else 0
        face = mix(top, bottom, y / 48)
        colour = mix((200, 230, 250), face, rim)
        return (*colour, int(alpha * cover))
    return pixel


def button_shadow(x, y):
    """IMAGE_GUI_BUTTON_SHADOW, 84 x 84: the disc a button's clock shades."""
    return (10, 20, 40, int(255 * disk(x, y, 42, 38)))


def plus_sign(x, y):
    """IMAGE_GUI_INFO_PLUS, 32 x 32: a white plus with a dark rim, the buy buttons' front."""
    def bar(margin):
        return (abs(x + 0.5 - 16) < 3 + margin and abs(y + 0.5 - 16) < 12 + margin) or (
            abs(y + 0.5 - 16) < 3 + margin and abs(x + 0.5 - 16) < 12 + margin)
    if bar(0):
        return (255, 255, 255, 255)
    if bar(1.5):
        return (20, 60, 100, 255)
    return (0, 0, 0, 0)


def info_panel_pictures(data):
    """The info panel: its background, the button looks, the clock's shade and the buy sign."""
    gui = os.path.join(data, "images/gui")
    write_png(os.path.join(gui, "info_panel.png"), 150, 768, info_panel_back)
    for suffix, top, bottom, alpha in [("", (80, 150, 200), (40, 100, 150), 255),
                                       ("_over", (120, 190, 235), (60, 130, 185), 255),
                                       ("_press", (40, 100, 150), (70, 140, 190), 255),
                                       ("_off", (120, 130, 140), (90, 100, 110), 170)]:
        write_png(os.path.join(gui, "info_button%s.png" % suffix), 48, 48, info_button(top, bottom, alpha))
    write_png(os.path.join(gui, "button_shadow.png"), 84, 84, button_shadow)
    write_png(os.path.join(gui, "info_plus.png"), 32, 32, plus_sign)


def loading_melt(x, y):
    """IMAGE_GUI_LOADING_MELT, 1024 x 768: the loading screen's sea at dawn, shown
    more opaque over the night as the loading goes on."""
    horizon = 470
    if y < horizon:
        sky = mix((70, 110, 170), (250, 190, 140), (y / horizon) ** 2)
        return (*sky, 255)
    sea = mix((60, 110, 150), (20, 50, 90), (y - horizon) / (768 - horizon))
    glitter = 0.5 + 0.5 * math.sin(x * 0.09 + y * 0.7)
    sea = mix(sea, (250, 200, 160), 0.35 * glitter * max(0, 1 - abs(x - 512) / 300) * max(0, 1 - (y - horizon) / 200))
    cover = floe_cover(x, y)
    return (*mix(sea, (245, 235, 225), min(1, cover * 3)), 255)


def loading_progress(x, y):
    """IMAGE_GUI_LOADING_PROGRESS, 420 x 16: the icy strip that grows with the loading."""
    cover = rounded_box(x, y, 420, 16, 7)
    shine = 0.5 + 0.5 * math.sin(x * 0.15)
    colour = mix((230, 245, 255), (90, 160, 215), y / 16)
    return (*mix(colour, (255, 255, 255), 0.3 * shine * (1 - y / 16)), int(255 * cover))


def loading_title(x, y):
    """IMAGE_LOADING_TITLE, 480 x 120: a frosted plaque that fades out half way."""
    cover = rounded_box(x, y, 480, 120, 24)
    wave = abs(y - 60 - 18 * math.sin(x * 6.283 / 160)) < 5 or abs(y - 84 - 10 * math.sin(x * 6.283 / 96)) < 3
    colour = (255, 255, 255) if wave else mix((190, 220, 245), (90, 140, 200), y / 120)
    return (*colour, int(230 * cover))


def loading_sun(x, y):
    """IMAGE_LOADING_SUN, 200 x 200: the rising sun, fading in half way."""
    r = math.hypot(x - 99.5, y - 99.5) / 100
    core = 1 if r < 0.35 else max(0.0, 1 - (r - 0.35) / 0.65) ** 2
    return (255, mix((255, 250, 220), (255, 170, 90), min(1, r * 1.4))[1], 150 * (1 - r), 255 * core)


def loading_plate(x, y):
    """IMAGE_LOADING_PLATE, 60 x 44: a dark plate under the loading text, stretched as a box."""
    cover = rounded_box(x, y, 60, 44, 14)
    return (*mix((20, 40, 70), (8, 18, 36), y / 44), int(200 * cover))


def snow_flake(x, y):
    """IMAGE_GUI_LOADING_SNOW, four 12 x 12 cels: a flake whose six arms turn a
    little from cel to cel."""
    cel, x = divmod(x, 12)
    dx, dy = x - 5.5, y - 5.5
    r = math.hypot(dx, dy)
    arm = abs(math.sin(3 * math.atan2(dy, dx) + cel * 0.26))
    cover = max(0.0, 1 - r / 6) * (1 if arm < 0.3 or r < 1.8 else 0.25)
    return (240, 248, 255, 255 * min(1.0, cover * 1.6))


def loading_pictures(data):
    """The loading screen's dawn, strip, plaques, sun and snowflake."""
    folder = os.path.join(data, "images/loading")
    write_jpeg(os.path.join(folder, "melt.jpg"), 1024, 768, loading_melt)
    write_png(os.path.join(folder, "progress.png"), 420, 16, loading_progress)
    write_png(os.path.join(folder, "title.png"), 480, 120, loading_title)
    write_png(os.path.join(folder, "sun.png"), 200, 200, loading_sun)
    write_png(os.path.join(folder, "plate.png"), 60, 44, loading_plate)
    write_png(os.path.join(folder, "snow.png"), 48, 12, snow_flake)


def menu_bergs(x, y):
    """IMAGE_MAINMENU_BERGS, 1024 x 160: a row of far icebergs on the horizon."""
    peaks = [(90, 60, 110), (300, 90, 150), (520, 50, 90), (700, 110, 170), (910, 70, 120)]
    height = 0
    for centre, tall, half in peaks:
        height = max(height, tall * (1 - abs(x - centre) / half))
    if 160 - y > height:
        return (0, 0, 0, 0)
    shade = 0.5 + 0.5 * math.sin((x + y) * 0.04)
    return (*mix((215, 232, 245), (160, 195, 225), shade * (y / 160)), 255)


def menu_floe(x, y):
    """IMAGE_MAINMENU_FLOE, 420 x 90: a near floe with a snowy top."""
    d = ((x - 210) / 210) ** 2 + ((y - 45) / 45) ** 2
    if d >= 1:
        return (0, 0, 0, 0)
    colour = mix((250, 253, 255), (170, 205, 230), max(0, (y - 30) / 60))
    return (*colour, int(255 * min(1, (1 - d) * 8)))


def menu_icicles(x, y):
    """IMAGE_MAINMENU_ICICLES, 1024 x 40: icicles hanging from the top edge, drawn over everything."""
    length = 14 + 22 * abs(math.sin(x * 0.11)) * abs(math.sin(x * 0.023))
    if y >= length * (1 - abs(((x % 24) - 12) / 12)) + 4:
        return (0, 0, 0, 0)
    return (*mix((250, 253, 255), (180, 215, 240), y / 40), 220)


def menu_cloud(x, y):
    """IMAGE_MAINMENU_CLOUD, 160 x 64: a soft white cloud of three puffs."""
    cover = 0
    for cx, cy, r in ((50, 38, 26), (88, 30, 30), (122, 40, 22)):
        cover = max(cover, 1 - math.hypot(x - cx, y - cy) / r)
    return (255, 255, 255, int(230 * min(1, max(0, cover) * 3)))


def menu_bird(x, y):
    """IMAGE_MAINMENU_BIRD, four 32 x 24 cels: a gull beating its wings."""
    cel, x = divmod(x, 32)
    lift = (0, 5, 9, 5)[cel]
    wing = abs(x - 16) / 16
    line = 12 + lift * (1 - wing) - lift * wing * 0.5
    if abs(y - line) < 1.6 and wing < 0.95 or math.hypot(x - 16, y - 13) < 2.5:
        return (40, 50, 70, 255)
    return (0, 0, 0, 0)


def slider_track(x, y):
    """IMAGE_GUI_SLIDER_TRACK, three 16 x 16 cels (left cap, middle, right cap): a groove."""
    cel, x = divmod(x, 16)
    if cel == 0:
        cover = rounded_box(x, y - 4, 24, 8, 4)
    elif cel == 2:
        cover = rounded_box(x + 8, y - 4, 24, 8, 4)
    else:
        cover = 1 if 4 <= y < 12 else 0
    return (*mix((60, 110, 160), (120, 170, 210), (y - 4) / 8), int(255 * cover))


def slider_thumb(x, y):
    """IMAGE_GUI_SLIDER_THUMB, 16 x 24: a pale knob."""
    cover = rounded_box(x, y, 16, 24, 6)
    return (*mix((250, 253, 255), (150, 190, 225), y / 24), int(255 * cover))


def menu_web_logo(top, bottom):
    """IMAGE_MAINMENU_WEB_LOGO and _PLAIN, 96 x 40: the menu's web logos."""
    def pixel(x, y):
        cover = rounded_box(x, y, 96, 40, 10)
        colour = mix(top, bottom, y / 40)
        if abs(y - 20 - 6 * math.sin(x * 6.283 / 48)) < 2:
            colour = (255, 255, 255)
        return (*colour, int(255 * cover))
    return pixel


def menu_title_band(x, y):
    """IMAGE_MAINMENU_TITLE_BAND, 1024 x 96: a dusky veil behind the player line, fading downwards."""
    return (10, 30, 60, int(150 * (1 - y / 96) ** 1.5))


def menu_snow(x, y):
    """IMAGE_GUI_MAIN_SNOW, 12 x 12: a soft flake of the menu's snowfall."""
    return (255, 255, 255, int(255 * max(0.0, 1 - math.hypot(x + 0.5 - 6, y + 0.5 - 6) / 6) ** 1.5))


def menu_pictures(data):
    """The main menu's scenery, clouds, birds and logos, and the options window's slider."""
    folder = os.path.join(data, "images/mainmenu")
    write_png(os.path.join(folder, "bergs.png"), 1024, 160, menu_bergs)
    write_png(os.path.join(folder, "floe.png"), 420, 90, menu_floe)
    write_png(os.path.join(folder, "icicles.png"), 1024, 40, menu_icicles)
    write_png(os.path.join(folder, "cloud.png"), 160, 64, menu_cloud)
    write_png(os.path.join(folder, "bird.png"), 128, 24, menu_bird)
    write_png(os.path.join(folder, "web_logo.png"), 96, 40, menu_web_logo((60, 140, 200), (20, 80, 140)))
    write_png(os.path.join(folder, "plain_logo.png"), 96, 40, menu_web_logo((150, 160, 170), (90, 100, 110)))
    write_png(os.path.join(folder, "snow.png"), 12, 12, menu_snow)
    write_png(os.path.join(folder, "title_band.png"), 1024, 96, menu_title_band)
    write_png(os.path.join(data, "images/gui/slider_track.png"), 48, 16, slider_track)
    write_png(os.path.join(data, "images/gui/slider_thumb.png"), 16, 24, slider_thumb)


def melt_stripe(x, y):
    """IMAGE_STRIPE, 64 x 24: the wet edge that eats melting scenery, repeated
    side by side; opaque below a wave that spans the width twice."""
    edge = 9 + 5 * math.sin(x * 6.283 / 32) + 2 * math.sin(x * 6.283 / 16 + 1)
    if y < edge:
        return (0, 0, 0, 0)
    return (*mix((255, 255, 255), (150, 200, 235), min(1.0, (y - edge) / 10)), 255)


def bonus_ray(x, y):
    """IMAGE_BONUS_UNDERWATER_LIGHT, 96 x 640: a beam of light from the surface,
    brightest along its middle and fading downwards."""
    across = max(0.0, 1 - abs(x + 0.5 - 48) / 48) ** 1.5
    down = (1 - y / 640) ** 1.2
    return (220, 240, 255, int(255 * across * down))


def scenery_melt_pictures(data):
    """The melting scenery's edge and the bonus level's light beam."""
    effects = os.path.join(data, "images/effects")
    write_png(os.path.join(effects, "stripe.png"), 64, 24, melt_stripe)
    write_png(os.path.join(effects, "bonus_rays.png"), 96, 640, bonus_ray)


def fireplace_glow(x, y):
    """The warm light over the hearth, 96 x 48, pulsed by its alpha."""
    amount = max(0.0, 1 - math.hypot((x - 48) / 48, (y - 30) / 26))
    return (255, 170, 80, int(200 * amount ** 1.5))


def haze_puff(x, y):
    """A soft grey puff of a burnt piece, 32 x 32."""
    amount = max(0.0, 1 - math.hypot(x - 15.5, y - 15.5) / 16)
    return (200, 200, 205, int(255 * amount ** 2))


def spread_shard(x, y):
    """A white shard of a piece taken out of play, 12 x 12, tinted when drawn."""
    u, v = abs(x - 5.5), abs(y - 5.5)
    if u + v * 1.6 > 6:
        return (0, 0, 0, 0)
    return (255, 255, 255, int(255 * (1 - (u + v) / 12)))


def fire_feature_pictures(data):
    write_png(os.path.join(data, "images/fire/fireplace_glow.png"), 96, 48, fireplace_glow)
    write_png(os.path.join(data, "images/effects/haze.png"), 32, 32, haze_puff)
    write_png(os.path.join(data, "images/effects/spread.png"), 12, 12, spread_shard)


def records_bookmark(top, bottom, rim):
    """A tab of the records window, 120 x 36: a plate rounded at its top
    corners only, the lower part hidden behind the window's rows."""
    def pixel(x, y):
        cover = rounded_box(x, y, 120, 48, 10) if y < 24 else (1.0 if 0 <= x < 120 else 0.0)
        colour = mix(top, bottom, y / 36)
        if x < 2 or x > 117 or y < 2:
            colour = rim
        return (*colour, int(255 * cover))
    return pixel


def records_scroll_base(x, y):
    """The scroll bar's groove, 24 x 48, stretched as nine parts over the bar."""
    cover = rounded_box(x, y, 24, 48, 8)
    inner = rounded_box(x - 3, y - 3, 18, 42, 6)
    return (*mix((70, 120, 165), (20, 55, 90), inner), int(230 * cover))


def records_scroll_thumb(x, y):
    """The scroll bar's thumb, 24 x 20, stretched as nine parts to its length."""
    cover = rounded_box(x, y, 24, 20, 7)
    return (*mix((235, 245, 252), (140, 190, 225), abs(x - 11.5) / 12), int(255 * cover))


def records_scroll_arrow(up, tint):
    """A scroll arrow button, 24 x 24: a round pale plate with a triangle."""
    def pixel(x, y):
        cover = rounded_box(x, y, 24, 24, 11)
        t = (y - 6) / 11 if up else (17 - y) / 11
        if 0 <= t <= 1 and abs(x + 0.5 - 12) <= 7 * t:
            return (20, 60, 100, int(255 * cover))
        return (*tint, int(255 * cover))
    return pixel


def records_pictures(data):
    """The records window's tabs and its scroll bar with its arrows."""
    gui = os.path.join(data, "images/gui")
    for name, top, bottom, rim in [("active", (70, 140, 200), (40, 100, 160), (200, 230, 250)),
                                   ("normal", (50, 95, 140), (30, 65, 100), (120, 160, 195)),
                                   ("over", (80, 130, 180), (50, 95, 140), (170, 205, 235))]:
        write_png(os.path.join(gui, "records_bookmark_%s.png" % name), 120, 36, records_bookmark(top, bottom, rim))
    write_png(os.path.join(gui, "records_scroll_base.png"), 24, 48, records_scroll_base)
    write_png(os.path.join(gui, "records_scroll_thumb.png"), 24, 20, records_scroll_thumb)
    for direction, up in [("up", True), ("down", False)]:
        for suffix, tint in [("", (210, 230, 245)), ("_over", (240, 250, 255)), ("_press", (160, 195, 225))]:
            write_png(os.path.join(gui, "records_scroll_%s%s.png" % (direction, suffix)), 24, 24,
                      records_scroll_arrow(up, tint))


def level_sun(x, y):
    """IMAGE_SUN, 96 x 96: a warm disc with twelve short rays, which show the
    sun's turn."""
    dx, dy = x - 47.5, y - 47.5
    r = math.hypot(dx, dy)
    if r < 22:
        edge = min(1.0, 22 - r)
        return (*mix((255, 250, 215), (255, 215, 120), r / 22), 255 * edge)
    ray = max(0.0, math.cos(6 * math.atan2(dy, dx))) ** 6
    fade = max(0.0, 1 - (r - 22) / 24)
    return (255, 220, 130, 230 * ray * fade)


def level_sun_glow(x, y):
    """IMAGE_SUN_BACK, 160 x 160: the soft glow behind the sun, with faint
    broad rays of its own."""
    dx, dy = x - 79.5, y - 79.5
    r = math.hypot(dx, dy) / 80
    if r >= 1:
        return (0, 0, 0, 0)
    ray = 0.75 + 0.25 * math.cos(8 * math.atan2(dy, dx))
    return (255, 235, 170, 150 * (1 - r) ** 2 * ray)


def sun_pictures(data):
    """The level's sun, drawn in 3D mode over the sky."""
    write_png(os.path.join(data, "images/level/sun.png"), 96, 96, level_sun)
    write_png(os.path.join(data, "images/level/sun_back.png"), 160, 160, level_sun_glow)


# The animals of the water, each kind a set of strips of 48 x 48 cels: "move"
# (four cels of a wagging tail or stepping legs), "turn" (four cels narrowing to
# the edge-on view; played forward, then mirrored and backward), "think" (four
# cels of a slow bob). The shark has a six-cel "eat" strip whose jaw opens and
# shuts; the octopus kinds a "hover" picture, lit, shown under the mouse.
WATER_ANIMALS = [
    ("fish", (90, 170, 220), (60, 120, 190), "round"),
    ("goldy_1", (250, 170, 40), (240, 120, 30), "round"),
    ("goldy_2", (250, 210, 60), (230, 160, 40), "round"),
    ("goldy_3", (240, 120, 60), (220, 80, 40), "round"),
    ("goldy_4", (255, 230, 140), (240, 190, 90), "long"),
    ("pufferfish", (245, 205, 70), (200, 150, 40), "round"),
    ("snail", (210, 160, 120), (150, 110, 90), "shell"),
    ("crab", (220, 80, 60), (180, 60, 40), "crab"),
    ("shark", (120, 140, 160), (90, 105, 125), "long"),
    ("octopus", (150, 90, 190), (120, 60, 160), "octopus"),
    ("medusa", (230, 130, 210), (200, 100, 190), "octopus"),
]
WATER_ANIMAL_CELS = 4


def octopus_body(body, fin):
    def pixel(x, y):
        u, v = x - 24 + 0.5, y - 24 + 0.5
        if math.hypot(u, (v + 6) * 1.2) < 13:
            if math.hypot(abs(u) - 5, v + 8) < 2.5:
                return (20, 20, 30, 255)
            return (*body, 255)
        if 2 < v < 22 and any(abs(u - leg - 2 * math.sin(v / 4)) < 2 for leg in (-10, -4, 2, 8)):
            return (*fin, 255)
        return (0, 0, 0, 0)
    return pixel


BIRD_CEL_WIDTH, BIRD_CEL_HEIGHT, BIRD_CELS = 40, 24, 4


def bird(body, wing):
    """A bird flying right, four cels of 40 x 24 side by side: the wings beat
    from up to down and back."""
    def pixel(x, y):
        cel, u = divmod(x, BIRD_CEL_WIDTH)
        lift = (0.9, 0.3, -0.5, 0.3)[cel]
        cx, cy = u + 0.5 - 20, y + 0.5 - 13
        if (cx / 11) ** 2 + (cy / 4.5) ** 2 < 1:
            return (*body, 255)
        if 9 <= cx < 15 and abs(cy + 1) < 2.5 - (cx - 9) * 0.3:
            return (*body, 255)
        if 14 <= cx < 18 and -1 <= cy < 1:
            return (240, 170, 40, 255)
        if (cx - 11.5) ** 2 + (cy + 2) ** 2 < 1.2:
            return (20, 20, 30, 255)
        if abs(cx + 1) < 8:
            reach = abs(cx + 1) / 8
            top = -lift * (10 - 6 * reach) - 1
            if min(top, -1) <= cy <= max(top, -1) + 2:
                return (*wing, 255)
        if -19 <= cx < -10 and abs(cy) < (cx + 19) * 0.35:
            return (*wing, 255)
        return (0, 0, 0, 0)
    return pixel


def bird_pictures(data):
    """IMAGE_BIRD_GULL and IMAGE_BIRD_TERN, the two kinds that cross a level's sky."""
    birds = os.path.join(data, "images/birds")
    width = BIRD_CEL_WIDTH * BIRD_CELS
    write_png(os.path.join(birds, "gull.png"), width, BIRD_CEL_HEIGHT, bird((245, 245, 250), (150, 160, 175)))
    write_png(os.path.join(birds, "tern.png"), width, BIRD_CEL_HEIGHT, bird((225, 230, 240), (60, 70, 90)))


# The room's seventeen trophies: a shape and a metal each; the last is the
# crown of the whole campaign.
TROPHY_SHAPES = ["cup", "star", "shield", "gem", "cup", "star", "shield", "gem", "cup", "star", "shield", "gem",
                 "cup", "star", "shield", "gem", "crown"]
TROPHY_METALS = [(250, 210, 80), (200, 205, 215), (205, 130, 70), (120, 200, 230)]


def trophy_shape(shape, metal):
    """A trophy of 64 x 64 on a small plinth, lit from the upper left."""
    def pixel(x, y):
        u, v = x + 0.5 - 32, y + 0.5 - 28
        inside = False
        if shape == "cup":
            inside = (y < 34 and abs(u) < 20 - (y / 34) ** 2 * 9 and y > 6) or (34 <= y < 48 and abs(u) < 4)
        elif shape == "star":
            angle = math.atan2(v, u)
            inside = math.hypot(u, v) < 12 + 10 * (0.5 + 0.5 * math.cos(5 * angle + math.pi / 2))
        elif shape == "shield":
            inside = abs(u) < 18 and 4 <= y < 48 and (y < 30 or abs(u) < 18 - (y - 30) * 1.0)
        elif shape == "gem":
            inside = abs(u) + abs(v) * 0.8 < 20
        elif shape == "crown":
            spikes = 10 + 10 * abs(math.cos(u * math.pi / 14))
            inside = abs(u) < 22 and 44 - spikes <= y < 44
        if inside:
            light = 1.15 - 0.45 * (x + y) / 96
            return (*[clamp(channel * light) for channel in metal], 255)
        if 48 <= y < 58 and abs(x + 0.5 - 32) < 16:
            return (90, 60, 40, 255)
        return (0, 0, 0, 0)
    return pixel


def water_animal_body(body, fin, shape):
    return octopus_body(body, fin) if shape == "octopus" else animal(body, fin, shape)


def animal_strip(base, cels, motion):
    """A strip of cels, each the base picture seen through the motion's warp."""
    def pixel(x, y):
        cel, cx = divmod(x, 48)
        u, v = motion(cel, cx, y)
        if not (0 <= u < 48 and 0 <= v < 48):
            return (0, 0, 0, 0)
        return base(int(u), int(v))
    return pixel


def move_motion(cel, x, y):
    wag = 2 * math.sin(2 * math.pi * cel / WATER_ANIMAL_CELS + y / 5)
    return (x + (wag if x < 24 else 0), y)


def turn_motion(cel, x, y):
    narrow = max(0.2, math.cos(math.pi / 2 * cel / (WATER_ANIMAL_CELS - 1)))
    return (24 + (x - 24) / narrow, y)


def think_motion(cel, x, y):
    return (x, y + 2 * math.sin(2 * math.pi * cel / WATER_ANIMAL_CELS))


def shark_eat(base, x, y):
    """Six cels of the jaw opening and shutting again."""
    cel, cx = divmod(x, 48)
    opening = math.sin(math.pi * cel / 5) * 0.8
    u, v = cx - 24 + 0.5, y - 24 + 0.5
    if u > 4 and abs(v - 1) < (u - 4) * opening:
        return (0, 0, 0, 0)
    return base(cx, y)


def lit(base):
    def pixel(x, y):
        r, g, b, a = base(x, y)
        return (*mix((r, g, b), (255, 255, 255), 0.35), a)
    return pixel


def water_animal_pictures(data):
    folder = os.path.join(data, "images/animals")
    width = 48 * WATER_ANIMAL_CELS
    for name, body, fin, shape in WATER_ANIMALS:
        base = water_animal_body(body, fin, shape)
        for strip, motion in [("move", move_motion), ("turn", turn_motion), ("think", think_motion)]:
            write_png(os.path.join(folder, "%s_%s.png" % (name, strip)), width, 48, animal_strip(base, 4, motion))
        if shape == "octopus":
            write_png(os.path.join(folder, "%s_hover.png" % name), 48, 48, lit(base))
        if name == "shark":
            write_png(os.path.join(folder, "shark_eat.png"), 48 * 6, 48, lambda x, y: shark_eat(base, x, y))
# The lightning clouds: three kinds as (width, height, puffs), each puff a
# circle (centre x, centre y, radius) in fractions of the width and height.
LIGHTNING_CLOUDS = [
    (200, 96, [(0.22, 0.62, 0.30), (0.45, 0.48, 0.40), (0.70, 0.55, 0.34), (0.85, 0.68, 0.22)]),
    (240, 104, [(0.16, 0.66, 0.26), (0.36, 0.52, 0.38), (0.58, 0.46, 0.40), (0.80, 0.60, 0.30)]),
    (176, 88, [(0.28, 0.60, 0.34), (0.55, 0.44, 0.42), (0.80, 0.64, 0.26)]),
]


def cloud_cover(width, height, puffs, x, y):
    """How much of the cloud covers the pixel, 0 to 1, with a soft rim."""
    cover = 0.0
    for cx, cy, r in puffs:
        d = math.hypot((x + 0.5 - cx * width) / width, (y + 0.5 - cy * height) / width) / (r * height / width)
        cover = max(cover, min(1.0, (1 - d) * 4))
    return max(0.0, cover)


def lightning_cloud(width, height, puffs, tone):
    """IMAGE_CLOUD_n and its _DARK twin: the puffs shaded from a lit top to a
    darker underside; tone "light" is a fair-weather cloud, "dark" the storm."""
    top, bottom = ((250, 252, 255), (190, 200, 215)) if tone == "light" else ((95, 100, 120), (40, 42, 58))

    def pixel(x, y):
        cover = cloud_cover(width, height, puffs, x, y)
        return (*mix(top, bottom, y / height), int(240 * cover))
    return pixel


def lightning_cloud_mask(width, height, puffs):
    """IMAGE_CLOUD_n_MASK: the glow's opacity in the blue byte (all three the
    same grey), strongest in the lower middle of the cloud where the flash lights it."""
    def pixel(x, y):
        cover = cloud_cover(width, height, puffs, x, y)
        heart = max(0.0, 1 - math.hypot((x - width * 0.5) / (width * 0.45), (y - height * 0.7) / (height * 0.5)))
        value = 255 * cover * (0.25 + 0.75 * heart)
        return (value, value, value, 255)
    return pixel


LIGHTNING_CEL_WIDTH, LIGHTNING_HEIGHT, LIGHTNING_CELS = 48, 480, 4


def lightning_bolt(x, y):
    """IMAGE_LIGHTNING, four 48 x 480 cels: a jagged bolt from the top down,
    a white core in a blue glow, its kinks moving from cel to cel."""
    cel, x = divmod(x, LIGHTNING_CEL_WIDTH)
    step = 40
    segment, along = divmod(y, step)

    def kink(n):
        return 24 + 14 * math.sin(n * 2.1 + cel * 1.7) * math.cos(n * 0.7 + cel)
    centre = kink(segment) + (kink(segment + 1) - kink(segment)) * along / step
    d = abs(x + 0.5 - centre)
    if d < 1.5:
        return (255, 255, 240, 255)
    glow = max(0.0, 1 - (d - 1.5) / 8)
    return (150, 190, 255, int(220 * glow ** 2))


def lightning_cloud_pictures(data):
    """The three kinds of lightning cloud with their _DARK and _MASK pictures, and the bolt."""
    folder = os.path.join(data, "images/clouds")
    for number, (width, height, puffs) in enumerate(LIGHTNING_CLOUDS, 1):
        write_png(os.path.join(folder, "cloud_%d.png" % number), width, height,
                  lightning_cloud(width, height, puffs, "light"))
        write_png(os.path.join(folder, "cloud_%d_dark.png" % number), width, height,
                  lightning_cloud(width, height, puffs, "dark"))
        write_png(os.path.join(folder, "cloud_%d_mask.png" % number), width, height,
                  lightning_cloud_mask(width, height, puffs))
    write_png(os.path.join(folder, "lightning.png"), LIGHTNING_CEL_WIDTH * LIGHTNING_CELS, LIGHTNING_HEIGHT,
              lightning_bolt)
MEDAL_CELS = 6


def glinting(cel_pixel, side, radius):
    """A strip of MEDAL_CELS cels of side x side: cel 0 is the picture itself,
    the others carry a bright band that sweeps across it from the top left
    corner to the bottom right, inside the given radius from the middle."""
    def pixel(x, y):
        cel, x = divmod(x, side)
        colour = cel_pixel(x, y)
        if cel == 0 or colour[3] == 0:
            return colour
        centre = (side - 1) / 2
        if math.hypot(x - centre, y - centre) >= radius:
            return colour
        band = (x + y) - 2 * side * cel / MEDAL_CELS
        amount = max(0.0, 1 - abs(band) / 4) * 0.7
        return (*mix(colour[:3], (255, 255, 255), amount), colour[3])
    return pixel


def medal_crown(x, y):
    """IMAGE_GUI_MEDALS_CROWN, one 40 x 40 cel: a golden crown of three points
    with a red stone on its band, won with the campaign's last level."""
    band = 24 <= y <= 32 and 6 <= x <= 33
    if band:
        if math.hypot(x - 19.5, y - 28) < 3:
            return (200, 30, 40, 255)
        return (*mix((250, 210, 70), (170, 120, 20), (y - 24) / 8), 255)
    if 8 <= y < 24 and 6 <= x <= 33:
        # Three points: their tips at x 7, 19.5 and 32, reaching up to y 8.
        for tip in (7.5, 19.5, 31.5):
            if abs(x - tip) <= (y - 8) * 0.45 + 1:
                return (*mix((255, 235, 120), (220, 170, 40), (y - 8) / 16), 255)
    for tip in (7.5, 19.5, 31.5):
        if math.hypot(x - tip, y - 6) < 2.5:
            return (255, 245, 200, 255)
    return (0, 0, 0, 0)


def list_arrow(up, fill, mark):
    """IMAGE_GUI_SCROLL_ARROWUP / _ARROWDOWN, 28 x 28: a rounded button with a
    white triangle pointing up or down, for the profile list's arrows."""
    def pixel(x, y):
        cover = rounded_box(x, y, 28, 28, 6)
        row = (27 - y) if not up else y
        inside = 9 <= row <= 18 and abs(x - 13.5) <= (row - 8) * 0.8
        colour = mark if inside else fill
        return (*colour, int(255 * cover))
    return pixel


def statistics_pictures(data):
    """The crown of the campaign's end, a strip whose glint plays once it is
    won, the third bonus level's fish, and the arrows of the profile list."""
    folder = os.path.join(data, "images/map")
    write_png(os.path.join(folder, "medal_crown.png"), 40 * MEDAL_CELS, 40, glinting(medal_crown, 40, 20))
    write_png(os.path.join(folder, "fish_03.png"), 64, 48, map_fish((190, 120, 220), (140, 70, 180)))
    for direction, up in [("up", True), ("down", False)]:
        for suffix, fill in [("", (60, 120, 180)), ("_over", (90, 160, 220)), ("_press", (30, 80, 130))]:
            write_png(os.path.join(data, "images/gui/scroll_arrow%s%s.png" % (direction, suffix)), 28, 28,
                      list_arrow(up, fill, (245, 250, 255)))


def medal(colour, emblem):
    """A round medal of 48 x 48 with a ribbon-coloured rim and an emblem."""
    def pixel(x, y):
        u, v = x + 0.5 - 24, y + 0.5 - 24
        distance = math.hypot(u, v)
        if distance >= 22:
            return (0, 0, 0, 0)
        if distance >= 18:
            return (*colour, 255)
        mark = False
        if emblem == "fish":
            mark = (u / 9) ** 2 + (v / 5) ** 2 < 1 or (6 < u < 13 and abs(v) < (u - 6) * 0.7)
        elif emblem == "star":
            mark = distance < 6 + 7 * (0.5 + 0.5 * math.cos(5 * math.atan2(v, u) + math.pi / 2))
        return ((70, 60, 40, 255) if mark else (240, 200, 90, 255))
    return pixel


def trophy_focus(x, y):
    """IMAGE_TROPHY_FOCUS, 128 x 128: soft rays turning behind a new trophy."""
    u, v = x + 0.5 - 64, y + 0.5 - 64
    distance = math.hypot(u, v) / 64
    if distance >= 1:
        return (0, 0, 0, 0)
    ray = 0.5 + 0.5 * math.cos(math.atan2(v, u) * 12)
    return (255, 240, 170, int(200 * (1 - distance) * ray))


def trophy_award_glow(x, y):
    """IMAGE_TROPHY_AWARD_GLOW, 96 x 96: the glow over a new trophy."""
    distance = math.hypot(x + 0.5 - 48, y + 0.5 - 48) / 48
    return (255, 250, 220, int(180 * max(0.0, 1 - distance) ** 2))


def trophy_sparks(x, y):
    """IMAGE_EFFECTS_TROPHY_SPARKS, four cels of 16 x 16: a twinkling spark."""
    cel, u = divmod(x, 16)
    u, v = abs(u + 0.5 - 8), abs(y + 0.5 - 8)
    size = (7, 5, 3, 5)[cel]
    amount = max(0.0, 1 - min(u, v) / 1.5) * max(0.0, 1 - max(u, v) / size)
    return (255, 245, 200, int(255 * amount))


def trophy_room_pictures(data):
    """The room's trophies and medals, the focus and glow of new trophies and
    the sparks that snow over the room."""
    trophies = os.path.join(data, "images/trophies")
    for index, shape in enumerate(TROPHY_SHAPES):
        metal = (255, 200, 60) if shape == "crown" else TROPHY_METALS[index // 4 % len(TROPHY_METALS)]
        write_png(os.path.join(trophies, "trophy_%02d.png" % (index + 1)), 64, 64, trophy_shape(shape, metal))
    write_png(os.path.join(trophies, "medal_fish.png"), 48, 48, medal((60, 130, 200), "fish"))
    write_png(os.path.join(trophies, "medal_star.png"), 48, 48, medal((200, 60, 80), "star"))
    write_png(os.path.join(trophies, "focus.png"), 128, 128, trophy_focus)
    write_png(os.path.join(trophies, "award_glow.png"), 96, 96, trophy_award_glow)
    write_png(os.path.join(data, "images/effects/trophy_sparks.png"), 64, 16, trophy_sparks)


if __name__ == "__main__":
    main()
