// The help page beside the program, read as its user reads it: it describes
// every toolbar button, menu and setting by the names the window shows, the
// after-finish choice, the version the program shows, and where the
// conversion log lies for a problem report; what it says the commands do is
// what the running window does; it holds no developer talk.

#include "engine/profile_captions.h"
#include "engine/profile_number.h"
#include "engine/source_list.h"
#include "engine/source_list_commands.h"
#include "engine/text_helpers.h"
#include "main/dialogs/folder_picker.h"
#include "main/dialogs/hint_window.h"
#include "main/dialogs/settings_window.h"
#include "main/picker/picker_tables.h"
#include "platform/dialogs/qt_dialogs.h"
#include "platform/paths/program_paths.h"
#include "platform/skin/skin_file.h"
#include "skin_controls/controls/image_button.h"
#include "tests/support/window_program.h"
#include "tests/disc/fake_ifo.h"
#include "disc/ifo_titles.h"
#include "disc/disc_state.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace ravenmoor::test;

// A sentence the page may hold, together with whether the running program bears it out; holds says
// whether the page must or must not contain the text.
struct Sentence {
    QString text;
    bool holds;
};

// SetUp reads help.html from the program's folder and TearDown ends the program; tests that need
// the window call makeProgram themselves.
class HelpPage : public testing::Test, protected RealProgram {
protected:
    QString page; // the page's text, as a browser shows it

    // Each sentence is on the page exactly when it holds.
    void expectOnPageWhenTheyHold(const QList<Sentence> &sentences) const
    {
        // EXPECT_EQ fails both when a holding sentence is missing and when a sentence that does
        // not hold is present. This lets two wordings of one fact be listed so that exactly one of
        // them is required.
        for (const Sentence &s : sentences)
            EXPECT_EQ(page.contains(s.text), s.holds) << s.text.toStdString();
    }
    QAction *menuItem(const char *menu, const char *item)
    {
        // Menus and actions are found by object name. A missing one records a failure naming both
        // the menu and the item, and yields null.
        auto *m = window().findChild<QMenu *>(QString::fromLatin1(menu));
        QAction *action = m ? m->findChild<QAction *>(QString::fromLatin1(item)) : nullptr;
        EXPECT_TRUE(action) << menu << " " << item;
        return action;
    }
    QStringList captions()
    {
        QStringList out;
        // Captions come in row order. Chapter rows carry two leading spaces, which the tests
        // compare as part of the caption.
        for (int i = 0; i < window().sourceList().rowCount(); ++i)
            out << window().sourceList().row(i).caption;
        return out;
    }

    void SetUp() override
    {
        windowTestApp();
        QFile file(QDir(binDir()).filePath("help.html"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        // Loading the HTML into a QTextDocument and taking its plain text drops the markup.
        // simplified() then folds every run of spaces and line breaks into one space, so a
        // sentence wrapped across lines in the file still matches the single-line strings the
        // tests search for.
        document.setHtml(QString::fromUtf8(file.readAll()));
        page = document.toPlainText().simplified();
    }
    void TearDown() override { endProgram(); }
};

TEST_F(HelpPage, DescribesTheWindowByTheNamesItShows)
{
    // The part only labels a failure; each name must appear somewhere on the page.
    const struct {
        const char *part;
        QStringList names;
    } parts[] = {
        {"toolbar",
         {"Add DVD", "Add Files", "Add IFO", "Add Folder", "Remove", "Clear", "Check All", "Uncheck", "Chapters",
          "Output format"}},
        {"menus",
         {"File", "DVD", "Edit", "Actions", "Tools → Settings", "Help", "Rename", "Run Background",
          "Feedback and Support", "About Ravenmoor"}},
        {"title bar", {"globe", "×", "move the window"}},
        {"list", {"Original time", "Conversion time", "Output size", "Status", "Finish (warning)", "Audio", "Subtitle"}},
        {"run", {"Output folder", "Browse...", "Start", "Stop"}},
        {"preview", {"Play", "pause", "30 seconds", "mark", "camera"}},
    };
    for (const auto &part : parts)
        for (const QString &name : part.names)
            EXPECT_TRUE(page.contains(name)) << part.part << ": " << name.toStdString();
}

// The settings window's fields and after-finish choices as the real window words them.
TEST_F(HelpPage, DescribesTheSettingsWindowAndTheAfterFinishChoice)
{
    makeProgram();
    Tfm_set &settings = program->settingsWindow();
    QStringList shown;
    // A label counts only when it ends in a colon, which is dropped before the search. This way
    // field captions are checked and other labels are not.
    for (const QLabel *label : settings.findChildren<QLabel *>())
        if (const QString text = label->text().trimmed(); text.endsWith(':'))
            shown << text.chopped(1);
    for (const QRadioButton *choice : settings.findChildren<QRadioButton *>())
        shown << choice->text();
    // At least eight texts must be found, so a window whose widgets went unfound cannot pass
    // through an empty loop.
    ASSERT_GE(shown.size(), 8) << shown.join(", ").toStdString();
    for (const QString &text : shown)
        EXPECT_TRUE(page.contains(text)) << text.toStdString();
}

// What the page says of the line below the list and of the settings
// window's OK and Cancel, against what the running window does: each
// sentence is on the page exactly when it holds.
TEST_F(HelpPage, SaysWhatTheLineBelowTheListAndTheSettingsButtonsDo)
{
    makeProgram();
    ASSERT_NO_FATAL_FAILURE(showWindow());
    SettingsModel &settings = window().settings();
    EngineState &state = window().state();

    // The line below the list: is it drawn otherwise once other choices are made?
    const SkinFile skin = ReadSkinFile(QDir(binDir()).filePath("skn.skn"));
    const SkinSectionDef *mainSection = skin.section("popravenmoor");
    ASSERT_TRUE(mainSection);
    // The four skin objects of the main section that make up the line are joined into one
    // rectangle, which is grabbed before and after the lists change.
    QRect line;
    for (const SkinObjectDef &o : mainSection->objects)
        if (QStringList{"video_size", "video_quality", "audio_quality", "channels"}.contains(o.name))
            line |= o.rect.toQRect();
    ASSERT_FALSE(line.isEmpty());
    const QImage before = window().grab(line).toImage();
    ComboModel *const formatLists[] = {&settings.cb_videobitrate, &settings.cb_audiobitrate, &settings.cb_channel};
    // Each list moves one item on and wraps at the end, so index 2 of a three-item list becomes 0;
    // a list with more than one item therefore always changes.
    for (ComboModel *list : formatLists)
        list->SetItemIndex((list->ItemIndex() + 1) % list->Count());
    settings.cb_size.SetItemIndex((settings.cb_size.ItemIndex() + 1) % settings.cb_size.Count());
    // Events are processed so the window repaints before the second grab. lineShowsTheChoices is
    // true when any pixel in the rectangle differs.
    QCoreApplication::processEvents();
    const bool lineShowsTheChoices = window().grab(line).toImage() != before;

    // Cancel after a change of every kind.
    Tfm_set &dialog = program->settingsWindow();
    dialog.show();
    const int quality = settings.cb_videobitrate.ItemIndex();
    const int threads = state.ThCount;
    const int finish = state.FinishSelcet;
    auto *videoQuality = dialog.findChild<QComboBox *>("cb_videobitrate");
    ASSERT_TRUE(videoQuality);
    videoQuality->setFocus();
    // Down moves to the next quality, or Up when the current one is the last, so the combo always
    // changes. The settings model must already hold the new index while the dialog is still open.
    QTest::keyClick(videoQuality, quality + 1 < videoQuality->count() ? Qt::Key_Down : Qt::Key_Up);
    const int changedQuality = settings.cb_videobitrate.ItemIndex();
    ASSERT_NE(changedQuality, quality);
    // The thread list moves one item on with wrapping, and the after-finish button after the
    // current one is checked, so both differ from what is in effect.
    settings.CB_NT.SetItemIndex((threads + 1) % settings.CB_NT.Count());
    const QList<QRadioButton *> choices = dialog.findChildren<QRadioButton *>();
    ASSERT_EQ(choices.size(), 3);
    choices[(finish + 1) % 3]->setChecked(true);
    // The button found as Button2 is clicked as Cancel, and the dialog must be hidden afterwards.
    auto *cancel = dialog.findChild<QPushButton *>("Button2");
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_FALSE(dialog.isVisible());
    const bool formatChangeStays = settings.cb_videobitrate.ItemIndex() == changedQuality;
    dialog.show(); // shown again, it holds what is in effect
    // othersForgotten also compares the thread list's index with ThCount itself. It holds only
    // when both are unchanged and, once the dialog is shown again, the checked radio button is the
    // one for the finish choice in effect.
    const bool othersForgotten = state.ThCount == threads && state.FinishSelcet == finish &&
                                 settings.CB_NT.ItemIndex() == threads && choices[finish]->isChecked();
    dialog.hide();

    // The first two sentences and the next three are alternatives chosen by the flags above. Each
    // must match the page's text exactly once whitespace is folded.
    const struct {
        const char *sentence;
        bool holds;
    } sentences[] = {
        {"The line below the list (Video size, Video quality, Audio quality, Channels) shows the current choices",
         lineShowsTheChoices},
        {"The line below the list names these settings (Video size, Video quality, Audio quality, Channels)",
         !lineShowsTheChoices},
        {"OK keeps the changes, Cancel drops them.", !formatChangeStays && othersForgotten},
        {"A change in one of the four format lists is kept whichever button closes the window", formatChangeStays},
        {"Cancel closes the window and forgets the changes to those two.", othersForgotten},
    };
    for (const auto &s : sentences)
        EXPECT_EQ(page.contains(QString::fromUtf8(s.sentence)), s.holds) << s.sentence;
}

// The commands that fill the list, and the output folder box, tried on real
// files in the running window.
TEST_F(HelpPage, SaysWhatTheCommandsThatFillTheListDo)
{
    QTemporaryDir media;
    const QDir dir(media.path());
    // The folder holds b.mkv and c.mp3 at its top and d.avi one level down. A row list of just b
    // therefore shows both that the audio file was skipped and that the inner folder was not
    // looked into.
    ASSERT_TRUE(dir.mkpath("folder/inner"));
    const QString loose = dir.filePath("loose.avi");
    for (const QString &clip : {loose, dir.filePath("folder/b.mkv"), dir.filePath("folder/inner/d.avi")})
        ASSERT_TRUE(makeClip(clip, 1.0, {"-c:v", "mpeg4", "-c:a", "mp3"}));
    ASSERT_TRUE(makeClip(dir.filePath("folder/c.mp3"), 1.0, {}, QString()));
    const QString unreadableIfo = dir.filePath("VTS_01_0.IFO");
    // The IFO file holds plain text, so it cannot be read as an IFO.
    writeBytes(unreadableIfo, "not an IFO file");
    // noDvd stays empty, so choosing it gives a folder with no DVD.
    QTemporaryDir noDvd;

    makeProgram();
    ASSERT_NO_FATAL_FAILURE(showWindow());
    const auto addLooseFile = [&] {
        // Each queued choice answers the next file window the program opens. The list must then
        // hold exactly the loose row, and any error messages are printed on failure.
        dialogs.fileChoices << QStringList{loose};
        ClickObject(window(), "openfiles");
        ASSERT_EQ(captions(), QStringList{"loose"}) << errors.shown.join("\n").toStdString();
    };

    // Add Files and the filters of its file window.
    ASSERT_NO_FATAL_FAILURE(addLooseFile());
    // These are the filters given to the last file window. everyFile is the shown name of the
    // filter whose only pattern is *.*, and it goes into the expected sentence.
    const QVector<FileFilter> filters = dialogs.fileFilters.last();
    ASSERT_GT(filters.size(), 1);
    const QStringList first = filters.first().patterns;
    const bool firstFilterShowsAudio = first.contains("*.mp3") || first.contains("*.wav");
    QString everyFile;
    for (const FileFilter &f : filters)
        if (f.patterns == QStringList{"*.*"})
            everyFile = QtDialogs::nameFilters({f}).first();
    ASSERT_FALSE(everyFile.isEmpty());

    // Beside files: Chapters, and Add DVD on the toolbar and in the two menus.
    const bool chaptersDrawnUsable = window().controlStates().enabled("bt_chapte");
    // Chapters is clicked while the list holds a file. It counts as doing nothing when the list is
    // unchanged and no dialog was shown.
    ClickObject(window(), "chapter");
    const bool chaptersDidNothing = captions() == QStringList{"loose"} && dialogs.shown.isEmpty();
    const bool toolbarDvdGrey = !window().controlStates().enabled("bt_dvdopen");
    const bool fileMenuDvdGrey = !menuItem("zm_popup_file", "AddFiles2")->isEnabled() &&
                                 !menuItem("zm_popup_file", "AddIFOFiles1")->isEnabled();
    QAction *dvdMenuAdd = menuItem("pop_dvd", "MenuItem3");
    // dvdMenuDvdGrey holds when either of the two DVD menu items is grey.
    const bool dvdMenuDvdGrey = !dvdMenuAdd->isEnabled() || !menuItem("pop_dvd", "MenuItem8")->isEnabled();
    dialogs.folderChoices << noDvd.path();
    // The DVD menu's Add DVD is triggered with the empty folder queued, whether it is grey or not,
    // to see whether choosing a folder clears the files.
    dvdMenuAdd->trigger();
    const bool dvdRemovedTheFiles = captions().isEmpty();

    // Add IFO beside files, with a file that is no IFO.
    ASSERT_NO_FATAL_FAILURE(addLooseFile());
    dialogs.fileChoices << QStringList{unreadableIfo};
    ClickObject(window(), "ifoopen");
    // ifoStartedANewList looks only at whether the loose row is gone, whatever the unreadable IFO
    // added.
    const bool ifoStartedANewList = !captions().contains("loose");

    // Add Folder after a file: which files of the folder, and in place of what.
    ASSERT_NO_FATAL_FAILURE(addLooseFile());
    dialogs.folderChoices << dir.filePath("folder");
    ClickObject(window(), "openfolder");
    const bool folderReplaced = !captions().contains("loose");
    const bool folderTookItsVideoFilesOnly = captions() == QStringList{"b"};

    // The output folder box, left for the list with a folder one and two levels below a new one.
    QTemporaryDir output;
    auto *box = window().findChild<QLineEdit *>("ed_output");
    ASSERT_TRUE(box);
    // The box is given focus and its text is replaced by the typed path. Focus then moves to the
    // list so the box's leaving handling runs, and each focus change is waited for up to two
    // seconds. The result is whether the folder exists afterwards.
    const auto typeFolder = [&](const QString &path) {
        box->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000));
        box->selectAll();
        QTest::keyClicks(box, path);
        listView()->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, 2000));
        return QFileInfo(path).isDir();
    };
    // The window is made active first, since the focus waits in typeFolder depend on keyboard
    // focus reaching its widgets.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // Messages are cleared so only those from the two attempts count; making one level must show
    // none.
    dialogs.shown.clear();
    const bool oneLevelMade = typeFolder(output.filePath("one"));
    ASSERT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("\n").toStdString();
    const bool twoLevelsMade = typeFolder(output.filePath("two/levels"));
    // refused needs exactly one message, and its first line must be the exact text the page
    // quotes.
    const bool refused = dialogs.texts().size() == 1 &&
                         dialogs.texts()[0].section('\n', 0, 0) == "Unable to create the directory.";

    QStringList folderFiles;
    for (const QString &extension : FolderSourceExtensions())
        folderFiles << extension;
    // Joins the endings into the page's wording: for three endings a, b and c it gives "a, b or
    // c".
    const QString folderEndings = folderFiles.mid(0, folderFiles.size() - 1).join(", ") + " or " + folderFiles.last();
    expectOnPageWhenTheyHold({
        {"Adds video and audio files chosen in a file window.", firstFilterShowsAudio},
        {"Its first filter shows video files only: to add audio files such as .mp3 or .wav, choose the filter " +
             everyFile + " or type the file's name.",
         !firstFilterShowsAudio},
        {"Buttons that cannot be used at the moment are drawn grey.", !(chaptersDrawnUsable && chaptersDidNothing)},
        {"It is drawn usable whenever the list has rows, but does nothing while the list holds files.",
         chaptersDrawnUsable && chaptersDidNothing},
        {"while it holds files, Add DVD is grey until the list is cleared", toolbarDvdGrey && dvdMenuDvdGrey},
        {"While it holds files, Add DVD on the toolbar and the File menu's DVD item are grey until the list is "
         "cleared; the DVD menu's Add DVD is not, and it removes the files as soon as a folder is chosen.",
         toolbarDvdGrey && fileMenuDvdGrey && !dvdMenuDvdGrey && dvdRemovedTheFiles},
        {"the DVD and IFO items are grey while the list holds files", fileMenuDvdGrey},
        {"Add DVD and Add IFO, never grey", !dvdMenuDvdGrey},
        {"It starts a new list: once a folder is chosen, the rows listed before are removed, also when the "
         "folder holds no DVD.",
         dvdRemovedTheFiles},
        {"While the list holds files, it starts a new list in their place.", ifoStartedANewList},
        {"Adds every video file of a folder.", !folderReplaced},
        {"Replaces the rows of the list, files or DVD titles, with the video files of a folder chosen in the "
         "folder window: the files whose names end in " +
             folderEndings + ". Folders inside it are not looked into",
         folderReplaced && folderTookItsVideoFilesOnly},
        {"type a folder (it is made when it does not exist)", twoLevelsMade},
        {"A folder that does not exist is made, but only one level of it: a folder inside another that does not "
         "exist either is refused with the message Unable to create the directory.",
         oneLevelMade && !twoLevelsMade && refused},
    });
}

// The help and web links, the settings folder, the folder window, the
// preview's notice and the format lists, as the running program has them.
TEST_F(HelpPage, SaysWhereLinksAndSettingsLeadAndWhatTheSmallWindowsOffer)
{
    makeProgram();
    ASSERT_NO_FATAL_FAILURE(showWindow());

    // The help menu's items and the globe.
    const QString thisPage = QUrl::fromLocalFile(QDir(binDir()).filePath("help.html")).toString();
    // Each help item is triggered once, and the recorded shell must then have been asked to open
    // this page's file URL exactly three times.
    for (const char *item : {"Help1", "FeedbackandSupport1", "AboutRavenmoor1"})
        menuItem("zm_pop_help", item)->trigger();
    const bool helpItemsOpenThisPage = shell.openedPages == QStringList(3, thisPage);
    shell.openedPages.clear();
    auto *globe = window().findChild<TsuiImageButton *>("bt_web");
    ASSERT_TRUE(globe);
    // The globe is clicked at its centre and must open the same file URL once.
    QTest::mouseClick(globe, Qt::LeftButton, {}, globe->rect().center());
    const bool globeOpensThisPage = shell.openedPages == QStringList{thisPage};

    // The same four when the desktop cannot open the page.
    shell.pageFailure = "no program to open it was found (xdg-open is not installed)";
    dialogs.shown.clear();
    for (const char *item : {"Help1", "FeedbackandSupport1", "AboutRavenmoor1"})
        menuItem("zm_pop_help", item)->trigger();
    QTest::mouseClick(globe, Qt::LeftButton, {}, globe->rect().center());
    // The failure is cleared before the checks so that later opens in this test succeed.
    shell.pageFailure.clear();
    bool failuresSaid = dialogs.shown.size() == 4;
    for (const RecordingDialogs::Shown &s : dialogs.shown)
        failuresSaid &= s.kind == MessageKind::Error && s.text.contains(thisPage) &&
                        s.text.contains("no program to open it was found (xdg-open is not installed)");

    // The folder button when the desktop cannot open the folder.
    shell.folderFailure = "xdg-open ended with exit status 3";
    dialogs.shown.clear();
    // The click on the object named open must give one error message, which names the output
    // folder in effect and the reason.
    ClickObject(window(), "open");
    shell.folderFailure.clear();
    const bool folderFailureSaid = dialogs.shown.size() == 1 && dialogs.shown[0].kind == MessageKind::Error &&
                                   dialogs.shown[0].text.contains(window().state().outputFolder) &&
                                   dialogs.shown[0].text.contains("xdg-open ended with exit status 3");

    // The settings folder that RAVENMOOR_CONFIG_DIR names.
    const bool variableNamesTheFolder = ConfigFolderFromEnvironment([](const char *name) {
                                            return QString::fromLatin1(
                                                qstrcmp(name, "RAVENMOOR_CONFIG_DIR") == 0 ? "/elsewhere" : "");
                                        }) == "/elsewhere";

    // The folder window: a tree, and nowhere to type.
    const Tfm_dir &picker = program->folderPicker();
    // The folder window passes when it has at least one tree view and no line edit anywhere inside
    // it.
    const bool pickerIsATreeOnly =
        !picker.findChildren<QTreeView *>().isEmpty() && picker.findChildren<QLineEdit *>().isEmpty();

    // The box that stops the notice before a file's preview.
    const QString noticeBox = program->hintWindow().playHintBox()->text();
    ASSERT_FALSE(noticeBox.isEmpty());

    // Six channels and the grey lists, over the whole catalogue.
    bool sixChannelsOnlyForAviAndMkv = true;
    bool discFormatsGreyTheirLists = true;
    // Every profile button of the catalogue is clicked in turn and must become the applied
    // profile. Six channels must be offered exactly when the profile makes .avi or .mkv files, and
    // disc targets must grey all three lists.
    for (const PickerButton &button : PickerButtons()) {
        if (button.role != ButtonRole::Profile)
            continue;
        const int n = button.code;
        window().picker().picker().ButtonClick(button.id);
        ASSERT_EQ(window().state().appliedProfile, n);
        const SettingsModel &lists = window().settings();
        const QString extension = GetProfileExtension(window().state());
        const bool six = lists.cb_channel.Items().contains("6 Channel");
        sixChannelsOnlyForAviAndMkv &= six == (extension == ".avi" || extension == ".mkv");
        if (IsDiscTarget(n))
            discFormatsGreyTheirLists &= !lists.cb_videobitrate.Enabled() && !lists.cb_audiobitrate.Enabled() &&
                                         !lists.cb_channel.Enabled();
    }

    expectOnPageWhenTheyHold({
        {"Help opens this page; Feedback and Support the support page", !helpItemsOpenThisPage},
        {"Help, Feedback and Support and About Ravenmoor each open this page.", helpItemsOpenThisPage},
        {"The globe button at the top right opens the Ravenmoor web site", !globeOpensThisPage},
        {"The globe button at the top right opens this page too", globeOpensThisPage},
        {"When the desktop cannot open a page (no browser or no program to open it is installed), a message names "
         "the page and says why.",
         failuresSaid},
        {"the folder button beside it opens the folder, or, when the desktop cannot open it, a message names the "
         "folder and says why.",
         folderFailureSaid},
        {"when RAVENMOOR_CONFIG_DIR is set, the folder it names is the settings folder.", variableNamesTheFolder},
        {"a tree of the folders, from the top of the file system down. Open the folders down to the one you want, "
         "select it and press Ok; there is no place to type a path.",
         pickerIsATreeOnly},
        {"it comes every time until you tick its box " + noticeBox + ".", true},
        {"Mono, stereo or six channels.", !sixChannelsOnlyForAviAndMkv},
        {"Mono or Stereo; formats that make AVI or MKV files also offer 6 Channel.", sixChannelsOnlyForAviAndMkv},
        {"The VCD, SVCD and DVD formats fix their own quality and channels: for them these three lists are grey.",
         discFormatsGreyTheirLists},
    });
}

// What the page says of DVD titles and chapters, against a real disc whose
// title has chapters of 6, 3 and 11 seconds, opened in both lists.
TEST_F(HelpPage, SaysWhereATitlesRipStartsAndWhichChaptersAreListed)
{
    QTemporaryDir work, disc;
    const QString mpg = QDir(work.path()).filePath("title.mpg");
    ASSERT_TRUE(makeClip(mpg, 20,
                         QStringList{"-c:v", "mpeg2video", "-s", "720x480", "-r", "30000/1001", "-g", "15", "-bf", "2",
                                     "-pix_fmt", "yuv420p", "-aspect", "4:3", "-b:v", "5000k", "-maxrate", "8000k",
                                     "-bufsize", "1835k", "-c:a", "ac3", "-b:a", "192k", "-ar", "48000", "-ac", "2"} +
                             dvdMuxOptions(),
                         "testsrc2=size=720x480:rate=30000/1001", "sine=frequency=440:sample_rate=48000"));
    // Chapter marks at 0, 6 and 9 seconds split the 20-second title into cells of 6, 3 and 11
    // seconds.
    ASSERT_TRUE(authorDvd(disc.path(), "ntsc",
                          QString("<titleset><titles><video format=\"ntsc\" aspect=\"4:3\"/><pgc><vob file=\"%1\" "
                                  "chapters=\"0,6,9\"/></pgc></titles></titleset>")
                              .arg(mpg)));

    makeProgram();
    ASSERT_NO_FATAL_FAILURE(showWindow());
    const SourceList &list = window().sourceList();
    dialogs.folderChoices << disc.path();
    // The disc folder is queued as the answer to the folder window that Add DVD opens, and the
    // title list must then hold one title.
    ClickObject(window(), "dvdopen");
    ASSERT_EQ(captions(), QStringList{"Title_01"}) << dialogs.texts().join("\n").toStdString();
    const TConvertInfo title = list.convertInfo().at(0);
    // titleFirst is the title's first sector: the rip's start minus the lead sectors skipped
    // before it.
    const int32_t titleFirst = title.startSector - title.leadSectors;
    // This is the rip's start in seconds, taking the 20 seconds as spread evenly over the title's
    // sectors; a lead of 5000 out of 10000 sectors gives 10.
    const double ripStart = 20.0 * title.leadSectors / (title.endSector - titleFirst + 1);
    // The disc counts the title's time in whole seconds: 19.97 shows as 19.
    const bool rowShowsTheWholeTime = HmsToSeconds(list.row(0).subItems[SourceRow::OriginalTime]) == 19;

    ClickObject(window(), "chapter");
    ASSERT_GE(list.rowCount(), 3) << captions().join(", ").toStdString();
    // The title row comes first and its chapters follow. The last must be the third, though the
    // second may be missing.
    ASSERT_EQ(list.row(list.rowCount() - 1).caption, "  Chapter_03");
    const TConvertInfo chapterTitle = list.convertInfo().at(0);
    const TConvertInfo first = list.convertInfo().at(1);
    const TConvertInfo last = list.convertInfo().at(list.rowCount() - 1);
    const bool secondListed = captions().contains("  Chapter_02");
    // These are the sectors between the end of the first chapter and the start of the last, which
    // is the length of the 3-second cell.
    const int32_t secondSectors = last.startSector - first.endSector - 1;

    // The first check needs the rip to start 300 sectors into the 11-second cell, the first cell
    // longer than 8 seconds. The chapter-list check needs the title row and its first and last
    // chapter rows to reach from the title's first sector to its last. The final check needs the
    // 3-second cell listed exactly when it spans 1000 sectors or more.
    expectOnPageWhenTheyHold({
        {"the rip starts 300 sectors into the title's first cell that lasts more than 8 seconds, its length rounded "
         "to whole seconds",
         title.startSector == last.startSector + 300},
        {"300 sectors are about a second of a disc at the usual rate",
         std::abs(20.0 * 300 / (title.endSector - titleFirst + 1) - 1.0) < 0.5},
        {"(a title of cells of 6, 3 and 11 seconds is ripped from about its tenth second), while the row shows "
         "the whole title's time",
         std::abs(ripStart - 10.0) < 1.0 && rowShowsTheWholeTime},
        {"In the chapter list each listed cell is ripped whole, and so is each title.",
         chapterTitle.startSector == titleFirst && chapterTitle.endSector == title.endSector &&
             first.startSector == titleFirst && last.endSector == title.endSector},
        {"both lists leave out titles and cells shorter than 1000 sectors of the disc",
         secondListed == (secondSectors >= 1000)},
    });
}

// What the chapter list shows of a title and where a title's rip starts,
// against a real disc whose title is made of cells of 6, 4, 1, 8.5 and 10.5
// seconds, the first two one chapter; and which of two titles that end on the
// same sector the title list keeps, as the window's reader reads them.
TEST_F(HelpPage, SaysWhichCellsTheChapterListShowsAndWhichTitlesTheTitleListKeeps)
{
    QTemporaryDir work, disc;
    const QString mpg = QDir(work.path()).filePath("title.mpg");
    ASSERT_TRUE(makeClip(mpg, 30,
                         QStringList{"-c:v", "mpeg2video", "-s", "720x480", "-r", "30000/1001", "-g", "6", "-bf", "2",
                                     "-pix_fmt", "yuv420p", "-aspect", "4:3", "-b:v", "5000k", "-maxrate", "8000k",
                                     "-bufsize", "1835k", "-c:a", "ac3", "-b:a", "192k", "-ar", "48000", "-ac", "2"} +
                             dvdMuxOptions(),
                         "testsrc2=size=720x480:rate=30000/1001", "sine=frequency=440:sample_rate=48000"));
    // The cells run 0-6, 6-10, 10-11, 11-19.4 and 19.4 to the end. The second has no chapter mark,
    // so the first two form one chapter.
    ASSERT_TRUE(authorDvd(disc.path(), "ntsc",
                          QString("<titleset><titles><video format=\"ntsc\" aspect=\"4:3\"/><pgc><vob file=\"%1\">"
                                  "<cell start=\"0\" end=\"6\" chapter=\"1\"/><cell start=\"6\" end=\"10\"/>"
                                  "<cell start=\"10\" end=\"11\" chapter=\"1\"/>"
                                  "<cell start=\"11\" end=\"19.4\" chapter=\"1\"/>"
                                  "<cell start=\"19.4\" chapter=\"1\"/></vob></pgc></titles></titleset>")
                              .arg(mpg)));

    makeProgram();
    ASSERT_NO_FATAL_FAILURE(showWindow());
    const SourceList &list = window().sourceList();
    dialogs.folderChoices << disc.path();
    ClickObject(window(), "dvdopen");
    ASSERT_EQ(captions(), QStringList{"Title_01"}) << dialogs.texts().join("\n").toStdString();
    // The title row's rip start is compared below with the fifth cell's start.
    const int32_t ripStart = list.convertInfo().at(0).startSector;
    ClickObject(window(), "chapter");
    const QStringList listed = captions();
    const int fourth = listed.indexOf("  Chapter_04");
    const int fifth = listed.indexOf("  Chapter_05");
    ASSERT_TRUE(fourth >= 0 && fifth >= 0) << listed.join(", ").toStdString();
    // The disc's own length of that cell (its third chapter), as lsdvd reads it.
    QString chaptersRead;
    // lsdvd reports the length of the chapter that starts at cell 4, the 8.4-second cell, and the
    // regular expression takes its seconds.
    ASSERT_EQ(runProgram("lsdvd", {"-c", disc.path()}, &chaptersRead), 0);
    const QRegularExpressionMatch third =
        QRegularExpression(R"(Chapter: 03, Length: 00:00:(\d+\.\d+), Start Cell: 04)").match(chaptersRead);
    ASSERT_TRUE(third.hasMatch()) << chaptersRead.toStdString();
    const double fourthSeconds = third.captured(1).toDouble();

    // Two chains of one title set ending on the same sector: a whole title of
    // 20 seconds and one of its last 8 seconds, in either order. The rows kept
    // are told by where their rips start.
    const fake_ifo::Chain whole = fake_ifo::oneCell(20, 0, 9000);
    const fake_ifo::Chain tail = fake_ifo::oneCell(8, 5400, 9000);
    // titlesKept reads a fake IFO of one title set into a fresh list, with its own engine and disc
    // state, and returns each kept row's rip start sector.
    const auto titlesKept = [](std::vector<fake_ifo::Chain> chains) {
        fake_ifo::FakeIfo ifo;
        ifo.sets["/d/VIDEO_TS/VTS_01_0.IFO"].chains = std::move(chains);
        SourceList titles;
        EngineState engine;
        DiscState discState;
        TIFOSelint entry;
        entry.ifoPath = "/d/VIDEO_TS/VTS_01_0.IFO";
        discState.TIFOAS.append(entry);
        AddIfoInCurrentView({titles, engine, ifo, "Status", {}, {}}, discState, discState.TIFOAS.last());
        QList<int32_t> starts;
        for (const TConvertInfo &info : titles.convertInfo())
            starts << info.startSector;
        return starts;
    };
    const QList<int32_t> wholeFirst = titlesKept({whole, tail});
    const QList<int32_t> tailFirst = titlesKept({tail, whole});
    const QList<int32_t> onlyTheTail{5400};
    // laterStartStandsForBoth needs only the tail to be kept in both orders. secondOfThemLeftOut
    // needs whichever chain comes second to be dropped.
    const bool laterStartStandsForBoth = wholeFirst == onlyTheTail && tailFirst == onlyTheTail;
    const bool secondOfThemLeftOut = wholeFirst == QList<int32_t>{300} && tailFirst == onlyTheTail;

    // The last sentence needs the 8.4-second cell to read between 8.2 and 8.5 seconds, and the
    // title's rip to start 300 sectors into the fifth cell, which shows the fourth cell was passed
    // over.
    expectOnPageWhenTheyHold({
        {"Chapters lists each title followed by its chapters.",
         listed == QStringList({"Title_01", "  Chapter_01", "  Chapter_02", "  Chapter_03", "  Chapter_04"})},
        {"a chapter made of several cells is listed as those cells, and the number of a cell left out is skipped",
         listed == QStringList({"Title_01", "  Chapter_01", "  Chapter_02", "  Chapter_04", "  Chapter_05"})},
        {"a title that ends on the same sector as the title listed above it", secondOfThemLeftOut},
        {"of two titles listed one after the other that end on the same sector, it keeps only the one whose rip "
         "starts later, which stands for both, and leaves out the one that starts earlier, even when that one is "
         "listed first and lasts longer (a 20-second title followed by a title of its last 8 seconds lists only the "
         "8-second title)",
         laterStartStandsForBoth},
        {"(a cell of 8.4 seconds counts as 8 and is passed over;",
         fourthSeconds > 8.2 && fourthSeconds < 8.5 && ripStart == list.convertInfo().at(fifth).startSector + 300},
    });
}

// What a change made while files are converted does, and what 6 Channel
// gives, tried on real clips in the running window.
TEST_F(HelpPage, SaysWhatAChangeDuringARunAndSixChannelsDo)
{
    QTemporaryDir media, first, second;
    const QDir dir(media.path());
    const struct {
        const char *name;
        double seconds;
        const char *channels;
    } clips[] = {{"long", 6, "2"}, {"stereo", 1, "2"}, {"surround", 1, "6"}};
    // long lasts 6 seconds so the run is still busy with it when the changes below are made.
    // stereo has two channels and surround has six, all with AC-3 sound.
    for (const auto &clip : clips)
        ASSERT_TRUE(makeClip(dir.filePath(QString(clip.name) + ".mkv"), clip.seconds,
                             {"-c:v", "mpeg4", "-c:a", "ac3", "-ac", clip.channels}));
    makeProgram();
    ASSERT_NO_FATAL_FAILURE(showWindow());
    SettingsModel &settings = window().settings();
    settings.ed_output = first.path();
    // The first profile that makes .avi files and offers 6 Channel is applied; the assertion after
    // the loop fails if none does.
    for (const PickerButton &button : PickerButtons()) {
        if (button.role != ButtonRole::Profile)
            continue;
        window().picker().picker().ButtonClick(button.id);
        if (GetProfileExtension(window().state()) == ".avi" && settings.cb_channel.Items().contains("6 Channel"))
            break;
    }
    ASSERT_TRUE(settings.cb_channel.Items().contains("6 Channel"));
    settings.cb_channel.SetItemIndex(int(settings.cb_channel.Items().indexOf("6 Channel")));
    window().state().ThCount = 0;
    // Three files are queued for one file window and must be listed in the order given.
    dialogs.fileChoices << QStringList{dir.filePath("long.mkv"), dir.filePath("stereo.mkv"),
                                       dir.filePath("surround.mkv")};
    ClickObject(window(), "openfiles");
    ASSERT_EQ(captions(), (QStringList{"long", "stereo", "surround"}));
    const auto channels = [](const QString &path) { return streamOf(probeFile(path), "audio")["channels"].toInt(); };

    // Mono chosen and another folder typed while the first file converts.
    ClickObject(window(), "converter");
    // A Status ending in a percent sign shows the first file is converting; this is waited for up
    // to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window().sourceList().row(0).subItems[SourceRow::Status].endsWith('%'); }, 30000));
    settings.cb_channel.SetItemIndex(0);
    auto *box = window().findChild<QLineEdit *>("ed_output");
    ASSERT_TRUE(box);
    box->setText(second.path());
    // ed_outputExit is called directly, as leaving the box would, so the new folder is taken in
    // while the run goes on.
    window().ed_outputExit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().state().converting; }, 60000));
    const QDir firstOut(first.path());
    // runUnchanged means stereo.avi was still made in the first folder with the six channels
    // chosen at Start, the second folder stayed empty, and the box shows the new path.
    const bool runUnchanged = channels(firstOut.filePath("stereo.avi")) == 6 && QDir(second.path()).isEmpty() &&
                              box->text() == second.path();
    // surround.avi, made from a six-channel source under 6 Channel, must come out with two
    // channels.
    const bool sixFromSixGivesTwo = channels(firstOut.filePath("surround.avi")) == 2;
    const bool sixFromTwoGivesSix = channels(firstOut.filePath("stereo.avi")) == 6;

    // The next Start takes both.
    checkRow(0, false);
    checkRow(2, false);
    // With rows 0 and 2 unchecked, the next Start converts only stereo, which must now come out
    // mono in the second folder.
    ClickObject(window(), "converter");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().state().converting; }, 60000));
    const bool nextStartTakesThem = channels(QDir(second.path()).filePath("stereo.avi")) == 1;

    expectOnPageWhenTheyHold({
        {"A change in one of the four format lists takes effect at once", !runUnchanged},
        {"While files are converted, a changed format list or a newly chosen output folder changes nothing for the "
         "files of that run: the change takes effect at the next Start, though the box shows the new folder at once.",
         runUnchanged && nextStartTakesThem},
        {"6 Channel gives six channels from a mono or stereo file, but stereo from a file whose sound already has six "
         "(5.1).",
         sixFromSixGivesTwo && sixFromTwoGivesSix},
    });
}

TEST_F(HelpPage, TellsTheVersionAndWhereTheConversionLogLies)
{
    const SkinFile skin = ReadSkinFile(QDir(binDir()).filePath("skn.skn"));
    const SkinSectionDef *about = skin.section("about");
    ASSERT_TRUE(about);
    QString version;
    for (const SkinObjectDef &o : about->objects)
        if (o.name == "aboutversion")
            version = o.text;
    // The version text comes from the skin's aboutversion object in the about section and must
    // begin with Version.
    ASSERT_TRUE(version.startsWith("Version ")) << version.toStdString();
    EXPECT_TRUE(page.contains(version)) << version.toStdString();

    // The settings folder as a user without XDG_CONFIG_HOME has it, and the log the program writes there.
    const QString folder = ConfigFolderFromEnvironment([](const char *name) {
        // Only HOME is given, as ~, so the folder is the one used without XDG_CONFIG_HOME, spelt
        // with the leading ~ as the page writes it.
        return QString::fromLatin1(qstrcmp(name, "HOME") == 0 ? "~" : "");
    });
    makeProgram();
    const QString log = QFileInfo(window().state().conversionLog).fileName();
    ASSERT_FALSE(log.isEmpty());
    // The page must give the log's file name inside that folder, joined with a slash.
    EXPECT_TRUE(page.contains(folder + "/" + log)) << (folder + "/" + log).toStdString();
    EXPECT_TRUE(page.contains("Feedback and Support"));
}

TEST_F(HelpPage, HoldsNoDeveloperTalk)
{
    // Each word is searched for without regard to case.
    for (const char *word : {"./run.sh", "./test.sh", "source folder", "build/", "ctest", "cmake", "apt-get"})
        EXPECT_FALSE(page.contains(word, Qt::CaseInsensitive)) << word;
}

} // namespace
