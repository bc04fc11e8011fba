// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

// The core speaks standard UTF-16 strings; a QString holds the same code units, and is read by
// the core without a copy.
inline std::u16string_view u16view(const QString &text)
{
    return {
        reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}
