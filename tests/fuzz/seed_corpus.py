#!/usr/bin/env python3
"""Refills corpus/ from the scripts the project already has: the examples, the
demo site's counters, the web-server test scripts, the writer's test data and
the scripts of the end-to-end table. Run it from anywhere; it rewrites corpus/."""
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


def main():
    seeds = []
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
