/*
 * Loads a picture, throwing a runtime_error that names the path when Qt cannot read it or its
 * pixels are incomplete.
 */
#include "main/skin/picture_file.h"

#include "skin_controls/controls/bitmap_file.h"

#include <stdexcept>

QImage LoadPicture(const QString &path)
{
    QImage image(path);
    if (image.isNull() || !BitmapFilePixelsComplete(path))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\".").arg(path).toStdString());
    return image;
}
