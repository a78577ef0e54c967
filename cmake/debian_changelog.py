"""Writes CHANGELOG.md in the form of a Debian changelog, for the package's changelog.gz.

    debian_changelog.py <CHANGELOG.md> <package> <maintainer> <output>

Each "## <version> (<yyyy-mm-dd>)" section becomes one entry; its "### " headings become
"[ heading ]" lines, its "- " items "* " items and its paragraphs plain lines, all wrapped
within 79 columns. Text before the first version is left out.
"""

import datetime
import re
import sys
import textwrap

VERSION = re.compile(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)\s*$")
WIDTH = 79


def blocks(lines):
    """The section's headings, items and paragraphs, each as (kind, text)."""
    current = None
    for line in lines:
        stripped = line.strip()
        if not stripped:
            if current:
                yield current
            current = None
        elif stripped.startswith("### "):
            if current:
                yield current
            yield ("heading", stripped[4:])
            current = None
        elif stripped.startswith("- "):
            if current:
                yield current
            current = ("item", stripped[2:])
        elif current:
            current = (current[0], current[1] + " " + stripped)
        else:
            current = ("paragraph", stripped)
    if current:
        yield current


def entry(package, version, date, lines, maintainer):
    out = [f"{package} ({version}) unstable; urgency=medium", ""]
    for kind, text in blocks(lines):
        text = text.replace("`", "")
        if kind == "heading":
            if out[-1] != "":
                out.append("")
            out.append(f"  [ {text} ]")
        elif kind == "item":
            out += textwrap.wrap(text, WIDTH, initial_indent="  * ", subsequent_indent="    ",
                                 break_on_hyphens=False)
        else:
            out += textwrap.wrap(text, WIDTH, initial_indent="  ", subsequent_indent="  ",
                                 break_on_hyphens=False)
    day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(
        hour=12, tzinfo=datetime.timezone.utc)
    out += ["", f" -- {maintainer}  {day.strftime('%a, %d %b %Y %H:%M:%S +0000')}", ""]
    return out


def main():
    source, package, maintainer, output = sys.argv[1:5]
    with open(source, encoding="utf-8") as changelog:
        lines = changelog.read().splitlines()
    sections = []
    for line in lines:
        match = VERSION.match(line)
        if match:
            sections.append((match.group(1), match.group(2), []))
        elif sections:
            sections[-1][2].append(line)
    if not sections:
        sys.exit(f"{source}: no \"## <version> (<date>)\" section")
    text = []
    for version, date, body in sections:
        text += entry(package, version, date, body, maintainer)
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(text[:-1]) + "\n")


if __name__ == "__main__":
    main()
