#!/usr/bin/env python3
"""Resident mode (FastCGI) against starting a process per visit, and against its floor.

    bench/fcgi_visits.py [--build DIR] [--rounds N] [--requests N] [--memory-requests N]

Builds tickard, the resident floor and the request timer in DIR (default
build-bench, as bench/visits.py does), then reports:

  1. the cost of one request to a resident tickard (a plain counter), at the
     default picture time (what it learnt of a picture file trusted for 2 s)
     and with every picture file looked at on every visit, against the floor: a FastCGI program built the same way, with the same library,
     doing the same file work (open, flock, read, write, ftruncate) and
     encoding a GIF of the same size with gd, once a regular pattern and once
     the counter's own picture (which LZW codes at about twice the cost);
     requests in turns, over Unix sockets, medians and the ratios;
  2. the memory of a resident process after 1,000 and after --memory-requests
     requests (resident set and its peak);
  3. visits per second through lighttpd and nginx, with 1 and 16 clients, a
     process per visit (CGI: lighttpd's mod_cgi, nginx with fcgiwrap) and
     resident (FastCGI) side by side, checking that every visit was counted.
"""

import argparse
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "server"))
sys.path.insert(0, str(REPO / "bench"))
sys.dont_write_bytecode = True

import visits  # noqa: E402

BLOCK = 6
# The admin's setting of how long a resident process trusts what it learnt of a picture file.
RECHECK = "TICKARD_PICTURE_RECHECK"
PROGRAMS = ("driver/tickard", "bench/tks_fcgi_floor", "bench/tks_fcgi_timer")


def build(build_dir):
    configure = ["cmake", "-S", REPO, "-B", build_dir, "-DTICKARD_BENCH=ON"]
    if not (build_dir / "CMakeCache.txt").exists():
        configure += ["-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"]
    subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    targets = ["tickard", "tks_pix", "tks_fcgi_floor", "tks_fcgi_timer"]
    subprocess.run(["cmake", "--build", build_dir, "--target", *targets], check=True, stdout=subprocess.DEVNULL)


class Resident:
    """A FastCGI application on a Unix socket of its own, as a context manager."""

    def __init__(self, folder, name, argv, env=None):
        # The picture setting only as asked: a process started without it has the default.
        environment = {key: value for key, value in os.environ.items() if key != RECHECK}
        environment.update(env or {})
        self.path = str(folder / f"{name}.sock")
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(self.path)
        listener.listen(128)
        self.process = subprocess.Popen(argv, stdin=listener, stdout=subprocess.DEVNULL, cwd=folder,
                                        start_new_session=True, env=environment)
        listener.close()

    def cpu_ns(self):
        """Processor time the process has used so far, in nanoseconds."""
        return int(Path(f"/proc/{self.process.pid}/schedstat").read_text().split()[0])

    def memory(self):
        """(resident KiB, peak resident KiB) of the process now."""
        status = Path(f"/proc/{self.process.pid}/status").read_text()
        return tuple(int(re.search(rf"^{name}:\s+(\d+) kB", status, re.M).group(1)) for name in ("VmRSS", "VmHWM"))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=10)
        return False


def write_params(folder, script):
    params = folder / f"{script.stem}.params"
    params.write_text(f"GATEWAY_INTERFACE=CGI/1.1\nREQUEST_METHOD=GET\nSCRIPT_FILENAME={script}\n"
                      f"SCRIPT_NAME=/{script.name}\nSERVER_PROTOCOL=HTTP/1.1\nREMOTE_ADDR=127.0.0.1\n")
    return params


def cost_per_request(bin_dir, pix, folder, rounds):
    script = folder / "resident.tks"
    blocks = 20 + -(-rounds // (BLOCK - 1))
    # The floor draws one size throughout: the count must keep its four digits
    # through the run, in which both tickards count.
    if 2 * blocks * BLOCK > 8999:
        raise SystemExit("--rounds: at most 3,700 requests per program keep the count at four digits")
    script.write_text(visits.with_pix(visits.PLAIN, pix).replace("count = 1\n", "count = 1000\n"))
    probe = script.with_name("probe.tks")
    shutil.copy(script, probe)
    answer = subprocess.run([bin_dir / "tickard", probe], check=True, capture_output=True).stdout
    width, height = visits.gif_size(answer)
    picture = folder / "counter.gif"
    picture.write_bytes(answer[answer.index(b"\n\n") + 2:])
    data = folder / "floor.data"
    data.write_text(visits.PLAIN)
    params = write_params(folder, script)
    floor = [bin_dir / "tks_fcgi_floor", data, str(width), str(height)]
    names = ("tickard (pictures trusted 2 s)", "tickard (pictures looked at every visit)",
             "floor (a pattern of eight colours)", "floor (the counter's own picture)")
    with Resident(folder, "tickard", [bin_dir / "tickard"]) as tickard, \
            Resident(folder, "tickard0", [bin_dir / "tickard"], {RECHECK: "0"}) as tickard0, \
            Resident(folder, "floor", floor) as pattern_floor, \
            Resident(folder, "picture_floor", [*floor, picture]) as picture_floor:
        programs = (tickard, tickard0, pattern_floor, picture_floor)
        sockets = [program.path for program in programs]
        timer = [bin_dir / "tks_fcgi_timer"]
        subprocess.run([*timer, "20", str(BLOCK), params, *sockets], check=True, stdout=subprocess.DEVNULL)
        before = [program.cpu_ns() for program in programs]
        output = subprocess.run([*timer, str(blocks - 20), str(BLOCK), params, *sockets], check=True,
                                capture_output=True, text=True).stdout
        served = (blocks - 20) * BLOCK
        cpu = [(program.cpu_ns() - start) / served / 1000 for program, start in zip(programs, before)]
        times = {index: [] for index in range(len(sockets))}
        for line in output.splitlines():
            index, micros, status = line.split()
            if status != "0":
                raise RuntimeError(f"a request to program {index} failed with status {status}")
            times[int(index)].append(float(micros))
        medians = [statistics.median(times[index]) for index in range(len(sockets))]
        print(f"== One request to a resident process ({width}x{height} GIF), medians of {len(times[0])} "
              "requests each, over a Unix socket")
        print(f"  {'program':62} {'answer us':>9} {'CPU us':>7}")
        for index, name in enumerate(names):
            print(f"  {name:62} {medians[index]:9.0f} {cpu[index]:7.0f}")
        print(f"  {'ratio to the floor':62} {'answer':>9} {'in turn':>8} {'CPU':>7}")
        for index in (0, 1):
            for floor_index in (3, 2):
                paired = statistics.median(a / b for a, b in zip(times[index], times[floor_index]))
                label = f"{names[index].split(' (')[1][:-1]} / {names[floor_index].split(' (')[1][:-1]}"
                print(f"  {label:62} {medians[index] / medians[floor_index]:9.2f} {paired:8.2f} "
                      f"{cpu[index] / cpu[floor_index]:7.2f}")
        print("  (answer: from the request sent to the answer read, median; in turn: median of the ratios of "
              "requests in turn;\n   CPU: processor time of the serving process per request, from the kernel)")
        print(f"  resident memory (KiB, now and peak): tickard {tickard.memory()}, floor {pattern_floor.memory()}")
    return medians[0] / medians[3]


def memory_growth(bin_dir, pix, folder, requests):
    script = folder / "memory.tks"
    # Six digits from the first request to the last: a wider picture is no growth.
    start = 100000
    if requests > 899999:
        raise SystemExit("--memory-requests: at most 899,999 keep the count at six digits")
    script.write_text(visits.with_pix(visits.PLAIN, pix).replace("count = 1\n", f"count = {start}\n"))
    params = write_params(folder, script)
    print(f"== Memory of one resident tickard (KiB: resident now, peak) by requests served")
    with Resident(folder, "memory", [bin_dir / "tickard"]) as tickard:
        served = 0
        for target in sorted({1000, 10000, requests}):
            subprocess.run([bin_dir / "tks_fcgi_timer", "--count", str(target - served), params, tickard.path],
                           check=True)
            served = target
            rss, peak = tickard.memory()
            print(f"  {served:8d} requests: {rss:6d} {peak:6d}")
        print(f"  count stored: {visits.stored_count(script)} (expected {start + served})")


def ab_rate(url, clients, requests):
    """Visits per second and the number answered, by ApacheBench."""
    run = subprocess.run(["ab", "-q", "-n", str(requests), "-c", str(clients), url], capture_output=True,
                         text=True, timeout=600)
    rate = float(re.search(r"Requests per second:\s+([\d.]+)", run.stdout).group(1))
    # A GIF's length changes with the count, which ab takes for a failure; only the others are.
    failed = sum(int(n) for n in re.findall(r"(?:Connect|Receive|Exceptions): (\d+)", run.stdout))
    non_2xx = re.search(r"Non-2xx responses:\s+(\d+)", run.stdout)
    return rate, requests - failed - (int(non_2xx.group(1)) if non_2xx else 0)


def throughput(bin_dir, pix, folder, requests):
    import fastcgi_site
    import tks_site

    if shutil.which("ab") is None:
        print("== Throughput left out: ApacheBench (ab, Debian package apache2-utils) is not installed")
        return
    print(f"== Visits per second through a web server ({requests} visits per row, ApacheBench); "
          "counted = stored count advanced")
    print(f"  {'server':9} {'form':9} {'clients':>7} {'visits/s':>9} {'answered':>9} {'counted':>8}")
    rates = {}
    setups = [("lighttpd", "CGI", lambda site: tks_site.Server(site), "interpreter"),
              ("lighttpd", "FastCGI", fastcgi_site.Lighttpd, "interpreter"),
              ("nginx", "CGI", fastcgi_site.NginxFcgiwrap, "direct"),
              ("nginx", "FastCGI", fastcgi_site.Nginx, "interpreter")]
    for server_name, form, make, deployment in setups:
        site = tks_site.Site(folder / f"site-{server_name}-{form}", bin_dir / "tickard", pix, deployment)
        site.prepare()
        script = site.script("counters/plain.tks")
        try:
            with make(site) as server:
                for clients in (1, 16):
                    before = visits.stored_count(script)
                    rate, answered = ab_rate(f"{server.base_url}/counters/plain.tks", clients, requests)
                    counted = visits.stored_count(script) - before
                    rates[(server_name, form, clients)] = rate
                    print(f"  {server_name:9} {form:9} {clients:7d} {rate:9.0f} {answered:9d} {counted:8d}"
                          + ("" if counted == answered == requests else "  LOST OR FAILED VISITS"))
        finally:
            site.cleanup()
    for server_name in ("lighttpd", "nginx"):
        for clients in (1, 16):
            cgi, fcgi = rates.get((server_name, "CGI", clients)), rates.get((server_name, "FastCGI", clients))
            if cgi and fcgi:
                print(f"  {server_name} with {clients} clients: FastCGI / CGI = {fcgi / cgi:.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=REPO / "build-bench")
    parser.add_argument("--rounds", type=int, default=2000, help="timed requests per program")
    parser.add_argument("--requests", type=int, default=3000, help="visits per row through a web server")
    parser.add_argument("--memory-requests", type=int, default=100000)
    parser.add_argument("--no-server", action="store_true", help="leave out the web-server throughput")
    args = parser.parse_args()
    build_dir = args.build.resolve()
    build(build_dir)
    with tempfile.TemporaryDirectory(prefix="tickard-fcgi-") as scratch:
        folder = Path(scratch)
        folder.chmod(0o755)
        bin_dir = folder / "bin"
        bin_dir.mkdir()
        for program in PROGRAMS:
            shutil.copy2(build_dir / program, bin_dir)
        pix = build_dir / "pix"
        cost_per_request(bin_dir, pix, folder, args.rounds)
        memory_growth(bin_dir, pix, folder, args.memory_requests)
        if not args.no_server:
            throughput(bin_dir, pix, folder, args.requests)


if __name__ == "__main__":
    main()
