#!/usr/bin/env python3
"""drawjp2picture.py <data folder>: draws the main menu's frost crystal (48 x 48,
a six-armed snow crystal on icy blue) and writes it as the JPEG 2000 picture
images/mainmenu/frost.jp2, losslessly, with OpenJPEG's opj_compress (Debian
package libopenjp2-tools). The picture comes out the same on every run."""

import math
import os
import subprocess
import sys
import tempfile

SIZE = 48


def pixel(x, y):
    dx = x - (SIZE - 1) / 2
    dy = y - (SIZE - 1) / 2
    r = math.hypot(dx, dy)
    # Icy blue, lighter towards the centre.
    t = max(0.0, 1 - r / 34)
    background = (40 + 60 * t, 90 + 80 * t, 150 + 90 * t)
    # Distance from the nearest of the six arms.
    a = math.atan2(dy, dx)
    arm = min(abs(((a + math.pi / 6) % (math.pi / 3)) - math.pi / 6) * r, 99)
    ink = 0.0
    if r < 20 and arm < 1.4:
        ink = 1.0
    elif r < 20:
        # Side branches at two distances from the centre.
        for branch in (9.0, 14.5):
            if abs(r - branch) < 1.6 and arm < 0.5 * (20 - branch):
                ink = max(ink, 0.85)
    if r < 3.2:
        ink = 1.0
    return bytes(int(max(0, min(255, round(c * (1 - ink) + 250 * ink)))) for c in background)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    target = os.path.join(sys.argv[1], "images", "mainmenu", "frost.jp2")
    pixels = b"".join(pixel(x, y) for y in range(SIZE) for x in range(SIZE))
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "frost.ppm")
        with open(source, "wb") as file:
            file.write(b"P6\n%d %d\n255\n" % (SIZE, SIZE) + pixels)
        subprocess.run(["opj_compress", "-i", source, "-o", target], check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
