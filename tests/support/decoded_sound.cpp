/*
 * Decodes a file's sound with ffmpeg into mono 16-bit samples at Sound::kRate, and measures those
 * samples over spans given in seconds. Every measure turns seconds into sample indices through at,
 * which clamps to the decoded length, so spans past the end shrink rather than overrun. A failed
 * decode leaves no samples, and each measure then returns its empty value.
 */
#include "tests/support/decoded_sound.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ravenmoor::test {

size_t Sound::at(double second) const
{
    // Negative seconds clamp to 0 and the index never exceeds the sample count: 0.5 s gives 8000,
    // and 100 s on a one-second sound gives 16000.
    return std::min(samples.size(), size_t(std::max(0.0, second) * kRate));
}

double Sound::level(double from, double to) const
{
    double sum = 0;
    const size_t a = at(from), b = at(to);
    for (size_t i = a; i < b; ++i)
        sum += double(samples[i]) * samples[i];
    // A span that is empty after clamping has level 0, not a division by zero.
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

double Sound::frequency(double from, double to) const
{
    int crossings = 0;
    const size_t a = at(from), b = at(to);
    for (size_t i = a + 1; i < b; ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    // Two sign changes make one cycle: 800 crossings over 0.5 s (8000 samples) give 800 / 2 / 0.5
    // = 800 Hz.
    return b > a ? crossings / 2.0 / (double(b - a) / kRate) : 0;
}

double Sound::toneChange(double from, double to, double before, double after) const
{
    double last = -1, previous = -1;
    for (size_t i = at(from) + 1; i < at(to); ++i) {
        if ((samples[i - 1] < 0) == (samples[i] < 0))
            continue;
        // Places the crossing between the two samples by linear interpolation, in seconds; samples
        // 300 and -100 put it 0.75 of a sample past i-1.
        const double crossing = (double(i - 1) + double(samples[i - 1]) / (samples[i - 1] - samples[i])) / kRate;
        // Neighbouring crossings are half a wave apart, so the frequency is 0.5 over their gap;
        // the first crossing has no gap and is not judged.
        const double hz = previous < 0 ? 0 : 0.5 / (crossing - previous);
        if (previous >= 0 && std::abs(hz - before) < std::abs(hz - after))
            last = crossing;
        previous = crossing;
    }
    return last;
}

double Sound::onset(double from) const
{
    for (size_t i = at(from); i < samples.size(); ++i) {
        // A sample beyond 1000 in magnitude, about 3% of full scale, counts as sound.
        if (std::abs(int(samples[i])) > 1000)
            return double(i) / kRate;
    }
    return -1;
}

namespace {

// inputOptions before the file, outputOptions before the rest of the decoding's.
Sound Decoded(const QString &path, const QStringList &inputOptions, const QStringList &outputOptions)
{
    QTemporaryDir work;
    const QString raw = work.filePath(QStringLiteral("sound.raw"));
    Sound sound;
    const QStringList args = QStringList{"-nostdin", "-loglevel", "error"} + inputOptions +
                             QStringList{"-i", "file:" + path, "-vn"} + outputOptions +
                             QStringList{"-ac", "1", "-ar", QString::number(Sound::kRate), "-f", "s16le", "-y", raw};
    // A failed ffmpeg run returns a Sound with no samples.
    if (runProgram(QStringLiteral("ffmpeg"), args) != 0)
        return sound;
    QFile file(raw);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Two bytes per sample; an odd byte left at the end is dropped.
    sound.samples.resize(size_t(bytes.size()) / 2);
    std::memcpy(sound.samples.data(), bytes.constData(), sound.samples.size() * 2);
    return sound;
}

} // namespace

Sound SoundOf(const QString &path) { return Decoded(path, {}, {}); }

Sound SoundInPlaceOf(const QString &path)
{
    // The file's own time stamps, silence from its time zero to every sample.
    return Decoded(path, {"-copyts"}, {"-af", "aresample=async=1:first_pts=0"});
}

double PeakDbfs(const QString &path)
{
    QTemporaryDir work;
    const QString raw = work.filePath(QStringLiteral("peak.raw"));
    // Decodes to 32-bit floats, so samples above full scale keep their size when the peak is
    // taken.
    if (runProgram(QStringLiteral("ffmpeg"), {"-nostdin", "-loglevel", "error", "-i", "file:" + path, "-vn", "-c:a",
                                              "pcm_f32le", "-f", "f32le", "-y", raw}) != 0)
        return -1000;
    QFile file(raw);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    float peak = 0;
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
        float sample = 0;
        std::memcpy(&sample, bytes.constData() + at, 4);
        peak = std::max(peak, std::abs(sample));
    }
    // The peak as 20·log10: 1.0 gives 0 dBFS and 0.5 about -6; silence or a failed decode gives
    // -1000.
    return peak > 0 ? 20 * std::log10(double(peak)) : -1000;
}

} // namespace ravenmoor::test
