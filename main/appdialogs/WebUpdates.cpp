/*
 * Runs one modal window in three modes, each filled either by a web view or by a plain text
 * viewer. The mode is set first, then the view is made on demand and given its page, and the
 * window is shown only if that preparation returns true. In the settings mode the work goes on
 * after that: the page loads while the window is open, and its completion leads to reading the
 * markup, storing the files found there and announcing their number. Errors inside the steps are
 * caught by guarded, whose second argument is the result used in that case.
 */
#include "appdialogs/WebUpdates.h"

#include "appenv/AboutPage.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/web/BrowserEngine.h"
#include "host/web/WebBrowser.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebEnvironmentMerge.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString kCloseId = QStringLiteral("cmdClose");
// How long the window waits for the check of the browser engine that start-up began.
constexpr int kEngineWaitMs = 90000;

// A twip is 1/1440 inch, so the result depends on the screen: 6000 twips are 400 pixels at 96 dpi
// and 500 at 120 dpi. Adding 0.5 before the cut to int rounds to the nearest pixel for sizes that
// are not negative.
int twipsToPixels(int twips, double dpi)
{
    return int(twips * dpi / 1440.0 + 0.5);
}

} // namespace

WebUpdates::WebUpdates(Prompter& prompts, WebEngineModule& browserModule, BrowserEngineCheck& browserCheck,
    WebEnvironmentManager* environments, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompts)
    , mBrowserModule(browserModule)
    , mBrowserCheck(browserCheck)
    , mEnvironments(environments)
{
    setObjectName(QStringLiteral("WebUpdates"));
    setWindowTitle(QStringLiteral("WebUpdates"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Returns the existing web view at once. Otherwise it blocks until the engine check is decided, at
// most 90 seconds, and returns nullptr when the check says no or the view cannot be made. Nothing
// records a failure, so the next call tries again; callers must handle nullptr.
WebBrowser* WebUpdates::browser()
{
    if (WebBrowser1 || !mBrowserCheck.waitUntilDecided(kEngineWaitMs))
        return WebBrowser1;
    WebBrowser1 = WebBrowser::create(mBrowserModule, this);
    if (!WebBrowser1)
        return nullptr;
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    layout()->addWidget(WebBrowser1); // always fills the window's inner area
    WebBrowser1->watchClicks({ kCloseId });
    connect(WebBrowser1, &WebBrowser::elementClicked, this, [this](const QString& id) {
        if (id == kCloseId)
            close();
    });
    connect(WebBrowser1, &WebBrowser::documentComplete, this, [this](bool ok) { WebBrowser1_DocumentComplete(ok); });
    return WebBrowser1;
}

// Makes the viewer together with its OK button on the first call and returns the same one
// afterwards, so repeated calls add no second button row. Links to outside addresses open in the
// system's browser, not in this window.
QTextBrowser* WebUpdates::textViewer()
{
    if (TextViewer)
        return TextViewer;
    TextViewer = new QTextBrowser(this);
    TextViewer->setObjectName(QStringLiteral("TextViewer"));
    TextViewer->setOpenExternalLinks(true);
    TextViewer->setFrameShape(QFrame::NoFrame);
    layout()->addWidget(TextViewer);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("cmdClose"));
    buttons->setContentsMargins(8, 0, 8, 8);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
    layout()->addWidget(buttons);
    return TextViewer;
}

// The true given to guarded is the result after an error, so a mode that fails by an exception
// still lets Af_Open show the window. The cases that must not show it return false themselves,
// after telling the user why.
bool WebUpdates::prepare(int Mode, int Height, int Width)
{
    return guarded(QStringLiteral("Af_Open"), true, [&] {
        // Set before any page is started, because WebBrowser1_DocumentComplete reads the mode to
        // decide whether a page carries settings files.
        mMode = Mode;
        const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
        resize(twipsToPixels(Width, dpi), twipsToPixels(Height, dpi));
        switch (Mode) {
        case 0:
            setWindowTitle(QStringLiteral("Velmora Quorvex Updates"));
            if (!browser())
                textViewer();
            break;
        case 1: {
            setWindowTitle(QStringLiteral("Retrieving Enterprise Settings"));
            // Asked before browser(), so that an installation without a service gets its answer
            // without waiting for the engine check.
            if (!EnterpriseServiceConfigured()) {
                mPrompts.message(
                    { QStringLiteral("Enterprise settings cannot be retrieved: no enterprise settings service "
                                     "is set up for this installation.\r\n\r\nYour administrator can name "
                                     "the address of your organisation's service as the installation's "
                                     "setting \"EnterpriseUpdateService\"."),
                        appBranding().ProductNameLong, PromptIcon::Information });
                return false;
            }
            if (!browser()) {
                mPrompts.message(
                    { QLatin1String("Enterprise settings cannot be retrieved, because the built-in browser "
                                    "could not start.\r\n\r\n")
                            + (mBrowserCheck.problem().isEmpty() ? mBrowserModule.problem() : mBrowserCheck.problem()),
                        appBranding().ProductNameLong, PromptIcon::Warning });
                return false;
            }
            const ApplicationData& data = appData();
            // This only starts the request. The answer arrives through documentComplete, by which
            // time Af_Open is usually inside its modal loop.
            WebBrowser1->navigate(
                EnterpriseRequestUrl(EnterpriseServiceBase(), data.CustomerName, data.CustomerCompany));
            break;
        }
        case 2: {
            setWindowTitle(QLatin1String("About ") + appBranding().ProductNameBase);
            // False covers a missing template as well as an error while filling it; in both cases
            // the window is not shown.
            if (!LoadLocalFile(appData().ReservedFile(QStringLiteral("about.htm"))))
                return false;
            // The icon is optional: without the file the window keeps the icon it has.
            const QString icon = appData().ReservedFile(QStringLiteral("application.ico"));
            if (QFileInfo(icon).isFile())
                setWindowIcon(QIcon(icon));
            break;
        }
        default:
            Debug_IllegalCase(Mode, QStringLiteral("Af_Open"));
        }
        return true;
    });
}

void WebUpdates::Af_Open(int Mode, int Height, int Width)
{
    if (prepare(Mode, Height, Width))
        exec();
}

bool WebUpdates::LoadLocalFile(const QString& Path)
{
    return guarded(QStringLiteral("LoadLocalFile"), false, [&] {
        if (!QFileInfo(Path).isFile()) {
            mPrompts.message(
                { Path + QLatin1String("\r\nFile Not Found"), appBranding().ProductNameBase, PromptIcon::Warning });
            close();
            return false;
        }
        const QString temp = appData().RandomFile(QStringLiteral("htm"));
        if (temp.isEmpty())
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("No temporary file for the About page."));
        const QString page = AboutPage_FillFromApplication(File_Read(mPrompts, Path));
        if (!File_Output(temp, page, true))
            throw AppError(Rt::ErrPathFileAccess, QLatin1String("The About page cannot be written to ") + temp);
        // The About page is the program's own static page: a simple viewer shows it, in every
        // window and whether or not the browser engine can start (a second window's web view
        // stays black on displays without graphics hardware). Its close button is the window's
        // own OK button.
        static const QRegularExpression buttons(QStringLiteral("<button\\b[^>]*>.*?</button>"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        // The search path is set before the HTML, because the viewer resolves relative names, such
        // as images beside the template, while it loads the text.
        QTextBrowser* viewer = textViewer();
        viewer->setSearchPaths({ QFileInfo(Path).absolutePath() });
        viewer->setHtml(QString(page).remove(buttons));
        QCoreApplication::processEvents();
        return true;
    });
}

// The merge hook is left empty when the window was made without environments. The leading :: picks
// the free function; a plain AddFiles would find this method instead.
int WebUpdates::AddFiles(const QList<EnterpriseFile>& Files)
{
    EnterpriseStoreHooks hooks;
    if (mEnvironments)
        hooks.mergeEnvironments = [this](const QString& path) { MergeEnvironmentFile(mPrompts, path, *mEnvironments); };
    hooks.stylesChanged = [this] { emit stylesChanged(); };
    return ::AddFiles(Files, hooks);
}

// Pages of the other modes are ignored. A failed load in mode 1 is replaced by a page of the
// program's own, whose button has the id that browser() watches, so it closes the window like any
// other close element.
void WebUpdates::WebBrowser1_DocumentComplete(bool ok)
{
    guarded(QStringLiteral("WebBrowser1_DocumentComplete"), [&] {
        if (mMode != 1)
            return;
        if (!ok) {
            // The engine's own error page speaks of sites and proxies; the user is told what
            // did not happen and what to do.
            const QString service = EnterpriseServiceBase().toHtmlEscaped();
            WebBrowser1->setHtml(QLatin1String("<html><body style=\"font-family:sans-serif;font-size:10pt\">"
                                               "<p><b>The enterprise settings could not be retrieved.</b></p>"
                                               "<p>The enterprise settings service at ")
                + service
                + QLatin1String(" could not be reached. Check the network connection, then choose Get Enterprise "
                                "Settings again.</p><p><button id=\"cmdClose\">Close</button></p></body></html>"));
            return;
        }
        // The page's fields are read from its markup by the program's own linear reader.
        QPointer<WebUpdates> self(this);
        // The markup is delivered through a callback that may run after the window is gone, so it
        // holds a QPointer and checks it first. It also runs outside the guarded call around it
        // and therefore needs one of its own. A page without files emits nothing.
        WebBrowser1->pageHtml([self](const QString& html) {
            if (!self)
                return;
            guarded(QStringLiteral("WebBrowser1_DocumentComplete"), [&] {
                const QList<EnterpriseFile> files = EnterprisePage_Files(html);
                if (!files.isEmpty())
                    emit self->filesStored(self->AddFiles(files));
            });
        });
    });
}
