#!/usr/bin/python3
"""How to play is written once, in docs/how-to-play.txt. The game builds it
in and the page gets it at build time; the README and the manual page hold
copies between markers, which this writes or checks.

    tools/how_to_play.py           write the copies
    tools/how_to_play.py --check   fail unless the copies are the text's

The Windows zip's README.txt has no room for markers a player would read:
its copy is the section under its "How to play" heading.
"""
import difflib
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEGIN = "how-to-play: made by tools/how_to_play.py from docs/how-to-play.txt"
END = "how-to-play: end"


def body():
    """The text's lines after its title."""
    with open(os.path.join(ROOT, "docs/how-to-play.txt"), encoding="utf-8") as f:
        lines = f.read().rstrip("\n").split("\n")
    return lines[1:]


def markdown(lines):
    # List items continue on lines indented two spaces, as Markdown reads them.
    return ["<!-- %s -->" % BEGIN, ""] + lines + ["", "<!-- %s -->" % END]


def roff_text(line):
    s = line.replace("\\", "\\e").replace("-", "\\-").replace(" %", "\\ %")
    return "\\&" + s if s[:1] in (".", "'") else s


def roff(lines):
    out = ['.\\" ' + BEGIN]
    start = True
    for line in lines:
        if not line:
            start = True
        elif line.startswith("- "):
            out += [".IP \\(bu 2", roff_text(line[2:])]
            start = False
        else:
            if start and len(out) > 1:
                out.append(".PP")
            out.append(roff_text(line.strip()))
            start = False
    out.append('.\\" ' + END)
    return out


def replaced(path, made, opener):
    """The file's text with the lines between the markers made anew."""
    with open(path, encoding="utf-8") as f:
        old = f.read().split("\n")
    begin = [i for i, l in enumerate(old) if BEGIN in l and l.startswith(opener)]
    end = [i for i, l in enumerate(old) if END in l and l.startswith(opener)]
    if len(begin) != 1 or len(end) != 1 or end[0] < begin[0]:
        sys.exit("%s: no single pair of how-to-play markers" % path)
    return old, old[:begin[0]] + made + old[end[0] + 1:]


def section(path, made):
    """The plain text file with the lines of its How to play section made
    anew: from below the heading's underline to the next heading's blank."""
    with open(path, encoding="utf-8") as f:
        old = f.read().split("\n")
    try:
        start = old.index("How to play") + 2
        end = next(i for i in range(start, len(old) - 1)
                   if not old[i] and old[i + 1] and set(old[i + 2] if i + 2 < len(old) else "") == {"-"})
    except (ValueError, StopIteration):
        sys.exit("%s: no How to play section" % path)
    return old, old[:start] + made + old[end:]


def main():
    check = sys.argv[1:] == ["--check"]
    lines = body()
    bad = False
    for rel, made, opener in (("README.md", markdown(lines), "<!--"),
                              ("pkg/crunchtime.6", roff(lines), '.\\"'),
                              ("pkg/windows/README.txt", lines, None)):
        path = os.path.join(ROOT, rel)
        old, new = replaced(path, made, opener) if opener else section(path, made)
        if old == new:
            continue
        if check:
            bad = True
            sys.stdout.writelines(difflib.unified_diff(
                [l + "\n" for l in old], [l + "\n" for l in new], rel, rel + " from the text"))
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(new))
            print("wrote " + rel)
    if bad:
        sys.exit("the copies of docs/how-to-play.txt differ: run tools/how_to_play.py")


main()
