// SPDX-License-Identifier: MIT
// What accessibility_probe should print under Wine, as tests/cases/window.json writes it by hand
// for every face's tests (here through the header flattenjson.cmake makes of it):
//   expected_accessibility          the lines a screen reader gets under Wine
//   expected_accessibility --gaps   where a screen reader should get more, and why Wine gives less
// Each property holds what the window means a screen reader to get and, where Wine's Active
// Accessibility gives something else, what it gives and why.
#include "accessiblereading.h"
#include "expectedwindowfacts.h"
#include "wide.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Property
{
    accessibility::Property meant;
    std::optional<accessibility::Property> underWine = std::nullopt;
    std::wstring why {};

    const accessibility::Property &wine() const { return underWine ? *underWine : meant; }
};

struct Object
{
    std::wstring label;
    Property role;
    Property name;
    Property state;
    Property value;
    Property description;
};

const flatjson::Fact *find(const std::u16string &path)
{
    const auto *found = std::find_if(flatjson::kFacts.begin(), flatjson::kFacts.end(),
        [&path](const flatjson::Fact &fact) { return fact.path == path; });
    return found == flatjson::kFacts.end() ? nullptr : found;
}

bool has(const std::u16string &path)
{
    return find(path) != nullptr;
}

// A fact the file must give; without it there is nothing to compare with.
std::u16string_view value(const std::u16string &path)
{
    const flatjson::Fact *fact = find(path);
    if (!fact || fact->null)
        throw std::runtime_error("window.json gives no " + accessibility::utf8(wideString(path)));
    return fact->value;
}

std::wstring text(const std::u16string &path)
{
    return wideString(value(path));
}

std::size_t length(const std::u16string &path)
{
    return std::stoul(text(path + u"/length"));
}

std::u16string indexed(const std::u16string &path, std::size_t index)
{
    const std::string digits = std::to_string(index);
    return path + u"/" + std::u16string(digits.begin(), digits.end());
}

accessibility::Property given(std::wstring text)
{
    return {S_OK, std::move(text)};
}

accessibility::Property none()
{
    return {S_FALSE, {}};
}

// The property as the file gives it, when it does, else none.
accessibility::Property givenIfAny(const std::u16string &path)
{
    return has(path) ? given(text(path)) : none();
}

// What a box that holds the text gives back: Windows' edit control ends its lines with CR LF.
accessibility::Property heldInEditBox(accessibility::Property text)
{
    for (std::size_t at = text.text.find(L'\n'); at != std::wstring::npos;
         at = text.text.find(L'\n', at + 2))
        text.text.insert(at, 1, L'\r');
    return text;
}

// The control of that design name, by its path in the file.
std::u16string controlPath(const std::wstring &name)
{
    for (std::size_t i = 0; i < length(u"controls"); ++i) {
        std::u16string path = indexed(u"controls", i);
        if (text(path + u"/name") == name)
            return path;
    }
    throw std::runtime_error("window.json has no control " + accessibility::utf8(name));
}

// A screen reader names a control by the name given to it, else by its own text, else by the
// label that names it.
std::wstring nameOf(const std::u16string &control)
{
    if (has(control + u"/accessibleName"))
        return text(control + u"/accessibleName");
    if (has(control + u"/text"))
        return text(control + u"/text");
    return text(controlPath(text(control + u"/labelledBy")) + u"/text");
}

// What the file says Wine gives instead of the meant property, and why, if it gives another.
Property withWine(
    accessibility::Property meant, const std::u16string &control, const std::u16string &key)
{
    const std::u16string path = control + u"/windows/underWine/" + key;
    if (!has(path + u"/length"))
        return {std::move(meant)};
    const flatjson::Fact *gives = find(path + u"/0");
    return {std::move(meant), gives && !gives->null ? given(wideString(gives->value)) : none(),
        text(u"windows/wineReasons/" + std::u16string(value(path + u"/1")))};
}

std::vector<Object> expectedObjects()
{
    // The form first, then its children in the order Wine lists them.
    std::vector<Object> objects {{text(u"windows/form/name"), {given(text(u"windows/form/role"))},
        {given(text(u"caption"))}, {given(text(u"windows/form/state"))}, {none()}, {none()}}};
    for (std::size_t i = 0; i < length(u"windows/childOrder"); ++i) {
        const std::wstring name = text(indexed(u"windows/childOrder", i));
        const std::u16string control = controlPath(name);
        objects.push_back(
            {name, withWine(given(text(control + u"/windows/role")), control, u"role"),
                withWine(given(nameOf(control)), control, u"name"),
                withWine(given(text(control + u"/windows/state")), control, u"state"),
                withWine(heldInEditBox(givenIfAny(control + u"/value")), control, u"value"),
                withWine(givenIfAny(control + u"/description"), control, u"description")});
    }
    return objects;
}

void print(const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void printUnderWine(const std::vector<Object> &objects)
{
    for (const Object &object : objects) {
        print(accessibility::line(object.label,
            {object.role.wine(), object.name.wine(), object.state.wine(), object.value.wine(),
                object.description.wine()}));
    }
    // The controls whose names the window gives outright, in the order it gives them.
    std::wstring announced = L"names announced";
    for (std::size_t i = 0; i < length(u"windows/namesAnnounced"); ++i)
        announced += L"\t" + text(indexed(u"windows/namesAnnounced", i));
    print(accessibility::utf8(announced));
}

void printGaps(const std::vector<Object> &objects)
{
    for (const Object &object : objects) {
        const std::pair<const wchar_t *, const Property *> properties[] {{L"role", &object.role},
            {L"name", &object.name}, {L"state", &object.state}, {L"value", &object.value},
            {L"description", &object.description}};
        for (const auto &[key, property] : properties) {
            if (!property->underWine)
                continue;
            print(accessibility::utf8(object.label + L" " + key + L": meant "
                + accessibility::written(property->meant) + L", under Wine "
                + accessibility::written(*property->underWine) + L": " + property->why));
        }
    }
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const bool gaps = argc == 2 && std::wcscmp(argv[1], L"--gaps") == 0;
    if (argc > 1 && !gaps) {
        std::fputs("usage: expected_accessibility [--gaps]\n", stderr);
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    try {
        const std::vector<Object> objects = expectedObjects();
        if (gaps)
            printGaps(objects);
        else
            printUnderWine(objects);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
