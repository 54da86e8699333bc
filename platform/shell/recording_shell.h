#pragma once

// A shell for tests: remembers what it was asked to do and does nothing.

#include "platform/shell/shell.h"

#include <QStringList>

class RecordingShell : public Shell {
public:
    QStringList openedFolders;
    int shutDowns = 0;
    QStringList openedPages;
    QString pageFailure; // what openPage answers: the reason a page cannot be opened, empty for none

    void openFolder(const QString &folder) override { openedFolders << folder; }
    void shutDown() override { ++shutDowns; }
    QString openPage(const QString &address) override
    {
        openedPages << address;
        return pageFailure;
    }
};
