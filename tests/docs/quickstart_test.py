#!/usr/bin/env python3
"""The quickstart of the author's manual, followed as written: every ```sh block of
docs/authoring/quickstart.md runs, in order and in one shell, in a fresh folder with the
build's tools on PATH and SAMPLE naming the build's packed sample game. Each block must
succeed, and what the page says comes out must be there.

Usage: quickstart_test.py QUICKSTART_MD BUILD_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    page, build = sys.argv[1], os.path.abspath(sys.argv[2])
    blocks = re.findall(r"^```sh\n(.*?)^```", open(page, encoding="utf-8").read(),
                        re.S | re.M)
    if len(blocks) < 4:
        sys.exit("quickstart: expected its four steps of shell commands, found %d" % len(blocks))
    work = tempfile.mkdtemp()
    try:
        env = dict(os.environ, PATH=build + os.pathsep + os.environ["PATH"],
                   SAMPLE=os.path.join(build, "game-packed"))
        # Each block ends with a marker, so a failure names its block.
        script = "set -euo pipefail\n"
        for n, block in enumerate(blocks, 1):
            script += block + "echo '--- block %d done'\n" % n
        run = subprocess.run(["bash", "-c", script], cwd=work, env=env,
                             capture_output=True, text=True, timeout=600)
        done = run.stdout.count("--- block ")
        if run.returncode != 0:
            sys.exit("quickstart: block %d failed (exit %d)\n%s\n%s" %
                     (done + 1, run.returncode, run.stdout[-3000:], run.stderr[-3000:]))
        game = os.path.join(work, "mygame")
        for path in ["KEMU/event_pafu/ev_5000.txt", "KEMU/event_pafu/ev_5001.txt",
                     "first.png", "praised.png", "../packed/PAMU.PKX", "../packed/KEMU.PKX"]:
            if not os.path.isfile(os.path.join(game, path)):
                sys.exit("quickstart: %s was not made" % path)
        for shot in ["first.png", "praised.png"]:
            if open(os.path.join(game, shot), "rb").read(8) != b"\x89PNG\r\n\x1a\n":
                sys.exit("quickstart: %s is no PNG" % shot)
        # The new rows are the first rows of their tables.
        for table, row in [("ev_pafu.csv", b"5001,105,"), ("par_pafu.csv", b"5001,3,")]:
            lines = open(os.path.join(game, "KEMU/par", table), "rb").read().split(b"\n")
            if not lines[2].startswith(row):
                sys.exit("quickstart: the row of %s is not where the page puts it" % table)
        print("quickstart: %d blocks ran as written" % done)
    finally:
        shutil.rmtree(work)


main()
