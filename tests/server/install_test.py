#!/usr/bin/env python3
"""An install into a scratch prefix with cmake --install, and what it put there.

    install_test.py --cmake PATH --build DIR --prefix DIR [unittest options]
"""

import argparse
import os
import re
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


# The picture names of a complete theme, as the picture directory looks them up.
THEME_NAMES = [str(d) for d in range(10)] + ["dash", "colon", "time", "zone", "minus", "plus", "space", "dot",
                                             "comma", "head", "tail"]
INVISIBLE = (7, 17, 37)  # a script's default invisible colour
NEAR_INVISIBLE = 40  # painted colours keep at least this RGB distance from it
COLOUR_BUDGET = 64  # colours of one theme over all its pictures


def gif_colours(data):
    """The colours of a GIF's colour tables, without its transparent colour."""
    checks.gif_size(data)
    colours, transparent, at = [], None, 13
    if data[10] & 0x80:
        size = 3 * (2 << (data[10] & 7))
        colours += [tuple(data[13 + i:16 + i]) for i in range(0, size, 3)]
        at += size
    while at < len(data) and data[at] != 0x3B:
        if data[at] == 0x21:  # an extension: the graphic control one names the transparent colour
            if data[at + 1] == 0xF9 and data[at + 3] & 1:
                transparent = data[at + 6]
            at += 2
            while data[at]:
                at += data[at] + 1
            at += 1
        elif data[at] == 0x2C:  # an image, perhaps with its own colour table, then its data blocks
            packed = data[at + 9]
            at += 10
            if packed & 0x80:
                size = 3 * (2 << (packed & 7))
                colours += [tuple(data[at + i:at + i + 3]) for i in range(0, size, 3)]
                at += size
            at += 1
            while data[at]:
                at += data[at] + 1
            at += 1
        else:
            raise AssertionError(f"unexpected GIF block {data[at]:#x}")
    return {c for i, c in enumerate(colours) if i != transparent}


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

    def check_theme_folder(self, pix, variant, form="gif"):
        """Checks one theme folder of pictures in `form` is complete, a GIF one within its colours,
        and has its array form; returns the sizes."""
        folder = pix / variant
        picture_size = checks.gif_size if form == "gif" else checks.png_size
        self.assertEqual(sorted(p.name for p in folder.iterdir() if p.is_file()),
                         sorted([f"{name}.{form}" for name in THEME_NAMES] + ["theme.tks"]))
        pictures = {name: (folder / f"{name}.{form}").read_bytes() for name in THEME_NAMES}
        sizes = {name: picture_size(data) for name, data in pictures.items()}
        self.assertTrue(all(width > 0 and height > 0 for width, height in sizes.values()), sizes)
        if form == "gif":
            colours = set().union(*(gif_colours(data) for data in pictures.values()))
            self.assertLessEqual(len(colours) + 1, COLOUR_BUDGET)  # and the invisible colour itself
            near = [c for c in colours if sum((a - b) ** 2 for a, b in zip(c, INVISIBLE)) < NEAR_INVISIBLE ** 2]
            self.assertEqual(near, [])
        # The array form: one picture and the rectangles that cut every picture from it.
        script = (folder / "array" / "array.tks").read_text()
        # Installing points the scripts at the installed pictures.
        self.assertIn(f'#[ "{pix}/{variant}/array/array.{form}" {form}\n', script)
        self.assertIn(f'#/ "{pix}/{variant}" {form}\n', (folder / "theme.tks").read_text())
        rectangles = re.findall(r"^#(.) \[(\d+), (\d+), (\d+), (\d+)\]$", script, re.M)
        self.assertEqual([r[0] for r in rectangles], list("0123456789-%^@<>~;,:."))
        width, height = picture_size((folder / "array" / f"array.{form}").read_bytes())
        for (_, x, y, w, h), name in zip(rectangles, THEME_NAMES):
            self.assertEqual((int(w), int(h)), sizes[name], name)
            self.assertLessEqual(int(x) + int(w), width)
            self.assertLessEqual(int(y) + int(h), height)
        return sizes

    def test_every_theme_complete_and_within_its_colours(self):
        pix = self.prefix / "share" / "tickard" / "pix"
        themes = sorted(p.name for p in pix.iterdir() if p.is_dir() and p.name != "array")
        self.assertGreaterEqual(len(themes), 6)
        for theme in themes:
            # The theme and its variant for a vertical counter, whose pictures are all one width,
            # each also at twice the size.
            # The same four in PNG below <theme>/png, drawn from the same masters at the same sizes.
            for form, base in (("gif", theme), ("png", f"{theme}/png")):
                for variant in ("", "/vertical", "/2x", "/vertical/2x"):
                    with self.subTest(theme=base + variant):
                        sizes = self.check_theme_folder(pix, base + variant, form)
                        if "/vertical" in variant:
                            self.assertEqual(len({width for width, _ in sizes.values()}), 1, sizes)
                        else:
                            self.assertEqual(len({height for _, height in sizes.values()}), 1, sizes)
                        if form == "png":
                            self.assertEqual(sizes, self.check_theme_folder(pix, theme + variant))
        # The directory itself holds one of the themes, and no picture that would sit behind every counter.
        flat = {name: (pix / f"{name}.gif").read_bytes() for name in THEME_NAMES}
        self.assertTrue(any(all((pix / t / f"{n}.gif").read_bytes() == flat[n] for n in THEME_NAMES)
                            for t in themes))
        self.assertFalse((pix / "bkg.gif").exists() or (pix / "tile.gif").exists())

    def test_png_themes_answer_png(self):
        # A counter of a PNG theme answers image/png; its 2x form is exactly twice the size.
        pix = self.prefix / "share" / "tickard" / "pix"
        tickard = self.prefix / "bin" / "tickard"
        script = self.prefix.parent / "install-png.tks"
        for theme in ("flip", "plain"):
            sizes = []
            for folder in (f"{theme}/png", f"{theme}/png/2x"):
                with self.subTest(folder=folder):
                    script.write_text(f'include "{pix}/{folder}/theme.tks"\ncount = 0\n')
                    run = checks.run_tickard(tickard, "-n", 1234567, script)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    head, _, body = run.stdout.partition(b"\n\n")
                    self.assertIn(b"image/png", head.lower())
                    sizes.append(checks.png_size(body))
            self.assertEqual(sizes[1], (2 * sizes[0][0], 2 * sizes[0][1]))

    def test_examples_in_share(self):
        examples = files_below(REPO / "examples")
        self.assertNotEqual(examples, [])
        self.assertEqual(files_below(self.prefix / "share" / "tickard" / "examples"), examples)

    def test_server_set_ups_name_the_installed_program(self):
        conf = self.prefix / "share" / "tickard" / "conf"
        shipped = files_below(REPO / "conf")
        self.assertEqual(files_below(conf), shipped)
        for name in shipped:
            with self.subTest(file=name):
                text = (REPO / "conf" / name).read_text()
                self.assertEqual((conf / name).read_text(),
                                 text.replace("/usr/local/bin/tickard", str(self.prefix / "bin" / "tickard")))
                self.assertEqual(os.access(conf / name, os.X_OK), name == "tks-run")

    def test_manual_pages(self):
        for name in ("tickard.1", "countdown.1"):
            with self.subTest(page=name):
                page = self.prefix / "share" / "man" / "man1" / name
                self.assertEqual(page.read_bytes(), (REPO / "man" / name).read_bytes())
                self.assertTrue(page.read_text().startswith(f".TH {name[:-2].upper()} 1 "))

    def test_published_examples_name_installed_pictures_and_keep_their_options(self):
        """tickard -p on each installed example: the picture directory it names is there
        (under the default prefix /usr/local, here the scratch prefix), and the example's
        own options (a clock's -m) stay on its first line."""
        tickard = self.prefix / "bin" / "tickard"
        for example in sorted((self.prefix / "share" / "tickard" / "examples").glob("*.tks")):
            with self.subTest(example=example.name):
                published = checks.run_tickard(tickard, "-p", str(example))
                self.assertEqual(published.returncode, 0, published.stderr)
                text = published.stdout.decode()
                own_line = example.read_text().splitlines()[0]
                self.assertEqual(text.splitlines()[0], "#!/usr/local/bin/tickard" + own_line[len("#!/usr/local/bin/tickard"):])
                folders = re.findall(r'^#/ "([^"]*)"', text, re.MULTILINE)
                self.assertEqual(len(folders), 1, text)
                self.assertTrue(folders[0].startswith("/usr/local/"), folders[0])
                self.assertTrue((self.prefix / folders[0][len("/usr/local/"):] / "0.gif").is_file(), folders[0])

    def test_manual_page_files_are_those_installed(self):
        page = (REPO / "man" / "tickard.1").read_text()
        files = page[page.index(".SH FILES"):page.index(".SH", page.index(".SH FILES") + 1)]
        pix = self.prefix / "share" / "tickard" / "pix"
        for name in re.findall(r"([A-Za-z0-9]+\.gif)", files):
            with self.subTest(picture=name):
                self.assertTrue((pix / name).is_file() or (pix / "array" / name).is_file(), name)
        for theme in ("flip", "odometer", "led", "scoreboard", "plain", "pixel"):
            with self.subTest(theme=theme):
                self.assertIn(theme, files)
                self.assertTrue((pix / theme / "0.gif").is_file())
        for example in re.findall(r"([a-z]+\.tks)", files):
            with self.subTest(example=example):
                if example != "array.tks":
                    self.assertTrue((self.prefix / "share" / "tickard" / "examples" / example).is_file())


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
