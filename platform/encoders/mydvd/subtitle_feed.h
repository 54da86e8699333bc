#pragma once

// The packs of a range as ffmpeg takes them when a subtitle is burned into
// the picture. ffmpeg's overlay draws each picture with the subtitle it has
// read by the time the picture's packet comes; a DVD carries each subpicture
// unit just ahead of the moment it shows, while the pictures travel up to a
// second ahead of theirs, so a subtitle given where it lies shows late. Here
// each unit of the burned stream is given just before the first packet
// stamped after it shows. The unit showing at the range's first picture lies
// before the range, and one shown on its last pictures may lie after it:
// both are looked up on the disc. A unit begun before the first picture is
// moved to that picture, hidden when it was.

#include "platform/encoders/mydvd/dvd_title_set.h"
#include "platform/encoders/mydvd/sector_feed.h"
#include "platform/encoders/mydvd/subpicture_unit.h"

#include <deque>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

class SubtitleFeed {
public:
    // How far before the first picture a unit may have begun and still show
    // at it: a subtitle stays a few seconds.
    static constexpr uint64_t kLongestShown = 10 * kPtsPerSecond;
    // How many packs are read ahead of those given at most (4 MB).
    static constexpr size_t kMostAhead = 2048;

    // The range first..last of feed, whose first picture the feed knows,
    // with the subtitle stream (0x20..0x3f) to burn; looks up the units in
    // the disc's sectors around the range (sectors it cannot read are left
    // out). Only before the first call of feed.next().
    SubtitleFeed(DvdTitleSet &disc, SectorFeed &feed, int stream, uint32_t first, uint32_t last);

    // The next bytes for ffmpeg, valid until the next call; empty at the end.
    // Throws what feed.next() throws.
    std::string_view next();
    // Whether a unit of the stream has been given.
    bool showedAny() const { return m_showed; }

private:
    struct Ahead {
        Sector pack;
        uint64_t position; // in the stream, from 1
    };
    struct Pending {
        SubpictureUnit unit;
        uint64_t start;
        uint64_t position; // of its first pack; kNowhere for one looked up outside the range
    };
    static constexpr uint64_t kNowhere = UINT64_MAX;

    bool pull();
    void readAhead(uint64_t pts);
    void take(SubpictureUnit unit, uint64_t position);
    void lookBefore(DvdTitleSet &disc, uint32_t first);
    void lookAfter(DvdTitleSet &disc, uint32_t last);
    // Gives the units due before the pack at position stamped pts, if it is.
    void giveUnitsBefore(uint64_t position, std::optional<uint64_t> pts);
    void giveOpening();
    void giveTheRest();
    void give(const SubpictureUnit &unit);

    SectorFeed &m_feed;
    int m_stream;
    uint64_t m_first = 0;                    // the time of the range's first picture
    std::optional<uint64_t> m_end;           // the end of its last
    uint32_t m_pictureTicks = 0;             // how long a picture lasts; 0: not known
    std::optional<SubpictureUnit> m_atFirst; // begun before the first picture, moved to it
    uint64_t m_atFirstStart = 0;             // when it began
    bool m_firstGiven = false;               // a packet stamped after the first picture has been given
    SubpictureUnits m_units;
    uint64_t m_unitPosition = 0; // of the first pack of the unit being gathered
    std::deque<Ahead> m_ahead;
    std::vector<Pending> m_pending;    // by start
    std::set<uint64_t> m_known;        // the times of the units taken
    uint64_t m_read = 0;               // packs read from the feed
    std::optional<uint64_t> m_readScr; // of the pack read last
    bool m_feedEnded = false;
    bool m_showed = false;
    std::optional<Sector> m_opening; // the empty unit that opens the stream, until given
    std::vector<unsigned char> m_out;
};
