// mydvd.dll: the DVD encoder the program runs for DVD rows. It reads the
// sectors that a "vts://" address names with libdvdread, a chunk at a time,
// into the standard input of the system's ffmpeg (FFMPEG in the environment
// may name another), which encodes them with the program's options, the
// chosen audio stream and, burned into the picture, the chosen subtitle. It
// prints the status lines register.dat prints and returns ffmpeg's exit code,
// or non-zero with a message for what it cannot rip.

#include "platform/encoders/core/amr_writer.h"
#include "platform/encoders/core/encoder_console.h"
#include "platform/encoders/core/encoder_request.h"
#include "platform/encoders/core/output_file.h"
#include "platform/encoders/core/progress_report.h"
#include "platform/encoders/core/tool_process.h"
#include "platform/encoders/mydvd/dvd_request.h"
#include "platform/encoders/mydvd/dvd_title_set.h"
#include "platform/encoders/mydvd/pack_scan.h"
#include "platform/encoders/mydvd/rip_arguments.h"
#include "platform/encoders/mydvd/sector_feed.h"
#include "platform/encoders/mydvd/sound_reach.h"
#include "platform/encoders/mydvd/stream_choice.h"
#include "platform/encoders/mydvd/subtitle_feed.h"

#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr std::string_view kName = "mydvd.dll";

void Say(const std::string &text) { SayAs(kName, text); }

// A file of its own in TMPDIR, open, removed with this object.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string &suffix)
    {
        const char *tmp = std::getenv("TMPDIR");
        m_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/mydvd-XXXXXX" + suffix;
        m_fd = ::mkostemps(m_path.data(), int(suffix.size()), O_CLOEXEC);
        if (m_fd < 0)
            throw std::runtime_error(std::string("cannot make a temporary file: ") + std::strerror(errno));
    }
    ~TemporaryFile()
    {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    int fd() const { return m_fd; }
    QString qpath() const { return QString::fromLocal8Bit(m_path.c_str()); }

private:
    std::string m_path;
    int m_fd = -1;
};

// What ffmpeg reads, a piece at a time: the range's packs, in the burned subtitle's order where there is one.
using Packs = std::function<std::string_view()>;

// The streams with the packs as the tool's input, where the sound reached taken from its messages.
ToolStreams Fed(ToolStreams streams, const Packs &packs, SoundReach &reach)
{
    streams.input = packs;
    streams.errorLine = [&reach, shown = std::move(streams.errorLine)](std::string_view line) {
        if (!reach.read(line))
            shown(line);
    };
    return streams;
}

int RipOnce(const DvdRequest &request, const RipStreams &streams, const Packs &packs, const OutputFile &output,
            FfmpegEndReport &end, ProgressReport &report, SoundReach &reach)
{
    const ToolStreams fed = Fed(OutputStreams(report, end, output), packs, reach);
    const int code = RunTool(ToolCommand(FfmpegProgram(), FfmpegRipArguments(request.encoding, streams)), fed);
    return ConversionExitCode(kName, code, end.writeFailed());
}

// The PCM ffmpeg writes on its standard output encoded into the AMR-NB file
// open as fd, written from the first audio on so that a failing rip leaves it
// untouched.
int RipToAmr(const QStringList &arguments, const DvdRequest &request, int fd, const Packs &packs, FfmpegEndReport &end,
             ProgressReport &report, SoundReach &reach)
{
    std::optional<AmrWriter> writer;
    ToolStreams streams = Fed(ConversionStreams(report, end), packs, reach);
    streams.output = [&](const char *data, size_t size) {
        if (!writer)
            writer.emplace(fd, request.encoding.amrBitrate);
        writer->write(data, size);
    };
    const int code = RunTool(ToolCommand(FfmpegProgram(), arguments), streams);
    if (code == 0 && !writer)
        writer.emplace(fd, request.encoding.amrBitrate);
    if (writer)
        writer->finish();
    return ConversionExitCode(kName, code, end.writeFailed());
}

// AMR-NB beside video: one reading of the sectors gives the video file and the
// AMR-NB file, which a second, copying run joins into the output. report:
// the progress of the reading run.
int RipWithAmr(const DvdRequest &request, const RipStreams &streams, const Packs &packs, const OutputFile &output,
               FfmpegEndReport &end, ProgressReport &report, SoundReach &reach)
{
    const EncoderRequest &encoding = request.encoding;
    if (encoding.amrOnly)
        return RipToAmr(FfmpegRipPcmArguments(encoding, streams), request, output.fd(), packs, end, report, reach);
    const QString suffix = QFileInfo(encoding.output).suffix();
    const TemporaryFile video(suffix.isEmpty() ? std::string() : (QStringLiteral(".") + suffix).toStdString());
    const TemporaryFile audio(".amr");
    FfmpegEndReport ripEnd;
    const int code = RipToAmr(FfmpegRipVideoAndPcmArguments(encoding, streams, video.qpath()), request, audio.fd(),
                              packs, ripEnd, report, reach);
    if (code != 0 || StopRequested())
        return code;
    ProgressReport joinReport;
    ToolStreams join = OutputStreams(joinReport, end, output);
    join.progressLine = nullptr; // the rip has shown its progress already
    const int joined = RunTool(
        ToolCommand(FfmpegProgram(),
                    FfmpegRipMuxArguments(encoding, video.qpath(), audio.qpath(), !streams.audioMap.isEmpty())),
        join);
    return ConversionExitCode(kName, joined, end.writeFailed());
}

// The video stream in the packs' numbering (pack_scan.h: PackStream).
constexpr int kVideoStream = 0x1e0;

// How much shorter than the disc says a part may come out: a DVD's times
// round to a picture, and an output's last sound frame ends where it may.
constexpr double kShortBy = 1.0;

// How long the output should last: the part as the disc gives it, or less
// where the request asks for less; 0 when the disc does not tell.
double ExpectedSeconds(const EncoderRequest &encoding, double partSeconds)
{
    const std::optional<double> asked = OutputDuration(encoding);
    return asked ? std::min(*asked, partSeconds) : partSeconds;
}

// what: "output" or "sound".
std::string PartLengthText(const char *what, double made, double expected)
{
    char text[240];
    std::snprintf(text, sizeof text,
                  "the %s lasts %.2f s of the %.2f s the disc gives this part: its sectors cannot be read through "
                  "in time (a damaged time stamp or clock)",
                  what, made, expected);
    return text;
}

std::string SoundPastEndText(double past, double expected)
{
    char text[240];
    std::snprintf(text, sizeof text,
                  "the sound runs on %.2f s past the %.2f s the disc gives this part and is lost there: a damaged time "
                  "stamp or clock moved it",
                  past, expected);
    return text;
}

// What is wrong with a rip that ended well, judged from what ffmpeg reported:
// the output shorter than the part, or its sound placed past the part's end;
// empty when nothing is. A sound that ends before the part does is padded
// with silence, as beside a picture: discs whose sound stops before their
// pictures are common, and a damaged stamp shows as sound placed too late.
std::string ShortPart(const RipStreams &streams, double expected,
                      const ProgressReport &report, const SoundReach &reach)
{
    const double made = report.seconds().value_or(0);
    if (made + kShortBy < expected)
        return PartLengthText("output", made, expected);
    const double end = SoundEnd(streams);
    const std::optional<double> sound = end > 0 ? reach.seconds() : std::nullopt;
    if (!sound)
        return {};
    if (*sound > end + kShortBy)
        return SoundPastEndText(*sound - end, expected);
    return {};
}

// An audio stream the IFO lists may start long after the opening (a
// commentary, a chapter before its first line): its first pack is looked for
// ahead and given first, so that ffmpeg knows the stream from the start.
bool FoundLater(int audioId, DvdTitleSet &disc, SectorFeed &feed)
{
    const int stream = FfmpegStreamId(audioId);
    if (audioId == 0 || feed.opening().has(stream) || disc.listedAudio().count(audioId) == 0)
        return false;
    const std::optional<uint32_t> sector = feed.findAhead(stream, StopRequested);
    if (sector)
        feed.moveForward(*sector);
    return sector.has_value();
}

int Rip(DvdRequest &request)
{
    for (const QString &note : request.encoding.notes)
        Say(note.toStdString());
    const DvdAddress &address = request.address;
    DvdTitleSet disc(address.folder, address.titleSet);
    SectorFeed feed(disc, address.startSector, address.endSector);
    const StreamChoice choice = ChooseStreams(address.audioId, address.subtitleId, feed.opening(),
                                              FoundLater(address.audioId, disc, feed), disc.listedSubtitles());
    for (const QString &note : choice.notes)
        Say(note.toStdString());
    if (RipsVideo(request.encoding) && !feed.opening().has(kVideoStream) && !feed.findAhead(kVideoStream, StopRequested) &&
        !StopRequested())
        throw DvdError("sectors " + std::to_string(address.startSector) + ".." + std::to_string(address.endSector) +
                       " of title set " + TitleSetText(address.titleSet) +
                       " hold no picture: there is nothing of them to show in a video");
    // The lengths from the packs' times hold only where the range keeps one clock.
    const bool oneClock = disc.playsOnOneClock(address.startSector, address.endSector);
    const double pictureSeconds = oneClock ? feed.pictureSeconds().value_or(0) : 0;
    const double partSeconds = oneClock ? feed.partSeconds().value_or(0) : 0;
    // What the disc's cells say the part lasts: the output is judged by it, and bounded by it or by the packs' length.
    const double cellSeconds = disc.playbackSeconds(address.startSector, address.endSector, feed.pictureStart());
    RipStreams streams{choice.audioMap,
                       RipsVideo(request.encoding) ? choice.subtitleId : 0,
                       {},
                       double(feed.movedLead()) / kPtsPerSecond,
                       pictureSeconds,
                       double(feed.soundBeforePicture(choice.audioStream)) / kPtsPerSecond,
                       double(feed.decodedBeforePicture()) / kPtsPerSecond,
                       partSeconds,
                       std::max(partSeconds, cellSeconds)};
    if (streams.subtitleId != 0)
        streams.palette = disc.palette(address.startSector);
    std::optional<SubtitleFeed> subtitles;
    if (streams.subtitleId != 0) {
        if (feed.firstPicturePts()) {
            subtitles.emplace(disc, feed, streams.subtitleId, address.startSector, address.endSector);
        } else {
            Say("warning: the opening sectors carry no video time to place the subtitle at: ripping without it");
            streams.subtitleId = 0;
        }
    }
    const Packs packs = [&] { return subtitles ? subtitles->next() : feed.next(); };
    if (StopRequested())
        return 128 + SIGTERM;
    const bool overwrite = request.encoding.overwrite;
    AimAtOpenedOutput(request.encoding); // refuses before anything is made
    const OutputFile output(request.encoding.output, overwrite, OutputFile::HandedFromEnvironment());
    FfmpegEndReport end; // of the ffmpeg run that wrote the output
    ProgressReport report; // of the ffmpeg run that read the sectors
    SoundReach reach;      // of that run
    const int code = request.encoding.amr ? RipWithAmr(request, streams, packs, output, end, report, reach)
                                          : RipOnce(request, streams, packs, output, end, report, reach);
    if (!feed.readError().empty()) {
        Say(feed.readError());
        return code == 0 ? 1 : code;
    }
    if (code == 0 && subtitles && !subtitles->showedAny())
        Say("subtitle " + StreamIdText(streams.subtitleId).toStdString() + " shows nothing in these sectors");
    if (StopRequested())
        return code;
    const double expected = ExpectedSeconds(request.encoding, cellSeconds > 0 ? cellSeconds : partSeconds);
    if (const std::string fault = code == 0 ? ShortPart(streams, expected, report, reach) : "";
        !fault.empty()) {
        Say(fault);
        return 1;
    }
    return VerifiedOutputExitCode(kName, code, output, end);
}

constexpr const char *kUsage =
    "usage: mydvd.dll [-y] -i vts://TT*START*END*AUDIO*SUBTITLE*/disc/folder [OPTIONS] -sn OUTPUT";

} // namespace

int main(int argc, char **argv)
{
    return RunStandIn(kName, argc, argv, kUsage,
                      [](const QStringList &arguments) {
                          DvdRequest request = ParseDvdRequest(arguments);
                          return Rip(request);
                      });
}
