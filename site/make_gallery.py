#!/usr/bin/env python3
"""Writes the demo site's gallery: site/gallery.html and one counter script per
theme and form under site/counters/gallery/. Run it again after adding a theme
or a form; the scripts start from the counts below on every start of the site.

    site/make_gallery.py
"""

from pathlib import Path

SITE = Path(__file__).resolve().parent
THEMES = ["flip", "odometer", "led", "scoreboard", "plain", "pixel"]

# A form of this name is drawn from the theme's variant for a column, <theme>/vertical.
VERTICAL = "vertical"

# name, caption, options on the "#!" line, settings
FORMS = [
    ("one", "one digit", "", "count = 7\n"),
    ("four", "four digits, no separator (-o)", " -o", "count = 2026\n"),
    ("commas", "seven digits, commas", "", "count = 1234567\ngroup 3 commas\n"),
    ("dots", "thirteen digits, dots", "", "count = 1234567890123\ngroup 3 dots\n"),
    ("spaces", "twenty digits, spaces", "", "count = 1234567\nmindigits 20\ngroup 3 spaces\n"),
    ("date", "the date (-a)", " -a", "utc\n"),
    ("clock", "the time with seconds and zone (-mz)", " -mz", "utc\nseconds\n"),
    ("stamp", "date and time (-amz)", " -amz", "utc\nseconds\n"),
    (VERTICAL, "vertical, commas, from the vertical variant", "", "count = 90210\ngroup 3 commas\nvertical\n"),
    ("framed", "framed", "", "count = 42\nmindigits 6\nframe button\npad 3\nbkg 208 208 208\n"),
]

PAGE_HEAD = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>tickard picture themes</title>
<style>
  body { font-family: sans-serif; margin: 2em; background: #f7f7f2; color: #222; }
  h2 { font-size: 1.2em; margin: 1.5em 0 0.4em; }
  .forms { display: flex; flex-wrap: wrap; gap: 1em; align-items: flex-start; }
  figure { margin: 0; padding: 0.8em; background: #fff; border: 1px solid #ccc; }
  figcaption { font-size: 0.8em; color: #555; margin-top: 0.5em; }
  code { background: #eee; padding: 0 0.2em; }
</style>
</head>
<body>
<h1>Picture themes</h1>
<p>Every counter below is drawn live by tickard from one of the picture themes installed under
<code>share/tickard/pix/</code>. A script chooses its theme with its picture directory line, for example
<code>#/ "/usr/local/share/tickard/pix/led" gif</code>; <a href="index.shtml">back to the demo</a>.</p>
"""


def main():
    folder = SITE / "counters" / "gallery"
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.tks"):
        old.unlink()
    page = [PAGE_HEAD]
    for theme in THEMES:
        page.append(f'<h2 id="{theme}">{theme}</h2>\n<div class="forms">\n')
        for name, caption, options, settings in FORMS:
            script = folder / f"{theme}-{name}.tks"
            pix = f"{theme}/vertical" if name == VERTICAL else theme
            script.write_text(f"#!/usr/local/bin/tickard{options}\n## The {theme} theme: {caption}.\n"
                              f'#/ "/usr/local/share/tickard/pix/{pix}" gif\n{settings}')
            script.chmod(0o755)
            page.append(f'  <figure><img class="counter" id="{theme}-{name}" src="counters/gallery/{script.name}" '
                        f'alt="{theme}, {caption}"><figcaption>{caption}</figcaption></figure>\n')
        page.append("</div>\n")
    page.append("</body>\n</html>\n")
    (SITE / "gallery.html").write_text("".join(page))


if __name__ == "__main__":
    main()
