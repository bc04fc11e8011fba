// SPDX-License-Identifier: MIT
#pragma once

#include "handles.h"

#include <olectl.h>
#include <string_view>

// The chess diagram, a JPEG built into the program file, decoded by Windows' own OLE picture
// decoder. The picture owns its bitmap; the window scales it to fill the frame.
class Diagram
{
public:
    // The rendition that the design's rule gives a screen of this many dots per inch.
    static Diagram forDpi(unsigned dpi);

    HBITMAP bitmap() const;
    SIZE size() const;

private:
    explicit Diagram(std::u16string_view resourceName);

    handles::ComPtr<IPicture> picture;
};
