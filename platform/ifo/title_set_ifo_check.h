#pragma once

// The check every reader of a disc folder makes before libdvdread's ifoOpen
// is given a title set: libdvdread reads VTS_nn_0.IFO, and its backup
// VTS_nn_0.BUP when the IFO fails, from the folder or the folder's VIDEO_TS
// folder (a folder named VIDEO_TS is taken from its parent), whatever the
// case of the names; each such file there is checked (ifo_table_check.h).

#include <QString>

#include <optional>
#include <string>

// Why title set `number` of the folder handed to DVDOpen must not reach
// ifoOpen, naming the file: "\"/disc/VIDEO_TS/VTS_01_0.IFO\" cannot be read:
// the cell address table (VTS_C_ADT) runs past the end of the file"; nothing
// when every copy is sound or there is none (libdvdread then finds nothing).
std::optional<std::string> TitleSetIfoFault(const QString &discFolder, int number);
