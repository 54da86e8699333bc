#pragma once

// How a conversion carries the source's sound into the output.
//
// Where it starts: ffmpeg keeps each stream's own time, so a sound that starts
// late in the source starts late in the output. Containers that record each
// stream's start (QuickTime and MP4, Matroska, FLV, the MPEG streams)
// show it there. The others start every stream with the file (AVI,
// RealMedia, Flash, Ogg, raw audio, the samples that become AMR-NB) or count the
// late start into the file's length (ASF): there ffmpeg's resampler fills the
// time before the first sample with silence. The resampler is put in only for
// those formats, so the others convert as they always did.
//
// How loud a mixdown is: ffmpeg mixes more channels into fewer by adding
// them up. Towards integer samples it scales the mix so that the sum cannot
// pass full scale; towards floating-point samples (AAC, AC-3, Vorbis) it keeps
// the sum, and the output's decoder clips it. Every mix here is scaled as for
// integer samples.

#include <QString>
#include <QStringList>

// Whether an output of that format (ffmpeg's muxer name) keeps each stream's
// own start.
bool KeepsStreamStarts(const QString &format);

// ffmpeg's output options for the sound of an output of that format.
QStringList AudioPlacementOptions(const QString &format);

// ffmpeg's resampler filter that places the sound as its time stamps do and
// scales a mixdown as said above.
QString SoundInPlaceFilter();
