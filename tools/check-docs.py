#!/usr/bin/env python3
# Checks the names and links in the repository's documents, not their prose: every repository
# path, make target and CTest label a document names in code, and every relative link, must
# exist. Prints FILE:LINE: what is missing, for each one, and fails if there is any.
#   tools/check-docs.py [DOCUMENT...]    (by default every tracked Markdown file)
import re
import subprocess
import sys
from pathlib import Path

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


def slug(heading):
    # The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, spaces
    # as hyphens.
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(document):
    found = set()
    in_fence = False
    for line in document.read_text().splitlines():
        if line.startswith("```"):
            in_fence = not in_fence
        elif not in_fence and (match := re.match(r"^#{1,6}\s+(.*?)\s*#*$", line)):
            found.add(slug(match.group(1)))
    return found


targets = make_targets()
labels = ctest_labels()
problems = []


def report(document, number, what):
    problems.append(f"{document}:{number}: {what}")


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


def check(document):
    name = document.relative_to(root)
    in_fence = False
    for number, line in enumerate(document.read_text().splitlines(), start=1):
        if line.startswith("```"):
            in_fence = not in_fence
            continue
        if in_fence:
            check_code(name, number, line)
            continue
        for code in re.findall(r"`([^`]+)`", line):
            check_code(name, number, code)
        check_links(document, number, re.sub(r"`[^`]*`", "", line))


documents = [Path(arg).resolve() for arg in sys.argv[1:]] or [
    root / name for name in files if name.endswith(".md") and "node_modules" not in name]
for document in documents:
    check(document)
for problem in problems:
    print(problem)
print(f"check-docs: {len(documents)} documents, {len(problems)} problems")
sys.exit(1 if problems else 0)
