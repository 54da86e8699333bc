#include "disc/snapshot.h"

#include "disc/disc_state.h"
#include "disc/preview_control.h"
#include "engine/clip_part.h"
#include "engine/engine_state.h"
#include "engine/job_builder.h"
#include "engine/job_messages.h"
#include "engine/language_texts.h"
#include "engine/settings_model.h"
#include "engine/source_list.h"
#include "engine/text_helpers.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>

namespace {

const QString kPictureExt = QStringLiteral(".bmp");

QString WithoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

} // namespace

OutputName SnapshotOutputName(const QString &folder, const QString &caption)
{
    // The whole caption, first name and numbered alike, as a file row's
    // conversion keeps it: "holiday.2024" is no "holiday" with an extension.
    const QString bare = WithoutLeadingBlanks(caption);
    const QString base = bare.mid(bare.lastIndexOf(u'/') + 1);
    return {folder, base, base, kPictureExt};
}

intputrec SnapshotJob(const EngineState &state, const SettingsModel &settings, const QString &input,
                      const QString &playTime, int32_t rowSeconds, const QString &output)
{
    // A job of its own: nothing of the last conversion's job (its clip length
    // above all, by which a run judges an output short) may reach it.
    intputrec job;
    job.sizePiece = BuildSizeArg(state, settings);
    if (rowSeconds > 0 && HmsToSeconds(playTime) >= rowSeconds) {
        // The encoder writes the first frame it gets: the last second played
        // backwards starts with the file's last frame.
        job.extraOption = QStringLiteral(" -ss ") + SecondsToHms(rowSeconds - 1);
        job.durationPiece = QStringLiteral(" -t 1");
        job.profileOptions = QStringLiteral(" -vf reverse -f image2 ");
    } else {
        job.extraOption = QStringLiteral(" -ss ") + playTime;
        job.durationPiece = QStringLiteral(" -t 0.01");
        job.profileOptions = QStringLiteral(" -f image2 ");
    }
    job.output = output;
    job.input = input;
    return job;
}

namespace {

// A snapshot that could not be saved: the user is told, and the row's note
// and the log say it where the row's other failures are; its status stays
// the preview's.
void tellFailure(const SnapshotTarget &t, int row, const QString &input, const QString &picture, const char *what,
                 const QString &reason)
{
    const QString note = QStringLiteral("%1 (%2): %3").arg(QLatin1String(what), reason, picture);
    t.dialogs.message(MessageKind::Warning, SnapshotFailureMessage(t.texts, picture, note));
    intputrec shot;
    shot.input = input;
    shot.output = picture;
    EndRow(t.list, row, t.list.row(row).subItems[SourceRow::Status], note, shot, t.engine.conversionLog);
}

} // namespace

void TakeSnapshot(const SnapshotTarget &t)
{
    const int row = t.disc.PreviewRow;
    if (t.list.rowCount() == 0 || row < 0 || row >= t.list.rowCount())
        return;
    if (!ClipPartUsable(t.list.clipRanges().value(row))) {
        t.dialogs.message(MessageKind::Warning, UnusablePartRefusal(t.texts, t.list.row(row).caption));
        return;
    }
    const Toriginalinfo source = t.list.originalInfo().value(row);
    const bool dvd = t.engine.sourceMode == SourceMode::DvdRows;
    // The probe found no video stream: the encoder would write nothing.
    if (!dvd && source.videoCodec.trimmed().isEmpty()) {
        t.dialogs.message(MessageKind::Warning,
                          t.texts.Lug(QStringLiteral("MessageDlg"),
                                      QStringLiteral("This row has no picture to save as a snapshot:")) +
                              QStringLiteral("\n") + t.list.row(row).caption);
        return;
    }
    const QString folder = t.settings.ed_output;
    t.engine.outputFolder = folder;
    const OutputName name = SnapshotOutputName(folder, t.list.row(row).caption);
    const QString input = dvd ? t.disc.PlayAddress : source.path;
    QString reason;
    QSet<QString> handedOut;
    std::shared_ptr<const OutputFolder> opened;
    if (MakeOutputFolder(folder, &reason))
        opened = OutputFolder::Open(folder, &reason);
    std::unique_ptr<OutputClaim> claim = opened ? ClaimOutput(opened, {}, name, handedOut, &reason) : nullptr;
    if (!claim) {
        tellFailure(t, row, input, QDir(folder).filePath(name.stem + name.ext), "cannot make the output", reason);
        return;
    }
    const QString picture = claim->path();
    if (dvd) {
        reason = t.preview.dvdPlayer().CatchPicture(claim->fd());
        if (!reason.isEmpty()) {
            claim->remove(); // neither an empty nor a part-written picture is left
            tellFailure(t, row, input, picture, "cannot write the picture", reason);
        }
        return;
    }
    const intputrec job = SnapshotJob(t.engine, t.settings, source.path, t.preview.playTimeText(),
                                      HmsToSeconds(source.duration), picture);
    t.engine.currentJob = job;
    // Slot 0 reports to the row of its job's list index: that is the previewed
    // row now, and the job is the only one, so no other follows it.
    t.engine.countConvert.count = 1;
    t.engine.countConvert.index = {row};
    t.engine.jobs = {job};
    t.engine.currentRowIndex = 1;
    if (t.startSlotJob)
        t.startSlotJob(0, 0, job, std::move(claim));
}
