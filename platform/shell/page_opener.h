#pragma once

// Web pages handed to the desktop, which shows them in the user's browser.

#include <QString>
#include <functional>

// Told why a page or folder could not be shown.
using OpenFailed = std::function<void(const QString &reason)>;

class PageOpener {
public:
    virtual ~PageOpener() = default;
    // address: an http or https address the caller has checked, or the file
    // address of the program's own help page. When the desktop cannot show
    // it, `failed` (when given) hears why, on the calling thread: at once
    // when the desktop cannot be asked, or later when its opener fails.
    virtual void openPage(const QString &address, const OpenFailed &failed) = 0;
};
