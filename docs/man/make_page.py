#!/usr/bin/env python3
"""Writes a manual page from its template, with the SYNOPSIS and OPTIONS sections made from
the tool's own --help text, so that the page and the help cannot drift apart.

Usage: make_page.py TEMPLATE OUT [TOOL]

The template holds @SYNOPSIS@ and @OPTIONS@ where the sections go (a page without a tool
has neither). The help text starts with "usage: " lines (further forms indented to line up),
then a description, a blank line, and the options: each at two spaces, "-x ARG", its text
after two or more spaces or on the lines below, further indented lines kept as they are.
"""
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def option_head(usage):
    # "--input FILE" -> bold option, italic arguments.
    name, _, args = usage.partition(" ")
    head = "\\fB" + roff(name) + "\\fR"
    if args:
        head += " \\fI" + roff(args) + "\\fR"
    return head


def parse(help_text):
    lines = help_text.rstrip("\n").split("\n")
    synopsis = []
    i = 0
    while i < len(lines) and (lines[i].startswith("usage: ") or
                              (synopsis and lines[i].startswith("       "))):
        synopsis.append(lines[i][7:])
        i += 1
    while i < len(lines) and lines[i].strip():
        i += 1
    options = []
    # The column where option texts start, from the lines that leave two spaces before it:
    # a long option may leave only one.
    columns = [len(m.group(1)) for m in
               (re.match(r"^(  -\S+(?: \S+)*? {2,})\S", line) for line in lines[i:]) if m]
    text_column = max(set(columns), key=columns.count) if columns else None
    for line in lines[i:]:
        m = re.match(r"^  (-\S+(?: \S+)*?)(?: {2,}(\S.*))?$", line)
        if (m and not m.group(2) and text_column and len(line) > text_column and
                line[text_column - 1] == " " and line[text_column - 2] != " "):
            options.append({"usage": line[2:text_column - 1], "column": text_column,
                            "text": [line[text_column:]], "kept": []})
            continue
        if m and not line.startswith("   "):
            column = line.index(m.group(2)) if m.group(2) else None
            options.append({"usage": m.group(1), "column": column,
                            "text": [m.group(2)] if m.group(2) else [], "kept": []})
            continue
        if not line.strip() or not options:
            continue
        option = options[-1]
        indent = len(line) - len(line.lstrip())
        if option["column"] is None:
            option["column"] = indent
        if indent > option["column"] or option["kept"]:
            option["kept"].append(line[option["column"]:])
        else:
            option["text"].append(line.strip())
    return synopsis, options


def render(synopsis, options):
    syn = []
    for form in synopsis:
        words = form.split(" ")
        syn.append(".B " + roff(words[0]) + "\n" + roff(" ".join(words[1:])) + "\n.br")
    opts = []
    for o in options:
        body = ".TP\n" + option_head(o["usage"]) + "\n" + roff(" ".join(o["text"])) + "\n"
        if o["kept"]:
            body += ".RS\n.nf\n" + "\n".join(roff(k) for k in o["kept"]) + "\n.fi\n.RE\n"
        opts.append(body)
    return "\n".join(syn), "".join(opts).rstrip("\n")


def main():
    template, out = sys.argv[1], sys.argv[2]
    page = open(template, encoding="utf-8").read()
    if len(sys.argv) > 3:
        help_text = subprocess.run([sys.argv[3], "--help"], check=True, capture_output=True,
                                   text=True).stdout
        synopsis, options = parse(help_text)
        if not synopsis or not options:
            sys.exit("make_page.py: no usage line or no options in the help of " + sys.argv[3])
        syn, opts = render(synopsis, options)
        page = page.replace("@SYNOPSIS@", syn).replace("@OPTIONS@", opts)
    open(out, "w", encoding="utf-8").write(page)


main()
