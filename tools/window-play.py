#!/usr/bin/env python3
"""Plays the game in a real X window, by mouse and keyboard, as a player would:

    tools/window-play.py [--out FOLDER] [first|features|birds|all] [PROGRAM]

PROGRAM is the game tools/run.sh builds and runs (build/release/game/floeward2
by default; the asan build's works too, slower). The script runs it under
xvfb-run on a 1280 x 1024 x 24 screen, on a copy of data/ with the log on and
in a per-user folder of its own, and drives it with xdotool. The screens are
found by sampling a few pixels of what the X server shows in the window; a
picture of each step goes to FOLDER (by default a new folder, kept), one
sub-folder per run. Every run ends with the window's close request, which
must end the game with status 0, and output.txt must name no error.

first (the default): a first start. The new player's window is answered, the
  main menu's Play leads to the tutorial, whose grid is filled from the stream
  (pieces at rest, put on empty places drawn at random until the level is
  won), then the map's Play, level 1's story text (Return), the window's close
  request during its dropping titles (ignored: the game plays on), level 1's
  grid filled, the won level's new trophies, statistics and continue text,
  the map, its Menu button, the main menu and the close request there.
features: the player Anna of tests/data/window/new (no saved game) starts a
  new game on a data copy with the cheat keys on, twice: in software, and with
  the 3D choice stored ("Is3D"; a first start stores the 3D test's results,
  erases the choice and is closed, the second, with the choice stored again,
  draws through OpenGL). Level 1 shows its scenery and
  fireplace; a carried piece dropped on the flame burns (on the 3D path with
  haze puffs rising), the fire goes out and grows back after its out-time
  while pieces are placed, the third of a row making a combo whose text
  floats up. F5 leads to level 2 (the wood beside the fire) and level 3,
  where F8 lays a pearl in the grid; a piece put on its cell collects it and
  it flies to the pearl counter.
birds: Anna of tests/data/window/saved, whose game was saved in level 2 and
  who has a local record (kept from a run of the game: Anna won level 1, and
  the close request came in level 2). Play's question is answered with
  Continue; in the continued level F3 calls birds, one is clicked where it
  flies and its score floats up. The level's Menu button pauses it, the
  paused window's Main menu leads to the main menu, its Trophy room shows the
  room with a trophy's text under the mouse, and High scores the records.
all: first, features and birds.
Needs xvfb-run, xdotool, xwd and ImageMagick's convert (tools/setup-debian.sh),
and for features and birds the save tool beside the program's build
(build/release/tools/savetool), which the script builds there when it is missing.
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
FIXTURES = os.path.join(SOURCE, "tests", "data", "window")
WIDTH, HEIGHT = 1024, 768
# Where the game keeps its settings and saves below XDG_CONFIG_HOME and
# XDG_DATA_HOME.
SETTINGS_FOLDER = os.path.join("Halvane Studio", "Floeward 2")
USER_FOLDER = os.path.join("Merrowin Halvane", "Floeward 2")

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
# Level 3's grid: these columns of rows 6 to 8.
LEVEL3_ROWS = {6: range(12, 18), 7: range(12, 24), 8: range(12, 30)}
# The stream: where the pieces float, left of the info panel; a two-cell
# piece reaches below this row.
STREAM_BAND = (594, 690)
TWO_CELL_LOWEST_ROW = 650
FIELD_RIGHT = 860

# Buttons, from data/properties/mainmenu.xml, gui.xml and the dialogs.
MENU_PLAY = (512, 324)
MENU_TROPHY_ROOM = (512, 380)
MENU_HIGH_SCORES = (512, 436)
MAP_PLAY = (943, 684)
MAP_MENU = (810, 684)
NEW_PLAYER_OK = (502, 458)
CONTINUE_SAVED = (614, 414)
PLAY_MENU = (949, 669)
PAUSED_MAIN_MENU = (432, 544)
TROPHY_ROOM_BACK = (512, 720)
RECORDS_OK = (602, 632)
STATISTICS_OK = (420, 590)
CONTINUE_TEXT = (512, 605)
# The fireplace of the first location: the flame's middle, the box the flame
# burns in, the bricks below it.
FLAME = (815, 722)
FLAME_BOX = (795, 690, 835, 745)
# Above the fireplace, over the dark water, where a burnt piece's haze rises.
HAZE_BOX = (740, 655, 880, 716)
# The fire's out-time at fire level 0 ("delay_0" of data/properties/config.xml).
FIRE_OUT_TIME = 20.0
# The info panel's pearl number.
PEARLS_BOX = (925, 140, 975, 162)
# The trophy room: a held trophy on the lowest shelf, and where the text of
# the trophy under the mouse shows.
HELD_TROPHY = (568, 390)
TROPHY_TEXT_BOX = (380, 610, 640, 660)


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

    def points(self, box, test, step=1):
        """The points of the box (left, top, right, bottom; cut to the window)
        whose colour passes the test."""
        x0, y0, x1, y1 = max(box[0], 0), max(box[1], 0), min(box[2], WIDTH), min(box[3], HEIGHT)
        return [(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step) if test(self.pixel(x, y))]

    def changed(self, other, box, step=1):
        """The points of the box whose colour differs clearly from other's."""
        return [(x, y) for x, y in self.points(box, lambda rgb: True, step)
                if max(abs(a - b) for a, b in zip(self.pixel(x, y), other.pixel(x, y))) > 30]

    def differs(self, other, box):
        x0, y0, x1, y1 = box
        return any(self.pixel(x, y) != other.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1))

    def save(self, path):
        subprocess.run(["convert", "xwd:-", path], input=self.xwd, check=True)


# Colours, each told by a test of one pixel.
def flame_colour(rgb):
    r, g, b = rgb
    return r > 200 and 70 < g < 210 and b < 110


def haze_colour(rgb):
    # The grey puffs over the dark water: light, and about as red as blue.
    return min(rgb) > 55 and max(rgb) - min(rgb) < 45


def score_colour(rgb):
    # The floating scores' pale gold, which neither the birds, the sky, the
    # snow nor the hints have.
    r, g, b = rgb
    return r > 225 and g > 200 and b < 190 and r - b > 60


def pearl_colour(rgb):
    r, g, b = rgb
    return r > 190 and r > g + 10 and b > g + 4


def beak_colour(rgb):
    r, g, b = rgb
    return abs(r - 240) < 30 and abs(g - 170) < 30 and b < 90


def white(rgb):
    return min(rgb) > 235


# The screens, each told by a few pixels that only it shows there.
def main_menu(screen):
    # The Quit button, below every window the menu opens, and the sea.
    return screen.near(420, 592, (0xD0, 0xE8, 0xF0)) and screen.near(100, 700, (0x10, 0x4C, 0x68))


def new_player_window(screen):
    # The window's blue over the menu, and its white name field.
    return screen.near(330, 420, (36, 78, 124), 20) and screen.near(362, 386, (254, 254, 254), 8)


def continue_window(screen):
    # The question's blue over the menu's sky, and its pale New game button.
    return screen.near(295, 350, (36, 78, 124), 20) and screen.near(330, 420, (208, 232, 240), 20)


def map_screen(screen):
    return screen.near(100, 700, (0xC8, 0xDC, 0xE8), 24) and screen.near(30, 600, (0x10, 0x50, 0x90), 60)


def tutorial_welcome(screen):
    # The tutorial's first hint: its white balloon over the field's sky, right of
    # its "show hints" check box.
    return screen.near(700, 290, (255, 255, 255), 8)


def play_screen(screen):
    # The info panel's blue right of the field, the field's sky left of it.
    return screen.near(1015, 400, (0x28, 0x60, 0x88), 40) and not map_screen(screen)


def fire_lit(screen):
    return len(screen.points(FLAME_BOX, flame_colour, 2)) > 40


def fireplace_shown(screen):
    # The fireplace's bricks, brown below the flame.
    return screen.near(790, 745, (0x80, 0x70, 0x58), 60)


def paused_window(screen):
    # The window's white frame left and right, and its Main menu button.
    return (min(screen.pixel(275, 400)) > 235 and min(screen.pixel(748, 400)) > 235
            and screen.near(372, 535, (208, 232, 240), 24))


def trophy_room(screen):
    # The room's wooden shelves.
    return screen.near(200, 210, (0x8C, 0x60, 0x38), 40) and screen.near(820, 320, (0x8C, 0x60, 0x38), 40)


def records_window(screen):
    # The window's frame and its "High scores" title.
    return (len(screen.points((420, 110, 600, 140), white, 2)) > 80 and min(screen.pixel(133, 400)) > 235
            and min(screen.pixel(890, 400)) > 235)


def statistics_window(screen):
    # The won level's window: its white frame left, right and on top.
    return all(min(screen.pixel(x, y)) > 235 for x, y in ((253, 400), (770, 400), (400, 135)))


def white_letters(screen, box):
    return len(screen.points(box, white, 2))


def continue_text(screen):
    # The dropped "Continue" of a won level, large letters low on the field,
    # white, or gold under the mouse.
    return len(screen.points((390, 580, 640, 630), lambda rgb: rgb[0] > 235 and rgb[1] > 190, 2)) > 300


def level_won(screen):
    return trophy_room(screen) or statistics_window(screen)


def centre(points):
    return (sum(x for x, _ in points) // len(points), sum(y for _, y in points) // len(points))


class Game:
    def __init__(self, program, data, out, environment, shots=0):
        self.out = out
        self.shots = shots
        self.window = None
        os.makedirs(out, exist_ok=True)
        self.log = open(os.path.join(out, "stdout.txt"), "a")
        environment = dict(environment, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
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

    def shot(self, name, screen=None):
        self.shots += 1
        (screen or self.screen()).save(os.path.join(self.out, "%02d-%s.png" % (self.shots, name)))

    def check(self, screen, name, condition, what):
        """Keeps the picture under the name; fails, saying what, unless condition."""
        self.shot(name, screen)
        if not condition:
            raise Failed("%s (picture %02d-%s.png)" % (what, self.shots, name))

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

    def move(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)], check=True)

    def click(self, x, y, settle=0.25):
        self.move(x, y)
        time.sleep(0.15)
        subprocess.run(["xdotool", "click", "1"], check=True)
        time.sleep(settle)

    def key(self, name):
        subprocess.run(["xdotool", "key", "--window", self.window, name], check=True)
        time.sleep(0.25)

    def close_request(self):
        # SDL turns a terminate signal into the close request the window's
        # close button makes.
        self.process.terminate()

    def end(self, what):
        """Sends the close request, which must end the game with status 0."""
        self.close_request()
        try:
            status = self.process.wait(60)
        except subprocess.TimeoutExpired:
            raise Failed("the close request %s did not end the game" % what)
        if status != 0:
            raise Failed("the game ended with status %d" % status)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()

    def resting_piece(self, two_cell=False):
        """The piece at the stream's end (the last two-cell piece when asked)
        when it lies at rest: a piece still moving (one on its way back to
        the water) is not where the picture shows it. None otherwise."""
        piece = rightmost_piece(self.screen(), two_cell)
        time.sleep(0.2)
        return piece if piece is not None and same_place(piece, rightmost_piece(self.screen(), two_cell)) else None

    def take(self, seconds=30, two_cell=False):
        """Takes the resting piece at the stream's end (the last two-cell
        piece when asked); where it was."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            piece = self.resting_piece(two_cell)
            if piece is not None:
                self.click(*piece, settle=0.1)
                return piece
            time.sleep(0.3)
        self.shot("no-piece")
        raise Failed("no piece came to rest in the stream within %d s" % seconds)

    def put(self, column, row, settle=0.3):
        """Puts the carried two-cell piece on the cells (column, row) and
        (column + 1, row)."""
        self.click(GRID_OFFSET[0] + 20 * column + PIECE_CENTRE[0], GRID_OFFSET[1] + 35 * row + PIECE_CENTRE[1],
                   settle)

    def after_win(self, seconds=90):
        """Answers what a won level shows until the map comes: the trophy
        room with the new trophies (Back), the level's statistics (OK), the
        dropped continue text."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            screen = self.screen()
            if map_screen(screen):
                return screen
            if trophy_room(screen):
                time.sleep(1.0)
                self.shot("new-trophies")
                self.click(*TROPHY_ROOM_BACK, settle=1.0)
            elif statistics_window(screen):
                self.shot("statistics", screen)
                self.click(*STATISTICS_OK, settle=1.0)
            elif continue_text(screen):
                self.shot("continue", screen)
                self.click(*CONTINUE_TEXT, settle=1.0)
            time.sleep(0.3)
        self.shot("timeout-after-win")
        raise Failed("no map within %d s of the won level" % seconds)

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
            piece = self.resting_piece() if free else None
            if piece is None:
                time.sleep(0.3)
                continue
            self.click(*piece)
            self.put(*draw.choice(free))
        self.shot("unfilled")
        raise Failed("the grid was not filled within %d s" % seconds)


def stream_pieces(screen):
    """The pieces in the stream, each as the light runs of the rows it
    covers: (middle x, middle row, lowest row). A two-cell piece floats lower
    in the water than the larger ones."""
    pieces = []
    for row in range(STREAM_BAND[0], STREAM_BAND[1], 4):
        run = []
        for x in range(0, FIELD_RIGHT + 1):
            r, g, b = screen.pixel(x, row) if x < FIELD_RIGHT else (0, 0, 0)
            if r > 150 and g > 180 and b > 200:
                run.append(x)
                continue
            if len(run) >= 16:
                middle = run[len(run) // 2]
                piece = next((piece for piece in pieces if abs(piece[0][-1] - middle) < 30
                              and piece[1][-1] >= row - 8), None)
                if piece is None:
                    pieces.append(([middle], [row]))
                else:
                    piece[0].append(middle)
                    piece[1].append(row)
            run = []
    return [(middles[len(middles) // 2], rows[len(rows) // 2], rows[-1]) for middles, rows in pieces]


def rightmost_piece(screen, two_cell=False):
    """The middle of the rightmost piece in the stream (of a two-cell piece
    when asked), a piece resting at the stream's end; None when there is none."""
    pieces = [piece for piece in stream_pieces(screen) if not two_cell or piece[2] >= TWO_CELL_LOWEST_ROW]
    return max(((x, y) for x, y, _ in pieces), default=None)


def same_place(piece, again):
    """Whether two sightings of the rightmost piece are one piece at rest
    (the waves rock it a little)."""
    return again is not None and abs(piece[0] - again[0]) <= 3 and abs(piece[1] - again[1]) <= 8


def cell_centre(column, row):
    up = (column + row) % 2 == 0
    return GRID_OFFSET[0] + 20 * column + 20, GRID_OFFSET[1] + 35 * row + (23 if up else 12)


def cell_is_free(screen, column, row):
    """Whether the grid cell shows its glass, not a piece: a placed piece is
    light where the empty cell is a darker blue (red below 195)."""
    return screen.pixel(*cell_centre(column, row))[0] < 195


def cell_at(x, y, cells):
    """The cell of cells (column, row) whose middle is nearest the point."""
    return min(cells, key=lambda cell: sum((a - b) ** 2 for a, b in zip(cell_centre(*cell), (x, y))))


def errors_in(path):
    if not os.path.exists(path):
        return ["no output.txt was written"]
    with open(path, errors="replace") as file:
        # A script's report starts with the time of day.
        return [line.rstrip() for line in file
                if re.search(r"error|assert|fail", line, re.I) or re.search(r"\d\d:\d\d:\d\d:  ", line)]


class Session:
    """A per-user folder of its own (settings, saves, output.txt) and a copy
    of data/ with the developer switches given, for one or more starts of the
    game; its pictures and the game's output go to out."""

    def __init__(self, program, out, switches, saves=None, is3d=False):
        self.program = program
        self.out = out
        self.work = tempfile.mkdtemp()
        self.data = os.path.join(self.work, "data")
        gamedata.copy_with_switch(os.path.join(SOURCE, "data"), self.data, "log", *switches)
        self.environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                                XDG_DATA_HOME=os.path.join(self.work, "home"))
        self.user_folder = os.path.join(self.work, "home", USER_FOLDER)
        # The pictures of all starts are numbered in one row.
        self.shots = 0
        if saves:
            self.copy_saves(os.path.join(FIXTURES, saves))
        self.is3d = is3d

    def store_3d_choice(self):
        """The choice as the options' 3D switch stores it, kept beside the other
        settings. A start whose 3D test runs anew erases it, so it is stored
        before every start."""
        settings = os.path.join(self.work, "config", SETTINGS_FOLDER)
        os.makedirs(settings, mode=0o700, exist_ok=True)
        path = os.path.join(settings, "settings.txt")
        lines = []
        if os.path.exists(path):
            with open(path) as file:
                lines = [line for line in file if not line.startswith("Is3D=")]
        with open(path, "w") as file:
            file.writelines(lines + ["Is3D=dword:1\n"])

    def copy_saves(self, fixture):
        """The fixture's saves, kept plain in the repository, scrambled as the
        game stores them (the save tool's scrambling undoes itself)."""
        build = os.path.dirname(os.path.dirname(self.program))
        savetool = os.path.join(build, "tools", "savetool")
        if not os.path.exists(savetool) and subprocess.run(["cmake", "--build", build, "--target", "savetool"]).returncode:
            raise Failed("no save tool %s, and it could not be built" % savetool)
        saves = os.path.join(self.user_folder, "saves")
        os.makedirs(saves, mode=0o700)
        for name in sorted(os.listdir(fixture)):
            with open(os.path.join(saves, name), "wb") as file:
                subprocess.run([savetool, "unscramble", os.path.join(fixture, name)], stdout=file, check=True)

    def start(self):
        game = Game(self.program, self.data, self.out, self.environment, self.shots)
        game.focus(60)
        return game

    def finish(self):
        """Keeps output.txt beside the pictures; fails when it names an error."""
        output = os.path.join(self.user_folder, "output.txt")
        if os.path.exists(output):
            shutil.copy(output, self.out)
        errors = errors_in(output)
        if errors:
            raise Failed("output.txt reports:\n  " + "\n  ".join(errors))

    def remove(self):
        shutil.rmtree(self.work, ignore_errors=True)


def played(session, scenario):
    """Starts the session's game, runs the scenario and the close request
    after it, then checks output.txt."""
    if session.is3d:
        session.store_3d_choice()
    game = session.start()
    try:
        scenario(game)
        game.end("at the end")
    finally:
        game.stop()
        session.shots = game.shots
    session.finish()


def in_session(program, out, name, switches, saves, is3d, *scenarios):
    """Plays the scenarios, one start of the game each, in a session of
    their own whose pictures go to the sub-folder name of out; the session's
    game output, once all have run."""
    session = Session(program, os.path.join(out, name), switches, saves, is3d)
    try:
        for scenario in scenarios:
            played(session, scenario)
        with open(os.path.join(session.out, "stdout.txt")) as file:
            return file.read()
    finally:
        session.remove()


def first(program, out):
    in_session(program, out, "first", [], None, False, first_start)


def first_start(game):
    game.wait("main menu", main_menu, 120)
    # A first start asks for the new player's name; OK takes the one offered.
    screen = game.wait("new player window", new_player_window, 30)
    game.shot("new-player", screen)
    game.click(*NEW_PLAYER_OK)
    game.wait("main menu", lambda screen: main_menu(screen) and not new_player_window(screen), 30)
    game.shot("menu")
    game.click(*MENU_PLAY)
    # A new profile plays the tutorial first, and it leads to the map.
    game.wait("tutorial", play_screen, 60)
    game.shot("tutorial")
    # Its titles over, the tutorial greets the new player with its first hint.
    game.shot("tutorial-welcome", game.wait("the tutorial's welcome", tutorial_welcome, 30))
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
    game.fill(LEVEL1_PIECES, level_won, 240)
    game.shot("map-after-level1", game.after_win())
    game.click(*MAP_MENU)
    game.wait("main menu again", main_menu, 60)
    game.shot("menu-again")


def features(program, out):
    in_session(program, out, "features", ["cheats"], "new", False, lambda game: level_features(game, False))
    # On this machine's renderer the 3D test warns: its first start stores
    # the results, erases the stored choice and keeps to software; the second,
    # with the choice stored again, draws through OpenGL.
    log = in_session(program, out, "features-gl", ["cheats"], "new", True,
                     lambda game: game.shot("first-start", game.wait("main menu", main_menu, 120)),
                     lambda game: level_features(game, True))
    if "(stored)" not in log:
        raise Failed("the second start did not use the stored 3D test")


def level_features(game, is3d):
    game.shot("menu", game.wait("main menu", main_menu, 120))
    game.click(*MENU_PLAY)
    game.shot("map", game.wait("map", map_screen, 60))
    game.click(*MAP_PLAY)
    game.wait("level 1", play_screen, 60)
    time.sleep(2.0)
    game.key("Return")
    # The titles drop; the first piece comes to rest.
    time.sleep(3.0)
    screen = game.screen()
    game.check(screen, "level1-scenery", fire_lit(screen) and fireplace_shown(screen),
               "level 1 shows no fireplace with its fire")

    # A carried piece over the flame, then dropped into it.
    game.take()
    game.move(*FLAME)
    time.sleep(0.3)
    game.shot("carried-over-fire")
    game.click(*FLAME, settle=0.05)
    burnt = time.monotonic()
    time.sleep(0.4)
    screen = game.screen()
    haze = screen.points(HAZE_BOX, haze_colour)
    if is3d:
        game.check(screen, "burning-haze", len(haze) > 30, "no haze rises from the burnt piece")
    else:
        game.check(screen, "burning", len(haze) < 10, "the software path shows haze")
    time.sleep(1.2)
    screen = game.screen()
    game.check(screen, "fire-out", not fire_lit(screen), "the fire did not go out")

    # While the fire is out, pieces are placed at a player's pace; the third
    # of a row makes a combo, whose text floats up. One place stays free, so
    # the level goes on.
    for number, (column, row) in enumerate(LEVEL1_PIECES[:-1]):
        time.sleep(max(0.0, burnt + 3.0 + 3.5 * number - time.monotonic()))
        game.take()
        before = game.screen()
        game.put(column, row, settle=0.1)
        if number == 2:
            # The text starts on the pieces and rises above the grid.
            time.sleep(1.0)
            screen = game.screen()
            box = (GRID_OFFSET[0] + 20 * 11, 290, GRID_OFFSET[0] + 20 * 24, GRID_OFFSET[1] + 35 * 6 - 2)
            text = screen.changed(before, box, 2)
            game.check(screen, "level1-combo", len(text) > 60, "no combo text floats up from the placed pieces")
    screen = game.screen()
    game.check(screen, "still-out", not fire_lit(screen), "the fire came back before its out-time")
    time.sleep(max(0.0, burnt + FIRE_OUT_TIME - 0.2 - time.monotonic()))
    game.shot("fire-growing")
    time.sleep(0.8)
    screen = game.screen()
    game.check(screen, "fire-back", fire_lit(screen), "the fire did not grow back")

    # Level 2: the same location, and the wood beside the fire.
    game.key("F5")
    time.sleep(3.0)
    screen = game.wait("level 2", play_screen, 30)
    game.check(screen, "level2-scenery", fire_lit(screen) and fireplace_shown(screen),
               "level 2 shows no fireplace with its fire")

    # Level 3: a pearl laid in the grid, collected by a piece put on it.
    game.key("F5")
    time.sleep(3.0)
    screen = game.wait("level 3", play_screen, 30)
    game.check(screen, "level3-scenery", fire_lit(screen) and fireplace_shown(screen),
               "level 3 shows no fireplace with its fire")
    collect_pearl(game)


def grid_box(rows):
    columns = [column for row in rows.values() for column in row]
    return (GRID_OFFSET[0] + 20 * min(columns), GRID_OFFSET[1] + 35 * min(rows),
            GRID_OFFSET[0] + 20 * max(columns) + 40, GRID_OFFSET[1] + 35 * (max(rows) + 1))


def collect_pearl(game):
    cells = [(column, row) for row, columns in LEVEL3_ROWS.items() for column in columns]
    box = grid_box(LEVEL3_ROWS)
    for attempt in range(4):
        game.key("F8")
        # The pearl fades in.
        time.sleep(1.2)
        screen = game.screen()
        pearl = screen.points(box, pearl_colour)
        if len(pearl) < 20:
            continue
        # One pearl: the pink points around the first one found.
        pearl = [(x, y) for x, y in pearl if abs(x - pearl[0][0]) < 16 and abs(y - pearl[0][1]) < 24]
        column, row = cell_at(*centre(pearl), cells)
        # The carried piece's up cell is its first: a pearl on a down cell is
        # covered by a piece put one column to the left.
        left = column if (column + row) % 2 == 0 else column - 1
        if left not in LEVEL3_ROWS[row] or left + 1 not in LEVEL3_ROWS[row]:
            continue
        game.shot("pearl", screen)
        before = screen
        for tries in range(3):
            game.take(two_cell=True)
            game.put(left, row, settle=0.05)
            placed = time.monotonic()
            # The pearl is counted as it is collected, flies for 900 ms and
            # ends in the counter's pearl, which plays its animation.
            shots = []
            for _ in range(3):
                shots.append(game.screen())
                time.sleep(0.15)
            if shots[-1].differs(before, PEARLS_BOX):
                for number, flying in enumerate(shots):
                    game.shot("pearl-flying-%d" % (number + 1), flying)
                time.sleep(max(0.0, placed + 0.95 - time.monotonic()))
                game.shot("pearl-at-counter")
                return
            time.sleep(1.0)
        raise Failed("no piece put on the pearl's cell collected it")
    game.shot("no-pearl")
    raise Failed("F8 laid no pearl that a piece can cover")


def birds(program, out):
    in_session(program, out, "birds", ["cheats"], "saved", False, birds_room_records)


def birds_room_records(game):
    game.shot("menu", game.wait("main menu", main_menu, 120))
    game.click(*MENU_PLAY)
    game.shot("continue-question", game.wait("continue question", continue_window, 30))
    game.click(*CONTINUE_SAVED)
    game.wait("level 2", play_screen, 60)
    # The level comes in through the slow fade.
    time.sleep(1.0)
    game.shot("level2-continued")
    click_bird(game)

    # The level's Menu button pauses it; the paused window's Main menu leaves.
    game.click(*PLAY_MENU)
    game.shot("paused", game.wait("paused window", paused_window, 30))
    game.click(*PAUSED_MAIN_MENU)
    game.shot("menu-from-level", game.wait("main menu from the level", main_menu, 60))
    game.click(*MENU_TROPHY_ROOM)
    game.wait("trophy room", trophy_room, 60)
    game.move(*HELD_TROPHY)
    time.sleep(1.5)
    screen = game.screen()
    game.check(screen, "trophy-room-hovered", white_letters(screen, TROPHY_TEXT_BOX) > 40,
               "the trophy under the mouse shows no text")
    game.click(*TROPHY_ROOM_BACK)
    game.wait("main menu after the trophy room", main_menu, 60)
    game.click(*MENU_HIGH_SCORES)
    time.sleep(1.0)
    game.shot("records", game.wait("records window", records_window, 30))
    game.click(*RECORDS_OK)
    game.shot("menu-again", game.wait("main menu after the records", main_menu, 30))


def clusters(points, reach):
    """The middles of the groups of points that lie within reach of each other."""
    groups = []
    for point in points:
        group = next((group for group in groups
                      if any(abs(point[0] - x) <= reach and abs(point[1] - y) <= reach for x, y in group)), None)
        if group is None:
            groups.append([point])
        else:
            group.append(point)
    return [centre(group) for group in groups]


def click_bird(game):
    """Calls birds (F3) until one is clicked where it flies: a beak seen in
    two pictures gives its bird's speed, and the click leads the bird by the
    time a click takes. A hit floats the bird's score up where it was."""
    field = (0, 0, FIELD_RIGHT, 560)
    for call in range(4):
        game.key("F3")
        end = time.monotonic() + 8.0
        while time.monotonic() < end:
            t0 = time.monotonic()
            first = clusters(game.screen().points(field, beak_colour), 12)
            t1 = time.monotonic()
            second = clusters(game.screen().points(field, beak_colour), 12)
            pairs = [(a, b) for a in first for b in second
                     if 0 < abs(b[0] - a[0]) < 60 and abs(b[1] - a[1]) < 20 and 80 < b[0] < FIELD_RIGHT - 80]
            if pairs:
                break
            time.sleep(0.2)
        else:
            continue
        (x0, y0), (x1, y1) = pairs[0]
        speed = ((x1 - x0) / (t1 - t0), (y1 - y0) / (t1 - t0))
        # The beak leads the bird: its body lies behind it. The click comes
        # 0.15 s after the mouse is there.
        back = -12 if speed[0] > 0 else 12
        ahead = time.monotonic() - t1 + 0.25
        x, y = int(x1 + speed[0] * ahead) + back, int(y1 + speed[1] * ahead) + 4
        game.click(x, y, settle=0.05)
        screen = game.screen()
        score = screen.points((x - 80, y - 60, x + 80, y + 30), score_colour)
        if len(score) > 10:
            game.shot("bird-hit", screen)
            time.sleep(0.3)
            game.shot("bird-score-rising")
            return
        game.shot("bird-missed", screen)
    raise Failed("no bird called with F3 was hit")


SCENARIOS = {"first": [first], "features": [features], "birds": [birds], "all": [first, features, birds]}


def main():
    arguments = sys.argv[1:]
    out = None
    if arguments[:1] == ["--out"]:
        out = os.path.abspath(arguments[1])
        arguments = arguments[2:]
    scenario = "first"
    if arguments[:1] and arguments[0] in SCENARIOS:
        scenario = arguments[0]
        arguments = arguments[1:]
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
                   os.path.abspath(__file__), "--out", out, scenario, program]
        status = subprocess.run(command, env=environment).returncode
        print("window-play: the pictures and the game's output are in", out)
        return status
    for run in SCENARIOS[scenario]:
        try:
            run(program, out)
        except Failed as failure:
            print("window-play: %s: %s" % (run.__name__, failure))
            return 1
        print("window-play: %s played; the game ended cleanly and output.txt is clean" % run.__name__)
    return 0


if __name__ == "__main__":
    sys.exit(main())
