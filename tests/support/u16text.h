// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

// The core speaks standard UTF-16 strings; these tests hold QStrings of the same code units.
inline std::u16string_view u16view(const QString &text)
{
    return {
        reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}
