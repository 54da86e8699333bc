#include "platform/process/standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void HoldStandardDescriptors()
{
    // open() takes the lowest free number: one up to 2 fills a gap there,
    // anything above means none is left and goes back at once.
    for (;;) {
        int fd = -1;
        do
            fd = ::open("/dev/null", O_RDWR);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return;
        if (fd > STDERR_FILENO) {
            ::close(fd);
            return;
        }
    }
}
