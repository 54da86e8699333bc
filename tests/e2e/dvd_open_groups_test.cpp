// DVD parts ripped through mydvd.dll from discs authored as discs are sold:
// open picture groups (each group's first pictures, in the order shown,
// predicted from the group before) at a real disc rate, PAL and NTSC, with
// dvdauthor's chapters. Every picture shows its own number and the sound is
// a tone that steps each second, so an output shows which of the title's
// pictures it holds, and whether its sound is theirs, from its first
// picture to its last.

#include "platform/ifo/dvd_navigation.h"
#include "tests/support/decoded_sound.h"
#include "tests/support/mydvd_line.h"
#include "tests/support/numbered_pictures.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ravenmoor::test;

struct DiscFormat {
    const char *name; // dvdauthor's and dvdVideoOptions' word
    const char *size;
    const char *rate;  // lavfi's
    double fps;
    uint64_t ticks;    // of a picture, 90 kHz
    int pictures;      // of the title
};

const DiscFormat kFormats[] = {{"pal", "720x576", "25", 25.0, 3600, 300},
                               {"ntsc", "720x480", "30000/1001", 30000.0 / 1001, 3003, 360}};

// Each second of the title has a tone of its own: 400 Hz, 500 Hz, ...
const QString kSteppingTone = QStringLiteral("aevalsrc=0.125*sin(2*PI*(400+100*floor(t))*t):s=48000:d=13");
double StepHz(double second) { return 400 + 100 * std::floor(second); }

// A title of numbered pictures and the stepping tone (AC-3, 0x80), chapters at 0, 4 and 8 s.
bool AuthorNumberedTitle(const QString &dir, const DiscFormat &format)
{
    QTemporaryDir work;
    const QString mpg = work.filePath(QStringLiteral("title.mpg"));
    const double seconds = format.pictures / format.fps;
    const QString name = QLatin1String(format.name);
    return makeClip(mpg, seconds,
                    dvdVideoOptions(name, true) + QStringList{"-c:a", "ac3", "-b:a", "192k", "-ac", "2"} +
                        dvdMuxOptions(),
                    NumberedPictureSource(QLatin1String(format.size), QLatin1String(format.rate), seconds, 0, true),
                    kSteppingTone) &&
           authorDvd(dir, name,
                     QStringLiteral("<titleset><titles><video format=\"%1\" aspect=\"4:3\"/><audio lang=\"en\"/>"
                                    "<pgc><vob file=\"%2\" chapters=\"0,4,8\"/></pgc></titles></titleset>")
                         .arg(name, mpg));
}

// A picture group (VOBU) of title set 1: its first sector and, from its
// navigation pack, the time (90 kHz) of the first picture it shows.
struct Group {
    uint32_t sector = 0;
    uint64_t shownFrom = 0;
};

std::vector<Group> GroupsOf(const QString &disc)
{
    QFile vob(disc + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"));
    std::vector<Group> groups;
    if (!vob.open(QIODevice::ReadOnly))
        return groups;
    const QByteArray data = vob.readAll();
    for (qsizetype at = 0; at + 2048 <= data.size(); at += 2048) {
        if (const std::optional<NavPackTimes> times = ReadNavPack(reinterpret_cast<const unsigned char *>(data.data() + at)))
            groups.push_back({uint32_t(at / 2048), times->startPts});
    }
    return groups;
}

// A part of the title and the pictures it must hold, by their index in the title.
struct Part {
    std::string name;
    Cell cell;
    int first = 0, last = 0;
};

// The output profiles: MPEG audio layer II in an AVI delays the sound by 481
// samples at 44.1 kHz, AMR-NB by 40 at 8 kHz (measured); ffmpeg takes MP3's
// own delay off. AMR-NB, a speech codec, places a change of tone less
// sharply: within 6 ms of its delay (measured), the others within 2.
struct Output {
    const char *name;
    QString profile;
    double codecDelay;
    double changeWithin;
};
const Output kAvi{"avi", QStringLiteral(" -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec mp2 -f avi "), 481.0 / 44100,
                  0.002};
const Output kMp3{"mp3", QStringLiteral(" -vn -acodec libmp3lame -f mp3 "), 0, 0.002};
const Output kThreeGp{"3gp", QStringLiteral(" -vcodec h263 -acodec libopencore_amrnb -f 3gp "), 40.0 / 8000, 0.006};

class DvdOpenGroups : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        coreApp();
        s_dir = new QTemporaryDir;
        for (const DiscFormat &format : kFormats) {
            const QString disc = s_dir->filePath(QLatin1String(format.name));
            s_made = s_made && AuthorNumberedTitle(disc, format);
            s_discs[format.name] = disc;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_made); }

    // Rips a part into the output's kind of file; a failed rip fails the test.
    QString rip(const DiscFormat &format, const Part &part, const Output &output)
    {
        const QString path = m_out.filePath(QString::fromStdString(part.name) + u'.' + QLatin1String(output.name));
        QString line = DvdLine(Address(s_discs[format.name], part.cell.first, part.cell.last, "0x80", "0"), path, {},
                               output.profile);
        line.replace(QLatin1String(" -r 25 "), QStringLiteral(" -r %1 ").arg(format.fps, 0, 'f', 3));
        if (output.name == kThreeGp.name)
            line = WithAmrPieces(line);
        const Finished run = RunLine(line);
        EXPECT_EQ(run.ends, QList<quint32>{0}) << part.name << "\n" << run.text().toStdString();
        return path;
    }

    // The picture a group shows first, by its index in the title.
    static int IndexAt(const DiscFormat &format, const std::vector<Group> &groups, size_t group)
    {
        return int((groups[group].shownFrom - groups.front().shownFrom + format.ticks / 2) / format.ticks);
    }

    static QTemporaryDir *s_dir;
    static std::map<std::string, QString> s_discs;
    static bool s_made;
    QTemporaryDir m_out;
};

QTemporaryDir *DvdOpenGroups::s_dir = nullptr;
std::map<std::string, QString> DvdOpenGroups::s_discs;
bool DvdOpenGroups::s_made = true;

std::string Pictures(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return "no pictures";
    std::string text = std::to_string(numbers.size()) + " pictures " + std::to_string(numbers.first()) + ".." +
                       std::to_string(numbers.last());
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        if (numbers[i] != numbers[i - 1] + 1)
            return text + ", breaking after " + std::to_string(numbers[i - 1]) + " with " + std::to_string(numbers[i]);
    }
    return text;
}

std::string PicturesFromTo(int first, int last)
{
    return std::to_string(last - first + 1) + " pictures " + std::to_string(first) + ".." + std::to_string(last);
}

// The sound of a part checked against its pictures: as long as they are,
// its own tone from its first moment to its last (whole sound frames at its
// end), and the tone changing at the title's next whole second counted from
// its first picture.
void ExpectItsOwnSound(const DiscFormat &format, const Part &part, const Output &output, const Sound &sound)
{
    const std::string name = part.name + "." + output.name;
    const double start = part.first / format.fps;
    const double seconds = (part.last - part.first + 1) / format.fps;
    EXPECT_NEAR(sound.seconds(), seconds, 0.025) << name;
    const double change = std::ceil(start + 0.1) - start;
    if (change < seconds - 0.1) {
        EXPECT_NEAR(sound.toneChange(change - 0.05, change + 0.1, StepHz(start + change - 0.5), StepHz(start + change + 0.5)),
                    change + output.codecDelay, output.changeWithin)
            << name << ": the sound in step with the pictures";
    }
    // Its last 25 ms, to the end of its sound (clear of a change of tone by
    // 5 ms): the last sound frame is whole.
    double end = std::min(sound.seconds(), seconds + output.codecDelay) - 0.002;
    while (std::floor(start + end - output.codecDelay + 0.005) != std::floor(start + end - output.codecDelay - 0.03))
        end -= 0.005;
    ASSERT_GT(end, seconds - 0.04) << name;
    EXPECT_NEAR(sound.frequency(end - 0.025, end), StepHz(start + end - output.codecDelay), 40)
        << name << ": its last moments, to " << end << " s";
}

// Ripped chapter by chapter, a title's chapters hold each of its pictures
// once, each chapter from the first picture the disc shows for it, and its
// sound from that picture on: end to end, the chapters' sound is the title's.
TEST_F(DvdOpenGroups, TheChaptersEndToEndHoldEachPictureAndItsSoundOnce)
{
    for (const DiscFormat &format : kFormats) {
        const std::vector<Cell> cells = CellsOf(s_discs[format.name], 1);
        ASSERT_EQ(cells.size(), 3u) << format.name;
        std::vector<Part> parts{{std::string(format.name) + " title", {cells.front().first, cells.back().last, 0}, 0,
                                 format.pictures - 1}};
        int first = 0;
        for (size_t c = 0; c < cells.size(); ++c) {
            const int pictures = int(std::lround(cells[c].seconds * format.fps));
            parts.push_back({std::string(format.name) + " chapter " + std::to_string(c + 1), cells[c], first,
                             first + pictures - 1});
            first += pictures;
        }
        ASSERT_EQ(first, format.pictures) << format.name << ": dvdauthor's cells";
        QList<int> chapters;
        double chaptersSound = 0, titleSound = 0;
        for (const Part &part : parts) {
            const QString output = rip(format, part, kAvi);
            const QList<int> numbers = PictureNumbers(output);
            EXPECT_EQ(Pictures(numbers), PicturesFromTo(part.first, part.last)) << part.name;
            ExpectItsOwnSound(format, part, kAvi, SoundOf(output));
            // MP3's length is the sound's own, without its codec's padding.
            const double sound = SoundOf(rip(format, part, kMp3)).seconds();
            (part.cell.seconds > 0 ? chaptersSound : titleSound) += sound;
            if (part.cell.seconds > 0)
                chapters += numbers;
        }
        EXPECT_EQ(Pictures(chapters), PicturesFromTo(0, format.pictures - 1)) << format.name << ": the chapters end to end";
        EXPECT_NEAR(chaptersSound, titleSound, 0.5 / format.fps) << format.name << ": the chapters' sound end to end";
    }
}

// A part cut at the marks begins at the picture group on screen, with the
// first picture that group shows, and ends with the last picture of the
// group before the end mark's: in every kind of output, a short part's
// sound is that of its own pictures, to its last whole sound frame.
TEST_F(DvdOpenGroups, ACutMarkPartHoldsItsGroupsPicturesAndTheirWholeSound)
{
    for (const DiscFormat &format : kFormats) {
        const std::vector<Group> groups = GroupsOf(s_discs[format.name]);
        // Two groups from the first that starts after 5.3 s: a second or less, in chapter 2.
        size_t from = 0;
        while (from < groups.size() && IndexAt(format, groups, from) < 5.3 * format.fps)
            ++from;
        ASSERT_LT(from + 2, groups.size()) << format.name;
        const Part part{std::string(format.name) + " from group " + std::to_string(from),
                        {groups[from].sector, groups[from + 2].sector - 1, 0},
                        IndexAt(format, groups, from),
                        IndexAt(format, groups, from + 2) - 1};
        ASSERT_LT(part.last - part.first + 1, format.fps * 1.05) << part.name;
        for (const Output &output : {kAvi, kMp3, kThreeGp}) {
            const QString path = rip(format, part, output);
            if (output.name != kMp3.name) {
                EXPECT_EQ(Pictures(PictureNumbers(path)), PicturesFromTo(part.first, part.last)) << part.name << "." << output.name;
            }
            ExpectItsOwnSound(format, part, output, SoundOf(path));
        }
    }
}

} // namespace
