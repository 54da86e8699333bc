/*
 * Drives a DVD run, one rip at a time. ConvertNextItem walks the list from currentRowIndex.
 * startRow builds a row's job into the shared EngineState and claims its output file in the folder
 * opened at Start, and StartEncoderJob then launches one encoder runner on it. The runner's lines
 * reach JvCreateProcessRead, which turns them into progress, while two one-second timers creep the
 * bar before the first progress line and count elapsed and remaining time. The runner's end
 * reaches JvCreateProcessTerminate, which settles the row and calls nextRow, back into
 * ConvertNextItem; a clean row gets its Finish status one step late, from m_wellFinishedRow. Every
 * end (endRun, endRunWithMessage, StopDvdRun) emits runEnded, and stopped runners wait in
 * m_stopping with their claims until their own end arrives.
 */
#include "engine/dvd_conversion.h"

#include "engine/conversion_queue.h"
#include "engine/encoder_command_line.h"
#include "engine/encoder_progress.h"
#include "engine/engine_state.h"
#include "engine/language_texts.h"
#include "engine/settings_model.h"
#include "engine/source_list.h"
#include "engine/text_helpers.h"
#include "engine/vts_address.h"
#include "platform/dialogs/dialogs.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace {

// The language line nextRow loads after every row's end.
constexpr int kLineReady = 25;

} // namespace

// Both timers tick once a second, and the handlers count on that: one tick is one hundredth of a
// percent of creep and one second of elapsed time.
DvdConversion::DvdConversion(EngineState &state, SourceList &list, const SettingsModel &settings,
                             const LanguageTexts &texts, Dialogs &dialogs, Shell &shell, DvdRunDisplay &display,
                             EncoderRunnerFactory runners, QString programFolder, DvdRunHooks hooks, QObject *parent)
    : QObject(parent), m_state(state), m_list(list), m_settings(settings), m_texts(texts), m_dialogs(dialogs),
      m_shell(shell), m_display(display), m_runners(std::move(runners)), m_programFolder(std::move(programFolder)),
      m_hooks(std::move(hooks))
{
    m_timer2.setInterval(kTimerMs);
    m_convertUsed.setInterval(kTimerMs);
    connect(&m_timer2, &QTimer::timeout, this, &DvdConversion::Timer2Timer);
    connect(&m_convertUsed, &QTimer::timeout, this, &DvdConversion::Convert_usedTimer);
    // The folder is held by the run and its rips' claims alone: idle, nothing of it is open.
    connect(this, &DvdConversion::runEnded, this, [this] { m_state.runFolder.reset(); });
}

// Ends the current encoder and every stopped one still ending; the runners themselves go with the
// unique_ptr members afterwards.
DvdConversion::~DvdConversion()
{
    // Nothing may outlive the window it reports to.
    if (m_runner)
        m_runner->terminate();
    for (Stopped &stopped : m_stopping)
        stopped.runner->terminate();
}

int DvdConversion::liveEncoders() const
{
    // Stopped runners count until their ended signal erases them from m_stopping, e.g. two stopped
    // and a new rip running give 3.
    return int(m_stopping.size()) + (m_runner ? 1 : 0);
}

void DvdConversion::setConvertProgress(int p) const
{
    if (m_hooks.setConvertProgress)
        m_hooks.setConvertProgress(p);
}

// Deletion waits for the event loop because retire is called from inside a runner's own ended
// signal, and the sender must not be destroyed while it is emitting.
void DvdConversion::retire(std::unique_ptr<EncoderSlotRunner> runner)
{
    if (runner)
        runner.release()->deleteLater();
}

void DvdConversion::markPreviousRow()
{
    // Runs one step late: with the index already on the next row, it settles the row whose rip
    // just ended, since a clean finish gets its Finish status only here.
    const int previous = m_state.currentRowIndex - 1;
    if (previous < 0 || previous >= m_list.rowCount())
        return;
    const SourceRow &row = m_list.row(previous);
    // Only a rip that ended well: "Failed" and "Stop" stay. Its note is a warning.
    if (row.checked && row.subItems[SourceRow::Status] != u"Ready" && previous == m_wellFinishedRow)
        m_list.setStatus(previous, row.note.isEmpty() ? kStatusFinish : kStatusFinishWarning);
}

void DvdConversion::ConvertNextItem()
{
    if (!m_state.converting)
        return;
    // Row 0 means a fresh run, so the output names handed out and the well-finished row of any
    // earlier run are forgotten.
    if (m_state.currentRowIndex == 0) {
        m_state.usedOutputNames.clear();
        m_wellFinishedRow = -1;
    }
    // Unchecked rows are stepped over here rather than by calling again, so a
    // long run of them cannot deepen the stack.
    for (;;) {
        markPreviousRow();
        const int index = m_state.currentRowIndex;
        // Out-of-range and unchecked rows alike move the index on, e.g. rows 0 and 1 unchecked and
        // row 2 checked start row 2 on the third pass.
        if (index >= 0 && index < m_list.rowCount() && m_list.row(index).checked) {
            startRow(index);
            return;
        }
        ++m_state.currentRowIndex;
        // An empty list ends at once: index 0 moves to 1, which is past rowCount - 1 = -1, and
        // endRun then sees 1 > rowCount 0 and skips runFinished.
        if (m_state.currentRowIndex > m_list.rowCount() - 1) {
            endRun();
            return;
        }
    }
}

void DvdConversion::startRow(int row)
{
    const QString caption = m_list.row(row).caption;
    // value() gives a default TConvertInfo and ClipRange when these lists hold fewer entries than
    // rows.
    const TConvertInfo dvd = m_list.convertInfo().value(row);
    const ClipRange clip = m_list.clipRanges().value(row);
    // Sets the planned path and blanks the running texts before the build, so the previous rip's
    // texts are gone even when the build throws.
    MakeUniqueOutputName(m_state, caption, m_display);
    try {
        // BuildDvdJob throws FrameSizeError from its frame-size check or its aspect piece; any
        // std::exception here ends the whole run, not just the row.
        BuildDvdJob(m_state, m_settings, caption, m_list.originalInfo().value(row), dvd, VtsAddress(dvd, clip));
    } catch (const std::exception &e) {
        // The translated refusal is preferred when the frame size is the cause; any other
        // exception shows its own text.
        const QString refusal = FrameSizeRefusal(m_state, m_settings, [this](const QString &s, const QString &k,
                                                                             const QString &d) { return m_texts.Lug(s, k, d); });
        endRunWithMessage(refusal.isEmpty() ? QString::fromUtf8(e.what()) : refusal);
        return;
    }
    // Found and made now, in the folder opened at Start: its path may lead elsewhere by now.
    QString reason = QStringLiteral("no output folder was opened");
    // The planned path is passed empty, so ClaimOutput tries the stem's own name first and checks
    // every name, that one included, against the run's handed-out set.
    m_claim = m_state.runFolder ? ClaimOutput(m_state.runFolder, QString(), m_state.currentOutputName,
                                              m_state.usedOutputNames, &reason)
                                : nullptr;
    // A failed claim fails only this row; the run goes on with the next.
    if (!m_claim) {
        EndRow(m_list, row, kStatusFailed,
               ClaimFailureNote(m_state.runFolder.get(), reason, m_state.currentJob.output), m_state.currentJob,
               m_state.conversionLog);
        // From the event loop, so a run of such rows goes on row by row.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Stop may come between the post and this call, so the run continues only while it
                // is still converting.
                if (m_state.converting)
                    nextRow();
            },
            Qt::QueuedConnection);
        return;
    }
    // The claimed path may be a numbered one when the planned name was already taken.
    m_state.currentJob.output = m_claim->path();
    // The job's own name (a chapter's caption loses its leading blanks).
    m_display.setJobText(QStringLiteral("filepath"), m_state.currentJob.output);
    // The bar restarts at 0 before the start, and Timer2 starts only after a successful start, so
    // a failed start leaves no creep running.
    setConvertProgress(0);
    if (StartEncoderJob(m_state.currentJob))
        m_timer2.start();
}

bool DvdConversion::StartEncoderJob(const intputrec &job)
{
    // Every counter starts from zero for each job, because Convert_usedTimer divides by
    // elapsedSeconds and the shown progress adds tickCount.
    m_state.elapsedSeconds = 0;
    m_state.remainingSeconds = 0;
    m_state.tickCount = 0; // each job creeps from 0, whatever the one before collected
    m_state.convertProgress = 0;
    // Convert_used starts before the encoder does; if the start fails, endRunWithMessage stops it
    // through hideJobDisplay.
    m_convertUsed.start();
    if (m_state.converting)
        m_display.hidePreviewPanel();
    m_display.setConvertInfoVisible(true);

    // The address check keeps a call with currentJob itself from copying the record onto itself.
    if (&job != &m_state.currentJob)
        m_state.currentJob = job;
    // Messages and the row's note belong to this job alone; markPreviousRow later reads that note
    // to choose the warning status.
    m_messages.clear();
    m_list.setNote(m_state.currentRowIndex, {});
    m_state.currentJob.encoderPath = QDir(m_programFolder).filePath(QStringLiteral("mydvd.dll"));
    m_state.currentJob.workingFolder = m_programFolder;
    measureOutput();

    retire(std::move(m_runner));
    m_runner = m_runners();
    EncoderSlotRunner *runner = m_runner.get();
    // DVD rips run at normal priority, not at the runner's idle default.
    runner->setIdlePriority(false);
    connect(runner, &EncoderSlotRunner::lineRead, this, [this, runner](const QString &line, bool fresh) {
        // A replaced or stopped runner keeps its connections, so the pointer check drops its lines
        // before they can move the current row's progress.
        if (m_runner.get() == runner)
            JvCreateProcessRead(line, fresh);
    });
    connect(runner, &EncoderSlotRunner::ended, this, [this, runner](quint32 exitCode) {
        if (m_runner.get() == runner) {
            JvCreateProcessTerminate(exitCode);
            return;
        }
        // A stopped encoder has ended: it reports nothing to whatever runs now,
        // and its output goes when nothing was written into it.
        for (auto it = m_stopping.begin(); it != m_stopping.end(); ++it) {
            if (it->runner.get() == runner) {
                if (it->claim && it->claim->standing() == OutputClaim::Standing::Empty)
                    it->claim->remove();
                retire(std::move(it->runner));
                m_stopping.erase(it);
                break;
            }
        }
    });

    const int row = m_state.currentRowIndex;
    // The runner writes into the claimed file's descriptor; the claim stays in m_claim until
    // JvCreateProcessTerminate or StopDvdRun takes it.
    runner->setOutputFile(m_claim ? m_claim->fd() : -1);
    try {
        runner->start(DvdTitleCommandLine(m_state.currentJob), m_programFolder);
    } catch (const std::exception &e) {
        // Undoes what this call set up (the runner, the just-made output file and the claim), then
        // fails the row and ends the whole run.
        retire(std::move(m_runner));
        if (m_claim)
            m_claim->remove();
        m_claim.reset();
        EndRow(m_list, row, kStatusFailed, QString::fromUtf8(e.what()), m_state.currentJob, m_state.conversionLog);
        endRunWithMessage(m_texts.Lug(QStringLiteral("MessageDlg"), QStringLiteral("The encoder could not be started.")) +
                          QStringLiteral("\n") + QString::fromUtf8(e.what()));
        return false;
    }
    emit jobStarted(row);
    return true;
}

void DvdConversion::Timer2Timer()
{
    // One tick per second of creep, capped at kMaxTicks = 5000, i.e. at most 50.00% before the
    // first progress line.
    m_state.tickCount = qMin(m_state.tickCount + 1, kMaxTicks);
    ShowItemProgress(m_state.tickCount);
}

void DvdConversion::ShowItemProgress(int p)
{
    // The first progress line stops Timer2, so from then on p is the encoder's share and the
    // frozen tick count is added, e.g. 120 ticks and a share of 4940 show 50.60%.
    if (!m_timer2.isActive())
        p += m_state.tickCount;
    // Seconds past the clip's length push the share to 9999, and the added ticks would go beyond
    // that; the cap holds the text at 99.99%.
    p = qMin(p, 9999);
    setConvertProgress(p);
    const int row = m_state.currentRowIndex;
    if (row >= 0 && row <= m_list.rowCount() - 1)
        m_list.setStatus(row, ProgressPercentText(p));
}

void DvdConversion::JvCreateProcessRead(const QString &line, bool)
{
    m_messages.read(line);
    // Lines without a usable time, the first status lines at "time=0.04" among them, give 0 and
    // leave the creep running.
    const int32_t seconds = ParseEncoderSeconds(line);
    m_state.lastEncoderSeconds = seconds;
    if (seconds == 0)
        return;
    // The first line with seconds stops the creep for the rest of this job; the tick count then
    // stays fixed and takes its part of the scale off the encoder's share.
    m_timer2.stop();
    const int p = ProgressFromSeconds(seconds, m_state.currentClipSeconds, m_state.tickCount);
    // convertProgress keeps the encoder's share without the ticks, which is what Convert_usedTimer
    // divides.
    m_state.convertProgress = p;
    ShowItemProgress(p);
    RefreshConvertStatus();
    m_state.lastEncoderLine = line;
}

void DvdConversion::measureOutput()
{
    // The file being written, whatever its name leads to; empty counts as nothing written yet.
    const qint64 size = m_claim ? m_claim->size() : 0;
    // Whole KiB rounded down, e.g. 1536000 bytes show 1500 KB; no claim or no bytes show 1.
    m_state.outputSizeKb = size > 0 ? size / 1024 : 1;
}

void DvdConversion::Convert_usedTimer()
{
    ++m_state.elapsedSeconds;
    // Hundredths of a percent per second; before the first progress line it is 0, and
    // remainingSeconds keeps the 0 StartEncoderJob set.
    const double rate = double(m_state.convertProgress) / m_state.elapsedSeconds;
    if (rate > 0) {
        // What is left of the encoder's own part of the scale; the creep is already in the past.
        const int left = qMax(0, 10000 - m_state.tickCount - m_state.convertProgress);
        // E.g. 120 ticks and a share of 2470 after 100 s: rate 24.7, left 7410, remaining 300 s.
        const double remaining = std::nearbyint(left / rate); // halves to even
        // The clamp keeps a tiny rate from overflowing the int32 conversion.
        m_state.remainingSeconds =
            int32_t(qMin(remaining, double(std::numeric_limits<int32_t>::max())));
    }
    measureOutput();
}

void DvdConversion::RefreshConvertStatus()
{
    const QString output = m_state.currentJob.output;
    // Called with each progress line, so these texts change with the encoder's output, not with
    // each timer tick.
    m_display.setJobText(QStringLiteral("filename"), QFileInfo(output).fileName());
    m_display.setJobText(QStringLiteral("filesize"), QString::number(m_state.outputSizeKb) + QStringLiteral(" KB"));
    m_display.setJobText(QStringLiteral("filepath"), output);
    m_display.setJobText(QStringLiteral("usedtime"), SecondsToHms(m_state.elapsedSeconds));
    m_display.setJobText(QStringLiteral("resttime"), SecondsToHms(m_state.remainingSeconds));
}

void DvdConversion::hideJobDisplay()
{
    // Both timers stop with the panels, so no tick lands after a rip has ended.
    m_display.hidePreviewPanel();
    m_display.setConvertInfoVisible(false);
    m_timer2.stop();
    m_convertUsed.stop();
}

void DvdConversion::JvCreateProcessTerminate(quint32 exitCode)
{
    // The row is read first; nextRow at the end moves currentRowIndex on.
    const int row = m_state.currentRowIndex;
    hideJobDisplay();
    m_state.lastEncoderLine.clear();
    setConvertProgress(0);
    // Let go when this rip's end is handled, whatever the end.
    std::unique_ptr<OutputClaim> claim = std::move(m_claim);
    // A missing claim counts as Replaced, which still fails the row; with no claim the generic
    // failure note is used, since the replaced note needs the claim.
    const OutputClaim::Standing output = claim ? claim->standing() : OutputClaim::Standing::Replaced;
    const bool written = output == OutputClaim::Standing::Written;
    // Only a zero exit code with output written counts as well finished, e.g. exit 0 with an empty
    // file fails and the empty file is removed.
    if (exitCode == 0 && written) {
        m_wellFinishedRow = row;
        // The status comes with the next step; the warning, if any, now.
        const QString warning = m_messages.lastWarning();
        if (!warning.isEmpty())
            EndRow(m_list, row, kStatusFinishWarning, warning, m_state.currentJob, m_state.conversionLog);
    } else {
        // Empty output is deleted; Written or Replaced output is left as it is.
        if (output == OutputClaim::Standing::Empty)
            claim->remove();
        const QString note = exitCode == 0 && claim && output == OutputClaim::Standing::Replaced
                                 ? ReplacedOutputNote(*claim)
                                 : FailureNote(m_messages, exitCode, written);
        EndRow(m_list, row, kStatusFailed, note, m_state.currentJob, m_state.conversionLog);
    }
    // Let go now: the next step may wait on a message.
    claim.reset();
    retire(std::move(m_runner));
    nextRow();
}

void DvdConversion::nextRow()
{
    // The index moves before either branch, so after the last row endRun sees it equal to
    // rowCount.
    ++m_state.currentRowIndex;
    m_texts.LoadLanguageLine(kLineReady);
    if (m_state.currentRowIndex > m_list.rowCount() - 1) {
        endRun();
        return;
    }
    ConvertNextItem();
}

void DvdConversion::endRun()
{
    m_state.converting = false;
    if (m_hooks.updateControlStates)
        m_hooks.updateControlStates();
    // True after a normal walk past the last row (index == rowCount); a larger index, as on an
    // empty list, skips the mark, the after-finish action and runFinished.
    if (m_state.currentRowIndex <= m_list.rowCount()) {
        // Settles the last row, which has no following step to do it.
        markPreviousRow();
        setConvertProgress(0);
        RunAfterFinishAction(m_state, m_shell);
        emit runFinished();
    }
    // Emitted on every kind of end; the constructor's handler releases the run folder here.
    emit runEnded();
}

void DvdConversion::endRunWithMessage(const QString &text)
{
    hideJobDisplay();
    setConvertProgress(0);
    // One past the end, so markPreviousRow finds no row in the list.
    m_state.currentRowIndex = m_list.rowCount() + 1;
    m_state.converting = false;
    if (m_hooks.updateControlStates)
        m_hooks.updateControlStates();
    // The run's state is settled and the folder released before the message, which may wait on the
    // user.
    emit runEnded();
    m_dialogs.message(MessageKind::Error, text);
}

void DvdConversion::StopDvdRun()
{
    // The runner is not waited for: it joins m_stopping with its claim, and its ended signal later
    // removes an output left empty and retires it.
    if (m_runner) {
        m_runner->terminate();
        m_stopping.push_back({std::move(m_runner), std::move(m_claim)});
    }
    const int row = m_state.currentRowIndex;
    // Only a checked row in range is marked Stop.
    if (row >= 0 && row < m_list.rowCount() && m_list.row(row).checked)
        m_list.setStatus(row, kStatusStop);
    hideJobDisplay();
    m_state.lastEncoderLine.clear();
    setConvertProgress(0);
    m_state.currentRowIndex = m_list.rowCount() + 1;
    m_state.converting = false;
    emit runEnded();
}
