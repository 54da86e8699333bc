// The program's standard descriptors are held on /dev/null where they are
// closed, and one that is open is left as it is: run in a child process,
// whose descriptors the test may close.

#include "platform/process/standard_descriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Target(int fd)
{
    char target[256] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return n < 0 ? "closed" : std::string(target, size_t(n));
}

// Runs `child` in a forked process; its exit code (255 when it did not exit).
int InChild(int (*child)())
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// The descriptors above 2 that are open, as one text.
std::string Others()
{
    std::string out;
    for (int fd = 3; fd < 64; ++fd)
        if (::fcntl(fd, F_GETFD) >= 0)
            out += std::to_string(fd) + " ";
    return out;
}

TEST(StandardDescriptors, ClosedOnesAreHeldOnDevNullAndOpenOnesKept)
{
    // Exit code: 0 when all holds, else the number of the first check that failed.
    const int failed = InChild([] {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0 || ::dup2(pipeEnds[1], STDOUT_FILENO) < 0)
            return 1;
        const std::string out = Target(STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::close(STDIN_FILENO);
        ::close(STDERR_FILENO);
        const std::string others = Others();
        HoldStandardDescriptors();
        if (Target(STDIN_FILENO) != "/dev/null" || Target(STDERR_FILENO) != "/dev/null")
            return 2;
        if (Target(STDOUT_FILENO) != out)
            return 3;
        if (Others() != others)
            return 4; // nothing else left open
        HoldStandardDescriptors();
        return Target(STDIN_FILENO) == "/dev/null" && Others() == others ? 0 : 5;
    });
    EXPECT_EQ(failed, 0);
}

} // namespace
