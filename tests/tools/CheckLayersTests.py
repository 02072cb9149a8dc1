#!/usr/bin/env python3
"""The layer check on a small tree made from the real one.

The fixture keeps the project's CMake files and architecture page, and puts one
harmless source file in every folder they build. The check passes on it; each
planted fault (a file, or a line added to a CMake file) must be refused with a
message that names it.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "tools", "check-layers")
ROOTS = ("platform", "engine", "particles", "game")

# (what is planted, the file, the text, words the refusal must contain)
PLANTS = [
    ("an upward include", "engine/support/Probe.h", '#include "engine/app/Probe.h"\n',
     'engine_support may not include "engine/app/Probe.h"'),
    ("a sideways include", "engine/sound/Probe.h", '#include "engine/graphics/Probe.h"\n',
     'engine_sound may not include "engine/graphics/Probe.h"'),
    ("the core naming a screen", "game/core/app/Probe.h", '#include "game/screens/Probe.h"\n',
     'game_core may not include "game/screens/Probe.h"'),
    ("the player data naming a window", "game/player/Probe.h", '#include "game/screens/player/Probe.h"\n',
     'game_player may not include "game/screens/player/Probe.h"'),
    ("the play field naming its level", "game/play/grid/Probe.h", '#include "game/play/Probe.h"\n',
     'game_field may not include "game/play/Probe.h"'),
    ("an operating-system header above the platform", "engine/graphics/Probe.h", "#include <unistd.h>\n",
     "<unistd.h> (operating system) may only be included in platform"),
    ("a format library in the wrong layer", "engine/app/Probe.h", "#include <png.h>\n",
     "<png.h> (libpng and zlib) may only be included in engine_graphics"),
    ("library code including a test", "engine/widgets/Probe.h", '#include "tests/support/Probe.h"\n',
     'library code includes "tests/support/Probe.h"'),
    ("a source file in a folder no target builds", "engine/graphics/stray/Probe.cpp", "int probe;\n",
     "engine/graphics/stray/Probe.cpp: no target builds its folder"),
]

# (what is planted, the CMake file, the line appended, words the refusal must contain)
LINKS = [
    ("an upward link", "engine/CMakeLists.txt", "target_link_libraries(engine_support PUBLIC engine_app)\n",
     "engine_support may not link engine_app"),
    ("an outside library in the wrong layer", "engine/CMakeLists.txt",
     "target_link_libraries(engine_sound PUBLIC PkgConfig::SDL2)\n", "engine_sound may not link PkgConfig::SDL2"),
]


def make_fixture(root):
    for top in ROOTS:
        for folder, _, files in os.walk(os.path.join(SOURCE, top)):
            relative = os.path.relpath(folder, SOURCE)
            if not any(file.endswith((".cpp", ".h")) for file in files) and "CMakeLists.txt" not in files:
                continue
            os.makedirs(os.path.join(root, relative), exist_ok=True)
            if "CMakeLists.txt" in files:
                shutil.copy(os.path.join(folder, "CMakeLists.txt"), os.path.join(root, relative))
            if any(file.endswith(".cpp") for file in files):
                with open(os.path.join(root, relative, "Probe.cpp"), "w") as probe:
                    probe.write("#include <cstdint>\n")
    os.makedirs(os.path.join(root, "docs"))
    shutil.copy(os.path.join(SOURCE, "docs", "ARCHITECTURE.md"), os.path.join(root, "docs"))
    # The program's own files are named by their CMake file.
    for name in ("Floeward2Main.cpp", "Floeward2Wiring.cpp"):
        with open(os.path.join(root, "game", name), "w") as probe:
            probe.write("#include <cstdint>\n")


def run_check(root):
    result = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    return result.returncode, result.stdout


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check-layers-")
        make_fixture(self.root)

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, path, text, mode="w"):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, mode) as file:
            file.write(text)

    def test_the_fixture_keeps_its_layers(self):
        self.assertEqual(run_check(self.root), (0, ""))

    def test_planted_faults_are_refused(self):
        for what, path, text, message in PLANTS:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.write(path, text)
                status, output = run_check(self.root)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)

    def test_planted_links_are_refused(self):
        for what, path, line, message in LINKS:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.write(path, line, mode="a")
                status, output = run_check(self.root)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)

    def test_the_page_must_match_the_table(self):
        page = os.path.join(self.root, "docs", "ARCHITECTURE.md")
        with open(page) as file:
            text = file.read()
        self.write("docs/ARCHITECTURE.md", text.replace("| `engine_sound` | `engine/sound` | `engine_support` |",
                                                        "| `engine_sound` | `engine/sound` | `engine_app` |"))
        status, output = run_check(self.root)
        self.assertEqual(status, 1)
        self.assertIn("docs/ARCHITECTURE.md: the row of engine_sound", output)


if __name__ == "__main__":
    unittest.main()
