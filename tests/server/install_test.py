#!/usr/bin/env python3
"""An install into a scratch prefix with cmake --install, and what it put there.

    install_test.py --cmake PATH --build DIR --prefix DIR [unittest options]
"""

import argparse
import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import tks_checks as checks  # noqa: E402

REPO = HERE.parents[1]
ARGS = None


def setUpModule():
    prefix = ARGS.prefix.resolve()
    if prefix.exists():
        shutil.rmtree(prefix)
    run = subprocess.run([str(ARGS.cmake), "--install", str(ARGS.build), "--prefix", str(prefix)],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError(f"cmake --install failed ({run.returncode}):\n{run.stdout}\n{run.stderr}")


def files_below(folder):
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*") if p.is_file())


class ScratchInstall(unittest.TestCase):
    maxDiff = None

    @property
    def prefix(self):
        return ARGS.prefix.resolve()

    def test_programs_in_bin(self):
        for name in ("tickard", "countdown"):
            with self.subTest(program=name):
                self.assertTrue(os.access(self.prefix / "bin" / name, os.X_OK))
        usage = checks.run_tickard(self.prefix / "bin" / "tickard", "-h")
        self.assertEqual(usage.returncode, 0)
        self.assertTrue(usage.stderr.startswith(
            b"TKS Usage: tickard [-acdeghiklmnoprstvwz0..9] [<number>] [filename]\n"))
        countdown = subprocess.run([str(self.prefix / "bin" / "countdown"), "d"], capture_output=True,
                                   timeout=checks.RUN_TIMEOUT)
        self.assertEqual(countdown.returncode, 0)
        self.assertRegex(countdown.stdout.decode(), r"^-?\d+$")

    def test_picture_set_in_share(self):
        built = files_below(ARGS.build / "pix")
        self.assertIn("0.gif", built)
        self.assertEqual(files_below(self.prefix / "share" / "tickard" / "pix"), built)

    def test_installed_pictures_draw_the_counter(self):
        # The same script drawn from the installed and from the built picture set gives the same GIF.
        script_text = '#/ "{}" gif\ncount = 1234567\n'
        gifs = []
        for tickard, pix in ((self.prefix / "bin" / "tickard", self.prefix / "share" / "tickard" / "pix"),
                             (ARGS.build / "driver" / "tickard", ARGS.build / "pix")):
            script = self.prefix.parent / "install-check.tks"
            script.write_text(script_text.format(pix))
            gifs.append(checks.render(tickard, script, 1234567))
        self.assertEqual(gifs[0], gifs[1])

    def test_examples_in_share(self):
        examples = files_below(REPO / "examples")
        self.assertNotEqual(examples, [])
        self.assertEqual(files_below(self.prefix / "share" / "tickard" / "examples"), examples)

    def test_manual_pages(self):
        for name in ("tickard.1", "countdown.1"):
            with self.subTest(page=name):
                page = self.prefix / "share" / "man" / "man1" / name
                self.assertEqual(page.read_bytes(), (REPO / "man" / name).read_bytes())
                self.assertTrue(page.read_text().startswith(f".TH {name[:-2].upper()} 1 "))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cmake", required=True, type=Path)
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--prefix", required=True, type=Path, help="scratch prefix (made afresh)")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
