#!/bin/sh
# Makes the game's sound effects and music tracks: tones synthesised with sox,
# encoded with oggenc (fixed stream serial numbers, so a second run gives the
# same files). Needs the Debian packages sox and vorbis-tools.
#   tools/make-sounds.sh        writes data/sounds/*.ogg and data/music/*.ogg
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
sounds="$root/data/sounds"
music="$root/data/music"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$sounds" "$music"
serial=1000

# encode <wav> <ogg> <quality>
encode() {
  serial=$((serial + 1))
  oggenc --quiet --serial "$serial" --quality "$3" --output "$2" "$1"
}

# effect <name> <sox effects...>: a short mono sound effect.
effect() {
  name=$1
  shift
  sox -R -n -r 44100 -c 1 -b 16 "$work/$name.wav" "$@"
  encode "$work/$name.wav" "$sounds/$name.ogg" 2
}

# track <name> <seconds> <left Hz> <right Hz> [sox effects...]: a music track of
# two held tones. Every frequency is a multiple of 1/4 Hz and every length a
# whole number of seconds, so each tone ends a whole cycle and the track loops
# without a click.
track() {
  name=$1 seconds=$2 left=$3 right=$4
  shift 4
  sox -R -n -r 44100 -c 2 -b 16 "$work/$name.wav" synth "$seconds" sine "$left" sine "$right" vol 0.4 "$@"
  encode "$work/$name.wav" "$music/$name.ogg" 0
}

effect button_click synth 0.05 sine 1200 fade 0 0.05 0.04
effect window_open synth 0.25 sine 400-900 fade 0.01 0.25 0.1
effect window_close synth 0.25 sine 900-400 fade 0.01 0.25 0.1

# The main menu's track stays at one level, so a fade over it is easy to measure.
track mainmenu 4 220 330
track music1day 4 261.5 392.25 tremolo 2 30
track music1night 4 196 246.75 tremolo 1 40
track music2day 4 293.75 440 tremolo 4 20
track music2night 4 174.5 261.5 tremolo 0.5 50
track bonus 4 329.75 493.75 tremolo 8 30

# voice <folder> <name> <seconds> <sox synth arguments...>: a spoken line's stand-in,
# a warbling tone that rises and falls like a voice, played as a music track.
voice() {
  folder=$1 name=$2 seconds=$3
  shift 3
  mkdir -p "$sounds/$folder"
  sox -R -n -r 22050 -c 1 -b 16 "$work/$name.wav" synth "$seconds" "$@" tremolo 6 60 fade 0.05 "$seconds" 0.2 vol 0.5
  encode "$work/$name.wav" "$sounds/$folder/$name.ogg" 0
}

effect hint_created synth 0.3 sine 660-990 fade 0.01 0.3 0.15
effect pause_hint_created synth 0.3 sine 990-660 fade 0.01 0.3 0.15
voice hints hint_welcome 2 sine 180-240
voice story story_intro_1 2 sine 160-220
voice story story_intro_2 2 sine 220-150

# The grids: a hidden grid appearing, a cell destroyed on a bonus level. Added
# after the others, so that the stream serials of the files above stay as they were.
effect hidden_grid_apear synth 0.6 sine 500-1000 sine 750-1500 fade 0.05 0.6 0.3 vol 0.5
effect destroy_cell_on_bonus_level synth 0.2 pinknoise fade 0 0.2 0.15 vol 0.4

# The crab clearing the stream: a snapping click over a short splash.
effect crab_action synth 0.4 pinknoise square 180-90 fade 0 0.4 0.3 vol 0.4

# The cursor: a bonus cursor put away, a carried piece turning. Added last for
# the same reason.
effect bonus_off synth 0.3 sine 800-300 fade 0.01 0.3 0.15 vol 0.5
effect element_rotation synth 0.08 sine 1500-1800 fade 0 0.08 0.05 vol 0.4

# The level's effects: the bonus clock's warning tick, the frost of water pieces
# and the spatter bonus.
effect danger synth 0.15 square 880 fade 0 0.15 0.1 vol 0.3
effect water_elements_action synth 0.7 pinknoise sine 1800-600 fade 0.02 0.7 0.4 vol 0.4

# A letter of a drop text landing: a soft falling knock.
effect button_drop synth 0.12 sine 520-260 fade 0 0.12 0.09 vol 0.4

# The options window's sound slider: the tone played at the new volume when the
# slider is let go.
effect volume_sample synth 0.3 sine 660 sine 990 fade 0.01 0.3 0.15 vol 0.6

# The map: the mouse entering a level's dot, and a completed location's ice
# melting away.
effect map_button_on synth 0.12 sine 1000-1400 fade 0 0.12 0.08 vol 0.4
effect melt synth 1.5 pinknoise sine 600-200 fade 0.1 1.5 1.0 vol 0.4

# The animals: a clicked animal's bubbly blip, the shark's snapping bite.
effect interactive_animal synth 0.18 sine 600-1100 sine 900-1500 fade 0.01 0.18 0.1 vol 0.4
effect shark_eat synth 0.3 pinknoise square 140-60 fade 0 0.3 0.2 vol 0.5
# The records window: the exchange with the score server failed, a falling
# two-tone buzz.
effect connection_error synth 0.4 square 440-220 square 330-165 fade 0.01 0.4 0.2 vol 0.3
# The lightning clouds: a cloud darkening, a strike, a cloud clicked away.
effect cloud_transform synth 1.2 brownnoise sine 90-60 fade 0.3 1.2 0.6 vol 0.5
effect cloud_shot synth 0.6 whitenoise square 60-30 fade 0 0.6 0.5 vol 0.6
effect cloud_destroy synth 0.5 pinknoise sine 300-900 fade 0.02 0.5 0.3 vol 0.4
# The statistics windows: the three chimes of medals lighting up, rising from
# one to the next, and the tick of score counted up.
effect medal1 synth 0.5 sine 880 sine 1320 fade 0 0.5 0.4 vol 0.5
effect medal2 synth 0.5 sine 988 sine 1482 fade 0 0.5 0.4 vol 0.5
effect medal3 synth 0.6 sine 1175 sine 1760 fade 0 0.6 0.5 vol 0.5
effect count synth 0.05 square 1200 fade 0 0.05 0.03 vol 0.25
# The birds: a gull's and a tern's cry when one is hit. The trophy room: its
# opening chime, a new trophy reaching the centre, the mouse over a trophy and
# over the crown.
effect bird_gull synth 0.35 sine 1400-900 sine 1700-1100 fade 0.01 0.35 0.2 vol 0.5
effect bird_tern synth 0.25 square 2200-1600 fade 0.01 0.25 0.15 vol 0.3
effect trophy_room_apear synth 1.2 sine 523 sine 659 sine 784 fade 0.05 1.2 0.8 vol 0.4
effect trophy_get synth 0.8 sine 784-1568 sine 988-1976 fade 0.02 0.8 0.5 vol 0.5
effect mouse_on_trophy synth 0.1 sine 1320 fade 0 0.1 0.07 vol 0.3
effect mouse_on_crown synth 0.3 sine 1047 sine 1319 sine 1568 fade 0 0.3 0.2 vol 0.4
# The play field: a combo's bright rising arpeggio, a prize taken from a pearl
# shell, and a fire pair flaring up and burning out.
effect combo synth 0.45 sine 660-1320 sine 990-1980 fade 0.01 0.45 0.25 vol 0.5
effect point_from_shell synth 0.3 sine 1568 sine 2093 fade 0 0.3 0.22 vol 0.4
effect fire_elements_action synth 0.9 brownnoise sine 200-80 fade 0.05 0.9 0.6 vol 0.5
