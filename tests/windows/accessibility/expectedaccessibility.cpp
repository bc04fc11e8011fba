// SPDX-License-Identifier: MIT
// What accessibility_probe should print under Wine, written from the design's texts and the
// controls' kinds:
//   expected_accessibility          the lines a screen reader gets under Wine
//   expected_accessibility --gaps   where a screen reader should get more, and why Wine gives less
// Each property holds what the window means a screen reader to get and, where Wine's Active
// Accessibility gives something else, what it gives and why; see the reasons below.
#include "accessiblereading.h"
#include "controlnames.h"
#include "iveltranodesign.h"
#include "wide.h"

#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace design = iveltrano_design;

namespace {

// Why Wine gives less, as its oleacc (8.0) behaves: its proxies for a client area
// (dlls/oleacc/client.c) have a class of their own for the edit box alone, and its
// IAccPropServices (propservice.c) answers every call with E_NOTIMPL.
constexpr const wchar_t *kNoProxy = L"Wine's oleacc has a proxy for edit boxes only and gives "
                                    L"every other control ROLE_SYSTEM_CLIENT";
constexpr const wchar_t *kNoAnnotation = L"Wine's IAccPropServices is a stub (E_NOTIMPL), so a "
                                         L"property the program gives through it is lost";
constexpr const wchar_t *kNoAnnotationNorLabel
    = L"Wine's IAccPropServices is a stub (E_NOTIMPL); and Wine names an edit box by the nearest "
      L"STATIC before it in the stacking order, where the tab order puts every box above the "
      L"labels";
constexpr const wchar_t *kAllFocusable
    = L"Wine's oleacc calls every enabled window focusable, a label too, and no label read-only";

struct Property
{
    accessibility::Property meant;
    std::optional<accessibility::Property> underWine = std::nullopt;
    const wchar_t *why = L"";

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

accessibility::Property given(std::wstring text)
{
    return {S_OK, std::move(text)};
}

accessibility::Property given(std::u16string_view designText)
{
    return given(wideString(designText));
}

accessibility::Property none()
{
    return {S_FALSE, {}};
}

std::vector<Object> expectedObjects()
{
    const auto label = [](design::Control control) { return controlnames::labelOf(control); };
    // In the order of the window's children: the tab order on top, the labels below it. The
    // output box has the focus when the window opens.
    return {
        {wideString(design::kFormName), {given(L"ROLE_SYSTEM_CLIENT")}, {given(design::kCaption)},
            {given(L"FOCUSABLE")}, {none()}, {none()}},
        {label(design::Control::Text1), {given(L"ROLE_SYSTEM_TEXT")},
            {given(design::rowOf(design::Control::Text1).accessibleName), none(), kNoAnnotation},
            {given(L"FOCUSED|READONLY|FOCUSABLE")},
            {given(design::rowOf(design::Control::Text1).text)}, {none()}},
        {label(design::Control::Text2), {given(L"ROLE_SYSTEM_TEXT")},
            {given(design::rowOf(design::Control::Label1Prompt).text), none(),
                kNoAnnotationNorLabel},
            {given(L"FOCUSABLE")}, {given(L"")}, {none()}},
        {label(design::Control::Command1),
            {given(L"ROLE_SYSTEM_PUSHBUTTON"), given(L"ROLE_SYSTEM_CLIENT"), kNoProxy},
            {given(design::rowOf(design::Control::Command1).text)}, {given(L"FOCUSABLE")}, {none()},
            {none()}},
        {label(design::Control::Picture1),
            {given(L"ROLE_SYSTEM_GRAPHIC"), given(L"ROLE_SYSTEM_CLIENT"), kNoProxy},
            {given(design::rowOf(design::Control::Picture1).accessibleName)}, {given(L"FOCUSABLE")},
            {none()},
            {given(design::rowOf(design::Control::Picture1).accessibleDescription), none(),
                kNoAnnotation}},
        {label(design::Control::Label1Title),
            {given(L"ROLE_SYSTEM_STATICTEXT"), given(L"ROLE_SYSTEM_CLIENT"), kNoProxy},
            {given(design::rowOf(design::Control::Label1Title).text)},
            {given(L"READONLY"), given(L"FOCUSABLE"), kAllFocusable}, {none()}, {none()}},
        {label(design::Control::Label1Prompt),
            {given(L"ROLE_SYSTEM_STATICTEXT"), given(L"ROLE_SYSTEM_CLIENT"), kNoProxy},
            {given(design::rowOf(design::Control::Label1Prompt).text)},
            {given(L"READONLY"), given(L"FOCUSABLE"), kAllFocusable}, {none()}, {none()}},
    };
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
    for (const design::Control control :
        {design::Control::Text2, design::Control::Text1, design::Control::Picture1})
        announced += L"\t" + controlnames::labelOf(control);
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
    const std::vector<Object> objects = expectedObjects();
    if (gaps)
        printGaps(objects);
    else
        printUnderWine(objects);
    return 0;
}
