// SPDX-License-Identifier: MIT
#pragma once

#include "iveltrano.h"
#include "iveltranodesign.h"

#include <algorithm>
#include <array>
#include <string>

// The window's controls by the names the design gives them, "Label1(0)" or "Text2", found from
// the ids the window gives their child windows.
namespace controlnames {

struct Control
{
    IVeltrano::ControlId group;
    iveltrano_design::ControlName name;
};

inline constexpr std::array kControls {
    Control {IVeltrano::ControlId::Label1, iveltrano_design::kLabel1TitleName},
    Control {IVeltrano::ControlId::Label1, iveltrano_design::kLabel1PromptName},
    Control {IVeltrano::ControlId::Text2, iveltrano_design::kText2Name},
    Control {IVeltrano::ControlId::Command1, iveltrano_design::kCommand1Name},
    Control {IVeltrano::ControlId::Text1, iveltrano_design::kText1Name},
    Control {IVeltrano::ControlId::Picture1, iveltrano_design::kPicture1Name},
};

constexpr int idOf(const Control &control)
{
    const int index = control.name.index == iveltrano_design::kSingle ? 0 : control.name.index;
    return static_cast<int>(control.group) + index;
}

inline std::wstring labelOf(iveltrano_design::ControlName name)
{
    std::wstring label(name.name.begin(), name.name.end());
    if (name.index != iveltrano_design::kSingle)
        label += L"(" + std::to_wstring(name.index) + L")";
    return label;
}

// "#id" for a child window that is none of the design's controls.
inline std::wstring labelOfId(int id)
{
    const auto *found = std::find_if(kControls.begin(), kControls.end(),
        [id](const Control &control) { return idOf(control) == id; });
    return found != kControls.end() ? labelOf(found->name) : L"#" + std::to_wstring(id);
}

} // namespace controlnames
