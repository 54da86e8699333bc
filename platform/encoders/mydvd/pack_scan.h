#pragma once

// What the 2048-byte packs of a DVD title hold, read from their headers: the
// stream of each pack's packet, whether it is scrambled (CSS) and the
// presentation times of the video. Also the one pack that mydvd.dll adds to
// the stream itself: an empty subpicture, so that ffmpeg knows a subtitle
// stream from the start even where its first picture comes minutes later.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

constexpr size_t kSectorSize = 2048;
// The packs' times count in 90 kHz ticks.
constexpr uint64_t kPtsPerSecond = 90000;
using Sector = std::array<unsigned char, kSectorSize>;

// The stream of a pack's packet in ffmpeg's numbering (rip_arguments.h:
// FfmpegStreamId): 0x1e0 video, 0x1c0.. MPEG audio, the substream number for
// private stream 1; -1 for navigation and padding packs and for what is no pack.
int PackStream(const unsigned char *sector);

// True when the pack's packet is scrambled: CSS sets the PES scrambling bits
// and a working decryption clears them.
bool PackIsScrambled(const unsigned char *sector);

// The presentation time (90 kHz) of a video pack's packet, when it carries one.
std::optional<uint64_t> PackVideoPts(const unsigned char *sector);

// The presentation time (90 kHz) of the pack's packet of any stream, when it carries one.
std::optional<uint64_t> PackPts(const unsigned char *sector);

// Where the data of a private-stream-1 pack's packet (subpicture, AC-3,
// LPCM...) lies after its substream number: offset and length in the pack;
// none for another pack.
struct PackData {
    size_t at = 0;
    size_t size = 0;
};
std::optional<PackData> PrivateStreamData(const unsigned char *sector);

// Sets the presentation time of a pack's packet that carries one.
void SetPackPts(unsigned char *sector, uint64_t pts);

// The time (90 kHz) the pack header says the pack enters the decoder (its
// system clock reference); none for what is no MPEG-2 pack. A pack is due
// before the presentation times of what it carries.
std::optional<uint64_t> PackScr(const unsigned char *sector);

// The length of one picture (90 kHz) that a sequence header in a video pack
// gives; none for a pack without one.
std::optional<uint32_t> PackFrameTicks(const unsigned char *sector);

// True for the stream of an audio pack (PackStream's numbering).
bool IsAudioStream(int stream);

// An AC-3 or DTS pack whose packet starts with the end of a frame begun in
// the packet before, made to start at its first whole frame. ffmpeg would
// take that end for a frame of its own, give it the packet's time and every
// whole frame after it one frame late. The freed bytes become padding.
void DropFrameBegunBefore(unsigned char *sector);

// The mirror of DropFrameBegunBefore, for the AC-3 or DTS pack after a
// part's end whose packet starts with the end of the part's last frame: the
// packet made to hold that end alone, without the frames that start in it
// and without its time, which is theirs. The freed bytes become padding.
// False, and nothing changed, for a pack with no such end (another stream,
// a packet that starts with a new frame).
bool KeepOnlyFrameBegunBefore(unsigned char *sector);

// Where a range's pictures and sound start.
struct RangeStart {
    uint64_t picture = 0;  // the time (90 kHz) of its first picture
    uint64_t decoded = 0;  // of the first picture decoded: earlier where the range is read from the group before
    // Per audio stream kept from a packet stamped before that picture: how far before it (90 kHz).
    std::map<int, uint64_t> soundBefore;
};

// A DVD part's first picture group (VOBU) is open when, in the order shown,
// its first pictures are predicted from the group before it: they come
// before its first decoded picture and can be decoded only after that group.
// packs (count sectors) start with the group's navigation pack and hold its
// GOP header; previousNav is the navigation pack of the group before it on
// the disc. The time of the first picture the group shows, for an open group
// whose group before plays on the same clock (ends where it starts); none for
// a closed group, a group cut from the one before, or another clock.
std::optional<uint64_t> OpenGroupFirstShown(const unsigned char *packs, size_t count, const unsigned char *previousNav);

// The part of a range before its first picture that can be decoded there, made
// padding in packs (count sectors): the video before the first sequence or GOP
// header, and each audio stream's packets before the last one stamped ahead
// of that picture, whose sound goes on past it; that packet starts at its
// first whole frame (DropFrameBegunBefore). DVD audio is muxed behind the
// picture, so a part's first sectors carry the end of the part before; left
// in, it would start the output's clock early and show the first picture
// frozen over it. The first picture is the first decoded, or shownFrom where
// it is later: a range read from the group ahead of an open group, whose
// pictures before shownFrom are decoded only for the group's to refer to.
// None, and nothing changed, when the packs hold no such picture.
std::optional<RangeStart> PadBeforeFirstPicture(unsigned char *packs, size_t count,
                                                std::optional<uint64_t> shownFrom = std::nullopt);

// A pack with the pack header of model (the first pack of the range) and an
// empty subpicture of stream subtitleId (0x20..0x3f) shown at pts.
Sector EmptySubpicturePack(const unsigned char *model, int subtitleId, uint64_t pts);

// The pack with the pack header of model and nothing but padding after it:
// what stands in the place of a pack that is given earlier in the stream.
Sector PaddingPack(const unsigned char *model);

// The streams met in a run of packs, in the order they first appear.
class PackStreams {
public:
    void add(const unsigned char *sector);
    bool has(int stream) const;
    const std::vector<int> &inOrder() const { return m_order; }
    // The first private-stream-1 audio or MPEG audio stream, or -1.
    int firstAudio() const;

private:
    std::array<bool, 0x200> m_seen{};
    std::vector<int> m_order;
};
