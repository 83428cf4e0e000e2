#!/usr/bin/env python3
"""run_scenes: plays scenes of a built game folder on the headless twin and reports errors.

    run_scenes.py REPLAY GAME_DIR SCRATCH [--kind K] [--scene N ...] [--shots]

Each scene is previewed with the creature of kind K at level 3 in its slot, in the view the
scene is written for, started by a small lead-in scene that sets the rest of the stage as
play has it (the creature's pictures, a guest for a visit scene) and then chains to it. All
scenes of a kind and view play in one funyamo-replay process, each in a game started
afresh (its --scene list), so that process start-up does not dominate. The
player clicks every 40 frames, alternately on the left and the right answer of the question
box, which also passes every click wait. A scene fails when the run shows a message box
(a script or table error) or does not end within its frames. With --shots, frames 60, 150
and 300 of each run are written to SCRATCH/shots/kK_N_F.png for a look.
"""

import glob
import json
import os
import re
import shutil
import struct
import subprocess
import sys

FOLDERS = ("pafu", "popuru", "nuiru")
# Scene N's lead-in is scene LEAD_IN + N.
LEAD_IN = 100000000
GUEST_PICTURES = {
    1: ((1, "kinako\\kinako_defo_01"), (2, "kinako\\kinako_leaf_01"), (3, "kinako\\kinako_paws_01")),
    2: ((4, "noppo\\noppo_defo_01"), (5, "noppo\\noppo_scarf_01"), (6, "noppo\\noppo_arms_01")),
    3: ((14, "hane\\hane_wing01"), (15, "hane\\hane_wing02"), (16, "hane\\hane_defo_01"),
        (17, "hane\\hane_halo_01"), (18, "hane\\hane_ribbon_01")),
}
MOST_FRAMES = 1500


def frames_for(path):
    """Frames enough for a scene to end: its waits, one frame a character, a click's wait
    for every click wait and question, a second for every fade, and a margin."""
    with open(path, "rb") as f:
        text = f.read()
    text = re.sub(rb"//[^\n]*", b"", text)
    waits = sum(int(n) for n in re.findall(rb"@@wa.(\d+);", text, re.IGNORECASE))
    commands = re.sub(rb"@@[a-zA-Z_]+[0-9]*(.[^@]*?;)*", b"", text)
    characters = len(commands.replace(b"\n", b"")) // 2
    pauses = len(re.findall(rb"@@(pl|question)", text, re.IGNORECASE))
    fades = len(re.findall(rb"@@(black|white)_(out|in)", text, re.IGNORECASE))
    return min(MOST_FRAMES, waits + characters + 45 * pauses + 60 * fades + 200)


def slot_file(kind, level):
    """A creature of the kind at the level; creature 1 is a girl, so that both of the
    scripts' sex tests run."""
    black_white = {1: 100, 2: 300, 3: 500, 4: 800, 5: 1600}[level]
    # kind, date, level, hp, points, black, white, hidden, alignment, outdoors, sex
    return struct.pack("<16i", kind, 2026, 1, 15, 12, 0, 0, level, 200, 500, black_white,
                       black_white, 0, 5000, 0, 1 if kind == 1 else 0)


def view_of(path):
    """The view a scene is written for, from the generator's header; room for others."""
    with open(path, encoding="cp932", errors="replace") as f:
        head = f.readline()
    m = re.search(r"\((command|room|guest (\d)) view\)", head)
    if not m:
        return "room", 0
    if m.group(2):
        return "guest", int(m.group(2))
    return m.group(1), 0


def lead_in(kind, view, guest):
    folder = FOLDERS[kind]
    parts = []
    if kind == 0:
        parts.append("@@ch_load_08 pafu\\pafu_defo_wing01.png;@@ch_load_09 pafu\\pafu_defo_wing02.png;")
    parts.append(f"@@ch_load_10 {folder}\\{folder}_defo_01.png;")
    # The preview shows the creature, the controls and, in the command view, the side panel.
    parts.append("@@bg_load bg01.jpg;@@ch_def")
    if guest:
        parts.append(f"@@ge_come {guest};@@ge_ini")
        for layer, name in GUEST_PICTURES[guest]:
            parts.append(f"@@ch_load_{layer:02d} guest\\{name}.png;")
    return "".join(parts)


def run(replay, scratch, kind, scenes, view, shots):
    """Plays the scenes, all in the view, in one runner process; returns the problems of
    each scene."""
    kemu = os.path.join(scratch, "KEMU", "event_" + FOLDERS[kind])
    listed = []
    for scene in scenes:
        guest = view_of(os.path.join(kemu, f"ev_{scene}.txt"))[1]
        with open(os.path.join(kemu, f"ev_{LEAD_IN + scene}.txt"), "w", encoding="ascii") as f:
            f.write(lead_in(kind, view, guest) + f"@@ec {scene};")
        listed.append(f"{LEAD_IN + scene}:{frames_for(os.path.join(kemu, f'ev_{scene}.txt'))}")
    inputs = os.path.join(scratch, "input.txt")
    with open(inputs, "w") as f:
        # A click's release comes a frame after its press, within the run.
        for i, frame in enumerate(range(40, MOST_FRAMES, 40)):
            f.write(f"{frame} click {260 if i % 2 == 0 else 374} 275\n")
    trace = os.path.join(scratch, "trace.jsonl")
    # Every run starts from the same creature: each is a scratch copy of this folder.
    args = [replay, "--dir", scratch, "--scene", ",".join(listed), "--slot", str(kind), "--view",
            "command" if view == "command" else "room", "--frames", str(MOST_FRAMES),
            "--input", inputs, "--trace", trace]
    if not shots:
        # Only the scenes' flow is checked: the frames are drawn but no pixel is written.
        args += ["--draw-every", str(MOST_FRAMES + 1)]
    else:
        os.makedirs(os.path.join(scratch, "shots"), exist_ok=True)
        for frame in (60, 150, 300):
            args += ["--shot", f"{frame}:{os.path.join(scratch, 'shots', f'k{kind}_{{scene}}_{frame}.png')}"]
    subprocess.run(args, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    problems = {scene: [] for scene in scenes}
    ended = set()
    # The runner marks where each scene's run starts when it plays more than one.
    scene = scenes[0] if len(scenes) == 1 else None
    with open(trace) as f:
        for line in f:
            event = json.loads(line)
            if event["event"] == "preview":
                scene = event["scene"] - LEAD_IN
            elif scene is None:
                continue
            elif event["event"] == "message":
                problems[scene].append(f"message box: {line.strip()}")
            elif event["event"] == "scene_end" and event.get("scene") == scene:
                ended.add(scene)
    for scene in scenes:
        if scene not in ended:
            problems[scene].append("the scene did not end")
        if shots:
            for frame in (60, 150, 300):
                shot = os.path.join(scratch, "shots", f"k{kind}_{LEAD_IN + scene}_{frame}.png")
                if os.path.exists(shot):
                    os.replace(shot, os.path.join(scratch, "shots", f"k{kind}_{scene}_{frame}.png"))
    return problems


def main():
    args = sys.argv[1:]
    if len(args) < 3:
        sys.stderr.write(__doc__)
        return 2
    replay, game, scratch = args[:3]
    kinds, scenes, shots = [0, 1, 2], None, False
    rest = args[3:]
    while rest:
        option = rest.pop(0)
        if option == "--kind":
            kinds = [int(rest.pop(0))]
        elif option == "--scene":
            scenes = scenes or []
            scenes.append(int(rest.pop(0)))
        elif option == "--shots":
            shots = True
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(os.path.join(scratch, "save"))
    shutil.copytree(os.path.join(game, "KEMU"), os.path.join(scratch, "KEMU"))
    os.symlink(os.path.abspath(os.path.join(game, "PAMU")), os.path.join(scratch, "PAMU"))
    failures = 0
    for kind in kinds:
        # Every run starts from the same creature: the game saves it after each scene.
        with open(os.path.join(scratch, "save", f"save_{kind}.dat"), "wb") as f:
            f.write(slot_file(kind, 3))
        kemu = os.path.join(scratch, "KEMU", "event_" + FOLDERS[kind])
        numbers = scenes
        if numbers is None:
            numbers = sorted(int(re.search(r"ev_(\d+)\.txt", p).group(1)) for p in
                             glob.glob(os.path.join(kemu, "ev_*.txt")))
        by_view = {}
        for scene in numbers:
            view = view_of(os.path.join(kemu, f"ev_{scene}.txt"))[0]
            by_view.setdefault("command" if view == "command" else "room", []).append(scene)
        problems = {}
        for view, group in sorted(by_view.items()):
            problems.update(run(replay, scratch, kind, group, view, shots))
        for scene in numbers:
            for problem in problems[scene]:
                print(f"{FOLDERS[kind]} ev_{scene}: {problem}")
                failures += 1
    print(f"{failures} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
