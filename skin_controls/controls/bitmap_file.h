#pragma once

// Whether a BMP picture file holds every pixel its header gives it. Qt's
// reader takes a file cut short after its header and fills the missing rows
// with black, so a cut button picture would show as a black box.

#include <QByteArrayView>
#include <QString>

// From the file's first bytes (at least its headers) and its whole size. A
// file that is no BMP picture is left to its own reader: true.
bool BitmapPixelsComplete(QByteArrayView head, qint64 fileSize);
// The same for the file at path; false when it cannot be read.
bool BitmapFilePixelsComplete(const QString &path);
