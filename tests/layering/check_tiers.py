#!/usr/bin/env python3
"""Includes, calls and state references go down the tiers only.

A file's tier is its folder below src/. Reads every "#include" line of the game's sources
and the symbols of every object of the game's libraries (with nm), and lists every include
of a header in a higher tier and every reference to a symbol defined in a higher tier that
the allow-list does not name. Inline and template code can only be reached through an
include, so the include check covers what the symbol check cannot see. Exits 1 when there
is any.

usage: check_tiers.py ALLOW_LIST SRC_DIR OBJECT_DIR...
An object's source path is its path below the "<target>.dir/" folder CMake builds it in.
"""
import os
import re
import subprocess
import sys

# Top first. The deepest folder that names a tier gives a file's tier.
ORDER = ["app", "screens", "rules", "chara", "script", "save", "frame", "kit", "kit/archive",
         "kit/base"]
# Libraries beside the tiers that the game never links: the archive writer of the packer.
BESIDE = ["archive_writer"]


def tier_of(source):
    folder = os.path.dirname(source)
    while folder:
        if folder in ORDER:
            return folder
        folder = os.path.dirname(folder)
    return None


def sources(src_dir):
    for root, _, files in os.walk(src_dir):
        for f in files:
            if f.endswith((".cpp", ".h")):
                yield os.path.relpath(os.path.join(root, f), src_dir)


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def includes(src_dir, source):
    """The headers a source includes, as paths below src/."""
    found = []
    with open(os.path.join(src_dir, source), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(1)
            # Beside the source first, then from src/, as the compiler looks.
            beside = os.path.normpath(os.path.join(os.path.dirname(source), header))
            if os.path.exists(os.path.join(src_dir, beside)):
                header = beside
            found.append((number, header))
    return found


def objects(src_dir, dirs):
    """Each object with its source; objects left behind by a source that moved or went are
    passed over."""
    for top in dirs:
        for root, _, files in os.walk(top):
            for f in files:
                if f.endswith(".o") and ".dir/" in os.path.join(root, f):
                    path = os.path.join(root, f)
                    source = path.split(".dir/", 1)[1]
                    source = re.sub(r"\.(cpp|cc|c)\.o$", ".cpp", source)
                    if os.path.exists(os.path.join(src_dir, source)):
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
        elif kind in "TDBRG":  # weak (inline, template) code is reached through an include
            defined[path].add(name)
    return defined, used


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                         check=True).stdout
    return dict(zip(names, out.splitlines()))


def read_allow_list(path):
    """Lines "SOURCE NAME  # reason": SOURCE (a path below src/) may include the header
    NAME, or call or read the symbol NAME (without parameters), although it is higher up."""
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                source, name = line.split()
                allowed.add((source, name))
    return allowed


def rank(source):
    return ORDER.index(tier_of(source))


def upward_includes(src_dir, files):
    found = []
    for source in files:
        for number, header in includes(src_dir, source):
            if tier_of(header) and rank(header) < rank(source):
                found.append((source, header, "%s:%d includes %s" % (source, number, header)))
    return found


def upward_symbols(src_dir, object_dirs):
    found_objects = list(objects(src_dir, object_dirs))
    if not found_objects:
        return None
    defined, used = symbols([path for path, _ in found_objects])
    owner, uses = {}, {}
    for path, source in found_objects:
        for name in defined[path]:
            owner.setdefault(name, source)
        uses[source] = used[path]
    upward = []
    for source, names in uses.items():
        for name in names:
            target = owner.get(name)
            if target and rank(target) < rank(source):
                upward.append((source, target, name))
    readable = demangle(sorted({name for _, _, name in upward}))
    return [(source, readable[name].split("(", 1)[0],
             "%s calls or reads %s (%s)" % (source, readable[name], target))
            for source, target, name in upward]


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    allowed = read_allow_list(sys.argv[1])
    src_dir = sys.argv[2]
    files = sorted(sources(src_dir))
    files = [f for f in files if f.split("/", 1)[0] not in BESIDE]
    unknown = sorted(f for f in files if tier_of(f) is None)
    if unknown:
        print("no tier for: " + ", ".join(unknown), file=sys.stderr)
        return 2
    found = upward_symbols(src_dir, sys.argv[3:])
    if found is None:
        print("no objects below " + " ".join(sys.argv[3:]), file=sys.stderr)
        return 2
    found += upward_includes(src_dir, files)
    seen_allowed = set()
    faults = []
    for source, name, message in sorted(found):
        key = (os.path.splitext(source)[0], name)
        if key in allowed:
            seen_allowed.add(key)
            continue
        faults.append("  %s: %s is %s, %s is %s" % (message, source, tier_of(source), name,
                                                   tier_of(name) or "higher"))
    for source, name in sorted(allowed - seen_allowed):
        print("allowed but no longer used: %s %s" % (source, name))
    if faults:
        print("%d upward includes or references not on the allow-list %s:"
              % (len(faults), sys.argv[1]))
        print("\n".join(faults))
        return 1
    print("includes and calls go down the tiers (%d sources, %d allowed upward uses)"
          % (len(files), len(seen_allowed)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
