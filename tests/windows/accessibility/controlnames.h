// SPDX-License-Identifier: MIT
#pragma once

#include "iveltranodesign.h"
#include "systemcontrols.h"
#include "wide.h"

#include <string>

// The window's controls by the names the design gives them, "Label1(0)" or "Text2", found from
// the ids the window gives their child windows.
namespace controlnames {

inline std::wstring labelOf(iveltrano_design::Control control)
{
    return wideString(iveltrano_design::designName(control));
}

// "#id" for a child window that is none of the design's controls.
inline std::wstring labelOfId(int id)
{
    for (const iveltrano_design::ControlRow &row : iveltrano_design::kControls) {
        if (system_controls::idOf(row.control) == id)
            return labelOf(row.control);
    }
    return L"#" + std::to_wstring(id);
}

} // namespace controlnames
