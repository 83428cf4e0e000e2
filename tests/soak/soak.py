#!/usr/bin/env python3
"""The soak: many hours of virtual time of scripted play of the sample game on the headless
twin, through the replay runner with its trace streamed to a file and its resident memory,
open file descriptors and heap in use sampled as it runs. Fails when the game ends early,
when memory keeps growing after the first hour (the allocator's steps aside, see
memory_problems) or when descriptors are left open; writes the samples, a summary and a
plot of memory over time.

    soak.py REPLAY GAME_DIR OUT_DIR [--frames N] [--seed N]

GAME_DIR holds the game's content as the folders PAMU and KEMU or as the archives PAMU.PKX
and KEMU.PKX (build/game-packed); the soak plays a copy of it with a save folder of its own.

The default 5,400,000 frames are 24 hours at 16 ms a frame. The player is a fixed-seed
random clicker over the whole window that also opens the options menu, types notes and
rests for minutes, but never clicks where the game is ended (the title's last item and the
options menu's quit line), so the program runs the whole time."""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plot  # noqa: E402

FRAME_MS = 16
# What the soak's game folder takes from GAME_DIR, as far as it is there.
CONTENT = ("PAMU", "KEMU", "PAMU.PKX", "KEMU.PKX")
SAMPLE_EVERY = 9000  # frames: one sample every 2.4 virtual minutes
DRAW_EVERY = 10

# Places the clicker never clicks, edges included: the title's "end" item and the options
# menu's quit line.
FORBIDDEN = [(415, 405, 635, 435), (120, 300, 520, 350)]


def allowed(x, y):
    return not any(l <= x <= r and t <= y <= b for l, t, r, b in FORBIDDEN)


def menu_line(item):
    return 85 + 60 * item


def player_input(frames, seed):
    """The input script: lines of the replay runner's --input format."""
    rng = random.Random(seed)
    points = [(x, y) for x in range(20, 640, 30) for y in range(15, 480, 30) if allowed(x, y)]
    # The launch notice of the first run: the winged creature, then "yes".
    lines = ["60 click 330 70", "90 click 260 275"]
    frame = 150
    while frame < frames - 100:
        roll = rng.random()
        if roll < 0.01:
            # A rest of up to two minutes: idle scenes and the return to the room view.
            frame += rng.randrange(1000, 7500)
            continue
        if roll < 0.015:
            # The options menu: a switch and back to the game, or now and then back to the
            # title.
            lines.append(f"{frame} rclick 300 300")
            item = rng.choice([1, 2, 3, 5, 5, 5])
            lines.append(f"{frame + 8} click 300 {menu_line(item)}")
            if item in (2, 3):
                lines.append(f"{frame + 16} click 300 {menu_line(5)}")
            frame += 30
            continue
        if roll < 0.03:
            # Typing, as into a note being written, then confirming.
            lines.append(f"{frame} text {rng.choice(['あいう', 'ふにゃも', 'abc123', '日和'])}")
            lines.append(f"{frame + 4} enter")
            frame += 10
            continue
        if roll < 0.035:
            lines.append(f"{frame} key-down 59")
            lines.append(f"{frame + 3} key-up 59")
            frame += 6
            continue
        x, y = rng.choice(points)
        lines.append(f"{frame} click {x} {y}")
        frame += rng.randrange(8, 90)
    return "\n".join(lines) + "\n"


# Memory after the first hour, against the first hour's. Tunes (about 1 MB each) and large
# pictures are read whole and freed again; glibc serves the first such buffers with mmap and
# gives them back, but each free raises its mmap threshold, so later ones come from the
# heap, whose freed middle stays resident: a step of resident memory, a few KiB to 2 MB at a
# moment that depends on the order of allocations, after which memory is flat for hours
# (with MALLOC_MMAP_THRESHOLD_=131072 there is none). The plain game's 24 hours show two or
# three such steps, the packed game's six (1.1 MB in all). A leak holds what it takes, so it
# raises the memory held by live allocations (the runner's heap_kib) as well, which the
# allocator's steps leave as it was. What is loaded at one moment (a tune, the pictures of
# a scene) moves the heap in use by megabytes, but it comes back down to the same floor
# whenever little is loaded, hour after hour (the 24-hour soaks' floors move by 200 KiB, two
# hours' by 370 KiB at most), while a leak lifts it: one of 1 KiB a scene, planted once,
# lifted it 700 KiB in six hours. So:
# - the floor of the heap in use (its least) over the last third of the samples after the
#   first hour may be at most MAX_FLOOR_RISE_KIB above its floor over the first third;
# - a new resident peak is the allocator's when the heap in use is then within
#   HEAP_SLACK_KIB of its first-hour top, and held memory otherwise; held ones may come
#   MAX_HELD_STEPS times, the allocator's any number of times;
# - resident memory may grow MAX_GROWTH_KIB in all, steps of both kinds together.
# Without heap_kib (another C library) every new resident peak counts as held.
MAX_FLOOR_RISE_KIB = 512
HEAP_SLACK_KIB = 512
MAX_HELD_STEPS = 3
MAX_GROWTH_KIB = 4096


def memory_problems(early, late):
    """Why the memory of the samples after the first hour looks like a leak; with the new
    resident peaks (frame, KiB), the allocator's and the held ones."""
    settled = peak = max(r[1] for r in early)
    heap_known = all(r[3] >= 0 for r in early + late)
    settled_heap = max(r[3] for r in early)
    allocator, held = [], []
    for frame, rss, _, heap in late:
        if rss > peak:
            own = heap_known and heap <= settled_heap + HEAP_SLACK_KIB
            (allocator if own else held).append((frame, rss - peak))
            peak = rss
    problems = []
    third = max(1, len(late) // 3)
    floor_rise = min(r[3] for r in late[-third:]) - min(r[3] for r in late[:third])
    if heap_known and floor_rise > MAX_FLOOR_RISE_KIB:
        problems.append(f"the floor of the heap in use rose {floor_rise} KiB from the first third "
                        f"of the run after the first hour to the last, more than "
                        f"{MAX_FLOOR_RISE_KIB}")
    if len(held) > MAX_HELD_STEPS:
        problems.append(f"resident memory kept growing with the heap in use: {len(held)} new "
                        f"peaks after the first hour, more than {MAX_HELD_STEPS} "
                        f"(frame, KiB): {held[:10]}")
    if peak - settled > MAX_GROWTH_KIB:
        problems.append(f"resident memory grew {peak - settled} KiB after the first hour, more "
                        f"than {MAX_GROWTH_KIB}")
    return problems, allocator, held


def read_samples(path):
    """(frame, resident KiB, descriptors, heap in use KiB or -1) for each sample."""
    rows = []
    with open(path) as f:
        next(f)
        for line in f:
            values = [int(v) for v in line.split(",")]
            rows.append(tuple(values + [-1] * (4 - len(values))))
    return rows


def count_trace(path):
    counts = {}
    last = ""
    with open(path, "rb") as f:
        for line in f:
            start = line.find(b'"event":"') + 9
            event = line[start : line.find(b'"', start)].decode()
            counts[event] = counts.get(event, 0) + 1
            last = line
    return counts, last.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("replay")
    parser.add_argument("game")
    parser.add_argument("out")
    parser.add_argument("--frames", type=int, default=5400000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    work = tempfile.mkdtemp(prefix="funyamo-soak-")
    try:
        game = os.path.join(work, "game")
        os.makedirs(os.path.join(game, "save"))
        content = [name for name in CONTENT if os.path.exists(os.path.join(args.game, name))]
        if not {"PAMU", "PAMU.PKX"} & set(content) or not {"KEMU", "KEMU.PKX"} & set(content):
            print(f"soak: {args.game} lacks PAMU or KEMU, as a folder or as an archive",
                  file=sys.stderr)
            return 2
        for name in content:
            os.symlink(os.path.abspath(os.path.join(args.game, name)), os.path.join(game, name))
        script = os.path.join(work, "input.txt")
        with open(script, "w") as f:
            f.write(player_input(args.frames, args.seed))
        samples = os.path.join(args.out, "soak-samples.csv")
        trace = os.path.join(work, "trace.jsonl")
        last_shot = args.frames - args.frames % DRAW_EVERY - DRAW_EVERY
        command = [
            args.replay, "--dir", game, "--frames", str(args.frames), "--input", script,
            "--seed", str(args.seed), "--now", "2026-06-01 07:30:00", "--draw-every",
            str(DRAW_EVERY), "--trace", trace, "--sample", f"{SAMPLE_EVERY}:{samples}",
            "--shot", f"{last_shot}:{os.path.join(args.out, 'soak-last-frame.png')}",
        ]
        started = time.monotonic()
        code = subprocess.call(command)
        seconds = time.monotonic() - started
        counts, last_line = count_trace(trace)
        trace_bytes = os.path.getsize(trace)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    rows = read_samples(samples)
    hours = args.frames * FRAME_MS / 3600000
    # The first virtual hour fills the caches (pictures of every creature, glyphs, music);
    # after it nothing may keep growing. Short runs compare their halves instead.
    settled = min(3600000 // FRAME_MS, args.frames // 2)
    early = [r for r in rows if r[0] <= settled]
    late = [r for r in rows if r[0] > settled] or rows[-1:]
    problems, allocator, held = memory_problems(early, late)
    summary = [
        f"frames {args.frames} ({hours:.2f} virtual hours) in {seconds:.0f} s, exit code {code}",
        f"last trace line: {last_line}",
        f"trace: {sum(counts.values())} lines, {trace_bytes} bytes; "
        + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())),
        f"samples: {len(rows)}, every {SAMPLE_EVERY} frames",
        f"resident KiB: first {rows[0][1]}, max up to frame {settled} {max(r[1] for r in early)}, "
        f"max after {max(r[1] for r in late)}, last {rows[-1][1]}",
        f"open descriptors: min {min(r[2] for r in rows)}, max up to frame {settled} "
        f"{max(r[2] for r in early)}, max after {max(r[2] for r in late)}, last {rows[-1][2]}",
        f"heap in use KiB: first {rows[0][3]}, max up to frame {settled} "
        f"{max(r[3] for r in early)}, max after {max(r[3] for r in late)}, last {rows[-1][3]}",
        f"new resident peaks after the first hour (frame, KiB): allocator's {allocator}, "
        f"held {held}",
    ]
    with open(os.path.join(args.out, "soak-summary.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")
    print("\n".join(summary))
    plot.write_plot(os.path.join(args.out, "soak-memory.png"),
                    [(r[0] * FRAME_MS / 3600000, r[1] / 1024) for r in rows],
                    [(r[0] * FRAME_MS / 3600000, r[2]) for r in rows])

    failures = []
    if code != 0:
        failures.append(f"the runner exited with {code}")
    if f'"frame":{args.frames},"event":"exit"' not in last_line:
        failures.append("the game ended before the last frame")
    if counts.get("scene", 0) < args.frames // 20000:
        failures.append("too few scenes ran: the player did not play")
    failures.extend(problems)
    if max(r[2] for r in late) > max(r[2] for r in early):
        failures.append("open descriptors kept growing")
    for failure in failures:
        print("soak: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
