#!/usr/bin/env python3
"""Times Brimvale's duplicate search and folder map on home-like trees against the floor and peers.

For each size given (files), a tree of gen-tree's home profile is generated (kept between runs),
then:
  1. Brimvale's duplicate sets are checked against jdupes' (both held to what the search
     considers by ../dupes/normalize.py) and the map's total against the bare walk's; a
     difference is reported and the size is not timed.
  2. Each command runs --runs times after one untimed run (warm page cache), on every processor
     and on 2 (taskset -c 0,1), optionally beside --hogs busy processes: Brimvale's dupes-sets,
     jdupes and floor-read (bare walk and bare read of the candidate bytes together); Brimvale's
     lens, du and floor-walk. The median wall time and the largest peak memory (maxrss, taken
     by floor-peak) are kept.
  3. A table per size: each time, Brimvale's ratio to the floor and to the peer, peak memory.

usage: bench/floor/home-bench.py [--build DIR] [--work DIR] [--runs N] [--min BYTES]
                                 [--scale F] [--hogs N] [--json FILE] [--dupes PROGRAM]
                                 [--lens PROGRAM] [--before-dupes PROGRAM]
                                 [--before-lens PROGRAM] SIZE...
With --before-dupes and --before-lens, another build's programs take their turns beside the
others, and the table shows them as "before".
Builds nothing: build dupes-sets, lens, gen-tree, floor-walk, floor-read and floor-peak first.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SKIPPED = ["node_modules", "homebrew", "go", "Pods", "DerivedData", "venv", "site-packages"]
PACKAGES = [".app", ".photoslibrary", ".xcarchive"]


PEAK = None  # floor-peak, set in main


def run_once(command):
    """Wall seconds and peak memory (KiB) of one run, as floor-peak measures them; its output."""
    child = subprocess.run([PEAK] + command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if child.returncode not in (0, 1):  # jdupes answers 1 when it finds sets
        sys.exit(f"failed: {' '.join(command)}")
    fields = child.stderr.decode(errors="replace").split()
    seconds = float(fields[fields.index("wall") + 1])
    peak = int(fields[fields.index("peak-kib") + 1])
    return seconds, peak, child.stdout


def measure(commands, runs):
    """Median wall time and largest peak of each named command, the commands taking turns so
    that a change in the machine's load falls on all of them alike."""
    for command in commands.values():
        run_once(command)
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            seconds, peak, _ = run_once(command)
            times[name].append(seconds)
            peaks[name].append(peak)
    return {name: (statistics.median(times[name]), max(peaks[name])) for name in commands}


def start_hogs(count):
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(count)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sizes", nargs="+", type=int)
    parser.add_argument("--build", default=os.path.join(REPO, "build", "release"))
    parser.add_argument("--work", default="/tmp/brimvale-home-bench")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--min", type=int, default=65536)
    parser.add_argument("--scale", type=float, default=0.01)
    parser.add_argument("--hogs", type=int, default=0)
    parser.add_argument("--json")
    parser.add_argument("--time-anyway", action="store_true",
                        help="time a size whose check failed too (for an older build)")
    parser.add_argument("--dupes", help="the dupes-sets to time (default: the build's)")
    parser.add_argument("--lens", help="the lens to time (default: the build's)")
    parser.add_argument("--before-dupes", help="an older dupes-sets to time beside it")
    parser.add_argument("--before-lens", help="an older lens to time beside it")
    args = parser.parse_args()

    tool = lambda *parts: os.path.join(args.build, "bench", *parts)
    dupes = args.dupes or tool("dupes", "dupes-sets")
    lens = args.lens or tool("lens", "lens")
    gentree = tool("gen-tree", "gen-tree")
    fwalk, fread = tool("floor", "floor-walk"), tool("floor", "floor-read")
    global PEAK
    PEAK = tool("floor", "floor-peak")
    for program in [dupes, lens, gentree, fwalk, fread, PEAK] + [
            p for p in (args.before_dupes, args.before_lens) if p]:
        if not os.access(program, os.X_OK):
            sys.exit(f"missing {program}: build it first")
    for program in ("jdupes", "du", "taskset", "python3"):
        if shutil.which(program) is None:
            sys.exit(f"missing {program}")

    results = {}
    for size in args.sizes:
        root = os.path.join(args.work, f"home-{size}")
        stamp = f"files={size} scale={args.scale} profile=home seed=1"
        stamp_file = root + ".stamp"
        current = open(stamp_file).read() if os.path.exists(stamp_file) else ""
        if not os.path.isdir(root) or current != stamp:
            shutil.rmtree(root, ignore_errors=True)
            print(f"== generating {stamp} in {root}", flush=True)
            summary = subprocess.run([gentree, "--root", root, "--files", str(size), "--profile",
                                      "home", "--size-scale", str(args.scale), "--seed", "1"],
                                     check=True, capture_output=True, text=True).stdout
            print("   " + summary.strip(), flush=True)
            open(stamp_file, "w").write(stamp)

        jdupes = ["jdupes", "-Q", "-r", "-A", "-1", "-q", "-X", f"size+=:{args.min}"]
        for name in SKIPPED:
            jdupes += ["-X", f"nostr:/{name}/"]
        for suffix in PACKAGES:
            jdupes += ["-X", f"nostr:{suffix}/"]
        jdupes.append(root)
        ours_dupes = [dupes, "--min-size", str(args.min), root]
        floor_dupes = [fread, "--min-size", str(args.min), root]

        # Same sets first.
        sets = {}
        for name, command in (("brimvale", ours_dupes), ("jdupes", jdupes)):
            _, _, output = run_once(command)
            listing = os.path.join(args.work, f"{name}-{size}.txt")
            open(listing, "wb").write(output)
            sets[name] = subprocess.run(
                [sys.executable, os.path.join(REPO, "bench", "dupes", "normalize.py"), root,
                 str(args.min), listing], check=True, capture_output=True).stdout
        same = sets["brimvale"] == sets["jdupes"]
        count = sets["brimvale"].count(b"\n")
        print(f"== {size} files: {count} duplicate sets, "
              f"{'the same as' if same else 'DIFFERENT from'} jdupes'", flush=True)
        lens_total = run_once([lens, root])[2].split()[1]
        walk_total = run_once([fwalk, root])[2].split()[5]
        print(f"   map total {lens_total.decode()} bytes, bare walk {walk_total.decode()}: "
              f"{'equal' if lens_total == walk_total else 'DIFFERENT'}", flush=True)
        if (not same or lens_total != walk_total) and not args.time_anyway:
            continue

        hogs = start_hogs(args.hogs)
        try:
            table = {}
            for label, prefix in (("all", []), ("2cpu", ["taskset", "-c", "0,1"])):
                commands = [("dupes", ours_dupes), ("jdupes", jdupes),
                            ("dupes-floor", floor_dupes), ("lens", [lens, root]),
                            ("du", ["du", "-s", "-x", root]), ("lens-floor", [fwalk, root])]
                if args.before_dupes:
                    commands.append(("dupes-before", [args.before_dupes] + ours_dupes[1:]))
                if args.before_lens:
                    commands.append(("lens-before", [args.before_lens, root]))
                row = measure({name: prefix + command for name, command in commands},
                              args.runs)
                table[label] = row
        finally:
            for hog in hogs:
                hog.kill()
                hog.wait()
        results[size] = table
        cpus = len(os.sched_getaffinity(0))
        print(f"\n{size} files ({cpus} processors{f', {args.hogs} hogs' if args.hogs else ''}; "
              f"median of {args.runs} warm runs)")
        print("| task | processors | Brimvale | floor | peer | vs floor | vs peer | "
              "peak MB (Brimvale / peer) | before | before vs floor | before vs peer | "
              "before peak MB |")
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        for label in ("all", "2cpu"):
            row = table[label]
            for task, floor, peer, peer_name in (("duplicates", "dupes-floor", "jdupes", "jdupes"),
                                                 ("folder map", "lens-floor", "du", "du")):
                name = "dupes" if task == "duplicates" else "lens"
                ours = row[name]
                before = row.get(name + "-before")
                compared = (f" {before[0]:.3f} s | {before[0] / row[floor][0]:.2f}x | "
                            f"{before[0] / row[peer][0]:.2f}x | {before[1] / 1024:.0f} |"
                            if before else " | | | |")
                print(f"| {task} | {cpus if label == 'all' else 2} | {ours[0]:.3f} s | "
                      f"{row[floor][0]:.3f} s | {peer_name} {row[peer][0]:.3f} s | "
                      f"{ours[0] / row[floor][0]:.2f}x | {ours[0] / row[peer][0]:.2f}x | "
                      f"{ours[1] / 1024:.0f} / {row[peer][1] / 1024:.0f} |{compared}",
                      flush=True)
    if args.json:
        json.dump(results, open(args.json, "w"), indent=1)


main()
