#pragma once

// The sectors of a range as ffmpeg's standard input: read from the disc in
// chunks as ffmpeg takes them, so that no more than the opening of the range
// (a couple of megabytes) is ever held. The opening is read first, to learn
// which streams the range holds before ffmpeg starts; a stream that starts
// later is looked for ahead, a chunk at a time, and its first pack given
// before the range, so that ffmpeg knows the stream from the start. After the
// range come the audio packs of the sectors that follow it stamped before the
// end of its last picture (part_tail.h): the sound of the part's last
// moments. Every pack is checked for CSS scrambling on its way.

#include "platform/encoders/mydvd/dvd_title_set.h"
#include "platform/encoders/mydvd/pack_scan.h"
#include "platform/encoders/mydvd/part_tail.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DiscEncrypted : public DvdError {
public:
    using DvdError::DvdError;
};

class SectorFeed {
public:
    static constexpr uint32_t kOpeningSectors = 1024;
    static constexpr uint32_t kChunkSectors = 128;
    // A picture group's navigation pack and GOP header lie in its first sectors.
    static constexpr uint32_t kGroupHeadSectors = 16;

    // Reads the opening of first..last (inclusive), and the sound after the
    // range when the opening holds all of it. A range in which no picture
    // group starts is read from the start of the group it lies in
    // (DvdTitleSet::rangeStart): its pictures are that group's. Where the range's first picture
    // group is open (pack_scan.h: OpenGroupFirstShown), the reading starts at
    // the group ahead of it, whose pictures the open group's first ones refer
    // to; they are cut away with the sound before them (the feed's first
    // picture is the first the disc shows for the range). Throws DvdError
    // when the range lies past the title set or cannot be read,
    // DiscEncrypted for scrambled packs.
    SectorFeed(DvdTitleSet &disc, uint32_t first, uint32_t last);

    // The streams of the opening and the time of its first picture; what lies
    // before that picture is not given, but for each audio stream the packet
    // whose sound goes on past it (pack_scan.h: PadBeforeFirstPicture).
    const PackStreams &opening() const { return m_opening; }
    std::optional<uint64_t> firstPicturePts() const { return m_firstPicturePts; }
    // How far (90 kHz) that packet of an audio stream (in ffmpeg's numbering)
    // is stamped before the picture: the sound to cut off; 0 for none.
    uint64_t soundBeforePicture(int stream) const;
    // How far (90 kHz) the first picture decoded comes before that picture:
    // the pictures of the group ahead, to cut off; 0 for none.
    uint64_t decodedBeforePicture() const { return m_decodedBeforePicture; }
    // From the range's first picture to the end of its last, in seconds; none
    // when the sectors do not tell.
    std::optional<double> pictureSeconds() const { return secondsTo(m_tail.pictureEnd()); }
    // From the range's first picture to the part's end, in seconds: the end of
    // its last picture or, where its last group of pictures plays on with
    // sound alone, the end of that group; none when the sectors do not tell.
    std::optional<double> partSeconds() const { return secondsTo(m_tail.end()); }
    // The end (90 kHz) of the range's last picture; none when the sectors do not tell.
    std::optional<uint64_t> pictureEnd() const { return m_tail.pictureEnd(); }
    // How long a picture of the range lasts (90 kHz); 0 when the sectors do not tell.
    uint32_t pictureTicks() const { return m_tail.pictureTicks(); }
    // The first pack of the range (the model of an added pack).
    const unsigned char *firstPack() const { return m_buffer.data(); }
    // The first sector of the group the range's pictures start with (DvdTitleSet::rangeStart).
    uint32_t pictureStart() const { return m_pictureStart; }

    // The first sector after the opening whose pack belongs to stream (in
    // ffmpeg's numbering), reading ahead a chunk at a time; none when the
    // range has no such pack or stopped() came true on the way. Only before
    // the first call of next(). Throws DvdError when the disc cannot be read,
    // DiscEncrypted for scrambled packs.
    std::optional<uint32_t> findAhead(int stream, const std::function<bool()> &stopped);
    // Gives the pack of that sector before the range and padding in its
    // place, so the stream's packets keep their order; only before next().
    void moveForward(uint32_t sector);
    // How far (90 kHz) the pack given before the range is stamped after the
    // range's first picture; 0 when none is.
    uint64_t movedLead() const { return m_movedLead; }

    // The next bytes for ffmpeg, valid until the next call; empty at the end
    // (after the range's own sound past its last sector) and after a read
    // error (readError() says which). Throws DiscEncrypted for a scrambled pack.
    std::string_view next();

    const std::string &readError() const { return m_readError; }

private:
    // Where the reading starts: the range's first sector, or the group ahead
    // of an open group, with the time of the first picture the range shows.
    struct LeadIn {
        uint32_t from = 0;
        std::optional<uint64_t> shownFrom;
    };
    LeadIn findLeadIn(uint32_t first, uint32_t last);
    void fill(uint32_t count); // reads count sectors at m_next into m_buffer and checks them
    void check(const unsigned char *sectors, uint32_t first, uint32_t count) const;
    void readTail();
    void findLastPicture();
    std::optional<uint32_t> lastSequenceHeader();
    void findPartEnd();
    std::optional<double> secondsTo(std::optional<uint64_t> end) const;
    std::string_view nextOfTail();

    DvdTitleSet &m_disc;
    uint32_t m_next = 0; // first sector not yet read
    uint32_t m_first = 0;
    uint32_t m_pictureStart = 0;
    uint32_t m_last = 0;
    std::vector<unsigned char> m_buffer;
    size_t m_filled = 0; // bytes of m_buffer read and not yet given
    std::vector<Sector> m_prefixes;
    size_t m_prefixesGiven = 0;
    std::optional<uint32_t> m_moved; // a sector given before the range
    uint64_t m_movedLead = 0;
    PartTail m_tail;
    std::vector<unsigned char> m_tailPacks; // the packs after the range that belong to it
    bool m_tailRead = false;
    bool m_tailGiven = false;
    PackStreams m_opening;
    std::optional<uint64_t> m_firstPicturePts;
    uint64_t m_decodedBeforePicture = 0;
    std::map<int, uint64_t> m_soundBeforePicture;
    std::string m_readError;
};
