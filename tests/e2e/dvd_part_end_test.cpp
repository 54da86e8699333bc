// Where a DVD part ripped through mydvd.dll ends: where the disc says, on
// discs authored at a real disc rate with open picture groups. A title whose
// sound plays on long after its last picture (a closing still, music after
// the pictures) keeps every picture, the last held, and its sound to the end
// of its cells; a part that cannot be read through to its end, through a
// damaged IFO or time stamp, fails with its reason, and never runs on.

#include "tests/support/decoded_sound.h"
#include "tests/support/mydvd_line.h"
#include "tests/support/numbered_pictures.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ravenmoor::test;

struct DiscFormat {
    const char *name; // dvdauthor's and dvdVideoOptions' word
    const char *size;
    const char *rate; // lavfi's
    double fps;
};

constexpr DiscFormat kPal{"pal", "720x576", "25", 25.0};
constexpr DiscFormat kNtsc{"ntsc", "720x480", "30000/1001", 30000.0 / 1001};

// A title of numbered pictures whose stepping tone (400 Hz, 500 Hz, ... a
// second each) plays on alone after them; its sound-only close fills more
// than a megabyte of the disc.
struct ClosingSound {
    const char *name;
    DiscFormat format;
    QStringList audio; // ffmpeg's options of the disc's one audio stream
    double pictureSeconds;
    double soundSeconds;
    const char *chapters;
};

const QStringList kLpcm{"-c:a", "pcm_s16be", "-ar", "48000", "-ac", "2"};
const QStringList kAc3{"-c:a", "ac3", "-b:a", "448k", "-ar", "48000", "-ac", "2"};

const ClosingSound kDiscs[] = {
    {"pal lpcm", kPal, kLpcm, 8, 14, "0,4"},
    {"ntsc lpcm", kNtsc, kLpcm, 8, 14, "0,4"},
    {"pal ac3", kPal, kAc3, 4, 32, "0,2"},
    {"ntsc ac3", kNtsc, kAc3, 4, 32, "0,2"},
};

// Titles whose last picture group plays on long with sound alone (a slide,
// music after a short opening): the window's title view starts 300 sectors
// into the first cell longer than 8 s, inside that group, so that no group
// starts in the range.
const ClosingSound kStills[] = {
    {"pal ac3 still", kPal, kAc3, 1, 40, "0"},
    {"pal lpcm slide", kPal, kLpcm, 7, 16, "0,3.3,6.5"},
};
constexpr uint32_t kTitleViewSkip = 300;

double StepHz(double second) { return 400 + 100 * std::floor(second); }

QString SteppingTone(double seconds)
{
    return QStringLiteral("aevalsrc=0.125*sin(2*PI*(400+100*floor(t))*t):s=48000:d=%1").arg(seconds);
}

bool AuthorClosingSound(const QString &dir, const ClosingSound &disc)
{
    QTemporaryDir work;
    const QString mpg = work.filePath(QStringLiteral("title.mpg"));
    const QString name = QLatin1String(disc.format.name);
    return makeClip(mpg, disc.soundSeconds, dvdVideoOptions(name, true) + disc.audio + dvdMuxOptions(),
                    NumberedPictureSource(QLatin1String(disc.format.size), QLatin1String(disc.format.rate),
                                          disc.pictureSeconds, 0, true),
                    SteppingTone(disc.soundSeconds)) &&
           authorDvd(dir, name,
                     QStringLiteral("<titleset><titles><video format=\"%1\" aspect=\"4:3\"/><audio lang=\"en\"/>"
                                    "<pgc><vob file=\"%2\" chapters=\"%3\"/></pgc></titles></titleset>")
                         .arg(name, mpg, QLatin1String(disc.chapters)));
}

// A PAL title of one clip with numbered pictures and AC-3 tone steps, its
// program chain's <vob> elements given with %1 for the clip.
bool AuthorPalClip(const QString &dir, double pictureSeconds, double soundSeconds, const QString &vobs)
{
    QTemporaryDir work;
    const QString mpg = work.filePath(QStringLiteral("clip.mpg"));
    return makeClip(mpg, pictureSeconds, dvdVideoOptions(QStringLiteral("pal"), true) + kAc3 + dvdMuxOptions(),
                    NumberedPictureSource(QStringLiteral("720x576"), QStringLiteral("25"), pictureSeconds, 0, true),
                    SteppingTone(soundSeconds)) &&
           authorDvd(dir, QStringLiteral("pal"),
                     QStringLiteral("<titleset><titles><video format=\"pal\" aspect=\"4:3\"/><audio lang=\"en\"/>"
                                    "<pgc>%1</pgc></titles></titleset>")
                         .arg(vobs.arg(mpg)));
}

// Two VOB files of 6 s each in one title, its clock starting again with the
// second (chapters at 0 and 3 s of the first); PAL, AC-3.
bool AuthorTwoVobTitle(const QString &dir)
{
    QTemporaryDir work;
    QString vobs;
    for (const int part : {1, 2}) {
        const QString mpg = work.filePath(QStringLiteral("part%1.mpg").arg(part));
        if (!makeClip(mpg, 6, dvdVideoOptions(QStringLiteral("pal"), true) + kAc3 + dvdMuxOptions(),
                      NumberedPictureSource(QStringLiteral("720x576"), QStringLiteral("25"), 6, 150 * (part - 1), true),
                      SteppingTone(6)))
            return false;
        vobs += QStringLiteral("<vob file=\"%1\"%2/>").arg(mpg, part == 1 ? QStringLiteral(" chapters=\"0,3\"") : QString());
    }
    return authorDvd(dir, QStringLiteral("pal"),
                     QStringLiteral("<titleset><titles><video format=\"pal\" aspect=\"4:3\"/><audio lang=\"en\"/>"
                                    "<pgc>%1</pgc></titles></titleset>")
                         .arg(vobs));
}

// The offset in VTS_01_0.IFO (and its .BUP) of the first byte of cell
// `cell` of the first chain's cell playback table, whose bit 1 is the cell's
// clock restart (STC discontinuity); -1 when the file does not say.
qsizetype CellPlaybackByte(const QByteArray &ifo, int cell)
{
    const auto get = [&ifo](qsizetype at, int bytes) {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | uchar(ifo[at + i]);
        return qsizetype(value);
    };
    if (ifo.size() < 0xd0)
        return -1;
    const qsizetype pgcit = get(0xcc, 4) * 2048;
    if (pgcit + 16 > ifo.size())
        return -1;
    const qsizetype pgc = pgcit + get(pgcit + 8 + 4, 4);
    if (pgc + 0xec > ifo.size())
        return -1;
    const qsizetype at = pgc + get(pgc + 0xe8, 2) + 24 * cell;
    return at < ifo.size() ? at : -1;
}

// Clears the clock restart of a cell in the IFO and its backup, as a damaged copy may.
bool ClearClockRestart(const QString &disc, int cell)
{
    for (const char *name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) {
        QFile file(disc + QStringLiteral("/VIDEO_TS/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = file.readAll();
        const qsizetype at = CellPlaybackByte(bytes, cell);
        if (at < 0 || !(uchar(bytes[at]) & 0x02))
            return false;
        bytes[at] = char(uchar(bytes[at]) & ~0x02);
        file.seek(0);
        file.write(bytes);
    }
    return true;
}

const QString kAvi = QStringLiteral(" -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec mp2 -f avi ");
const QString kMp3 = QStringLiteral(" -vn -acodec libmp3lame -f mp3 ");
const QString kMp4 = QStringLiteral(" -vcodec libx264 -pix_fmt yuv420p -acodec aac -f mp4 ");

// A part of a title: its sectors, the second of the title it starts at, its
// length by its cells, and the pictures it holds by their index in the title.
struct Part {
    std::string name;
    uint32_t first = 0, last = 0;
    double start = 0, seconds = 0;
    int firstPicture = 0, lastPicture = 0;
};

// The numbers shown, told as the pictures in order and how often the last is held.
std::string Pictures(QList<int> numbers)
{
    int held = 0;
    while (numbers.size() > 1 && numbers.last() == numbers[numbers.size() - 2]) {
        numbers.removeLast();
        ++held;
    }
    if (numbers.isEmpty())
        return "no pictures";
    std::string text = std::to_string(numbers.first()) + ".." + std::to_string(numbers.last());
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        if (numbers[i] != numbers[i - 1] + 1)
            return text + ", breaking after " + std::to_string(numbers[i - 1]) + " with " + std::to_string(numbers[i]);
    }
    return text + (held > 0 ? ", the last held" : "");
}

class DvdPartEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        coreApp();
        s_dir = new QTemporaryDir;
        for (const ClosingSound &disc : kDiscs) {
            const QString path = s_dir->filePath(QLatin1String(disc.name));
            s_made = s_made && AuthorClosingSound(path, disc);
            s_discs[disc.name] = path;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_made); }

    QString line(const QString &disc, uint32_t first, uint32_t last, const char *audio, const QString &profile,
                 const QString &output, double fps = 25)
    {
        QString text = DvdLine(Address(disc, first, last, audio, "0"), output, {}, profile);
        return text.replace(QLatin1String(" -r 25 "), QStringLiteral(" -r %1 ").arg(fps, 0, 'f', 3));
    }

    static QTemporaryDir *s_dir;
    static std::map<std::string, QString> s_discs;
    static bool s_made;
    QTemporaryDir m_out;
};

QTemporaryDir *DvdPartEnd::s_dir = nullptr;
std::map<std::string, QString> DvdPartEnd::s_discs;
bool DvdPartEnd::s_made = true;

// Ripped as the title and as its last chapter, a title whose sound plays on
// after its last picture keeps every picture, the last held, and its own
// sound to the end of its cells, in a video and in a sound-only output.
TEST_F(DvdPartEnd, APartWhoseSoundPlaysOnKeepsEveryPictureAndItsSoundToItsEnd)
{
    for (const ClosingSound &disc : kDiscs) {
        const QString path = s_discs[disc.name];
        const std::vector<Cell> cells = CellsOf(path, 1);
        ASSERT_EQ(cells.size(), 2u) << disc.name;
        const double fps = disc.format.fps;
        const int lastPicture = int(std::lround(disc.pictureSeconds * fps)) - 1;
        ASSERT_NEAR(cells[0].seconds + cells[1].seconds, disc.soundSeconds, 0.1) << disc.name << ": the cells' time";
        const Part parts[] = {
            {std::string(disc.name) + " title", cells[0].first, cells[1].last, 0, cells[0].seconds + cells[1].seconds,
             0, lastPicture},
            {std::string(disc.name) + " chapter 2", cells[1].first, cells[1].last, cells[0].seconds, cells[1].seconds,
             int(std::lround(cells[0].seconds * fps)), lastPicture},
        };
        for (const Part &part : parts) {
            const QString avi = m_out.filePath(QString::fromStdString(part.name) + QStringLiteral(".avi"));
            const Finished run = RunLine(line(path, part.first, part.last, "0", kAvi, avi, fps));
            EXPECT_EQ(run.ends, QList<quint32>{0}) << part.name << "\n" << run.text().toStdString();
            const QList<int> numbers = PictureNumbers(avi);
            EXPECT_EQ(Pictures(numbers), std::to_string(part.firstPicture) + ".." + std::to_string(part.lastPicture) +
                                             ", the last held")
                << part.name;
            EXPECT_NEAR(numbers.size() / fps, part.seconds, 1.5 / fps) << part.name << ": pictures to the end";
            const Sound sound = SoundOf(avi);
            EXPECT_NEAR(sound.seconds(), part.seconds, 0.05) << part.name;
            // Its own tone in its last second, clear of a change of tone.
            const double at = std::floor(part.start + part.seconds - 0.5) + 0.3 - part.start;
            EXPECT_NEAR(sound.frequency(at, at + 0.1), StepHz(part.start + at + 0.05), 40)
                << part.name << " at " << at << " s";
        }
        const QString mp3 = m_out.filePath(QString::fromStdString(parts[0].name) + QStringLiteral(".mp3"));
        const Finished run = RunLine(line(path, parts[0].first, parts[0].last, "0", kMp3, mp3));
        EXPECT_EQ(run.ends, QList<quint32>{0}) << disc.name << "\n" << run.text().toStdString();
        EXPECT_NEAR(SoundOf(mp3).seconds(), parts[0].seconds, 0.05) << disc.name << ".mp3";
    }
}

// A range that holds only the rest of a picture group begun before it (the
// title view of a slide) shows that group's pictures, the last held, with
// its sound from the group's first picture to the cell's end, in a video
// and in a sound-only output alike: never a fraction of a second passed as
// whole, nor a bare map error of ffmpeg's.
TEST_F(DvdPartEnd, ARangeInsideItsLastPictureGroupShowsThatGroupWithItsSoundToTheCellsEnd)
{
    for (const ClosingSound &disc : kStills) {
        const QString path = m_out.filePath(QLatin1String(disc.name));
        ASSERT_TRUE(AuthorClosingSound(path, disc)) << disc.name;
        const std::vector<Cell> cells = CellsOf(path, 1);
        double cellStart = 0;
        size_t long8 = 0;
        while (long8 < cells.size() && cells[long8].seconds <= 8)
            cellStart += cells[long8++].seconds;
        ASSERT_LT(long8, cells.size()) << disc.name;
        const Cell &cell = cells[long8];
        const double cellEnd = cellStart + cell.seconds;
        const int lastPicture = int(std::lround(disc.pictureSeconds * disc.format.fps)) - 1;

        const QString avi = m_out.filePath(QLatin1String(disc.name) + QStringLiteral(".avi"));
        const Finished video = RunLine(line(path, cell.first + kTitleViewSkip, cell.last, "0", kAvi, avi));
        EXPECT_EQ(video.ends, QList<quint32>{0}) << disc.name << "\n" << video.text().toStdString();
        const QList<int> numbers = PictureNumbers(avi);
        // Its sound runs from its first picture to the end of the cell.
        const int firstPicture = numbers.isEmpty() ? 0 : numbers.first();
        const double seconds = cellEnd - firstPicture / disc.format.fps;
        EXPECT_EQ(Pictures(numbers), std::to_string(firstPicture) + ".." + std::to_string(lastPicture) + ", the last held")
            << disc.name;
        EXPECT_NEAR(SoundOf(avi).seconds(), seconds, 0.05) << disc.name << ": from picture " << firstPicture;

        const QString mp3 = m_out.filePath(QLatin1String(disc.name) + QStringLiteral(".mp3"));
        const Finished sound = RunLine(line(path, cell.first + kTitleViewSkip, cell.last, "0", kMp3, mp3));
        EXPECT_EQ(sound.ends, QList<quint32>{0}) << disc.name << "\n" << sound.text().toStdString();
        const Sound heard = SoundOf(mp3);
        EXPECT_NEAR(heard.seconds(), seconds, 0.05) << disc.name << ".mp3";
        const double at = heard.seconds() - 0.7;
        EXPECT_NEAR(heard.frequency(at, at + 0.1), StepHz(cellEnd - 0.65), 40) << disc.name << ".mp3: its last second";
    }
}

// A title whose IFO hides the clock restart of its second VOB file cannot be
// ripped whole: the rip fails and says why, as a video and as sound alone,
// whole and from inside a cell, where the same title as authored rips whole.
TEST_F(DvdPartEnd, APartThatCannotBeReadToItsEndFailsWithItsReason)
{
    const QString disc = m_out.filePath(QStringLiteral("two vobs"));
    ASSERT_TRUE(AuthorTwoVobTitle(disc));
    const std::vector<Cell> cells = CellsOf(disc, 1);
    ASSERT_EQ(cells.size(), 3u);
    const struct {
        const char *name;
        uint32_t first;
        const QString &profile;
        double seconds; // of the rip as authored
    } rips[] = {
        {"title.avi", cells.front().first, kAvi, 12},
        {"title.mp3", cells.front().first, kMp3, 12},
        {"title view.mp3", cells[1].first + kTitleViewSkip, kMp3, 0},
    };
    for (const auto &rip : rips) {
        const QString authored = m_out.filePath(QStringLiteral("authored ") + QLatin1String(rip.name));
        const Finished run = RunLine(line(disc, rip.first, cells.back().last, "0", rip.profile, authored));
        EXPECT_EQ(run.ends, QList<quint32>{0}) << rip.name << "\n" << run.text().toStdString();
        if (rip.seconds > 0) {
            EXPECT_NEAR(SoundOf(authored).seconds(), rip.seconds, 0.1) << rip.name;
        }
    }

    ASSERT_TRUE(ClearClockRestart(disc, 2));
    for (const auto &rip : rips) {
        const QString damaged = m_out.filePath(QStringLiteral("damaged ") + QLatin1String(rip.name));
        const Finished run = RunLine(line(disc, rip.first, cells.back().last, "0", rip.profile, damaged));
        ASSERT_EQ(run.ends.size(), 1) << rip.name;
        EXPECT_NE(run.ends.first(), 0u) << rip.name << "\n" << run.text().toStdString();
        const QString reason = rip.seconds > 0 ? QStringLiteral("of the 12.00 s the disc gives this part")
                                               : QStringLiteral("the disc gives this part");
        EXPECT_TRUE(run.text().contains(reason)) << rip.name << "\n" << run.text().toStdString();
    }
}

// A title that plays one clip twice: dvdauthor stores the clip once, so both
// cells name the same sectors, and a rip of them reads the clip once. It is
// whole at the clip's length, not short of the title's.
TEST_F(DvdPartEnd, ACellPlayedTwiceIsRippedOnceAndWhole)
{
    const QString disc = m_out.filePath(QStringLiteral("played twice"));
    ASSERT_TRUE(AuthorPalClip(disc, 4, 4, QStringLiteral("<vob file=\"%1\"/><vob file=\"%1\"/>")));
    const std::vector<Cell> cells = CellsOf(disc, 1);
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_EQ(cells.front().first, cells.back().first);
    for (const QString *profile : {&kAvi, &kMp3}) {
        const QString output = m_out.filePath(profile == &kAvi ? QStringLiteral("twice.avi") : QStringLiteral("twice.mp3"));
        const Finished run = RunLine(line(disc, cells.front().first, cells.front().last, "0", *profile, output));
        EXPECT_EQ(run.ends, QList<quint32>{0}) << run.text().toStdString();
        EXPECT_NEAR(SoundOf(output).seconds(), 4, 0.1) << output.toStdString();
    }
}

// A title whose sound stops 1.7 s before its pictures, as on many discs, is
// whole: as sound alone it lasts the title's time, silence after the sound,
// as beside a picture.
TEST_F(DvdPartEnd, ASoundThatStopsBeforeThePicturesIsNoFault)
{
    const QString disc = m_out.filePath(QStringLiteral("sound stops early"));
    ASSERT_TRUE(AuthorPalClip(disc, 10, 8.3, QStringLiteral("<vob file=\"%1\" chapters=\"0,4\"/>")));
    const std::vector<Cell> cells = CellsOf(disc, 1);
    ASSERT_EQ(cells.size(), 2u);
    const struct {
        const char *name;
        uint32_t first;
        const QString &profile;
        double seconds;
    } rips[] = {
        {"title.mp3", cells.front().first, kMp3, 10},
        {"chapter 2.mp3", cells.back().first, kMp3, cells.back().seconds},
        {"title.avi", cells.front().first, kAvi, 10},
    };
    for (const auto &rip : rips) {
        const QString output = m_out.filePath(QStringLiteral("early ") + QLatin1String(rip.name));
        const Finished run = RunLine(line(disc, rip.first, cells.back().last, "0", rip.profile, output));
        EXPECT_EQ(run.ends, QList<quint32>{0}) << rip.name << "\n" << run.text().toStdString();
        EXPECT_NEAR(SoundOf(output).seconds(), rip.seconds, 0.15) << rip.name;
    }
}

// A video pack stamped seven hours on in the middle of a 12-s title: the rip
// ends at once, within the title's length or failing with its reason, and
// never writes on without end.
TEST_F(DvdPartEnd, ADamagedTimeStampNeverMakesARipEndless)
{
    const QString disc = m_out.filePath(QStringLiteral("stamped"));
    const QStringList ac3{"-c:a", "ac3", "-b:a", "192k", "-ar", "48000", "-ac", "2"};
    ASSERT_TRUE(AuthorClosingSound(disc, {"stamped", kPal, ac3, 12, 12, "0,4,8"}));
    const std::vector<Cell> cells = CellsOf(disc, 1);
    ASSERT_EQ(cells.size(), 3u);
    ASSERT_TRUE(DamageTimeStampMidTitle(disc + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB")));
    const QString output = m_out.filePath(QStringLiteral("title.mp4"));
    QElapsedTimer clock;
    clock.start();
    const Finished run = RunLine(line(disc, cells.front().first, cells.back().last, "0x80", kMp4, output),
                                 [&clock](TJvCreateProcess &runner, Finished &) {
                                     if (clock.elapsed() > 30000)
                                         runner.Terminate();
                                 });
    EXPECT_LT(clock.elapsed(), 30000) << "the rip ran on";
    ASSERT_EQ(run.ends.size(), 1);
    if (run.ends.first() == 0)
        EXPECT_LT(durationOf(output), 13) << "bounded by the title's 12 s";
    else
        EXPECT_TRUE(run.text().contains(QLatin1String("the disc gives this part"))) << run.text().toStdString();
    EXPECT_LT(QFile(output).size(), 8 << 20) << "never writes on";
}

// A video pack stamped at zero in the middle of a 12-s title makes ffmpeg
// move the rest of the sound past the title's end: a sound-only rip never
// passes with silence padded in its place, but fails with its reason or
// keeps the title's tone to its last second.
TEST_F(DvdPartEnd, ADamagedTimeStampNeverPassesSoundLostPastThePartsEnd)
{
    const QString disc = m_out.filePath(QStringLiteral("stamped at zero"));
    ASSERT_TRUE(AuthorClosingSound(disc, {"stamped at zero", kPal, kAc3, 12, 12, "0,1,6.5,10"}));
    const std::vector<Cell> cells = CellsOf(disc, 1);
    ASSERT_FALSE(cells.empty());
    ASSERT_TRUE(DamageTimeStampMidTitle(disc + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"), "2100010001", true));
    const QString output = m_out.filePath(QStringLiteral("stamped at zero.mp3"));
    const Finished run = RunLine(line(disc, cells.front().first, cells.back().last, "0x80", kMp3, output));
    ASSERT_EQ(run.ends.size(), 1);
    if (run.ends.first() != 0) {
        EXPECT_TRUE(run.text().contains(QLatin1String("the disc gives this part"))) << run.text().toStdString();
        return;
    }
    const Sound heard = SoundOf(output);
    EXPECT_NEAR(heard.frequency(11.3, 11.4), StepHz(11.35), 40) << "the title's last second, not padding";
}

} // namespace
