/*
 * Builds the program's seven windows around the main window and runs them. ProgramMain fixes the
 * paths, makes the error box and the application, and builds Program under the error guard. It
 * then gives the main window and the folder picker to ProgramDialogs, shows the main window, runs
 * the message loop and finally calls shutDown. Program connects the format lists and finish
 * choices to WindowLanguage, and gives the main window the settings and hint windows together with
 * a callback that applies the language. PlayerLibraryPreload holds back loading the player library
 * until the main window's first paint.
 */
#include "main/program.h"

#include "engine/source_list.h"
#include "main/dialogs/about_window.h"
#include "main/dialogs/folder_picker.h"
#include "main/dialogs/hint_window.h"
#include "main/dialogs/info_window.h"
#include "main/window/main_window.h"
#include "main/window/process_slot_runner.h"
#include "engine/runner_source_probe.h"
#include "main/dialogs/settings_window.h"
#include "main/dialogs/update_window.h"
#include "platform/dialogs/message_error_box.h"
#include "platform/dialogs/qt_dialogs.h"
#include "platform/errors/error_guard.h"
#include "platform/paths/program_paths.h"
#include "platform/player/mpv_library.h"
#include "platform/process/standard_descriptors.h"
#include "platform/shell/desktop_shell.h"
#include "skin_controls/drawing/form_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

WindowLanguage::ListTarget ModelList(ComboModel &model)
{
    // The language resets the list by clearing the model, then appends each translated item, so
    // the model is filled again from scratch every time the language is applied.
    return {[&model] { model.Clear(); }, [&model](const QString &text) { model.Add(text); }};
}

} // namespace

Program::Program(ProgramOutside outside) : m_outside(outside)
{
    const ProgramPaths &paths = m_outside.paths;
    // The main window comes first: every later window is parented to it or built from its skin,
    // state, settings or texts.
    m_main = std::make_unique<Tfm_main>(MainWindowServices{paths, m_outside.dialogs, m_outside.shell, m_outside.errors,
                                                           m_outside.probe, m_outside.encoders.factory(),
                                                           m_outside.notificationIcon});
    Tfm_main *main = m_main.get();
    SetApplicationMainForm(main);
    m_dir = std::make_unique<Tfm_dir>(main);
    m_about = std::make_unique<Tfm_about>(main->skin(), main);
    // The quality file is fetched through a lambda each time it is needed, so the settings window
    // always sees the main window's current settings file.
    m_set = std::make_unique<Tfm_set>(main->state(), main->settings(), main->estimateRows(), main->texts(),
                                      m_outside.dialogs, [main] { return main->settingsFile().qualityIni(); }, main);
    m_show = std::make_unique<Tfm_show>(paths.besideExecutable(QStringLiteral("wait.skn")), main);
    m_info = std::make_unique<Tfm_info>(
        [main]() -> const Toriginalinfo * {
            // Returns null when no row is selected (-1) or the row has no original info. For
            // example, row 3 with only three entries gives null.
            const int row = main->sourceList().selectedRow();
            const auto &info = main->sourceList().originalInfo();
            return row >= 0 && row < info.size() ? &info[row] : nullptr;
        },
        [main] {
            const int row = main->sourceList().selectedRow();
            // With no row selected, the note is empty.
            return row >= 0 ? main->sourceList().row(row).note : QString();
        },
        main);
    m_add = std::make_unique<Tfm_add>(paths.besideExecutable(QStringLiteral("wait.skn")), main->skinIni(), main);

    // Only these four windows receive translated texts. The about, show and hint windows are not
    // added.
    for (QWidget *w : std::initializer_list<QWidget *>{m_main.get(), m_dir.get(), m_set.get(), m_info.get()})
        m_language.addWindow(w);
    SettingsModel &settings = main->settings();
    m_language.addList(QStringLiteral("Tfm_set"), QStringLiteral("cb_videobitrate"), ModelList(settings.cb_videobitrate));
    m_language.addList(QStringLiteral("Tfm_set"), QStringLiteral("cb_audiobitrate"), ModelList(settings.cb_audiobitrate));
    m_language.addList(QStringLiteral("Tfm_set"), QStringLiteral("cb_channel"), ModelList(settings.cb_channel));
    Tfm_set *set = m_set.get();
    // The finish choices have no list model. Instead, a shared string list collects the items: a
    // reset empties it, each added text appends to it, and every change passes the whole list to
    // the settings window. A reset followed by three texts leaves three items.
    auto finishItems = std::make_shared<QStringList>();
    m_language.addList(QStringLiteral("Tfm_set"), QStringLiteral("rg_finish"),
                       {[set, finishItems] {
                            finishItems->clear();
                            set->setFinishItems(*finishItems);
                        },
                        [set, finishItems](const QString &text) {
                            *finishItems << text;
                            set->setFinishItems(*finishItems);
                        }});
    // The main window calls this callback in FormShow, so the language is applied before the skin
    // is loaded.
    main->attachWindows(m_set.get(), m_add.get(), [this] { ApplyLanguage(m_main->texts(), m_language); });
    main->attachInfoWindow(m_info.get());
}

Program::~Program() = default;

void Program::shutDown()
{
    // Closing during a run has stopped it; the stopped encoders get a moment
    // to close their files, and nothing of theirs outlives the program.
    m_main->state().converting = false;
    // endAll is given three seconds to end the encoders before shutDown returns.
    m_outside.encoders.endAll(std::chrono::seconds(3));
}

ProgramDialogs::ProgramDialogs() : m_standard(std::make_unique<QtDialogs>()) {}

ProgramDialogs::~ProgramDialogs() = default;

void ProgramDialogs::setWindows(QWidget *owner, Tfm_dir *picker)
{
    // Replaces the dialogs made without an owner with ones owned by the main window. Until this
    // call, pickFolder falls back to the standard dialog.
    m_standard = std::make_unique<QtDialogs>(owner);
    m_picker = picker;
}

QString ProgramDialogs::pickFolder(const QString &caption)
{
    // Once the windows are set, folders are picked in the program's own folder window.
    return m_picker ? m_picker->pick(caption) : m_standard->pickFolder(caption);
}

PlayerLibraryPreload::PlayerLibraryPreload(QWidget &window) : m_window(&window)
{
    window.installEventFilter(this);
}

PlayerLibraryPreload::~PlayerLibraryPreload() = default;

bool PlayerLibraryPreload::eventFilter(QObject *watched, QEvent *event)
{
    // The filter removes itself on the window's first paint, so loading starts only once. The
    // zero-delay timer queues the start until the current paint has been handled.
    if (event->type() == QEvent::Paint && watched == m_window) {
        m_window->removeEventFilter(this);
        // Once this paint is done.
        QTimer::singleShot(0, this, [this] { m_loading = std::jthread([] { MpvLibraryProblem(); }); });
    }
    // The event is passed on, so the paint itself still happens.
    return QObject::eventFilter(watched, event);
}

namespace {

ProgramPaths PathsFor(const char *argv0, const QString &executableFolder)
{
    // With no executable folder given, the paths from argv[0] are used unchanged. Otherwise only
    // the folder is replaced, and the executable name and config folder are kept.
    const ProgramPaths own(argv0);
    if (executableFolder.isEmpty())
        return own;
    return ProgramPaths(executableFolder, own.executableName(), own.configFolder());
}

} // namespace

int ProgramMain(int argc, char *argv[], const ProgramMainHooks &hooks)
{
    // Before anything opens a file: a launcher may have closed them.
    HoldStandardDescriptors();
    // Fixed first: the logical name comes from argv[0], before anything else reads it.
    const ProgramPaths paths = PathsFor(argc > 0 ? argv[0] : nullptr, hooks.executableFolder);
    MessageErrorBox errorBox;
    // The error box exists before the application, so the application can report errors through it
    // from the start.
    GuardedApplication<QApplication> app(argc, argv, errorBox);
    QApplication::setApplicationDisplayName(QStringLiteral("Ravenmoor"));

    ProgramDialogs dialogs;
    DesktopShell shell;
    RunnerSourceProbe probe;
    EncoderProcesses encoders;
    std::unique_ptr<Program> program;
    // Hook dialogs replace the real ones only for the windows. The real ProgramDialogs still
    // receive the windows further down.
    Dialogs &asked = hooks.dialogs ? *hooks.dialogs : dialogs;
    // If building a window throws, for example because "wait.skn" is missing, the error box
    // reports it and the program exits with code 1.
    if (!RunGuarded(errorBox, [&] {
            program = std::make_unique<Program>(ProgramOutside{paths, errorBox, asked, shell, probe, encoders});
        }))
        return 1;
    Tfm_main &main = program->main();
    // Now that the main window exists, the error box is parented to it.
    errorBox.setParent(&main);
    dialogs.setWindows(&main, &program->folderPicker());

    // Made before show() so the filter sees the first paint. It is declared after program, so it
    // is destroyed first: its thread is joined while the windows still exist.
    const PlayerLibraryPreload playerLibrary(main);
    main.show();
    // showEvent sets skinFailed when the skin or layout cannot be loaded. The error has already
    // been shown, so the program ends with code 1 without entering the loop.
    if (main.skinFailed())
        return 1;
    if (hooks.onShown)
        hooks.onShown(main);
    const int code = app.exec();
    program->shutDown();
    return code;
}
