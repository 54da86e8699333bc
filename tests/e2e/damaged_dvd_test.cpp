// mydvd.dll on DVD folders a test authors and then damages byte by byte, and
// on ranges the system's ffmpeg stumbles over: every run ends, none on a
// signal, and the line a failed row shows says why.

#include "engine/job_messages.h"
#include "tests/support/mydvd_line.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using ravenmoor::test::Address;
using ravenmoor::test::Cell;
using ravenmoor::test::CellOf;
using ravenmoor::test::DvdLine;
using ravenmoor::test::Finished;
using ravenmoor::test::RunLine;
using ravenmoor::test::coreApp;
using ravenmoor::test::probeFile;
using ravenmoor::test::streamOf;

uint32_t Be32(const QByteArray &b, qsizetype at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}

void Put(QByteArray &b, qsizetype at, const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    b.replace(at, bytes.size(), bytes);
}

// Byte offsets in a title-set IFO: a table from its sector field, the first cell of the first chain.
qsizetype Table(const QByteArray &ifo, qsizetype field) { return qsizetype(Be32(ifo, field)) * 2048; }
qsizetype FirstCell(const QByteArray &ifo)
{
    const qsizetype chain = Table(ifo, 0xcc) + Be32(ifo, Table(ifo, 0xcc) + 12);
    return chain + (uint8_t(ifo[chain + 232]) << 8 | uint8_t(ifo[chain + 233]));
}

// The line a failed row shows: the last the stand-in said.
QString RowNote(const Finished &run)
{
    JobMessages messages;
    for (const QString &line : run.reports)
        messages.read(line);
    return messages.lastLine();
}

class DamagedDvd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        coreApp();
        s_dir = new QTemporaryDir;
        s_disc = s_dir->filePath(QStringLiteral("disc"));
        ASSERT_TRUE(ravenmoor::test::makeDvdFixture(s_disc, 3));
        s_title = CellOf(s_disc, 1, 0);
        s_title.last = CellOf(s_disc, 1, 3).last;
    }
    static void TearDownTestSuite() { delete s_dir; }

    // A copy of the disc whose title set 1 IFO (and its backup, unless ifoOnly) is damaged.
    QString damagedCopy(const QString &name, const std::function<void(QByteArray &)> &damage, bool ifoOnly = false)
    {
        const QString copy = m_out.filePath(name);
        QDir().mkpath(copy + "/VIDEO_TS");
        for (const QString &file : QDir(s_disc + "/VIDEO_TS").entryList(QDir::Files)) {
            QFile::copy(s_disc + "/VIDEO_TS/" + file, copy + "/VIDEO_TS/" + file);
            if (file != "VTS_01_0.IFO" && (ifoOnly || file != "VTS_01_0.BUP"))
                continue;
            QFile ifo(copy + "/VIDEO_TS/" + file);
            ifo.open(QIODevice::ReadWrite);
            QByteArray bytes = ifo.readAll();
            damage(bytes);
            ifo.seek(0);
            ifo.write(bytes);
        }
        return copy;
    }
    QString out(const char *name) const { return m_out.filePath(QString::fromUtf8(name)); }

    static QTemporaryDir *s_dir;
    static QString s_disc;
    static Cell s_title;
    QTemporaryDir m_out;
};

QTemporaryDir *DamagedDvd::s_dir = nullptr;
QString DamagedDvd::s_disc;
Cell DamagedDvd::s_title;

// The tables libdvdread would have overflowed its heap on, or written
// through a null pointer for: the rip fails at once, naming the file and the
// table; with the backup sound, the title set is read from it.
TEST_F(DamagedDvd, AnIfoThatWouldLeadLibdvdreadAstrayIsRefusedWithItsReason)
{
    const struct {
        const char *name;
        std::function<void(QByteArray &)> damage;
        bool ifoOnly;
        const char *note; // empty: the rip goes through
    } table[] = {
        {"cell address table of 4 GB", [](QByteArray &b) { Put(b, Table(b, 0xe0) + 4, "fffffffe"); }, false,
         "VTS_01_0.IFO\" cannot be read: the cell address table (VTS_C_ADT) runs past the end of the file"},
        {"190 program chains", [](QByteArray &b) { Put(b, Table(b, 0xcc), "00be"); }, false,
         "VTS_01_0.IFO\" cannot be read: the program chain table (VTS_PGCIT)"},
        {"a cell at sector 2^31", [](QByteArray &b) { Put(b, FirstCell(b) + 8, "80000000"); }, false,
         "starts at sector 2147483648, past what a title set can hold"},
        {"the IFO alone, its backup sound", [](QByteArray &b) { Put(b, Table(b, 0xe0) + 4, "fffffffe"); }, true, ""},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const QString copy = damagedCopy(QString::fromLatin1(row.name), row.damage, row.ifoOnly);
        const Finished run = RunLine(DvdLine(Address(copy, 0, s_title.last, "0x80", "0"), out("rip.avi"), "00:00:01"));
        ASSERT_EQ(run.ends.size(), 1);
        if (*row.note == '\0') {
            EXPECT_EQ(run.ends[0], 0u) << run.text().toStdString();
            continue;
        }
        EXPECT_NE(run.ends[0], 0u);
        EXPECT_LT(run.ends[0], 128u) << "ended on a signal\n" << run.text().toStdString();
        EXPECT_TRUE(RowNote(run).startsWith("mydvd.dll: \"" + copy)) << RowNote(run).toStdString();
        EXPECT_TRUE(RowNote(run).contains(QLatin1String(row.note))) << RowNote(run).toStdString();
        QFile::remove(out("rip.avi"));
    }
}

// A range of one or two pictures with a subtitle burned: the system's ffmpeg
// crashed when the subtitle's stream came first and ended before the video
// decoder had let out a picture.
TEST_F(DamagedDvd, AShortRangeWithASubtitleBurnedIsRipped)
{
    for (const uint32_t sectors : {2u, 10u, 30u, 60u}) {
        SCOPED_TRACE(sectors);
        const QString output = out("short.avi");
        const Finished run = RunLine(DvdLine(Address(s_disc, 0, sectors, "0x80", "0x20"), output, {}));
        ASSERT_EQ(run.ends, QList<quint32>{0}) << run.text().toStdString();
        EXPECT_GE(streamOf(probeFile(output, {"-count_frames"}), "video")["nb_read_frames"].toString().toInt(), 1);
        QFile::remove(output);
    }
}

// An ffmpeg ended by a signal is named, as is a bad field of the address:
// the line the row shows is not a bare code or the usage line.
TEST_F(DamagedDvd, ACrashedFfmpegAndABadAddressSayWhy)
{
    const QString crashing = out("ffmpeg");
    QFile script(crashing);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/bash\nkill -SEGV $$\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("FFMPEG", crashing.toUtf8());
    const Finished crashed = RunLine(DvdLine(Address(s_disc, 0, s_title.last, "0x80", "0"), out("c.avi"), "00:00:01"));
    qunsetenv("FFMPEG");
    ASSERT_EQ(crashed.ends, QList<quint32>{139});
    EXPECT_TRUE(RowNote(crashed).startsWith("mydvd.dll: ffmpeg crashed (signal 11)")) << crashed.text().toStdString();

    const Finished negative =
        RunLine(DvdLine(QStringLiteral("vts://01*-2147483648*100*0x80*0*") + s_disc, out("n.avi"), "00:00:01"));
    ASSERT_EQ(negative.ends.size(), 1);
    EXPECT_NE(negative.ends[0], 0u);
    EXPECT_EQ(RowNote(negative).toStdString(),
              "mydvd.dll: the start sector \"-2147483648\" of the address is not a sector number");
}

} // namespace
