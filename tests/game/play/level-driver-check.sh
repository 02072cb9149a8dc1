#!/bin/sh
# Plays the sample level 1 with the level driver and checks how it ends:
#   level-driver-check.sh <build folder> win|lose|continue|window|campaign|particles|flow|melt|bonus|creatures|fullrun|fullrun3d|shell|tutorial
# win: six placements win (state 0) with the expected score, and the level's
# statistics show, counting and with the medals lit; lose: without a
# click the level passes danger and its ending to the loss (state 1);
# continue: a game saved after the third placement, loaded into a fresh game,
# ends in the same win and picture; window: the win in a real X window under
# xvfb-run, the X server's screenshot of the last frame against the golden
# (skipped, status 77, without xvfb-run, xwd, xwininfo or ImageMagick's convert);
# campaign: levels 1, 5 (a bonus level) and 12 (three grids) each run on their
# own for 300 updates; particles: level 1 with a water and a fire piece, whose
# particles show on the 3D path (within a tolerance: llvmpipe's rounding) and
# not in software, where the run logs no error.
# flow: a new game from the main menu through the map, level 1 won, the map
# with level 2 open, level 2 lost twice, and the pause dialog's way back to the
# main menu, on a copy of data/ with the cheat keys on; its pictures (the map,
# the titles, the complete text, the map after level 1) against
# tests/data/gameflow/.
# melt: with the cheat keys, F5 up to level 10, filled (F10) and won: its
# scenery mid-melt, the map melting the first location, and the map once more
# after the main menu, melting nothing; bonus: level 5 under way and at its
# end (the bonus statistics); pictures against tests/data/features/.
# fullrun: the whole campaign from a first start in the driver's campaign
# mode (tests/data/campaign/fullrun.steps): the levels' reports, trophies,
# medals and local records it prints against tests/data/campaign/fullrun.txt,
# its pictures against the goldens there; fullrun3d: the same run drawn through
# OpenGL, its pictures within the 3D path's tolerance of their own goldens
# (NAME_gl.png: the 3D path draws the light and the particles of its own).
# creatures: level 7 (seed 42) on a profile that kept three animals from
# level 6, with a shark freed over the stream: the animals swim from the
# start, two runs trace the aquarium alike, and the picture in software (no
# sun) and on the 3D path (the sun on its arc) against its goldens.
# shell: level 2 with seed 1, its pearl shell open and its pearl clicked away:
# one pearl gained. tutorial: the tutorial with hints on, its welcome pause
# hint and the hint after the first floe is taken.
# The pictures are compared exactly with the goldens in tests/data/level/.
# tools/regenerate-goldens.sh runs a mode with every golden taken anew.
set -eu
# The leak checker's tracer can crash on the dynamic thread-local storage of
# Mesa's drivers, which every run loads for its 3D test: these runs check for
# memory errors, the unit tests for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$(cd "${1:?build folder}" && pwd)
mode=${2:?mode}
source=$(cd "$(dirname "$0")/../../.." && pwd)
steps="$source/tests/data/level"
driver="$build/tests/game/play/LevelDriver"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each run has a home of its own: settings, saves and the one-instance lock.
run() {
  name=$1
  shift
  if ! XDG_CONFIG_HOME="$work/$name/config" XDG_DATA_HOME="$work/$name/data" \
    "$driver" --out "$work" "$@" > "$work/$name.log" 2>&1; then
    cat "$work/$name.log"
    echo "the $name run failed"
    exit 1
  fi
}

expect() {
  if ! grep -qx "$2" "$work/$1.log"; then
    cat "$work/$1.log"
    echo "the $1 run did not print \"$2\""
    exit 1
  fi
}

# A run of the steps in tests/data/FOLDER from the main menu on, on a copy of
# data/ with the cheat keys on, the driver's options after the folder:
# flow_run NAME FOLDER [OPTION...]
flow_run() {
  name=$1
  folder=$2
  shift 2
  cp -R "$source/data" "$work/data"
  sed -i 's/^cheats=0/cheats=1/' "$work/data/game.ini"
  run "$name" --flow --data "$work/data" "$@" "$source/tests/data/$folder/$name.steps"
}

# A picture of a flow against its golden in tests/data/FOLDER, with imgcmp's
# options after the name: golden FOLDER NAME [OPTION...]
golden() {
  folder=$1
  picture=$2
  shift 2
  "$build/tools/imgcmp" "$@" "$work/$picture.png" "$source/tests/data/$folder/$picture.png"
}

same() {
  "$build/tools/imgcmp" "$work/$1" "$steps/$2"
}

case $mode in
win)
  run win "$steps/level1_win.steps"
  expect win "state 0"
  # Six placements of a two-cell piece at 10 points a cell, side by side in
  # one row: the third to the sixth each make a combo of 3 to 6 pieces at 10
  # points a piece.
  expect win "score 300"
  same level1_third.png level1_third.png
  # The won level holds under its statistics, counting and then with the
  # medals lit, after the trophy room that the win's trophy opened: that room
  # and the statistics run modal loops of their own, whose frame times the
  # machine's load splits differently (the info panel's buy buttons light up
  # on them, the icebergs drift on their own clock). They may differ, the rest
  # may not.
  for picture in level1_won level1_statistics_count level1_statistics; do
    "$build/tools/imgcmp" --allow 3% "$work/$picture.png" "$steps/$picture.png"
  done
  ;;
lose)
  run lose "$steps/level1_lose.steps"
  expect lose "state 1"
  expect lose "score 0"
  same level1_danger.png level1_danger.png
  # The try-again dialog's buttons animate on the frame times of its own modal
  # loop, which the machine's load splits differently: they may differ, the
  # rest of the picture may not.
  "$build/tools/imgcmp" --allow 3% "$work/level1_lost.png" "$steps/level1_lost.png"
  ;;
continue)
  run save "$steps/level1_save.steps"
  run continue --continue "$work/level1_third.xml" "$steps/level1_continue.steps"
  expect continue "state 0"
  # The scenery and the fireplace's glow move on clocks of their own, which a
  # saved game does not keep: the continued game has a picture of its own. The
  # info panel's buy buttons light up on the frames' own times, which the
  # machine's load splits differently, the more so after the trophy room's
  # modal loop over the won level: they may differ, the rest may not.
  "$build/tools/imgcmp" --allow 3% "$work/level1_continued.png" "$steps/level1_continued.png"
  ;;
window)
  for tool in xvfb-run xwd xwininfo convert; do
    command -v $tool > /dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
  done
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  cat > "$work/shoot.sh" <<SHOOT
#!/bin/sh
set -eu
SDL_VIDEODRIVER=x11 "$driver" --out "$work" --window "$steps/level1_win.steps" > "$work/window.log" 2>&1 &
game=\$!
for i in \$(seq 600); do
  grep -qx ready "$work/window.log" && break
  kill -0 \$game 2> /dev/null || break
  sleep 0.5
done
grep -qx ready "$work/window.log"
# The window is centred on the screen: its client area cut out of the root.
geometry=\$(xwininfo -root -tree | awk '/1024x768\+/ {print \$0; exit}' | grep -o '1024x768+[0-9]*+[0-9]*')
xwd -root -silent | convert xwd:- -crop "\$geometry" +repage "png:$work/window.png"
kill -TERM \$game
wait \$game || true
SHOOT
  chmod +x "$work/shoot.sh"
  if ! xvfb-run -a -s '-screen 0 1280x1024x24' "$work/shoot.sh"; then
    cat "$work/window.log"
    exit 1
  fi
  expect window "state 0"
  # The window shows the desktop's 24-bit colour; the headless display draws in
  # 16 bits. The last frame is the level's statistics; the modal loops split
  # the frame times as above.
  "$build/tools/imgcmp" --allow 5% "$work/window.png" "$steps/level1_won_window.png"
  ;;
campaign)
  for level in 1 5 12; do
    mkdir -p "$work/level$level"
    run level$level --level $((level - 1)) --out "$work/level$level" "$steps/run300.steps"
    same level$level/run300.png level${level}_300.png
  done
  ;;
particles)
  run software "$steps/level1_particles.steps"
  if grep -qi error "$work/software.log"; then
    cat "$work/software.log"
    echo "the software run logged an error"
    exit 1
  fi
  same particles.png level1_particles_software.png
  run gl --3d "$steps/level1_particles.steps"
  grep -q "^3D renderer:" "$work/gl.log" || { cat "$work/gl.log"; echo "the 3D run did not draw through OpenGL"; exit 1; }
  "$build/tools/imgcmp" --tolerance 4 "$work/particles.png" "$steps/level1_particles_gl.png"
  ;;
flow)
  flow_run flow gameflow
  # The level's snow (the feedback script) falls on the frames' own times,
  # which the machine's load splits differently: its flakes may differ. The
  # level complete's texts move on after the trophy room's modal loop, whose
  # frame times the load splits differently too.
  golden gameflow titles --allow 0.5%
  golden gameflow complete --allow 3%
  # The map's glow follows the frames' own times, which the machine's load
  # splits differently: its pictures are compared within a tolerance.
  for picture in map map_after_level1; do
    golden gameflow $picture --tolerance 32
  done
  ;;
melt)
  flow_run melt features
  # The level's snow falls on the frames' own times (see flow).
  golden features scenery_melt --allow 0.5%
  # The map's glow follows the frames' own times (see flow).
  for picture in map_melt map_again; do
    golden features $picture --tolerance 32
  done
  ;;
bonus)
  flow_run bonus features
  expect bonus "state 0"
  # The level's snow falls on the frames' own times (see flow), and the bonus
  # level's light differs across the whole picture by a few steps of grey with
  # the machine's load (up to 9 % of the pixels between a loaded and a quiet
  # run; 0.2 % between two quiet ones): the comparison allows for both.
  for picture in bonus_play bonus_end; do
    golden features $picture --allow 10%
  done
  ;;
fullrun | fullrun3d)
  if [ "$mode" = fullrun ]; then
    flow_run fullrun campaign --campaign
    suffix=""
    tolerance=""
  else
    flow_run fullrun campaign --campaign --3d
    grep -q "^3D renderer:" "$work/fullrun.log" || { cat "$work/fullrun.log"; echo "the run did not draw through OpenGL"; exit 1; }
    suffix=_gl
    tolerance="--tolerance 4"
  fi
  grep -E '^(level |trophies|new trophies |medals |record )' "$work/fullrun.log" > "$work/fullrun.txt"
  if [ -n "${FLOEWARD_REGENERATE:-}" ]; then
    cp "$work/fullrun.txt" "$source/tests/data/campaign/fullrun.txt"
  elif ! diff -u "$source/tests/data/campaign/fullrun.txt" "$work/fullrun.txt"; then
    echo "the campaign printed other facts"
    exit 1
  fi
  for picture in bird strike level15 veil room records; do
    [ -z "$suffix" ] || mv "$work/$picture.png" "$work/$picture$suffix.png"
    # shellcheck disable=SC2086
    golden campaign $picture$suffix $tolerance
  done
  ;;
shell)
  run shell --level 1 "$steps/level2_shell.steps"
  expect shell "level 2, pearls 1, score 0"
  same level2_shell.png level2_shell.png
  ;;
tutorial)
  run tutorial --level 1000 --hints "$steps/tutorial_hints.steps"
  same tutorial_welcome.png tutorial_welcome.png
  same tutorial_turn.png tutorial_turn.png
  ;;
creatures)
  for name in first second; do
    mkdir -p "$work/$name"
    run $name --seed 42 --level 6 --kept "$steps/level6_animals.xml" --out "$work/$name" "$steps/level7_animals.steps"
    grep -E '^(animals|stream) ' "$work/$name.log" > "$work/$name.trace"
  done
  # The level starts with the kept animals where the profile kept them.
  head -n 1 "$work/first.trace" | grep -qx 'animals crab@220,705:0 goldy_1@480,600:0 snail@700,710:0' \
    || { cat "$work/first.log"; echo "level 7 did not start with level 6's animals"; exit 1; }
  if ! cmp -s "$work/first.trace" "$work/second.trace"; then
    diff "$work/first.trace" "$work/second.trace"
    echo "two runs traced the aquarium differently"
    exit 1
  fi
  # The freed shark swims off the screen, comes back along the surface and
  # eats floating pieces: they spread as they go.
  grep -Eq '^stream [0-9]+ spreads [1-9]' "$work/first.trace" \
    || { cat "$work/first.log"; echo "the freed shark ate no floating piece"; exit 1; }
  same first/level7_animals.png level7_animals_software.png
  mkdir -p "$work/gl"
  run gl --3d --seed 42 --level 6 --kept "$steps/level6_animals.xml" --out "$work/gl" "$steps/level7_animals.steps"
  grep -q "^3D renderer:" "$work/gl.log" || { cat "$work/gl.log"; echo "the 3D run did not draw through OpenGL"; exit 1; }
  "$build/tools/imgcmp" --tolerance 4 "$work/gl/level7_animals.png" "$steps/level7_animals_gl.png"
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
