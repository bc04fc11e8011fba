// SPDX-License-Identifier: MIT
// The program: its one window and a dialog-style message loop, so that Tab, Shift+Tab and
// Space work among the controls as they do in any Windows dialog.
#include "iveltrano.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    IVeltrano form(instance);
    if (!form.handle())
        return 1;
    form.show(showCommand);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(form.handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
