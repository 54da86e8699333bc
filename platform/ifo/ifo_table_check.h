#pragma once

// Whether libdvdread can be given an IFO file. libdvdread believes the IFO's
// tables: it allocates and loops by the counts and sizes they give and reads
// where their offsets point, so a table that lies makes it write past its
// buffers. This reads every table libdvdread's ifoOpen reads from a menu IFO
// (VIDEO_TS.IFO) or a title-set IFO (VTS_nn_0.IFO), or their backups, and
// holds each start, count and size to the file (its whole sectors, as
// libdvdread reads it) and to the table around it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The most sectors a title set's VOBs can hold: a sector number is handed on
// as a signed 32-bit number, and 2^31 sectors are 4 TB, far past any disc.
inline constexpr uint32_t kMaxTitleSetSectors = 0x80000000u;

// What is wrong with the IFO file's bytes, as a phrase such as "the cell
// address table (VTS_C_ADT) runs past the end of the file"; nothing when
// libdvdread can read all of it. A file that is no DVD-Video IFO is wrong too.
std::optional<std::string> IfoTableFault(std::span<const unsigned char> file);
