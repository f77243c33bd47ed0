#!/usr/bin/env python3
"""The README and the manual page show the shipped server set-ups as they are.

    docs_test.py [unittest options]

The server tests start each server with the files of conf/ placed where each
file says it goes; here the README's and the manual page's blocks marked as
shipped files must be those files, and the README's quick start must copy each
file to that same place.
"""

import re
import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import debian_servers  # noqa: E402

REPO = HERE.parents[1]
CONF = REPO / "conf"
README = REPO / "README.md"
MANUAL = REPO / "man" / "tickard.1"
INSTALLED_CONF = "/usr/local/share/tickard/conf"

_README_MARK = re.compile(r"^<!-- shipped: conf/(\S+) -->$")
_MANUAL_BLOCK = re.compile(r'^\.\\" shipped: conf/(\S+)\n\.RS\n\.nf\n(.*?)^\.fi\n\.RE$', re.M | re.S)
# A quick-start line that copies a shipped file into place.
_COPY = re.compile(rf"^\s*(?:cp|install -m 755) {re.escape(INSTALLED_CONF)}/(\S+) (\S+)$", re.M)


def readme_blocks():
    """(name, text) of every README code block marked as a shipped file, without its indent."""
    lines = README.read_text().splitlines()
    blocks = []
    for index, line in enumerate(lines):
        match = _README_MARK.match(line)
        if not match:
            continue
        body = []
        for following in lines[index + 1:]:
            if following.startswith("    "):
                body.append(following[4:])
            elif following or body:
                if following:
                    break
                body.append("")
        blocks.append((match.group(1), "\n".join(body).rstrip("\n") + "\n"))
    return blocks


def unroff(text):
    """The text a roff block in no-fill mode shows."""
    text = text.replace("\\&", "").replace("\\-", "-")
    return text.replace("\\e", "\\")


def manual_blocks():
    return [(name, unroff(body)) for name, body in _MANUAL_BLOCK.findall(MANUAL.read_text())]


class ShippedSetUps(unittest.TestCase):
    maxDiff = None

    def test_readme_shows_every_shipped_file_as_it_is(self):
        blocks = readme_blocks()
        self.assertEqual(sorted(name for name, _ in blocks), sorted(p.name for p in CONF.iterdir()))
        for name, text in blocks:
            with self.subTest(file=name):
                self.assertEqual(text, (CONF / name).read_text())

    def test_manual_page_blocks_agree_with_the_readme(self):
        readme = dict(readme_blocks())
        blocks = manual_blocks()
        self.assertNotEqual(blocks, [])
        for name, text in blocks:
            with self.subTest(file=name):
                self.assertEqual(text, readme.get(name))

    def test_quick_start_copies_each_file_where_it_says_it_goes(self):
        copies = _COPY.findall(README.read_text())
        self.assertNotEqual(copies, [])
        for name, target in copies:
            with self.subTest(file=name):
                goes_to = debian_servers.destination((CONF / name).read_text())
                self.assertIn(target.rstrip("/"), (goes_to, str(Path(goes_to).parent)))

    def test_each_file_names_a_place_the_server_tests_know(self):
        for path in CONF.iterdir():
            with self.subTest(file=path.name):
                goes_to = debian_servers.destination(path.read_text())
                self.assertTrue(goes_to.startswith(("/etc/apache2/conf-available/", "/etc/lighttpd/conf-available/",
                                                    "/etc/nginx/snippets/", "/usr/lib/cgi-bin/")), goes_to)


if __name__ == "__main__":
    unittest.main(verbosity=2)
