/*
 * Checks how a profile's four quality choices (frame size, video bitrate, audio bitrate, channel)
 * are written to and read from an INI section named by the profile number, and which size each
 * profile picks by default. Each test fills the fixture's lists with lists(), calls
 * SaveProfileQuality or LoadProfileQuality on an INI file in a fresh temporary folder, and then
 * compares either the lists' indexes or the file's raw bytes from file(). The lists are refilled
 * before each load, so the indexes read back come from the file or the defaults rather than from
 * an earlier choice.
 */
#include "engine/quality_file.h"
#include "platform/ini/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Quality : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The file sits in the fixture's temporary folder, so each test starts with no file at all.
    TIniFile ini{dir.path() + "/pro ravenmoor.ini"};
    SettingsModel settings;

    // Gives the size list items 320x240, 336x240, 352x240 and so on, each 16 pixels wider. A
    // channels value of 3 gives the three-item channel list; any other value gives the two-item
    // one.
    void lists(int sizes, int channels)
    {
        QStringList s;
        for (int i = 0; i < sizes; ++i)
            s << QString("%1x%2").arg(320 + 16 * i).arg(240);
        settings.cb_size.SetItems(s);
        settings.cb_channel.SetItems(channels == 3 ? QStringList{" Mono", "Stereo", "6 Channel"}
                                                   : QStringList{"Mono", "Stereo"});
    }
    QByteArray file() const
    {
        QFile f(ini.FileName());
        // A file that was never written cannot be opened, so it reads as empty bytes, the same as
        // an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Quality, FreshFileGivesThePerProfileDefaults)
{
    const struct {
        int profile, sizes, expectedSize;
    } table[] = {{102, 8, 4}, {1, 5, 0}, {7, 5, 1}, {122, 5, 2}, {2, 3, 1}, {113, 2, 0}};
    for (const auto &row : table) {
        lists(row.sizes, 3);
        // Nothing is saved in this test, so every load finds no section and falls back to video
        // and audio bitrate 2 and channel 1.
        LoadProfileQuality(&ini, row.profile, settings);
        EXPECT_EQ(settings.cb_size.ItemIndex(), row.expectedSize) << row.profile;
        EXPECT_EQ(settings.cb_videobitrate.ItemIndex(), 2) << row.profile;
        EXPECT_EQ(settings.cb_audiobitrate.ItemIndex(), 2) << row.profile;
        EXPECT_EQ(settings.cb_channel.ItemIndex(), 1) << row.profile;
    }
}

TEST_F(Quality, AudioOnlyProfileStoresOnlyAudioAndChannel)
{
    lists(1, 2);
    settings.cb_size.SetItemIndex(0);
    settings.cb_videobitrate.SetItemIndex(4);
    settings.cb_audiobitrate.SetItemIndex(1);
    settings.cb_channel.SetItemIndex(0);
    // Profile 17 stores no size and no video bitrate, so the video bitrate of 4 set above stays
    // out of the file.
    SaveProfileQuality(&ini, 17, settings);
    EXPECT_EQ(file(), "[17]\naudio bitrate=1\nChannel=0\n");
}

TEST_F(Quality, VideoProfileStoresFourKeysInOrder)
{
    lists(5, 3);
    settings.cb_size.SetItemIndex(3);
    settings.cb_videobitrate.SetItemIndex(0);
    settings.cb_audiobitrate.SetItemIndex(4);
    settings.cb_channel.SetItemIndex(2);
    SaveProfileQuality(&ini, 103, settings);
    EXPECT_EQ(file(), "[103]\nsize=3\nvideo bitrate=0\naudio bitrate=4\nChannel=2\n");
    // The lists are refilled so the indexes checked below come from the file, not from the choices
    // made above.
    lists(5, 3);
    LoadProfileQuality(&ini, 103, settings);
    EXPECT_EQ(settings.cb_size.ItemIndex(), 3);
    EXPECT_EQ(settings.cb_videobitrate.ItemIndex(), 0);
    EXPECT_EQ(settings.cb_audiobitrate.ItemIndex(), 4);
    EXPECT_EQ(settings.cb_channel.ItemIndex(), 2);
}

// A typed size has no item: it is stored as no item, and the other lists'
// choices are stored beside it; read back, the size list ends on item 1.
TEST_F(Quality, TypedSizeIsStoredAsNoItemBesideTheOtherChoices)
{
    lists(5, 2);
    LoadProfileQuality(&ini, 122, settings);
    settings.cb_size.SetText("800x600"); // typed by the user
    settings.cb_videobitrate.SetItemIndex(0);
    settings.cb_audiobitrate.SetItemIndex(4);
    settings.cb_channel.SetItemIndex(0);
    SaveProfileQuality(&ini, 122, settings);
    EXPECT_EQ(file(), "[122]\nsize=-1\nvideo bitrate=0\naudio bitrate=4\nChannel=0\n");
    lists(5, 2);
    LoadProfileQuality(&ini, 122, settings);
    // The stored -1 lands on item 1, not on item 2, which is what profile 122 gets from a fresh
    // file with five sizes.
    EXPECT_EQ(settings.cb_size.ItemIndex(), 1);
    EXPECT_EQ(settings.cb_videobitrate.ItemIndex(), 0);
    EXPECT_EQ(settings.cb_audiobitrate.ItemIndex(), 4);
    EXPECT_EQ(settings.cb_channel.ItemIndex(), 0);
}

TEST_F(Quality, NothingIsStoredForANumberThatNamesNoProfile)
{
    lists(5, 2);
    settings.cb_size.SetItemIndex(1);
    SaveProfileQuality(&ini, 26, settings); // a separator has no section
    SaveProfileQuality(&ini, 0, settings);
    SaveProfileQuality(&ini, 132, settings);
    // None of the three numbers writes a section, so the file stays absent or empty.
    EXPECT_EQ(file(), "");
}

TEST_F(Quality, OutOfRangeOrGarbageIndexesEndOnItemOne)
{
    QFile f(ini.FileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A size of 9 is past the three sizes and a video bitrate of -4 is below zero, so both end on
    // item 1. Channel 2 is past the two channel items and also ends on 1.
    f.write("[122]\nsize=9\nvideo bitrate=-4\naudio bitrate=abc\nChannel=2\n");
    f.close();
    lists(3, 2);
    LoadProfileQuality(&ini, 122, settings);
    EXPECT_EQ(settings.cb_size.ItemIndex(), 1);
    EXPECT_EQ(settings.cb_videobitrate.ItemIndex(), 1);
    EXPECT_EQ(settings.cb_audiobitrate.ItemIndex(), 2); // not a number: the default
    EXPECT_EQ(settings.cb_channel.ItemIndex(), 1);      // an ".mp4" list has two items
}

// A profile with one frame size keeps it usable whatever index is stored.
TEST_F(Quality, OutOfRangeSizeOnASingleSizeProfileEndsOnItsOnlySize)
{
    QFile f(ini.FileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[27]\nsize=3\n");
    f.close();
    lists(1, 2);
    LoadProfileQuality(&ini, 27, settings);
    // Index 3 is out of range, and with a single item the only index left is 0.
    EXPECT_EQ(settings.cb_size.ItemIndex(), 0);
    EXPECT_EQ(settings.cb_size.Text(), "320x240");
}

TEST_F(Quality, SeparatorsReadNothingButStillChooseItemOne)
{
    lists(3, 2);
    settings.cb_audiobitrate.SetItemIndex(-1);
    settings.cb_size.SetItemIndex(2);
    // Profile 52 reads nothing, so the size keeps its index of 2. The audio bitrate list, left at
    // no item, is still set to item 1.
    LoadProfileQuality(&ini, 52, settings);
    EXPECT_EQ(settings.cb_size.ItemIndex(), 2);
    EXPECT_EQ(settings.cb_audiobitrate.ItemIndex(), 1);
}

TEST(QualityDefaults, SizeIndexTable)
{
    const struct {
        int index;
        std::vector<int> profiles;
    } table[] = {
        {0, {1, 27, 32, 34, 39, 41, 44, 46, 51, 53, 54, 56, 58, 60, 70, 72, 73, 75, 76, 78, 79, 81, 86, 88, 112, 116}},
        {1, {7, 14, 69, 77, 83, 84, 85, 89}},
        {2, {4, 8, 9, 55, 61, 66, 68, 91, 97, 110, 111, 118, 123}},
        {4, {2, 3, 5, 6, 10, 13, 99, 100, 102, 108, 125, 131}},
    };
    for (const auto &row : table)
        for (int n : row.profiles)
            EXPECT_EQ(DefaultSizeIndex(n), row.index) << n;
}

} // namespace
