// SPDX-License-Identifier: MIT
#pragma once

#include "handles.h"

#include <string_view>
#include <windows.h>

// Speaks a line to a screen reader, politely, without moving the focus: UI Automation's
// notification event, which Windows has from Windows 10 1709 on. It is looked up at the first
// line rather than imported, since a program file that imports one function its Windows lacks is
// refused by the loader. Where it is missing nothing is said, and a screen reader reads the
// answer in the output box.
class UiaNotifier
{
public:
    void say(HWND window, std::wstring_view line);

private:
    // IRawElementProviderSimple, which only the functions below touch.
    using HostProviderFunction = HRESULT(WINAPI *)(HWND, IUnknown **);
    using RaiseNotificationFunction = HRESULT(WINAPI *)(IUnknown *, int, int, BSTR, BSTR);

    void lookUp();

    bool lookedUp = false;
    handles::Library uiAutomation;
    HostProviderFunction hostProvider = nullptr;
    RaiseNotificationFunction raiseNotification = nullptr;
};
