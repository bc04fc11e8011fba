# The anchor a Markdown renderer gives each heading, as the documents' check and the shipped
# pages' renderer both need it.
import re


def slug(heading):
    # Lower case, punctuation dropped, spaces as hyphens.
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(document):
    """The anchors of every heading of a Markdown file outside its code blocks."""
    found = set()
    in_fence = False
    for line in document.read_text().splitlines():
        if line.startswith("```"):
            in_fence = not in_fence
        elif not in_fence and (match := re.match(r"^#{1,6}\s+(.*?)\s*#*$", line)):
            found.add(slug(match.group(1)))
    return found
