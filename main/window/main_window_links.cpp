/*
 * Opens the product's web pages, runs the first-start page, and loads the product links and the
 * update check for the main window. One HTTP client is shared by the first-run fetch and the
 * update check, and the check waits for the first-run fetch to finish. When the check reports a
 * new version, Timer3 starts; its first tick stops it and asks whether to open the update page.
 * Pages open through the shell, and a failure reported later is shown only if this object still
 * exists. Tfm_main::buildLinks creates the object and maps each ProductPage to its click method
 * through kPageClicks.
 */
#include "main/window/main_window_links.h"

#include "engine/language_texts.h"
#include "main/links/first_run.h"
#include "main/window/main_window.h"
#include "main/skin/skin_ini.h"
#include "main/links/update_check.h"
#include "main/links/web_links.h"
#include "platform/dialogs/dialogs.h"
#include "platform/errors/error_guard.h"
#include "platform/http/http_download.h"
#include "platform/paths/program_paths.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

// The delay between the update check's newVersion signal and the prompt. Timer3Timer stops the
// timer on its first tick, so each signal gives at most one prompt.
constexpr int kTimer3Ms = 1000;

// The prompt's text ends in a full-width question mark.
const QString kNewVersionKey = QStringLiteral("Now there's new version whether you update");
const QString kFullWidthQuestionMark = QStringLiteral("\uFF1F");
const QString kPageNotOpenedKey = QStringLiteral("The page could not be opened:");

using LinkClick = void (MainWindowLinks::*)();

// What each page of the window's menus and buttons opens.
constexpr std::pair<ProductPage, LinkClick> kPageClicks[] = {
    {ProductPage::HelpPage, &MainWindowLinks::Help1Click},
    {ProductPage::SupportPage, &MainWindowLinks::FeedbackandSupport1Click},
    {ProductPage::AboutPage, &MainWindowLinks::AboutRavenmoor1Click},
    {ProductPage::WebSitePage, &MainWindowLinks::bt_webClick},
    {ProductPage::WebSiteLink, &MainWindowLinks::MenuItem1Click},
    {ProductPage::SupportLink, &MainWindowLinks::MenuItem2Click},
    {ProductPage::VersionContactPage, &MainWindowLinks::MenuItem7Click},
};

} // namespace

// The timer and both fetches have this object as parent, so they are destroyed with it. m_http is
// handed to both fetches, so they share one client.
MainWindowLinks::MainWindowLinks(Services services)
    : m_services(std::move(services)), m_http(std::make_shared<HttpClient>()), Timer3(new QTimer(this)),
      m_updateCheck(new UpdateCheck(m_http, this)), m_firstRun(new FirstRunFetch(m_http, this))
{
    Timer3->setInterval(kTimer3Ms);
    // qOverload picks the argument-less start(). A repeated newVersion signal restarts the
    // one-second wait instead of stacking prompts.
    connect(m_updateCheck, &UpdateCheck::newVersion, Timer3, qOverload<>(&QTimer::start));
}

MainWindowLinks::~MainWindowLinks() = default;

QString MainWindowLinks::updateBase() const
{
    return m_services.skin.ReadString(QStringLiteral("update"), QStringLiteral("base"), QString());
}

// The information message appears when softinfo.dat is missing beside the executable or
// LoadProductLinks fails. The first-run page is opened before that, independent of the product
// links.
void MainWindowLinks::FirstStartAndProductLinks()
{
    const ProgramPaths &paths = m_services.paths;
    const FirstRunFolders folders{paths.executableFolder(), paths.configFolder()};
    if (IsFirstRun(folders)) {
        const QString help = LinkAddress(LinkCommand::Help1Click, m_services.version(), skinText());
        const QString page = m_services.texts.Lug(QStringLiteral("First"), QStringLiteral("web"), QString());
        FirstRunWeb(m_services.shell, pageToOpen(help), *m_firstRun, page, folders);
    }
    const QString table = paths.besideExecutable(QStringLiteral("softinfo.dat"));
    const bool loaded = QFile::exists(table) && LoadProductLinks(table, paths.settingsBaseName(), m_links);
    if (!loaded)
        m_services.dialogs.message(MessageKind::Information, m_services.texts.LoadLanguageLine(kProductLinksMissingLine));
}

void MainWindowLinks::StartUpdateCheck()
{
    const ProgramPaths &paths = m_services.paths;
    const QString update = QStringLiteral("update");
    const QString address = UpdateAddress(updateBase(), paths.executableName());
    const UpdateFolders folders{paths.besideExecutable(update), QDir(paths.configFolder()).filePath(update)};
    // One transfer at a time: the check waits for the first-run page, and so
    // carries the user agent that page set.
    if (m_firstRun->running())
        connect(
            m_firstRun, &FirstRunFetch::finished, m_updateCheck,
            [this, address, folders] { m_updateCheck->start(address, folders); }, Qt::SingleShotConnection);
    else
        m_updateCheck->start(address, folders);
}

// Stops first, so no further tick can ask again while the question is open. The update page name
// defaults to calderix.html, and an empty address from WebAddress opens nothing.
void MainWindowLinks::Timer3Timer()
{
    Timer3->stop();
    const QString text = m_services.texts.Lug(QStringLiteral("MessageDlg"), kNewVersionKey) + kFullWidthQuestionMark;
    if (!m_services.dialogs.ask(MessageKind::Information, text))
        return;
    const QString page =
        m_services.skin.ReadString(QStringLiteral("update"), QStringLiteral("name"), QStringLiteral("calderix.html"));
    const QString address = WebAddress(page, updateBase());
    if (!address.isEmpty())
        openPage(address);
}

// The lambda captures the SkinIni by reference, so the returned SkinText is usable only while the
// skin settings in m_services live.
SkinText MainWindowLinks::skinText() const
{
    const SkinIni &skin = m_services.skin;
    return [&skin](const QString &s, const QString &k, const QString &d) { return skin.ReadString(s, k, d); };
}

void MainWindowLinks::openLink(LinkCommand command)
{
    openAddress(LinkAddress(command, m_services.version(), skinText()));
}

// WebAddress returning an empty string means nothing is opened and no message is shown. Otherwise
// pageToOpen decides between the address and help.html beside the executable.
void MainWindowLinks::openAddress(const QString &text)
{
    const QString address = WebAddress(text);
    if (!address.isEmpty())
        openPage(pageToOpen(address));
}

// Only a failure the shell reports back is shown. The QPointer turns a report arriving after this
// object's destruction into a no-op.
void MainWindowLinks::openPage(const QString &address)
{
    // Said as any other failure is: the user asked for the page and sees nothing come.
    // The opener may fail long after the click, and this object may be gone by then.
    const QPointer<MainWindowLinks> self(this);
    m_services.shell.openPage(address, [self, address](const QString &reason) {
        if (!self)
            return;
        const Services &s = self->m_services;
        s.dialogs.message(MessageKind::Error, s.texts.Lug(QStringLiteral("MessageDlg"), kPageNotOpenedKey) +
                                                  QStringLiteral("\n") + address + QStringLiteral("\n") + reason);
    });
}

QString MainWindowLinks::pageToOpen(const QString &address) const
{
    return PageToOpen(address, m_services.paths.besideExecutable(QStringLiteral("help.html")));
}

void MainWindowLinks::Help1Click() { openLink(LinkCommand::Help1Click); }
void MainWindowLinks::FeedbackandSupport1Click() { openLink(LinkCommand::FeedbackandSupport1Click); }
void MainWindowLinks::AboutRavenmoor1Click() { openLink(LinkCommand::AboutRavenmoor1Click); }
void MainWindowLinks::bt_webClick() { openLink(LinkCommand::bt_webClick); }
// These two open link2 and link3 of the table filled by FirstStartAndProductLinks, so they depend
// on that call having run.
void MainWindowLinks::MenuItem1Click() { openAddress(m_links.link2); }
void MainWindowLinks::MenuItem2Click() { openAddress(m_links.link3); }
void MainWindowLinks::MenuItem7Click() { openAddress(ContactPageAddress(m_services.version())); }

void Tfm_main::buildLinks()
{
    // The version is read through a lambda, so the value that setVersion stores from the layout
    // file later is the one used, not the value at build time.
    m_links = std::make_unique<MainWindowLinks>(MainWindowLinks::Services{
        m_services.paths, m_services.dialogs, m_services.shell, m_skinIni, m_texts, [this] { return m_version; }});
    // A linear search of kPageClicks; a page not listed there does nothing.
    m_plugins.openPage = [this](ProductPage page) {
        for (const auto &[p, click] : kPageClicks)
            if (p == page)
                (m_links.get()->*click)();
    };
    // The prompt runs on the window's thread, under its error guard.
    connect(&m_links->timer3(), &QTimer::timeout, this,
            Guarded(m_services.errors, [this] { m_links->Timer3Timer(); }));
}
