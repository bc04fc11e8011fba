// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

// What a screen reader gets through Active Accessibility for one window: the object that
// AccessibleObjectFromWindow gives for its client area, read for the object itself
// (CHILDID_SELF), as a screen reader reads it from another process.
namespace accessibility {

// A property's text, or why there is none: S_FALSE or an empty answer is "none", a failure is
// kept with its code, so that a property the system cannot give shows as such.
struct Property
{
    HRESULT result = E_FAIL;
    std::wstring text;
};

struct Reading
{
    Property role;
    Property name;
    Property state;
    Property value;
    Property description;
};

Reading readClient(HWND window);

// One line of UTF-8: the label, then "role=", "name=", "state=", "value=" and "description=",
// separated by tabs. Line ends, tabs and backslashes inside a text are written as \r, \n, \t
// and \\, so that every reading is one line.
std::string line(std::wstring_view label, const Reading &reading);

// A property as the line writes it: its text escaped, "(none)", or its failure, "(E_NOTIMPL)".
std::wstring written(const Property &property);

std::string utf8(const std::wstring &text);
std::wstring wide(std::string_view utf8);

} // namespace accessibility
