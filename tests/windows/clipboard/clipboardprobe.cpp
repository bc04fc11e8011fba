// SPDX-License-Identifier: MIT
// The Windows clipboard as the program under Wine meets it, read and set from Windows' side,
// so that the real-display test need not go through Wine's X clipboard manager:
//   clipboard_probe set       takes the clipboard with the UTF-8 text on standard input
//   clipboard_probe get       prints the clipboard's text in UTF-8
//   clipboard_probe next MS   prints "ready" once it listens, then the text of the clipboard's
//                             next change in UTF-8, if one comes within MS milliseconds
// Exit status 0 when it did so, 1 when there was no text or no change, 2 on a usage error.
#include <windows.h>
// After windows.h, whose types it uses.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// A window of the probe's own, which Windows wants as the clipboard's owner and listener.
class MessageWindow
{
public:
    MessageWindow()
        : handle(CreateWindowExW(0, L"STATIC", L"clipboard_probe", 0, 0, 0, 0, 0, HWND_MESSAGE,
            nullptr, GetModuleHandleW(nullptr), nullptr))
    { }
    ~MessageWindow()
    {
        if (handle)
            DestroyWindow(handle);
    }
    MessageWindow(const MessageWindow &) = delete;
    MessageWindow &operator=(const MessageWindow &) = delete;

    [[nodiscard]] HWND get() const { return handle; }

private:
    HWND handle;
};

// The clipboard open until this goes out of scope. Another program may hold it open a moment
// (Wine's clipboard manager reads each change as it is announced): it is opened once that
// program has closed it, if that is before the deadline.
class OpenClipboardGuard
{
public:
    OpenClipboardGuard(HWND owner, ULONGLONG deadline)
    {
        constexpr DWORD kOpenPollMs = 10;
        for (;;) {
            opened = OpenClipboard(owner) != FALSE;
            if (opened || GetTickCount64() >= deadline)
                break;
            Sleep(kOpenPollMs);
        }
    }
    ~OpenClipboardGuard()
    {
        if (opened)
            CloseClipboard();
    }
    OpenClipboardGuard(const OpenClipboardGuard &) = delete;
    OpenClipboardGuard &operator=(const OpenClipboardGuard &) = delete;

    [[nodiscard]] bool isOpen() const { return opened; }

private:
    bool opened = false;
};

constexpr ULONGLONG kOpenPatienceMs = 5000;

struct GlobalUnlocker
{
    void operator()(void *memory) const { GlobalUnlock(memory); }
};

struct GlobalFreer
{
    void operator()(void *memory) const { GlobalFree(memory); }
};

std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
        nullptr, nullptr);
    return bytes;
}

std::wstring wide(const std::string &bytes)
{
    const int size
        = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(
        CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

// The text the clipboard holds, or nothing when it holds none.
std::optional<std::wstring> clipboardText(HWND owner, ULONGLONG deadline)
{
    const OpenClipboardGuard clipboard(owner, deadline);
    if (!clipboard.isOpen())
        return std::nullopt;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return std::nullopt;
    const std::unique_ptr<void, GlobalUnlocker> locked(GlobalLock(data));
    if (!locked)
        return std::nullopt;
    const auto *text = static_cast<const wchar_t *>(locked.get());
    return std::wstring(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
}

bool setClipboardText(HWND owner, const std::wstring &text)
{
    const OpenClipboardGuard clipboard(owner, GetTickCount64() + kOpenPatienceMs);
    if (!clipboard.isOpen() || !EmptyClipboard())
        return false;
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    std::unique_ptr<void, GlobalFreer> data(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!data)
        return false;
    {
        const std::unique_ptr<void, GlobalUnlocker> locked(GlobalLock(data.get()));
        if (!locked)
            return false;
        std::memcpy(locked.get(), text.c_str(), bytes);
    }
    if (!SetClipboardData(CF_UNICODETEXT, data.get()))
        return false;
    // The clipboard owns the memory once it has taken it.
    static_cast<void>(data.release());
    return true;
}

void print(const std::string &bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

std::string standardInput()
{
    std::string bytes;
    char buffer[4096];
    for (size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        bytes.append(buffer, read);
    return bytes;
}

// The clipboard's next change, as Windows announces it to a listener once the program that
// changed it has closed it; a change that held no text is not the one waited for.
int printNextChange(HWND window, DWORD patienceMs)
{
    if (!AddClipboardFormatListener(window))
        return 1;
    print("ready\n");
    const ULONGLONG deadline = GetTickCount64() + patienceMs;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        if (MsgWaitForMultipleObjects(
                0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT)
            != WAIT_OBJECT_0)
            continue;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_CLIPBOARDUPDATE) {
                DispatchMessageW(&message);
                continue;
            }
            if (const auto text = clipboardText(window, deadline)) {
                print(utf8(*text));
                return 0;
            }
        }
    }
    std::fputs("the clipboard did not change\n", stderr);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring command = argc >= 2 ? argv[1] : L"";
    const MessageWindow window;
    if (!window.get()) {
        std::fputs("no window for the clipboard\n", stderr);
        return 1;
    }
    if (command == L"set" && argc == 2)
        return setClipboardText(window.get(), wide(standardInput())) ? 0 : 1;
    if (command == L"get" && argc == 2) {
        const auto text = clipboardText(window.get(), GetTickCount64() + kOpenPatienceMs);
        if (!text)
            return 1;
        print(utf8(*text));
        return 0;
    }
    if (command == L"next" && argc == 3)
        return printNextChange(
            window.get(), static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    std::fputs("usage: clipboard_probe set | get | next MILLISECONDS\n", stderr);
    return 2;
}
