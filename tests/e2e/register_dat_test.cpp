// register.dat run the way the program runs it: one command line through the
// console process runner, real ffmpeg underneath, outputs checked with ffprobe.

#include "engine/console_process.h"
#include "engine/encoder_command_line.h"
#include "engine/encoder_progress.h"
#include "engine/job_messages.h"
#include "engine/quote_if_spaced.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ravenmoor::test::Finished;
using ravenmoor::test::RunLine;
using ravenmoor::test::StatusSeconds;
using ravenmoor::test::WaitFor;
using ravenmoor::test::coreApp;
using ravenmoor::test::binDir;
using ravenmoor::test::makeClip;
using ravenmoor::test::probeFile;
using ravenmoor::test::processesInGroup;
using ravenmoor::test::runProgram;
using ravenmoor::test::streamOf;

QByteArray Content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Quotes the path if it contains spaces, so it stays one token in a command line built by hand.
// The "no output" failure row builds its line this way instead of through
// FileConversionCommandLine.
QString Encoder() { return QuoteIfSpaced(QDir(binDir()).filePath(QStringLiteral("register.dat"))); }

double DurationOf(const QJsonObject &probe)
{
    return probe.value(QLatin1String("format")).toObject().value(QLatin1String("duration")).toString().toDouble();
}

// Fills only the fields every test shares: the encoder is register.dat in binDir, which is also
// the working folder. All other pieces stay at their defaults unless the caller sets them.
intputrec Job(const QString &input, const QString &output)
{
    intputrec job;
    job.encoderPath = QDir(binDir()).filePath(QStringLiteral("register.dat"));
    job.workingFolder = binDir();
    job.input = input;
    job.output = output;
    return job;
}

// The program's file-conversion line with every option in the profile's place.
QString ConversionLine(const QString &input, const QString &output, const QString &options,
                       const QString &extra = {})
{
    // The whole option set goes into profileOptions and any extra into extraOption. The per-piece
    // fields (video, size, duration and so on) stay empty.
    intputrec job = Job(input, output);
    job.profileOptions = options;
    job.extraOption = extra;
    return FileConversionCommandLine(job);
}

// A 3-second, 320x240 mpeg4/aac mp4 request, spaced so it can be concatenated. Other tests shorten
// it, for example by replacing "00:00:03" with "00:00:01" to get a 1-second run.
const QString kMp4Pieces = QStringLiteral(
    " -r 25 -b 400000 -ab 128000 -ac 2 -aspect 1.3333 -t 00:00:03 -s 320x240  -ar 44100 "
    " -vcodec mpeg4 -pix_fmt yuv420p -acodec aac -f mp4 ");

// The suite builds one 3-second 640x480 H.264/AAC clip once and shares it across every test. Its
// file name contains a blank, so every command line that names it must quote it.
class RegisterDat : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        coreApp();
        // Allocated on the heap so the directory, and the clip inside it, lives from the first
        // test to the last. QTemporaryDir removes the folder when it is deleted in
        // TearDownTestSuite.
        s_dir = new QTemporaryDir;
        s_clip = s_dir->filePath(QStringLiteral("source clip.mp4"));
        ASSERT_TRUE(makeClip(s_clip, 3, {"-s", "640x480", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"},
                             QStringLiteral("testsrc=size=640x480:rate=25")));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QTemporaryDir *s_dir;
    static QString s_clip;
};

QTemporaryDir *RegisterDat::s_dir = nullptr;
QString RegisterDat::s_clip;

// The job as the file run builds it, its line exactly as the slots start it.
TEST_F(RegisterDat, ConvertsTheFileConversionLineWithRisingProgress)
{
    // Each test that writes output gets its own temporary folder, so file counts and leftovers
    // from one test never reach another.
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("result.mp4"));
    intputrec job = Job(s_clip, output);
    // Every piece starts with a blank because FileConversionCommandLine joins them as text.
    // Without the blank, " -r 25 -b 400000" would run into the next option.
    job.videoPiece = QStringLiteral(" -r 25 -b 400000");
    job.audioBitratePiece = QStringLiteral(" -ab 128000");
    job.channelsPiece = QStringLiteral(" -ac 2");
    job.aspectPiece = QStringLiteral(" -aspect 1.3333");
    job.durationPiece = QStringLiteral(" -t 00:00:03");
    job.sizePiece = QStringLiteral(" -s 320x240");
    job.sampleRatePiece = QStringLiteral(" -ar 44100 ");
    job.profileOptions = QStringLiteral(" -vcodec libx264 -profile:v main -pix_fmt yuv420p -acodec aac -f mp4 ");
    // Read at the clip's own pace, so that a status line comes every half second.
    job.extraOption = QStringLiteral(" -re");
    const Finished run = RunLine(FileConversionCommandLine(job));
    // Exactly one end code is expected, and it must be 0. The console text is printed only when
    // the assertion fails.
    ASSERT_EQ(run.ends, QList<quint32>{0}) << run.screen.join(u'\n').toStdString();
    // Progress as whole seconds taken from the status reports. With -t 00:00:03 and -re, the last
    // one must be 3, each must be no less than the one before it, and the first must be lower than
    // the last.
    const QList<int32_t> seconds = StatusSeconds(run.reports);
    ASSERT_GE(seconds.size(), 2) << run.reports.join(u'\n').toStdString();
    EXPECT_EQ(seconds.last(), 3);
    for (qsizetype i = 1; i < seconds.size(); ++i)
        EXPECT_GE(seconds[i], seconds[i - 1]);
    EXPECT_LT(seconds.first(), seconds.last()) << "the seconds rise";

    const QJsonObject probe = probeFile(output);
    const QJsonObject video = streamOf(probe, QStringLiteral("video"));
    // The 640x480 source must come out at the requested 320x240. libx264 must show up as codec
    // "h264", and the duration must be within 0.2 s of the 3 s asked for.
    EXPECT_EQ(video.value(QLatin1String("width")).toInt(), 320);
    EXPECT_EQ(video.value(QLatin1String("height")).toInt(), 240);
    EXPECT_EQ(video.value(QLatin1String("codec_name")).toString(), QStringLiteral("h264"));
    EXPECT_EQ(streamOf(probe, QStringLiteral("audio")).value(QLatin1String("channels")).toInt(), 2);
    EXPECT_NEAR(DurationOf(probe), 3.0, 0.2);
}

// Paths that a shell, an option parser or a naive quoting would break.
TEST_F(RegisterDat, HostilePathsConvertAndAreNeverOptions)
{
    // Each name targets a separate parsing hazard: blanks, embedded quotes, a leading dash, a name
    // that is exactly the option "-y", non-ASCII text, a tab, a backslash before a quote, a
    // protocol-like "http:" prefix, and a trailing backslash.
    const char *names[] = {
        "with blanks.mp4", "say \"hi\".mp4", "-leading-dash.mp4", "-y", "Ünïcödé ファイル.mp4",
        "tab\there.mp4", "back\\\"slash.mp4", "http:not-a-url.mp4", "ends in backslash\\",
    };
    QTemporaryDir dir;
    for (const char *raw : names) {
        const QString name = QString::fromUtf8(raw);
        // The "in " prefix keeps the input name distinct from the output and also puts a blank in
        // every input path.
        const QString input = dir.filePath(QStringLiteral("in ") + name);
        const QString output = dir.filePath(name + QStringLiteral(".out.mp4"));
        ASSERT_TRUE(QFile::copy(s_clip, input)) << raw;
        // The shared request is cut from 3 s to 1 s so the nine conversions stay short.
        const Finished run = RunLine(ConversionLine(input, output, QString(kMp4Pieces).replace(QLatin1String("00:00:03"),
                                                                                 QLatin1String("00:00:01"))));
        EXPECT_EQ(run.ends, QList<quint32>{0}) << raw << "\n" << run.screen.join(u'\n').toStdString();
        EXPECT_EQ(streamOf(probeFile(output), QStringLiteral("video")).value(QLatin1String("width")).toInt(), 320) << raw;
        // Exactly two files (input and output) must be in the folder. A name split at a blank or
        // taken as an option would leave a stray third file, or a missing second one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << raw << ": nothing but the output was written";
        // Both files are removed so the next name's count of two starts from an empty folder.
        QFile::remove(input);
        QFile::remove(output);
    }
    // A leading dash as the bare file name, relative to the working folder.
    ASSERT_TRUE(QFile::copy(s_clip, dir.filePath(QStringLiteral("-i"))));
    // The runner is driven directly instead of through RunLine, so that CurrentDirectory can be
    // set. The bare relative names "-i" and "-sn" then resolve inside the temporary folder.
    TJvCreateProcess runner;
    QList<quint32> ends;
    // Both the input "-i" and the output "-sn" are spelled like options. The 160x120 size proves
    // the file was actually converted, not parsed as a flag.
    runner.CommandLine = ConversionLine(QStringLiteral("-i"), QStringLiteral("-sn"), QStringLiteral(" -t 00:00:01 -s 160x120 -f mp4 "));
    runner.CurrentDirectory = dir.path();
    runner.OnTerminate = [&](TJvCreateProcess *, quint32 code) { ends.append(code); };
    runner.Run();
    // OnTerminate appends the exit code, so a non-empty list means the process has ended.
    ASSERT_TRUE(WaitFor([&] { return !ends.isEmpty(); }));
    EXPECT_EQ(ends, QList<quint32>{0});
    EXPECT_EQ(streamOf(probeFile(dir.filePath(QStringLiteral("-sn"))), QStringLiteral("video")).value("width").toInt(), 160);
}

TEST_F(RegisterDat, TakesOneFrameSnapshot)
{
    QTemporaryDir out;
    // "%d" is what image2 would treat as a frame-number placeholder. The test requires the single
    // picture to keep this literal name.
    const QString output = out.filePath(QStringLiteral("shot %d 1.jpg"));
    // -ss 00:00:01 seeks one second into the clip. -t 0.01 is shorter than one 25 fps frame period
    // (0.04 s), so the request covers a single frame.
    const Finished run = RunLine(ConversionLine(s_clip, output, QStringLiteral(" -s 320x240 -t 0.01 -f image2 "),
                                           QStringLiteral(" -ss 00:00:01")));
    ASSERT_EQ(run.ends, QList<quint32>{0}) << run.screen.join(u'\n').toStdString();
    // One picture under exactly that name: no "%d" numbering.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"shot %d 1.jpg"});
    // "-pattern_type none" makes ffprobe open the literal name instead of reading "%d" as an image
    // sequence.
    const QJsonObject video = streamOf(probeFile(output, {"-pattern_type", "none"}), QStringLiteral("video"));
    EXPECT_EQ(video.value(QLatin1String("width")).toInt(), 320);
    EXPECT_EQ(video.value(QLatin1String("codec_name")).toString(), QStringLiteral("mjpeg"));
}

TEST_F(RegisterDat, EncodesAmrNbItself)
{
    // One audio-only AMR-NB file and one 3GP with H.263 video, both at 8000 Hz mono for 2 s. The
    // video flag says whether a 176x144 picture is expected.
    const struct {
        const char *name;
        QString pieces;
        bool video;
    } table[] = {
        {"a.amr", QStringLiteral(" -ab 7400 -ac 1  -t 00:00:02  -ar 8000  -vn -acodec libopencore_amrnb -f amr "),
         false},
        {"v.3gp",
         QStringLiteral(" -r 25 -b 200000 -ab 12200 -ac 1  -aspect 1.2222 -t 00:00:02 -s 176x144  -ar 8000 "
                        " -vcodec h263 -acodec libopencore_amrnb -f 3gp "),
         true},
    };
    for (const auto &row : table) {
        QTemporaryDir out;
        const QString output = out.filePath(QString::fromUtf8(row.name));
        const Finished run = RunLine(ConversionLine(s_clip, output, row.pieces));
        ASSERT_EQ(run.ends, QList<quint32>{0}) << row.name << run.screen.join(u'\n').toStdString();
        // Progress must still be reported for these formats, not just a final result.
        EXPECT_FALSE(StatusSeconds(run.reports).isEmpty()) << row.name;
        const QJsonObject probe = probeFile(output);
        const QJsonObject audio = streamOf(probe, QStringLiteral("audio"));
        EXPECT_EQ(audio.value(QLatin1String("codec_name")).toString(), QStringLiteral("amr_nb")) << row.name;
        EXPECT_EQ(audio.value(QLatin1String("sample_rate")).toString(), QStringLiteral("8000")) << row.name;
        EXPECT_EQ(audio.value(QLatin1String("channels")).toInt(), 1) << row.name;
        EXPECT_NEAR(DurationOf(probe), 2.0, 0.2) << row.name;
        // The audio-only row has no video stream, so the width looked up there is expected to read
        // as 0. The 3GP row must be 176 wide.
        EXPECT_EQ(streamOf(probe, QStringLiteral("video")).value(QLatin1String("width")).toInt(), row.video ? 176 : 0)
            << row.name;
        // Each row writes into its own folder, and only the one output file may appear there.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1) << row.name;
    }
}

TEST_F(RegisterDat, FailuresEndWithAClearMessageAndNonZeroCode)
{
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("o.mp4"));
    // Each row is a full command line expected to fail, together with text that must appear on the
    // console.
    const struct {
        const char *name;
        QString line;
        const char *message;
    } table[] = {
        {"missing input", ConversionLine(out.filePath(QStringLiteral("missing.avi")), output, kMp4Pieces),
         "No such file"},
        {"folder as input", ConversionLine(out.path(), output, kMp4Pieces), "not a regular file"},
        {"output folder missing", ConversionLine(s_clip, out.filePath(QStringLiteral("no/o.mp4")), kMp4Pieces),
         "No such file"},
        {"AMR output folder missing",
         ConversionLine(s_clip, out.filePath(QStringLiteral("no/o.amr")),
                        QStringLiteral(" -ab 7400 -vn -acodec libopencore_amrnb -f amr ")),
         "No such file"},
        {"no output", Encoder() + QStringLiteral(" -y -mardozb ") + QuoteIfSpaced(s_clip) + QStringLiteral(" -ac 2"),
         "no output"},
    };
    for (const auto &row : table) {
        const Finished run = RunLine(row.line);
        // A failure must still end exactly once, with a code other than 0.
        ASSERT_EQ(run.ends.size(), 1) << row.name;
        EXPECT_NE(run.ends[0], 0u) << row.name;
        EXPECT_TRUE(run.screen.join(u'\n').contains(QLatin1String(row.message))) << row.name << "\n"
                                                                                   << run.screen.join(u'\n').toStdString();
        // None of these failures may get as far as a progress report.
        EXPECT_TRUE(StatusSeconds(run.reports).isEmpty()) << row.name;
    }
}

// Choices the window offers whose codec cannot take them, from a six-channel
// source: each converts with the nearest request the codec takes and says so.
TEST_F(RegisterDat, ConvertsWhatTheCodecCannotTakeAsTheNearestItCan)
{
    QTemporaryDir out;
    const QString source = out.filePath(QStringLiteral("six.mkv"));
    // The pan filter copies channel 0 into all six channels, giving a 1-second 5.1 source with
    // mpeg4 video.
    ASSERT_TRUE(makeClip(source, 1, {"-af", "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", "-c:v", "mpeg4"}));
    const QString video = QStringLiteral(" -r 25 -b 500000 ");
    const struct {
        const char *name;
        const char *file;
        QString pieces;
        const char *note;
        // Written as "codec WxH" for video and "codec N ch" for audio, to match the strings built
        // from ffprobe below.
        const char *stream; // what ffprobe must find
    } table[] = {
        {"MP3 in AVI, 6 Channel", "mp3.avi",
         video + " -ab 128000 -ac 6  -aspect 1.3333 -t 00:00:01 -s 320x240  -ar 48000 "
                 " -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec libmp3lame -f avi ",
         "at most 2 channels", "mp3 2 ch"},
        {"AC-3 in AVI, 6 Channel at the lowest quality", "ac3.avi",
         video + " -ab 32000 -ac 6  -aspect 1.3333 -t 00:00:01 -s 320x240  -ar 48000 "
                 " -vcodec mpeg4 -pix_fmt yuv420p -vtag XVID -acodec ac3 -ar 48000 -f avi ",
         "converting at 64000", "ac3 6 ch"},
        {"RealVideo at 480x360", "rv.rm",
         video + " -ab 128000 -ac 2 -aspect 1.3333 -t 00:00:01 -s 480x360  -ar 44100 "
                 " -vcodec rv10 -acodec ac3 -ar 48000 -f rm ",
         "multiples of 16", "rv10 480x368"},
        {"Vorbis, Higher Quality, Mono", "v.ogg",
         QStringLiteral(" -ab 320000 -ac 1 -t 00:00:01  -ar 48000  -vn -acodec libvorbis -f ogg "), "converting at 240000",
         "vorbis 1 ch"},
    };
    for (const auto &row : table) {
        const QString output = out.filePath(QLatin1String(row.file));
        const Finished run = RunLine(ConversionLine(source, output, row.pieces));
        const QString screen = run.screen.join(u'\n');
        // The conversion must still succeed (end 0) even though the request was adjusted.
        EXPECT_EQ(run.ends, QList<quint32>{0}) << row.name << "\n" << screen.toStdString();
        // The console must name the adjustment that was made.
        EXPECT_TRUE(screen.contains(QLatin1String(row.note))) << row.name << "\n" << screen.toStdString();
        QStringList found;
        // Every stream is reduced to one "codec size" or "codec channels" string, so a row can
        // match whichever stream it names.
        for (const QJsonValue &v : probeFile(output).value(QLatin1String("streams")).toArray()) {
            const QJsonObject st = v.toObject();
            found << st.value(QLatin1String("codec_name")).toString() + u' ' +
                         (st.value(QLatin1String("codec_type")).toString() == u"video"
                              ? QStringLiteral("%1x%2").arg(st.value(QLatin1String("width")).toInt())
                                    .arg(st.value(QLatin1String("height")).toInt())
                              : QStringLiteral("%1 ch").arg(st.value(QLatin1String("channels")).toInt()));
        }
        EXPECT_TRUE(found.contains(QLatin1String(row.stream))) << row.name << ": " << found.join(", ").toStdString();
    }
}

// ffmpeg 5.1 ends well when all it failed to write was the end of a small output.
TEST_F(RegisterDat, AnOutputThatCouldNotBeWrittenFails)
{
    // The real ffmpeg, writing where the disc is full.
    QTemporaryDir out;
    // A script named ffmpeg in the temporary folder, chosen through the FFMPEG variable, that runs
    // the real ffmpeg.
    const QString full = out.filePath(QStringLiteral("ffmpeg"));
    QFile script(full);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script replaces the last argument (the output) with file:/dev/full. On Linux every write
    // to that device fails as if the disc were full.
    script.write("#!/bin/bash\nargs=(\"$@\")\nargs[-1]=file:/dev/full\nexec ffmpeg \"${args[@]}\"\n");
    script.close();
    // The script must be executable by its owner to be run in place of ffmpeg.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FFMPEG", full.toUtf8());
    qputenv("FFPROBE", "ffprobe");
    const Finished run = RunLine(ConversionLine(s_clip, out.filePath(QStringLiteral("o.avi")),
                                                QStringLiteral(" -t 00:00:01 -s 64x48 -an -vcodec mpeg4 -f avi ")));
    // Both variables are cleared before any assertion, so an early ASSERT return cannot leave
    // later tests pointed at the script.
    qunsetenv("FFMPEG");
    qunsetenv("FFPROBE");
    ASSERT_EQ(run.ends.size(), 1);
    EXPECT_NE(run.ends[0], 0u);
    // Both texts are required: ffmpeg's own trailer error, and register.dat's verdict that the
    // output could not be written.
    EXPECT_TRUE(run.screen.join(u'\n').contains(QLatin1String("Error writing trailer")));
    EXPECT_TRUE(run.screen.join(u'\n').contains(QLatin1String("the output could not be written")))
        << run.screen.join(u'\n').toStdString();
}

// An ffmpeg ended by a signal: the conversion fails, and its last line says
// so rather than leave the row a bare exit code.
TEST_F(RegisterDat, AnFfmpegThatCrashesIsNamed)
{
    QTemporaryDir out;
    const QString crashing = out.filePath(QStringLiteral("ffmpeg"));
    QFile script(crashing);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script sends SIGSEGV to its own shell and so ends as if ffmpeg had crashed.
    script.write("#!/bin/bash\nkill -SEGV $$\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("FFMPEG", crashing.toUtf8());
    const Finished run = RunLine(ConversionLine(s_clip, out.filePath(QStringLiteral("o.avi")),
                                                QStringLiteral(" -t 00:00:01 -s 64x48 -an -vcodec mpeg4 -f avi ")));
    qunsetenv("FFMPEG");
    // 139 is 128 + 11, the usual exit code for a process ended by signal 11 (SIGSEGV).
    ASSERT_EQ(run.ends, QList<quint32>{139});
    // Each report line is fed in order, so lastLine() is the line a job row would end up showing.
    JobMessages shown; // as the row keeps them
    for (const QString &line : run.reports)
        shown.read(line);
    EXPECT_TRUE(shown.lastLine().startsWith(QLatin1String("register.dat: ffmpeg crashed (signal 11)")))
        << run.text().toStdString();
}

// An ffmpeg that ends well without making what it was asked for: the
// conversion fails and says so.
TEST_F(RegisterDat, AMissingOrStreamlessOutputFails)
{
    QTemporaryDir out;
    const struct {
        const char *name;
        // Run after the script has put the last argument, minus any "file:" prefix, into $out.
        const char *write; // shell text run with the output path as $out
        const char *message;
    } table[] = {
        {"nothing written", ":", "the output was not made"},
        {"an empty file", ": > \"$out\"", "the output was not made"},
        {"no media in it", "printf 'not a media file at all' > \"$out\"", "the output holds no stream"},
    };
    for (const auto &row : table) {
        // The same script path is reused for every row. Truncate replaces the previous row's text.
        const QString fake = out.filePath(QStringLiteral("ffmpeg"));
        QFile script(fake);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The loop leaves the last argument in "last". Stripping "file:" gives a plain path for
        // the row's shell text to use.
        script.write(QByteArray("#!/bin/sh\nfor a; do last=\"$a\"; done\nout=\"${last#file:}\"\n") + row.write +
                     "\nexit 0\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString output = out.filePath(QStringLiteral("o.avi"));
        // Removes the previous row's output so that a "nothing written" row really finds nothing.
        QFile::remove(output);
        qputenv("FFMPEG", fake.toUtf8());
        // The real ffprobe is used, so that register.dat's check of the output runs on what the
        // script left.
        qputenv("FFPROBE", "ffprobe"); // the real one checks the output
        const Finished run = RunLine(
            ConversionLine(s_clip, output, QStringLiteral(" -s 64x48 -an -vcodec mpeg4 -f avi ")));
        qunsetenv("FFMPEG");
        qunsetenv("FFPROBE");
        // A made-up output must fail with exit code 1 specifically, not just any non-zero code.
        EXPECT_EQ(run.ends, QList<quint32>{1}) << row.name;
        EXPECT_TRUE(run.screen.join(u'\n').contains(QLatin1String(row.message)))
            << row.name << "\n" << run.screen.join(u'\n').toStdString();
    }
}

// A one-frame source without a duration piece converts whole.
TEST_F(RegisterDat, AOneFrameSourceConvertsWhole)
{
    QTemporaryDir out;
    const QString source = out.filePath(QStringLiteral("frame.mp4"));
    // 0.04 s at 25 fps, together with -frames:v 1, gives a source of exactly one frame and no
    // audio.
    ASSERT_TRUE(makeClip(source, 0.04, {"-frames:v", "1", "-an"}, QStringLiteral("testsrc=size=320x240:rate=25"), {}));
    const QString output = out.filePath(QStringLiteral("frame.avi"));
    // No -t piece is given, so nothing limits the length and the single frame must still come out.
    const Finished run = RunLine(ConversionLine(
        source, output, QStringLiteral(" -r 25 -b 500000 -aspect 1.3333 -s 320x240 -vcodec mpeg4 -f avi ")));
    EXPECT_EQ(run.ends, QList<quint32>{0}) << run.screen.join(u'\n').toStdString();
    EXPECT_FALSE(streamOf(probeFile(output), QStringLiteral("video")).isEmpty());
}

TEST_F(RegisterDat, SaysSoWhenFfmpegIsMissing)
{
    // An ffmpeg path that cannot exist. The end code must be 127 and the console must name the
    // FFMPEG variable.
    qputenv("FFMPEG", "/nonexistent/ffmpeg");
    const Finished run = RunLine(ConversionLine(s_clip, s_dir->filePath(QStringLiteral("never.mp4")), kMp4Pieces));
    qunsetenv("FFMPEG");
    EXPECT_EQ(run.ends, QList<quint32>{127});
    EXPECT_TRUE(run.screen.join(u'\n').contains(QLatin1String("FFMPEG"))) << run.screen.join(u'\n').toStdString();
    // The output would land in the shared suite folder, so it must not have been created at all.
    EXPECT_FALSE(QFile::exists(s_dir->filePath(QStringLiteral("never.mp4"))));
}

// A long conversion stopped at its first progress: nothing of it is left.
TEST_F(RegisterDat, StopLeavesNoEncoderBehind)
{
    // Read at the clip's own pace: still running when the first status comes.
    const QString extra = QStringLiteral(" -re");
    const struct {
        const char *name;
        // With 0, the runner's Terminate is used. Otherwise the signal goes to register.dat's
        // process id with kill, so ffmpeg must be ended by register.dat itself.
        int signal; // sent to register.dat alone; 0: the runner's Stop of the whole group
        int endsWithin; // ms; a killed stand-in takes its ffmpeg along at once
    } table[] = {{"Stop", 0, 5000}, {"SIGTERM to register.dat", SIGTERM, 5000}, {"register.dat killed", SIGKILL, 1000}};
    for (const auto &row : table) {
        QTemporaryDir out;
        bool stopped = false;
        // The callback can run more than once during the run. The stopped flag makes it act only
        // on the first status line.
        const Finished run = RunLine(ConversionLine(s_clip, out.filePath(QStringLiteral("big.mp4")), kMp4Pieces, extra),
                                [&](TJvCreateProcess &runner, Finished &r) {
                                    if (stopped || StatusSeconds(r.reports).isEmpty())
                                        return;
                                    stopped = true;
                                    // At least two processes in the group (register.dat and
                                    // ffmpeg) show the encoder is really running when it is
                                    // stopped.
                                    EXPECT_GE(processesInGroup(runner.ProcessId()), 2) << "ffmpeg runs";
                                    if (row.signal == 0)
                                        runner.Terminate();
                                    else
                                        ::kill(pid_t(runner.ProcessId()), row.signal);
                                });
        ASSERT_TRUE(stopped) << row.name;
        // A last status second below 3 shows the stop came before the 3-second conversion could
        // finish.
        EXPECT_LT(StatusSeconds(run.reports).last(), 3) << row.name << ": the conversion ran to its end";
        ASSERT_EQ(run.ends.size(), 1) << row.name;
        EXPECT_NE(run.ends[0], 0u) << row.name;
        // The whole process group must be empty within the row's limit, so no encoder is left
        // behind.
        EXPECT_TRUE(WaitFor([&] { return processesInGroup(run.group) == 0; }, row.endsWithin)) << row.name;
    }
}

// The program that started it killed outright: the stand-in and its ffmpeg
// end too, long before the conversion would have.
TEST_F(RegisterDat, EndsWithTheProgramThatStartedIt)
{
    QTemporaryDir out;
    const QString line =
        ConversionLine(s_clip, out.filePath(QStringLiteral("orphan.mp4")), kMp4Pieces, QStringLiteral(" -re -stream_loop 9"));
    EXPECT_TRUE(ravenmoor::test::EndsWithItsKilledParent(line, 3000));
}

// The program's claim, handed over as the open file: the stand-in writes
// into it alone, whatever stands under the name by then (a link, a hard link,
// another file), and looks no name up; the program judges the name when the
// job has ended. Run by hand, without a file handed over, it makes the output
// itself, never through what stands there.
TEST_F(RegisterDat, WritesOnlyIntoTheFileTheProgramHandsOver)
{
    // One row per output kind: mp4, AMR, 3GP and a single-frame bmp, each given its own pieces and
    // any extra option.
    const struct {
        const char *name; // the output's name
        QString pieces;
        QString extra;
    } outputs[] = {
        {"o.mp4", kMp4Pieces, {}},
        {"o.amr", QStringLiteral(" -ab 7400 -ac 1 -t 00:00:02 -ar 8000 -vn -acodec libopencore_amrnb -f amr "), {}},
        {"o.3gp",
         QStringLiteral(" -b 200000 -ab 12200 -ac 1 -t 00:00:02 -s 176x144 -ar 8000 -vcodec h263 "
                        "-acodec libopencore_amrnb -f 3gp "),
         {}},
        {"o.bmp", QStringLiteral(" -s 320x240 -t 0.01 -f image2 "), QStringLiteral(" -ss 00:00:01")},
    };
    const QByteArray kept = "the victim's own bytes\n";
    // Each way of putting something else under the output name after the claim was made: a
    // symbolic link, a hard link, or a plain copy.
    const struct {
        const char *name;
        std::function<void(const QString &output, const QString &victim)> takeOver;
    } swaps[] = {
        {"a link to another file", [](const QString &o, const QString &v) { QFile::link(v, o); }},
        {"a hard link to another file",
         [](const QString &o, const QString &v) { ::link(QFile::encodeName(v).constData(), QFile::encodeName(o).constData()); }},
        {"another file", [](const QString &o, const QString &v) { QFile::copy(v, o); }},
    };
    for (const auto &output : outputs) {
        for (const auto &swap : swaps) {
            SCOPED_TRACE(std::string(output.name) + ", " + swap.name);
            QTemporaryDir out;
            const QString path = out.filePath(QString::fromLatin1(output.name));
            const QString victim = out.filePath(QStringLiteral("victim.txt"));
            ASSERT_TRUE(Write(victim, kept));
            // The program's claim, held open as the program holds it, then the name taken over.
            QFile claim(path);
            ASSERT_TRUE(claim.open(QIODevice::ReadWrite | QIODevice::NewOnly));
            ASSERT_TRUE(QFile::remove(path));
            swap.takeOver(path, victim);
            // The claim's handle is the third argument, so register.dat is given the open file
            // instead of having to look the name up.
            const Finished run = RunLine(ConversionLine(s_clip, path, output.pieces, output.extra), {}, claim.handle());
            EXPECT_EQ(run.ends, QList<quint32>{0}) << run.text().toStdString();
            // The victim and whatever now stands under the name must both still hold the original
            // bytes.
            EXPECT_EQ(Content(victim), kept);
            EXPECT_EQ(Content(path), kept) << "what stands under the name is kept";
            // The unnamed handed file must have received the output.
            EXPECT_GT(claim.size(), 0) << "the handed file holds the output";
        }
        // Nothing handed over (run by hand): a link put there is not followed.
        SCOPED_TRACE(output.name);
        QTemporaryDir out;
        const QString path = out.filePath(QString::fromLatin1(output.name));
        const QString victim = out.filePath(QStringLiteral("victim.txt"));
        ASSERT_TRUE(Write(victim, kept));
        ASSERT_TRUE(QFile::link(victim, path));
        const Finished run = RunLine(ConversionLine(s_clip, path, output.pieces, output.extra));
        EXPECT_NE(run.ends.value(0), 0u);
        EXPECT_EQ(Content(victim), kept);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
}

// The name taken over while the encoder writes: what it writes stays in the
// file it was given, now under the name it was moved to.
TEST_F(RegisterDat, ANameTakenOverWhileWritingLeavesTheOutputInTheHandedFile)
{
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("o.mp4"));
    const QString victim = out.filePath(QStringLiteral("victim.txt"));
    const QByteArray kept = "the victim's own bytes\n";
    ASSERT_TRUE(Write(victim, kept));
    // The claim keeps its name this time, so it can be renamed mid-run while the open handle
    // follows the same file.
    QFile claim(path);
    ASSERT_TRUE(claim.open(QIODevice::ReadWrite | QIODevice::NewOnly));
    bool swapped = false;
    const Finished run = RunLine(ConversionLine(s_clip, path, kMp4Pieces, QStringLiteral(" -re")),
                                 [&](TJvCreateProcess &, Finished &r) {
                                     if (swapped || StatusSeconds(r.reports).isEmpty())
                                         return;
                                     // At the first status line the file is moved aside and a link
                                     // to the victim is put under the old name. swapped is true
                                     // only if the link was made.
                                     QFile::rename(path, out.filePath(QStringLiteral("moved.mp4")));
                                     swapped = QFile::link(victim, path);
                                 },
                                 claim.handle());
    ASSERT_TRUE(swapped);
    EXPECT_EQ(run.ends, QList<quint32>{0}) << run.text().toStdString();
    EXPECT_EQ(Content(victim), kept);
    // The 3-second output must be found under moved.mp4, the file that was handed over.
    EXPECT_NEAR(DurationOf(probeFile(out.filePath(QStringLiteral("moved.mp4")))), 3.0, 0.2);
}

} // namespace
