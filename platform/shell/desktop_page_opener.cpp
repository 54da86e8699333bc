#include "platform/shell/desktop_shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>

QString DesktopShell::openPage(const QString &address)
{
    const QUrl url(address);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    const QString opener = QStandardPaths::findExecutable(m_pageOpener);
    if (opener.isEmpty())
        return QStringLiteral("no program to open it was found (%1 is not installed)").arg(m_pageOpener);
    if (!QProcess::startDetached(opener, {address}))
        return QStringLiteral("%1 could not be started").arg(opener);
    return {};
}
