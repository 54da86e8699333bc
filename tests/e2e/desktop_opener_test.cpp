// The real program, from its entry on, with the desktop's opener (xdg-open)
// that a user's machine may have: one that fails (no browser), none at all,
// and one that stays while the browser it became runs. The user hears of
// each failure of a page or folder asked for, and the program quits at once
// without ending an opener that stays.

#include "main/program.h"
#include "main/window/main_window.h"
#include "engine/engine_state.h"
#include "platform/dialogs/recording_dialogs.h"
#include "skin_controls/controls/image_button.h"
#include "tests/support/window_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace ravenmoor::test;

// Stands in for the desktop's opener: a script named xdg-open in a temporary folder, put first on
// PATH, whose behaviour is read from a mode file at each call, so setMode changes what the next
// click meets without reinstalling anything.
class Opener {
public:
    // An xdg-open first on PATH that records each call and does what `mode` says.
    explicit Opener(const QTemporaryDir &dir) : m_dir(dir.path())
    {
        QFile script(dir.filePath("xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // In "stay" mode the pid goes to a part file and is renamed into place, so staying() finds
        // either no file or a whole number; exec keeps that pid for the sleeping process, 30 s,
        // far past the test's quit.
        script.write(QString("#!/bin/sh\necho \"$1\" >> '%1/calls'\n"
                             "case $(cat '%1/mode') in\n"
                             "fail) exit 3 ;;\n"
                             "stay) echo $$ > '%1/pid.part'; mv '%1/pid.part' '%1/pid'; exec sleep 30 ;;\n"
                             "esac\n")
                         .arg(m_dir)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Saved before installed(true) alters PATH, so the destructor can put back the original.
        m_path = qgetenv("PATH");
        installed(true);
    }
    ~Opener() { qputenv("PATH", m_path); }
    void installed(bool yes) const
    {
        // Removing the opener sets PATH to one folder that does not exist, so no xdg-open, and no
        // other program, can be found through PATH.
        qputenv("PATH", yes ? (m_dir + ":").toUtf8() + m_path : QFile::encodeName(m_dir + "/nothing here"));
    }
    void setMode(const char *mode) const
    {
        QFile file(m_dir + "/mode");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mode);
    }
    // Returns 0 until a "stay" call has written its pid.
    pid_t staying() const
    {
        QFile file(m_dir + "/pid");
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
    }

private:
    QString m_dir;
    QByteArray m_path;
};

TEST(DesktopOpener, EachFailureIsSaidAndAnOpenerThatStaysOutlivesTheProgram)
{
    QTemporaryDir config, openerDir, output;
    // Points the program's settings at an empty temporary folder for this run.
    qputenv("RAVENMOOR_CONFIG_DIR", config.path().toUtf8());
    const Opener opener(openerDir);
    opener.setMode("fail");

    // The program may keep argc and argv for its whole run, so both are lvalues that outlive
    // ProgramMain.
    static char name[] = "ravenmoor";
    char *args[] = {name, nullptr};
    int count = 1;
    RecordingDialogs dialogs;
    QStringList said;  // the messages each step brought
    QElapsedTimer quitting;
    ProgramMainHooks hooks;
    hooks.executableFolder = QStringLiteral(RAVENMOOR_BIN_DIR);
    hooks.dialogs = &dialogs;
    // A zero-delay timer lets the clicks start only once the event loop is running.
    hooks.onShown = [&](Tfm_main &window) {
        QTimer::singleShot(0, &window, [&] {
            // One entry per step, joined with " | ", empty when no dialog came; the wait is 10 s
            // when a message is expected and only 1 s otherwise, so the silent step costs little.
            const auto step = [&](const std::function<void()> &click, bool saysSomething) {
                const qsizetype before = dialogs.shown.size();
                click();
                (void)QTest::qWaitFor([&] { return dialogs.shown.size() > before; }, saysSomething ? 10000 : 1000);
                QStringList texts;
                for (qsizetype i = before; i < dialogs.shown.size(); ++i)
                    texts << dialogs.shown[i].text;
                said << texts.join(" | ");
            };
            auto *globe = window.findChild<TsuiImageButton *>("bt_web");
            const auto clickGlobe = [&] { QTest::mouseClick(globe, Qt::LeftButton, {}, globe->rect().center()); };
            const auto clickFolder = [&] { ClickObject(window, "open"); };
            window.state().outputFolder = output.path();

            // Order matters: opener failing (page), opener absent (folder), opener back but
            // failing (folder), then an opener that stays (page).
            step(clickGlobe, true);
            opener.installed(false);
            step(clickFolder, true);
            opener.installed(true);
            step(clickFolder, true);
            opener.setMode("stay");
            step(clickGlobe, false);
            (void)QTest::qWaitFor([&] { return opener.staying() > 0; }, 10000);
            // Measures from the exit request to ProgramMain's return.
            quitting.start();
            QCoreApplication::exit(0);
        });
    };
    ASSERT_EQ(ProgramMain(count, args, hooks), 0);
    const qint64 quitMs = quitting.elapsed();

    ASSERT_EQ(said.size(), 4);
    const QString help = QUrl::fromLocalFile(QString(RAVENMOOR_BIN_DIR) + "/help.html").toString();
    EXPECT_EQ(said[0].toStdString(),
              ("The page could not be opened:\n" + help + "\nxdg-open ended with exit status 3").toStdString());
    EXPECT_EQ(said[1].toStdString(), ("The folder could not be opened:\n" + output.path() +
                                      "\nno program to open it was found (xdg-open is not installed)")
                                         .toStdString());
    EXPECT_EQ(said[2].toStdString(),
              ("The folder could not be opened:\n" + output.path() + "\nxdg-open ended with exit status 3").toStdString());
    // A still-running opener must produce no dialog.
    EXPECT_EQ(said[3].toStdString(), "") << "an opener still running has not failed";

    const pid_t pid = opener.staying();
    ASSERT_GT(pid, 0);
    // The staying opener sleeps 30 s, so a quit that waited on it would go far past 3 s.
    EXPECT_LT(quitMs, 3000) << "quitting does not wait for the opener";
    // Ended, it would linger as a zombie ("Z") of this process, which no longer watches it.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly)) << "the opener that stays is not ended with the program";
    const QByteArray fields = stat.readAll();
    // The state letter follows ") " after the last parenthesis, since the command name inside
    // parentheses may itself hold spaces or parentheses; "S" means it is alive and sleeping.
    EXPECT_EQ(fields.mid(fields.lastIndexOf(')') + 2, 1).toStdString(), "S")
        << "the opener that stays is not ended with the program";
    ::kill(pid, SIGTERM);
}

} // namespace
