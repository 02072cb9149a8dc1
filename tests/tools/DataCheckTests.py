#!/usr/bin/env python3
"""The data check on a small data folder and code folder made here.

The clean fixture passes. Each planted fault (a file written over the clean
one, or a file taken away) must make the check fail with a line that names it.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "tools", "datacheck")


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(width * 4) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


OGG = b"OggS" + bytes(24) + b"\x01vorbis" + bytes(20)

CLEAN = {
    "data/game.ini": b"[debug]\nlog=0\n",
    "data/properties/resources.xml": b"""<?xml version="1.0"?>
<ResourceManifest><Resources id="General">
  <Image id="IMAGE_SHELL_OPEN" path="images\\Shell.png" cols="2"/>
  <Sound id="SOUND_COMBO" path="sounds\\combo"/>
  <Font id="FONT_BODY" path="fonts\\body.txt"/>
  <Font id="FONT_SYSTEM" path="!sys:DejaVu Sans" size="10"/>
</Resources></ResourceManifest>
""",
    "data/properties/constants.xml": b"""<?xml version="1.0"?>
<constants>
  <constant group="hint_effect" name="sound_on" value="1"/>
  <constant group="hint_sound_effect" name="path" value="sounds\\hints"/>
  <constant group="hint_sound_effect" name="music_volume" value="0.3"/>
  <constant group="hint_sound_effect" name="welcome" value="hint_welcome"/>
  <constant group="pearl_shell" name="font" value="FONT_BODY"/>
</constants>
""",
    "data/images/shell.png": png(4, 2),
    "data/sounds/combo.ogg": OGG,
    "data/sounds/hints/hint_welcome.ogg": OGG,
    "data/fonts/body.txt": b"picture body.png\n",
    "data/fonts/body.png": png(2, 2),
    "data/scripts/events.lua": b"""function main()
    play_sound("SOUND_COMBO")
    local hint = add_hint_to_control(23, "Hello", vector2(0, 0), 200, 40, 500, 2000, true, true, false)
    set_hint_sound_id(hint, "welcome")
end
""",
    "code/Probe.cpp": b"""// "IMAGE_SHELL_OPEN" and "FONT_" as a stem of ids made at run time.
namespace {
    constexpr char const* kGroup = "hint_sound_effect";
}
void Probe()
{
    Draw("IMAGE_SHELL_OPEN");
    Play("SOUND_COMBO");
    CConstants::Instance().GetInt("hint_effect", "sound_on", value);
    CConstants::Instance().GetString(kGroup, "path", text);
    ini.GetInt("debug", "log", 0);
    Font("FONT_" + name);
}
""",
}

# (what is planted, the file, its new text or None to take it away, the line the check must print)
PLANTS = [
    ("an image the code names and the manifest lacks", "code/Probe.cpp",
     CLEAN["code/Probe.cpp"].replace(b'Draw("IMAGE_SHELL_OPEN")', b'Draw("IMAGE_SHELL_CLOSE")'),
     "IMAGE_SHELL_CLOSE: named by code/Probe.cpp, not in the manifest"),
    ("a sound a script names and the manifest lacks", "data/scripts/events.lua",
     CLEAN["data/scripts/events.lua"].replace(b"SOUND_COMBO", b"SOUND_POINT_FROM_SHELL"),
     "SOUND_POINT_FROM_SHELL: named by scripts/events.lua, not in the manifest"),
    ("a font a property file names and the manifest lacks", "data/properties/constants.xml",
     CLEAN["data/properties/constants.xml"].replace(b"FONT_BODY", b"FONT_PEARL"),
     "FONT_PEARL: named by properties/constants.xml, not in the manifest"),
    ("a constant the code reads and the constants lack", "data/properties/constants.xml",
     CLEAN["data/properties/constants.xml"].replace(b'group="hint_effect"', b'group="hint_effects"'),
     "constant hint_effect/sound_on: read by code/Probe.cpp, not in constants.xml"),
    ("a constant read through a named group", "data/properties/constants.xml",
     CLEAN["data/properties/constants.xml"].replace(b'name="path"', b'name="folder"'),
     "constant hint_sound_effect/path: read by code/Probe.cpp, not in constants.xml"),
    ("a voice a script asks for and the constants lack", "data/scripts/events.lua",
     CLEAN["data/scripts/events.lua"].replace(b'"welcome"', b'"goodbye"'),
     "constant hint_sound_effect/goodbye: read by scripts/events.lua, not in constants.xml"),
    ("a voice file that is missing", "data/sounds/hints/hint_welcome.ogg", None,
     "constant hint_sound_effect/welcome: the voice sounds\\hints\\hint_welcome.ogg does not load"),
    ("a picture the manifest names that is missing", "data/images/shell.png", None,
     "IMAGE_SHELL_OPEN: the file images\\Shell.png is missing"),
    ("a picture that does not decode", "data/images/shell.png", png(4, 2)[:-40] + bytes(40),
     "IMAGE_SHELL_OPEN: the picture images\\Shell.png does not load"),
    ("a sound that is no Ogg stream", "data/sounds/combo.ogg", b"RIFF" + bytes(60),
     "SOUND_COMBO: sounds\\combo is no Ogg Vorbis sound"),
    ("a font whose picture is missing", "data/fonts/body.png", None,
     "FONT_BODY: the font picture body.png does not load"),
    ("a movie a script names that is not shipped", "data/scripts/events.lua",
     CLEAN["data/scripts/events.lua"] + b'window:add_flash("movies/help.swf", vector2(0, 0))\n',
     "scripts/events.lua: the file movies/help.swf is missing"),
]


class DataCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        for name, text in CLEAN.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(text)

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_check(self):
        result = subprocess.run([sys.executable, CHECK, "--code", os.path.join(self.root, "code"),
                                 os.path.join(self.root, "data")], capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()

    def test_the_clean_fixture_passes(self):
        self.assertEqual(self.run_check(), (0, []))

    def test_every_planted_fault_is_named(self):
        for what, name, text, line in PLANTS:
            with self.subTest(what):
                path = os.path.join(self.root, name)
                if text is None:
                    os.remove(path)
                else:
                    with open(path, "wb") as file:
                        file.write(text)
                status, lines = self.run_check()
                self.assertEqual(status, 1)
                self.assertIn(line, lines)
                with open(path, "wb") as file:
                    file.write(CLEAN[name])


if __name__ == "__main__":
    unittest.main()
