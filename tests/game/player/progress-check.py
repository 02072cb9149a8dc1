#!/usr/bin/env python3
"""Plays two sessions of the profile "Anna" with the level driver on one
per-user folder and checks what the saves keep between them.

    progress-check.py <level driver> <savetool> <source folder>

The first session wins level 1 with a pearl and quits in level 2; the saves
then hold Anna's best score and medals for level 1, her game saved in level 2
and the finished level's game queued for sending, each read back with the
save tool. The second session's Continue resumes level 2 with level 1's pearl.
"""

import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PROFILE = "Anna"


class CheckFailed(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise CheckFailed(what)


def play(driver, home, data, steps, name):
    """Runs the driver on the steps as a flow, on Anna's profile; its output."""
    environment = dict(os.environ)
    environment.update({
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "SDL_VIDEODRIVER": "dummy",
        "SDL_AUDIODRIVER": "dummy",
    })
    # Mesa's drivers, which every run loads, trip the leak checker's tracer:
    # these runs check for memory errors, the unit tests for leaks.
    options = environment.get("ASAN_OPTIONS", "")
    environment["ASAN_OPTIONS"] = (options + ":" if options else "") + "detect_leaks=0"
    run = subprocess.run([driver, "--flow", "--profile", PROFILE, "--data", data, "--out", home, steps],
                         env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        print(run.stdout)
        raise CheckFailed("the %s session failed" % name)
    return run.stdout


def expect_line(output, line, name):
    if line not in output.splitlines():
        print(output)
        raise CheckFailed("the %s session did not print \"%s\"" % (name, line))


def unscramble(savetool, path):
    run = subprocess.run([savetool, "unscramble", path], stdout=subprocess.PIPE, text=True)
    expect(run.returncode == 0, "savetool cannot read %s" % path)
    return run.stdout


def saves_folder(home):
    for folder, _, files in os.walk(os.path.join(home, "data")):
        if os.path.basename(folder) == "saves" and "profiles.xml" in files:
            return folder
    raise CheckFailed("no saves folder with profiles.xml under %s" % home)


def check_profiles(text):
    """Anna's profile: level 2 reached, the game saved, level 1's best score and medals."""
    if shutil.which("xmllint"):
        lint = subprocess.run(["xmllint", "--noout", "-"], input=text, text=True)
        expect(lint.returncode == 0, "the unscrambled profiles are no well-formed XML")
    root = ElementTree.fromstring(text)
    profiles = root.findall("profile")
    expect(len(re.findall(r"\blevel_logs=", text)) == len(profiles), "a profile without level logs")
    name = base64.b64encode(PROFILE.encode()).decode()
    anna = [profile for profile in profiles if profile.get("name") == name]
    expect(len(anna) == 1, "no single profile named %s" % PROFILE)
    anna = anna[0]
    expect(anna.get("max_level") == "1", "max_level is %s, not level 2's index 1" % anna.get("max_level"))
    expect(anna.get("is_saved") == "1", "the profile has no saved game")
    # One level record per campaign level, in the order of the level indexes.
    records = root.findall("profile_level_info")
    first = int(anna.get("level_infs").split()[0])
    level1 = records[first]
    expect(level1.get("score") == "300", "level 1's best score is %s" % level1.get("score"))
    expect(level1.get("pearls_count") == "1", "level 1's pearls are %s" % level1.get("pearls_count"))
    # The medal flags stand at 1 until the medal is won: no bonus used, no blizzard.
    expect(level1.get("bonus_used") == "0" and level1.get("feedback") == "0", "level 1's two medals are not kept")
    return anna.get("save_file_num")


def check_records(text):
    """The finished level 1 is in the local list and queued for sending, with its medals."""
    root = ElementTree.fromstring(text)
    rows = root.findall("record")
    table = root.find("records")
    expect(table is not None, "records.xml has no table row")
    name = base64.b64encode(PROFILE.encode()).decode()
    queued = [rows[int(index)] for index in table.get("send_records", "").split()]
    games = [row for row in queued if row.get("name") == name and row.get("sended") == "0"]
    expect(len(games) == 1, "Anna's game is not queued for sending once")
    game = games[0]
    expect(game.get("score") == "300" and game.get("level") == "1-1", "the queued game is not level 1's")
    expect(game.get("sun_medal") == "1" and game.get("star_medal") == "1", "the queued game lacks its medals")
    local = [rows[int(index)] for index in table.get("local", "").split()]
    expect(any(row.get("name") == name and row.get("score") == "300" for row in local),
           "Anna's game is not in the local list")


def main():
    driver, savetool, source = sys.argv[1], sys.argv[2], sys.argv[3]
    sys.path.insert(0, os.path.join(source, "tools"))
    import gamedata
    steps = os.path.join(source, "tests", "data", "player")
    with tempfile.TemporaryDirectory() as home:
        data = os.path.join(home, "game")
        gamedata.copy_with_switch(os.path.join(source, "data"), data, "cheats")
        try:
            first = play(driver, home, data, os.path.join(steps, "anna_first.steps"), "first")
            expect_line(first, "level 1, pearls 1, score 300", "first")
            expect_line(first, "level 2, pearls 1, score 0", "first")
            saves = saves_folder(home)
            profiles = unscramble(savetool, os.path.join(saves, "profiles.xml"))
            records = unscramble(savetool, os.path.join(saves, "records.xml"))
            try:
                number = check_profiles(profiles)
                check_records(records)
            except CheckFailed:
                print(profiles)
                print(records)
                raise
            expect(os.path.isfile(os.path.join(saves, number)), "the saved game %s is missing" % number)
            second = play(driver, home, data, os.path.join(steps, "anna_continue.steps"), "second")
            expect_line(second, "level 2, pearls 1, score 0", "second")
        except CheckFailed as failure:
            print("progress-check:", failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
