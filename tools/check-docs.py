#!/usr/bin/env python3
# Checks the names and links in the repository's documents, not their prose: every repository
# path, make target and CTest label a document names in code, and every relative link, must
# exist; a release's file name must be one tools/release.sh writes; a Debian package named in an
# `apt install` command or in a table's "what it installs" column must be in a set of
# tools/install-deps.sh, and a set named there (set `NAME`) must be one of its sets. Prints
# FILE:LINE: what is missing, for each one, and fails if there is any.
#   tools/check-docs.py [DOCUMENT...]    (by default every tracked Markdown file)
import re
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # builds write nothing into the checkout
from headinganchors import anchors  # noqa: E402

root = Path(__file__).resolve().parent.parent


def tracked_files():
    out = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--cached", "--others",
                          "--exclude-standard"], check=True, capture_output=True, text=True).stdout
    return sorted({name for name in out.split("\0") if name and (root / name).exists()})


files = tracked_files()
# A path may name a file or a folder; files not yet committed count too, so that a document can
# be written in the commit that adds what it describes.
paths = set(files) | {str(Path(name).parent) for name in files}
for name in list(paths):
    for parent in Path(name).parents:
        paths.add(str(parent))
top_level = {name.split("/")[0] for name in files}
basenames = {Path(name).name for name in files}
# File names written alone, without their folder, are checked by kind: these are sources.
source_suffixes = (".cpp", ".h", ".sh", ".mjs", ".py", ".cmake", ".supp")


def make_targets():
    targets = set()
    for line in (root / "Makefile").read_text().splitlines():
        match = re.match(r"^([A-Za-z0-9_.%-]+(?:[ \t]+[A-Za-z0-9_.%-]+)*)[ \t]*:(?!=)", line)
        if match:
            targets.update(match.group(1).split())
    return targets


def ctest_labels():
    labels = set()
    for cmake in (root / name for name in files if Path(name).name == "CMakeLists.txt"):
        for match in re.finditer(r'\bLABELS\s+"([^"]*)"|\bLABELS\s+([A-Za-z0-9_;-]+)',
                                 cmake.read_text()):
            labels.update(filter(None, (match.group(1) or match.group(2)).split(";")))
    return labels


def release_names():
    # The suffixes after "chess-binary-sum-<version>-" that tools/release.sh writes, and the
    # other files it names in its folder (SHA256SUMS, SHA256SUMS.asc, release-key.asc).
    script = (root / "tools/release.sh").read_text()
    suffixes = {match for match in re.findall(r"\$name-([A-Za-z0-9.-]*[A-Za-z0-9])(?![-\w$.{])", script)}
    others = set(re.findall(r"\b(SHA256SUMS(?:\.[a-z]+)?|[a-z-]+\.asc)\b", script))
    debian = re.search(r"chess-binary-sum_\"\$version\"_\*\.deb", script) is not None
    return suffixes, others, debian


def install_sets():
    # Every set install-deps.sh knows, with the packages each brings, read from the script itself.
    script = root / "tools/install-deps.sh"
    names = re.findall(r"^    ([a-z-]+)\)", script.read_text(), flags=re.MULTILINE)
    found = {}
    for name in names:
        out = subprocess.run([str(script), "--list", name], check=True, capture_output=True,
                             text=True).stdout
        found[name] = set(out.split())
    return found


targets = make_targets()
labels = ctest_labels()
release_suffixes, release_others, release_debian = release_names()
sets = install_sets()
all_packages = set().union(*sets.values())
package_shape = r"[a-z0-9][a-z0-9+.-]*[a-z0-9+](?::i386)?"
problems = []


def report(document, number, what):
    problems.append(f"{document}:{number}: {what}")


def check_release_names(document, number, code):
    # chess-binary-sum-<version>-windows-x64.exe, …-x86.msi, chess-binary-sum_<version>_amd64.deb
    pattern = r"(?:chess-binary-sum-(?:<[^>\s]*>|\d[\d.]*\d)|…)-([A-Za-z0-9][A-Za-z0-9.-]*[A-Za-z0-9])"
    for match in re.finditer(pattern, code):
        suffix = match.group(1)
        whole = match.group(0).startswith("chess-binary-sum")
        if not any(known == suffix or (not whole and known.endswith("-" + suffix))
                   for known in release_suffixes):
            report(document, number, f"no such release file: {match.group(0)}")
    for match in re.finditer(r"chess-binary-sum_[^\s`_]+_[a-z0-9]+\.deb", code):
        if not release_debian:
            report(document, number, f"no such release file: {match.group(0)}")
    for match in re.finditer(r"(?<![\w/.-])(SHA256SUMS[\w.]*|[a-z-]+\.asc)(?![\w/-])", code):
        name = match.group(1).rstrip(".")
        if name.startswith("SHA256SUMS") or name == "release-key.asc" or "release" in name:
            if name not in release_others:
                report(document, number, f"no such release file: {name}")


def check_packages(document, number, words):
    for word in words:
        if word not in all_packages:
            report(document, number, f"no such package in tools/install-deps.sh: {word}")


def check_installs(document, number, code):
    # apt install NAME..., apt-get install NAME...: what is not a local file must be a package
    # of ours (the program itself) or one of the sets'.
    for match in re.finditer(r"\bapt(?:-get)?\s+install((?:\s+[^\s;&|#`)]+)+)", code):
        words = [word for word in match.group(1).split()
                 if not word.startswith(("-", ".", "/", "~")) and word != "chess-binary-sum"]
        check_packages(document, number, [word for word in words
                                          if re.fullmatch(package_shape, word)])


def check_code(document, number, code):
    # A shell comment may say "make" in prose; the paths it names are still checked.
    command = re.sub(r"(?:^|\s)#.*$", "", code)
    # make targets: the words after `make` that are neither options nor variables.
    for match in re.finditer(r"(?:^|[\s;&|(])make((?:\s+[^\s;&|#`)]+)+)", command):
        for word in match.group(1).split():
            if word.startswith("-") or "=" in word:
                continue
            if not re.fullmatch(r"[A-Za-z0-9_.-]+", word):
                break
            if word not in targets:
                report(document, number, f"no make target: {word}")
    # CTest labels: -L and -LE take a regular expression; each alternative must be a label.
    for match in re.finditer(r"\bctest\b[^`#]*?\s-L(?:E)?\s+('[^']*'|\"[^\"]*\"|\S+)", command):
        for label in match.group(1).strip("'\"").split("|"):
            label = label.strip("^$()")
            if label and label not in labels:
                report(document, number, f"no CTest label: {label}")
    for token in re.split(r"[\s,;()\"'=]+", code):
        token = token.rstrip(".:")
        if not token or any(mark in token for mark in "*…<>$%{}[]~@"):
            continue
        if "/" in token:
            if token.startswith(("/", "./", "../", "http:", "https:")) or "//" in token:
                continue
            if token.split("/")[0] not in top_level:
                continue  # a build folder or a path on the user's machine
            if token.rstrip("/") not in paths:
                report(document, number, f"no such path: {token}")
        elif token.endswith(source_suffixes) and not token.startswith("-"):
            if token not in basenames:
                report(document, number, f"no such file: {token}")


def check_links(document, number, line):
    for match in re.finditer(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)", line):
        target = match.group(1)
        if re.match(r"^[a-z][a-z0-9+.-]*:", target):
            continue  # http:, https:, mailto:
        file_part, _, anchor = target.partition("#")
        linked = (document.parent / file_part).resolve() if file_part else document.resolve()
        if not linked.exists():
            report(document.relative_to(root), number, f"broken link: {target}")
        elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
            report(document.relative_to(root), number, f"no such anchor: {target}")


def check_installs_cell(document, number, cell):
    # A table's "what it installs" cell names sets (set `NAME`) and packages in code.
    for match in re.finditer(r"\bsets?\s+((?:`[^`]+`(?:,\s*|\s+and\s+)?)+)", cell):
        for name in re.findall(r"`([^`]+)`", match.group(1)):
            if name not in sets and name not in all_packages:
                report(document, number, f"no such set in tools/install-deps.sh: {name}")
    spans = re.findall(r"`([^`]+)`", cell)
    named_sets = set(re.findall(r"\bsets?\s+`([^`]+)`", cell))
    check_packages(document, number, [span for span in spans
                                      if span not in sets and span not in named_sets
                                      and re.fullmatch(package_shape, span)])


def check(document):
    name = document.relative_to(root)
    in_fence = False
    installs_column = None
    for number, line in enumerate(document.read_text().splitlines(), start=1):
        if line.startswith("```"):
            in_fence = not in_fence
            continue
        if in_fence:
            check_code(name, number, line)
            check_release_names(name, number, line)
            check_installs(name, number, line)
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")] \
            if line.startswith("|") else None
        if cells is None:
            installs_column = None
        elif "what it installs" in cells:
            installs_column = cells.index("what it installs")
        elif installs_column is not None and installs_column < len(cells) \
                and not set(cells[installs_column]) <= set("-: "):
            check_installs_cell(name, number, cells[installs_column])
        for code in re.findall(r"`([^`]+)`", line):
            check_code(name, number, code)
            check_release_names(name, number, code)
            check_installs(name, number, code)
        check_links(document, number, re.sub(r"`[^`]*`", "", line))


documents = [Path(arg).resolve() for arg in sys.argv[1:]] or [
    root / name for name in files if name.endswith(".md") and "node_modules" not in name]
for document in documents:
    check(document)
for problem in problems:
    print(problem)
print(f"check-docs: {len(documents)} documents, {len(problems)} problems")
sys.exit(1 if problems else 0)
