#pragma once

// The snapshot (bt_images): the frame of the previewed row at the position
// shown, saved as a BMP picture in the output folder under a name that is
// never taken twice. The DVD player writes a DVD row's picture itself; a file
// row's is one short job of the file encoder in conversion slot 0.

#include "engine/output_folder.h"
#include "engine/records.h"

#include <QString>
#include <functional>
#include <memory>

class Dialogs;
class LanguageTexts;
class PreviewControl;
class SettingsModel;
class SourceList;
struct DiscState;
struct EngineState;

// How a row's snapshots are named in folder: the caption without its
// leading blanks and folder part, + ".bmp"; while anything stands under that
// name, the same + "_1.bmp", "_2.bmp", ...
OutputName SnapshotOutputName(const QString &folder, const QString &caption);

// The encoder job that writes the frame at `playTime` of the file at
// `input` into `output`: one picture, in the profile's frame size. At the
// file's end (`playTime` at or past `rowSeconds`, its length) no frame starts
// there: the picture is then the last frame, the one the player shows.
intputrec SnapshotJob(const EngineState &state, const SettingsModel &settings, const QString &input,
                      const QString &playTime, int32_t rowSeconds, const QString &output);

struct SnapshotTarget {
    SourceList &list;
    const DiscState &disc;
    EngineState &engine;
    const SettingsModel &settings;
    const LanguageTexts &texts;
    Dialogs &dialogs;
    PreviewControl &preview;
    // StartSlotJob of the conversion queue (slot, job index, job, its claimed output).
    std::function<void(int slot, int jobIndex, const intputrec &job, std::unique_ptr<OutputClaim> claim)> startSlotJob;
};

// Tfm_main.bt_imagesClick. A file row without a picture (sound only) is
// refused with a message before anything starts. The output folder is made
// as Start makes it (its last level only); the picture's file is claimed
// in it as a conversion's output is: made exclusively, never through a
// link. A snapshot that cannot be saved tells
// the user and the row's note the system's reason, and leaves no file.
void TakeSnapshot(const SnapshotTarget &target);
