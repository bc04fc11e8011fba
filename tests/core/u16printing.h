// SPDX-License-Identifier: MIT
#pragma once

#include "utf8.h"

#include <doctest.h>
#include <string>
#include <string_view>

// A failed comparison shows the UTF-16 texts as UTF-8, not as "{?}".
namespace doctest {

template<>
struct StringMaker<std::u16string_view>
{
    static String convert(std::u16string_view text)
    {
        const std::string quoted = '"' + toUtf8(text) + '"';
        return {quoted.c_str()};
    }
};

template<>
struct StringMaker<std::u16string> : StringMaker<std::u16string_view>
{
};

} // namespace doctest
