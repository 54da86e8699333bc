#include "platform/encoders/core/encoder_console.h"
#include "platform/encoders/core/progress_report.h"
#include "platform/encoders/core/tool_process.h"
#include "platform/encoders/mydvd/dvd_address.h"
#include "platform/encoders/mydvd/dvd_request.h"
#include "platform/encoders/mydvd/dvd_title_set.h"
#include "platform/encoders/mydvd/pack_scan.h"
#include "platform/encoders/mydvd/part_tail.h"
#include "platform/encoders/mydvd/rip_arguments.h"
#include "platform/encoders/mydvd/sound_reach.h"
#include "platform/encoders/mydvd/stream_choice.h"
#include "platform/encoders/mydvd/subpicture_unit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

// Splits on single spaces and drops the empty pieces, so the doubled spaces in the program's lines
// vanish: " -r 25  -b" gives "-r", "25", "-b".
QStringList Words(const QString &text) { return text.split(u' ', Qt::SkipEmptyParts); }

// Joins with single spaces, so two argument lists compare as one readable string in a failure
// message.
std::string Line(const QStringList &words) { return words.join(u' ').toStdString(); }

// Every expected ffmpeg line starts with these options; progress goes to descriptor 3, apart from
// the log.
const QString kCommon = QStringLiteral("-nostdin -hide_banner -nostats -loglevel level+info -progress pipe:3");
// The input is an MPEG program stream read from standard input, with a raised probe size and
// analysis duration.
const QString kInput = QStringLiteral("-probesize 8000000 -analyzeduration 30000000 -f mpeg -i pipe:0");
// Where the sound reached, shown before it is trimmed and padded.
const QString kPlaced = QStringLiteral("asetnsamples=n=4800:p=0,ashowinfo@sound_placed");

// A DVD title line as the program joins it, split as the runner splits it;
// the address is one word whatever it holds.
QStringList DvdLine(const QString &address, const QString &pieces, const QString &output)
{
    // The address stays one list element even with spaces in its folder, while the pieces are
    // split into words.
    return QStringList{"-y", "-i", address} + Words(pieces) + QStringList{"-sn", output};
}

TEST(DvdAddress, ReadsTheFieldsOfTheAddress)
{
    const struct {
        const char *address;
        int titleSet;
        uint32_t start, end;
        int audio, subtitle;
        const char *folder;
    } table[] = {
        {"vts://01*0*8072*0x80*0x20*/media/cdrom", 1, 0, 8072, 0x80, 0x20, "/media/cdrom"},
        {"vts://12*1996*4012*0x81*0*/home/u/My Disc", 12, 1996, 4012, 0x81, 0, "/home/u/My Disc"},
        {"vts://02*5*5*0xC0*0x3F*/a", 2, 5, 5, 0xc0, 0x3f, "/a"},
        {"vts://1*0*4294967295*128*32*/a", 1, 0, 4294967295u, 0x80, 0x20, "/a"},
        // No stream chosen at all: the row's ids were empty.
        {"vts://01*0*10***/a", 1, 0, 10, 0, 0, "/a"},
        // The folder is everything after the fifth "*", stars and all.
        {"vts://01*0*10*0x80*0x20*/films/Ünïcödé * ファイル", 1, 0, 10, 0x80, 0x20, "/films/Ünïcödé * ファイル"},
        {"VTS://01*0*10*0x80*0x20*/a", 1, 0, 10, 0x80, 0x20, "/a"},
    };
    // The rows show ids in hex or decimal (128 reads as 0x80), an end sector up to 4294967295, the
    // scheme in any case, and empty ids read as 0.
    for (const auto &row : table) {
        const DvdAddress a = ParseDvdAddress(QString::fromUtf8(row.address));
        EXPECT_EQ(a.titleSet, row.titleSet) << row.address;
        EXPECT_EQ(a.startSector, row.start) << row.address;
        EXPECT_EQ(a.endSector, row.end) << row.address;
        EXPECT_EQ(a.audioId, row.audio) << row.address;
        EXPECT_EQ(a.subtitleId, row.subtitle) << row.address;
        EXPECT_EQ(a.folder, QString::fromUtf8(row.folder)) << row.address;
    }
}

TEST(DvdAddress, RefusesBadAddressesWithTheReason)
{
    const struct {
        const char *address;
        const char *reason;
    } table[] = {
        {"/media/cdrom/VIDEO_TS/VTS_01_1.VOB", "vts://"},
        {"vts://01*0*10*0x80*0x20", "cut short"},
        {"vts://01*0*10*0x80*0x20*", "no disc folder"},
        {"vts://00*0*10*0x80*0x20*/a", "title set"},
        {"vts://100*0*10*0x80*0x20*/a", "title set"},
        {"vts://1a*0*10*0x80*0x20*/a", "title set"},
        {"vts://*0*10*0x80*0x20*/a", "title set"},
        {"vts://01*-1*10*0x80*0x20*/a", "start sector"},
        {"vts://01**10*0x80*0x20*/a", "start sector"},
        {"vts://01*0*4294967296*0x80*0x20*/a", "end sector"},
        {"vts://01*0*1e3*0x80*0x20*/a", "end sector"},
        {"vts://01*11*10*0x80*0x20*/a", "lies after the end sector"},
        {"vts://01*0*10*0xZZ*0x20*/a", "audio stream id"},
        {"vts://01*0*10*0x100*0x20*/a", "audio stream id"},
        {"vts://01*0*10*0x80*x20*/a", "subtitle stream id"},
    };
    // Every row must throw RequestError with the reason in its message; a parse that returns is a
    // failure. Title sets 00 and 100 are refused, as are a negative, empty, too large or
    // non-decimal sector, a start after the end, and ids that are not one byte of hex.
    for (const auto &row : table) {
        try {
            ParseDvdAddress(QString::fromUtf8(row.address));
            ADD_FAILURE() << row.address << " was taken";
        } catch (const RequestError &e) {
            EXPECT_NE(std::string(e.what()).find(row.reason), std::string::npos) << row.address << ": " << e.what();
        }
    }
}

TEST(DvdRequest, TranslatesTheProgramsDvdLine)
{
    // A folder with a space, to show it survives the splitting of the line.
    const QString address = QStringLiteral("vts://01*0*8072*0x81*0*/media/My Disc");
    // An audio map with no subtitle and no palette; later rows add their timing fields by position
    // after these three.
    const RipStreams audioOnly{QStringLiteral("0:i:0x81"), 0, {}};
    // The rows show the program's options renamed (-b to -b:v, -ab to -b:a, -vcodec to -c:v,
    // -acodec to -c:a), a comma in the aspect ratio turned into a point, and -sn plus a "file:"
    // prefix on the output. A subtitle becomes an overlay in a filter graph, with the IFO palette
    // ahead of the input. An output without pictures drops the subtitle.
    const struct {
        const char *name;
        QString pieces;
        RipStreams streams;
        QString ffmpeg; // after the common options
    } table[] = {
        {"MPEG-4 AVI",
         " -r 25 -b 1200000 -ab 128000 -ac 2 -aspect 1.3333 -t 00:00:24 -s 640x480  -ar 44100 "
         " -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec libmp3lame -f avi ",
         audioOnly,
         "-y " + kInput + " -map 0:v:0 -map 0:i:0x81 -af aresample=async=1:first_pts=0:rematrix_maxval=1,apad -shortest -r 25 -b:v 1200000 -b:a 128000 -ac 2 -aspect 1.3333 -t 00:00:24 "
                          "-s 640x480 -ar 44100 -c:v mpeg4 -pix_fmt yuv420p -vtag XVID -c:a libmp3lame -f avi -sn "
                          "file:/out/Title_01.avi"},
        {"disc target: no size and no bit rates",
         " -ac 6  -t 00:01:00   -target pal-dvd ", audioOnly,
         "-y " + kInput + " -map 0:v:0 -map 0:i:0x81 -af aresample=async=1:first_pts=0:rematrix_maxval=1,apad -shortest -ac 6 -t 00:01:00 -target pal-dvd -sn file:/out/Title_01.avi"},
        {"comma in the aspect ratio", " -aspect 1,2500 ", audioOnly,
         "-y " + kInput + " -map 0:v:0 -map 0:i:0x81 -af aresample=async=1:first_pts=0:rematrix_maxval=1,apad -shortest -aspect 1.2500 -sn file:/out/Title_01.avi"},
        {"subtitle burned in before the scaling, in the IFO's colours",
         " -s 320x240 -vcodec mpeg4 -f avi ",
         RipStreams{QStringLiteral("0:a:0"), 0x20, std::vector<uint32_t>(16, 0x00eb8080)},
         "-y -probesize 8000000 -analyzeduration 30000000 -palette " + QStringList(16, "ffffff").join(u',') +
             " -f mpeg -i pipe:0 -filter_complex [0:v:0][0:i:0x20]overlay=repeatlast=0[burned] -map [burned] -map 0:a:0 -af aresample=async=1:first_pts=0:rematrix_maxval=1,apad -shortest "
             "-s 320x240 -c:v mpeg4 -f avi -sn file:/out/Title_01.avi"},
        {"subtitle without colours: ffmpeg's guess", " -f avi ", RipStreams{QStringLiteral("0:i:0x80"), 0x21, {}},
         "-y " + kInput + " -filter_complex [0:v:0][0:i:0x21]overlay=repeatlast=0[burned] -map [burned] -map 0:i:0x80 -af aresample=async=1:first_pts=0:rematrix_maxval=1,apad -shortest -f avi -sn "
                          "file:/out/Title_01.avi"},
        {"audio-only profile: no picture, so no subtitle", " -ab 192000 -vn -acodec libmp3lame -f mp3 ",
         RipStreams{QStringLiteral("0:i:0x81"), 0x20, std::vector<uint32_t>(16, 0)},
         "-y " + kInput + " -map 0:i:0x81 -af aresample=async=1:first_pts=0:rematrix_maxval=1 -b:a 192000 -vn -c:a libmp3lame -f mp3 -sn file:/out/Title_01.avi "
                          "-map 0:v:0? -c copy -frames:v 1 -f null -"},
        {"a late stream given ahead of the pictures; the sound as long as they",
         " -ab 192000 -vn -acodec libmp3lame -f mp3 ", RipStreams{QStringLiteral("0:i:0x81"), 0, {}, 14.5, 29.9667},
         "-y -dts_delta_threshold 25 " + kInput +
             " -map 0:i:0x81 -af aresample=async=1:first_pts=0:rematrix_maxval=1,"
             + kPlaced + ",atrim=end=29.966700,apad=whole_dur=29.966700 -b:a 192000 "
             "-vn -c:a libmp3lame -f mp3 -sn file:/out/Title_01.avi -map 0:v:0? -c copy -frames:v 1 -f null -"},
        {"sound before the first picture: the output starts at the picture, a microsecond early at most",
         " -vcodec mpeg4 -f avi ", RipStreams{QStringLiteral("0:i:0x80"), 0, {}, 0, 4.3336, 4983.0 / 90000},
         "-y " + kInput + " -map 0:v:0 -map 0:i:0x80 -af aresample=async=1:first_pts=0:rematrix_maxval=1,"
             + kPlaced + ",atrim=end=4.388966,"
                          "apad=whole_dur=4.388966 -shortest -c:v mpeg4 -f avi -sn -ss 0.055366 file:/out/Title_01.avi"},
        {"sound before the first picture of an audio-only output", " -vn -acodec libmp3lame -f mp3 ",
         RipStreams{QStringLiteral("0:i:0x80"), 0, {}, 0, 0, 0.25},
         "-y " + kInput + " -map 0:i:0x80 -af aresample=async=1:first_pts=0:rematrix_maxval=1 -vn -c:a libmp3lame -f mp3 -sn -ss 0.250000 "
                          "file:/out/Title_01.avi -map 0:v:0? -c copy -frames:v 1 -f null -"},
        {"read from the group before: its pictures cut off, with the sound before the first picture",
         " -vcodec mpeg4 -f avi ", RipStreams{QStringLiteral("0:i:0x80"), 0, {}, 0, 4, 0.02, 0.4},
         "-y " + kInput + " -map 0:v:0 -map 0:i:0x80 -af aresample=async=1:first_pts=0:rematrix_maxval=1,"
             + kPlaced + ",atrim=end=4.400000,"
                          "apad=whole_dur=4.400000 -shortest -c:v mpeg4 -f avi -sn -ss 0.400000 file:/out/Title_01.avi"},
        {"read from the group before, the audio left out", " -an -f avi ",
         RipStreams{QStringLiteral("0:i:0x80"), 0, {}, 0, 0, 0.25, 0.4},
         "-y " + kInput + " -map 0:v:0 -an -f avi -sn -ss 0.400000 file:/out/Title_01.avi"},
        {"sound past the last picture: the picture held to the part's end, the output no longer",
         " -vcodec mpeg4 -f avi ", RipStreams{QStringLiteral("0:i:0xa0"), 0, {}, 0, 20, 0, 0, 30, 30},
         "-y " + kInput + " -filter_complex [0:v:0]tpad=stop_mode=clone:stop_duration=10.000000[held] -map [held] "
                          "-map 0:i:0xa0 -af aresample=async=1:first_pts=0:rematrix_maxval=1,"
             + kPlaced + ",atrim=end=30.000000,apad=whole_dur=30.000000 "
                          "-shortest -c:v mpeg4 -f avi -sn -t 30.000000 file:/out/Title_01.avi"},
        {"held, with the subtitles of its time burned over it", " -f avi ", RipStreams{QStringLiteral("0:i:0x80"), 0x20, {}, 0, 4, 0, 0, 6, 6},
         "-y " + kInput + " -filter_complex [0:v:0]tpad=stop_mode=clone:stop_duration=2.000000[held];[held][0:i:0x20]overlay=repeatlast=0[burned] "
                          "-map [burned] -map 0:i:0x80 -af aresample=async=1:first_pts=0:rematrix_maxval=1,"
             + kPlaced + ",atrim=end=6.000000,apad=whole_dur=6.000000 "
                          "-shortest -f avi -sn -t 6.000000 file:/out/Title_01.avi"},
        {"a length asked for is the request's own bound", " -t 00:00:04 -f avi ",
         RipStreams{QStringLiteral("0:i:0x80"), 0, {}, 0, 0, 0, 0, 0, 12},
         "-y " + kInput + " -map 0:v:0 -map 0:i:0x80 -af aresample=async=1:first_pts=0:rematrix_maxval=1,apad -shortest -t 00:00:04 -f avi -sn "
                          "file:/out/Title_01.avi"},
        {"title without audio", " -f avi ", RipStreams{},
         "-y " + kInput + " -map 0:v:0 -f avi -sn file:/out/Title_01.avi"},
        {"audio left out: the pictures start the clock", " -an -f avi ",
         RipStreams{QStringLiteral("0:i:0x80"), 0, {}, 0, 0, 0.25},
         "-y " + kInput + " -map 0:v:0 -an -f avi -sn file:/out/Title_01.avi"},
    };
    // Sound before the first picture moves the output's start with -ss: 4983/90000 s is 0.055366
    // s, and the trim end becomes 4.3336 + 0.055366 = 4.388966. Sound past the last picture holds
    // it with tpad for 30 - 20 = 10 s and bounds the output with -t. Audio-only outputs get a
    // second null output that copies one video frame.
    for (const auto &row : table) {
        // Every row uses the same address and output; only the pieces and the streams vary.
        const DvdRequest request = ParseDvdRequest(DvdLine(address, row.pieces, QStringLiteral("/out/Title_01.avi")));
        EXPECT_EQ(request.address.folder, QStringLiteral("/media/My Disc")) << row.name;
        EXPECT_EQ(request.encoding.output, QStringLiteral("/out/Title_01.avi")) << row.name;
        // Both sides are compared as joined words, so the spacing of the expected strings does not
        // matter.
        EXPECT_EQ(Line(FfmpegRipArguments(request.encoding, row.streams)), Line(Words(kCommon + " " + row.ffmpeg)))
            << row.name;
    }
}

TEST(DvdRequest, RefusesLinesOfAnotherForm)
{
    const QStringList lines[] = {
        {},
        {"-y", "-i"},
        {"-y", "-mardozb", "vts://01*0*1*0x80*0*/a", "-sn", "/o.avi"},
        {"-y", "-i", "vts://01*0*1*0x80*0*/a", "/o.avi"},
        {"-y", "-i", "vts://01*0*1*0x80*0*/a", "-sn", ""},
        {"-y", "-i", "/a/VIDEO_TS/VTS_01_1.VOB", "-sn", "/o.avi"},
    };
    for (const QStringList &line : lines)
        EXPECT_THROW(ParseDvdRequest(line), RequestError) << Line(line);
}

TEST(DvdRequest, AmrAudioIsEncodedApartFromOneReading)
{
    const QString address = QStringLiteral("vts://01*0*10*0x80*0*/a");
    const RipStreams streams{QStringLiteral("0:i:0x80"), 0, {}};
    // An AMR-only profile: the request is flagged and keeps its bit rate for encoding apart. The
    // rip itself yields raw 16-bit PCM on standard output at the requested channels and rate.
    const DvdRequest amr = ParseDvdRequest(
        DvdLine(address, " -ab 7400 -ac 1  -t 00:00:03  -ar 8000  -vn -acodec libopencore_amrnb -f amr ", "/o.amr"));
    EXPECT_TRUE(amr.encoding.amrOnly);
    EXPECT_EQ(amr.encoding.amrBitrate, 7400);
    // The PCM list keeps the request's -t, -ac and -ar and ends with the same null output as the
    // other audio-only lines.
    EXPECT_EQ(Line(FfmpegRipPcmArguments(amr.encoding, streams)),
              Line(Words(kCommon + " -y " + kInput +
                         " -map 0:i:0x80 -vn -sn -af aresample=async=1:first_pts=0:rematrix_maxval=1 -t 00:00:03 -ac 1 -ar 8000 -c:a pcm_s16le -f s16le pipe:1"
                         " -map 0:v:0? -c copy -frames:v 1 -f null -")));

    // Video with AMR sound: one reading of the disc writes the video without sound to a temporary
    // file and the PCM to standard output.
    const DvdRequest video = ParseDvdRequest(
        DvdLine(address, " -r 25 -b 200000 -ab 12200 -ac 1 -t 00:00:03 -s 176x144  -ar 8000 "
                         " -vcodec h263 -acodec libopencore_amrnb -f 3gp ", "/o.3gp"));
    EXPECT_FALSE(video.encoding.amrOnly);
    EXPECT_EQ(Line(FfmpegRipVideoAndPcmArguments(video.encoding, streams, QStringLiteral("/tmp/v.3gp"))),
              Line(Words(kCommon + " -y " + kInput +
                         " -map 0:v:0 -r 25 -b:v 200000 -t 00:00:03 -s 176x144 -c:v h263 -f 3gp -sn -an file:/tmp/v.3gp"
                         " -map 0:i:0x80 -vn -sn -af aresample=async=1:first_pts=0:rematrix_maxval=1 -t 00:00:03 -ac 1 -ar 8000 -c:a pcm_s16le -f s16le pipe:1")));
    // Sound before the first picture: both outputs start at the picture.
    const RipStreams early{QStringLiteral("0:i:0x80"), 0, {}, 0, 3, 0.05};
    // There is 0.05 s of sound before the first picture, so both outputs take -ss 0.050000, and
    // the sound is trimmed and padded to 3 + 0.05 = 3.05 s.
    EXPECT_EQ(Line(FfmpegRipVideoAndPcmArguments(video.encoding, early, QStringLiteral("/tmp/v.3gp"))),
              Line(Words(kCommon + " -y " + kInput +
                         " -map 0:v:0 -r 25 -b:v 200000 -t 00:00:03 -s 176x144 -c:v h263 -f 3gp -sn -ss 0.050000 -an file:/tmp/v.3gp"
                         " -map 0:i:0x80 -vn -sn -af aresample=async=1:first_pts=0:rematrix_maxval=1,"
             + kPlaced + ",atrim=end=3.050000,apad=whole_dur=3.050000"
                         " -t 00:00:03 -ss 0.050000 -ac 1 -ar 8000 -c:a pcm_s16le -f s16le pipe:1")));
    // Without audio in the title, no PCM output that would have no stream.
    EXPECT_FALSE(FfmpegRipVideoAndPcmArguments(video.encoding, RipStreams{}, QStringLiteral("/tmp/v.3gp"))
                     .contains(QStringLiteral("pipe:1")));
    // The mux reads both temporary files and copies their streams into the requested output
    // without encoding again.
    EXPECT_EQ(Line(FfmpegRipMuxArguments(video.encoding, QStringLiteral("/tmp/v.3gp"), QStringLiteral("/tmp/a.amr"), true)),
              Line(Words(kCommon + " -y -i file:/tmp/v.3gp -i file:/tmp/a.amr -map 0:v:0 -map 1:a:0 -c copy -f 3gp -sn "
                                   "file:/o.3gp")));
}

TEST(RipArguments, StreamIdsAndColoursInFfmpegsTerms)
{
    const struct {
        int dvd, ffmpeg;
    } ids[] = {{0x80, 0x80}, {0x87, 0x87}, {0x88, 0x88}, {0xa0, 0xa0}, {0x20, 0x20}, {0xc0, 0x1c0}, {0xc7, 0x1c7}};
    // Private-stream ids pass unchanged, while MPEG audio 0xc0..0xc7 gains 0x100 (0xc0 becomes
    // 0x1c0).
    for (const auto &id : ids)
        EXPECT_EQ(FfmpegStreamId(id.dvd), id.ffmpeg) << id.dvd;
    // White, black, and the video-level primaries of BT.601.
    EXPECT_EQ(PaletteOption({0x00eb8080, 0x00108080, 0x0051f05a, 0x00912236, 0x00296ef0}),
              QStringLiteral("ffffff,000000,ff0000,00ff01,0000ff"));
}

// One 2048-byte pack with a PES packet of the stream (0xbd with a substream,
// 0xc0.., 0xe0), optionally scrambled and with a PTS; the rest padding.
Sector Pack(int id, int substream = -1, bool scrambled = false, std::optional<uint64_t> pts = std::nullopt,
            int stuffing = 0)
{
    Sector s{};
    // A fixed pack header; byte 13, set next, carries the pack's stuffing length in its low three
    // bits, and the PES packet starts after that stuffing.
    const unsigned char header[] = {0, 0, 1, 0xba, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xc3, 0xf8};
    std::copy(std::begin(header), std::end(header), s.begin());
    s[13] = static_cast<unsigned char>(0xf8 | stuffing);
    size_t at = 14 + size_t(stuffing);
    s[at] = 0, s[at + 1] = 0, s[at + 2] = 1, s[at + 3] = static_cast<unsigned char>(id);
    // The PES length counts everything after its own six bytes, so the packet runs to the sector's
    // end: with no stuffing, 2048 - 14 - 6 = 2028.
    const size_t length = kSectorSize - at - 6;
    s[at + 4] = static_cast<unsigned char>(length >> 8), s[at + 5] = static_cast<unsigned char>(length);
    // Marker bits and the original flag; 0x10 sets the scrambling-control bits that
    // PackIsScrambled reads.
    s[at + 6] = static_cast<unsigned char>(0x81 | (scrambled ? 0x10 : 0));
    // A PTS flag and a 5-byte header extension when a time is given, otherwise an empty extension.
    s[at + 7] = pts ? 0x80 : 0;
    s[at + 8] = pts ? 5 : 0;
    // The 33-bit PTS is spread over five bytes with marker bits, bits 32..30 in the first byte, so
    // a time past 32 bits survives.
    if (pts) {
        const uint64_t v = *pts;
        s[at + 9] = static_cast<unsigned char>(0x21 | ((v >> 29) & 0x0e));
        s[at + 10] = static_cast<unsigned char>(v >> 22);
        s[at + 11] = static_cast<unsigned char>(0x01 | ((v >> 14) & 0xfe));
        s[at + 12] = static_cast<unsigned char>(v >> 7);
        s[at + 13] = static_cast<unsigned char>(0x01 | ((v << 1) & 0xfe));
    }
    // The substream byte of private stream 1 follows the header extension: at 14 + 9 + 5 with a
    // PTS and no stuffing.
    if (substream >= 0)
        s[at + 9 + s[at + 8]] = static_cast<unsigned char>(substream);
    return s;
}

// A navigation pack starts with the system header.
Sector NavigationPack() { return Pack(0xbb); }

// ffmpeg's lines of the filter, as ffmpeg 5.1 writes them: the sound
// reached the end of the last piece shown; the lines are kept from the user,
// and the others are left to go on.
TEST(SoundReach, TheEndOfTheLastPieceShownIsWhereTheSoundReached)
{
    SoundReach reach;
    EXPECT_FALSE(reach.seconds());
    // Lines of other filters are refused. The reach is the last piece's pts_time plus nb_samples
    // over rate: 29.9996 + 16/44100 ≈ 29.99996 s.
    EXPECT_FALSE(reach.read("[mp3float @ 0x55a988128600] [warning] Header missing"));
    EXPECT_TRUE(reach.read("[ashowinfo@sound_placed @ 0x5568] [info] n:2859 pts:1322563 pts_time:29.9901 pos:18401294 "
                           "fmt:s16p channels:2 chlayout:stereo rate:44100 nb_samples:421 checksum:A3FF3EC7 "
                           "plane_checksums: [ B0529F5C B0529F5C ]"));
    EXPECT_TRUE(reach.read("[ashowinfo@sound_placed @ 0x5568] [info] n:2860 pts:1322984 pts_time:29.9996 pos:-1 "
                           "fmt:s16p channels:2 chlayout:stereo rate:44100 nb_samples:16 checksum:551223B6"));
    ASSERT_TRUE(reach.seconds());
    EXPECT_NEAR(*reach.seconds(), 29.9996 + 16.0 / 44100, 1e-6);
    // A line for an earlier piece is still taken, but it does not lower the reach.
    EXPECT_TRUE(reach.read("[ashowinfo@sound_placed @ 0x5568] [info] n:3 pts:0 pts_time:0 rate:44100 nb_samples:1024"));
    EXPECT_NEAR(*reach.seconds(), 29.9996 + 16.0 / 44100, 1e-6) << "an earlier piece reaches no further";
}

TEST(PackScan, ReadsStreamScramblingAndTimeFromPackHeaders)
{
    const struct {
        const char *name;
        Sector pack;
        int stream;
        bool scrambled;
        std::optional<uint64_t> videoPts;
    } table[] = {
        {"AC-3 0x81", Pack(0xbd, 0x81, false, 900000), 0x81, false, std::nullopt},
        {"subpicture 0x20 after stuffing", Pack(0xbd, 0x20, false, 180000, 3), 0x20, false, std::nullopt},
        {"MPEG audio", Pack(0xc0), 0x1c0, false, std::nullopt},
        {"video with a time past 32 bits", Pack(0xe0, -1, false, 0x1fedcba98ull), 0x1e0, false, 0x1fedcba98ull},
        {"video without a time", Pack(0xe0), 0x1e0, false, std::nullopt},
        {"scrambled video", Pack(0xe0, -1, true, 3600), 0x1e0, true, 3600},
        {"scrambled audio", Pack(0xbd, 0x80, true), 0x80, true, std::nullopt},
        {"navigation pack", NavigationPack(), -1, false, std::nullopt},
        {"padding", Pack(0xbe), -1, false, std::nullopt},
        {"no pack at all", Sector{}, -1, false, std::nullopt},
    };
    // PackStream gives the substream for private stream 1, the PES id plus 0x100 for MPEG audio
    // and video (0xe0 becomes 0x1e0), and -1 for navigation, padding and bytes that are no pack.
    // PackVideoPts reports a time only for video.
    for (const auto &row : table) {
        EXPECT_EQ(PackStream(row.pack.data()), row.stream) << row.name;
        EXPECT_EQ(PackIsScrambled(row.pack.data()), row.scrambled) << row.name;
        EXPECT_EQ(PackVideoPts(row.pack.data()), row.videoPts) << row.name;
    }
}

TEST(PackScan, TheAddedSubpicturePackIsAWholeValidPack)
{
    // The model has two stuffing bytes. Only its first 13 bytes, the clock reference, are
    // compared, and the new pack's PES is read at byte 14, so the new pack has no stuffing.
    const Sector model = Pack(0xe0, -1, false, 45000, 2);
    const Sector pack = EmptySubpicturePack(model.data(), 0x23, 0x123456789ull);
    EXPECT_EQ(PackStream(pack.data()), 0x23);
    EXPECT_FALSE(PackIsScrambled(pack.data()));
    EXPECT_TRUE(std::equal(model.begin(), model.begin() + 13, pack.begin())) << "the model's clock reference";
    // The subpicture's time, read back as for any packet, and the padding that fills the pack exactly.
    const unsigned char *pes = pack.data() + 14;
    // Undoes the five-byte layout Pack writes: 3, 15 and 15 bits with the marker bits dropped.
    const uint64_t pts = (uint64_t(pes[9] >> 1) & 7) << 30 | uint64_t(pes[10]) << 22 | uint64_t(pes[11] >> 1) << 15 |
                         uint64_t(pes[12]) << 7 | uint64_t(pes[13] >> 1);
    EXPECT_EQ(pts, 0x123456789ull);
    // The padding packet starts where the PES ends: 14 bytes of pack header, 6 of PES header and
    // the PES length.
    const size_t padding = 14 + 6 + size_t(pes[4] << 8 | pes[5]);
    ASSERT_LT(padding + 6, kSectorSize);
    EXPECT_EQ(pack[padding + 3], 0xbe);
    EXPECT_EQ(padding + 6 + size_t(pack[padding + 4] << 8 | pack[padding + 5]), kSectorSize);
}

// A video pack that starts a group of pictures: a sequence header at the head of its payload.
Sector GroupStart(uint64_t pts)
{
    Sector s = Pack(0xe0, -1, false, pts);
    // The payload starts after the 14-byte pack header, the 9 fixed PES header bytes and the 5 PTS
    // bytes; a sequence header start code there marks a group start.
    const size_t payload = 14 + 9 + 5;
    s[payload] = 0, s[payload + 1] = 0, s[payload + 2] = 1, s[payload + 3] = 0xb3;
    return s;
}

TEST(PackScan, WhatLiesBeforeTheFirstPictureBecomesPadding)
{
    const struct {
        const char *name;
        Sector pack;
        bool kept;
    } packs[] = {
        {"navigation", NavigationPack(), true},
        {"video of a group begun before", Pack(0xe0, -1, false, 1000), false},
        {"audio of the part before", Pack(0xbd, 0x80, false, 190000), false},
        {"the first picture", GroupStart(200000), true},
        {"audio muxed behind it, its sound going on past it", Pack(0xbd, 0x80, false, 197000), true},
        {"that audio's continuation", Pack(0xbd, 0x80), true},
        {"MPEG audio a second and more before: the part before's alone", Pack(0xc0, -1, false, 110000), false},
        {"its continuation", Pack(0xc0), false},
        {"audio at the picture", Pack(0xbd, 0x80, false, 200000), true},
        {"its continuation", Pack(0xbd, 0x80), true},
        {"a stream that comes in later", Pack(0xbd, 0x81, false, 250000), true},
        {"MPEG audio after the picture", Pack(0xc0, -1, false, 200100), true},
        {"video after the picture", Pack(0xe0, -1, false, 5000), true},
        {"a subpicture", Pack(0xbd, 0x20, false, 100), true},
    };
    // The packs lie back to back, in order, as sectors of one range.
    std::vector<unsigned char> range;
    for (const auto &p : packs)
        range.insert(range.end(), p.pack.begin(), p.pack.end());
    // Packs before the first group start, at 200000, are padded. After it, audio stamped shortly
    // before the picture is kept (197000), and its lead of 200000 - 197000 = 3000 ticks is
    // reported. MPEG audio 90000 ticks (a second) earlier is padded along with its continuation.
    const std::optional<RangeStart> start = PadBeforeFirstPicture(range.data(), std::size(packs));
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->picture, 200000u);
    EXPECT_EQ(start->soundBefore, (std::map<int, uint64_t>{{0x80, 3000}})) << "the sound to cut off at the picture";
    for (size_t i = 0; i < std::size(packs); ++i) {
        // Kept packs stay byte for byte as they were; padded ones report no stream.
        const unsigned char *pack = range.data() + i * kSectorSize;
        EXPECT_EQ(std::equal(packs[i].pack.begin(), packs[i].pack.end(), pack), packs[i].kept) << packs[i].name;
        if (!packs[i].kept) {
            EXPECT_EQ(PackStream(pack), -1) << packs[i].name;
        }
    }

    // No group of pictures starts in the packs: nothing to go by, nothing changed.
    std::vector<unsigned char> headless(range.begin() + kSectorSize, range.begin() + 3 * kSectorSize);
    // The two packs after the navigation pack, neither a group start: nothing is returned and the
    // bytes stay as they were.
    const std::vector<unsigned char> before = headless;
    EXPECT_FALSE(PadBeforeFirstPicture(headless.data(), 2).has_value());
    EXPECT_EQ(headless, before);
}

// An audio pack of private stream 1 at 9000 whose first whole frame starts
// `pointer` bytes after its pointer; the payload's bytes numbered.
Sector FramedAudio(int substream, size_t pointer)
{
    Sector s = Pack(0xbd, substream, false, 9000);
    // The substream byte lies at `header`. Then come a frame count of 2 and the 16-bit pointer to
    // the first whole frame, where 1 means the byte right after the pointer.
    const size_t header = 14 + 9 + 5;
    s[header + 1] = 2;
    s[header + 2] = static_cast<unsigned char>(pointer >> 8), s[header + 3] = static_cast<unsigned char>(pointer);
    // Each payload byte holds the low bits of its own offset, so moved bytes can be matched to
    // where they came from.
    for (size_t i = header + 4; i < kSectorSize; ++i)
        s[i] = static_cast<unsigned char>(i);
    return s;
}

TEST(PackScan, AnAudioPacketStartsAtItsFirstWholeFrame)
{
    const struct {
        const char *name;
        int substream;
        size_t pointer;
        bool dropped;
    } table[] = {
        {"AC-3 with 209 bytes of a frame begun before: a padding packet", 0x80, 210, true},
        {"DTS with 3: stuffing in the packet's header", 0x89, 4, true},
        {"a frame right after the pointer", 0x80, 1, false},
        {"no frame starts in the packet", 0x80, 2020, false},
        {"LPCM has no frames to cut", 0xa0, 210, false},
    };
    // The first whole frame starts at 14 + 9 + 5 + 3 + pointer. Pointer 210 puts it at 241, so the
    // 209 bytes before it go and 2048 - 241 = 1807 stay. The freed room becomes a padding packet,
    // or, for the DTS row's 3 bytes, stuffing in the PES header. A pointer of 2020 lands past the
    // sector, and LPCM is left alone.
    for (const auto &row : table) {
        const Sector before = FramedAudio(row.substream, row.pointer);
        Sector pack = before;
        DropFrameBegunBefore(pack.data());
        if (!row.dropped) {
            EXPECT_EQ(pack, before) << row.name;
            continue;
        }
        EXPECT_EQ(PackStream(pack.data()), row.substream) << row.name;
        EXPECT_EQ(PackPts(pack.data()), 9000u) << row.name;
        // Stuffing may have lengthened the header extension, so the payload is found from its
        // length byte.
        const size_t payload = 14 + 9 + pack[14 + 8];
        EXPECT_EQ(pack[payload + 1], 2) << row.name << ": the frame count";
        EXPECT_EQ(pack[payload + 2] << 8 | pack[payload + 3], 1) << row.name << ": the pointer";
        // The packet holds the frames from the first whole one on; padding fills the pack.
        const size_t end = 14 + 6 + size_t(pack[14 + 4] << 8 | pack[14 + 5]);
        const size_t frame = 14 + 9 + 5 + 3 + row.pointer;
        ASSERT_EQ(end - (payload + 4), kSectorSize - frame) << row.name;
        EXPECT_TRUE(std::equal(before.begin() + frame, before.end(), pack.begin() + payload + 4)) << row.name;
        if (end < kSectorSize) {
            EXPECT_EQ(pack[end + 3], 0xbe) << row.name;
            EXPECT_EQ(end + 6 + size_t(pack[end + 4] << 8 | pack[end + 5]), kSectorSize) << row.name;
        }
    }
}

// The first pack past a part's end starts with the end of the part's last
// frame: that end alone is kept, without the packet's time, which belongs to
// the frames left out.
TEST(PackScan, ThePackAfterAPartKeepsOnlyTheEndOfItsLastFrame)
{
    const struct {
        const char *name;
        int substream;
        size_t pointer;
        bool kept;
    } table[] = {
        {"AC-3 with 420 bytes of a frame begun before: a padding packet after them", 0x80, 421, true},
        {"DTS with all but 3 bytes: stuffing in the packet's header", 0x89, kSectorSize - (14 + 9 + 5 + 3) - 3, true},
        {"no frame starts in the packet: all of it", 0x80, 0, true},
        {"a frame right after the pointer: nothing of the part", 0x80, 1, false},
        {"LPCM has no frames to complete", 0xa0, 421, false},
    };
    // KeepOnlyFrameBegunBefore keeps the bytes before the first new frame, drops the PTS, and sets
    // the frame count and pointer to 0. It returns false and changes nothing when a frame starts
    // right after the pointer or the stream is LPCM. Pointer 0 means no frame starts, so all the
    // payload is kept, while 421 keeps 420 bytes.
    for (const auto &row : table) {
        const Sector before = FramedAudio(row.substream, row.pointer);
        Sector pack = before;
        EXPECT_EQ(KeepOnlyFrameBegunBefore(pack.data()), row.kept) << row.name;
        if (!row.kept) {
            EXPECT_EQ(pack, before) << row.name;
            continue;
        }
        EXPECT_EQ(PackStream(pack.data()), row.substream) << row.name;
        EXPECT_EQ(PackPts(pack.data()), std::nullopt) << row.name;
        const size_t payload = 14 + 9 + pack[14 + 8];
        EXPECT_EQ(pack[payload + 1], 0) << row.name << ": the frame count";
        EXPECT_EQ(pack[payload + 2] << 8 | pack[payload + 3], 0) << row.name << ": the pointer";
        // The packet holds the bytes before the first new frame; padding or stuffing fills the pack.
        const size_t frame = row.pointer == 0 ? kSectorSize : 14 + 9 + 5 + 3 + row.pointer;
        const size_t end = 14 + 6 + size_t(pack[14 + 4] << 8 | pack[14 + 5]);
        ASSERT_EQ(end - (payload + 4), frame - (14 + 9 + 5 + 4)) << row.name;
        EXPECT_TRUE(std::equal(before.begin() + 14 + 9 + 5 + 4, before.begin() + frame, pack.begin() + payload + 4))
            << row.name;
        if (end < kSectorSize) {
            EXPECT_EQ(pack[end + 3], 0xbe) << row.name;
            EXPECT_EQ(end + 6 + size_t(pack[end + 4] << 8 | pack[end + 5]), kSectorSize) << row.name;
        }
    }
}

// A navigation pack whose group shows its first picture at `shown` and its last before `end`.
Sector GroupNavigation(uint32_t shown, uint32_t end)
{
    Sector s = NavigationPack();
    // The system header's 18 bytes after its first six end at byte 38, where the 0xbf packet
    // starts.
    const unsigned char system[] = {0, 0, 1, 0xbb, 0, 18};
    std::copy(std::begin(system), std::end(system), s.begin() + 14);
    const unsigned char pci[] = {0, 0, 1, 0xbf, 0x03, 0xd4, 0x00};
    std::copy(std::begin(pci), std::end(pci), s.begin() + 38);
    // That packet's payload begins at byte 45; its bytes 12 and 16 take the first shown time and
    // the end time, big-endian.
    for (int i = 0; i < 4; ++i) {
        s[45 + 12 + i] = static_cast<unsigned char>(shown >> (24 - 8 * i));
        s[45 + 16 + i] = static_cast<unsigned char>(end >> (24 - 8 * i));
    }
    return s;
}

// A video pack that starts a GOP decoded from pts, its header's closed and broken-link flags given.
Sector GroupHeader(uint64_t pts, unsigned char flags)
{
    Sector s = Pack(0xe0, -1, false, pts);
    const unsigned char gop[] = {0, 0, 1, 0xb8, 0, 8, 0, flags};
    // The group header start code opens the payload; the flags byte after it holds the closed and
    // broken-link bits used below.
    std::copy(std::begin(gop), std::end(gop), s.begin() + 14 + 9 + 5);
    return s;
}

// An open group's first pictures are shown before its first decoded one,
// from the group before it, where that group plays on the same clock.
TEST(PackScan, AnOpenGroupShowsPicturesBeforeItsFirstDecodedOne)
{
    constexpr unsigned char kOpen = 0x00, kClosed = 0x40, kBroken = 0x20;
    const struct {
        const char *name;
        Sector previous, navigation, group;
        std::optional<uint64_t> shown;
    } table[] = {
        {"open: two B pictures first", GroupNavigation(8400, 50400), GroupNavigation(50400, 93600),
         GroupHeader(57600, kOpen), 50400},
        {"closed", GroupNavigation(8400, 50400), GroupNavigation(50400, 93600), GroupHeader(50400, kClosed),
         std::nullopt},
        {"cut from the group before", GroupNavigation(8400, 50400), GroupNavigation(50400, 93600),
         GroupHeader(57600, kBroken), std::nullopt},
        {"the group before on another clock", GroupNavigation(900000, 943200), GroupNavigation(50400, 93600),
         GroupHeader(57600, kOpen), std::nullopt},
        {"no navigation pack at the group's start", GroupNavigation(8400, 50400), Pack(0xbd, 0x80, false, 50400),
         GroupHeader(57600, kOpen), std::nullopt},
    };
    for (const auto &row : table) {
        std::vector<unsigned char> packs(row.navigation.begin(), row.navigation.end());
        for (const Sector &pack : {Pack(0xbd, 0x80, false, 40000), row.group})
            packs.insert(packs.end(), pack.begin(), pack.end());
        // Each row's range is the navigation pack, an audio pack and the group header. The open
        // group starts at 50400, where the group before ended, so its pictures are shown from
        // 50400 although its first decoded one is 57600. A closed or broken-link group, a group
        // before that ended at 943200, or a range not led by a navigation pack gives nothing.
        EXPECT_EQ(OpenGroupFirstShown(packs.data(), 3, row.previous.data()), row.shown) << row.name;
    }

    // Read from the group before: its pictures are decoded and cut away, and
    // the sound is kept from the last packet stamped before the first shown picture.
    std::vector<unsigned char> range;
    for (const Sector &pack : {GroupNavigation(8400, 50400), GroupHeader(15600, kOpen), Pack(0xbd, 0x80, false, 20000),
                               GroupNavigation(50400, 93600), GroupHeader(57600, kOpen),
                               Pack(0xbd, 0x80, false, 48000), Pack(0xbd, 0x80, false, 51000)})
        range.insert(range.end(), pack.begin(), pack.end());
    // With 50400 as the first shown picture, the group before (decoded from 15600) is kept for
    // decoding and its audio at 20000 is padded. The last audio before 50400, at 48000, is kept
    // with a lead of 2400.
    const std::optional<RangeStart> start = PadBeforeFirstPicture(range.data(), 7, 50400);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->picture, 50400u);
    EXPECT_EQ(start->decoded, 15600u);
    EXPECT_EQ(start->soundBefore, (std::map<int, uint64_t>{{0x80, 2400}}));
    EXPECT_EQ(PackStream(range.data() + 1 * kSectorSize), 0x1e0) << "the group before is decoded";
    EXPECT_EQ(PackStream(range.data() + 2 * kSectorSize), -1) << "its sound is not";
}

// A subpicture unit of stream 0x20 stamped pts, of 3000 bytes: its picture,
// then a sequence at date 0 that shows it and one at date `hidden` that
// hides it, the last 20 bytes; carried by a pack with the time and one
// without, filled to the unit's end.
std::vector<Sector> SubpicturePacks(uint64_t pts, unsigned hidden)
{
    std::vector<unsigned char> unit(3000, 0x11);
    const size_t show = unit.size() - 20, hide = show + 6;
    // The head holds the unit size 0x0bb8 = 3000 and the offset 2980 of the first sequence. Each
    // sequence holds its date and the offset of the next, and the second points to itself as the
    // last.
    const unsigned char head[] = {0x0b, 0xb8, static_cast<unsigned char>(show >> 8), static_cast<unsigned char>(show)};
    const unsigned char sequences[] = {0, 0, static_cast<unsigned char>(hide >> 8), static_cast<unsigned char>(hide), 0x01, 0xff,
                                       static_cast<unsigned char>(hidden >> 8), static_cast<unsigned char>(hidden),
                                       static_cast<unsigned char>(hide >> 8), static_cast<unsigned char>(hide), 0x02, 0xff};
    std::copy(std::begin(head), std::end(head), unit.begin());
    std::copy(std::begin(sequences), std::end(sequences), unit.begin() + long(show));
    std::vector<Sector> packs{Pack(0xbd, 0x20, false, pts), Pack(0xbd, 0x20)};
    // The first pack's payload starts after the substream byte, at 14 + 9 + 5 + 1 = 29, so it
    // carries 2019 bytes and the second pack the other 981.
    const size_t first = kSectorSize - (14 + 9 + 5 + 1);
    std::copy(unit.begin(), unit.begin() + long(first), packs[0].begin() + 14 + 9 + 5 + 1);
    std::copy(unit.begin() + long(first), unit.end(), packs[1].begin() + 14 + 9 + 1);
    const size_t length = 3 + 1 + (unit.size() - first); // the second packet ends with the unit
    // Bytes 18 and 19 are the second pack's PES length: 3 header bytes, the substream byte and 981
    // bytes, 985 in all.
    packs[1][18] = static_cast<unsigned char>(length >> 8), packs[1][19] = static_cast<unsigned char>(length);
    return packs;
}

// A unit is gathered from its packs among those of other streams, up to its
// size; its display times read from its sequences; moved later, it shows
// from then on and is hidden when it was, to half a date step (512 ticks),
// or, where the pictures' times are known, on the same picture.
TEST(SubpictureUnit, IsGatheredAcrossPacksAndMovedWithItsEndKept)
{
    const std::vector<Sector> unit = SubpicturePacks(900000, 100);
    SubpictureUnits units(0x20);
    const Sector packs[] = {Pack(0xbd, 0x20), Pack(0xbd, 0x21, false, 1000), unit[0], Pack(0xe0, -1, false, 990000),
                            unit[1]};
    std::optional<SubpictureUnit> gathered;
    // Only the pack that completes the unit returns it. The leading continuation of a unit begun
    // elsewhere, the other substream and the video are passed over.
    for (size_t i = 0; i < std::size(packs); ++i) {
        gathered = units.add(packs[i].data());
        EXPECT_EQ(gathered.has_value(), i + 1 == std::size(packs)) << "pack " << i;
    }
    ASSERT_TRUE(gathered);
    EXPECT_EQ(gathered->packs(), unit) << "its own packs, the end of one begun elsewhere and other streams passed over";
    EXPECT_EQ(gathered->pts(), 900000u);
    EXPECT_EQ(gathered->start(), 900000u);
    // The hide date counts in steps of 1024 ticks: 100 steps give 900000 + 102400 = 1002400.
    EXPECT_EQ(gathered->end(), 900000u + 100 * 1024);

    // Hidden at 1002400 on the disc.
    const struct {
        uint64_t later;
        uint32_t pictureTicks;
        uint64_t end;
    } table[] = {
        {900000, 0, 1002400},
        {930000, 0, 1002704},  // 29 steps earlier: 304 ticks late
        {950000, 0, 1002224},  // 49 steps earlier: 176 ticks early
        {1100000, 0, 1100000}, // moved past its end: hidden at once
        // A picture at 1002300, 100 ticks before the end: still shown (50 steps earlier, not 51).
        {951900, 3600, 1003100},
        // A picture at 1002500, 100 ticks after the end: still not shown (51 steps earlier, not 50).
        {952100, 3600, 1002276},
    };
    // The hide time stays on whole steps, nearest the old one: from 930000, 72400 ticks are 70.7
    // steps, so 71 steps end it at 1002704. With 3600-tick pictures counted from the new start,
    // 951900 must still show the picture at 1002300, so 50 steps (1003100). From 952100, it must
    // hide before the picture at 1002500, so 49 steps (1002276).
    for (const auto &row : table) {
        SubpictureUnit moved = *gathered;
        moved.moveTo(row.later, row.pictureTicks);
        EXPECT_EQ(PackPts(moved.packs()[0].data()), row.later) << row.later;
        EXPECT_EQ(moved.start(), row.later) << row.later;
        EXPECT_EQ(moved.end(), row.end) << row.later;
    }
}

// The part's sound goes on in the sectors after it: its audio stamped before
// the end of its last picture, and nothing else, until every stream is past it.
TEST(PartTail, TakesTheAudioStampedBeforeThePartsEnd)
{
    Sector first = GroupStart(9000);
    first[14 + 9 + 5 + 7] = 0x13; // 25 pictures a second: 3600 ticks each
    // The part starts at 9000.
    PartTail tail(9000);
    // Each noted video time counts; the part ends after its latest picture: 12000 + 3600 = 15600.
    for (const Sector &pack : {first, Pack(0xbd, 0x80, false, 10000), Pack(0xe0, -1, false, 12000),
                               Pack(0xbd, 0x81, false, 11000), Pack(0xe0, -1, false, 10800)})
        tail.notePart(pack.data());
    EXPECT_EQ(tail.end(), 15600u) << "the last picture's time and length";
    using Share = PartTail::Share;
    const struct {
        const char *name;
        Sector pack;
        Share share;
        bool finished; // after this pack
    } after[] = {
        {"the next part's picture", Pack(0xe0, -1, false, 15600), Share::None, false},
        {"audio of the last picture", Pack(0xbd, 0x80, false, 14000), Share::Whole, false},
        {"its continuation", Pack(0xbd, 0x80), Share::Whole, false},
        {"a subpicture", Pack(0xbd, 0x20, false, 14000), Share::None, false},
        {"another audio stream before the end", Pack(0xc0, -1, false, 15000), Share::Whole, false},
        {"audio of the next part: the end of the part's last frame", Pack(0xbd, 0x80, false, 15600), Share::FrameEnd,
         false},
        {"its continuation", Pack(0xbd, 0x80), Share::None, false},
        {"a stream's time going back: another title", Pack(0xbd, 0x81, false, 10500), Share::None, false},
        {"MPEG audio of the next part", Pack(0xc0, -1, false, 16000), Share::FrameEnd, true},
        {"audio of a stream past the end, later", Pack(0xbd, 0x80, false, 14500), Share::None, true},
    };
    // Audio stamped before 15600 is Whole, with its continuations; video and subpictures are None.
    // A stream's first packet at or past the end is FrameEnd and its later packets None. A stream
    // whose time goes back belongs to another title. Once each audio stream has passed the end or
    // gone back, finished() holds and every pack is None.
    for (const auto &p : after) {
        EXPECT_EQ(tail.share(p.pack.data()), p.share) << p.name;
        EXPECT_EQ(tail.finished(), p.finished) << p.name;
    }

    // A cell whose clock restarts within the part: its end is that clock's.
    PartTail restarted(9000);
    // The picture at 900000 followed by one at 20000 shows a restart, and the end follows the
    // latest clock: 20000 + 3600 = 23600.
    for (const Sector &pack : {first, Pack(0xe0, -1, false, 900000), Pack(0xe0, -1, false, 20000)})
        restarted.notePart(pack.data());
    EXPECT_EQ(restarted.end(), 23600u);

    // A last group whose sound plays on past its pictures: the part ends with
    // the group; a group end within the rounding of the times changes nothing.
    for (const auto &[groupEnd, end] : {std::pair<uint64_t, uint64_t>{915600, 915600}, {15600 + 3000, 15600}}) {
        PartTail closing(9000);
        for (const Sector &pack : {first, Pack(0xe0, -1, false, 12000)})
            closing.notePart(pack.data());
        // A group end far past the pictures (915600) moves the end there, so later audio stays
        // Whole; 18600 leaves 15600.
        closing.setGroupEnd(groupEnd);
        EXPECT_EQ(closing.pictureEnd(), 15600u);
        EXPECT_EQ(closing.end(), end) << groupEnd;
        EXPECT_EQ(closing.share(Pack(0xbd, 0x80, false, 600000).data()), end > 15600 ? Share::Whole : Share::None)
            << "the closing sound after the range, at " << groupEnd;
    }

    // Pictures from before the part's start: the sectors after it belong to another title.
    PartTail other(9000);
    other.notePart(first.data());
    other.notePart(Pack(0xbd, 0x80, false, 9500).data());
    EXPECT_EQ(other.share(Pack(0xbd, 0x80, false, 9800).data()), Share::Whole);
    // Video at 3000, before the part's start at 9000, finishes the tail at once, so audio at 9900
    // is None although it lies inside the part.
    EXPECT_EQ(other.share(Pack(0xe0, -1, false, 3000).data()), Share::None);
    EXPECT_TRUE(other.finished());
    EXPECT_EQ(other.share(Pack(0xbd, 0x80, false, 9900).data()), Share::None);
}

PackStreams Opening(std::initializer_list<Sector> packs)
{
    // Packs are added in order, so the streams are known in the order they first appear.
    PackStreams streams;
    for (const Sector &p : packs)
        streams.add(p.data());
    return streams;
}

TEST(StreamChoice, TakesTheAskedStreamsOrSaysWhatItTakesInstead)
{
    // The sectors hold 0x81 before 0x80, which the row with no audio chosen relies on.
    const PackStreams twoTracks = Opening({NavigationPack(), Pack(0xe0), Pack(0xbd, 0x81), Pack(0xbd, 0x80),
                                           Pack(0xbd, 0x20)});
    const PackStreams mpegAudio = Opening({Pack(0xe0), Pack(0xc0)});
    const PackStreams silent = Opening({Pack(0xe0)});
    // The subtitles the IFO lists; 0x22 is listed but lies in no pack.
    const std::set<int> listed{0x20, 0x22};
    const struct {
        const char *name;
        const PackStreams &opening;
        int audio;
        bool later; // the audio stream was found after the opening
        int subtitle;
        const char *map;
        int stream; // the map's stream in ffmpeg's numbering
        int burned;
        const char *note; // "" for none
    } table[] = {
        {"both as asked", twoTracks, 0x80, false, 0x20, "0:i:0x80", 0x80, 0x20, ""},
        {"second track", twoTracks, 0x81, false, 0, "0:i:0x81", 0x81, 0, ""},
        {"no audio chosen: the first in the stream", twoTracks, 0, false, 0, "0:a:0", 0x81, 0, "taking the first, 0x81"},
        {"audio not in the sectors", twoTracks, 0x82, false, 0, "0:a:0", 0x81, 0, "warning: audio stream 0x82 is not in the sectors"},
        {"audio found after the opening", twoTracks, 0x82, true, 0, "0:i:0x82", 0x82, 0, ""},
        {"MPEG audio by its DVD id", mpegAudio, 0xc0, false, 0, "0:i:0x1c0", 0x1c0, 0, ""},
        {"no audio at all", silent, 0x80, false, 0, "", -1, 0, "no audio stream"},
        {"subtitle listed by the IFO, first picture later", twoTracks, 0x80, false, 0x22, "0:i:0x80", 0x80, 0x22, ""},
        {"subtitle neither seen nor listed", twoTracks, 0x80, false, 0x21, "0:i:0x80", 0x80, 0, "warning: subtitle 0x21 is not on this title"},
        {"an audio id as subtitle", twoTracks, 0x80, false, 0x81, "0:i:0x80", 0x80, 0, "0x81 is not on this title"},
    };
    // A chosen audio id is mapped by id when it is seen in the opening or found later. With none
    // chosen, or one not seen, "0:a:0" takes the first audio, with a note. No audio at all gives
    // an empty map and -1. A subtitle is burned only if seen or listed, and an audio id given as a
    // subtitle is refused with a warning.
    for (const auto &row : table) {
        const StreamChoice choice = ChooseStreams(row.audio, row.subtitle, row.opening, row.later, listed);
        EXPECT_EQ(choice.audioMap, QString::fromLatin1(row.map)) << row.name;
        EXPECT_EQ(choice.audioStream, row.stream) << row.name;
        EXPECT_EQ(choice.subtitleId, row.burned) << row.name;
        // An empty note means the choice must add none at all.
        if (*row.note) {
            EXPECT_TRUE(choice.notes.join(u'\n').contains(QLatin1String(row.note)))
                << row.name << ": " << Line(choice.notes);
        } else {
            EXPECT_TRUE(choice.notes.isEmpty()) << row.name << ": " << Line(choice.notes);
        }
    }
}

TEST(DiscFolder, FindsTheVideoTsFolderInAnyCase)
{
    const struct {
        const char *name;
        QStringList folders;
        const char *opened; // "" for the folder itself
    } table[] = {
        {"upper case", {"VIDEO_TS", "AUDIO_TS"}, "VIDEO_TS"},
        {"lower case", {"video_ts"}, "video_ts"},
        {"mixed case", {"Video_Ts"}, "Video_Ts"},
        {"two spellings: libdvdread's own first", {"Video_TS", "VIDEO_TS"}, "VIDEO_TS"},
        {"a longer name is no VIDEO_TS folder", {"video_ts_rips"}, ""},
        {"the files themselves", {}, ""},
    };
    // VIDEO_TS matches in any case but only as the whole name, and with two spellings the
    // upper-case one wins. With no such folder, the given folder itself is returned.
    for (const auto &row : table) {
        QTemporaryDir dir;
        for (const QString &f : row.folders)
            ASSERT_TRUE(QDir(dir.path()).mkdir(f));
        const QString expected = *row.opened ? dir.filePath(QString::fromLatin1(row.opened)) : dir.path();
        EXPECT_EQ(DiscFilesFolder(dir.path()), expected) << row.name;
    }
}

TEST(EncoderConsole, KnowsFfmpegsReportsOfAnUnwritableOutput)
{
    const struct {
        const char *line;
        bool writeError;
    } table[] = {
        {"Error writing trailer of file:/dev/full: No space left on device", true},
        {"Error closing file file:/out/a.avi: Input/output error", true},
        {"av_interleaved_write_frame(): No space left on device", true},
        {"Error muxing a packet for output file #0", true},
        {"[ac3 @ 0x55] incomplete frame", false},
        {"Error while decoding stream #0:3: Invalid data found when processing input", false},
        {"file:/in/Error writing trailer of.avi: No such file or directory", false},
    };
    // Only reports of a failed write, close or mux of the output count; decoding errors do not,
    // nor does the phrase inside a file name.
    for (const auto &row : table)
        EXPECT_EQ(IsOutputWriteError(row.line), row.writeError) << row.line;
}

// What a stand-in writes on its standard output and error, merged as the program reads them.
std::string Merged(const std::function<void()> &write)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    // Buffered output from before is flushed first, so it does not land in the pipe.
    std::fflush(nullptr);
    // Descriptors 1 and 2 are saved and both pointed at the pipe's write end, so the two streams
    // merge in the order written.
    const int out = ::dup(1), err = ::dup(2);
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    write();
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
    ::close(fds[1]);
    // Every write end was closed first, so read returns 0 once the text is drained.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(fds[0]);
    return text;
}

// A message after a status line that ends in a carriage return starts a line
// of its own: on the console it would overwrite the status and keep its tail.
TEST(EncoderConsole, MessagesNeverOverwriteAStatusLine)
{
    // Progress lines print a status line ending in a carriage return, and the next message must
    // start a line of its own, hence "\r\n" right after "speed=1.0x".
    const std::string text = Merged([] {
        ProgressReport report;
        FfmpegEndReport end;
        const ToolStreams streams = ConversionStreams(report, end);
        for (const char *line : {"out_time_us=2000000", "total_size=1024", "speed=1.0x", "progress=continue"})
            streams.progressLine(line);
        SayAs("mydvd.dll", "cannot read sector 4000");
        RelayToolLine("Conversion failed!");
        for (const char *line : {"out_time_us=3000000", "progress=end"})
            streams.progressLine(line);
        SayAs("mydvd.dll", "done");
    });
    EXPECT_NE(text.find("speed=1.0x\r\nmydvd.dll: cannot read sector 4000\nffmpeg: Conversion failed!\n"),
              std::string::npos)
        << text;
    // After progress=end, the status line is ended once, so the next message follows a single
    // newline, never an empty line.
    EXPECT_NE(text.find("\nmydvd.dll: done\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n\nmydvd.dll: done"), std::string::npos) << text;
}

} // namespace
