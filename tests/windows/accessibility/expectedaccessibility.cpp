// SPDX-License-Identifier: MIT
// What accessibility_probe should print under Wine, as tests/cases/window.json writes it by hand
// for every face's tests:
//   expected_accessibility WINDOW.json          the lines a screen reader gets under Wine
//   expected_accessibility WINDOW.json --gaps   where a screen reader should get more, and why
//                                               Wine gives less
// Each property holds what the window means a screen reader to get and, where Wine's Active
// Accessibility gives something else, what it gives and why.
#include "accessiblereading.h"
#include "nameasread.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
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

using nlohmann::json;

// A text the file must give; without it there is nothing to compare with.
std::wstring text(const json &facts, const json::json_pointer &path)
{
    if (!facts.contains(path) || !facts.at(path).is_string())
        throw std::runtime_error("window.json gives no text at " + path.to_string());
    return accessibility::wide(facts.at(path).get_ref<const std::string &>());
}

accessibility::Property given(std::wstring text)
{
    return {S_OK, std::move(text)};
}

accessibility::Property none()
{
    return {S_FALSE, {}};
}

// The property as the control gives it, when it does, else none.
accessibility::Property givenIfAny(const json &control, const char *key)
{
    return control.contains(key) ? given(accessibility::wide(control.at(key).get<std::string>()))
                                 : none();
}

// What a box that holds the text gives back: Windows' edit control ends its lines with CR LF.
accessibility::Property heldInEditBox(accessibility::Property text)
{
    for (std::size_t at = text.text.find(L'\n'); at != std::wstring::npos;
         at = text.text.find(L'\n', at + 2))
        text.text.insert(at, 1, L'\r');
    return text;
}

// The control of that design name.
const json &controlNamed(const json &facts, const std::string &name)
{
    const json &controls = facts.at("controls");
    const auto found = std::find_if(controls.begin(), controls.end(),
        [&name](const json &control) { return control.at("name") == name; });
    if (found == controls.end())
        throw std::runtime_error("window.json has no control " + name);
    return *found;
}

std::wstring nameOf(const json &facts, const json &control)
{
    const auto field = [&control](const char *key) -> std::optional<std::wstring> {
        if (!control.contains(key))
            return std::nullopt;
        return accessibility::wide(control.at(key).get<std::string>());
    };
    return nameAsRead(field("accessibleName"), field("text"), [&] {
        return accessibility::wide(
            controlNamed(facts, control.at("labelledBy")).at("text").get<std::string>());
    });
}

// What the file says Wine gives instead of the meant property, and why, if it gives another:
// [what Wine gives or null, the reason's key in windows/wineReasons].
Property withWine(
    accessibility::Property meant, const json &facts, const json &control, const char *key)
{
    const json::json_pointer path = json::json_pointer("/windows/underWine") / key;
    if (!control.contains(path))
        return {std::move(meant)};
    const json &gives = control.at(path);
    return {std::move(meant),
        gives.at(0).is_null() ? none() : given(accessibility::wide(gives.at(0).get<std::string>())),
        text(facts, json::json_pointer("/windows/wineReasons") / gives.at(1).get<std::string>())};
}

std::vector<Object> expectedObjects(const json &facts)
{
    // The form first, then its children in the order Wine lists them.
    std::vector<Object> objects {{text(facts, "/windows/form/name"_json_pointer),
        {given(text(facts, "/windows/form/role"_json_pointer))},
        {given(text(facts, "/caption"_json_pointer))},
        {given(text(facts, "/windows/form/state"_json_pointer))}, {none()}, {none()}}};
    for (const json &child : facts.at("/windows/childOrder"_json_pointer)) {
        const std::string name = child.get<std::string>();
        const json &control = controlNamed(facts, name);
        const auto windows = [&control](const char *key) {
            return given(accessibility::wide(control.at("windows").at(key).get<std::string>()));
        };
        objects.push_back(
            {accessibility::wide(name), withWine(windows("role"), facts, control, "role"),
                withWine(given(nameOf(facts, control)), facts, control, "name"),
                withWine(windows("state"), facts, control, "state"),
                withWine(heldInEditBox(givenIfAny(control, "value")), facts, control, "value"),
                withWine(givenIfAny(control, "description"), facts, control, "description")});
    }
    return objects;
}

void print(const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void printUnderWine(const json &facts, const std::vector<Object> &objects)
{
    for (const Object &object : objects) {
        print(accessibility::line(object.label,
            {object.role.wine(), object.name.wine(), object.state.wine(), object.value.wine(),
                object.description.wine()}));
    }
    // The controls whose names the window gives outright, in the order it gives them.
    std::wstring announced = L"names announced";
    for (const json &name : facts.at("/windows/namesAnnounced"_json_pointer))
        announced += L"\t" + accessibility::wide(name.get<std::string>());
    print(accessibility::utf8(announced));
    // The answers, spoken through the live region where Windows has no notification event.
    // Each count stays in the box as it was set, two characters at most; the last one, repeated
    // to a megabyte, is cut to itself.
    const json &steps = facts.at("/windows/liveRegion/steps"_json_pointer);
    const auto printStep = [](const std::wstring &label, const json &step) {
        const std::wstring count = accessibility::wide(step.at("count").get<std::string>());
        print(accessibility::utf8(label + L"\t" + count + L"\t"
            + accessibility::written(
                given(accessibility::wide(step.at("says").get<std::string>())))));
    };
    for (const json &step : steps)
        printStep(
            L"live region\t" + accessibility::wide(step.at("count").get<std::string>()), step);
    printStep(L"the last count, a megabyte of it", steps.back());
    print(accessibility::utf8(
        L"focus after the clicks\t" + text(facts, "/focusAtStart"_json_pointer)));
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
    const bool gaps = argc == 3 && std::wcscmp(argv[2], L"--gaps") == 0;
    if (argc != 2 && !gaps) {
        std::fputs("usage: expected_accessibility WINDOW.json [--gaps]\n", stderr);
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    try {
        const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(
            _wfopen(argv[1], L"rb"), &std::fclose);
        if (!file)
            throw std::runtime_error("cannot open " + accessibility::utf8(argv[1]));
        const json facts = json::parse(file.get());
        const std::vector<Object> objects = expectedObjects(facts);
        if (gaps)
            printGaps(objects);
        else
            printUnderWine(facts, objects);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
