#!/usr/bin/env python3
"""Runs the duplicate search and the file walker over a tree that is only partly in the page cache.

Before each round a share of the tree's files (chosen afresh by a seeded draw each round) is
dropped from the page cache with posix_fadvise(POSIX_FADV_DONTNEED), so that some reads come from
the disk and the rest from memory; then dupes-sets --stats and walk-readers run one after the
other. Each
round prints the wall times, the most threads each had and their peak memory: a walk that added
the readers kept for a slow disk shows as many more threads and more memory.

usage: bench/walk/partial-cache-loop.py [--build DIR] [--runs N] [--share F] [--min BYTES] ROOT
"""
import argparse
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


def drop_share(root, share, seed):
    """Drops `share` of the regular files below root from the page cache; their count."""
    draw = random.Random(seed)
    dropped = 0
    for folder, _, names in os.walk(root):
        for name in names:
            if draw.random() >= share:
                continue
            try:
                fd = os.open(os.path.join(folder, name), os.O_RDONLY | os.O_NOFOLLOW)
            except OSError:
                continue
            try:
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                dropped += 1
            finally:
                os.close(fd)
    return dropped


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("--build", default=os.path.join(REPO, "build", "release"))
    parser.add_argument("--runs", type=int, default=12)
    parser.add_argument("--share", type=float, default=0.3)
    parser.add_argument("--min", type=int, default=65536)
    args = parser.parse_args()
    dupes = os.path.join(args.build, "bench", "dupes", "dupes-sets")
    walk = os.path.join(args.build, "bench", "walk", "walk-readers")
    for program in (dupes, walk):
        if not os.access(program, os.X_OK):
            sys.exit(f"missing {program}: build it first")
    print("| run | files dropped | dupes s (indexing s) | dupes threads | dupes MB | "
          "walk s | walk threads | walk MB |")
    print("|---|---|---|---|---|---|---|---|")
    for run in range(1, args.runs + 1):
        dropped = drop_share(args.root, args.share, run)
        stats = subprocess.run([dupes, "--stats", "--min-size", str(args.min), args.root],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               check=True).stderr
        found = re.search(r"indexing ([\d.]+) s.*total ([\d.]+) s; threads at most (\d+).*"
                          r", (\d+) KiB in all", stats)
        walked = subprocess.run([walk, args.root], capture_output=True, text=True,
                                check=True).stdout
        seen = re.search(r"wall ([\d.]+) s .*peak-threads (\d+) .*peak-mb (\d+)", walked)
        print(f"| {run} | {dropped} | {found[2]} ({found[1]}) | {found[3]} | "
              f"{int(found[4]) / 1024:.0f} | {seen[1]} | {seen[2]} | {seen[3]} |", flush=True)


main()
