#pragma once

// The sound of an output decoded to mono samples, measured: where a tone
// starts, which tone sounds when, and whether anything sounds at all.

#include <QString>

#include <cstdint>
#include <vector>

namespace ravenmoor::test {

struct Sound {
    static constexpr int kRate = 16000; // of the decoded samples
    std::vector<int16_t> samples;

    double seconds() const { return double(samples.size()) / kRate; }
    size_t at(double second) const;
    // Root mean square of the samples from..to (seconds).
    double level(double from, double to) const;
    // The tone's frequency from..to, by its zero crossings.
    double frequency(double from, double to) const;
    // The last zero crossing from..to that ends a half wave nearer `before`
    // Hz than `after` Hz: where the tone changes from one to the other, to
    // half a wave; -1 for none.
    double toneChange(double from, double to, double before, double after) const;
    // The first moment from `from` on that anything sounds; -1 for none.
    double onset(double from = 0) const;
};

// The sound of the file at path; no samples when it has none or cannot be decoded.
Sound SoundOf(const QString &path);
// The same on the file's clock, as a player places it: a sound that starts
// late or has a gap is heard after silence.
Sound SoundInPlaceOf(const QString &path);

// The loudest decoded sample of the file's sound in dB against full scale,
// as its decoder gives it before anything clips it; -1000 for none.
double PeakDbfs(const QString &path);

} // namespace ravenmoor::test
