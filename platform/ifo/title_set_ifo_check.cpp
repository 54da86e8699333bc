/*
 * Tells whether libdvdread could come across an unsound copy of a title set's IFO or its backup.
 * If so, it names the first copy refused. Folders are searched in libdvdread's order, and in each
 * one the IFO name is tried before the BUP name, ignoring case. Each matching file is checked with
 * stat and capped in size before being read whole and handed to IfoTableFault.
 */
#include "platform/ifo/title_set_ifo_check.h"

#include "platform/ifo/ifo_table_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <span>
#include <sys/stat.h>

namespace {

// Far more than any IFO file holds: a larger file is no IFO, and is not read into memory.
constexpr qint64 kMaxIfoBytes = 64 * 1024 * 1024;

// The folders libdvdread looks for the disc's files in.
QStringList SearchedFolders(const QString &discFolder)
{
    QStringList roots{discFolder};
    const QFileInfo folder(discFolder);
    // A folder named video_ts, in any case, also has its parent searched.
    if (folder.fileName().compare(u"video_ts", Qt::CaseInsensitive) == 0)
        roots << folder.absolutePath();
    QStringList folders;
    for (const QString &root : roots)
        folders << root << QDir(root).filePath(QStringLiteral("VIDEO_TS")) << QDir(root).filePath(QStringLiteral("video_ts"));
    // Duplicates arise for a VIDEO_TS folder. "/disc/VIDEO_TS" is listed once as a root and again
    // as the VIDEO_TS child of "/disc".
    folders.removeDuplicates();
    return folders;
}

std::optional<std::string> FileFault(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return "it is not a regular file";
    if (info.st_size > kMaxIfoBytes)
        return "it is far too large for an IFO file";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "it cannot be opened";
    const QByteArray bytes = file.readAll();
    return IfoTableFault(std::span(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())));
}

} // namespace

std::optional<std::string> TitleSetIfoFault(const QString &discFolder, int number)
{
    const QString base = QStringLiteral("VTS_%1_0").arg(number, 2, 10, QLatin1Char('0'));
    const QStringList names{base + QStringLiteral(".IFO"), base + QStringLiteral(".BUP")};
    // Folders are the outer loop here. A .BUP in an earlier folder is therefore checked before an
    // .IFO in a later one.
    for (const QString &folder : SearchedFolders(discFolder)) {
        const QDir dir(folder);
        const QStringList entries = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
        for (const QString &wanted : names) {
            for (const QString &name : entries) {
                if (name.compare(wanted, Qt::CaseInsensitive) != 0)
                    continue;
                const QString path = dir.filePath(name);
                // The first faulty copy ends the search, even if another copy would be sound.
                if (const std::optional<std::string> fault = FileFault(path))
                    return QStringLiteral("\"%1\" cannot be read: %2").arg(path, QString::fromStdString(*fault)).toStdString();
            }
        }
    }
    // Nothing is returned when every copy found passes, or when none is found at all.
    return std::nullopt;
}
