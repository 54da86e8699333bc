#pragma once

// A shell for tests: remembers what it was asked to do and does nothing.

#include "platform/shell/shell.h"

#include <QStringList>

class RecordingShell : public Shell {
public:
    QStringList openedFolders;
    int shutDowns = 0;
    QStringList openedPages;
    QString pageFailure;   // why a page cannot be opened, told at once; empty for none
    QString folderFailure; // the same for a folder

    void openFolder(const QString &folder, const OpenFailed &failed) override
    {
        openedFolders << folder;
        if (!folderFailure.isEmpty() && failed)
            failed(folderFailure);
    }
    void shutDown() override { ++shutDowns; }
    void openPage(const QString &address, const OpenFailed &failed) override
    {
        openedPages << address;
        if (!pageFailure.isEmpty() && failed)
            failed(pageFailure);
    }
};
