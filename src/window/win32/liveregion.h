// SPDX-License-Identifier: MIT
#pragma once

#include <oleacc.h>
#include <string_view>
#include <windows.h>

// Speaks a line politely where UI Automation's notification event is missing, as on Windows 8
// and 8.1: a live region of Active Accessibility. It is a static control of no size, which a
// sighted user never sees and the keyboard never reaches, made at the first line so that the
// window a screen reader reads at its start is the window's own. Windows 7 knows no live
// regions and passes the event by: there the answer is read in the output box.
class LiveRegion
{
public:
    // EVENT_OBJECT_LIVEREGIONCHANGED, which the SDK declares only for Windows 8 and later.
    static constexpr DWORD kChangedEvent = 0x8019;

    void say(HWND window, IAccPropServices &properties, std::wstring_view line);
    // The property the region was given, taken back before the window goes.
    void forget(IAccPropServices &properties) const;

private:
    // Destroyed with the window, its parent.
    HWND region = nullptr;
};
