#!/bin/sh
# Sets up a Debian machine, builds the optimised program and runs it on the bundled data.
set -eu
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset release
cmake --build --preset release
cd data
exec ../build/release/game/floeward2 "$@"
