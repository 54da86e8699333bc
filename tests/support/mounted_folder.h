#pragma once

// A folder on a small file system of the test's own (tmpfs of 256 KB),
// mounted for the test (as root, as the test machines run) and gone with it:
// read-only, writable, or writable and filled to the last byte. None where
// mounting is not allowed.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace ravenmoor::test {

class MountedFolder {
public:
    enum Kind { ReadOnly, Writable, Full };

    explicit MountedFolder(Kind kind)
    {
        const QByteArray at = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", at.constData(), "tmpfs", kind == ReadOnly ? MS_RDONLY : 0, "size=256k") != 0)
            return;
        m_mounted = true;
        if (kind == Full)
            fill(at + "/filler");
    }
    ~MountedFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    MountedFolder(const MountedFolder &) = delete;
    MountedFolder &operator=(const MountedFolder &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    // Written until the file system has no byte left.
    static void fill(const QByteArray &file)
    {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const QByteArray block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        for (int size = 2048; fd >= 0 && size > 0; size /= 2)
            while (::write(fd, block.constData(), size_t(size)) > 0) {
            }
        ::close(fd);
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace ravenmoor::test
