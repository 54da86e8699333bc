// The sound of DVD parts ripped through mydvd.dll, on titles authored at a
// real disc rate (5 Mb/s video, DVD muxing, dvdauthor), where a moment's
// sound lies in the sectors ahead of its picture and a late audio stream's
// first packet lies far past a part's opening sectors, and a 5.1 stream is
// mixed down to stereo. The outputs' sound is measured from the decoded
// samples: where a tone starts, which tone sounds, whether anything sounds at
// all and how loud it gets.

#include "tests/support/decoded_sound.h"
#include "tests/support/mydvd_line.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace ravenmoor::test;

constexpr double kLoud = 400; // the discs' tones are about 2900 (root mean square), a little less through AMR-NB
constexpr double kSilent = 30;

// An audio stream of a test title: a lavfi source, from a second of the title on.
struct Track {
    QString source;
    double from = 0;
    const char *codec = "ac3";
    int channels = 2;
    const char *bitrate = "192k";
};

// An NTSC title at the rate of a real disc, its audio streams in the order
// given (AC-3 ones numbered 0x80 on, MP2 ones 0xc0 on), with chapter marks.
bool AuthorTitle(const QString &dir, double seconds, const std::vector<Track> &tracks, const QString &chapters)
{
    QTemporaryDir work;
    const QString mpg = work.filePath(QStringLiteral("title.mpg"));
    QStringList args{"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("testsrc2=size=720x480:rate=30000/1001:duration=%1").arg(seconds)};
    QStringList maps{"-map", "0:v"};
    QString audio;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].from > 0)
            args << "-itsoffset" << QString::number(tracks[i].from);
        args << "-f" << "lavfi" << "-i" << tracks[i].source;
        maps << "-map" << QStringLiteral("%1:a").arg(i + 1);
        maps << QStringLiteral("-c:a:%1").arg(i) << QLatin1String(tracks[i].codec);
        maps << QStringLiteral("-ac:a:%1").arg(i) << QString::number(tracks[i].channels);
        maps << QStringLiteral("-b:a:%1").arg(i) << QLatin1String(tracks[i].bitrate);
        audio += QStringLiteral("<audio lang=\"en\"/>");
    }
    args += maps + dvdVideoOptions(QStringLiteral("ntsc")) +
            QStringList{"-g", "15", "-b:v", "5000k", "-minrate", "0", "-maxrate", "8000k"} +
            QStringList{"-t", QString::number(seconds)} + dvdMuxOptions() + QStringList{mpg};
    return runProgram(QStringLiteral("ffmpeg"), args) == 0 &&
           authorDvd(dir, QStringLiteral("ntsc"),
                     QStringLiteral("<titleset><titles><video format=\"ntsc\" aspect=\"4:3\"/>%1<pgc><vob file=\"%2\" "
                                    "chapters=\"%3\"/></pgc></titles></titleset>")
                         .arg(audio, mpg, chapters));
}

QString Sine(int hz, double seconds)
{
    return QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(hz).arg(seconds);
}

// The cells of title set 1's title, with the second each starts at.
struct Part {
    Cell cell;
    double start = 0;
};

std::vector<Part> PartsOf(const QString &disc)
{
    std::vector<Part> parts;
    double start = 0;
    for (const Cell &cell : CellsOf(disc, 1)) {
        parts.push_back({cell, start});
        start += cell.seconds;
    }
    return parts;
}

// A group of pictures of title set 1: its first sector and the second of the title it starts at.
struct Group {
    uint32_t sector = 0;
    double start = 0;
};

// The group of pictures that starts nearest the second given: the video
// packs that hold a sequence header, by their presentation times.
Group GroupNear(const QString &disc, double second)
{
    QFile vob(disc + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"));
    if (!vob.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = vob.readAll();
    const auto byte = [&data](qsizetype i) { return uint64_t(uchar(data[i])); };
    std::optional<uint64_t> first;
    Group nearest{0, -100};
    for (qsizetype pack = 0; pack + 2048 <= data.size(); pack += 2048) {
        const qsizetype pes = pack + 14 + (byte(pack + 13) & 7);
        const qsizetype payload = pes + 9 + qsizetype(byte(pes + 8));
        if (byte(pes + 3) != 0xe0 || (byte(pes + 7) & 0x80) == 0 ||
            !data.mid(payload, pack + 2048 - payload).contains(QByteArray("\x00\x00\x01\xb3", 4)))
            continue;
        const qsizetype p = pes + 9;
        const uint64_t pts = (byte(p) >> 1 & 7) << 30 | byte(p + 1) << 22 | (byte(p + 2) >> 1) << 15 | byte(p + 3) << 7 |
                             byte(p + 4) >> 1;
        first = first.value_or(pts);
        const Group group{uint32_t(pack / 2048), double(pts - *first) / 90000};
        if (std::abs(group.start - second) < std::abs(nearest.start - second))
            nearest = group;
    }
    return nearest;
}

// Every channel of a 5.1 stream the same tone peaking at -3 dBFS: mixed
// down by adding them up, the front channels would reach +4.7 dBFS.
QString SurroundTone(double seconds)
{
    QStringList channels;
    for (int c = 0; c < 6; ++c)
        channels << QStringLiteral("0.708*sin(2*PI*440*t)");
    return QStringLiteral("aevalsrc='%1':s=48000:d=%2:c=5.1").arg(channels.join(u'|')).arg(seconds);
}

Part WholeTitle(const std::vector<Part> &parts)
{
    return {{parts.front().cell.first, parts.back().cell.last, parts.back().start + parts.back().cell.seconds}, 0};
}

const QString kAvi = QStringLiteral(" -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec mp2 -f avi ");
const QString kMp3 = QStringLiteral(" -vn -acodec libmp3lame -f mp3 ");
const QString kThreeGp = QStringLiteral(" -vcodec h263 -acodec libopencore_amrnb -f 3gp ");

// The profiles of the stepping title's rips, with how late their codec alone
// makes the sound (measured): MPEG audio layer II in an AVI by 481 samples
// at 44.1 kHz, AMR-NB by 40 at 8 kHz; ffmpeg takes MP3's own delay off.
struct Output {
    QString profile;
    double codecDelay;
};
const Output kAviOut{kAvi, 481.0 / 44100};
const Output kMp3Out{kMp3, 0};
const Output kThreeGpOut{kThreeGp, 40.0 / 8000};

// The late streams of the first table: AC-3 1250 Hz from these seconds of a 30-s title.
constexpr int kLateStarts[] = {2, 8, 12, 20};
constexpr int kLateHz = 1250;

// How late an output's sound may start by its codec alone (see Output).
constexpr double kCodecDelay = 0.015;
// The shortest silence looked for inside a part's sound.
constexpr double kStretch = 0.02;

// Each second of the stepping title has a tone of its own: 400 Hz, 500 Hz, ...
double StepHz(double second) { return 400 + 100 * std::floor(second); }

// Where in from..to of a part that starts `partStart` into the stepping title
// a window of `length` seconds holds one tone, clear of the changes by 0.05 s
// whichever way the output's clock is off; -1 for nowhere.
double SteadyWindow(double partStart, double from, double to, double length)
{
    for (double at = from; at + length <= to; at += 0.01) {
        const double a = partStart + at - 0.05, b = partStart + at + length + 0.05;
        if (std::floor(a) == std::floor(b))
            return at;
    }
    return -1;
}

class DvdPartSound : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        coreApp();
        s_dir = new QTemporaryDir;
        for (const int start : kLateStarts) {
            // AC-3 440 Hz (0x80), MP2 660 Hz (0xc0), then the late AC-3 stream (0x81), in
            // chapters at 0 and 15 s.
            const QString disc = s_dir->filePath(QStringLiteral("late %1").arg(start));
            s_made = s_made && AuthorTitle(disc, 30,
                                           {{Sine(440, 31)}, {Sine(660, 31), 0, "mp2"},
                                            {Sine(kLateHz, 31 - start), double(start)}},
                                           QStringLiteral("0,15"));
            s_late[start] = disc;
        }
        // Chapters of 4.5, 1, 4 and 4.5 s, their marks inside a tone's second.
        s_stepping = s_dir->filePath(QStringLiteral("stepping"));
        s_made = s_made && AuthorTitle(s_stepping, 14,
                                       {{QStringLiteral("aevalsrc=0.125*sin(2*PI*(400+100*floor(t))*t):s=48000:d=15")}},
                                       QStringLiteral("0,4.5,5.4,9.5"));
        s_surround = s_dir->filePath(QStringLiteral("surround"));
        s_made = s_made && AuthorTitle(s_surround, 4, {{SurroundTone(5), 0, "ac3", 6, "448k"}}, QStringLiteral("0"));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_made); }

    // Rips part of disc with the audio stream given into `name`; a failed rip fails the test.
    Sound rip(const QString &disc, const Part &part, const char *audio, const QString &profile, const char *name)
    {
        const QString output = m_out.filePath(QString::fromUtf8(name));
        QString line = DvdLine(Address(disc, part.cell.first, part.cell.last, audio, "0"), output, {}, profile);
        if (profile == kThreeGp)
            line = WithAmrPieces(line);
        const Finished run = RunLine(line);
        EXPECT_EQ(run.ends, QList<quint32>{0}) << name << "\n" << run.text().toStdString();
        EXPECT_FALSE(run.text().contains(QLatin1String("warning"))) << name << "\n" << run.text().toStdString();
        return SoundOf(output);
    }

    static QTemporaryDir *s_dir;
    static std::map<int, QString> s_late;
    static QString s_stepping;
    static QString s_surround;
    static bool s_made;
    QTemporaryDir m_out;
};

QTemporaryDir *DvdPartSound::s_dir = nullptr;
std::map<int, QString> DvdPartSound::s_late;
QString DvdPartSound::s_stepping;
QString DvdPartSound::s_surround;
bool DvdPartSound::s_made = true;

// A late stream sounds where it lies on the disc, silence before it, to the
// end of the part: for the whole title and for the part that starts three
// seconds before the stream, with a picture and without.
TEST_F(DvdPartSound, ALateStreamSoundsWhereItLiesWhateverItsLead)
{
    for (const int start : kLateStarts) {
        const std::vector<Part> parts = PartsOf(s_late[start]);
        ASSERT_FALSE(parts.empty()) << start;
        const Part title = WholeTitle(parts);
        // dvdauthor starts no chapter (nor VOBU) before every audio stream has
        // begun: the part three seconds before the stream starts at a group of
        // pictures there, as a cut mark may, and ends with its chapter.
        Part before = title;
        if (start > 3) {
            const Group group = GroupNear(s_late[start], start - 3);
            const Part &chapter = parts[group.start < parts.back().start ? 0 : parts.size() - 1];
            const double end = chapter.start + chapter.cell.seconds;
            before = {{group.sector, chapter.cell.last, end - group.start}, group.start};
            ASSERT_NEAR(before.start, start - 3, 0.3) << start;
        }
        const struct {
            const char *name;
            Part part;
            QString profile;
        } table[] = {{"title.avi", title, kAvi}, {"title.mp3", title, kMp3}, {"part.avi", before, kAvi}};
        for (const auto &row : table) {
            const std::string name = "stream from " + std::to_string(start) + " s, " + row.name;
            const Sound sound = rip(s_late[start], row.part, "0x81", row.profile, row.name);
            const double toneFrom = start - row.part.start;
            EXPECT_NEAR(sound.onset(), toneFrom, 0.1) << name;
            EXPECT_LT(sound.level(0, toneFrom - 0.15), kSilent) << name;
            EXPECT_NEAR(sound.frequency(toneFrom + 0.3, toneFrom + 0.8), kLateHz, 30) << name;
            EXPECT_NEAR(sound.seconds(), row.part.cell.seconds, 0.05) << name;
            EXPECT_GT(sound.level(row.part.cell.seconds - 0.1, row.part.cell.seconds), kLoud)
                << name << ": sounds to its last tenth of a second";
        }
    }
}

// The sound of a part's first moments lies in a packet stamped before its
// first picture, that of its last moments after its last sector: every part
// holds its own sound from its first picture to its last, in time with its
// pictures, one of a second too, in every kind of output, so the parts end
// to end hold the title's.
TEST_F(DvdPartSound, EachPartHoldsItsOwnSoundToItsEnd)
{
    const std::vector<Part> parts = PartsOf(s_stepping);
    ASSERT_EQ(parts.size(), 4u);
    ASSERT_LT(parts[1].cell.seconds, 1.4) << "the short part";
    struct Row {
        std::string name;
        Part part;
        Output output;
    };
    std::vector<Row> table;
    for (size_t i = 0; i < parts.size(); ++i)
        table.push_back({"chapter " + std::to_string(i + 1) + ".avi", parts[i], kAviOut});
    // A part may start at any group of pictures: this one's first audio
    // packet is stamped a fraction of a frame before its first picture.
    const Group group = GroupNear(s_stepping, 3);
    const double firstEnd = parts[0].start + parts[0].cell.seconds;
    ASSERT_NEAR(group.start, 3, 0.3);
    table.push_back({"from 3 s.avi", {{group.sector, parts[0].cell.last, firstEnd - group.start}, group.start}, kAviOut});
    table.push_back({"chapter 1.mp3", parts[0], kMp3Out});
    table.push_back({"chapter 1.3gp", parts[0], kThreeGpOut});
    table.push_back({"chapter 2.mp3", parts[1], kMp3Out});
    for (const Row &row : table) {
        const Sound sound = rip(s_stepping, row.part, "0x80", row.output.profile, row.name.c_str());
        const double seconds = row.part.cell.seconds;
        EXPECT_NEAR(sound.seconds(), seconds, 0.05) << row.name;
        // Sound from its first picture to its last tenth of a second: the
        // audio packet stamped before the first picture carries the sound of
        // its first moments.
        EXPECT_LT(sound.onset(), kCodecDelay) << row.name;
        double silentFrom = -1;
        for (double at = kCodecDelay; at + kStretch <= seconds + 1e-6 && silentFrom < 0; at += kStretch) {
            if (sound.level(at, at + kStretch) < kLoud)
                silentFrom = at;
        }
        EXPECT_LT(silentFrom, 0) << row.name << ": silent from " << silentFrom << " s of " << seconds;
        // Its own tones, not the neighbours': in its first and its last tenth of a second.
        for (const double near : {kCodecDelay, seconds - 0.3}) {
            const double at = SteadyWindow(row.part.start, near, near + 0.3, 0.06);
            ASSERT_GE(at, 0) << row.name;
            EXPECT_NEAR(sound.frequency(at, at + 0.06), StepHz(row.part.start + at + 0.03), 30)
                << row.name << " at " << at << " s";
        }
        // In time with the pictures: the tone changes at the title's next
        // whole second, counted from the part's first picture.
        const double start = GroupNear(s_stepping, row.part.start).start;
        const double change = std::ceil(start + 0.1) - start;
        ASSERT_LT(change, seconds - 0.1) << row.name;
        EXPECT_NEAR(sound.toneChange(change - 0.05, change + 0.1, StepHz(start + change - 0.5),
                                     StepHz(start + change + 0.5)),
                    change + row.output.codecDelay, 0.002)
            << row.name;
    }
}

// A 5.1 stream mixed down to stereo is scaled so that it cannot pass full
// scale, in the formats whose encoders take samples past it as they are (AC-3
// and AAC) as much as in the others, and is still heard at its own level.
TEST_F(DvdPartSound, AMixdownNeverPassesFullScale)
{
    const Part title = WholeTitle(PartsOf(s_surround));
    const struct {
        const char *name;
        QString profile;
    } table[] = {
        {"surround.avi", QStringLiteral(" -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec ac3 -ar 48000 -f avi ")},
        {"surround.m4a", QStringLiteral(" -vn -acodec aac -f ipod ")},
        {"surround.mkv", QStringLiteral(" -vcodec mpeg4 -pix_fmt yuv420p -acodec aac -f matroska ")},
    };
    for (const auto &row : table) {
        const Sound sound = rip(s_surround, title, "0x80", row.profile, row.name);
        const QString output = m_out.filePath(QString::fromUtf8(row.name));
        EXPECT_EQ(streamOf(probeFile(output), QStringLiteral("audio"))[QLatin1String("channels")].toInt(), 2)
            << row.name;
        const double peak = PeakDbfs(output);
        EXPECT_LE(peak, 0.0) << row.name;
        EXPECT_GT(peak, -12.0) << row.name << ": the mix is heard";
        EXPECT_NEAR(sound.seconds(), title.cell.seconds, 0.05) << row.name;
    }
}

} // namespace
