// SPDX-License-Identifier: MIT
#include "liveregion.h"

#include <string>

namespace {

// UI Automation's LiveSetting property and its value Polite, named here since the SDK headers
// of the cross compiler declare neither: a screen reader speaks the region after what it is
// saying.
constexpr GUID kLiveSetting {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;

} // namespace

void LiveRegion::say(HWND window, IAccPropServices &properties, std::wstring_view line)
{
    if (!region) {
        const auto instance
            = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
        region = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0,
            window, nullptr, instance, nullptr);
        if (!region)
            return;
        VARIANT polite;
        VariantInit(&polite);
        polite.vt = VT_I4;
        polite.lVal = kPolite;
        properties.SetHwndProp(region, OBJID_CLIENT, CHILDID_SELF, kLiveSetting, polite);
    }
    // A static control is named by its text. The event comes at every line, the same line
    // again included: a pupil who presses the button twice hears the answer twice.
    SetWindowTextW(region, std::wstring(line).c_str());
    NotifyWinEvent(kChangedEvent, region, OBJID_CLIENT, CHILDID_SELF);
}

void LiveRegion::forget(IAccPropServices &properties) const
{
    if (!region)
        return;
    MSAAPROPID given = kLiveSetting;
    properties.ClearHwndProps(region, OBJID_CLIENT, CHILDID_SELF, &given, 1);
}
