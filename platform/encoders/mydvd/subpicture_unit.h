#pragma once

// One subpicture unit of a DVD subtitle stream: the picture and the display
// commands a player shows, carried by the packets of one or more packs of the
// stream, the first of them stamped with the unit's time. Its commands come
// in sequences, each with a date counted from that time: when the picture is
// shown, when it is hidden.

#include "platform/encoders/mydvd/pack_scan.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class SubpictureUnit {
public:
    SubpictureUnit(uint64_t pts, std::vector<Sector> packs) : m_pts(pts), m_packs(std::move(packs)) {}

    // The time its first packet is stamped with (90 kHz).
    uint64_t pts() const { return m_pts; }
    const std::vector<Sector> &packs() const { return m_packs; }
    // When it is shown and hidden (90 kHz), as ffmpeg reads its commands (the
    // last of each kind counts); no end for a unit that is never hidden.
    uint64_t start() const;
    std::optional<uint64_t> end() const;

    // Stamps it `later` (at or after its time, a picture's) and counts every
    // date that much less, down to 0: it shows from then on, and is hidden on
    // the picture it was hidden on, the pictures coming every pictureTicks
    // from `later` (0: not known; hidden within half a date step of when it was).
    void moveTo(uint64_t later, uint32_t pictureTicks);

private:
    uint64_t m_pts;
    std::vector<Sector> m_packs;
};

// Gathers the units of one subpicture stream from its packs, given in stream order.
class SubpictureUnits {
public:
    explicit SubpictureUnits(int stream) : m_stream(stream) {}

    // Takes a pack (of any stream: others are passed over); returns the unit
    // it completes. A unit's packs are gathered from its stamped first one up
    // to its size; a pack of the stream before any stamped one is the end of
    // a unit begun elsewhere and is passed over.
    std::optional<SubpictureUnit> add(const unsigned char *sector);

private:
    int m_stream;
    std::optional<uint64_t> m_pts;
    std::vector<Sector> m_packs;
    size_t m_have = 0;
    size_t m_size = 0;
};
