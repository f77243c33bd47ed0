#!/usr/bin/env python3
"""A resident tickard spoken to directly over FastCGI, as a web server would.

    fastcgi_process_test.py --tickard PATH --pix DIR --work DIR [unittest options]

tickard is started with a listening Unix socket as its standard input (what
lighttpd's bin-path, spawn-fcgi and mod_fcgid do) and stopped at the end of
each test whatever happened.
"""

import argparse
import os
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import debian_servers  # noqa: E402
import fastcgi_client as fcgi  # noqa: E402
import tks_checks as checks  # noqa: E402
import tks_site  # noqa: E402

ARGS = None
WAIT = 30  # seconds within which something that takes milliseconds must have happened

# Header lines that carry the time of the visit.
_DATED = re.compile(rb"(Last-Modified|Expires): [^\n]*\n")


def without_dates(answer):
    return _DATED.sub(rb"\1: (the time)\n", answer)


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.02)
    raise AssertionError(f"not within {WAIT} s: {what}")


def children_of(pid):
    """(pid, state) of every process whose parent is `pid`."""
    return [(child, fields[0]) for child, fields in debian_servers.processes() if int(fields[1]) == pid]


class ResidentProcess(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.work = ARGS.work / self.id().rsplit(".", 1)[-1]
        shutil.rmtree(self.work, ignore_errors=True)
        self.work.mkdir(parents=True)
        # A socket's path has room for little more than 100 bytes; the work folder may be deeper.
        self.socket_dir = tempfile.mkdtemp(prefix="tks-fcgi-")
        self.addCleanup(shutil.rmtree, self.socket_dir, True)
        self.socket_path = os.path.join(self.socket_dir, "tickard.sock")
        self.log = open(self.work / "tickard.out", "wb")
        self.addCleanup(self.log.close)
        self.start()

    def start(self, file_size_limit=None, options=(), **extra_env):
        """Starts the resident process with the admin's `options`, stopped at the end of the test."""
        Path(self.socket_path).unlink(missing_ok=True)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(self.socket_path)
        listener.listen(64)
        # The process's own environment, which no visit may see.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TZ": "UTC", "TKS_PROCESS_ONLY": "process", **extra_env}
        limit = None
        if file_size_limit is not None:
            def limit():
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
        self.process = tks_site.start_session([str(ARGS.tickard), *options], stdin=listener, stdout=self.log,
                                              stderr=subprocess.STDOUT, cwd=self.work, env=env, preexec_fn=limit)
        listener.close()
        self.addCleanup(self.stop, self.process)

    def stop(self, process):
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=WAIT)

    def script(self, name, text):
        path = self.work / name
        path.write_text(text.replace("{pix}", str(ARGS.pix)))
        return path

    def params(self, script, **extra):
        params = {"GATEWAY_INTERFACE": "CGI/1.1", "REQUEST_METHOD": "GET", "SCRIPT_FILENAME": str(script),
                  "SERVER_PROTOCOL": "HTTP/1.1", "PATH": "/usr/bin:/bin"}
        params.update(extra)
        return params

    def visit(self, script, **extra):
        return fcgi.request(self.socket_path, self.params(script, **extra))

    def cgi_visit(self, script, **extra):
        """What a CGI visit of `script` answers: the interpreter form."""
        run = subprocess.run([str(ARGS.tickard), str(script)], env=self.params(script, **extra),
                             stdin=subprocess.DEVNULL, capture_output=True, cwd=script.parent, timeout=WAIT)
        return run

    def test_answers_as_a_cgi_visit_would(self):
        counter = "#/ \"{pix}\" gif\ncount = 41\n"
        cases = [  # (name, script text or None for a missing script, extra parameters, status line)
            ("picture", counter, {}, b""),
            ("cookie rule", "inhibit when cookie \"seen\" = \"yes\"\n" + counter, {"HTTP_COOKIE": "seen=yes"}, b""),
            ("redirect", "silent\nredirect \"http://www.example.com/moved.html\"\ncount = 1\n", {}, b""),
            ("syntax error", "frame box\ncount = 1\n", {}, b""),
            # A CGI server answers a missing script itself; a resident process says so in its status.
            ("missing script", None, {}, b"Status: 404 Not Found\n"),
        ]
        for name, text, extra, status in cases:
            with self.subTest(name):
                resident = self.work / (name.replace(" ", "-") + ".tks")
                cgi = self.work / "cgi" / resident.name
                cgi.parent.mkdir(exist_ok=True)
                for path in (resident, cgi):
                    path.unlink(missing_ok=True)
                    if text is not None:
                        self.script(path.relative_to(self.work), text)
                answer = self.visit(resident, **extra)
                expected = self.cgi_visit(cgi, **extra)
                self.assertEqual(without_dates(answer.stdout), status + without_dates(expected.stdout))
                self.assertEqual(answer.stderr, expected.stderr.replace(str(cgi).encode(), str(resident).encode()))
                self.assertEqual(answer.status, expected.returncode)
                if text is not None:
                    self.assertEqual(resident.read_bytes(), cgi.read_bytes())
        self.assertIsNone(self.process.poll(), "the process must go on serving")

    def test_the_admins_options_apply_to_every_request(self):
        # As spawn-fcgi or lighttpd's bin-path start it: "tickard -d -w".
        self.stop(self.process)
        self.start(options=("-d", "-w"))
        script = self.script("plain.tks", "#/ \"{pix}\" gif\ncount = 1\n")
        for count in (1, 2):
            answer = self.visit(script, QUERY_STRING="-o")
            self.assertIn(b"GIF8", answer.stdout)
            trace = answer.stderr.decode()
            self.assertIn(f"{script}: TKS Debug: Options from the command line: -dw.\n", trace)
            self.assertIn(f"{script}: TKS Debug: Options from the query: -o.\n", trace)
            self.assertIn(f"{script}: TKS Debug: Entering the parser.\n", trace)
            self.assertEqual(checks.stored_count(script), count + 1)

    def test_every_kind_of_counter_from_one_process(self):
        # The "#!" line's options are the author's, also in resident mode; the query is the visitor's.
        kinds = [  # (name, "#!" line's options, query, text answer or None for a picture, stored count)
            ("counter", "", "", None, 42),
            ("clock", " -m", "", None, 41),
            ("text", " -t", "", b"Content-Type: text/html\n\n41", 42),
            ("text not counted", " -t", "-i", b"Content-Type: text/html\n\n41", 41),
            ("text, several words", " -t", "-5+-i", b"Content-Type: text/html\n\n41", 41),
            ("text, ?v=3", " -t", "v=3", b"Content-Type: text/html\n\n41", 42),
            # -l on the line is for a page that runs the script as a command; a request needs the headers.
            ("text for a page's command", " -tl", "", b"Content-Type: text/html\n\n41", 42),
        ]
        counter = checks.render(ARGS.tickard, self.script("plain.tks", "#/ \"{pix}\" gif\ncount = 1\n"), 41)
        for name, options, query, text, stored in kinds:
            with self.subTest(name):
                script = self.script(re.sub(r"[^a-z]+", "-", name) + ".tks",
                                     f"#!{ARGS.tickard}{options}\n#/ \"{{pix}}\" gif\ncount = 41\n")
                answer = self.visit(script, QUERY_STRING=query)
                if text is not None:
                    self.assertEqual(answer.stdout, text)
                else:
                    headers, picture = answer.stdout.split(b"\n\n", 1)
                    self.assertIn(b"Content-Type: image/gif", headers)
                    if options:
                        self.assertTrue(picture.startswith(b"GIF8"))
                        self.assertNotEqual(picture, counter, "a clock, not the count")
                    else:
                        self.assertEqual(picture, counter)
                self.assertEqual(answer.stderr, b"")
                self.assertEqual(checks.stored_count(script), stored)

    def test_a_script_that_cannot_be_opened_has_its_status(self):
        (self.work / "folder.tks").mkdir()
        (self.work / "loop.tks").symlink_to("loop.tks")
        cases = [  # (name, status line)
            ("missing.tks", b"Status: 404 Not Found\n"),
            ("no-folder/missing.tks", b"Status: 404 Not Found\n"),
            ("folder.tks", b"Status: 403 Forbidden\n"),
            ("loop.tks", b"Status: 500 Internal Server Error\n"),
        ]
        counter = self.script("counter.tks", "count = 0\n")
        for name, status in cases:
            with self.subTest(name):
                answer = self.visit(self.work / name)
                self.assertTrue(answer.stdout.startswith(status), answer.stdout[:80])
                self.assertEqual(answer.status, 2)
                # The same picture as today: the built-in counter at 0.
                counted = self.visit(counter)
                counter.write_text("count = 0\n")
                self.assertEqual(without_dates(answer.stdout[len(status):]), without_dates(counted.stdout))
        if os.geteuid() != 0:
            locked = self.script("locked.tks", "count = 0\n")
            locked.chmod(0)
            self.assertTrue(self.visit(locked).stdout.startswith(b"Status: 403 Forbidden\n"))
        self.assertIsNone(self.process.poll(), "the process must go on serving")

    def test_visitor_closing_early_costs_nothing(self):
        script = self.script("plain.tks", "#/ \"{pix}\" gif\ncount = 1\n")
        for _ in range(20):
            with fcgi.connect(self.socket_path) as connection:
                connection.sendall(fcgi.request_bytes(self.params(script)))
        answer = self.visit(script)
        self.assertIn(b"GIF8", answer.stdout)
        self.assertIsNone(self.process.poll())
        # Every visit was counted, the last one saw the 21st count.
        self.assertEqual(checks.stored_count(script), 22)
        self.assertEqual(answer.stdout.split(b"\n\n", 1)[1], checks.render(ARGS.tickard, script, 21))

    def test_sigterm_lets_the_visit_in_hand_finish(self):
        script = self.script("slow.tks", "#/ \"{pix}\" gif\na = `sleep 1; echo 1`\ncount = 5\n")
        with fcgi.connect(self.socket_path) as connection:
            connection.sendall(fcgi.request_bytes(self.params(script)))
            # The visit is in its command substitution: the command is a child of tickard.
            wait_for(lambda: children_of(self.process.pid), "the visit's command started")
            self.process.send_signal(signal.SIGTERM)
            answer = fcgi.read_answer(connection)
        self.assertEqual(answer.status, 0)
        self.assertEqual(answer.stdout.split(b"\n\n", 1)[1], checks.render(ARGS.tickard, script, 5))
        self.assertEqual(checks.stored_count(script), 6)
        self.assertEqual(self.process.wait(timeout=WAIT), 0)

    def test_serves_with_the_allocator_setting_that_keeps_its_heap_flat(self):
        # The process starts itself once more with the setting; an admin's own settings stay.
        self.stop(self.process)
        self.start(GLIBC_TUNABLES="glibc.malloc.check=0")
        script = self.script("plain.tks", "#/ \"{pix}\" gif\ncount = 1\n")
        self.assertIn(b"GIF8", self.visit(script).stdout)
        # The library cuts the settings it has read apart where they were; both are there.
        environ = Path(f"/proc/{self.process.pid}/environ").read_bytes()
        self.assertIn(b"GLIBC_TUNABLES=glibc.malloc.check=0", environ)
        self.assertIn(b"glibc.malloc.tcache_count=0", environ)

    def test_keeps_its_name_after_the_restart(self):
        script = self.script("plain.tks", "#/ \"{pix}\" gif\ncount = 1\n")
        self.assertIn(b"GIF8", self.visit(script).stdout)
        # The restart is done once the first visit is answered.
        self.assertIn(b"glibc.malloc.tcache_count=0", Path(f"/proc/{self.process.pid}/environ").read_bytes())
        self.assertEqual(Path(f"/proc/{self.process.pid}/comm").read_text(), ARGS.tickard.name[:15] + "\n")

    def start_copy(self, program):
        """Starts `program`, a copy of tickard, as start() starts tickard."""
        Path(self.socket_path).unlink(missing_ok=True)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(self.socket_path)
        os.chmod(self.socket_path, 0o777)
        listener.listen(64)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TZ": "UTC"}
        self.process = tks_site.start_session([str(program)], stdin=listener, stdout=self.log,
                                              stderr=subprocess.STDOUT, cwd=program.parent, env=env)
        listener.close()
        self.addCleanup(self.stop, self.process)

    def test_a_set_id_copy_serves_without_restarting_forever(self):
        # The C library drops GLIBC_TUNABLES for a program that changes its ids
        # as it starts: a restart never sees its setting.
        if os.geteuid() != 0:
            self.skipTest("only root can make a program that changes its ids")
        nobody = 65534
        for name, owner, group, mode in (("set-user-id", nobody, 0, 0o4755), ("set-group-id", 0, nobody, 0o2755)):
            with self.subTest(name):
                self.stop(self.process)
                folder = self.work / name
                folder.mkdir(mode=0o777)
                folder.chmod(0o777)
                program = folder / "tickard"
                shutil.copy(ARGS.tickard, program)
                os.chown(program, owner, group)
                program.chmod(mode)
                script = folder / "plain.tks"
                script.write_text(f"#/ \"{ARGS.pix}\" gif\ncount = 1\n")
                script.chmod(0o666)
                self.start_copy(program)
                answer = self.visit(script)
                self.assertIn(b"GIF8", answer.stdout)
                self.assertEqual(Path(f"/proc/{self.process.pid}/comm").read_text(), "tickard\n")
                self.assertIsNone(self.process.poll(), "the process must go on serving")

    def test_a_slow_command_is_stopped_at_the_process_own_limit(self):
        # The limit is the process's own setting; a request's variable of the same name changes nothing.
        self.stop(self.process)
        self.start(TICKARD_COMMAND_SECONDS="1")
        script = self.script("slow.tks", "#/ \"{pix}\" gif\ncount = `sleep 60; echo 5`\n")
        answer = self.visit(script, TICKARD_COMMAND_SECONDS="100")
        self.assertIn(b"GIF8", answer.stdout)
        self.assertIn(b"ran longer than 1 seconds and was stopped", answer.stderr)
        # Nothing came of the command: the count went on from nothing.
        self.assertEqual(checks.stored_count(script), 1)
        self.assertEqual(children_of(self.process.pid), [], "the command and what it started are gone")
        self.assertIsNone(self.process.poll(), "the process must go on serving")

    def test_sigterm_while_waiting_ends_at_once(self):
        script = self.script("plain.tks", "#/ \"{pix}\" gif\ncount = 1\n")
        self.visit(script)
        self.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.process.wait(timeout=WAIT), 0)

    def test_commands_get_the_requests_variables_no_socket_and_leave_no_child(self):
        # Both kinds of command: a substitution while parsing, and the background command.
        for visit in range(3):
            (self.work / "background.fds").unlink(missing_ok=True)
            # Written afresh each time: the rewritten script keeps the substitution's value.
            script = self.script("fork.tks", "#/ \"{pix}\" gif\n"
                                 "a = `printf %s \"$HTTP_X_PROBE\" > substituted.txt; echo 1`\n"
                                 "fork \"env > background.env; ls -l /proc/$$/fd > background.fds\"\n"
                                 f"count = {visit + 1}\n")
            answer = self.visit(script, HTTP_X_PROBE=f"visit {visit}")
            self.assertIn(b"GIF8", answer.stdout)
            self.assertEqual((self.work / "substituted.txt").read_text(), f"visit {visit}")
            wait_for(lambda: (self.work / "background.fds").exists()
                     and (self.work / "background.fds").read_text().endswith("\n"), "the background command ran")
            env = (self.work / "background.env").read_text().splitlines()
            self.assertIn(f"HTTP_X_PROBE=visit {visit}", env)
            self.assertIn(f"TKSCOUNT={visit + 1}", env)
            self.assertFalse([line for line in env if line.startswith(("TKS_PROCESS_ONLY=", "GLIBC_TUNABLES="))])
            self.assertNotIn("socket:", (self.work / "background.fds").read_text())
        self.assertEqual(children_of(self.process.pid), [], "no child left, running or ended")

    def test_a_write_beyond_the_file_size_limit_fails_and_the_process_goes_on(self):
        # The process keeps SIGXFSZ from ending it; a command a visit starts gets the
        # signal as a CGI visit's command would: not ignored.
        fork = self.script("fork.tks", "fork \"grep SigIgn /proc/$$/status > dispositions\"\ncount = 1\n")
        self.visit(fork)
        wait_for(lambda: (self.work / "dispositions").exists()
                 and (self.work / "dispositions").read_text().endswith("\n"), "the background command ran")
        ignored = int((self.work / "dispositions").read_text().split()[1], 16)
        self.assertFalse(ignored & (1 << (signal.SIGXFSZ - 1)), "SIGXFSZ ignored in a command")
        # A script longer than the limit (which an admin lowered since), and longer
        # than its new text (comments are not kept): each write of it stops at the
        # limit, where the system would end the process.
        limit = 20
        script = self.script("limited.tks", "# A counter.\n" * 40 + "#/ \"{pix}\" gif\ncount = 7\n")
        (self.work / "cgi").mkdir()
        cgi = self.script("cgi/limited.tks", script.read_text())
        before = script.read_bytes()
        self.stop(self.process)
        self.start(file_size_limit=limit)
        for _ in range(2):
            answer = self.visit(script)
            expected = subprocess.run(
                [str(ARGS.tickard), str(cgi)], env=self.params(cgi), stdin=subprocess.DEVNULL, capture_output=True,
                cwd=cgi.parent, timeout=WAIT,
                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)))
            self.assertIn(b"TKS Error: Could not rewrite", expected.stderr)
            self.assertEqual(answer.stderr, expected.stderr.replace(str(cgi).encode(), str(script).encode()))
            self.assertEqual(without_dates(answer.stdout), without_dates(expected.stdout))
            self.assertEqual(script.read_bytes(), before)
        self.assertIsNone(self.process.poll(), "the process must go on serving")

    def test_pictures_are_trusted_for_the_admins_time_and_the_script_never(self):
        # The pictures change (each digit drawn as the next one) right after a
        # first visit; then the script changes in each way an editor or a
        # deploy changes it. The script is read anew every time; the pictures
        # only as the admin's setting allows.
        old, new, live = (self.work / name for name in ("pix-old", "pix-new", "pix-live"))
        shutil.copytree(ARGS.pix, old)
        shutil.copytree(ARGS.pix, new)
        for digit in range(10):
            shutil.copy(old / f"{(digit + 1) % 10}.gif", new / f"{digit}.gif")
        drawn_by = {pictures: self.script(f"{pictures.name}.tks", f"#/ \"{pictures}\" gif\ncount = 1\n")
                    for pictures in (old, new)}

        def in_place(script, text):
            script.write_text(text)

        def renamed_over(script, text):
            script.with_name("next.tks").write_text(text)
            os.replace(script.with_name("next.tks"), script)

        def replaced(script, text):
            script.unlink()
            script.write_text(text)

        # Counts of the digits the first visit drew, so that every digit shown was looked at then.
        changes = [(in_place, 110), (renamed_over, 101), (replaced, 111)]
        for setting, pictures in (("86400", old), ("0", new)):
            with self.subTest(TICKARD_PICTURE_RECHECK=setting):
                self.stop(self.process)
                self.start(TICKARD_PICTURE_RECHECK=setting)
                shutil.rmtree(live, ignore_errors=True)
                shutil.copytree(old, live)
                script = self.script("live.tks", f"#/ \"{live}\" gif\ncount = 100\n")
                first = self.visit(script).stdout.split(b"\n\n", 1)[1]
                self.assertEqual(first, checks.render(ARGS.tickard, drawn_by[old], 100))
                for digit in range(10):
                    shutil.copy(new / f"{digit}.gif", live / "next.gif")
                    os.replace(live / "next.gif", live / f"{digit}.gif")
                for change, count in changes:
                    with self.subTest(change.__name__):
                        change(script, f"#/ \"{live}\" gif\ncount = {count}\n")
                        answer = self.visit(script)
                        self.assertEqual(answer.stdout.split(b"\n\n", 1)[1],
                                         checks.render(ARGS.tickard, drawn_by[pictures], count))
                        self.assertEqual(checks.stored_count(script), count + 1)

    def test_a_picture_time_that_is_no_number_is_said_and_the_default_taken(self):
        self.stop(self.process)
        self.start(TICKARD_PICTURE_RECHECK="soon\x1b")
        script = self.script("plain.tks", "#/ \"{pix}\" gif\ncount = 1\n")
        self.assertIn(b"GIF8", self.visit(script).stdout)
        self.assertIn(b"TKS Warning: Ignoring TICKARD_PICTURE_RECHECK=`soon\\x1b': not a whole number of seconds",
                      (self.work / "tickard.out").read_bytes())

    def test_a_requested_name_cannot_forge_a_line_in_the_servers_log(self):
        # "/counters/x%0a2026/12/18%2000:00:00%20%5Bcrit%5D...tks", decoded by the server.
        hostile = self.work / "x\n2026/12/18 00:00:00 [crit] 1#1: forged\r\x1b[2K.tks"
        shown = str(hostile).replace("\n", "\\n").replace("\r", "\\r").replace("\x1b", "\\x1b").encode()
        for options in ([], ["-d", "-w"]):
            with self.subTest(options=options):
                self.stop(self.process)
                self.start(options=options)
                answer = self.visit(hostile)
                self.assertIn(shown + b": No such file or directory", answer.stderr.splitlines(), answer.stderr)
                for line in answer.stderr.splitlines():
                    self.assertTrue(line.startswith(shown + b": "), line)
                self.assertNotIn(b"\r", answer.stderr)
                self.assertNotIn(b"\x1b", answer.stderr)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tickard", required=True, type=Path)
    parser.add_argument("--pix", required=True, type=Path)
    parser.add_argument("--work", required=True, type=Path, help="scratch directory")
    ARGS, rest = parser.parse_known_args()
    ARGS.tickard = ARGS.tickard.resolve()
    ARGS.pix = ARGS.pix.resolve()
    ARGS.work = ARGS.work.resolve()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
