// The DVD row's snapshot in the real window on a real X display (a private
// Xvfb server the test starts for itself), with the real DVD player over a
// DVD folder made with dvdauthor: the picture goes only into a file the
// program made itself in the output folder, never through a link that stands
// or comes and goes at its name; a snapshot that cannot be written says the
// system's reason and leaves nothing behind; every name is the caption
// without its leading blanks, numbered from the second on.

#include "tests/support/mounted_folder.h"
#include "tests/support/preview_driver.h"
#include "tests/support/private_display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace ravenmoor::test;

class DvdSnapshot : public testing::Test, protected PreviewDriver {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        s_disc = s_media->filePath(QStringLiteral("Ein Film"));
        s_made = makeDvdFixture(s_disc);
    }
    static void TearDownTestSuite() { delete s_media; }

    void SetUp() override
    {
        ASSERT_TRUE(s_made);
        PrivateDisplayApp();
        makeProgram();
        ASSERT_NO_FATAL_FAILURE(showWindowForQuickOutputs(output.path()));
        dialogs.folderChoices << s_disc;
        clickObject("dvdopen");
        ASSERT_EQ(list().rowCount(), 2) << messages().toStdString();
    }
    void TearDown() override { endProgram(); }

    // Row `row` previewed up to its first second.
    void playRow(int row)
    {
        clickRow(row);
        play();
        waitForShown(1);
    }
    // What stands in a folder, links (dangling ones too) included.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    static bool isPicture(const QString &path)
    {
        return QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && !QImage(path, "BMP").isNull();
    }
    static QByteArray content(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QTemporaryDir *s_media;
    static QString s_disc;
    static bool s_made;
    QTemporaryDir output;
    QTemporaryDir elsewhere;
};

QTemporaryDir *DvdSnapshot::s_media = nullptr;
QString DvdSnapshot::s_disc;
bool DvdSnapshot::s_made = false;

// A link whose target does not exist stands at the first name: the picture
// takes the next free number, and nothing is made where the link points.
TEST_F(DvdSnapshot, ADanglingLinkAtTheNameIsPassedOver)
{
    const QString target = elsewhere.filePath("x.bmp");
    const QString first = output.filePath("Title_01.bmp");
    ASSERT_TRUE(QFile::link(target, first));
    playRow(0);
    press("bt_images");
    EXPECT_FALSE(QFileInfo::exists(target)) << "written through the link";
    EXPECT_TRUE(isPicture(output.filePath("Title_01_1.bmp"))) << entries(output.path()).join(", ").toStdString();
    EXPECT_EQ(QFileInfo(first).symLinkTarget(), target) << "the link is left as it was";
    EXPECT_TRUE(dialogs.shown.isEmpty()) << messages().toStdString();
    clickObject("stop");
    expectEnded();
}

// Another program puts a link to a file of the user's at the snapshot names
// and takes it away again, over and over, while the user takes snapshots:
// that file keeps its bytes, and every snapshot is a picture of its own.
TEST_F(DvdSnapshot, ALinkThatComesAndGoesIsNeverWrittenThrough)
{
    const QString victim = elsewhere.filePath("mine.bmp");
    const QByteArray kept = "the user's own picture\n";
    writeBytes(victim, kept);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const QByteArray target = QFile::encodeName(victim);
        QList<QByteArray> names{QFile::encodeName(output.filePath("Title_01.bmp"))};
        for (int n = 1; n <= 12; ++n)
            names << QFile::encodeName(output.filePath(QString("Title_01_%1.bmp").arg(n)));
        while (!stop) {
            for (const QByteArray &name : names)
                ::symlink(target.constData(), name.constData());
            ::usleep(300);
            for (const QByteArray &name : names) {
                struct stat info {};
                if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode))
                    ::unlink(name.constData());
            }
            ::usleep(300);
        }
    });
    playRow(0);
    clickObject("pause");
    for (int i = 0; i < 10; ++i) {
        press("bt_images");
        QTest::qWait(20);
    }
    stop = true;
    swapper.join();
    EXPECT_TRUE(content(victim) == kept) << "written through a link";
    int pictures = 0;
    for (const QString &name : entries(output.path())) {
        const QString path = output.filePath(name);
        if (QFileInfo(path).isSymLink())
            continue;
        EXPECT_TRUE(isPicture(path)) << name.toStdString();
        ++pictures;
    }
    EXPECT_EQ(pictures, 10) << entries(output.path()).join(", ").toStdString() << messages().toStdString();
    clickObject("stop");
    expectEnded();
}

// A folder on a read-only file system, and one with no room left: the user,
// the row's tooltip and the log are told the system's own reason, and no
// file, empty or part-written, is left.
TEST_F(DvdSnapshot, ASnapshotThatCannotBeWrittenSaysTheSystemsReason)
{
    const MountedFolder readOnly(MountedFolder::ReadOnly);
    const MountedFolder full(MountedFolder::Full);
    if (!readOnly.mounted() || !full.mounted()) {
        std::cout << "No file system could be mounted here: the test is left out.\n";
        return;
    }
    const struct {
        const char *name;
        QString folder;
        const char *reason;
    } cases[] = {
        {"a read-only file system", readOnly.path(), "Read-only file system"},
        {"a full file system", full.path(), "No space left on device"},
    };
    playRow(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = entries(c.folder);
        window().settings().ed_output = c.folder;
        dialogs.shown.clear();
        press("bt_images");
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(messages().contains("could not be saved")) << messages().toStdString();
        EXPECT_TRUE(messages().contains(c.reason)) << messages().toStdString();
        const QString note = list().row(0).note;
        EXPECT_TRUE(note.contains(c.reason)) << note.toStdString();
        EXPECT_EQ(listView()->topLevelItem(0)->toolTip(4), note);
        QFile log(window().state().conversionLog);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
        EXPECT_TRUE(log.readAll().contains(note.toUtf8())) << "the reason is in the log";
        EXPECT_EQ(entries(c.folder), before) << "nothing is left in the folder";
        EXPECT_EQ(status(), "play") << "the row plays on";
    }
    clickObject("stop");
    expectEnded();
}

// Chapter rows' captions begin with blanks: no snapshot name keeps them.
TEST_F(DvdSnapshot, EverySnapshotOfAChapterIsNamedAfterItsTrimmedCaption)
{
    clickObject("chapter");
    ASSERT_EQ(list().row(2).caption, "  Chapter_02");
    playRow(2);
    for (int i = 0; i < 3; ++i)
        press("bt_images");
    EXPECT_EQ(entries(output.path()), (QStringList{"Chapter_02.bmp", "Chapter_02_1.bmp", "Chapter_02_2.bmp"}));
    for (const QString &name : entries(output.path()))
        EXPECT_TRUE(isPicture(output.filePath(name))) << name.toStdString();
    clickObject("stop");
}

} // namespace
