// Cut marks on DVD rows in the real window on a real X display (a private
// Xvfb server the test starts for itself), with the real DVD player over
// libmpv and the real rip: titles authored by the test at a real disc rate
// whose every picture shows its own time in three grey bands (tens, units
// and tenths of a second), read back from the screen and from the outputs.
// A noisy strip under the bands, on for 8 s of every 12, makes the disc's
// rate run unevenly, as a film's does.

#include "tests/support/preview_driver.h"
#include "tests/support/private_display.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

using namespace ravenmoor::test;

constexpr int kTitleSeconds = 40;

// A band's luma for a digit.
int DigitLuma(int digit)
{
    return 40 + 20 * digit;
}

struct Format {
    const char *name;      // "ntsc" or "pal"
    const char *size;      // of the frame
    const char *bandsSize; // the bands: the top three quarters
    const char *stripSize; // the noisy strip: the bottom quarter
    const char *rate;
    double groupSeconds; // one picture group: 15 pictures
};

void PrintTo(const Format &format, std::ostream *out)
{
    *out << format.name;
}

const Format kNtsc{"ntsc", "720x480", "720x360", "720x120", "30000/1001", 15 / 29.97};
const Format kPal{"pal", "720x576", "720x432", "720x144", "25", 15 / 25.0};

// The lavfi graph of the title's pictures: each band a digit of the
// picture's time, drawn 3x1 and stretched; under them grey, noisy while
// the strip is on.
QString TimeBandsSource(const Format &f)
{
    return QStringLiteral("nullsrc=s=3x1:r=%1,geq=lum='%2+%3*mod(floor(if(eq(X,0),T/10,if(eq(X,1),T,T*10))),10)':"
                          "cb=128:cr=128,scale=%4:flags=neighbor[bands];"
                          "color=c=gray:s=%5:r=%1,noise=alls=100:allf=t+u:enable='lt(mod(t,12),8)'[strip];"
                          "[bands][strip]vstack")
        .arg(f.rate)
        .arg(DigitLuma(0))
        .arg(DigitLuma(1) - DigitLuma(0))
        .arg(QString(f.bandsSize).replace('x', ':'))
        .arg(f.stripSize);
}

// One title of one cell at a real disc rate.
bool MakeTimeBandsDvd(const QString &dir, const Format &f)
{
    QTemporaryDir work;
    const QString mpg = work.filePath(QStringLiteral("title.mpg"));
    if (!makeClip(mpg, kTitleSeconds,
                  QStringList{"-c:v", "mpeg2video", "-s", f.size, "-r", f.rate, "-g", "15", "-bf", "2", "-pix_fmt",
                              "yuv420p", "-aspect", "4:3", "-b:v", "5000k", "-maxrate", "8000k", "-bufsize", "1835k",
                              "-c:a", "ac3", "-b:a", "192k", "-ar", "48000", "-ac", "2"} +
                      dvdMuxOptions(),
                  TimeBandsSource(f), QStringLiteral("sine=frequency=440:sample_rate=48000")))
        return false;
    return authorDvd(dir, f.name,
                     QStringLiteral("<titleset><titles><video format=\"%1\" aspect=\"4:3\"/><pgc><vob file=\"%2\"/>"
                                    "</pgc></titles></titleset>")
                         .arg(f.name, mpg));
}

// The time a picture shows (w x h grey bytes of the whole frame, its levels
// stretched from video range as the screen and ffmpeg's grey give them);
// none when a band reads no digit.
std::optional<double> TimeOfPicture(const QByteArray &grey, int w, int h)
{
    double digits[3];
    for (int band = 0; band < 3; ++band) {
        const int cx = (2 * band + 1) * w / 6, cy = h * 3 / 8;
        QByteArray patch;
        for (int y = cy - h / 10; y <= cy + h / 10; ++y)
            patch.append(grey.mid(y * w + cx - w / 20, w / 10 + 1));
        const double luma = MeanLevel(patch) * 219.0 / 255.0 + 16;
        digits[band] = (luma - DigitLuma(0)) / (DigitLuma(1) - DigitLuma(0));
        if (std::abs(digits[band] - std::round(digits[band])) > 0.3 || digits[band] < -0.3 || digits[band] > 9.3)
            return std::nullopt;
    }
    return 10 * std::round(digits[0]) + std::round(digits[1]) + std::round(digits[2]) / 10;
}

// The part of a screen picture that is video: what is brighter than the black around it.
QImage VideoArea(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), right = -1, top = grey.height(), bottom = -1;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] > 16) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return grey.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}

// The times of an output's first and last pictures.
std::pair<double, double> FirstAndLastTimes(const QString &path)
{
    const QList<QByteArray> frames = GreyFrames(path, {}, 90, 60);
    EXPECT_GT(frames.size(), 10) << path.toStdString();
    if (frames.isEmpty())
        return {-1, -1};
    return {TimeOfPicture(frames.first(), 90, 60).value_or(-1), TimeOfPicture(frames.last(), 90, 60).value_or(-1)};
}

class DvdMarks : public testing::Test, protected PreviewDriver {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        s_made = MakeTimeBandsDvd(disc(kNtsc), kNtsc) && MakeTimeBandsDvd(disc(kPal), kPal);
    }
    static void TearDownTestSuite() { delete s_media; }
    static QString disc(const Format &f) { return s_media->filePath(QString::fromLatin1(f.name)); }

    void SetUp() override
    {
        ASSERT_TRUE(s_made);
        PrivateDisplayApp();
        makeProgram();
        ASSERT_NO_FATAL_FAILURE(showWindowForQuickOutputs(output.path()));
    }
    void TearDown() override { endProgram(); }

    void openDisc(const Format &f)
    {
        dialogs.folderChoices << disc(f);
        clickObject("dvdopen");
        ASSERT_EQ(list().rowCount(), 1) << messages().toStdString();
        clickRow(0);
    }
    // The time of the picture on screen, read again while a band is between two pictures.
    double pictureOnScreen()
    {
        for (int tries = 0; tries < 10; ++tries) {
            const QImage video = VideoArea(panelPicture());
            if (video.width() > 60 && video.height() > 40)
                if (const auto time = TimeOfPicture(Grey(video, 90, 60), 90, 60))
                    return *time;
            QTest::qWait(20);
        }
        ADD_FAILURE() << "no time read on the screen";
        return -1;
    }
    // Waits until that second shows and a little more, then reads the picture
    // and presses the mark's button: the time of the picture marked.
    double markAt(int second, const char *button)
    {
        waitForShown(second);
        QTest::qWait(300);
        const double pictured = pictureOnScreen();
        press(button);
        return pictured;
    }
    // The row converted alone: its output.
    QString convert()
    {
        clickObject("converter");
        EXPECT_TRUE(window().state().converting) << messages().toStdString();
        EXPECT_TRUE(waitUntil([&] { return !window().state().converting; }, 120000));
        const QStringList outputs = QDir(output.path()).entryList(QDir::Files);
        EXPECT_EQ(outputs.size(), 1) << outputs.join(", ").toStdString();
        EXPECT_EQ(status(), "Finish") << list().row(0).note.toStdString();
        return outputs.isEmpty() ? QString() : output.filePath(outputs[0]);
    }

    static QTemporaryDir *s_media;
    static bool s_made;
    QTemporaryDir output;
};

QTemporaryDir *DvdMarks::s_media = nullptr;
bool DvdMarks::s_made = false;

class DvdMarksByFormat : public DvdMarks, public testing::WithParamInterface<Format> {};

// Marked on pictures past a busy stretch of the disc and in a calm one, the
// output begins within one picture group of the begin mark's picture and
// ends with the end mark's.
TEST_P(DvdMarksByFormat, TheOutputRunsFromTheBeginPictureToTheEndPicture)
{
    const Format f = GetParam();
    openDisc(f);
    play();
    const double begin = markAt(13, "bt_begin");
    const double end = markAt(21, "bt_end");
    EXPECT_EQ(skinText("begin_time"), "00:00:13");
    EXPECT_EQ(skinText("End_time"), "00:00:21");
    clickObject("stop");
    expectEnded();

    const auto [first, last] = FirstAndLastTimes(convert());
    std::printf("%s: marked on pictures %.1f and %.1f, output from %.1f to %.1f\n", f.name, begin, end, first, last);
    // Pictures are read to a tenth, and the press comes a few pictures after the reading.
    const double slack = 0.2;
    EXPECT_GE(first, begin - f.groupSeconds - slack) << "marked on picture " << begin << ", output from " << first;
    EXPECT_LE(first, begin + slack) << "marked on picture " << begin << ", output from " << first;
    EXPECT_GE(last, end - slack) << "marked on picture " << end << ", output up to " << last;
    EXPECT_LE(last, end + f.groupSeconds + slack) << "marked on picture " << end << ", output up to " << last;
    EXPECT_TRUE(errors.shown.isEmpty()) << errors.shown.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, DvdMarksByFormat, testing::Values(kNtsc, kPal),
                         [](const testing::TestParamInfo<Format> &info) { return std::string(info.param.name); });

// Right after a 30-s step either way, the clock shows the new place, and a
// mark taken then is taken there: on the picture the step went to.
TEST_F(DvdMarks, AStepShowsItsNewPlaceAtOnceAndMarksThere)
{
    openDisc(kNtsc);
    play();
    const struct {
        int from;
        const char *button;
        int to;
        const char *mark;
        const char *markText;
    } steps[] = {
        {3, "bt_next", 33, "bt_end", "End_time"},
        {35, "bt_back", 5, "bt_begin", "begin_time"},
    };
    int marked[2] = {};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.button);
        waitForShown(step.from);
        QTest::qWait(300);
        press(step.button);
        EXPECT_EQ(playTime(), SecondsToHms(step.to)) << "shown at once";
        // The mark as soon as the picture is there: the time shown is the picture's.
        double pictured = -1;
        EXPECT_TRUE(waitUntil([&] { return std::abs((pictured = pictureOnScreen()) - step.to - 0.5) < 0.8; }, 3000))
            << "the picture " << pictured << " after the step to " << step.to;
        const QString shown = playTime();
        press(step.mark);
        EXPECT_GE(pictured, HmsToSeconds(shown) - 0.3) << shown.toStdString();
        EXPECT_LE(pictured, HmsToSeconds(shown) + 1.3) << shown.toStdString();
        EXPECT_EQ(skinText(step.markText), shown) << "the mark taken where the picture is";
        marked[&step - steps] = HmsToSeconds(shown);
    }
    EXPECT_EQ(list().row(0).subItems[SourceRow::ConversionTime], SecondsToHms(marked[0] - marked[1]));
    clickObject("stop");
    expectEnded();
}

// Paused, the play bar released at its middle: the picture moves to the time
// shown and stays paused there, as a file preview's does; a mark taken then
// and one after the resume are the pictures', and so is the part converted.
TEST_F(DvdMarks, APausedDragMovesThePictureAndTheMarksFollowIt)
{
    openDisc(kNtsc);
    play();
    waitForShown(3);
    clickObject("pause");
    ASSERT_EQ(status(), "Pause");
    const QPoint middle = centre("play_bar");
    QTest::mousePress(&window(), Qt::LeftButton, {}, middle);
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, middle);
    const int dragged = shownSeconds();
    EXPECT_NEAR(dragged, kTitleSeconds / 2, 1) << playTime().toStdString();
    double begin = -1;
    EXPECT_TRUE(waitUntil([&] { return std::abs((begin = pictureOnScreen()) - dragged - 0.5) < 0.8; }, 3000))
        << "the picture " << begin << " after the drag to " << dragged;
    QTest::qWait(1500);
    EXPECT_EQ(shownSeconds(), dragged) << "the clock stands while paused";
    EXPECT_EQ(status(), "Pause");
    EXPECT_NEAR(pictureOnScreen(), begin, 0.05) << "the picture stands too";
    press("bt_begin");
    EXPECT_EQ(skinText("begin_time"), SecondsToHms(dragged));

    clickObject("pause");
    EXPECT_EQ(status(), "Play");
    const double end = markAt(dragged + 3, "bt_end");
    EXPECT_EQ(list().row(0).subItems[SourceRow::ConversionTime], "00:00:03");
    clickObject("stop");
    expectEnded();

    const auto [first, last] = FirstAndLastTimes(convert());
    std::printf("paused drag: marked on pictures %.1f and %.1f, output from %.1f to %.1f\n", begin, end, first, last);
    const double slack = 0.2;
    EXPECT_GE(first, begin - kNtsc.groupSeconds - slack) << "marked on picture " << begin << ", output from " << first;
    EXPECT_LE(first, begin + slack) << "marked on picture " << begin << ", output from " << first;
    EXPECT_GE(last, end - slack) << "marked on picture " << end << ", output up to " << last;
    EXPECT_LE(last, end + kNtsc.groupSeconds + slack) << "marked on picture " << end << ", output up to " << last;
}

} // namespace
