/*
 * Serves byte reads over a title set's sector range from one buffer of at most kChunkSectors
 * sectors. read() refills the buffer through fill() whenever the position leaves it, and seek()
 * only moves the position. The constructor fills the first chunk, so an unreadable disc fails at
 * once.
 */
#include "platform/player/dvd_sector_stream.h"

#include <algorithm>
#include <cstring>

DvdSectorStream::DvdSectorStream(const VtsLocation &location)
    : m_location(location), m_vobs(location), m_chunk(size_t(kChunkSectors * kSectorBytes))
{
    if (!fill(0))
        throw DvdStreamError(m_readError);
}

DvdSectorStream::~DvdSectorStream() = default;

bool DvdSectorStream::fill(int64_t sector)
{
    // The last chunk is cut at the range's end: for a 100-sector range, fill(64) reads 36 sectors.
    const int64_t count = std::min<int64_t>(kChunkSectors, m_location.sectorCount() - sector);
    const int64_t first = m_location.startSector + sector;
    if (!m_vobs.read(first, count, m_chunk.data())) {
        // Marking the chunk empty makes the next read try again instead of serving the old bytes.
        m_chunkSector = -1;
        m_readError = QStringLiteral("The sectors %1 to %2 of title set %3 of the DVD in %4 cannot be read.")
                          .arg(first)
                          .arg(first + count - 1)
                          .arg(m_location.titleSet)
                          .arg(m_location.folder);
        return false;
    }
    m_chunkSector = sector;
    m_chunkSectors = count;
    return true;
}

int64_t DvdSectorStream::read(char *buffer, uint64_t bytes)
{
    if (m_position >= size())
        return 0;
    const int64_t sector = m_position / kSectorBytes;
    if (m_chunkSector < 0 || sector < m_chunkSector || sector >= m_chunkSector + m_chunkSectors) {
        if (!fill(sector))
            return -1;
    }
    // A read never crosses the chunk's end, so it may return fewer bytes than were asked for.
    const int64_t offset = m_position - m_chunkSector * kSectorBytes;
    const int64_t available = m_chunkSectors * kSectorBytes - offset;
    const int64_t n = std::min<int64_t>(available, int64_t(std::min<uint64_t>(bytes, uint64_t(INT64_MAX))));
    std::memcpy(buffer, m_chunk.data() + offset, size_t(n));
    m_position += n;
    return n;
}

int64_t DvdSectorStream::seek(int64_t offset)
{
    // An offset equal to size() is accepted; a read from there returns 0.
    if (offset < 0 || offset > size())
        return -1;
    m_position = offset;
    return m_position;
}
