#include "appdialogs/WebUpdates.h"

#include "appenv/AboutPage.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/web/WebBrowser.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebEnvironmentMerge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kCloseId = QStringLiteral("cmdClose");

int twipsToPixels(int twips, double dpi)
{
    return int(twips * dpi / 1440.0 + 0.5);
}

} // namespace

WebUpdates::WebUpdates(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WebUpdates"));
    setWindowTitle(QStringLiteral("WebUpdates"));
    WebBrowser1 = new WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1); // always fills the window's inner area
    WebBrowser1->watchClicks({ kCloseId });
    connect(WebBrowser1, &WebBrowser::elementClicked, this, [this](const QString& id) {
        if (id == kCloseId)
            close();
    });
    connect(WebBrowser1, &WebBrowser::documentComplete, this, [this](bool ok) { WebBrowser1_DocumentComplete(ok); });
}

bool WebUpdates::prepare(int Mode, int Height, int Width)
{
    return guarded(QStringLiteral("Af_Open"), true, [&] {
        mMode = Mode;
        const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
        resize(twipsToPixels(Width, dpi), twipsToPixels(Height, dpi));
        switch (Mode) {
        case 0:
            setWindowTitle(QStringLiteral("Velmora Quorvex Updates"));
            break;
        case 1: {
            setWindowTitle(QStringLiteral("Retrieving Enterprise Settings"));
            const ApplicationData& data = appData();
            WebBrowser1->navigate(
                EnterpriseRequestUrl(EnterpriseServiceBase(), data.CustomerName, data.CustomerCompany));
            break;
        }
        case 2: {
            setWindowTitle(QLatin1String("About ") + appBranding().ProductNameBase);
            if (!LoadLocalFile(appData().ReservedFile(QStringLiteral("about.htm"))))
                return false;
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
            Prompt_Message(
                Path + QLatin1String("\r\nFile Not Found"), appBranding().ProductNameBase, PromptIcon::Warning);
            close();
            return false;
        }
        const QString temp = appData().RandomFile(QStringLiteral("htm"));
        if (temp.isEmpty())
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("No temporary file for the About page."));
        const QString page = AboutPage_FillFromApplication(File_Read(Path));
        if (!File_Output(temp, page, true))
            throw AppError(Rt::ErrPathFileAccess, QLatin1String("The About page cannot be written to ") + temp);
        WebBrowser1->navigate(QUrl::fromLocalFile(temp));
        QCoreApplication::processEvents();
        return true;
    });
}

int WebUpdates::AddFiles(const QList<EnterpriseFile>& Files)
{
    EnterpriseStoreHooks hooks;
    hooks.mergeEnvironments = [](const QString& path) { MergeEnvironmentFile(path, webEnvironments()); };
    hooks.stylesChanged = [this] { emit stylesChanged(); };
    return ::AddFiles(Files, hooks);
}

void WebUpdates::WebBrowser1_DocumentComplete(bool ok)
{
    guarded(QStringLiteral("WebBrowser1_DocumentComplete"), [&] {
        if (mMode != 1)
            return;
        // The page's fields are read from its markup by the program's own linear reader.
        QPointer<WebUpdates> self(this);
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
