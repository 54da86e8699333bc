#pragma once

// The output file of an encoder run is made by the program before the
// encoder starts, inside the output folder it opened when the run began:
// created empty and exclusively, never through a link. The encoder inherits
// that open file as a descriptor whose number the environment names, and
// writes into it alone: no name is looked up between the claim and the end
// of the job, so a link, a file or a folder put in its way meanwhile is
// never written through. The program judges the name at the job's end.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/stat.h>

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

inline FileIdentity IdentityOf(const struct stat &info)
{
    return {uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

// Set for every encoder run that is handed its output: the number of the
// inherited descriptor. Not set when the encoder is run by hand (it then
// makes the output itself, exclusively).
inline constexpr char kOutputFileVariable[] = "RAVENMOOR_OUTPUT_FD";

// The descriptor a variable's text names; none for any text but a number from 3 on.
inline std::optional<int> ParseOutputFd(std::string_view text)
{
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (error != std::errc() || end != text.data() + text.size() || fd < 3)
        return std::nullopt;
    return fd;
}
