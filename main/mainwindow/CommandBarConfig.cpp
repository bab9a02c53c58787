#include "mainwindow/CommandBarConfig.h"

#include "files/File_ReadWrite.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/InstallationFacts.h"

#include <QFile>
#include <QLabel>

const QLatin1String CommandBarConfig::kLoadSetting("Load layout changes");
const QLatin1String CommandBarConfig::kChangesFile("UserChanges.chg");
const QLatin1String CommandBarConfig::kVersionValue("CurrentVersion");

namespace {

const QLatin1String kProcedure("Main___s.ConfigureActiveBar");
constexpr int kErrBadFormat = 321; // "Invalid file format"

// Tools whose visible state follows the installation, set in this order.
const char* const kAlwaysVisible[] = { "miFCreateDataDictionary", "miTDatabaseAdministration", "miTPanelAdministration",
    "miFNewEnterprisePresentation", "miHEnterpriseFiles", "miINewRecordsFromHandheld", "miFTransferToHandheld" };
const char* const kScannerTools[] = { "miFTransferToScanner", "miQScannerProperties", "miTACConfigParams" };
// The document windows' bands, hidden until their window becomes active.
const char* const kDocumentBands[]
    = { "tbQstWri", "tbQstProp", "tbDB", "tbDBQst", "tbDBStat", "tbPreso", "tbText", "tbInvites", "tbInvitePane" };
// Docked panes: band, tool and the window the tool hosts.
const struct {
    const char* band;
    const char* tool;
    const char* window;
} kPanes[] = {
    { "tbDBQst", "frmVDQst", "DatabaseQuestionPane" },
    { "tbDBStat", "frmVDStat", "DatabaseStatPane" },
    { "tbQstProp", "frmQstProp", "QuestionPropertyPane" },
    { "tbInvitePane", "frmInvitePane", "InvitePane" },
};

QString name(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

CommandBarConfig::CommandBarConfig(CommandBar& bar, InstallationFacts& facts, WindowProvider windows)
    : mBar(bar)
    , mFacts(facts)
    , mWindows(std::move(windows))
{
}

const QStringList& CommandBarConfig::zoomList()
{
    static const QStringList list
        = { QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
              QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%") };
    return list;
}

QString CommandBarConfig::layoutChangesFile() const
{
    return mFacts.userFile(kChangesFile);
}

QString CommandBarConfig::setAsideFile(const QString& file)
{
    return file + QLatin1String(".loading");
}

QString CommandBarConfig::stoppedFile(const QString& file)
{
    return file + QLatin1String(".bad");
}

void CommandBarConfig::loadLayoutChangesByRule(const QString& file)
{
    if (!AppCon_IsPresent(kLoadSetting))
        AppCon_SetVal(kLoadSetting, QStringLiteral("NO"));

    // While the changes are applied the file stands aside, and it is put back only once they
    // are. A file still aside at the next start is one the program ended on: it is never
    // applied again (it would end the program at every start), only kept for a look.
    const QString aside = setAsideFile(file);
    if (QFile::exists(aside)) {
        const QString stopped = stoppedFile(file);
        QFile::remove(stopped);
        QFile::rename(aside, stopped);
        Debug_Log(kErrBadFormat,
            QLatin1String("The program ended while it applied the layout changes in ") + file
                + QLatin1String("; they are not applied again and were kept as ") + stopped + QLatin1Char('.'),
            kProcedure);
    }

    const bool exists = QFile::exists(file);
    const bool wanted = AppCon_IsYes(kLoadSetting);
    if (!exists || !wanted)
        return; // with the default "NO" the file is written at every exit and never read
    if (mFacts.getRegistryValue(kVersionValue) == mFacts.formattedVersion()) {
        if (!QFile::rename(file, aside)) {
            // Without the safety of setting it aside the file is not applied; it stays.
            Debug_Log(Rt::ErrPathFileAccess,
                QLatin1String("The layout changes in ") + file + QLatin1String(" cannot be set aside to be applied."),
                kProcedure);
            return;
        }
        bool loaded = false;
        try {
            loaded = mBar.loadLayoutChanges(aside);
        } catch (...) {
            File_Delete(aside); // a failure reported by the set-up, not an end of the program
            throw;
        }
        if (loaded)
            QFile::rename(aside, file);
        else
            File_Delete(aside);
    } else {
        // Changes made under another version may name tools that are no more.
        File_Delete(file);
        mFacts.setRegistryValue(kVersionValue, mFacts.formattedVersion(), true);
    }
}

void CommandBarConfig::ConfigureActiveBar()
{
    const QString file = layoutChangesFile();
    try {
        loadLayoutChangesByRule(file);

        const QString base = mFacts.productNameBase();
        mBar.tool(QStringLiteral("miHVelmoraQuorvexTopics")).setCaption(base + QLatin1String(" &Help"));
        mBar.tool(QStringLiteral("miHAboutVelmoraQuorvex"))
            .setCaption(QLatin1String("&About ") + base + QLatin1String("..."));

        mBar.tool(QStringLiteral("miHFeedback")).setVisible(mFacts.isVelmora());
        for (const char* t : kAlwaysVisible)
            mBar.tool(name(t)).setVisible(true);
        const bool scanner = mFacts.isDOZedorid();
        for (const char* t : kScannerTools)
            mBar.tool(name(t)).setVisible(scanner);

        for (const char* b : kDocumentBands)
            mBar.band(name(b)).setVisible(false);
        // The designer's property pane shows beside it until the user closes it.
        mBar.tool(QStringLiteral("miVTaskPane")).setChecked(true);

        CommandBarTool& zoom = mBar.tool(QStringLiteral("miVZoomCombo"));
        zoom.clearList();
        for (const QString& entry : zoomList())
            zoom.addItem(entry);

        mBar.recalcLayout();

        // Each pane window is made when its band first shows (or the window is asked for): most
        // sessions never open most panes.
        for (const auto& pane : kPanes) {
            mBar.band(name(pane.band));
            mBar.tool(name(pane.tool)).setHostedWidgetMaker([windows = mWindows, window = name(pane.window)] {
                QWidget* made = windows ? windows(window) : nullptr;
                if (!made)
                    Debug_Log(
                        Rt::ErrObjectNotSet, QStringLiteral("There is no window %1 to dock.").arg(window), kProcedure);
                return made;
            });
        }

        mBar.band(QStringLiteral("StatusBar"));
        QWidget* progress = mWindows ? mWindows(QStringLiteral("PrgBar")) : nullptr;
        if (!progress)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("There is no progress bar to host."));
        CommandBarTool& host = mBar.tool(QStringLiteral("ProgressBar"));
        host.setHostedWidget(progress);
        host.setVisible(false);
        host.setWidth(3000);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), kProcedure);
        File_Delete(file);
    }
}

bool CommandBarConfig::SaveLayoutChanges()
{
    return guarded(QStringLiteral("Main___s.SaveLayoutChanges"), false, [&] {
        mBar.saveLayoutChanges(layoutChangesFile());
        return true;
    });
}

QWidget* CommandBarConfig::placeholderWindow(const QString& name)
{
    auto* label = new QLabel(name);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(160);
    return label;
}
