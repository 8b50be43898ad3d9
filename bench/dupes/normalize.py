#!/usr/bin/env python3
"""Brings duplicate sets printed by different tools to one comparable form.

Input: sets as lines of paths separated by empty lines (fdupes style; our dupes-sets prints the
same). Each tool is first held to what the finder considers, so that only real disagreements
remain: a path is kept when it is a regular file (not a link) of at least MIN logical and
allocated bytes below ROOT, with no hidden component, no folder named as one the finder skips
and no application, photo library or build archive package on the way. Hard links are one file:
each path becomes its device and inode, so tools that list every link of a file and tools that
list one agree. Sets left with fewer than two files are dropped. Output: one set a line, the
sorted "device:inode" keys, the lines sorted; a summary goes to standard error.
"""
import os
import stat
import sys

SKIPPED = {"node_modules", "homebrew", "go", "Pods", "DerivedData", "venv", "site-packages"}
PACKAGES = (".app", ".photoslibrary", ".xcarchive")


def considered(path, root, minimum):
    relative = os.path.relpath(path, root)
    parts = relative.split(os.sep)
    if relative.startswith("..") or any(p.startswith(".") for p in parts):
        return None
    if any(p in SKIPPED or p.endswith(PACKAGES) for p in parts[:-1]):
        return None
    try:
        info = os.lstat(path)
    except OSError:
        return None
    if not stat.S_ISREG(info.st_mode) or info.st_size < minimum or info.st_blocks * 512 < minimum:
        return None
    return f"{info.st_dev}:{info.st_ino}"


def real(path):
    # The folder resolved, the name kept: a link is judged as itself, never as its target.
    folder, name = os.path.split(path)
    return os.path.join(os.path.realpath(folder), name)


def read_sets(stream):
    current = []
    for line in stream:
        line = line.rstrip("\n")
        if line:
            current.append(line)
        elif current:
            yield current
            current = []
    if current:
        yield current


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: normalize.py ROOT MIN SETS-FILE")
    root, minimum, source = os.path.realpath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    listed = dropped = 0
    result = set()
    with open(source, encoding="utf-8", errors="surrogateescape") as stream:
        for paths in read_sets(stream):
            listed += len(paths)
            keys = {k for k in (considered(real(p), root, minimum) for p in paths) if k}
            dropped += len(paths) - len(keys)
            if len(keys) >= 2:
                result.add(" ".join(sorted(keys)))
    for line in sorted(result):
        print(line)
    files = sum(len(line.split()) for line in result)
    print(f"{os.path.basename(source)}: {listed} paths listed, {dropped} set aside "
          f"(links of one file, hidden, skipped folders, below the minimum), "
          f"{len(result)} sets of {files} files compared", file=sys.stderr)


main()
