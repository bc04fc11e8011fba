// SPDX-License-Identifier: MIT
#pragma once

#include "handles.h"

#include <string_view>
#include <windows.h>

// Speaks a line to a screen reader, politely, without moving the focus: UI Automation's
// notification event, which Windows has from Windows 10 1709 on. It is looked up at the first
// line rather than imported, since a program file that imports one function its Windows lacks is
// refused by the loader.
class UiaNotifier
{
public:
    // False where Windows has no such event, or could not raise it: then the line is unsaid.
    bool say(HWND window, std::wstring_view line);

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
