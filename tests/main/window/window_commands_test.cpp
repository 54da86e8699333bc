// The main window's commands in the real window over the real data files:
// every popup-menu item and picture button clicked (the two menus nothing
// opens triggered directly) and the command that ran read from the recording
// dialogs, tray and pages; then the commands that do their own work.

#include "engine/job_builder.h"
#include "engine/profile_captions.h"
#include "engine/source_list.h"
#include "main/dialogs/info_window.h"
#include "main/dialogs/settings_window.h"
#include "tests/main/program_fixture.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// What the window is doing when the command comes: an empty list; two file
// rows, none checked; the second checked; a conversion running; a preview.
enum class Situation { Empty, Unchecked, Mixed, Converting, Previewing };

class WindowCommands : public testing::Test, public RecordedOutside {
public:
    QTemporaryDir work;
    QStringList modals; // the modal windows that opened, each closed at once
    QList<ProductPage> pages;
    QTimer modalCloser;

    void SetUp() override
    {
        // The application must outlive a hidden or closed main window, because the Exit and
        // RunBackground cases hide it and the fixture then restarts the program many times in one
        // test.
        WindowTestApp().setQuitOnLastWindowClosed(false);
        linkProgramFolder();
        // The shipped layout hides the settings button; the user's layout file shows it.
        QFile layout(config.filePath("Skin.ini"));
        // WriteOnly truncates the file, so the user's layout holds only this one section; it is
        // written before startProgram so the first program reads it.
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("[bt_set]\nVisible=1\n");
        layout.close();
        // Every 20 ms the closer looks for an active modal window, so a command that opens one
        // returns to the test instead of blocking inside its event loop.
        modalCloser.setInterval(20);
        // The name is recorded before closing, so effects() can report the window as "modal:
        // <objectName>" after it is gone.
        QObject::connect(&modalCloser, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modals << modal->objectName();
                modal->close();
            }
        });
        // Started last, after the closer is connected, so a modal opened during start-up is
        // already handled.
        startProgram();
    }
    void TearDown() override { stopProgram(); }

    // A fresh program over the same folders, with fresh recordings.
    void startProgram()
    {
        // Recordings are reset before makeProgram, so each case's effects hold only what its own
        // program did.
        dialogs = RecordingDialogs();
        tray = RecordingTrayIcon();
        pages.clear();
        modals.clear();
        makeProgram();
        // Page-opening commands are routed into pages, which effects() reports as "page N".
        window().plugins().openPage = [this](ProductPage page) { pages << page; };
        window().show();
        // Waiting for exposure and activation lets real mouse clicks reach the widgets and lets
        // the rename editor take focus.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        // The closer starts only once the window is active, and it keeps running until
        // stopProgram.
        modalCloser.start();
    }
    void stopProgram()
    {
        // The timer stops before endProgram, so no tick reaches for a modal of a program being
        // torn down.
        modalCloser.stop();
        endProgram();
    }

    SourceList &list() const { return window().sourceList(); }
    // These look widgets up by objectName, so each returns null if the window has no such child.
    QLineEdit *editor() const { return window().findChild<QLineEdit *>("edt_tit"); }
    QTreeWidget *listView() const { return window().findChild<QTreeWidget *>("lv"); }

    // Two unchecked file rows, the first selected and focused.
    void addTwoRows()
    {
        // Both rows start unchecked, so a fresh list reads "--" in checks().
        for (const char *caption : {"first", "second"}) {
            SourceRow row;
            row.caption = QString::fromLatin1(caption);
            row.checked = false;
            list().appendRow(row);
        }
        // This is called once, after both appends and before anything selects or checks a row.
        list().sizeArraysToRows();
        list().setVisible(true);
        // Both the list's selection and the view's current item are set, because Rename tells a
        // selected row apart from a focused one (see the end of RenameInPlace).
        list().selectOnly(0);
        listView()->setCurrentItem(listView()->topLevelItem(0));
        // Refreshing the control states enables the buttons that clickButton requires to be
        // enabled.
        window().UpdateControlStates();
    }
    void enter(Situation situation)
    {
        // Empty adds nothing; every other situation starts from the two unchecked rows.
        if (situation == Situation::Empty)
            return;
        addTwoRows();
        // Mixed checks only the second row, so checks() reads "-x".
        if (situation == Situation::Mixed)
            list().setChecked(1, true);
        // Converting only raises the flag and refreshes the controls so the stop commands are
        // enabled; no job actually runs.
        if (situation == Situation::Converting) {
            window().state().converting = true;
            window().UpdateControlStates();
        }
        if (situation == Situation::Previewing) {
            // Previewing starts a real preview and fails the case at once if the flag did not come
            // on.
            window().StartPreview();
            ASSERT_TRUE(window().state().previewing);
        }
    }

    QString checks() const
    {
        // One character per row, 'x' when checked and '-' when not; an empty list gives "", so
        // Mixed reads "-x" and a cleared list "checks: ".
        QString out;
        for (int i = 0; i < list().rowCount(); ++i)
            out += list().row(i).checked ? u'x' : u'-';
        return out;
    }

    // Everything the window did that a user or the desktop would see.
    QStringList effects() const
    {
        QStringList out;
        for (const RecordingDialogs::Shown &s : dialogs.shown)
            out << (s.question ? "ask: " : "message: ") + s.text;
        for (const QString &caption : dialogs.folderCaptions)
            out << "folder picker: " + caption;
        for (const QVector<FileFilter> &filter : dialogs.fileFilters)
            out << "file dialog: " + (filter.isEmpty() ? QString() : filter.first().description);
        for (ProductPage page : pages)
            out << "page " + QString::number(int(page));
        for (const QString &modal : modals)
            out << "modal: " + modal;
        if (tray.shown)
            out << "tray icon: " + tray.tip;
        // A hidden window (after Exit or RunBackground) shows up as "window gone".
        if (!window().isVisible())
            out << "window gone";
        if (editor()->isVisible())
            out << "rename editor";
        // The preview and checks lines are always appended last, so any case can expect "not
        // previewing" or a checks string even when nothing else happened.
        out << (window().state().previewing ? "previewing" : "not previewing");
        out << "checks: " + checks();
        return out;
    }

    void clickMenuItem(const char *menuName, const char *item)
    {
        auto *menu = window().findChild<QMenu *>(QString::fromLatin1(menuName));
        // The streamed name makes a missing menu, action or disabled item fail under its own name
        // rather than as a click that silently did nothing.
        ASSERT_TRUE(menu) << menuName;
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        // The menu pops up at a fixed point inside the window, and the click goes to the centre of
        // the action's own geometry in that menu.
        menu->popup(window().mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // The short wait lets the triggered command and any queued work finish before effects() is
        // read.
        QTest::qWait(30);
    }
    void clickButton(const char *name)
    {
        auto *button = window().findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        // The button must be both visible and enabled; bt_set passes only because SetUp's layout
        // file shows it.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTest::qWait(30);
    }
};

struct CommandCase {
    const char *where; // a menu, or "button"
    const char *item;
    Situation situation;
    QStringList expected; // effects that must be among the window's (their beginnings)
};

TEST_F(WindowCommands, EveryMenuItemAndPictureButtonRunsItsCommand)
{
    // Expectations are prefixes, so the video dialog line needs only the start of its description.
    const QString ifoDialog = "file dialog: IFO Files(*.ifo)";
    const QString videoDialog = "file dialog: All Support Files";
    const QString dvdPicker = "folder picker: Choose the DVD folder";
    const QString sourcePicker = "folder picker: File Directory";
    const QString stopQuestion = "ask: Are you sure to sop converting?";
    const QString noneChecked = "message: Please select one file.";
    const QString page = "page %1";
    // This yields the same "page N" text effects() writes, N being the enum's integer value.
    const auto pageOf = [&](ProductPage p) { return page.arg(int(p)); };
    const CommandCase cases[] = {
        {"zm_popup_file", "AddFiles2", Situation::Empty, {dvdPicker}},
        {"zm_popup_file", "AddIFOFiles1", Situation::Empty, {ifoDialog}},
        {"button", "bt_dvdopen", Situation::Empty, {dvdPicker}},
        {"zm_popup_file", "AddVideoFiles1", Situation::Unchecked, {videoDialog}},
        {"zm_popup_file", "AddVideoFolder1", Situation::Unchecked, {sourcePicker}},
        {"zm_popup_file", "AddFolder2", Situation::Mixed, {"checks: x"}},
        {"zm_popup_file", "Clear3", Situation::Mixed, {"checks: "}},
        {"zm_popup_file", "RunBackground1", Situation::Unchecked, {"tray icon: Pellmark", "window gone"}},
        {"zm_popup_file", "Exit2", Situation::Unchecked, {"window gone"}},
        {"zm_pop_edit", "Remove1", Situation::Mixed, {"checks: x"}},
        {"zm_pop_edit", "Clear2", Situation::Mixed, {"checks: "}},
        {"zm_pop_edit", "Rename1", Situation::Mixed, {"rename editor"}},
        {"zm_pop_edit", "SelectAll1", Situation::Mixed, {"checks: xx"}},
        {"zm_pop_edit", "UnselectAll1", Situation::Mixed, {"checks: --"}},
        {"zm_pop_actions", "Convert2", Situation::Unchecked, {noneChecked}},
        {"zm_pop_actions", "Stop2", Situation::Converting, {stopQuestion}},
        {"zm_pop_tools", "Settings1", Situation::Unchecked, {"modal: Tfm_set"}},
        {"zm_pop_help", "Help1", Situation::Unchecked, {pageOf(ProductPage::HelpPage)}},
        {"zm_pop_help", "FeedbackandSupport1", Situation::Unchecked, {pageOf(ProductPage::SupportPage)}},
        {"zm_pop_help", "AboutRavenmoor1", Situation::Unchecked, {pageOf(ProductPage::AboutPage)}},
        {"pop_dvd", "MenuItem3", Situation::Unchecked, {dvdPicker}},
        {"pop_dvd", "MenuItem8", Situation::Unchecked, {ifoDialog}},
        {"pop_dvd", "MenuItem10", Situation::Mixed, {"checks: xx"}},
        {"pop_dvd", "MenuItem11", Situation::Mixed, {"checks: --"}},
        {"pop_dvd", "MenuItem13", Situation::Unchecked, {noneChecked}},
        {"pop_dvd", "MenuItem14", Situation::Converting, {stopQuestion}},
        {"pop_dvd", "MenuItem16", Situation::Unchecked, {"window gone"}},
        {"pop_file", "AddFiles1", Situation::Unchecked, {videoDialog}},
        {"pop_file", "AddFolder1", Situation::Unchecked, {sourcePicker}},
        {"pop_file", "Rmove1", Situation::Mixed, {"checks: x"}},
        {"pop_file", "Clear1", Situation::Mixed, {"checks: "}},
        {"pop_file", "Convert1", Situation::Unchecked, {noneChecked}},
        {"pop_file", "Stop1", Situation::Converting, {stopQuestion}},
        {"pop_file", "Exit1", Situation::Unchecked, {"window gone"}},
        {"pop_help", "MenuItem1", Situation::Unchecked, {pageOf(ProductPage::WebSiteLink)}},
        {"pop_help", "MenuItem2", Situation::Unchecked, {pageOf(ProductPage::SupportLink)}},
        {"pop_help", "MenuItem4", Situation::Unchecked, {pageOf(ProductPage::WebSiteLink)}},
        {"pop_help", "MenuItem5", Situation::Unchecked, {pageOf(ProductPage::SupportLink)}},
        {"pop_help", "MenuItem7", Situation::Unchecked, {pageOf(ProductPage::VersionContactPage)}},
        {"button", "bt_open", Situation::Unchecked, {videoDialog}},
        {"button", "bt_ifo", Situation::Unchecked, {ifoDialog}},
        {"button", "bt_remove", Situation::Mixed, {"checks: x"}},
        {"button", "bt_clear", Situation::Mixed, {"checks: "}},
        {"button", "bt_start", Situation::Unchecked, {noneChecked}},
        {"button", "bt_all", Situation::Mixed, {"checks: xx"}},
        {"button", "bt_none", Situation::Mixed, {"checks: --"}},
        {"button", "bt_web", Situation::Unchecked, {pageOf(ProductPage::WebSitePage)}},
        {"button", "bt_play", Situation::Mixed, {"previewing"}},
        {"button", "Bt_Convertstop", Situation::Converting, {stopQuestion}},
        {"button", "bt_playstop", Situation::Previewing, {"not previewing"}},
        {"button", "bt_set", Situation::Unchecked, {"modal: Tfm_set"}},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.item);
        // Each case gets a freshly started program, so recordings, rows and flags cannot leak from
        // one case into the next.
        stopProgram();
        startProgram();
        // Clearing is confirmed; stopping the (pretended) run is not.
        dialogs.defaultAnswer = c.situation != Situation::Converting;
        enter(c.situation);
        // These menus have their actions triggered directly, which skips clickMenuItem's popup and
        // enabled check.
        if (QString::fromLatin1(c.where) == "pop_file" || QString::fromLatin1(c.where) == "pop_help") {
            auto *menu = window().findChild<QMenu *>(QString::fromLatin1(c.where));
            ASSERT_TRUE(menu);
            // The found action is used without a null check, so a wrong item name here crashes
            // instead of failing.
            menu->findChild<QAction *>(QString::fromLatin1(c.item))->trigger();
        } else if (QString::fromLatin1(c.where) == "button") {
            clickButton(c.item);
        } else {
            clickMenuItem(c.where, c.item);
        }
        const QStringList seen = effects();
        for (const QString &e : c.expected) {
            // An expectation passes if any effect line starts with it; the failure output lists
            // every effect seen.
            const bool found = std::any_of(seen.begin(), seen.end(), [&](const QString &s) { return s.startsWith(e); });
            EXPECT_TRUE(found) << e.toStdString() << " not in\n" << seen.join('\n').toStdString();
        }
        // No case may report an error through the error recording.
        EXPECT_TRUE(errors.shown.isEmpty()) << errors.shown.join('\n').toStdString();
        // The pretend run and any preview are ended before the next restart or TearDown, so
        // shutdown never meets them still active.
        window().state().converting = false;
        window().StopPreview();
    }
}

// Three ways to check rows, kept apart: the list menu always, the picture
// buttons not while converting, the DVD menu with the current view's saved states.
TEST_F(WindowCommands, CheckingEveryRowInItsThreeWays)
{
    addTwoRows();
    DiscState &disc = window().disc();
    // The saved per-row states of each view start different, titles {0,1} and chapters {1,0}, so a
    // change to one view cannot be mistaken for a change to the other.
    disc.TitleChecks = {0, 1};
    disc.titleChecksMade = true;
    disc.ChapterChecks = {1, 0};
    disc.chapterChecksMade = true;

    // While converting, the picture buttons do nothing ("--" stays "--", "x-" stays "x-"), but the
    // list menu's Select All and Unselect All still work.
    window().state().converting = true;
    window().bt_allClick();
    EXPECT_EQ(checks(), "--");
    list().setChecked(0, true);
    window().bt_noneClick();
    EXPECT_EQ(checks(), "x-");
    window().SelectAll1Click();
    EXPECT_EQ(checks(), "xx");
    window().UnselectAll1Click();
    EXPECT_EQ(checks(), "--");
    window().state().converting = false;
    window().bt_allClick();
    EXPECT_EQ(checks(), "xx");
    window().bt_noneClick();
    EXPECT_EQ(checks(), "--");
    // The list's own commands leave the saved states alone.
    EXPECT_EQ(disc.TitleChecks, QVector<uint8_t>({0, 1}));

    // In the chapter view the DVD menu's check-all sets every chapter state to 1 and leaves the
    // title states as they were.
    disc.chapterView = true;
    window().MenuItem10Click();
    EXPECT_EQ(checks(), "xx");
    EXPECT_EQ(disc.ChapterChecks, QVector<uint8_t>({1, 1}));
    EXPECT_EQ(disc.TitleChecks, QVector<uint8_t>({0, 1}));
    // Back in the title view, uncheck-all clears the title states to {0,0}, while the chapter
    // states keep their {1,1}.
    disc.chapterView = false;
    window().MenuItem11Click();
    EXPECT_EQ(checks(), "--");
    EXPECT_EQ(disc.TitleChecks, QVector<uint8_t>({0, 0}));
    EXPECT_EQ(disc.ChapterChecks, QVector<uint8_t>({1, 1}));

    // A view without saved states yet gets one per row.
    DiscState fresh;
    // A default DiscState supplies the empty title states; with titleChecksMade false, check-all
    // builds one state per row, so two rows give {1,1}.
    disc.TitleChecks = fresh.TitleChecks;
    disc.titleChecksMade = false;
    window().MenuItem10Click();
    EXPECT_EQ(disc.TitleChecks, QVector<uint8_t>({1, 1}));
}

TEST_F(WindowCommands, RenameInPlace)
{
    enum class End { Enter, FocusLoss };
    struct Case {
        const char *typed;
        End end;
        QString caption;
    };
    // Empty text, ended by Enter or by focus loss, keeps the old caption, and so does text with a
    // slash; non-ASCII text is taken as typed.
    const Case cases[] = {
        {"holiday", End::Enter, "holiday"},
        {"Ferien am Meer – 2024", End::FocusLoss, "Ferien am Meer – 2024"},
        {"", End::Enter, "first"},
        {"", End::FocusLoss, "first"},
        {"a/b", End::Enter, "first"},
    };
    addTwoRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The caption is reset each time, so every case starts from "first".
        list().setCaption(0, "first");
        window().Rename1Click();
        ASSERT_TRUE(editor()->isVisible());
        EXPECT_EQ(editor()->text(), "first");
        // The editor covers column 0 exactly, 18 pixels high, and takes focus as soon as it opens.
        EXPECT_EQ(editor()->width(), listView()->columnWidth(0));
        EXPECT_EQ(editor()->height(), 18);
        EXPECT_TRUE(editor()->hasFocus());
        editor()->setText(QString::fromUtf8(c.typed));
        if (c.end == End::Enter)
            QTest::keyClick(editor(), Qt::Key_Return);
        else
            listView()->setFocus();
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(list().row(0).caption, c.caption);
        // Only the renamed row changes; the second row keeps "second".
        EXPECT_EQ(list().row(1).caption, "second");
    }

    // A caption whose output names would not fit a file name keeps the old
    // one, counted in bytes with the profile's extension and the longest "_n".
    const QString ext = GetProfileExtension(window().state());
    ASSERT_FALSE(ext.isEmpty());
    // The room left in bytes for a caption: if kMaxFileNameBytes were 255 and the extension ".mp4"
    // took 4 bytes, room would be 255 - 11 - 4 = 240.
    const int room = kMaxFileNameBytes - 11 - int(ext.toUtf8().size());
    const struct {
        QString typed;
        QString caption;
    } lengths[] = {
        {QString(300, 'a'), "first"},
        {QString(room + 1, 'b'), "first"},
        {QString(QChar(0xE4)).repeated(room / 2 + 1), "first"},
        {QString(room, 'c'), QString(room, 'c')},
    };
    for (const auto &c : lengths) {
        SCOPED_TRACE(c.typed.size());
        list().setCaption(0, "first");
        window().Rename1Click();
        editor()->setText(c.typed);
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(list().row(0).caption, c.caption);
    }
    list().setCaption(0, "first");

    // A NUL inside the text keeps the old caption as well.
    window().Rename1Click();
    editor()->setText(QString("a") + QChar(u'\0') + "b");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(list().row(0).caption, "first");

    // The row went while the editor was open: nothing is renamed.
    window().Rename1Click();
    editor()->setText("late");
    // The list is emptied while the editor is open; pressing Enter then finds no row and adds none
    // back.
    list().clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(list().rowCount(), 0);

    // No selected row: nothing; a selection without a focused row: the message.
    window().Rename1Click();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    addTwoRows();
    // The view has no current item, but the list still has row 1 selected, and that combination
    // brings the message.
    listView()->setCurrentItem(nullptr);
    list().selectOnly(1);
    window().Rename1Click();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList({"Please select one file."}));
}

// A typed folder is made one level deep; a relative one (a "~" among them)
// is taken against the home folder and shown so, never beside the program.
// A refused one stays in the box to be mended; the folder in use stays.
TEST_F(WindowCommands, TypedOutputFolderIsMadeOneLevelDeepOrRefused)
{
    struct Case {
        QString typed;
        QString kept;   // empty: refused
        QString reason; // of a refusal, on the line after the program's own text
    };
    const QString base = work.path();
    // "plain" is an ordinary file, so making "plain/inside" fails with "Not a directory".
    QFile plain(base + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at a temporary folder, so "~" and relative names resolve inside it.
    qputenv("HOME", home.path().toUtf8());
    // One new level is made, an existing folder is accepted, two missing levels are refused, and
    // empty text is refused with no reason line.
    const Case cases[] = {
        {base + "/one", base + "/one", {}},
        {base + "/My Vidéos ü", base + "/My Vidéos ü", {}},
        {base, base, {}},
        {base + "/two/levels", {}, "No such file or directory"},
        {base + "/plain/inside", {}, "Not a directory"},
        {"~", home.path(), {}},
        {"~/Videos", home.path() + "/Videos", {}},
        {"relative", home.path() + "/relative", {}},
        {"", {}, {}},
    };
    auto *box = window().findChild<QLineEdit *>("ed_output");
    ASSERT_TRUE(box);
    // Every case starts from base, which is also the folder a refusal must leave in place.
    window().state().outputFolder = base;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.shown.clear();
        const QString before = window().state().outputFolder;
        box->setText(c.typed);
        // The return value says whether the typed folder was taken, and it must agree with whether
        // the case keeps a folder.
        const bool taken = window().ed_outputExit();
        EXPECT_EQ(taken, !c.kept.isEmpty());
        if (!c.kept.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.kept).isDir());
            EXPECT_EQ(box->text(), c.kept);
            EXPECT_EQ(window().state().outputFolder, c.kept);
            // A taken folder reaches the saved settings as well as the running state and the box,
            // which shows the resolved path.
            EXPECT_EQ(window().settings().ed_output, c.kept);
            EXPECT_TRUE(dialogs.shown.isEmpty());
        } else {
            // The reason, when there is one, goes after a newline following the program's own
            // text.
            const QString reason = c.reason.isEmpty() ? QString() : "\n" + c.reason;
            EXPECT_EQ(dialogs.texts(), QStringList({"Unable to create the directory." + reason}));
            // A refused text stays in the box unchanged, so the user can mend it.
            EXPECT_EQ(box->text(), c.typed);
            EXPECT_EQ(window().state().outputFolder, before);
            EXPECT_EQ(window().settings().ed_output, before);
        }
    }
    qputenv("HOME", oldHome);
    // Nothing was made beside the program's working folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("~")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("relative")));
    EXPECT_FALSE(QFileInfo::exists(base + "/two"));
}

TEST_F(WindowCommands, RunBackgroundAndTheNotificationIcon)
{
    // Without a notification area the window is minimised and can come back.
    tray.hasArea = false;
    window().RunBackground1Click();
    EXPECT_TRUE(window().isMinimized());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(tray.adds, 0);
    window().showNormal();
    EXPECT_FALSE(window().isMinimized());

    tray.hasArea = true;
    // With an area, the window hides and the icon shows with the program's tip text.
    window().RunBackground1Click();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.tip, "Pellmark");
    // The icon is the program's own, as the build draws it, with its magenta see-through.
    const QImage bitmap(QDir(ravenmoor::test::binDir()).filePath("tsui/MAINICON.bmp"));
    ASSERT_FALSE(bitmap.isNull());
    const QImage shown = tray.icon.pixmap(bitmap.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), bitmap.size());
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb drawn = bitmap.pixel(x, y);
            // A pixel whose low 24 bits equal 0xFF00FF must come out fully transparent; every
            // other pixel must be opaque with the same RGB.
            const bool seeThrough = (drawn & 0xFFFFFF) == 0xFF00FF;
            EXPECT_EQ(qAlpha(shown.pixel(x, y)), seeThrough ? 0 : 255) << x << "," << y;
            if (!seeThrough) {
                EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, drawn & 0xFFFFFF) << x << "," << y;
            }
        }
    // The other windows show it too.
    EXPECT_EQ(program->settingsWindow().windowIcon().pixmap(bitmap.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              shown);
    // Right-button release, left double-click and middle-button release all leave the window
    // hidden and the icon shown.
    for (int other : {int(NotificationIcon::RightButtonUp), int(NotificationIcon::LeftButtonDoubleClick),
                      int(NotificationIcon::MiddleButtonUp)}) {
        tray.click(other);
        EXPECT_FALSE(window().isVisible()) << other;
        EXPECT_TRUE(tray.shown) << other;
    }
    // Only a left-button release brings the window back, and it removes the icon exactly once.
    tray.click(NotificationIcon::LeftButtonUp);
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(tray.shown);
    EXPECT_EQ(tray.removes, 1);
}

TEST_F(WindowCommands, PropertiesNeedASelectedRow)
{
    // With no rows there is nothing selected: the message shows and no properties window opens.
    window().Properties1Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Please select a file first."}));
    EXPECT_TRUE(modals.isEmpty());
    // addTwoRows selects row 0, so the properties window opens with no message; the closer then
    // closes it and records its name.
    addTwoRows();
    dialogs.shown.clear();
    window().Properties1Click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(modals, QStringList({"Tfm_info"}));
}

// Why a row failed is where the user looks: its tooltip and its properties.
TEST_F(WindowCommands, ARowsNoteShowsInItsTooltipAndProperties)
{
    addTwoRows();
    const QString note = "mydvd.dll: sectors 0..8072 lie past the end of title set 01, which has 3906 sectors";
    list().setStatus(0, "Failed");
    list().setNote(0, note);
    // All five columns of the failed row carry the note as their tooltip, while the other row's
    // tooltips stay empty.
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(listView()->topLevelItem(0)->toolTip(column), note) << column;
        EXPECT_EQ(listView()->topLevelItem(1)->toolTip(column), "") << column;
    }
    Tfm_info &info = program->infoWindow();
    // FormShow shows the note of the selected row, which is row 0 here.
    info.FormShow();
    EXPECT_EQ(info.findChild<QLineEdit *>("ed_note")->text(), note);
    list().selectOnly(1);
    // With row 1 selected, the note field is empty.
    info.FormShow();
    EXPECT_EQ(info.findChild<QLineEdit *>("ed_note")->text(), "");
    // Clearing the note clears the row's tooltip too; column 4 is the one checked.
    list().setNote(0, {});
    EXPECT_EQ(listView()->topLevelItem(0)->toolTip(4), "");
}

} // namespace
