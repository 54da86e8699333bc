#pragma once

// The file a stand-in's conversion writes into, opened before any tool runs
// and never looked up by its name again: ffmpeg is handed the open file.
//
// - Started by the program (RAVENMOOR_OUTPUT_FD set, see
//   platform/process/output_claim.h): the program made the file and hands it
//   over open; it is written as it is, and no name is looked up at all. The
//   program judges the name when the job has ended.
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
    // handed: the value of the output variable; none when it is not set.
    // Throws OutputRefused with the reason when the output must not be written.
    OutputFile(const QString &path, bool overwrite, const std::optional<std::string> &handed);
    // Removes the file when this stand-in made it and nothing was written into it.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // The output variable of this process, as the constructor takes it.
    static std::optional<std::string> HandedFromEnvironment();

    int fd() const { return m_fd; }
    // The output's name, as messages give it.
    const QString &path() const { return m_path; }
    // The file's size now.
    qint64 size() const;
    // Whether the name still holds this file; always for a file the program
    // handed over, whose name the program judges in the folder it opened.
    bool stillNamed() const;

private:
    QString m_path;
    int m_fd = -1;
    bool m_madeHere = false;
    bool m_handed = false;
};

// What ffmpeg is given to write a request's output into: the open output as
// the tool's fd kToolOutputFd (tool_process.h) and, since that name has no
// extension to tell the container by, the format (and an image's codec) that
// ffmpeg would take from outputPath. Throws OutputRefused for a name whose
// format it cannot tell when the options give none.
QStringList OutputTargetArguments(const QString &outputPath, const QStringList &outputOptions);

// A line of the tool's messages with the name it knows the opened output by
// (its descriptor's) replaced by the output's own name.
std::string WithOutputName(std::string line, const QString &outputPath);

// The request turned to write into its opened output: ffmpeg is given the
// open file (-y: the file is this run's own, there is nothing to keep).
void AimAtOpenedOutput(EncoderRequest &request);
