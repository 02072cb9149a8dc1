#!/bin/sh
# Runs the game's front end with the front-end driver on data/ and checks it:
#   frontend-driver-check.sh <build folder>
# Every picture the steps take equals its golden in tests/data/frontend/ (but
# for the menu's moving scenery, see below), no script reported an error (a
# line starting with "-- " or with the time of day), the game ended by itself
# after the last step, and the profiles file holds the one player the steps
# leave, current.
set -eu
# The leak checker's tracer can crash on the dynamic thread-local storage of
# Mesa's drivers, which every run loads for its 3D test: these runs check for
# memory errors, the unit tests for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$(cd "${1:?build folder}" && pwd)
source=$(cd "$(dirname "$0")/../../.." && pwd)
goldens="$source/tests/data/frontend"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A home of its own: settings, saves and the one-instance lock. Its saves
# hold the profile of profiles.xml (kept plain here, scrambled as the game
# stores it), whose trophies and medals the trophy room shows.
saves="$work/data/Merrowin Halvane/Floeward 2/saves"
mkdir -p "$saves"
"$build/tools/savetool" unscramble "$goldens/profiles.xml" > "$saves/profiles.xml"
if ! XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  "$build/tests/game/screens/FrontEndDriver" --out "$work" "$goldens/frontend.steps" > "$work/run.log" 2>&1; then
  cat "$work/run.log"
  echo "the run failed"
  exit 1
fi
if ! grep -qx ended "$work/run.log"; then
  cat "$work/run.log"
  echo "the game did not end by itself"
  exit 1
fi
if grep -E '^(-- |[0-9][0-9]:[0-9][0-9]:[0-9][0-9]: )' "$work/run.log"; then
  echo "a script reported an error"
  exit 1
fi
# The profiles the steps made, renamed and deleted: Berta alone, and current
# (names are kept in base64: "QmVydGE=").
profiles=$(find "$work/data" -name profiles.xml)
saved=$("$build/tools/savetool" unscramble "$profiles")
if [ "$(printf '%s\n' "$saved" | grep -c '<profile ')" != 1 ] \
  || ! printf '%s\n' "$saved" | grep -q '<profile name="QmVydGE="' \
  || ! printf '%s\n' "$saved" | grep -q '<profiles [^>]*current="QmVydGE="'; then
  printf '%s\n' "$saved"
  echo "profiles.xml does not hold Berta alone and current"
  exit 1
fi
failed=0
# The main menu's swinging logo and its clouds move partly by updates and partly
# by frames; on a loaded machine the loop can still meet the menu on another
# phase than the golden's (the driver holds it only through start-up), which
# moves them by a step: up to 1.5 % of the pixels, all in the scenery, may differ.
for picture in $(sed -n 's/^shot //p' "$work/run.log"); do
  "$build/tools/imgcmp" --allow 1.5% "$work/$picture" "$goldens/$picture" || failed=1
done
exit $failed
