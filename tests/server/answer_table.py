"""What every server test checks in its own server and form, so that together
they make one table: the same counter gives the same answer everywhere, and the
script's text is never served.

A counter, a clock (`#!... -m`), a date (`-a`) and a text counter (`-t`) are
visited plainly, with `?-i` and with `?-5`; each answer must be what tickard
draws by hand for the same count and time with the same options, and the same
count must be stored. `?-k`, `?-l`, `?-p` and `?v=3` must change nothing.
Comparing every cell with the same hand-drawn answer makes the cells of all
servers and forms agree with each other.

A test module mixes `SameAnswerEverywhere` and `ScriptTextNeverServed` into a
TestCase, adds `table_scripts()` to its site as counters/table/, and sets
`Cell.server` and `Cell.site` once its server runs.
"""

from pathlib import Path

import tks_checks as checks
import tks_site

FOLDER = "counters/table"
KINDS = {"counter": [], "clock": ["-m"], "date": ["-a"], "text": ["-t"]}  # the "#!" line's options
COUNTED = ("counter", "text")
START = 100  # the count each counted script starts from
WORDS = ("-i", "-5")  # query words that change the visit
IGNORED = ("-k", "-l", "-p", "v=3")  # queries that must change nothing
SECRET = "## Not for visitors: this line must never leave the server."
# What an editor, a copy by hand or an unfinished visit leaves beside a script.
LEFT_BESIDE = ("{}~", ".{}.tickard~", "{}.bak", "{}.orig", "{}.old", "{}.save")


def table_scripts(folder):
    """Writes the table's scripts into `folder` and returns it."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for kind, options in KINDS.items():
        shebang = " ".join([tks_site.INSTALLED_TICKARD, *options])
        count = f"count = {START}\n" if kind in COUNTED else ""
        (folder / f"{kind}.tks").write_text(f'#!{shebang}\n{SECRET}\n#/ "{tks_site.INSTALLED_PIX}" gif\n{count}')
    return folder


class Cell:
    server = None  # the running debian_servers.Server
    site = None  # its tks_site.Site

    def get(self, path):
        return checks.get(self.server.port, path)


class SameAnswerEverywhere(Cell):
    maxDiff = None

    def by_hand(self, kind, query, count):
        """What tickard answers by hand for this cell: the body without headers."""
        words = [query] if query in WORDS else []
        shown = [str(count)] if kind in COUNTED else []
        run = checks.run_tickard(self.site.tickard, "-l", "-n", *KINDS[kind], *words, *shown,
                                 self.site.script(f"{FOLDER}/{kind}.tks"))
        if run.returncode != 0:
            raise AssertionError(f"tickard by hand: status {run.returncode}: {run.stderr!r}")
        return run.stdout

    def check_cell(self, kind, query):
        script = self.site.script(f"{FOLDER}/{kind}.tks")
        text = script.read_bytes()
        before = checks.stored_count(script) if kind in COUNTED else None
        expected = {self.by_hand(kind, query, before)}
        response = self.get(f"/{FOLDER}/{kind}.tks" + (f"?{query}" if query else ""))
        expected.add(self.by_hand(kind, query, before))  # a clock may have moved on meanwhile
        self.assertEqual(response.status, 200, response.body[:200])
        self.assertEqual(response.header("Content-Type").split(";")[0], "text/html" if kind == "text" else "image/gif")
        self.assertTrue(response.body in expected, f"not the answer tickard gives by hand: {response.body[:24]!r}")
        if kind in COUNTED:
            self.assertEqual(checks.stored_count(script), before + (0 if query == "-i" else 1))
        else:
            self.assertEqual(script.read_bytes(), text, "a clock or a date was rewritten")

    def test_same_answer_for_every_kind_and_query(self):
        for kind in KINDS:
            for query in ("", *WORDS, *IGNORED):
                with self.subTest(kind=kind, query=query):
                    self.check_cell(kind, query)


class ScriptTextNeverServed(Cell):
    def test_script_text_is_never_served(self):
        script = self.site.script(f"{FOLDER}/counter.tks")
        for pattern in ("{}", *LEFT_BESIDE):
            name = pattern.format(script.name)
            with self.subTest(name=name):
                if name != script.name:
                    copy = script.with_name(name)
                    copy.write_bytes(script.read_bytes())
                    copy.chmod(script.stat().st_mode & 0o777)
                    self.addCleanup(copy.unlink, missing_ok=True)
                response = self.get(f"/{FOLDER}/{name}")
                lines = [line for line in script.read_bytes().splitlines() if line.strip()]
                self.assertEqual([line for line in lines if line in response.body], [],
                                 "lines of the script were served")
                if name != script.name:
                    self.assertIn(response.status, (403, 404))
