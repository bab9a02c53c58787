// The updates, enterprise-settings and About window: a small modal window filled by a browser.
//   mode 0  updates page            "Velmora Quorvex Updates"   (an empty page)
//   mode 1  enterprise settings     "Retrieving Enterprise Settings": opens the update service's
//           page, which shows the user a message and carries the organisation's settings files
//           in hidden fields of its first form; they are stored as the page completes
//   mode 2  About box               "About " + the product's base name: the reserved about.htm
//           with its placeholders filled
// In every mode an element with the id "cmdClose" closes the window when clicked.
//
// The window makes its browser only when the browser engine can start (host/web/BrowserEngine.h);
// when it cannot, the enterprise download tells the user why it cannot run. The About page, a
// static page of the program's own, is always shown by a simple HTML viewer (`TextViewer`) with
// the window's own OK button: it needs no engine, and a web view in a second window stays black
// on displays without graphics hardware. Without an enterprise
// settings service set up for the installation (the registry value "EnterpriseUpdateService")
// the download says so instead of trying an address that leads nowhere; a service that cannot
// be reached is told in words of the program's own instead of the engine's error page.
#pragma once

#include "appenv/EnterpriseFiles.h"

#include <QDialog>

class BrowserEngineCheck;
class QTextBrowser;
class Prompter;
class WebBrowser;
class WebEngineModule;
class WebEnvironmentManager;

class WebUpdates : public QDialog {
    Q_OBJECT
public:
    // `prompts` tells the user what keeps a mode from starting. The browser is made by
    // `browserModule` once `browserCheck` tells that the engine can start; both must outlive the
    // window. The enterprise settings download (mode 1) merges received web environments into
    // `environments`; none (the About box, which receives nothing) keeps a received environments
    // file nowhere.
    WebUpdates(Prompter& prompts, WebEngineModule& browserModule, BrowserEngineCheck& browserCheck,
        WebEnvironmentManager* environments = nullptr, QWidget* parent = nullptr);

    // Sizes the window (twips), sets the caption, starts the mode's page and shows the window
    // modally; returns when it is closed.
    void Af_Open(int Mode, int Height, int Width);
    // Af_Open without waiting: the window is readied (not shown). False when it must not be
    // shown (the About template is missing).
    bool prepare(int Mode, int Height, int Width);
    // Fills the About template at the path and shows it. A missing template is told to the user
    // and the window closes.
    bool LoadLocalFile(const QString& Path);
    // Stores the received files (AddFiles of the application environment) with the merge into
    // the window's environments and the styles notice.
    int AddFiles(const QList<EnterpriseFile>& Files);
    // The enterprise settings file and the key=value settings file belong in the user's folder.
    static bool IsUserFile(const QString& FileName) { return ::IsUserFile(FileName); }

    int mode() const { return mMode; }

    // The browser; nullptr when the engine cannot start.
    WebBrowser* WebBrowser1 = nullptr;
    // The simple viewer used instead; nullptr while there is a browser.
    QTextBrowser* TextViewer = nullptr;

signals:
    // The files of a completed enterprise page were stored (how many).
    void filesStored(int count);
    // Style sheets arrived.
    void stylesChanged();

private:
    Prompter& mPrompts;
    WebEngineModule& mBrowserModule;
    BrowserEngineCheck& mBrowserCheck;
    WebEnvironmentManager* mEnvironments = nullptr;
    void WebBrowser1_DocumentComplete(bool ok);
    // The browser, made on first use when the engine can start (else nullptr).
    WebBrowser* browser();
    // The simple viewer with the window's own OK button, made on first use.
    QTextBrowser* textViewer();

    int mMode = -1;
};
