#pragma once

// How far a rip's sound reached on ffmpeg's clock before it was trimmed to
// the part and padded. Sound placed past the part's end (a damaged time
// stamp moved it) is cut off, and sound that ends short is padded with
// silence; either would leave an output of the right length with part of
// its sound lost. Two counters in the rip's audio chain, whose counts ffmpeg
// reports on its standard error at its end, tell it: one of the sound as
// placed, before the trim, and one of the sound as padded to the part's end,
// at the same rate, so that their ratio gives the first in seconds.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class SoundReach {
public:
    // The filters that count, before the trim and after the padding.
    static const QString kPlacedCounter;
    static const QString kPaddedCounter;

    // Reads one line of ffmpeg's standard error; true when it is a
    // counter's, which is not for the user.
    bool read(std::string_view line);
    // How far (seconds on ffmpeg's clock) the sound placed reached, where the
    // padded sound reached soundEnd; none when the counters did not report.
    std::optional<double> placedSeconds(double soundEnd) const;

private:
    std::optional<uint64_t> m_placed;
    std::optional<uint64_t> m_padded;
};
