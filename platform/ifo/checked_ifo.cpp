/*
 * Looks for every copy of a title set's IFO and its backup in the folders libdvdread searches,
 * takes the first copy whose tables pass IfoTableFault, and opens only that copy through
 * libdvdread. SearchedFolders and Copies list the candidates in search order, and FileFault checks
 * one of them. The constructor keeps the first refusal as the fault unless a later copy is sound.
 * It then hands DVDOpen2 a private temporary folder that holds nothing but a link to the chosen
 * copy.
 */
#include "platform/ifo/checked_ifo.h"

#include "platform/ifo/ifo_table_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dvdread/ifo_read.h>

#include <cstdarg>
#include <optional>
#include <span>
#include <sys/stat.h>

namespace {

// Far more than any IFO file holds: a larger file is no IFO, and is not read into memory.
constexpr qint64 kMaxIfoBytes = 64 * 1024 * 1024;

// libdvdread's complaints about the copy it is given are told as this program's.
void Quiet(void *, dvd_logger_level_t, const char *, va_list) {}
const dvd_logger_cb kQuietLogger{Quiet};

// The folders libdvdread looks for the disc's files in, in its order.
QStringList SearchedFolders(const QString &discFolder)
{
    QStringList roots{discFolder};
    const QFileInfo folder(discFolder);
    // A folder named video_ts, in any case, also has its parent searched. For "/disc/VIDEO_TS" the
    // roots are that folder and "/disc".
    if (folder.fileName().compare(u"video_ts", Qt::CaseInsensitive) == 0)
        roots << folder.absolutePath();
    QStringList folders;
    for (const QString &root : roots)
        folders << root << QDir(root).filePath(QStringLiteral("VIDEO_TS"))
                << QDir(root).filePath(QStringLiteral("video_ts"));
    folders.removeDuplicates();
    return folders;
}

// Every copy of the title set's IFO libdvdread may read, the IFO before its backup.
QStringList Copies(const QString &discFolder, int number)
{
    const QString base = QStringLiteral("VTS_%1_0").arg(number, 2, 10, QLatin1Char('0'));
    QStringList copies;
    // Names are the outer loop, so every .IFO found in any folder comes before every .BUP.
    for (const QString &wanted : {base + QStringLiteral(".IFO"), base + QStringLiteral(".BUP")}) {
        for (const QString &folder : SearchedFolders(discFolder)) {
            const QDir dir(folder);
            // Hidden and system entries are listed too. Matching ignores case, so one folder can
            // yield several matches on a case-sensitive file system.
            for (const QString &name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
                if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                    copies << dir.filePath(name);
            }
        }
    }
    return copies;
}

std::optional<std::string> FileFault(const QString &path)
{
    struct stat info {};
    // The file is checked with stat before it is opened. Folders, devices and oversized files are
    // refused without reading a byte.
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

CheckedIfo::CheckedIfo(const QString &discFolder, int number)
{
    QString sound;
    for (const QString &copy : Copies(discFolder, number)) {
        const std::optional<std::string> fault = FileFault(copy);
        if (!fault) {
            sound = copy;
            break;
        }
        // Only the first refusal is kept, so the message names the earliest copy in search order.
        if (m_fault.empty())
            m_fault = QStringLiteral("\"%1\" cannot be read: %2").arg(copy, QString::fromStdString(*fault)).toStdString();
    }
    if (sound.isEmpty())
        return;
    // A sound copy was found, so the earlier refusals no longer apply.
    m_fault.clear();
    m_private = std::make_unique<QTemporaryDir>();
    const QString name = QStringLiteral("VTS_%1_0.IFO").arg(number, 2, 10, QLatin1Char('0'));
    // The link always gets the IFO name, so libdvdread finds the copy even when it is a .BUP or
    // named in another case. It points at an absolute path because it is read from inside the
    // temporary folder. If this fails, ifo() stays null and fault() stays empty.
    if (!m_private->isValid() || !QFile::link(QFileInfo(sound).absoluteFilePath(), m_private->filePath(name)))
        return;
    m_reader = DVDOpen2(nullptr, &kQuietLogger, QFile::encodeName(m_private->path()).constData());
    if (m_reader)
        m_ifo = ifoOpen(m_reader, number);
}

CheckedIfo::~CheckedIfo()
{
    // The IFO handle was opened through m_reader, so it is closed first. m_private is destroyed
    // after this body, which removes the temporary folder.
    if (m_ifo)
        ifoClose(m_ifo);
    if (m_reader)
        DVDClose(m_reader);
}
