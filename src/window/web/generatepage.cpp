// SPDX-License-Identifier: MIT
// Fills a page template with the window's design: every {{name}} becomes a value read from
// iveltranodesign.h (a control's, under its design name) or a picture's file name, escaped for HTML
// or for JSON by the template's kind. Run at build time under Node, so the page never carries a
// design value typed a second time.
//   generate-page TEMPLATE OUTPUT
#include "binarysumlisting.h"
#include "iveltranodesign.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace design = iveltrano_design;

namespace {

// A page reads its line ends as LF whatever the source holds; writing them so keeps the
// generated file plain.
std::string withLineFeeds(std::string text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result += text[i];
    }
    return result;
}

std::string escapeHtml(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string escapeJson(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr std::string_view kHex = "0123456789abcdef";
            escaped += "\\u00";
            escaped += kHex[static_cast<unsigned char>(c) >> 4];
            escaped += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// CSS pixels are the 96-dpi pixels that twips::toPixels gives.
std::string px(int pixels)
{
    return std::to_string(pixels) + "px";
}

std::string cssBox(twips::Rect pixels)
{
    return "left: " + px(pixels.left) + "; top: " + px(pixels.top) + "; width: " + px(pixels.width)
        + "; height: " + px(pixels.height);
}

// Centred in its containing block, but on a whole pixel: an odd size centred by halves would put
// every edge and glyph between two device pixels. A browser without round() shows the box at the
// top left.
std::string centredBox(twips::Size pixels)
{
    const auto offset = [](const char *side, int size) {
        return std::string(side) + ": max(0px, round(down, (100% - " + px(size) + ") / 2, 1px))";
    };
    return offset("left", pixels.width) + "; " + offset("top", pixels.height)
        + "; width: " + px(pixels.width) + "; height: " + px(pixels.height);
}

std::string cssColour(design::Rgb rgb)
{
    return "rgb(" + std::to_string(rgb.red) + ", " + std::to_string(rgb.green) + ", "
        + std::to_string(rgb.blue) + ")";
}

std::string hexColour(design::Rgb rgb)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return hex;
}

// How the page template writes a control's value: {{Text2.id}}, {{Label1(0).text}}.
std::string placeholder(design::Control control, std::string_view value)
{
    return "{{" + toUtf8(design::designName(control)) + "." + std::string(value) + "}}";
}

// Tab goes through a page's controls in the order they are written, and the page writes them
// in the design's tab order: a template that moves one out of it, or leaves out any control of
// the design, fails the build. A template with none of them (the manifest) has no order to keep.
// On failure returns false with the reason.
bool placesEveryControl(std::string_view pageTemplate, std::string &reason)
{
    const auto at = [pageTemplate](design::Control control) {
        return pageTemplate.find("id=\"" + placeholder(control, "id") + '"');
    };
    if (std::all_of(design::kControls.begin(), design::kControls.end(),
            [&at](const design::ControlRow &row) {
                return at(row.control) == std::string_view::npos;
            }))
        return true;
    for (const design::ControlRow &row : design::kControls) {
        if (at(row.control) == std::string_view::npos) {
            reason = "no control with the id " + placeholder(row.control, "id");
            return false;
        }
    }
    for (std::size_t i = 1; i < design::kTabOrder.size(); ++i) {
        if (at(design::kTabOrder[i]) < at(design::kTabOrder[i - 1])) {
            reason = placeholder(design::kTabOrder[i], "id") + " comes before "
                + placeholder(design::kTabOrder[i - 1], "id") + ", against the tab order";
            return false;
        }
    }
    return true;
}

using Values = std::map<std::string, std::string, std::less<>>;

// A control's values under its design name: {{Text1(0).id}} and so on. A value the design does
// not give the control is left out, so that a template asking for it fails the build.
void addControlValues(const design::ControlRow &row, Values &values)
{
    const std::string name = toUtf8(design::designName(row.control));
    const auto add = [&](std::string_view key, std::string value) {
        values.emplace(name + "." + std::string(key), std::move(value));
    };
    add("id", name);
    // The design keeps every control on whole pixels at 96 dpi.
    std::string style = cssBox(twips::toPixels(row.rect));
    if (row.fill)
        style += "; background: " + cssColour(*row.fill);
    if (row.edgeTwips != 0)
        style += "; border-width: " + px(twips::toPixels(row.edgeTwips));
    add("style", style);
    if (!row.text.empty())
        add("text", withLineFeeds(toUtf8(row.text)));
    if (!row.accessibleName.empty())
        add("name", toUtf8(row.accessibleName));
    if (!row.accessibleDescription.empty())
        add("description", toUtf8(row.accessibleDescription));
}

// The diagram's renditions for the browser to choose from, as the design's rule chooses: the
// first at least as dense as the screen, which the browser scales to the picture's box.
std::string diagramSrcset()
{
    std::string candidates;
    for (const picture_files::DiagramRendition &rendition : picture_files::kDiagramRenditions) {
        if (!candidates.empty())
            candidates += ", ";
        candidates += toUtf8(rendition.file) + ' ' + std::to_string(rendition.scale) + 'x';
    }
    return candidates;
}

Values designValues()
{
    Values values {
        {"caption", toUtf8(design::kCaption)},
        {"formId", toUtf8(design::kFormName)},
        {"clientWidth", std::to_string(twips::toPixels(design::kClientSize.width))},
        {"clientHeight", std::to_string(twips::toPixels(design::kClientSize.height))},
        {"windowStyle",
            centredBox(twips::toPixels(design::kClientSize))
                + "; background: " + cssColour(design::kBackground)
                + "; font: " + std::to_string(design::kFontPointSize) + "pt/"
                + px(twips::toPixels(design::kTextLineTwips)) + " '" + toUtf8(design::kFontFamily)
                + "', 'Liberation Serif', serif; font-weight: "
                + std::to_string(design::kFontWeight)},
        {"backgroundHex", hexColour(design::kBackground)},
        {"labelBackgroundHex", hexColour(design::kLabelBackground)},
        {"countTextMaxLength", std::to_string(listing::kCountTextMaxLength)},
        {"diagramWidth", std::to_string(twips::toPixels(design::kDiagramSize.width))},
        {"diagramHeight", std::to_string(twips::toPixels(design::kDiagramSize.height))},
        {"diagramSrcset", diagramSrcset()},
    };
    for (const design::ControlRow &row : design::kControls)
        addControlValues(row, values);
    // The pictures by their roles in resources/pictures.txt: {{picture.diagram}}.
    for (const picture_files::Picture &picture : picture_files::kAll)
        values.emplace("picture." + std::string(picture.role), toUtf8(picture.file));
    return values;
}

// Every placeholder must name a value, so that a typing error fails the build instead of
// shipping "{{captoin}}" to the page. On failure returns false with the reason in page.
bool fill(std::string_view pageTemplate, bool json, std::string &page)
{
    const auto values = designValues();
    std::size_t at = 0;
    while (true) {
        const std::size_t open = pageTemplate.find("{{", at);
        page += pageTemplate.substr(at, open - at);
        if (open == std::string_view::npos)
            return true;
        const std::size_t close = pageTemplate.find("}}", open);
        if (close == std::string_view::npos) {
            page = "unclosed {{";
            return false;
        }
        const std::string_view name = pageTemplate.substr(open + 2, close - open - 2);
        const auto value = values.find(name);
        if (value == values.end()) {
            page = "no design value named " + std::string(name);
            return false;
        }
        page += json ? escapeJson(value->second) : escapeHtml(value->second);
        at = close + 2;
    }
}

int run(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: generate-page TEMPLATE OUTPUT\n", stderr);
        return 2;
    }
    const std::string templatePath = argv[1];
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "generate-page: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string pageTemplate {
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const bool json = templatePath.ends_with(".webmanifest.in");

    std::string page;
    if (!placesEveryControl(pageTemplate, page) || !fill(pageTemplate, json, page)) {
        std::fprintf(stderr, "generate-page: %s: %s\n", argv[1], page.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    if (!out.flush()) {
        std::fprintf(stderr, "generate-page: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "generate-page: %s\n", error.what());
        return 1;
    }
}
