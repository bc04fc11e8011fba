// SPDX-License-Identifier: MIT
#include "icofile.h"

namespace {

// Builds a one-image, 256-colour .ico in memory. encodeIco256 works out the sizes first, because
// the headers state them ahead of the data, then appends directory, info header, colour table,
// colour rows and mask rows in that order. The writer splits wider values low byte first, whatever
// the host's byte order, and holds only a reference, so the target array must outlive it.
class LittleEndianWriter
{
public:
    explicit LittleEndianWriter(QByteArray &out)
        : out(out)
    { }
    void u8(quint8 value) { out.append(static_cast<char>(value)); }
    void u16(quint16 value)
    {
        u8(static_cast<quint8>(value & 0xff));
        u8(static_cast<quint8>(value >> 8));
    }
    void u32(quint32 value)
    {
        u16(static_cast<quint16>(value & 0xffff));
        u16(static_cast<quint16>(value >> 16));
    }

private:
    QByteArray &out;
};

constexpr quint32 kIconDirSize = 6;
constexpr quint32 kIconDirEntrySize = 16;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kColours = 256;

// Rounds a row up to whole 32-bit units: at 1 bit per pixel, 32 pixels take 4 bytes and 33 take 8.
quint32 rowBytes(int width, int bitsPerPixel)
{
    return static_cast<quint32>(((width * bitsPerPixel + 31) / 32) * 4);
}

} // namespace

QByteArray encodeIco256(const QImage &indexed)
{
    Q_ASSERT(indexed.format() == QImage::Format_Indexed8);
    Q_ASSERT(indexed.width() <= 256 && indexed.height() <= 256);

    const int width = indexed.width();
    const int height = indexed.height();
    const quint32 colourBytes = rowBytes(width, 8) * static_cast<quint32>(height);
    const quint32 maskBytes = rowBytes(width, 1) * static_cast<quint32>(height);
    // For a 32 x 32 image: 40 + 1024 + 1024 + 128 = 2216 bytes.
    const quint32 imageBytes = kInfoHeaderSize + kColours * 4 + colourBytes + maskBytes;

    QByteArray out;
    LittleEndianWriter write(out);

    write.u16(0); // reserved
    write.u16(1); // an icon, not a cursor
    write.u16(1); // one image

    write.u8(static_cast<quint8>(width % 256)); // 0 means 256
    write.u8(static_cast<quint8>(height % 256));
    write.u8(0); // 0 colours means 256
    write.u8(0);
    write.u16(1); // planes
    write.u16(8); // bits per pixel
    write.u32(imageBytes);
    // The image data starts at offset 22, right after the single directory entry.
    write.u32(kIconDirSize + kIconDirEntrySize);

    write.u32(kInfoHeaderSize);
    write.u32(static_cast<quint32>(width));
    write.u32(static_cast<quint32>(height * 2)); // colour rows and mask rows
    write.u16(1);
    write.u16(8);
    write.u32(0); // uncompressed
    write.u32(colourBytes + maskBytes);
    write.u32(0);
    write.u32(0);
    write.u32(kColours);
    write.u32(0);

    const QList<QRgb> table = indexed.colorTable();
    for (quint32 index = 0; index < kColours; ++index) {
        // A shorter table is filled up with black, so the data keeps the 1024 table bytes counted
        // in imageBytes.
        const QRgb colour = index < static_cast<quint32>(table.size()) ? table.at(index) : 0;
        write.u8(static_cast<quint8>(qBlue(colour)));
        write.u8(static_cast<quint8>(qGreen(colour)));
        write.u8(static_cast<quint8>(qRed(colour)));
        write.u8(0);
    }

    // Bitmaps are stored bottom row first, each row padded to four bytes.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            write.u8(static_cast<quint8>(indexed.pixelIndex(x, y)));
        for (quint32 pad = static_cast<quint32>(width); pad < rowBytes(width, 8); ++pad)
            write.u8(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(static_cast<qsizetype>(rowBytes(width, 1)), '\0');
        for (int x = 0; x < width; ++x) {
            // A set bit marks a transparent pixel, and the leftmost pixel is the highest bit: x 10
            // sets 0x20 in byte 1. An index beyond the table yields 0 and so counts as
            // transparent.
            if (qAlpha(table.value(indexed.pixelIndex(x, y))) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}
