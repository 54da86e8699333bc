#include "platform/encoders/mydvd/subpicture_unit.h"

#include <algorithm>

namespace {

// A command sequence's date counts in steps of 1024 ticks of 90 kHz.
constexpr uint64_t kDateTicks = 1024;
// More sequences than a unit has room for mean a broken chain.
constexpr size_t kMostSequences = 256;

// The bytes of the unit's packets after their substream numbers: where each
// lies in which pack.
struct Piece {
    size_t pack, at, size;
};

std::vector<Piece> Pieces(const std::vector<Sector> &packs)
{
    std::vector<Piece> pieces;
    for (size_t i = 0; i < packs.size(); ++i) {
        if (const std::optional<PackData> data = PrivateStreamData(packs[i].data()))
            pieces.push_back({i, data->at, data->size});
    }
    return pieces;
}

// The unit's bytes one after the other, as the decoder joins them.
std::vector<unsigned char> Joined(const std::vector<Sector> &packs)
{
    std::vector<unsigned char> bytes;
    for (const Piece &piece : Pieces(packs))
        bytes.insert(bytes.end(), packs[piece.pack].begin() + long(piece.at),
                     packs[piece.pack].begin() + long(piece.at + piece.size));
    return bytes;
}

size_t Get16(const std::vector<unsigned char> &bytes, size_t at) { return size_t(bytes[at]) << 8 | bytes[at + 1]; }

// A command sequence: where its date lies in the unit's bytes, the date, and
// whether it shows or hides the picture.
struct Sequence {
    size_t dateAt = 0;
    uint64_t date = 0;
    bool shows = false;
    bool hides = false;
};

// The unit's command sequences, read as ffmpeg's decoder reads them.
std::vector<Sequence> Sequences(const std::vector<unsigned char> &bytes)
{
    // The bytes of each command's arguments; the commands past 0x06 end the reading of a sequence.
    static constexpr size_t kArguments[] = {0, 0, 0, 2, 2, 6, 4};
    std::vector<Sequence> sequences;
    if (bytes.size() < 4)
        return sequences;
    const size_t size = std::min(bytes.size(), Get16(bytes, 0));
    for (size_t at = Get16(bytes, 2); at + 4 < size && sequences.size() < kMostSequences;) {
        Sequence sequence{at, Get16(bytes, at)};
        for (size_t p = at + 4; p < size && bytes[p] < std::size(kArguments); p += 1 + kArguments[bytes[p]]) {
            sequence.shows = sequence.shows || bytes[p] == 0x01;
            sequence.hides = sequence.hides || bytes[p] == 0x02;
        }
        sequences.push_back(sequence);
        const size_t next = Get16(bytes, at + 2);
        if (next <= at) // the last sequence points at itself
            break;
        at = next;
    }
    return sequences;
}

} // namespace

uint64_t SubpictureUnit::start() const
{
    uint64_t date = 0;
    for (const Sequence &sequence : Sequences(Joined(m_packs)))
        date = sequence.shows ? sequence.date : date;
    return m_pts + date * kDateTicks;
}

std::optional<uint64_t> SubpictureUnit::end() const
{
    std::optional<uint64_t> date;
    for (const Sequence &sequence : Sequences(Joined(m_packs)))
        date = sequence.hides ? std::optional<uint64_t>(sequence.date) : date;
    return date ? std::optional<uint64_t>(m_pts + *date * kDateTicks) : std::nullopt;
}

void SubpictureUnit::moveTo(uint64_t later, uint32_t pictureTicks)
{
    // The dates count in steps (11 ms): moved by whole steps, the end lands
    // up to a step later than it was, or a step earlier. Of the two, the one
    // that leaves the end between the same two pictures; without pictures to
    // go by, the nearer.
    uint64_t steps = (later - m_pts + kDateTicks / 2) / kDateTicks;
    if (const std::optional<uint64_t> hidden = end(); hidden && pictureTicks > 0 && *hidden > later) {
        const uint64_t down = (later - m_pts) / kDateTicks; // the end at or after where it was
        const uint64_t movedEnd = *hidden + (later - m_pts) - down * kDateTicks;
        const uint64_t nextPicture = later + (*hidden - later + pictureTicks - 1) / pictureTicks * pictureTicks;
        steps = nextPicture < movedEnd ? down + 1 : down;
    }
    const std::vector<Piece> pieces = Pieces(m_packs);
    const auto byteAt = [&](size_t offset) -> unsigned char & {
        for (const Piece &piece : pieces) {
            if (offset < piece.size)
                return m_packs[piece.pack][piece.at + offset];
            offset -= piece.size;
        }
        return m_packs.front()[0]; // not reached: every date lies inside the unit
    };
    for (const Sequence &sequence : Sequences(Joined(m_packs))) {
        const uint64_t date = sequence.date > steps ? sequence.date - steps : 0;
        byteAt(sequence.dateAt) = static_cast<unsigned char>(date >> 8);
        byteAt(sequence.dateAt + 1) = static_cast<unsigned char>(date);
    }
    SetPackPts(m_packs.front().data(), later);
    m_pts = later;
}

std::optional<SubpictureUnit> SubpictureUnits::add(const unsigned char *sector)
{
    if (PackStream(sector) != m_stream)
        return std::nullopt;
    const std::optional<PackData> data = PrivateStreamData(sector);
    if (!data)
        return std::nullopt;
    if (const std::optional<uint64_t> pts = PackPts(sector)) {
        m_pts = pts;
        m_packs.clear();
        m_have = 0;
        m_size = data->size >= 2 ? size_t(sector[data->at]) << 8 | sector[data->at + 1] : 0;
    } else if (!m_pts) {
        return std::nullopt;
    }
    m_packs.emplace_back();
    std::copy(sector, sector + kSectorSize, m_packs.back().begin());
    m_have += data->size;
    if (m_have < m_size)
        return std::nullopt;
    SubpictureUnit unit(*m_pts, std::move(m_packs));
    m_pts.reset();
    m_packs.clear();
    return unit;
}
