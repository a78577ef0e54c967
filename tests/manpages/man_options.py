"""Compares the options a manual page lists with those its program's --help lists.

    man_options.py <manual page source> <program>

The manual page's options are the tags of the indented paragraphs (.TP) of its OPTIONS
section; the program's are the leading names of the lines of its "Options:" block.
"""

import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")


def man_options(path):
    with open(path, encoding="utf-8") as page:
        lines = page.read().splitlines()
    options = set()
    in_section = False
    tag_next = False
    for line in lines:
        if line.startswith(".SH"):
            in_section = line.split(None, 1)[1:] == ["OPTIONS"]
            continue
        if not in_section:
            continue
        if tag_next:
            # \- is the roff minus; \fB, \fI, \fR, \fP switch fonts.
            text = re.sub(r"\\f[BIRP]", "", line.replace("\\-", "-"))
            options.update(OPTION.findall(text.split('"')[0] if text.startswith(".BI") else text))
        tag_next = line.strip() == ".TP"
    return options


def help_options(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True,
                          timeout=30).stdout
    options = set()
    in_block = False
    for line in text.splitlines():
        if line.strip() == "Options:":
            in_block = True
            continue
        if in_block and not line.strip():
            break
        if in_block:
            # "  -h, --help  text": the names before the description.
            match = re.match(r"\s+((?:--?[A-Za-z][\w-]*(?:,\s*)?)+)", line)
            if match:
                options.update(OPTION.findall(match.group(1)))
    return options


def main():
    page, program = sys.argv[1:3]
    in_man = man_options(page)
    in_help = help_options(program)
    if not in_help:
        print(f"{program} --help lists no option")
        return 1
    if in_man != in_help:
        print(f"only in the manual page: {sorted(in_man - in_help)}")
        print(f"only in --help: {sorted(in_help - in_man)}")
        return 1
    print(f"{len(in_man)} options agree: {' '.join(sorted(in_man))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
