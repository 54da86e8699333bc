#pragma once

// The ffmpeg argument lists of a DVD rip. ffmpeg reads the title's sectors
// as an MPEG program stream on its standard input; the audio is picked by
// its stream id and the subtitle, if any, is burned into the picture before
// any scaling.

#include "platform/encoders/core/encoder_request.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// What of the title's streams goes into the output.
struct RipStreams {
    QString audioMap;              // a -map value such as "0:i:0x81"; empty: no audio
    int subtitleId = 0;            // subpicture stream id to burn in; 0: none
    std::vector<uint32_t> palette; // the 16 subpicture colours as 0x00YYCrCb; empty: ffmpeg's guess
    // How many seconds the audio's first packet, given ahead of the range, is
    // stamped after the range's first picture; 0 when it is not given ahead.
    double audioLead = 0;
    // From the range's first picture to the end of its last, in seconds; 0: not known.
    double pictureSeconds = 0;
    // How many seconds the chosen audio's packet whose sound goes on past the
    // range's first picture is stamped before that picture; 0 for no such packet.
    double soundBeforePicture = 0;
    // How many seconds the first picture decoded comes before the range's
    // first picture: the pictures of the group ahead of the range, read for
    // the range's first ones to refer to; 0 for none.
    double decodedBeforePicture = 0;
    // From the range's first picture to the part's end, in seconds: past
    // pictureSeconds where its sound plays on after its last picture, which
    // is then held to that end; 0: that of the pictures.
    double partSeconds = 0;
    // The most the output may last, in seconds, whatever the sectors' time
    // stamps say; 0: no bound.
    double mostSeconds = 0;
};

// False for an audio-only profile (-vn).
bool RipsVideo(const EncoderRequest &encoding);

// The output's length the request asks for (its -t, in seconds or
// [HH:]MM:SS[.m]); none when it asks for none or it cannot be read.
std::optional<double> OutputDuration(const EncoderRequest &encoding);

// ffmpeg's id of a DVD stream (its "0:i:" specifier): the substream number
// for the streams of private stream 1 (AC-3 0x80.., DTS 0x88.., LPCM 0xa0..,
// subpictures 0x20..), the whole start code for MPEG audio (0xc0.. becomes
// 0x1c0..) and video (0x1e0).
int FfmpegStreamId(int dvdId);

// "rrggbb,..." of the 16 colours, for the subtitle decoder's -palette.
QString PaletteOption(const std::vector<uint32_t> &yCrCb);

// Where the output starts on ffmpeg's clock, in seconds, with its sound.
double SoundStart(const RipStreams &streams);
// Where the part's sound ends on ffmpeg's clock, in seconds: past it the
// sound is trimmed, and padded up to it; 0 when the part's length is not known.
double SoundEnd(const RipStreams &streams);

// One run: the output as the request asks.
QStringList FfmpegRipArguments(const EncoderRequest &encoding, const RipStreams &streams);
// AMR-NB output: the chosen audio as 8 kHz mono signed 16-bit PCM on standard output.
QStringList FfmpegRipPcmArguments(const EncoderRequest &encoding, const RipStreams &streams);
// AMR-NB beside video: the video alone into videoPath and, when there is
// audio, the PCM on standard output, from one reading of the sectors.
QStringList FfmpegRipVideoAndPcmArguments(const EncoderRequest &encoding, const RipStreams &streams,
                                          const QString &videoPath);
// The video of videoPath and the AMR-NB file amrPath copied into the output.
QStringList FfmpegRipMuxArguments(const EncoderRequest &encoding, const QString &videoPath, const QString &amrPath,
                                  bool withAudio);
