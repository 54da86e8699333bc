#pragma once

// The title VOBs of one title set of a disc folder, opened with libdvdread
// (quietly: its complaints are told as this program's) and closed with this
// object.

#include "platform/player/vts_location.h"

#include <QString>
#include <cstdint>
#include <dvdread/dvd_reader.h>
#include <stdexcept>

class DvdStreamError : public std::runtime_error {
public:
    explicit DvdStreamError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

class TitleVobs {
public:
    // Throws DvdStreamError, saying which disc or title set, when either cannot be opened.
    explicit TitleVobs(const VtsLocation &location);
    ~TitleVobs();
    TitleVobs(const TitleVobs &) = delete;
    TitleVobs &operator=(const TitleVobs &) = delete;

    // count sectors from sector (of the title VOBs) into buffer; false when they cannot be read.
    bool read(int64_t sector, int64_t count, unsigned char *buffer);

private:
    dvd_reader_t *m_reader = nullptr;
    dvd_file_t *m_vobs = nullptr;
};
