/*
 * Collects what an encoder says besides its progress, and turns a job's end into its row's status
 * and note and a conversion-log line. read keeps two texts per job: the last message line, cut to
 * kMaxNote characters, and the last line containing "warning: ". clear empties both between jobs.
 * FailureNote prefers that last line, then the exit code, then whether output was written. The
 * folder and claim notes first ask whether the opened folder was removed. EndRow writes the row
 * only for an index in range, and passes non-empty notes to LogLine.
 */
#include "engine/job_messages.h"

#include "engine/encoder_progress.h"
#include "engine/language_texts.h"
#include "engine/output_folder.h"
#include "engine/records.h"
#include "engine/source_list.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A message longer than this is cut: it is shown in a tooltip.
constexpr qsizetype kMaxNote = 1000;

} // namespace

void JobMessages::read(const QString &line)
{
    // Trimming first makes a whitespace-only line empty, so it is skipped like a blank one.
    const QString text = line.trimmed().left(kMaxNote);
    if (text.isEmpty() || IsEncoderStatusLine(text))
        return;
    m_last = text;
    // A warning line also becomes the last line, so FailureNote may report it.
    if (text.contains(QLatin1String("warning: ")))
        m_warning = text;
}

void JobMessages::clear()
{
    m_last.clear();
    m_warning.clear();
}

QString FailureNote(const JobMessages &messages, quint32 exitCode, bool outputWritten)
{
    if (!messages.lastLine().isEmpty())
        return messages.lastLine();
    if (exitCode != 0)
        return QStringLiteral("the encoder ended with code %1 and said nothing").arg(exitCode);
    // Exit code 0 with nothing said: no note when output was written, otherwise the missing-output
    // text.
    return outputWritten ? QString() : QStringLiteral("the encoder ended without writing the output");
}

namespace {

QString RemovedFolderNote(const OutputFolder &folder)
{
    return QStringLiteral("the output folder was removed during the run: ") + folder.path();
}

} // namespace

QString ReplacedOutputNote(const OutputClaim &claim)
{
    // Once the opened folder is removed, its name cannot stand there either; the removed-folder
    // note explains this better than the replaced one.
    if (claim.folder().removed())
        return RemovedFolderNote(claim.folder());
    return QStringLiteral("the output's name was given to something else while it was written: ") + claim.path();
}

QString ClaimFailureNote(const OutputFolder *folder, const QString &reason, const QString &output)
{
    if (folder && folder->removed())
        return RemovedFolderNote(*folder);
    return QStringLiteral("cannot make the output (%1): %2").arg(reason, output);
}

void EndRow(SourceList &list, int row, const QString &status, const QString &note, const intputrec &job,
            const QString &logPath)
{
    // A row out of range, such as -1, is left alone, but its note is still logged.
    if (row >= 0 && row < list.rowCount()) {
        list.setStatus(row, status);
        list.setNote(row, note);
    }
    if (!note.isEmpty())
        LogLine(logPath, status + QStringLiteral("  ") + job.input + QStringLiteral(" -> ") + job.output +
                             QStringLiteral(": ") + note);
}

void LogLine(const QString &logPath, const QString &text)
{
    if (logPath.isEmpty())
        return;
    // mkpath makes every missing level of the log's folder; its result is not checked, since a
    // failure only makes open fail and the line is dropped.
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    QFile log(logPath);
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    // Local time, as the log's lines show it.
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString line = time + QStringLiteral("  ") + text + u'\n';
    log.write(line.toUtf8());
}

QString SnapshotFailureMessage(const LanguageTexts &texts, const QString &file, const QString &reason)
{
    QString text = texts.Lug(QStringLiteral("MessageDlg"), QStringLiteral("The picture could not be saved:")) +
                   QStringLiteral("\n") + file;
    if (!reason.isEmpty())
        text += QStringLiteral("\n") + reason;
    return text;
}
