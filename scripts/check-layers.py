#!/usr/bin/env python3
"""Checks that the source tree keeps its layers.

The table LAYERS below is the one list of what each folder may link and so include;
docs/DEVELOPING.md shows the same table (print it with --table). The check fails when:

  * a folder's CMake links differ from its row (the link graph is read from `cmake --graphviz`
    on a build folder configured for the purpose, or on --build-dir);
  * a link points to a folder that is not above it in the table;
  * a folder links one that NEVER_LINKS forbids it, directly or through what it links;
  * a library marked Core-only reaches Qt6::Widgets through its links, directly or through
    any library below it (static libraries carry their private links too);
  * a file includes a header of a folder that its folder does not link (directly, or through
    the PUBLIC links of what it links); a test may also include testsupport, what its test
    program links and the test headers of its own folder and of what it links; a program's sources in app/ include what
    the program links;
  * a header includes a header of a library that its folder links only PRIVATE, a link is
    PUBLIC although no header of the folder includes that library's headers, or a link is one
    that no file of the folder includes at all;
  * a folder other than the composition root (COMPOSITION_ROOT) links it or includes its headers;
  * the program-wide lookups of GLOBAL_LOOKUPS (the installed prompter, the main window) are used
    outside the folders that may use them, beyond the uses STILL_LOOKED_UP lists (a list that only
    shrinks: a file with more uses fails, and so does one with fewer, until its entry is lowered);
  * docs/DEVELOPING.md's layout table differs from LAYERS.

Includes are resolved as the compiler does: beside the including file first, then below the
include roots (the repository, common/ and main/); "host/gui/Grid.h" belongs to host/gui.
Headers of Qt are told apart by the folder of Qt's headers they live in (QtWidgets, ...).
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
INCLUDE_ROOTS = [ROOT, ROOT / "common", ROOT / "main"]
WIDGETS = "Qt6::Widgets"


@dataclass
class Layer:
    folder: str  # relative to the repository
    target: str  # the CMake target the folder builds
    public: list[str] = field(default_factory=list)  # links its headers need
    private: list[str] = field(default_factory=list)  # links only its sources need
    core: bool = False  # never links Qt Widgets, directly or transitively
    program: str | None = None  # the program built from the folder's app/ sources

    @property
    def links(self) -> list[str]:
        return self.public + self.private


# The layers, lowest first: a folder links only folders above it. Links name CMake targets
# (our libraries by their target name, others as CMake imports them).
# fmt: off
LAYERS = [
    Layer("host",             "host",        ["Qt6::Core"], core=True),
    Layer("host/xml",         "hostxml",     ["Qt6::Core", "pugixml"], ["host"], core=True),
    Layer("host/spss",        "hostspss",    ["Qt6::Core"], ["host", "ReadStat::Headers"], core=True),
    Layer("host/gui",         "hostgui",     ["host", WIDGETS], ["Qt6::PrintSupport"]),
    Layer("host/web",         "hostweb",     [WIDGETS], ["host"]),
    Layer("host/web/module",  "quorvexweb",  [], ["hostweb", "Qt6::WebEngineWidgets", "Qt6::Quick"]),
    Layer("common/textlib",   "textlib",     ["host", "hostxml"], core=True),
    Layer("common/registry",  "registry",    ["Qt6::Core"], ["host"], core=True),
    Layer("mail/core",        "mailcore",    ["host", "Qt6::Core"], ["registry", "Qt6::Network"], core=True),
    Layer("mail",             "mail",        ["host", "mailcore", WIDGETS], ["registry", "Qt6::Network"]),
    Layer("mail/module",      "vlmmail",     [], ["mail", "host"]),
    Layer("common/files",     "files",       ["host"], ["textlib", "hostxml", "Qt6::Gui", "LibZip::Headers", "FreeXL::Headers"], core=True),
    Layer("common/platform",  "platform",    ["host", "textlib", "files", WIDGETS, "Qt6::PrintSupport"],
                                             ["hostgui", "XlsxWriter::Headers"]),
    Layer("main/appenv",      "appenv",      ["host", "textlib", "ODBC::Headers"],
                                             ["files", "registry", "hostxml", "Qt6::Sql"], core=True),
    Layer("main/richtext",    "richtext",    ["Qt6::Gui"], ["host", "appenv", "textlib", "files", "Hunspell::Headers"], core=True),
    Layer("main/richtext/thesaurus", "quorvexthesaurus", [], ["host", "PkgConfig::MYTHES"], core=True),
    Layer("main/websettings", "websettings", ["textlib", "hostxml"], ["appenv", "files"], core=True),
    Layer("main/model",       "model",       ["host", "hostxml"], ["websettings", "appenv", "textlib", "richtext"], core=True),
    Layer("main/answers",     "answers",     ["model"], ["websettings", "appenv", "files", "textlib", "hostspss", "richtext"], core=True),
    Layer("main/questions",   "questions",   ["answers"], ["websettings", "appenv", "textlib", "hostspss", "richtext"], core=True),
    Layer("main/matrix",      "matrix",      ["questions"], ["appenv", "textlib", "hostspss", "richtext"], core=True),
    Layer("main/webgen",      "webgen",      ["websettings", "model"], ["answers", "matrix", "appenv", "files", "textlib", "richtext"], core=True),
    Layer("main/panerules",   "panerules",   ["model", "Qt6::Core"], ["webgen", "websettings", "matrix", "questions", "answers", "appenv", "richtext", "host"], core=True),
    Layer("main/styledtext",  "styledtext",  ["Qt6::Core", "textlib"], ["richtext", "questions", "matrix", "answers", "model", "host"], core=True),
    Layer("main/ruleedit",    "ruleedit",    ["Qt6::Core"], ["model", "answers", "questions", "matrix", "webgen", "appenv", "host"], core=True),
    Layer("main/datastores",  "datastores",  ["host", "model", "Qt6::Sql"], ["textlib", "files", "questions", "appenv", "websettings", "webgen",
                                                                   "SQLite3::Headers"], core=True),
    Layer("main/handheld",    "handheld",    ["host", "hostxml", "textlib", "model", "datastores"], ["answers", "websettings", "appenv", "files"], core=True),
    Layer("main/reports",     "reports",     ["Qt6::Gui", "host"], ["hostxml", "textlib", "files", "appenv", "richtext", "model",
                                                                 "answers", "datastores"], core=True),
    Layer("main/invitations/panel", "invitepanel", ["host", "datastores"], ["appenv", "textlib", "reports"], core=True),
    Layer("main/invitations/core", "invitecore", ["textlib", "invitepanel"], ["host", "hostxml", "appenv", "model"], core=True),
    Layer("main/webdialogs",  "webdialogs",  ["webgen", WIDGETS], ["model", "platform", "files", "appenv"]),
    Layer("main/appdialogs",  "appdialogs",  ["appenv", WIDGETS], ["websettings", "hostweb", "files", "platform", "model",
                                                                  "hostgui"]),
    Layer("main/mainwindow",  "mainwindow",  ["appenv", WIDGETS], ["platform", "hostgui", "files", "registry", "richtext"]),
    Layer("main/richtextui",  "richtextui",  ["richtext", "platform", WIDGETS], ["model", "answers", "appenv", "files", "hostgui"]),
    Layer("main/homepage",    "homepage",    [WIDGETS], ["hostweb", "appenv", "files"]),
    Layer("main/wizard",      "wizard",      [WIDGETS], ["platform", "files"]),
    Layer("main/dataview",    "dataview",    [WIDGETS, "model", "datastores", "mainwindow", "platform"], ["appenv", "hostgui",
                                                  "websettings", "webgen", "webdialogs", "answers", "files", "textlib", "host", "wizard", "hostweb",
                                                  "reports", "richtext", "richtextui"]),
    Layer("main/presentations", "presentations", ["reports", "mainwindow", "platform", "datastores"], [WIDGETS, "Qt6::PrintSupport", "host",
                                                  "hostgui", "textlib", "files", "richtext", "wizard", "appenv", "richtextui", "model", "websettings"]),
    Layer("main/presentations/charts", "presentationcharts", ["presentations", "reports"], ["Qt6::Charts", WIDGETS]),
    Layer("main/presentations/charts/module", "quorvexcharts", [], ["presentationcharts"]),
    Layer("main/designer",    "designer",    ["mainwindow", "richtext", "platform", "panerules", WIDGETS], ["richtextui", "styledtext", "hostgui", "hostweb", "model", "answers", "webgen", "websettings", "appenv", "files", "host", "textlib",
                                                  "matrix", "wizard"]),
    Layer("main/ruledialogs", "ruledialogs", ["ruleedit", WIDGETS], ["hostgui", "model", "platform", "websettings", "appenv", "richtext", "hostweb"]),
    Layer("main/propertypane", "propertypane", ["model", WIDGETS], ["panerules", "ruledialogs", "hostgui", "platform", "appenv", "websettings", "webgen", "richtext", "files", "host"]),
    Layer("main/invitations", "invitations", ["invitecore", "mainwindow", "platform", "richtext", WIDGETS],
                                             ["richtextui", "hostgui", "model", "websettings", "appenv", "files", "host", "wizard", "webgen", "datastores"]),
    Layer("main/handhelddialogs", "handhelddialogs", [WIDGETS, "datastores"], ["handheld", "hostgui", "platform", "model", "websettings", "appenv", "host", "files"]),
    Layer("main/app",         "quorvexerapp", ["Qt6::Core"], ["host", "hostgui", "hostweb", "platform", "appenv", "files", "richtext", "model",
                                                  "answers", "questions", "matrix", "handheld", "handhelddialogs", "websettings", "styledtext",
                                                  "datastores", "webdialogs", "appdialogs", "mainwindow", "richtextui", "wizard",
                                                  "dataview", "homepage", "designer", "ruledialogs", "propertypane", "invitations", "invitepanel",
                                                  "presentations", WIDGETS],
                                             program="quorvexer"),
    Layer("publishwizard/ftp", "ftpclient",  ["host", "Qt6::Core", "Qt6::Network"], core=True),
    Layer("publishwizard",    "publishwizard", ["host", "ftpclient", WIDGETS], ["registry", "hostgui"],
                                             program="sendwright"),
    Layer("launcher",         "launcher",    [WIDGETS], program="quorvex"),
    Layer("testsupport",      "testsupport", ["host", "GTest::gtest"], ["GTest::gmock", WIDGETS, "files", "hostxml"]),
    Layer("testsupport/core", "testsupportcore", ["host", "GTest::gtest"], ["GTest::gmock"], core=True),
    Layer("testsupport/mariadb", "testsupportmariadb", ["datastores", "files", "testsupport", "GTest::gtest"]),
    Layer("bench",            "quorvex_bench", [], ["benchmark::benchmark", "hostgui", "platform", "registry", "appenv",
                                                  "handheld", "handhelddialogs", "model", "answers", "questions", "matrix", "webgen", "websettings", "pugixml",
                                                  "richtext", "datastores", "styledtext", "wizard", "publishwizard", "reports",
                                                  "designer", "dataview", "invitepanel", "files", "invitecore",
                                                  "invitations"]),
]
# fmt: on

# Links a folder must never have, directly or through anything it links, and why.
NEVER_LINKS = [
    ("richtextui", "mainwindow",
     "the rich-text windows serve every window; the window that opens one hands it what it needs"),
]

# The program's composition root: the one folder that may include every window, and that no other
# folder links or includes.
COMPOSITION_ROOT = "main/app"

# Lookups of program-wide objects, allowed only in the given folders or files (and tests); below
# the windows a service is handed in by its caller instead. Prompt_Message is the shorthand that asks
# through the installed prompter.
GLOBAL_LOOKUPS = [
    ("prompter()", re.compile(r"(?<![\w.>:])prompter\(\)"),
     ["main/mainwindow", COMPOSITION_ROOT, "host/Prompter.h", "host/Prompter.cpp"]),
    ("Prompt_Message()", re.compile(r"(?<![\w.>:])Prompt_Message\("),
     ["main/mainwindow", COMPOSITION_ROOT, "host/Prompter.h", "host/Prompter.cpp"]),
    ("frmMain::current()", re.compile(r"\bfrmMain::current\(\)"), ["main/mainwindow", COMPOSITION_ROOT]),
]

# The uses of GLOBAL_LOOKUPS that are still to be replaced by a service handed in, by file:
# {path: {lookup: count}}. Print today's with --lookups.
STILL_LOOKED_UP: dict[str, dict[str, int]] = {
    'host/Debug.cpp': {'Prompt_Message()': 3},
}

# Headers of libraries other than Qt: the include's first path piece or its name, and the
# CMake target that provides it.
EXTERNAL_HEADERS = {
    "pugixml.hpp": "pugixml",
    "pugiconfig.hpp": "pugixml",
    "xlsxwriter.h": "XlsxWriter::Headers",
    "xlsxwriter": "XlsxWriter::Headers",
    "gtest": "GTest::gtest",
    "gmock": "GTest::gmock",
    "benchmark": "benchmark::benchmark",
    "readstat.h": "ReadStat::Headers",
    "sql.h": "ODBC::Headers",
    "sqlext.h": "ODBC::Headers",
    "sqltypes.h": "ODBC::Headers",
    "hunspell": "Hunspell::Headers",
    "mythes.hxx": "PkgConfig::MYTHES",
    "sqlite3.h": "SQLite3::Headers",
    "zip.h": "LibZip::Headers",
    "zipconf.h": "LibZip::Headers",
    "freexl.h": "FreeXL::Headers",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


class Failures:
    def __init__(self) -> None:
        self.lines: list[str] = []

    def add(self, text: str) -> None:
        self.lines.append(text)


# ---- The link graph, as CMake sees it -------------------------------------------------------


# The targets that make the precompiled headers (cmake/QuorvexTargets.cmake).
PRECOMPILED_HEADERS = {"quorvex_library_headers", "quorvex_test_headers"}


def read_graph(dot: Path) -> tuple[dict[str, dict[str, str]], dict[str, str]]:
    """The edges of the graph (target -> {target: "public" | "private" | "interface"}) and the
    shape of each node (egg: an executable)."""
    names: dict[str, str] = {}
    shapes: dict[str, str] = {}
    edges: dict[str, dict[str, str]] = {}
    node = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]+)", shape = (\w+) \];')
    edge = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"(?: \[ style = (\w+) \])?')
    for line in dot.read_text().splitlines():
        if m := node.match(line):
            names[m.group(1)] = m.group(2)
            shapes[m.group(2)] = m.group(3)
        elif m := edge.match(line):
            kind = {None: "public", "dotted": "private", "dashed": "interface"}.get(m.group(3), "public")
            edges.setdefault(names[m.group(1)], {})[names[m.group(2)]] = kind
    # Executables (code generators such as moc) are build steps, not links, and so are the targets
    # that make the precompiled headers (cmake/precompiled/) every library and test program takes.
    for source in edges:
        edges[source] = {t: k for t, k in edges[source].items()
                         if shapes.get(t) != "egg" and t not in PRECOMPILED_HEADERS}
    return edges, shapes


def configure(build_dir: Path | None, tmp: Path) -> Path:
    dot = tmp / "deps.dot"
    options = tmp / "CMakeGraphVizOptions.cmake"
    options.write_text("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    if build_dir is None:
        build_dir = tmp / "build"
        build_dir.mkdir()
        args = ["cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja", "-DQUORVEX_TESTS=ON",
                "-DQUORVEX_BENCH=ON"]
    else:
        args = ["cmake", str(build_dir)]
    (build_dir / "CMakeGraphVizOptions.cmake").write_text(options.read_text())
    run = subprocess.run(args + [f"--graphviz={dot}"], capture_output=True, text=True)
    if run.returncode != 0:
        # A tree without the benchmark library still has every other link to check.
        if build_dir == tmp / "build" and "benchmark" in run.stderr:
            run = subprocess.run([a for a in args if a != "-DQUORVEX_BENCH=ON"] + [f"--graphviz={dot}"],
                                 capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"check-layers: cmake failed:\n{run.stdout}\n{run.stderr}")
    return dot


def closure(start: list[str], edges: dict[str, dict[str, str]], kinds: set[str]) -> set[str]:
    """Every target reached from `start` over edges of the given kinds, `start` included."""
    seen: set[str] = set()
    todo = list(start)
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.add(t)
        todo.extend(n for n, k in edges.get(t, {}).items() if k in kinds)
    return seen


# ---- Includes -------------------------------------------------------------------------------


def qt_header_modules() -> dict[str, str]:
    """Qt's class headers by name, with the module that holds them ("QWidget": "Qt6::Widgets")."""
    try:
        headers = subprocess.run(["qmake6", "-query", "QT_INSTALL_HEADERS"], capture_output=True, text=True,
                                 check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        headers = next((str(p) for p in Path("/usr/include").glob("*/qt6")), "/usr/include/qt6")
    modules: dict[str, str] = {}
    base = Path(headers)
    # Core first, so that a name in several modules belongs to the lowest.
    dirs = sorted(base.glob("Qt*"), key=lambda d: (d.name != "QtCore", d.name != "QtGui", d.name))
    for d in dirs:
        if not d.is_dir():
            continue
        target = "Qt6::" + d.name[2:]
        for h in d.iterdir():
            modules.setdefault(h.name, target)
    return modules


def owner_folder(path: Path, folders: list[str]) -> str | None:
    rel = path.relative_to(ROOT).as_posix()
    best = None
    for f in folders:
        if rel == f or rel.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def in_tests(path: Path, folder: str) -> bool:
    return path.relative_to(ROOT).as_posix()[len(folder) + 1:].startswith("tests/")


def in_app(path: Path, folder: str) -> bool:
    return path.relative_to(ROOT).as_posix()[len(folder) + 1:].startswith("app/")


def resolve(including: Path, name: str) -> Path | None:
    for base in [including.parent] + INCLUDE_ROOTS:
        candidate = (base / name).resolve()
        if candidate.is_file() and ROOT in candidate.parents:
            return candidate
    return None


def source_files() -> list[Path]:
    out = subprocess.run(["git", "-C", str(ROOT), "ls-files", "*.cpp", "*.h"], capture_output=True, text=True,
                         check=True).stdout.split()
    # fuzz/ is built only with clang under QUORVEX_FUZZ; each target there links the one reader
    # it drives, whatever its layer, and is no layer of the program. cmake/precompiled/ holds the
    # headers that are precompiled for every library and test program: a build step, no layer.
    return [ROOT / p for p in out if not p.startswith(("fuzz/", "cmake/"))]


# ---- The checks -----------------------------------------------------------------------------


def check_table(failures: Failures) -> None:
    row_of = {layer.target: i for i, layer in enumerate(LAYERS)}
    for i, layer in enumerate(LAYERS):
        for link in layer.links:
            if link in row_of and row_of[link] >= i:
                failures.add(f"table: {layer.folder} links {link}, which is not above it")
    links_of = {layer.target: layer.links for layer in LAYERS}
    for target, forbidden, why in NEVER_LINKS:
        if forbidden in closure([target], {t: {l: "public" for l in ls} for t, ls in links_of.items()}, {"public"}):
            failures.add(f"table: {target} reaches {forbidden}, which it must never link: {why}")


def check_cmake(failures: Failures, edges: dict[str, dict[str, str]], shapes: dict[str, str]) -> None:
    known = {layer.target for layer in LAYERS}
    for layer in LAYERS:
        if layer.target not in shapes:
            if (ROOT / layer.folder / "CMakeLists.txt").exists() and layer.folder != "bench":
                failures.add(f"cmake: {layer.folder} has a CMakeLists.txt but no target {layer.target}")
            continue
        links = edges.get(layer.target, {})
        if shapes[layer.target] == "pentagon":  # a folder whose sources have not arrived
            have_public, have_private = {t for t in links}, set()
            want_public, want_private = set(layer.links), set()
        else:
            have_public = {t for t, k in links.items() if k == "public"}
            have_private = {t for t, k in links.items() if k == "private"}
            want_public, want_private = set(layer.public), set(layer.private)
        if have_public != want_public or have_private != want_private:
            failures.add(f"cmake: {layer.folder} links PUBLIC {sorted(have_public)} PRIVATE {sorted(have_private)};"
                         f" the table says PUBLIC {sorted(want_public)} PRIVATE {sorted(want_private)}")
        reached = closure([layer.target], edges, {"public", "private", "interface"})
        if layer.core and WIDGETS in reached:
            failures.add(f"core: {layer.target} is Core-only but reaches {WIDGETS}")
        for target, forbidden, why in NEVER_LINKS:
            if target == layer.target and forbidden in reached:
                failures.add(f"cmake: {target} reaches {forbidden}, which it must never link: {why}")
    root_target = next(layer.target for layer in LAYERS if layer.folder == COMPOSITION_ROOT)
    for layer in LAYERS:
        if layer.folder != COMPOSITION_ROOT and root_target in edges.get(layer.target, {}):
            failures.add(f"cmake: {layer.folder} links the composition root {root_target}; only the program and"
                         f" its tests may")
    # Every library of ours is in the table.
    for target, shape in shapes.items():
        if shape == "octagon" and target not in known and "::" not in target:
            failures.add(f"cmake: the library {target} is not in the layer table")


def check_includes(failures: Failures, edges: dict[str, dict[str, str]], shapes: dict[str, str]) -> None:
    folders = [layer.folder for layer in LAYERS]
    by_folder = {layer.folder: layer for layer in LAYERS}
    target_folder = {layer.target: layer.folder for layer in LAYERS}
    qt = qt_header_modules()
    pub = {"public", "interface"}

    def reach(targets: list[str]) -> set[str]:
        # What including code may use: the targets and what they pass on publicly. The table's
        # own rows count for folders that CMake does not know yet.
        graph = dict(edges)
        for layer in LAYERS:
            graph.setdefault(layer.target, {t: "public" for t in layer.public})
        return closure(targets, graph, pub)

    test_programs: dict[str, list[str]] = {}
    for target, shape in shapes.items():
        if shape in ("egg", "tripleoctagon"):
            for layer in LAYERS:
                if target.startswith(layer.target + "_") or (layer.folder == "common/registry"
                                                             and target == "quorvex_test_component"):
                    test_programs.setdefault(layer.folder, []).append(target)

    used: dict[str, set[str]] = {f: set() for f in folders}
    used_in_headers: dict[str, set[str]] = {f: set() for f in folders}
    for path in source_files():
        folder = owner_folder(path, folders)
        rel = path.relative_to(ROOT).as_posix()
        if folder is None:
            failures.add(f"include: {rel} lies in no folder of the layer table")
            continue
        layer = by_folder[folder]
        test = in_tests(path, folder)
        header = path.suffix == ".h" and not test and path.parent == ROOT / folder
        allowed = reach(layer.links) | {layer.target}
        if in_app(path, folder) and layer.program in edges:
            # The program's own sources see what the program links.
            allowed = reach(list(edges[layer.program])) | {layer.target}
        if test:
            allowed |= reach(["testsupport"]) | reach(layer.links)
            for program in test_programs.get(folder, []):
                allowed |= reach(list(edges.get(program, {})))
        public_allowed = reach(layer.public) | {layer.target}
        for m in INCLUDE.finditer(path.read_text(errors="replace")):
            quoted, name = m.group(1) == '"', m.group(2)
            target = None
            found = resolve(path, name) if quoted else None
            if found is not None:
                other = owner_folder(found, folders)
                if other is None:
                    failures.add(f"include: {rel} includes {name}, which lies in no folder of the table")
                    continue
                # A test may use the test helpers of its own folder and of the folders it links; so
                # may a benchmark, which makes its windows with the services their tests make them with.
                if in_tests(found, other) and not (
                    (test or folder == "bench") and (other == folder or by_folder[other].target in allowed)
                ):
                    failures.add(f"include: {rel} includes the test header {name} of {other}")
                    continue
                if other == COMPOSITION_ROOT and folder != COMPOSITION_ROOT:
                    failures.add(f"include: {rel} includes {name} of the composition root {COMPOSITION_ROOT};"
                                 f" a window receives what the root makes through its constructor")
                    continue
                target = by_folder[other].target
            elif quoted:
                failures.add(f"include: {rel} includes \"{name}\", which is no file of the tree")
                continue
            else:
                first = name.split("/")[0]
                target = qt.get(name) or EXTERNAL_HEADERS.get(first) or EXTERNAL_HEADERS.get(name)
                if target is None:
                    continue  # the C++ library or the system
            if target == layer.target:
                continue
            if not test:
                used[folder].add(target)
                if header:
                    used_in_headers[folder].add(target)
            if target not in allowed:
                where = target_folder.get(target, target)
                who = (f"the tests of {folder} do" if test else f"the program {layer.program} does"
                       if in_app(path, folder) else f"{folder} does")
                failures.add(f"include: {rel} includes {name} of {where}, which {who} not link"
                             f" (not below it in the layer table)")
            elif header and target not in public_allowed:
                failures.add(f"include: the header {rel} includes {name} of {target}, which {folder} links"
                             f" only PRIVATE: make it PUBLIC")

    for layer in LAYERS:
        if not any((ROOT / layer.folder).glob("*.cpp")):
            continue  # nothing to judge links by yet
        for link in layer.links:
            if link not in used[layer.folder]:
                failures.add(f"link: {layer.folder} links {link}, but no file of it includes its headers")
            elif link in layer.public and link not in used_in_headers[layer.folder]:
                failures.add(f"link: {layer.folder} links {link} PUBLIC, but none of its headers includes"
                             f" {link}'s headers: make it PRIVATE")


# ---- Program-wide lookups ------------------------------------------------------------------


def lookup_counts() -> dict[str, dict[str, int]]:
    """The uses of GLOBAL_LOOKUPS outside their folders, tests aside: {path: {lookup: count}}."""
    folders = [layer.folder for layer in LAYERS]
    counts: dict[str, dict[str, int]] = {}
    for path in source_files():
        folder = owner_folder(path, folders)
        if folder is None or in_tests(path, folder):
            continue
        rel = path.relative_to(ROOT).as_posix()
        text = path.read_text(errors="replace")
        for name, pattern, allowed in GLOBAL_LOOKUPS:
            if any(rel == a or folder == a or folder.startswith(a + "/") for a in allowed):
                continue
            n = len(pattern.findall(text))
            if n:
                counts.setdefault(rel, {})[name] = n
    return counts


def check_lookups(failures: Failures) -> None:
    counts = lookup_counts()
    for rel in sorted(set(counts) | set(STILL_LOOKED_UP)):
        for name, _, allowed in GLOBAL_LOOKUPS:
            have = counts.get(rel, {}).get(name, 0)
            listed = STILL_LOOKED_UP.get(rel, {}).get(name, 0)
            if have > listed:
                failures.add(f"lookup: {rel} uses {name} {have} time(s), {listed} listed; outside "
                             f"{' and '.join(allowed)} the caller hands the service in")
            elif have < listed:
                failures.add(f"lookup: {rel} uses {name} {have} time(s) but STILL_LOOKED_UP lists {listed}:"
                             f" lower its entry (--lookups prints today's)")


# ---- Process-wide state behind a function ---------------------------------------------------

# A function that hands out a non-const reference to state of its own (a function-local static, or
# a variable at namespace scope) makes that state process-wide: any file can read or overwrite it.
# Each one left is listed here with the reason it must be process-wide; the check fails on one not
# listed, and on one listed that is gone (strike its line). Tests, benchmarks and fuzz targets
# aside. {"path: name": reason}
PROCESS_WIDE: dict[str, str] = {
    'common/files/AppProperties.cpp: appProperties':
        "the user's settings file, read once and shared by every window of the run",
    'common/files/Shell_Execute.cpp: installedOpener':
        'a test seam, empty in the program (the URL opener)',
    'common/files/WorkbookReader.cpp: freeXlLibrary':
        'a library loaded once, on first use',
    'common/files/ZipArchive.cpp: zipLibrary':
        'a library loaded once, on first use',
    'common/platform/Browser_Preview.cpp: installedPicker':
        "a test seam, empty in the program (the browser preview's program picker)",
    'common/platform/CommonDialog.cpp: CmnDlg':
        'the common dialog, whose settings carry over from one use to the next',
    'common/platform/CommonDialog.cpp: CommonDialog::printer':
        'the printer that print jobs refer to until exit',
    'common/platform/Keystrokes.cpp: sender':
        'a test seam, empty in the program (the keystroke sender)',
    'common/platform/VLMExcel.cpp: writerLibrary':
        'a library loaded once, on first use',
    'common/textlib/MiscHelpers.cpp: epochClock':
        'a test seam, empty in the program (the clock)',
    'host/AppEnvironment.cpp: appEnv':
        "the application's own facts, installed once at start-up",
    'host/AppEnvironment.cpp: defaultAppEnv':
        'the defaults served before the application installs its facts',
    'host/ClassRegistry.cpp: ClassRegistry::instance':
        'a type registry filled once at start-up',
    'host/Debug.cpp: liveCounters':
        "the error reports' last resort, which catch-alls in every layer reach",
    'host/Debug.cpp: state':
        "the error reports' last resort, which catch-alls in every layer reach",
    'host/Prompter.cpp: prompter':
        "the installed prompter, read only by the main window and the error reports' last resort",
    'host/gui/QtPrompter.cpp: installedForms':
        "the platform's dialogs, the prompter's forms, installed once",
    'host/spss/SpssFile.cpp: openFiles':
        'the open SPSS files by handle, as the library hands them out',
    'host/spss/SpssFile.cpp: readStatLibrary':
        'a library loaded once, on first use',
    'host/xml/XML_Extensions.cpp: productNameShort':
        "the product's short name the XML writers put in their files, set once at start-up",
    'mail/core/EventLog.cpp: mailEventLog':
        "the mail library's one event log, as its host installs it",
    'main/appdialogs/HelpWindow.cpp: HelpWindow_Viewer':
        'the help window, one per run, made on the first request',
    'main/appenv/ApplicationBranding.cpp: appBranding':
        "the application's own facts, read once",
    'main/appenv/ApplicationData.cpp: appData':
        "the application's own facts and settings store, read once",
    'main/appenv/EnterpriseFiles.cpp: enterpriseNotices':
        'the enterprise notices, read once',
    'main/appenv/HtmlHelp.cpp: state':
        "the help file and its map, found and read once",
    'main/appenv/OdbcLibrary.cpp: odbcLibrary':
        'a library loaded once, on first use',
    'main/datastores/DbConnection.cpp: sqliteLibrary':
        'a library loaded once, on first use',
    'main/datastores/VlmSurvey.cpp: legacyConverter':
        'the converter of older response databases, loaded once',
    'main/mainwindow/DocumentWindows.cpp: registry':
        'a type registry (the document window kinds) filled once at start-up',
    'main/mainwindow/InstallationFacts.cpp: InstallationFacts::current':
        "the installation's facts, read once",
    'main/model/QuestionRegistry.cpp: registry':
        'a type registry (the question classes) filled once at start-up',
    'main/richtext/SpellChecker.cpp: SpellChecker_Component':
        'the spelling checker shared by every text control',
    'main/richtext/SpellChecker.cpp: spellChecker':
        'the spelling checker shared by every text control',
    'main/richtextui/AutoCorrect.cpp: autoCorrector':
        'the autocorrect list shared by every text control',
    'main/styledtext/QmlClassify.cpp: cache':
        'a cache of a pure lookup, guarded by a mutex',
    'main/styledtext/QmlClassify.cpp: table':
        'a cache of a pure lookup, guarded by a mutex',
    'main/wizard/WizardQuestion.cpp: wizardRun':
        "the wizard engine's one run",
    'main/wizard/WizardQuestion.cpp: wizardTable':
        "the wizard engine's question table of its one run",
}

_RETURNS_REFERENCE = re.compile(
    r"^(?P<ret>[A-Za-z_][\w:<>, *()&]*?)\s*&\s*(?P<name>[A-Za-z_][\w:]*)\(\s*\)\s*(?:noexcept\s*)?\n?\{", re.M)


def process_wide_functions() -> dict[str, str]:
    """{"path: name": what it hands out} for every production function that returns a non-const
    reference to a static of its own or to a namespace-scope variable of its file."""
    folders = [layer.folder for layer in LAYERS]
    found: dict[str, str] = {}
    for path in source_files():
        folder = owner_folder(path, folders)
        if folder is None or folder in ("bench", "testsupport") or in_tests(path, folder):
            continue
        text = path.read_text(errors="replace")
        for m in _RETURNS_REFERENCE.finditer(text):
            ret, name = m.group("ret").strip(), m.group("name")
            outer = ret
            while re.search(r"<[^<>]*>", outer):
                outer = re.sub(r"<[^<>]*>", "", outer)
            if re.search(r"\bconst\b", outer) or ret.startswith("return") or "operator" in name:
                continue
            start = m.end() - 1
            depth, end = 0, start
            while end < len(text):
                if text[end] == "{":
                    depth += 1
                elif text[end] == "}":
                    depth -= 1
                    if depth == 0:
                        break
                end += 1
            body = text[start:end + 1]
            returned = {w for e in re.findall(r"\breturn\b([^;]*);", body) for w in re.findall(r"[A-Za-z_]\w*", e)}
            at_namespace_scope = [r for r in returned if not re.match(r"m[A-Z_]", r) and re.search(
                r"^(?:static\s+|inline\s+)?[A-Za-z_][\w:<>, *]*\s+\*?" + r + r"\s*(?:[;{=(\[])", text, re.M)]
            if re.search(r"\b(static|thread_local)\b", body) or at_namespace_scope:
                found[f"{path.relative_to(ROOT).as_posix()}: {name}"] = ret + "&"
    return found


def check_process_wide(failures: Failures) -> None:
    found = process_wide_functions()
    for key in sorted(set(found) - set(PROCESS_WIDE)):
        failures.add(f"process-wide: {key}() returns {found[key]} to state of its own, which any file can"
                     " overwrite; hand the service in from the composition root instead (or list it in"
                     " PROCESS_WIDE with the reason it must be process-wide)")
    for key in sorted(set(PROCESS_WIDE) - set(found)):
        failures.add(f"process-wide: {key}() is listed in PROCESS_WIDE but hands out no process-wide state"
                     " any more: strike its line")


# ---- docs/DEVELOPING.md ---------------------------------------------------------------------


def links_text(layer: Layer) -> str:
    def names(items: list[str]) -> str:
        return ", ".join(f"`{t}`" for t in items)

    text = names(layer.public) or "—"
    if layer.private:
        text += "; private: " + names(layer.private)
    return text


def table_rows() -> list[tuple[str, str, str, str]]:
    rows = []
    for layer in LAYERS:
        rows.append((f"`{layer.folder}/`", f"`{layer.target}`", links_text(layer), "never" if layer.core else "yes"))
    return rows


def check_docs(failures: Failures) -> None:
    text = (ROOT / "docs" / "DEVELOPING.md").read_text()
    doc_rows = []
    in_table = False
    for line in text.splitlines():
        if line.startswith("| folder | target | links"):
            in_table = True
            continue
        if in_table:
            if not line.startswith("|"):
                break
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if set(cells[0]) <= set("-: "):
                continue
            doc_rows.append(tuple(cells[:4]))
    want = table_rows()
    if doc_rows != want:
        failures.add("docs: docs/DEVELOPING.md's layout table differs from the layer table; its rows"
                     " (folder | target | links | Qt Widgets) should be:\n"
                     + "\n".join("  | " + " | ".join(r) + " |" for r in want))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", type=Path, help="a configured build folder to read the link graph from")
    parser.add_argument("--table", action="store_true", help="print the layout table's rows for DEVELOPING.md")
    parser.add_argument("--lookups", action="store_true", help="print today's STILL_LOOKED_UP")
    parser.add_argument("--process-wide", action="store_true",
                        help="print the functions that hand out process-wide state")
    args = parser.parse_args()
    if args.table:
        for r in table_rows():
            print("| " + " | ".join(r) + " |")
        return 0
    if args.lookups:
        for rel, uses in sorted(lookup_counts().items()):
            print(f"    {rel!r}: {{{', '.join(f'{k!r}: {v}' for k, v in uses.items())}}},")
        return 0
    if args.process_wide:
        for key, ret in sorted(process_wide_functions().items()):
            print(f"    {key!r}: {ret!r},")
        return 0

    failures = Failures()
    check_table(failures)
    with tempfile.TemporaryDirectory(prefix="check-layers-") as tmp:
        dot = configure(args.build_dir.resolve() if args.build_dir else None, Path(tmp))
        edges, shapes = read_graph(dot)
    check_cmake(failures, edges, shapes)
    check_includes(failures, edges, shapes)
    check_lookups(failures)
    check_process_wide(failures)
    check_docs(failures)
    for line in failures.lines:
        print(line)
    if failures.lines:
        print(f"check-layers: {len(failures.lines)} problem(s)")
        return 1
    print("check-layers: the layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
