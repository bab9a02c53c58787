// What the library dialog needs of the control that previews a question as a web page: its
// window and a navigation to an address. The program uses LibraryBrowserPreview (a browser
// without history or cache that can reach no other file); tests give a stand-in that records the
// addresses.
#pragma once

#include <QUrl>

class QWidget;

class IHtmlPreview {
public:
    virtual ~IHtmlPreview() = default;
    // The control's window, which the dialog places in its layout.
    virtual QWidget* widget() = 0;
    // Shows the page at the address ("about:blank" or the preview file).
    virtual void navigate(const QUrl& url) = 0;
};
