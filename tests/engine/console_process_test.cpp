/*
 * Drives TJvCreateProcess through real child programs and checks what it reports: lines of output
 * through OnRead, each with a flag saying whether it starts a new screen line, and one end through
 * OnTerminate. Each test sets CommandLine and optional fields such as CurrentDirectory, Priority
 * or OutputFile before Run. It then pumps the Qt event loop until the end arrives, because the
 * reports come as events. Recorder turns the reports into the screen a terminal would show, so
 * carriage-return overwrites can be compared as plain text. Other tests cover start failures,
 * handler exceptions, process groups, termination and memory use under large output.
 */
#include "engine/console_process.h"
#include "platform/errors/recording_error_box.h"
#include "platform/process/windows_command_line.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <sys/resource.h>
#include <stdexcept>

namespace {

using ravenmoor::test::processesInGroup;

// Builds the one QCoreApplication on first use. argc and argv are static because Qt keeps
// referring to them for the application's lifetime.
QCoreApplication &App()
{
    static int argc = 1;
    static char name[] = "console_process_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Everything one run reported: the line reports, the screen they make, the ends.
struct Recorder {
    // Each report in arrival order, with its starts-on-new-line flag.
    QList<std::pair<QString, bool>> reports;
    // A report that opens a new line appends an entry; any other report replaces the last entry,
    // as a carriage return overwrites the line. For printf 'abc\rxy\n' the expected screen is
    // {"xyc", ""}, where the final empty entry is the line that the trailing line feed opens.
    QStringList screen;
    QList<quint32> ends;
    // Turns false if any line is reported after an end has been recorded.
    bool endedAfterOutput = true;

    void attach(TJvCreateProcess &runner)
    {
        runner.OnRead = [this](TJvCreateProcess *, const QString &line, bool startsOnNewLine) {
            if (!ends.isEmpty())
                endedAfterOutput = false;
            reports.append({line, startsOnNewLine});
            // An empty screen has no line to overwrite, so the first report is appended whatever
            // its flag.
            if (startsOnNewLine || screen.isEmpty())
                screen.append(line);
            else
                screen.last() = line;
        };
        // Every end is kept, so a second end would show up as a second entry.
        runner.OnTerminate = [this](TJvCreateProcess *, quint32 code) { ends.append(code); };
    }
};

// Pumps events until done() holds or the time is up.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    // Makes sure the application exists before events are pumped.
    App();
    return ravenmoor::test::waitUntil(done, timeoutMs);
}

// Quotes the script as one argument, so parsing the command line hands it whole to sh -c.
QString Shell(const QString &script) { return QStringLiteral("/bin/sh -c ") + QuoteWindowsArgument(script); }

long ResidentKilobytes()
{
    // Takes the number from the VmRSS line, e.g. "VmRSS:   12345 kB" gives 12345. Returns 0 when
    // the file cannot be read or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

class ConsoleProcess : public ::testing::Test {
protected:
    void SetUp() override { App(); }
};

TEST_F(ConsoleProcess, ReportsTheOutputAndEndsOnce)
{
    // Each row gives a shell script, the screen its output must build, and its exit code. The
    // signal row expects 128 + 9 = 137 for SIGKILL.
    const struct {
        const char *name;
        QString script;
        QStringList screen;
        quint32 exitCode;
    } table[] = {
        {"overwrite at a carriage return", "printf 'abc\\rxy\\n'", {"xyc", ""}, 0},
        {"standard error shares the pipe", "echo out; echo err >&2; exit 3", {"out", "err", ""}, 3},
        {"silent program", "exit 0", {}, 0},
        {"unfinished last line", "printf 'no line feed'", {"no line feed"}, 0},
        {"non-ASCII text", "printf 'Ünïcödé ファイル\\n'", {"Ünïcödé ファイル", ""}, 0},
        {"ended by a signal", "kill -9 $$", {}, 128 + 9},
    };
    for (const auto &row : table) {
        TJvCreateProcess runner;
        Recorder record;
        record.attach(runner);
        runner.CommandLine = Shell(row.script);
        runner.Run();
        ASSERT_TRUE(WaitFor([&] { return !record.ends.isEmpty(); })) << row.name;
        // Delivers any events still queued after the end, so a late report would show up in the
        // checks below.
        App().processEvents();
        EXPECT_EQ(record.screen, row.screen) << row.name;
        EXPECT_EQ(record.ends, QList<quint32>{row.exitCode}) << row.name;
        EXPECT_TRUE(record.endedAfterOutput) << row.name;
        if (!record.reports.isEmpty()) {
            // The first report must open a line, even with nothing before it.
            EXPECT_TRUE(record.reports.first().second) << row.name;
        }
        // After its end the runner is back in Ready and could run again.
        EXPECT_EQ(runner.State(), TJvCreateProcess::TJvProcessState::Ready) << row.name;
    }
}

TEST_F(ConsoleProcess, StartsInTheWorkingFolderWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder name with spaces and quotes checks that CurrentDirectory reaches the program
    // unchanged.
    const QString folder = dir.filePath(QStringLiteral("a \"b\" c"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TJvCreateProcess runner;
    Recorder record;
    record.attach(runner);
    // No shell: $HOME and ; stay plain text.
    runner.CommandLine = QStringLiteral("/bin/echo $HOME ; ") + QuoteWindowsArgument(QStringLiteral("x \"y\""));
    runner.Run();
    ASSERT_TRUE(WaitFor([&] { return !record.ends.isEmpty(); }));
    // Only the quoting added by QuoteWindowsArgument is removed: the inner quotes reach echo.
    EXPECT_EQ(record.screen.value(0), QStringLiteral("$HOME ; x \"y\""));

    TJvCreateProcess pwd;
    Recorder where;
    where.attach(pwd);
    pwd.CommandLine = QStringLiteral("/bin/pwd");
    pwd.CurrentDirectory = folder;
    pwd.Run();
    ASSERT_TRUE(WaitFor([&] { return !where.ends.isEmpty(); }));
    // canonicalPath resolves any symbolic links in the temporary path, to match the resolved path
    // that /bin/pwd prints.
    EXPECT_EQ(where.screen.value(0), QDir(folder).canonicalPath());
}

TEST_F(ConsoleProcess, IdlePriorityAndItsOwnProcessGroup)
{
    for (const TProcessPriority priority : {ppNormal, ppIdle}) {
        TJvCreateProcess runner;
        Recorder record;
        record.attach(runner);
        runner.Priority = priority;
        // pid, pgrp and nice of the shell itself.
        runner.CommandLine = Shell(QStringLiteral("read -r s < /proc/$$/stat; set -- ${s##*') '}; echo $$ $3 ${17}"));
        runner.Run();
        // Taken right after Run, while the shell is still alive.
        const qint64 pid = runner.ProcessId();
        ASSERT_TRUE(WaitFor([&] { return !record.ends.isEmpty(); }));
        const QStringList fields = record.screen.value(0).split(u' ');
        ASSERT_EQ(fields.size(), 3) << record.screen.value(0).toStdString();
        EXPECT_EQ(fields[0].toLongLong(), pid);
        EXPECT_EQ(fields[1].toLongLong(), pid) << "the program leads its own process group";
        // Idle must mean nice 19; normal must leave the nice value this test process has itself.
        EXPECT_EQ(fields[2], priority == ppIdle ? QStringLiteral("19") : QString::number(getpriority(PRIO_PROCESS, 0)));
    }
}

// The output file is handed over whatever descriptor it has. A program
// started without standard input, or one whose standard input a library has
// closed (the preview's player library does), makes its next claim on
// descriptor 0, which the child's own standard input then takes.
TEST_F(ConsoleProcess, TheHandedFileReachesTheProgramWhateverItsNumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // -1 gives the file a descriptor of its own. 0, 1 and 2 first free that standard stream, so
    // open takes the lowest free number, which is that one.
    for (const int freed : {-1, 0, 1, 2}) {
        SCOPED_TRACE(freed < 0 ? std::string("a descriptor of its own") : "descriptor " + std::to_string(freed));
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("out%1").arg(freed)));
        // Keeps the standard stream so it can be put back after Run.
        const int saved = freed < 0 ? -1 : ::dup(freed);
        if (freed >= 0)
            ::close(freed);
        // O_CLOEXEC stops the file from reaching the child by plain inheritance, so only the
        // runner's own handover can get it there.
        const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (freed >= 0) {
            EXPECT_EQ(file, freed);
        }
        TJvCreateProcess runner;
        Recorder record;
        record.attach(runner);
        runner.OutputFile = file;
        // The program learns the descriptor number only from RAVENMOOR_OUTPUT_FD.
        runner.CommandLine = Shell(QStringLiteral("printf handed >&\"$RAVENMOOR_OUTPUT_FD\""));
        runner.Run();
        // The program has its own copy: the file is let go here (with a
        // standard stream back in its place).
        if (freed >= 0) {
            ::dup2(saved, freed);
            ::close(saved);
        } else {
            ::close(file);
        }
        ASSERT_TRUE(WaitFor([&] { return !record.ends.isEmpty(); }));
        QFile written(QFile::decodeName(path));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // On failure, whatever the program printed is shown alongside.
        EXPECT_EQ(written.readAll(), QByteArray("handed")) << record.screen.join(u'\n').toStdString();
    }
}

TEST_F(ConsoleProcess, RunRaisesWhenTheProgramCannotStartOrRunsAlready)
{
    TJvCreateProcess missing;
    Recorder none;
    none.attach(missing);
    // A path that does not exist; the error message must name it.
    missing.CommandLine = QStringLiteral("/nonexistent/register.dat -mardozb x");
    try {
        missing.Run();
        FAIL() << "a missing program started";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("/nonexistent/register.dat"))) << e.what();
    }
    // A failed start leaves the runner Ready and, as checked below, reports no end.
    EXPECT_EQ(missing.State(), TJvCreateProcess::TJvProcessState::Ready);

    TJvCreateProcess empty;
    empty.CommandLine = QStringLiteral("  ");
    // A blank command line is refused instead of started.
    EXPECT_THROW(empty.Run(), std::runtime_error);

    TJvCreateProcess runner;
    Recorder record;
    record.attach(runner);
    runner.CommandLine = QStringLiteral("/bin/sleep 0.3");
    runner.Run();
    try {
        // A second Run while the first program is alive must throw and leave the first run alone.
        runner.Run();
        FAIL() << "a second run started";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Cannot perform this operation when process is running");
    }
    ASSERT_TRUE(WaitFor([&] { return !record.ends.isEmpty(); }));
    EXPECT_EQ(record.ends.size(), 1);
    App().processEvents();
    // Even after the queued events are delivered, the failed start has reported no end.
    EXPECT_TRUE(none.ends.isEmpty());
}

// The end handler starts the next job, and may release its own runner.
TEST_F(ConsoleProcess, AnEndHandlerStartsTheNextRun)
{
    QStringList order;
    int ended = 0;
    // Job n's end handler starts job n + 1 before its runner is released. Job 2 deletes its runner
    // outright while its own handler is still running; the others use deleteLater.
    std::function<void(int)> startJob = [&](int n) {
        auto *runner = new TJvCreateProcess;
        runner->CommandLine = QStringLiteral("/bin/echo job%1").arg(n);
        runner->OnRead = [&](TJvCreateProcess *, const QString &line, bool) {
            // echo's line feed brings an empty report, which is left out of the order.
            if (!line.isEmpty())
                order << line;
        };
        runner->OnTerminate = [&, n](TJvCreateProcess *self, quint32) {
            ++ended;
            if (n < 3)
                startJob(n + 1);
            if (n == 2)
                delete self; // released inside its own end handler
            else
                self->deleteLater();
        };
        runner->Run();
    };
    startJob(1);
    ASSERT_TRUE(WaitFor([&] { return ended == 3; }));
    EXPECT_EQ(order, (QStringList{"job1", "job2", "job3"}));
}

TEST_F(ConsoleProcess, AHandlerErrorGoesToTheErrorHandlerAndTheRunGoesOn)
{
    RecordingErrorBox box;
    TJvCreateProcess runner;
    // Exceptions thrown from either handler are expected to reach this box instead of ending the
    // run.
    runner.ErrorHandler = &box;
    QStringList lines;
    quint32 ends = 0;
    runner.OnRead = [&](TJvCreateProcess *, const QString &line, bool) {
        lines << line;
        if (line == QStringLiteral("bad"))
            throw std::runtime_error("handler failed");
    };
    runner.OnTerminate = [&](TJvCreateProcess *, quint32) {
        ++ends;
        throw std::runtime_error("end handler failed");
    };
    // The pause puts "good" after the failing "bad" report, so seeing it proves reading went on
    // after the exception.
    runner.CommandLine = Shell(QStringLiteral("echo bad; sleep 0.1; echo good"));
    runner.Run();
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    App().processEvents();
    EXPECT_TRUE(lines.contains(QStringLiteral("good")));
    EXPECT_EQ(ends, 1u);
    // Both messages arrive in order, and the end is still counted once.
    EXPECT_EQ(box.shown, (QStringList{"handler failed", "end handler failed"}));
}

TEST_F(ConsoleProcess, TerminateEndsTheWholeProcessGroup)
{
    // In the second row both the shell and its grandchild ignore SIGTERM, yet the whole group must
    // still end.
    const struct {
        const char *name;
        QString script;
    } table[] = {
        {"children that obey", QStringLiteral("sleep 100 & sleep 100 & echo started; wait")},
        {"children that ignore SIGTERM", QStringLiteral("trap '' TERM; sh -c \"trap '' TERM; sleep 100\" & echo started; wait")},
    };
    for (const auto &row : table) {
        TJvCreateProcess runner;
        Recorder record;
        record.attach(runner);
        runner.CommandLine = Shell(row.script);
        runner.Run();
        const qint64 group = runner.ProcessId();
        ASSERT_TRUE(WaitFor([&] { return record.screen.contains(QStringLiteral("started")); })) << row.name;
        // At least the shell and one child share the group that the program leads.
        EXPECT_GE(processesInGroup(group), 2) << row.name;
        QElapsedTimer clock;
        clock.start();
        // Allows 300 ms of grace. The clock then checks that the end comes within 5 s, far short
        // of the 100 s sleeps.
        runner.Terminate(std::chrono::milliseconds(300));
        ASSERT_TRUE(WaitFor([&] { return !record.ends.isEmpty(); }, 10000)) << row.name;
        EXPECT_LT(clock.elapsed(), 5000) << row.name;
        // Every member of the group must be gone, not only the shell.
        ASSERT_TRUE(WaitFor([&] { return processesInGroup(group) == 0; }, 5000)) << row.name;
        App().processEvents();
        EXPECT_EQ(record.ends.size(), 1) << row.name;
    }
}

// A program that ends leaving a child behind (its own or one killed mid-run):
// the rest of its group ends with it, and the end is reported once.
TEST_F(ConsoleProcess, TheGroupOfAnEndedProgramEndsWithIt)
{
    // Each background sleep writes to /dev/null, so it does not hold the output pipe open after
    // the shell has gone.
    const struct {
        const char *name;
        QString script;
    } table[] = {
        {"leaves a child running", QStringLiteral("sleep 100 > /dev/null 2>&1 & echo started")},
        {"killed outright", QStringLiteral("sleep 100 > /dev/null 2>&1 & echo started; kill -KILL $$")},
    };
    for (const auto &row : table) {
        TJvCreateProcess runner;
        Recorder record;
        record.attach(runner);
        runner.CommandLine = Shell(row.script);
        runner.Run();
        const qint64 group = runner.ProcessId();
        ASSERT_TRUE(WaitFor([&] { return !record.ends.isEmpty(); }, 10000)) << row.name;
        EXPECT_TRUE(record.screen.contains(QStringLiteral("started"))) << row.name;
        // The leftover sleep must end soon after the program itself ends.
        EXPECT_TRUE(WaitFor([&] { return processesInGroup(group) == 0; }, 3000)) << row.name;
        App().processEvents();
        EXPECT_EQ(record.ends.size(), 1) << row.name;
    }
}

// 100 MB of status lines, ended by line feeds or (as ffmpeg's) by carriage
// returns: every line arrives, and memory stays flat.
TEST_F(ConsoleProcess, LargeOutputIsNeverDroppedAndMemoryStaysBounded)
{
    // 86 bytes, so 87 bytes per line with its line feed. 100,000,000 / 87 = 1,149,425 whole lines
    // with 25 bytes over, and the start of that rest is the extra new-line report counted in the
    // table.
    const QByteArray status = "frame=  100 fps= 25 q=28.0 size=    1024kB time=83.45 bitrate= 792.5kbits/s speed=1.0x";
    const qint64 total = 100'000'000;
    // With carriage returns only the first report opens a line; every later one overwrites it.
    const struct {
        const char *name;
        const char *filter; // turns yes's line feeds into the line end under test
        qint64 newLines;    // reports that open a new line
    } table[] = {
        {"line feeds", "cat", total / (status.size() + 1) + 1},
        {"carriage returns", "tr '\\n' '\\r'", 1},
    };
    for (const auto &row : table) {
        const long before = ResidentKilobytes();
        long peak = before;
        qint64 newLines = 0;
        qint64 reports = 0;
        qint64 bytes = 0;
        quint32 ends = 0;
        TJvCreateProcess runner;
        runner.OnRead = [&](TJvCreateProcess *, const QString &line, bool startsOnNewLine) {
            if (startsOnNewLine)
                ++newLines;
            // The longest report must equal one status line, so lines are neither joined nor cut.
            bytes = std::max<qint64>(bytes, line.size());
            // Reads memory only every 4096 reports, to keep the reads of /proc few.
            if (++reports % 4096 == 0)
                peak = std::max(peak, ResidentKilobytes());
        };
        runner.OnTerminate = [&](TJvCreateProcess *, quint32) { ++ends; };
        // yes repeats the status line, head -c cuts the stream at exactly total bytes, and the
        // filter picks the line ending.
        runner.CommandLine = Shell(QStringLiteral("yes '%1' | head -c %2 | %3")
                                       .arg(QString::fromLatin1(status))
                                       .arg(total)
                                       .arg(QString::fromLatin1(row.filter)));
        runner.Run();
        ASSERT_TRUE(WaitFor([&] { return ends > 0; }, 120000)) << row.name;
        peak = std::max(peak, ResidentKilobytes());
        EXPECT_EQ(newLines, row.newLines) << row.name;
        EXPECT_EQ(bytes, status.size()) << row.name << ": the longest line";
        // Requires more reports than there are LineEmulator::kPortionSize portions in the total,
        // and this holds for the carriage-return row too.
        EXPECT_GT(reports, total / LineEmulator::kPortionSize) << row.name;
        if (ravenmoor::test::residentMemoryIsMeasurable()) {
            // Allows under 10 MB of resident growth for the 100 MB passed through.
            EXPECT_LT(peak - before, 10 * 1024) << row.name << ": kB resident growth";
        }
    }
}

} // namespace
