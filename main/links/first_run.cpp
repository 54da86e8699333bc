/*
 * Decides whether this is the program's first run by looking for a marker file in the installed
 * folder or the per-user folder. On a first run it opens the help page, creates an empty marker
 * and, on a thread of its own, fetches a page into that marker. IsFirstRun only checks whether a
 * marker exists. FirstRunWeb writes the marker through MakeMarker and then hands the address and
 * the marker's path to FirstRunFetch. FirstRunFetch runs FetchFirstRunPage, which overwrites the
 * marker with the page only when the download succeeds.
 */
#include "main/links/first_run.h"

#include "main/links/web_links.h"
#include "platform/http/http_download.h"
#include "platform/shell/shell.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

const QString kMarker = QStringLiteral("temp.txt");

// The empty marker in the first folder that takes it; empty when none does.
QString MakeMarker(const FirstRunFolders &folders)
{
    // Opening WriteOnly creates the file, or empties it if it already exists. The installed folder
    // is tried first, and the per-user folder is only a fallback.
    QFile file(QDir(folders.installed).filePath(kMarker));
    if (file.open(QIODevice::WriteOnly))
        return file.fileName();
    // An empty per-user folder name means there is no fallback. mkpath also creates any missing
    // parent folders.
    if (folders.perUser.isEmpty() || !QDir().mkpath(folders.perUser))
        return QString();
    file.setFileName(QDir(folders.perUser).filePath(kMarker));
    return file.open(QIODevice::WriteOnly) ? file.fileName() : QString();
}

} // namespace

bool IsFirstRun(const FirstRunFolders &folders)
{
    // A marker in either folder ends the first run, even when the marker is still empty. Folders
    // with empty names are skipped.
    for (const QString &folder : {folders.installed, folders.perUser})
        if (!folder.isEmpty() && QFile::exists(QDir(folder).filePath(kMarker)))
            return false;
    return true;
}

FirstRunFetch::FirstRunFetch(std::shared_ptr<HttpClient> client, QObject *parent)
    : WebThreadOwner(std::move(client), parent)
{
}

void FirstRunFetch::start(const QString &address, const QString &markerPath)
{
    run(QThread::create([client = m_client, address, markerPath] { FetchFirstRunPage(*client, address, markerPath); }));
}

void FetchFirstRunPage(HttpClient &client, const QString &address, const QString &markerPath)
{
    QBuffer page;
    page.open(QIODevice::WriteOnly);
    try {
        // If the download fails, the marker stays empty but still exists, so the next start is not
        // a first run.
        client.Get(address, page, kSmallPageMaxBytes);
    } catch (const HttpError &) {
        // The help page is open; the first-run page is only a courtesy.
        return;
    }
    QFile file(markerPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(page.data());
}

void FirstRunWeb(Shell &shell, const QString &helpPage, FirstRunFetch &fetch, const QString &pageAddress,
                 const FirstRunFolders &folders)
{
    if (!helpPage.isEmpty())
        shell.openPage(helpPage, {}); // unasked for: a page that does not come is no news
    const QString marker = MakeMarker(folders);
    if (marker.isEmpty())
        return;
    // The user agent is set before the fetch starts, so the fetch's request carries it.
    fetch.client().userAgent = QString::fromLatin1(kFirstRunUserAgent);
    const QString address = WebAddress(pageAddress);
    if (!address.isEmpty())
        fetch.start(address, marker);
}
