#pragma once

// One title set of a DVD folder or mounted disc, through libdvdread: the
// sectors of its title VOBs, and from its IFO the subpicture colours, the
// subtitle streams it lists and where its picture groups start. An encrypted
// disc is unscrambled by libdvdread when libdvdcss is installed.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class DvdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "01" for title set 1.
std::string TitleSetText(int number);

// The folder libdvdread opens for a disc folder: its VIDEO_TS folder,
// whatever the case of the name, else the folder itself (a copy with the
// IFO and VOB files directly inside).
QString DiscFilesFolder(const QString &folder);

class DvdTitleSet {
public:
    // Throws DvdError, saying what is wrong: no such folder, no DVD in it, no
    // such title set.
    DvdTitleSet(const QString &folder, int titleSet);
    ~DvdTitleSet();
    DvdTitleSet(const DvdTitleSet &) = delete;
    DvdTitleSet &operator=(const DvdTitleSet &) = delete;

    int number() const { return m_number; }
    // The size of the title VOBs in sectors.
    uint32_t sectors() const { return m_sectors; }
    // Reads count sectors from first; throws DvdError when the disc cannot give them.
    void read(uint32_t first, uint32_t count, unsigned char *into);
    // The 16 subpicture colours (0x00YYCrCb) of the chain that plays sector,
    // else of the first chain; empty when the IFO gives none.
    std::vector<uint32_t> palette(uint32_t sector) const;
    // Subpicture stream ids (0x20..0x3f) the IFO's chains list as present.
    const std::set<int> &listedSubtitles() const { return m_subtitles; }
    // Audio stream ids (0x80.. AC-3, 0x88.. DTS, 0xa0.. LPCM, 0xc0.. MPEG)
    // the IFO's chains list as present.
    const std::set<int> &listedAudio() const { return m_audio; }
    // Whether sectors first..last play on one clock: no cell of the IFO's
    // chains that starts after first and up to last restarts the time (its
    // STC discontinuity flag). False when the IFO gives no cells.
    bool playsOnOneClock(uint32_t first, uint32_t last) const;
    // How long sectors first..last play, by the cells of the chain that
    // covers most of them: the IFO's playback time of each cell wholly inside,
    // and of a cell the range starts or ends inside the stretch between its
    // picture groups' times (their navigation packs against the cell's first),
    // from the group its pictures start with (start: rangeStart) to the end
    // of the group its last sector lies in. A stretch whose navigation packs
    // cannot be read counts nothing; zero when no cell is touched.
    double playbackSeconds(uint32_t first, uint32_t last, uint32_t start);
    // The first sector of the range's first picture group: the first group
    // that starts inside the range or, where the range holds no picture start
    // at all (only the rest of a group begun before it), the group it lies
    // in; first when the IFO lists no group there or the range holds a
    // picture start the IFO does not list. Throws DvdError when the range
    // cannot be read.
    uint32_t rangeStart(uint32_t first, uint32_t last);
    // The first sector of the first picture group (VOBU) that starts at or
    // after sector, and of the last that starts before it; none when the IFO
    // lists no such group.
    std::optional<uint32_t> groupFrom(uint32_t sector) const;
    std::optional<uint32_t> groupBefore(uint32_t sector) const;
    // Whether libdvdread could unscramble an encrypted disc (libdvdcss loaded).
    bool canDecrypt() const { return m_canDecrypt; }

    // Called by libdvdread's logger.
    void noteLibraryMessage(const char *text) { m_lastMessage = text; }

private:
    struct Chain {
        std::vector<std::pair<uint32_t, uint32_t>> cells; // first and last sector
        std::vector<double> seconds;                      // each cell's playback time
        std::vector<uint32_t> clockRestarts;              // first sectors of cells whose time restarts
        std::array<uint32_t, 16> palette{};
    };
    void readIfo(void *handle); // an ifo_handle_t; null: none
    // The times of the navigation pack at sector; none when it holds none or cannot be read.
    std::optional<std::pair<uint32_t, uint32_t>> navTimes(uint32_t sector);
    std::string withLibraryMessage(std::string text) const;

    int m_number = 0;
    void *m_dvd = nullptr;  // dvd_reader_t
    void *m_file = nullptr; // dvd_file_t
    uint32_t m_sectors = 0;
    std::vector<Chain> m_chains;
    std::vector<uint32_t> m_groupStarts; // ascending
    std::set<int> m_subtitles;
    std::set<int> m_audio;
    bool m_canDecrypt = false;
    std::string m_lastMessage;
};
