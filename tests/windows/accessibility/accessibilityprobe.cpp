// SPDX-License-Identifier: MIT
// Reads the program's window as a Windows screen reader does, through Active Accessibility,
// and prints what it gets, one line per object in UTF-8:
//   accessibility_probe PROGRAM.exe [COUNT...]
// starts the program, waits until it has announced the names it gives its controls, reads the
// window's client object and each control's, in the order of the window's children, prints
// which controls announced a new name; then, for each count and for the last one repeated to a
// megabyte, puts it into the count box, clicks the button, waits for the live region that speaks
// the answer, prints what the box holds and what it reads there, and at the end which control
// has the focus; and closes the program.
// tests/windows/accessibility/ compares the lines with what they should be.
#include "accessiblereading.h"
#include "controlnames.h"
#include "programunderprobe.h"
#include "wide.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

void print(const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::wstring textOf(HWND control)
{
    std::wstring text(
        static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The count put in the count box and the button's click sent, as Windows sends a person's; what
// the box then holds, and the live region's name as a screen reader reads it when the window
// says that it has changed. WM_SETTEXT passes the box's typing limit by, as another program's
// text, or the value Active Accessibility or UI Automation is given, does.
bool printLiveRegion(
    ProgramUnderProbe &program, HWND window, const std::wstring &count, const std::wstring &label)
{
    using iveltrano_design::Control;
    const HWND countBox = GetDlgItem(window, system_controls::idOf(Control::Text2));
    const HWND button = GetDlgItem(window, system_controls::idOf(Control::Command1));
    // WM_SETTEXT, which Windows carries across processes; SetWindowText would not. Set twice,
    // as a script that corrects itself does: the click lists what the box holds last.
    SendMessageW(countBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"99"));
    SendMessageW(countBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(count.c_str()));
    PostMessageW(window, WM_COMMAND,
        MAKEWPARAM(system_controls::idOf(Control::Command1), BN_CLICKED),
        reinterpret_cast<LPARAM>(button));
    const HWND region = program.waitForLiveRegion();
    if (!region) {
        std::fprintf(stderr, "no live region changed at \"%ls\"\n", label.c_str());
        return false;
    }
    print(accessibility::utf8(label + L"\t" + textOf(countBox) + L"\t"
        + accessibility::written(accessibility::readClient(region).name)));
    return true;
}

std::wstring focusedControl(HWND window)
{
    GUITHREADINFO thread {};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) || !thread.hwndFocus)
        return L"(none)";
    return controlnames::labelOfId(GetDlgCtrlID(thread.hwndFocus));
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        std::fputs("usage: accessibility_probe PROGRAM.exe [COUNT...]\n", stderr);
        return 2;
    }
    // Bytes as they are: the lines are UTF-8 already.
    _setmode(_fileno(stdout), _O_BINARY);
    const handles::ComApartment com;
    ProgramUnderProbe program(L"\"" + std::wstring(argv[1]) + L"\"");
    if (!program.started()) {
        std::fprintf(stderr, "could not start %ls\n", argv[1]);
        return 1;
    }
    // Picture1 is the last control the window names.
    if (!program.waitForNameOf(static_cast<int>(IVeltrano::ControlId::Picture1))) {
        std::fputs("the program announced no new name for Picture1\n", stderr);
        return 1;
    }
    const std::wstring form = wideString(iveltrano_design::kFormName);
    HWND window = program.topLevelWindow(form);
    if (!window) {
        std::fprintf(stderr, "the program has no window of class %ls\n", form.c_str());
        return 1;
    }

    print(accessibility::line(form, accessibility::readClient(window)));
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        print(accessibility::line(
            controlnames::labelOfId(GetDlgCtrlID(child)), accessibility::readClient(child)));
    }
    std::wstring announced = L"names announced";
    for (const int id : program.namesAnnounced())
        announced += L"\t" + controlnames::labelOfId(id);
    print(accessibility::utf8(announced));
    if (argc > 2) {
        for (int count = 2; count < argc; ++count) {
            if (!printLiveRegion(
                    program, window, argv[count], L"live region\t" + std::wstring(argv[count])))
                return 1;
        }
        // The last count again, repeated to a megabyte. Not more: Wine 8 hands a text that
        // comes from another process to the receiving thread on its stack, with no check of
        // the room left (seen with Wine 8.0: a fault in win32u's call back into the program),
        // and a text of 2 MiB or more ends the program before any of its code sees the message.
        std::wstring megabyte;
        while (megabyte.size() < std::size_t {1} << 19)
            megabyte += argv[argc - 1];
        if (!printLiveRegion(program, window, megabyte, L"the last count, a megabyte of it"))
            return 1;
        print(accessibility::utf8(L"focus after the clicks\t" + focusedControl(window)));
    }
    std::fflush(stdout);

    const DWORD exitCode = program.close(window);
    if (exitCode != 0) {
        std::fprintf(stderr, "the program ended with 0x%08lX\n", exitCode);
        return 1;
    }
    return 0;
}
