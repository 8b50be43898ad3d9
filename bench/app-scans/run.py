#!/usr/bin/env python3
"""The Space Lens map and the duplicate search through the application, at several tree sizes.

For each size (files; 100000 and 1000000 unless given), bench-app-scans runs each scan in a process
of its own (so that each has its own peak memory): called on the engine directly, through the
application's models, and through the models with the main window showing the module's screen.
The first process of a size writes the home-like tree (kept for later runs, shared with
bench/floor/home-bench.py). Each process times --runs scans after one untimed warm-up; the table
shows the median wall time, the models' and the window's ratio to the engine, the GUI thread's
longest gap, its longest gap once the result reached the models (taking it in) and the peak
resident memory, and whether every way found the same.

usage: bench/app-scans/run.py [--build DIR] [--work DIR] [--runs N] [--scale F] [SIZE...]
Builds nothing: build bench-app-scans first.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
WAYS = ("engine", "models", "window")


def run(program, args, size, scale, scan, through):
    command = [program, "--work", args.work, "--files", str(size), "--size-scale", str(scale),
               "--scan", scan, "--through", through, "--runs", str(args.runs)]
    child = subprocess.run(command, stdout=subprocess.PIPE, text=True)
    if child.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    fields = child.stdout.split()
    value = lambda name: fields[fields.index(name) + 1]
    found = " ".join(fields[fields.index("found") + 1:])
    return (float(value("wall")), float(value("gap-ms")), float(value("intake-ms")),
            int(value("peak-kib")), found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sizes", nargs="*", type=int, default=[100000, 1000000])
    parser.add_argument("--build", default=os.path.join(REPO, "build", "release"))
    parser.add_argument("--work", default="/tmp/brimvale-home-bench")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--scale", type=float, default=None,
                        help="gen-tree's size scale (default 0.01, 0.001 from a million files)")
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "app-scans", "bench-app-scans")
    if not os.access(program, os.X_OK):
        sys.exit(f"missing {program}: build it first")

    print(f"load {os.getloadavg()[0]:.1f}, {os.cpu_count()} processors; median of {args.runs} "
          "warm runs, each after the one before (a rescan)")
    print("| files | scan | way | wall | / engine | GUI gap | taking in | peak MB | found |")
    print("|---:|---|---|---:|---:|---:|---:|---:|---|")
    for size in args.sizes:
        scale = args.scale if args.scale is not None else (0.01 if size < 1000000 else 0.001)
        for scan in ("map", "duplicates"):
            results = {way: run(program, args, size, scale, scan, way) for way in WAYS}
            engine_wall = results["engine"][0]
            for way in WAYS:
                wall, gap, intake, peak, found = results[way]
                same = "" if found == results["engine"][4] else " (DIFFERENT)"
                print(f"| {size} | {scan} | {way} | {wall:.3f} s | {wall / engine_wall:.2f}x | "
                      f"{gap:.1f} ms | {intake:.1f} ms | {peak / 1024:.0f} | {found}{same} |",
                      flush=True)


main()
