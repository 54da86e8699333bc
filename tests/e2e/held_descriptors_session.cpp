// The real program, from its entry on, in a session that a test runs with its
// standard descriptors as a launcher may leave them (held_descriptors_test):
//
//   held_descriptors_session <clip> <dvd folder> <output folder> <report>
//
// It previews the clip twice and converts it, then previews the DVD's first
// title twice and rips it, as a user does with the window's buttons. After
// each step it adds a line to the report: the step, then what descriptors 0,
// 1 and 2 lead to ("closed" for none), or "failed: " and what went wrong.
// Exits 0 when every step went as it should, 1 otherwise.

#include "disc/preview_control.h"
#include "engine/engine_state.h"
#include "engine/source_list.h"
#include "main/picker/picker_controller.h"
#include "main/picker/picker_panels.h"
#include "main/program.h"
#include "main/window/main_window.h"
#include "platform/dialogs/recording_dialogs.h"
#include "platform/skin/skin.h"
#include "skin_controls/controls/image_button.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <unistd.h>

namespace {

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

QString Descriptor(int fd)
{
    char target[256];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                                 sizeof target - 1);
    return n < 0 ? QStringLiteral("closed") : QString::fromLocal8Bit(target, int(n));
}

class Session {
public:
    Session(Tfm_main &window, RecordingDialogs &dialogs, QFile &report)
        : m_window(window), m_dialogs(dialogs), m_report(report)
    {
    }

    bool run(const QString &clip, const QString &disc, const QString &output)
    {
        m_window.skinIni().WriteBool(QStringLiteral("play"), QStringLiteral("hint"), false);
        m_window.settings().ed_output = output;
        m_window.picker().picker().ButtonClick(27); // iPod 320x240 MPEG-4: quick to encode

        m_dialogs.fileChoices << QStringList{clip};
        m_window.AddFilesDialog();
        if (!check("file added", m_window.sourceList().rowCount() == 1))
            return false;
        m_window.sourceList().selectOnly(0);
        if (!preview("file preview 1") || !preview("file preview 2") || !convert("file converted"))
            return false;

        m_dialogs.answers << true;
        m_window.ClearSourceList();
        m_dialogs.folderChoices << disc;
        m_window.OpenDvdFolder();
        if (!check("disc opened", m_window.sourceList().rowCount() > 1))
            return false;
        for (int row = 1; row < m_window.sourceList().rowCount(); ++row)
            m_window.sourceList().setChecked(row, false);
        m_window.sourceList().selectOnly(0);
        return preview("dvd preview 1") && preview("dvd preview 2") && convert("title ripped");
    }

private:
    void line(const QString &text)
    {
        m_report.write(text.toUtf8() + '\n');
        m_report.flush();
    }
    bool check(const QString &step, bool passed, const QString &what = {})
    {
        if (!passed)
            line(QStringLiteral("failed: %1 %2 %3").arg(step, what, m_dialogs.texts().join(QStringLiteral(" | "))));
        return passed;
    }
    void descriptors(const QString &step)
    {
        line(QStringLiteral("%1: %2 %3 %4").arg(step, Descriptor(0), Descriptor(1), Descriptor(2)));
    }
    void clickObject(const char *object)
    {
        ISkinObject *o = m_window.skin().GetWindowObject(&m_window)->FindChildObject(QString::fromLatin1(object));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, o->FrameFacet()->GetRect().toQRect().center());
    }
    // Play, two seconds of pictures, Stop.
    bool preview(const QString &step)
    {
        m_window.findChild<TsuiImageButton *>(QStringLiteral("bt_play"))->click();
        if (!check(step, WaitUntil([&] { return m_window.binding().play_bar.frame->IsVisible(); }, 15000),
                   QStringLiteral("no picture came")))
            return false;
        QTest::qWait(2000);
        descriptors(step + QStringLiteral(" playing"));
        clickObject("stop");
        if (!check(step,
                   WaitUntil([&] { return !m_window.state().previewing && !m_window.preview().workerRunning(); },
                             5000),
                   QStringLiteral("did not stop")))
            return false;
        descriptors(step + QStringLiteral(" stopped"));
        return true;
    }
    bool convert(const QString &step)
    {
        m_window.StartConversion();
        const bool ended = WaitUntil([&] { return !m_window.state().converting; }, 90000);
        const SourceRow &row = m_window.sourceList().row(0);
        if (!check(step, ended && row.subItems[SourceRow::Status] == QStringLiteral("Finish"),
                   row.subItems[SourceRow::Status] + QStringLiteral(" ") + row.note))
            return false;
        descriptors(step);
        return true;
    }

    Tfm_main &m_window;
    RecordingDialogs &m_dialogs;
    QFile &m_report;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5)
        return 2;
    const QString clip = QString::fromLocal8Bit(argv[1]), disc = QString::fromLocal8Bit(argv[2]),
                  output = QString::fromLocal8Bit(argv[3]), reportPath = QString::fromLocal8Bit(argv[4]);
    // The program as the user starts it: by its own name, with no arguments.
    static char name[] = "ravenmoor";
    char *args[] = {name, nullptr};
    int count = 1;
    RecordingDialogs dialogs;
    QFile report(reportPath);
    bool passed = false;
    ProgramMainHooks hooks;
    hooks.executableFolder = QStringLiteral(RAVENMOOR_BIN_DIR);
    hooks.dialogs = &dialogs;
    hooks.onShown = [&](Tfm_main &window) {
        QTimer::singleShot(0, &window, [&] {
            if (report.open(QIODevice::WriteOnly))
                passed = Session(window, dialogs, report).run(clip, disc, output);
            QCoreApplication::exit(0);
        });
    };
    const int code = ProgramMain(count, args, hooks);
    return code == 0 && passed ? 0 : 1;
}
