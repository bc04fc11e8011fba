// SPDX-License-Identifier: MIT
#include "uianotifier.h"

#include <bit>
#include <memory>
#include <string>

namespace {

// NotificationKind_ActionCompleted and NotificationProcessing_All, named here since the SDK
// declares them only for Windows 10 1709 and later: the answer is what the button did, and it
// is spoken after whatever the screen reader is saying.
constexpr int kActionCompleted = 2;
constexpr int kProcessAll = 2;

struct StringFreer
{
    void operator()(BSTR text) const noexcept { SysFreeString(text); }
};
using String = std::unique_ptr<OLECHAR, StringFreer>;

} // namespace

void UiaNotifier::lookUp()
{
    lookedUp = true;
    // From the system folder only, never from the program's own.
    uiAutomation.reset(
        LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!uiAutomation)
        return;
    hostProvider = std::bit_cast<HostProviderFunction>(
        GetProcAddress(uiAutomation.get(), "UiaHostProviderFromHwnd"));
    raiseNotification = std::bit_cast<RaiseNotificationFunction>(
        GetProcAddress(uiAutomation.get(), "UiaRaiseNotificationEvent"));
}

bool UiaNotifier::say(HWND window, std::wstring_view line)
{
    if (!lookedUp)
        lookUp();
    if (!hostProvider || !raiseNotification)
        return false;
    IUnknown *provider = nullptr;
    if (FAILED(hostProvider(window, &provider)) || !provider)
        return false;
    const handles::ComPtr<IUnknown> windowElement(provider);
    const String text(SysAllocStringLen(line.data(), static_cast<UINT>(line.size())));
    // Every announcement of the program is of one kind: a new one replaces none unheard.
    const String activity(SysAllocString(L"answer"));
    return text && activity
        && SUCCEEDED(raiseNotification(
            windowElement.get(), kActionCompleted, kProcessAll, text.get(), activity.get()));
}
