// Where a snapshot goes and what a failed one says, in the real window on a
// real X display (a private Xvfb server the test starts for itself) with the
// real file player and the real register.dat: the folder the output box
// shows or a refusal with its message, as for Start; a failure told with the
// system's reason.

#include "tests/support/mounted_folder.h"
#include "tests/support/preview_driver.h"
#include "tests/support/private_display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using namespace ravenmoor::test;

class SnapshotFolder : public testing::Test, protected PreviewDriver {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        s_made = makeClip(clip(), 10, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    }
    static void TearDownTestSuite() { delete s_media; }
    static QString clip() { return s_media->filePath(QStringLiteral("clip.mp4")); }

    void SetUp() override
    {
        ASSERT_TRUE(s_made);
        PrivateDisplayApp();
        makeProgram();
        ASSERT_NO_FATAL_FAILURE(showWindowForQuickOutputs(output.path()));
        window().skinIni().WriteBool("play", "hint", false);
        dialogs.fileChoices << QStringList{clip()};
        clickObject("openfiles");
        ASSERT_EQ(list().rowCount(), 1) << messages().toStdString();
        clickRow(0);
    }
    void TearDown() override { endProgram(); }

    QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files); }

    static QTemporaryDir *s_media;
    static bool s_made;
    QTemporaryDir output;
};

QTemporaryDir *SnapshotFolder::s_media = nullptr;
bool SnapshotFolder::s_made = false;

// A snapshot whose file cannot be made gives the system's reason, in the
// row's tooltip and the log, and tells the user; the row plays on.
TEST_F(SnapshotFolder, AFailedSnapshotSaysWhyAndTellsTheUser)
{
    QFile blocker(output.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const MountedFolder readOnly(MountedFolder::ReadOnly);
    struct Case {
        const char *name;
        QString folder;
        const char *reason;
    };
    // A missing folder is made as Start makes it: its last level only.
    QList<Case> cases{{"a file stands in the folder's way", output.filePath("blocker/shots"), "Not a directory"},
                      {"two levels to make", output.filePath("deep1/deep2"), "No such file or directory"}};
    if (readOnly.mounted()) {
        cases.append({"a read-only file system", readOnly.path(), "Read-only file system"});
        cases.append({"a folder to make on a read-only file system", readOnly.path() + "/shots",
                      "Read-only file system"});
    } else
        std::cout << "No read-only file system could be mounted here: that case is left out.\n";

    play();
    waitForShown(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window().settings().ed_output = c.folder;
        dialogs.shown.clear();
        press("bt_images");
        // The user is told at once: no encoder starts without its file.
        ASSERT_TRUE(waitUntil([&] { return encoders.running() == 0 && !dialogs.shown.isEmpty(); }, 30000));

        const QString note = list().row(0).note;
        EXPECT_FALSE(note.contains("time=")) << "a status line: " << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("cannot make the output (%1)").arg(c.reason))) << note.toStdString();
        EXPECT_EQ(listView()->topLevelItem(0)->toolTip(4), note);
        QFile log(window().state().conversionLog);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
        EXPECT_TRUE(log.readAll().contains(note.toUtf8())) << "the reason is in the log";
        ASSERT_EQ(dialogs.shown.size(), 1) << "the user is told";
        EXPECT_TRUE(messages().contains("could not be saved")) << messages().toStdString();
        EXPECT_TRUE(messages().contains(note)) << messages().toStdString();
        EXPECT_EQ(status(), "Play") << "the row plays on";
        EXPECT_TRUE(QDir(c.folder).entryList(QDir::Files).isEmpty()) << "nothing is left in the folder";
    }
    EXPECT_FALSE(QFileInfo::exists(output.filePath("deep1"))) << "no level of a folder it could not make";
    clickObject("stop");
    expectEnded();

    // Start refuses the same folder, and makes nothing either.
    window().settings().ed_output = output.filePath("deep1/deep2");
    dialogs.shown.clear();
    press("bt_start");
    EXPECT_FALSE(window().state().converting);
    EXPECT_TRUE(messages().contains("cannot be created")) << messages().toStdString();
    EXPECT_FALSE(QFileInfo::exists(output.filePath("deep1")));
}

// A picture that does not fit on the file system is not left half written:
// the user is told why, and nothing stays in the folder.
TEST_F(SnapshotFolder, ASnapshotThatDoesNotFitLeavesNoFile)
{
    const MountedFolder small(MountedFolder::Writable);
    if (!small.mounted())
        GTEST_SKIP() << "No file system could be mounted here: a full one cannot be tried.";
    // About 90 KB left: the picture (320x240, 225 KB) is cut off part-way.
    QFile filler(small.path() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_EQ(filler.write(QByteArray(160 * 1024, 'x')), 160 * 1024);
    filler.close();
    window().settings().ed_output = small.path();

    play();
    waitForShown(1);
    clickObject("pause");
    dialogs.shown.clear();
    press("bt_images");
    ASSERT_TRUE(waitUntil([&] { return encoders.running() == 0 && !dialogs.shown.isEmpty(); }, 30000));
    EXPECT_TRUE(messages().contains("could not be saved")) << messages().toStdString();
    EXPECT_TRUE(messages().contains("No space left on device")) << messages().toStdString();
    EXPECT_EQ(QDir(small.path()).entryList(QDir::Files), QStringList{"filler"}) << "no part of a picture is left";
    clickObject("stop");
    expectEnded();
}

// A folder typed into the output box that cannot be made, the box left with
// Tab: the box, Start and the snapshot refuse it with the program's text and
// the system's reason under it, and nothing is written into the folder used
// before. Once the box shows a folder that can be made, the snapshot goes there.
TEST_F(SnapshotFolder, StartAndTheSnapshotUseTheFolderTheBoxShowsOrSayWhyNot)
{
    auto *box = window().findChild<QLineEdit *>("ed_output");
    ASSERT_TRUE(box);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const auto typeAndLeave = [&](const QString &folder) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, folder);
        QTest::keyClick(box, Qt::Key_Tab);
    };
    const MountedFolder readOnly(MountedFolder::ReadOnly);
    if (readOnly.mounted()) {
        typeAndLeave(readOnly.path() + "/shots");
        EXPECT_EQ(messages(), "Unable to create the directory.\nRead-only file system");
        dialogs.shown.clear();
    } else
        std::cout << "No read-only file system could be mounted here: that case is left out.\n";
    const QString refusal = "Unable to create the directory.\nNo such file or directory";
    const QString unusable = output.filePath("two/levels");
    typeAndLeave(unusable);
    EXPECT_EQ(messages(), refusal);
    EXPECT_EQ(box->text(), unusable);

    dialogs.shown.clear();
    press("bt_start");
    EXPECT_FALSE(window().state().converting);
    EXPECT_EQ(messages(), refusal) << "Start says why";

    play();
    waitForShown(1);
    dialogs.shown.clear();
    press("bt_images");
    QTest::qWait(300);
    EXPECT_TRUE(waitUntil([&] { return encoders.running() == 0; }, 30000));
    EXPECT_EQ(messages(), refusal) << "the snapshot says why";
    EXPECT_TRUE(filesIn(output.path()).isEmpty()) << filesIn(output.path()).join(", ").toStdString();

    const QString shots = output.filePath("shots");
    dialogs.shown.clear();
    typeAndLeave(shots);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << messages().toStdString();
    press("bt_images");
    EXPECT_TRUE(waitUntil([&] { return encoders.running() == 0 && filesIn(shots).size() == 1; }, 30000))
        << filesIn(shots).join(", ").toStdString() << messages().toStdString();
    EXPECT_TRUE(filesIn(output.path()).isEmpty()) << "nothing in the earlier folder";
    clickObject("stop");
    expectEnded();
}

} // namespace
