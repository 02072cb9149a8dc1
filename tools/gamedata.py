"""The game's data folder for the scripts that run the game: a copy of it
with game.ini's developer switches of its choice turned on."""

import os
import re
import shutil


def copy_with_switch(source, target, *switches):
    """Copies the data folder source to target with the switches ("log",
    "cheats", ...) of game.ini set to 1."""
    shutil.copytree(source, target)
    ini = os.path.join(target, "game.ini")
    with open(ini) as file:
        settings = file.read()
    for switch in switches:
        settings = re.sub(r"^%s=0" % re.escape(switch), "%s=1" % switch, settings, flags=re.M)
    with open(ini, "w") as file:
        file.write(settings)
