/*
 * Builds an ffmpeg lavfi source whose pictures carry their number as a band of kNumberBits black
 * or white columns, and reads those numbers back from a decoded output. Both functions must agree
 * on the band's height (kBandSixths of the picture) and on the bit order of the columns, lowest
 * bit leftmost.
 */
#include "tests/support/numbered_pictures.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace ravenmoor::test {

namespace {

// The band's share of the picture's height over a test picture.
constexpr int kBandSixths = 1;

} // namespace

QString NumberedPictureSource(const QString &size, const QString &rate, double seconds, int first,
                              bool overTestPicture)
{
    const QString width = size.section(u'x', 0, 0);
    const QString height = size.section(u'x', 1, 1);
    // With the test picture, the band is a sixth of the height, e.g. 576 gives 96 rows; otherwise
    // it fills the picture.
    const QString band = overTestPicture ? QString::number(height.toInt() * kBandSixths / 6) : height;
    // A picture kNumberBits wide where column X is white when bit X of N+first is set, e.g. first
    // 5 (binary 101) makes columns 0 and 2 white in picture 0; neighbour scaling keeps each column
    // a sharp block. The commas are escaped because they sit inside a filter graph.
    const QString numbers = QStringLiteral("nullsrc=s=%1x2:r=%2:d=%3,geq=lum='255*mod(floor((N+%4)/pow(2\\,X))\\,2)':"
                                           "cb=128:cr=128,scale=%5:%6:flags=neighbor")
                                .arg(kNumberBits)
                                .arg(rate)
                                .arg(seconds)
                                .arg(first)
                                .arg(width, band);
    if (!overTestPicture)
        return numbers;
    return QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3[picture];%4[band];[picture][band]overlay=0:0[out0]")
        .arg(size, rate)
        .arg(seconds)
        .arg(numbers);
}

QList<int> PictureNumbers(const QString &path)
{
    QTemporaryDir work;
    const QString raw = work.filePath(QStringLiteral("columns.raw"));
    // Crops the top sixth; a band that fills the whole picture also covers it.
    const QString band = QStringLiteral("crop=iw:ih*%1/6:0:0,").arg(kBandSixths);
    if (runProgram(QStringLiteral("ffmpeg"),
                   {"-nostdin", "-loglevel", "error", "-i", "file:" + path, "-vf",
                    band + QStringLiteral("scale=%1:1:flags=area,format=gray").arg(kNumberBits), "-f", "rawvideo",
                    "-y", raw}) != 0)
        return {};
    QFile file(raw);
    file.open(QIODevice::ReadOnly);
    const QByteArray columns = file.readAll();
    QList<int> numbers;
    // Each picture is kNumberBits grey bytes, one per column; a trailing partial picture is
    // dropped.
    for (qsizetype at = 0; at + kNumberBits <= columns.size(); at += kNumberBits) {
        int n = 0;
        for (int bit = 0; bit < kNumberBits; ++bit)
            n |= (uchar(columns[at + bit]) >= 128 ? 1 : 0) << bit;
        numbers << n;
    }
    return numbers;
}

} // namespace ravenmoor::test
