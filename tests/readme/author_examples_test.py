#!/usr/bin/env python3
"""Runs the preview examples of the README's section for content authors as written, from a
fresh folder whose "build" is the build folder, and checks that each ends with 0, says
nothing on standard error and writes every screenshot and trace it names. The examples in a
real window are left out.

    author_examples_test.py README BUILD_DIR [PAGE...]

Further pages (the preview's page of the author's manual) are read whole.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile


def examples(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    # The README's section for content authors; any other page whole.
    if "## For content authors" in text:
        section = text.split("## For content authors", 1)[1].split("\n## ", 1)[0]
    else:
        section = text
    commands, current = [], None
    for line in section.splitlines():
        stripped = line.strip()
        if current is not None:
            current += " " + stripped.rstrip("\\").strip()
            if not stripped.endswith("\\"):
                commands.append(current)
                current = None
        elif stripped.startswith("build/funyamo-replay "):
            current = stripped.rstrip("\\").strip()
            if not stripped.endswith("\\"):
                commands.append(current)
                current = None
    return [c for c in commands if "--window" not in shlex.split(c)]


def main():
    readme, build = sys.argv[1:3]
    commands = [c for page in [readme] + sys.argv[3:] for c in examples(page)]
    if len(commands) < 2:
        print(f"only {len(commands)} preview examples found in {readme}")
        return 1
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        os.symlink(os.path.abspath(build), os.path.join(work, "build"))
        for command in commands:
            run = subprocess.run(command, shell=True, cwd=work, capture_output=True, text=True)
            words = shlex.split(command)
            written = [w.split(":", 1)[1] for w, prev in zip(words[1:], words) if prev == "--shot"]
            written += [w for w, prev in zip(words[1:], words) if prev in ("--trace", "--state")]
            missing = [p for p in written if not os.path.exists(os.path.join(work, p))]
            if run.returncode != 0 or run.stderr or missing:
                print(f"FAILED: {command}\n  exit {run.returncode}, missing {missing}\n{run.stderr}")
                failures += 1
            else:
                print(f"ok: {command}")
            for p in written:
                if os.path.exists(os.path.join(work, p)):
                    os.remove(os.path.join(work, p))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
