#pragma once

// Test pictures that carry their own number: a band of black and white
// columns across the top of each picture, one bit each, wide enough to
// survive any scaling and encoding. The numbers of an output's pictures, in
// order, show which pictures it holds: lost, frozen, doubled and foreign ones.

#include <QList>
#include <QString>

namespace ravenmoor::test {

// The columns of the band: bits 0-9 the picture's index, 10-11 a title's number.
constexpr int kNumberBits = 12;
constexpr int kIndexBits = 10;

// A lavfi video source of `seconds` at `rate` ("25", "30000/1001") whose
// pictures show first + their index. size: "720x576"; with `overTestPicture`
// the band covers the top sixth of a moving test picture (so that the video
// takes a real disc's rate), else the whole picture.
QString NumberedPictureSource(const QString &size, const QString &rate, double seconds, int first,
                              bool overTestPicture);

// The numbers the pictures of an output show, in order; empty when it cannot be decoded.
QList<int> PictureNumbers(const QString &path);

inline int IndexOf(int number) { return number & ((1 << kIndexBits) - 1); }
inline int TitleOf(int number) { return number >> kIndexBits; }

} // namespace ravenmoor::test
