#!/usr/bin/env python3
"""Runs elementgen into an empty folder and checks that it writes exactly the
element and grid pictures and the rows that data/ holds, so the bundled data
is what the generator makes.

    ElementgenTests.py <elementgen program> <data folder>
"""

import filecmp
import os
import subprocess
import sys
import tempfile


def main():
    program, data = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        pictures = ("elements", "grid")
        for kind in pictures:
            os.makedirs(os.path.join(folder, "images", kind))
        os.makedirs(os.path.join(folder, "properties"))
        subprocess.run([program, folder], check=True, stdout=subprocess.DEVNULL)
        problems = []
        for kind in pictures:
            written = sorted(os.listdir(os.path.join(folder, "images", kind)))
            bundled = sorted(os.listdir(os.path.join(data, "images", kind)))
            if written != bundled:
                problems.append("%s pictures differ: %s against %s" % (kind, written, bundled))
            for name in written:
                if not filecmp.cmp(os.path.join(folder, "images", kind, name),
                                   os.path.join(data, "images", kind, name), shallow=False):
                    problems.append("images/%s/%s differs" % (kind, name))
        if not filecmp.cmp(os.path.join(folder, "properties", "data.xml"),
                           os.path.join(data, "properties", "data.xml"), shallow=False):
            problems.append("properties/data.xml differs")
        for problem in problems:
            print("elementgen:", problem)
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
