#!/usr/bin/env python3
"""Every repository path that README.md and docs/*.md name exists.

A path is named in an inline code span, a link target or a line of a fenced
code block; it counts as a repository path when its first part is a tracked
top-level entry (`app/run/`, `docs/window.png`, `.git-blame-ignore-revs`), so
`build/bin/`, `/usr/bin/pomvella` and `$XDG_CACHE_HOME/pomvella` are not
checked. A pattern with `*` must match at least one file.

usage: check_doc_paths.py SOURCE_DIR
"""
import glob
import os
import re
import subprocess
import sys

CODE_SPAN = re.compile(r"`([^`\n]+)`")
LINK_TARGET = re.compile(r"\]\(([^)\s]+)\)")
FENCE = re.compile(r"^\s*(```|~~~)")
# What may end a word of prose or of a command without being part of a path.
TRAILING = ".,:;)"


def top_level_entries(source):
    tracked = subprocess.run(["git", "-C", source, "ls-files"], check=True, capture_output=True,
                             text=True).stdout.splitlines()
    return {path.split("/")[0] for path in tracked}


def candidates(text):
    """(line number, word) for every word that may be a path."""
    in_fence = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            in_fence = not in_fence
            continue
        if in_fence:
            words = line.split("#")[0].split()
        else:
            words = []
            for span in CODE_SPAN.findall(line):
                words.extend(span.split())
            words.extend(LINK_TARGET.findall(line))
        for word in words:
            yield number, word.rstrip(TRAILING)


def is_repository_path(word, entries):
    # A bare word is a path only when it names a file (`quantize` is also a
    # command of pomvella-cli).
    first = word.split("/")[0]
    return first in entries and ("/" in word or "." in word)


def exists(source, word):
    path = os.path.join(source, word)
    if "*" in word:
        return bool(glob.glob(path))
    return os.path.exists(path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source = sys.argv[1]
    entries = top_level_entries(source)
    documents = ["README.md"] + sorted(os.path.relpath(path, source)
                                       for path in glob.glob(os.path.join(source, "docs", "*.md")))
    missing = []
    checked = 0
    for document in documents:
        with open(os.path.join(source, document), encoding="utf-8") as stream:
            text = stream.read()
        for number, word in candidates(text):
            if not is_repository_path(word, entries):
                continue
            checked += 1
            if not exists(source, word):
                missing.append(f"{document}:{number}: {word} does not exist")
    for line in missing:
        print(line)
    print(f"{checked} paths named, {len(missing)} missing")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
