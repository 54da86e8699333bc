#include "platform/encoders/mydvd/sound_reach.h"

#include <charconv>

namespace {

constexpr std::string_view kName = "@sound_reach @";
constexpr std::string_view kCount = "Number of samples: ";

} // namespace

const QString SoundReach::kFilter =
    QStringLiteral("aformat=sample_rates=48000,astats@sound_reach=measure_perchannel=none:measure_overall=Number_of_samples");

bool SoundReach::read(std::string_view line)
{
    const size_t named = line.find(kName);
    if (named == std::string_view::npos)
        return false;
    if (const size_t count = line.find(kCount, named); count != std::string_view::npos) {
        const std::string_view digits = line.substr(count + kCount.size());
        uint64_t samples = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), samples).ec == std::errc())
            m_samples = samples;
    }
    return true;
}

std::optional<double> SoundReach::seconds() const
{
    if (!m_samples)
        return std::nullopt;
    return double(*m_samples) / kRate;
}
