/*
 * Opens one title set's title VOBs through libdvdread, with a no-op logger swallowing its
 * messages, so failures reach callers only as DvdStreamError in this program's words; the reader
 * and the file are closed together with the object.
 */
#include "platform/player/title_vobs.h"

#include <QFile>
#include <QFileInfo>

namespace {

void Quiet(void *, dvd_logger_level_t, const char *, va_list) {}
const dvd_logger_cb kQuietLogger{Quiet};

} // namespace

TitleVobs::TitleVobs(const VtsLocation &location)
{
    // libdvdread keeps memory it took for a path it cannot find: such a path is not handed to it.
    if (QFileInfo::exists(location.folder))
        m_reader = DVDOpen2(nullptr, &kQuietLogger, QFile::encodeName(location.folder).constData());
    if (!m_reader)
        throw DvdStreamError(QStringLiteral("No DVD can be read in %1.").arg(location.folder));
    m_vobs = DVDOpenFile(m_reader, location.titleSet, DVD_READ_TITLE_VOBS);
    if (!m_vobs) {
        // A constructor that throws runs no destructor, so the reader opened above has to be
        // closed here by hand.
        DVDClose(m_reader);
        throw DvdStreamError(
            QStringLiteral("Title set %1 of the DVD in %2 cannot be read.").arg(location.titleSet).arg(location.folder));
    }
}

TitleVobs::~TitleVobs()
{
    DVDCloseFile(m_vobs);
    DVDClose(m_reader);
}

bool TitleVobs::read(int64_t sector, int64_t count, unsigned char *buffer)
{
    // True only when every requested block came back; a short read counts as a failure.
    return DVDReadBlocks(m_vobs, int(sector), size_t(count), buffer) == count;
}
