// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

// The program, started for a probe and closed when the probe is done with it. A screen reader
// learns that a control's name has changed from EVENT_OBJECT_NAMECHANGE; the probe listens for
// those events from the program's first instruction on, and reads the window once the program
// has announced the names it gives. A live region says that it has a new line to speak by
// EVENT_OBJECT_LIVEREGIONCHANGED, which the probe listens for too.
class ProgramUnderProbe
{
public:
    explicit ProgramUnderProbe(const std::wstring &commandLine);
    ~ProgramUnderProbe();
    ProgramUnderProbe(const ProgramUnderProbe &) = delete;
    ProgramUnderProbe &operator=(const ProgramUnderProbe &) = delete;

    bool started() const { return process != nullptr; }

    // Waits until the program announces a new name for the client area of the control with
    // this id; false if the program ends or announces nothing of the kind within the probe's
    // patience.
    bool waitForNameOf(int controlId);

    // Waits until the program raises EVENT_OBJECT_LIVEREGIONCHANGED for a client area: the
    // window that raised it, or null if the program ends or raises none within the probe's
    // patience.
    HWND waitForLiveRegion();

    // The program's top-level window of this class, or null.
    HWND topLevelWindow(const std::wstring &className) const;

    // The controls whose client areas announced a name change so far, by id, in order.
    const std::vector<int> &namesAnnounced() const { return announced; }

    // Closes the window as a person would and waits for the program to end: its exit code, or
    // a failure code of its own if it does not end.
    DWORD close(HWND window);

private:
    // Takes the thread's messages, keeping every name announced, until `wanted` accepts one of
    // the hooks' (true), or the program ends or outlasts the probe's patience (false).
    bool pumpUntil(const std::function<bool(const MSG &)> &wanted);

    HANDLE process = nullptr;
    DWORD processId = 0;
    HWINEVENTHOOK hook = nullptr;
    HWINEVENTHOOK liveRegionHook = nullptr;
    std::vector<int> announced;
};
