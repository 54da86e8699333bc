#pragma once

// A title set's picture groups (VOBUs) as the disc's own navigation gives
// them: the VOBU address table of its IFO says where each group starts, and
// the navigation pack at that start the stream times of its pictures. Header
// only, so that the player and the DVD encoder, which link nothing else in
// common, read them alike.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

// What a navigation pack tells of its group: the stream times (90 kHz) of its
// first picture and of the end of its last.
struct NavPackTimes {
    uint32_t startPts = 0;
    uint32_t endPts = 0;
};

// The times of the navigation pack in one 2048-byte sector; none when the
// sector holds no navigation pack.
inline std::optional<NavPackTimes> ReadNavPack(const unsigned char *sector)
{
    // Pack header, system header, then the PCI packet (private stream 2,
    // substream 0) whose general information holds the group's times.
    constexpr size_t kPciPacket = 38;
    constexpr size_t kPciData = kPciPacket + 7;
    const auto startCode = [](const unsigned char *p, unsigned char id) {
        return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == id;
    };
    const auto bigEndian32 = [](const unsigned char *p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    if (!startCode(sector, 0xba) || !startCode(sector + 14, 0xbb) || !startCode(sector + kPciPacket, 0xbf) ||
        sector[kPciData - 1] != 0x00)
        return std::nullopt;
    const unsigned char *pci = sector + kPciData;
    return NavPackTimes{bigEndian32(pci + 12), bigEndian32(pci + 16)};
}

// The first sectors of the title set's groups, ascending; empty when the IFO has no VOBU address table.
inline std::vector<uint32_t> VobuStartSectors(ifo_handle_t *ifo)
{
    std::vector<uint32_t> starts;
    if (!ifo || (!ifo->vts_vobu_admap && !ifoRead_TITLE_VOBU_ADMAP(ifo)))
        return starts;
    const vobu_admap_t &map = *ifo->vts_vobu_admap;
    const size_t entries = (map.last_byte + 1 - VOBU_ADMAP_SIZE) / sizeof(uint32_t);
    starts.assign(map.vobu_start_sectors, map.vobu_start_sectors + entries);
    std::sort(starts.begin(), starts.end());
    return starts;
}
