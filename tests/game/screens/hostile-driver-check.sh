#!/bin/sh
# Runs the game's front end with the front-end driver against hostile input:
#   hostile-driver-check.sh <build folder>
# A profiles file that cannot be read is kept as .bad and the player is told
# once in a message that Enter closes; a main-menu script that never returns
# is stopped and named in the log while the menu goes on. Each run must end by
# itself after its last step (the quit question answered), with status 0.
set -eu
# As in the front end's own check: these runs check for memory errors, the
# unit tests for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$(cd "${1:?build folder}" && pwd)
source=$(cd "$(dirname "$0")/../../.." && pwd)
fixtures="$source/tests/data/hostile"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the driver on a home of its own: run NAME DATA STEPS
run() {
  if ! XDG_CONFIG_HOME="$work/$1/config" XDG_DATA_HOME="$work/$1/home" \
    "$build/tests/game/screens/FrontEndDriver" --data "$2" --out "$work/$1" "$3" > "$work/$1/run.log" 2>&1; then
    cat "$work/$1/run.log"
    echo "$1: the run failed"
    exit 1
  fi
  if ! grep -qx ended "$work/$1/run.log"; then
    cat "$work/$1/run.log"
    echo "$1: the game did not end by itself"
    exit 1
  fi
}

saves="$work/dropped/home/Merrowin Halvane/Floeward 2/saves"
mkdir -p "$saves"
printf 'not a save' > "$saves/profiles.xml"
run dropped "$source/data" "$fixtures/profiles_dropped.steps"
if [ "$(cat "$saves/profiles.xml.bad")" != "not a save" ]; then
  echo "dropped: the damaged profiles file is not kept as profiles.xml.bad"
  exit 1
fi
grep -q "profiles.xml is damaged" "$work/dropped/run.log" || { cat "$work/dropped/run.log"; echo "dropped: no log line"; exit 1; }

mkdir -p "$work/endless"
cp -R "$source/data" "$work/endless/data"
cp "$fixtures/mainmenu_endless_loop.lua" "$work/endless/data/scripts/mainmenu.lua"
run endless "$work/endless/data" "$fixtures/endless_menu_script.steps"
grep -q "the script scripts/mainmenu.lua is stopped" "$work/endless/run.log" \
  || { cat "$work/endless/run.log"; echo "endless: the stopped script is not named"; exit 1; }
[ -s "$work/endless/menu.png" ] || { echo "endless: the menu was not drawn"; exit 1; }
echo "hostile front-end runs passed"
