#!/usr/bin/env python3
"""Counters served by resident tickard processes behind a real web server.

    fastcgi_test.py --cmake PATH --build DIR --work DIR --deployment lighttpd|nginx|apache [unittest options]

The build is installed into a scratch prefix and Debian's server set up with
the installed file of its resident form, as the README says. The site is a
fresh scratch copy of the demo site, with the scripts of tests/server/scripts
as /counters/test/; the server and every process it started are stopped at the
end whatever happened.
"""

import argparse
import os
import signal
import sys
import threading
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import answer_table  # noqa: E402
import debian_servers  # noqa: E402
import fastcgi_site  # noqa: E402
import tks_checks as checks  # noqa: E402
import tks_site  # noqa: E402

ARGS = None
SITE = None
SERVER = None

CONCURRENT_VISITS = 128
WAIT = 30  # seconds within which a server that takes milliseconds must answer again


def setUpModule():
    global SITE, SERVER
    installed = debian_servers.install(ARGS.cmake, ARGS.build, ARGS.work / "prefix")
    SITE = tks_site.Site(ARGS.work / "site", installed.tickard, installed.pix, "interpreter")
    table = answer_table.table_scripts(ARGS.work / "table")
    SITE.prepare(extra={"counters/test": HERE / "scripts", answer_table.FOLDER: table})
    SERVER = fastcgi_site.deployment(ARGS.deployment, SITE, **installed.server_options())
    answer_table.Cell.server, answer_table.Cell.site = SERVER, SITE
    unittest.addModuleCleanup(SITE.cleanup)
    unittest.addModuleCleanup(show_server_log)
    unittest.addModuleCleanup(SERVER.stop)
    SERVER.start()


def show_server_log():
    print(SERVER.log_tail()[-4000:], file=sys.stderr)


class SameAnswer(answer_table.SameAnswerEverywhere, unittest.TestCase):
    pass


class NeverServed(answer_table.ScriptTextNeverServed, unittest.TestCase):
    pass


class ResidentCounters(unittest.TestCase):
    maxDiff = None

    def get(self, path, cookie=None):
        return checks.get(SERVER.port, path, cookie)

    def script(self, relative):
        return SITE.script(relative)

    def render(self, relative, count):
        return checks.render(SITE.tickard, self.script(relative), count)

    def assert_counter_picture(self, response):
        self.assertEqual(response.status, 200, response.body[:200])
        self.assertEqual(response.header("Content-Type"), "image/gif")
        self.assertTrue(response.body.startswith(b"GIF8"), response.body[:64])

    def test_picture_answers_count_on(self):
        for count in (1, 2, 3):
            with self.subTest(count=count):
                response = self.get("/counters/plain.tks")
                self.assert_counter_picture(response)
                self.assertEqual(response.header("Cache-Control"), "no-cache")
                self.assertRegex(response.header("Last-Modified"), checks.HTTP_DATE)
                self.assertEqual(response.body, self.render("counters/plain.tks", count))
        self.assertEqual(checks.stored_count(self.script("counters/plain.tks")), 4)

    def test_cookie_reaches_the_visit(self):
        script = self.script("counters/visitor.tks")
        first = checks.stored_count(script)
        for cookie, shown, stored in [(None, first, first + 1), ("tks_visitor=counted", first + 1, first + 1)]:
            with self.subTest(cookie=cookie):
                response = self.get("/counters/visitor.tks", cookie)
                self.assert_counter_picture(response)
                self.assertEqual(response.body, self.render("counters/visitor.tks", shown))
                self.assertEqual(checks.stored_count(script), stored)

    def test_redirect_and_relay(self):
        script = self.script("counters/test/redirect.tks")
        before = checks.stored_count(script)
        response = self.get("/counters/test/redirect.tks")
        self.assertEqual(response.status, 302)
        self.assertEqual(response.header("Location"), "http://www.example.com/moved.html")
        self.assertEqual(checks.stored_count(script), before + 1)
        relayed = self.get("/counters/test/relay.tks", "tks_member=yes")
        self.assertEqual(relayed.status, 302)
        self.assertEqual(relayed.header("Location"), "http://www.example.com/members/")
        self.assert_counter_picture(self.get("/counters/test/relay.tks", "tks_member=no"))

    def test_only_the_counters_directory_runs_scripts(self):
        outside = SITE.htdocs / "elsewhere.tks"
        outside.write_text("count = 1\n")
        response = self.get("/elsewhere.tks")
        self.assertNotIn(b"GIF8", response.body)
        self.assertEqual(outside.read_text(), "count = 1\n")

    def test_concurrent_visits_each_count_once_over_several_processes(self):
        script = self.script("counters/test/busy.tks")
        first = checks.stored_count(script)
        barrier = threading.Barrier(CONCURRENT_VISITS, timeout=60)
        results = [None] * CONCURRENT_VISITS

        def visit(index):
            try:
                barrier.wait()
                results[index] = self.get("/counters/test/busy.tks")
            except Exception as error:  # reported below with the others
                results[index] = error

        threads = [threading.Thread(target=visit, args=(i,)) for i in range(CONCURRENT_VISITS)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=checks.REQUEST_TIMEOUT + 60)
        failed = [(i, r if isinstance(r, Exception) else r.status) for i, r in enumerate(results)
                  if r is None or isinstance(r, Exception) or r.status != 200
                  or r.header("Content-Type") != "image/gif"]
        self.assertEqual(failed, [], "failed visits")
        self.assertGreaterEqual(len(SERVER.tickard_processes()), 2, "the visits were not shared out")
        self.assertEqual(checks.stored_count(script), first + CONCURRENT_VISITS)
        self.assertTrue(checks.parses(SITE.tickard, script))
        shown = sorted(r.body for r in results)
        expected = sorted(self.render("counters/test/busy.tks", first + i) for i in range(CONCURRENT_VISITS))
        self.assertTrue(shown == expected, "the visitors did not see the counts first, first+1, ... once each")

    def test_process_killed_mid_visit_leaves_the_script_intact(self):
        # The visit waits in a command while it holds the script open and locked.
        script = self.script("counters/test/slow.tks")
        script.write_text(f'#/ "{SITE.pix}" gif\na = `sleep 2; echo 1`\ncount = 7\n')
        if SITE.user is not None:
            os.chown(script, SITE.user.pw_uid, SITE.user.pw_gid)
        text = script.read_bytes()
        outcome = {}
        visitor = threading.Thread(target=lambda: outcome.update(response=self._get_or_error("/counters/test/slow.tks")))
        visitor.start()
        busy = self._wait_for_busy_process()
        os.kill(busy, signal.SIGKILL)
        visitor.join(timeout=checks.REQUEST_TIMEOUT + 10)
        self.assertEqual(script.read_bytes(), text, "the script must be as it was")
        self.assertTrue(checks.parses(SITE.tickard, script))
        # The server answers again, through another process or one it started anew.
        deadline = time.monotonic() + WAIT
        while True:
            response = self._get_or_error("/counters/plain.tks")
            if not isinstance(response, Exception) and response.status == 200:
                break
            self.assertLess(time.monotonic(), deadline, f"no answer after the kill: {response}")
            time.sleep(0.1)
        self.assert_counter_picture(response)

    def _get_or_error(self, path):
        try:
            return self.get(path)
        except Exception as error:  # the server may drop the visit whose process died
            return error

    def _wait_for_busy_process(self):
        """The resident process that is running the slow visit's command."""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            residents = set(SERVER.tickard_processes())
            for _, fields in debian_servers.processes():
                if int(fields[1]) in residents:
                    return int(fields[1])
            time.sleep(0.02)
        raise AssertionError("no resident process took the slow visit")


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    debian_servers.add_install_arguments(parser)
    parser.add_argument("--deployment", required=True, choices=fastcgi_site.DEPLOYMENTS)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
