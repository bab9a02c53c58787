#include "mainwindow/MainMenuCommands.h"

#include "appenv/ApplicationData.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/HelpServices.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"

#include <QCursor>
#include <QHash>
#include <QMdiSubWindow>

namespace {

// Runs the command of a known tool; a failure is reported under the procedure's name and the
// tool still counts as handled.
template <typename F> bool run(const QString& procedure, F&& command)
{
    guarded(procedure, std::forward<F>(command));
    return true;
}

} // namespace

MainMenuCommands::MainMenuCommands(frmMain& main)
    : mMain(main)
{
}

MainMenuCommands::Procedure MainMenuCommands::procedureFor(const QString& category)
{
    static const QHash<QString, Procedure> table = {
        { QStringLiteral("File"), &MainMenuCommands::FileMenuCommands },
        { QStringLiteral("Edit"), &MainMenuCommands::EditMenuCommands },
        { QStringLiteral("View"), &MainMenuCommands::ViewMenuCommands },
        { QStringLiteral("Insert"), &MainMenuCommands::InsertMenuCommands },
        { QStringLiteral("Format"), &MainMenuCommands::FormatMenuCommands },
        { QStringLiteral("Tools"), &MainMenuCommands::ToolsMenuCommands },
        { QStringLiteral("Window"), &MainMenuCommands::WindowMenuCommands },
        { QStringLiteral("Help"), &MainMenuCommands::HelpMenuCommands },
        { QStringLiteral("Other"), &MainMenuCommands::OtherMenuCommands },
    };
    return table.value(category, nullptr);
}

bool MainMenuCommands::FileMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.FileMenuCommands");
    const QString& name = Tool.name();
    if (name == QLatin1String("miFOpen"))
        return run(proc, [] { Win_FileOpenDialog(); });
    if (name.startsWith(QLatin1String("miFRecentFile"))) {
        // The entry's number is the name's text from its 14th character on.
        const int n = int(Rt::val(name.mid(13)));
        return run(proc, [n] { Win_FileOpen(RecentFiles_Name(n)); });
    }
    if (name == QLatin1String("miFClose")) {
        return run(proc, [this] {
            QMdiSubWindow* child = mMain.activeChild();
            if (!child)
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("There is no document window to close."));
            child->close();
        });
    }
    if (name == QLatin1String("miFExit")) {
        return run(proc, [this] {
            bool cancel = false;
            mMain.ActiveBar_QueryUnload(cancel);
        });
    }
    return false;
}

// The text, view, insert, format, tools and help commands arrive with the windows and
// dialogs they open; until then those tools are unclaimed.
bool MainMenuCommands::EditMenuCommands(CommandBarTool&)
{
    return false;
}

bool MainMenuCommands::ViewMenuCommands(CommandBarTool&)
{
    return false;
}

bool MainMenuCommands::InsertMenuCommands(CommandBarTool&)
{
    return false;
}

bool MainMenuCommands::FormatMenuCommands(CommandBarTool&)
{
    return false;
}

bool MainMenuCommands::ToolsMenuCommands(CommandBarTool&)
{
    return false;
}

bool MainMenuCommands::WindowMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("WindowMenuCommands");
    if (Tool.name() == QLatin1String("miWArrangeWindows"))
        return run(proc, [] { Win_Arrange(); });
    if (Tool.name() == QLatin1String("miWWindowList"))
        return true;
    return false;
}

bool MainMenuCommands::HelpMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("HelpMenuCommands");
    const QString& name = Tool.name();
    // clang-format off
    static const QHash<QString, QString> topics = {
        { QStringLiteral("miHVelmoraQuorvexTopics"),      QStringLiteral("XX/H/Topics") },
        { QStringLiteral("miHAnswerSearch"),              QStringLiteral("Answer Search") },
        { QStringLiteral("miHMicrosoftOfficeCompatible"), QStringLiteral("XX/H/Microsoft Office Compatible") },
    };
    // clang-format on
    if (topics.contains(name)) {
        return run(proc, [&] {
            if (const auto& show = appUi().showHelpTopic)
                show(topics.value(name));
        });
    }
    const MainWindowServices& services = mainWindowServices();
    if (name == QLatin1String("miHAboutVelmoraQuorvex") && services.aboutBox)
        return run(proc, [&] { services.aboutBox(); });
    if (name == QLatin1String("miHEnterpriseFiles") && services.enterpriseSettings)
        return run(proc, [&] { services.enterpriseSettings(); });
    if (name == QLatin1String("miHHowDoIDrop"))
        return run(proc, [&] { mMain.commandBar().band(QLatin1String(kHowDoIBand)).popup(QCursor::pos()); });
    if (name == QLatin1String("miHAskTechnicalSupport"))
        return run(proc, [] { ShowTechSupportPage(); });
    return false;
}

bool MainMenuCommands::OtherMenuCommands(CommandBarTool& Tool)
{
    if (Tool.name() == QLatin1String(kHowDoITool)) {
        HowDo_ShowTB(mMain.commandBar(), appData().ReservedFile(QStringLiteral("FAQhelp.txt")), int16_t(Tool.id()));
        return true;
    }
    // The spring and the status text are tools without a command.
    return Tool.name() == QLatin1String("miOSpringWidth") || Tool.name() == QLatin1String("StatusLabel");
}
