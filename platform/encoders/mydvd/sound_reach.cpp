#include "platform/encoders/mydvd/sound_reach.h"

#include <charconv>

namespace {

// ffmpeg names a filter's messages by its instance name: "[astats@sound_placed @ 0x...]".
constexpr std::string_view kPlaced = "@sound_placed @";
constexpr std::string_view kPadded = "@sound_padded @";
constexpr std::string_view kCount = "Number of samples: ";

std::optional<uint64_t> Count(std::string_view line)
{
    const size_t at = line.find(kCount);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = line.substr(at + kCount.size());
    uint64_t samples = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), samples).ec != std::errc())
        return std::nullopt;
    return samples;
}

} // namespace

const QString SoundReach::kPlacedCounter =
    QStringLiteral("astats@sound_placed=measure_perchannel=none:measure_overall=Number_of_samples");
const QString SoundReach::kPaddedCounter =
    QStringLiteral("astats@sound_padded=measure_perchannel=none:measure_overall=Number_of_samples");

bool SoundReach::read(std::string_view line)
{
    const bool placed = line.find(kPlaced) != std::string_view::npos;
    if (!placed && line.find(kPadded) == std::string_view::npos)
        return false;
    if (const std::optional<uint64_t> samples = Count(line))
        (placed ? m_placed : m_padded) = samples;
    return true;
}

std::optional<double> SoundReach::placedSeconds(double soundEnd) const
{
    if (!m_placed || !m_padded || *m_padded == 0)
        return std::nullopt;
    return double(*m_placed) * soundEnd / double(*m_padded);
}
