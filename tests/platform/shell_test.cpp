/*
 * Tests drive DesktopShell's shutdown command and its page and folder opener with real child
 * processes, whose effects show only as files appearing in a temporary folder. waitForFile and
 * QTest::qWaitFor poll for those files, because the shell starts its commands without waiting for
 * them. Failures come back through an OpenFailed callback, and Told collects them in order, so a
 * test can check both what was said and that nothing more came later. Tests that hear an opener
 * end need the one QCoreApplication that eventLoop keeps. PATH and the shutdown variable are set
 * around only the constructor or call that reads them, then restored.
 */
#include "platform/shell/desktop_shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtCore/qtestsupport_core.h>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <sys/types.h>

namespace {

// Polls every 20 ms for up to ten seconds and returns true as soon as the file exists, so a slow
// child process gets time without a fixed sleep.
bool waitForFile(const QString &path)
{
    for (QDeadlineTimer t(10000); !t.hasExpired(); QThread::msleep(20))
        if (QFileInfo::exists(path))
            return true;
    return false;
}

TEST(DesktopShell, DefaultShutdownIsSystemctlPoweroff)
{
    // Cleared so that a value left in the machine's environment cannot replace the default.
    qunsetenv("RAVENMOOR_SHUTDOWN_COMMAND");
    EXPECT_EQ(DesktopShell().shutdownCommand(), (QStringList{"systemctl", "poweroff"}));
}

// The configured command runs instead of switching anything off.
TEST(DesktopShell, ShutdownRunsTheConfiguredCommand)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("powered off");
    // The marker path holds a space, so it is quoted inside the one command string; the next check
    // shows the quotes are removed and touch gets the whole path as a single argument.
    DesktopShell shell("touch \"" + marker + "\"");
    EXPECT_EQ(shell.shutdownCommand(), (QStringList{"touch", marker}));
    shell.shutDown();
    EXPECT_TRUE(waitForFile(marker));
}

TEST(DesktopShell, ShutdownCommandFromTheEnvironment)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("env-off");
    qputenv("RAVENMOOR_SHUTDOWN_COMMAND", ("touch " + marker).toUtf8());
    DesktopShell shell;
    // The variable is removed before shutDown and the marker still appears, so it was read when
    // the shell was constructed.
    qunsetenv("RAVENMOOR_SHUTDOWN_COMMAND");
    shell.shutDown();
    EXPECT_TRUE(waitForFile(marker));
}

// One application for the whole test program, made on the first call and never deleted; argc and
// argv are static because the application keeps referring to them.
QCoreApplication &eventLoop()
{
    static int argc = 1;
    static char name[] = "shell_test";
    static char *argv[] = {name, nullptr};
    static auto *application = new QCoreApplication(argc, argv);
    return *application;
}

// Returns the path, or an empty string when the file cannot be written, which callers assert
// against; only the owner may read, write or run it.
QString writeScript(const QString &path, const QString &body)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// What a shell tells of one page or folder: every reason, in order.
struct Told {
    QStringList reasons;
    // Each callback appends to this Told, so the Told must outlive any opener that may still
    // report.
    OpenFailed failed()
    {
        return [this](const QString &reason) { reasons << reason; };
    }
};

// A page or folder the desktop cannot be asked to show says why at once; one
// it can is handed to the opener, which here records what it was given, and
// an opener that fails says so when it ends, with its exit status.
TEST(DesktopShell, APageOrFolderThatCannotBeOpenedSaysWhy)
{
    eventLoop();
    QTemporaryDir dir;
    const QString page = QUrl::fromLocalFile(dir.filePath("help.html")).toString();
    // Creates the page so this target exists; none.html below is the one that is missing.
    QFile(dir.filePath("help.html")).open(QIODevice::WriteOnly);
    const QString record = dir.filePath("opened");
    // This opener writes its first argument into record, so the test can read back the target it
    // was handed.
    const QString opener = writeScript(dir.filePath("opener"), QString("echo \"$1\" > \"%1\"").arg(record));
    const QString failing = writeScript(dir.filePath("failing-opener"), "exit 3");
    ASSERT_FALSE(opener.isEmpty() || failing.isEmpty());

    const QByteArray path = qgetenv("PATH");
    // With PATH pointing at a folder that does not exist, no xdg-open is found and both calls
    // report at once, before PATH is restored.
    qputenv("PATH", dir.filePath("nothing here").toUtf8());
    Told withoutXdgOpen;
    DesktopShell().openPage("https://ravenmoor.example/", withoutXdgOpen.failed());
    Told folderWithoutXdgOpen;
    DesktopShell().openFolder(dir.path(), folderWithoutXdgOpen.failed());
    qputenv("PATH", path);
    EXPECT_EQ(withoutXdgOpen.reasons, QStringList{"no program to open it was found (xdg-open is not installed)"});
    EXPECT_EQ(folderWithoutXdgOpen.reasons, withoutXdgOpen.reasons);

    Told gone, missingPage, missingFolder;
    // An opener given to the constructor that does not exist is named in the reason in place of
    // xdg-open.
    DesktopShell({}, dir.filePath("gone")).openPage(page, gone.failed());
    EXPECT_EQ(gone.reasons,
              QStringList{"no program to open it was found (" + dir.filePath("gone") + " is not installed)"});
    DesktopShell shell({}, opener);
    // A missing target is refused before any opener runs, with the system's text for a missing
    // file.
    shell.openPage(QUrl::fromLocalFile(dir.filePath("none.html")).toString(), missingPage.failed());
    shell.openFolder(dir.filePath("none"), missingFolder.failed());
    EXPECT_EQ(missingPage.reasons, QStringList{"No such file or directory"});
    EXPECT_EQ(missingFolder.reasons, QStringList{"No such file or directory"});

    // Removes the record first so the wait sees only this run's write, then returns what the
    // opener was given once it has checked that nothing was reported.
    const auto opened = [&](const QString &target) {
        QFile::remove(record);
        Told told;
        shell.openPage(target, told.failed());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 10000));
        QTest::qWait(100); // its end is heard too, and says nothing
        QFile file(record);
        EXPECT_TRUE(told.reasons.isEmpty()) << told.reasons.join("; ").toStdString();
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    };
    EXPECT_EQ(opened(page), page);
    QFile::remove(record);
    Told folderOpened;
    shell.openFolder(dir.path(), folderOpened.failed());
    // Waits on the size, not on existence, because the shell redirection creates the file before
    // echo writes into it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 10000));
    QTest::qWait(100);
    EXPECT_TRUE(folderOpened.reasons.isEmpty());

    // This script exits with status 3; the reason names the script's file name and that status.
    DesktopShell failingShell({}, failing);
    Told pageFailed, folderFailed;
    failingShell.openPage(page, pageFailed.failed());
    failingShell.openFolder(dir.path(), folderFailed.failed());
    // Checked straight after the calls: a failure is known only when the opener ends, and it
    // arrives through the event loop.
    EXPECT_TRUE(pageFailed.reasons.isEmpty()) << "nothing is known until the opener ends";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pageFailed.reasons.isEmpty() && !folderFailed.reasons.isEmpty(); },
                                10000));
    EXPECT_EQ(pageFailed.reasons, QStringList{"failing-opener ended with exit status 3"});
    EXPECT_EQ(folderFailed.reasons, QStringList{"failing-opener ended with exit status 3"});
}

// An opener that stays (a browser kept in the foreground) outlives the shell
// that started it: it is neither ended nor waited for, and holds none of the
// program's files, even one the program opened without close-on-exec.
TEST(DesktopShell, AnOpenerThatStaysIsLeftRunning)
{
    eventLoop();
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("pid");
    // Writes its pid to a .part file and renames it, so the test never reads half a pid, then
    // execs sleep so the same pid stays alive for thirty seconds.
    const QString staying = writeScript(
        dir.filePath("staying"), QString("echo $$ > \"%1.part\"; mv \"%1.part\" \"%1\"; exec sleep 30").arg(pidFile));
    const QString held = dir.filePath("held");
    // Opened without O_CLOEXEC so that a child inheriting every descriptor would hold it.
    const int heldFd = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(heldFd, 0);
    Told told;
    QElapsedTimer clock;
    clock.start();
    {
        // The shell is destroyed at the end of this block while the opener still sleeps; the
        // elapsed check below shows the destruction did not wait for it.
        DesktopShell shell({}, staying);
        shell.openPage("https://ravenmoor.example/", told.failed());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(pidFile); }, 10000));
    }
    EXPECT_LT(clock.elapsed(), 5000);
    ::close(heldFd);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t pid = f.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    const QString proc = QString("/proc/%1").arg(pid);
    // Its state in /proc: "S" while it sleeps, "Z" once it has ended unreaped.
    const auto sleeping = [&] {
        QFile stat(proc + "/stat");
        QFile comm(proc + "/comm");
        if (!stat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
            return false;
        const QByteArray fields = stat.readAll();
        // The state is the character two past the last ')' in stat, because the name in
        // parentheses may hold spaces; comm must read sleep, which shows the exec has happened.
        return comm.readAll().trimmed() == "sleep" && fields.mid(fields.lastIndexOf(')') + 2, 1) == "S";
    };
    ASSERT_TRUE(QTest::qWaitFor(sleeping, 5000)) << "the opener still runs";
    QStringList files;
    for (const QString &fd : QDir(proc + "/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        files << QFileInfo(proc + "/fd/" + fd).symLinkTarget();
    EXPECT_FALSE(files.contains(held)) << files.join(" ").toStdString();
    // Only the three standard descriptors may remain open in the opener.
    EXPECT_LE(files.size(), 3) << files.join(" ").toStdString();
    QTest::qWait(100);
    // After a short wait there is still no reason: an opener that is still running reports
    // nothing.
    EXPECT_TRUE(told.reasons.isEmpty());
    ::kill(pid, SIGTERM);
}

} // namespace
