#pragma once

// mydvd.dll's DVD title line as the program builds it, and the cells of a
// test disc as its IFO gives them (read through libdvdread).

#include <QString>

#include <cstdint>
#include <vector>

namespace ravenmoor::test {

// The first and last sector and the length of a cell.
struct Cell {
    uint32_t first = 0, last = 0;
    double seconds = 0;
};

// Cell `cell` (from 0) of the first chain of a title set; all zero when the disc has none.
Cell CellOf(const QString &disc, int titleSet, int cell);
// Every cell of that chain, in play order.
std::vector<Cell> CellsOf(const QString &disc, int titleSet);

// The "vts://" address of sectors first..last with the audio and subtitle ids given ("0x81", "0").
QString Address(const QString &disc, uint32_t first, uint32_t last, const char *audio, const char *subtitle,
                int titleSet = 1);

// Changes the time stamp of the first video pack stamped past the middle of
// a VOB file to stamp (its 5 bytes as hex; by default 74 37 91 6a b5, seven
// hours on), as a damaged copy may hold; with shownOnly, of the first
// stamped with a presentation time alone (a B picture's, which ffmpeg
// takes as its clock's). False when the file cannot be changed or holds none.
bool DamageTimeStampMidTitle(const QString &vob, const char *stamp = "7437916ab5", bool shownOnly = false);

// mydvd.dll in the program folder.
QString Encoder();

// The program's DVD title line for a small MPEG-4 AVI; duration "" for none.
QString DvdLine(const QString &address, const QString &output, const QString &duration = QStringLiteral("00:00:04"),
                const QString &profile = QStringLiteral(" -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec libmp3lame -f avi "));

// The line's pieces of an AMR-NB profile: 8 kHz mono at 12.2 kb/s, a 3GP frame size.
QString WithAmrPieces(QString line);

} // namespace ravenmoor::test
