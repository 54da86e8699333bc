/*
 * A background thread waits in poll on two descriptors: an inotify descriptor watching the folder
 * for creations, and the read end of a stop pipe. The destructor writes one byte to the pipe,
 * which ends the loop, and joins the thread before it closes the descriptors. The swap count is
 * atomic because the thread raises it while the test reads it.
 */
#pragma once

// Another program at work in a folder the run writes into: every regular
// file that appears there is replaced at once by a link to `target`
// (watched with inotify), until this object is gone.

#include <QFile>
#include <QString>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ravenmoor::test {

class LinkSwapper {
public:
    LinkSwapper(const QString &folder, const QString &target)
        : m_folder(QFile::encodeName(folder).toStdString()), m_target(QFile::encodeName(target).toStdString())
    {
        m_watch = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(m_watch, m_folder.c_str(), IN_CREATE);
        if (::pipe2(m_stop, O_CLOEXEC) != 0)
            m_stop[0] = m_stop[1] = -1;
        // Started last, once the watch and the pipe exist, because run uses both.
        m_thread = std::thread([this] { run(); });
    }
    ~LinkSwapper()
    {
        [[maybe_unused]] const ssize_t n = ::write(m_stop[1], "x", 1);
        m_thread.join();
        for (const int fd : {m_watch, m_stop[0], m_stop[1]})
            ::close(fd);
    }
    int swaps() const { return m_swaps; }

private:
    void run()
    {
        alignas(inotify_event) char buffer[8192];
        pollfd polls[] = {{m_watch, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        // The loop ends when poll fails or the stop pipe turns readable, even if events are still
        // waiting.
        while (::poll(polls, 2, -1) > 0 && polls[1].revents == 0) {
            const ssize_t got = ::read(m_watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Each event is followed by a name of len bytes, so the next event begins after
                // both.
                at += ssize_t(sizeof(inotify_event) + event->len);
                const std::string path = m_folder + '/' + event->name;
                struct stat info {};
                // Only regular files are swapped, so the links this thread makes itself raise
                // events but are skipped.
                if (event->len == 0 || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                    continue;
                const std::string link = m_folder + "/.swap-" + std::to_string(m_swaps);
                // The link is made under a spare name and renamed over the file, so the path is
                // replaced in one step and is never missing.
                if (::symlink(m_target.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), path.c_str()) == 0)
                    ++m_swaps;
            }
        }
    }

    std::string m_folder, m_target;
    int m_watch = -1;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_swaps{0};
    std::thread m_thread;
};

} // namespace ravenmoor::test
