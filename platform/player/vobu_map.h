#pragma once

// The picture groups (VOBUs) of a sector range of one title set, found from
// the disc's own navigation: the title set's VOBU address table says where
// each group starts, and the navigation pack at that start the stream times
// of its pictures. A picture's stream time is placed in the group that holds
// it, so a part cut there begins or ends with that picture, however unevenly
// the disc's rate runs.

#include "platform/ifo/dvd_navigation.h"
#include "platform/player/title_vobs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct Vobu {
    int32_t firstSector = 0; // its navigation pack
    int32_t lastSector = 0;  // inclusive: the sector before the next group, or the range's end
    NavPackTimes times;
};

// Which of the groups, ordered by sector, holds the stream time pts: the
// last one starting at or before it, when it also ends after it; else the
// first one near it whose span holds it (times that start again, as after a
// cell of its own); else that last one. startAt gives a group's times by index.
std::optional<size_t> VobuHolding(size_t count, uint64_t pts,
                                  const std::function<std::optional<NavPackTimes>(size_t)> &startAt);

class VobuMap {
public:
    // The groups of that range; nothing when the disc or its navigation
    // cannot be read.
    static std::unique_ptr<VobuMap> Open(const VtsLocation &location);
    ~VobuMap();
    VobuMap(const VobuMap &) = delete;
    VobuMap &operator=(const VobuMap &) = delete;

    // The range's first group.
    std::optional<Vobu> first();
    // The range's last group.
    std::optional<Vobu> last();
    // The group whose pictures include the one at stream time pts (90 kHz).
    std::optional<Vobu> holding(uint64_t pts);

private:
    VobuMap(std::unique_ptr<TitleVobs> vobs, std::vector<int32_t> starts, int32_t lastSector);
    std::optional<Vobu> at(size_t index); // callers hold m_mutex
    std::optional<NavPackTimes> timesAt(size_t index);

    std::mutex m_mutex; // the disc and the cache, asked from the player's and the window's threads
    std::unique_ptr<TitleVobs> m_vobs;
    std::vector<int32_t> m_starts; // the groups' first sectors inside the range, ascending
    int32_t m_lastSector = 0;
    std::map<size_t, std::optional<NavPackTimes>> m_read;
};
