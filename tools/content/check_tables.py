#!/usr/bin/env python3
"""check_tables: checks the built tables of the sample game against its scene files.

    check_tables.py GAME_DIR

For each creature, par/ev_*.csv and par/par_*.csv (Shift-JIS, as the game reads them):

- every row after the two header lines holds exactly its 17 or 7 values, each followed by a
  separator ("," or ";", and "~" in the event table), the last one too, then at most a
  comment; values are integers;
- the rows read the same through the game's own byte-by-byte reading (no value runs into
  the next row), and there are fewer than 2000;
- every scene the event table names, and every scene the program starts by number, exists
  in the creature's scene folder;
- for every command id the program can produce, every level and a spread of mark values,
  every draw of the chooser finds a scene; when that scene ends in the command view (body
  commands, and what it chains to), the parameter table has its row, as it has for the
  scenes the program starts in the command view (982, 995 to 999) and those it starts after
  them.
"""

import os
import re
import sys

KINDS = {0: "pafu", 1: "popuru", 2: "nuiru"}
ROWS = 2000
DIRECT_SCENES = [940 + n for n in range(27)] + [970, 980, 982, 990, 991, 995, 996, 997, 998, 999,
                                                 1010, 1021, 1022, 1023, 1024, 1025]
COMMAND_VIEW_SCENES = [982, 995, 996, 997, 998, 999]
# The scenes after 982, and the epilogues: the brief of the tables gives them rows too, so
# that a scene ended in an unexpected view never stops the game.
ROW_SCENES = COMMAND_VIEW_SCENES + [980, 990, 991, 1010, 1021, 1022, 1023, 1024, 1025]


def load_like_the_game(data, width, separators):
    """The loader as the game runs it: two lines skipped, then bytes into rows."""
    rows = []
    pos = 0
    for _ in range(2):
        end = data.find(b"\n", pos)
        if end < 0:
            return rows
        pos = end + 1
    row, value, sign = [], 0, 1
    while pos < len(data) and len(rows) < ROWS:
        c = data[pos]
        pos += 1
        if c in separators:
            row.append(sign * value)
            value, sign = 0, 1
            if len(row) == width:
                rows.append(row)
                row = []
                end = data.find(b"\n", pos)
                pos = len(data) if end < 0 else end + 1
        elif c == ord("-"):
            sign = -1
        elif c == ord('"'):
            pass
        elif c in (ord("\n"), ord("\r")):
            if row:
                rows.append(row + [0] * (width - len(row)))
            row = []
        else:
            value = value * 10 + (c - ord("0"))
    return rows


def strict_rows(data, width, separators, name, problems):
    lines = data.split(b"\n")
    if len(lines) < 3:
        problems.append(f"{name}: fewer than two header lines")
        return []
    rows = []
    pattern = re.compile(rb"^((?:-?\d+[" + re.escape(bytes(separators)) + rb"]){%d})(.*)$" % width)
    for number, line in enumerate(lines[2:], 3):
        if not line:
            if number != len(lines):
                problems.append(f"{name}:{number}: empty line (the game reads it as a row)")
            continue
        m = pattern.match(line)
        if not m:
            problems.append(f"{name}:{number}: not {width} values each followed by a separator")
            continue
        rows.append([int(v) for v in re.findall(rb"-?\d+", m.group(1))])
    if len(rows) >= ROWS:
        problems.append(f"{name}: {len(rows)} rows; the game reads at most {ROWS - 1} before row {ROWS}")
    return rows


def producible(kind):
    ids = list(range(60, 68)) + [70, 71, 72, 80, 81, 82, 90, 91, 92, 470, 471, 472]
    ids += [570, 670, 770, 571, 671, 871, 572, 672, 772, 872, 1572, 1672, 1772, 1872]
    body = [region * 100 + c for region in ((1, 2, 3) if kind == 0 else (1, 2)) for c in range(1, 43)]
    return ids, body


def chosen_scenes(rows, record):
    """The scenes ChooseScene can start for one record, over its hundred draws; 0 when no
    row passes. rows are the table's rows for one command id, in table order."""
    level, black, white, hidden, alignment = record
    passing = []
    for row in rows:
        if not (row[2] <= level <= row[3] and row[4] <= black <= row[5] and row[6] <= white <= row[7]
                and row[8] <= hidden <= row[9] and row[10] <= alignment <= row[11]):
            continue
        w = 0
        if row[12]:
            w = row[12] + int(row[13] * black / 10000) + int(row[14] * white / 10000) + \
                int(row[15] * hidden / 10000) + int(row[16] * alignment / 10000)
        passing.append((row[0], w))
    if not passing:
        return {0}
    chosen = set()
    for draw in range(100):
        r = draw
        for scene, w in passing:
            result = scene
            if r < w:
                break
            r -= w
        chosen.add(result)
    return chosen


def chained(folder, scene):
    """Scenes a scene chains to with "ec", read from its Shift-JIS text."""
    path = os.path.join(folder, f"ev_{scene}.txt")
    with open(path, "rb") as f:
        text = f.read()
    return [int(n) for n in re.findall(rb"@@ec.(\d+);", text, re.IGNORECASE)]


def check_kind(game, kind, problems):
    name = KINDS[kind]
    folder = os.path.join(game, "KEMU", "event_" + name)
    paths = {t: os.path.join(game, "KEMU", "par", f"{t}_{name}.csv") for t in ("ev", "par")}
    tables = {}
    for t, width, seps in (("ev", 17, b",;~"), ("par", 7, b",;")):
        with open(paths[t], "rb") as f:
            data = f.read()
        strict = strict_rows(data, width, seps, paths[t], problems)
        loaded = load_like_the_game(data, width, seps)
        if loaded != strict:
            problems.append(f"{paths[t]}: the game reads other rows than the file shows")
        tables[t] = loaded
    events, params = tables["ev"], tables["par"]
    param_scenes = {row[0] for row in params}

    def exists(scene):
        return os.path.exists(os.path.join(folder, f"ev_{scene}.txt"))

    for scene in sorted({row[0] for row in events} | set(DIRECT_SCENES)):
        if not exists(scene):
            problems.append(f"{name}: scene {scene} is named but {folder}/ev_{scene}.txt is missing")

    def needs_row(scene, seen):
        # The scene itself and whatever it chains to end in the command view.
        if scene in seen or not exists(scene):
            return
        seen.add(scene)
        if scene not in param_scenes:
            problems.append(f"{name}: scene {scene} can end in the command view but has no parameter row")
        for next_scene in chained(folder, scene):
            needs_row(next_scene, seen)

    seen = set()
    for scene in ROW_SCENES:
        needs_row(scene, seen)
    others, body = producible(kind)
    records = [(level, black, white, hidden, alignment)
               for level in range(1, 6) for black in (0, 150, 1500, 9999) for white in (0, 150, 1500, 9999)
               for hidden in (0, 300, 9999) for alignment in (1000, 5000, 9000)]
    for command in others + body:
        rows = [row for row in events if row[1] == command]
        chosen = set()
        for record in records:
            chosen |= chosen_scenes(rows, record)
        if 0 in chosen:
            problems.append(f"{name}: command id {command} finds no scene for some level and marks")
        if command in body:
            for scene in chosen - {0}:
                needs_row(scene, seen)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    problems = []
    for kind in KINDS:
        check_kind(sys.argv[1], kind, problems)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
