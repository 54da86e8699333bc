/*
 * Checks the job builders that turn a profile, the settings window's choices and a row into
 * encoder argument pieces, output names and whole jobs. Chosen sets up an EngineState and
 * SettingsModel, and build() calls the piece builders in the order their inputs need: the aspect
 * from the size piece, the sample rate from the audio piece. Further tests cover frame-size
 * refusal, the extension and duration helpers, absolute output folders, unique and length-bounded
 * output names, file and DVD jobs written into state.currentJob, and claims of output names in a
 * folder opened once, which keep working after the folder's path changes.
 */
#include "engine/job_builder.h"
#include "engine/profile_captions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A profile as a selection leaves it, with the settings window's choices.
struct Chosen {
    EngineState state;
    SettingsModel settings;

    // Arguments: profile number, frame-size items and the chosen index, video and audio bitrate
    // indexes, channel items and the chosen index.
    Chosen(int n, QStringList sizes, int sizeIndex, int video, int audio, QStringList channels, int channel)
    {
        state.currentProfile = n;
        state.profileCaption = ProfileCaption(n);
        settings.cb_size.SetItems(sizes);
        settings.cb_size.SetItemIndex(sizeIndex);
        settings.cb_videobitrate.SetItemIndex(video);
        settings.cb_audiobitrate.SetItemIndex(audio);
        settings.cb_channel.SetItems(channels);
        settings.cb_channel.SetItemIndex(channel);
    }
};

const QStringList kTwo{"Mono", "Stereo"};
// Three channel items, used with the first one's leading blank as given; index 2 picks six
// channels in the tests below.
const QStringList kThree{" Mono", "Stereo", "6 Channel"};

struct Pieces {
    QString size, aspect, video, audio, rate, channels, options;
};

// A null rowChannels means the row gives no channel text; rowFrame is the row's frame size, which
// the video piece may use.
Pieces build(Chosen &c, const QString *rowChannels = nullptr, const QString &rowFrame = {})
{
    Pieces p;
    p.size = BuildSizeArg(c.state, c.settings);
    p.aspect = BuildAspectArg(p.size, c.state, c.settings);
    p.video = BuildVideoBitrateArg(c.state, c.settings, rowFrame);
    p.audio = BuildAudioBitrateArg(c.state, c.settings);
    p.rate = BuildAudioRateArg(p.audio, c.state, c.settings);
    p.channels = BuildChannelsArg(c.state, c.settings, rowChannels);
    p.options = BuildDiscTargetOptions(c.state, c.settings);
    return p;
}

TEST(JobPieces, DiscTargetBuildsOnlyChannelsAndTarget)
{
    // Profile 113 with PAL chosen: a disc target leaves size, aspect, bitrates and sample rate
    // empty and puts them all into -target.
    Chosen c(113, {"PAL", "NTSC"}, 0, 2, 2, kTwo, 1);
    const Pieces p = build(c);
    EXPECT_EQ(p.size, "");
    EXPECT_EQ(p.aspect, "");
    EXPECT_EQ(p.video, "");
    EXPECT_EQ(p.audio, "");
    EXPECT_EQ(p.rate, "");
    EXPECT_EQ(p.channels, " -ac 2");
    EXPECT_EQ(p.options, " -target pal-svcd ");
    // Index 1 picks NTSC; profiles 112, 113 and 114 give vcd, svcd and dvd.
    Chosen vcd(112, {"PAL", "NTSC"}, 1, 2, 2, kTwo, 1);
    EXPECT_EQ(BuildDiscTargetOptions(vcd.state, vcd.settings), " -target ntsc-vcd ");
    Chosen dvd(114, {"PAL", "NTSC"}, 0, 2, 2, kTwo, 1);
    EXPECT_EQ(BuildDiscTargetOptions(dvd.state, dvd.settings), " -target pal-dvd ");
}

TEST(JobPieces, AudioPiecesByExtensionQualityAndChannels)
{
    const QString fiveOne = QStringLiteral(" 5:1");
    // Each row: profile, audio quality index, channel index, channel items, the row's channel
    // text, and the expected -ab, -ar and -ac pieces.
    const struct {
        const char *what;
        int profile, audio, channel;
        QStringList channels;
        const QString *rowChannels;
        const char *ab, *ar, *ac;
    } table[] = {
        {"mp3 higher stereo", 17, 0, 1, kTwo, nullptr, " -ab 320000", " -ar 48000 ", " -ac 2"},
        {"mp3 high", 17, 1, 0, kTwo, nullptr, " -ab 192000", " -ar 44100 ", " -ac 1"},
        {"mp3 low", 17, 3, 1, kTwo, nullptr, " -ab 64000", " -ar 22050 ", " -ac 2"},
        {"amr normal", 71, 2, 1, kTwo, nullptr, " -ab 7400", " -ar 8000 ", " -ac 1 "},
        {"amr lower", 71, 4, 0, kTwo, nullptr, " -ab 4750", " -ar 8000 ", " -ac 1 "},
        {"3gp higher", 68, 0, 1, kTwo, nullptr, " -ab 12200", " -ar 8000 ", " -ac 1 "},
        {"6 channels on a dvd row", 103, 2, 2, kThree, nullptr, " -ab 128000", " -ar 48000 ", " -ac 6 "},
        {"6 channels, 5:1 file row", 103, 2, 2, kThree, &fiveOne, " -ab 128000", " -ar 48000 ", " -ac 2 "},
        {"no audio quality chosen", 17, -1, 1, kTwo, nullptr, " -ab 128000 ", " -ar 44100 ", " -ac 2"},
    };
    // AMR rows give " -ac 1 " whichever channel is chosen; a " 5:1" file row brings six channels
    // down to two; audio index -1 gives 128000 with a trailing blank and 44100.
    for (const auto &row : table) {
        // No video: the size list holds only No Video and is disabled, so only the audio pieces
        // are at stake.
        Chosen c(row.profile, {"No Video"}, 0, 5, row.audio, row.channels, row.channel);
        c.settings.cb_size.SetEnabled(false);
        const Pieces p = build(c, row.rowChannels);
        EXPECT_EQ(p.audio, row.ab) << row.what;
        EXPECT_EQ(p.rate, row.ar) << row.what;
        EXPECT_EQ(p.channels, row.ac) << row.what;
    }
}

TEST(JobPieces, VideoPieceBySlotsOrFrameHeight)
{
    // Profile 27 takes the video rate from the slot at the video index: index 1 is "600", giving
    // -b 600000.
    Chosen slot(27, {"320x240"}, 0, 1, 2, kTwo, 1);
    slot.state.videoRateSlots = {"768", "600", "500", "400", "300"};
    EXPECT_EQ(build(slot).video, " -r 25 -b 600000");

    Chosen audioOnly(17, {"No Video"}, 0, 5, 2, kTwo, 1);
    // A "*" slot with the size list disabled gives neither a video nor a size piece.
    audioOnly.state.videoRateSlots[0] = "*";
    audioOnly.settings.cb_size.SetEnabled(false);
    EXPECT_EQ(build(audioOnly).video, "");
    EXPECT_EQ(build(audioOnly).size, "");

    // Profile 102 derives the rate from the frame height: 640x480 gives 1598000.
    Chosen height(102, {"320x240", "640x480", "The original"}, 1, 2, 2, kThree, 1);
    EXPECT_EQ(build(height).video, " -r 25 -b 1598000");
}

TEST(JobPieces, EachJobTakesTheHeightOfItsOwnRow)
{
    // Last frame-size item: the height comes from the job's row, not from
    // whichever row the estimate looked at last.
    Chosen c(102, {"320x240", "640x480", "The original"}, 2, 2, 2, kThree, 1);
    // The estimate row is set only to show it plays no part.
    c.state.currentEstimateRow = 7;
    // About 2.25 times the 480-line figure, as 1080 is to 480.
    EXPECT_EQ(BuildVideoBitrateArg(c.state, c.settings, "1920x1080"), " -r 25 -b 3596000");
    EXPECT_EQ(BuildVideoBitrateArg(c.state, c.settings, "640x480"), " -r 25 -b 1598000");
}

TEST(JobPieces, AmrVideoRateLeavesOutTheAmrAudioRate)
{
    // 96 × 1.51 = 145 kbit/s of video; the total counts 12 kbit/s of AMR, so
    // the video piece is 145 kbit/s, never the total less 320 (negative).
    Chosen c(8, {"128x96", "176x144"}, 0, 4, 0, kTwo, 1);
    EXPECT_EQ(build(c).video, " -r 25 -b 145000");
}

TEST(JobPieces, SizeAndAspect)
{
    // Text of the size item, then the expected -s and -aspect pieces.
    const struct {
        const char *text;
        const char *size, *aspect;
    } table[] = {
        {"640x480", " -s 640x480", " -aspect 1.3333"},
        {"720x576", " -s 720x576", " -aspect 1.2500"},
        {"1280x720(16:9)", " -s 1280x720", " -aspect 1.7778"},
        {"1000x90", " -s 1000x90", " -aspect 11.1110"},
    };
    // Aspect is width over height to four decimals, 640/480 giving 1.3333 and 720/576 giving
    // 1.2500; a "(16:9)" tail is left out of -s.
    for (const auto &row : table) {
        Chosen c(102, {row.text}, 0, 2, 2, kThree, 1);
        const Pieces p = build(c);
        EXPECT_EQ(p.size, row.size) << row.text;
        EXPECT_EQ(p.aspect, row.aspect) << row.text;
    }
}

TEST(JobPieces, AspectUsesADotInEveryLocale)
{
    // The German locale writes decimals with a comma; the piece must still read 1.3333.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Chosen c(102, {"640x480"}, 0, 2, 2, kThree, 1);
    EXPECT_EQ(build(c).aspect, " -aspect 1.3333");
    // Back to the C locale so the tests after this one are unaffected.
    QLocale::setDefault(QLocale::c());
}

TEST(JobPieces, UnusableFrameSizesAreRefused)
{
    // Profile, size text, whether the list is enabled, and whether the text is usable.
    const struct {
        int profile;
        const char *text;
        bool enabled, usable;
    } table[] = {
        {102, "720x576", true, true},      {102, "640x480(4:3)", true, true}, {102, "720x", true, false},
        {102, "x576", true, false},        {102, "720", true, false},         {102, "640x480 (4:3)", true, false},
        {102, "0x480", true, false},       {102, "-640x480", true, false},    {102, "64a0x480", true, false},
        {102, "640x480x2", true, false},   {102, "", true, false},            {17, "No Video", false, true},
        {113, "PAL", true, true},          {113, "ntsc", true, true},         {113, "720x576", true, false},
        {113, "SECAM", false, false},
    };
    for (const auto &row : table) {
        // No items and index -1, so only the text set below decides. For 102 a missing side, a
        // zero, a sign, a letter, a third part, a blank before the tail or an empty text is
        // refused; 113 takes PAL and ntsc but not a WxH size, and a disabled SECAM still fails.
        Chosen c(row.profile, {}, -1, 2, 2, kThree, 1);
        c.settings.cb_size.SetText(row.text);
        c.settings.cb_size.SetEnabled(row.enabled);
        EXPECT_EQ(IsUsableFrameSize(c.state, c.settings), row.usable) << row.text;
        // The refusal text is empty exactly when the size is usable.
        const QString refusal = FrameSizeRefusal(c.state, c.settings, {});
        EXPECT_EQ(refusal.isEmpty(), row.usable) << row.text;
        if (!row.usable) {
            EXPECT_TRUE(refusal.startsWith("Invalid height or width") && refusal.contains(row.text))
                << refusal.toStdString();
        }
    }
    Chosen c(102, {"720x"}, 0, 2, 2, kThree, 1);
    // The aspect builder throws FrameSizeError when handed a size piece without a height.
    EXPECT_THROW(BuildAspectArg(" -s 720x", c.state, c.settings), FrameSizeError);
}

TEST(JobHelpers, ChangeFileExtAndDuration)
{
    // Only the file name's last extension is replaced; a name without one gets it added, and a dot
    // in a folder name is left alone.
    EXPECT_EQ(ChangeFileExt("clip.avi", ".mp4"), "clip.mp4");
    EXPECT_EQ(ChangeFileExt("my.movie.avi", ".mp4"), "my.movie.mp4");
    EXPECT_EQ(ChangeFileExt("clip", ".mp4"), "clip.mp4");
    EXPECT_EQ(ChangeFileExt("a.b/clip", ".mp4"), "a.b/clip.mp4");
    // Hours do not wrap: 360000 s is 100:00:00.
    EXPECT_EQ(BuildDurationArg(90), " -t 00:01:30");
    EXPECT_EQ(BuildDurationArg(360000), " -t 100:00:00");
    EXPECT_EQ(BuildDurationArg(0), ""); // a clip under one second converts whole
    EXPECT_EQ(BuildDurationArg(1), " -t 00:00:01");
}

TEST(JobHelpers, TypedOutputFoldersAreMadeAbsoluteAgainstHome)
{
    const struct {
        const char *typed, *kept;
    } table[] = {
        {"relout", "/home/ann/relout"},
        {"videos/out/", "/home/ann/videos/out"},
        {"./a/../b", "/home/ann/b"},
        {"/srv/media", "/srv/media"},
        {"/srv/media/../x", "/srv/x"},
        {"Mes vidéos", "/home/ann/Mes vidéos"},
        {"~", "/home/ann"},
        {"~/Videos", "/home/ann/Videos"},
        {"~other", "/home/ann/~other"},
        {"", ""},
    };
    // A relative folder is joined to the given home and normalised, so . and .. parts and a
    // trailing slash go; ~ and ~/ stand for the home while ~other does not; an empty text stays
    // empty.
    for (const auto &row : table)
        EXPECT_EQ(AbsoluteOutputFolder(QString::fromUtf8(row.typed), "/home/ann"), QString::fromUtf8(row.kept))
            << row.typed;
}

// Records each text call as object=text, in call order.
struct RecordingTexts : JobTextDisplay {
    QStringList calls;
    void setJobText(const QString &object, const QString &text) override { calls << object + "=" + text; }
};

class OutputNames : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The fixture does not make the out folder; each test makes it or leaves it missing.
    QString folder() const { return dir.path() + "/out"; }
    // Makes an empty file in the out folder; a failed ASSERT here ends only this helper.
    void touch(const QString &name)
    {
        QFile f(folder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(OutputNames, ExistingFilesAreSkipped)
{
    ASSERT_TRUE(QDir().mkdir(folder()));
    touch("clip.avi.mp4");
    touch("clip.avi_1.mp4");
    // clip.avi.mp4 and clip.avi_1.mp4 are taken, so the next free number is 2.
    EXPECT_EQ(UniqueOutputPath(folder(), "clip.avi", "clip.avi", ".mp4", {}), folder() + "/clip.avi_2.mp4");
    // A trailing slash on the folder gives no double slash.
    EXPECT_EQ(UniqueOutputPath(folder() + "/", "other", "other", ".mp4", {}), folder() + "/other.mp4");
}

// Every name the rule can make from a caption (the longest "_n" included)
// must fit the 255 bytes of a file name; bytes count, not characters.
TEST(OutputNameLength, CaptionFitsWithTheLongestNumberAndTheExtension)
{
    const QString umlaut = QString(QChar(0xE4)); // two bytes in UTF-8
    const struct {
        QString caption;
        const char *ext;
        bool fits;
    } cases[] = {
        {QString(240, 'a'), ".mp4", true},   // 240 + "_2147483647" + 4 = 255
        {QString(241, 'a'), ".mp4", false},
        {QString(239, 'a'), ".flac", true},
        {QString(240, 'a'), ".flac", false},
        {umlaut.repeated(120), ".mp4", true}, // 120 characters, 240 bytes
        {umlaut.repeated(120) + "a", ".mp4", false},
        {QString(300, 'a'), "", false},
        {"clip", ".mp4", true},
    };
    // 240 a's plus the 11 bytes of "_2147483647", the largest int, plus 4 for ".mp4" is 255;
    // ".flac" leaves room for 239; 120 two-byte characters count as 240.
    for (const auto &c : cases)
        EXPECT_EQ(CaptionFitsFileName(c.caption, c.ext), c.fits) << c.caption.size() << " " << c.ext;
    // What fits can be made: the longest name with the highest number is a file.
    QTemporaryDir dir;
    // Creating the 255-byte name shows the file system takes the longest name the rule allows.
    QFile longest(dir.filePath(QString(240, 'a') + "_2147483647.mp4"));
    EXPECT_TRUE(longest.open(QIODevice::WriteOnly));
}

TEST_F(OutputNames, MissingFolderIsCreated)
{
    // UniqueOutputPath makes the missing folder as it picks the name.
    EXPECT_EQ(UniqueOutputPath(folder(), "clip", "clip", ".avi", {}), folder() + "/clip.avi");
    EXPECT_TRUE(QFileInfo(folder()).isDir());
}

// A file row's caption is its source name less the extension: every part of
// it stays, the profile's extension is appended, the numbering is unchanged.
TEST_F(OutputNames, FileRowsKeepTheWholeCaption)
{
    ASSERT_TRUE(QDir().mkdir(folder()));
    // taken.mp4 exists, so the caption "taken" is numbered.
    touch("taken.mp4");
    const struct {
        const char *caption; // as the list makes it from the source name in the comment
        const char *output;
    } table[] = {
        {"a", "a.mp4"},                                   // a.mp4
        {"Movie.2010.720p", "Movie.2010.720p.mp4"},       // Movie.2010.720p.mkv
        {"Show.S01E01.Pilot", "Show.S01E01.Pilot.mp4"},   // Show.S01E01.Pilot.avi
        {"no_extension", "no_extension.mp4"},             // no_extension
        {"clip.avi", "clip.avi.mp4"},                     // a caption the user renamed
        {"Mein Urlaub – Øresund", "Mein Urlaub – Øresund.mp4"},
        {"taken", "taken_1.mp4"},                         // the numbering rule
    };
    for (const auto &row : table) {
        // A fresh Chosen per row, so names handed out for one row do not number the next; the
        // source path is the same for every row, so the output follows the caption alone.
        Chosen c(122, {"320x240"}, 0, 2, 2, kTwo, 1);
        c.settings.ed_output = folder();
        Toriginalinfo info;
        info.path = "/src/x.mkv";
        info.duration = "00:00:10";
        BuildFileJob(c.state, c.settings, QString::fromUtf8(row.caption), info, ClipRange{0, 0, 0, 10, 0});
        EXPECT_EQ(c.state.currentJob.output, folder() + "/" + QString::fromUtf8(row.output)) << row.caption;
    }
}

TEST_F(OutputNames, TwoRowsOfOneRunNeverShareAName)
{
    Chosen c(122, {"320x240", "640x480"}, 0, 2, 2, kTwo, 1);
    c.settings.ed_output = folder();
    Toriginalinfo info;
    info.path = "/src/a/clip.avi";
    info.duration = "00:00:10";
    ClipRange clip{0, 0, 0, 10, 0};
    BuildFileJob(c.state, c.settings, "clip", info, clip);
    const QString first = c.state.currentJob.output;
    info.path = "/src/b/clip.avi";
    // Same state across both builds: the second "clip" gets _1 though its source lies in another
    // folder.
    BuildFileJob(c.state, c.settings, "clip", info, clip);
    EXPECT_EQ(first, folder() + "/clip.mp4");
    EXPECT_EQ(c.state.currentJob.output, folder() + "/clip_1.mp4");
}

// A DVD row's name is planned from text alone and numbered where its rip
// claims it, in the folder opened at Start.
TEST_F(OutputNames, DvdRowsDropLeadingBlanksInEveryName)
{
    ASSERT_TRUE(QDir().mkdir(folder()));
    QString reason;
    // Open gives a null pointer and a reason when the folder cannot be used.
    const std::shared_ptr<const OutputFolder> opened = OutputFolder::Open(folder(), &reason);
    ASSERT_TRUE(opened) << reason.toStdString();
    Chosen c(111, {"720x576"}, 0, 2, 2, kTwo, 1);
    c.settings.ed_output = folder();
    Toriginalinfo info;
    TConvertInfo dvd;
    // Every claim is kept alive in the vector, so its name is still held while the next one is
    // claimed.
    std::vector<std::unique_ptr<OutputClaim>> claims;
    const char *expected[] = {"/Chapter_02.mpg", "/Chapter_02_1.mpg", "/Chapter_02_2.mpg"};
    for (const char *name : expected) {
        // The planned output stays Chapter_02.mpg without its leading blanks; only the claim
        // numbers it, _1 and _2 while the earlier claims hold the lower names.
        BuildDvdJob(c.state, c.settings, "  Chapter_02", info, dvd, "vts://01*0*10*128*0*/d");
        EXPECT_EQ(c.state.currentJob.output, folder() + "/Chapter_02.mpg");
        claims.push_back(ClaimOutput(opened, {}, c.state.currentOutputName, c.state.usedOutputNames, &reason));
        ASSERT_TRUE(claims.back()) << reason.toStdString();
        EXPECT_EQ(claims.back()->path(), folder() + name);
    }
}

// Once a run has begun, a DVD row's name is made of text: nothing is looked
// up or made by path, so a missing folder stays missing and a file at the
// name is not seen (the claim passes it over in the opened folder).
TEST_F(OutputNames, ADvdRowsPlannedNameLooksAtNothing)
{
    // The folder is never made in this test.
    Chosen c(111, {"720x576"}, 0, 2, 2, kTwo, 1);
    c.settings.ed_output = folder();
    c.state.outputFolder = folder();
    RecordingTexts texts;
    EXPECT_EQ(MakeUniqueOutputName(c.state, "Title_01", texts), folder() + "/Title_01.mpg");
    BuildDvdJob(c.state, c.settings, "Title_01", {}, {}, "vts://01*0*10*128*0*/d");
    EXPECT_EQ(c.state.currentJob.output, folder() + "/Title_01.mpg");
    EXPECT_FALSE(QFileInfo::exists(folder())) << "no folder is made";
    EXPECT_TRUE(c.state.usedOutputNames.isEmpty()) << "names are handed out by the claim";
}

TEST(JobBuild, FileRowFillsEveryPieceInTheCurrentJob)
{
    QTemporaryDir dir;
    // Profile 102 with 640x480 chosen, over a job left holding a snapshot's options and an encoder
    // path.
    Chosen c(102, {"320x240", "640x480", "The original"}, 1, 2, 2, kThree, 1);
    c.settings.ed_output = dir.path();
    c.state.profileOptionString = " -vcodec libx264 -f avi ";
    c.state.currentJob.profileOptions = " -ss 00:00:05 -f image2 "; // left by a snapshot
    c.state.currentJob.extraOption = " -ss 00:00:05";
    c.state.currentJob.encoderPath = "/bin/register.dat";
    Toriginalinfo info;
    info.path = "/videos/holiday trip.mkv";
    info.duration = "00:02:00";
    info.channels = " stereo";
    info.frameSize = "1920x1080";
    // ClipRange{0, 0, 30, 120, 0} starts at 30 s and ends at 120 s, so -ss 00:00:30 and a 90 s
    // clip.
    BuildFileJob(c.state, c.settings, "holiday trip", info, ClipRange{0, 0, 30, 120, 0});
    const intputrec &job = c.state.currentJob;
    EXPECT_EQ(c.state.outputFolder, dir.path());
    EXPECT_EQ(job.input, "/videos/holiday trip.mkv");
    EXPECT_EQ(job.output, dir.path() + "/holiday trip.avi");
    EXPECT_EQ(job.sizePiece, " -s 640x480");
    EXPECT_EQ(job.aspectPiece, " -aspect 1.3333");
    EXPECT_EQ(job.videoPiece, " -r 25 -b 1598000");
    EXPECT_EQ(job.audioBitratePiece, " -ab 128000");
    EXPECT_EQ(job.sourceSeconds, 120);
    EXPECT_EQ(job.sampleRatePiece, " -ar 44100 ");
    // The row's " stereo" channel text gives -ac 2.
    EXPECT_EQ(job.channelsPiece, " -ac 2");
    EXPECT_EQ(job.extraOption, " -ss 00:00:30"); // the snapshot's option is gone
    EXPECT_EQ(job.durationPiece, " -t 00:01:30");
    EXPECT_EQ(job.clipSeconds, 90);
    EXPECT_EQ(c.state.currentClipSeconds, 90);
    EXPECT_EQ(job.profileOptions, " -vcodec libx264 -f avi ");
    EXPECT_EQ(job.encoderPath, "/bin/register.dat"); // untouched by a build
}

TEST(JobBuild, MarkedClipStartsAtItsMark)
{
    QTemporaryDir dir;
    Chosen c(122, {"320x240"}, 0, 2, 2, kTwo, 1);
    c.settings.ed_output = dir.path();
    Toriginalinfo info;
    info.duration = "00:10:00";
    // A clip starting at 0 adds no -ss option.
    BuildFileJob(c.state, c.settings, "a", info, ClipRange{0, 0, 0, 600, 0});
    EXPECT_EQ(c.state.currentJob.extraOption, "");
    // 75 to 135 s: -ss 00:01:15 and a 60 s -t.
    BuildFileJob(c.state, c.settings, "b", info, ClipRange{0, 0, 75, 135, 0});
    EXPECT_EQ(c.state.currentJob.extraOption, " -ss 00:01:15");
    EXPECT_EQ(c.state.currentJob.durationPiece, " -t 00:01:00");
}

TEST(JobBuild, UnusableFrameSizeStopsTheBuildBeforeAnythingChanges)
{
    QTemporaryDir dir;
    Chosen c(102, {}, -1, 2, 2, kThree, 1);
    // 720x leaves the height out.
    c.settings.cb_size.SetText("720x");
    c.settings.ed_output = dir.path();
    c.state.currentJob.output = "previous";
    Toriginalinfo info;
    // The throw comes before the output or the handed-out names change.
    EXPECT_THROW(BuildFileJob(c.state, c.settings, "clip", info, ClipRange{}), FrameSizeError);
    EXPECT_EQ(c.state.currentJob.output, "previous");
    EXPECT_TRUE(c.state.usedOutputNames.isEmpty());
}

TEST(JobBuild, DvdRowTakesClipLengthFromItsTitleAndKeepsSixChannels)
{
    QTemporaryDir dir;
    // Profile 113 with NTSC chosen; the job's clipSeconds starts at 77 to show a DVD build leaves
    // it alone.
    Chosen c(113, {"PAL", "NTSC"}, 1, 2, 2, kTwo, 1);
    c.settings.ed_output = dir.path();
    c.state.currentJob.clipSeconds = 77;
    Toriginalinfo info;
    info.duration = "01:00:00";
    TConvertInfo dvd;
    // startSeconds 60 to endSeconds 3660 is the 3600 s clip.
    dvd.startSeconds = 60;
    dvd.endSeconds = 3660;
    BuildDvdJob(c.state, c.settings, "Title_01", info, dvd, "vts://01*0*10*128*0*/disc");
    const intputrec &job = c.state.currentJob;
    EXPECT_EQ(job.input, "vts://01*0*10*128*0*/disc");
    EXPECT_EQ(job.output, dir.path() + "/Title_01.mpg");
    EXPECT_EQ(job.durationPiece, "") << "the sectors bound the rip, not whole seconds";
    EXPECT_EQ(c.state.currentClipSeconds, 3600);
    EXPECT_EQ(job.clipSeconds, 77); // a file-row field
    EXPECT_EQ(job.profileOptions, " -target ntsc-svcd ");
    EXPECT_EQ(job.sourceSeconds, 3600);
}

TEST(JobBuild, MakeUniqueOutputNameSetsTheJobTexts)
{
    QTemporaryDir dir;
    EngineState state;
    // Profile 114 gives .vob names; state.outputFolder is the temporary folder.
    state.profileCaption = ProfileCaption(114);
    state.outputFolder = dir.path();
    RecordingTexts texts;
    const QString out = MakeUniqueOutputName(state, "Title_01", texts);
    EXPECT_EQ(out, dir.path() + "/Title_01.vob");
    EXPECT_EQ(state.currentJob.output, out);
    // The job texts are cleared in this order, and the path is shown last.
    EXPECT_EQ(texts.calls, (QStringList{"filename=", "filesize=", "usedtime=", "resttime=", "filepath=" + out}));
}

} // namespace

namespace {

// A claim is made in the folder as it was opened, whatever its path leads to
// afterwards; the name it holds is judged there, and only the file it made,
// while the name still holds it, is ever taken out.
TEST_F(OutputNames, AClaimLivesInTheOpenedFolderAndTakesOutOnlyItsOwnFile)
{
    ASSERT_TRUE(QDir().mkdir(folder()));
    const OutputName name{folder(), "clip", "clip", ".mp4"};
    QString reason;
    const std::shared_ptr<const OutputFolder> opened = OutputFolder::Open(folder(), &reason);
    ASSERT_TRUE(opened) << reason.toStdString();
    // Writes the bytes to a new file at path; true only if all of them were written.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    using Standing = OutputClaim::Standing;
    const struct {
        const char *what;
        std::function<bool(const OutputClaim &claim)> meanwhile; // after the claim, before its end
        Standing standing;
    } table[] = {
        {"nothing written", [](const OutputClaim &) { return true; }, Standing::Empty},
        {"the encoder wrote into the open file", [](const OutputClaim &c) { return ::write(c.fd(), "data", 4) == 4; },
         Standing::Written},
        {"another empty file put in its place",
         [&](const OutputClaim &c) { return QFile::remove(c.path()) && write(c.path(), {}); }, Standing::Replaced},
        {"a link put in its place",
         [&](const OutputClaim &c) { return QFile::remove(c.path()) && QFile::link(folder() + "/x", c.path()); },
         Standing::Replaced},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.what);
        // A fresh set per row, so every row is handed clip.mp4 again.
        QSet<QString> handedOut;
        const std::unique_ptr<OutputClaim> claim = ClaimOutput(opened, {}, name, handedOut, &reason);
        ASSERT_TRUE(claim) << reason.toStdString();
        EXPECT_EQ(claim->path(), folder() + "/clip.mp4");
        EXPECT_TRUE(handedOut.contains(claim->path()));
        // meanwhile runs between the claim and the check; the global ::write goes straight through
        // the claim's open descriptor.
        ASSERT_TRUE(row.meanwhile(*claim));
        EXPECT_EQ(claim->standing(), row.standing);
        claim->remove();
        // isSymLink covers the link row: its target x does not exist, so exists alone would be
        // false.
        EXPECT_EQ(QFileInfo(claim->path()).exists() || QFileInfo(claim->path()).isSymLink(),
                  row.standing == Standing::Replaced)
            << "only the claim's own file goes";
        // Clears what a replaced row left, so the next row claims the bare name.
        QFile::remove(claim->path());
    }

    // Renamed, and a link to another folder put in its place: the claims go
    // on in the folder that was opened, under its new name.
    QTemporaryDir elsewhere;
    // The opened folder moves to out.real, and out becomes a link to another temporary folder.
    ASSERT_TRUE(QFile::rename(folder(), folder() + ".real"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder()));
    QSet<QString> handedOut;
    const std::unique_ptr<OutputClaim> claim = ClaimOutput(opened, {}, name, handedOut, &reason);
    ASSERT_TRUE(claim) << reason.toStdString();
    // The claim lands in out.real through the folder opened earlier, and nothing appears at the
    // link's target.
    EXPECT_TRUE(QFileInfo::exists(folder() + ".real/clip.mp4"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_EQ(claim->standing(), Standing::Empty);
}

} // namespace
