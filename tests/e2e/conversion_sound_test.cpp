// The sound of file conversions, measured on the outputs: register.dat runs
// the lines the window builds for the chosen profiles (default quality
// choices), on sources shaped like users' files: a sound that starts late, 5.1
// and 7.1 mixed down to stereo, a song with its cover picture.

#include "engine/encoder_command_line.h"
#include "engine/engine_state.h"
#include "engine/job_builder.h"
#include "engine/profile_catalogue.h"
#include "engine/settings_model.h"
#include "engine/text_helpers.h"
#include "tests/support/decoded_sound.h"
#include "tests/support/profile_jobs.h"
#include "tests/support/test_support.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace ravenmoor::test;

namespace {

// Profile numbers of the catalogue.
constexpr int kAac = 15, kAc3 = 16, kMp3 = 17, kOgg = 18, kAviDivx = 2, kWmv = 7, k3gpp = 8, kMov = 10, kIpodH264 = 28, kMkvH264 = 125;

struct Source {
    QString path;
    Toriginalinfo info;
};

struct Conversion {
    int profile = 0;
    QString output;
    EncoderRun run;
};

// Pictures and sound of the late source: white at these seconds, a 1 kHz burst at the same moments.
constexpr double kMarks[] = {5, 10};
constexpr double kLateSeconds = 12;
constexpr double kSongSeconds = 4;

class ConversionSound : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        coreApp();
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        MakeLateSound();
        MakeSurround();
        MakeSongsWithCovers();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static QString PathOf(const QString &name) { return s_dir->filePath(name); }

    static bool Ffmpeg(const QStringList &args)
    {
        return runProgram(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-y", "-loglevel", "error"} + args) == 0;
    }

    static Source Described(const QString &name, const QString &frameSize, const QString &duration,
                            const QString &channels)
    {
        Source source;
        source.path = PathOf(name);
        source.info.path = source.path;
        source.info.frameSize = frameSize;
        source.info.duration = duration;
        source.info.channels = channels;
        return source;
    }

    // A phone clip whose sound stream starts 3 s after its pictures.
    static void MakeLateSound()
    {
        s_late = Described(QStringLiteral("late sound.mp4"), QStringLiteral("320x240"), QStringLiteral("00:00:12"),
                           QStringLiteral(" stereo"));
        const QString flashes = QStringLiteral("color=black:size=320x240:rate=25:duration=12,"
                                               "drawbox=enable='between(t,5,5.07)+between(t,10,10.07)':"
                                               "color=white:t=fill");
        // On the sound's own clock, 3 s behind the pictures'.
        const QString bursts = QStringLiteral("aevalsrc='0.5*sin(2*PI*1000*t)*(between(t,2,2.1)+between(t,7,7.1))':"
                                              "s=44100:d=9");
        ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", flashes, "-itsoffset", "3", "-f", "lavfi", "-i", bursts, "-map",
                            "0:v", "-map", "1:a", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                            s_late.path}));
    }

    // Every channel the same tone at -3 dBFS, the worst case for a mix.
    static void MakeSurround()
    {
        const QString channel = QStringLiteral("0.708*sin(2*PI*440*t)");
        s_surround = {Described(QStringLiteral("surround 5.1.wav"), {}, QStringLiteral("00:00:03"),
                                QStringLiteral(" 5.1(side)")),
                      Described(QStringLiteral("surround 7.1.flac"), {}, QStringLiteral("00:00:03"),
                                QStringLiteral(" 7.1"))};
        const struct {
            int channels;
            const char *layout;
        } shapes[] = {{6, "5.1(side)"}, {8, "7.1"}};
        for (std::size_t i = 0; i < s_surround.size(); ++i) {
            QStringList each;
            for (int c = 0; c < shapes[i].channels; ++c)
                each << channel;
            const QString tone =
                QStringLiteral("aevalsrc='%1':s=48000:d=3:c=%2").arg(each.join(u'|'), shapes[i].layout);
            ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", tone, s_surround[i].path}));
        }
    }

    // An MP3 and an M4A, each with a PNG as its cover picture.
    static void MakeSongsWithCovers()
    {
        const QString cover = PathOf(QStringLiteral("cover.png"));
        ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=300x300", "-frames:v", "1", cover}));
        const QString tune = QStringLiteral("sine=frequency=440:sample_rate=44100:d=4");
        s_songs = {Described(QStringLiteral("song.mp3"), {}, QStringLiteral("00:00:04"), QStringLiteral(" stereo")),
                   Described(QStringLiteral("song.m4a"), {}, QStringLiteral("00:00:04"), QStringLiteral(" stereo"))};
        const char *codecs[] = {"libmp3lame", "aac"};
        for (std::size_t i = 0; i < s_songs.size(); ++i)
            ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", tune, "-i", cover, "-map", "0", "-map", "1", "-ac", "2", "-c:a",
                                codecs[i], "-c:v", "png", "-disposition:v", "attached_pic", s_songs[i].path}));
    }

    // Each source through each profile, the window's line for it run by
    // register.dat, four at a time.
    static std::vector<Conversion> Convert(const std::vector<Source> &sources, const std::vector<int> &profiles)
    {
        EngineState state;
        SettingsModel settings;
        NoCaptionDisplay display;
        NoEstimateRows rows;
        ProfileCatalogue catalogue(state, settings, binDir(), {}, display, rows);
        QTemporaryDir out(s_dir->filePath(QStringLiteral("out-XXXXXX")));
        out.setAutoRemove(false);
        settings.ed_output = out.path();
        state.currentJob.workingFolder = binDir();
        state.currentJob.encoderPath = binDir() + "/register.dat";

        std::vector<Conversion> conversions;
        for (const Source &source : sources) {
            const int seconds = HmsToSeconds(source.info.duration);
            for (const int profile : profiles) {
                catalogue.SelectProfile(profile);
                BuildFileJob(state, settings, QFileInfo(source.path).fileName(), source.info,
                             ClipRange{0, 0, 0, seconds, 0});
                conversions.push_back(
                    {profile, state.currentJob.output, {FileConversionCommandLine(state.currentJob), 0, {}}});
            }
        }
        std::vector<EncoderRun> runs;
        for (const Conversion &c : conversions)
            runs.push_back(c.run);
        RunEncoderLines(runs, binDir(), 4);
        for (std::size_t i = 0; i < runs.size(); ++i)
            conversions[i].run = runs[i];
        return conversions;
    }

    static QTemporaryDir *s_dir;
    static Source s_late;
    static std::vector<Source> s_surround, s_songs;
};

QTemporaryDir *ConversionSound::s_dir = nullptr;
Source ConversionSound::s_late;
std::vector<Source> ConversionSound::s_surround, ConversionSound::s_songs;

std::string Told(const Conversion &c)
{
    return QStringLiteral("profile %1, %2: %3").arg(c.profile).arg(c.output, c.run.lastLines).toStdString();
}

// The moments an output's picture turns white, on the file's clock.
std::vector<double> FlashesOf(const QString &path)
{
    QString csv;
    runProgram(QStringLiteral("ffprobe"),
               {"-v", "error", "-f", "lavfi", "-i", "movie=" + path + ",scale=32:24,signalstats", "-show_entries",
                "frame=pts_time:frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"},
               &csv);
    std::vector<double> flashes;
    bool white = false;
    for (const QString &line : csv.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u',');
        if (fields.size() < 2)
            continue;
        const bool now = fields[1].toDouble() > 128;
        if (now && !white)
            flashes.push_back(fields[0].toDouble());
        white = now;
    }
    return flashes;
}

// "video" and "audio" for every stream of an output; a cover picture counts as "cover".
std::string StreamsOf(const QString &path)
{
    QStringList kinds;
    for (const QJsonValue &v : probeFile(path).value(QLatin1String("streams")).toArray()) {
        const QJsonObject s = v.toObject();
        const bool cover = s["disposition"].toObject()["attached_pic"].toInt() == 1;
        kinds << (cover ? QStringLiteral("cover") : s["codec_type"].toString());
    }
    return kinds.join(u' ').toStdString();
}

// The burst sounds with its flash in every container, with silence before the
// late sound, and the output lasts as long as the source. MOV and MKV record
// the late stream's start; AVI and 3GPP (AMR-NB) start every stream with the
// file, and WMV counts the gap into its length.
TEST_F(ConversionSound, ALateSoundStaysWhereItWasInEveryContainer)
{
    for (const Conversion &c : Convert({s_late}, {kAviDivx, k3gpp, kWmv, kMov, kMkvH264})) {
        EXPECT_EQ(c.run.exitCode, 0u) << Told(c);
        if (c.run.exitCode != 0)
            continue;
        const std::vector<double> flashes = FlashesOf(c.output);
        EXPECT_EQ(flashes.size(), std::size(kMarks)) << Told(c);
        if (flashes.size() != std::size(kMarks))
            continue;
        const Sound sound = SoundInPlaceOf(c.output);
        double from = 0;
        for (std::size_t i = 0; i < flashes.size(); ++i) {
            EXPECT_NEAR(flashes[i], kMarks[i], 0.05) << Told(c);
            const double burst = sound.onset(from);
            // Within two pictures of its flash.
            EXPECT_NEAR(burst, flashes[i], 0.08) << "burst " << i << ", " << Told(c);
            from = flashes[i] + 1;
        }
        EXPECT_NEAR(durationOf(c.output), kLateSeconds, 0.1) << Told(c);
        EXPECT_NEAR(sound.seconds(), kLateSeconds, 0.1) << Told(c);
    }
}

// A sound file is played from its first sample: the late sound comes after
// silence of the gap's length, and the file lasts as long as the source.
TEST_F(ConversionSound, ALateSoundStaysWhereItWasInASoundFile)
{
    for (const Conversion &c : Convert({s_late}, {kMp3, kOgg})) {
        EXPECT_EQ(c.run.exitCode, 0u) << Told(c);
        if (c.run.exitCode != 0)
            continue;
        const Sound sound = SoundOf(c.output);
        double from = 0;
        for (std::size_t i = 0; i < std::size(kMarks); ++i) {
            EXPECT_NEAR(sound.onset(from), kMarks[i], 0.05) << "burst " << i << ", " << Told(c);
            from = kMarks[i] + 1;
        }
        EXPECT_NEAR(sound.seconds(), kLateSeconds, 0.1) << Told(c);
    }
}

// Six or eight channels mixed to stereo never pass full scale, whatever
// samples the encoder takes.
TEST_F(ConversionSound, AMixdownNeverPassesFullScale)
{
    for (const Conversion &c : Convert(s_surround, {kAac, kAc3, kMkvH264, kIpodH264})) {
        EXPECT_EQ(c.run.exitCode, 0u) << Told(c);
        if (c.run.exitCode != 0)
            continue;
        EXPECT_EQ(streamOf(probeFile(c.output), QStringLiteral("audio"))[QLatin1String("channels")].toInt(), 2)
            << Told(c);
        const double peak = PeakDbfs(c.output);
        EXPECT_LE(peak, 0.0) << Told(c);
        EXPECT_GT(peak, -12.0) << "the mix is heard, " << Told(c);
    }
}

// A cover picture is no video: the song converts in every video format as a
// song without a cover does, into its sound alone.
TEST_F(ConversionSound, ACoverPictureIsNotTheVideo)
{
    for (const Conversion &c : Convert(s_songs, {kMov, k3gpp, kIpodH264, kAviDivx})) {
        EXPECT_EQ(c.run.exitCode, 0u) << Told(c);
        if (c.run.exitCode != 0)
            continue;
        EXPECT_EQ(StreamsOf(c.output), "audio") << Told(c);
        EXPECT_NEAR(durationOf(c.output), kSongSeconds, 0.1) << Told(c);
    }
}

} // namespace
