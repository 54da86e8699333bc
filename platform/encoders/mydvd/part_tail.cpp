#include "platform/encoders/mydvd/part_tail.h"

#include "platform/encoders/mydvd/pack_scan.h"

namespace {

// Pictures are stamped out of their order by far less than a second.
constexpr uint64_t kClockRestart = kPtsPerSecond;

} // namespace

void PartTail::notePart(const unsigned char *sector)
{
    const int stream = PackStream(sector);
    // A picture stamped well before the latest starts another clock (a cell of its own time): the end follows it.
    if (const std::optional<uint64_t> picture = PackVideoPts(sector);
        picture && (!m_lastPicture || *picture > *m_lastPicture || *picture + kClockRestart < *m_lastPicture))
        m_lastPicture = picture;
    if (const std::optional<uint32_t> ticks = PackFrameTicks(sector))
        m_frameTicks = *ticks;
    if (!IsAudioStream(stream))
        return;
    Audio &audio = m_audio[size_t(stream)];
    audio.met = audio.continues = true;
    if (const std::optional<uint64_t> pts = PackPts(sector))
        audio.last = pts;
}

PartTail::Share PartTail::share(const unsigned char *sector)
{
    const int stream = PackStream(sector);
    const std::optional<uint64_t> pts = PackPts(sector);
    // Pictures stamped before the part's first: the sectors after it belong to another title.
    if (const std::optional<uint64_t> picture = PackVideoPts(sector); picture && m_start && *picture < *m_start)
        m_otherTimeline = true;
    if (!IsAudioStream(stream) || m_otherTimeline)
        return Share::None;
    Audio &audio = m_audio[size_t(stream)];
    audio.met = true;
    if (audio.done)
        return Share::None;
    if (!pts)
        return audio.continues ? Share::Whole : Share::None;
    const std::optional<uint64_t> partEnd = end();
    const uint64_t from = audio.last.value_or(m_start.value_or(0));
    if (!partEnd || *pts >= *partEnd || *pts < from) {
        // The first packet past the end goes on with the last frame the part began.
        const bool endsFrame = audio.continues && partEnd && *pts >= *partEnd;
        audio.done = true;
        audio.continues = false;
        return endsFrame ? Share::FrameEnd : Share::None;
    }
    audio.last = pts;
    audio.continues = true;
    return Share::Whole;
}

bool PartTail::finished() const
{
    if (m_otherTimeline || !end())
        return true;
    bool met = false;
    for (const Audio &audio : m_audio) {
        if (audio.met && !audio.done)
            return false;
        met = met || audio.met;
    }
    return met;
}

std::optional<uint64_t> PartTail::pictureEnd() const
{
    if (!m_lastPicture)
        return std::nullopt;
    return *m_lastPicture + m_frameTicks;
}

std::optional<uint64_t> PartTail::end() const
{
    const std::optional<uint64_t> pictures = pictureEnd();
    if (pictures && m_groupEnd && *m_groupEnd > *pictures + kSoundPastPictures)
        return m_groupEnd;
    return pictures;
}
