/*
 * Splits the shutdown command into program and arguments once, at construction, and runs it
 * detached without a shell.
 */
#include "platform/shell/desktop_shell.h"

#include <QProcess>

QString DesktopShell::defaultShutdownCommand()
{
    const QString configured = qEnvironmentVariable("RAVENMOOR_SHUTDOWN_COMMAND");
    return configured.isEmpty() ? QStringLiteral("systemctl poweroff") : configured;
}

DesktopShell::DesktopShell(const QString &shutdownCommand, const QString &pageOpener)
    : m_shutdown(QProcess::splitCommand(shutdownCommand.isEmpty() ? defaultShutdownCommand() : shutdownCommand)),
      m_pageOpener(pageOpener)
{
}

void DesktopShell::shutDown()
{
    // A command made only of spaces splits into nothing, and then shutting down does nothing.
    if (m_shutdown.isEmpty())
        return;
    QProcess::startDetached(m_shutdown.first(), m_shutdown.mid(1));
}
