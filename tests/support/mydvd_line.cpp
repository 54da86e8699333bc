#include "tests/support/mydvd_line.h"

#include "engine/encoder_command_line.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>

#include <cstdarg>
#include <stdint.h>
#include <sys/types.h>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

namespace ravenmoor::test {

namespace {

// Drops every libdvdread log message.
void Quiet(void *, dvd_logger_level_t, const char *, va_list) {}

} // namespace

Cell CellOf(const QString &disc, int titleSet, int cell)
{
    static const dvd_logger_cb quiet{Quiet};
    Cell result;
    dvd_reader_t *dvd = DVDOpen2(nullptr, &quiet, QFile::encodeName(disc).constData());
    if (!dvd)
        return result;
    if (ifo_handle_t *ifo = ifoOpen(dvd, titleSet)) {
        const pgc_t *pgc = ifo->vts_pgcit->pgci_srp[0].pgc;
        // Only the first program chain is read; a cell past its count leaves the default Cell.
        if (cell < pgc->nr_of_cells) {
            const cell_playback_t &c = pgc->cell_playback[cell];
            // The time fields are BCD: 0x59 reads as 59.
            const auto bcd = [](uint8_t v) { return (v >> 4) * 10 + (v & 0x0f); };
            result = {c.first_sector, c.last_sector,
                      bcd(c.playback_time.hour) * 3600.0 + bcd(c.playback_time.minute) * 60.0 +
                          bcd(c.playback_time.second) +
                          bcd(c.playback_time.frame_u & 0x3f) / ((c.playback_time.frame_u >> 6) == 3 ? 29.97 : 25.0)};
        }
        ifoClose(ifo);
    }
    DVDClose(dvd);
    return result;
}

std::vector<Cell> CellsOf(const QString &disc, int titleSet)
{
    std::vector<Cell> cells;
    // Stops at the first cell whose last sector is 0, which includes the default Cell returned
    // past the last cell or on any failure.
    for (Cell cell = CellOf(disc, titleSet, 0); cell.last > 0; cell = CellOf(disc, titleSet, int(cells.size())))
        cells.push_back(cell);
    return cells;
}

QString Address(const QString &disc, uint32_t first, uint32_t last, const char *audio, const char *subtitle, int titleSet)
{
    return QStringLiteral("vts://%1*%2*%3*%4*%5*")
               .arg(titleSet, 2, 10, QLatin1Char('0'))
               .arg(first)
               .arg(last)
               .arg(QLatin1String(audio), QLatin1String(subtitle)) +
           disc;
}

bool DamageTimeStampMidTitle(const QString &vobPath, const char *stamp, bool shownOnly)
{
    QFile vob(vobPath);
    if (!vob.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = vob.readAll();
    // Starts at the sector boundary at or below the file's middle and walks forward one pack at a
    // time.
    for (qsizetype pack = data.size() / 2 / 2048 * 2048; pack + 2048 <= data.size(); pack += 2048) {
        // The PES header follows the 14-byte pack header plus the stuffing count held in the low
        // three bits of byte 13.
        const qsizetype pes = pack + 14 + (uchar(data[pack + 13]) & 7);
        // Only video packets (stream 0xe0) that carry a PTS; with shownOnly, those that also carry
        // a DTS are passed over.
        if (uchar(data[pes + 3]) != 0xe0 || !(uchar(data[pes + 7]) & 0x80) || (shownOnly && (uchar(data[pes + 7]) & 0x40)))
            continue;
        // The five bytes starting 9 bytes into the PES header are the PTS; the whole file is
        // written back with them replaced.
        data.replace(pes + 9, 5, QByteArray::fromHex(stamp));
        vob.seek(0);
        return vob.write(data) == data.size();
    }
    // When no matching packet lies from the middle on, the file is left unchanged and false is
    // returned.
    return false;
}

QString Encoder() { return QDir(binDir()).filePath(QStringLiteral("mydvd.dll")); }

QString DvdLine(const QString &address, const QString &output, const QString &duration, const QString &profile)
{
    intputrec job;
    job.encoderPath = Encoder();
    job.workingFolder = binDir();
    job.input = address;
    job.output = output;
    job.videoPiece = QStringLiteral(" -r 25 -b 600000");
    job.audioBitratePiece = QStringLiteral(" -ab 128000");
    job.channelsPiece = QStringLiteral(" -ac 2");
    job.aspectPiece = QStringLiteral(" -aspect 1.3333");
    // An empty duration adds no -t piece at all.
    job.durationPiece = duration.isEmpty() ? QString() : QStringLiteral(" -t ") + duration;
    job.sizePiece = QStringLiteral(" -s 320x240");
    job.sampleRatePiece = QStringLiteral(" -ar 44100 ");
    job.profileOptions = profile;
    return DvdTitleCommandLine(job);
}

QString WithAmrPieces(QString line)
{
    // Each search text must match the piece exactly as DvdLine writes it, spaces included, or that
    // replacement does nothing.
    return line.replace(QLatin1String(" -s 320x240"), QLatin1String(" -s 176x144"))
        .replace(QLatin1String(" -ab 128000"), QLatin1String(" -ab 12200"))
        .replace(QLatin1String(" -ar 44100 "), QLatin1String(" -ar 8000 "))
        .replace(QLatin1String(" -ac 2"), QLatin1String(" -ac 1 "));
}

} // namespace ravenmoor::test
