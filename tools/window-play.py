#!/usr/bin/env python3
"""Plays the game in a real X window, by mouse, as a new player would:

    tools/window-play.py [--out FOLDER] [PROGRAM]

PROGRAM is the game tools/run.sh builds and runs (build/release/game/floeward2
by default; the asan build's works too, slower). The script runs it under
xvfb-run on a 1280 x 1024 x 24 screen, on a copy of data/ with the log on and
in a per-user folder of its own (a new profile), and drives it with xdotool:
the main menu's Play, the tutorial's grid filled from the stream (pieces at
rest, put on empty places drawn at random until the level is won), the map's Play,
level 1's story text (Return), the window's close request during its dropping
titles (ignored: the game plays on), level 1's grid filled, its continue text,
the map, its Menu button, the main menu, and the close request there, which
ends the game. It then checks that the game ended with status 0 and that
output.txt names no error. The screens are found by sampling a few pixels of
what the X server shows in the window; a picture of each step goes to FOLDER
(by default a new folder, kept).
Needs xvfb-run, xdotool, xwd and ImageMagick's convert (tools/setup-debian.sh).
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

import gamedata

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH, HEIGHT = 1024, 768

# The grids' lattice: cell (column, row) has its top-left corner at
# (offset + 20 column, offset + 35 row); the levels' grids lie at (100, 150).
GRID_OFFSET = (100, 150)
# The two-cell piece of the first levels is carried by its top vertex between
# its two cells, 20 pixels right of its first cell's corner.
PIECE_CENTRE = (20, 0)
# The tutorial's and level 1's free cells: row 6, these first columns of each
# piece (an up cell and the down cell right of it).
TUTORIAL_PIECES = [(16, 6), (18, 6), (20, 6), (22, 6)]
LEVEL1_PIECES = [(14, 6), (16, 6), (18, 6), (20, 6), (22, 6), (24, 6)]
# The stream: where the pieces float, left of the info panel.
STREAM_BAND = (620, 690)
FIELD_RIGHT = 860

# Buttons, from data/properties/mainmenu.xml and gui.xml.
MENU_PLAY = (512, 324)
MAP_PLAY = (943, 684)
MAP_MENU = (810, 684)


class Failed(Exception):
    pass


class Screen:
    """One picture of the game's window as the X server shows it, 24-bit RGB."""

    def __init__(self, window):
        xwd = subprocess.run(["xwd", "-id", window, "-silent"], stdout=subprocess.PIPE, check=True).stdout
        self.rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                                  stdout=subprocess.PIPE, check=True).stdout
        self.xwd = xwd

    def pixel(self, x, y):
        i = 3 * (y * WIDTH + x)
        return tuple(self.rgb[i:i + 3])

    def near(self, x, y, colour, tolerance=40):
        return all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), colour))

    def save(self, path):
        subprocess.run(["convert", "xwd:-", path], input=self.xwd, check=True)


# The screens, each told by a few pixels that only it shows there.
def main_menu(screen):
    return screen.near(420, 312, (0x38, 0x7C, 0xB0)) and screen.near(100, 700, (0x10, 0x4C, 0x68))


def map_screen(screen):
    return screen.near(100, 700, (0xC8, 0xDC, 0xE8), 24) and screen.near(30, 600, (0x10, 0x50, 0x90), 60)


def play_screen(screen):
    # The info panel's blue right of the field, the field's sky left of it.
    return screen.near(1015, 400, (0x28, 0x60, 0x88), 40) and not map_screen(screen)


def white_letters(screen, box):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if min(screen.pixel(x, y)) > 235)


def continue_text(screen):
    # The dropped "Continue" of a won level, large white letters low on the field.
    return white_letters(screen, (390, 580, 640, 630)) > 300


class Game:
    def __init__(self, program, data, out):
        self.out = out
        self.shots = 0
        self.window = None
        self.log = open(os.path.join(out, "stdout.txt"), "w")
        environment = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        self.process = subprocess.Popen([program], cwd=data, env=environment, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def focus(self, seconds):
        """Gives the game's window the keyboard focus, as a window manager
        would once it shows: without it the game stands still."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Floeward"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
            if found:
                self.window = found[0]
                subprocess.run(["xdotool", "windowfocus", self.window], check=True)
                return
            time.sleep(0.25)
        raise Failed("no game window within %d s" % seconds)

    def screen(self):
        return Screen(self.window)

    def shot(self, name):
        self.shots += 1
        self.screen().save(os.path.join(self.out, "%02d-%s.png" % (self.shots, name)))

    def wait(self, what, test, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.process.poll() is not None:
                raise Failed("the game ended (status %d) waiting for %s" % (self.process.returncode, what))
            screen = self.screen()
            if test(screen):
                return screen
            time.sleep(0.25)
        self.shot("timeout-" + what.replace(" ", "-"))
        raise Failed("no %s within %d s" % (what, seconds))

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)], check=True)
        time.sleep(0.15)
        subprocess.run(["xdotool", "click", "1"], check=True)
        time.sleep(0.25)

    def key(self, name):
        subprocess.run(["xdotool", "key", "--window", self.window, name], check=True)
        time.sleep(0.25)

    def close_request(self):
        # SDL turns a terminate signal into the close request the window's
        # close button makes.
        self.process.terminate()

    def fill(self, pieces, done, seconds):
        """Takes resting pieces from the stream and puts each on a piece's
        place drawn at random among those whose cells still show empty, until
        done tells the level is won."""
        end = time.monotonic() + seconds
        draw = random.Random(1)
        while time.monotonic() < end:
            screen = self.screen()
            if done(screen):
                return
            free = [(column, row) for column, row in pieces
                    if cell_is_free(screen, column, row) and cell_is_free(screen, column + 1, row)]
            piece = rightmost_piece(screen)
            # A piece still moving (one on its way back to the water) is not
            # where the picture shows it: only a piece at rest is taken.
            time.sleep(0.2)
            if not free or piece is None or not same_place(piece, rightmost_piece(self.screen())):
                time.sleep(0.3)
                continue
            self.click(*piece)
            column, row = draw.choice(free)
            self.click(GRID_OFFSET[0] + 20 * column + PIECE_CENTRE[0], GRID_OFFSET[1] + 35 * row + PIECE_CENTRE[1])
            time.sleep(0.3)
        self.shot("unfilled")
        raise Failed("the grid was not filled within %d s" % seconds)


def rightmost_piece(screen):
    """The middle of the rightmost light run in the stream, a piece resting
    at the stream's end; None when the stream is empty."""
    best = None
    for row in range(STREAM_BAND[0], STREAM_BAND[1], 4):
        run = []
        for x in range(0, FIELD_RIGHT):
            r, g, b = screen.pixel(x, row)
            if r > 150 and g > 180 and b > 200:
                run.append(x)
            elif run:
                if len(run) >= 16 and (best is None or run[-1] > best[0]):
                    best = (run[-1], run[len(run) // 2], row)
                run = []
        if len(run) >= 16 and (best is None or run[-1] > best[0]):
            best = (run[-1], run[len(run) // 2], row)
    return None if best is None else (best[1], best[2])


def same_place(piece, again):
    """Whether two sightings of the rightmost piece are one piece at rest
    (the waves rock it a little)."""
    return again is not None and abs(piece[0] - again[0]) <= 3 and abs(piece[1] - again[1]) <= 8


def cell_is_free(screen, column, row):
    """Whether the grid cell shows its glass, not a piece: a placed piece is
    light where the empty cell is a darker blue (red below 195)."""
    up = (column + row) % 2 == 0
    x = GRID_OFFSET[0] + 20 * column + 20
    y = GRID_OFFSET[1] + 35 * row + (23 if up else 12)
    return screen.pixel(x, y)[0] < 195


def errors_in(path):
    if not os.path.exists(path):
        return ["no output.txt was written"]
    with open(path, errors="replace") as file:
        return [line.rstrip() for line in file if re.search(r"error|assert|fail", line, re.I)]


def play(program, out):
    work = tempfile.mkdtemp()
    try:
        data = os.path.join(work, "data")
        gamedata.copy_with_switch(os.path.join(SOURCE, "data"), data, "log")
        os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        os.environ["XDG_DATA_HOME"] = os.path.join(work, "home")
        game = Game(program, data, out)
        try:
            game.focus(60)
            game.wait("main menu", main_menu, 120)
            game.shot("menu")
            game.click(*MENU_PLAY)
            # A new profile plays the tutorial first, and it leads to the map.
            game.wait("tutorial", play_screen, 60)
            game.shot("tutorial")
            game.fill(TUTORIAL_PIECES, map_screen, 180)
            game.wait("map", map_screen, 30)
            game.shot("map")
            game.click(*MAP_PLAY)
            game.wait("level 1", play_screen, 60)
            # The new game's story text comes first; Return is its button.
            time.sleep(2.0)
            game.shot("story")
            game.key("Return")
            time.sleep(0.5)
            # The titles drop now: the close request is ignored, the game plays on.
            game.shot("titles")
            game.close_request()
            time.sleep(1.0)
            game.shot("titles-after-close")
            if game.process.poll() is not None:
                raise Failed("the close request during the titles ended the game")
            game.fill(LEVEL1_PIECES, continue_text, 240)
            game.shot("level1-won")
            game.click(512, 605)
            game.wait("map after level 1", map_screen, 60)
            game.shot("map-after-level1")
            game.click(*MAP_MENU)
            game.wait("main menu again", main_menu, 60)
            game.shot("menu-again")
            game.close_request()
            try:
                status = game.process.wait(60)
            except subprocess.TimeoutExpired:
                raise Failed("the close request in the main menu did not end the game")
            if status != 0:
                raise Failed("the game ended with status %d" % status)
        finally:
            if game.process.poll() is None:
                game.process.kill()
                game.process.wait()
            game.log.close()
        for folder, _, files in os.walk(os.environ["XDG_DATA_HOME"]):
            if "output.txt" in files:
                shutil.copy(os.path.join(folder, "output.txt"), out)
        errors = errors_in(os.path.join(out, "output.txt"))
        if errors:
            raise Failed("output.txt reports:\n  " + "\n  ".join(errors))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    arguments = sys.argv[1:]
    out = None
    if arguments[:1] == ["--out"]:
        out = os.path.abspath(arguments[1])
        arguments = arguments[2:]
    program = os.path.abspath(arguments[0] if arguments else os.path.join(SOURCE, "build", "release", "game",
                                                                          "floeward2"))
    if not os.environ.get("FLOEWARD_UNDER_XVFB"):
        for tool in ("xvfb-run", "xdotool", "xwd", "convert"):
            if not shutil.which(tool):
                print("window-play: no %s (tools/setup-debian.sh installs it)" % tool)
                return 77
        if not os.path.exists(program):
            print("window-play: no program %s (tools/run.sh builds it)" % program)
            return 2
        out = out or tempfile.mkdtemp(prefix="window-play-")
        os.makedirs(out, exist_ok=True)
        environment = dict(os.environ, FLOEWARD_UNDER_XVFB="1")
        # A screen larger than the window: on a screen of its own size the
        # game takes the whole screen, which no window manager here activates.
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                   os.path.abspath(__file__), "--out", out, program]
        status = subprocess.run(command, env=environment).returncode
        print("window-play: the pictures and the game's output are in", out)
        return status
    try:
        play(program, out)
    except Failed as failure:
        print("window-play:", failure)
        return 1
    print("window-play: tutorial, map, level 1 and back to the menu played; output.txt is clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
