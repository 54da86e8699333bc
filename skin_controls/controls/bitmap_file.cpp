#include "skin_controls/controls/bitmap_file.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

// The headers up to the compression field of the largest header taken here.
constexpr qsizetype kHeadBytes = 54;

uint32_t Le(QByteArrayView bytes, qsizetype at, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
}

// Pixels stored row by row, each row padded to four bytes (no run-length
// packing): their size follows from the header alone.
bool RowsUnpacked(uint32_t compression)
{
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    return compression == kRgb || compression == kBitFields || compression == kAlphaBitFields;
}

} // namespace

bool BitmapPixelsComplete(QByteArrayView head, qint64 fileSize)
{
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return true;
    constexpr qsizetype kCoreHeaderEnd = 14 + 12;
    if (head.size() < kCoreHeaderEnd)
        return false;
    const uint64_t pixelsAt = Le(head, 10, 4);
    const uint32_t infoSize = Le(head, 14, 4);
    uint64_t width = 0, height = 0, bits = 0;
    uint32_t compression = 0, imageSize = 0;
    if (infoSize == 12) { // the old OS/2 header: 16-bit sizes, never packed
        width = Le(head, 18, 2);
        height = Le(head, 20, 2);
        bits = Le(head, 24, 2);
    } else {
        if (head.size() < 14 + 24)
            return false;
        width = uint64_t(std::llabs(int32_t(Le(head, 18, 4))));
        height = uint64_t(std::llabs(int32_t(Le(head, 22, 4)))); // negative: stored top-down
        bits = Le(head, 28, 2);
        compression = Le(head, 30, 4);
        imageSize = Le(head, 34, 4);
    }
    const uint64_t pixelBytes = RowsUnpacked(compression) ? (width * bits + 31) / 32 * 4 * height : imageSize;
    return uint64_t(fileSize) >= pixelsAt + pixelBytes;
}

bool BitmapFilePixelsComplete(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return BitmapPixelsComplete(file.read(kHeadBytes), file.size());
}
