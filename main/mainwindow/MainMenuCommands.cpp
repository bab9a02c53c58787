/*
 * Carries out the main window's own commands. The category of a clicked tool selects a procedure
 * through procedureFor, and that procedure compares the tool's name with the ones it knows. A
 * known name runs its command inside run and gives true even if the command fails or is cancelled;
 * an unknown name gives false, so the caller can tell that nothing was done. The work itself is
 * mostly passed on to the services held by the main window, to the document window functions or to
 * the active text control.
 */
#include "mainwindow/MainMenuCommands.h"

#include "appenv/ApplicationData.h"
#include "files/Shell_Execute.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/CommandBarCustomize.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/HelpServices.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/NewQuestionnaire.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/ChangeCase.h"
#include "platform/ClipboardViewer.h"
#include "platform/CommonDialogs.h"
#include "platform/ControlHelpers.h"
#include "platform/HowDoI.h"
#include "platform/IDocumentCalls.h"
#include "platform/TextSelection.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QMdiSubWindow>
#include <QTextCharFormat>

namespace {

using TextOperation = std::function<void(QWidget* control)> MainWindowServices::RichTextOperations::*;

// Runs the command of a known tool; a failure is reported under the procedure's name and the
// tool still counts as handled.
template <typename F> bool run(const QString& procedure, F&& command)
{
    guarded(procedure, std::forward<F>(command));
    return true;
}

// The selection of the text control, for the operations this window does itself; a control
// whose selection the program cannot reach does not offer them.
std::unique_ptr<TextSelection> selectionOf(QWidget* control)
{
    if (std::unique_ptr<TextSelection> selection = TextSelection::of(control))
        return selection;
    throw AppError(IDocumentCalls::kNotOffered, Rt::errorText(IDocumentCalls::kNotOffered));
}

// The character formats as the font and plain-format commands need them; a plain-text control
// does not offer them.
std::unique_ptr<TextSelection> formattedSelectionOf(QWidget* control)
{
    std::unique_ptr<TextSelection> selection = selectionOf(control);
    if (!selection->hasCharFormat())
        throw AppError(IDocumentCalls::kNotOffered, Rt::errorText(IDocumentCalls::kNotOffered));
    return selection;
}

// The font dialog, starting from the font at the caret; OK gives the selection the chosen font.
void fontDialog(TextSelection& text)
{
    QTextCharFormat current = text.charFormat();
    QFont font = current.font();
    // The dialog changes font in place; cancelling leaves before the text is touched.
    if (!Prompt_FontDialog(font))
        return;
    // A fresh format holds the font properties and nothing else, so the merge does not impose a
    // colour or other attributes taken from the caret.
    QTextCharFormat format;
    format.setFont(font);
    text.mergeCharFormat(format);
}

} // namespace

// Makes the selection plain and sets the bar's font buttons to match. It has a guard of its own,
// so failures from here on are reported under this name even when FormatMenuCommands made the
// call.
void FastFormatPlain(CommandBar& bar, QWidget* control)
{
    guarded(QStringLiteral("Main___s.FastFormatPlain"), [&] {
        if (!control)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("There is no active text."));
        const std::unique_ptr<TextSelection> text = formattedSelectionOf(control);
        // The attributes are set to their plain values instead of being left out, because a merge
        // changes only the properties present in the format; an empty one would leave bold text
        // bold.
        QTextCharFormat plain;
        plain.setFontWeight(QFont::Normal);
        plain.setFontItalic(false);
        plain.setFontUnderline(false);
        text->mergeCharFormat(plain);
        // The buttons are set only after the merge has succeeded, so a control that refuses the
        // format leaves them as they were.
        bar.tool(QStringLiteral("miOResetFont")).setChecked(true);
        bar.tool(QStringLiteral("miOBold")).setChecked(false);
        bar.tool(QStringLiteral("miOItalic")).setChecked(false);
        bar.tool(QStringLiteral("miOUnderline")).setChecked(false);
        bar.recalcLayout();
        try {
            // Strike-through is merged separately and last: if it were part of the first format, a
            // control refusing it would lose the other three changes and the button update as
            // well.
            QTextCharFormat noStrike;
            noStrike.setFontStrikeOut(false);
            text->mergeCharFormat(noStrike);
        } catch (const std::exception&) {
            // Strike-through is the one attribute a control may not offer.
        }
    });
}

// Keeps a reference to the main window, which must outlive this object.
MainMenuCommands::MainMenuCommands(frmMain& main)
    : mMain(main)
{
}

// Maps a tool's category to the member function that handles it. The match is exact, including
// letter case, and a category outside the table gives nullptr, which the caller must test before
// calling through it.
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

// Gives the active text control and never null. It throws when there is none, so call it inside
// the lambda handed to run; there the throw becomes a report, while outside it would escape from
// the menu procedure.
QWidget* MainMenuCommands::textControl()
{
    QWidget* control = mMain.ActiveTXControl();
    if (!control)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("There is no active text."));
    return control;
}

bool MainMenuCommands::FileMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.FileMenuCommands");
    const QString& name = Tool.name();
    // The lambdas below may capture this and the other locals by reference because run executes
    // them before it returns.
    const MainWindowServices& services = mMain.services();
    if (name == QLatin1String("miFNewQuestionnaire"))
        return run(proc, [&] { QstWri_FileNew_Dlg(services.newQuestionnaire, &mMain); });
    if (name == QLatin1String("miFNewSurveyInvitation"))
        return run(proc, [&] { services.newInvitation(); });
    if (name == QLatin1String("miFNewDatabase"))
        return run(proc, [&] { services.createDatabase(); });
    if (name == QLatin1String("miFNewPersonalPresentation") || name == QLatin1String("miFNewEnterprisePresentation")) {
        // One flag tells the two tools apart: true for the personal presentation, false for the
        // enterprise one.
        const bool local = name == QLatin1String("miFNewPersonalPresentation");
        return run(proc, [&] { services.newPresentation(local); });
    }
    // Goes straight to the designer, whereas miFNewQuestionnaire goes through QstWri_FileNew_Dlg.
    if (name == QLatin1String("miFNewShortcut"))
        return run(proc, [&] { services.newQuestionnaire.openInDesigner(QString(), false); });
    if (name == QLatin1String("miFOpen"))
        return run(proc, [] { Win_FileOpenDialog(); });
    // The prefix has 13 characters, so the digit sits at index 13. "miFRecentFile3" passes and
    // opens recent file 3; "miFRecentFile0" fails the digit range and "miFRecentFile10" the
    // length, and both end as unknown names.
    if (name.size() == 14 && name.startsWith(QLatin1String("miFRecentFile")) && name.at(13) >= u'1'
        && name.at(13) <= u'9') {
        // The entry's number is the name's text from its 14th character on.
        const int n = int(Rt::val(name.mid(13)));
        return run(proc, [n] { Win_FileOpen(RecentFiles_Name(n)); });
    }
    if (name == QLatin1String("miFClose")) {
        return run(proc, [this] {
            QMdiSubWindow* child = mMain.activeChild();
            if (!child)
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("There is no document window to close."));
            // Closing sends the window its close event, where it can still refuse, for instance
            // after asking to save; the command counts as handled either way.
            child->close();
        });
    }
    if (name == QLatin1String("miFPageSetup"))
        return run(proc, [] { Prompt_PrinterSetup(); });
    if (name == QLatin1String("miFExit")) {
        return run(proc, [this] {
            bool cancel = false;
            mMain.ActiveBar_QueryUnload(cancel);
        });
    }
    return false;
}

// Looks the name up in a table of captureless lambdas, which the unary plus turns into plain
// function pointers. The selection is fetched only after a match and inside run, so a missing text
// or an unreachable control is reported and an unknown name never needs a text. Adding an edit
// command that works on the selection takes just one more table row.
bool MainMenuCommands::EditMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.EditMenuCommands");
    const QString& name = Tool.name();
    // clang-format off
    static const QHash<QString, void (*)(TextSelection&)> onText = {
        { QStringLiteral("miEUndo"),         +[](TextSelection& t) { t.undo(); } },
        { QStringLiteral("miERedo"),         +[](TextSelection& t) { t.redo(); } },
        { QStringLiteral("miECut"),          +[](TextSelection& t) { t.cut(); } },
        { QStringLiteral("miECopy"),         +[](TextSelection& t) { t.copy(); } },
        { QStringLiteral("miEPaste"),        +[](TextSelection& t) { t.paste(); } },
        { QStringLiteral("miEPasteSpecial"), +[](TextSelection& t) { t.pastePlain(); } },
        { QStringLiteral("miEClear"),        +[](TextSelection& t) { t.clear(); } },
        { QStringLiteral("miESelectAll"),    +[](TextSelection& t) { t.selectAll(); } },
    };
    // clang-format on
    if (const auto operation = onText.value(name, nullptr))
        return run(proc, [&] { operation(*selectionOf(textControl())); });
    // Both tools open the same dialog; nothing is passed on to say which one was clicked.
    if (name == QLatin1String("miEFind") || name == QLatin1String("miEReplace"))
        return run(proc, [this] { mMain.FindReplace_Dlg(); });
    if (name == QLatin1String("miEShowClipboard"))
        return run(proc, [] { ShowClipboardViewer(); });
    return false;
}

bool MainMenuCommands::ViewMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.ViewMenuCommands");
    const QString& name = Tool.name();
    if (name == QLatin1String("miVToolbars"))
        return run(proc, [this] { CommandBar_Customize(mMain); });
    if (name == QLatin1String("miVZoom")) {
        return run(proc, [this] {
            // Fetched before the service is called, so without an active text the zoom is never
            // started.
            QWidget* control = textControl();
            mMain.services().richText.zoom(control);
        });
    }
    return false;
}

// The table holds pointers to members of RichTextOperations, and those members are std::function
// objects. A match therefore names which service to use, and the function itself is read from the
// main window's services at the click: miIFile selects insertFile, which is then called with the
// active control. Bullets are handled apart because they do not go through these services.
bool MainMenuCommands::InsertMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.InsertMenuCommands");
    const QString& name = Tool.name();
    using Ops = MainWindowServices::RichTextOperations;
    // clang-format off
    static const QHash<QString, TextOperation> operations = {
        { QStringLiteral("miISymbol"),       &Ops::insertSymbol },
        { QStringLiteral("miIDateAndTime"),  &Ops::insertDateTime },
        { QStringLiteral("miICalculation"),  &Ops::calculator },
        { QStringLiteral("miIFile"),         &Ops::insertFile },
        { QStringLiteral("miIPicture"),      &Ops::insertImage },
        { QStringLiteral("miIPageBreak"),    &Ops::insertPageBreak },
    };
    // clang-format on
    if (name == QLatin1String("miIBullet")) {
        // Bullets are reported under their own name (TextBox_InsertBullet).
        return run(proc, [this] { TextBox_InsertBullet(prompter(), textControl()); });
    }
    if (const TextOperation operation = operations.value(name, nullptr)) {
        return run(proc, [&] {
            // Kept in a variable so that the repaint below reaches the control that received the
            // picture, even if the active one changes while the operation runs.
            QWidget* control = textControl();
            (mMain.services().richText.*operation)(control);
            // Only an inserted picture asks for a repaint here; the other operations leave that to
            // the control.
            if (name == QLatin1String("miIPicture"))
                control->update();
        });
    }
    return false;
}

bool MainMenuCommands::FormatMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.FormatMenuCommands");
    const QString& name = Tool.name();
    // The font command needs character formats, so a plain-text control is refused before the
    // dialog appears.
    if (name == QLatin1String("miOFont"))
        return run(proc, [this] { fontDialog(*formattedSelectionOf(textControl())); });
    if (name == QLatin1String("miOChangeCase"))
        return run(proc, [this] { Case_ChgCase_Dlg(prompter(), textControl()); });
    // The argument is evaluated first: with no active text the failure is reported under this
    // procedure's name, and only later ones under FastFormatPlain's.
    if (name == QLatin1String("miOResetFont"))
        return run(proc, [this] { FastFormatPlain(mMain.commandBar(), textControl()); });
    return false;
}

// Text tools come from a table of service members as in InsertMenuCommands and need an active
// text. The remaining tools work without one, and some of them depend on whether the installation
// is the scanner-panel client.
bool MainMenuCommands::ToolsMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.ToolsMenuCommands");
    const QString& name = Tool.name();
    const MainWindowServices& services = mMain.services();
    using Ops = MainWindowServices::RichTextOperations;
    // clang-format off
    static const QHash<QString, TextOperation> onText = {
        { QStringLiteral("miTSpelling"),        &Ops::spellCheck },
        { QStringLiteral("miTThesaurus"),       &Ops::thesaurus },
        { QStringLiteral("miTPublishWithWord"), &Ops::publishWithWord },
    };
    // clang-format on
    if (const TextOperation operation = onText.value(name, nullptr)) {
        return run(proc, [&] {
            QWidget* control = textControl();
            (services.richText.*operation)(control);
        });
    }
    // A lambda, so the installation is asked only when a command that depends on it runs, and a
    // replacement installed in the meantime is respected.
    const auto scanner = [] { return InstallationFacts::current().isDOZedorid(); };
    if (name == QLatin1String("miTAutoCorrect"))
        return run(proc, [&] { services.autoCorrectEdit(); });
    if (name == QLatin1String("miTOptions"))
        return run(proc, [&] { services.options(0); });
    if (name == QLatin1String("miTConfigWebEnvironments"))
        return run(proc, [&] { services.environmentEditor(QString()); });
    if (name == QLatin1String("miTPanelAdministration") || name == QLatin1String("miTDatabaseAdministration")) {
        // The two tools share one service and differ in the tab it is given: 0 for the panel, 2
        // for the database. The scanner-panel client has a single administration call, so there
        // the tab plays no part.
        const int tab = name == QLatin1String("miTPanelAdministration") ? 0 : 2;
        return run(proc, [&] {
            if (scanner())
                services.scannerAdministration();
            else
                services.panelAdministration(tab);
        });
    }
    if (name == QLatin1String("miTCustomize"))
        return run(proc, [this] { CommandBar_Customize(mMain); });
    if (name == QLatin1String("miTMailSetup"))
        return run(proc, [&] { services.mailSetup(); });
    if (name == QLatin1String("miTACConfigParams")) {
        // Only the scanner-panel client has configurable parameters; elsewhere the tool does
        // nothing.
        return run(proc, [&] {
            if (scanner())
                services.scannerParameters();
        });
    }
    return false;
}

bool MainMenuCommands::WindowMenuCommands(CommandBarTool& Tool)
{
    // Unlike the names in the other menu procedures, this reported name has no "Main___s." prefix.
    const QString proc = QStringLiteral("WindowMenuCommands");
    if (Tool.name() == QLatin1String("miWArrangeWindows"))
        return run(proc, [] { Win_Arrange(); });
    if (Tool.name() == QLatin1String("miWWindowList"))
        return run(proc, [] { Win_WindowList(); });
    return false;
}

bool MainMenuCommands::HelpMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.HelpMenuCommands");
    const QString& name = Tool.name();
    // clang-format off
    static const QHash<QString, QString> topics = {
        { QStringLiteral("miHVelmoraQuorvexTopics"),      QStringLiteral("XX/H/Topics") },
        { QStringLiteral("miHAnswerSearch"),              QStringLiteral("Answer Search") },
        { QStringLiteral("miHMicrosoftOfficeCompatible"), QStringLiteral("XX/H/Microsoft Office Compatible") },
    };
    // clang-format on
    const MainWindowServices& services = mMain.services();
    // Topic tools differ only in the text handed to showHelpTopic, so a new one needs just a row
    // in the table.
    if (topics.contains(name))
        return run(proc, [&] { services.showHelpTopic(topics.value(name)); });
    if (name == QLatin1String("miHAboutVelmoraQuorvex"))
        return run(proc, [&] { services.aboutBox(); });
    if (name == QLatin1String("miHEnterpriseFiles"))
        return run(proc, [&] { services.enterpriseSettings(); });
    // Only shows the band; its entries must already have been put there by HowDo_ShowTB with Index
    // 0.
    if (name == QLatin1String("miHHowDoIDrop"))
        return run(proc, [&] { mMain.commandBar().band(QLatin1String(kHowDoIBand)).popup(QCursor::pos()); });
    if (name == QLatin1String("miHHowDoI?"))
        return run(proc, [&] {
            // This route reads the same pair file but bypasses the band, and is given
            // showHelpTopic as the way to display a topic.
            HowDo_Show(prompter(), appData().ReservedFile(QStringLiteral("FAQhelp.txt")), services.showHelpTopic);
        });
    if (name == QLatin1String("miHAskTechnicalSupport"))
        return run(proc, [] { ShowTechSupportPage(); });
    if (name == QLatin1String("miHFeedback")) {
        return run(proc, [] {
            // The address is a setting, with the built-in one passed as its default.
            Shell_OpenURL(prompter(),
                AppCon_GetStr(QLatin1String(kFeedbackAddressSetting), QString::fromLatin1(kDefaultFeedbackAddress)));
        });
    }
    return false;
}

// Handles the buttons and pop-up entries that belong to no menu. The buttons for document kinds
// try an open window first and fall back to creating or choosing one, while the pop-up entries act
// directly.
bool MainMenuCommands::OtherMenuCommands(CommandBarTool& Tool)
{
    const QString proc = QStringLiteral("Main___s.OtherMenuCommands");
    const QString& name = Tool.name();
    const MainWindowServices& services = mMain.services();
    if (name == QLatin1String(kHowDoITool)) {
        HowDo_ShowTB(services.helpViewer, mMain.commandBar(), appData().ReservedFile(QStringLiteral("FAQhelp.txt")),
            int16_t(Tool.id()));
        return true;
    }
    // A kind's tool brings the first window of that kind forward; with none open it offers a
    // new one (or the pop-up of the ways to open one).
    const auto activateOr = [&](int kind, const std::function<void()>& otherwise) {
        return run(proc, [&] {
            // Win_ActivateFromType also gives false after a failure it has reported, so the
            // fallback runs then too. It runs inside the same guard, which reports its failures
            // under this procedure's name.
            if (!Win_ActivateFromType(kind))
                otherwise();
        });
    };
    const auto popup = [this](const char* band) {
        // The band name is captured by value because the returned lambda runs after popup has
        // ended, when a reference to its parameter would dangle.
        return [this, band] { mMain.commandBar().band(QLatin1String(band)).popup(QCursor::pos()); };
    };
    if (name == QLatin1String("miOHome"))
        return run(proc, [&] { services.showHomePage(); });
    if (name == QLatin1String("miOQuestionnaire"))
        return activateOr(DocumentKind::Questionnaire, [&] { QstWri_FileNew_Dlg(services.newQuestionnaire, &mMain); });
    if (name == QLatin1String("miOPInvite"))
        return activateOr(DocumentKind::Invitations, [&] { services.newInvitation(); });
    // With no data window open this shows the band mnuOpenDB instead of opening anything itself;
    // the choice made there arrives as a separate click.
    if (name == QLatin1String("miOResults"))
        return activateOr(DocumentKind::ResponseData, popup("mnuOpenDB"));
    if (name == QLatin1String("miOPresentation"))
        return activateOr(DocumentKind::Presentation, popup("mnuOpenPreso"));
    // The names differ by one letter from the pair below: miOD opens a database, miOP makes a
    // presentation. In both pairs the flag is true for Personal and false for Enterprise.
    if (name == QLatin1String("miODPersonal") || name == QLatin1String("miODEnterprise")) {
        const bool local = name == QLatin1String("miODPersonal");
        return run(proc, [&] { services.openDatabase(local); });
    }
    if (name == QLatin1String("miOPPersonal") || name == QLatin1String("miOPEnterprise")) {
        const bool local = name == QLatin1String("miOPPersonal");
        return run(proc, [&] { services.newPresentation(local); });
    }
    // The spring and the status text are tools without a command.
    return name == QLatin1String("miOSpringWidth") || name == QLatin1String("StatusLabel");
}
