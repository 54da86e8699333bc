/*
 * Starts a console program from a split command line through ChildProcess, passes every chunk of
 * its captured output to a LineEmulator whose line reports reach OnRead, and at the program's end
 * kills what is left of its process group. It then takes the remaining output, flushes the
 * emulator and reports the end through a queued call. Run must precede Terminate and any reports;
 * handler exceptions pass through guarded.
 */
#include "engine/console_process.h"

#include "platform/errors/error_guard.h"
#include "platform/process/windows_command_line.h"

#include <QMetaObject>
#include <csignal>
#include <stdexcept>

TJvCreateProcess::TJvCreateProcess(QObject *parent)
    : QObject(parent),
      m_emulator([this](QByteArrayView line, bool startsOnNewLine) {
          if (!OnRead)
              return;
          const QString text = QString::fromUtf8(line);
          guarded([&] { OnRead(this, text, startsOnNewLine); });
      })
{
    connect(&m_child, &ChildProcess::outputReady, this, &TJvCreateProcess::takeOutput);
    connect(&m_child, &ChildProcess::finished, this, &TJvCreateProcess::ended);
}

TJvCreateProcess::~TJvCreateProcess() = default;

void TJvCreateProcess::Run()
{
    if (m_state == TJvProcessState::Running)
        throw std::runtime_error("Cannot perform this operation when process is running");
    QStringList words = SplitWindowsCommandLine(CommandLine);
    if (words.isEmpty())
        throw std::runtime_error("The command line is empty.");
    ChildProcessOptions options;
    // The first word is the program and the rest are its arguments, so "enc -i a b" runs enc with
    // three arguments.
    options.program = words.takeFirst();
    options.arguments = words;
    options.workingFolder = CurrentDirectory;
    options.idlePriority = Priority == ppIdle;
    options.environment = Environment;
    options.outputFile = OutputFile;
    // A new run starts with no partial line left from the previous one.
    m_emulator.reset();
    m_child.start(options);
    m_state = TJvProcessState::Running;
}

void TJvCreateProcess::Terminate(std::chrono::milliseconds grace)
{
    if (m_state == TJvProcessState::Running)
        m_child.terminateGroup(grace);
}

void TJvCreateProcess::takeOutput()
{
    const QByteArray bytes = m_child.takeOutput();
    m_emulator.write(bytes);
}

void TJvCreateProcess::ended(quint32 exitCode)
{
    // The group outlives its leader while a member is alive, so its id is still ours.
    if (const qint64 group = m_child.processId(); group > 0)
        ::killpg(pid_t(group), SIGKILL);
    // The last output is taken before the emulator is finished, so no trailing line is lost.
    takeOutput();
    m_emulator.finish();
    // The end is reported from the event loop, outside the process object's own
    // notification, so that a handler may release this runner.
    QMetaObject::invokeMethod(
        this,
        [this, exitCode] {
            // Ready is set before the handler runs, so the handler may call Run again.
            m_state = TJvProcessState::Ready;
            // The handler runs from a copy, so it stays alive even if it reassigns OnTerminate.
            const TTerminateEvent handler = OnTerminate;
            if (handler)
                guarded([&] { handler(this, exitCode); });
        },
        Qt::QueuedConnection);
}

void TJvCreateProcess::guarded(const std::function<void()> &handler)
{
    if (ErrorHandler) {
        RunGuarded(*ErrorHandler, handler);
        return;
    }
    try {
        handler();
    } catch (const std::exception &e) {
        qWarning("Console process handler failed: %s", e.what());
    } catch (...) {
        qWarning("Console process handler failed.");
    }
}
