#pragma once

// The desktop's opener (xdg-open) run for one page or folder. The program
// neither waits for it nor ends it: a browser it starts, or becomes, may
// stay long after the program has quit. While the program runs, an opener
// that ends in failure is told to `failed`, on the thread that started it.

#include "platform/shell/page_opener.h"

#include <QString>
#include <QStringList>

class QObject;

// Starts program with arguments, no shell between, in a session of its own
// and with nothing of the program's open but its standard output and error.
// The watch of its end goes with context. Returns why it could not be
// started; empty when it was.
QString StartOpener(const QString &program, const QStringList &arguments, QObject *context,
                    const OpenFailed &failed);

// Why an opener that ended with this wait status failed; empty when it did not.
QString OpenerEndReason(const QString &opener, int waitStatus);
