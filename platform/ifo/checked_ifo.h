#pragma once

// A title set's IFO opened through libdvdread only after its tables were
// checked (ifo_table_check.h). libdvdread reads VTS_nn_0.IFO, and its backup
// VTS_nn_0.BUP when the IFO fails, from the disc folder or the folder's
// VIDEO_TS folder (a folder named VIDEO_TS is taken from its parent),
// whatever the case of the names. Here the first sound copy in that order is
// chosen and libdvdread is given that copy alone, through a private folder
// holding nothing else, so that it can fall back to no other.

#include <QString>
#include <QTemporaryDir>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_types.h>

#include <memory>
#include <string>

class CheckedIfo {
public:
    // Title set `number` of the folder that would be handed to DVDOpen.
    CheckedIfo(const QString &discFolder, int number);
    ~CheckedIfo();
    CheckedIfo(const CheckedIfo &) = delete;
    CheckedIfo &operator=(const CheckedIfo &) = delete;

    // The opened IFO, valid as long as this object; null when no copy is
    // sound, there is none, or libdvdread could not read the sound one.
    ifo_handle_t *ifo() const { return m_ifo; }
    // Why no copy may be read, naming the first refused: "\"/disc/VIDEO_TS/
    // VTS_01_0.IFO\" cannot be read: the cell address table (VTS_C_ADT) runs
    // past the end of the file"; empty when a copy is sound or none exists.
    const std::string &fault() const { return m_fault; }

private:
    std::string m_fault;
    std::unique_ptr<QTemporaryDir> m_private;
    dvd_reader_t *m_reader = nullptr;
    ifo_handle_t *m_ifo = nullptr;
};
