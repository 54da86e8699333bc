#pragma once

// The real desktop: folders and pages go to the desktop's opener
// (xdg-open), shut-down runs a configurable command.

#include "platform/shell/shell.h"

#include <QObject>
#include <QStringList>

class DesktopShell : public Shell {
public:
    // The command run by shutDown(), split like a shell would (no shell runs).
    // Empty: RAVENMOOR_SHUTDOWN_COMMAND from the environment, else "systemctl poweroff".
    // pageOpener: the program handed each page and folder, found on PATH unless a path.
    explicit DesktopShell(const QString &shutdownCommand = QString(),
                          const QString &pageOpener = QStringLiteral("xdg-open"));

    void openFolder(const QString &folder, const OpenFailed &failed) override;
    void shutDown() override;
    void openPage(const QString &address, const OpenFailed &failed) override;

    QStringList shutdownCommand() const { return m_shutdown; }

    static QString defaultShutdownCommand();

private:
    // Hands target to the opener; `failed` hears why when it cannot be.
    void open(const QString &target, const OpenFailed &failed);

    QStringList m_shutdown;
    QString m_pageOpener;
    QObject m_openers; // the watches of openers still running
};
