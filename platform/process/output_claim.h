#pragma once

// The output file of an encoder run is made by the program before the
// encoder starts: created empty and exclusively, so it is the run's own file.
// The program names that file to the stand-in encoder by its device and
// inode, in the environment; the stand-in opens the output without following
// a link and writes only when it is that very file. A name taken over in
// between (a link or another file put in its place) is never written through.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// Set for every encoder run the program starts: "device:inode" of the output
// it made, or empty when it could make none (the stand-in then makes the
// output itself, exclusively, or refuses).
inline constexpr char kOutputClaimVariable[] = "RAVENMOOR_OUTPUT_CLAIM";

inline FileIdentity IdentityOf(const struct stat &info)
{
    return {uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

inline std::string OutputClaimText(const std::optional<FileIdentity> &claim)
{
    if (!claim)
        return {};
    return std::to_string(claim->device) + ':' + std::to_string(claim->inode);
}

// The identity of a claim text; none for any text not of that form.
inline std::optional<FileIdentity> ParseOutputClaim(std::string_view text)
{
    FileIdentity id;
    unsigned long long device = 0, inode = 0;
    char tail = 0;
    if (std::sscanf(std::string(text).c_str(), "%llu:%llu%c", &device, &inode, &tail) != 2)
        return std::nullopt;
    id.device = device;
    id.inode = inode;
    return id;
}
