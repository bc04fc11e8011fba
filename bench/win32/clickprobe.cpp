// SPDX-License-Identifier: MIT
// From a click of Command1(0), with 99 in Text2, to Text1(0) painted again with the new text, in
// the real window as the program builds it. The click is the button's own mouse messages,
// posted to the thread's queue, so that it takes the program's path through the dialog-style
// loop; a run ends when Text1(0) has handled its first WM_PAINT after the click. The mouse
// messages come first in the queue and a paint only when the queue is empty, so that paint
// shows the new text. What the X server and Wine do before a real click reaches the queue is
// not counted. Prints the median of the timed runs in microseconds.
#include "binarysumlisting.h"
#include "iveltrano.h"
#include "wide.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <windows.h>

namespace {

constexpr int kWarmUpClicks = 5;
constexpr int kTimedClicks = 51;
constexpr std::u16string_view kCount = u"99";

HWND control(const IVeltrano &form, IVeltrano::ControlId group)
{
    return GetDlgItem(form.handle(), static_cast<int>(group));
}

bool dispatch(HWND form, MSG &message)
{
    if (message.message == WM_QUIT)
        return false;
    if (!IsDialogMessageW(form, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

// Until nothing is left to handle, paints included: a window with nothing invalid asks for none.
bool settle(HWND form)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!dispatch(form, message))
            return false;
    }
    return true;
}

bool untilPainted(HWND form, HWND box)
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        const bool paintOfBox = message.hwnd == box && message.message == WM_PAINT;
        if (!dispatch(form, message))
            return false;
        if (paintOfBox)
            return true;
    }
    return false;
}

} // namespace

int wmain()
{
    const handles::ComApartment com;
    IVeltrano form(GetModuleHandleW(nullptr));
    if (!form.handle())
        return 1;
    form.show(SW_SHOWNORMAL);
    HWND countBox = control(form, IVeltrano::ControlId::Text2);
    HWND button = control(form, IVeltrano::ControlId::Command1);
    HWND outputBox = control(form, IVeltrano::ControlId::Text1);
    if (!countBox || !button || !outputBox || !settle(form.handle()))
        return 1;
    SetWindowTextW(countBox, wideString(kCount).c_str());

    RECT face;
    GetClientRect(button, &face);
    const LPARAM middle = MAKELPARAM(face.right / 2, face.bottom / 2);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int click = 0; click < kWarmUpClicks + kTimedClicks; ++click) {
        // Emptied in between, so that every click paints a text that differs from the last.
        SetWindowTextW(outputBox, L"");
        if (!settle(form.handle()))
            return 1;
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        PostMessageW(button, WM_LBUTTONUP, 0, middle);
        if (!untilPainted(form.handle(), outputBox))
            return 1;
        QueryPerformanceCounter(&end);
        if (click >= kWarmUpClicks) {
            times.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e6
                / static_cast<double>(frequency.QuadPart));
        }
    }

    // Measured only if the click really listed.
    const auto listed = listing::binarySumListing(kCount).size();
    if (static_cast<std::size_t>(GetWindowTextLengthW(outputBox)) != listed) {
        std::fprintf(stderr, "the click did not list %zu characters\n", listed);
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("click at N = 99 to Text1(0) painted, median us: %.1f (%d runs)\n",
        times[times.size() / 2], kTimedClicks);
    return 0;
}
