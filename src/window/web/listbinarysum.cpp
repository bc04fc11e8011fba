// SPDX-License-Identifier: MIT
// The page's only way into the core. Plain C functions keep both the wasm and the runtime that
// loads it small: the page hands in the count text as UTF-16 and reads the listing back as a
// NUL-terminated UTF-16 string, the very text the desktop faces show, then asks where in it the
// line a screen reader speaks begins.
#include "binarysumlisting.h"

#include <cstddef>
#include <emscripten/emscripten.h>
#include <string>
#include <string_view>

namespace {

std::u16string &lastListing()
{
    static std::u16string listing;
    return listing;
}

} // namespace

extern "C" {

// The text stays valid until the next call, which is all the page needs to copy it out.
EMSCRIPTEN_KEEPALIVE const char16_t *listBinarySum(const char16_t *countText, std::size_t length)
{
    std::u16string &listing = lastListing();
    listing = listing::binarySumListing(std::u16string_view(countText, length));
    return listing.c_str();
}

// Where, in the text the last call returned, the line a screen reader speaks begins.
EMSCRIPTEN_KEEPALIVE std::size_t spokenLineStart()
{
    return lastListing().size() - listing::spokenLine(lastListing()).size();
}

} // extern "C"
