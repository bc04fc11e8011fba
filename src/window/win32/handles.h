// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <objbase.h>
#include <type_traits>
#include <windows.h>

// Owners for the handles the window creates, so that each is released exactly once, on every
// path, when its owner goes.
namespace handles {

struct GdiObjectDeleter
{
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};

struct DcDeleter
{
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};

struct ScreenDcReleaser
{
    void operator()(HDC dc) const noexcept { ReleaseDC(nullptr, dc); }
};

struct LibraryReleaser
{
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};

struct GlobalMemoryDeleter
{
    void operator()(HGLOBAL memory) const noexcept { GlobalFree(memory); }
};

struct ComReleaser
{
    void operator()(IUnknown *object) const noexcept { object->Release(); }
};

template<typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
// The whole screen's device context, GetDC(nullptr).
using ScreenDc = std::unique_ptr<std::remove_pointer_t<HDC>, ScreenDcReleaser>;
// A DLL the program loaded itself, LoadLibraryEx.
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryReleaser>;
using GlobalMemory = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalMemoryDeleter>;

template<typename Interface>
using ComPtr = std::unique_ptr<Interface, ComReleaser>;

// An object selected into a device context for as long as this lives; the one it replaced is
// selected again after.
class Selection
{
public:
    Selection(HDC dc, HGDIOBJ object)
        : dc(dc)
        , previous(SelectObject(dc, object))
    { }
    ~Selection() { SelectObject(dc, previous); }
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

// The thread's COM apartment, for as long as this lives: the picture decoder and the
// accessibility service are COM objects. Entered again on a thread already in it, it is only
// counted, and left as many times.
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

} // namespace handles
