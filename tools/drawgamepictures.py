#!/usr/bin/env python3
"""drawgamepictures.py <data folder>: draws the game's stand-in pictures (the
loading screen and main menu backgrounds, the main menu's logo and the ice tile
of the screen freeze) as PNG files into the data folder, and draws the particle
pictures that tools/packparticles.py packs into the particle atlas, also as
sprites of their own for the game's particle systems, and the play field's
bonus cursors. Only the standard library is used, and the pictures come out
the same on every run."""

import math
import os
import struct
import sys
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
    write_png(os.path.join(data, "images/loading/background.png"), 1024, 768, loading_background)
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
    write_png(os.path.join(data, "images/gui/standardbutton_off.png"), 120, 40, gui_button_off)
    # The same pictures as sprites of their own, for the game's particle systems.
    for name, side, picture in PARTICLE_PICTURES:
        write_png(os.path.join(data, "images/particles/%s.png" % name), side, side, picture)
    bonus_cursors(data)

    water_anim(data)
    level_effect_pictures(data)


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


if __name__ == "__main__":
    main()
