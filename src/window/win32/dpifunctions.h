// SPDX-License-Identifier: MIT
#pragma once

#include "handles.h"

#include <windows.h>

// The density functions that Windows gained after Windows 7, found when the program starts
// rather than imported: a program file that imports one function its Windows lacks is refused
// by the loader before it runs a line. Where they are missing the window is laid out as a
// program aware of the system's density is on Windows 7 and 8: at the one density that the
// system gives every screen, with the frame the system draws at it.
//
// Built with CHESS_DPI_FUNCTIONS_UP_TO, the lookup finds only what that Windows version has,
// whichever it runs on: the tests run each path under Wine, which has every function.
class DpiFunctions
{
public:
    DpiFunctions();

    // The density of the screen the window is on: the window's own (Windows 10 1607 on),
    // else its monitor's (Windows 8.1 on), else the system's.
    unsigned windowDpi(HWND window) const;
    // Widens a client rectangle to the window's outer one, caption and frame included, at the
    // given density (Windows 10 1607 on), else at the system's.
    void adjustWindowRect(RECT &rect, DWORD style, DWORD extendedStyle, unsigned dpi) const;

private:
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    using AdjustWindowRectExForDpiFunction = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
    using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);

    GetDpiForWindowFunction getDpiForWindow = nullptr;
    AdjustWindowRectExForDpiFunction adjustWindowRectExForDpi = nullptr;
    // Loaded only where the window's own density is missing (Windows 8.1 and early 10).
    handles::Library shcore;
    GetDpiForMonitorFunction getDpiForMonitor = nullptr;
};
