/*
 * Walks the tables of a menu or title-set IFO and refuses the file at the first start, count or
 * size that falls outside the file or outside the table holding it. Each refusal is thrown as
 * Refused and caught in IfoTableFault, which returns its reason. IfoTableFault trims the file to
 * whole sectors and picks menu() or titleSet() by the identifier at the file's start. Every field
 * TableCheck reads goes through byte(), so a lying offset refuses the file instead of reading past
 * it. Each table's bounds are passed down as a Stretch, so a chain inside a menu table is held to
 * that table and not only to the file.
 */
#include "platform/ifo/ifo_table_check.h"

#include <cstring>
#include <string_view>

namespace {

// Sector numbers read from a header are multiplied by this to get byte offsets in the file.
constexpr uint64_t kSectorBytes = 2048;

// The sizes libdvdread reads, in bytes.
constexpr uint64_t kTitleSetHeader = 984; // vtsi_mat_t
constexpr uint64_t kMenuHeader = 510;     // vmgi_mat_t
constexpr uint64_t kTableHeader = 8;      // count, zero, last byte: PTT_SRPT, PGCIT, PGCI_UT, TMAPT, C_ADT, TT_SRPT, ...
constexpr uint64_t kChainPointer = 8;     // pgci_srp_t, pgci_lu_t
constexpr uint64_t kChain = 236;          // pgc_t as on the disc
constexpr uint64_t kCommand = 8;
constexpr uint64_t kCellPlayback = 24;
constexpr uint64_t kCellPosition = 4;
constexpr uint64_t kCellAddress = 12;
constexpr uint64_t kTimeMapHeader = 4;
constexpr uint64_t kTitleInfo = 12;
constexpr uint64_t kParentalLevels = 8 * 2; // one 16-bit mask per level, per title set and the menu
constexpr uint64_t kTitleSetAttributes = 542; // vts_attributes_t, read whole whatever its last byte says
constexpr uint64_t kTextDataHeader = 20;      // txtdt_mgi_t

// Where a title-set IFO's header points to its tables (sector numbers in the file).
struct SectorField {
    // The byte offset, in the IFO header, of a 32-bit big-endian sector number. A value of 0 there
    // means the table is absent.
    uint64_t at;
    const char *name;
};
constexpr SectorField kPartsOfTitles{0xc8, "the chapter table (VTS_PTT_SRPT)"};
constexpr SectorField kTitleChains{0xcc, "the program chain table (VTS_PGCIT)"};
constexpr SectorField kTitleSetMenus{0xd0, "the menu table (VTSM_PGCI_UT)"};
constexpr SectorField kTimeMaps{0xd4, "the time map table (VTS_TMAPT)"};
constexpr SectorField kTitleSetMenuCells{0xd8, "the menu cell address table (VTSM_C_ADT)"};
constexpr SectorField kTitleSetMenuGroups{0xdc, "the menu VOBU address map (VTSM_VOBU_ADMAP)"};
constexpr SectorField kTitleCells{0xe0, "the cell address table (VTS_C_ADT)"};
constexpr SectorField kTitleGroups{0xe4, "the VOBU address map (VTS_VOBU_ADMAP)"};

// And a menu IFO's.
constexpr uint64_t kFirstPlayChainByte = 0x84;
constexpr SectorField kTitles{0xc4, "the title table (TT_SRPT)"};
constexpr SectorField kMenus{0xc8, "the menu table (VMGM_PGCI_UT)"};
constexpr SectorField kParental{0xcc, "the parental table (PTL_MAIT)"};
constexpr SectorField kAttributes{0xd0, "the title set attribute table (VTS_ATRT)"};
constexpr SectorField kTextData{0xd4, "the text data (TXTDT_MGI)"};
constexpr SectorField kMenuCells{0xd8, "the menu cell address table (VMGM_C_ADT)"};
constexpr SectorField kMenuGroups{0xdc, "the menu VOBU address map (VMGM_VOBU_ADMAP)"};

// Thrown only by Refuse and caught only in IfoTableFault. Its reason is the phrase returned to the
// caller.
struct Refused {
    std::string reason;
};

[[noreturn]] void Refuse(std::string reason) { throw Refused{std::move(reason)}; }

// The bytes [start, end) of the file that one table holds.
struct Stretch {
    uint64_t start = 0;
    uint64_t end = 0;
};

class TableCheck {
public:
    // m_whole is the outermost bound, the trimmed file. It is the only Stretch starting at 0 that
    // these checks pass around.
    explicit TableCheck(std::span<const unsigned char> file) : m_file(file), m_whole{0, file.size()} {}

    void titleSet()
    {
        need(0, kTitleSetHeader, "the title set's header");
        // The chapter, title chain, cell address and VOBU map tables must be present. Every other
        // table is checked only when its sector field is nonzero.
        partsOfTitles(mandatory(kPartsOfTitles));
        // chainTable takes a byte start, so the sector is converted here. Passing true holds this
        // table's cells to kMaxTitleSetSectors, which menu chains are not.
        chainTable(mandatory(kTitleChains) * kSectorBytes, m_whole, kTitleChains.name, true);
        if (const uint64_t sector = u32(kTitleSetMenus.at))
            menuTable(sector, kTitleSetMenus.name);
        if (const uint64_t sector = u32(kTimeMaps.at))
            timeMaps(sector);
        if (const uint64_t sector = u32(kTitleSetMenuCells.at))
            cellAddresses(sector, kTitleSetMenuCells.name);
        if (const uint64_t sector = u32(kTitleSetMenuGroups.at))
            groupAddresses(sector, kTitleSetMenuGroups.name);
        cellAddresses(mandatory(kTitleCells), kTitleCells.name);
        groupAddresses(mandatory(kTitleGroups), kTitleGroups.name);
    }

    void menu()
    {
        need(0, kMenuHeader, "the disc's header");
        // This field is a byte offset, not a sector number. The chain is held to the whole file,
        // with no sector limit on its cells.
        if (const uint64_t byte = u32(kFirstPlayChainByte)) {
            need(byte, kChain, "the first play program chain");
            chain(byte, m_whole, "the first play program chain", false);
        }
        titles(mandatory(kTitles));
        if (const uint64_t sector = u32(kMenus.at))
            menuTable(sector, kMenus.name);
        if (const uint64_t sector = u32(kParental.at))
            parentalLevels(sector);
        attributes(mandatory(kAttributes));
        // Only the text data's fixed header is held to the file.
        if (const uint64_t sector = u32(kTextData.at))
            need(sector * kSectorBytes, kTextDataHeader, kTextData.name);
        if (const uint64_t sector = u32(kMenuCells.at))
            cellAddresses(sector, kMenuCells.name);
        if (const uint64_t sector = u32(kMenuGroups.at))
            groupAddresses(sector, kMenuGroups.name);
    }

private:
    uint64_t byte(uint64_t at) const
    {
        // Any read at or past the end refuses the file. This covers fields read through offsets
        // that earlier fields supplied.
        if (at >= m_file.size())
            Refuse("the file ends inside a table");
        return m_file[at];
    }
    // Big-endian: bytes 0x01 0x02 give 258.
    uint64_t u16(uint64_t at) const { return byte(at) << 8 | byte(at + 1); }
    uint64_t u32(uint64_t at) const { return u16(at) << 16 | u16(at + 2); }

    // That size bytes from start lie in the file.
    void need(uint64_t start, uint64_t size, const std::string &what) const
    {
        // A table ending exactly at the file's end passes.
        if (start + size > m_file.size())
            Refuse(what + " lies past the end of the file");
    }

    uint64_t mandatory(const SectorField &field) const
    {
        const uint64_t sector = u32(field.at);
        if (sector == 0)
            Refuse(std::string(field.name) + " is missing");
        return sector;
    }

    // A table whose last byte (counted from its start) is lastByte, at least
    // header bytes long and inside the stretch around it.
    static Stretch table(uint64_t start, uint64_t lastByte, uint64_t header, Stretch within, const std::string &what)
    {
        // The last byte is counted from the table's start. For example, start 4096 with last byte
        // 7 gives end 4104, exactly an 8-byte header.
        const Stretch stretch{start, start + lastByte + 1};
        if (stretch.end - stretch.start < header)
            Refuse(what + " is shorter than its header");
        if (stretch.start < within.start || stretch.end > within.end)
            Refuse(what + " runs past " + (within.start == 0 ? "the end of the file" : "the table that holds it"));
        return stretch;
    }

    // A table of the usual form: a 16-bit count, two zero bytes, the 32-bit last byte.
    Stretch countedTable(uint64_t start, Stretch within, const std::string &what) const
    {
        need(start, kTableHeader, what);
        // The last byte sits at +4, after the count and two bytes that are not checked.
        return table(start, u32(start + 4), kTableHeader, within, what);
    }

    // Holds count entries of size bytes from its header on.
    static void holds(const Stretch &stretch, uint64_t count, uint64_t size, const std::string &what)
    {
        // For example, 3 entries of 4 bytes in a table starting at 4096 need its end at 4116 or
        // later.
        if (stretch.start + kTableHeader + count * size > stretch.end)
            Refuse(what + " lists more entries than it holds");
    }

    static void inside(uint64_t start, uint64_t size, const Stretch &stretch, const std::string &what)
    {
        if (start < stretch.start || start + size > stretch.end)
            Refuse(what + " lies outside its table");
    }

    // The chapters of each title: the offsets of their lists, each list running to the next.
    void partsOfTitles(uint64_t sector)
    {
        const std::string what = kPartsOfTitles.name;
        const Stretch stretch = countedTable(sector * kSectorBytes, m_whole, what);
        const uint64_t count = u16(stretch.start);
        if (count == 0)
            Refuse(what + " lists no title");
        holds(stretch, count, 4, what);
        // Offsets count from the table's start. They must not point into the header or the offset
        // list, and must not decrease. With 2 titles, the first offset must be at least 16.
        uint64_t previous = kTableHeader + count * 4;
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t offset = u32(stretch.start + kTableHeader + i * 4);
            // An offset equal to the table's end is allowed.
            if (offset < previous || stretch.start + offset > stretch.end)
                Refuse(what + ": the chapters of title " + std::to_string(i + 1) + " lie outside the table");
            previous = offset;
        }
    }

    // A program chain table (PGCIT): its chains' pointers, then the chains.
    void chainTable(uint64_t start, Stretch within, const std::string &what, bool titleCells)
    {
        const Stretch stretch = countedTable(start, within, what);
        const uint64_t count = u16(start);
        holds(stretch, count, kChainPointer, what);
        for (uint64_t i = 0; i < count; ++i) {
            // Each pointer is 8 bytes, and its last four hold the chain's offset from the table's
            // start.
            const uint64_t chainStart = start + u32(start + kTableHeader + i * kChainPointer + 4);
            const std::string name = "program chain " + std::to_string(i + 1) + " of " + what;
            // The chain's fixed 236 bytes must lie in the table before any of its fields is read.
            // Its sub-tables are then held to the same table.
            inside(chainStart, kChain, stretch, name);
            chain(chainStart, stretch, name, titleCells);
        }
    }

    // One program chain (PGC) and the tables its offsets point to, all inside the table around it.
    void chain(uint64_t start, Stretch within, const std::string &what, bool titleCells)
    {
        // Programs are at +2 and cells at +3. The sub-table offsets at +228 to +234 count from the
        // chain's start, and 0 means absent.
        const uint64_t programs = byte(start + 2);
        const uint64_t cells = byte(start + 3);
        // This ensures that a chain with programs also has cells for the map to name.
        if (programs > cells)
            Refuse(what + " has more programs than cells");
        const uint64_t commands = u16(start + 228);
        const uint64_t programMap = u16(start + 230);
        const uint64_t playback = u16(start + 232);
        const uint64_t position = u16(start + 234);
        if (commands != 0)
            commandTable(start + commands, within, what);
        if (programs > 0) {
            if (programMap == 0)
                Refuse(what + " has programs but no program map");
            inside(start + programMap, programs, within, "the program map of " + what);
            for (uint64_t p = 0; p < programs; ++p) {
                const uint64_t entry = byte(start + programMap + p);
                // Map entries are 1-based cell numbers. With 4 cells, an entry of 0 or 5 is
                // refused.
                if (entry == 0 || entry > cells)
                    Refuse("the program map of " + what + " names a cell it does not have");
            }
        }
        // With no cells, the cell table offsets are not needed, even when nonzero.
        if (cells == 0)
            return;
        if (playback == 0 || position == 0)
            Refuse(what + " has cells but no cell table");
        inside(start + playback, cells * kCellPlayback, within, "the cell table of " + what);
        inside(start + position, cells * kCellPosition, within, "the cell position table of " + what);
        // Only the 24-byte playback entries are read; the position table is only bounded.
        for (uint64_t c = 0; c < cells; ++c)
            cell(start + playback + c * kCellPlayback, "cell " + std::to_string(c + 1) + " of " + what, titleCells);
    }

    void cell(uint64_t at, const std::string &what, bool titleCells) const
    {
        // The cell's first sector is at +8, the start of its last VOBU at +16 and its last sector
        // at +20. All cells must keep that order, and title cells must also stay under the limit.
        const uint64_t first = u32(at + 8);
        const uint64_t lastGroup = u32(at + 16);
        const uint64_t last = u32(at + 20);
        if (titleCells && first >= kMaxTitleSetSectors)
            Refuse(what + " starts at sector " + std::to_string(first) + ", past what a title set can hold");
        if (titleCells && last >= kMaxTitleSetSectors)
            Refuse(what + " ends at sector " + std::to_string(last) + ", past what a title set can hold");
        if (first > lastGroup || lastGroup > last)
            Refuse(what + " ends before it starts");
    }

    void commandTable(uint64_t start, Stretch within, const std::string &owner)
    {
        const std::string what = "the command table of " + owner;
        need(start, kTableHeader, what);
        // Here the last byte is 16-bit, at +6, after three 16-bit command counts. Their sum sets
        // the entries: counts 2, 1 and 3 need 8 + 6 × 8 = 56 bytes.
        const Stretch stretch = table(start, u16(start + 6), kTableHeader, within, what);
        holds(stretch, u16(start) + u16(start + 2) + u16(start + 4), kCommand, what);
    }

    // Menus by language (PGCI_UT): a program chain table for each.
    void menuTable(uint64_t sector, const std::string &what)
    {
        const Stretch stretch = countedTable(sector * kSectorBytes, m_whole, what);
        const uint64_t count = u16(stretch.start);
        holds(stretch, count, kChainPointer, what);
        for (uint64_t i = 0; i < count; ++i) {
            // Each language's chain table lies at the offset in the last four bytes of its 8-byte
            // pointer, counted from the menu table's start. chainTable then holds it inside the
            // menu table.
            const uint64_t chains = stretch.start + u32(stretch.start + kTableHeader + i * kChainPointer + 4);
            chainTable(chains, stretch, "language " + std::to_string(i + 1) + " of " + what, false);
        }
    }

    void timeMaps(uint64_t sector)
    {
        const std::string what = kTimeMaps.name;
        const Stretch stretch = countedTable(sector * kSectorBytes, m_whole, what);
        const uint64_t count = u16(stretch.start);
        holds(stretch, count, 4, what);
        for (uint64_t i = 0; i < count; ++i) {
            // Each 4-byte pointer gives a time map's offset from the table's start.
            const uint64_t map = stretch.start + u32(stretch.start + kTableHeader + i * 4);
            const std::string name = "time map " + std::to_string(i + 1) + " of " + what;
            inside(map, kTimeMapHeader, stretch, name);
            // A map's entry count sits at +2 of its 4-byte header, and each entry is 4 bytes.
            inside(map + kTimeMapHeader, u16(map + 2) * 4, stretch, name); // time unit, zero, entries
        }
    }

    // A cell address table (C_ADT): 12-byte entries after its header.
    void cellAddresses(uint64_t sector, const std::string &what) const
    {
        const Stretch stretch = countedTable(sector * kSectorBytes, m_whole, what);
        // Only the length is checked. A last byte of 31 gives 32 bytes, a header and two entries,
        // while 30 is refused.
        if ((stretch.end - stretch.start - kTableHeader) % kCellAddress != 0)
            Refuse(what + " does not hold whole entries");
    }

    // A VOBU address map: its last byte, then 32-bit sector numbers.
    void groupAddresses(uint64_t sector, const std::string &what) const
    {
        const uint64_t start = sector * kSectorBytes;
        need(start, 4, what);
        // The table's only header is its 4-byte last byte, so it is at least 4 bytes. A last byte
        // of 11 gives 12 bytes, which is whole entries.
        const Stretch stretch = table(start, u32(start), 4, m_whole, what);
        if ((stretch.end - stretch.start) % 4 != 0)
            Refuse(what + " does not hold whole entries");
    }

    void titles(uint64_t sector) const
    {
        const std::string what = kTitles.name;
        const uint64_t start = sector * kSectorBytes;
        need(start, kTableHeader, what);
        const uint64_t count = u16(start);
        // Some discs leave the last byte 0: the table is then as long as its count.
        const uint64_t lastByte = u32(start + 4) != 0 ? u32(start + 4) : kTableHeader + count * kTitleInfo - 1;
        // For example, 3 titles with a last byte of 0 give a last byte of 8 + 36 − 1 = 43, exactly
        // 44 bytes.
        const Stretch stretch = table(start, lastByte, kTableHeader, m_whole, what);
        holds(stretch, count, kTitleInfo, what);
    }

    void parentalLevels(uint64_t sector) const
    {
        const std::string what = kParental.name;
        const Stretch stretch = countedTable(sector * kSectorBytes, m_whole, what);
        // The title set count sits where other counted tables have their two zero bytes.
        const uint64_t countries = u16(stretch.start);
        const uint64_t titleSets = u16(stretch.start + 2);
        holds(stretch, countries, 8, what);
        for (uint64_t i = 0; i < countries; ++i) {
            // Each 8-byte country entry holds, at +2, the 16-bit offset of its levels from the
            // table's start. With 3 title sets, the levels take 4 × 16 = 64 bytes.
            const uint64_t levels = stretch.start + u16(stretch.start + kTableHeader + i * 8 + 2);
            inside(levels, (titleSets + 1) * kParentalLevels, stretch, "country " + std::to_string(i + 1) + " of " + what);
        }
    }

    void attributes(uint64_t sector) const
    {
        const std::string what = kAttributes.name;
        const Stretch stretch = countedTable(sector * kSectorBytes, m_whole, what);
        const uint64_t count = u16(stretch.start);
        holds(stretch, count, 4, what);
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t entry = stretch.start + u32(stretch.start + kTableHeader + i * 4);
            // Each record is held to the whole file rather than to the table, since its full size
            // is read.
            inside(entry, kTitleSetAttributes, m_whole, "title set " + std::to_string(i + 1) + " of " + what);
        }
    }

    std::span<const unsigned char> m_file;
    Stretch m_whole;
};

bool Says(std::span<const unsigned char> file, std::string_view identifier)
{
    // A file shorter than the identifier never matches.
    return file.size() >= identifier.size() && std::memcmp(file.data(), identifier.data(), identifier.size()) == 0;
}

} // namespace

std::optional<std::string> IfoTableFault(std::span<const unsigned char> file)
{
    // A 5000-byte file is checked as its first 4096 bytes. The identifier is still read from the
    // untrimmed file.
    try {
        // libdvdread reads an IFO file by whole sectors: a table in a cut last sector fails to read.
        TableCheck check(file.first(file.size() / kSectorBytes * kSectorBytes));
        // libdvdread takes the file for what its first bytes say, whatever its name.
        if (Says(file, "DVDVIDEO-VMG"))
            check.menu();
        else if (Says(file, "DVDVIDEO-VTS"))
            check.titleSet();
        else
            return "it is no DVD-Video IFO file";
    } catch (const Refused &refused) {
        // The first refusal ends the check, so only one reason is ever returned.
        return refused.reason;
    }
    return std::nullopt;
}
