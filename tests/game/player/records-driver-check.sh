#!/bin/sh
# Runs the records window's online tabs with the front-end driver against
# tools/scoreserver.py on a copy of data/ whose branch file names the server:
#   records-driver-check.sh <build folder>
# 1. The server is down: the daily tab gives "connection_failed" (its picture
#    equals tests/data/records/failed.png) and the queued game stays saved.
# 2. The server is up: the daily tab shows the server's rows (daily.png), the
#    queued game reaches the server and leaves the queue: records.xml holds
#    the ten local records alone. The game was queued minutes before: the
#    queue reports its age, the local records do not, and the server lists it
#    once all the same.
# 3. On the shipped data the unreachable address fails within the limit: the
#    same window over a local table without Anna's game (shipped_failed.png).
set -eu
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$(cd "${1:?build folder}" && pwd)
source=$(cd "$(dirname "$0")/../../.." && pwd)
goldens="$source/tests/data/records"
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$1"
  exit 1
}

# A port nobody listens on yet; the branch file of the copy names it.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cp -r "$source/data" "$work/data"
sed -i "s|<highscore url=\"[^\"]*\"|<highscore url=\"http://127.0.0.1:$port/submit\"|" "$work/data/branch/branch.xml"
grep -q "127.0.0.1:$port" "$work/data/branch/branch.xml" || fail "the branch file was not changed"

# The saves: Anna's game of 4321 at the top of the local table and in the
# queue, stamped three minutes ago; the file scrambled as the game writes it.
saves="$work/home/Merrowin Halvane/Floeward 2/saves"
mkdir -p -m 700 "$saves"
python3 - "$saves/records.xml" <<'PYTHON'
import sys, time
stamp = (int(time.time()) - 180 + 11644473600) * 10000000
signed = lambda half: half - (1 << 32) if half >= 1 << 31 else half
low, high = signed(stamp & 0xFFFFFFFF), signed(stamp >> 32)
anna = ('<record name="QW5uYQ==" score="4321" sun_medal="0" star_medal="1" fish_medal="0" crown="0" sended="0" '
        'date_low="%d" date_high="%d" generated="0" level="1-4"/>' % (low, high))
player = ('<record name="UGxheWVy" score="0" sun_medal="0" star_medal="0" fish_medal="0" crown="0" sended="1" '
          'date_low="0" date_high="0" generated="1" level=""/>')
rows = [anna] + [player] * 9 + [anna]
text = ('<?xml version="1.0"?>\n<data>\n' + "".join("\t%s\n" % row for row in rows)
        + '\t<records local="0 1 2 3 4 5 6 7 8 9  " last_record="1" send_records="10  "/>\n</data>')

def scramble(byte):
    low, high = byte & 4, byte & 32
    byte &= ~36
    byte |= (32 if low else 0) | (4 if high else 0)
    return byte ^ 3

with open(sys.argv[1], "wb") as file:
    file.write(bytes(scramble(byte) for byte in text.encode()))
PYTHON
# Anna's profile (the front end's fixture), so that no first start asks for a
# player's name; the shipped data's run gets her too.
"$build/tools/savetool" unscramble "$source/tests/data/frontend/profiles.xml" > "$saves/profiles.xml"
shipped="$work/shipped/Merrowin Halvane/Floeward 2/saves"
mkdir -p -m 700 "$shipped"
cp "$saves/profiles.xml" "$shipped/profiles.xml"

rows() {
  "$build/tools/savetool" unscramble "$saves/records.xml" | grep -c '<record ' || true
}

# run <data> <home> <steps> <log>: one driver run that must end by itself.
run() {
  if ! XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$2" \
    "$build/tests/game/screens/FrontEndDriver" --data "$1" --out "$work" "$goldens/$3" > "$work/$4" 2>&1; then
    cat "$work/$4"
    fail "the run of $3 failed"
  fi
  grep -qx ended "$work/$4" || fail "the run of $3 did not end by itself"
}

compare() {
  "$build/tools/imgcmp" "$work/$1" "$goldens/$1" || fail "$1 differs from its golden"
}

# 1. Nobody listens: the exchange fails, the queue stays.
run "$work/data" "$work/home" refused.steps refused.log
compare failed.png
[ "$(rows)" = 11 ] || fail "the queued game was lost: $(rows) records"

# 2. The server and the game start again: the game arrives.
python3 "$source/tools/scoreserver.py" --port "$port" --branch "$work/data/branch/branch.xml" \
  > "$work/server.log" 2>&1 &
server=$!
python3 - "$port" <<'PYTHON'
import socket, sys, time
for attempt in range(100):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()
        break
    except OSError:
        time.sleep(0.05)
PYTHON
run "$work/data" "$work/home" daily.steps daily.log
grep -q 'scoreserver: game Anna 4321' "$work/server.log" || fail "the game did not reach the server"
compare daily.png
[ "$(rows)" = 10 ] || fail "the queue was not emptied: $(rows) records"
kill "$server"
server=""

# 3. The shipped data's address cannot be reached: the same failure.
start=$(date +%s)
run "$source/data" "$work/shipped" refused.steps shipped.log
mv "$work/failed.png" "$work/shipped_failed.png"
compare shipped_failed.png
echo "the shipped data's run took $(($(date +%s) - start)) s"
