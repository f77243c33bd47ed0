#!/usr/bin/env python3
"""Whole visits of tickard, timed side by side with two floors built here.

    bench/visits.py [--build DIR] [--rounds N] [--requests N] [--no-server] [--rewrite-only]

Builds tickard, the floors and the timer in DIR (default build-bench, a
Release build, configured when missing), then reports:

  1. a plain counter visit (fork+exec of tickard on a script file, output to
     /dev/null) against
       start floor  a C++ program that only starts and exits, linked as tickard is;
       I/O floor    a C program doing the same file work (open, flock, read,
                    write, ftruncate) and encoding a GIF of the same size with gd;
     as medians, the ratio tickard / floor, and peak resident memory;
  2. what replacing the script by a new file (an executable script) costs a
     visit, side by side with the rewrite in place (a script that is not
     executable, or has a second hard link);
  3. how a visit grows with the size of the script and with the number of digits;
  4. visits per second through lighttpd at 1, 4 and 16 concurrent clients,
     checking that every visit was counted.

The programs of one table run round after round, each round every program a
few times in a row (the first start of each run of starts is not counted,
since part of a process's cost lands on the next one), in a shuffled order, so
they share the machine's load; only ratios measured in one run mean anything.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "server"))

PLAIN = (REPO / "examples" / "plain.tks").read_text()
INSTALLED_PIX = "/usr/local/share/tickard/pix"
# Starts of one program in a row; the first of each is not counted (see the timer).
BLOCK = 6


def build(build_dir):
    configure = ["cmake", "-S", REPO, "-B", build_dir, "-DTICKARD_BENCH=ON"]
    if not (build_dir / "CMakeCache.txt").exists():
        configure += ["-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"]
    subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    targets = ["tickard", "tks_pix", "tks_floor_start", "tks_floor_io", "tks_visit_timer"]
    subprocess.run(["cmake", "--build", build_dir, "--target", *targets], check=True, stdout=subprocess.DEVNULL)


class Programs:
    def __init__(self, build_dir, folder):
        # The programs run from copies, as installed programs do: how the
        # linker happened to write a file changes how the system holds it in
        # memory, and with that the cost of starting it.
        installed = folder / "bin"
        installed.mkdir()
        for program in ("driver/tickard", "bench/tks_floor_start", "bench/tks_floor_io", "bench/tks_visit_timer"):
            shutil.copy2(build_dir / program, installed)
        self.tickard = installed / "tickard"
        self.floor_start = installed / "tks_floor_start"
        self.floor_io = installed / "tks_floor_io"
        self.timer = installed / "tks_visit_timer"
        self.pix = build_dir / "pix"


def with_pix(text, pix):
    return text.replace(INSTALLED_PIX, str(pix))


def gif_size(response):
    """Width and height of the GIF after the HTTP headers of a response."""
    gif = response[response.index(b"\n\n") + 2:]
    if gif[:3] != b"GIF":
        raise RuntimeError("the visit gave no GIF")
    return struct.unpack("<HH", gif[6:10])


def visit_once(programs, script):
    """The response of one visit to a throw-away copy of `script`."""
    copy = script.with_name(script.name + ".probe")
    shutil.copy(script, copy)
    try:
        return subprocess.run([programs.tickard, copy], check=True, capture_output=True).stdout
    finally:
        copy.unlink()


class Table:
    """Programs timed in turns; `add` returns the label to look results up by."""

    def __init__(self, programs, folder):
        self.programs = programs
        self.folder = folder
        self.lines = []

    def add(self, label, argv):
        self.lines.append("\t".join([label, *map(str, argv)]))
        return label

    def add_tickard(self, label, text, fresh=False, pix=None):
        """A visit to a script of `text`; with `fresh`, to the same text every time."""
        script = self.folder / f"{label}.tks"
        script.write_text(text if pix is None else text.replace(str(self.programs.pix), str(pix)))
        if fresh:
            source = self.folder / f"{label}.source"
            shutil.copy(script, source)
            self.add(label, ["--fresh", source, script, self.programs.tickard, script])
        else:
            self.add(label, [self.programs.tickard, script])
        return script

    def add_floor_io(self, label, width, height, pictures=()):
        data = self.folder / f"{label}.data"
        data.write_text(PLAIN)
        return self.add(label, [self.programs.floor_io, data, width, height, *pictures])

    def run(self, rounds, pinned=True):
        """Times every program; `pinned` keeps the timer and what it starts on one processor."""
        listing = self.folder / "list"
        listing.write_text("\n".join(self.lines) + "\n")
        # On one processor a started program does not move to another one
        # at its start, with cold caches, at the scheduler's whim: the
        # figures spread less, and measure the programs rather than where
        # they happened to land.
        timer = (["taskset", "-c", str(os.sched_getaffinity(0).pop())] if pinned else []) + [self.programs.timer]
        # A few rounds first, so that caches are warm and files have their size.
        subprocess.run([*timer, "2", listing, str(BLOCK)], cwd=self.folder, check=True, stdout=subprocess.DEVNULL)
        blocks = -(-rounds // (BLOCK - 1))
        output = subprocess.run([*timer, str(blocks), listing, str(BLOCK)], cwd=self.folder, check=True,
                                capture_output=True, text=True).stdout
        times, failures = {}, {}
        for line in output.splitlines():
            label, micros, status = line.split()
            times.setdefault(label, []).append(float(micros))
            if status != "0":
                failures[label] = status
        if failures:
            raise RuntimeError(f"programs failed: {failures}")
        self.times = times
        peaks = subprocess.run([self.programs.timer, "--peak-memory", listing], cwd=self.folder, check=True,
                               capture_output=True, text=True).stdout
        rss = {label: int(kib) for label, kib in (line.split() for line in peaks.splitlines())}
        return {label: (statistics.median(t), rss[label]) for label, t in times.items()}

    def paired_ratio(self, label, floor):
        """The median, over rounds, of the ratios of the two programs' times in the same round."""
        return statistics.median(a / b for a, b in zip(self.times[label], self.times[floor]))


def filler(lines):
    rows = []
    for i in range(lines):
        rows.append(("# comment line %d, explaining the next setting" % i, "a = %d * 3 + (b - 1)" % i,
                     "kern %d" % (i % 5), "group 3 commas")[i % 4])
    return "\n".join(rows) + "\n"


def plain_pictures(pix, count):
    """The picture files the plain counter draws at `count`: its decorations and its digits."""
    names = ["head", "tail", "bkg", "tile"] + sorted(set(str(count)))
    return [pix / f"{name}.gif" for name in names if (pix / f"{name}.gif").exists()]


def plain_visit(programs, folder, rounds):
    table = Table(programs, folder)
    # Started at 100, the count keeps three digits through the run.
    script = table.add_tickard("tickard", with_pix(PLAIN, programs.pix).replace("count = 1\n", "count = 100\n"))
    width, height = gif_size(visit_once(programs, script))
    table.add_floor_io("floor_io", width, height)
    table.add("floor_start", [programs.floor_start])
    pictures = plain_pictures(programs.pix, 123)
    table.add_floor_io("floor_counter", width, height, pictures)
    results = table.run(rounds)
    t, t_rss = results["tickard"]
    io, io_rss = results["floor_io"]
    start, start_rss = results["floor_start"]
    print(f"== A plain counter visit ({width}x{height} GIF), medians of {rounds} visits each, on one processor")
    print(f"  {'program':14} {'median us':>10} {'peak RSS KiB':>13}")
    for name, (m, r) in (("tickard", (t, t_rss)), ("I/O floor", (io, io_rss)), ("start floor", (start, start_rss))):
        print(f"  {name:14} {m:10.0f} {r:13d}")
    print(f"  tickard / I/O floor   = {t / io:.2f}   (median of the ratios within a round: "
          f"{table.paired_ratio('tickard', 'floor_io'):.2f})")
    print(f"  tickard / start floor = {t / start:.2f}   (within a round: "
          f"{table.paired_ratio('tickard', 'floor_start'):.2f})")
    print(f"  above the start floor: tickard {t - start:.0f} us, I/O floor {io - start:.0f} us")
    counter, counter_rss = results["floor_counter"]
    print(f"  counter floor (the I/O floor, the local time, and the {len(pictures)} pictures read and decoded): "
          f"{counter:.0f} us, {counter_rss} KiB; tickard / counter floor = {t / counter:.2f} (within a round: "
          f"{table.paired_ratio('tickard', 'floor_counter'):.2f})")
    free = Table(programs, folder)
    free.lines = table.lines
    results = free.run(rounds, pinned=False)
    print(f"  free to move between processors: tickard {results['tickard'][0]:.0f} us, "
          f"I/O floor {results['floor_io'][0]:.0f} us, tickard / I/O floor = "
          f"{results['tickard'][0] / results['floor_io'][0]:.2f} (within a round: "
          f"{free.paired_ratio('tickard', 'floor_io'):.2f})")
    return t / io


def rewrite_cost(programs, folder, rounds):
    """The plain visit with its script replaced by a new file, and rewritten in place."""
    table = Table(programs, folder)
    text = with_pix(PLAIN, programs.pix).replace("count = 1\n", "count = 100\n")
    # A script the web server starts itself (executable) is replaced; one handed to tickard as
    # the interpreter, or with a second hard link, is rewritten in place.
    replaced = table.add_tickard("replaced", text)
    replaced.chmod(0o755)
    table.add_tickard("in_place", text)
    linked = table.add_tickard("linked", text)
    linked.chmod(0o755)
    os.link(linked, linked.with_name("linked.second-name"))
    width, height = gif_size(visit_once(programs, replaced))
    table.add_floor_io("floor_io", width, height)
    results = table.run(rounds)
    io, _ = results["floor_io"]
    print(f"== The rewrite: the script replaced by a new file, or rewritten in place; medians of {rounds} visits")
    print(f"  {'way':36} {'median us':>10} {'peak RSS KiB':>13} {'/ I/O floor':>12}")
    for label, name in (("replaced", "replaced (executable script)"), ("in_place", "in place (not executable)"),
                        ("linked", "in place (executable, second link)")):
        m, r = results[label]
        print(f"  {name:36} {m:10.0f} {r:13d} {m / io:12.2f}")
    print(f"  {'I/O floor (in place)':36} {io:10.0f}")
    paired = statistics.median(a - b for a, b in zip(table.times["replaced"], table.times["in_place"]))
    print(f"  replacement costs {results['replaced'][0] - results['in_place'][0]:+.0f} us a visit "
          f"(median of the differences within a round: {paired:+.0f} us)")


def script_size_growth(programs, folder, rounds):
    table = Table(programs, folder)
    sizes = (20, 200, 2000, 20000)
    head = with_pix(PLAIN, programs.pix)
    for lines in sizes:
        table.add_tickard(f"lines{lines}", head + filler(lines), fresh=True)
    results = table.run(rounds)
    print(f"== Growth with script size (lines of comments and statements, the same text every visit), "
          f"medians of {rounds}")
    print(f"  {'lines':>6} {'median us':>10} {'peak RSS KiB':>13} {'us per 1000 lines added':>24}")
    previous = None
    for lines in sizes:
        m, r = results[f"lines{lines}"]
        slope = "" if previous is None else f"{(m - previous[1]) / (lines - previous[0]) * 1000:.0f}"
        print(f"  {lines:6d} {m:10.0f} {r:13d} {slope:>24}")
        previous = (lines, m)


def digits_growth(programs, folder, rounds):
    table = Table(programs, folder)
    counts = (1, 5, 10, 20)
    head = with_pix(PLAIN, programs.pix).replace("count = 1", "")
    for digits in counts:
        script = table.add_tickard(f"digits{digits}", head + f"group 3 commas\nmindigits {digits}\ncount = 1\n")
        width, height = gif_size(visit_once(programs, script))
        table.add_floor_io(f"floor{digits}", width, height)
    results = table.run(rounds)
    print(f"== Growth with the number of digits (group separators on), medians of {rounds}")
    print(f"  {'digits':>6} {'tickard us':>10} {'I/O floor us':>13} {'ratio':>6} {'peak RSS KiB':>13}")
    for digits in counts:
        m, r = results[f"digits{digits}"]
        f, _ = results[f"floor{digits}"]
        print(f"  {digits:6d} {m:10.0f} {f:13.0f} {m / f:6.2f} {r:13d}")


def stored_count(script):
    return int(re.search(r"^count = (\d+)", script.read_text(), re.M).group(1))


def server_throughput(programs, folder, requests):
    import tks_site  # noqa: E402 (lives beside the web-server tests)

    pages = folder / "pages"
    pages.mkdir()
    (pages / "plain.tks").write_text(PLAIN)
    print(f"== Through lighttpd, {requests} visits per row; counted = stored count advanced by the visits answered")
    print(f"  {'deployment':12} {'clients':>7} {'visits/s':>9} {'answered':>9} {'counted':>8}")
    for deployment in tks_site.DEPLOYMENTS:
        site = tks_site.Site(folder / f"site-{deployment}", programs.tickard, programs.pix, deployment)
        site.prepare({"counters/bench": pages})
        try:
            with tks_site.Server(site) as server:
                throughput_rows(server, site.script("counters/bench/plain.tks"), deployment, requests)
        finally:
            site.cleanup()


def throughput_rows(server, script, deployment, requests):
    url = server.base_url + "/counters/bench/plain.tks"

    def visit(_):
        try:
            with urllib.request.urlopen(url, timeout=60) as response:
                return response.status == 200 and response.read()[:3] == b"GIF"
        except OSError:
            return False

    for clients in (1, 4, 16):
        before = stored_count(script)
        start = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(clients) as pool:
            answered = sum(pool.map(visit, range(requests)))
        elapsed = time.monotonic() - start
        counted = stored_count(script) - before
        print(f"  {deployment:12} {clients:7d} {requests / elapsed:9.0f} {answered:9d} {counted:8d}"
              + ("" if counted == answered else "  LOST COUNTS"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=REPO / "build-bench")
    parser.add_argument("--rounds", type=int, default=300, help="visits per program and table")
    parser.add_argument("--requests", type=int, default=400, help="visits per row through the web server")
    parser.add_argument("--no-server", action="store_true", help="leave out the web-server throughput")
    parser.add_argument("--rewrite-only", action="store_true", help="only the cost of the two ways of rewriting")
    args = parser.parse_args()
    build(args.build.resolve())
    with tempfile.TemporaryDirectory(prefix="tickard-visits-") as scratch:
        folder = Path(scratch)
        folder.chmod(0o755)
        programs = Programs(args.build.resolve(), folder)
        if args.rewrite_only:
            rewrite_cost(programs, folder, args.rounds)
            return
        plain_visit(programs, folder, args.rounds)
        rewrite_cost(programs, folder, args.rounds)
        script_size_growth(programs, folder, max(args.rounds // 3, 10))
        digits_growth(programs, folder, max(args.rounds // 3, 10))
        if not args.no_server:
            server_throughput(programs, folder, args.requests)


if __name__ == "__main__":
    main()
