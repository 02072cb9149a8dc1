#!/usr/bin/env python3
"""Times the game's start beside a bare SDL2 program's:

    tools/startup-bench.py BUILD [RUNS]

BUILD is the release build folder (build/release). Both programs run under
the video driver SDL_VIDEODRIVER names (tools/bench.sh startup runs this
script under the dummy driver and under Xvfb) with the build's present probe
loaded, which notes the first frame either presents. The game runs from
data/ twice over: with a first-start user folder (a new, empty one each run)
and with a stored profile (a copy, each run, of a user folder that a start
of its own made and closed, holding the player Anna's profiles, records and
saved game). Each of the RUNS runs (10 by default) starts the game and the
bare program one after the other, the one that goes first taking turns, and
gives the ratio of their times from start to the first presented frame; the
game's resident memory is read once it has settled at the main menu (its
loading done, a 200 ms stretch in which it uses less than a third of a
core). Printed per user folder: the median times, the median ratio (game /
bare) with its range, and the median resident memory with its anonymous and
file-backed parts.
"""

import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE = os.path.join(SOURCE, "tests", "data", "window", "saved")
# Where the game keeps its saves below XDG_DATA_HOME.
USER_FOLDER = os.path.join("Merrowin Halvane", "Floeward 2")
# How long a start may take before the run counts as failed.
TIMEOUT = 30.0


class Failed(Exception):
    pass


def environment(home, probe, descriptor):
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_DATA_HOME=os.path.join(home, "data"), SDL_AUDIODRIVER="dummy", LD_PRELOAD=probe,
                FLOEWARD_PRESENT_FD=str(descriptor))


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def resident(pid):
    """VmRSS, RssAnon and RssFile of the process, in MB."""
    values = {}
    with open("/proc/%d/status" % pid) as file:
        for line in file:
            name, _, rest = line.partition(":")
            if name in ("VmRSS", "RssAnon", "RssFile"):
                values[name] = int(rest.split()[0]) / 1024.0
    return values


def settle(pid):
    """Waits until the process uses less than a third of a core over 200 ms."""
    hertz = os.sysconf("SC_CLK_TCK")
    deadline = time.monotonic() + TIMEOUT
    before = cpu_ticks(pid)
    while time.monotonic() < deadline:
        time.sleep(0.2)
        now = cpu_ticks(pid)
        if (now - before) / hertz < 0.2 / 3:
            return
        before = now
    raise Failed("the game did not settle at its menu")


def run(program, cwd, home, probe, measure_memory):
    """Starts the program; the milliseconds to its first presented frame and,
    when asked, its resident memory once settled."""
    reader, writer = os.pipe()
    try:
        start = time.monotonic_ns()
        process = subprocess.Popen([program], cwd=cwd, env=environment(home, probe, writer), pass_fds=(writer,),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        writer = None
        try:
            ready, _, _ = select.select([reader], [], [], TIMEOUT)
            line = os.read(reader, 64) if ready else b""
            if not line.strip():
                raise Failed("%s presented no frame (exit status %s)" % (program, process.poll()))
            milliseconds = (int(line) - start) / 1e6
            memory = None
            if measure_memory:
                settle(process.pid)
                memory = resident(process.pid)
            return milliseconds, memory
        finally:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    finally:
        os.close(reader)
        if writer is not None:
            os.close(writer)


def stored_profile(build, probe, work):
    """A user folder after one start and close of the game, with the player
    Anna's saves, scrambled as the game stores them."""
    home = os.path.join(work, "stored")
    os.makedirs(home)
    run(os.path.join(build, "game", "floeward2"), os.path.join(SOURCE, "data"), home, probe, True)
    saves = os.path.join(home, "data", USER_FOLDER, "saves")
    os.makedirs(saves, exist_ok=True)
    savetool = os.path.join(build, "tools", "savetool")
    for name in sorted(os.listdir(FIXTURE)):
        with open(os.path.join(saves, name), "wb") as file:
            subprocess.run([savetool, "unscramble", os.path.join(FIXTURE, name)], stdout=file, check=True)
    return home


def series(build, probe, work, template, runs):
    game = os.path.join(build, "game", "floeward2")
    bare = os.path.join(build, "bench", "BareWindow")
    games, bares, ratios, memories = [], [], [], []
    for index in range(runs):
        home = os.path.join(work, "run")
        shutil.rmtree(home, ignore_errors=True)
        if template:
            shutil.copytree(template, home)
        else:
            os.makedirs(home)
        if index % 2 == 0:
            ours, memory = run(game, os.path.join(SOURCE, "data"), home, probe, True)
            theirs, _ = run(bare, SOURCE, home, probe, False)
        else:
            theirs, _ = run(bare, SOURCE, home, probe, False)
            ours, memory = run(game, os.path.join(SOURCE, "data"), home, probe, True)
        games.append(ours)
        bares.append(theirs)
        ratios.append(ours / theirs)
        memories.append(memory)
    shutil.rmtree(os.path.join(work, "run"), ignore_errors=True)
    middle = sorted(memories, key=lambda m: m["VmRSS"])[len(memories) // 2]
    return statistics.median(games), statistics.median(bares), statistics.median(ratios), min(ratios), max(
        ratios), middle


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    probe = os.path.join(build, "bench", "libPresentProbe.so")
    driver = os.environ.get("SDL_VIDEODRIVER", "")
    work = tempfile.mkdtemp(prefix="startup-bench")
    try:
        template = stored_profile(build, probe, work)
        print("%-28s %10s %10s %7s %7s %7s %9s %9s %9s" % ("start (video: %s)" % driver, "game", "bare", "ratio",
                                                               "min", "max", "rss", "anon", "file"))
        for name, folder in (("first start", None), ("stored profile", template)):
            game, bare, ratio, low, high, memory = series(build, probe, work, folder, runs)
            print("%-28s %8.1fms %8.1fms %7.2f %7.2f %7.2f %7.1fMB %7.1fMB %7.1fMB" % (
                name, game, bare, ratio, low, high, memory["VmRSS"], memory["RssAnon"], memory["RssFile"]))
    except Failed as failure:
        print("startup-bench: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
