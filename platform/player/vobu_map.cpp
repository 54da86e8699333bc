#include "platform/player/vobu_map.h"

#include "platform/ifo/checked_ifo.h"

#include <algorithm>
#include <array>
#include <dvdread/ifo_read.h>

namespace {

constexpr size_t kSectorBytes = 2048;
// How far from the searched place a group whose span holds the time is looked for.
constexpr size_t kNearbyGroups = 64;

} // namespace

std::optional<size_t> VobuHolding(size_t count, uint64_t pts,
                                  const std::function<std::optional<NavPackTimes>(size_t)> &startAt)
{
    if (count == 0)
        return std::nullopt;
    // Binary search for the last group starting at or before pts.
    size_t low = 0, high = count;
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        const std::optional<NavPackTimes> times = startAt(middle);
        if (times && times->startPts <= pts)
            low = middle;
        else
            high = middle;
    }
    const auto holds = [&](size_t i) {
        const std::optional<NavPackTimes> times = startAt(i);
        return times && times->startPts <= pts && pts < times->endPts;
    };
    if (holds(low))
        return low;
    // Times that start again lie near the place the search ends at; a look
    // through the whole title would read a sector per group, on a mark press.
    const size_t from = low > kNearbyGroups ? low - kNearbyGroups : 0;
    for (size_t i = from; i < std::min(count, low + kNearbyGroups + 1); ++i)
        if (holds(i))
            return i;
    return low;
}

std::unique_ptr<VobuMap> VobuMap::Open(const VtsLocation &location)
{
    std::unique_ptr<TitleVobs> vobs;
    try {
        vobs = std::make_unique<TitleVobs>(location);
    } catch (const DvdStreamError &) {
        return nullptr;
    }
    // libdvdread overflows its buffers on IFO tables that lie: it reads a checked copy only.
    const CheckedIfo ifo(location.folder, location.titleSet);
    if (!ifo.ifo())
        return nullptr;
    std::vector<int32_t> starts;
    for (const uint32_t sector : VobuStartSectors(ifo.ifo())) {
        if (int64_t(sector) >= location.startSector && int64_t(sector) <= location.endSector)
            starts.push_back(int32_t(sector));
    }
    if (starts.empty())
        return nullptr;
    return std::unique_ptr<VobuMap>(new VobuMap(std::move(vobs), std::move(starts), location.endSector));
}

VobuMap::VobuMap(std::unique_ptr<TitleVobs> vobs, std::vector<int32_t> starts, int32_t lastSector)
    : m_vobs(std::move(vobs)), m_starts(std::move(starts)), m_lastSector(lastSector)
{
}

VobuMap::~VobuMap() = default;

std::optional<NavPackTimes> VobuMap::timesAt(size_t index)
{
    if (const auto known = m_read.find(index); known != m_read.end())
        return known->second;
    std::array<unsigned char, kSectorBytes> sector{};
    const std::optional<NavPackTimes> times =
        m_vobs->read(m_starts[index], 1, sector.data()) ? ReadNavPack(sector.data()) : std::nullopt;
    m_read.emplace(index, times); // a sector that cannot be read is not tried again
    return times;
}

std::optional<Vobu> VobuMap::at(size_t index)
{
    const std::optional<NavPackTimes> times = timesAt(index);
    if (!times)
        return std::nullopt;
    const int32_t last = index + 1 < m_starts.size() ? m_starts[index + 1] - 1 : m_lastSector;
    return Vobu{m_starts[index], last, *times};
}

std::optional<Vobu> VobuMap::first()
{
    const std::lock_guard lock(m_mutex);
    return at(0);
}

std::optional<Vobu> VobuMap::last()
{
    const std::lock_guard lock(m_mutex);
    return m_starts.empty() ? std::nullopt : at(m_starts.size() - 1);
}

std::optional<Vobu> VobuMap::holding(uint64_t pts)
{
    const std::lock_guard lock(m_mutex);
    const std::optional<size_t> index =
        VobuHolding(m_starts.size(), pts, [this](size_t i) { return timesAt(i); });
    return index ? at(*index) : std::nullopt;
}
