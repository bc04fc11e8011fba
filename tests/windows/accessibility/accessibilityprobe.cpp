// SPDX-License-Identifier: MIT
// Reads the program's window as a Windows screen reader does, through Active Accessibility,
// and prints what it gets, one line per object in UTF-8:
//   accessibility_probe PROGRAM.exe
// starts the program, waits until it has announced the names it gives its controls, reads the
// window's client object and each control's, in the order of the window's children, prints
// which controls announced a new name, and closes the program. tests/windows/accessibility/
// compares the lines with what they should be.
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

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fputs("usage: accessibility_probe PROGRAM.exe\n", stderr);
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
    std::fflush(stdout);

    const DWORD exitCode = program.close(window);
    if (exitCode != 0) {
        std::fprintf(stderr, "the program ended with 0x%08lX\n", exitCode);
        return 1;
    }
    return 0;
}
