// The designer's answer to the command bar's tools: each tool goes by its category to one menu
// procedure, which recognises its tools by name and runs the designer's operation. What a menu
// answers for a tool it does not know decides whether the main window handles it: the File,
// Tools and table menus leave such tools to the main window, the Edit, View, Insert and Format
// menus keep them (telling the user the feature is not implemented), and the Questionnaire menu
// keeps them after reporting an impossible case.
#include "DesignerServices.h"
#include "QuestionnaireDesigner.h"

#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/InstallationFacts.h"
#include "model/Questionnaire.h"
#include "platform/ClipboardViewer.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"
#include "richtextui/TxEditing.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>

namespace {

using Procedure = bool (QuestionnaireDesigner::*)(CommandBarTool&);

// The match is exact and case-sensitive, so a tool whose name differs by one letter falls through
// to its menu's last branch.
bool is(const CommandBarTool& tool, const char* name)
{
    return tool.name() == QLatin1String(name);
}

// Runs a menu procedure's steps; an error is reported under the procedure's name and the tool
// counts as handled, so that the main window does not run it a second time.
template <typename F> bool menuGuarded(const char* procedure, F&& steps)
{
    // The true handed to guarded is the answer when the steps fail; CommandHandler's own guard
    // answers false instead. Without a failure the caller gets what the steps return.
    return guarded(QLatin1String("frmQstWri_Ex.") + QLatin1String(procedure), true, std::forward<F>(steps));
}

} // namespace

// Looks the tool's category up in a table of member functions, runs the one that matches, then
// refreshes the File tools and gives the keyboard back to the text. Returns the menu procedure's
// own answer, or false for a category that is not in the table.
bool QuestionnaireDesigner::CommandHandler(CommandBarTool& Tool)
{
    // Errors inside a menu procedure are already caught by its menuGuarded, so this guard covers
    // the lookup and the steps after the command.
    return guarded(QStringLiteral("frmQstWri_Ex.CommandHandler"), false, [&] {
        // A new category needs a row here, spelled as the tools spell it, and a place in
        // kTextMenus below if its tools work on the text.
        static const std::pair<const char*, Procedure> kMenus[] = {
            { "File", &QuestionnaireDesigner::MenuCommands_File },
            { "Edit", &QuestionnaireDesigner::MenuCommands_Edit },
            { "View", &QuestionnaireDesigner::MenuCommands_View },
            { "Insert", &QuestionnaireDesigner::MenuCommands_Insert },
            { "Format", &QuestionnaireDesigner::MenuCommands_Format },
            { "Tools", &QuestionnaireDesigner::MenuCommands_Tools },
            { "TxTable", &QuestionnaireDesigner::MenuCommands_Table },
            { "QDTable", &QuestionnaireDesigner::MenuCommands_QDTable },
            { "Questionnaire", &QuestionnaireDesigner::MenuCommands_Questionnaire },
        };
        const QString& category = Tool.category();
        for (const auto& [name, procedure] : kMenus) {
            if (category != QLatin1String(name))
                continue;
            // A command can run dialogs, and with them the event loop, so the designer may be
            // deleted before the procedure returns. The pointer then turns null.
            const QPointer<QuestionnaireDesigner> self(this);
            const bool handled = (this->*procedure)(Tool);
            // Whatever the command changed through a dialog of its own (the survey properties a
            // transfer asks for, say) can be saved at once.
            if (handled && self && !mUnloading)
                UpdateFileMenu();
            // After a tool that works on the text the keyboard belongs to the text again, not to
            // the bar the tool was on.
            static const QStringList kTextMenus = { "Edit", "Insert", "Format", "TxTable", "QDTable", "Questionnaire" };
            // The order of the tests matters: self is checked before mUnloading, which belongs to
            // a window that may be gone. File, View and Tools are not in the list, so the focus
            // stays where they left it, and a modal dialog that is still open keeps the keyboard.
            if (handled && self && !mUnloading && kTextMenus.contains(category) && !QApplication::activeModalWidget())
                mViews->focusCurrentText();
            // A local copy of the answer, which can be returned even when the designer no longer
            // exists.
            return handled;
        }
        return false;
    });
}

// --- File ----------------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_File(CommandBarTool& Tool)
{
    // Branches that hand the questionnaire on to be published, transferred, previewed or turned
    // into tables call QD_Parse first, so that the service works on the text as it now stands. A
    // branch that declines to act still ends in true, and the main window does not try the tool
    // again.
    return menuGuarded("MenuCommands_File", [&] {
        // The this-> is needed: the local variable has the same name as the member function and
        // hides it from its own initialiser.
        const DesignerServices& services = this->services();
        InstallationFacts& facts = InstallationFacts::current();
        // Does nothing on an installation without the scanner variant, yet the tool counts as
        // handled. The action word goes to the service unchanged.
        const auto scanner = [&](const QString& action) {
            if (!facts.isDOZedorid())
                return;
            QD_Parse();
            services.transferToScanner(*this, action);
        };
        // The check comes before the parse, so a refused preview leaves without parsing. The two
        // preview tools differ only in the flag.
        const auto preview = [&](bool chooseBrowser) {
            if (!services.validForPreviewing(*this))
                return;
            QD_Parse();
            services.previewInBrowser(*this, chooseBrowser);
        };
        if (is(Tool, "miFSave")) {
            // Without a questionnaire, or with one that has no file yet, the path is empty, which
            // is just what Save As passes.
            QD_FileSave(mQuestionnaire ? mQuestionnaire->QueFilepath : QString());
        } else if (is(Tool, "miFSaveAs")) {
            QD_FileSave(QString());
        } else if (is(Tool, "miFPublishToWeb")) {
            // Nothing is published without its check.
            if (QD_PublishTargetReady() && services.validForPublishing(*this)) {
                // Reached only when both checks agree. The target is tested first, so the
                // questionnaire is not validated while there is nowhere to publish it.
                QD_Parse();
                services.publish(*this);
            }
        } else if (is(Tool, "miFVersions")) {
            services.versionsDialog(*this);
        } else if (is(Tool, "miFCreateDDodbc")) {
            QD_Parse();
            services.createTablesODBC(*this);
        } else if (is(Tool, "miFCreateDDhttp")) {
            QD_Parse();
            services.createDataDictionaryHTTP(*this);
        } else if (is(Tool, "miFTransferToHandheld")) {
            QD_Parse();
            if (appData().IsDOZedoridRDC)
                services.transferToRDCHandheld(*this);
            else
                services.transferToHandheld(*this);
        } else if (is(Tool, "miFACSendSurvey")) {
            scanner(QStringLiteral("Send"));
        } else if (is(Tool, "miFACDeleteSurvey")) {
            scanner(QStringLiteral("Delete"));
        } else if (is(Tool, "miFACPreviewSurvey")) {
            scanner(QStringLiteral("Preview"));
        } else if (is(Tool, "miFPreviewInBrowser")) {
            preview(true);
        } else if (is(Tool, "miFPreviewInBrowserShortcut")) {
            preview(false);
        } else if (is(Tool, "miFPageSetup")) {
            services.pageSetup(*this);
        } else if (is(Tool, "miFPrintPreview")) {
            services.printPreview(*this);
        } else if (is(Tool, "miFPrint")) {
            services.print(*this, true);
        } else if (is(Tool, "miFPrintShortcut")) {
            services.print(*this, false);
        } else if (is(Tool, "miFSendTo")) {
            services.sendByMail(*this);
        } else {
            // Besides leaving the tool to the main window, false makes CommandHandler skip its
            // refresh of the File tools and the change of focus.
            return false;
        }
        return true;
    });
}

// --- Edit ----------------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_Edit(CommandBarTool& Tool)
{
    // The commands that change text act on the Normal view whichever tab is shown, while Copy,
    // Select All and Find take the active text view.
    return menuGuarded("MenuCommands_Edit", [&] {
        if (is(Tool, "miEUndo")) {
            TX9_EditUndo(mTXNormal);
        } else if (is(Tool, "miERedo")) {
            TX9_EditRedo(mTXNormal);
        } else if (is(Tool, "miECut")) {
            TX9_EditCut(mTXNormal);
            // Set after the call, here and in the branches below, so an edit that throws does not
            // mark the text as changed.
            mTextChanged = true;
        } else if (is(Tool, "miECopy")) {
            TX9_EditCopy(mViews->requireActiveTX());
        } else if (is(Tool, "miEPaste")) {
            TX9_EditPaste(prompts(), mTXNormal);
            mTextChanged = true;
        } else if (is(Tool, "miEPasteSpecial")) {
            TX9_EditPasteSpecial(mTXNormal);
            mTextChanged = true;
        } else if (is(Tool, "miEClear")) {
            TX9_EditClear(mTXNormal);
            mTextChanged = true;
        } else if (is(Tool, "miESelectAll")) {
            TX9_EditSelectAll(mViews->requireActiveTX());
        } else if (is(Tool, "miEFind") || is(Tool, "miEReplace")) {
            FindReplace_Dlg();
        } else if (is(Tool, "miEShowClipboard")) {
            ShowClipboardViewer();
        } else {
            Debug_NotImplemented();
        }
        // Runs after unknown tools too, but not after an error, which leaves the steps before this
        // line.
        UpdateMenus();
        return true;
    });
}

// Has a guard of its own, so an error here is reported under this name and the Edit menu still
// goes on to UpdateMenus.
void QuestionnaireDesigner::FindReplace_Dlg()
{
    guarded(QStringLiteral("frmQstWri_Ex.FindReplace_Dlg"), [&] {
        // Read before the dialog opens, so the selected text can be offered as the text to look
        // for; with no selection the proposal is empty.
        const QString proposed = mViews->requireActiveTX().SelText();
        services().findReplace(*this, proposed);
    });
}

// --- View ----------------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_View(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_View", [&] {
        static const std::pair<const char*, int> kViews[] = {
            { "miVNormal", DesignerViewSet::NormalView },
            { "miVWebLayout", DesignerViewSet::WebView },
            { "miVEmailLayout", DesignerViewSet::EmailView },
            { "miVPaperLayout", DesignerViewSet::PaperView },
            { "miVSource", DesignerViewSet::SourceView },
            { "miVXML", DesignerViewSet::XmlView },
        };
        // For example, miVPaperLayout matches the fourth row and makes PaperView the current tab.
        for (const auto& [name, view] : kViews) {
            if (is(Tool, name)) {
                // The tab's switch produces the view.
                mViews->TabView()->setCurrentIndex(view);
                // Leaves the whole guarded block, not just the loop, so the tools below are not
                // compared.
                return true;
            }
        }
        if (is(Tool, "miVTaskPane")) {
            // The tool's check mark holds the state of the pane: Form_Activate reads it to show or
            // hide the band again. It is flipped first, and the band then follows the new value.
            Tool.setChecked(!Tool.checked());
            if (CommandBar* b = bar())
                b->band(QStringLiteral("tbQstProp")).setVisible(Tool.checked());
        } else if (is(Tool, "miVToolbars")) {
            mServices->customizeToolbars();
        } else if (is(Tool, "miVRuler")) {
            Tool.setChecked(!Tool.checked());
            // Reads the state after the flip, so a ruler tool that was checked now hides the
            // ruler.
            setRulerShown(Tool.checked());
        } else if (is(Tool, "miVShowAll")) {
            Tool.setChecked(!Tool.checked());
            mTXNormal.setFormattingMarks(Tool.checked());
        } else if (is(Tool, "miVZoom")) {
            TX9_ViewZoom(prompts(), mTXNormal);
            UpdateViewMenu();
        } else if (is(Tool, "miVRefresh")) {
            QD_Refresh();
        } else {
            Debug_NotImplemented();
        }
        return true;
    });
}

// --- Tools ---------------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_Tools(CommandBarTool& Tool)
{
    // An unknown tool returns false here, unlike in the Edit and View menus. Spelling and
    // thesaurus work on the Normal view's widget, whichever tab is shown.
    return menuGuarded("MenuCommands_Tools", [&] {
        const DesignerServices& services = this->services();
        if (is(Tool, "miTSpelling")) {
            TX9_SpellCheckDialog(prompts(), mViews->TXNormalView());
        } else if (is(Tool, "miTThesaurus")) {
            ThesaurusDialog(services.thesaurus, mViews->TXNormalView());
        } else if (is(Tool, "miTPublishWithWord")) {
            services.publishWithWord(*this);
        } else if (is(Tool, "miTFormatWithFrontPage")) {
            services.formatWithWebEditor(*this);
        } else {
            return false;
        }
        return true;
    });
}

// --- Questionnaire -------------------------------------------------------------------------------

bool QuestionnaireDesigner::MenuCommands_Questionnaire(CommandBarTool& Tool)
{
    // No branch returns early, so whatever the tool did, the File and Insert tools are refreshed
    // and the answer is true.
    return menuGuarded("MenuCommands_Questionnaire", [&] {
        const DesignerServices& services = this->services();
        const bool scannerVariant = InstallationFacts::current().isDOZedorid();
        if (is(Tool, "miQSurveyWizard")) {
            services.surveyWizard(*this);
        } else if (is(Tool, "miQQuestionWizard")) {
            if (scannerVariant) {
                // The property pane's New Question view.
                services.paneSetView(3);
            } else {
                services.questionWizard(*this);
            }
        } else if (is(Tool, "miQPreviewInteractively")) {
            QD_PreviewInteractively();
        } else if (is(Tool, "miQTriggers")) {
            QD_Parse();
            services.emailTriggers(*this);
        } else if (is(Tool, "miQQuestionLooping")) {
            // Af_Update shows this tool only in the scanner variant; elsewhere the command does
            // nothing but still counts as handled.
            if (scannerVariant) {
                QD_Parse();
                services.questionLooping(*this);
            }
        } else if (is(Tool, "miQBranching")) {
            QD_Parse();
            services.branching(*this);
        } else if (is(Tool, "miQWebProperties")) {
            QD_Parse();
            services.webProperties(*this, 0);
            // Follows the properties dialog so that the pane takes up what was changed there.
            services.paneUpdate();
        } else if (is(Tool, "miQGlossary")) {
            services.glossary(*this);
        } else if (is(Tool, "miQValidationMessages")) {
            services.validationMessages(*this);
        } else if (is(Tool, "miQRDCProperties")) {
            services.rdcProperties(*this);
        } else if (is(Tool, "miQScannerProperties")) {
            services.scannerProperties(*this, 0);
        } else if (is(Tool, "miQRenumberQuestions")) {
            services.renumberQuestions(*this);
        } else if (is(Tool, "miQRemoveBreaks")) {
            services.removeBreaks(*this);
        } else if (is(Tool, "miQSetLanguage")) {
            QD_SetLanguage();
        } else {
            // Reports and carries on: the updates below still run and the main window does not get
            // the tool.
            Debug_IllegalCase(Tool.name(), QStringLiteral("frmQstWri_Ex.MenuCommands_Questionnaire"));
        }
        // A change of the survey's settings may change what may be saved and inserted.
        UpdateFileMenu();
        // CommandHandler refreshes only the File tools after a command, so the Insert menu has to
        // be brought up to date here.
        mMenus.UpdateInsertMenu();
        return true;
    });
}
