#pragma once

// The file a stand-in's conversion writes into, opened before any tool runs
// and never looked up by its name again: ffmpeg is handed the open file.
//
// - Started by the program (RAVENMOOR_OUTPUT_CLAIM set, see
//   platform/process/output_claim.h): the name must still hold the regular
//   file the program made; it is opened without following a link and without
//   creating anything, and refused when it is another file. An empty claim
//   (the program could make no file) makes the output exclusively here.
// - Run by hand: made or, with -y, reopened; never through a link, never into
//   a FIFO or a folder.

#include "platform/encoders/core/encoder_request.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

class OutputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OutputFile {
public:
    // claim: the value of the claim variable; none when it is not set.
    // Throws OutputRefused with the reason when the output must not be written.
    OutputFile(const QString &path, bool overwrite, const std::optional<std::string> &claim);
    // Removes the file when this stand-in made it and nothing was written into it.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // The claim variable of this process, as the constructor takes it.
    static std::optional<std::string> ClaimFromEnvironment();

    int fd() const { return m_fd; }
    const QString &path() const { return m_path; }
    // The file's size now.
    qint64 size() const;
    // Whether the name still holds this file.
    bool stillNamed() const;

private:
    QString m_path;
    int m_fd = -1;
    bool m_madeHere = false;
};

// What ffmpeg is given to write a request's output into: the open output as
// the tool's fd kToolOutputFd (tool_process.h) and, since that name has no
// extension to tell the container by, the format (and an image's codec) that
// ffmpeg would take from outputPath. Throws OutputRefused for a name whose
// format it cannot tell when the options give none.
QStringList OutputTargetArguments(const QString &outputPath, const QStringList &outputOptions);

// The request turned to write into its opened output: ffmpeg is given the
// open file (-y: the file is this run's own, there is nothing to keep).
void AimAtOpenedOutput(EncoderRequest &request);
