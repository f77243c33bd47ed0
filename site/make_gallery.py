#!/usr/bin/env python3
"""Writes the demo site's gallery: site/gallery.html and one counter script per
theme and form under site/counters/gallery/. Run it again after adding a theme
or a form; the scripts start from the counts below on every start of the site.

    site/make_gallery.py

Every script chooses its theme the way the README shows: one include of the
theme's theme.tks, then its own settings.
"""

from pathlib import Path

SITE = Path(__file__).resolve().parent
PIX = "/usr/local/share/tickard/pix"

# name: (height of a counter at its own size, width of a vertical one)
THEMES = {
    "flip": (34, 24),
    "odometer": (32, 24),
    "led": (30, 20),
    "scoreboard": (38, 28),
    "plain": (28, 17),
    "pixel": (27, 19),
}

# The colours the gallery recolours every theme in, besides its own.
COLOURS = [("blue", "0 160 255"), ("green", "60 200 90")]

COMMAS = "count = 1234567\ngroup 3 commas\n"
VERTICAL = "count = 90210\ngroup 3 commas\nvertical\n"

# name, caption, options on the "#!" line, settings, form (vertical or not, density[, from the PNG folders]),
# CSS class of the figure
FORMS = [
    ("one", "one digit", "", "count = 7\n", (False, 1), ""),
    ("four", "four digits, no separator (-o)", " -o", "count = 2026\n", (False, 1), ""),
    ("commas", "seven digits, commas", "", COMMAS, (False, 1), ""),
    ("dots", "thirteen digits, dots", "", "count = 1234567890123\ngroup 3 dots\n", (False, 1), ""),
    ("spaces", "twenty digits, spaces", "", "count = 1234567\nmindigits 20\ngroup 3 spaces\n", (False, 1), ""),
    ("date", "the date (-a)", " -a", "utc\n", (False, 1), ""),
    ("clock", "the time with seconds and zone (-mz)", " -mz", "utc\nseconds\n", (False, 1), ""),
    ("stamp", "date and time (-amz)", " -amz", "utc\nseconds\n", (False, 1), ""),
    ("vertical", "vertical, commas, from the vertical variant", "", VERTICAL, (True, 1), ""),
    ("framed", "framed", "", "count = 42\nmindigits 6\nframe button\npad 3\nbkg 208 208 208\n", (False, 1), ""),
    ("dark", "on a dark page: the page shows through", "", COMMAS, (False, 1), "dark"),
] + [
    (f"{name}", f"recoloured: colorize {rgb}", "", f"{COMMAS}colorize {rgb}\n", (False, 1), shade)
    for (name, rgb), shade in zip(COLOURS, ("", "dark"))
] + [
    (f"{COLOURS[0][0]}-vertical", f"vertical, colorize {COLOURS[0][1]}", "",
     f"{VERTICAL}colorize {COLOURS[0][1]}\n", (True, 1), ""),
    ("2x", "drawn at twice the size, shown at its own", "", COMMAS, (False, 2), ""),
    ("2x-vertical", "vertical, twice the size, shown at its own", "", VERTICAL, (True, 2), ""),
    (f"2x-{COLOURS[1][0]}", f"twice the size, colorize {COLOURS[1][1]}", "",
     f"{COMMAS}colorize {COLOURS[1][1]}\n", (False, 2), "dark"),
] + [
    # The PNG forms, smooth edges with alpha, on the three kinds of page a site may have.
    (f"png-{page}", f"PNG, on a {page} page", "", COMMAS, (False, 1, True), shade)
    for page, shade in (("light", ""), ("dark", "dark"), ("patterned", "pattern"))
] + [
    ("png-2x-patterned", "PNG, twice the size, on a patterned page", "", COMMAS, (False, 2, True), "pattern"),
    ("png-vertical-dark", "PNG, vertical, on a dark page", "", VERTICAL, (True, 1, True), "dark"),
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
  figure.dark { background: #1f2a3c; color: #ddd; }
  figure.dark figcaption { color: #ccc; }
  figure.pattern { background: repeating-linear-gradient(45deg, #f2e6c4 0 5px, #2f6f8f 5px 10px); }
  figure.pattern figcaption { background: #fff; padding: 0 0.2em; }
  figcaption { font-size: 0.8em; color: #555; margin-top: 0.5em; }
  code { background: #eee; padding: 0 0.2em; }
</style>
</head>
<body>
<h1>Picture themes</h1>
<p>Every counter below is drawn live by tickard from one of the picture themes installed under
<code>share/tickard/pix/</code>. A script chooses its theme with one line, for example
<code>include "/usr/local/share/tickard/pix/led/theme.tks"</code>, and may then give the theme's ink
another colour with <code>colorize R G B</code>. Each theme also comes drawn at twice the size, in
<code>&lt;theme&gt;/2x/</code>, for screens with two device pixels to a CSS pixel: shown at its own
height (<code>style="height:30px"</code>) it stays sharp there. Each theme also comes as PNG, in
<code>&lt;theme&gt;/png/</code> (and <code>png/2x</code>, <code>png/vertical</code>): smooth edges with
real transparency, the same on a light, a dark or a patterned page. <a href="index.shtml">Back to the demo</a>.</p>
"""


def folder(theme, vertical, density, png=False):
    path = theme + ("/png" if png else "") + ("/vertical" if vertical else "")
    return path + ("/2x" if density == 2 else "")


def size_style(theme, vertical, density, _png=False):
    """Shows a 2x counter at the size of the 1x one: its fixed side set, the other follows."""
    if density == 1:
        return ""
    height, width = THEMES[theme]
    return f' style="width:{width}px"' if vertical else f' style="height:{height}px"'


def main():
    scripts = SITE / "counters" / "gallery"
    scripts.mkdir(parents=True, exist_ok=True)
    for old in scripts.glob("*.tks"):
        old.unlink()
    page = [PAGE_HEAD]
    for theme in THEMES:
        page.append(f'<h2 id="{theme}">{theme}</h2>\n<div class="forms">\n')
        for name, caption, options, settings, form, shade in FORMS:
            script = scripts / f"{theme}-{name}.tks"
            script.write_text(f"#!/usr/local/bin/tickard{options}\n## The {theme} theme: {caption}.\n"
                              f'include "{PIX}/{folder(theme, *form)}/theme.tks"\n{settings}')
            script.chmod(0o755)
            css = f' class="{shade}"' if shade else ""
            page.append(f'  <figure{css}><img class="counter" id="{theme}-{name}" src="counters/gallery/{script.name}"'
                        f'{size_style(theme, *form)} alt="{theme}, {caption}">'
                        f"<figcaption>{caption}</figcaption></figure>\n")
        page.append("</div>\n")
    page.append("</body>\n</html>\n")
    (SITE / "gallery.html").write_text("".join(page))


if __name__ == "__main__":
    main()
