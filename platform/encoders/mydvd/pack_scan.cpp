#include "platform/encoders/mydvd/pack_scan.h"

#include "platform/ifo/dvd_navigation.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr unsigned char kPackStart = 0xba;
constexpr unsigned char kPrivateStream1 = 0xbd;

bool StartCode(const unsigned char *p, unsigned char id) { return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == id; }

// Offset of the pack's first packet after the MPEG-2 pack header and its stuffing; 0 for no such pack.
size_t PacketOffset(const unsigned char *sector)
{
    if (!StartCode(sector, kPackStart) || (sector[4] & 0xc0) != 0x40)
        return 0;
    return 14 + (sector[13] & 7);
}

// Offset of the MPEG-2 PES packet (private stream 1, audio or video) of the pack; 0 for none.
size_t PesOffset(const unsigned char *sector)
{
    const size_t at = PacketOffset(sector);
    if (at == 0 || at + 9 > kSectorSize || sector[at] != 0 || sector[at + 1] != 0 || sector[at + 2] != 1)
        return 0;
    const unsigned char id = sector[at + 3];
    const bool media = id == kPrivateStream1 || (id >= 0xc0 && id <= 0xef);
    if (!media || (sector[at + 6] & 0xc0) != 0x80)
        return 0;
    return at;
}

uint64_t PtsAt(const unsigned char *p)
{
    return (uint64_t(p[0] >> 1) & 7) << 30 | uint64_t(p[1]) << 22 | uint64_t(p[2] >> 1) << 15 | uint64_t(p[3]) << 7 |
           uint64_t(p[4] >> 1);
}

void PutPts(unsigned char *p, uint64_t pts)
{
    p[0] = static_cast<unsigned char>(0x21 | ((pts >> 29) & 0x0e));
    p[1] = static_cast<unsigned char>(pts >> 22);
    p[2] = static_cast<unsigned char>(0x01 | ((pts >> 14) & 0xfe));
    p[3] = static_cast<unsigned char>(pts >> 7);
    p[4] = static_cast<unsigned char>(0x01 | ((pts << 1) & 0xfe));
}

void PutLength(unsigned char *p, size_t length)
{
    p[0] = static_cast<unsigned char>(length >> 8);
    p[1] = static_cast<unsigned char>(length);
}

// A padding packet of length bytes (6 at least) at p.
void PutPaddingPacket(unsigned char *p, size_t length)
{
    p[0] = 0, p[1] = 0, p[2] = 1, p[3] = 0xbe;
    PutLength(p + 4, length - 6);
    std::memset(p + 6, 0xff, length - 6);
}

// A padding packet from p to the end of the pack.
void PutPadding(Sector &pack, unsigned char *p) { PutPaddingPacket(p, size_t(pack.data() + kSectorSize - p)); }

// The pack header of model without its stuffing; returns where the first packet goes.
unsigned char *CopyPackHeader(Sector &pack, const unsigned char *model)
{
    std::memcpy(pack.data(), model, 14);
    pack[13] &= 0xf8;
    return pack.data() + 14;
}

constexpr unsigned char kSequenceHeader = 0xb3;
constexpr unsigned char kGroupHeader = 0xb8;

// Where the first of the start codes `codes` lies in a video pack's payload; 0 for nowhere.
size_t VideoStartCode(const unsigned char *sector, std::initializer_list<unsigned char> codes)
{
    if (PackStream(sector) != 0x1e0)
        return 0;
    const size_t at = PesOffset(sector);
    for (size_t p = at + 9 + sector[at + 8]; p + 4 <= kSectorSize; ++p) {
        if (sector[p] == 0 && sector[p + 1] == 0 && sector[p + 2] == 1 &&
            std::find(codes.begin(), codes.end(), sector[p + 3]) != codes.end())
            return p;
    }
    return 0;
}

// A video pack whose packet holds a sequence or GOP header: decoding can start there.
bool StartsGroupOfPictures(const unsigned char *sector)
{
    return VideoStartCode(sector, {kSequenceHeader, kGroupHeader}) != 0;
}

// The index of the first of count packs that starts a group of pictures; count for none.
size_t FirstGroupStart(const unsigned char *packs, size_t count)
{
    size_t first = 0;
    while (first < count && !StartsGroupOfPictures(packs + first * kSectorSize))
        ++first;
    return first;
}

// Whether the GOP header in a video pack says that the group's first pictures
// may refer to the group before it: neither closed nor cut from it.
bool RefersToGroupBefore(const unsigned char *sector)
{
    const size_t at = VideoStartCode(sector, {kGroupHeader});
    constexpr unsigned char kClosed = 0x40, kBrokenLink = 0x20;
    return at != 0 && at + 8 <= kSectorSize && (sector[at + 7] & (kClosed | kBrokenLink)) == 0;
}

void MakePadding(unsigned char *sector)
{
    const Sector padding = PaddingPack(sector);
    std::memcpy(sector, padding.data(), kSectorSize);
}

bool IsFramedPrivateAudio(int stream) { return stream >= 0x80 && stream <= 0x8f; } // AC-3, DTS

} // namespace

int PackStream(const unsigned char *sector)
{
    const size_t at = PesOffset(sector);
    if (at == 0)
        return -1;
    const unsigned char id = sector[at + 3];
    if (id != kPrivateStream1)
        return 0x100 | id;
    const size_t substream = at + 9 + sector[at + 8];
    return substream < kSectorSize ? sector[substream] : -1;
}

bool PackIsScrambled(const unsigned char *sector)
{
    const size_t at = PesOffset(sector);
    return at != 0 && (sector[at + 6] & 0x30) != 0;
}

std::optional<uint64_t> PackVideoPts(const unsigned char *sector)
{
    const int stream = PackStream(sector);
    return stream >= 0x1e0 && stream <= 0x1ef ? PackPts(sector) : std::nullopt;
}

std::optional<uint64_t> PackPts(const unsigned char *sector)
{
    const size_t at = PesOffset(sector);
    if (at == 0 || (sector[at + 7] & 0x80) == 0 || sector[at + 8] < 5)
        return std::nullopt;
    return PtsAt(sector + at + 9);
}

std::optional<PackData> PrivateStreamData(const unsigned char *sector)
{
    const size_t at = PesOffset(sector);
    if (at == 0 || sector[at + 3] != kPrivateStream1)
        return std::nullopt;
    const size_t data = at + 9 + sector[at + 8] + 1;
    const size_t end = at + 6 + (size_t(sector[at + 4]) << 8 | sector[at + 5]);
    if (end > kSectorSize || data > end)
        return std::nullopt;
    return PackData{data, end - data};
}

void SetPackPts(unsigned char *sector, uint64_t pts)
{
    if (!PackPts(sector))
        return;
    unsigned char *p = sector + PesOffset(sector) + 9;
    const unsigned char prefix = p[0] & 0xf0; // a DTS may follow
    PutPts(p, pts);
    p[0] = static_cast<unsigned char>(prefix | (p[0] & 0x0f));
}

std::optional<uint64_t> PackScr(const unsigned char *sector)
{
    if (PacketOffset(sector) == 0)
        return std::nullopt;
    const unsigned char *p = sector + 4;
    return (uint64_t(p[0] >> 3) & 7) << 30 | uint64_t(p[0] & 3) << 28 | uint64_t(p[1]) << 20 |
           uint64_t(p[2] >> 3) << 15 | uint64_t(p[2] & 3) << 13 | uint64_t(p[3]) << 5 | uint64_t(p[4] >> 3);
}

std::optional<uint32_t> PackFrameTicks(const unsigned char *sector)
{
    // 90 kHz ticks of a picture by the header's frame rate code (1..8).
    static constexpr uint32_t kTicks[] = {0, 3754, 3750, 3600, 3003, 3000, 1800, 1502, 1500};
    const size_t at = VideoStartCode(sector, {kSequenceHeader});
    if (at == 0 || at + 8 > kSectorSize)
        return std::nullopt;
    const unsigned code = sector[at + 7] & 0x0f;
    return code > 0 && code < std::size(kTicks) ? std::optional<uint32_t>(kTicks[code]) : std::nullopt;
}

bool IsAudioStream(int stream) { return (stream >= 0x80 && stream <= 0xaf) || (stream >= 0x1c0 && stream <= 0x1df); }

void DropFrameBegunBefore(unsigned char *sector)
{
    const size_t at = PesOffset(sector);
    if (at == 0 || sector[at + 3] != kPrivateStream1 || !IsFramedPrivateAudio(PackStream(sector)))
        return;
    const size_t end = at + 6 + (size_t(sector[at + 4]) << 8 | sector[at + 5]);
    const size_t header = at + 9 + sector[at + 8]; // substream, frame count, first frame's pointer
    if (end > kSectorSize || header + 4 > end)
        return;
    // The pointer counts from its own last byte: 1 is a frame right after it.
    const size_t pointer = size_t(sector[header + 2]) << 8 | sector[header + 3];
    const size_t frame = header + 3 + pointer;
    if (pointer < 2 || frame >= end)
        return;
    // The freed bytes: stuffing in the packet's header where too few for a padding packet.
    const size_t freed = pointer - 1;
    const size_t stuffing = freed < 6 ? freed : 0;
    Sector pack{};
    std::memcpy(pack.data(), sector, header);
    std::memset(pack.data() + header, 0xff, stuffing);
    pack[at + 8] = static_cast<unsigned char>(sector[at + 8] + stuffing);
    unsigned char *p = pack.data() + header + stuffing;
    std::memcpy(p, sector + header, 4);
    p[2] = 0, p[3] = 1;
    std::memcpy(p + 4, sector + frame, end - frame);
    const size_t packetEnd = size_t(p + 4 + (end - frame) - pack.data());
    PutLength(pack.data() + at + 4, packetEnd - at - 6);
    if (packetEnd < end)
        PutPaddingPacket(pack.data() + packetEnd, end - packetEnd);
    std::memcpy(pack.data() + end, sector + end, kSectorSize - end);
    std::memcpy(sector, pack.data(), kSectorSize);
}

bool KeepOnlyFrameBegunBefore(unsigned char *sector)
{
    const size_t at = PesOffset(sector);
    if (at == 0 || sector[at + 3] != kPrivateStream1 || !IsFramedPrivateAudio(PackStream(sector)))
        return false;
    const size_t end = at + 6 + (size_t(sector[at + 4]) << 8 | sector[at + 5]);
    const size_t header = at + 9 + sector[at + 8]; // substream, frame count, first frame's pointer
    if (end > kSectorSize || header + 4 > end)
        return false;
    // The pointer counts from its own last byte: 1 is a frame right after it, 0 no frame at all.
    const size_t pointer = size_t(sector[header + 2]) << 8 | sector[header + 3];
    const size_t frame = pointer == 0 ? end : std::min(end, header + 3 + pointer);
    if (pointer == 1)
        return false;
    // The freed bytes: stuffing in the packet's header where too few for a padding packet.
    const size_t freed = end - frame;
    const size_t stuffing = freed < 6 ? freed : 0;
    Sector pack{};
    std::memcpy(pack.data(), sector, at + 9);
    pack[at + 7] = 0; // no time, nor any other header field: only stuffing
    pack[at + 8] = static_cast<unsigned char>(sector[at + 8] + stuffing);
    std::memset(pack.data() + at + 9, 0xff, pack[at + 8]);
    unsigned char *p = pack.data() + at + 9 + pack[at + 8];
    std::memcpy(p, sector + header, frame - header);
    p[1] = 0, p[2] = 0, p[3] = 0; // no frame starts in the packet
    const size_t packetEnd = size_t(p + (frame - header) - pack.data());
    PutLength(pack.data() + at + 4, packetEnd - at - 6);
    if (packetEnd < end)
        PutPaddingPacket(pack.data() + packetEnd, end - packetEnd);
    std::memcpy(pack.data() + end, sector + end, kSectorSize - end);
    std::memcpy(sector, pack.data(), kSectorSize);
    return true;
}

std::optional<uint64_t> OpenGroupFirstShown(const unsigned char *packs, size_t count, const unsigned char *previousNav)
{
    const std::optional<NavPackTimes> group = ReadNavPack(packs);
    const std::optional<NavPackTimes> previous = ReadNavPack(previousNav);
    const size_t first = FirstGroupStart(packs, count);
    if (!group || !previous || first == count || !RefersToGroupBefore(packs + first * kSectorSize))
        return std::nullopt;
    const std::optional<uint64_t> decoded = PackPts(packs + first * kSectorSize);
    if (!decoded || group->startPts >= *decoded || previous->endPts != group->startPts)
        return std::nullopt;
    return group->startPts;
}

std::optional<RangeStart> PadBeforeFirstPicture(unsigned char *packs, size_t count, std::optional<uint64_t> shownFrom)
{
    const size_t first = FirstGroupStart(packs, count);
    const std::optional<uint64_t> decoded = first < count ? PackPts(packs + first * kSectorSize) : std::nullopt;
    if (!decoded)
        return std::nullopt;
    const std::optional<uint64_t> picture = shownFrom && *shownFrom > *decoded ? shownFrom : decoded;
    for (size_t i = 0; i < first; ++i) {
        if (PackStream(packs + i * kSectorSize) == 0x1e0)
            MakePadding(packs + i * kSectorSize);
    }
    // Each audio stream is kept from its last packet stamped before the
    // picture, up to its first stamped at or after it; a packet stamped a
    // second or more before carries no sound of the picture's.
    std::array<std::optional<size_t>, 0x200> keptFrom{};
    std::array<bool, 0x200> reached{};
    RangeStart start{*picture, *decoded, {}};
    for (size_t i = 0; i < count; ++i) {
        const int stream = PackStream(packs + i * kSectorSize);
        const std::optional<uint64_t> pts = PackPts(packs + i * kSectorSize);
        if (!IsAudioStream(stream) || reached[size_t(stream)] || !pts)
            continue;
        std::optional<size_t> &from = keptFrom[size_t(stream)];
        reached[size_t(stream)] = *pts >= *picture;
        if (reached[size_t(stream)])
            from = from.value_or(i);
        else
            from = *picture - *pts < kPtsPerSecond ? std::optional<size_t>(i) : std::nullopt;
    }
    for (size_t i = 0; i < count; ++i) {
        unsigned char *pack = packs + i * kSectorSize;
        const int stream = PackStream(pack);
        if (!IsAudioStream(stream))
            continue;
        const std::optional<size_t> from = keptFrom[size_t(stream)];
        if (!from || i < *from) {
            MakePadding(pack);
        } else if (i == *from) {
            if (*PackPts(pack) < *picture)
                start.soundBefore[stream] = *picture - *PackPts(pack);
            DropFrameBegunBefore(pack);
        }
    }
    return start;
}

Sector EmptySubpicturePack(const unsigned char *model, int subtitleId, uint64_t pts)
{
    Sector pack{};
    unsigned char *p = CopyPackHeader(pack, model);
    // A subpicture unit of one control sequence that only stops the display.
    const unsigned char unit[] = {0x00, 0x0a, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x02, 0xff};
    const size_t body = 3 + 5 + 1 + sizeof unit; // flags, header length, PTS, substream, unit
    p[0] = 0, p[1] = 0, p[2] = 1, p[3] = kPrivateStream1;
    PutLength(p + 4, body);
    p[6] = 0x81;
    p[7] = 0x80; // a PTS and nothing else
    p[8] = 5;
    PutPts(p + 9, pts);
    p[14] = static_cast<unsigned char>(subtitleId);
    std::memcpy(p + 15, unit, sizeof unit);
    PutPadding(pack, p + 6 + body);
    return pack;
}

Sector PaddingPack(const unsigned char *model)
{
    Sector pack{};
    PutPadding(pack, CopyPackHeader(pack, model));
    return pack;
}

void PackStreams::add(const unsigned char *sector)
{
    const int stream = PackStream(sector);
    if (stream < 0 || m_seen[size_t(stream)])
        return;
    m_seen[size_t(stream)] = true;
    m_order.push_back(stream);
}

bool PackStreams::has(int stream) const { return stream >= 0 && stream < int(m_seen.size()) && m_seen[size_t(stream)]; }

int PackStreams::firstAudio() const
{
    for (const int stream : m_order) {
        if (IsAudioStream(stream))
            return stream;
    }
    return -1;
}
