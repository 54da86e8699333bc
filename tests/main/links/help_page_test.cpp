// The help page beside the program, read as its user reads it: it describes
// every toolbar button, menu and setting by the names the window shows, the
// after-finish choice, the version the program shows, and where the
// conversion log lies for a problem report; it holds no developer talk.

#include "main/dialogs/settings_window.h"
#include "platform/paths/program_paths.h"
#include "platform/skin/skin_file.h"
#include "tests/support/window_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using namespace ravenmoor::test;

class HelpPage : public testing::Test, protected RealProgram {
protected:
    QString page; // the page's text, as a browser shows it

    void SetUp() override
    {
        windowTestApp();
        QFile file(QDir(binDir()).filePath("help.html"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        page = document.toPlainText().simplified();
    }
    void TearDown() override { endProgram(); }
};

TEST_F(HelpPage, DescribesTheWindowByTheNamesItShows)
{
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
    for (const QLabel *label : settings.findChildren<QLabel *>())
        if (const QString text = label->text().trimmed(); text.endsWith(':'))
            shown << text.chopped(1);
    for (const QRadioButton *choice : settings.findChildren<QRadioButton *>())
        shown << choice->text();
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
    QRect line;
    for (const SkinObjectDef &o : mainSection->objects)
        if (QStringList{"video_size", "video_quality", "audio_quality", "channels"}.contains(o.name))
            line |= o.rect.toQRect();
    ASSERT_FALSE(line.isEmpty());
    const QImage before = window().grab(line).toImage();
    ComboModel *const formatLists[] = {&settings.cb_videobitrate, &settings.cb_audiobitrate, &settings.cb_channel};
    for (ComboModel *list : formatLists)
        list->SetItemIndex((list->ItemIndex() + 1) % list->Count());
    settings.cb_size.SetItemIndex((settings.cb_size.ItemIndex() + 1) % settings.cb_size.Count());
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
    QTest::keyClick(videoQuality, quality + 1 < videoQuality->count() ? Qt::Key_Down : Qt::Key_Up);
    const int changedQuality = settings.cb_videobitrate.ItemIndex();
    ASSERT_NE(changedQuality, quality);
    settings.CB_NT.SetItemIndex((threads + 1) % settings.CB_NT.Count());
    const QList<QRadioButton *> choices = dialog.findChildren<QRadioButton *>();
    ASSERT_EQ(choices.size(), 3);
    choices[(finish + 1) % 3]->setChecked(true);
    auto *cancel = dialog.findChild<QPushButton *>("Button2");
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_FALSE(dialog.isVisible());
    const bool formatChangeStays = settings.cb_videobitrate.ItemIndex() == changedQuality;
    dialog.show(); // shown again, it holds what is in effect
    const bool othersForgotten = state.ThCount == threads && state.FinishSelcet == finish &&
                                 settings.CB_NT.ItemIndex() == threads && choices[finish]->isChecked();
    dialog.hide();

    const struct {
        const char *sentence;
        bool holds;
    } sentences[] = {
        {"The line below the list (Video size, Video quality, Audio quality, Channels) shows the current choices",
         lineShowsTheChoices},
        {"The line below the list names these settings (Video size, Video quality, Audio quality, Channels)",
         !lineShowsTheChoices},
        {"OK keeps the changes, Cancel drops them.", !formatChangeStays && othersForgotten},
        {"A change in one of the four format lists takes effect at once, whichever button closes the window",
         formatChangeStays},
        {"Cancel closes the window and forgets the changes to those two.", othersForgotten},
    };
    for (const auto &s : sentences)
        EXPECT_EQ(page.contains(QString::fromUtf8(s.sentence)), s.holds) << s.sentence;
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
    ASSERT_TRUE(version.startsWith("Version ")) << version.toStdString();
    EXPECT_TRUE(page.contains(version)) << version.toStdString();

    // The settings folder as a user without XDG_CONFIG_HOME has it, and the log the program writes there.
    const QString folder = ConfigFolderFromEnvironment([](const char *name) {
        return QString::fromLatin1(qstrcmp(name, "HOME") == 0 ? "~" : "");
    });
    makeProgram();
    const QString log = QFileInfo(window().state().conversionLog).fileName();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(page.contains(folder + "/" + log)) << (folder + "/" + log).toStdString();
    EXPECT_TRUE(page.contains("Feedback and Support"));
}

TEST_F(HelpPage, HoldsNoDeveloperTalk)
{
    for (const char *word : {"./run.sh", "./test.sh", "source folder", "build/", "ctest", "cmake", "apt-get"})
        EXPECT_FALSE(page.contains(word, Qt::CaseInsensitive)) << word;
}

} // namespace
