#pragma once

// How far a rip's sound reached on ffmpeg's clock before it was trimmed to
// the part and padded: counted by a filter in the rip's audio chain, whose
// count ffmpeg reports on its standard error at the end. Sound placed past
// the part's end (a damaged time stamp moved it) is cut off, and sound that
// ends short is padded with silence; either would leave an output of the
// right length with part of its sound lost.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class SoundReach {
public:
    // The filter that counts, at the rate it counts in.
    static const QString kFilter;
    static constexpr int kRate = 48000;

    // Reads one line of ffmpeg's standard error; true when it is the
    // counter's, which is not for the user.
    bool read(std::string_view line);
    // Seconds of sound the counter passed, from ffmpeg's clock's start; none
    // when it reported nothing.
    std::optional<double> seconds() const;

private:
    std::optional<uint64_t> m_samples;
};
