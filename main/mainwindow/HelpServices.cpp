#include "mainwindow/HelpServices.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/HtmlHelp.h"
#include "files/File_ReadWrite.h"
#include "files/Shell_Execute.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SettingsStore.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "platform/Shell_System.h"
#include "textlib/LstPair_PairList.h"
#include "textlib/Lst_Edit.h"
#include "textlib/StrList.h"
#include "textlib/String_Escape.h"

#include <QCoreApplication>
#include <QCursor>
#include <functional>

void HowDo_ShowTB(HelpViewer* viewer, CommandBar& bar, const QString& FilePath, int16_t Index)
{
    guarded(QStringLiteral("Main___s.HowDo_ShowTB"), 0, [&] {
        StrList captions;
        StrList topics;
        LstPair_Read(FilePath, captions, topics);
        CommandBarBand& band = bar.band(QLatin1String(kHowDoIBand));
        const int n = band.toolCount();
        if (Index == 0) {
            if (n > 0)
                return 0;
            const int count = Lst_Count(captions);
            for (int i = 1; i <= count; ++i) {
                CommandBarTool& tool
                    = bar.addTool(i, QLatin1String(kHowDoITool), QStringLiteral("Other"), captions.at(i).trimmed());
                // The lists and identifiers count from 1 but band positions from 0, so entry 3
                // becomes tool 3 at position 2.
                band.insertTool(i - 1, &tool);
            }
        } else if (Index > n) {
            // While the pop-up is empty n is 0, so a positive Index ends up here and no topic is
            // looked up.
            band.popup(QCursor::pos());
        } else if (Index > 0) {
            HtmlHelp_Show(prompter(), viewer, topics.at(Index).trimmed());
        }
        return 0;
    });
}

namespace {

// Each value is computed on its own: one that fails leaves its placeholder in the page.
void replaceWith(QString& page, const char* placeholder, const std::function<QString()>& value)
{
    const QString key = QLatin1String(placeholder);
    // Tested first so that a value the page does not ask for is never computed.
    if (!page.contains(key, Qt::CaseSensitive))
        return;
    try {
        // value() runs before replace touches the page, so a throw leaves the text whole.
        page.replace(key, EscapeHtmlAttribute(value()), Qt::CaseSensitive);
    } catch (const std::exception&) {
    }
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString TechSupportPage_Fill(QString page)
{
    const QString crlf = QStringLiteral("\r\n");
    replaceWith(page, "%QVVersion%", [] { return appData().FormattedVersion(); });
    replaceWith(page, "%QVWindows%", [] { return QString::number(Windows_Version()); });
    replaceWith(page, "%QVInstallDir%", [] { return QCoreApplication::applicationDirPath(); });
    replaceWith(page, "%QVDuduviDuzir%", [] { return boolText(appData().IsFieldtallyInstalled()); });
    replaceWith(page, "%QVMDAC%", [] { return boolText(appData().IsMdacInstalled(prompter())); });
    replaceWith(page, "%QVCustomerName%", [] { return appData().CustomerName; });
    replaceWith(page, "%QVCompanyName%", [] { return appData().CustomerCompany; });
    const QString ini = QStringLiteral("%QVZINIFile%");
    if (page.contains(ini, Qt::CaseSensitive)) {
        QStringList lines;
        // Only the in-memory store can list its lines; with another kind of store the block still
        // appears, empty between its markers.
        if (auto* store = dynamic_cast<MemorySettingsStore*>(&appEnv().settings()))
            lines = store->lines();
        const QString block = crlf + QStringLiteral("--- START INI FILE ---") + crlf + EscapeHtml(lines.join(crlf))
            + crlf + QStringLiteral("--- END INI FILE ---");
        page.replace(ini, block, Qt::CaseSensitive);
    }
    const ApplicationBranding& branding = appBranding();
    if (branding.IsBranded())
        page.replace(QLatin1String(kMakerSupportAddress), EscapeHtmlAttribute(branding.TechSupportEmailAddress),
            Qt::CaseInsensitive);
    return page;
}

void ShowTechSupportPage()
{
    // If opening the branding's URL throws, control falls through to the local page; only a
    // completed call returns here.
    try {
        const ApplicationBranding& branding = appBranding();
        if (!branding.TechSupportURL.isEmpty()) {
            Shell_OpenURL(prompter(), branding.TechSupportURL);
            return;
        }
    } catch (const std::exception&) {
    }
    QString file;
    QString page;
    try {
        file = appData().RandomFile(QStringLiteral("htm"));
    } catch (const std::exception&) {
    }
    try {
        page = File_Read(prompter(), appData().ReservedFile(QStringLiteral("techsupp.htm")));
    } catch (const std::exception&) {
    }
    // The page is passed by value, so when filling throws, the assignment never happens and the
    // unfilled text is written.
    try {
        page = TechSupportPage_Fill(page);
    } catch (const std::exception&) {
    }
    // The name stays empty when RandomFile threw, which leaves nothing to write or open.
    if (file.isEmpty())
        return;
    try {
        File_Write(file, true, page);
        Shell_OpenURL(prompter(), file);
    } catch (const std::exception&) {
    }
}
