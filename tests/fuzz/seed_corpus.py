#!/usr/bin/env python3
"""Refills corpus/ from the scripts the project already has: the examples, the
demo site's counters, the web-server test scripts, the writer's test data and
the scripts of the end-to-end table, and texts at the lexer's length limits.
Run it from anywhere; it rewrites corpus/."""
import ast
import hashlib
import pathlib
import re

here = pathlib.Path(__file__).resolve().parent
root = here.parent.parent
corpus = here / "corpus"


def table_scripts(source):
    # `.script = "..." "..."` rows: adjacent C string literals up to the comma.
    for m in re.finditer(r'\.script\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+)', source):
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(1))
        text = "".join(ast.literal_eval('"' + lit + '"') for lit in literals)
        # Placeholders of the end-to-end rows stay as they are: still a script.
        yield text.encode("latin-1", "replace")


def limit_scripts():
    # Texts at and over the longest string the lexer reads back, and every
    # byte value inside one: where the writer and the lexer must agree.
    for length in (1022, 1023, 1024, 1025):
        yield b'redirect "' + b"x" * length + b'"!\ncount = 1\n'
        yield b'#0 "' + b"p" * length + b'" gif\n'
    yield b'fork "' + b'\\"' * 1030 + b'"\n'
    every = bytes(b for b in range(1, 256) if b not in b'\n"\\')
    yield b'cookie = "' + every + b'\\"\\\\"\ninhibit when "' + every + b'" = "' + every + b'"\n'


def special_file_scripts():
    # Names that are no regular file: refused at once, never read.
    yield b'include "/dev/zero"\ninclude "/"\n#0 "/dev/zero" xbm\n#1 "/" gif\ncount = 1\n'


def png_scripts():
    # PNG pictures in every place a picture can stand.
    yield (b'#/ "/srv/pix/png" png\n#1 "one.png" png\n#$ "bkg.png" png\n#+ "tile.png" png\n'
           b'#[ "array.png" png\n#2 [0, 0, 3, 4]\ncolorize 0 0 255\ntrans\ncount = 3\n')


def main():
    seeds = list(limit_scripts()) + list(special_file_scripts()) + list(png_scripts())
    for folder in ("examples", "site/counters", "tests/server/scripts", "writer/testdata"):
        seeds += [p.read_bytes() for p in sorted((root / folder).glob("*.tks"))]
    for table in sorted((root / "tests").glob("*_test.cpp")):
        seeds += list(table_scripts(table.read_text()))
    corpus.mkdir(exist_ok=True)
    for old in corpus.iterdir():
        old.unlink()
    for seed in seeds:
        (corpus / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


if __name__ == "__main__":
    main()
