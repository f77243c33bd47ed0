#!/usr/bin/env python3
"""Counters served by Debian's lighttpd on a free loopback port, checked over HTTP.

    http_test.py --cmake PATH --build DIR --work DIR --deployment direct|interpreter [unittest options]

The build is installed into a scratch prefix and lighttpd set up with the
installed file of the deployment, as the README says. The site is a fresh
scratch copy of the demo site plus the scripts of tests/server/scripts (as
/counters/test/); the server is stopped at the end whatever happened.
"""

import argparse
import email.utils
import os
import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import answer_table  # noqa: E402
import debian_servers  # noqa: E402
import tks_checks as checks  # noqa: E402
import tks_site  # noqa: E402

ARGS = None
SITE = None
SERVER = None

CONCURRENT_VISITS = 128
CONCURRENT_ROUNDS = 3


def setUpModule():
    global SITE, SERVER
    installed = debian_servers.install(ARGS.cmake, ARGS.build, ARGS.work / "prefix")
    SITE = tks_site.Site(ARGS.work / "site", installed.tickard, installed.pix, ARGS.deployment)
    table = answer_table.table_scripts(ARGS.work / "table")
    SITE.prepare(extra={"counters/test": HERE / "scripts", answer_table.FOLDER: table})
    SERVER = debian_servers.Lighttpd(SITE, ARGS.deployment, **installed.server_options())
    answer_table.Cell.server, answer_table.Cell.site = SERVER, SITE
    unittest.addModuleCleanup(SITE.cleanup)
    unittest.addModuleCleanup(show_server_log)
    unittest.addModuleCleanup(SERVER.stop)
    SERVER.start()


def show_server_log():
    log = SITE.logs / "error.log"
    if log.exists():
        print(f"--- {log} (last lines)", file=sys.stderr)
        print("\n".join(log.read_text(errors="replace").splitlines()[-30:]), file=sys.stderr)


class SameAnswer(answer_table.SameAnswerEverywhere, unittest.TestCase):
    pass


class NeverServed(answer_table.ScriptTextNeverServed, unittest.TestCase):
    pass


class ServedCounters(unittest.TestCase):
    maxDiff = None

    def get(self, path, cookie=None):
        return checks.get(SERVER.port, path, cookie)

    def script(self, relative):
        return SITE.script(relative)

    def render(self, relative, count):
        return checks.render(SITE.tickard, self.script(relative), count)

    def assert_counter_picture(self, response):
        self.assertEqual(response.status, 200)
        self.assertEqual(response.header("Content-Type"), "image/gif")
        self.assertTrue(response.body.startswith(b"GIF8"), response.body[:64])

    def test_reloads_count_one_two_three(self):
        for count in (1, 2, 3):
            with self.subTest(count=count):
                response = self.get("/counters/plain.tks")
                self.assert_counter_picture(response)
                self.assertEqual(response.header("Cache-Control"), "no-cache")
                modified, expires = response.header("Last-Modified"), response.header("Expires")
                self.assertRegex(modified, checks.HTTP_DATE)
                self.assertEqual(expires, modified)  # expiring at once
                self.assertEqual(response.body, self.render("counters/plain.tks", count))
        self.assertEqual(checks.stored_count(self.script("counters/plain.tks")), 4)

    def test_expiry_in_the_future_needs_no_cache_control(self):
        response = self.get("/counters/framed.tks")
        self.assert_counter_picture(response)
        self.assertIsNone(response.header("Cache-Control"))
        modified = email.utils.parsedate_to_datetime(response.header("Last-Modified"))
        expires = email.utils.parsedate_to_datetime(response.header("Expires"))
        self.assertEqual((expires - modified).total_seconds(), 60)

    def test_inhibiting_cookie_stops_counting(self):
        script = self.script("counters/visitor.tks")
        first = checks.stored_count(script)
        cases = [  # (cookie sent, count shown, count stored afterwards)
            (None, first, first + 1),
            ("tks_visitor=counted", first + 1, first + 1),
            ("theme=dark; tks_visitor=counted", first + 1, first + 1),
            ("tks_visitor=elsewhere", first + 1, first + 2),
        ]
        for cookie, shown, stored in cases:
            with self.subTest(cookie=cookie):
                response = self.get("/counters/visitor.tks", cookie)
                self.assert_counter_picture(response)
                self.assertEqual(response.body, self.render("counters/visitor.tks", shown))
                self.assertEqual(checks.stored_count(script), stored)

    def test_relay_by_cookie(self):
        relayed = self.get("/counters/test/relay.tks", "tks_member=yes")
        self.assertEqual(relayed.status, 302)
        self.assertEqual(relayed.header("Location"), "http://www.example.com/members/")
        self.assertFalse(relayed.body.startswith(b"GIF8"))
        self.assert_counter_picture(self.get("/counters/test/relay.tks", "tks_member=no"))

    def test_silent_redirect(self):
        script = self.script("counters/test/redirect.tks")
        before = checks.stored_count(script)
        response = self.get("/counters/test/redirect.tks")
        self.assertEqual(response.status, 302)
        self.assertEqual(response.header("Location"), "http://www.example.com/moved.html")
        self.assertIsNone(response.header("Last-Modified"))
        self.assertEqual(checks.stored_count(script), before + 1)

    def test_server_side_include_shows_text_counter(self):
        script = self.script("counters/text.tks")
        first = checks.stored_count(script)
        for count in (first, first + 1):
            with self.subTest(count=count):
                response = self.get("/index.shtml")
                self.assertEqual(response.status, 200)
                self.assertTrue(response.header("Content-Type").startswith("text/html"))
                page = response.body.decode()
                self.assertIn(f'<span class="text-counter" id="text-counter">{count:,}</span>', page)
        self.assertEqual(checks.stored_count(script), first + 2)

    def test_missing_script_gives_default_output(self):
        if SITE.deployment != "direct":
            self.skipTest("the stand-in for a removed script is a shell script started through its #! line")
        expected = checks.default_output(SITE.tickard, SITE.root / "nowhere" / "removed.tks")
        response = self.get("/counters/test/gone.tks")
        self.assert_counter_picture(response)
        self.assertEqual(response.body, expected)
        self.assertTrue(SERVER.alive())
        self.assert_counter_picture(self.get("/counters/framed.tks"))

    def test_unwritable_script_gives_default_output_and_stays_unchanged(self):
        script = self.script("counters/test/readonly.tks")
        # Readable (and in the direct deployment executable) by the server, but not writable.
        if os.geteuid() == 0:
            os.chown(script, 0, 0)
        script.chmod(0o555 if SITE.deployment == "direct" else 0o444)
        text = script.read_bytes()
        expected = checks.default_output(SITE.tickard, SITE.root / "nowhere" / "removed.tks")
        response = self.get("/counters/test/readonly.tks")
        self.assert_counter_picture(response)
        self.assertEqual(response.body, expected)
        self.assertEqual(script.read_bytes(), text)

    def test_concurrent_visits_each_count_once(self):
        # Started through its "#!" line, a script that a visit held open for writing could not be
        # started ("Text file busy"); replaced instead of rewritten in place, none is ever refused.
        script = self.script("counters/test/busy.tks")
        for round_number in range(CONCURRENT_ROUNDS):
            with self.subTest(round=round_number):
                self.concurrent_round(script)

    def concurrent_round(self, script):
        first = checks.stored_count(script)
        results = checks.visit_all_at_once(SERVER.port, "/counters/test/busy.tks", CONCURRENT_VISITS)
        self.assertEqual(checks.failed_pictures(results), [], "failed visits")
        self.assertEqual(checks.stored_count(script), first + CONCURRENT_VISITS)
        self.assertTrue(checks.parses(SITE.tickard, script))
        # Every visitor saw a count of its own: the pictures are those of the counts in turn.
        shown = sorted(r.body for r in results)
        expected = sorted(self.render("counters/test/busy.tks", first + i) for i in range(CONCURRENT_VISITS))
        self.assertTrue(shown == expected, "the visitors did not see the counts first, first+1, ... once each")
        # Nothing but the counter's own files is left beside it.
        strays = [p.name for p in script.parent.iterdir() if p.name.startswith(".")]
        self.assertEqual(strays, [])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    debian_servers.add_install_arguments(parser)
    parser.add_argument("--deployment", required=True, choices=tks_site.DEPLOYMENTS)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
