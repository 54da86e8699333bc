/*
 * Builds the current conversion job in EngineState from the settings controls and a row's source
 * facts. BuildFileJob and BuildDvdJob check the frame size and set the input and output naming,
 * then buildPieces fills each command-line piece in an order where later pieces read earlier ones.
 * Three functions share one naming rule: PlannedOutputPath gives the stem's own name unchecked,
 * UniqueOutputPath steps through numbered names against existing files and the run's handed-out
 * set, and ClaimOutput creates the file in an opened folder, stepping on while names already
 * exist. Names are cut to fit kMaxFileNameBytes counted in UTF-8 bytes. Frame-size problems
 * surface as FrameSizeError or as a translated refusal text.
 */
#include "engine/job_builder.h"

#include "engine/float_format.h"
#include "engine/profile_captions.h"
#include "engine/profile_number.h"
#include "engine/quality_tables.h"
#include "engine/size_estimate.h"
#include "engine/text_helpers.h"
#include "platform/ini/integer_text.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

namespace {

bool isAmrOutput(const QString &ext) { return ext == u".3gp" || ext == u".amr"; }

// One side of a frame size: a whole number above 0, digits only.
std::optional<int> frameSide(QStringView text)
{
    // At most five characters; an empty side and "0" are refused, while "720" gives 720.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    // isDigit also accepts non-ASCII digits, so the code-point check keeps out text toInt would
    // not read.
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    const int value = text.toInt();
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

struct FrameSize {
    int width;
    int height;
};

// "WxH" with both sides usable.
std::optional<FrameSize> parseFrameSize(QStringView text)
{
    // Split at the first "x": "720x576" gives 720 and 576; "720x576x2" fails because "576x2" is
    // not a side.
    const qsizetype x = text.indexOf(u'x');
    if (x < 0)
        return std::nullopt;
    const auto w = frameSide(text.left(x));
    const auto h = frameSide(text.mid(x + 1));
    if (!w || !h)
        return std::nullopt;
    return FrameSize{*w, *h};
}

// The text the size piece is made of: the list's text before its first "(".
QString sizeTextWithoutNote(const SettingsModel &settings)
{
    const QString text = settings.cb_size.Text();
    // E.g. "640x480(4:3)" gives "640x480"; blanks before the "(" stay in the text and make the
    // size unusable.
    const qsizetype paren = text.indexOf(u'(');
    return paren >= 0 ? text.left(paren) : text;
}

// Indexes read from a list without a chosen item count as item 1.
int channelIndex(const SettingsModel &settings)
{
    const int i = settings.cb_channel.ItemIndex();
    // An index of -1 (nothing chosen) or one beyond 2 is read as 1.
    return i >= 0 && i <= 2 ? i : 1;
}

// Passed to LugText as both the key and its default text.
const char *const kRefusalKey = "Invalid height or width, please input again or select from the pull-down menu.";

} // namespace

FrameSizeError::FrameSizeError(const QString &sizeText)
    : std::runtime_error(QStringLiteral("Invalid frame size \"%1\"").arg(sizeText).toStdString()),
      m_sizeText(sizeText)
{
}

bool IsUsableFrameSize(const EngineState &state, const SettingsModel &settings)
{
    const QString text = settings.cb_size.Text();
    // Disc profiles accept only PAL or NTSC, in any letter case, whether or not the control is
    // enabled.
    if (IsDiscTarget(state.currentProfile))
        return text.compare(u"PAL", Qt::CaseInsensitive) == 0 || text.compare(u"NTSC", Qt::CaseInsensitive) == 0;
    // A disabled size control sends no size piece, so any text passes.
    if (!settings.cb_size.Enabled())
        return true;
    return parseFrameSize(sizeTextWithoutNote(settings)).has_value();
}

QString FrameSizeRefusal(const EngineState &state, const SettingsModel &settings, const LugLookup &lug)
{
    if (IsUsableFrameSize(state, settings))
        return {};
    const QString key = QString::fromLatin1(kRefusalKey);
    return LugText(lug, QStringLiteral("MessageDlg"), key, key) + QStringLiteral(" (\"%1\")").arg(settings.cb_size.Text());
}

QString BuildSizeArg(const EngineState &state, const SettingsModel &settings)
{
    // The piece is " -s " plus the size; BuildAspectArg reads it back from position 4.
    if (!settings.cb_size.Enabled() || IsDiscTarget(state.currentProfile))
        return {};
    return QStringLiteral(" -s ") + sizeTextWithoutNote(settings);
}

QString BuildAspectArg(const QString &sizePiece, const EngineState &state, const SettingsModel &settings)
{
    if (!settings.cb_size.Enabled() || sizePiece.isEmpty() || IsDiscTarget(state.currentProfile))
        return {};
    // Skips the four characters of " -s ", so " -s 720x576" gives a ratio of 1.25; a size that
    // does not parse throws.
    const auto size = parseFrameSize(QStringView(sizePiece).mid(4));
    if (!size)
        throw FrameSizeError(settings.cb_size.Text());
    // Always ".": the encoder reads the ratio in the C locale.
    return QStringLiteral(" -aspect ") + FormatFixed(double(size->width) / size->height, 5, 4, u'.');
}

QString BuildVideoBitrateArg(const EngineState &state, const SettingsModel &settings, const QString &rowFrameSize)
{
    const int p = state.currentProfile;
    if (IsDiscTarget(p))
        return {};
    // Slot-rated profiles take the rate text from videoRateSlots (an unchosen quality reads as
    // index 1), and "000" turns kbit/s into bit/s, e.g. "800" becomes "800000".
    if (IsSlotRated(p)) {
        if (state.videoRateSlots[0] == u"*")
            return {};
        int index = settings.cb_videobitrate.ItemIndex();
        if (!IsQualityIndex(index))
            index = 1;
        return QStringLiteral(" -r 25 -b ") + state.videoRateSlots[index] + QStringLiteral("000");
    }
    // The video part of the total: the total less the audio rate it was counted
    // with (AMR and WAV outputs count their own), never below 0.
    const int total = GetTotalBitrate(state, settings, rowFrameSize);
    // E.g. a total of 1000 with 128 counted for audio gives 872, sent as "872000"; with no audio
    // count, value_or gives total - total = 0.
    const int video = std::max(0, total - CountedAudioKbps(state, settings).value_or(total));
    return QStringLiteral(" -r 25 -b ") + QString::number(int64_t(video) * 1000);
}

QString BuildAudioBitrateArg(const EngineState &state, const SettingsModel &settings)
{
    if (IsDiscTarget(state.currentProfile))
        return {};
    const int index = settings.cb_audiobitrate.ItemIndex();
    // Without a valid quality index the fixed 128000 is used, with a trailing blank.
    if (!IsQualityIndex(index))
        return QStringLiteral(" -ab 128000 ");
    // AMR outputs take their rate as text from kAmrBps; other outputs multiply kAudioKbps by 1000.
    if (isAmrOutput(GetProfileExtension(state)))
        return QStringLiteral(" -ab ") + QLatin1String(kAmrBps[index]);
    return QStringLiteral(" -ab ") + QString::number(kAudioKbps[index] * 1000);
}

QString BuildAudioRateArg(const QString &audioPiece, const EngineState &state, const SettingsModel &settings)
{
    if (audioPiece.isEmpty() || IsDiscTarget(state.currentProfile))
        return {};
    // Reads the number after the five characters of " -ab "; unreadable text gives the 44100
    // default.
    const std::optional<int> parsed = ParseIntegerText(QStringView(audioPiece).mid(5));
    if (!parsed)
        return QStringLiteral(" -ar 44100 ");
    const int n = *parsed;
    // E.g. 128000 gives 44100, 64000 gives 22050 and 256000 gives 48000.
    QString piece = n > 192000 ? QStringLiteral(" -ar 48000 ")
                    : n > 64000 ? QStringLiteral(" -ar 44100 ")
                                : QStringLiteral(" -ar 22050 ");
    // The overrides apply in order, so six channels (index 2) beat AMR's 8000 with 48000.
    if (isAmrOutput(GetProfileExtension(state)))
        piece = QStringLiteral(" -ar 8000 ");
    if (channelIndex(settings) == 2)
        piece = QStringLiteral(" -ar 48000 ");
    return piece;
}

QString BuildChannelsArg(const EngineState &state, const SettingsModel &settings, const QString *rowChannels)
{
    const int index = channelIndex(settings);
    // Index 0 gives 1 channel, 1 gives 2 and 2 gives 6; a row whose channel text holds a "1" drops
    // 6 to 2, and AMR forces 1 last.
    QString piece = QStringLiteral(" -ac ") + QString::number(index + 1);
    if (index == 2)
        piece = QStringLiteral(" -ac 6 ");
    if (rowChannels && index == 2 && rowChannels->contains(u'1'))
        piece = QStringLiteral(" -ac 2 ");
    if (isAmrOutput(GetProfileExtension(state)))
        piece = QStringLiteral(" -ac 1 ");
    return piece;
}

QString BuildDiscTargetOptions(const EngineState &state, const SettingsModel &settings)
{
    // The profile number less 112 indexes these three, e.g. profile 114 with size "PAL" gives "
    // -target pal-dvd ".
    static const char *const kTargets[] = {"-vcd ", "-svcd ", "-dvd "};
    if (!IsDiscTarget(state.currentProfile))
        return {};
    return QStringLiteral(" -target ") + settings.cb_size.Text().toLower() +
           QLatin1String(kTargets[state.currentProfile - 112]);
}

QString BuildDurationArg(int clipSeconds)
{
    // Clips of 0 seconds or less get no -t, so the encoder has no duration limit.
    return clipSeconds > 0 ? QStringLiteral(" -t ") + SecondsToHms(clipSeconds) : QString();
}

QString AbsoluteOutputFolder(const QString &typed, const QString &home)
{
    // Blank text is returned as typed, blanks included.
    if (typed.trimmed().isEmpty())
        return typed;
    // "~" and "~/..." name the home folder as a shell would.
    QString path = typed;
    // "~/clips" becomes "clips" and "~" becomes empty, both then taken relative to home, as is any
    // other relative path, e.g. "a/../b" under "/h" gives "/h/b".
    if (path == u"~" || path.startsWith(QLatin1String("~/")))
        path = path.mid(path.size() > 1 ? 2 : 1);
    return QDir::cleanPath(QDir(home).absoluteFilePath(path));
}

QString ChangeFileExt(const QString &name, const QString &ext)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = name.lastIndexOf(u'/');
    // A dot before the last "/" belongs to a folder, so "v.1/clip" gets the extension appended;
    // "clip.vob" with an empty extension gives "clip".
    if (dot < 0 || dot < slash)
        return name + ext;
    return name.left(dot) + ext;
}

namespace {

// The folder part of every output name: made when missing (one level), with its "/".
QString outputDir(const QString &folder)
{
    QString dir = folder;
    if (!dir.isEmpty() && !QFileInfo::exists(dir))
        QDir().mkdir(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// Name number n of the rule: 0 is the stem's own, then caption_1, caption_2, ...
QString candidateName(const QString &dir, const OutputName &name, int n)
{
    // Both forms are cut to fit with their suffix, e.g. stem "clip" with ".mp4" gives "clip.mp4",
    // and n = 2 gives the caption plus "_2.mp4".
    if (n == 0)
        return dir + FitFileNameBase(name.stem, name.ext) + name.ext;
    const QString suffix = u'_' + QString::number(n) + name.ext;
    return dir + FitFileNameBase(name.caption, suffix) + suffix;
}

} // namespace

QString PlannedOutputPath(const OutputName &name)
{
    // Adds the "/" only when it is missing; no folder is made and nothing is checked.
    const QString dir = name.folder.isEmpty() || name.folder.endsWith(u'/') ? name.folder : name.folder + u'/';
    return candidateName(dir, name, 0);
}

QString UniqueOutputPath(const QString &folder, const QString &stem, const QString &caption,
                         const QString &ext, const QSet<QString> &handedOut)
{
    const QString dir = outputDir(folder);
    const OutputName name{folder, stem, caption, ext};
    QString output = candidateName(dir, name, 0);
    // Numbering starts at 1 and goes on until a name neither exists nor was handed out in this
    // run, e.g. with stem and caption "clip" and "clip.mp4" on disk the result is "clip_1.mp4";
    // the caller records it.
    for (int n = 1; QFileInfo::exists(output) || handedOut.contains(output); ++n)
        output = candidateName(dir, name, n);
    return output;
}

std::unique_ptr<OutputClaim> ClaimOutput(const std::shared_ptr<const OutputFolder> &folder, const QString &planned,
                                         const OutputName &name, QSet<QString> &handedOut, QString *reason)
{
    const QString dir = folder->path().endsWith(u'/') ? folder->path() : folder->path() + u'/';
    // The planned name was handed out to this very job; every other only when no other job has it.
    QString file = planned.mid(planned.lastIndexOf(u'/') + 1);
    // The increment builds name n and then counts n up, so from an empty planned name the stem's
    // own name comes first and is already checked against handedOut, as n is 1 by then.
    for (int n = 0;; file = candidateName({}, name, n++)) {
        if (file.isEmpty() || (n > 0 && handedOut.contains(dir + file)))
            continue;
        int error = 0;
        // Make reports an errno: EEXIST moves on to the next number, and any other error ends the
        // search with its reason.
        if (std::unique_ptr<OutputClaim> claim = OutputClaim::Make(folder, file, &error)) {
            // The claimed path joins handedOut, so later jobs in the run skip it.
            handedOut.insert(claim->path());
            return claim;
        }
        if (error != EEXIST) {
            *reason = SystemReason(error);
            return nullptr;
        }
    }
}

QString FitFileNameBase(const QString &base, const QString &suffix)
{
    // The room is in UTF-8 bytes left after the suffix, e.g. a suffix "_12.mp4" takes 7 bytes.
    const qsizetype room = kMaxFileNameBytes - suffix.toUtf8().size();
    QString fitted = base;
    qsizetype bytes = fitted.toUtf8().size();
    while (!fitted.isEmpty() && bytes > room) {
        // One whole character off the end: a surrogate pair goes together.
        const qsizetype width = fitted.size() >= 2 && fitted.back().isLowSurrogate() ? 2 : 1;
        bytes -= fitted.right(width).toUtf8().size();
        fitted.chop(width);
    }
    return fitted;
}

bool CaptionFitsFileName(const QString &caption, const QString &ext)
{
    // The numbering counts with an int: "_" and at most ten digits.
    const qsizetype longestNumber = 1 + QByteArray::number(std::numeric_limits<int>::max()).size();
    // E.g. a caption fits when its bytes plus 11 plus the extension's bytes stay within
    // kMaxFileNameBytes.
    return caption.toUtf8().size() + longestNumber + ext.toUtf8().size() <= kMaxFileNameBytes;
}

namespace {

// The pieces both kinds of row share, in the build order; the caller has set
// the output folder, the input and the output path.
void buildPieces(EngineState &state, const SettingsModel &settings, const Toriginalinfo &info,
                 const QString *rowChannels, int clipSeconds)
{
    intputrec &job = state.currentJob;
    // Order matters: the aspect piece reads sizePiece and the sample-rate piece reads
    // audioBitratePiece, so each comes after its source.
    job.sizePiece = BuildSizeArg(state, settings);
    job.aspectPiece = BuildAspectArg(job.sizePiece, state, settings);
    job.videoPiece = BuildVideoBitrateArg(state, settings, info.frameSize);
    job.audioBitratePiece = BuildAudioBitrateArg(state, settings);
    job.sourceSeconds = HmsToSeconds(info.duration);
    job.sampleRatePiece = BuildAudioRateArg(job.audioBitratePiece, state, settings);
    job.channelsPiece = BuildChannelsArg(state, settings, rowChannels);
    // extraOption is emptied here; BuildFileJob sets -ss afterwards when the clip needs it.
    job.extraOption.clear();
    job.durationPiece = BuildDurationArg(clipSeconds);
    // Set for DVD jobs too, whose duration piece is cleared later; the DVD run's progress divides
    // by it.
    state.currentClipSeconds = clipSeconds;
    // Taken afresh from the profile, so a snapshot's options never reach a conversion.
    job.profileOptions = IsDiscTarget(state.currentProfile) ? BuildDiscTargetOptions(state, settings)
                                                            : state.profileOptionString;
}

void checkFrameSize(const EngineState &state, const SettingsModel &settings)
{
    if (!IsUsableFrameSize(state, settings))
        throw FrameSizeError(settings.cb_size.Text());
}

// The file-name part of a DVD row's caption, without its leading blanks.
QString dvdBaseName(const QString &caption)
{
    // Only spaces are stripped, e.g. "  Chapter 2" gives "Chapter 2".
    QString name = caption.mid(caption.lastIndexOf(u'/') + 1);
    qsizetype i = 0;
    while (i < name.size() && name.at(i) == u' ')
        ++i;
    return name.mid(i);
}

} // namespace

void BuildFileJob(EngineState &state, const SettingsModel &settings, const QString &caption,
                  const Toriginalinfo &info, const ClipRange &clip)
{
    checkFrameSize(state, settings);
    // The output folder is taken from ed_output at every build.
    state.outputFolder = settings.ed_output;
    intputrec &job = state.currentJob;
    job.input = info.path;
    // A file row uses its caption both as the stem and as the base of the numbered names.
    state.currentOutputName = {state.outputFolder, caption, caption, GetProfileExtension(state)};
    const OutputName &name = state.currentOutputName;
    // Recorded at once, so a later job of the same run cannot get the same name.
    job.output = UniqueOutputPath(name.folder, name.stem, name.caption, name.ext, state.usedOutputNames);
    state.usedOutputNames.insert(job.output);
    // The clip length is end less begin, e.g. 30 to 90 gives 60 s, and since begin is past 0 a -ss
    // at 30 s is added.
    buildPieces(state, settings, info, &info.channels, clip.clipEnd - clip.clipBegin);
    job.clipSeconds = state.currentClipSeconds;
    // A clip marked later than the start is converted from its mark, not from 0.
    if (clip.clipBegin > 0)
        job.extraOption = QStringLiteral(" -ss ") + SecondsToHms(clip.clipBegin);
}

void BuildDvdJob(EngineState &state, const SettingsModel &settings, const QString &caption,
                 const Toriginalinfo &info, const TConvertInfo &dvd, const QString &input)
{
    checkFrameSize(state, settings);
    state.outputFolder = settings.ed_output;
    intputrec &job = state.currentJob;
    job.input = input;
    // The numbered names too: a chapter's caption starts with blanks.
    const QString base = dvdBaseName(caption);
    // The stem drops any extension, e.g. "title.vob" becomes "title", while the numbered names use
    // the whole base.
    state.currentOutputName = {state.outputFolder, ChangeFileExt(base, {}), base, GetProfileExtension(state)};
    buildPieces(state, settings, info, nullptr, dvd.endSeconds - dvd.startSeconds);
    // The sectors bound the rip; the row's whole seconds would cut the fraction
    // of a second past them from its end.
    job.durationPiece.clear();
    // Only the planned path; the file itself is claimed later in the run's open folder.
    job.output = PlannedOutputPath(state.currentOutputName);
}

QString MakeUniqueOutputName(EngineState &state, const QString &caption, JobTextDisplay &texts)
{
    // Sets the planned path without checking or claiming it, and blanks the four running texts
    // while it sets filepath.
    state.currentJob.output =
        PlannedOutputPath({state.outputFolder, ChangeFileExt(caption, {}), caption, GetProfileExtension(state)});
    for (const char *object : {"filename", "filesize", "usedtime", "resttime"})
        texts.setJobText(QLatin1String(object), QString());
    texts.setJobText(QStringLiteral("filepath"), state.currentJob.output);
    return state.currentJob.output;
}
