#include "engine/conversion_queue.h"
#include "engine/engine_state.h"
#include "engine/jv_encoder_runner.h"
#include "engine/language_texts.h"
#include "engine/settings_model.h"
#include "engine/source_list.h"
#include "platform/dialogs/recording_dialogs.h"
#include "platform/shell/recording_shell.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One application for the whole test program; argc and argv stay static because Qt keeps referring
// to them.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "conversion_queue_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Stands in for register.dat: the input file says how long to run and how to end.
const char *kEncoderScript = R"SH(#!/bin/bash
in=""; prev=""
for a in "$@"; do [ "$prev" = "-mardozb" ] && in="$a"; prev="$a"; done
out="${@: -1}"
. "$in"
echo "start $(date +%s.%N) $(basename "$in")" >> "$ENCODER_LOG"
for ((i = 1; i <= ${steps:-2}; i++)); do
  printf 'frame= %d time=%d.00 bitrate= 1.0kbits/s\r' "$i" "$((i * ${stepsecs:-1}))"
  sleep "${pause:-0.05}"
done
[ "${write:-1}" = 1 ] && echo data > "$out"
echo "end $(date +%s.%N) $(basename "$in")" >> "$ENCODER_LOG"
[ -n "$say" ] && printf '\n%s\n' "$say" >&2 # on a line of its own, after the status line
exit "${code:-0}"
)SH";

// Each test gets a fresh temporary folder holding the script, an out folder and the encoder log.
class Queue : public ::testing::Test {
protected:
    // texts gets a callback that reads state.converting when it is called, not when it is built.
    Queue()
        : texts(ravenmoor::test::sourceDir() + "/data/language.info", {}, [this] { return state.converting; })
    {
        app();
        QFile script(dir.filePath("register.dat"));
        script.open(QIODevice::WriteOnly);
        script.write(kEncoderScript);
        // The owner's execute permission lets the queue start the script as a program.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Set in this process so every encoder started later inherits it and logs to this test's
        // file.
        qputenv("ENCODER_LOG", log().toUtf8());
        QDir(dir.path()).mkdir("out");
        output = dir.filePath("out");
        state.outputFolder = output;
        // The queue's program folder is the temporary folder, where register.dat was written.
        makeQueue(dir.path());
    }

    void makeQueue(const QString &programFolder)
    {
        ConversionHooks hooks;
        hooks.updateControlStates = [this] { ++stateUpdates; };
        // Fills state.currentJob for one row: the row's source file, an output named after its
        // caption in the current output folder, and a clip length of clipEnd minus clipBegin.
        hooks.buildFileJob = [this](int row) {
            intputrec &job = state.currentJob;
            job.input = list.originalInfo().at(row).path;
            job.output = QDir(output).filePath(list.row(row).caption + ".out");
            job.clipSeconds = list.clipRanges().at(row).clipEnd - list.clipRanges().at(row).clipBegin;
            state.outputFolder = output;
        };
        // Reads output when called, so a test that changes output affects the next Start.
        hooks.outputFolder = [this] { return output; };
        // Each job gets a new JvEncoderRunner from this factory.
        queue = std::make_unique<ConversionQueue>(state, list, texts, dialogs, shell,
                                                  [] { return std::make_unique<JvEncoderRunner>(); }, programFolder,
                                                  hooks);
        QObject::connect(queue.get(), &ConversionQueue::jobStarted, [this](int, int, int row) { startedRows << row; });
        QObject::connect(queue.get(), &ConversionQueue::runFinished, [this] { ++finished; });
        QObject::connect(queue.get(), &ConversionQueue::runEnded, [this] { ++ended; });
        // Every change to a row appends its current status, so tests can check the whole sequence,
        // e.g. Status, 50.00%, 99.99%, Finish.
        QObject::connect(&list, &SourceList::rowChanged, [this](int row) {
            statusHistory[row] << list.row(row).subItems[SourceRow::Status];
        });
    }

    QString log() const { return dir.filePath("encoder.log"); }

    // One row per script; each script is a few shell assignments for the encoder.
    // The short clip lets a few steps of the fake encoder cover it.
    void addRows(const QStringList &scripts, int clipSeconds = 2)
    {
        for (const QString &s : scripts) {
            // The new row's index is the row count before appending.
            const int i = list.rowCount();
            const QString path = dir.filePath("row" + QString::number(i) + ".in");
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(s.toUtf8() + "\n");
            list.appendRow({"row" + QString::number(i), {}, true, false});
            // Grows originalInfo and clipRanges to the row count, which the two indexed writes
            // below depend on.
            list.sizeArraysToRows();
            list.originalInfo()[i].path = path;
            list.clipRanges()[i].clipEnd = clipSeconds;
        }
    }

    bool waitFor(const std::function<bool()> &done, int ms = 30000) { return ravenmoor::test::waitUntil(done, ms); }

    QStringList statuses() const
    {
        QStringList out;
        for (int i = 0; i < list.rowCount(); ++i)
            out << list.row(i).subItems[SourceRow::Status];
        return out;
    }

    // The largest number of encoders running at one moment, from their own log.
    int maxConcurrent() const
    {
        QFile f(log());
        f.open(QIODevice::ReadOnly);
        // Each log line "start <time> <name>" or "end <time> <name>" becomes +1 or -1 at that
        // time.
        QList<QPair<double, int>> events;
        for (const QByteArray &l : f.readAll().split('\n')) {
            const QList<QByteArray> parts = l.split(' ');
            if (parts.size() >= 2)
                events.append({parts[1].toDouble(), parts[0] == "start" ? 1 : -1});
        }
        // Sorting pairs also orders ties by the step, so an end and a start at the same instant
        // count as one after the other. E.g. start 1.0, start 1.2, end 1.5, start 1.6 gives
        // running counts 1, 2, 1, 2 and a result of 2.
        std::sort(events.begin(), events.end());
        int now = 0, most = 0;
        for (const auto &e : events)
            most = std::max(most, now += e.second);
        return most;
    }

    QTemporaryDir dir;
    QString output;
    EngineState state;
    SourceList list;
    RecordingDialogs dialogs;
    RecordingShell shell;
    LanguageTexts texts;
    std::unique_ptr<ConversionQueue> queue;
    QVector<int> startedRows;
    QHash<int, QStringList> statusHistory;
    // Counts of control-state updates and of the runFinished and runEnded signals.
    int stateUpdates = 0, finished = 0, ended = 0;
};

TEST_F(Queue, CheckedRowsRunInSlotsAndTheRunEndsWithTheAfterFinishAction)
{
    // Ten rows of three 0.1 s steps; rows 2 and 5 are unchecked and must never start.
    addRows(QStringList(10, "steps=3; pause=0.1"));
    list.setChecked(2, false);
    list.setChecked(5, false);
    state.ThCount = 3;
    state.FinishSelcet = 1;

    queue->StartConversion();
    EXPECT_TRUE(state.converting);
    // ThCount 3 is expected to give four slots, all in use because eight jobs are waiting.
    EXPECT_EQ(queue->slotsInUse(), 4);
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_FALSE(state.converting);
    EXPECT_EQ(startedRows, (QVector<int>{0, 1, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(statuses(), (QStringList{"Finish", "Finish", "", "Finish", "Finish", "", "Finish", "Finish", "Finish",
                                       "Finish"}));
    // The encoders' own log confirms that no more than four ever ran together.
    EXPECT_LE(maxConcurrent(), 4);
    // FinishSelcet 1 opens the output folder once at the end; 2, used below, shuts down.
    EXPECT_EQ(shell.openedFolders, QStringList{output});
    EXPECT_EQ(shell.shutDowns, 0);
    EXPECT_EQ(ended, 1);
    // Waited for instead of checked at once: the runners may be released after the finish signal.
    EXPECT_TRUE(waitFor([&] { return queue->liveEncoders() == 0; }));
}

// Nobody waits at the end of a run: a folder the desktop cannot open is
// written in the conversion log, and no message stops the window.
TEST_F(Queue, AFolderTheAfterFinishActionCannotOpenGoesToTheLog)
{
    addRows({"steps=1"});
    state.FinishSelcet = 1;
    // The config folder does not exist yet; the test expects the log to be written there all the
    // same.
    state.conversionLog = dir.filePath("config/ravenmoor.log");
    shell.folderFailure = "xdg-open ended with exit status 3";
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(shell.openedFolders, QStringList{output});
    // No dialog is shown: the failure goes to the log only.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    QFile log(state.conversionLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains("The output folder could not be opened: " + output + ": xdg-open ended with exit status 3"));
}

TEST_F(Queue, NoMoreSlotsThanJobs)
{
    addRows({"steps=2", "steps=2"});
    state.ThCount = 9;
    state.FinishSelcet = 2;
    queue->StartConversion();
    // Nine slots are asked for, but there are only two jobs, so two slots are used.
    EXPECT_EQ(queue->slotsInUse(), 2);
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(shell.shutDowns, 1);
}

TEST_F(Queue, ProgressIsTheShareOfTheClip)
{
    // A 600 s clip covered in two 300 s steps: time=300 gives 50.00%, time=600 shows as 99.99%,
    // and only the end brings Finish.
    addRows({"steps=2; stepsecs=300"}, 600);
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(statusHistory[0], (QStringList{"Status", "50.00%", "99.99%", "Finish"}));
    // Progress is kept in hundredths of a percent, so 99.99% is 9999.
    EXPECT_EQ(state.convertProgress, 9999);
    EXPECT_TRUE(state.lastEncoderLine.contains("time=600.00"));
}

TEST_F(Queue, FailedEncodesSayFailed)
{
    // Exit code 1 fails, and so does exit 0 without an output file (write=0).
    addRows({"steps=1", "steps=1; code=1", "steps=1; write=0", "steps=1"});
    state.ThCount = 1;
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(statuses(), (QStringList{"Finish", "Failed", "Failed", "Finish"}));
}

// Every row that failed says why, in its note and in the log beside the
// settings; an output made with a warning is no plain "Finish".
TEST_F(Queue, EndedRowsKeepTheEncodersLastWord)
{
    state.conversionLog = dir.filePath("config/ravenmoor.log");
    // Row 0 fails with its own words and row 1 fails silently with code 3. Row 2 writes nothing,
    // and rows 3 and 4 end well but say something. Row 5 reaches only 5 s of a 60 s clip, and row
    // 6 is plain.
    addRows({"steps=1; say='register.dat: the source is damaged'; code=1", "steps=1; code=3", "steps=1; write=0",
             "steps=1; say='register.dat: warning: no audio in the source'", "steps=1; say='register.dat: note'"});
    addRows({"steps=1; stepsecs=5"}, 60);
    addRows({"steps=1"});
    state.ThCount = 2;
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    const QStringList expected[] = {
        {"Failed", "register.dat: the source is damaged"},
        {"Failed", "the encoder ended with code 3 and said nothing"},
        {"Failed", "the encoder ended without writing the output"},
        {"Finish (warning)", "register.dat: warning: no audio in the source"},
        {"Finish", ""},
        {"Failed", "the source ended at 5 s of a 60-s clip; the output is short"},
        {"Finish", ""},
    };
    for (int row = 0; row < list.rowCount(); ++row)
        EXPECT_EQ((QStringList{list.row(row).subItems[SourceRow::Status], list.row(row).note}).join(" | ").toStdString(),
                  expected[row].join(" | ").toStdString());

    QFile logFile(state.conversionLog);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(logFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Only the five rows with a failure or a warning are logged; plain Finish rows are not.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter("Failed  " + dir.filePath("row0.in") + " -> " + output + "/row0.out: register.dat: the source is damaged").size() == 1)
        << lines.join(u'\n').toStdString();

    // A second run starts the rows afresh.
    for (int row = 0; row < list.rowCount(); ++row)
        list.setChecked(row, row == 0);
    // Emptying row0.in makes the encoder run on its defaults and succeed, so the earlier note must
    // go.
    QFile(dir.filePath("row0.in")).open(QIODevice::WriteOnly);
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    EXPECT_EQ(list.row(0).note, "");
}

// An encoder that ends well short of its clip converted a source cut short.
TEST(QueueRules, ASourceCutShortIsTold)
{
    // A result is short only when the missing time is more than a tenth of the clip and more than
    // two seconds. 53 of 60 misses 7, which is over 6 and over 2, so it is short. 55 of 60 misses
    // 5, under 6, and 8 of 10 misses only 2. An empty clip is never short, and neither is running
    // past the clip.
    const struct {
        int32_t last, clip;
        bool shortOfClip;
    } table[] = {
        {29, 60, true},  {60, 60, false}, {55, 60, false}, // 5 s short: under a tenth
        {53, 60, true},  {7, 10, true},   {8, 10, false},  // 2 s short: not more than two seconds
        {0, 0, false},   {5, 0, false},   {0, 3, true},    {62, 60, false},
    };
    for (const auto &row : table)
        EXPECT_EQ(EndsShortOfClip(row.last, row.clip), row.shortOfClip) << row.last << " of " << row.clip;
}

TEST_F(Queue, ASourceCutShortFails)
{
    // Row 0 stops at 30 of 60 s, 30 s short; row 1 reaches 58 of 60 s, only 2 s short.
    addRows({"steps=2; stepsecs=15", "steps=2; stepsecs=29"}, 60);
    addRows({"steps=1"}, 0); // a clip under a second converts whole
    state.ThCount = 2;
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(statuses(), (QStringList{"Failed", "Finish", "Finish"}));
}

TEST_F(Queue, StopEndsEveryEncoderAndStartsNothingMore)
{
    // Six long rows. ThCount 1 runs two at a time, as rows 0 and 1 both start.
    addRows(QStringList(6, "steps=100; pause=0.1"));
    state.ThCount = 1;
    state.FinishSelcet = 1;
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return statusHistory[0].size() > 0 && statusHistory[1].size() > 0; }));

    int stoppedEnded = 0;
    QObject::connect(queue.get(), &ConversionQueue::stoppedEncodersEnded, [&] { ++stoppedEnded; });
    const int updatesBefore = stateUpdates;
    // The stop goes ahead, as the checks below show, and the two running rows turn to Stop at
    // once.
    queue->StopConversion();
    EXPECT_TRUE(dialogs.shown.last().text.startsWith("Are you sure to sop converting?\r\n"));
    EXPECT_FALSE(state.converting);
    EXPECT_EQ(statuses().mid(0, 2), (QStringList{"Stop", "Stop"}));
    EXPECT_EQ(stateUpdates, updatesBefore); // the controls come back after the settle wait
    // stoppedEncodersEnded fires once, and the controls are updated after it.
    ASSERT_TRUE(waitFor([&] { return stoppedEnded == 1 && stateUpdates > updatesBefore; }));
    EXPECT_EQ(queue->liveEncoders(), 0);
    // Give late events their chance: still nothing new.
    QTimer::singleShot(300, [] {});
    waitFor([] { return false; }, 300);
    EXPECT_EQ(startedRows, (QVector<int>{0, 1}));
    EXPECT_EQ(statuses(), (QStringList{"Stop", "Stop", "Status", "Status", "Status", "Status"}));
    // The stopped run never emits runFinished, so its after-finish action never opens the folder.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(shell.openedFolders.isEmpty());
}

TEST_F(Queue, StopAnsweredNoGoesOn)
{
    addRows({"steps=3; pause=0.1"});
    queue->StartConversion();
    // The queued No answer keeps the run going.
    dialogs.answers = {false};
    queue->StopConversion();
    EXPECT_TRUE(state.converting);
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(statuses(), QStringList{"Finish"});
}

// The run ends while the Stop question is open: the after-finish action
// waits for the answer; Yes (the user stopped) drops it, No lets it run.
TEST_F(Queue, StopQuestionOutlivedByTheRunHoldsTheAfterFinishAction)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        list.clear();
        addRows({"steps=2"});
        shell.openedFolders.clear();
        state.FinishSelcet = 1;
        queue->StartConversion();
        int whileAsked = -1;
        // Runs while the Stop question is open: it waits until the run has ended, then notes how
        // many folders had been opened by then. Zero means the after-finish action is held until
        // the answer.
        dialogs.whileOpen = [&] {
            waitFor([&] { return !state.converting; });
            whileAsked = shell.openedFolders.size();
        };
        dialogs.answers = {yes};
        queue->StopConversion();
        dialogs.whileOpen = nullptr;
        EXPECT_EQ(statuses(), QStringList{"Finish"});
        EXPECT_EQ(whileAsked, 0);
        EXPECT_EQ(shell.openedFolders.size(), yes ? 0 : 1);
    }
}

// A new run clears the results of the rows it is to convert, so rows it
// never reaches (stopped) or never starts (refused) claim no end of this
// run; unchecked rows keep theirs.
TEST_F(Queue, ARunClearsTheEarlierResultsOfItsRowsOnly)
{
    // Two half-second steps per row, long enough to stop the third run midway.
    const QString second = "steps=2; pause=0.5";
    addRows({second, second, second, second});
    state.ThCount = 3;
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    ASSERT_EQ(statuses(), (QStringList{"Finish", "Finish", "Finish", "Finish"}));

    list.setChecked(3, false);
    const QString kept = output;
    // Two missing levels: this folder is refused, since only one missing level is created.
    output = dir.filePath("no/such/folder");
    queue->StartConversion();
    EXPECT_FALSE(state.converting);
    // Even a refused run has cleared the statuses of its checked rows, while unchecked row 3 keeps
    // Finish.
    EXPECT_EQ(statuses(), (QStringList{"Status", "Status", "Status", "Finish"})) << "refused";

    output = kept;
    // With ThCount 0 the rows run one at a time, so after row 0 ends, row 1 is running and row 2
    // has not started.
    state.ThCount = 0;
    queue->StartConversion();
    // Stops once row 0 has finished and jobs are still waiting.
    ASSERT_TRUE(waitFor([&] { return statusHistory[0].endsWith("Finish") && !state.jobs.isEmpty(); }));
    dialogs.answers = {true};
    queue->StopConversion();
    EXPECT_EQ(statuses(), (QStringList{"Finish", "Stop", "Status", "Finish"})) << "stopped";
}

// Stop, then at once a new Start: the stopped encoders' ends belong to the old
// run and must not hand out jobs or end the new one early.
TEST_F(Queue, EventsOfStoppedEncodersAreIgnoredByTheNextRun)
{
    // Four slots for four rows, so all of them run before the stop.
    addRows(QStringList(4, "steps=3; pause=0.1"));
    state.ThCount = 3;
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return !statusHistory[3].isEmpty(); }));
    queue->StopConversion();
    for (int i = 0; i < 4; ++i)
        statusHistory[i].clear();
    startedRows.clear();
    state.ThCount = 1;
    // The new run starts while the stopped encoders may still be ending; their ends must not count
    // toward it.
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_EQ(startedRows, (QVector<int>{0, 1, 2, 3}));
    EXPECT_EQ(statuses(), (QStringList{"Finish", "Finish", "Finish", "Finish"}));
    // Each row finishes exactly once in the new run.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(statusHistory[i].count("Finish"), 1) << "row " << i;
}

TEST_F(Queue, MissingEncoderEndsTheRunWithAMessage)
{
    addRows({"steps=1", "steps=1"});
    // A program folder with no register.dat in it.
    makeQueue(dir.filePath("nowhere"));
    queue->StartConversion();
    EXPECT_FALSE(state.converting);
    // The failed start still ends the run, once, marks the first row Failed and shows a message.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(statuses().first(), "Failed");
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.last().text.startsWith("The encoder could not be started."));
    EXPECT_TRUE(startedRows.isEmpty());
    // A second Start is possible at once.
    makeQueue(dir.path());
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
}

TEST_F(Queue, UnusableOutputFolderIsReportedBeforeAnyJob)
{
    QFile(dir.filePath("plainfile")).open(QIODevice::WriteOnly);
    // A path below a plain file, a new folder under /proc, and /proc/self itself: each is refused
    // with one message naming the folder.
    for (const QString &folder : {dir.filePath("plainfile/out"), QStringLiteral("/proc/ravenmoor-out"),
                                  QStringLiteral("/proc/self")}) {
        output = folder;
        // One row is added each round, so the final run converts three.
        addRows({"steps=1"});
        dialogs.shown.clear();
        queue->StartConversion();
        EXPECT_FALSE(state.converting) << folder.toStdString();
        ASSERT_EQ(dialogs.shown.size(), 1) << folder.toStdString();
        EXPECT_TRUE(dialogs.shown[0].text.contains(folder));
        EXPECT_TRUE(startedRows.isEmpty());
    }
    output = dir.filePath("fresh"); // one missing level is created
    queue->StartConversion();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("fresh/row0.out")));
}

// An edited frame size the encoder cannot take refuses the run before any job.
TEST_F(Queue, UnusableFrameSizeRefusesTheRun)
{
    addRows({"steps=1", "steps=1"});
    // The real job builder set up by SetFileJobHooks reads the frame size from these settings.
    SettingsModel settings;
    settings.ed_output = output;
    // A width with no height.
    settings.cb_size.SetText("720x");
    state.currentProfile = 102;
    ConversionHooks hooks;
    SetFileJobHooks(hooks, state, settings, list, texts);
    ConversionQueue withBuilder(state, list, texts, dialogs, shell, [] { return std::make_unique<JvEncoderRunner>(); },
                                dir.path(), hooks);
    int jobs = 0;
    QObject::connect(&withBuilder, &ConversionQueue::jobStarted, [&] { ++jobs; });
    withBuilder.StartConversion();
    EXPECT_FALSE(state.converting);
    EXPECT_EQ(jobs, 0);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Invalid height or width")) << dialogs.shown[0].text.toStdString();
}

TEST_F(Queue, StartRefusals)
{
    // No rows at all.
    queue->StartConversion();
    addRows({"steps=1"});
    list.setChecked(0, false);
    // One row, unchecked.
    queue->StartConversion();
    state.previewing = true;
    queue->StartConversion();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Please add blu-ray movie.", "Please select one file.",
                                            *ReadLanguageInfoLine(ravenmoor::test::sourceDir() + "/data/language.info", 27)}));
    EXPECT_FALSE(state.converting);
    // Refusals leave converting off and never ask for a control update.
    EXPECT_EQ(stateUpdates, 0);
}

} // namespace
