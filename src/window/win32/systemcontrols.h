// SPDX-License-Identifier: MIT
#pragma once

#include "iveltrano.h"
#include "iveltranodesign.h"

#include <array>
#include <windows.h>

// The system control that shows each of the design's controls, and its id: what Windows alone
// says of a control. Everything the design says is read from the control's row.
namespace system_controls {

struct SystemControl
{
    iveltrano_design::Control control;
    IVeltrano::ControlId group;
    const wchar_t *windowClass;
    DWORD style;
    DWORD extendedStyle;
};

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

inline constexpr std::array kSystemControls {
    SystemControl {iveltrano_design::Control::Label1Title, IVeltrano::ControlId::Label1, L"STATIC",
        kChild | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0},
    SystemControl {iveltrano_design::Control::Label1Prompt, IVeltrano::ControlId::Label1, L"STATIC",
        kChild | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0},
    SystemControl {iveltrano_design::Control::Text2, IVeltrano::ControlId::Text2, L"EDIT",
        kChild | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    // The system's push button paints its face in the system colour: this one draws itself.
    SystemControl {iveltrano_design::Control::Command1, IVeltrano::ControlId::Command1, L"BUTTON",
        kChild | WS_TABSTOP | BS_OWNERDRAW, 0},
    // No horizontal scroll bar and no automatic horizontal scrolling: long lines wrap.
    SystemControl {iveltrano_design::Control::Text1, IVeltrano::ControlId::Text1, L"EDIT",
        kChild | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
        WS_EX_CLIENTEDGE},
    // Drawn by the window, border included, so that the border scales with the density too.
    SystemControl {iveltrano_design::Control::Picture1, IVeltrano::ControlId::Picture1, L"STATIC",
        kChild | WS_TABSTOP | SS_OWNERDRAW | SS_NOTIFY, 0},
};
static_assert(iveltrano_design::oneEntryPerControlInOrder(kSystemControls),
    "kSystemControls must hold exactly one entry for every Control, in the order of the enum");

// A group's members follow its first id by their index.
constexpr int idOf(iveltrano_design::Control control)
{
    const int index = iveltrano_design::rowOf(control).name.index;
    return static_cast<int>(kSystemControls[iveltrano_design::indexOf(control)].group)
        + (index == iveltrano_design::ControlName::kSingle ? 0 : index);
}

} // namespace system_controls
