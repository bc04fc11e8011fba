// SPDX-License-Identifier: MIT
#include "dpifunctions.h"

#include <bit>

namespace {

// MONITOR_DPI_TYPE's MDT_EFFECTIVE_DPI: the density the user chose for the monitor, which a
// per-monitor aware program lays itself out at. Named here since the SDK declares it only for
// Windows 8.1 and later.
constexpr int kEffectiveDpi = 0;

// The first Windows to have each function, as _WIN32_WINNT numbers it.
constexpr int kWindows81 = 0x0603;
constexpr int kWindows10 = 0x0A00; // its update 1607, which that number does not tell apart

// The exported function of that name, or null where the DLL has none. A test build defines
// CHESS_DPI_FUNCTIONS_UP_TO as a Windows version and finds only what that version has.
template<typename Function>
Function lookUp(HMODULE module, const char *name, [[maybe_unused]] int since)
{
#ifdef CHESS_DPI_FUNCTIONS_UP_TO
    if (since > CHESS_DPI_FUNCTIONS_UP_TO)
        return nullptr;
#endif
    if (!module)
        return nullptr;
    // Function is the type that later Windows SDKs declare for that name.
    return std::bit_cast<Function>(GetProcAddress(module, name));
}

unsigned systemDpi()
{
    const handles::ScreenDc screen(GetDC(nullptr));
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? static_cast<unsigned>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

DpiFunctions::DpiFunctions()
{
    // USER32 is imported, so it is loaded already and stays for the program's lifetime.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    getDpiForWindow = lookUp<GetDpiForWindowFunction>(user32, "GetDpiForWindow", kWindows10);
    adjustWindowRectExForDpi
        = lookUp<AdjustWindowRectExForDpiFunction>(user32, "AdjustWindowRectExForDpi", kWindows10);
    if (getDpiForWindow)
        return;
    // From the system folder only, never from the program's own; Windows 7, which has no
    // shcore.dll, may also refuse the flag itself: either way there is none.
    shcore.reset(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    getDpiForMonitor
        = lookUp<GetDpiForMonitorFunction>(shcore.get(), "GetDpiForMonitor", kWindows81);
}

unsigned DpiFunctions::windowDpi(HWND window) const
{
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    if (getDpiForMonitor) {
        UINT dpiX = 0;
        UINT dpiY = 0;
        if (SUCCEEDED(getDpiForMonitor(
                MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &dpiX, &dpiY))
            && dpiY > 0)
            return dpiY;
    }
    return systemDpi();
}

void DpiFunctions::adjustWindowRect(
    RECT &rect, DWORD style, DWORD extendedStyle, unsigned dpi) const
{
    // Before Windows 10 1607 the system draws every frame at its own density, whatever the
    // screen's, so the frame at the system's density is the one drawn.
    if (!adjustWindowRectExForDpi
        || !adjustWindowRectExForDpi(&rect, style, FALSE, extendedStyle, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
}
