// SPDX-License-Identifier: MIT
#pragma once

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
        std::string utf8 = "\"";
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
                && text[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                utf8 += static_cast<char>(0xF0 | (c >> 18));
                utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        utf8 += '"';
        return {utf8.c_str()};
    }
};

template<>
struct StringMaker<std::u16string> : StringMaker<std::u16string_view>
{
};

} // namespace doctest
