#!/usr/bin/env python3
"""Writes the table harness's seeds from the tests' tables: the example table
and every bad table of tests/character/check_table_cli.py, one file each.
(fuzz_make_seeds adds the printed built-in table.)

usage: fuzz/table_seeds.py FOLDER
"""
import os
import re
import shutil
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(root, "tests", "character"))
sys.path.insert(0, os.path.join(root, "tests", "support"))
import check_table_cli  # noqa: E402


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(os.path.join(root, "docs", "example-character.toml"), os.path.join(folder, "example.toml"))
    for what, marked, _ in check_table_cli.CASES:
        name = "bad-" + re.sub(r"[^a-z0-9]+", "-", what.lower()).strip("-") + ".toml"
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write(marked.replace("»", ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
