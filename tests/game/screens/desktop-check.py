#!/usr/bin/env python3
"""Plays the game on X desktops, as a player would:

    desktop-check.py BUILD-FOLDER fullscreen|cursor [PICTURE-FOLDER]

Each run has an X server of its own (Xvfb, 24-bit) with a window manager
(openbox), and a per-user folder of its own.

fullscreen: the game started in full screen on desktops of two sizes, as by a
player who chose full screen in the options and started again. First the game
runs in a window
on a 1280 x 1024 desktop: its pictures of the new player's window over the
main menu and of the quit question are the references. Then, with
ScreenMode=dword:1 in its settings, on a 1280 x 1024 and on a 1024 x 768
desktop: the main menu must show within 10 s, filling the desktop at its own
aspect (on 1280 x 1024 between black bars above and below) and, scaled back,
like the windowed menu; clicks at the new player's OK and at Quit, placed on
the scaled screen, must open the quit question, and the close request must
end the game with status 0. Last the X server is stopped under a game in full
screen: the game must end with a non-zero status, one line that says why, and
no crash report.

cursor: with "Custom cursors" on (CustomCursors=dword:1), in full screen on a
1280 x 1024 desktop, the pointer is moved without a click, in the main menu
and in the tutorial's level: the cursor the game draws must be at each place
the pointer went to.

Skipped (status 77) without Xvfb, openbox, xdotool, xwd or ImageMagick's
convert. The pictures stay in PICTURE-FOLDER when one is named.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
GAME_WIDTH, GAME_HEIGHT = 1024, 768
SETTINGS_FOLDER = os.path.join("Halvane Studio", "Floeward 2")
USER_FOLDER = os.path.join("Merrowin Halvane", "Floeward 2")
# From data/properties: the new player window's OK and the main menu's Quit.
NEW_PLAYER_OK = (502, 458)
MENU_QUIT = (512, 604)
# A band of the main menu's sky, light where the loading screen is night.
SKY = (100, 150, 300, 200)
MENU_WITHIN = 10.0
# Windows fade in: the time a picture waits after the click that opens one.
SETTLE = 1.5
# Snow, birds and clouds move on their own: the pictures of two runs differ
# there (about 1 % of the pixels), and a little where the picture was scaled
# by nearest pixel and back. The dialogs lie over the middle of the menu,
# where a different one changes a quarter of the pixels.
TOLERANCE = ["--tolerance", "64", "--allow", "3%"]
DIALOG = (300, 180, 720, 520)
DIALOG_TOLERANCE = ["--tolerance", "64", "--allow", "6%"]


class Failed(Exception):
    pass


class XServer:
    """Xvfb on a display of its own, with openbox managing its windows."""

    def __init__(self, width, height, work):
        self.width, self.height = width, height
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
                                        "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failed("Xvfb did not start")
        self.environment = dict(os.environ, DISPLAY=":" + number)
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The manager is there once it names itself on the root window.
        end = time.monotonic() + 10
        while time.monotonic() < end:
            found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.environment,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
            if "window id" in found:
                return
            time.sleep(0.1)
        raise Failed("openbox did not start")

    def run(self, *command, **options):
        return subprocess.run(list(command), env=self.environment, check=True, **options)

    def picture(self, path, window=None):
        """What the server shows (the window's client area, or the whole screen)
        as a PNG file."""
        xwd = self.run("xwd", "-silent", *(["-id", window] if window else ["-root"]), stdout=subprocess.PIPE).stdout
        subprocess.run(["convert", "xwd:-", "-depth", "8", path], input=xwd, check=True)

    def click(self, x, y, window=None):
        self.run("xdotool", "mousemove", *(["--window", window] if window else []), str(x), str(y))
        time.sleep(0.2)
        self.run("xdotool", "click", "1")

    def stop(self):
        for process in (self.manager, self.server):
            if process.poll() is None:
                process.terminate()
                process.wait()


class Game:
    def __init__(self, build, server, work, name, full_screen, settings_lines=()):
        self.server = server
        self.home = os.path.join(work, name)
        settings = os.path.join(self.home, "config", SETTINGS_FOLDER)
        os.makedirs(settings, mode=0o700)
        with open(os.path.join(settings, "settings.txt"), "w") as file:
            file.write("ScreenMode=dword:%d\n" % (1 if full_screen else 0))
            for line in settings_lines:
                file.write(line + "\n")
        environment = dict(server.environment, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                           XDG_DATA_HOME=os.path.join(self.home, "data"), SDL_VIDEODRIVER="x11",
                           SDL_AUDIODRIVER="dummy")
        # Mesa's drivers, which the 3D test loads, confuse the leak checker's tracer.
        environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        self.log_path = os.path.join(work, name + ".log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([os.path.join(build, "game", "floeward2")], cwd=os.path.join(SOURCE, "data"),
                                        env=environment, stdout=self.log, stderr=subprocess.STDOUT)

    def output(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as file:
            return file.read()

    def wait_end(self, seconds):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failed("the game did not end within %d s" % seconds)

    def close(self):
        """The close request (SDL makes a terminate signal into the window's)."""
        self.process.send_signal(signal.SIGTERM)
        status = self.wait_end(30)
        if status != 0:
            raise Failed("the close request ended the game with status %d:\n%s" % (status, self.output()))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


def pixels(path, box):
    """The box's pixels in the PNG, as bytes of red, green and blue."""
    x0, y0, x1, y1 = box
    geometry = "%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0)
    return subprocess.run(["convert", path, "-crop", geometry, "+repage", "-depth", "8", "rgb:-"],
                          stdout=subprocess.PIPE, check=True).stdout


def brightness(path, box):
    """The mean of the box's channels in the PNG."""
    raw = pixels(path, box)
    return sum(raw) / max(len(raw), 1)


def game_picture(server, shot, path):
    """The game's screen out of a full-screen shot: the picture fitted into the
    desktop at its aspect, scaled back to the game's size."""
    scale = min(server.width / GAME_WIDTH, server.height / GAME_HEIGHT)
    width, height = round(GAME_WIDTH * scale), round(GAME_HEIGHT * scale)
    left, top = (server.width - width) // 2, (server.height - height) // 2
    subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage",
                    "-filter", "point", "-resize", "%dx%d!" % (GAME_WIDTH, GAME_HEIGHT), path], check=True)
    return (left, top, scale)


def to_screen(place, fit):
    left, top, scale = fit
    return (left + int((place[0] + 0.5) * scale), top + int((place[1] + 0.5) * scale))


def same(build, picture, reference, what):
    """Fails unless the picture is the reference, and its dialogs the reference's."""
    x0, y0, x1, y1 = DIALOG
    geometry = "%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0)
    parts = []
    for path in (picture, reference):
        part = path[:-len(".png")] + "_dialog.png"
        subprocess.run(["convert", path, "-crop", geometry, "+repage", part], check=True)
        parts.append(part)
    for tolerance, pair in ((TOLERANCE, [picture, reference]), (DIALOG_TOLERANCE, parts)):
        result = subprocess.run([os.path.join(build, "tools", "imgcmp")] + tolerance + pair,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            raise Failed("%s differs from the windowed game's (%s): %s" % (what, os.path.basename(pair[0]),
                                                                           result.stdout.strip()))


def wait_for_menu(grab, seconds, what):
    """Grabs pictures until the main menu's sky shows; the time it took."""
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        path = grab()
        if brightness(path, SKY) > 150:
            return time.monotonic() - start
        time.sleep(0.25)
    raise Failed("no main menu within %d s %s" % (seconds, what))


def windowed_references(build, work, out):
    server = XServer(1280, 1024, work)
    game = None
    try:
        game = Game(build, server, work, "windowed", False)
        window = None
        end = time.monotonic() + 60
        while not window and time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Floeward"],
                                   env=server.environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True).stdout.split()
            window = found[0] if found else None
            time.sleep(0.25)
        if not window:
            raise Failed("no game window within 60 s")
        path = os.path.join(out, "windowed.png")

        def grab():
            server.picture(path, window)
            return path

        wait_for_menu(grab, 60, "in a window")
        time.sleep(SETTLE)
        server.picture(os.path.join(out, "windowed_new_player.png"), window)
        server.click(*NEW_PLAYER_OK, window=window)
        time.sleep(SETTLE)
        server.click(*MENU_QUIT, window=window)
        time.sleep(SETTLE)
        server.picture(os.path.join(out, "windowed_quit.png"), window)
        game.close()
    finally:
        if game:
            game.stop()
        server.stop()


def full_screen(build, work, out, width, height):
    name = "full_%dx%d" % (width, height)
    server = XServer(width, height, work)
    game = None
    try:
        game = Game(build, server, work, name, True)
        shot = os.path.join(out, name + ".png")
        picture = os.path.join(out, name + "_game.png")
        fit = None

        def grab():
            nonlocal fit
            server.picture(shot)
            fit = game_picture(server, shot, picture)
            return picture

        took = wait_for_menu(grab, MENU_WITHIN, "in full screen on %d x %d" % (width, height))
        time.sleep(SETTLE)
        grab()
        os.replace(picture, os.path.join(out, name + "_new_player.png"))
        # The picture fills the desktop at its aspect; what is left is black.
        left, top, scale = fit
        bars = [(0, 0, width, top), (0, height - top, width, height), (0, 0, left, height),
                (width - left, 0, width, height)]
        for box in bars:
            if box[2] > box[0] and box[3] > box[1] and brightness(shot, box) > 1:
                raise Failed("the bar %s of %s is not black" % (box, os.path.basename(shot)))
        same(build, os.path.join(out, name + "_new_player.png"), os.path.join(out, "windowed_new_player.png"),
             "the full-screen menu")
        server.click(*to_screen(NEW_PLAYER_OK, fit))
        time.sleep(SETTLE)
        server.click(*to_screen(MENU_QUIT, fit))
        time.sleep(SETTLE)
        grab()
        os.replace(picture, os.path.join(out, name + "_quit.png"))
        same(build, os.path.join(out, name + "_quit.png"), os.path.join(out, "windowed_quit.png"),
             "the full-screen quit question")
        game.close()
        print("%d x %d: the main menu in %.1f s, the quit question, the close request" % (width, height, took))
    finally:
        if game:
            game.stop()
        server.stop()


def display_lost(build, work, out):
    server = XServer(1280, 1024, work)
    game = None
    try:
        game = Game(build, server, work, "lost", True)
        shot = os.path.join(out, "lost.png")
        picture = os.path.join(out, "lost_game.png")

        def grab():
            server.picture(shot)
            game_picture(server, shot, picture)
            return picture

        wait_for_menu(grab, MENU_WITHIN, "before the X server stops")
        server.stop()
        status = game.wait_end(30)
        output = game.output()
        if status == 0 or status < 0:
            raise Failed("the lost display ended the game with status %d:\n%s" % (status, output))
        if "connection to the display" not in output:
            raise Failed("the game did not say that the display was lost:\n%s" % output)
        for sign in ("Uncaught exception", "Dead Reference", "XIO:"):
            if sign in output:
                raise Failed("the game's output shows \"%s\":\n%s" % (sign, output))
        if os.path.exists(os.path.join(game.home, "data", USER_FOLDER, "crash.txt")):
            raise Failed("the lost display left a crash report")
        print("the stopped X server ended the game with status %d" % status)
    finally:
        if game:
            game.stop()
        server.stop()


# The game draws its own cursor's 32 x 32 picture centred on the pointer.
CURSOR_BOX = 16
# Of the picture's pixels, this many at least differ clearly from what lies
# under them (the arrow's black outline on the sky or the field).
CURSOR_PIXELS = 20
MENU_PLAY = (512, 324)
# Places of the main menu's sky and of the tutorial's field, none over a button.
MENU_PLACES = [(200, 200), (820, 250), (150, 420)]
LEVEL_PLACES = [(300, 300), (600, 200), (200, 500)]


def cursor_drawn(picture, other, place):
    """Whether the game's cursor shows at the place in the picture and not in
    the other picture (where the pointer was elsewhere)."""
    x, y = place
    box = (x - CURSOR_BOX, y - CURSOR_BOX, x + CURSOR_BOX, y + CURSOR_BOX)
    a, b = pixels(picture, box), pixels(other, box)
    differing = sum(1 for i in range(0, len(a), 3) if max(abs(a[i + c] - b[i + c]) for c in range(3)) > 100)
    return differing >= CURSOR_PIXELS


def play_screen(picture):
    # The info panel's blue right of the field.
    raw = pixels(picture, (1010, 395, 1020, 405))
    mean = [sum(raw[c::3]) / (len(raw) // 3) for c in range(3)]
    return all(abs(m - e) <= 40 for m, e in zip(mean, (0x28, 0x60, 0x88)))


def cursor_follows(build, work, out):
    server = XServer(1280, 1024, work)
    game = None
    try:
        game = Game(build, server, work, "cursor", True, ["CustomCursors=dword:1"])
        shot = os.path.join(out, "cursor.png")
        picture = os.path.join(out, "cursor_game.png")
        fit = None

        def grab(name=None):
            nonlocal fit
            server.picture(shot)
            fit = game_picture(server, shot, picture)
            if name:
                kept = os.path.join(out, name + ".png")
                shutil.copy(picture, kept)
                return kept
            return picture

        wait_for_menu(grab, 60, "with the custom cursors")
        time.sleep(SETTLE)
        server.click(*to_screen(NEW_PLAYER_OK, fit))
        time.sleep(SETTLE)

        def follow(places, where):
            shots = []
            for index, place in enumerate(places):
                server.run("xdotool", "mousemove", *[str(v) for v in to_screen(place, fit)])
                time.sleep(0.5)
                shots.append(grab("cursor_%s_%d" % (where, index)))
            for index, place in enumerate(places):
                other = shots[(index + 1) % len(shots)]
                if not cursor_drawn(shots[index], other, place):
                    raise Failed("the drawn cursor is not at %s %s, where the pointer went (%s)"
                                 % (where, place, os.path.basename(shots[index])))

        follow(MENU_PLACES, "menu")
        server.click(*to_screen(MENU_PLAY, fit))
        end = time.monotonic() + 60
        while not play_screen(grab()):
            if time.monotonic() > end:
                raise Failed("no tutorial level within 60 s of Play")
            time.sleep(0.25)
        time.sleep(SETTLE)
        follow(LEVEL_PLACES, "level")
        game.close()
        print("the drawn cursor followed the pointer in the main menu and in a level")
    finally:
        if game:
            game.stop()
        server.stop()


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in ("fullscreen", "cursor"):
        print(__doc__)
        return 2
    for tool in ("Xvfb", "openbox", "xdotool", "xwd", "xprop", "convert"):
        if not shutil.which(tool):
            print("no %s: skipped" % tool)
            return 77
    build = os.path.abspath(sys.argv[1])
    mode = sys.argv[2]
    work = tempfile.mkdtemp()
    out = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else work
    os.makedirs(out, exist_ok=True)
    try:
        if mode == "fullscreen":
            windowed_references(build, work, out)
            full_screen(build, work, out, 1280, 1024)
            full_screen(build, work, out, 1024, 768)
            display_lost(build, work, out)
        else:
            cursor_follows(build, work, out)
    except Failed as failure:
        print("desktop-check: %s" % failure)
        if out == work:
            out = tempfile.mkdtemp(prefix="desktop-check-")
            for name in os.listdir(work):
                if name.endswith(".png") or name.endswith(".log"):
                    shutil.copy(os.path.join(work, name), out)
        print("desktop-check: the pictures and logs are in %s" % out)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
