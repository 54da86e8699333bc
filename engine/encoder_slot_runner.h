#pragma once

// One encoder process as a conversion slot drives it: start it hidden at idle
// priority, hear its lines and its end, stop it with all its children.

#include "platform/process/output_claim.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class EncoderSlotRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Throws when the process cannot be started.
    virtual void start(const QString &commandLine, const QString &workingFolder) = 0;
    // Ends the process and its children; ended() still follows.
    virtual void terminate() = 0;

    // Slot jobs run at idle priority; a runner told otherwise before start() runs at normal priority.
    void setIdlePriority(bool idle) { m_idlePriority = idle; }
    bool idlePriority() const { return m_idlePriority; }

    // The file the run made for the encoder's output (none: it could make
    // none); the encoder writes into no other.
    void setOutputClaim(std::optional<FileIdentity> claim) { m_outputClaim = claim; }
    const std::optional<FileIdentity> &outputClaim() const { return m_outputClaim; }

signals:
    void lineRead(const QString &line, bool startsOnNewLine);
    // Once, after the last line.
    void ended(quint32 exitCode);

private:
    bool m_idlePriority = true;
    std::optional<FileIdentity> m_outputClaim;
};

using EncoderRunnerFactory = std::function<std::unique_ptr<EncoderSlotRunner>()>;
