/*
 * Tests the DVD commands of DvdTitles against a fake IFO reader, recording dialogs and hooks that
 * log each call. Each fixture writes title set files on disk and gives the fake their contents
 * under the same paths. It then drives OpenDvdFolder, AddIfoFiles, ToggleTitleChapterView, row
 * clicks and stream choices. The checks cover rows, checks, selection, skin texts and the hook
 * log, whose order shows how the busy window, list enabling and control updates are sequenced.
 */
#include "disc/dvd_titles.h"

#include "disc/dvd_folder.h"
#include "engine/engine_state.h"
#include "engine/language_texts.h"
#include "engine/settings_model.h"
#include "engine/source_list.h"
#include "platform/dialogs/recording_dialogs.h"
#include "tests/disc/fake_ifo.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fake_ifo;

namespace {

// The program's own English message, and also the key under which a translation is looked up in
// the MessageDlg section.
const char kNotFound[] = "Not found DVD movies in this folder";

// The expected text for language line n, read from the same data file the program loads, so tests
// compare against the real wording.
QString line(int n)
{
    return *ReadLanguageInfoLine(ravenmoor::test::sourceDir() + "/data/language.info", n);
}

class DvdCommands : public ::testing::Test {
protected:
    // Translations come from lug under "section/key", falling back to the default, so a test can
    // swap in a text. titles is declared last among the members, so everything it is handed by
    // reference is already built.
    DvdCommands()
        : texts(ravenmoor::test::sourceDir() + "/data/language.info",
                [this](const QString &section, const QString &key, const QString &def) {
                    return lug.value(section + "/" + key, def);
                },
                [this] { return engine.converting; }),
          titles(disc, engine, list, texts, dialogs, ifo, cb_audio, cb_subtitle, hooks())
    {
        ifo.requireFiles = true;
    }

    // Each hook appends a word to log or stores into skinTexts, so a test can check which hooks
    // ran and in what order.
    DvdTitlesHooks hooks()
    {
        DvdTitlesHooks h;
        h.updateControlStates = [this] { log << "update"; };
        h.showBusyWindow = [this] { log << "busy"; };
        h.closeBusyWindow = [this] { log << "close busy"; };
        h.saveBrowsePath = [this](const QString &folder) { log << "save " + folder; };
        // Gives back the row the engine was estimating and the seconds asked for, e.g. "1:90" for
        // row 1 at 90 s, so a test sees which row and length were estimated.
        h.estimatedSize = [this](int32_t seconds) {
            return QString::number(engine.currentEstimateRow) + ":" + QString::number(seconds);
        };
        h.setSkinText = [this](const QString &object, const QString &text) { skinTexts[object] = text; };
        // Lets a test run code in the middle of a scan, such as deleting the folder or issuing
        // nested commands.
        h.pumpMessages = [this] {
            if (onPump)
                onPump();
        };
        h.isOpticalDrive = [this](const QString &) { return optical; };
        // Logs DriveWaitPending as seen during the wait, so a test can tell it was raised before
        // the wait.
        h.waitForDrive = [this](const QString &folder) {
            log << QString("wait %1 pending=%2").arg(folder).arg(disc.DriveWaitPending);
        };
        h.setListEnabled = [this](bool enabled) { log << (enabled ? "list on" : "list off"); };
        return h;
    }

    // A title set file on disk with the given streams and chains.
    QString makeSet(const QString &relative, std::vector<Chain> chains,
                    QStringList audio = {"AC3 en 2ch 48kHz (0x80)", "AC3 fr 2ch 48kHz (0x81)"},
                    QStringList subPictures = {"en (0x20)"})
    {
        // Writes an empty file at the path and registers the streams and chains under that same
        // path in the fake, returning the path.
        const QString path = QDir(root.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        TitleSet set;
        set.chains = std::move(chains);
        set.audio = std::move(audio);
        set.subPictures = std::move(subPictures);
        ifo.sets[path] = set;
        return path;
    }
    // The two-title-set disc: VTS_01 a 30-s and a 90-s title, VTS_02 one 60-s title.
    void makeDisc()
    {
        // VIDEO_TS.IFO also gets a chain, yet the opening test expects only two opens, so it is
        // not read as a title set.
        makeSet("VIDEO_TS/VTS_01_0.IFO", {oneCell(30, 0, 5000), oneCell(90, 5000, 30000)});
        makeSet("VIDEO_TS/VTS_02_0.IFO", {oneCell(60, 0, 20000)}, {"AC3 de 6ch 48kHz (0x82)"}, {});
        makeSet("VIDEO_TS/VIDEO_TS.IFO", {oneCell(60, 0, 20000)});
    }
    QStringList captions() const
    {
        QStringList out;
        for (int i = 0; i < list.rowCount(); ++i)
            out << list.row(i).caption;
        return out;
    }
    // Puts the list in the file-rows state, with per-row arrays sized to match, so tests can see
    // DVD rows replace file rows.
    void addFileRows()
    {
        for (const char *name : {"clip a", "clip b"})
            list.appendRow({name, {}, true, false});
        list.sizeArraysToRows();
        list.setVisible(true);
        engine.sourceMode = SourceMode::FileRows;
    }
    void click(int row)
    {
        // lvClick acts on the selection, so only this row is selected first.
        list.selectOnly(row);
        titles.lvClick();
    }

    QTemporaryDir root;
    DiscState disc;
    EngineState engine;
    SourceList list;
    QHash<QString, QString> lug;
    LanguageTexts texts;
    RecordingDialogs dialogs;
    FakeIfo ifo;
    ComboModel cb_audio, cb_subtitle;
    QStringList log;
    QHash<QString, QString> skinTexts;
    bool optical = false;
    std::function<void()> onPump;
    DvdTitles titles;
};

TEST_F(DvdCommands, OpeningAFolderListsItsTitlesWithTheLongestChosen)
{
    makeDisc();
    addFileRows();
    // Leftovers from an earlier disc that opening must reset.
    disc.AudioChoice[1] = 1;
    disc.ChapterChecks = {0};
    disc.chapterChecksMade = true;
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();

    EXPECT_EQ(dialogs.folderCaptions, QStringList{line(32)});
    // Three titles: two from VTS_01 and one from VTS_02.
    EXPECT_EQ(captions(), (QStringList{"Title_01", "Title_02", "Title_03"}));
    EXPECT_EQ(ifo.opened.size(), 2);
    EXPECT_EQ(engine.sourceMode, SourceMode::DvdRows);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.checkedRows(), (QVector<int>{0, 1, 2}));
    EXPECT_EQ(disc.TitleChecks, (QVector<uint8_t>{1, 1, 1}));
    EXPECT_FALSE(disc.chapterChecksMade);
    EXPECT_EQ(disc.AudioChoice[1], 0);
    // The 90-s title at row 1 is the longest, so it is selected and becomes the preview row.
    EXPECT_EQ(list.selectedRows(), QVector<int>{1});
    EXPECT_EQ(disc.PreviewRow, 1);
    // 90 s shows as 00:01:30, for both the whole length and the end mark.
    EXPECT_EQ(skinTexts["alltime"], "00:01:30");
    EXPECT_EQ(skinTexts["begin_time"], "00:00:00");
    EXPECT_EQ(skinTexts["End_time"], "00:01:30");
    // "1:90" shows the estimate was asked for row 1 at 90 seconds.
    EXPECT_EQ(list.row(1).subItems[SourceRow::OutputSize], "1:90");
    // The parenthesised stream id is dropped from each name, leaving the space before it.
    EXPECT_EQ(cb_audio.Items(), (QStringList{"AC3 en 2ch 48kHz ", "AC3 fr 2ch 48kHz "}));
    EXPECT_EQ(cb_audio.ItemIndex(), 0);
    EXPECT_EQ(cb_subtitle.Items(), (QStringList{"No Subtitle", "en "}));
    EXPECT_EQ(cb_subtitle.ItemIndex(), 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The busy window opens first and closes after the list is re-enabled and the controls are
    // updated; the controls are updated once more after it closes.
    EXPECT_EQ(log, (QStringList{"busy", "save " + root.path(), "list off", "list on", "update", "close busy",
                                "update"}));
    EXPECT_FALSE(titles.isBusy());
}

TEST_F(DvdCommands, AFolderOnAnOpticalDriveWaitsForTheDriveFirst)
{
    makeDisc();
    optical = true;
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    ASSERT_GE(log.size(), 3);
    // The wait comes after the path is saved and before the list is disabled, with
    // DriveWaitPending at 1 during it and cleared afterwards.
    EXPECT_EQ(log[2], QString("wait %1 pending=1").arg(root.path()));
    EXPECT_EQ(log[3], "list off");
    EXPECT_EQ(disc.DriveWaitPending, 0);
    EXPECT_EQ(list.rowCount(), 3);
}

TEST_F(DvdCommands, BusyWindowRefusalsComeBeforeThePickers)
{
    const struct {
        bool converting, previewing;
        int line;
    } cases[] = {{true, false, 26}, {false, true, 27}, {true, true, 26}};
    for (const auto &c : cases) {
        engine.converting = c.converting;
        engine.previewing = c.previewing;
        dialogs.shown.clear();
        titles.OpenDvdFolder();
        titles.AddIfoFiles();
        ASSERT_EQ(dialogs.shown.size(), 2);
        for (const auto &shown : dialogs.shown) {
            EXPECT_EQ(shown.kind, MessageKind::Warning);
            // While converting the language texts serve line 26 only.
            EXPECT_EQ(shown.text, line(c.line));
        }
    }
    // Neither picker was opened and no hook ran: each refusal comes before anything else.
    EXPECT_TRUE(dialogs.folderCaptions.isEmpty());
    EXPECT_TRUE(dialogs.fileFilters.isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DvdCommands, CancelledPickersChangeOnlyTheControlStates)
{
    addFileRows();
    titles.OpenDvdFolder();
    titles.AddIfoFiles();
    // With no choices queued both pickers are cancelled; each command still updates the controls
    // once, and the file rows stay.
    EXPECT_EQ(log, (QStringList{"update", "update"}));
    EXPECT_EQ(captions(), (QStringList{"clip a", "clip b"}));
    EXPECT_EQ(engine.sourceMode, SourceMode::FileRows);
    ASSERT_EQ(dialogs.fileFilters.size(), 1);
    EXPECT_EQ(dialogs.fileFilters[0].size(), 1);
    EXPECT_EQ(dialogs.fileFilters[0][0].description, "IFO Files(*.ifo)");
    EXPECT_TRUE(dialogs.fileFilters[0][0].patterns.contains("*.ifo"));
}

TEST_F(DvdCommands, FoldersWithoutAUsableTitleSayNoDvdWasFound)
{
    // A translation keyed by the English text replaces it, so the test can tell the message went
    // through the language texts.
    lug["MessageDlg/" + QString(kNotFound)] = "Keine DVD";
    const struct {
        const char *name;
        std::function<QString()> folder;
    } cases[] = {
        {"no IFO", [&] { return makeSet("none/VIDEO_TS/VIDEO_TS.IFO", {}); }},
        {"damaged IFO",
         [&] {
             // The file exists, but the fake knows no set for it.
             const QString path = makeSet("damaged/VTS_01_0.IFO", {});
             ifo.sets.remove(path);
             return path;
         }},
        {"no chains", [&] { return makeSet("empty/VTS_01_0.IFO", {}); }},
        {"no usable title", [&] { return makeSet("short/VTS_01_0.IFO", {oneCell(4, 0, 9000)}); }},
        {"vanished", [&] { return QDir(root.path()).filePath("gone/VTS_01_0.IFO"); }},
    };
    for (const auto &c : cases) {
        addFileRows();
        log.clear();
        dialogs.shown.clear();
        // The folder chosen is the one holding the IFO file.
        dialogs.folderChoices = {QFileInfo(c.folder()).path()};
        titles.OpenDvdFolder();
        ASSERT_EQ(dialogs.shown.size(), 1) << c.name;
        EXPECT_EQ(dialogs.shown[0].kind, MessageKind::Information) << c.name;
        EXPECT_EQ(dialogs.shown[0].text, "Keine DVD") << c.name;
        EXPECT_EQ(list.rowCount(), 0) << c.name;
        EXPECT_FALSE(list.isVisible()) << c.name;
        EXPECT_TRUE(disc.TIFOAS.isEmpty()) << c.name;
        EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"close busy", "update"})) << c.name;
    }
    // Every IFO handle opened across all the cases was closed again.
    EXPECT_EQ(ifo.openHandles, 0);
}

TEST_F(DvdCommands, NotFoundTextIsTheProgramsOwnByDefault)
{
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    EXPECT_EQ(dialogs.texts(), QStringList{kNotFound});
}

TEST_F(DvdCommands, AFolderVanishingWhileScannedEndsCleanly)
{
    makeDisc();
    // The folder is deleted while the scan pumps messages, after the picker has already returned
    // it.
    onPump = [this] { QDir(root.path()).removeRecursively(); };
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    EXPECT_EQ(dialogs.texts(), QStringList{kNotFound});
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_FALSE(titles.isBusy());
}

TEST_F(DvdCommands, AReaderFaultClosesTheBusyWindowAndFreesTheCommands)
{
    ifo.throwOn = makeSet("VIDEO_TS/VTS_01_0.IFO", {oneCell(30, 0, 5000)});
    // Two choices: one for the call that throws, one for the retry.
    dialogs.folderChoices = {root.path(), root.path()};
    EXPECT_THROW(titles.OpenDvdFolder(), std::runtime_error);
    // Even when the reader throws, the list is re-enabled and the busy window closed as the
    // exception leaves, and the retry succeeds.
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"list on", "close busy"}));
    EXPECT_FALSE(titles.isBusy());
    ifo.throwOn.clear();
    titles.OpenDvdFolder();
    EXPECT_EQ(list.rowCount(), 1);
}

TEST_F(DvdCommands, CommandsArrivingDuringTheScanAreIgnored)
{
    makeDisc();
    int inner = 0;
    onPump = [&] {
        // Only the first pump issues nested commands, so they are tried once.
        if (inner++ > 0)
            return;
        EXPECT_TRUE(titles.isBusy());
        dialogs.folderChoices = {root.path()};
        titles.OpenDvdFolder();
        titles.AddIfoFiles();
        titles.ToggleTitleChapterView();
    };
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    // Only the outer command's picker was shown; the nested calls opened nothing and did not
    // switch the view.
    EXPECT_EQ(dialogs.folderCaptions.size(), 1);
    EXPECT_TRUE(dialogs.fileFilters.isEmpty());
    EXPECT_FALSE(disc.chapterView);
    EXPECT_EQ(captions(), (QStringList{"Title_01", "Title_02", "Title_03"}));
}

TEST_F(DvdCommands, IfoFilesReplaceFileRowsAndAppendToDvdRows)
{
    const QString first = makeSet("a/VTS_01_0.IFO", {oneCell(30, 0, 5000)});
    const QString second = makeSet("b/VTS_01_0.IFO", {oneCell(90, 0, 30000), oneCell(40, 30000, 35000)});
    addFileRows();
    // Per-row entries beyond the two rows, one of them stale, must go when IFO rows replace file
    // rows.
    list.convertInfo().resize(5);
    list.convertInfo()[1].audioId = "stale";
    dialogs.fileChoices = {{first}};
    titles.AddIfoFiles();
    EXPECT_EQ(captions(), QStringList{"Title_01"});
    EXPECT_EQ(engine.sourceMode, SourceMode::DvdRows);
    // Only the new title's entry remains.
    EXPECT_EQ(list.convertInfo().size(), 1);

    list.setChecked(0, false);
    disc.AudioChoice[0] = 1;
    dialogs.fileChoices = {{second}};
    titles.AddIfoFiles();
    EXPECT_EQ(captions(), (QStringList{"Title_01", "Title_02", "Title_03"}));
    EXPECT_EQ(disc.TIFOAS.size(), 2);
    EXPECT_EQ(disc.TIFOAS[1].firstRow, 1);
    // Appending re-checks every row, including the one just unchecked, while row 0 keeps its
    // stream choice.
    EXPECT_EQ(list.checkedRows(), (QVector<int>{0, 1, 2}));
    EXPECT_EQ(disc.AudioChoice[0], 1);
    // The 90-s title, first of the new set, is selected at row 1 and given its default audio.
    EXPECT_EQ(list.selectedRows(), QVector<int>{1});
    EXPECT_EQ(list.convertInfo().at(1).audioId, "0x80");
    EXPECT_EQ(log.last(), "update");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(DvdCommands, AnUnreadableIfoStopsTheFilesAfterIt)
{
    const QString good = makeSet("a/VTS_01_0.IFO", {oneCell(30, 0, 5000)});
    const QString bad = makeSet("b/VTS_01_0.IFO", {oneCell(4, 0, 5000)});
    const QString later = makeSet("c/VTS_01_0.IFO", {oneCell(30, 0, 5000)});
    const QString chapterless = makeSet("d/VTS_01_0.IFO", {oneCell(30, 0, 500)});
    // Each case reads a good file, then a second that fails, and a third that is never opened.
    const struct {
        bool chapterView;
        QString second;
        QStringList rows;
    } cases[] = {
        {false, bad, {"Title_01"}},
        {false, QDir(root.path()).filePath("missing.ifo"), {"Title_01"}},
        {true, chapterless, {"Title_01", "  Chapter_01"}},
    };
    for (const auto &c : cases) {
        list.clear();
        ifo.opened.clear();
        dialogs.shown.clear();
        disc.chapterView = c.chapterView;
        dialogs.fileChoices = {{good, c.second, later}};
        titles.AddIfoFiles();
        EXPECT_EQ(captions(), c.rows) << qPrintable(c.second);
        // The file after the failing one is never opened.
        EXPECT_EQ(ifo.opened, (QStringList{good, c.second})) << qPrintable(c.second);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, MessageKind::Information);
        EXPECT_EQ(dialogs.shown[0].text, line(34));
        EXPECT_EQ(log.last(), "update");
    }
}

TEST_F(DvdCommands, ViewSwitchRebuildsDvdRowsAndNothingElse)
{
    const struct {
        bool converting, previewing;
        int line;
    } refusals[] = {{false, true, 27}, {true, true, 27}, {true, false, 26}};
    // A busy program refuses first, whatever the rows are.
    const auto refusesWhileBusy = [&](const char *rows) {
        for (const auto &r : refusals) {
            engine.converting = r.converting;
            engine.previewing = r.previewing;
            dialogs.shown.clear();
            titles.ToggleTitleChapterView();
            ASSERT_EQ(dialogs.shown.size(), 1) << rows << " " << r.line;
            EXPECT_EQ(dialogs.shown[0].kind, MessageKind::Warning);
            EXPECT_EQ(dialogs.shown[0].text, texts.LoadLanguageLine(r.line)) << rows;
            EXPECT_FALSE(disc.chapterView);
        }
        engine.converting = engine.previewing = false;
    };
    // With file rows, after the refusals, the switch does nothing and shows nothing.
    addFileRows();
    refusesWhileBusy("file rows");
    dialogs.shown.clear();
    titles.ToggleTitleChapterView();
    EXPECT_FALSE(disc.chapterView);
    EXPECT_EQ(captions(), (QStringList{"clip a", "clip b"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    makeDisc();
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    refusesWhileBusy("DVD rows");

    // Row 2 is selected and row 2's audio set to its first stream before switching.
    click(2);
    cb_audio.SetItemIndex(0);
    titles.cb_audioChange(0);
    titles.ToggleTitleChapterView();
    EXPECT_TRUE(disc.chapterView);
    // In chapter view each title is followed by a chapter row.
    EXPECT_EQ(captions(), (QStringList{"Title_01", "  Chapter_01", "Title_03", "  Chapter_01", "Title_05",
                                       "  Chapter_01"}));
    // Row 2 stays selected and stays the preview row.
    EXPECT_EQ(list.selectedRows(), QVector<int>{2});
    EXPECT_EQ(disc.PreviewRow, 2);
    // Six rows, all checked.
    EXPECT_EQ(disc.ChapterChecks, (QVector<uint8_t>(6, 1)));

    list.setChecked(0, false);
    click(5);
    // A chapter row of VTS_02 offers that set's single audio stream and no subtitle streams.
    EXPECT_EQ(cb_audio.Items(), QStringList{"AC3 de 6ch 48kHz "});
    EXPECT_EQ(cb_subtitle.Items(), QStringList{"No Subtitle"});
    titles.ToggleTitleChapterView();
    titles.ToggleTitleChapterView();
    // Row 0, unchecked in chapter view, is still unchecked after switching to titles and back.
    EXPECT_EQ(list.checkedRows(), (QVector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DvdCommands, RowClickShowsTimesAndOffersNoStreamsForFileRows)
{
    addFileRows();
    list.clipRanges()[1] = {0, 0, 10, 75, 0};
    list.originalInfo()[1].duration = "00:02:00";
    cb_audio.SetItems({"kept", "other"});

    // While previewing a click changes nothing: no times and no hook calls.
    engine.previewing = true;
    click(1);
    EXPECT_TRUE(skinTexts.isEmpty());
    EXPECT_TRUE(log.isEmpty());
    engine.previewing = false;

    click(1);
    // The whole length comes from originalInfo; the marks come from clipRanges, 10 s and 75 s.
    EXPECT_EQ(skinTexts["alltime"], "00:02:00");
    EXPECT_EQ(skinTexts["begin_time"], "00:00:10");
    EXPECT_EQ(skinTexts["End_time"], "00:01:15");
    EXPECT_EQ(disc.PreviewRow, 1);
    EXPECT_TRUE(cb_audio.Items().isEmpty()) << "a DVD's streams are not offered for a file row";
    EXPECT_TRUE(cb_subtitle.Items().isEmpty());
    EXPECT_FALSE(disc.titleChecksMade);
    // With no streams offered for a file row, a choice stores nothing.
    titles.cb_audioChange(1);
    EXPECT_EQ(disc.AudioChoice[1], 0);

    log.clear();
    // Clearing the selection only updates the controls.
    list.selectOnly(-1);
    titles.lvClick();
    EXPECT_EQ(log, QStringList{"update"});
    EXPECT_EQ(skinTexts["alltime"], "00:02:00") << "rows are left: the times stay";

    // An emptied list shows no times of the rows it had.
    list.clear();
    titles.lvClick();
    for (const char *object : {"alltime", "begin_time", "End_time"})
        EXPECT_EQ(skinTexts[object], "00:00:00") << object;
}

// A chapter's marks are kept in title seconds but show in the chapter's own
// time, as its preview clock and the marks themselves show them: on the
// first click and again once marked (the click that follows a stop).
TEST_F(DvdCommands, AChapterRowShowsItsMarksInTheChaptersOwnTime)
{
    // Four 6-s cells of 5000 sectors each; chapter 3 (row 3) starts at 12 s.
    makeSet("VIDEO_TS/VTS_01_0.IFO",
            {{24, {cell(0, 4999, 6), cell(5000, 9999, 6), cell(10000, 14999, 6), cell(15000, 19999, 6)}}});
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    titles.ToggleTitleChapterView();
    ASSERT_EQ(captions(), (QStringList{"Title_01", "  Chapter_01", "  Chapter_02", "  Chapter_03", "  Chapter_04"}));
    ASSERT_EQ(list.convertInfo()[3].startSeconds, 12);

    click(3);
    EXPECT_EQ(skinTexts["begin_time"], "00:00:00");
    EXPECT_EQ(skinTexts["End_time"], "00:00:06");
    // Marked at seconds 2 and 4 of the chapter.
    list.clipRanges()[3].clipBegin = 14;
    list.clipRanges()[3].clipEnd = 16;
    click(3);
    EXPECT_EQ(skinTexts["begin_time"], "00:00:02");
    EXPECT_EQ(skinTexts["End_time"], "00:00:04");
    click(0);
    // Title row 0 shows its full 24 s, counted from the title's start.
    EXPECT_EQ(skinTexts["End_time"], "00:00:24") << "a title counts from its start";
}

TEST_F(DvdCommands, EachRowKeepsItsOwnStreamChoice)
{
    makeSet("VIDEO_TS/VTS_01_0.IFO",
            {oneCell(30, 0, 5000), oneCell(40, 5000, 10000), oneCell(50, 10000, 15000), oneCell(60, 15000, 30000)},
            {"AC3 en (0x80)", "DTS fr (0x89)", "no parenthesis"}, {"en (0x20)", "de (0x21)"});
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    ASSERT_EQ(list.rowCount(), 4);

    click(3);
    // The audio entry with no parenthesis shows as an empty name.
    EXPECT_EQ(cb_audio.Items(), (QStringList{"AC3 en ", "DTS fr ", ""}));
    cb_audio.SetItemIndex(1);
    titles.cb_audioChange(1);
    cb_subtitle.SetItemIndex(2);
    titles.cb_subtitleChange(2);
    // Audio index 1 is the DTS stream; subtitle index 2 is the second stream, since index 0 is No
    // Subtitle.
    EXPECT_EQ(list.convertInfo().at(3).audioId, "0x89");
    EXPECT_EQ(list.convertInfo().at(3).subtitleId, "0x21");

    click(0);
    EXPECT_EQ(cb_audio.ItemIndex(), 0);
    EXPECT_EQ(cb_subtitle.ItemIndex(), 0);
    // Index 2 is the audio entry with no id, stored as "0".
    titles.cb_audioChange(2);
    EXPECT_EQ(list.convertInfo().at(0).audioId, "0");
    titles.cb_audioChange(3); // past what the list offers
    // A choice past the offered list still records index 2, and the stored id stays "0".
    EXPECT_EQ(disc.AudioChoice[0], 2);
    EXPECT_EQ(list.convertInfo().at(0).audioId, "0");

    click(3);
    // Row 3's choices come back when it is clicked again.
    EXPECT_EQ(cb_audio.ItemIndex(), 1);
    EXPECT_EQ(cb_subtitle.ItemIndex(), 2);
    titles.cb_subtitleChange(0);
    // Choosing No Subtitle stores "0" and choice 0, and leaves the audio choice as it was.
    EXPECT_EQ(list.convertInfo().at(3).subtitleId, "0");
    EXPECT_EQ(disc.SubtitleChoice[3], 0);
    EXPECT_EQ(list.convertInfo().at(3).audioId, "0x89");
}

TEST_F(DvdCommands, RowsAndStreamsBeyondTheTablesStoreNothing)
{
    // Chapter view: a title row and a chapter row per chain, and no chain limit.
    disc.chapterView = true;
    // 260 titles of 30 s, each 1500 sectors long, give 520 rows in chapter view.
    std::vector<Chain> chains;
    for (int i = 0; i < 260; ++i)
        chains.push_back(oneCell(30, i * 2000, i * 2000 + 1500));
    QStringList audio, subPictures;
    for (int i = 0; i < 150; ++i) {
        audio << QString("AC3 a%1 (0x%2)").arg(i).arg(i, 2, 16, QLatin1Char('0'));
        subPictures << QString("s%1 (0x%2)").arg(i).arg(i, 2, 16, QLatin1Char('0'));
    }
    makeSet("VIDEO_TS/VTS_01_0.IFO", chains, audio, subPictures);
    dialogs.folderChoices = {root.path()};
    titles.OpenDvdFolder();
    ASSERT_EQ(list.rowCount(), 520);
    EXPECT_EQ(cb_audio.Count(), DiscState::kDescTableSize);
    // The lists stop at the table size; the subtitle list has one more entry for No Subtitle.
    EXPECT_EQ(cb_subtitle.Count(), DiscState::kDescTableSize + 1);

    click(500);
    titles.cb_subtitleChange(101);
    // Subtitle index 101 is stream 100 once No Subtitle is skipped, and makeSet wrote stream 100's
    // id as 0x64.
    EXPECT_EQ(list.convertInfo().at(500).subtitleId, "0x64");
    titles.cb_audioChange(101);
    // An audio choice of 101 is not recorded in AudioChoice for row 500.
    EXPECT_EQ(disc.AudioChoice[500], 0);

    click(510);
    titles.cb_audioChange(3);
    titles.cb_subtitleChange(3);
    EXPECT_EQ(list.convertInfo().at(510).audioId, "0x00");
    EXPECT_EQ(list.convertInfo().at(510).subtitleId, "0");
    click(510);
    EXPECT_EQ(cb_audio.ItemIndex(), 0);
    // For row 510 neither choice is remembered: after a fresh click both lists are back at index
    // 0.
    EXPECT_EQ(cb_subtitle.ItemIndex(), 0);
}

} // namespace
