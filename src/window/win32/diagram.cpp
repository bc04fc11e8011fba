// SPDX-License-Identifier: MIT
#include "diagram.h"

#include "diagramdensity.h"
#include "wide.h"

#include <cstring>

namespace {

// A stream over a copy of the resource: the decoder may keep reading it after we return.
handles::ComPtr<IStream> streamOver(std::u16string_view resourceName)
{
    const std::wstring name = wideString(resourceName);
    HRSRC found = FindResourceW(nullptr, name.c_str(), RT_RCDATA);
    if (!found)
        return nullptr;
    const DWORD size = SizeofResource(nullptr, found);
    const void *bytes = LockResource(LoadResource(nullptr, found));
    if (!bytes || size == 0)
        return nullptr;

    handles::GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!copy)
        return nullptr;
    void *target = GlobalLock(copy.get());
    if (!target)
        return nullptr;
    std::memcpy(target, bytes, size);
    GlobalUnlock(copy.get());

    IStream *stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(copy.get(), TRUE, &stream)))
        return nullptr;
    static_cast<void>(copy.release()); // the stream frees it now
    return handles::ComPtr<IStream>(stream);
}

} // namespace

Diagram Diagram::forDpi(unsigned dpi)
{
    return Diagram(diagram_density::renditionFor(static_cast<int>(dpi)).file);
}

Diagram::Diagram(std::u16string_view resourceName)
{
    const handles::ComPtr<IStream> stream = streamOver(resourceName);
    if (!stream)
        return;
    void *decoded = nullptr;
    if (SUCCEEDED(OleLoadPicture(stream.get(), 0, FALSE, IID_IPicture, &decoded)))
        picture.reset(static_cast<IPicture *>(decoded));
}

HBITMAP Diagram::bitmap() const
{
    OLE_HANDLE handle = 0;
    if (!picture || FAILED(picture->get_Handle(&handle)))
        return nullptr;
    // OLE hands GDI handles over as 32 bits, which is all a handle uses even in 64-bit Windows.
    return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

SIZE Diagram::size() const
{
    BITMAP info {};
    if (HBITMAP shown = bitmap(); !shown || !GetObjectW(shown, sizeof info, &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}
