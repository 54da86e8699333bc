// Cut marks and snapshots of the previewed row, over recording players: the
// marks' seconds and sectors, their order, the snapshot's names, its encoder
// job in slot 0 of the real conversion queue, and the DVD player's picture.

#include "disc/cut_marks.h"
#include "disc/preview_control.h"
#include "disc/snapshot.h"
#include "engine/clip_part.h"

#include "engine/conversion_queue.h"
#include "engine/engine_state.h"
#include "engine/job_builder.h"
#include "engine/language_texts.h"
#include "engine/quote_if_spaced.h"
#include "engine/settings_model.h"
#include "engine/source_list.h"
#include "engine/text_helpers.h"
#include "engine/vts_address.h"
#include "platform/dialogs/recording_dialogs.h"
#include "platform/shell/recording_shell.h"
#include "tests/disc/fake_players.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <thread>
#include <gtest/gtest.h>

// Lets gtest print a QString in a failure message as quoted text.
static void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace fake_players;
using ravenmoor::test::waitUntil;

// One application object for the process. argc and argv are static so they stay valid as long as
// it does.
QCoreApplication &App()
{
    static int argc = 1;
    static char name[] = "preview_marks_test";
    static char *argv[] = {name, nullptr};
    static auto *app = new QCoreApplication(argc, argv);
    return *app;
}

// Records the command line; at its end writes the last word (the output) as the encoder would.
class RecordingRunner : public EncoderSlotRunner {
public:
    // Holds a reference to the test's list, which must outlive the runner.
    explicit RecordingRunner(QStringList &lines) : m_lines(lines) {}
    // The job's output is the last space-separated word of the command line.
    void start(const QString &commandLine, const QString &) override
    {
        m_lines << commandLine;
        const QString output = commandLine.section(' ', -1);
        // Queued, so the file is written and ended is emitted only after start has returned, from
        // the event loop, as a real encoder's end would come.
        QMetaObject::invokeMethod(
            this,
            [this, output] {
                QFile f(output);
                if (f.open(QIODevice::WriteOnly))
                    f.write("BM");
                f.close();
                // Exit code 0, so the queue takes the job as done.
                emit ended(0);
            },
            Qt::QueuedConnection);
    }
    // Jobs here end on their own, so there is nothing to end.
    void terminate() override {}

private:
    QStringList &m_lines;
};

// The name is claimed in the folder: whatever stands there, a dangling link
// or a folder included, passes it over.
TEST(SnapshotName, FollowsTheTrimmedCaptionAndNeverTakesANameTwice)
{
    // A caption, the names already standing in the folder, and the name the claim must give.
    struct Case {
        const char *caption;
        QStringList taken;
        const char *name;
    };
    const Case cases[] = {
        {"Title_01", {}, "Title_01.bmp"},
        {"Title_01", {"Title_01.bmp"}, "Title_01_1.bmp"},
        {"  Chapter_02", {}, "Chapter_02.bmp"},
        {"  Chapter_02", {"Chapter_02.bmp"}, "Chapter_02_1.bmp"},
        {"clip", {"clip.bmp"}, "clip_1.bmp"},
        // A dotted caption is kept whole, in the first name as in the numbered ones.
        {"holiday.2024", {}, "holiday.2024.bmp"},
        {"holiday.2024", {"holiday.2024.bmp", "holiday.2024_1.bmp"}, "holiday.2024_2.bmp"},
        {"My.Clip v2", {}, "My.Clip v2.bmp"},
        {"  My.Clip v2", {"My.Clip v2.bmp"}, "My.Clip v2_1.bmp"},
    };
    // Each case gets a fresh temporary folder, so taken names do not leak between cases.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // Each taken name is a link to a missing file. The claim must treat even a dangling entry
        // as taken.
        for (const QString &name : c.taken)
            ASSERT_TRUE(QFile::link(dir.filePath("nowhere/" + name), dir.filePath(name)));
        // No name has been handed out yet in this run.
        QSet<QString> handedOut;
        QString reason;
        const auto claim = ClaimOutput(OutputFolder::Open(dir.path(), &reason), {},
                                       SnapshotOutputName(dir.path(), c.caption), handedOut, &reason);
        ASSERT_TRUE(claim) << reason.toStdString();
        EXPECT_EQ(claim->path(), dir.filePath(c.name)) << c.caption;
    }
}

// MarkedClip stores a mark as given, without reordering it against the other end. With a sector,
// it also moves that end's sector.
TEST(CutOrder, MarksAreTakenAsTheyComeAndAPartWithoutLengthIsUnusable)
{
    // The fields are start sector 100, end sector 900, seconds 10 to 50, and a last field of 1.
    const ClipRange clip{100, 900, 10, 50, 1};
    EXPECT_EQ(MarkedClip(clip, CutMark::Begin, 20, std::nullopt).clipBegin, 20);
    EXPECT_EQ(MarkedClip(clip, CutMark::Begin, 60, std::nullopt).clipBegin, 60) << "a begin after the end";
    EXPECT_EQ(MarkedClip(clip, CutMark::End, 5, std::nullopt).clipEnd, 5) << "an end before the begin";
    // An end mark with sector 700 sets only the end sector; the start stays 100.
    const ClipRange dvd = MarkedClip(clip, CutMark::End, 40, 700);
    EXPECT_EQ(dvd.endSector, 700);
    EXPECT_EQ(dvd.startSector, 100);
    EXPECT_EQ(MarkedClip(clip, CutMark::Begin, 20, 950).startSector, 950) << "a begin sector past the end sector";

    struct Case {
        ClipRange clip;
        bool usable;
    };
    // A part is usable when its end is after its begin, or when both are 0. Equal nonzero seconds
    // or a reversed range make it unusable.
    const Case cases[] = {
        {{0, 0, 10, 50, 0}, true}, {{0, 0, 50, 10, 0}, false}, {{0, 0, 30, 30, 0}, false}, {{0, 0, 0, 0, 0}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClipPartUsable(c.clip), c.usable) << c.clip.clipBegin << "-" << c.clip.clipEnd;
}

// Only the DVD player stays reachable, since the file player is never driven here. The only hook
// is the time label, the time every mark and snapshot reads.
class Marks : public testing::Test {
protected:
    Marks()
        : texts(ravenmoor::test::sourceDir() + "/data/language.info",
                [](const QString &, const QString &, const QString &def) { return def; },
                [this] { return engine.converting; })
    {
        App();
        auto dvd = std::make_unique<FakeDvdPlayer>();
        dvdPlayer = dvd.get();
        PreviewHooks hooks;
        hooks.playTimeText = [this] { return playTime; };
        preview = std::make_unique<PreviewControl>(disc, engine, list, texts, dialogs,
                                                   std::make_unique<FakeFilePlayer>(), std::move(dvd), hooks);
        // Snapshots go into a subfolder of the temporary folder. The size 320x240 appears in the
        // picture job as -s.
        settings.ed_output = out.filePath("snapshots");
        settings.cb_size.SetItems({"320x240"});
        settings.cb_size.SetItemIndex(0);
        // A conversion profile whose option string must show up in the later conversion job but
        // not in a snapshot job.
        engine.currentProfile = 1;
        engine.profileCaption = "MPEG-4(*.mp4)";
        engine.profileOptionString = " -vcodec mpeg4 ";
        engine.videoRateSlots = {"900", "700", "500", "300", "200"};
    }

    // Each row is sized as it is added, so last() gives its entries. Its clip ends at the row's
    // full length in seconds.
    void addRow(const QString &caption, const QString &duration)
    {
        SourceRow row;
        row.caption = caption;
        row.subItems[SourceRow::OriginalTime] = duration;
        list.appendRow(row);
        list.sizeArraysToRows(true);
        list.originalInfo().last().path = "/media/" + caption;
        list.originalInfo().last().duration = duration;
        list.originalInfo().last().videoCodec = "h264";
        list.clipRanges().last().clipEnd = HmsToSeconds(duration);
    }
    // Records each skin text by object name, such as begin_time and End_time.
    CutMarkTarget cutTarget()
    {
        return {list, disc, engine, *preview,
                [this](const QString &object, const QString &text) { skinTexts[object] = text; }};
    }
    // The slot starter forwards picture jobs to the given queue. The DVD tests pass no queue.
    SnapshotTarget snapshotTarget(ConversionQueue *queue)
    {
        return {list, disc, engine, settings, texts, dialogs, *preview,
                [queue](int slot, int job, const intputrec &j, std::unique_ptr<OutputClaim> claim) {
                    queue->StartSlotJob(slot, job, j, std::move(claim));
                }};
    }

    // Removed with its contents when the fixture ends.
    QTemporaryDir out;
    DiscState disc;
    EngineState engine;
    SettingsModel settings;
    SourceList list;
    LanguageTexts texts;
    RecordingDialogs dialogs;
    RecordingShell shell;
    FakeDvdPlayer *dvdPlayer = nullptr;
    std::unique_ptr<PreviewControl> preview;
    QString playTime = "00:00:00";
    QHash<QString, QString> skinTexts;
};

// Row 1 is the one being previewed and row 0 the one selected. Marks go to the previewed row, and
// 60 to 150 s gives a conversion time of 1:30.
TEST_F(Marks, FileMarksSetTheClipOfThePreviewedRowAndItsConversionTime)
{
    addRow("a.mp4", "00:05:00");
    addRow("b.mp4", "00:05:00");
    engine.sourceMode = SourceMode::FileRows;
    disc.PreviewRow = 1;
    list.selectOnly(0);

    playTime = "00:01:00";
    SetCutBegin(cutTarget());
    playTime = "00:02:30";
    SetCutEnd(cutTarget());
    EXPECT_EQ(list.clipRanges()[1].clipBegin, 60);
    EXPECT_EQ(list.clipRanges()[1].clipEnd, 150);
    EXPECT_EQ(list.row(1).subItems[SourceRow::ConversionTime], "00:01:30");
    EXPECT_EQ(skinTexts["begin_time"], "00:01:00");
    EXPECT_EQ(skinTexts["End_time"], "00:02:30");
    EXPECT_EQ(list.clipRanges()[0].clipEnd, 300) << "the selected row is not the previewed one";

    // An end before the begin is taken as it comes; its part shows no length.
    playTime = "00:00:10";
    // End 10 is before begin 60 and is kept as it is. The conversion time shows 00:00:00 and no
    // dialog comes.
    SetCutEnd(cutTarget());
    EXPECT_EQ(list.clipRanges()[1].clipEnd, 10);
    EXPECT_EQ(skinTexts["End_time"], "00:00:10");
    EXPECT_EQ(list.row(1).subItems[SourceRow::ConversionTime], "00:00:00");
    EXPECT_TRUE(dialogs.shown.isEmpty());
    playTime = "00:02:30";
    SetCutEnd(cutTarget());
    EXPECT_EQ(list.row(1).subItems[SourceRow::ConversionTime], "00:01:30");

    // Without a selection nothing is marked.
    list.selectOnly(-1);
    playTime = "00:00:20";
    SetCutBegin(cutTarget());
    EXPECT_EQ(list.clipRanges()[1].clipBegin, 60);
}

// Row 2 is a chapter starting at second 6 of its title. The shown times count within the chapter,
// so each mark adds 6.
TEST_F(Marks, DvdMarksTakeThePictureGroupsSectorsAndCountFromTheTitlesStart)
{
    addRow("Title_01", "00:00:24");
    addRow("  Chapter_02", "00:00:06");
    list.convertInfo()[1].startSeconds = 6;
    list.clipRanges()[1] = {4000, 7999, 6, 12, 0};
    engine.sourceMode = SourceMode::DvdRows;
    disc.PreviewRow = 1;
    list.selectOnly(1);
    // Neither call leaves Play running, so the sector readers give −1 and the begin mark is
    // refused.
    dvdPlayer->InitPreviewWindow({});
    preview->dvdPlayer().Stop();

    // No sector while the player does not play: no mark.
    playTime = "00:00:02";
    SetCutBegin(cutTarget());
    EXPECT_EQ(list.clipRanges()[1].startSector, 4000);

    // Init clears the stop, so Play blocks in this thread until the Stop below. It is joined
    // after.
    dvdPlayer->InitPreviewWindow({});
    std::thread play([this] { dvdPlayer->Play("vts://"); });
    ASSERT_TRUE(waitUntil([&] { return dvdPlayer->loop.playing(); }, 2000));
    // The begin mark takes the first sector of the picture group on screen.
    dvdPlayer->sector = 5300;
    dvdPlayer->lastSector = 5520;
    SetCutBegin(cutTarget());
    // The end takes in the picture group on screen up to its last sector.
    dvdPlayer->sector = 6900;
    dvdPlayer->lastSector = 7100;
    playTime = "00:00:05";
    SetCutEnd(cutTarget());
    // Ends the blocking Play so the thread can be joined.
    dvdPlayer->Stop();
    play.join();

    const ClipRange clip = list.clipRanges()[1];
    EXPECT_EQ(clip.startSector, 5300);
    EXPECT_EQ(clip.endSector, 7100);
    // Begin 2 + 6 = 8 and end 5 + 6 = 11. The row's conversion time is their difference, 3 s.
    EXPECT_EQ(clip.clipBegin, 8) << "second 2 of a chapter that starts at second 6";
    EXPECT_EQ(clip.clipEnd, 11);
    EXPECT_EQ(list.row(1).subItems[SourceRow::ConversionTime], "00:00:03");
    EXPECT_EQ(skinTexts["begin_time"], "00:00:02");
    EXPECT_EQ(skinTexts["End_time"], "00:00:05");

    // The rip of the row takes the marked sectors; the marked length divides its progress.
    list.convertInfo()[1].ifoPath = "/discs/A/VIDEO_TS/VTS_01_0.IFO";
    // The address carries the marked sectors, 5300 to 7100.
    const QString address = VtsAddress(list.convertInfo()[1], clip);
    EXPECT_TRUE(address.startsWith("vts://01*5300*7100*")) << address.toStdString();
    BuildDvdJob(engine, settings, list.row(1).caption, list.originalInfo()[1], list.convertInfo()[1], address);
    EXPECT_EQ(engine.currentJob.durationPiece, "");
    EXPECT_EQ(engine.currentClipSeconds, 3) << "the progress divisor";
    EXPECT_EQ(list.convertInfo()[1].startSeconds, 6) << "the row still starts where it did";
}

// Three rows, with row 2 being previewed. The queue's runner records each command line and writes
// the named output when the job ends.
TEST_F(Marks, AFileSnapshotIsOnePictureJobInSlotZeroForThePreviewedRow)
{
    for (const char *name : {"first.mp4", "second.mp4", "clip.mp4"})
        addRow(name, "00:00:10");
    engine.sourceMode = SourceMode::FileRows;
    QStringList lines;
    ConversionHooks hooks;
    SetFileJobHooks(hooks, engine, settings, list, texts);
    ConversionQueue queue(engine, list, texts, dialogs, shell, [&lines] { return std::make_unique<RecordingRunner>(lines); },
                          out.path(), hooks);
    // What an earlier run left: its job indexes name other rows.
    engine.countConvert = {2, {0, 1}};

    // The snapshot must leave row 2 at Play and the stale job indexes' rows 0 and 1 without a
    // status.
    disc.PreviewRow = 2;
    list.setStatus(2, "Play");
    playTime = "00:00:07";
    TakeSnapshot(snapshotTarget(&queue));
    ASSERT_EQ(lines.size(), 1);
    const QString shot = out.filePath("snapshots/clip.mp4.bmp");
    // One picture at the shown 00:00:07, 0.01 s long, at the settings' size, as image2. It is
    // named after the caption with .bmp.
    EXPECT_EQ(lines[0], QuoteIfSpaced(out.filePath("register.dat")) + " -y  -ss 00:00:07 -mardozb /media/clip.mp4 -t 0.01 -s 320x240  -f image2  -sn  " + shot);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(shot); }, 2000));
    EXPECT_EQ(list.row(2).subItems[SourceRow::Status], "Play") << "the previewed row plays on";
    EXPECT_TRUE(list.row(0).subItems[SourceRow::Status].isEmpty());
    EXPECT_TRUE(list.row(1).subItems[SourceRow::Status].isEmpty());

    // The second picture of the same moment takes the next free name.
    TakeSnapshot(snapshotTarget(&queue));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(" " + out.filePath("snapshots/clip.mp4_1.bmp"))) << lines[1].toStdString();

    // A conversion afterwards is built from the profile again.
    list.clipRanges()[1].clipBegin = 3;
    list.setChecked(0, false);
    list.setChecked(2, false);
    settings.ed_output = out.path();
    lines.clear();
    queue.StartConversion();
    ASSERT_EQ(lines.size(), 1) << dialogs.texts().join("\n").toStdString();
    EXPECT_TRUE(lines[0].contains(" -vcodec mpeg4 ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(" -ss 00:00:03 ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(" -t 00:00:07")) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains("image2"));
    EXPECT_FALSE(lines[0].contains("0.01"));
    EXPECT_FALSE(lines[0].contains("00:00:07 -mardozb"));
    // Waits for the queue to finish this job before the test ends.
    ASSERT_TRUE(waitUntil([&] { return !engine.converting; }, 2000));
}

// Title_01.bmp already exists, so the DVD picture goes into Title_01_1.bmp. The player writes it
// through the descriptor of the claimed file.
TEST_F(Marks, ADvdSnapshotIsTheDvdPlayersPicture)
{
    addRow("Title_01", "00:00:24");
    engine.sourceMode = SourceMode::DvdRows;
    disc.PreviewRow = 0;
    QDir().mkpath(settings.ed_output);
    QFile taken(settings.ed_output + "/Title_01.bmp");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    TakeSnapshot(snapshotTarget(nullptr));
    EXPECT_EQ(dvdPlayer->log.take(), QStringList{"CatchPicture"});
    QFile picture(settings.ed_output + "/Title_01_1.bmp");
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), "BM") << "written into the file claimed for it";
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // The player refuses to write here. The dialog and the row's note give its reason and the
    // claimed _2 path, and the claimed file is removed.
    dvdPlayer->pictureWritten = false;
    TakeSnapshot(snapshotTarget(nullptr));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("cannot write the picture (no picture on screen): " + settings.ed_output +
                                               "/Title_01_2.bmp"))
        << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(list.row(0).note.contains("no picture on screen")) << "the row tells why, as its other failures do";
    EXPECT_FALSE(QFileInfo::exists(settings.ed_output + "/Title_01_2.bmp")) << "no empty picture is left";
    dvdPlayer->log.take();

    // With no previewed row, the player is never asked for a picture.
    disc.PreviewRow = -1;
    TakeSnapshot(snapshotTarget(nullptr));
    EXPECT_TRUE(dvdPlayer->log.take().isEmpty());
}

} // namespace
