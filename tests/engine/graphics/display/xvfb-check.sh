#!/bin/sh
# The sample scene in a real X window under Xvfb, screenshot from the X server
# and compared pixel for pixel with the golden picture.
#   xvfb-run -a -s '-screen 0 1280x1024x24' tests/engine/graphics/display/xvfb-check.sh build/<folder>
# Needs xwd (x11-apps) and ImageMagick's convert. Exit 0 when the screen shows the golden.
set -eu
build=${1:?build folder}
source=$(cd "$(dirname "$0")/../../../.." && pwd)
shot=$(mktemp --suffix=.png)
ASAN_OPTIONS=detect_leaks=0 "$build/tests/engine/graphics/display/DisplaySample" --mode 8888 --seconds 4 &
sample=$!
sleep 2
# The window's client area sits at the root's top-left corner (no window manager).
xwd -root -silent | convert xwd:- -crop 320x240+0+0 +repage "png:$shot"
wait "$sample"
status=0
"$build/tools/imgcmp" "$shot" "$source/tests/data/display/sample_8888.png" || status=$?
rm -f "$shot"
exit $status
