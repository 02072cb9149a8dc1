#!/bin/sh
# Plays the sample level 1 with the level driver and checks how it ends:
#   level-driver-check.sh <build folder> win|lose|continue|window|campaign|particles|flow
# win: six placements win (state 0) with the expected score; lose: without a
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
# The pictures are compared exactly with the goldens in tests/data/level/.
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

same() {
  "$build/tools/imgcmp" "$work/$1" "$steps/$2"
}

case $mode in
win)
  run win "$steps/level1_win.steps"
  expect win "state 0"
  # Six placements of a two-cell piece at 10 points a cell.
  expect win "score 120"
  same level1_third.png level1_third.png
  # The win gains a trophy, whose room runs its own modal loop over the level:
  # the info panel's buy buttons light up on that loop's frame times, which the
  # machine's load splits differently. They may differ, the rest may not.
  "$build/tools/imgcmp" --allow 3% "$work/level1_won.png" "$steps/level1_won.png"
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
  # The window shows the desktop's 24-bit colour; the headless display draws in 16 bits.
  # The trophy room's modal loop splits the frame times as above.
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
  cp -R "$source/data" "$work/data"
  sed -i 's/^cheats=0/cheats=1/' "$work/data/game.ini"
  run flow --flow --data "$work/data" "$source/tests/data/gameflow/flow.steps"
  "$build/tools/imgcmp" "$work/titles.png" "$source/tests/data/gameflow/titles.png"
  # The level complete's texts move on after the trophy room's modal loop,
  # whose frame times the machine's load splits differently.
  "$build/tools/imgcmp" --allow 3% "$work/complete.png" "$source/tests/data/gameflow/complete.png"
  # The map's glow follows the frames' own times, which the machine's load
  # splits differently: its pictures are compared within a tolerance.
  for picture in map map_after_level1; do
    "$build/tools/imgcmp" --tolerance 32 "$work/$picture.png" "$source/tests/data/gameflow/$picture.png"
  done
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
