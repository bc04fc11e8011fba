// SPDX-License-Identifier: MIT
#include "programunderprobe.h"

#include "liveregion.h"

#include <bit>

namespace {

// Long enough for a cold Wine prefix to start the program; it ends the wait only when the
// program never gets there.
constexpr DWORD kPatienceMs = 60000;
// Posted by the event hook to its own thread: the hook has no other way to its listener.
constexpr UINT kNameChanged = WM_APP;
constexpr UINT kLiveRegionChanged = WM_APP + 1;

void CALLBACK onNameChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && child == CHILDID_SELF) {
        PostThreadMessageW(
            GetCurrentThreadId(), kNameChanged, static_cast<WPARAM>(GetDlgCtrlID(window)), 0);
    }
}

void CALLBACK onLiveRegionChange(
    HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && child == CHILDID_SELF) {
        PostThreadMessageW(
            GetCurrentThreadId(), kLiveRegionChanged, 0, reinterpret_cast<LPARAM>(window));
    }
}

} // namespace

ProgramUnderProbe::ProgramUnderProbe(const std::wstring &commandLine)
{
    std::wstring mutableLine = commandLine;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information {};
    // Held until the hook is in place, so that no announcement comes before it.
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
            nullptr, nullptr, &startup, &information))
        return;
    process = information.hProcess;
    processId = information.dwProcessId;
    hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &onNameChange,
        information.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    liveRegionHook = SetWinEventHook(LiveRegion::kChangedEvent, LiveRegion::kChangedEvent, nullptr,
        &onLiveRegionChange, information.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    ResumeThread(information.hThread);
    CloseHandle(information.hThread);
}

ProgramUnderProbe::~ProgramUnderProbe()
{
    if (hook)
        UnhookWinEvent(hook);
    if (liveRegionHook)
        UnhookWinEvent(liveRegionHook);
    if (!process)
        return;
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
        TerminateProcess(process, 1);
    CloseHandle(process);
}

bool ProgramUnderProbe::waitForNameOf(int controlId)
{
    if (!process || !hook)
        return false;
    return pumpUntil([controlId](const MSG &message) {
        return message.message == kNameChanged && static_cast<int>(message.wParam) == controlId;
    });
}

HWND ProgramUnderProbe::waitForLiveRegion()
{
    if (!process || !liveRegionHook)
        return nullptr;
    HWND region = nullptr;
    pumpUntil([&region](const MSG &message) {
        if (message.message != kLiveRegionChanged)
            return false;
        region = std::bit_cast<HWND>(message.lParam);
        return true;
    });
    return region;
}

bool ProgramUnderProbe::pumpUntil(const std::function<bool(const MSG &)> &wanted)
{
    const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The hooks' own messages come to the thread, not to a window.
            if (message.hwnd
                || (message.message != kNameChanged && message.message != kLiveRegionChanged)) {
                DispatchMessageW(&message);
                continue;
            }
            if (message.message == kNameChanged)
                announced.push_back(static_cast<int>(message.wParam));
            if (wanted(message))
                return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        const DWORD woken = MsgWaitForMultipleObjects(
            1, &process, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0)
            return false; // the program has ended
    }
}

HWND ProgramUnderProbe::topLevelWindow(const std::wstring &className) const
{
    for (HWND window = FindWindowExW(nullptr, nullptr, className.c_str(), nullptr); window;
         window = FindWindowExW(nullptr, window, className.c_str(), nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId)
            return window;
    }
    return nullptr;
}

DWORD ProgramUnderProbe::close(HWND window)
{
    constexpr DWORD kDidNotEnd = 0xE0000001;
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, kPatienceMs) != WAIT_OBJECT_0)
        return kDidNotEnd;
    DWORD code = kDidNotEnd;
    GetExitCodeProcess(process, &code);
    return code;
}
