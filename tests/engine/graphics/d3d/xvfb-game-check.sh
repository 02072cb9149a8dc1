#!/bin/sh
# The game in a real X window under Xvfb, once in software and once on the 3D
# path, each screenshot from the X server at the same moment of the main menu
# and compared within the 3D path's tolerance.
#   xvfb-run -a -s '-screen 0 1280x1024x24' tests/engine/graphics/d3d/xvfb-game-check.sh build/<folder>
# The first run makes the 3D test (llvmpipe is refused as a card, so 3D stays
# off); the second stores "Is3D" = 1 first. Each run ends with a close request
# (SIGTERM reaches the window as WM_CLOSE). Needs xwd (x11-apps), xwininfo
# (x11-utils) and ImageMagick's convert. Exit 0 when the two screens match.
set -eu
build=$(cd "${1:?build folder}" && pwd)
source=$(cd "$(dirname "$0")/../../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
settings="$XDG_CONFIG_HOME/Halvane Studio/Floeward 2/settings.txt"

run() {
  (cd "$source/data" && exec "$build/game/floeward2") > "$work/$1.log" 2>&1 &
  game=$!
  sleep 3
  # The window is centred on the screen: cut its client area out of the root.
  geometry=$(xwininfo -root -tree | awk '/1024x768\+/ {print $0; exit}' | grep -o '1024x768+[0-9]*+[0-9]*')
  xwd -root -silent | convert xwd:- -crop "$geometry" +repage "png:$work/$1.png"
  kill -TERM "$game"
  wait "$game"
}

run software
sed -i 's/^CustomCursors=/Is3D=dword:1\nCustomCursors=/' "$settings"
run gl
grep "3D renderer:" "$work/gl.log"
"$build/tools/imgcmp" --tolerance 4 --allow 2% "$work/gl.png" "$work/software.png"
