#include "platform/encoders/mydvd/sound_reach.h"

#include <algorithm>
#include <charconv>

namespace {

// ffmpeg names a filter's messages by its instance name: "[ashowinfo@sound_placed @ 0x...]".
constexpr std::string_view kName = "@sound_placed @";

// The number after "key:" in the line; none when it has none.
template <typename Number>
std::optional<Number> Field(std::string_view line, std::string_view key)
{
    const size_t at = line.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view text = line.substr(at + key.size());
    Number value{};
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace

const QString SoundReach::kFilter = QStringLiteral("asetnsamples=n=4800:p=0,ashowinfo@sound_placed");

bool SoundReach::read(std::string_view line)
{
    if (line.find(kName) == std::string_view::npos)
        return false;
    const std::optional<double> start = Field<double>(line, " pts_time:");
    const std::optional<long> samples = Field<long>(line, " nb_samples:");
    const std::optional<long> rate = Field<long>(line, " rate:");
    if (start && samples && rate && *rate > 0)
        m_end = std::max(m_end.value_or(0), *start + double(*samples) / double(*rate));
    return true;
}
