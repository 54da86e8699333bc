/*
 * Tests the IfoLibrary from MakeDvdReadIfoLibrary against a DVD folder built once per program by
 * makeDvdFixture. Its video, stream and chain answers must match what lsdvd -x prints. Its cell
 * sectors must point at navigation packs in the title VOB files. Damaged, misnamed or missing
 * information files must give either handle 0 or a reading identical to the intact one. ifoOpen
 * returns a plain number that every query takes, and closed, zero or unknown handles must answer
 * zero or empty. The helpers parse lsdvd output, read VOB sectors across parts, and copy or damage
 * files in temporary folders.
 */
#include "platform/ifo/ifo_library.h"
#include "platform/languages/language_names.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Lets gtest print QString values in failure messages as quoted UTF-8 text.
static void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Size of the cell buffer passed to ifoGetPGCICells in the damage test.
constexpr int kMaxCells = 255;
// DVD sector size in bytes; VOB offsets and the IFO table position below are counted in sectors.
constexpr qint64 kSector = 2048;
// The menu files and title set 1's files, copied together so a backup sits beside the IFO when the
// IFO is damaged.
const QStringList kInfoFiles{QStringLiteral("VIDEO_TS.IFO"), QStringLiteral("VIDEO_TS.BUP"),
                             QStringLiteral("VTS_01_0.IFO"), QStringLiteral("VTS_01_0.BUP")};
const QStringList kIfoOnly{QStringLiteral("VTS_01_0.IFO")};
const QStringList kIfoAndBackup{QStringLiteral("VTS_01_0.IFO"), QStringLiteral("VTS_01_0.BUP")};

// For example, Seconds(1, 2, 3) gives 3723.
int Seconds(int h, int m, int s) { return h * 3600 + m * 60 + s; }

// What lsdvd -x says about one title.
struct LsdvdStream {
    QString format; // "ac3"; empty for subtitles
    QString language;
    int channels = 0;
    int frequency = 0;
    // The stream id as lsdvd prints it, as 0x followed by two lowercase hex digits.
    QString id;
};

// One lsdvd title with its video facts, cells and streams, filled by RunLsdvd in the order lsdvd
// prints them.
struct LsdvdTitle {
    int vts = 0;
    int seconds = 0;
    // The format word from lsdvd's video line, compared with the reader's video description.
    QString system;
    // The aspect with '/' turned into ':', so 4/3 becomes 4:3.
    QString aspect;
    int width = 0;
    int height = 0;
    std::vector<int> cellSeconds; // to the nearest second
    std::vector<LsdvdStream> audio;
    std::vector<LsdvdStream> subtitles;
};

// Runs lsdvd -x and parses its output line by line with the patterns below. A Title line starts a
// new entry, and each later matching line fills the latest entry. Lines before the first title and
// lines matching nothing are ignored. A non-zero exit counts as a test failure, but parsing still
// goes on with whatever output arrived.
std::vector<LsdvdTitle> RunLsdvd(const QString &disc)
{
    QString output;
    EXPECT_EQ(ravenmoor::test::runProgram(QStringLiteral("lsdvd"), {QStringLiteral("-x"), disc}, &output), 0);
    // Only the whole seconds of the title length are kept; the fraction is matched and dropped.
    static const QRegularExpression title(QStringLiteral("^Title: \\d+, Length: (\\d+):(\\d+):(\\d+)\\.\\d+ "));
    static const QRegularExpression video(QStringLiteral(
        "^\\tVTS: (\\d+), TTN: \\d+, FPS: [\\d.]+, Format: (\\w+), Aspect ratio: ([\\d/]+), Width: (\\d+), "
        "Height: (\\d+)"));
    // The three-digit fraction is captured so the cell can be rounded: 0:00:12.500 becomes 13 and
    // 0:00:12.499 becomes 12.
    static const QRegularExpression cell(QStringLiteral("^\\tCell: \\d+, Length: (\\d+):(\\d+):(\\d+)\\.(\\d{3})"));
    static const QRegularExpression audio(QStringLiteral(
        "^\\tAudio: \\d+, Language: (\\S+) - .*, Format: (\\w+), Frequency: (\\d+), .*Channels: (\\d+), "
        ".*Stream id: (0x[0-9a-f]{2})"));
    static const QRegularExpression subtitle(
        QStringLiteral("^\\tSubtitle: \\d+, Language: (\\S+) - .*Stream id: (0x[0-9a-f]{2})"));
    std::vector<LsdvdTitle> titles;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        QRegularExpressionMatch m;
        // The match is assigned inside each condition so the branch body can read the captures of
        // whichever pattern hit.
        if ((m = title.match(line)).hasMatch()) {
            titles.emplace_back();
            titles.back().seconds = Seconds(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        } else if (titles.empty()) {
            // Skipping here keeps the branches below from calling titles.back() on an empty list
            // for lsdvd's header lines.
            continue;
        } else if ((m = video.match(line)).hasMatch()) {
            LsdvdTitle &t = titles.back();
            t.vts = m.captured(1).toInt();
            t.system = m.captured(2);
            t.aspect = m.captured(3).replace(QLatin1Char('/'), QLatin1Char(':'));
            t.width = m.captured(4).toInt();
            t.height = m.captured(5).toInt();
        } else if ((m = cell.match(line)).hasMatch()) {
            // A cell's whole seconds are its nearest.
            titles.back().cellSeconds.push_back(Seconds(m.captured(1).toInt(), m.captured(2).toInt(),
                                                        m.captured(3).toInt() + (m.captured(4).toInt() >= 500)));
        } else if ((m = audio.match(line)).hasMatch()) {
            // The captures are reordered into the struct's order: format, language, channels,
            // frequency, id.
            titles.back().audio.push_back(
                {m.captured(2), m.captured(1), m.captured(4).toInt(), m.captured(3).toInt(), m.captured(5)});
        } else if ((m = subtitle.match(line)).hasMatch()) {
            // Subtitles have no format, channels or frequency, so those fields stay empty and
            // zero.
            titles.back().subtitles.push_back({QString(), m.captured(1), 0, 0, m.captured(2)});
        }
    }
    return titles;
}

// The title VOB files of a title set read as one run of sectors.
QByteArray ReadVobSector(const QString &videoTs, int vts, qint64 sector)
{
    // Walks parts 1 to 9, subtracting each part's whole-sector count until the sector falls inside
    // one part. With parts of 500 and 300 sectors, sector 620 is read from part 2 at sector 120. A
    // missing part ends the walk, and a sector past the end gives an empty array.
    for (int part = 1; part <= 9; ++part) {
        QFile vob(QDir(videoTs).filePath(QStringLiteral("VTS_%1_%2.VOB").arg(vts, 2, 10, QLatin1Char('0')).arg(part)));
        if (!vob.open(QIODevice::ReadOnly))
            break;
        // A trailing partial sector is not counted.
        const qint64 sectors = vob.size() / kSector;
        if (sector < sectors) {
            vob.seek(sector * kSector);
            return vob.read(kSector);
        }
        sector -= sectors;
    }
    return {};
}

// Adds the whole sectors of parts 1 to 9, stopping at the first part that does not exist; the cell
// test compares this with the last cell's end.
qint64 VobSectors(const QString &videoTs, int vts)
{
    qint64 total = 0;
    for (int part = 1; part <= 9; ++part) {
        const QFileInfo vob(QDir(videoTs).filePath(QStringLiteral("VTS_%1_%2.VOB").arg(vts, 2, 10, QLatin1Char('0')).arg(part)));
        if (!vob.exists())
            break;
        total += vob.size() / kSector;
    }
    return total;
}

// A cell starts with a navigation pack, whose PCI names the pack's own sector.
bool IsNavigationPackOfSector(const QByteArray &pack, qint64 sector)
{
    // A pack qualifies only if it is exactly one sector long and carries the expected four-byte
    // markers at offsets 0 and 0x26; only then is its sector field read.
    if (pack.size() != kSector || !pack.startsWith(QByteArray("\x00\x00\x01\xba", 4)) ||
        pack.mid(0x26, 4) != QByteArray("\x00\x00\x01\xbf", 4))
        return false;
    // The sector field is four big-endian bytes at 0x2d, built into a 64-bit value so the top byte
    // cannot overflow int.
    const auto *lbn = reinterpret_cast<const uchar *>(pack.constData() + 0x2d);
    return ((qint64(lbn[0]) << 24) | (lbn[1] << 16) | (lbn[2] << 8) | lbn[3]) == sector;
}

// Every answer of the reader for one handle, as text.
QString Dump(IfoLibrary &lib, IfoHandle h)
{
    // Collects the video, audio and subpicture descriptions, then for each chain its cell count,
    // its length and each cell's sectors and time. Two handles can then be compared as one string.
    QStringList out{lib.ifoGetVideoDesc(h)};
    for (int i = 0; i < lib.ifoGetNumAudio(h); ++i)
        out << lib.ifoGetAudioDesc(h, i);
    for (int i = 0; i < lib.ifoGetNumSubPic(h); ++i)
        out << lib.ifoGetSubPicDesc(h, i);
    for (int c = 0; c < lib.ifoGetNumPGCI(h); ++c) {
        IfoTime t;
        const int n = lib.ifoGetPGCIInfo(h, c, &t);
        out << QStringLiteral("chain %1 %2:%3:%4").arg(n).arg(t.hours).arg(t.minutes).arg(t.seconds);
        // At least one element, so data() points at storage even when the chain reports no cells.
        std::vector<IfoCell> cells(static_cast<std::size_t>(std::max(n, 1)));
        // Only the cells the reader says it wrote are listed.
        const int got = lib.ifoGetPGCICells(h, c, cells.data(), n);
        for (int k = 0; k < got; ++k) {
            const IfoCell &cell = cells[static_cast<std::size_t>(k)];
            out << QStringLiteral("cell %1-%2 %3:%4:%5")
                       .arg(cell.firstSector).arg(cell.lastSector).arg(cell.hours).arg(cell.minutes).arg(cell.seconds);
        }
    }
    return out.join(QLatin1Char('\n'));
}

// Makes `to`, then copies each named file into it under the name `rename` gives, or under the same
// name. An existing target is removed first, because QFile::copy does not overwrite. Returns false
// at the first failure.
bool CopyFiles(const QString &from, const QString &to, const QStringList &names,
               const std::function<QString(const QString &)> &rename = {})
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : names) {
        const QString target = QDir(to).filePath(rename ? rename(name) : name);
        QFile::remove(target);
        if (!QFile::copy(QDir(from).filePath(name), target))
            return false;
    }
    return true;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only if the file opens and every byte is written; Truncate drops the old contents.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which callers catch with a size check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One fixture disc for every test of this program, made on first use.
struct FixtureDisc {
    QTemporaryDir dir;
    // made is true only when the folder exists and the fixture was built. dir is declared first,
    // so it is built before made reads it.
    bool made = dir.isValid() && ravenmoor::test::makeDvdFixture(dir.path());
};

const FixtureDisc &Disc()
{
    // The function-local static builds the disc on the first call and keeps it for the rest of the
    // program, shared by all tests.
    static const FixtureDisc disc;
    return disc;
}

class IfoReaderTest : public ::testing::Test {
protected:
    // Each test stops at once if the fixture could not be built.
    void SetUp() override { ASSERT_TRUE(Disc().made) << "the DVD fixture could not be made"; }

    static QString videoTs() { return Disc().dir.filePath(QStringLiteral("VIDEO_TS")); }
    // Path of a title set's IFO; title set 1 gives VTS_01_0.IFO.
    static QString ifo(int vts) { return QDir(videoTs()).filePath(QStringLiteral("VTS_%1_0.IFO").arg(vts, 2, 10, QLatin1Char('0'))); }

    // A new reader per test, so handles from one test never reach another.
    std::unique_ptr<IfoLibrary> lib_ = MakeDvdReadIfoLibrary();
};

// Compares the reader with lsdvd on the same folder; each title set of the
// fixture holds one title of one chain, so lsdvd's titles are the chains.
void ExpectReadsAsLsdvd(IfoLibrary &lib, const QString &disc, const QString &videoTs)
{
    // lsdvd gets the folder that holds VIDEO_TS, while the reader opens each title set's IFO by
    // lsdvd's VTS number.
    const std::vector<LsdvdTitle> titles = RunLsdvd(disc);
    ASSERT_EQ(titles.size(), 2u);
    for (const LsdvdTitle &t : titles) {
        SCOPED_TRACE(t.vts);
        const IfoHandle h = lib.ifoOpen(QDir(videoTs).filePath(QStringLiteral("VTS_%1_0.IFO").arg(t.vts, 2, 10, QLatin1Char('0'))), 0);
        ASSERT_NE(h, 0u);
        ASSERT_EQ(lib.ifoGetNumPGCI(h), 1);

        IfoTime time;
        const int cellCount = lib.ifoGetPGCIInfo(h, 0, &time);
        EXPECT_EQ(Seconds(time.hours, time.minutes, time.seconds), t.seconds);
        ASSERT_EQ(cellCount, static_cast<int>(t.cellSeconds.size()));
        std::vector<IfoCell> cells(static_cast<std::size_t>(cellCount));
        ASSERT_EQ(lib.ifoGetPGCICells(h, 0, cells.data(), cellCount), cellCount);
        for (int k = 0; k < cellCount; ++k) {
            const IfoCell &c = cells[static_cast<std::size_t>(k)];
            EXPECT_EQ(Seconds(c.hours, c.minutes, c.seconds), t.cellSeconds[static_cast<std::size_t>(k)]) << k;
        }

        // The expected video description has the form MPEG2, width x height, system, aspect, as in
        // MPEG2 720x576 PAL 4:3.
        EXPECT_EQ(lib.ifoGetVideoDesc(h),
                  QStringLiteral("MPEG2 %1x%2 %3 %4").arg(t.width).arg(t.height).arg(t.system, t.aspect));
        ASSERT_EQ(lib.ifoGetNumAudio(h), static_cast<int>(t.audio.size()));
        for (int i = 0; i < lib.ifoGetNumAudio(h); ++i) {
            const LsdvdStream &a = t.audio[static_cast<std::size_t>(i)];
            // The expected audio description is the upper-cased format, the short language name,
            // the channels, kHz from Hz (48000 gives 48) and the id in parentheses.
            EXPECT_EQ(lib.ifoGetAudioDesc(h, i), QStringLiteral("%1 %2 %3ch %4kHz (%5)")
                                                     .arg(a.format.toUpper(), ShortLanguageName(a.language))
                                                     .arg(a.channels).arg(a.frequency / 1000).arg(a.id));
        }
        ASSERT_EQ(lib.ifoGetNumSubPic(h), static_cast<int>(t.subtitles.size()));
        for (int i = 0; i < lib.ifoGetNumSubPic(h); ++i) {
            const LsdvdStream &s = t.subtitles[static_cast<std::size_t>(i)];
            EXPECT_EQ(lib.ifoGetSubPicDesc(h, i), QStringLiteral("%1 (%2)").arg(ShortLanguageName(s.language), s.id));
        }
        lib.ifoClose(h);
    }
}

TEST_F(IfoReaderTest, ReadsTheFixtureAsLsdvdDoes)
{
    ExpectReadsAsLsdvd(*lib_, QFileInfo(videoTs()).path(), videoTs());

    // The fixture's own facts, in the reader's words.
    const IfoHandle one = lib_->ifoOpen(ifo(1), 0);
    EXPECT_EQ(lib_->ifoGetAudioDesc(one, 0), QStringLiteral("AC3 English 2ch 48kHz (0x80)"));
    EXPECT_EQ(lib_->ifoGetAudioDesc(one, 1), QStringLiteral("AC3 French 2ch 48kHz (0x81)"));
    EXPECT_EQ(lib_->ifoGetSubPicDesc(one, 0), QStringLiteral("English (0x20)"));
    EXPECT_EQ(lib_->ifoGetVideoDesc(one), QStringLiteral("MPEG2 720x576 PAL 4:3"));
    const IfoHandle two = lib_->ifoOpen(ifo(2), 0);
    EXPECT_EQ(lib_->ifoGetNumAudio(two), 1);
    EXPECT_EQ(lib_->ifoGetAudioDesc(two, 0), QStringLiteral("AC3 German 2ch 48kHz (0x80)"));
    EXPECT_EQ(lib_->ifoGetNumSubPic(two), 0);
}

TEST_F(IfoReaderTest, CellSectorsAreWhereTheVobHasThem)
{
    // For both title sets, the cells must tile the VOB: the first cell starts at sector 0, each
    // cell is non-empty, the next one starts right after it, and each first sector holds a pack
    // that names its own sector.
    for (int vts : {1, 2}) {
        SCOPED_TRACE(vts);
        const IfoHandle h = lib_->ifoOpen(ifo(vts), 0);
        ASSERT_NE(h, 0u);
        // A null time pointer still returns the chain's cell count.
        const int n = lib_->ifoGetPGCIInfo(h, 0, nullptr);
        ASSERT_GT(n, 0);
        std::vector<IfoCell> cells(static_cast<std::size_t>(n));
        ASSERT_EQ(lib_->ifoGetPGCICells(h, 0, cells.data(), n), n);
        // IfoCell is packed: its fields are copied out before gtest takes them by reference.
        EXPECT_EQ(int32_t{cells.front().firstSector}, 0);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const int32_t first = cells[k].firstSector;
            const int32_t last = cells[k].lastSector;
            EXPECT_LT(first, last) << k;
            EXPECT_TRUE(IsNavigationPackOfSector(ReadVobSector(videoTs(), vts, first), first)) << k;
            if (k + 1 < cells.size()) {
                EXPECT_EQ(int32_t{cells[k + 1].firstSector}, last + 1) << k;
            }
        }
        // dvdauthor writes nothing after the last cell.
        EXPECT_EQ(cells.back().lastSector + 1, VobSectors(videoTs(), vts));
    }
}

// The ids come from the first chain's control tables, not from the order of
// the attributes (as a player finds the streams): swap the two audio streams' physical numbers and give the
// subtitle physical stream 3 (4:3) / 2 (wide).
TEST_F(IfoReaderTest, StreamIdsFollowTheChainsControlTables)
{
    QTemporaryDir copy;
    const QString patched = copy.filePath(QStringLiteral("VIDEO_TS"));
    ASSERT_TRUE(CopyFiles(videoTs(), patched, QDir(videoTs()).entryList(QDir::Files)));
    // The IFO and its backup are patched alike, so whichever copy the reader loads holds the same
    // tables.
    for (const QString &name : kIfoAndBackup) {
        const QString path = QDir(patched).filePath(name);
        QByteArray bytes = ReadFile(path);
        ASSERT_GT(bytes.size(), 0x100);
        // Reads a big-endian 32-bit value at a byte offset.
        const auto be32 = [&bytes](qsizetype at) {
            const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
            return (qsizetype(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        };
        const qsizetype pgcit = be32(0xcc) * kSector;       // VTS_PGCIT's sector
        const qsizetype pgc = pgcit + be32(pgcit + 8 + 4); // first chain's start byte
        // Keeps both four-byte replacements below inside the file.
        ASSERT_LT(pgc + 0x20, bytes.size());
        bytes.replace(pgc + 0x0c, 4, QByteArray("\x81\x00\x80\x00", 4));
        bytes.replace(pgc + 0x1c, 4, QByteArray("\x83\x02\x00\x00", 4));
        ASSERT_TRUE(WriteFile(path, bytes));
    }

    // lsdvd numbers the streams by their order; the packets carry these numbers.
    const IfoHandle h = lib_->ifoOpen(QDir(patched).filePath(QStringLiteral("VTS_01_0.IFO")), 0);
    EXPECT_EQ(lib_->ifoGetAudioDesc(h, 0), QStringLiteral("AC3 English 2ch 48kHz (0x81)"));
    EXPECT_EQ(lib_->ifoGetAudioDesc(h, 1), QStringLiteral("AC3 French 2ch 48kHz (0x80)"));
    EXPECT_EQ(lib_->ifoGetSubPicDesc(h, 0), QStringLiteral("English (0x23)"));
}

// Unreadable expects handle 0. ReadsAsOriginal expects a handle whose Dump equals that of the
// intact title set 1.
enum class Outcome { Unreadable, ReadsAsOriginal };

struct BadInputCase {
    const char *name;
    // Builds the case under `work` from the fixture's VIDEO_TS and returns the path to open.
    std::function<QString(const QString &work, const QString &videoTs)> make;
    Outcome outcome;
};

// A copy of the information files with the given files of title set 1 replaced by `bytes`.
QString DamagedCopy(const QString &work, const QString &videoTs, const QByteArray &bytes, const QStringList &damaged)
{
    // Copies the four information files into work/VIDEO_TS, then overwrites each named file with
    // `bytes`, so empty bytes leave a zero-length file. An empty return means a copy or write
    // failed, and the test asserts against it.
    const QString folder = QDir(work).filePath(QStringLiteral("VIDEO_TS"));
    if (!CopyFiles(videoTs, folder, kInfoFiles))
        return {};
    for (const QString &name : damaged)
        if (!WriteFile(QDir(folder).filePath(name), bytes))
            return {};
    return QDir(folder).filePath(QStringLiteral("VTS_01_0.IFO"));
}

QByteArray Garbage()
{
    // 12288 bytes, six sectors, of random data that is the same on every run because the seed is
    // fixed.
    QByteArray bytes(12288, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (char &b : bytes)
        b = static_cast<char>(random.bounded(256));
    return bytes;
}

// Each case builds its input in the test's own temporary folder; cases that return a path under
// `v` open the fixture's own files.
const BadInputCase kBadInputs[] = {
    {"MissingFile", [](const QString &, const QString &v) { return QDir(v).filePath(QStringLiteral("VTS_03_0.IFO")); },
     Outcome::Unreadable},
    {"MissingFolder", [](const QString &w, const QString &) { return QDir(w).filePath(QStringLiteral("gone/VTS_01_0.IFO")); },
     Outcome::Unreadable},
    // libdvdread reads a damaged IFO's title set from its backup.
    {"ZeroLengthWithBackup", [](const QString &w, const QString &v) { return DamagedCopy(w, v, {}, kIfoOnly); },
     Outcome::ReadsAsOriginal},
    {"ZeroLengthBoth", [](const QString &w, const QString &v) { return DamagedCopy(w, v, {}, kIfoAndBackup); },
     Outcome::Unreadable},
    {"TruncatedWithBackup",
     [](const QString &w, const QString &v) {
         // Only the first 100 bytes of the IFO remain, with the intact backup beside it.
         return DamagedCopy(w, v, ReadFile(QDir(v).filePath(QStringLiteral("VTS_01_0.IFO"))).left(100), kIfoOnly);
     },
     Outcome::ReadsAsOriginal},
    {"TruncatedBoth",
     [](const QString &w, const QString &v) {
         return DamagedCopy(w, v, ReadFile(QDir(v).filePath(QStringLiteral("VTS_01_0.IFO"))).left(100), kIfoAndBackup);
     },
     Outcome::Unreadable},
    {"GarbageBoth", [](const QString &w, const QString &v) { return DamagedCopy(w, v, Garbage(), kIfoAndBackup); },
     Outcome::Unreadable},
    {"MenuIfo", [](const QString &, const QString &v) { return QDir(v).filePath(QStringLiteral("VIDEO_TS.IFO")); },
     Outcome::Unreadable},
    {"MenuIfoUnderATitleSetsName",
     [](const QString &w, const QString &v) {
         // The menu IFO's bytes stand under the title set's file names, in both the IFO and the
         // backup.
         return DamagedCopy(w, v, ReadFile(QDir(v).filePath(QStringLiteral("VIDEO_TS.IFO"))), kIfoAndBackup);
     },
     Outcome::Unreadable},
    {"TitleSetZero",
     [](const QString &w, const QString &v) {
         // The menu IFO is copied alone under a title-set-0 name, and it is expected to be
         // unreadable.
         CopyFiles(v, w, {QStringLiteral("VIDEO_TS.IFO")}, [](const QString &) { return QStringLiteral("VTS_00_0.IFO"); });
         return QDir(w).filePath(QStringLiteral("VTS_00_0.IFO"));
     },
     Outcome::Unreadable},
    {"RenamedFooIfo",
     [](const QString &w, const QString &v) {
         // The IFO is renamed to foo.ifo, while its backup keeps the name VTS_01_0.BUP.
         CopyFiles(v, w, kIfoAndBackup, [](const QString &n) { return n.endsWith("IFO") ? QStringLiteral("foo.ifo") : n; });
         return QDir(w).filePath(QStringLiteral("foo.ifo"));
     },
     Outcome::Unreadable},
    {"FolderNamedLikeAnIfo",
     [](const QString &w, const QString &) {
         // A directory, not a file, sits at the IFO's path.
         QDir(w).mkpath(QStringLiteral("VTS_01_0.IFO"));
         return QDir(w).filePath(QStringLiteral("VTS_01_0.IFO"));
     },
     Outcome::Unreadable},
    {"CopyInAFolderWithBlankAndUmlaut",
     [](const QString &w, const QString &v) {
         // A path with a blank and a non-ASCII letter must still open.
         const QString folder = QDir(w).filePath(QStringLiteral("my rips/Filme \u00fc"));
         CopyFiles(v, folder, kInfoFiles);
         return QDir(folder).filePath(QStringLiteral("VTS_01_0.IFO"));
     },
     Outcome::ReadsAsOriginal},
    {"LowerCaseFolderAndNames",
     [](const QString &w, const QString &v) {
         const QString folder = QDir(w).filePath(QStringLiteral("video_ts"));
         // The folder and all four file names are lower-cased.
         CopyFiles(v, folder, kInfoFiles, [](const QString &n) { return n.toLower(); });
         return QDir(folder).filePath(QStringLiteral("vts_01_0.ifo"));
     },
     Outcome::ReadsAsOriginal},
    {"IfoAlone",
     [](const QString &w, const QString &v) {
         // The IFO with no backup and no menu files beside it still reads.
         CopyFiles(v, w, kIfoOnly);
         return QDir(w).filePath(QStringLiteral("VTS_01_0.IFO"));
     },
     Outcome::ReadsAsOriginal},
    {"BackupPath", [](const QString &, const QString &v) { return QDir(v).filePath(QStringLiteral("VTS_01_0.BUP")); },
     Outcome::ReadsAsOriginal},
};

// Names the parameter by its case name in gtest output.
void PrintTo(const BadInputCase &c, std::ostream *out) { *out << c.name; }

class IfoBadInputTest : public IfoReaderTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(IfoBadInputTest, ReturnsNoHandleOrReadsTheTitleSet)
{
    // The intact title set 1 is opened first as the reference reading.
    const IfoHandle original = lib_->ifoOpen(ifo(1), 0);
    ASSERT_NE(original, 0u);
    QTemporaryDir work;
    const QString path = GetParam().make(work.path(), videoTs());
    // An empty path means the case could not be built.
    ASSERT_FALSE(path.isEmpty());

    const IfoHandle h = lib_->ifoOpen(path, 0);
    if (GetParam().outcome == Outcome::Unreadable) {
        EXPECT_EQ(h, 0u);
    } else {
        ASSERT_NE(h, 0u);
        EXPECT_EQ(Dump(*lib_, h), Dump(*lib_, original));
    }
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Table, IfoBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInputCase> &info) { return info.param.name; });

// Damage anywhere in the tables (both copies alike) gives no handle or a
// handle whose answers keep their shapes; it never brings the reader down.
TEST_F(IfoReaderTest, DamagedTablesNeverBreakTheReader)
{
    const QByteArray intact = ReadFile(ifo(1));
    ASSERT_GT(intact.size(), 0);
    // The shapes a description must keep under damage; the audio frequency may be '?', and
    // subpicture ids must start with 2 or 3.
    static const QRegularExpression audio(QStringLiteral("^\\w+ [^()]+ \\d+ch [\\d?]+kHz \\(0x[0-9a-f]{2}\\)$"));
    static const QRegularExpression subpicture(QStringLiteral("^[^()]+ \\(0x[23][0-9a-f]\\)$"));
    static const QRegularExpression video(QStringLiteral("^\\w+ \\d+x\\d+ \\w+ [\\w:]+$"));
    QTemporaryDir work;
    // With a fixed seed, the 300 rounds damage the same bytes on every run.
    QRandomGenerator random(2024);
    int opened = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = intact;
        // Changes 1 to 8 random bytes from offset 12 on, leaving the first 12 bytes intact.
        const int changes = 1 + random.bounded(8);
        for (int i = 0; i < changes; ++i)
            bytes[12 + random.bounded(bytes.size() - 12)] = static_cast<char>(random.bounded(256));
        // Both the IFO and the backup get the same damaged bytes, so the backup cannot rescue the
        // read.
        const QString path = DamagedCopy(work.path(), videoTs(), bytes, kIfoAndBackup);
        ASSERT_FALSE(path.isEmpty());
        const IfoHandle h = lib_->ifoOpen(path, 0);
        if (!h)
            continue;
        ++opened;
        SCOPED_TRACE(round);
        EXPECT_LE(lib_->ifoGetNumAudio(h), 8);
        EXPECT_LE(lib_->ifoGetNumSubPic(h), 32);
        for (int i = 0; i < lib_->ifoGetNumAudio(h); ++i)
            EXPECT_TRUE(audio.match(lib_->ifoGetAudioDesc(h, i)).hasMatch()) << lib_->ifoGetAudioDesc(h, i).toStdString();
        for (int i = 0; i < lib_->ifoGetNumSubPic(h); ++i)
            EXPECT_TRUE(subpicture.match(lib_->ifoGetSubPicDesc(h, i)).hasMatch()) << lib_->ifoGetSubPicDesc(h, i).toStdString();
        EXPECT_TRUE(video.match(lib_->ifoGetVideoDesc(h)).hasMatch()) << lib_->ifoGetVideoDesc(h).toStdString();
        IfoCell cells[kMaxCells];
        // The reader must never write more cells than the count it reports for that chain, and the
        // kMaxCells buffer bounds each request.
        for (int c = 0; c < lib_->ifoGetNumPGCI(h); ++c)
            EXPECT_LE(lib_->ifoGetPGCICells(h, c, cells, kMaxCells), lib_->ifoGetPGCIInfo(h, c, nullptr));
        lib_->ifoClose(h);
    }
    // Most single-byte damage lands in places that do not stop the open.
    EXPECT_GT(opened, 0);
}

TEST_F(IfoReaderTest, HandlesAreIndependentAndStaleOnesAnswerNothing)
{
    const IfoHandle one = lib_->ifoOpen(ifo(1), 0);
    // Two opens of the same file must give distinct handles.
    const IfoHandle two = lib_->ifoOpen(ifo(1), 0);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_NE(one, two);
    const QString reading = Dump(*lib_, one);

    lib_->ifoClose(one);
    // Closing twice, closing 0 and closing an unknown number must all leave the other handle's
    // answers unchanged.
    lib_->ifoClose(one);
    lib_->ifoClose(0);
    lib_->ifoClose(987654);
    EXPECT_EQ(Dump(*lib_, two), reading);

    // A handle opened after a close is a new one: the closed one stays dead.
    const IfoHandle three = lib_->ifoOpen(ifo(2), 0);
    EXPECT_NE(three, one);

    for (IfoHandle stale : {one, IfoHandle(0), IfoHandle(987654)}) {
        SCOPED_TRACE(stale);
        EXPECT_EQ(lib_->ifoGetNumPGCI(stale), 0);
        EXPECT_EQ(lib_->ifoGetNumAudio(stale), 0);
        EXPECT_EQ(lib_->ifoGetNumSubPic(stale), 0);
        EXPECT_TRUE(lib_->ifoGetAudioDesc(stale, 0).isEmpty());
        EXPECT_TRUE(lib_->ifoGetSubPicDesc(stale, 0).isEmpty());
        EXPECT_TRUE(lib_->ifoGetVideoDesc(stale).isEmpty());
        // The time is filled beforehand, so the check shows that a stale handle zeroes the fields
        // rather than leaving them as they were.
        IfoTime time{1, 2, 3, 4};
        EXPECT_EQ(lib_->ifoGetPGCIInfo(stale, 0, &time), 0);
        EXPECT_EQ(time.hours + time.minutes + time.seconds, 0);
        IfoCell cell{};
        EXPECT_EQ(lib_->ifoGetPGCICells(stale, 0, &cell, 1), 0);
    }
}

TEST_F(IfoReaderTest, OutOfRangeIndexesAndShortBuffers)
{
    const IfoHandle h = lib_->ifoOpen(ifo(1), 0);
    ASSERT_NE(h, 0u);
    // Title set 1 has two audio streams and one subpicture, so indexes 2 and 1 are just past the
    // end and -1 is below it.
    EXPECT_TRUE(lib_->ifoGetAudioDesc(h, -1).isEmpty());
    EXPECT_TRUE(lib_->ifoGetAudioDesc(h, 2).isEmpty());
    EXPECT_TRUE(lib_->ifoGetSubPicDesc(h, 1).isEmpty());
    IfoTime time{9, 9, 9, 9};
    EXPECT_EQ(lib_->ifoGetPGCIInfo(h, 1, &time), 0);
    EXPECT_EQ(time.hours + time.minutes + time.seconds, 0);
    EXPECT_EQ(lib_->ifoGetPGCIInfo(h, -1, nullptr), 0);

    // Chain 0 of title set 1 has four cells.
    IfoCell all[4];
    ASSERT_EQ(lib_->ifoGetPGCICells(h, 0, all, 4), 4);
    // Two cells asked for: two written, the guard behind them untouched.
    IfoCell cells[3];
    // The buffer is filled with 0xab, so any write past the two requested cells would show in
    // cells[2].
    std::memset(cells, 0xab, sizeof cells);
    EXPECT_EQ(lib_->ifoGetPGCICells(h, 0, cells, 2), 2);
    EXPECT_EQ(std::memcmp(cells, all, 2 * sizeof(IfoCell)), 0);
    EXPECT_EQ(int32_t{cells[2].firstSector}, static_cast<int32_t>(0xabababab));
    // A null buffer or a count of zero writes nothing and returns 0.
    EXPECT_EQ(lib_->ifoGetPGCICells(h, 0, nullptr, 4), 0);
    EXPECT_EQ(lib_->ifoGetPGCICells(h, 0, cells, 0), 0);
}

TEST_F(IfoReaderTest, ReadingTheWholeFixtureIsFast)
{
    if (!ravenmoor::test::speedIsJudged())
        GTEST_SKIP() << "a speed figure, not judged in the sanitized build";
    QElapsedTimer timer;
    timer.start();
    for (int vts : {1, 2}) {
        const IfoHandle h = lib_->ifoOpen(ifo(vts), 0);
        ASSERT_NE(h, 0u);
        Dump(*lib_, h);
        lib_->ifoClose(h);
    }
    const qint64 ms = timer.elapsed();
    // Records the time as a property in gtest's report.
    RecordProperty("milliseconds", static_cast<int>(ms));
    EXPECT_LT(ms, 100);
}

} // namespace
