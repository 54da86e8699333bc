/*
 * Holds a picture as a variant of nothing, a bitmap (QImage) or an icon (QIcon), and builds it
 * from either or from a file. Loading takes the icon path when the suffix is "ico" in any case and
 * the bitmap path otherwise, and throws TsuiPictureError when neither gives a usable graphic. size
 * and bitmap then read whichever alternative is held.
 */
#include "skin_controls/controls/tsui_picture.h"

#include "skin_controls/controls/bitmap_file.h"

#include <QFileInfo>

TsuiPicture TsuiPicture::fromBitmap(QImage bitmap)
{
    TsuiPicture p;
    // A null bitmap leaves the variant empty, so hasGraphic reports false rather than holding an
    // unusable image.
    if (!bitmap.isNull())
        p.m_graphic = std::move(bitmap);
    return p;
}

TsuiPicture TsuiPicture::fromIcon(QIcon icon)
{
    TsuiPicture p;
    if (!icon.isNull())
        p.m_graphic = std::move(icon);
    return p;
}

void TsuiPicture::LoadFromFile(const QString &path)
{
    const auto failed = [&] {
        return TsuiPictureError(QStringLiteral("Cannot open file \"%1\".").arg(path).toStdString());
    };
    if (QFileInfo(path).suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0) {
        QIcon icon(path);
        // An icon that lists no sizes loaded nothing, and is refused like a file that cannot be
        // opened.
        if (icon.availableSizes().isEmpty())
            throw failed();
        m_graphic = std::move(icon);
        return;
    }
    QImage image(path);
    // Qt loads a BMP cut short after its header, so the header-against-size check is needed as
    // well; both failures throw the same error.
    if (image.isNull() || !BitmapFilePixelsComplete(path))
        throw failed();
    // RGB32 keeps no alpha: every pixel is stored opaque.
    m_graphic = image.convertToFormat(QImage::Format_RGB32);
}

bool TsuiPicture::hasGraphic() const
{
    return !std::holds_alternative<std::monostate>(m_graphic);
}

QSize TsuiPicture::size() const
{
    if (const auto *image = std::get_if<QImage>(&m_graphic))
        return image->size();
    if (const auto *icon = std::get_if<QIcon>(&m_graphic)) {
        const QList<QSize> sizes = icon->availableSizes();
        // An icon that lists no sizes reports 32x32; otherwise the first size it lists.
        return sizes.isEmpty() ? QSize(32, 32) : sizes.first();
    }
    return {};
}

const QImage &TsuiPicture::bitmap() const
{
    if (const auto *image = std::get_if<QImage>(&m_graphic))
        return *image;
    throw TsuiPictureError("The picture does not hold a bitmap.");
}
