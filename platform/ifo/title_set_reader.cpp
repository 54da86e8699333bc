/*
 * Turns a title set's IFO file into a TitleSet. The file name yields the set number, and a checked
 * copy of the IFO is opened through libdvdread. TitleSetOf then copies the program chains, audio
 * and subpicture streams and video attributes out of that handle. Stream numbers come from the
 * first chain's control tables, so the entries carry the numbers found in the packets rather than
 * their attribute index.
 */
#include "platform/ifo/title_set_reader.h"

#include "platform/ifo/checked_ifo.h"
#include "platform/ifo/ifo_descriptions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <dvdread/ifo_types.h>

#include <algorithm>

namespace {

constexpr int kMaxAudioStreams = 8;
constexpr int kMaxSubpictureStreams = 32;
constexpr uint16_t kAudioPresent = 0x8000;
constexpr uint32_t kSubpicturePresent = 0x80000000u;
constexpr int kWideAspect = 3;

IfoCell CellOf(const cell_playback_t &playback)
{
    // Of the time CellTimeFromBcd derives from the BCD fields, the cell keeps only hours, minutes
    // and seconds.
    IfoCell cell{};
    cell.firstSector = static_cast<int32_t>(playback.first_sector);
    cell.lastSector = static_cast<int32_t>(playback.last_sector);
    const IfoTime time = CellTimeFromBcd(playback.playback_time.hour, playback.playback_time.minute,
                                         playback.playback_time.second, playback.playback_time.frame_u);
    cell.hours = time.hours;
    cell.minutes = time.minutes;
    cell.seconds = time.seconds;
    return cell;
}

TitleSetChain ChainOf(const pgc_t *pgc)
{
    TitleSetChain chain;
    // A null chain pointer still yields an empty chain, so each chain stays at the same index as
    // its table entry.
    if (!pgc)
        return chain;
    chain.time = IfoTimeFromBcd(pgc->playback_time.hour, pgc->playback_time.minute, pgc->playback_time.second);
    // Without a cell table no cells are read, whatever nr_of_cells says.
    if (pgc->cell_playback) {
        chain.cells.reserve(pgc->nr_of_cells);
        for (int k = 0; k < pgc->nr_of_cells; ++k)
            chain.cells.push_back(CellOf(pgc->cell_playback[k]));
    }
    return chain;
}

// The stream numbers in the packets come from the first chain's control
// tables; a stream that chain does not list keeps its index.
int AudioStreamNumber(const pgc_t *first, int index)
{
    // Example: a control word of 0x8300 has the present bit set and gives (0x8300 >> 8) & 7 = 3.
    if (first && (first->audio_control[index] & kAudioPresent))
        return (first->audio_control[index] >> 8) & 7;
    return index;
}

int SubpictureStreamNumber(const pgc_t *first, int index, bool wide)
{
    // wide picks the byte that holds the number. For 0x82030405, a wide set gives (>> 16) & 0x1f =
    // 3, and any other gives (>> 24) & 0x1f = 2.
    if (first && (first->subp_control[index] & kSubpicturePresent))
        return (first->subp_control[index] >> (wide ? 16 : 24)) & 0x1f;
    return index;
}

TitleSet TitleSetOf(const ifo_handle_t &ifo)
{
    const vtsi_mat_t &mat = *ifo.vtsi_mat;
    const pgcit_t &pgcit = *ifo.vts_pgcit;
    TitleSet set;

    if (pgcit.pgci_srp) {
        set.chains.reserve(pgcit.nr_of_pgci_srp);
        for (int i = 0; i < pgcit.nr_of_pgci_srp; ++i)
            set.chains.push_back(ChainOf(pgcit.pgci_srp[i].pgc));
    }
    // When there is no table or it has no entries, first is null and every stream keeps its index.
    const pgc_t *first = pgcit.pgci_srp && pgcit.nr_of_pgci_srp > 0 ? pgcit.pgci_srp[0].pgc : nullptr;

    // The counts come from the file and are capped at 8 and 32, so no more attribute or control
    // entries are read than that.
    const int audioCount = std::min<int>(mat.nr_of_vts_audio_streams, kMaxAudioStreams);
    for (int i = 0; i < audioCount; ++i) {
        const audio_attr_t &a = mat.vts_audio_attr[i];
        set.audio << AudioDescription(a.audio_format, a.channels, a.sample_frequency, a.lang_code,
                                      AudioStreamId(a.audio_format, AudioStreamNumber(first, i)));
    }

    const video_attr_t &v = mat.vts_video_attr;
    const bool wide = v.display_aspect_ratio == kWideAspect;
    const int subpictureCount = std::min<int>(mat.nr_of_vts_subp_streams, kMaxSubpictureStreams);
    for (int i = 0; i < subpictureCount; ++i)
        set.subpictures << SubpictureDescription(mat.vts_subp_attr[i].lang_code,
                                                 SubpictureStreamId(SubpictureStreamNumber(first, i, wide)));

    set.video = VideoDescription(v.mpeg_version, v.video_format, v.picture_size, v.display_aspect_ratio);
    return set;
}

} // namespace

// The two digits give the number, so "vts_07_0.bup" yields 7. Any other name, and "VTS_00_0.IFO",
// yields 0, which ReadTitleSet rejects.
int TitleSetNumberOfFileName(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("^VTS_([0-9]{2})_0\\.(IFO|BUP)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::optional<TitleSet> ReadTitleSet(const QString &ifoPath)
{
    const QFileInfo file(ifoPath);
    const int number = TitleSetNumberOfFileName(file.fileName());
    // Only the file's folder and set number are handed on below; the path itself only names the
    // set.
    if (number == 0 || !file.isFile())
        return std::nullopt;
    // libdvdread overflows its buffers on tables that lie: it reads a checked copy only.
    const CheckedIfo checked(file.absolutePath(), number);
    // The handle belongs to checked, so it is read only while checked lives. TitleSetOf copies out
    // everything before the return.
    const ifo_handle_t *ifo = checked.ifo();
    // A menu IFO copied under a title set's name opens too, without title-set tables.
    if (!ifo || !ifo->vtsi_mat || !ifo->vts_pgcit)
        return std::nullopt;
    return TitleSetOf(*ifo);
}
