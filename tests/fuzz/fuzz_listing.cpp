// SPDX-License-Identifier: MIT
// Any text at all for the reader; any text the count box can hold for the listing. The input's
// bytes are read as UTF-16 code units, so that every character, lone surrogates included, can
// be reached.
#include "binarysumlisting.h"
#include "cellcount.h"
#include "listingrules.h"
#include "u16view.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(
        stderr, "%s for a text of %lld characters\n", what, static_cast<long long>(text.size()));
    std::abort();
}

bool hasAsciiDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);

    const double count = listing::readCellCount(u16view(text));
    if (std::isnan(count))
        fail("the reader gave NaN", text);
    if (!hasAsciiDigit(text) && count != 0)
        fail("the reader found a number without an ASCII digit", text);

    const QString box = text.left(listing::kCountTextMaxLength);
    const int shown = listingrules::cellsShown(
        QString::fromStdU16String(listing::binarySumListing(u16view(box))));
    if (shown < 0)
        fail("the listing is malformed", box);
    if (shown != listingrules::cellsAskedBy(box))
        fail("the listing shows another count than the text asks for", box);
    return 0;
}
