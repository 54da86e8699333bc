#pragma once

// The preview of the real program driven as a user drives it, on a real X
// display (private_display.h): its buttons and skin objects, the clock text
// and the picture the panel shows; and the grey pictures by which a test
// reads what a frame shows, on screen or in an output.

#include "disc/preview_control.h"
#include "engine/source_list.h"
#include "engine/text_helpers.h"
#include "tests/support/window_program.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

// Texts as gtest shows them in a failure.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace ravenmoor::test {

// Frames of a video, each scaled to w x h grey bytes, decoded by ffmpeg: at
// `fps` a second, or every frame as it comes for an empty fps.
inline QList<QByteArray> GreyFrames(const QString &path, const QString &fps, int w, int h, int frames = 0)
{
    QProcess ffmpeg;
    const QString scale = QString("scale=%1:%2,format=gray").arg(w).arg(h);
    QStringList args{"-nostdin", "-loglevel", "error", "-i", path, "-vf",
                     fps.isEmpty() ? scale : QString("fps=%1,").arg(fps) + scale};
    if (frames > 0)
        args << "-frames:v" << QString::number(frames);
    ffmpeg.start(QStringLiteral("ffmpeg"), args << "-f" << "rawvideo" << "-");
    ffmpeg.waitForFinished(60000);
    const QByteArray all = ffmpeg.readAllStandardOutput();
    QList<QByteArray> out;
    for (qsizetype at = 0; at + w * h <= all.size(); at += w * h)
        out << all.mid(at, w * h);
    return out;
}

inline double MeanLevel(const QByteArray &grey)
{
    qint64 sum = 0;
    for (char c : grey)
        sum += uchar(c);
    return grey.isEmpty() ? -1 : double(sum) / grey.size();
}

inline QByteArray Grey(const QImage &image, int w, int h)
{
    const QImage small = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_Grayscale8);
    QByteArray out;
    for (int y = 0; y < h; ++y)
        out.append(reinterpret_cast<const char *>(small.constScanLine(y)), w);
    return out;
}

inline double Difference(const QByteArray &a, const QByteArray &b)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::abs(int(uchar(a[i])) - int(uchar(b[i])));
    return double(sum) / std::max<qsizetype>(1, a.size());
}

struct PreviewDriver : RealProgram {
    const SourceList &list() { return window().sourceList(); }
    PreviewControl &preview() { return window().preview(); }
    QString playTime() { return window().binding().play_time.getText(); }
    int shownSeconds() { return HmsToSeconds(playTime()); }
    QString status(int row = 0) { return list().row(row).subItems[SourceRow::Status]; }
    QString messages() { return dialogs.texts().join("\n"); }
    QString skinText(const char *object) { return window().binding().find(object)->getText(); }

    QPoint centre(const char *object) { return SkinObjectCentre(window(), object); }
    void clickObject(const char *object) { ClickObject(window(), object); }
    void press(const char *button)
    {
        auto *b = window().findChild<QWidget *>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // Play pressed, up to the first picture: the player's first event shows the play bar.
    void play()
    {
        press("bt_play");
        ASSERT_TRUE(window().state().previewing) << messages().toStdString();
        ASSERT_TRUE(waitUntil([&] { return window().binding().play_bar.frame->IsVisible(); }, 10000))
            << messages().toStdString();
    }
    void waitForShown(int seconds)
    {
        ASSERT_TRUE(waitUntil([&] { return shownSeconds() >= seconds; }, 30000)) << playTime().toStdString();
        ASSERT_EQ(shownSeconds(), seconds) << "the clock skipped a second";
    }
    void expectEnded()
    {
        EXPECT_FALSE(window().state().previewing);
        EXPECT_EQ(status(), "Stop");
        EXPECT_EQ(playTime(), "00:00:00");
        EXPECT_FALSE(window().findChild<QWidget *>("pl_play")->isVisible());
        EXPECT_TRUE(waitUntil([&] { return !preview().workerRunning(); }, 3000)) << "the player's thread ended";
    }
    // What the screen shows inside pl_play.
    QImage panelPicture()
    {
        auto *panel = window().findChild<QWidget *>("pl_play");
        const QPoint at = panel->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), panel->width(), panel->height())
            .toImage();
    }
    // Its mean grey level.
    double panelLevel() { return MeanLevel(Grey(panelPicture(), 64, 48)); }
};

} // namespace ravenmoor::test
