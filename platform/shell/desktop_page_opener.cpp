/*
 * Hands pages and folders to the desktop opener found on PATH and tells the failed callback when
 * the opener is missing, cannot start or ends badly; a local target that does not exist is refused
 * first with the system's text for a missing file.
 */
#include "platform/shell/desktop_shell.h"

#include "platform/shell/opener_process.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace {

void Tell(const OpenFailed &failed, const QString &reason)
{
    // failed may be empty, and then nothing is told.
    if (failed)
        failed(reason);
}

QString MissingReason() { return QString::fromLocal8Bit(std::strerror(ENOENT)); }

} // namespace

void DesktopShell::open(const QString &target, const OpenFailed &failed)
{
    const QString opener = QStandardPaths::findExecutable(m_pageOpener);
    if (opener.isEmpty()) {
        Tell(failed, QStringLiteral("no program to open it was found (%1 is not installed)").arg(m_pageOpener));
        return;
    }
    // An empty reason only means the opener started; a bad end later still reaches failed through
    // the watch StartOpener sets up.
    const QString reason = StartOpener(opener, {target}, &m_openers, failed);
    if (!reason.isEmpty())
        Tell(failed, reason);
}

void DesktopShell::openPage(const QString &address, const OpenFailed &failed)
{
    const QUrl url(address);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        Tell(failed, MissingReason());
    else
        open(address, failed);
}

void DesktopShell::openFolder(const QString &folder, const OpenFailed &failed)
{
    if (!QFileInfo(folder).isDir())
        Tell(failed, MissingReason());
    else
        open(folder, failed);
}
