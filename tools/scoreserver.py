#!/usr/bin/env python3
"""scoreserver.py [--port N] [--branch FILE] [--players N] [--port-file FILE]:
a score server for manual runs and the records check, on 127.0.0.1 only. It
takes the game's submission (a form value "Data": the transfer text XORed with
the key byte of the branch file's "highscore" entry, in Base64 with each "+"
escaped as "%2B"), keeps the games it carries and answers with the daily table
(games of the last day) and the global table, 100 records each at most, best
first. It starts with a few players of its own so that the tables are never
empty. Only the standard library is used."""

import argparse
import base64
import http.server
import re
import sys
import xml.etree.ElementTree as ElementTree

MAX_RECORDS = 100
MAX_BODY = 1 << 20
ONE_DAY_MINUTES = 24 * 60


def read_key(branch):
    """The submission key: attribute "key" (0 to 255) of the "highscore" entry."""
    entry = ElementTree.parse(branch).getroot().find("highscore")
    key = entry.get("key") if entry is not None else None
    if key is None or not re.fullmatch(r"[0-9]{1,3}", key) or int(key) > 255:
        sys.exit("scoreserver.py: %s has no highscore key from 0 to 255" % branch)
    return int(key)


def decode(body, key):
    """The transfer text of a request body, or None when it is not one."""
    if not body.startswith(b"Data="):
        return None
    text = body[5:].replace(b"%2B", b"+")
    try:
        raw = base64.b64decode(re.sub(rb"[^A-Za-z0-9+/=]", b"", text), validate=True)
    except ValueError:
        return None
    return bytes(byte ^ key for byte in raw).decode("cp1252", "replace")


def parse(text):
    """The queued games and the best local records of a transfer text as
    (name, score, level, star, fish, sun, crown, age in minutes); None when the
    text is not of the form."""
    lines = text.split("\n")
    games = []
    position = 0

    def number(line):
        if not re.fullmatch(r"-?[0-9]{1,10}", line):
            raise ValueError(line)
        return int(line)

    try:
        for fields in (8, 7):
            count = number(lines[position])
            position += 1
            for _ in range(count):
                group = lines[position:position + fields]
                if len(group) != fields:
                    return None
                position += fields
                age = number(group[7]) if fields == 8 else 0
                games.append((group[0], number(group[1]), group[2], number(group[3]), number(group[4]),
                              number(group[5]), number(group[6]) != 0, age))
    except (ValueError, IndexError):
        return None
    return games


class Tables:
    def __init__(self, players):
        # Seeded players: same names and scores on every run.
        self.games = [("Skipper %d" % (i + 1), 50000 - 3700 * i, "%d-%d" % (i // 10 + 1, i % 10 + 1),
                       i % 4, i % 3, i % 2, i == 0, 0) for i in range(players)]

    def add(self, games):
        # The best local records repeat queued games, without the age the
        # queue gives them: a game is the same whatever its age, and is kept once.
        for game in games:
            if all(kept[:7] != game[:7] for kept in self.games):
                self.games.append(game)

    def reply(self):
        def table(games):
            best = sorted(games, key=lambda game: -game[1])[:MAX_RECORDS]
            lines = [str(len(best))]
            for name, score, level, star, fish, sun, crown, _ in best:
                lines += [name, str(score), level, str(star), str(fish), str(sun), "1" if crown else "0"]
            return lines
        daily = [game for game in self.games if game[7] < ONE_DAY_MINUTES]
        return "\n".join(table(daily) + table(self.games)) + "\n"


def main():
    parser = argparse.ArgumentParser(description="A score server on 127.0.0.1 for the records window.")
    parser.add_argument("--port", type=int, default=0, help="the port (0: one the system chooses)")
    parser.add_argument("--branch", default="data/branch/branch.xml", help="the branch file with the key")
    parser.add_argument("--players", type=int, default=12, help="players the server starts with")
    parser.add_argument("--port-file", help="a file to write the chosen port into")
    options = parser.parse_args()
    key = read_key(options.branch)
    tables = Tables(options.players)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            if length < 0 or length > MAX_BODY:
                self.send_error(413)
                return
            text = decode(self.rfile.read(length), key)
            games = parse(text) if text is not None else None
            if games is None:
                self.send_error(400)
                return
            tables.add(games)
            for game in games:
                sys.stderr.write("scoreserver: game %s %d\n" % (game[0], game[1]))
            body = tables.reply().encode("cp1252", "replace")
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, form, *arguments):
            sys.stderr.write("scoreserver: " + form % arguments + "\n")

    server = http.server.HTTPServer(("127.0.0.1", options.port), Handler)
    port = server.server_address[1]
    if options.port_file:
        with open(options.port_file, "w") as file:
            file.write("%d\n" % port)
    print("scoreserver: http://127.0.0.1:%d/" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
