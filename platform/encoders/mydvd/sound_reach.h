#pragma once

// How far a rip's sound reached on ffmpeg's clock before it was trimmed to
// the part and padded. Sound placed past the part's end (a damaged time
// stamp moved it) is cut off, and sound that ends short is padded with
// silence; either would leave an output of the right length with part of
// its sound lost. A filter in the rip's audio chain, before the trim, shows
// the time of each piece of sound that passes on ffmpeg's standard error;
// the end of the last is where the sound reached.

#include <QString>

#include <optional>
#include <string_view>

class SoundReach {
public:
    // The filters that show the sound's times: in pieces of a tenth of a
    // second at most, so that their lines stay few.
    static const QString kFilter;

    // Reads one line of ffmpeg's standard error; true when it is the
    // filter's, which is not for the user.
    bool read(std::string_view line);
    // Where (seconds on ffmpeg's clock) the sound reached; none when the
    // filter showed nothing.
    std::optional<double> seconds() const { return m_end; }

private:
    std::optional<double> m_end;
};
