/*
 * Builds and runs the main window. The constructor sets up the language texts, the skin file, the
 * profile catalogue, the settings file, the source commands and the conversion queue, then builds
 * the controls, menus, DVD parts, preview and links. The first show runs FormShow, which applies
 * the language, loads the skin and layout and then the settings; a skin failure hides the window
 * and marks it failed. Closing stops a run, a preview and an add, then saves the settings.
 * UpdateControlStates turns the list and run facts into enabled states for widgets, actions and
 * skin facets. eventFilter handles the title drag, leaving the output edit, closing the picker and
 * clicking the icon.
 */
#include "main/window/main_window.h"

#include "disc/dvd_titles.h"
#include "disc/preview_control.h"
#include "engine/dvd_conversion.h"
#include "platform/ifo/ifo_library.h"

#include "main/dialogs/hint_window.h"
#include "main/window/language_table.h"
#include "main/window/main_window_links.h"
#include "main/picker/picker_panels.h"
#include "main/dialogs/settings_window.h"
#include "main/window/source_list_view.h"
#include "platform/dialogs/dialogs.h"
#include "platform/errors/error_guard.h"
#include "platform/paths/program_paths.h"
#include "platform/shell/shell.h"
#include "platform/shell/tray_icon.h"
#include "platform/skin/skin.h"
#include "platform/skin/skin_error.h"
#include "skin_controls/controls/combo_box.h"
#include "skin_controls/controls/image_button.h"
#include "skin_controls/controls/popup_menu.h"
#include "skin_controls/drawing/image_drawing.h"
#include "skin_controls/theme/theme_resources.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The colour the program icon's bitmap marks see-through pixels with.
constexpr QRgb kProgramIconKey = 0xFF00FF;

// Buttons no layout key places; they exist for the control states.
constexpr const char *kUnplacedButtons[] = {"bt_cut", "bt_pause"};

} // namespace

// A static function that takes the window pointer: it builds the callbacks the conversion queue
// uses to reach back into the window, and is called while the members are still being initialised.
ConversionHooks Tfm_main::conversionHooks(Tfm_main *w)
{
    ConversionHooks hooks;
    hooks.updateControlStates = [w] { w->UpdateControlStates(); };
    hooks.setConvertProgress = [w](int p) { w->SetConvertProgress(p); };
    // Adding counts as under way during either a file probe or a DVD read, so the queue waits for
    // both.
    hooks.addingSources = [w] { return w->m_commands.isAdding() || w->dvdReading(); };
    hooks.convertNextItem = [w] { w->call(w->m_plugins.convertNextItem); };
    hooks.stopDvdRun = [w] { w->call(w->m_plugins.stopDvdRun); };
    SetFileJobHooks(hooks, w->m_state, w->m_settings, w->m_list, w->m_texts);
    return hooks;
}

SourceListHooks Tfm_main::sourceListHooks(Tfm_main *w)
{
    SourceListHooks hooks;
    // The hint window is raised only while it is showing, so this never opens it.
    hooks.bringHintWindowToFront = [w] {
        if (w->hintWindowShowing())
            w->BringHintWindowToFront();
    };
    hooks.rowClicked = [w] { w->call(w->m_plugins.rowClicked); };
    hooks.updateControlStates = [w] { w->UpdateControlStates(); };
    // Lets pending events run while the source list is busy, so the window keeps painting and
    // responding.
    hooks.pumpMessages = [] { QCoreApplication::processEvents(); };
    SetEstimateHook(hooks, w->m_state, w->m_settings, w->m_list);
    return hooks;
}

Tfm_main::Tfm_main(MainWindowServices services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services)),
      m_texts(m_services.paths.besideExecutable(QStringLiteral("language.info")),
              LanguageTexts::lugIni(m_services.paths.besideExecutable(QStringLiteral("lug.ini"))),
              [this] { return m_state.converting; }, this),
      m_skinIni(m_services.paths.besideExecutable(QStringLiteral("Skin.ini")),
                m_services.paths.configFile(QStringLiteral("Skin.ini"))),
      m_catalogue(m_state, m_settings, m_services.paths.executableFolder(),
                  [this](const QString &s, const QString &k, const QString &d) { return m_texts.Lug(s, k, d); }, *this,
                  m_estimateRows),
      m_settingsFile(m_state, m_settings, m_catalogue, m_services.paths, m_services.errors),
      m_commands(m_list, m_state, m_texts, m_services.dialogs, m_services.probe, m_services.paths.executableFolder(),
                 sourceListHooks(this)),
      m_queue(m_state, m_list, m_texts, m_services.dialogs, m_services.shell, m_services.runners,
              m_services.paths.executableFolder(), conversionHooks(this)),
      Skin1(new TSkin(this))
{
    // The skinned controls draw from the bitmaps the build puts beside the program.
    SetThemeResourceFolder(m_services.paths.besideExecutable(QStringLiteral("tsui")));
    useProgramIcon();
    // When the services give no notification icon, the window makes and owns its own TrayIcon.
    // m_tray points at whichever icon is in use.
    if (!m_services.notificationIcon)
        m_ownTray = std::make_unique<TrayIcon>();
    m_tray = m_services.notificationIcon ? m_services.notificationIcon : m_ownTray.get();
    // Tray messages run under the error guard, so an exception is shown in the error box instead
    // of leaving the event handler.
    m_tray->onMouse = [this](int message) { RunGuarded(m_services.errors, [&] { OnTrayIconMessage(message); }); };
    setObjectName(QStringLiteral("Tfm_main"));
    setWindowTitle(QStringLiteral("Ravenmoor"));
    // FormCreate: no profile, category or picker choice yet; title view, file mode, idle.
    m_state.currentProfile = -1;
    m_state.currentCategory = -1;
    m_state.previewing = false;
    m_state.converting = false;
    m_state.sourceMode = SourceMode::FileRows;
    // Why rows failed, kept beside the settings.
    m_state.conversionLog = m_services.paths.configFile(m_services.paths.settingsBaseName() + QStringLiteral(".log"));
    buildControls();
    buildMenus();
    buildDvdTitles();
    buildDvdRun();
    buildPreview();
    buildLinks();
    connectSkin();
}

// The program's icon, the one the skinned title bar draws, is the
// application's: every window and the notification-area icon show it. Without
// its bitmap the desktop's own icon stays.
void Tfm_main::useProgramIcon()
{
    try {
        // Pixels of the key colour become see-through. A missing MAINICON resource throws
        // TsuiResourceError, and the desktop's icon stays.
        const QImage icon = KeyedOut(LoadThemeResource(QStringLiteral("MAINICON")), kProgramIconKey);
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    } catch (const TsuiResourceError &) {
    }
}

Tfm_main::~Tfm_main()
{
    // The callback captures this and may sit on a notification icon given from outside, so it is
    // cleared before the window goes.
    m_tray->onMouse = nullptr;
}

// Program calls this after making these windows, because they are built with the main window as
// their parent.
void Tfm_main::attachWindows(Tfm_set *settingsWindow, Tfm_add *hintWindow, std::function<void()> applyLanguage)
{
    m_settingsWindow = settingsWindow;
    m_hintWindow = hintWindow;
    m_applyLanguage = std::move(applyLanguage);
}

void Tfm_main::buildControls()
{
    // Controls are given object names so that setControlEnabled and setControlVisible can find
    // them with findChild.
    const auto panel = [this](const char *name, QWidget *parent) {
        auto *w = new QWidget(parent);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Panel1 = panel("Panel1", this);
    // Picking a profile selects it in the catalogue. The other hooks show the converting warning
    // line and hide the preview. The last callback draws the back panel's frame through the skin
    // binding.
    m_picker = std::make_unique<ProfilePickerPanels>(
        this, m_services.paths.executableFolder(), m_services.paths.executableName(), m_state,
        PickerHooks{[this](int n) { m_catalogue.SelectProfile(n); }, [this] { WarnLine(kConvertingLine); },
                    [this] { HidePreviewPanel(); }},
        m_services.errors, [this](bool visible, const QRect &r) {
            ShowBackPanelFrame(m_binding, visible, r.left(), r.top(), r.width(), r.height());
        });
    pl_play = panel("pl_play", this);
    pl_play->setAutoFillBackground(true);
    pl_play->setPalette(QPalette(Qt::black));
    pl_appname = panel("pl_appname", this);
    img_name = new QLabel(pl_appname);
    img_name->setObjectName(QStringLiteral("img_name"));
    // The title label is filtered for dragging the window, and the main icon for opening the
    // profile picker.
    img_name->installEventFilter(this);
    im_mainico = new QLabel(this);
    im_mainico->setObjectName(QStringLiteral("im_mainico"));
    im_mainico->setToolTip(QStringLiteral("Try"));
    im_mainico->installEventFilter(this);

    for (const SkinButtonRow &row : SkinImageButtons())
        m_buttons[QString::fromLatin1(row.name)] = new TsuiImageButton(QString::fromLatin1(row.name), this);
    for (const char *name : kUnplacedButtons) {
        auto *button = new TsuiImageButton(QString::fromLatin1(name), this);
        button->hide();
        m_buttons[QString::fromLatin1(name)] = button;
    }
    // A press on a toolbar button or on the preview panel closes the picker
    // before the button's own click is handled; a button's hover shows its hint line.
    for (const auto &[name, button] : m_buttons) {
        // Each hint handler carries its own copy of its button's name.
        const auto hint = [this, control = name](bool over) {
            return Guarded(m_services.errors, [this, control, over] { ShowToolbarHint(m_texts, control, over); });
        };
        connect(button, &TsuiCustomButton::mouseEnter, this, hint(true));
        connect(button, &TsuiCustomButton::mouseMove, this, hint(true));
        connect(button, &TsuiCustomButton::mouseExit, this, hint(false));
        connect(button, &TsuiCustomButton::mouseDown, this,
                Guarded(m_services.errors, [this] { SetPickerVisible(false); }));
    }
    pl_play->installEventFilter(this);
    connectButtons();

    cb_audio = new TsuiComboBox(QStringLiteral("cb_audio"), this);
    cb_subtitle = new TsuiComboBox(QStringLiteral("cb_subtitle"), this);
    ed_output = new QLineEdit(this);
    ed_output->setObjectName(QStringLiteral("ed_output"));
    ed_output->installEventFilter(this);
    // textEdited fires only on the user's edits, not on setText, so m_outputTyped is set only when
    // the user typed.
    connect(ed_output, &QLineEdit::textEdited, this, [this] { m_outputTyped = true; });

    lv = new SourceListView(m_list, this);
    lv->onMouseDown = [this] { SetPickerVisible(false); };
    lv->onSelectionChanged = [this] {
        call(m_plugins.rowClicked);
        UpdateControlStates();
    };
    connect(lv, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A right-click in the list opens the edit popup at the click point, mapped from the
        // viewport to the screen.
        m_menus.value(PopupMenuId::zm_pop_edit)->popup(lv->viewport()->mapToGlobal(at));
    });
    // The open picker covers the controls beneath it.
    m_picker->bringToFront();
    buildRenameEditor();
}

void Tfm_main::connectSkin()
{
    ErrorBox &box = m_services.errors;
    connect(Skin1, &TSkin::OnClick, this,
            Guarded(box, [this](ISkinObject *source) { Skin1Click(source->GetObjectName(), *this); }));
    connect(Skin1, &TSkin::OnMouseDown, this,
            Guarded(box, [this](ISkinObject *source, int, int, int) {
                m_outputRefusalShown = false; // a new press: what it refuses is shown anew
                Skin1MouseDown(source->GetObjectName(), *this);
            }));
    connect(Skin1, &TSkin::OnMouseMove, this,
            Guarded(box, [this](ISkinObject *source, int, int) { Skin1MouseMove(source->GetObjectName(), *this); }));
    connect(Skin1, &TSkin::OnScrollTrack, this,
            Guarded(box, [this](ISkinObject *source, int) { Skin1ScrollTrack(source); }));
    connect(Skin1, &TSkin::OnMouseUp, this, Guarded(box, [this](ISkinObject *source, int button, int x, int y) {
                // The mouse-up is forwarded only when a handler for it is set.
                if (m_plugins.skinMouseUp)
                    m_plugins.skinMouseUp(source, button, x, y);
            }));
}

void Tfm_main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Without its skin or its layout the window cannot work: the program reports it and ends.
    QString skinFailure;
    // Errors other than SkinError are reported by the guard, and the window stays open. A
    // SkinError's text is kept and shown afterwards, the window is hidden, and ProgramMain then
    // sees skinFailed and returns 1.
    RunGuarded(m_services.errors, [&] {
        try {
            FormShow();
        } catch (const SkinError &e) {
            skinFailure = QString::fromUtf8(e.what());
        }
    });
    if (skinFailure.isEmpty())
        return;
    m_skinFailed = true;
    m_services.errors.showError(skinFailure);
    hide();
}

void Tfm_main::FormShow()
{
    // m_executableName is still empty only on the first show. Once it is set further down, every
    // later show returns here.
    if (!m_executableName.isEmpty())
        return;
    // The language is applied before the skin and layout are read.
    call(m_applyLanguage);
    SetupSkin();
    SetPickerVisible(false);
    m_executableName = m_services.paths.executableName();
    const LugLookup lug = [this](const QString &s, const QString &k, const QString &d) { return m_texts.Lug(s, k, d); };
    // The file is checked before it is read, so a missing or incomplete Skin.ini is reported as
    // such rather than through one of its values.
    CheckSkinIni(m_skinIni, lug);
    LoadSkinLayout(m_skinIni, m_services.paths.executableFolder(), m_executableName, lug, *this);
    m_links->FirstStartAndProductLinks();
    m_picker->picker().RestoreAllButtons();
    m_picker->picker().LayoutProfileStrip();
    // The settings load after the picker's buttons are restored and its strip is laid out. The
    // picker is then told the settings are in, and ed_output shows the stored output folder.
    m_settingsFile.LoadSettings();
    m_picker->picker().SettingsLoaded();
    ed_output->setText(m_settings.ed_output);
    m_list.setVisible(false);
    m_buttons.at(QStringLiteral("bt_dvdopen"))->setFocus();
    m_playBarDrag = false;
    // Resets the view: no back panel, a hidden play bar at 0, a hidden preview and 0 progress.
    ShowBackPanel(false, 0, 0, 0, 0);
    UpdateControlStates();
    m_binding.play_bar.setVisible(false);
    m_binding.play_bar.redraw();
    pl_play->hide();
    SetPlayBarPosition(0);
    SetConvertProgress(0);
    m_links->StartUpdateCheck();
}

void Tfm_main::SetupSkin()
{
    // Loads "skn.skn" from beside the executable and binds the window's named skin objects.
    Skin1->LoadSkinFile(m_services.paths.besideExecutable(QStringLiteral("skn.skn")));
    Skin1->ApplySkinToWindow(this);
    Skin1->ApplySkinSection(this, QStringLiteral("popravenmoor"));
    BindSkinObjects(*Skin1->GetWindowObject(this), m_binding);
    m_skinButtons.clear();
    for (const SkinButtonRule &rule : SkinButtonRules()) {
        ISkinObject *o = Skin1->GetWindowObject(this)->FindChildObject(QString::fromLatin1(rule.skinObject));
        // One entry per rule, with null where the skin has no such object, so that index i matches
        // SkinButtonRules()[i] in UpdateControlStates.
        m_skinButtons.push_back(o ? o->FrameFacet() : nullptr);
    }
}

void Tfm_main::closeEvent(QCloseEvent *event)
{
    // No run goes on unseen: the Stop question first. No keeps the window and the run.
    if (m_state.converting) {
        m_queue.StopConversion();
        // StopConversion asks before stopping. If a run is still going afterwards, the answer was
        // No: the close is refused and the run continues.
        if (m_state.converting) {
            event->ignore();
            return;
        }
    }
    // The player and its thread end with the window, and so do the probes of an add.
    if (m_state.previewing)
        StopPreview();
    // Cancelled whether or not an add is under way.
    m_commands.CancelAdding();
    FormCloseQuery();
    event->accept();
}

void Tfm_main::FormCloseQuery()
{
    try {
        // Any exception is swallowed, so a settings file that cannot be written never blocks
        // closing.
        m_settingsFile.SaveSettings();
    } catch (...) {
        // Closing never fails: a settings file that cannot be written is given up.
    }
}

bool Tfm_main::eventFilter(QObject *watched, QEvent *event)
{
    // When the rename editor handles an event, false still lets the editor receive it.
    if (watched == edt_tit && renameEditorEvent(event))
        return false;
    if (watched == ed_output && event->type() == QEvent::FocusOut) {
        // Leaving the output edit runs ed_outputExit, and the focus change still reaches the edit.
        RunGuarded(m_services.errors, [this] { ed_outputExit(); });
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == pl_play) {
        // A press on the preview panel closes the picker, and the press still reaches the panel.
        RunGuarded(m_services.errors, [this] { SetPickerVisible(false); });
        return false;
    }
    if (watched == im_mainico && event->type() == QEvent::MouseButtonRelease) {
        RunGuarded(m_services.errors, [this] { ShowProfilePicker(); });
        // Releasing the mouse on the main icon opens the picker and consumes the release.
        return true;
    }
    if (watched != img_name)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_titleDrag.press(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        // The button state is read live, so a move with the left button up yields no new position.
        const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
        // move() returns the new window position, computed from the current position and the
        // point, only while a drag is under way.
        if (const auto to = m_titleDrag.move(pos(), at, leftDown))
            move(*to);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_titleDrag.release();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tfm_main::UpdateControlStates()
{
    ControlFacts facts;
    facts.rowCount = m_list.rowCount();
    facts.selectedRow = m_list.selectedRow();
    facts.previewing = m_state.previewing;
    facts.converting = m_state.converting;
    facts.mode = m_state.sourceMode;
    // The previous states are passed in with the new facts, so the result can depend on them.
    m_controlStates = ::UpdateControlStates(facts, m_controlStates);
    ApplyControlStates(m_controlStates, *this);
    const auto rules = SkinButtonRules();
    // Runs only over the facets SetupSkin recorded, and skips null entries where the skin has no
    // object.
    for (size_t i = 0; i < m_skinButtons.size(); ++i)
        if (m_skinButtons[i])
            m_skinButtons[i]->SetEnabled(m_controlStates.enabled(QString::fromLatin1(rules[i].control)));
}

void Tfm_main::setControlEnabled(const QString &control, bool enabled)
{
    // findChild searches all descendants by object name and takes the first match. A name that
    // matches neither a widget nor an action changes nothing.
    QObject *o = findChild<QObject *>(control);
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setEnabled(enabled);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setEnabled(enabled);
}

void Tfm_main::setControlVisible(const QString &control, bool visible)
{
    QObject *o = findChild<QObject *>(control);
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setVisible(visible);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setVisible(visible);
}

void Tfm_main::SetPlayBarPosition(int p)
{
    ::SetPlayBarPosition(m_binding, m_skinIni, p);
}

// The progress display also shows the last encoder line.
void Tfm_main::SetConvertProgress(int p)
{
    ::SetConvertProgress(m_binding, m_skinIni, p, m_state.lastEncoderLine);
}

void Tfm_main::ShowBackPanel(bool visible, int left, int top, int width, int height)
{
    // The picker then draws the frame through the callback given in buildControls.
    m_picker->showBackPanel(visible, QRect(left, top, width, height));
}

void Tfm_main::Skin1ScrollTrack(ISkinObject *source)
{
    ScrollTrackFacts facts;
    facts.dragArmed = m_playBarDrag;
    facts.rowCount = m_list.rowCount();
    facts.currentRow = m_list.selectedRow();
    facts.sliderPosition = m_binding.play_bar.position();
    facts.mode = m_state.sourceMode;
    facts.previewing = m_state.previewing;
    // Duration and title seconds are filled only when a row is selected. Otherwise they stay as
    // the struct's defaults.
    if (facts.currentRow >= 0) {
        facts.rowDuration = m_list.row(facts.currentRow).subItems[SourceRow::OriginalTime];
        facts.titleSeconds = m_list.convertInfo().value(facts.currentRow).length;
    }
    const auto result = ::Skin1ScrollTrack(source->GetObjectName(), facts);
    // No result means the track changes nothing. A play time is written only when the result has
    // one, and the bar then moves to the result's position.
    if (!result)
        return;
    if (result->playTime) {
        m_binding.play_time.setText(*result->playTime);
        m_binding.play_time.redraw();
    }
    SetPlayBarPosition(result->barPosition);
}
