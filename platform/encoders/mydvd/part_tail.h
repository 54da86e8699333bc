#pragma once

// Which packs after a part's last sector still belong to it. A DVD carries
// each moment's sound ahead of its picture, so the sound of a part's last
// moments lies in the sectors after its end: the audio packs there stamped
// before the end of the part's last picture are the part's own, and so is
// the end of the last sound frame they begin. Pictures, subpictures and the
// rest of the audio stamped later belong to what follows. A part whose last
// group of pictures plays on with sound alone (a closing still, music after
// the pictures) ends where that group ends.

#include <array>
#include <cstdint>
#include <optional>

class PartTail {
public:
    // How far past the part its sound may lie.
    static constexpr uint32_t kSectors = 1024;
    // How far (90 kHz) a group's end may pass its last picture by the
    // rounding of the disc's times; the sound of a group that goes on longer
    // plays on past its pictures.
    static constexpr uint64_t kSoundPastPictures = 9000;

    // start: the time (90 kHz) of the part's first picture, where it is known.
    explicit PartTail(std::optional<uint64_t> start = std::nullopt) : m_start(start) {}

    // How much of a pack after the part belongs to it: none, the whole pack,
    // or the end of the last sound frame the part began, which the first
    // packet of an audio stream stamped after the part's end starts with
    // (pack_scan.h: KeepOnlyFrameBegunBefore).
    enum class Share { None, Whole, FrameEnd };

    // Notes a pack of the part itself, in sector order.
    void notePart(const unsigned char *sector);
    // Asked of the packs after the part in sector order.
    Share share(const unsigned char *sector);
    // No later pack can belong to the part: every audio stream met has passed
    // the part's end, or the pictures show another timeline.
    bool finished() const;
    // The end (90 kHz) of the part's last group of pictures, as its
    // navigation pack gives it.
    void setGroupEnd(uint64_t end) { m_groupEnd = end; }
    // How long a picture lasts, from a sequence header; 0 before one.
    uint32_t pictureTicks() const { return m_frameTicks; }
    // The end of the part's last picture, once a picture is known.
    std::optional<uint64_t> pictureEnd() const;
    // The part's end: that of its last picture, or of its last group where
    // that group plays on with sound alone.
    std::optional<uint64_t> end() const;

private:
    struct Audio {
        std::optional<uint64_t> last; // the time of its last packet taken
        bool continues = false;       // its last packet was taken: a packet without a time goes on from it
        bool met = false;
        bool done = false;
    };

    std::optional<uint64_t> m_start;
    std::optional<uint64_t> m_lastPicture;
    std::optional<uint64_t> m_groupEnd;
    uint32_t m_frameTicks = 0;
    std::array<Audio, 0x200> m_audio{};
    bool m_otherTimeline = false;
};
