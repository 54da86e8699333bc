// The preview's control over recording players: starting and stopping, the
// two clocks, the play bar, the 30-s steps, pause, and the worker's ends.

#include "disc/preview_control.h"

#include "engine/engine_state.h"
#include "engine/language_texts.h"
#include "engine/source_list.h"
#include "platform/dialogs/recording_dialogs.h"
#include "tests/disc/fake_players.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QHash>
#include <atomic>
#include <gtest/gtest.h>

// Lets gtest print a QString in a failure message as quoted text.
static void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace fake_players;
using ravenmoor::test::waitUntil;

// One application object for the whole test process. It is built on the first call and never
// deleted. argc and argv are static because Qt needs them to stay valid as long as the application
// object does.
QCoreApplication &App()
{
    static int argc = 1;
    static char name[] = "preview_control_test";
    static char *argv[] = {name, nullptr};
    static auto *app = new QCoreApplication(argc, argv);
    return *app;
}

// Gives line n of the language file the fixture's texts also read. Tests use it to compare a
// dialog's text with that file's own wording.
QString Line(int n)
{
    return *ReadLanguageInfoLine(ravenmoor::test::sourceDir() + "/data/language.info", n);
}

// Each test gets fresh engine, disc and list state and a PreviewControl over two recording
// players. Every window hook writes into a plain field, so a test reads what the window would show
// without any widget.
class Preview : public testing::Test {
protected:
    // The translator hands back each default text. The converting callback reads
    // engine.converting, which is declared before texts, so it is built by the time texts is.
    Preview()
        : texts(ravenmoor::test::sourceDir() + "/data/language.info",
                [](const QString &, const QString &, const QString &def) { return def; },
                [this] { return engine.converting; })
    {
        // The application object must exist before the control can post work to the event loop
        // that waitUntil turns.
        App();
        auto file = std::make_unique<FakeFilePlayer>();
        auto dvd = std::make_unique<FakeDvdPlayer>();
        // Raw pointers are taken before the unique_ptrs move into the control, which owns the
        // players from then on. Tests drive the fakes through these pointers.
        filePlayer = file.get();
        dvdPlayer = dvd.get();
        preview = std::make_unique<PreviewControl>(disc, engine, list, texts, dialogs, std::move(file), std::move(dvd),
                                                   hooks());
    }
    // Members are destroyed in reverse order, and the fields the hooks write into are declared
    // after preview. Resetting preview first ends the control, its players and its worker while
    // those fields are still alive.
    ~Preview() override
    {
        preview.reset();
    }

    // Each hook captures this and reads or writes one field below. previewWindow always gives
    // handle 77 at 230x173, which is why every player log starts with "Init 77 230x173".
    PreviewHooks hooks()
    {
        PreviewHooks h;
        // Counts how often the control asks for its control states to be refreshed.
        h.updateControlStates = [this] { ++controlUpdates; };
        h.showPreviewPanel = [this](bool visible) { panelShown = visible; };
        h.previewWindow = [] { return PreviewWindow{77, 230, 173}; };
        h.playTimeText = [this] { return playTime; };
        h.setPlayTime = [this](const QString &text) { playTime = text; };
        // The control reads the slider through this hook, so a test sets slider before a release.
        // 5000 stands for half the length.
        h.playBarSlider = [this] { return slider; };
        h.setPlayBarSlider = [this](int p) { slider = p; };
        h.showPlayBar = [this](bool visible) { playBarShown = visible; };
        h.setPlayBarPosition = [this](int p) { barPositions << p; };
        // The control reads this to know whether a drag is on. endPlayBarDrag clears it, which the
        // tests check after a release.
        h.playBarDragging = [this] { return dragging; };
        h.endPlayBarDrag = [this] { dragging = false; };
        // Logs "name on" or "name off" in call order, so a test can see a step turn its button off
        // and back on.
        h.setButtonEnabled = [this](const QString &button, bool enabled) {
            buttons << button + (enabled ? " on" : " off");
        };
        h.showPlayHint = [this] { ++hints; };
        return h;
    }

    // File rows with their duration texts.
    void addFiles(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        // All rows are appended first and the side arrays sized once. After that, each row's path
        // is "/media/" plus its caption, which is the address the file player is given.
        for (const auto &[name, duration] : rows) {
            SourceRow row;
            row.caption = name;
            row.subItems[SourceRow::OriginalTime] = duration;
            list.appendRow(row);
        }
        list.sizeArraysToRows();
        for (int i = 0; i < list.rowCount(); ++i)
            list.originalInfo()[i].path = "/media/" + list.row(i).caption;
        // File rows make the control use the file player and its stamp clock.
        engine.sourceMode = SourceMode::FileRows;
    }
    // DVD rows of title set 1 with their lengths in seconds.
    void addTitles(std::initializer_list<int> lengths)
    {
        // Each title gets 100 sectors per second, right after the one before. For lengths {12,
        // 600}: title 1 is sectors 0–1199, title 2 starts at 1200 and ends at 1200 + 60000 − 1 =
        // 61199.
        int start = 0;
        for (int length : lengths) {
            SourceRow row;
            // Captions are Title_01, Title_02 and so on: the row count plus one, padded to two
            // digits.
            row.caption = QString("Title_%1").arg(list.rowCount() + 1, 2, 10, QChar('0'));
            list.appendRow(row);
            // The arrays are sized after each row, so convertInfo().last() and clipRanges().last()
            // are this row's entries.
            list.sizeArraysToRows(true);
            TConvertInfo &info = list.convertInfo().last();
            info.audioId = "0x81";
            info.subtitleId = "0x20";
            info.startSector = start;
            info.endSector = start + length * 100 - 1;
            info.ifoPath = "/discs/A Film/VIDEO_TS/VTS_01_0.IFO";
            info.length = length;
            info.endSeconds = length;
            // The clip covers the whole title: its sectors, seconds 0 to the length, and the last
            // field set to 1.
            list.clipRanges().last() = {info.startSector, info.endSector, 0, length, 1};
            start += length * 100;
        }
        engine.sourceMode = SourceMode::DvdRows;
    }
    // The Status column, where the control writes Play, play, Pause or Stop.
    QString status(int row) const { return list.row(row).subItems[SourceRow::Status]; }

    // Returns once the fake's Play is blocking on the worker thread, as a real player's would
    // while it plays.
    void startFile(int row = 0)
    {
        list.selectOnly(row);
        preview->StartFilePreview();
        // Two seconds for the worker to reach Play.
        ASSERT_TRUE(waitUntil([&] { return filePlayer->loop.playing(); }, 2000));
    }
    void startDvd(int row = 0)
    {
        list.selectOnly(row);
        preview->StartDvdPreview();
        ASSERT_TRUE(waitUntil([&] { return dvdPlayer->loop.playing(); }, 2000));
    }
    // A stamp from the player's thread and its way to the window.
    void stamp(double value)
    {
        // Queues the stamp to run inside Play on the worker thread. The wait ends only once the
        // control holds that stamp and its file clock runs.
        filePlayer->stamp(value);
        ASSERT_TRUE(waitUntil([&] { return preview->PreviewStamp() == value && preview->BluRayplay_time().isActive(); },
                              2000));
    }
    // Fires the DVD player's event from inside Play. The wait ends when the DVD clock has been
    // started by it.
    void dvdEvent()
    {
        dvdPlayer->started();
        ASSERT_TRUE(waitUntil([&] { return preview->play_time().isActive(); }, 2000));
    }
    // Lets posted work arrive.
    void settle() { waitUntil([] { return false; }, 50); }

    // Shared state the control reads and writes, such as PreviewRow, PlayAddress, PreviewBase,
    // PreviewPosition and PreviewPaused.
    DiscState disc;
    EngineState engine;
    SourceList list;
    LanguageTexts texts;
    RecordingDialogs dialogs;
    FakeFilePlayer *filePlayer = nullptr;
    FakeDvdPlayer *dvdPlayer = nullptr;
    std::unique_ptr<PreviewControl> preview;

    // Incremented by updateControlStates.
    int controlUpdates = 0;
    bool panelShown = false;
    // What the time label shows. The control reads it back through playTimeText, so tests set it
    // directly to place a 30-second step.
    QString playTime = "00:00:00";
    int slider = 0;
    bool playBarShown = false;
    // Every position the control gave the play bar, in order.
    QList<int> barPositions;
    bool dragging = false;
    // The log the setButtonEnabled hook writes.
    QStringList buttons;
    // Incremented by showPlayHint; the first file start shows it once.
    int hints = 0;
};

// Row b.mp4 lasts 20 s. A stamp of 0.0 is passed over, and 10.4 becomes the base of 10. Each stamp
// is then shown against that base until it reaches 20.
TEST_F(Preview, AFileRowPlaysFromItsFirstPositiveStampAndItsClockStopsItAtItsLength)
{
    addFiles({{"a.mp4", "00:00:10"}, {"b.mp4", "00:00:20"}});
    list.selectOnly(1);
    preview->StartFilePreview();
    ASSERT_TRUE(waitUntil([&] { return filePlayer->loop.playing(); }, 2000));
    EXPECT_TRUE(engine.previewing);
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(disc.PreviewRow, 1);
    EXPECT_EQ(status(1), "Play");
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(disc.PlayAddress, "/media/b.mp4");
    // The window is handed to the player before Play, and a new file preview plays from second 0.
    EXPECT_EQ(filePlayer->log.take(), (QStringList{"Init 77 230x173", "Play /media/b.mp4 from 0"}));
    EXPECT_FALSE(preview->BluRayplay_time().isActive()) << "the clock waits for the player";

    // The stream's own start time does not count: the first positive stamp is
    // the base, though the clock's first tick comes a second of play later.
    filePlayer->stamp(0.0);
    // The first positive stamp starts the clock and shows the bar, but the shown time waits for a
    // tick.
    stamp(10.4);
    EXPECT_TRUE(playBarShown);
    stamp(11.3);
    // Ticks are called by hand. With base 10, stamp 11.3 shows second 1.
    preview->BluRayplay_timeTimer();
    EXPECT_EQ(disc.PreviewBase, 10);
    EXPECT_EQ(playTime, "00:00:01");
    // 13.6 against base 10 shows second 4. That is a fifth of 20 s, so the slider and the bar both
    // get 2000, on a bar where 5000 is half.
    stamp(13.6);
    preview->BluRayplay_timeTimer();
    EXPECT_EQ(disc.PreviewPosition, 4);
    EXPECT_EQ(playTime, "00:00:04");
    EXPECT_EQ(slider, 2000);
    EXPECT_EQ(barPositions.last(), 2000);

    // While the bar is dragged the position is counted but not shown.
    dragging = true;
    stamp(16.0);
    // 16.0 makes the position 6, but the time label keeps 4 while the drag is on.
    preview->BluRayplay_timeTimer();
    EXPECT_EQ(disc.PreviewPosition, 6);
    EXPECT_EQ(playTime, "00:00:04");
    dragging = false;

    // 30.2 against base 10 reaches the row's length of 20. This tick stops the preview, resets the
    // clock, slider, bar and panel, and joins the worker.
    stamp(30.2);
    preview->BluRayplay_timeTimer();
    EXPECT_FALSE(engine.previewing) << "stopped at the row's length";
    EXPECT_FALSE(preview->BluRayplay_time().isActive());
    EXPECT_EQ(playTime, "00:00:00");
    EXPECT_EQ(slider, 0);
    EXPECT_FALSE(playBarShown);
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(status(1), "Stop");
    EXPECT_FALSE(preview->workerRunning()) << "the worker is joined";
    EXPECT_EQ(filePlayer->log.take(), QStringList{"Stop"});
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// "N/A" gives the row no length. The clock never ends this preview and the slider stays at 0. The
// first stamp, 0.5, counts as the base, so 42.0 shows second 41.
TEST_F(Preview, AFileOfUnknownLengthIsEndedByItsPlayerNotByTheClock)
{
    addFiles({{"a.mp4", "N/A"}});
    startFile();
    stamp(0.5);
    preview->BluRayplay_timeTimer();
    stamp(42.0);
    preview->BluRayplay_timeTimer();
    EXPECT_TRUE(engine.previewing);
    EXPECT_EQ(playTime, "00:00:41");
    EXPECT_EQ(slider, 0);

    // Play returns with no reason, so the worker's end alone stops the preview, with no dialog.
    filePlayer->loop.finish();
    ASSERT_TRUE(waitUntil([&] { return !engine.previewing; }, 2000)) << "the end of Play ends the preview";
    EXPECT_EQ(status(0), "Stop");
}

// The file lasts 120 s, and stamp 5.2 gives base 5. Seeks are sent in the player's own stamps,
// position plus base.
TEST_F(Preview, PlayBarAndStepsSeekAFilePreviewInTheStampsOfItsFirstStart)
{
    addFiles({{"a.mp4", "00:02:00"}});
    startFile();
    stamp(5.2);
    preview->BluRayplay_timeTimer();
    ASSERT_EQ(disc.PreviewBase, 5);
    filePlayer->log.take();

    slider = 5000;
    dragging = true;
    // A release of the play bar at slider 5000 seeks to 60 + 5 = 65. It also moves the bar there
    // and ends the drag.
    preview->Skin1MouseUp("play_bar");
    EXPECT_EQ(filePlayer->log.take(), QStringList{"Seek 65"}) << "half of 120 s, plus the base";
    EXPECT_EQ(barPositions.last(), 5000);
    EXPECT_FALSE(dragging);

    // Thirty seconds on: the file starts again there, the time base stays.
    stamp(65.0);
    preview->BluRayplay_timeTimer();
    ASSERT_EQ(playTime, "00:01:00");
    // At 1:00, a step forward restarts the file rather than seeking. It is Stop, a new Init, then
    // Play from 60 + 30 + 5 = 95, with bt_next off during the step.
    preview->SeekPreviewForward();
    ASSERT_TRUE(waitUntil([&] { return filePlayer->loop.playing(); }, 2000));
    EXPECT_EQ(filePlayer->log.take(), (QStringList{"Stop", "Init 77 230x173", "Play /media/a.mp4 from 95"}));
    EXPECT_EQ(buttons, (QStringList{"bt_next off", "bt_next on"}));
    EXPECT_TRUE(engine.previewing);
    EXPECT_EQ(playTime, "00:01:30") << "the new position shows at once";
    EXPECT_FALSE(preview->BluRayplay_time().isActive());
    settle();
    EXPECT_TRUE(engine.previewing) << "the old worker's end does not stop the new preview";

    // The restart keeps base 5, so stamp 95 shows 1:30 and stamp 97 shows 1:32.
    stamp(95.0);
    preview->BluRayplay_timeTimer();
    EXPECT_EQ(playTime, "00:01:30");
    stamp(97.0);
    preview->BluRayplay_timeTimer();
    EXPECT_EQ(playTime, "00:01:32");
    slider = 2500;
    // Slider 2500 is a quarter of 120, so 30 s. Plus the first start's base of 5, that is Seek 35.
    // The label and PreviewPosition jump to 30 at once.
    preview->Skin1MouseUp("play_bar");
    EXPECT_EQ(filePlayer->log.take(), QStringList{"Seek 35"}) << "the base of the first start, not of the restart";
    EXPECT_EQ(playTime, "00:00:30") << "the time shown follows the seek at once";
    EXPECT_EQ(disc.PreviewPosition, 30);
    // The next stamp, not the seek, sets the shown time again.
    stamp(97.0);
    preview->BluRayplay_timeTimer();
    ASSERT_EQ(playTime, "00:01:32");

    // Back thirty seconds, and the bounds of both steps.
    preview->SeekPreviewBack();
    ASSERT_TRUE(waitUntil([&] { return filePlayer->loop.playing(); }, 2000));
    EXPECT_EQ(filePlayer->log.take(), (QStringList{"Stop", "Init 77 230x173", "Play /media/a.mp4 from 67"}));
    EXPECT_EQ(playTime, "00:01:02");
    playTime = "00:01:30";
    preview->SeekPreviewForward();
    EXPECT_TRUE(filePlayer->log.take().isEmpty()) << "90 + 30 reaches the length of 120";
    // 30 − 30 would be second 0. A back step needs more than 30 s played, so nothing is sent.
    playTime = "00:00:30";
    preview->SeekPreviewBack();
    EXPECT_TRUE(filePlayer->log.take().isEmpty());
    EXPECT_TRUE(engine.previewing);
}

// Stamps 1.0 and 2.6 show second 2, the time the pause then freezes. On resume, only the file
// clock runs again; the DVD clock stays off.
TEST_F(Preview, PausingAFilePausesItsPlayerAndLeavesTheDvdClockAlone)
{
    addFiles({{"a.mp4", "00:01:00"}});
    startFile();
    stamp(1.0);
    stamp(2.6);
    filePlayer->log.take();
    preview->TogglePreviewPause();
    EXPECT_EQ(filePlayer->log.take(), QStringList{"Pause"});
    EXPECT_EQ(status(0), "Pause");
    EXPECT_EQ(disc.PreviewPaused, 1);
    EXPECT_FALSE(preview->play_time().isActive());
    EXPECT_FALSE(preview->BluRayplay_time().isActive()) << "the shown position stands still";
    EXPECT_EQ(playTime, "00:00:02") << "the position of the pause shows at once";
    preview->TogglePreviewPause();
    EXPECT_EQ(status(0), "Play");
    EXPECT_FALSE(preview->play_time().isActive());
    EXPECT_TRUE(preview->BluRayplay_time().isActive());

    // Paused at the very end: the position of the pause ends the preview, and the row says so.
    stamp(61.2);
    preview->TogglePreviewPause();
    EXPECT_FALSE(engine.previewing);
    EXPECT_EQ(status(0), "Stop");
    EXPECT_EQ(disc.PreviewPaused, 0);
}

TEST_F(Preview, AFileThePlayerCannotPlayEndsThePreviewWithItsReason)
{
    addFiles({{"broken.mp4", "00:00:10"}});
    // finish is set before the start, so Play returns at once with this reason. The control must
    // end the preview and show the reason in a dialog.
    filePlayer->loop.finish("broken.mp4: unrecognized file format");
    list.selectOnly(0);
    preview->StartFilePreview();
    ASSERT_TRUE(waitUntil([&] { return !engine.previewing; }, 2000));
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.isEmpty(); }, 2000));
    EXPECT_TRUE(dialogs.shown.first().text.contains("broken.mp4: unrecognized file format"));
    EXPECT_EQ(status(0), "Stop");
    EXPECT_FALSE(panelShown);
}

TEST_F(Preview, StartsAreRefusedWhileConvertingAndIgnoredWhilePreviewing)
{
    addFiles({{"a.mp4", "00:00:10"}});
    engine.converting = true;
    preview->StartFilePreview();
    EXPECT_FALSE(engine.previewing);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().text, Line(26));
    EXPECT_EQ(list.selectedRow(), 0) << "row 0 is selected first";

    engine.converting = false;
    startFile();
    // A second start while a preview runs must not reach the player. settle gives any posted work
    // time to show up in the log.
    preview->StartFilePreview();
    settle();
    EXPECT_EQ(filePlayer->log.calls().count("Play /media/a.mp4 from 0"), 1);
}

TEST_F(Preview, ADvdTitlePlaysItsRowAndItsClockCountsToItsLength)
{
    // Title 2, with 600 s, is the longest and is picked with nothing selected. Its address starts
    // at 1200 − 300 lead sectors = 900 and ends at 61199. It ignores the clip's own start of 1700
    // and uses the changed audio id 0x80.
    addTitles({12, 600});
    list.convertInfo()[1].audioId = "0x80";
    list.convertInfo()[1].leadSectors = 300;
    list.clipRanges()[1].startSector = 1700;
    list.selectOnly(-1);
    preview->StartDvdPreview();
    ASSERT_TRUE(waitUntil([&] { return dvdPlayer->loop.playing(); }, 2000));
    EXPECT_EQ(list.selectedRow(), 1) << "the longest title";
    EXPECT_EQ(status(1), "play");
    EXPECT_EQ(disc.PlayAddress, "vts://01*900*61199*0x80*0x20*/discs/A Film")
        << "the whole row from its first picture, not its cut";
    EXPECT_EQ(dvdPlayer->log.take(), (QStringList{"Init 77 230x173", "Play vts://01*900*61199*0x80*0x20*/discs/A Film"}));
    EXPECT_FALSE(preview->play_time().isActive());

    // The DVD clock starts only on the player's event, and each tick adds one second.
    dvdEvent();
    EXPECT_TRUE(playBarShown);
    // After 599 ticks the time shows 9:59. The slider is 599/600 of 10000, giving 9983.
    for (int tick = 1; tick < 600; ++tick) {
        preview->play_timeTimer();
        ASSERT_TRUE(engine.previewing) << tick;
    }
    EXPECT_EQ(playTime, "00:09:59");
    EXPECT_EQ(slider, 9983);
    // The 600th tick reaches the length and stops everything. The player gets Stop and then
    // DestroyPreviewWindow.
    preview->play_timeTimer();
    EXPECT_FALSE(engine.previewing);
    EXPECT_EQ(status(1), "Stop");
    EXPECT_EQ(playTime, "00:00:00");
    EXPECT_FALSE(preview->play_time().isActive());
    EXPECT_FALSE(preview->workerRunning());
    settle();
    EXPECT_EQ(dvdPlayer->log.take(), (QStringList{"Stop", "DestroyPreviewWindow"}));
}

// Title of 24 s. On a DVD, a release seeks in seconds of the row, counted from second 1.
TEST_F(Preview, ADvdPlayBarReleaseSeeksFromSecondOneAndAStoppedPlayerEndsThePreview)
{
    addTitles({24});
    startDvd();
    dvdEvent();
    dvdPlayer->log.take();

    slider = 0;
    dragging = true;
    // Slider 0 seeks to second 1, not 0. The clock then stops until the player's next event
    // confirms the new place.
    preview->Skin1MouseUp("play_bar");
    EXPECT_EQ(dvdPlayer->log.take(), QStringList{"Seek 1"});
    EXPECT_EQ(disc.PreviewPosition, 1);
    EXPECT_EQ(playTime, "00:00:01") << "the new place shows at once";
    EXPECT_FALSE(dragging);
    EXPECT_FALSE(preview->play_time().isActive()) << "until the player's next event";

    // Without the clock on, a release seeks nothing.
    slider = 5000;
    // The clock is off after the last seek, so this release is ignored.
    preview->Skin1MouseUp("play_bar");
    EXPECT_TRUE(dvdPlayer->log.take().isEmpty());
    dvdEvent();
    // With the clock on again, 5000 is half of 24, so Seek 12.
    preview->Skin1MouseUp("play_bar");
    EXPECT_EQ(dvdPlayer->log.take(), QStringList{"Seek 12"});
    EXPECT_EQ(barPositions.last(), 5000);

    // A release on the cut bar only ends the drag.
    dvdEvent();
    dragging = true;
    preview->Skin1MouseUp("cut_play_bar");
    EXPECT_FALSE(dragging);
    EXPECT_TRUE(dvdPlayer->log.take().isEmpty());
    EXPECT_TRUE(preview->play_time().isActive());

    // Paused, a release seeks as well; the preview stays paused until the resume.
    preview->TogglePreviewPause();
    dvdPlayer->log.take();
    slider = 2500;
    preview->Skin1MouseUp("play_bar");
    EXPECT_EQ(dvdPlayer->log.take(), QStringList{"Seek 6"});
    EXPECT_EQ(playTime, "00:00:06");
    EXPECT_EQ(disc.PreviewPaused, 1);
    EXPECT_FALSE(preview->play_time().isActive());
    preview->TogglePreviewPause();
    EXPECT_TRUE(preview->play_time().isActive()) << "the resume starts the clock";

    // A failed seek ends the preview.
    dvdPlayer->seekResult = -1;
    preview->Skin1MouseUp("play_bar");
    EXPECT_FALSE(engine.previewing);

    // So does the sector the player gives once its Play has returned.
    dvdPlayer->seekResult = 0;
    startDvd();
    dvdEvent();
    // Once Play has returned, the fake's sector readers give −1. The worker marks the row Stop,
    // and the next clock tick ends the preview.
    dvdPlayer->loop.finish();
    ASSERT_TRUE(waitUntil([&] { return status(0) == "Stop"; }, 2000));
    EXPECT_TRUE(engine.previewing) << "the clock ends it";
    preview->play_timeTimer();
    EXPECT_FALSE(engine.previewing);
}

// Play returns before any event, so no clock would ever run. The control ends the preview itself,
// with a dialog only when Play gave a reason.
TEST_F(Preview, ADvdPlayThatReturnsWithoutAnyEventEndsThePreview)
{
    addTitles({24});
    dvdPlayer->loop.finish();
    list.selectOnly(0);
    preview->StartDvdPreview();
    ASSERT_TRUE(waitUntil([&] { return !engine.previewing; }, 2000)) << "no clock would ever end it";
    EXPECT_EQ(status(0), "Stop");
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // One that could not read its sectors says so.
    dvdPlayer->loop.finish("The sectors 0 to 63 of title set 1 cannot be read.");
    preview->StartDvdPreview();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.isEmpty(); }, 2000));
    EXPECT_FALSE(engine.previewing);
    EXPECT_TRUE(dialogs.shown.first().text.contains("The sectors 0 to 63"));
}

// Title of 120 s. Back steps need more than 30 s played, and forward steps must stay under the
// length. Every step, refused or not, turns its button off and back on.
TEST_F(Preview, DvdStepsKeepToTheRowAndAFailedStepEndsThePreview)
{
    addTitles({120});
    startDvd();
    dvdEvent();
    dvdPlayer->log.take();

    // At 0:30, going back would reach second 0, so nothing is sent and the clock keeps running.
    playTime = "00:00:30";
    preview->SeekPreviewBack();
    EXPECT_TRUE(dvdPlayer->log.take().isEmpty());
    EXPECT_TRUE(preview->play_time().isActive());
    // At 0:31, going back gives second 1. The clock stops until the next event.
    playTime = "00:00:31";
    preview->SeekPreviewBack();
    EXPECT_EQ(dvdPlayer->log.take(), QStringList{"Seek 1"});
    EXPECT_EQ(disc.PreviewPosition, 1);
    EXPECT_EQ(playTime, "00:00:01") << "the new place shows at once";
    EXPECT_FALSE(preview->play_time().isActive());

    dvdEvent();
    playTime = "00:01:30";
    preview->SeekPreviewForward();
    EXPECT_TRUE(dvdPlayer->log.take().isEmpty()) << "90 + 30 reaches the length";
    // 89 + 30 = 119 is still inside 120, so Seek 119.
    playTime = "00:01:29";
    preview->SeekPreviewForward();
    EXPECT_EQ(dvdPlayer->log.take(), QStringList{"Seek 119"});
    EXPECT_EQ(buttons, (QStringList{"bt_back off", "bt_back on", "bt_back off", "bt_back on", "bt_next off",
                                    "bt_next on", "bt_next off", "bt_next on"}));

    buttons.clear();
    // Seek fails here, so the preview stops. bt_back is turned off but never back on.
    dvdPlayer->seekResult = -1;
    playTime = "00:00:40";
    preview->SeekPreviewBack();
    EXPECT_FALSE(engine.previewing);
    EXPECT_EQ(buttons, QStringList{"bt_back off"}) << "the control states keep it off after the stop";

    buttons.clear();
    preview->SeekPreviewBack();
    EXPECT_TRUE(buttons.isEmpty()) << "nothing without a preview";
}

// The DVD position counts the clock's ticks: a clock started again by a later
// player event or by a resume would drop the part of a second already played,
// and the time shown would fall behind the picture by that much each time.
TEST_F(Preview, TheDvdClockKeepsItsBeatThroughLaterEventsAndPauses)
{
    // About 600 ms into the first second, a second event comes. A restarted clock would show close
    // to 1000 ms left.
    addTitles({60});
    startDvd();
    dvdEvent();
    waitUntil([] { return false; }, 600);
    dvdPlayer->started();
    settle();
    ASSERT_TRUE(preview->play_time().isActive());
    EXPECT_LT(preview->play_time().remainingTime(), 550) << "a second event does not start the second again";

    // The pause comes 600 ms into the next second. After 300 ms held, the resume must carry on
    // with that second's remaining part, not start a whole new one.
    waitUntil([&] { return disc.PreviewPosition == 1; }, 2000);
    waitUntil([] { return false; }, 600);
    preview->TogglePreviewPause();
    waitUntil([] { return false; }, 300);
    preview->TogglePreviewPause();
    ASSERT_TRUE(preview->play_time().isActive());
    EXPECT_LT(preview->play_time().remainingTime(), 550) << "the resumed second goes on where the pause held it";
    EXPECT_TRUE(waitUntil([&] { return disc.PreviewPosition == 2; }, 700));
    EXPECT_EQ(preview->play_time().interval(), 1000) << "the seconds after it are whole again";
}

// While paused, a late event must not restart the clock. StartDvdPreview then resumes with a
// second Pause call, which toggles the player.
TEST_F(Preview, PlayResumesAPausedDvdAndAStoppedPauseIsForgotten)
{
    addTitles({60});
    startDvd();
    dvdEvent();
    dvdPlayer->log.take();

    preview->TogglePreviewPause();
    EXPECT_EQ(status(0), "Pause");
    EXPECT_FALSE(preview->play_time().isActive());
    // An event that was on its way when the pause came does not start the clock.
    dvdPlayer->started();
    settle();
    EXPECT_FALSE(preview->play_time().isActive());

    preview->StartDvdPreview();
    EXPECT_EQ(dvdPlayer->log.take(), (QStringList{"Pause", "Pause"})) << "paused, then resumed by Play";
    EXPECT_EQ(status(0), "Play");
    EXPECT_TRUE(preview->play_time().isActive());
    preview->StartDvdPreview();
    EXPECT_TRUE(dvdPlayer->log.take().isEmpty()) << "Play on a running preview does nothing";

    // A stop while paused clears PreviewPaused. The next preview starts unpaused, and the toggle
    // pauses it again.
    preview->TogglePreviewPause();
    preview->StopPreview();
    EXPECT_EQ(disc.PreviewPaused, 0);
    settle();
    dvdPlayer->log.take();
    startDvd();
    EXPECT_FALSE(dvdPlayer->log.calls().contains("Pause")) << "a new preview starts unpaused";
    preview->TogglePreviewPause();
    EXPECT_EQ(status(0), "Pause");
}

// Keeps a copy of the player's event callback from before the stop. A late call to it must find no
// preview and start neither clock nor bar.
TEST_F(Preview, EventsOfAnEndedPreviewStartNoClock)
{
    addTitles({60});
    startDvd();
    const auto oldEvent = dvdPlayer->event;
    preview->StopPreview();
    oldEvent();
    settle();
    EXPECT_FALSE(preview->play_time().isActive());
    EXPECT_FALSE(playBarShown);

    // Without a preview, Timer1Timer leaves Timer1 off and starts nothing.
    preview->Timer1Timer();
    EXPECT_FALSE(preview->Timer1().isActive());
    EXPECT_FALSE(engine.previewing);
}

// onPlayReturn runs on the worker thread as Play returns, so the flag is atomic. Resetting the
// control must stop the player and join the worker before it returns.
TEST_F(Preview, GoingAwayStopsThePlayerAndJoinsItsWorker)
{
    addFiles({{"a.mp4", "00:10:00"}});
    std::atomic<bool> returned{false};
    filePlayer->onPlayReturn = [&] { returned = true; };
    startFile();
    preview.reset();
    EXPECT_TRUE(returned) << "Play had ended before the control was gone";
}

} // namespace
