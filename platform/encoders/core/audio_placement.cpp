#include "platform/encoders/core/audio_placement.h"

namespace {

// Muxers that write each stream's start where players honour it; the disc
// targets write MPEG program streams. Ogg is not one: its first page's
// position says where the sound starts, but audio players play it from the
// file's first sample.
const char *const kKeepStreamStarts[] = {"mov",  "mp4",  "ipod", "psp", "3gp", "3g2",   "matroska",
                                         "webm", "flv",  "mpeg", "vob", "svcd", "vcd", "dvd", "mpegts"};

} // namespace

bool KeepsStreamStarts(const QString &format)
{
    for (const char *keeps : kKeepStreamStarts) {
        if (format == QLatin1String(keeps))
            return true;
    }
    return false;
}

// Silence before the first sample and in any gap of more than a tenth of a
// second, as the time stamps place the sound; no sample is stretched.
QString SoundInPlaceFilter() { return QStringLiteral("aresample=async=1:first_pts=0:rematrix_maxval=1"); }

QStringList AudioPlacementOptions(const QString &format)
{
    // For the resamplers ffmpeg puts in itself; the one given here mixes with its own options.
    QStringList words{"-rematrix_maxval", "1"};
    if (!KeepsStreamStarts(format))
        words << "-af" << SoundInPlaceFilter();
    return words;
}
