#!/usr/bin/env python3
"""Calls and state references go down the tiers only.

Reads the symbols of every object of the game and kit libraries with nm, gives each object
its tier by its source path, and lists every reference from an object to a symbol defined in
a higher tier that the allow-list does not name. Exits 1 when there is any.

usage: check_tiers.py ALLOW_LIST OBJECT_DIR...
An object's source path is its path below the "<target>.dir/" folder CMake builds it in.
"""
import os
import re
import subprocess
import sys

# Top first; the first pattern that matches a source path (without ".cpp") gives its tier.
TIERS = [
    ("frame top", r"frame/(main_loop|play_frame|options_menu|main)"),
    ("screens", r"screens/"),
    ("rules", r"rules/"),
    ("chara", r"chara/"),
    ("script", r"script/"),
    ("save", r"save/"),
    ("kit base", r"frame/platform/(sjis|folder_entries|little_endian|game_path)"),
    ("kit", r"frame/platform/"),
    ("frame base", r"frame/"),
    ("archive reader", r"archive/"),
]
ORDER = ["frame top", "screens", "rules", "chara", "script", "save", "frame base", "kit",
         "archive reader", "kit base"]


def tier_of(source):
    for name, pattern in TIERS:
        if re.match(pattern, source):
            return name
    return None


def objects(dirs):
    for top in dirs:
        for root, _, files in os.walk(top):
            for f in files:
                if f.endswith(".o") and ".dir/" in os.path.join(root, f):
                    path = os.path.join(root, f)
                    source = path.split(".dir/", 1)[1]
                    source = re.sub(r"\.(cpp|cc|c)\.o$", "", source)
                    yield path, source


def symbols(paths):
    """Each object's strong definitions and undefined references, mangled, from one nm run."""
    out = subprocess.run(["nm", "-P", "-A"] + paths, capture_output=True, text=True,
                         check=True).stdout
    defined = {path: set() for path in paths}
    used = {path: set() for path in paths}
    for line in out.splitlines():
        path, _, rest = line.partition(": ")
        parts = rest.split()
        if path not in defined or len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            used[path].add(name)
        elif kind in "TDBRG":  # inline and template code (W, V, u) is everyone's
            defined[path].add(name)
    return defined, used


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                         check=True).stdout
    return dict(zip(names, out.splitlines()))


def read_allow_list(path):
    """Lines "SOURCE SYMBOL  # reason": SOURCE may call or read SYMBOL (its name without
    parameters) although it lives higher up."""
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                source, symbol = line.split()
                allowed.add((source, symbol))
    return allowed


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    allowed = read_allow_list(sys.argv[1])
    found = list(objects(sys.argv[2:]))
    if not found:
        print("no objects below " + " ".join(sys.argv[2:]), file=sys.stderr)
        return 2
    unknown = sorted(source for _, source in found if tier_of(source) is None)
    if unknown:
        print("no tier for: " + ", ".join(unknown), file=sys.stderr)
        return 2
    defined, used = symbols([path for path, _ in found])
    owner, uses = {}, {}
    for path, source in found:
        for name in defined[path]:
            owner.setdefault(name, source)
        uses[source] = used[path]

    upward = []
    for source, used in uses.items():
        rank = ORDER.index(tier_of(source))
        for name in used:
            target = owner.get(name)
            if target and ORDER.index(tier_of(target)) < rank:
                upward.append((source, target, name))
    names = demangle(sorted({name for _, _, name in upward}))
    seen_allowed = set()
    faults = []
    for source, target, name in sorted(upward):
        readable = names[name]
        short = readable.split("(", 1)[0]
        if (source, short) in allowed:
            seen_allowed.add((source, short))
            continue
        faults.append("  %s (%s) -> %s (%s): %s" % (source, tier_of(source), target,
                                                     tier_of(target), readable))
    for source, symbol in sorted(allowed - seen_allowed):
        print("allowed but no longer used: %s %s" % (source, symbol))
    if faults:
        print("%d upward references not on the allow-list %s:" % (len(faults), sys.argv[1]))
        print("\n".join(faults))
        return 1
    print("calls go down the tiers (%d objects, %d allowed upward references)"
          % (len(uses), len(seen_allowed)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
