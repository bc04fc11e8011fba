// SPDX-License-Identifier: MIT
#pragma once

#include "handles.h"

#include <olectl.h>
#include <string_view>

// The chess diagram, a JPEG built into the program file, decoded by Windows' own OLE picture
// decoder. The picture owns its bitmap; the window draws it at its natural size.
class Diagram
{
public:
    // The rendition drawn for this many dots per inch: the double-size one from 192 up.
    static Diagram forDpi(unsigned dpi);

    HBITMAP bitmap() const;
    SIZE size() const;

private:
    explicit Diagram(std::u16string_view resourceName);

    handles::ComPtr<IPicture> picture;
};
