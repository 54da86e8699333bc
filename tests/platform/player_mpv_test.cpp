// The two preview players over the real libmpv, headless (no window: no
// video or sound output), on real media: a short clip made with lavfi and a
// real DVD folder made with dvdauthor.

#include "platform/player/dvd_sector_stream.h"
#include "platform/player/mpv_preview_players.h"
#include "platform/player/vts_location.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Lets gtest show a QString in a failed expectation as quoted text, for example in EXPECT_EQ on an
// error string.
static void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace ravenmoor::test;
using namespace std::chrono_literals;

// Polls done every 10 ms and returns whether it became true before the timeout passed. done is
// called at least once, even with a zero timeout, and a true on the last poll before the deadline
// still counts.
bool WaitFor(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The DVD player's picture written into a file opened for it; why not, when it is not.
QString CatchInto(DvdPreviewPlayer &player, const QString &path)
{
    // The QFile stays open until the function returns, so the descriptor from handle() is valid
    // for the whole CatchPicture call. If the open fails, Qt's error text is returned, so callers
    // compare it like the player's own answer.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return player.CatchPicture(file.handle());
}

// Every event a player reported, as its own thread delivered it.
struct Recorder {
    std::mutex mutex;
    std::vector<double> stamps;
    std::atomic<int> started{0};

    std::function<void(double)> stampEvent()
    {
        return [this](double stamp) {
            const std::lock_guard lock(mutex);
            stamps.push_back(stamp);
        };
    }
    std::function<void()> startEvent()
    {
        return [this] { ++started; };
    }
    double lastStamp()
    {
        const std::lock_guard lock(mutex);
        // -1 before any stamp has come, so a wait such as lastStamp() > 0.2 stays false until
        // playback reports.
        return stamps.empty() ? -1 : stamps.back();
    }
    double firstPositiveStamp()
    {
        const std::lock_guard lock(mutex);
        // Stamps of 0 or below are skipped, so the result is the first time actually played, or -1
        // if there is none.
        for (double s : stamps)
            if (s > 0)
                return s;
        return -1;
    }
};

// The media are made once per suite and shared by every test. The s_clipMade and s_discMade flags
// let each test stop with an ASSERT when a tool failed, instead of using a missing file. The disc
// folder's name has a space and a non-ASCII letter, so every DVD address carries such a path.
class Media : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_clip = s_dir->filePath("clip.mp4");
        // The clip is 3 s long, and -g 12 keeps its keyframes at most 12 frames apart.
        s_clipMade = makeClip(s_clip, 3, {"-c:v", "libx264", "-preset", "ultrafast", "-g", "12"});
        s_disc = s_dir->filePath("A Disc ü");
        s_discMade = makeDvdFixture(s_disc, 3);
    }
    // Deleting the QTemporaryDir removes its folder together with every file the tests wrote into
    // it.
    static void TearDownTestSuite() { delete s_dir; }

    // The address of title set 1's title: its whole VOB.
    static QString titleAddress(const char *audio = "0x80", const char *subtitle = "0")
    {
        // Counts whole 2048-byte DVD sectors. A VOB of 4096000 bytes gives 2000 sectors, so the
        // range runs from 0 to 1999.
        const qint64 sectors = QFileInfo(s_disc + "/VIDEO_TS/VTS_01_1.VOB").size() / 2048;
        // The address fields are title set*start*end*audio*subtitle*folder. arg(sectors - 1) fills
        // %1, and the three-string arg fills %2 to %4 in order.
        return QString("vts://01*0*%1*%2*%3*%4").arg(sectors - 1).arg(audio, subtitle, s_disc);
    }

    static QTemporaryDir *s_dir;
    static QString s_clip, s_disc;
    static bool s_clipMade, s_discMade;
};

QTemporaryDir *Media::s_dir = nullptr;
QString Media::s_clip, Media::s_disc;
bool Media::s_clipMade = false, Media::s_discMade = false;

TEST(VtsLocation, AddressesAreReadFieldByField)
{
    // The folder is everything after the fifth '*', so it may itself hold '*'. sectorCount is end
    // - start + 1, here 5400 - 1200 + 1 = 4201.
    const auto full = ParseVtsLocation("vts://02*1200*5400*0x81*0x20*/media/My Disc *1");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->titleSet, 2);
    EXPECT_EQ(full->startSector, 1200);
    EXPECT_EQ(full->endSector, 5400);
    EXPECT_EQ(full->sectorCount(), 4201);
    EXPECT_EQ(full->audioId, 0x81);
    EXPECT_EQ(full->subtitleId, 0x20);
    EXPECT_EQ(full->folder, "/media/My Disc *1");

    // A plain 0 means no audio or subtitle stream, and a range from 0 to 0 still counts as one
    // sector.
    const auto none = ParseVtsLocation("vts://01*0*0*0*0*/d");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->audioId, 0);
    EXPECT_EQ(none->subtitleId, 0);
    EXPECT_EQ(none->sectorCount(), 1);

    // Refused, in order: another scheme, a missing field, title set 0, an end before the start, a
    // negative start, a bad hex id and a non-numeric title set.
    for (const char *bad : {"file:///a", "vts://01*0*10*0x80*/d", "vts://00*0*10*0x80*0*/d", "vts://01*10*9*0x80*0*/d",
                            "vts://01*-1*9*0x80*0*/d", "vts://01*0*9*0xzz*0*/d", "vts://xx*0*9*0x80*0*/d"})
        EXPECT_FALSE(ParseVtsLocation(bad)) << bad;
}

TEST_F(Media, TheSectorStreamGivesTheRangeOfTheTitleVobs)
{
    ASSERT_TRUE(s_discMade);
    QFile vob(s_disc + "/VIDEO_TS/VTS_01_1.VOB");
    ASSERT_TRUE(vob.open(QIODevice::ReadOnly));
    const QByteArray whole = vob.readAll();
    const auto location = ParseVtsLocation(QString("vts://01*100*299*0x80*0*%1").arg(s_disc));
    ASSERT_TRUE(location);
    DvdSectorStream stream(*location);
    // Sectors 100 to 299 are 200 sectors, so the stream is 409600 bytes long.
    EXPECT_EQ(stream.size(), 200 * 2048);

    // Odd read sizes across chunk borders and a seek back give the file's bytes.
    QByteArray read;
    // 3001 does not divide 2048, so the reads straddle sector and chunk borders. The loop ends
    // when read returns 0 at the range's end.
    std::vector<char> buffer(3001);
    for (int64_t n; (n = stream.read(buffer.data(), buffer.size())) > 0;)
        read.append(buffer.data(), n);
    EXPECT_EQ(read, whole.mid(100 * 2048, 200 * 2048));
    EXPECT_EQ(stream.read(buffer.data(), buffer.size()), 0);
    // Seek offsets count from the range's start, so 150*2048+7 reads the file at (100+150)*2048+7.
    // A seek past size() returns -1 and is not clamped.
    EXPECT_EQ(stream.seek(150 * 2048 + 7), 150 * 2048 + 7);
    ASSERT_EQ(stream.read(buffer.data(), 4), 4);
    EXPECT_EQ(QByteArray(buffer.data(), 4), whole.mid((100 + 150) * 2048 + 7, 4)) << "offsets count from the range's start";
    EXPECT_EQ(stream.seek(stream.size() + 1), -1);

    // A range past the title set fails at once, saying where.
    const auto beyond = ParseVtsLocation(QString("vts://01*%1*%2*0x80*0*%3")
                                             .arg(whole.size() / 2048 + 10)
                                             .arg(whole.size() / 2048 + 20)
                                             .arg(s_disc));
    // The constructor checks the range at once and throws DvdStreamError. A folder that does not
    // exist throws as well.
    try {
        DvdSectorStream unreadable(*beyond);
        ADD_FAILURE() << "a range past the title set opened";
    } catch (const DvdStreamError &e) {
        EXPECT_TRUE(QString(e.what()).contains("cannot be read")) << e.what();
    }
    EXPECT_THROW(DvdSectorStream(*ParseVtsLocation(QString("vts://01*0*10*0x80*0*%1/none").arg(s_disc))),
                 DvdStreamError);
}

TEST_F(Media, AFilePlaysToItsEndWithRisingStampsAndFromAStartStamp)
{
    ASSERT_TRUE(s_clipMade);
    auto player = MakeMpvFilePreviewPlayer();
    Recorder events;
    player->SetEventFuntion(events.stampEvent());
    // Each Play here follows its own InitPreviewWindow call, and an empty argument gives the
    // headless player.
    player->InitPreviewWindow({});
    QElapsedTimer clock;
    clock.start();
    // Play blocks until the clip ends, so the 3-s clip must take between 2.5 and 6 s. A stamp
    // above 2.5 shows it played to the end.
    EXPECT_EQ(player->Play(s_clip, 0), "");
    EXPECT_GT(clock.elapsed(), 2500) << "played, not skipped";
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_GT(events.lastStamp(), 2.5);
    EXPECT_LT(events.firstPositiveStamp(), 0.5);

    Recorder later;
    player->SetEventFuntion(later.stampEvent());
    player->InitPreviewWindow({});
    // Starting at 2 s, the first positive stamp must lie within 0.1 s of 2.0.
    EXPECT_EQ(player->Play(s_clip, 2), "");
    EXPECT_NEAR(later.firstPositiveStamp(), 2.0, 0.1) << "starts at the stamp given";
}

TEST_F(Media, StopEndsPlayAndAStopBeforePlayIsKeptUntilTheNextWindow)
{
    ASSERT_TRUE(s_clipMade);
    auto player = MakeMpvFilePreviewPlayer();
    Recorder events;
    player->SetEventFuntion(events.stampEvent());
    player->InitPreviewWindow({});
    // Play runs on its own thread because it blocks until the end or a Stop, while this thread
    // drives Pause, Seek and Stop.
    auto play = std::async(std::launch::async, [&] { return player->Play(s_clip, 0); });
    ASSERT_TRUE(WaitFor([&] { return events.lastStamp() > 0.2; }, 3s));

    // Paused, the stamp stands still; resumed, it moves on.
    player->Pause();
    // Pause toggles: this call pauses and the second call resumes. The 200 ms lets stamps already
    // on their way arrive before the reference stamp is taken.
    std::this_thread::sleep_for(200ms);
    const double paused = events.lastStamp();
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(events.lastStamp(), paused);
    player->Pause();
    EXPECT_TRUE(WaitFor([&] { return events.lastStamp() > paused + 0.1; }, 2s));

    // A seek moves the stamps there.
    player->Seek(2.5);
    // Seeking to 2.5 s in the 3-s clip leaves only half a second, so the Stop that follows lands
    // while Play is still blocked.
    EXPECT_TRUE(WaitFor([&] { return events.lastStamp() >= 2.5; }, 2s));

    QElapsedTimer clock;
    clock.start();
    // Stop must make the blocked Play return an empty string well within 1 s.
    player->Stop();
    ASSERT_EQ(play.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(play.get(), "");
    EXPECT_LT(clock.elapsed(), 1000);

    // Stopped before its Play began: that Play returns at once.
    player->Stop();
    // The Stop just before, with no Play running, is kept, so this Play returns "" at once rather
    // than playing the clip.
    clock.restart();
    EXPECT_EQ(player->Play(s_clip, 0), "");
    if (ravenmoor::test::speedIsJudged()) {
        EXPECT_LT(clock.elapsed(), 300);
    }
}

TEST_F(Media, AFileThatCannotBePlayedSaysWhy)
{
    // A 4096-byte file of 'x' is not media. Both it and a missing file must fail within 2 s, with
    // text that begins with the file's name and ": ".
    const QString text = s_dir->filePath("not a video.mp4");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    auto player = MakeMpvFilePreviewPlayer();
    for (const QString &path : {text, s_dir->filePath("missing.mp4")}) {
        player->InitPreviewWindow({});
        QElapsedTimer clock;
        clock.start();
        const QString error = player->Play(path, 0);
        EXPECT_TRUE(error.startsWith(QFileInfo(path).fileName() + ": ")) << error.toStdString();
        EXPECT_LT(clock.elapsed(), 2000);
    }

    // Removed while it plays: mpv could read on from the open file, the player ends.
    ASSERT_TRUE(s_clipMade);
    // A copy is used so the shared clip stays for the other tests. Play must end with its own
    // message about the removal instead of playing on from the file it already holds open.
    const QString copy = s_dir->filePath("removed.mp4");
    ASSERT_TRUE(QFile::copy(s_clip, copy));
    Recorder events;
    player->SetEventFuntion(events.stampEvent());
    player->InitPreviewWindow({});
    auto play = std::async(std::launch::async, [&] { return player->Play(copy, 0); });
    ASSERT_TRUE(WaitFor([&] { return events.lastStamp() > 0.1; }, 3s));
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_EQ(play.wait_for(2s), std::future_status::ready) << "ended soon after the removal";
    EXPECT_EQ(play.get(), "removed.mp4: the file has been removed.");
}

// For the DVD player the event has no stamp and counts starts. GetBeginLBA gives the sector being
// played, and Seek takes seconds into the title.
TEST_F(Media, ADvdTitlePlaysWithItsSectorsAndSeeksWithinItsLength)
{
    ASSERT_TRUE(s_discMade);
    auto player = MakeMpvDvdPreviewPlayer();
    Recorder events;
    player->SetEventFuntion(events.startEvent());
    player->InitPreviewWindow({});
    const QString address = titleAddress();
    const auto location = ParseVtsLocation(address);
    auto play = std::async(std::launch::async, [&] { return player->Play(address); });
    ASSERT_TRUE(WaitFor([&] { return events.started > 0; }, 3s));

    // -2 is a value GetBeginLBA would not give, so a call that writes nothing shows up.
    int32_t first = -2;
    player->GetBeginLBA(&first);
    EXPECT_GE(first, location->startSector);
    std::this_thread::sleep_for(1200ms);
    int32_t later = -2;
    player->GetBeginLBA(&later);
    EXPECT_GT(later, first) << "the sector follows the play";
    // A quarter of the sectors would be about 3 s of the 12-s title, assuming a fairly even rate
    // along the title.
    EXPECT_LT(later, location->endSector / 4) << "about a second into a 12-s title";
    EXPECT_EQ(events.started, 1) << "one event once playback has started: choosing its streams is no seek";

    // Seek returns a negative value for a time outside the title, here 13 s or -1 s, and 0 when it
    // is accepted.
    EXPECT_LT(player->Seek(13), 0) << "past the title's end";
    EXPECT_LT(player->Seek(-1), 0);
    EXPECT_EQ(player->Seek(9), 0);
    EXPECT_TRUE(WaitFor([&] { return events.started > 1; }, 3s)) << "an event follows the seek";
    int32_t afterSeek = -2;
    player->GetBeginLBA(&afterSeek);
    // 9 s of 12 s is three quarters of the title. With an end sector of 3999 that is about 2999,
    // within 320 sectors.
    EXPECT_NEAR(double(afterSeek), location->endSector * 9.0 / 12.0, location->endSector * 0.08);

    const QString picture = s_dir->filePath("frame.bmp");
    ASSERT_EQ(CatchInto(*player, picture), "");
    QFile bmp(picture);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.read(2), "BM");
    // 768 is 576 × 4/3: the 720x576 PAL frame scaled to its 4:3 display width.
    EXPECT_EQ(QImage(picture).size(), QSize(768, 576)) << "the PAL frame as shown, at 4:3";
    // /dev/full opens but every write fails with ENOSPC, and the player answers with that error's
    // text.
    EXPECT_EQ(CatchInto(*player, "/dev/full"), "No space left on device") << "a file that takes no byte";

    player->Stop();
    ASSERT_EQ(play.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(play.get(), "");
    // Once stopped and with the window destroyed, GetBeginLBA writes a negative value, Seek fails,
    // and CatchPicture has no picture to give.
    player->DestroyPreviewWindow();
    int32_t ended = 0;
    player->GetBeginLBA(&ended);
    EXPECT_LT(ended, 0);
    EXPECT_LT(player->Seek(1), 0);
    EXPECT_EQ(CatchInto(*player, s_dir->filePath("none.bmp")), "no picture on screen");
}

TEST_F(Media, TheChosenSubtitleIsShownAndNoneWithoutOne)
{
    ASSERT_TRUE(s_discMade);
    // The fixture's subtitle is a white box in the lower third from 2 s to 4 s.
    const auto boxBrightness = [&](const char *subtitle) {
        // Each call makes its own player, so both subtitle choices start from a fresh state.
        auto player = MakeMpvDvdPreviewPlayer();
        Recorder events;
        player->SetEventFuntion(events.startEvent());
        player->InitPreviewWindow({});
        // Audio 0x81 is chosen together with the subtitle under test; a subtitle of "0" means
        // none.
        const QString address = titleAddress("0x81", subtitle);
        auto play = std::async(std::launch::async, [&] { return player->Play(address); });
        EXPECT_TRUE(WaitFor([&] { return events.started > 0; }, 3s));
        // About 2.6 s after the start lands inside the box's 2 s to 4 s window.
        std::this_thread::sleep_for(2600ms);
        const QString picture = s_dir->filePath(QString("sub%1.bmp").arg(subtitle));
        const bool caught = CatchInto(*player, picture).isEmpty();
        // The subtitle's stream is chosen when its first picture comes: that is no new start.
        EXPECT_EQ(events.started, 1) << subtitle;
        player->Stop();
        // Play must have returned before player and events go out of scope at the end of the
        // lambda, because the play thread still uses both.
        play.wait();
        EXPECT_TRUE(caught);
        const QImage image(picture);
        int white = 0;
        // The grid has 10 rows (440 to 485, step 5) by 40 columns (200 to 512, step 8), so there
        // are 400 samples. A sample counts as white above gray level 230: more than 300 are white
        // with the subtitle, fewer than 100 without it.
        for (int y = 440; y < 490; y += 5)
            for (int x = 200; x < 520; x += 8)
                white += qGray(image.pixel(x, y)) > 230;
        return white;
    };
    EXPECT_GT(boxBrightness("0x20"), 300);
    EXPECT_LT(boxBrightness("0"), 100);
}

TEST_F(Media, ADvdRangeThatCannotBeReadEndsPlayAtOnceSayingWhich)
{
    ASSERT_TRUE(s_discMade);
    auto player = MakeMpvDvdPreviewPlayer();
    std::atomic<int> events{0};
    player->SetEventFuntion([&] { ++events; });
    player->InitPreviewWindow({});
    QElapsedTimer clock;
    clock.start();
    // Sector 900000 is far past the fixture's VOB. The error must name that sector, come within 2
    // s, and come before any start event.
    const QString error = player->Play(QString("vts://01*900000*900100*0x80*0*%1").arg(s_disc));
    EXPECT_TRUE(error.contains("900000")) << error.toStdString();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(events, 0);
    // A new window is needed before the next Play. An address that does not parse is refused with
    // "no DVD address".
    player->InitPreviewWindow({});
    EXPECT_TRUE(player->Play("vts://nonsense").contains("no DVD address"));
}

} // namespace
