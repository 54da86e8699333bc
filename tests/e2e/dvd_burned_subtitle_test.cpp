// Subtitles burned into DVD parts ripped through mydvd.dll, on titles
// authored as discs are sold: open groups of pictures at a real disc rate,
// PAL and NTSC, chapters, and a spumux subtitle stream. Each picture carries
// its own number in a strip along its top, and the subtitle is a white box
// on a dark band: every picture of an output is read back, its number and
// whether the box is on it, and checked against the times ffprobe reads
// from the disc's subtitle stream.

#include "tests/support/mydvd_line.h"
#include "tests/support/numbered_pictures.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace ravenmoor::test;

// The title's length and the times its subtitle shows (seconds from its
// first picture): across chapter 2's start, across its end and chapter 3's
// start, within chapters, and the last two a tenth of a second apart.
constexpr double kTitleSeconds = 20;
const QStringList kShown{"2-3", "5-6", "8.5-11.5", "12.3-13.3", "14-15", "16.6-17.6", "18.1-19", "19.1-19.6"};
const QString kChapters = QStringLiteral("0,10,17");

// A disc format: its frame rate (and as ffmpeg is told it) and its height.
struct Format {
    const char *name;
    double rate;
    const char *rateText;
    int height;
};
void PrintTo(const Format &format, std::ostream *out) { *out << format.name; }
const Format kPal{"pal", 25, "25", 576};
const Format kNtsc{"ntsc", 30000.0 / 1001, "30000/1001", 480};

// Authors a disc of one title: numbered pictures in open groups at a real
// disc rate, dark bands where the subtitle's boxes show, AC-3 sound, the
// subtitle stream 0x20 shown at the times given and the chapter marks.
bool AuthorDisc(const QString &dir, const Format &format, const QStringList &shown = kShown,
                const QString &chapters = kChapters, double seconds = kTitleSeconds)
{
    QTemporaryDir work;
    const QString title = work.filePath(QStringLiteral("title.mpg"));
    const QString subtitled = work.filePath(QStringLiteral("subtitled.mpg"));
    const QString size = QStringLiteral("720x%1").arg(format.height);
    const QStringList sources{
        "-f", "lavfi", "-i", NumberedPictureSource(size, QLatin1String(format.rateText), seconds, 0, true),
        "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds)};
    const QStringList band{"-vf", QStringLiteral("drawbox=x=0:y=%1:w=720:h=110:color=0x202020:t=fill,"
                                                 "drawbox=x=0:y=%2:w=720:h=110:color=0x202020:t=fill")
                                      .arg(format.height - 166)
                                      .arg(format.height - 366)};
    const QStringList audio{"-c:a", "ac3", "-b:a", "192k", "-ar", "48000", "-ac", "2"};
    return runProgram(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-loglevel", "error", "-y"} + sources + band +
                                                    dvdVideoOptions(QLatin1String(format.name), true) + audio +
                                                    dvdMuxOptions() + QStringList{title}) == 0 &&
           runProgram(QStringLiteral("bash"), QStringList{sourceDir() + QStringLiteral("/tools/add_dvd_subtitle.sh"), title,
                                                          subtitled, QLatin1String(format.name)} + shown) == 0 &&
           authorDvd(dir, QLatin1String(format.name),
                     QStringLiteral("<titleset><titles><video format=\"%1\" aspect=\"4:3\"/><audio lang=\"en\"/>"
                                    "<subpicture lang=\"en\"/><pgc><vob file=\"%2\" chapters=\"%3\"/></pgc>"
                                    "</titles></titleset>")
                         .arg(QLatin1String(format.name), subtitled, chapters));
}

// The pictures, by number, on which the disc shows each of its subtitles:
// from the subtitle's time and display span as ffprobe reads them, counted
// from the title's first picture.
struct Shown {
    int first = 0, last = 0;
};

std::vector<Shown> ShownOnDisc(const QString &disc, const Format &format)
{
    const QString vob = disc + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB");
    QString out;
    runProgram(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=start_time",
                                           "-of", "csv=p=0", vob},
               &out);
    const double firstPicture = out.section(u',', 0, 0).toDouble(); // a comma ends the stream's fields
    runProgram(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "s:0", "-show_entries",
                                           "subtitle=pts,start_display_time,end_display_time", "-of", "csv=p=0", vob},
               &out);
    std::vector<Shown> shown;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u',');
        const double at = f[0].toDouble() / 1e6 - firstPicture;
        const double from = at + f[1].toDouble() / 1000, to = at + f[2].toDouble() / 1000;
        // A picture shows the subtitle when its time lies in [from, to).
        shown.push_back({int(std::ceil(from * format.rate - 1e-6)), int(std::ceil(to * format.rate - 1e-6)) - 1});
    }
    return shown;
}

// One picture of an output: the number it carries and whether the box is on
// it, and the raised box ("^" to add_dvd_subtitle.sh).
struct Picture {
    int number = 0;
    bool boxed = false;
    bool raised = false;
};

// A box (rows height-146-raise..-77-raise, columns 160..559 of the disc's
// picture) is measured well inside its edges, in the 320x240 outputs: one
// mean per picture, above 150 where the box shows.
std::vector<bool> BoxedPictures(const QString &path, const Format &format, int raise)
{
    QTemporaryDir work;
    const QString raw = work.filePath(QStringLiteral("box.gray"));
    const double scale = 240.0 / format.height;
    const int top = int((format.height - 136 - raise) * scale), bottom = int((format.height - 86 - raise) * scale);
    if (runProgram(QStringLiteral("ffmpeg"), {"-nostdin", "-loglevel", "error", "-i", "file:" + path, "-vf",
                                              QStringLiteral("crop=140:%1:90:%2,scale=1:1:flags=area,format=gray")
                                                  .arg(bottom - top)
                                                  .arg(top),
                                              "-f", "rawvideo", "-y", raw}) != 0)
        return {};
    QFile file(raw);
    file.open(QIODevice::ReadOnly);
    std::vector<bool> boxed;
    for (const char mean : file.readAll())
        boxed.push_back(uchar(mean) > 150);
    return boxed;
}

std::vector<Picture> PicturesOf(const QString &path, const Format &format)
{
    const QList<int> numbers = PictureNumbers(path);
    const std::vector<bool> low = BoxedPictures(path, format, 0), high = BoxedPictures(path, format, 200);
    std::vector<Picture> pictures;
    for (qsizetype i = 0; i < numbers.size() && size_t(i) < low.size() && size_t(i) < high.size(); ++i)
        pictures.push_back({IndexOf(numbers[i]), low[size_t(i)], high[size_t(i)]});
    EXPECT_EQ(low.size(), size_t(numbers.size())) << path.toStdString();
    return pictures;
}

// The runs of boxed pictures of an output, by the numbers the pictures carry.
std::vector<Shown> BoxRuns(const std::vector<Picture> &pictures)
{
    std::vector<Shown> runs;
    bool inRun = false;
    for (const Picture &picture : pictures) {
        if (picture.boxed && inRun)
            runs.back().last = picture.number;
        else if (picture.boxed)
            runs.push_back({picture.number, picture.number});
        inRun = picture.boxed;
    }
    return runs;
}

std::string Text(const std::vector<Shown> &runs)
{
    QString text;
    for (const Shown &run : runs)
        text += QStringLiteral(" %1..%2").arg(run.first).arg(run.last);
    return text.toStdString();
}

// One rip of a part: its pictures and its length.
struct Ripped {
    std::vector<Picture> pictures;
    double seconds = 0;
};

// The parts ripped: the title and its three chapters.
enum PartIndex { kTitle, kChapter1, kChapter2, kChapter3 };
const char *const kPartNames[] = {"title", "chapter 1", "chapter 2", "chapter 3"};

class DvdBurnedSubtitle : public ::testing::TestWithParam<Format> {
protected:
    static void SetUpTestSuite()
    {
        coreApp();
        s_dir = new QTemporaryDir;
        for (const Format &format : {kPal, kNtsc}) {
            const QString disc = s_dir->filePath(QLatin1String(format.name));
            s_made = s_made && AuthorDisc(disc, format);
            s_discs[format.name] = disc;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
        s_ripped.clear();
    }
    void SetUp() override { ASSERT_TRUE(s_made); }

    std::string name(PartIndex part) const { return std::string(GetParam().name) + " " + kPartNames[part]; }

    // The part ripped with the subtitle burned ("0x20") or without ("0"), at
    // the disc's own rate; each rip made once for the tests of a format.
    const Ripped &ripped(PartIndex part, const char *subtitle)
    {
        const Format &format = GetParam();
        const std::string key = name(part) + " " + subtitle;
        if (const auto found = s_ripped.find(key); found != s_ripped.end())
            return found->second;
        const QString disc = s_discs[format.name];
        const Cell sectors = part == kTitle ? Cell{0, CellOf(disc, 1, 2).last, kTitleSeconds} : CellOf(disc, 1, part - 1);
        const QString output = s_dir->filePath(QString::fromStdString(key) + QStringLiteral(".avi"));
        const QString line =
            DvdLine(Address(disc, sectors.first, sectors.last, "0x80", subtitle), output, {})
                .replace(QLatin1String(" -r 25 "), QStringLiteral(" -r %1 ").arg(QLatin1String(format.rateText)));
        const Finished run = RunLine(line);
        EXPECT_EQ(run.ends, QList<quint32>{0}) << key << "\n" << run.text().toStdString();
        return s_ripped[key] = Ripped{PicturesOf(output, format), durationOf(output)};
    }

    // Where the disc shows its subtitles on the pictures of the part ripped without them.
    std::vector<Shown> dueOn(PartIndex part)
    {
        const std::vector<Picture> &pictures = ripped(part, "0").pictures;
        std::vector<Shown> due;
        for (const Shown &shown : ShownOnDisc(s_discs[GetParam().name], GetParam())) {
            const Shown on{std::max(shown.first, pictures.front().number), std::min(shown.last, pictures.back().number)};
            if (on.first <= on.last)
                due.push_back(on);
        }
        return due;
    }

    // Checks that the part burned shows its subtitles where they are due, one picture either way.
    void expectShownAsDue(PartIndex part)
    {
        const std::vector<Shown> due = dueOn(part);
        const std::vector<Shown> runs = BoxRuns(ripped(part, "0x20").pictures);
        const std::string text = name(part) + ": shown on" + Text(runs) + ", due on" + Text(due);
        ASSERT_EQ(runs.size(), due.size()) << text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i].first, due[i].first, 1) << text;
            EXPECT_NEAR(runs[i].last, due[i].last, 1) << text;
        }
    }

    static QTemporaryDir *s_dir;
    static std::map<std::string, QString> s_discs;
    static std::map<std::string, Ripped> s_ripped;
    static bool s_made;
};

QTemporaryDir *DvdBurnedSubtitle::s_dir = nullptr;
std::map<std::string, QString> DvdBurnedSubtitle::s_discs;
std::map<std::string, Ripped> DvdBurnedSubtitle::s_ripped;
bool DvdBurnedSubtitle::s_made = true;

// The disc carries each subtitle's packet near the moment it shows, the
// pictures well ahead of theirs: the whole title burned shows every subtitle
// from the first picture the disc shows it on to its last.
TEST_P(DvdBurnedSubtitle, EachSubtitleShowsOnTheDiscsOwnPictures)
{
    ASSERT_EQ(ShownOnDisc(s_discs[GetParam().name], GetParam()).size(), size_t(kShown.size()));
    EXPECT_TRUE(BoxRuns(ripped(kTitle, "0").pictures).empty()) << "the box is the subtitle's alone";
    expectShownAsDue(kTitle);
}

// Chapters 2 and 3 begin while a subtitle shows, its packet before them on
// the disc: each shows it from its first picture.
TEST_P(DvdBurnedSubtitle, ASubtitleBegunBeforeAPartShowsFromItsFirstPicture)
{
    for (const PartIndex part : {kChapter2, kChapter3}) {
        ASSERT_FALSE(dueOn(part).empty()) << name(part);
        EXPECT_EQ(dueOn(part).front().first, ripped(part, "0").pictures.front().number) << name(part) << ": due from its first picture";
        expectShownAsDue(part);
    }
}

// Chapters 1 and 2 end while a subtitle shows: it is cut at their last
// picture, and every part burned holds the same pictures as without the
// subtitle, its length the same.
TEST_P(DvdBurnedSubtitle, APartWithTheSubtitleBurnedIsAsLongAsWithout)
{
    for (const PartIndex part : {kTitle, kChapter1, kChapter2, kChapter3}) {
        const Ripped &plain = ripped(part, "0");
        const Ripped &burned = ripped(part, "0x20");
        ASSERT_GT(plain.pictures.size(), 10u) << name(part);
        EXPECT_EQ(burned.pictures.size(), plain.pictures.size()) << name(part);
        for (size_t i = 0; i < std::min(plain.pictures.size(), burned.pictures.size()); ++i)
            ASSERT_EQ(burned.pictures[i].number, plain.pictures[i].number) << name(part) << ": picture " << i;
        EXPECT_NEAR(burned.seconds, plain.seconds, 0.001) << name(part);
        if (part == kChapter1 || part == kChapter2) {
            ASSERT_FALSE(dueOn(part).empty()) << name(part);
            EXPECT_EQ(dueOn(part).back().last, plain.pictures.back().number) << name(part) << ": due to its last picture";
            expectShownAsDue(part);
        }
    }
}

// A PAL title whose subtitle C (the raised box) runs up to chapter 2's first
// picture (spumux puts its end a millisecond past it), where D begins, and
// titles whose subtitle E, carried into chapter 3, ends within a millisecond
// or so after a picture's time, PAL and NTSC: each chapter's pictures carry
// what the title's rip carries on the same pictures, at its first picture
// and at a carried-in subtitle's last.
TEST(DvdSubtitleAtAPartsEdge, APartShowsWhatTheTitleShowsOnEachOfItsPictures)
{
    coreApp();
    // A picture of the title: whether the low and the raised box show on it.
    struct Seen {
        int number;
        bool boxed, raised;
    };
    const struct {
        Format format;
        QStringList shown;
        QString chapters;
        std::vector<Seen> inTitle; // what the title shows at the edges
    } discs[] = {
        // Chapter 2 starts with picture 118 (4.72 s), chapter 3 with 190.
        {kPal, {"1.308-4.725^", "4.72-5.6", "5.76-8.00"}, QStringLiteral("0,4.8,7.68"),
         {{117, false, true}, {118, true, false}, {200, true, false}, {201, false, false}}},
        // Chapter 3 starts with picture 223 (7.441 s); E ends 0.85 ms after picture 235.
        {kNtsc, {"5.703-7.843"}, QStringLiteral("0,4.505,7.508"), {{235, true, false}, {236, false, false}}},
    };
    QTemporaryDir dir;
    for (const auto &edges : discs) {
        const Format &format = edges.format;
        const QString disc = dir.filePath(QLatin1String(format.name));
        ASSERT_TRUE(AuthorDisc(disc, format, edges.shown, edges.chapters, 10)) << format.name;
        const std::vector<Cell> cells = CellsOf(disc, 1);
        ASSERT_EQ(cells.size(), 3u) << format.name;
        const auto rip = [&](const std::string &name, uint32_t first, uint32_t last) {
            const QString output = dir.filePath(QString::fromStdString(name) + QStringLiteral(".avi"));
            const QString line =
                DvdLine(Address(disc, first, last, "0x80", "0x20"), output, {})
                    .replace(QLatin1String(" -r 25 "), QStringLiteral(" -r %1 ").arg(QLatin1String(format.rateText)));
            const Finished run = RunLine(line);
            EXPECT_EQ(run.ends, QList<quint32>{0}) << name << "\n" << run.text().toStdString();
            return PicturesOf(output, format);
        };
        std::map<int, Picture> title;
        for (const Picture &picture : rip(std::string(format.name) + " title", cells.front().first, cells.back().last))
            title[picture.number] = picture;
        for (const Seen &seen : edges.inTitle) {
            ASSERT_EQ(title[seen.number].boxed, seen.boxed) << format.name << " title, picture " << seen.number;
            ASSERT_EQ(title[seen.number].raised, seen.raised) << format.name << " title, picture " << seen.number;
        }
        for (const size_t chapter : {1, 2}) {
            const std::string name = std::string(format.name) + " chapter " + std::to_string(chapter + 1);
            const std::vector<Picture> part = rip(name, cells[chapter].first, cells[chapter].last);
            ASSERT_FALSE(part.empty()) << name;
            for (const Picture &picture : part) {
                EXPECT_EQ(picture.boxed, title[picture.number].boxed) << name << ", picture " << picture.number << ": the low box";
                EXPECT_EQ(picture.raised, title[picture.number].raised)
                    << name << ", picture " << picture.number << ": the raised box";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PalAndNtsc, DvdBurnedSubtitle, ::testing::Values(kPal, kNtsc),
                         [](const ::testing::TestParamInfo<Format> &info) { return std::string(info.param.name); });

} // namespace
