#!/usr/bin/env python3
"""CampaignCheckTests.py <campaigncheck> <data folder> <expected folder>: the
sample campaign prints as the expected folder's campaigncheck.txt, and each
folder under bad/ makes `campaigncheck --strict` exit with status 2 and the
message of its message.txt (a sanitizer finding would change both)."""

import os
import subprocess
import sys


def run(tool, *arguments):
    return subprocess.run([tool, *arguments], capture_output=True, text=True, timeout=120)


def main():
    tool, data, expected = sys.argv[1:4]
    failures = []
    result = run(tool, data)
    with open(os.path.join(expected, "campaigncheck.txt")) as file:
        if result.returncode != 0 or result.stdout != file.read():
            failures.append("the sample data prints otherwise (status %d):\n%s%s"
                            % (result.returncode, result.stdout, result.stderr))
    bad = os.path.join(expected, "bad")
    for name in sorted(os.listdir(bad)):
        folder = os.path.join(bad, name)
        with open(os.path.join(folder, "message.txt")) as file:
            message = "campaigncheck: " + file.read().strip()
        result = run(tool, "--strict", folder)
        last = result.stderr.strip().splitlines()[-1:] or [""]
        if result.returncode != 2 or last[0] != message:
            failures.append("%s: status %d, %r; expected status 2, %r" % (name, result.returncode, last[0], message))
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
