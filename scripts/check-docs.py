#!/usr/bin/env python3
"""Checks that the documents name only what exists.

Reads README.md and docs/*.md (or the files named on the command line) and fails when one of them
names:

  * a path of the repository that is not there: every path in a `code span` or a code block
    whose first folder is one of the repository's (`scripts/run.sh`, `data/Settings/panel-tables.sql`,
    `bench/stats-vs-pspp.sh`, `main/app/QuorvexerServices.h`), also as an include names it
    (`"host/gui/Grid.h"`, `textlib/StrList.h`: below the repository, common/ or main/); a path
    written without its extension may name a source (`main/app/main` for main.cpp); a piece in
    angle brackets or with a wildcard ends the part that is checked (`fuzz/corpus/<target>/`
    checks `fuzz/corpus/`);
  * a link or picture to a file of the repository that is not there, or to a heading that the
    linked document does not have (`[Publish it](#publish-it)`);
  * a menu path that the command bar data (data/commandbars.txt) does not hold: a menu path is
    written in bold with " › " between the captions, from the menu bar's menu or from a band's
    own caption (**File › New › Survey Invitation**, **Slide List › Delete Selected Slides**,
    **Standard › Charting And Analysis**); captions are compared without their "&" and a
    trailing "...". A " › " outside such a path fails too, so no path escapes the check.

--self-test runs the script's own cases first.
"""

from __future__ import annotations

import argparse
import re
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SEPARATOR = " › "


# ---- The command bar data --------------------------------------------------------------------


@dataclass
class CommandBars:
    tools: dict[str, tuple[str, str]] = field(default_factory=dict)  # name -> (caption, opens)
    bands: dict[str, tuple[str, str, list[str]]] = field(default_factory=dict)  # name -> (kind, caption, tools)


def caption_key(text: str) -> str:
    text = text.replace("&", "").strip()
    for ellipsis in ("...", "…"):
        if text.endswith(ellipsis):
            text = text[: -len(ellipsis)].rstrip()
    return text


def read_command_bars(path: Path) -> CommandBars:
    bars = CommandBars()
    current: str | None = None
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith(";"):
            continue
        if line == "[Tools]":
            current = "[Tools]"
            continue
        band = re.fullmatch(r"\[Band ([^|]*)\|([^|]*)\|(.*)\]", line)
        if band:
            current = band.group(1)
            bars.bands[current] = (band.group(2), band.group(3), [])
        elif current == "[Tools]":
            fields = line.split("|")
            if len(fields) >= 7:
                bars.tools[fields[1]] = (fields[4], fields[6])
        elif current is not None:
            bars.bands[current][2].append(line)
    return bars


def menu_path_found(bars: CommandBars, captions: list[str]) -> bool:
    """Whether the captions lead from a menu of a menu bar, or from a band's own caption, down
    through the pop-up bands the tools open."""
    want = [caption_key(c) for c in captions]

    def children(node: tuple[str, str]) -> list[str]:
        kind, name = node
        if kind == "tool":
            opens = bars.tools.get(name, ("", ""))[1]
            return bars.bands[opens][2] if opens in bars.bands else []
        return bars.bands[name][2]

    starts: list[tuple[str, str]] = []
    for name, (kind, caption, tools) in bars.bands.items():
        if kind == "menubar":
            starts += [("tool", t) for t in tools if caption_key(bars.tools.get(t, ("", ""))[0]) == want[0]]
        elif caption_key(caption) == want[0]:
            starts.append(("band", name))
    nodes = starts
    for step in want[1:]:
        nodes = [("tool", t) for n in nodes for t in children(n) if caption_key(bars.tools.get(t, ("", ""))[0]) == step]
    return bool(nodes)


# ---- What the documents name -----------------------------------------------------------------


def tracked_roots(root: Path) -> set[str]:
    """The first folders (and files) of the repository's tracked paths, and the folders below the
    include roots common/ and main/."""
    try:
        files = subprocess.run(["git", "-C", str(root), "ls-files"], check=True, capture_output=True,
                               text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        files = [p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file()]
    roots = {f.split("/")[0] for f in files}
    for base in ("common", "main"):
        roots |= {f.split("/")[1] for f in files if f.startswith(base + "/") and f.count("/") >= 2}
    return roots


PLACEHOLDER = re.compile(r"[<>*$%{}]")


def path_candidates(code: str, roots: set[str]) -> list[str]:
    """The repository paths a piece of code names, each cut before its first placeholder."""
    found = []
    for token in re.split(r"[\s=]+", code):
        token = token.strip("\"'`(),;:[]")
        if "/" not in token or "://" in token or token.startswith(("/", "~", "-", ".", "\\")) and not token.startswith(".ci/"):
            continue
        parts = []
        for part in token.split("/"):
            if PLACEHOLDER.search(part):
                break
            parts.append(part)
        parts = [p for p in parts if p]
        if len(parts) < 2 and not token.endswith("/"):
            continue
        if not parts or parts[0] not in roots:
            continue
        found.append("/".join(parts))
    return found


def path_exists(root: Path, path: str) -> bool:
    for base in (root, root / "common", root / "main"):
        target = base / path
        if target.exists():
            return True
        if not target.suffix and any(target.with_suffix(s).exists() for s in (".h", ".cpp")):
            return True
    return False


def slug(heading: str) -> str:
    text = heading.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def headings(path: Path) -> set[str]:
    found: set[str] = set()
    counts: dict[str, int] = {}
    in_block = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            in_block = not in_block
        if in_block:
            continue
        m = re.match(r"#{1,6}\s+(.*)", line)
        if m:
            s = slug(m.group(1))
            n = counts.get(s, 0)
            counts[s] = n + 1
            found.add(s if n == 0 else f"{s}-{n}")
    return found


@dataclass
class Finding:
    where: str
    text: str


def check_document(doc: Path, root: Path, roots: set[str], bars: CommandBars) -> list[Finding]:
    findings: list[Finding] = []
    rel = doc.relative_to(root).as_posix() if doc.is_relative_to(root) else str(doc)
    lines = doc.read_text(encoding="utf-8").splitlines()
    in_block = False
    # A paragraph is joined before it is searched, so a code span or a menu path may wrap.
    paragraph: list[tuple[int, str]] = []

    def check_code(number: int, code: str) -> None:
        for path in path_candidates(code, roots):
            if not path_exists(root, path):
                findings.append(Finding(f"{rel}:{number}", f"names `{path}`, which is not in the repository"))

    def check_paragraph() -> None:
        if not paragraph:
            return
        number = paragraph[0][0]
        text = " ".join(line.strip() for _, line in paragraph)
        paragraph.clear()
        spans = re.findall(r"`([^`]+)`", text)
        for span in spans:
            check_code(number, span)
        prose = re.sub(r"`[^`]+`", "", text)
        for target in re.findall(r"\]\(([^)\s]+)\)", prose):
            check_link(number, target)
        paths = re.findall(r"\*\*([^*]+)\*\*", prose)
        for bold in paths:
            if SEPARATOR.strip() not in bold:
                continue
            captions = [c for c in bold.split(SEPARATOR)]
            if any(not c.strip() or "›" in c for c in captions) or not menu_path_found(bars, captions):
                findings.append(Finding(f"{rel}:{number}", f"names the menu path **{bold}**, which the command"
                                        " bar data (data/commandbars.txt) does not hold"))
        outside = re.sub(r"\*\*[^*]+\*\*", "", prose)
        if "›" in outside:
            findings.append(Finding(f"{rel}:{number}", "has a \"›\" outside a bold menu path, which nothing checks"))

    def check_link(number: int, target: str) -> None:
        if re.match(r"[a-z]+:", target):
            return
        file_part, _, anchor = target.partition("#")
        linked = (doc.parent / file_part).resolve() if file_part else doc
        if file_part and not linked.exists():
            findings.append(Finding(f"{rel}:{number}", f"links to {file_part}, which is not there"))
            return
        if anchor and linked.suffix == ".md" and anchor not in headings(linked):
            findings.append(Finding(f"{rel}:{number}", f"links to #{anchor}, a heading {linked.name} does not have"))

    indented = False  # in a code block of indented lines
    for number, line in enumerate(lines, start=1):
        if line.startswith("```"):
            check_paragraph()
            in_block = not in_block
            continue
        after_blank = number == 1 or not lines[number - 2].strip()
        indented = line.startswith("    ") and not line.lstrip().startswith(("- ", "* ")) and (
            indented or (after_blank and not paragraph))
        if in_block or indented:
            check_code(number, line)
            continue
        if not line.strip() or line.startswith("#") or line.lstrip().startswith(("- ", "* ", "| ")) \
                or re.match(r"\s*\d+\. ", line):
            check_paragraph()
        if line.strip():
            paragraph.append((number, line))
        if line.startswith("#") or line.lstrip().startswith("| "):
            check_paragraph()
    check_paragraph()
    return findings


def check(documents: list[Path], root: Path) -> list[Finding]:
    roots = tracked_roots(root)
    bars = read_command_bars(root / "data" / "commandbars.txt")
    findings = []
    for doc in documents:
        for f in check_document(doc, root, roots, bars):
            if f not in findings:
                findings.append(f)
    return findings


# ---- The script's own cases ------------------------------------------------------------------

BARS = """[Tools]
1|mnuFile|button|Built-in Menus|&File||mnuFile|
2|miFNew|button|File|&New|||
3|miFSaveAs|button|File|Save &As...|||
4|miFCreate|button|File|Create &Data Dictionary||mnuCreateDD|
5|miFCreateWeb|button|File|using the Web...|||
6|miOPresentation|button|Other|Charting And Analysis|||

[Band barMain|menubar|Menu Bar]
mnuFile

[Band mnuFile|popup|&File]
miFNew
miFSaveAs
miFCreate

[Band mnuCreateDD|popup|]
miFCreateWeb

[Band tbStandard|toolbar|Standard]
miOPresentation
"""

# (the document's text, the findings it must give: a piece of each finding's text)
CASES = [
    ("Run `bash scripts/run.sh`.", []),
    ("Run `bash scripts/gone.sh`.", ["`scripts/gone.sh`"]),
    ("    bash scripts/gone.sh\n", ["`scripts/gone.sh`"]),
    ("Below `fuzz/corpus/<target>/` and `build-asan/bin/<folder>_tests`.", []),
    ("Below `fuzz/nothing/<target>/`.", ["`fuzz/nothing`"]),
    ("Include `\"host/Runtime.h\"` and `textlib/StrList.h`.", []),
    ("Include `textlib/Gone.h`.", ["`textlib/Gone.h`"]),
    ("The program `main/app/main`.", []),
    ("A wrapped span `data/Settings/\npanel-tables.sql` is one path.", []),
    ("**File › Save As...** and **File › Save As** and **File › Create Data Dictionary › using the Web**.", []),
    ("**Standard › Charting And Analysis**.", []),
    ("**File › Save**.", ["**File › Save**"]),
    ("**Edit › Save As...**.", ["**Edit › Save As...**"]),
    ("**File › Create Data Dictionary › using ODBC...**.", ["using ODBC"]),
    ("File › Save As, unchecked.", ["outside a bold menu path"]),
    ("See [the start](#start) and [a file](../scripts/run.sh).\n\n## Start\n", []),
    ("See [nothing](#nowhere).", ["#nowhere"]),
    ("See [a file](../scripts/gone.sh).", ["scripts/gone.sh"]),
    ("See [a heading](#the-wizard-sendwright).\n\n### The wizard (`sendwright`)\n", []),
]


def self_test() -> list[str]:
    failures = []
    with tempfile.TemporaryDirectory(prefix="check-docs-") as tmp:
        root = Path(tmp)
        for rel in ("scripts/run.sh", "fuzz/corpus/x/seed", "host/Runtime.h", "common/textlib/StrList.h",
                    "main/app/main.cpp", "data/Settings/panel-tables.sql"):
            (root / rel).parent.mkdir(parents=True, exist_ok=True)
            (root / rel).write_text("")
        (root / "data" / "commandbars.txt").write_text(BARS, encoding="utf-8")
        (root / "docs").mkdir()
        for number, (text, want) in enumerate(CASES):
            doc = root / "docs" / f"case{number}.md"
            doc.write_text(text, encoding="utf-8")
            got = [f.text for f in check([doc], root)]
            doc.unlink()
            missed = [w for w in want if not any(w in g for g in got)]
            if missed or len(got) != len(want):
                failures.append(f"self-test: {text!r} gave {got}, expected findings naming {want}")
    return failures


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("documents", nargs="*", type=Path, help="the documents (README.md and docs/*.md by default)")
    parser.add_argument("--self-test", action="store_true", help="run the script's own cases first")
    args = parser.parse_args()
    if args.self_test:
        failures = self_test()
        for line in failures:
            print(line)
        if failures:
            return 1
        print(f"check-docs: {len(CASES)} own cases hold")
    documents = [d.resolve() for d in args.documents] or [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
    findings = check(documents, ROOT)
    for f in findings:
        print(f"{f.where}: {f.text}")
    if findings:
        print(f"check-docs: {len(findings)} problem(s)")
        return 1
    print(f"check-docs: every path, link and menu path of {len(documents)} document(s) is there")
    return 0


if __name__ == "__main__":
    sys.exit(main())
