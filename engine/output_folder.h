#pragma once

// The output folder as a run (or a snapshot) opened it when it began, and
// the output files claimed in it. Every claim is made inside that opened
// folder, exclusively and never through a link, so a folder renamed or
// replaced by a link afterwards changes nothing; the encoder is handed the
// open file itself, so no name is looked up again until the job ends. Nothing
// is held longer than its owner: a claim closes its file when it goes, and
// the folder closes with its last claim and the run that opened it.

#include "platform/process/output_claim.h"

#include <QString>
#include <memory>

class OutputFolder {
public:
    // Opens the folder at path (a link there is followed now, once). Null,
    // with the system's reason in *reason, when it cannot be opened.
    static std::shared_ptr<const OutputFolder> Open(const QString &path, QString *reason);
    ~OutputFolder();
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;

    // The folder as the user named it, without a trailing "/".
    const QString &path() const { return m_path; }
    int fd() const { return m_fd; }
    // True once the folder itself is gone: removed, though still held open here.
    bool removed() const;

private:
    OutputFolder(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}

    QString m_path;
    int m_fd;
};

// One output file the program made in an opened folder, held open for
// writing while the claim lasts.
class OutputClaim {
public:
    // Makes `name` in the folder, empty and exclusively, never through a
    // link. Null, with the system's error number in *error, when it cannot
    // (EEXIST: something, a dangling link included, stands there).
    static std::unique_ptr<OutputClaim> Make(std::shared_ptr<const OutputFolder> folder, const QString &name,
                                             int *error);
    ~OutputClaim();
    OutputClaim(const OutputClaim &) = delete;
    OutputClaim &operator=(const OutputClaim &) = delete;

    int fd() const { return m_fd; }
    const OutputFolder &folder() const { return *m_folder; }
    // The folder's path and the name: how messages name the output.
    QString path() const;
    // The bytes written into the file so far.
    qint64 size() const;

    enum class Standing { Written, Empty, Replaced };
    // What the name holds in the opened folder now: this file with bytes in
    // it, this file still empty, or anything else (nothing included).
    Standing standing() const;
    // Takes the file out of the folder while its name still holds it.
    void remove() const;

private:
    OutputClaim(std::shared_ptr<const OutputFolder> folder, QString name, int fd, FileIdentity id);

    std::shared_ptr<const OutputFolder> m_folder;
    QString m_name;
    int m_fd;
    FileIdentity m_id;
};

// The output folder made when it is missing, its last level only, as Start
// makes it. False, with the system's reason in *reason, when it is not a
// folder and cannot be made one.
bool MakeOutputFolder(const QString &path, QString *reason);

// The system's text for an error number ("No space left on device").
QString SystemReason(int error);
