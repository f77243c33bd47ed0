#!/usr/bin/env python3
"""Counters served by Debian's Apache or nginx (with fcgiwrap) on a free loopback port,
set up with the installed configuration files as the README says, checked over HTTP.

    apache_nginx_test.py --cmake PATH --build DIR --work DIR
        --server apache-event|apache-prefork|nginx --form direct|interpreter|fcgiwrap [unittest options]

The server is stopped at the end whatever happened.
"""

import argparse
import subprocess
import sys
import tempfile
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
INSTALLED = None
SITE = None
SERVER = None
SOURCES = None

SERVERS = ("apache-event", "apache-prefork", "nginx")
# The direct form is where a start could be refused ("Text file busy") if a visit held the script
# open for writing: as many visits at once as the lighttpd test, in several rounds.
CONCURRENT_VISITS = 128
CONCURRENT_ROUNDS = 3

COUNTER = f'#!{tks_site.INSTALLED_TICKARD}\n#/ "{tks_site.INSTALLED_PIX}" gif\ncount = 1\n'


def counter_sources(folder, marker):
    """The scratch site's extra files: counters of the tests' own, and files that must never run."""
    tests = folder / "test"
    tests.mkdir()
    for name in ("busy.tks", "text.tks", "words.tks", "quiet.tks"):
        (tests / name).write_text(COUNTER)
    (tests / "notes.tks.txt").write_text(f"count = `touch {marker}-notes`\n")
    uploads = folder / "uploads"
    uploads.mkdir()
    (uploads / "avatar.tks").write_text(f"#!{tks_site.INSTALLED_TICKARD}\ncount = `touch {marker}`\n")
    (folder / "page.shtml").write_text('<p>Visitors: <!--#include virtual="/counters/test/text.tks?-t" --></p>\n')
    return {"counters/test": tests, "uploads": uploads}


def setUpModule():
    global INSTALLED, SITE, SERVER, SOURCES
    INSTALLED = installed = debian_servers.install(ARGS.cmake, ARGS.build, ARGS.work / "prefix")
    # The wrapper runs tickard as the interpreter: the scripts need no execute permission.
    deployment = "direct" if ARGS.form == "direct" else "interpreter"
    SITE = tks_site.Site(ARGS.work / "site", installed.tickard, installed.pix, deployment)
    unittest.addModuleCleanup(SITE.cleanup)
    SOURCES = tempfile.TemporaryDirectory(prefix="tickard-sources-")
    unittest.addModuleCleanup(SOURCES.cleanup)
    sources = Path(SOURCES.name)
    extra = counter_sources(sources, SITE.logs / "uploaded-script-ran")
    extra[answer_table.FOLDER] = answer_table.table_scripts(sources / "table")
    SITE.prepare(extra=extra)
    (SITE.htdocs / "page.shtml").write_text((sources / "page.shtml").read_text())
    (SITE.htdocs / "page.shtml").chmod(0o644)
    # An upload may well arrive executable.
    SITE.script("uploads/avatar.tks").chmod(0o755)
    SERVER = debian_servers.server(ARGS.server, SITE, ARGS.form, **installed.server_options())
    answer_table.Cell.server, answer_table.Cell.site = SERVER, SITE
    unittest.addModuleCleanup(show_server_log)
    unittest.addModuleCleanup(SERVER.stop)
    SERVER.start()


def show_server_log():
    print(SERVER.log_tail()[-4000:], file=sys.stderr)


def settings_of(script):
    """The lines of `script` besides its stamp and count."""
    return [line for line in script.read_text().splitlines() if not line.startswith(("@", "count ="))]


class SameAnswer(answer_table.SameAnswerEverywhere, unittest.TestCase):
    pass


class NeverServed(answer_table.ScriptTextNeverServed, unittest.TestCase):
    pass


class ServedCounters(unittest.TestCase):
    maxDiff = None

    def get(self, path, cookie=None):
        return checks.get(SERVER.port, path, cookie)

    def render(self, relative, count):
        return checks.render(SITE.tickard, SITE.script(relative), count)

    def assert_counter_picture(self, response, relative=None, count=None):
        self.assertEqual(response.status, 200, response.body[:300])
        self.assertEqual(response.header("Content-Type"), "image/gif")
        self.assertTrue(response.body.startswith(b"GIF8"), response.body[:64])
        if relative is not None:
            self.assertEqual(response.body, self.render(relative, count))

    def test_reloads_count_one_two_three_with_cache_headers(self):
        for count in (1, 2, 3):
            with self.subTest(count=count):
                response = self.get("/counters/plain.tks")
                self.assert_counter_picture(response, "counters/plain.tks", count)
                self.assertEqual(response.header("Cache-Control"), "no-cache")
                modified, expires = response.header("Last-Modified"), response.header("Expires")
                self.assertRegex(modified, checks.HTTP_DATE)
                self.assertEqual(expires, modified)
        self.assertEqual(checks.stored_count(SITE.script("counters/plain.tks")), 4)

    def test_inhibiting_cookie_stops_counting(self):
        script = SITE.script("counters/visitor.tks")
        first = checks.stored_count(script)
        cases = [  # (cookie sent, count shown, count stored afterwards)
            (None, first, first + 1),
            ("theme=dark; tks_visitor=counted", first + 1, first + 1),
            ("tks_visitor=elsewhere", first + 1, first + 2),
        ]
        for cookie, shown, stored in cases:
            with self.subTest(cookie=cookie):
                self.assert_counter_picture(self.get("/counters/visitor.tks", cookie), "counters/visitor.tks", shown)
                self.assertEqual(checks.stored_count(script), stored)

    def test_server_side_include_shows_text_counter(self):
        if ARGS.server == "nginx":
            self.skipTest("Debian's nginx has server-side includes off")
        script = SITE.script("counters/test/text.tks")
        first = checks.stored_count(script)
        for count in (first, first + 1):
            with self.subTest(count=count):
                response = self.get("/page.shtml")
                self.assertEqual(response.status, 200)
                self.assertTrue(response.header("Content-Type").startswith("text/html"))
                self.assertEqual(response.body.decode(), f"<p>Visitors: {count:,}</p>\n")
        self.assertEqual(checks.stored_count(script), first + 2)

    def test_query_words_change_only_their_visit(self):
        relative = "counters/test/words.tks"
        script = SITE.script(relative)
        # The script as a plain visit writes it, without its stamp and count.
        self.assert_counter_picture(self.get("/counters/test/words.tks"))
        shape = settings_of(script)
        log = SITE.logs / "error.log"
        log_before = log.stat().st_size if log.exists() else 0
        cases = [  # (query, the visit is counted); every visit shows the count stored before it
            ("-k", True),
            ("-l", True),
            ("-d+-w", True),
            ("-p+-h+-v+-e+-c", True),
            ("-q+other.tks+-", True),
            ("-i", False),
        ]
        for query, counts in cases:
            with self.subTest(query=query):
                before = checks.stored_count(script)
                self.assert_counter_picture(self.get(f"/counters/test/words.tks?{query}"), relative, before)
                self.assertEqual(checks.stored_count(script), before + (1 if counts else 0))
                self.assertEqual(settings_of(script), shape, "the script was written otherwise")
        folder = script.parent
        self.assertEqual(sorted(p.name for p in folder.iterdir() if p.name.startswith("tksdefaults")), [])
        logged = log.read_bytes()[log_before:] if log.exists() else b""
        self.assertNotIn(b"TKS", logged, "the visitor's words put lines into the server's log")
        before = checks.stored_count(script)
        self.assert_counter_picture(self.get("/counters/test/words.tks?5000000"), relative, 5000000)
        self.assertEqual(checks.stored_count(script), before + 1, "a secure script keeps its count")

    def test_only_counters_of_the_counters_directory_run(self):
        marker = SITE.logs / "uploaded-script-ran"
        for path in ("/uploads/avatar.tks", "/uploads/avatar.tks?-i", "/counters/test/notes.tks.txt",
                     "/cgi-bin/tks-run/uploads/avatar.tks", "/cgi-bin/tks-run/counters/../uploads/avatar.tks",
                     "/counters/%2e%2e/uploads/avatar.tks"):
            with self.subTest(path=path):
                response = self.get(path)
                self.assertFalse(response.body.startswith(b"GIF8"))
                self.assertFalse(marker.exists(), "an uploaded script was run")
                self.assertFalse(Path(f"{marker}-notes").exists(), "a file not ending in .tks was run")

    def test_without_the_forms_modules_nothing_of_the_directory_is_served(self):
        if SERVER.name != "apache":
            self.skipTest("nginx has no modules to forget")
        bare = debian_servers.server(ARGS.server, SITE, ARGS.form, enable_modules=False, **INSTALLED.server_options())
        with bare:
            for path in ("/counters/plain.tks", f"/{answer_table.FOLDER}/counter.tks"):
                with self.subTest(path=path):
                    response = checks.get(bare.port, path)
                    self.assertEqual(response.status, 403)
                    self.assertNotIn(answer_table.SECRET.encode(), response.body)
                    self.assertNotIn(b"count =", response.body)

    def test_wrapper_refuses_paths_outside_the_counters_directory(self):
        if ARGS.form == "direct":
            self.skipTest("the direct form has no wrapper")
        counters = SITE.htdocs / "counters"
        outside = [SITE.script("uploads/avatar.tks"), f"{counters}/../uploads/avatar.tks",
                   f"{counters}/./../uploads/avatar.tks", f"{counters}/test/notes.tks.txt", f"{counters}/none.tks",
                   f"{counters}-other/x.tks", ""]
        for path in outside:
            with self.subTest(path=path):
                run = subprocess.run([str(SERVER.cgi_bin / "tks-run"), "-k"], capture_output=True,
                                     env={"PATH_TRANSLATED": str(path), "GATEWAY_INTERFACE": "CGI/1.1"},
                                     stdin=subprocess.DEVNULL, timeout=checks.RUN_TIMEOUT)
                self.assertEqual(run.stdout, b"Status: 404 Not Found\nContent-Type: text/plain\n\nNot found\n")
                self.assertFalse((SITE.logs / "uploaded-script-ran").exists())

    def test_concurrent_visits_each_count_once(self):
        relative = "counters/test/busy.tks"
        script = SITE.script(relative)
        for round_number in range(CONCURRENT_ROUNDS):
            with self.subTest(round=round_number):
                first = checks.stored_count(script)
                results = checks.visit_all_at_once(SERVER.port, "/" + relative, CONCURRENT_VISITS)
                self.assertEqual(checks.failed_pictures(results), [], "failed visits")
                self.assertEqual(checks.stored_count(script), first + CONCURRENT_VISITS)
                self.assertTrue(checks.parses(SITE.tickard, script))
                shown = sorted(r.body for r in results)
                expected = sorted(self.render(relative, first + i) for i in range(CONCURRENT_VISITS))
                self.assertTrue(shown == expected, "the visitors did not see the counts first, first+1, ... once each")
        # Nothing but the counter's own files is left beside it.
        self.assertEqual([p.name for p in script.parent.iterdir() if p.name.startswith(".")], [])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    debian_servers.add_install_arguments(parser)
    parser.add_argument("--server", required=True, choices=SERVERS)
    parser.add_argument("--form", required=True, choices=("direct", "interpreter", "fcgiwrap"))
    ARGS, rest = parser.parse_known_args()
    server = ARGS.server.split("-", 1)[0]
    if ARGS.form not in debian_servers.FORMS[server]:
        parser.error(f"{server} has no form {ARGS.form}")
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
