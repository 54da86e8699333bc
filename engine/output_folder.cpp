/*
 * Keeps a run's output folder open as a descriptor and makes every output file relative to it with
 * openat. Renaming the folder's path or linking it elsewhere afterwards cannot redirect these
 * files. A claim holds a shared reference to the folder, the open file and that file's identity.
 * standing looks up the name again without following links and compares it with the identity;
 * remove unlinks only while that comparison still finds this file.
 */
#include "engine/output_folder.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<const OutputFolder> OutputFolder::Open(const QString &path, QString *reason)
{
    // O_PATH: the folder is only a place to make files in, read nothing through it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (reason)
            *reason = SystemReason(errno);
        return nullptr;
    }
    QString kept = path;
    // Trailing slashes are dropped, but a lone "/" is kept: "/out//" becomes "/out" while "/"
    // stays "/", which path() then joins without doubling.
    while (kept.size() > 1 && kept.endsWith(u'/'))
        kept.chop(1);
    return std::shared_ptr<const OutputFolder>(new OutputFolder(kept, fd));
}

OutputFolder::~OutputFolder()
{
    ::close(m_fd);
}

bool OutputFolder::removed() const
{
    struct stat info {};
    // An open folder removed with rmdir reports no links. An fstat failure counts as not removed.
    return ::fstat(m_fd, &info) == 0 && info.st_nlink == 0;
}

OutputClaim::OutputClaim(std::shared_ptr<const OutputFolder> folder, QString name, int fd, FileIdentity id)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_fd(fd), m_id(id)
{
}

std::unique_ptr<OutputClaim> OutputClaim::Make(std::shared_ptr<const OutputFolder> folder, const QString &name,
                                               int *error)
{
    // A name is one entry of the folder: a "/" would lead through other folders (and their links).
    if (!folder || name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") {
        *error = EINVAL;
        return nullptr;
    }
    // O_EXCL with O_NOFOLLOW fails with EEXIST on anything at the name, a dangling link included;
    // 0666 is narrowed by the umask.
    const int fd = ::openat(folder->fd(), QFile::encodeName(name).constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    struct stat info {};
    // Without the identity a claim cannot be checked later, so the just-made file is unlinked and
    // the name left free.
    if (::fstat(fd, &info) != 0) {
        *error = errno;
        ::unlinkat(folder->fd(), QFile::encodeName(name).constData(), 0);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<OutputClaim>(new OutputClaim(std::move(folder), name, fd, IdentityOf(info)));
}

OutputClaim::~OutputClaim()
{
    ::close(m_fd);
}

QString OutputClaim::path() const
{
    const QString &folder = m_folder->path();
    return folder.endsWith(u'/') ? folder + m_name : folder + u'/' + m_name;
}

qint64 OutputClaim::size() const
{
    struct stat info {};
    // A failed fstat reads as 0 bytes, the same as an empty file.
    return ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
}

OutputClaim::Standing OutputClaim::standing() const
{
    struct stat named {};
    // Not following links means a link at the name counts as Replaced, even one that points to
    // this very file.
    if (::fstatat(m_folder->fd(), QFile::encodeName(m_name).constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode) || IdentityOf(named) != m_id)
        return Standing::Replaced;
    return named.st_size > 0 ? Standing::Written : Standing::Empty;
}

void OutputClaim::remove() const
{
    if (standing() != Standing::Replaced)
        ::unlinkat(m_folder->fd(), QFile::encodeName(m_name).constData(), 0);
}

bool MakeOutputFolder(const QString &path, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    // Makes only the last level, so a missing parent fails with ENOENT.
    if (::mkdir(name.constData(), 0777) == 0)
        return true;
    // errno is saved before stat can overwrite it; a plain file at the path reports mkdir's
    // EEXIST.
    const int error = errno;
    // A folder there already, or a link to one, is the folder.
    struct stat info {};
    // stat follows links, so a link to a folder counts as the folder.
    if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    if (reason)
        *reason = SystemReason(error);
    return false;
}

QString SystemReason(int error)
{
    // strerror's text comes in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}
