#include "platform/shell/desktop_shell.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

bool waitForFile(const QString &path)
{
    for (QDeadlineTimer t(10000); !t.hasExpired(); QThread::msleep(20))
        if (QFileInfo::exists(path))
            return true;
    return false;
}

TEST(DesktopShell, DefaultShutdownIsSystemctlPoweroff)
{
    qunsetenv("RAVENMOOR_SHUTDOWN_COMMAND");
    EXPECT_EQ(DesktopShell().shutdownCommand(), (QStringList{"systemctl", "poweroff"}));
}

// The configured command runs instead of switching anything off.
TEST(DesktopShell, ShutdownRunsTheConfiguredCommand)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("powered off");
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
    qunsetenv("RAVENMOOR_SHUTDOWN_COMMAND");
    shell.shutDown();
    EXPECT_TRUE(waitForFile(marker));
}

// A page the desktop cannot be asked to show says why; one it can is handed
// to the opener, which here records what it was given.
TEST(DesktopShell, APageThatCannotBeOpenedSaysWhy)
{
    QTemporaryDir dir;
    const QString page = QUrl::fromLocalFile(dir.filePath("help.html")).toString();
    QFile(dir.filePath("help.html")).open(QIODevice::WriteOnly);
    const QString record = dir.filePath("opened");
    const QString opener = dir.filePath("opener");
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\necho \"$1\" > \"%1\"\n").arg(record).toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath("nothing here").toUtf8());
    const QString withoutXdgOpen = DesktopShell().openPage("https://ravenmoor.example/");
    qputenv("PATH", path);
    EXPECT_EQ(withoutXdgOpen, "no program to open it was found (xdg-open is not installed)");
    EXPECT_EQ(DesktopShell({}, dir.filePath("gone")).openPage(page),
              "no program to open it was found (" + dir.filePath("gone") + " is not installed)");
    EXPECT_EQ(DesktopShell({}, opener).openPage(QUrl::fromLocalFile(dir.filePath("none.html")).toString()),
              "No such file or directory");
    EXPECT_EQ(DesktopShell({}, opener).openPage(page), "");
    ASSERT_TRUE(waitForFile(record));
    QThread::msleep(100);
    QFile opened(record);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()).trimmed(), page);
}

} // namespace
