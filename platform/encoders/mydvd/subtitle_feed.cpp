#include "platform/encoders/mydvd/subtitle_feed.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kVideoStream = 0x1e0; // PackStream's number of the video

constexpr uint32_t kChunk = SectorFeed::kChunkSectors;
// A packet stamped this much after a unit shows is on another clock: pictures
// travel well under a second ahead of their time.
constexpr uint64_t kClockLead = kPtsPerSecond;
// The most sectors looked through before the range: the time a unit may show
// at DVD's highest rate.
constexpr uint32_t kMostBefore = 8192;

// The unit whose first pack is sector `first`, gathered from the sectors
// from there; none when they do not hold it whole or cannot be read.
std::optional<SubpictureUnit> UnitAt(DvdTitleSet &disc, int stream, uint32_t first)
{
    const uint32_t count = std::min<uint32_t>(kChunk, disc.sectors() - first);
    std::vector<unsigned char> sectors(size_t(count) * kSectorSize);
    try {
        disc.read(first, count, sectors.data());
    } catch (const DvdError &) {
        return std::nullopt;
    }
    SubpictureUnits units(stream);
    for (uint32_t i = 0; i < count; ++i) {
        if (std::optional<SubpictureUnit> unit = units.add(sectors.data() + size_t(i) * kSectorSize))
            return unit;
    }
    return std::nullopt;
}

} // namespace

SubtitleFeed::SubtitleFeed(DvdTitleSet &disc, SectorFeed &feed, int stream, uint32_t first, uint32_t last)
    : m_feed(feed), m_stream(stream), m_first(feed.firstPicturePts().value_or(0)), m_end(feed.pictureEnd()),
      m_pictureTicks(feed.pictureTicks()), m_units(stream)
{
    // ffmpeg knows a stream only from its packets: an empty unit at the first
    // picture opens it, whenever the first unit comes. It follows the first
    // video pack: ffmpeg 5.1 ends its streams in the order they came, and
    // ending the subtitle's before a video decoder has let out a picture
    // crashes it (a range of a picture or two).
    m_opening = EmptySubpicturePack(feed.firstPack(), stream, m_first);
    lookBefore(disc, first);
    lookAfter(disc, last);
}

void SubtitleFeed::lookBefore(DvdTitleSet &disc, uint32_t first)
{
    // Back from the range, the latest unit first, to the one begun at or
    // before the first picture; no further than a unit may show, nor past a
    // clock that runs on where it should run back (the sectors of another title).
    std::vector<uint32_t> units;
    std::vector<unsigned char> chunk(size_t(kChunk) * kSectorSize);
    std::optional<uint64_t> laterScr;
    bool done = false;
    for (uint32_t end = first; end > 0 && first - end < kMostBefore && !done;) {
        const uint32_t from = end - std::min(end, kChunk);
        try {
            disc.read(from, end - from, chunk.data());
        } catch (const DvdError &) {
            break; // before the range: it is whole without
        }
        for (uint32_t i = end - from; i-- > 0 && !done;) {
            const unsigned char *pack = chunk.data() + size_t(i) * kSectorSize;
            const std::optional<uint64_t> scr = PackScr(pack);
            if (scr && ((laterScr && *scr > *laterScr) || *scr + kLongestShown < m_first)) {
                done = true;
                break;
            }
            laterScr = scr ? scr : laterScr;
            const std::optional<uint64_t> pts = PackStream(pack) == m_stream ? PackPts(pack) : std::nullopt;
            if (pts) {
                units.push_back(from + i);
                done = *pts <= m_first;
            }
        }
        end = from;
    }
    for (const uint32_t sector : units) {
        if (std::optional<SubpictureUnit> unit = UnitAt(disc, m_stream, sector))
            take(std::move(*unit), kNowhere);
    }
}

void SubtitleFeed::lookAfter(DvdTitleSet &disc, uint32_t last)
{
    // A unit lies ahead of the time it shows: once the clock has passed the
    // end of the last picture, no later unit shows on the range's pictures.
    if (!m_end)
        return;
    const uint64_t end = std::min<uint64_t>(uint64_t(last) + PartTail::kSectors, disc.sectors() - uint64_t(1));
    SubpictureUnits units(m_stream);
    std::vector<unsigned char> chunk(size_t(kChunk) * kSectorSize);
    std::optional<uint64_t> earlierScr;
    for (uint64_t at = uint64_t(last) + 1; at <= end;) {
        const auto count = uint32_t(std::min<uint64_t>(kChunk, end - at + 1));
        try {
            disc.read(uint32_t(at), count, chunk.data());
        } catch (const DvdError &) {
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char *pack = chunk.data() + size_t(i) * kSectorSize;
            const std::optional<uint64_t> scr = PackScr(pack);
            if (scr && ((earlierScr && *scr < *earlierScr) || *scr >= *m_end))
                return;
            earlierScr = scr ? scr : earlierScr;
            std::optional<SubpictureUnit> unit = units.add(pack);
            if (unit && unit->start() < *m_end)
                take(std::move(*unit), kNowhere);
        }
        at += count;
    }
}

void SubtitleFeed::take(SubpictureUnit unit, uint64_t position)
{
    if (!m_known.insert(unit.pts()).second)
        return;
    const uint64_t start = unit.start();
    if (!m_firstGiven && start <= m_first) {
        // Of those begun by the first picture, the latest shows at it, unless hidden by then.
        const std::optional<uint64_t> end = unit.end();
        if ((end && *end <= m_first) || (m_atFirst && m_atFirstStart > start))
            return;
        unit.moveTo(m_first, m_pictureTicks);
        m_atFirst = std::move(unit);
        m_atFirstStart = start;
        return;
    }
    const auto at = std::find_if(m_pending.begin(), m_pending.end(),
                                 [start](const Pending &pending) { return pending.start > start; });
    m_pending.insert(at, Pending{std::move(unit), start, position});
}

bool SubtitleFeed::pull()
{
    const std::string_view chunk = m_feed.next();
    if (chunk.empty()) {
        m_feedEnded = true;
        return false;
    }
    for (size_t at = 0; at + kSectorSize <= chunk.size(); at += kSectorSize) {
        const auto *pack = reinterpret_cast<const unsigned char *>(chunk.data() + at);
        const uint64_t position = ++m_read;
        if (const std::optional<uint64_t> scr = PackScr(pack))
            m_readScr = scr;
        if (PackStream(pack) != m_stream) {
            m_ahead.push_back(Ahead{{}, position});
            std::memcpy(m_ahead.back().pack.data(), pack, kSectorSize);
            continue;
        }
        if (PackPts(pack))
            m_unitPosition = position;
        if (std::optional<SubpictureUnit> unit = m_units.add(pack))
            take(std::move(*unit), m_unitPosition);
    }
    return true;
}

void SubtitleFeed::readAhead(uint64_t pts)
{
    // A unit's packs enter the decoder before it shows: once the clock of
    // the packs read has passed pts, every unit shown before pts has been read.
    while (!m_feedEnded && m_ahead.size() < kMostAhead && (!m_readScr || *m_readScr <= pts))
        pull();
}

void SubtitleFeed::give(const SubpictureUnit &unit)
{
    m_opening.reset(); // the stream is open; an empty unit after this one would hide it
    for (const Sector &pack : unit.packs())
        m_out.insert(m_out.end(), pack.begin(), pack.end());
    m_showed = true;
}

void SubtitleFeed::giveUnitsBefore(uint64_t position, std::optional<uint64_t> pts)
{
    if (pts && *pts > m_first && !m_firstGiven) {
        m_firstGiven = true;
        if (m_atFirst)
            give(*m_atFirst);
        m_atFirst.reset();
    }
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const bool shown = pts && *pts > it->start && *pts - it->start < kClockLead;
        if (it->position < position || shown) {
            give(it->unit);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

void SubtitleFeed::giveOpening()
{
    if (m_opening)
        m_out.insert(m_out.end(), m_opening->begin(), m_opening->end());
    m_opening.reset();
}

void SubtitleFeed::giveTheRest()
{
    giveOpening();
    if (m_atFirst)
        give(*m_atFirst);
    m_atFirst.reset();
    for (const Pending &pending : m_pending)
        give(pending.unit);
    m_pending.clear();
}

std::string_view SubtitleFeed::next()
{
    m_out.clear();
    while (m_out.size() < size_t(kChunk) * kSectorSize) {
        if (m_ahead.empty() && (m_feedEnded || !pull()))
            break;
        if (m_ahead.empty())
            continue; // the packs pulled were the unit's
        const uint64_t position = m_ahead.front().position;
        const std::optional<uint64_t> pts = PackPts(m_ahead.front().pack.data());
        if (pts)
            readAhead(*pts);
        giveUnitsBefore(position, pts);
        const unsigned char *pack = m_ahead.front().pack.data();
        m_out.insert(m_out.end(), pack, pack + kSectorSize);
        if (PackStream(pack) == kVideoStream)
            giveOpening();
        m_ahead.pop_front();
    }
    if (m_ahead.empty() && m_feedEnded)
        giveTheRest();
    return {reinterpret_cast<const char *>(m_out.data()), m_out.size()};
}
