/*
 * Starts an opener with posix_spawn in a session of its own and learns of its end without
 * blocking: a pidfd under a QSocketNotifier wakes the event loop, and the watch reaps the child,
 * turns a failing exit or a signal into a sentence for failed, and deletes itself. Watches are
 * children of the caller's context object.
 */
#include "platform/shell/opener_process.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The opener's end, watched through a pidfd by the event loop: no thread
// waits for it, and nothing holds the program at exit.
class EndWatch : public QObject {
public:
    EndWatch(pid_t pid, int fd, QString opener, OpenFailed failed, QObject *context)
        : QObject(context), m_pid(pid), m_fd(fd), m_opener(std::move(opener)), m_failed(std::move(failed)),
          m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, &EndWatch::ended);
    }
    ~EndWatch() override
    {
        delete m_notifier;
        ::close(m_fd);
    }

private:
    void ended()
    {
        int status = 0;
        // WNOHANG keeps the event loop from blocking; 0 means the child has not ended yet, so the
        // notifier stays armed and fires again.
        const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
        if (got == 0 || (got < 0 && errno == EINTR))
            return;
        m_notifier->setEnabled(false);
        deleteLater();
        // Reaped by someone else (got < 0): its end is not known.
        const QString reason = got == m_pid ? OpenerEndReason(m_opener, status) : QString();
        if (!reason.isEmpty() && m_failed)
            m_failed(reason);
    }

    pid_t m_pid;
    int m_fd;
    QString m_opener;
    OpenFailed m_failed;
    QSocketNotifier *m_notifier;
};

void WatchEnd(pid_t pid, const QString &opener, QObject *context, const OpenFailed &failed)
{
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return; // a kernel without pidfds: the opener runs unwatched, as a detached one would
    new EndWatch(pid, fd, opener, failed, context);
}

} // namespace

QString OpenerEndReason(const QString &opener, int waitStatus)
{
    // Exit status 3 gives "xdg-open ended with exit status 3"; status 0 gives no reason, and so
    // does any status that is neither an exit nor a signal.
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus) == 0
                   ? QString()
                   : QStringLiteral("%1 ended with exit status %2").arg(opener).arg(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus))
        return QStringLiteral("%1 was ended by signal %2").arg(opener).arg(WTERMSIG(waitStatus));
    return {};
}

QString StartOpener(const QString &program, const QStringList &arguments, QObject *context,
                    const OpenFailed &failed)
{
    // Each word is encoded as a file name and kept alive in words, because argv points into these
    // buffers until posix_spawn returns.
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &a : arguments)
        words.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads /dev/null as its standard input, and every descriptor above 2 is closed in
    // it, so the opener inherits only the program's standard output and error.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // The child starts with no blocked signals and with SIGPIPE back at its default action,
    // whatever the program has set for itself.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A session of its own: no signal to the program's group or terminal reaches it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must already be a path, such as the one
    // findExecutable returns.
    const int error = ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return QStringLiteral("%1 could not be started (%2)").arg(program, SystemReason(error));
    // Reasons name the opener by its last path component, so /usr/bin/xdg-open becomes xdg-open.
    WatchEnd(pid, QFile::decodeName(words.front()).section(u'/', -1), context, failed);
    return {};
}
