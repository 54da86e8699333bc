#include "platform/encoders/mydvd/sector_feed.h"

#include "platform/ifo/dvd_navigation.h"

#include <algorithm>

SectorFeed::SectorFeed(DvdTitleSet &disc, uint32_t first, uint32_t last)
    : m_disc(disc), m_next(first), m_first(first), m_last(last)
{
    if (last >= disc.sectors())
        throw DvdError("sectors " + std::to_string(first) + ".." + std::to_string(last) + " lie past the end of title set " +
                       TitleSetText(disc.number()) + ", which has " + std::to_string(disc.sectors()) + " sectors");
    // A range that holds only the rest of a group begun before it shows that group's pictures.
    m_pictureStart = disc.rangeStart(first, last);
    m_first = first = std::min(first, m_pictureStart);
    const LeadIn lead = findLeadIn(first, last);
    m_next = lead.from;
    const uint32_t count = std::min<uint32_t>(kOpeningSectors + (first - lead.from), last - lead.from + 1);
    m_buffer.resize(size_t(std::max(count, kChunkSectors)) * kSectorSize);
    fill(count);
    if (const std::optional<RangeStart> start = PadBeforeFirstPicture(m_buffer.data(), count, lead.shownFrom)) {
        m_firstPicturePts = start->picture;
        m_decodedBeforePicture = start->picture - start->decoded;
        m_soundBeforePicture = start->soundBefore;
    }
    for (size_t at = 0; at < m_filled; at += kSectorSize) {
        m_opening.add(m_buffer.data() + at);
        if (!m_firstPicturePts)
            m_firstPicturePts = PackVideoPts(m_buffer.data() + at);
    }
    m_tail = PartTail(m_firstPicturePts);
    for (size_t at = 0; at < m_filled; at += kSectorSize)
        m_tail.notePart(m_buffer.data() + at);
    // A short part's own sound may lie wholly after it: its streams are known from there.
    if (m_next > m_last) {
        readTail();
        for (size_t at = 0; at < m_tailPacks.size(); at += kSectorSize)
            m_opening.add(m_tailPacks.data() + at);
    } else {
        findLastPicture();
    }
    findPartEnd();
}

SectorFeed::LeadIn SectorFeed::findLeadIn(uint32_t first, uint32_t last)
{
    const std::optional<uint32_t> group = m_disc.groupFrom(first);
    const std::optional<uint32_t> before = group ? m_disc.groupBefore(*group) : std::nullopt;
    if (!group || !before || *group > last || *group - first >= kOpeningSectors)
        return {first, std::nullopt};
    // The group's navigation pack and GOP header lie in its first sectors.
    const uint32_t count = std::min<uint32_t>(kGroupHeadSectors, last - *group + 1);
    std::vector<unsigned char> head(size_t(count) * kSectorSize);
    Sector previous;
    try {
        m_disc.read(*group, count, head.data());
        m_disc.read(*before, 1, previous.data());
    } catch (const DvdError &) {
        return {first, std::nullopt}; // said when the rip reaches these sectors
    }
    const std::optional<uint64_t> shown = OpenGroupFirstShown(head.data(), count, previous.data());
    return shown ? LeadIn{*before, shown} : LeadIn{first, std::nullopt};
}

std::optional<uint32_t> SectorFeed::lastSequenceHeader()
{
    // Back from the range's end, a chunk at a time, as far as its last
    // pictures lie: behind a closing stretch of sound alone, however long.
    std::vector<unsigned char> chunk(size_t(kChunkSectors) * kSectorSize);
    for (uint32_t end = m_last + 1; end > m_next;) {
        const uint32_t from = std::max(m_next, end - std::min(end, kChunkSectors));
        m_disc.read(from, end - from, chunk.data());
        check(chunk.data(), from, end - from);
        for (uint32_t i = end - from; i-- > 0;) {
            if (PackFrameTicks(chunk.data() + size_t(i) * kSectorSize))
                return from + i;
        }
        end = from;
    }
    return std::nullopt;
}

void SectorFeed::findLastPicture()
{
    // The last group of pictures begins with a sequence header: its pictures,
    // and the sound after them, are noted in their order.
    const uint32_t first = lastSequenceHeader().value_or(m_next);
    std::vector<unsigned char> chunk(size_t(kChunkSectors) * kSectorSize);
    for (uint32_t at = first; at <= m_last;) {
        const uint32_t count = std::min<uint32_t>(kChunkSectors, m_last - at + 1);
        m_disc.read(at, count, chunk.data());
        // Noted again in their turn: the part's audio is then known up to its last sector.
        for (uint32_t i = 0; i < count; ++i)
            m_tail.notePart(chunk.data() + size_t(i) * kSectorSize);
        at += count;
    }
}

void SectorFeed::findPartEnd()
{
    // The navigation pack of the range's last group gives where it ends,
    // where the range holds that group (not its navigation pack alone).
    const std::optional<uint32_t> group = m_disc.groupBefore(m_last + 1);
    if (!group || *group < m_first || *group >= m_last)
        return;
    Sector nav;
    m_disc.read(*group, 1, nav.data());
    if (const std::optional<NavPackTimes> times = ReadNavPack(nav.data()))
        m_tail.setGroupEnd(times->endPts);
}

uint64_t SectorFeed::soundBeforePicture(int stream) const
{
    const auto found = m_soundBeforePicture.find(stream);
    return found == m_soundBeforePicture.end() ? 0 : found->second;
}

std::optional<double> SectorFeed::secondsTo(std::optional<uint64_t> end) const
{
    if (!end || !m_firstPicturePts || *end <= *m_firstPicturePts)
        return std::nullopt;
    return double(*end - *m_firstPicturePts) / kPtsPerSecond;
}

void SectorFeed::check(const unsigned char *sectors, uint32_t first, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i) {
        if (!PackIsScrambled(sectors + size_t(i) * kSectorSize))
            continue;
        const std::string where = "sector " + std::to_string(first + i) + " of title set " + TitleSetText(m_disc.number());
        if (m_disc.canDecrypt())
            throw DiscEncrypted("the DVD is encrypted and libdvdcss could not unscramble " + where);
        throw DiscEncrypted("the DVD is encrypted (" + where +
                            " is scrambled) and libdvdcss is not installed: it cannot be ripped");
    }
}

void SectorFeed::fill(uint32_t count)
{
    const uint32_t at = m_next;
    m_disc.read(at, count, m_buffer.data());
    m_next += count;
    m_filled = size_t(count) * kSectorSize;
    check(m_buffer.data(), at, count);
    if (m_moved && *m_moved >= at && *m_moved - at < count) {
        unsigned char *moved = m_buffer.data() + size_t(*m_moved - at) * kSectorSize;
        const Sector padding = PaddingPack(moved);
        std::copy(padding.begin(), padding.end(), moved);
    }
}

std::optional<uint32_t> SectorFeed::findAhead(int stream, const std::function<bool()> &stopped)
{
    std::vector<unsigned char> chunk(size_t(kChunkSectors) * kSectorSize);
    for (uint32_t at = m_next; at <= m_last && !stopped();) {
        const uint32_t count = std::min<uint32_t>(kChunkSectors, m_last - at + 1);
        m_disc.read(at, count, chunk.data());
        check(chunk.data(), at, count);
        for (uint32_t i = 0; i < count; ++i) {
            if (PackStream(chunk.data() + size_t(i) * kSectorSize) == stream)
                return at + i;
        }
        at += count;
    }
    return std::nullopt;
}

void SectorFeed::moveForward(uint32_t sector)
{
    Sector pack;
    m_disc.read(sector, 1, pack.data());
    DropFrameBegunBefore(pack.data());
    m_prefixes.push_back(pack);
    m_moved = sector;
    const std::optional<uint64_t> pts = PackPts(pack.data());
    if (pts && m_firstPicturePts && *pts > *m_firstPicturePts)
        m_movedLead = *pts - *m_firstPicturePts;
}

void SectorFeed::readTail()
{
    m_tailRead = true;
    const uint64_t end = std::min<uint64_t>(uint64_t(m_last) + PartTail::kSectors, m_disc.sectors() - uint64_t(1));
    std::vector<unsigned char> chunk(size_t(kChunkSectors) * kSectorSize);
    for (uint64_t at = uint64_t(m_last) + 1; at <= end && !m_tail.finished();) {
        const auto count = uint32_t(std::min<uint64_t>(kChunkSectors, end - at + 1));
        try {
            m_disc.read(uint32_t(at), count, chunk.data());
            check(chunk.data(), uint32_t(at), count);
        } catch (const DvdError &) {
            return; // past the range: the part is whole without the rest of its sound
        }
        for (uint32_t i = 0; i < count && !m_tail.finished(); ++i) {
            unsigned char *pack = chunk.data() + size_t(i) * kSectorSize;
            const PartTail::Share share = m_tail.share(pack);
            if (share == PartTail::Share::Whole ||
                (share == PartTail::Share::FrameEnd && KeepOnlyFrameBegunBefore(pack)))
                m_tailPacks.insert(m_tailPacks.end(), pack, pack + kSectorSize);
        }
        at += count;
    }
}

std::string_view SectorFeed::nextOfTail()
{
    if (!m_tailRead)
        readTail();
    if (m_tailGiven || m_tailPacks.empty())
        return {};
    m_tailGiven = true;
    return {reinterpret_cast<const char *>(m_tailPacks.data()), m_tailPacks.size()};
}

std::string_view SectorFeed::next()
{
    if (m_prefixesGiven < m_prefixes.size()) {
        const Sector &pack = m_prefixes[m_prefixesGiven++];
        return {reinterpret_cast<const char *>(pack.data()), kSectorSize};
    }
    if (m_filled == 0) {
        if (!m_readError.empty())
            return {};
        if (m_next > m_last)
            return nextOfTail();
        try {
            fill(std::min<uint32_t>(kChunkSectors, m_last - m_next + 1));
        } catch (const DiscEncrypted &) {
            throw;
        } catch (const DvdError &e) {
            m_readError = e.what();
            return {};
        }
        for (size_t at = 0; at < m_filled; at += kSectorSize)
            m_tail.notePart(m_buffer.data() + at);
    }
    const size_t size = m_filled;
    m_filled = 0;
    return {reinterpret_cast<const char *>(m_buffer.data()), size};
}
