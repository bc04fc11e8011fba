// SPDX-License-Identifier: MIT
// The floor Win32 sets under Wine: an empty window of the program's client size and frame,
// shown and left running until it is closed, as the program is; no controls, font, picture or
// manifest.
#include "iveltranodesign.h"

#include <windows.h>

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = L"FloorWindow";
    if (!RegisterClassExW(&windowClass))
        return 1;

    const twips::Size client
        = twips::toPixels(iveltrano_design::kClientSize, USER_DEFAULT_SCREEN_DPI);
    RECT frame {0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    // Destroyed by the default procedure when it is closed, which ends the loop.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"floor", kWindowStyle,
        CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
        nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
