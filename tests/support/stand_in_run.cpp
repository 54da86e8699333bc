/*
 * Runs command lines the way the program does and reads what they printed. RunLine drives the
 * console runner to its end while gathering lines; EndsWithItsKilledParent starts a command under
 * a shell in its own process group, kills only the shell and counts what survives through /proc.
 * WaitFor makes sure the application exists before waiting on its event loop.
 */
#include "tests/support/stand_in_run.h"

#include "engine/encoder_progress.h"
#include "tests/support/test_support.h"

#include "platform/process/windows_command_line.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace ravenmoor::test {

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    // waitUntil needs an existing application; this makes it on first use.
    coreApp();
    return waitUntil(done, timeoutMs);
}

Finished RunLine(const QString &commandLine, const std::function<void(TJvCreateProcess &, Finished &)> &during,
                 int outputFile)
{
    Finished run;
    TJvCreateProcess runner;
    runner.CommandLine = commandLine;
    runner.OutputFile = outputFile;
    runner.CurrentDirectory = binDir();
    runner.OnRead = [&](TJvCreateProcess *, const QString &line, bool startsOnNewLine) {
        run.reports.append(line);
        // A line that does not start a new line overwrites the last one, as a progress line does
        // on a console.
        if (startsOnNewLine || run.screen.isEmpty())
            run.screen.append(line);
        else
            run.screen.last() = line;
        // During gets the runner too, so a test can act on the process mid-run.
        if (during)
            during(runner, run);
    };
    runner.OnTerminate = [&](TJvCreateProcess *, quint32 code) { run.ends.append(code); };
    runner.Run();
    run.group = runner.ProcessId();
    // A run that never ends fails the test but still returns what was gathered.
    EXPECT_TRUE(WaitFor([&] { return !run.ends.isEmpty(); })) << commandLine.toStdString();
    coreApp().processEvents();
    return run;
}

bool EndsWithItsKilledParent(const QString &commandLine, int timeoutMs)
{
    QStringList words;
    // Each word is single-quoted for sh, with an inner quote written as '\'', e.g. it's becomes
    // 'it'\''s'.
    for (QString word : SplitWindowsCommandLine(commandLine))
        words << u'\'' + word.replace(u'\'', QLatin1String("'\\''")) + u'\'';
    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    // The trailing wait keeps the shell alive as the parent of the background command.
    shell.setArguments({QStringLiteral("-c"), words.join(u' ') + QStringLiteral(" >/dev/null 2>&1 & wait")});
    shell.setWorkingDirectory(binDir());
    // A group of its own, so the stand-in and its tool can be counted after the shell is gone.
    shell.setChildProcessModifier([] { ::setpgid(0, 0); });
    shell.start();
    if (!shell.waitForStarted())
        return false;
    const qint64 group = shell.processId();
    // Three members: the shell, the command and the tool it started.
    const bool toolRuns = WaitFor([&] { return processesInGroup(group) >= 3; }, 20000);
    EXPECT_TRUE(toolRuns) << "the shell, the stand-in and its tool: " << commandLine.toStdString();
    ::kill(pid_t(group), SIGKILL);
    shell.waitForFinished();
    const bool gone = WaitFor([&] { return processesInGroup(group) == 0; }, timeoutMs);
    // Leftovers are killed so they do not outlive the test.
    if (!gone)
        ::killpg(pid_t(group), SIGKILL);
    return toolRuns && gone;
}

QList<int32_t> StatusSeconds(const QStringList &lines)
{
    QList<int32_t> seconds;
    for (const QString &line : lines) {
        // Only positive values count, so lines without a time are skipped.
        if (const int32_t s = ParseEncoderSeconds(line); s > 0)
            seconds << s;
    }
    return seconds;
}

} // namespace ravenmoor::test
