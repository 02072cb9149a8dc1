#!/bin/sh
# The benchmarks, run from the release build.
#   tools/bench.sh        every benchmark, then one table of every pairing of
#                         ours with a peer: operation, our time, the peer's,
#                         and the ratio peer / ours of interleaved pairs
#                         (median, min, max), each pairing checked first;
#                         exits 1 when a check failed
#   tools/bench.sh idle   the game at its main menu under SDL's dummy video
#                         driver (a 60 Hz display): the share of one core it
#                         uses over 10 seconds
#   tools/bench.sh startup
#                         the game's time from start to its first presented
#                         frame beside a bare SDL2 program's, with a first-start
#                         user folder and with a stored profile, and its
#                         resident memory at the main menu; under the dummy
#                         video driver and, where Xvfb is at hand, under X
#                         (tools/startup-bench.py)
set -eu
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 SDL_AUDIODRIVER=dummy
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bench=build/release/bench

# CPU ticks (user and system) of a process so far.
ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

if [ "${1:-}" = idle ]; then
    home=$(mktemp -d)
    (cd data && HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" SDL_VIDEODRIVER=dummy \
        exec ../build/release/game/floeward2 >/dev/null 2>&1) &
    game=$!
    # Loading the start-up groups and reaching the menu take a moment.
    sleep 3
    start=$(ticks "$game")
    sleep 10
    end=$(ticks "$game")
    kill "$game"
    wait "$game" 2>/dev/null || true
    rm -rf "$home"
    hertz=$(getconf CLK_TCK)
    awk -v t=$((end - start)) -v hz="$hertz" 'BEGIN { printf "main menu, dummy video at 60 Hz: %.1f %% of one core over 10 s\n", 100 * t / hz / 10 }'
    exit 0
fi

if [ "${1:-}" = startup ]; then
    SDL_VIDEODRIVER=dummy python3 tools/startup-bench.py build/release
    if command -v xvfb-run >/dev/null 2>&1; then
        echo
        SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1024x768x24' python3 tools/startup-bench.py build/release
    fi
    exit 0
fi

table=$(mktemp)
log=build/release/bench.log
: >"$log"
export FLOEWARD_BENCH_TABLE="$table"
status=0
for program in BlitBenchmark DisplayBench FrameBench PakBench CoreDataBench ImageDecodeBench MixerBench ResourceLoadBench \
    FontDrawBench; do
    echo "== $program" >>"$log"
    "$bench/$program" >>"$log" 2>&1 || status=1
done
# The game-like frame presents through a real X window where Xvfb is at hand.
echo "== GameFrameBench" >>"$log"
if command -v xvfb-run >/dev/null 2>&1; then
    SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1024x768x24' "$bench/GameFrameBench" >>"$log" 2>&1 || status=1
else
    SDL_VIDEODRIVER=offscreen "$bench/GameFrameBench" >>"$log" 2>&1 || status=1
fi
awk -F '\t' 'BEGIN { printf "%-40s %14s %-12s %14s %7s %7s %7s  %s\n", "operation", "ours", "peer", "peer", "median", "min", "max", "check" }
    { printf "%-40s %14s %-12s %14s %7s %7s %7s  %s\n", $1, $2, $3, $4, $5, $6, $7, $8 }' "$table"
echo "(ratio = peer time / our time, per interleaved pair: above 1 we are faster)"
echo
grep -hE '^(GameLikeFrame|LoadStartUpGroups|DecodeStartUpPictures|ImageFont|SysFont)' "$log" || true
echo "(every benchmark's own output: $log)"
if grep -q 'FAILED' "$table"; then
    echo "a pairing's check failed" >&2
    status=1
fi
rm -f "$table"
exit $status
