#!/usr/bin/env python3
"""simulate_balance: how many commands a player needs from level 1 to level 5.

    simulate_balance.py LINT GAME_DIR [--seeds N] [--kind K] [--verbose] [--check]

Plays the built tables of the sample game (KEMU/par/ev_*.csv and par_*.csv) with two
simulated players, once per seed 0 .. N-1 (default 100) for each
creature, and prints the spread of the number of commands from a new creature to level 5,
with the minutes at 2.5 commands a minute, and the outcomes. With --check the run fails
unless the random player reaches level 5 after 90 to 150 minutes (median) and meets the
good outcome, and the harsh player meets the bad one.

The random player, in the command view: picks at random one of the commands its level
unlocks and its points pay for (free and point commands alike) and a random part of the
body; when the health falls to a quarter of what its level allows, it puts the creature to
sleep (scene 999) instead, which counts as a command too. The harsh player does the same
with the harsh commands only: those whose every scene gives more black marks than white
ones. The random player's figure is the balance; the harsh one shows that the bad outcome
can be met.

What the game reads and knows comes from the game itself, through `LINT --facts GAME_DIR`
(the content checker funyamo-lint): the table rows as its reader reads them, the health cap
of each level, the marks that raise a level, the commands each level unlocks, the point
costs and the regions of each body. The rules played here are the game's: the chooser's draw
of 0 to 99 over the event table's rows by weight, the first parameter row of the scene
added with the point cost taken off, the health cap of the level, values kept within 0 to
9999, one level at most per scene by the sum of the marks, and the alignment the status
panel derives from the marks before each command. A run ends at level 5 (good when the
white marks lead or the points pass 100, as the game decides), or when the health runs out.
"""

import json
import random
import statistics
import subprocess
import sys

COMMANDS_A_MINUTE = 2.5
SLEEP_SCENE = 999


def game_facts(lint, game):
    """What the game reads and knows, from funyamo-lint --facts."""
    run = subprocess.run([lint, "--facts", game], stdout=subprocess.PIPE)
    if run.returncode != 0:
        raise SystemExit(f"{lint} --facts {game} failed (exit {run.returncode})")
    facts = json.loads(run.stdout)
    levels = {entry["level"]: entry for entry in facts["levels"]}
    return levels, {kind["kind"]: kind for kind in facts["kinds"]}


def load_tables(kind):
    """The event rows, and each scene's first parameter row (the one the game applies)."""
    rows = {}
    for row in kind["parameters"]["rows"]:
        rows.setdefault(row[0], row[1:])
    return kind["events"]["rows"], rows


def alignment(level, black, white):
    threshold = 30 << (level - 1)
    lead = white - black
    return 9000 if lead > threshold else 1000 if -lead > threshold else 5000


def choose_scene(events, command, record, draw):
    """The game's ChooseScene: 0 when no row passes."""
    level, black, white, hidden, align = (record[k] for k in
                                          ("level", "black", "white", "hidden", "alignment"))
    result = 0
    for row in events:
        if row[1] != command or not (row[2] <= level <= row[3] and row[4] <= black <= row[5]
                                     and row[6] <= white <= row[7] and row[8] <= hidden <= row[9]
                                     and row[10] <= align <= row[11]):
            continue
        w = 0
        if row[12]:
            w = row[12] + int(row[13] * black / 10000) + int(row[14] * white / 10000) + \
                int(row[15] * hidden / 10000) + int(row[16] * align / 10000)
        result = row[0]
        if draw < w:
            break
        draw -= w
    return result


def apply_row(levels, params, scene, record, cost):
    """The parameter row of a scene, as the game applies it; False when the scene has none."""
    if scene not in params:
        return False
    for field, change in zip(("hp", "points", "black", "white", "hidden", "alignment"), params[scene]):
        value = record[field] + change - (cost if field == "points" else 0)
        if field == "hp":
            value = min(value, levels[record["level"]]["hpCap"])
        record[field] = max(0, min(9999, value))
    return True


def harsh_commands(events, params, kind):
    """The commands whose every scene, on any part of the body, gives more black marks than
    white ones."""
    harsh = set()
    regions = kind["bodyRegions"]
    for command in range(1, 43):
        scenes = {row[0] for row in events if row[1] % 100 == command and row[1] // 100 in regions}
        if scenes and all(s in params and params[s][2] > params[s][3] for s in scenes):
            harsh.add(command)
    return harsh


def play(levels, events, params, kind, seed, allowed):
    """One player from a new creature, using the allowed commands; returns (commands,
    outcome)."""
    rng = random.Random(seed)
    record = {"level": 1, "hp": 200, "points": 0, "black": 100, "white": 100, "hidden": 0,
              "alignment": 5000}
    name, regions, costs = kind["name"], kind["bodyRegions"], kind["pointCosts"]
    commands = 0
    while commands < 100000:
        level = record["level"]
        record["alignment"] = alignment(level, record["black"], record["white"])
        commands += 1
        if record["hp"] <= levels[level]["hpCap"] // 4:
            scene, cost = SLEEP_SCENE, 0
        else:
            unlocked = levels[level]["commands"]
            choices = [c for c in unlocked if c <= 30 and c in allowed]
            choices += [c for c in unlocked
                        if c >= 31 and c in allowed and costs[str(c)] <= record["points"]]
            command = rng.choice(choices)
            cost = costs[str(command)] if command >= 31 else 0
            scene = choose_scene(events, rng.choice(regions) * 100 + command, record,
                                 rng.randrange(100))
            if scene == 0:
                raise SystemExit(f"{name}: no scene for command {command} at {record}")
        if not apply_row(levels, params, scene, record, cost):
            raise SystemExit(f"{name}: scene {scene} has no parameter row")
        step = levels[level]
        if "marksToRise" in step and record["black"] + record["white"] >= step["marksToRise"]:
            record["level"], record["hp"] = level + 1, step["hpAfterRise"]
            if record["level"] == 5:
                good = record["white"] - record["black"] > 0 or record["points"] > 100
                return commands, "good" if good else "bad"
        elif record["hp"] == 0:
            return commands, "exhausted"
    raise SystemExit(f"{name}: seed {seed} never reaches level 5")


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.stderr.write(__doc__)
        return 2
    lint, game, seeds, kinds, verbose, check = args[0], args[1], 100, [0, 1, 2], False, False
    rest = args[2:]
    while rest:
        option = rest.pop(0)
        if option == "--seeds" and rest:
            seeds = int(rest.pop(0))
        elif option == "--kind" and rest:
            kinds = [int(rest.pop(0))]
        elif option == "--verbose":
            verbose = True
        elif option == "--check":
            check = True
        else:
            sys.stderr.write(__doc__)
            return 2
    levels, facts = game_facts(lint, game)
    failures = []
    for kind in (facts[k] for k in kinds):
        events, params = load_tables(kind)
        for player in ("random", "harsh"):
            allowed = set(range(1, 43))
            if player == "harsh":
                allowed = harsh_commands(events, params, kind)
            runs = [play(levels, events, params, kind, seed, allowed) for seed in range(seeds)]
            if verbose:
                for seed, (n, outcome) in enumerate(runs):
                    print(f"{kind['name']} {player} seed {seed}: {n} commands, {outcome}")
            counts = sorted(n for n, outcome in runs if outcome != "exhausted")
            outcomes = {o: sum(1 for _, r in runs if r == o) for o in ("good", "bad", "exhausted")}
            name = f"{kind['name']}, {player} player"
            if not counts:
                print(f"{name}: no run reaches level 5; outcomes {outcomes}")
                failures.append(f"{name} never reaches level 5")
                continue
            low, mid, high = counts[0], statistics.median(counts), counts[-1]
            print(f"{name}: level 5 after {low} / {mid:g} / {high} commands (min / median / max), "
                  f"{low / COMMANDS_A_MINUTE:.0f} / {mid / COMMANDS_A_MINUTE:.0f} / "
                  f"{high / COMMANDS_A_MINUTE:.0f} minutes; outcomes {outcomes}")
            if player == "random" and not 90 <= mid / COMMANDS_A_MINUTE <= 150:
                failures.append(f"{name}: level 5 after {mid / COMMANDS_A_MINUTE:.0f} minutes")
            wanted = "good" if player == "random" else "bad"
            if outcomes[wanted] == 0:
                failures.append(f"{name} never meets the {wanted} outcome")
    for failure in failures:
        print(failure)
    return 1 if check and failures else 0


if __name__ == "__main__":
    sys.exit(main())
