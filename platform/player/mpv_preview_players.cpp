#include "platform/player/mpv_preview_players.h"

#include "platform/player/mpv_playback.h"
#include "platform/player/vobu_map.h"
#include "platform/player/vts_location.h"

#include <QBuffer>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <unistd.h>

namespace {

class MpvFilePreviewPlayer : public FilePreviewPlayer {
public:
    void InitPreviewWindow(const PreviewWindow &window) override { m_playback.setWindow(window.handle); }
    void SetEventFuntion(std::function<void(double)> event) override { m_event = std::move(event); }
    QString Play(const QString &path, double startStamp) override
    {
        PlaybackRequest request;
        request.url = path;
        request.start = startStamp;
        const QString error = m_playback.play(request, {m_event, {}});
        if (!error.isEmpty())
            return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error);
        return {};
    }
    void Stop() override { m_playback.stop(); }
    void Seek(double target) override { m_playback.seek(target); }
    void Pause() override { m_playback.togglePause(); }

private:
    MpvPlayback m_playback;
    std::function<void(double)> m_event;
};

class MpvDvdPreviewPlayer : public DvdPreviewPlayer {
public:
    void InitPreviewWindow(const PreviewWindow &window) override { m_playback.setWindow(window.handle); }
    void SetEventFuntion(std::function<void()> event) override { m_event = std::move(event); }
    QString Play(const QString &address) override
    {
        const auto location = ParseVtsLocation(address);
        if (!location)
            return QStringLiteral("\"%1\" is no DVD address.").arg(address);
        // Where a picture lies is found from the disc's navigation; its first
        // group's first picture is second 0 of the row.
        const std::shared_ptr<VobuMap> groups = VobuMap::Open(*location);
        const std::optional<Vobu> first = groups ? groups->first() : std::nullopt;
        {
            const std::lock_guard lock(m_mutex);
            m_location = *location;
            m_groups = first ? groups : nullptr;
        }
        PlaybackRequest request;
        request.url = address;
        request.audioId = location->audioId;
        request.subtitleId = location->subtitleId;
        if (first)
            request.origin = first->times.startPts / kPtsPerSecond;
        const QString error = m_playback.play(request, {{}, m_event});
        // The disc is not held open after its preview.
        const std::lock_guard lock(m_mutex);
        m_groups.reset();
        return error;
    }
    void Pause() override { m_playback.togglePause(); }
    void Stop() override { m_playback.stop(); }
    int32_t Seek(int32_t seconds) override
    {
        // The row's end, its whole seconds rounded from the stream's length,
        // goes to the last picture a seek can show; past it the seek fails.
        double target = seconds;
        if (seconds <= m_playback.duration() + kRoundingSeconds)
            target = std::min(target, lastSeekableSecond());
        return m_playback.seek(target) ? 0 : -1;
    }
    void GetBeginLBA(int32_t *sector) override { *sector = placed(&Vobu::firstSector); }
    void GetEndLBA(int32_t *sector) override { *sector = placed(&Vobu::lastSector); }
    QString CatchPicture(int fd) override
    {
        const QImage frame = m_playback.frame();
        if (frame.isNull())
            return QStringLiteral("no picture on screen");
        QByteArray picture;
        QBuffer buffer(&picture);
        if (!buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "BMP"))
            return QStringLiteral("the picture could not be made");
        for (qsizetype at = 0; at < picture.size();) {
            const ssize_t n = ::write(fd, picture.constData() + at, size_t(picture.size() - at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            at += n;
        }
        return {};
    }
    void DestroyPreviewWindow() override { m_playback.releaseWindow(); }

private:
    // That sector of the picture group on screen: the group that holds the
    // picture's stream time. A disc whose navigation cannot be read has its
    // sector placed by time across the range instead.
    int32_t placed(int32_t Vobu::*sector)
    {
        if (!m_playback.playing())
            return -1;
        VtsLocation location;
        std::shared_ptr<VobuMap> groups;
        {
            const std::lock_guard lock(m_mutex);
            location = m_location;
            groups = m_groups;
        }
        const double position = std::max(0.0, m_playback.position());
        if (groups) {
            const std::optional<Vobu> first = groups->first();
            const double origin = first ? first->times.startPts : 0.0;
            const uint64_t pts = uint64_t(std::llround(origin + position * kPtsPerSecond));
            if (const std::optional<Vobu> holding = groups->holding(pts))
                return (*holding).*sector;
        }
        const double duration = m_playback.duration();
        const double share = duration > 0 ? std::clamp(position / duration, 0.0, 1.0) : 0.0;
        return location.startSector + int32_t(std::llround(share * (location.endSector - location.startSector)));
    }

    // The latest place a seek shows a picture at, in seconds of the row: the
    // last picture before the range's last picture group. Asked for a place
    // inside that group, mpv ends the playback instead of showing it, so the
    // end of the row seeks here. Unbounded when the groups are unknown, or
    // their times start again on the way and do not place the last one near the end.
    double lastSeekableSecond()
    {
        std::shared_ptr<VobuMap> groups;
        {
            const std::lock_guard lock(m_mutex);
            groups = m_groups;
        }
        const std::optional<Vobu> first = groups ? groups->first() : std::nullopt;
        const std::optional<Vobu> last = groups ? groups->last() : std::nullopt;
        const double duration = m_playback.duration();
        if (!first || !last || duration <= 0)
            return std::numeric_limits<double>::infinity();
        const double lastGroup = (double(last->times.startPts) - first->times.startPts) / kPtsPerSecond;
        if (lastGroup < kPictureSeconds || lastGroup > duration || lastGroup < duration - kLongestGroupSeconds)
            return std::numeric_limits<double>::infinity();
        return lastGroup - kPictureSeconds;
    }

    static constexpr double kPtsPerSecond = 90000.0;
    // A disc's picture groups last a second at most; two leave room for the sound's tail.
    static constexpr double kLongestGroupSeconds = 2.0;
    // How far a row's whole seconds can lie past its stream's length.
    static constexpr double kRoundingSeconds = 0.5;
    // A little over one picture, PAL or NTSC.
    static constexpr double kPictureSeconds = 0.05;

    MpvPlayback m_playback;
    std::function<void()> m_event;
    std::mutex m_mutex; // m_location and m_groups are written on the play thread, read on the window's
    VtsLocation m_location;
    std::shared_ptr<VobuMap> m_groups;
};

} // namespace

std::unique_ptr<FilePreviewPlayer> MakeMpvFilePreviewPlayer()
{
    return std::make_unique<MpvFilePreviewPlayer>();
}

std::unique_ptr<DvdPreviewPlayer> MakeMpvDvdPreviewPlayer()
{
    return std::make_unique<MpvDvdPreviewPlayer>();
}
