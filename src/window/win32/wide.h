// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The design's texts and the listing are UTF-16, and so are Windows' wide strings: wchar_t is
// 16 bits there, so a text passes through unchanged.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring wideString(std::u16string_view text)
{
    return {reinterpret_cast<const wchar_t *>(text.data()), text.size()};
}

inline std::u16string_view utf16(std::wstring_view text)
{
    return {reinterpret_cast<const char16_t *>(text.data()), text.size()};
}
