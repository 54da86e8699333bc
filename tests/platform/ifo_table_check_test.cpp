// The IFO check on the files of real discs made by dvdauthor (one with menus
// and commands): they pass whole, and each damaged field of the tables
// libdvdread reads is refused with the table named, before libdvdread could
// be given it.

#include "platform/ifo/ifo_table_check.h"
#include "platform/ifo/checked_ifo.h"
#include "platform/ifo/title_set_reader.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using ravenmoor::test::makeDvdFixture;
using ravenmoor::test::writeBytes;

// An unopenable file gives an empty array, which the checks below assert against or which
// IfoTableFault must refuse.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// IFO fields are big-endian; bytes 00 00 01 02 read as 258.
uint32_t Be32(const QByteArray &b, qsizetype at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}
// The same for a 16-bit field: bytes 01 02 read as 258.
uint32_t Be16(const QByteArray &b, qsizetype at) { return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); }

// The inverse of Be32, so a field damaged with Put32 reads back with Be32 as the value written;
// 0xfffffffe puts fe in the last byte.
void Put32(QByteArray &b, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}
// Writes the low 16 bits of v, the inverse of Be16.
void Put16(QByteArray &b, qsizetype at, uint32_t v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

// Hands the raw bytes to IfoTableFault as unsigned bytes; nullopt means the file passed, and
// otherwise the text names the table refused.
std::optional<std::string> Fault(const QByteArray &file)
{
    return IfoTableFault(std::span(reinterpret_cast<const unsigned char *>(file.constData()), size_t(file.size())));
}

// Where the tables of a title-set IFO start (bytes).
qsizetype Table(const QByteArray &ifo, qsizetype field) { return qsizetype(Be32(ifo, field)) * 2048; }
// The program chain table's sector number is held at byte 0xcc; a value of 5 puts the table at
// byte 10240.
qsizetype TitleChains(const QByteArray &ifo) { return Table(ifo, 0xcc); }
// The offset 12 bytes into the table is counted from the table's own start.
qsizetype FirstChain(const QByteArray &ifo) { return TitleChains(ifo) + Be32(ifo, TitleChains(ifo) + 12); }
// The offset at byte 232 of the chain is counted from the chain's start; the damage rows read the
// neighbouring offsets at 228 (commands) and 230 (program map) the same way.
qsizetype FirstCell(const QByteArray &ifo) { return FirstChain(ifo) + Be16(ifo, FirstChain(ifo) + 232); }

// A disc with menus in both the disc and the title set, and commands before
// and after its chains: the tables the test disc leaves out.
QString MenuDisc(const QTemporaryDir &dir)
{
    // All files lie in the suite's temporary directory, so they go when it is deleted; the clip's
    // name holds a space.
    const QString clip = dir.filePath("menu clip.mpg");
    const QString xml = dir.filePath("menus.xml");
    const QString disc = dir.filePath("menus");
    // ffmpeg makes a one-second PAL DVD clip from a generated picture and tone; any nonzero exit
    // gives an empty string, which SetUpTestSuite asserts against.
    if (ravenmoor::test::runProgram("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                               "testsrc2=size=720x576:rate=25:duration=1", "-f", "lavfi", "-i",
                                               "sine=duration=1:sample_rate=48000", "-target", "pal-dvd", clip}) != 0)
        return {};
    // The same clip is the cell of every chain; the first title holds it twice, so its chain has
    // two cells.
    const QString vob = "<vob file=\"" + clip + "\"/>";
    // A disc menu and a title-set root menu, each with a post command, pre commands in the root
    // menu and first title, and a plain second title: both menu tables and both kinds of command
    // list are filled.
    writeBytes(xml, ("<dvdauthor dest=\"" + disc + "\"><vmgm><menus lang=\"en\"><pgc entry=\"title\">" + vob +
                     "<post>jump title 1;</post></pgc></menus></vmgm><titleset><menus lang=\"en\">"
                     "<pgc entry=\"root\"><pre>g1 = 3;</pre>" + vob + "<post>jump title 1;</post></pgc></menus>"
                     "<titles><pgc><pre>g2 = 1;</pre>" + vob + vob + "<post>call vmgm menu 1;</post></pgc>"
                     "<pgc>" + vob + "</pgc></titles></titleset></dvdauthor>")
                        .toUtf8());
    // The folder is returned only when dvdauthor exits 0.
    return ravenmoor::test::runProgram("dvdauthor", {"-x", xml}) == 0 ? disc : QString();
}

// Both discs are built once for the whole suite; the tests share the bytes read here and damage
// only copies.
class IfoTableCheck : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // Two title sets, so VTS_02_0.IFO exists for the first test.
        ASSERT_TRUE(makeDvdFixture(s_dir->filePath("disc"), 2));
        const QString menus = MenuDisc(*s_dir);
        ASSERT_FALSE(menus.isEmpty());
        // Each table row copies these, so every damage starts from untouched bytes.
        s_titleSet = ReadAll(menus + "/VIDEO_TS/VTS_01_0.IFO");
        s_menu = ReadAll(menus + "/VIDEO_TS/VIDEO_TS.IFO");
    }
    // Deleting the QTemporaryDir removes the files of both discs.
    static void TearDownTestSuite() { delete s_dir; }

    // Owned here and freed in TearDownTestSuite; null until SetUpTestSuite runs.
    static QTemporaryDir *s_dir;
    // The title-set and disc IFO of the menu disc; empty if a file could not be read.
    static QByteArray s_titleSet, s_menu;
};

QTemporaryDir *IfoTableCheck::s_dir = nullptr;
QByteArray IfoTableCheck::s_titleSet;
QByteArray IfoTableCheck::s_menu;

TEST_F(IfoTableCheck, DvdauthorsFilesPassWhole)
{
    // An empty buffer means SetUpTestSuite could not read the menu disc, and the checks below
    // would test nothing.
    ASSERT_FALSE(s_titleSet.isEmpty() || s_menu.isEmpty());
    EXPECT_EQ(Fault(s_titleSet), std::nullopt);
    EXPECT_EQ(Fault(ReadAll(s_dir->filePath("disc/VIDEO_TS/VTS_02_0.IFO"))), std::nullopt);
    EXPECT_EQ(Fault(ReadAll(s_dir->filePath("disc/VIDEO_TS/VTS_01_0.BUP"))), std::nullopt);
    EXPECT_EQ(Fault(s_menu), std::nullopt);
    EXPECT_EQ(Fault(ReadAll(s_dir->filePath("disc/VIDEO_TS/VTS_01_0.IFO"))), std::nullopt);
    EXPECT_EQ(Fault(ReadAll(s_dir->filePath("disc/VIDEO_TS/VIDEO_TS.IFO"))), std::nullopt);
    // The disc can be named by its root or by its VIDEO_TS folder; both must give title set 1
    // without a fault.
    for (const char *folder : {"disc", "disc/VIDEO_TS"}) {
        const CheckedIfo ifo(s_dir->filePath(folder), 1);
        EXPECT_TRUE(ifo.ifo() && ifo.fault().empty()) << folder << ": " << ifo.fault();
    }
}

TEST_F(IfoTableCheck, EachDamagedTableIsRefusedAndNamed)
{
    const struct {
        const char *name;
        bool menu; // of VIDEO_TS.IFO, else of VTS_01_0.IFO
        // Changes the copy in place; most rows point a length, count or offset past what the file
        // holds.
        std::function<void(QByteArray &)> damage;
        // Matched as a substring of the fault, so a row need not spell the whole message.
        const char *said;
    } table[] = {
        {"cell address table's last byte", false, [](QByteArray &b) { Put32(b, Table(b, 0xe0) + 4, 0xfffffffe); },
         "the cell address table (VTS_C_ADT) runs past the end of the file"},
        {"cell address table of part of an entry", false,
         [](QByteArray &b) { Put32(b, Table(b, 0xe0) + 4, Be32(b, Table(b, 0xe0) + 4) - 5); },
         "(VTS_C_ADT) does not hold whole entries"},
        {"program chain count", false, [](QByteArray &b) { Put16(b, TitleChains(b), 190); },
         "the program chain table (VTS_PGCIT)"},
        {"program chain table's last byte", false, [](QByteArray &b) { Put32(b, TitleChains(b) + 4, 0xfffffff0); },
         "the program chain table (VTS_PGCIT) runs past the end of the file"},
        {"program chain's start", false, [](QByteArray &b) { Put32(b, TitleChains(b) + 12, 0x7fffff00); },
         "program chain 1 of the program chain table (VTS_PGCIT) lies outside its table"},
        {"cell count", false, [](QByteArray &b) { b[FirstChain(b) + 3] = char(250); },
         "the cell table of program chain 1"},
        {"cell table offset", false, [](QByteArray &b) { Put16(b, FirstChain(b) + 232, 0xfff0); },
         "the cell table of program chain 1"},
        {"program count", false, [](QByteArray &b) { b[FirstChain(b) + 2] = char(b[FirstChain(b) + 3] + 1); },
         "more programs than cells"},
        {"program map entry", false,
         [](QByteArray &b) { b[FirstChain(b) + Be16(b, FirstChain(b) + 230)] = char(99); },
         "names a cell it does not have"},
        {"command table's count", false,
         [](QByteArray &b) { Put16(b, FirstChain(b) + Be16(b, FirstChain(b) + 228), 0x4000); },
         "the command table of program chain 1"},
        {"cell's first sector at 2^31", false, [](QByteArray &b) { Put32(b, FirstCell(b) + 8, 0x80000000u); },
         "cell 1 of program chain 1 of the program chain table (VTS_PGCIT) starts at sector 2147483648, past what "
         "a title set can hold"},
        {"cell's last sector before its first", false, [](QByteArray &b) { Put32(b, FirstCell(b) + 20, 0); },
         "cell 1 of program chain 1 of the program chain table (VTS_PGCIT) ends before it starts"},
        {"VOBU map's last byte", false, [](QByteArray &b) { Put32(b, Table(b, 0xe4), 0xffffffff); },
         "the VOBU address map (VTS_VOBU_ADMAP) runs past the end of the file"},
        {"chapter table's title count", false, [](QByteArray &b) { Put16(b, Table(b, 0xc8), 0); },
         "the chapter table (VTS_PTT_SRPT) lists no title"},
        {"chapter list offset", false, [](QByteArray &b) { Put32(b, Table(b, 0xc8) + 8, 2); },
         "the chapters of title 1 lie outside the table"},
        {"time map count", false, [](QByteArray &b) { Put16(b, Table(b, 0xd4), 0x7fff); },
         "the time map table (VTS_TMAPT) lists more entries than it holds"},
        {"time map entry count", false,
         [](QByteArray &b) { Put16(b, Table(b, 0xd4) + Be32(b, Table(b, 0xd4) + 8) + 2, 0xffff); },
         "time map 1 of the time map table (VTS_TMAPT) lies outside its table"},
        {"table start past the file", false, [](QByteArray &b) { Put32(b, 0xcc, 0x00200001); },
         "the program chain table (VTS_PGCIT) lies past the end of the file"},
        {"missing cell address table", false, [](QByteArray &b) { Put32(b, 0xe0, 0); },
         "the cell address table (VTS_C_ADT) is missing"},
        {"file cut short", false, [](QByteArray &b) { b.truncate(b.size() / 2); }, "past the end of the file"},
        {"last sector cut short", false, [](QByteArray &b) { b.chop(100); },
         "the VOBU address map (VTS_VOBU_ADMAP) lies past the end of the file"},
        {"no IFO at all", false, [](QByteArray &b) { b[0] = 'X'; }, "it is no DVD-Video IFO file"},
        {"title set menu's chain table", false, [](QByteArray &b) { Put32(b, Table(b, 0xd0) + 12, 0x00fffff0); },
         "language 1 of the menu table (VTSM_PGCI_UT) lies past the end of the file"},
        {"disc menu's chain table", true, [](QByteArray &b) { Put32(b, Table(b, 0xc8) + 12, 0x00fffff0); },
         "language 1 of the menu table (VMGM_PGCI_UT) lies past the end of the file"},
        {"first play chain's command count", true,
         [](QByteArray &b) { Put16(b, Be32(b, 0x84) + Be16(b, Be32(b, 0x84) + 228), 0x4000); },
         "the command table of the first play program chain lists more entries than it holds"},
        {"title count", true, [](QByteArray &b) { Put16(b, Table(b, 0xc4), 0xffff); },
         "the title table (TT_SRPT) lists more entries than it holds"},
        {"title set attribute offset", true, [](QByteArray &b) { Put32(b, Table(b, 0xd0) + 8, 0x10000); },
         "title set 1 of the title set attribute table (VTS_ATRT) lies outside its table"},
        {"text data past the file", true, [](QByteArray &b) { Put32(b, 0xd4, 0x00100000); },
         "the text data (TXTDT_MGI) lies past the end of the file"},
        {"first play chain past the file", true, [](QByteArray &b) { Put32(b, 0x84, 0x7ffffff0); },
         "the first play program chain lies past the end of the file"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // A fresh copy per row, so one row's damage never reaches the next.
        QByteArray bytes = row.menu ? s_menu : s_titleSet;
        ASSERT_NO_FATAL_FAILURE(row.damage(bytes));
        const std::optional<std::string> fault = Fault(bytes);
        // A nullopt would mean the damaged file passed and libdvdread could be given it.
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(row.said), std::string::npos) << *fault;
    }
}

// libdvdread is given the first sound copy alone: a damaged IFO gives way to
// its backup, in any case, in the VIDEO_TS folder or beside it; with both
// damaged the first is named; a FIFO is never opened.
TEST_F(IfoTableCheck, LibdvdreadReadsTheFirstSoundCopyOnly)
{
    QTemporaryDir dir;
    QByteArray damaged = s_titleSet;
    // The same damage as the first table row: the cell address table's last byte far past the
    // file.
    Put32(damaged, Table(damaged, 0xe0) + 4, 0xfffffffe);

    // Names in lower case, so the files must be found whatever their case.
    const QString lower = dir.filePath("lower/video_ts");
    QDir().mkpath(lower);
    writeBytes(lower + "/vts_01_0.ifo", damaged);
    writeBytes(lower + "/vts_01_0.bup", s_titleSet);
    {
        // The damaged IFO gives way to its whole backup, which ifo() then holds, so last_byte
        // reads the undamaged value.
        const CheckedIfo backup(dir.filePath("lower"), 1);
        EXPECT_TRUE(backup.fault().empty()) << backup.fault();
        ASSERT_TRUE(backup.ifo() && backup.ifo()->vts_c_adt);
        EXPECT_EQ(backup.ifo()->vts_c_adt->last_byte, Be32(s_titleSet, Table(s_titleSet, 0xe0) + 4));
    }
    // Given the damaged IFO's path, ReadTitleSet still succeeds through the backup.
    EXPECT_TRUE(ReadTitleSet(lower + "/vts_01_0.ifo").has_value());

    writeBytes(lower + "/vts_01_0.bup", damaged);
    const CheckedIfo both(dir.filePath("lower"), 1);
    EXPECT_EQ(both.ifo(), nullptr);
    // With both copies damaged, the fault names the IFO, the first copy, and the table it failed
    // on.
    EXPECT_NE(both.fault().find("video_ts/vts_01_0.ifo\" cannot be read: the cell address table"), std::string::npos)
        << both.fault();
    EXPECT_FALSE(ReadTitleSet(lower + "/vts_01_0.ifo").has_value());
    // Title set 2 has no files here, so neither a fault nor a table is expected.
    const CheckedIfo other(dir.filePath("lower"), 2);
    EXPECT_TRUE(other.fault().empty() && !other.ifo()) << "another title set's files are not its";

    const QString fifo = dir.filePath("fifo");
    QDir().mkpath(fifo);
    // Opening a FIFO for reading blocks while no writer exists, so the check must refuse it as no
    // regular file without opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo + "/VTS_01_0.IFO").constData(), 0600), 0);
    const CheckedIfo special(fifo, 1);
    EXPECT_NE(special.fault().find("VTS_01_0.IFO\" cannot be read: it is not a regular file"), std::string::npos)
        << special.fault();
    EXPECT_FALSE(ReadTitleSet(fifo + "/VTS_01_0.IFO").has_value());
}

} // namespace
