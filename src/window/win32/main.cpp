// SPDX-License-Identifier: MIT
// The program: its one window and a dialog-style message loop, so that Tab, Shift+Tab and
// Space work among the controls as they do in any Windows dialog.
#include "iveltrano.h"

#include <objbase.h>
#include <windows.h>

namespace {

// The picture decoder and the accessibility service are COM objects.
class ComApartment
{
public:
    ComApartment()
        : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    { }
    ~ComApartment()
    {
        if (initialised)
            CoUninitialize();
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool initialised;
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const ComApartment com;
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
