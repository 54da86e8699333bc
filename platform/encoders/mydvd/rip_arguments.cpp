#include "platform/encoders/mydvd/rip_arguments.h"

#include "platform/encoders/core/audio_placement.h"
#include "platform/encoders/mydvd/dvd_address.h"
#include "platform/encoders/mydvd/sound_reach.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough of the stream for ffmpeg to find every stream the opening holds (a
// few megabytes at DVD rates) before it starts.
const QStringList kProbe{"-probesize", "8000000", "-analyzeduration", "30000000"};

bool Has(const QStringList &options, const char *option) { return options.contains(QLatin1String(option)); }

// A subtitle is burned into a picture; an output without one has none.
bool Burns(const EncoderRequest &encoding, const RipStreams &streams)
{
    return streams.subtitleId != 0 && RipsVideo(encoding);
}

// ffmpeg takes a jump of more than 10 s between the packets of a program
// stream for a break in its clock and moves the clock over it: a late stream
// would sound from the start. Its first packet, given ahead of the pictures,
// jumps by its lead, which is no break; ffmpeg's limit is raised by as much.
constexpr double kClockBreakSeconds = 10;

QStringList ClockOptions(const RipStreams &streams)
{
    if (streams.audioLead <= 0)
        return {};
    return {"-dts_delta_threshold", QString::number(std::ceil(streams.audioLead) + kClockBreakSeconds)};
}

QStringList InputOptions(const EncoderRequest &encoding, const RipStreams &streams)
{
    QStringList words = FfmpegCommonOptions(encoding) + ClockOptions(streams) + encoding.inputOptions + kProbe;
    if (Burns(encoding, streams) && !streams.palette.empty())
        words << "-palette" << PaletteOption(streams.palette);
    return words + QStringList{"-f", "mpeg", "-i", "pipe:0"};
}

QString ValueOf(const QStringList &options, const char *option)
{
    const qsizetype at = options.indexOf(QLatin1String(option));
    return at >= 0 && at + 1 < options.size() ? options[at + 1] : QString();
}

// The last picture held while the part's sound plays on after it; empty
// where the sound ends with the pictures.
QString HeldLastPicture(const RipStreams &streams)
{
    const double held = streams.partSeconds - streams.pictureSeconds;
    if (streams.pictureSeconds <= 0 || held <= 0)
        return {};
    return QStringLiteral("tpad=stop_mode=clone:stop_duration=%1").arg(held, 0, 'f', 6);
}

QStringList VideoMap(const EncoderRequest &encoding, const RipStreams &streams)
{
    if (!RipsVideo(encoding))
        return {};
    const QString held = HeldLastPicture(streams);
    if (!Burns(encoding, streams)) {
        if (held.isEmpty())
            return {"-map", "0:v:0"};
        return {"-filter_complex", QStringLiteral("[0:v:0]%1[held]").arg(held), "-map", "[held]"};
    }
    // The subtitle's pictures never draw a picture of their own: the part ends
    // with its last picture, not with a subtitle shown past it. A held last
    // picture shows the subtitles of its time, as a player shows them over a still.
    const QString subtitle = QStringLiteral("[0:i:%1]").arg(StreamIdText(FfmpegStreamId(streams.subtitleId)));
    const QString graph = held.isEmpty() ? QStringLiteral("[0:v:0]") + subtitle
                                         : QStringLiteral("[0:v:0]%1[held];[held]").arg(held) + subtitle;
    return {"-filter_complex", graph + QStringLiteral("overlay=repeatlast=0[burned]"), "-map", "[burned]"};
}

// ffmpeg's clock starts at the earliest packet of the streams it takes: the
// first picture decoded, or the audio packet before the range's first picture
// whose sound goes on past it. The outputs start at that picture, the pictures
// and the sound before it cut off; rounded down to the microsecond, so that
// the picture itself is kept.
double PictureStart(const RipStreams &streams, bool withAudio)
{
    const double start = std::max(streams.decodedBeforePicture, withAudio ? streams.soundBeforePicture : 0.0);
    return std::floor(start * 1e6) / 1e6;
}

// Where the output starts on ffmpeg's clock and, unless the request bounds
// it itself, how long it may last at most: a damaged time stamp never makes
// it run on past the part.
QStringList OutputSpan(const EncoderRequest &encoding, const RipStreams &streams, bool withAudio)
{
    QStringList words;
    if (PictureStart(streams, withAudio) > 0)
        words << "-ss" << QString::number(PictureStart(streams, withAudio), 'f', 6);
    if (streams.mostSeconds > 0 && !Has(encoding.outputOptions, "-t"))
        words << "-t" << QString::number(streams.mostSeconds, 'f', 6);
    return words;
}

// Silence fills the time before the audio's first packet (a stream that comes
// in late) and, beside a picture, the time after its last (a stream that ends
// early). The same resampler mixes the audio into the output's channels, the
// mix kept within full scale.
const QString kAudioInPlace = SoundInPlaceFilter();

// The sound of the part, no more and no less where its length is known: the
// packets read after the range to complete it carry sound a little past its
// end. The filters run on ffmpeg's clock, before the output's start. Where
// the sound reached before it is trimmed and padded is shown (SoundReach),
// so that padding never hides sound lost or placed past the end.
QString AudioTiming(const RipStreams &streams, bool besidePicture)
{
    if (SoundEnd(streams) > 0)
        return kAudioInPlace + QStringLiteral(",") + SoundReach::kFilter +
               QStringLiteral(",atrim=end=%1,apad=whole_dur=%1").arg(SoundEnd(streams), 0, 'f', 6);
    return besidePicture ? kAudioInPlace + QStringLiteral(",apad") : kAudioInPlace;
}

QStringList AudioFilter(const EncoderRequest &encoding, const RipStreams &streams)
{
    if (!RipsVideo(encoding))
        return {"-af", AudioTiming(streams, false)};
    return {"-af", AudioTiming(streams, true), "-shortest"};
}

// ffmpeg moves the clock of an input with timestamp breaks (a program stream)
// to the first packet of the streams it uses: without the picture, that is
// the audio's, and a late stream would sound from the start. The picture,
// copied to nowhere beside the audio, keeps the clock on it. One picture
// is enough, and keeps ffmpeg's progress the output's own: the copy would
// otherwise report its time through a sound cut short.
const QStringList kPictureClock{"-map", "0:v:0?", "-c", "copy", "-frames:v", "1", "-f", "null", "-"};

QStringList AudioMap(const EncoderRequest &encoding, const RipStreams &streams)
{
    if (streams.audioMap.isEmpty() || Has(encoding.outputOptions, "-an"))
        return {};
    return QStringList{"-map", streams.audioMap} + AudioFilter(encoding, streams);
}

QStringList PcmOutput(const EncoderRequest &encoding, const RipStreams &streams)
{
    QStringList words = QStringList{"-map", streams.audioMap, "-vn", "-sn", "-af", AudioTiming(streams, false)};
    const QString duration = ValueOf(encoding.outputOptions, "-t");
    if (!duration.isEmpty())
        words << "-t" << duration;
    words += OutputSpan(encoding, streams, true);
    return words + QStringList{"-ac", "1", "-ar", "8000", "-c:a", "pcm_s16le", "-f", "s16le", "pipe:1"};
}

int Clamped(int value) { return std::clamp(value, 0, 255); }

} // namespace

bool RipsVideo(const EncoderRequest &encoding) { return !Has(encoding.outputOptions, "-vn"); }

std::optional<double> OutputDuration(const EncoderRequest &encoding)
{
    const QString value = ValueOf(encoding.outputOptions, "-t");
    if (value.isEmpty())
        return std::nullopt;
    double seconds = 0;
    for (const QString &field : value.split(u':')) {
        bool ok = false;
        const double number = field.toDouble(&ok);
        if (!ok || number < 0)
            return std::nullopt;
        seconds = seconds * 60 + number;
    }
    return seconds;
}

double SoundStart(const RipStreams &streams) { return PictureStart(streams, true); }

double SoundEnd(const RipStreams &streams)
{
    const double seconds = streams.partSeconds > 0 ? streams.partSeconds : streams.pictureSeconds;
    return seconds > 0 ? SoundStart(streams) + seconds : 0;
}

int FfmpegStreamId(int dvdId)
{
    if (dvdId >= 0xc0 && dvdId <= 0xef)
        return 0x100 | dvdId;
    return dvdId;
}

QString PaletteOption(const std::vector<uint32_t> &yCrCb)
{
    QStringList colours;
    for (const uint32_t entry : yCrCb) {
        // ITU-R BT.601 with video levels, as DVD players show them.
        const int c = int((entry >> 16) & 0xff) - 16;
        const int e = int((entry >> 8) & 0xff) - 128;
        const int d = int(entry & 0xff) - 128;
        const int r = Clamped((298 * c + 409 * e + 128) >> 8);
        const int g = Clamped((298 * c - 100 * d - 208 * e + 128) >> 8);
        const int b = Clamped((298 * c + 516 * d + 128) >> 8);
        colours << QStringLiteral("%1").arg((r << 16) | (g << 8) | b, 6, 16, QLatin1Char('0'));
    }
    return colours.join(u',');
}

QStringList FfmpegRipArguments(const EncoderRequest &encoding, const RipStreams &streams)
{
    const QStringList audio = AudioMap(encoding, streams);
    QStringList words = InputOptions(encoding, streams) + VideoMap(encoding, streams) + audio + encoding.outputOptions +
                        OutputSpan(encoding, streams, !audio.isEmpty()) + encoding.outputTarget;
    if (!RipsVideo(encoding) && !audio.isEmpty())
        words += kPictureClock;
    return words;
}

QStringList FfmpegRipPcmArguments(const EncoderRequest &encoding, const RipStreams &streams)
{
    return InputOptions(encoding, streams) + PcmOutput(encoding, streams) + kPictureClock;
}

QStringList FfmpegRipVideoAndPcmArguments(const EncoderRequest &encoding, const RipStreams &streams,
                                          const QString &videoPath)
{
    EncoderRequest temporary = encoding;
    temporary.overwrite = true; // the temporary file exists already
    const bool withAudio = !streams.audioMap.isEmpty();
    const QStringList video = InputOptions(temporary, streams) + VideoMap(temporary, streams) +
                              temporary.outputOptions + OutputSpan(temporary, streams, withAudio) +
                              QStringList{"-an", FileUrl(videoPath)};
    return withAudio ? video + PcmOutput(temporary, streams) : video;
}

QStringList FfmpegRipMuxArguments(const EncoderRequest &encoding, const QString &videoPath, const QString &amrPath,
                                  bool withAudio)
{
    QStringList words = FfmpegCommonOptions(encoding) + QStringList{"-i", FileUrl(videoPath)};
    if (withAudio)
        words << "-i" << FileUrl(amrPath) << "-map" << "0:v:0" << "-map" << "1:a:0";
    else
        words << "-map" << "0:v:0";
    words << "-c" << "copy";
    const QString format = ValueOf(encoding.outputOptions, "-f");
    if (!format.isEmpty())
        words << "-f" << format;
    return words + QStringList{"-sn"} + encoding.outputTarget;
}
