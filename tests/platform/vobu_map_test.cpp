// The picture groups of a DVD range: the navigation pack's times read from
// its bytes, the group that holds a time (also where times start again), and
// the groups of a real disc made with dvdauthor against what ffprobe reads
// of its pictures.

#include "platform/player/vobu_map.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

namespace {

using namespace ravenmoor::test;

using Sector = std::array<unsigned char, 2048>;

void Put32(unsigned char *p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(value >> (24 - 8 * i));
}

// A navigation pack as a disc holds it: pack header, system header, the PCI packet.
Sector NavPack(uint32_t startPts, uint32_t endPts)
{
    Sector s{};
    const unsigned char pack[] = {0, 0, 1, 0xba}, system[] = {0, 0, 1, 0xbb}, pci[] = {0, 0, 1, 0xbf, 0x03, 0xd4, 0x00};
    std::copy(std::begin(pack), std::end(pack), s.begin());
    std::copy(std::begin(system), std::end(system), s.begin() + 14);
    std::copy(std::begin(pci), std::end(pci), s.begin() + 38);
    Put32(s.data() + 45 + 12, startPts);
    Put32(s.data() + 45 + 16, endPts);
    return s;
}

TEST(NavPacks, TheirTimesAreReadAndOtherPacksHaveNone)
{
    const Sector nav = NavPack(123456, 168501);
    const auto times = ReadNavPack(nav.data());
    ASSERT_TRUE(times);
    EXPECT_EQ(times->startPts, 123456u);
    EXPECT_EQ(times->endPts, 168501u);

    Sector video = nav;
    video[41] = 0xe0; // the packet after the system header is video
    EXPECT_FALSE(ReadNavPack(video.data()));
    EXPECT_FALSE(ReadNavPack(Sector{}.data()));
}

TEST(NavPacks, TheGroupHoldingATimeIsFoundAlsoWhereTimesStartAgain)
{
    // Half-second groups; the last two start again at 0, as a cell of its own may.
    const std::vector<NavPackTimes> groups{{1000, 46000}, {46000, 91000}, {91000, 136000}, {0, 45000}, {45000, 90000}};
    const auto startAt = [&](size_t i) { return std::optional<NavPackTimes>(groups[i]); };
    const struct {
        uint64_t pts;
        size_t group;
    } cases[] = {
        {1000, 0}, {45999, 0}, {46000, 1}, {60000, 1}, {100000, 2}, // in order
        {135999, 2}, // the first run's last picture, though later groups start before it
        {500, 3},    // before the first run: in the second run's span
        {200000, 4}, // past every span: the last group starting before it
    };
    for (const auto &c : cases) {
        const std::optional<size_t> found = VobuHolding(groups.size(), c.pts, startAt);
        ASSERT_TRUE(found) << c.pts;
        EXPECT_EQ(*found, c.group) << c.pts;
    }
    EXPECT_FALSE(VobuHolding(0, 1000, startAt));
}

// Each group's times cost a sector read, on the window's thread: a time that
// no group holds (past the title's last picture) is placed after reading a
// few groups, not every group of a two-hour title.
TEST(NavPacks, ATimePastEveryGroupIsPlacedWithoutReadingThemAll)
{
    const size_t count = 14000;
    size_t reads = 0;
    const auto startAt = [&](size_t i) {
        ++reads;
        return std::optional<NavPackTimes>({uint32_t(i * 45000), uint32_t((i + 1) * 45000)});
    };
    const std::optional<size_t> found = VobuHolding(count, uint64_t(count) * 45000 + 10, startAt);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, count - 1);
    EXPECT_LT(reads, 200u);
}

// The group a picture's time falls in holds that picture's bytes, as ffprobe
// places them in the title's VOB.
TEST(DiscGroups, EachHoldsThePicturesOfItsTimes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(makeDvdFixture(dir.path(), 3));
    const QString vob = dir.filePath("VIDEO_TS/VTS_01_1.VOB");
    const int32_t sectors = int32_t(QFileInfo(vob).size() / 2048);
    const auto location = ParseVtsLocation(QString("vts://01*0*%1*0x80*0*%2").arg(sectors - 1).arg(dir.path()));
    ASSERT_TRUE(location);
    const std::unique_ptr<VobuMap> groups = VobuMap::Open(*location);
    ASSERT_TRUE(groups);
    const std::optional<Vobu> first = groups->first();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->firstSector, 0);

    const QJsonArray packets = probeFile(vob, {"-show_packets", "-select_streams", "v"})["packets"].toArray();
    ASSERT_GT(packets.size(), 100);
    int checked = 0;
    for (const QJsonValue &value : packets) {
        const QJsonObject packet = value.toObject();
        if (!packet["flags"].toString().startsWith('K'))
            continue;
        const uint64_t pts = packet["pts"].toVariant().toULongLong();
        const int64_t sector = packet["pos"].toVariant().toLongLong() / 2048;
        const std::optional<Vobu> group = groups->holding(pts);
        ASSERT_TRUE(group) << pts;
        EXPECT_LE(group->times.startPts, pts);
        EXPECT_GT(group->times.endPts, pts);
        EXPECT_GE(sector, group->firstSector) << "the picture at " << pts;
        EXPECT_LE(sector, group->lastSector) << "the picture at " << pts;
        ++checked;
    }
    EXPECT_GT(checked, 10);
    const std::optional<Vobu> last = groups->holding(UINT32_MAX);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->lastSector, sectors - 1) << "the last group ends with the range";

    EXPECT_FALSE(VobuMap::Open(*ParseVtsLocation(QString("vts://01*0*9*0x80*0*%1/none").arg(dir.path()))));

    // An IFO and backup whose cell address table claims 4 GB: the preview
    // goes without the map rather than letting libdvdread overflow its heap.
    for (const char *name : {"VIDEO_TS/VTS_01_0.IFO", "VIDEO_TS/VTS_01_0.BUP"}) {
        QFile ifo(dir.filePath(name));
        ASSERT_TRUE(ifo.open(QIODevice::ReadWrite));
        QByteArray bytes = ifo.readAll();
        const qsizetype table = qsizetype(uint8_t(bytes[0xe2]) << 8 | uint8_t(bytes[0xe3])) * 2048;
        bytes.replace(table + 4, 4, QByteArray::fromHex("fffffffe"));
        ASSERT_TRUE(ifo.seek(0));
        ASSERT_EQ(ifo.write(bytes), bytes.size());
    }
    EXPECT_FALSE(VobuMap::Open(*location));
}

} // namespace
