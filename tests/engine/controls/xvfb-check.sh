#!/bin/sh
# The sample application's question and edit field in a real X window under
# Xvfb, driven through the X server: the question is dragged by its header and
# answered YES with the mouse, "Zoë" is typed into the field, and the scripted
# close request ends the run cleanly.
#   xvfb-run -a -s '-screen 0 640x480x24' tests/engine/controls/xvfb-check.sh build/asan
# Needs xdotool, xwd (x11-apps) and ImageMagick's convert. Exit 0 when the
# sample logged the answer and the text; the screenshots stay in the folder it prints.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
echo "1200 close" > "$work/script"
# The system's D-Bus library keeps a buffer to the end: no leak of ours.
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "$build/tests/engine/app/SampleApp" --controls \
  --log "$work/log.txt" --script "$work/script" > "$work/output.txt" 2>&1 &
sample=$!
sleep 2
window=$(xdotool search --name "Floeward shell sample" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
shot() { xwd -root -silent | convert xwd:- -crop "320x240+$X+$Y" +repage "$work/$1.png"; }
shot question
# The question is 160 pixels wide at (80, 48): dragged by its header 40 right and 32 down.
xdotool mousemove $((X + 100)) $((Y + 60)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((X + 100 + step * 5)) $((Y + 60 + step * 4))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
shot dragged
# YES in its new place, then the edit field, then the typing.
xdotool mousemove $((X + 170)) $((Y + 211)) click 1
sleep 0.3
xdotool mousemove $((X + 100)) $((Y + 22)) click 1
sleep 0.2
xdotool type --delay 80 "Zoë"
sleep 0.5
shot typed
status=0
wait "$sample" || status=$?
echo "screenshots and log in $work"
[ "$status" -eq 0 ] || { echo "the sample ended with $status"; exit 1; }
grep -q "^dialog 5 button 1000$" "$work/log.txt" || { echo "the question was not answered YES"; exit 1; }
# The field's text is Windows-1252: ë is the byte 0xEB.
grep -q "^edit Zo$(printf '\353')$" "$work/log.txt" || { echo "the field does not hold Zoë"; exit 1; }
echo "dragged, answered and typed"
