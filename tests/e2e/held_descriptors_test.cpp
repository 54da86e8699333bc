// The program started as launchers and services may start it: with standard
// input on /dev/null, or with descriptors 0, 1 and 2 closed. On a real X
// display (a private Xvfb server) with the real player drawing into the
// window, it previews a file and a DVD title twice each, converts the file
// and rips the title (held_descriptors_session runs the program from its
// entry). Descriptors 0 to 2 stay the program's /dev/null or what it was
// given, whatever the player library does, and every step works.

#include "tests/support/private_display.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace ravenmoor::test;

class HeldDescriptors : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        s_made = makeClip(clip(), 4, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}) &&
                 makeDvdFixture(disc(), 2);
    }
    static void TearDownTestSuite() { delete s_media; }
    static QString clip() { return s_media->filePath(QStringLiteral("clip.mp4")); }
    static QString disc() { return s_media->filePath(QStringLiteral("disc")); }

    void SetUp() override
    {
        ASSERT_TRUE(s_made);
        PrivateDisplayApp();
    }

    // The session run to its end with descriptors set up by `descriptors` in
    // the child: its report, one line per step.
    QStringList runSession(const std::function<void()> &descriptors)
    {
        QProcess session;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("RAVENMOOR_CONFIG_DIR"), config.path());
        session.setProcessEnvironment(environment);
        session.setChildProcessModifier(descriptors);
        session.start(QStringLiteral(HELD_DESCRIPTORS_SESSION),
                      {clip(), disc(), output.path(), config.filePath(QStringLiteral("report"))});
        EXPECT_TRUE(session.waitForFinished(240000)) << "the session did not end";
        EXPECT_EQ(session.exitStatus(), QProcess::NormalExit) << "the program died";
        EXPECT_EQ(session.exitCode(), 0);
        QFile report(config.filePath(QStringLiteral("report")));
        EXPECT_TRUE(report.open(QIODevice::ReadOnly));
        return QString::fromUtf8(report.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Every step reported, with descriptors 0 to 2 as expected at each, and
    // the converted file and the ripped title in the output folder.
    void expectSession(const QStringList &report, const QString &expected)
    {
        const QStringList steps{"file preview 1 playing", "file preview 1 stopped", "file preview 2 playing",
                                "file preview 2 stopped", "file converted",         "dvd preview 1 playing",
                                "dvd preview 1 stopped",  "dvd preview 2 playing",  "dvd preview 2 stopped",
                                "title ripped"};
        EXPECT_EQ(report.size(), steps.size()) << report.join("\n").toStdString();
        for (qsizetype i = 0; i < report.size(); ++i) {
            SCOPED_TRACE(report[i].toStdString());
            ASSERT_LT(i, steps.size());
            EXPECT_EQ(report[i].toStdString(), (steps[i] + ": " + expected).toStdString());
        }
        const QStringList outputs = QDir(output.path()).entryList(QDir::Files);
        EXPECT_EQ(outputs.size(), 2) << outputs.join(", ").toStdString();
        for (const QString &name : outputs)
            EXPECT_GT(durationOf(output.filePath(name)), 1.0) << name.toStdString();
    }

    static QTemporaryDir *s_media;
    static bool s_made;
    QTemporaryDir config;
    QTemporaryDir output;
};

QTemporaryDir *HeldDescriptors::s_media = nullptr;
bool HeldDescriptors::s_made = false;

// The player never takes descriptor 0 from the program: after each preview
// it is still the /dev/null the program was started with.
TEST_F(HeldDescriptors, StandardInputOnDevNullStaysThere)
{
    const QStringList report = runSession([] {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::close(null);
    });
    // Standard output and error are the test's pipes, which the program keeps.
    const QStringList first = report.value(0).split(u' ');
    expectSession(report, QStringLiteral("/dev/null %1 %2").arg(first.value(first.size() - 2), first.value(first.size() - 1)));
}

// Started with none of them, the program holds all three on /dev/null from
// its start, so that neither its own files nor the player's land there.
TEST_F(HeldDescriptors, ClosedStandardDescriptorsAreHeldOnDevNull)
{
    const QStringList report = runSession([] {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
    });
    expectSession(report, QStringLiteral("/dev/null /dev/null /dev/null"));
}

} // namespace
