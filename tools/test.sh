#!/bin/sh
# Sets up a Debian machine, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test headless.
set -eu
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
# ccache keys on paths relative to the checkout, so clones in other folders share it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset asan
cmake --build --preset asan
# The release build (the game the README runs, and the benchmarks) must keep
# building too; its benchmarks are run by tools/bench.sh, not here.
cmake --preset release
cmake --build --preset release
# The libFuzzer targets must keep building with the set-up's clang; here they are
# only built (their preset builds nothing else), never run.
cmake --preset fuzz
cmake --build --preset fuzz
# A failed run shows the failing tests' own output again at its end, where a
# short tail of the log still holds it; the run fails either way.
ctest --preset asan || {
    ctest --preset asan --rerun-failed --output-on-failure 2>&1 | tail -n 150
    exit 1
}
