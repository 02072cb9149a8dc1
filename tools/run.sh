#!/bin/sh
# Sets up a Debian machine, builds the optimised game (only the game, with its crash report program, not the
# benchmarks of the same build) and runs it on the bundled data.
set -eu
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset release
cmake --build --preset release --target floeward2
cd data
exec ../build/release/game/floeward2 "$@"
