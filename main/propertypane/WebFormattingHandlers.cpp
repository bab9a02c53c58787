// The Web Formatting view's handlers: the survey title, the style sheet, the page buttons'
// captions and boxes and the advanced options written into the questionnaire as the user edits
// them; the designer's view rendered again and the questionnaire marked changed when a box is
// left or a box or option is clicked; the style sheet opened in its editor.
#include "PaneWidgets.h"
#include "QuestionPropertyPane.h"
#include "StyleEditorStarter.h"

#include "appenv/ApplicationData.h"
#include "files/Shell_Execute.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "panerules/IDesignerHost.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

// Each edit of the web settings goes straight into the questionnaire's Labels() or Properties()
// and then through webFormattingEdited, the one place that renders the designer again, sets
// IsDirty and updates the File menu. The connections are made once for the pane; a second call
// would run each handler twice. The style sheet name has three writers, the CssField box, the
// CssCombo list and CssOption_Click, and LaunchStyleEditor reads it back to find the file to open.
// The starter built first supplies the two ways of opening that file and keeps a reference to the
// prompter, which must outlive it.
StyleEditorStarter PropertyPane_StyleEditorStarter(Prompter& prompts)
{
    StyleEditorStarter starter;
    starter.start = [&prompts](const QString& program, const QStringList& arguments) {
        // The editor runs detached, so it stays open when this program ends; the result tells just
        // whether it could be started.
        if (QProcess::startDetached(program, arguments))
            return true;
        prompts.message({ QStringLiteral("Unable to launch application ") + program, appEnv().productNameLong(),
            PromptIcon::Warning });
        // The user has been told by now, so LaunchStyleEditor can ignore the result.
        return false;
    };
    starter.editFile = [&prompts](const QString& file) { return Shell_EditFile(prompts, file); };
    return starter;
}

void QuestionPropertyPane::connectWebFormatting()
{
    // The captions and the two texts are written at every keystroke of the user; leaving the box
    // completes the edit. Texts the pane loads into the boxes write nothing.
    struct CaptionBox {
        const char* box;
        // A pointer to member lets one handler serve the five caption boxes; a further caption
        // needs just another row in the table.
        QString WebLabels::*caption;
    };
    const CaptionBox captions[] = {
        { "SubmitCaption", &WebLabels::SubmitCaption },
        { "ResetCaption", &WebLabels::ResetCaption },
        { "NextCaption", &WebLabels::NextCaption },
        { "BackCaption", &WebLabels::BackCaption },
        { "SaveCaption", &WebLabels::SaveCaption },
    };
    for (const CaptionBox& c : captions) {
        auto& box = PaneWidget_As<QLineEdit>(control(QString::fromLatin1(c.box)));
        // The member pointer is copied into the handler, because the loop variable is gone when
        // the signal arrives.
        connect(&box, &QLineEdit::textEdited, this, [this, caption = c.caption](const QString& text) {
            if (!CurrentQuestionnaire)
                return;
            (*CurrentQuestionnaire->Labels()).*caption = text;
            // Saved at once; the views follow when the box is left.
            webFormattingEdited(false);
        });
        // The text is already stored by this time; what is left to do is to render the views with
        // it.
        connect(&box, &QLineEdit::editingFinished, this, [this] { webFormattingEdited(); });
    }
    struct PropertyText {
        const char* box;
        QString WebProperties::*member;
    };
    // Both texts follow the captions' pattern but belong to WebProperties, not WebLabels.
    for (const PropertyText& t : { PropertyText { "SurveyTitle", &WebProperties::SurveyTitle },
             PropertyText { "CssField", &WebProperties::StyleSheet } }) {
        auto& box = PaneWidget_As<QLineEdit>(control(QString::fromLatin1(t.box)));
        connect(&box, &QLineEdit::textEdited, this, [this, member = t.member](const QString& text) {
            if (!CurrentQuestionnaire)
                return;
            (*CurrentQuestionnaire->Properties()).*member = text;
            webFormattingEdited(false);
        });
        connect(&box, &QLineEdit::editingFinished, this, [this] { webFormattingEdited(); });
    }

    struct ButtonBox {
        const char* box;
        bool WebLabels::*shown;
    };
    for (const ButtonBox& b : { ButtonBox { "AddResetButton", &WebLabels::ShowResetButton },
             ButtonBox { "AddBackButton", &WebLabels::ShowBackButton },
             ButtonBox { "AddSaveButton", &WebLabels::ShowSaveButton } }) {
        // A box emits clicked for a click but not for setChecked, so ticking it from code while
        // values are loaded writes nothing.
        connect(&PaneWidget_As<QCheckBox>(control(QString::fromLatin1(b.box))), &QCheckBox::clicked, this,
            [this, shown = b.shown](bool ticked) {
                if (!CurrentQuestionnaire)
                    return;
                (*CurrentQuestionnaire->Labels()).*shown = ticked;
                webFormattingEdited();
            });
    }
    connect(&PaneWidget_As<QCheckBox>(control(QStringLiteral("ShowSurveyTitle"))), &QCheckBox::clicked, this,
        [this](bool ticked) {
            if (!CurrentQuestionnaire)
                return;
            CurrentQuestionnaire->Properties()->ShowSurveyTitle = ticked;
            // The title's text stays stored while its box is disabled, so ticking the option again
            // brings the same title back.
            control(QStringLiteral("SurveyTitle")).setEnabled(ticked);
            webFormattingEdited();
        });
    connect(&PaneWidget_As<QCheckBox>(control(QStringLiteral("ShowProgressBar"))), &QCheckBox::clicked, this,
        [this](bool ticked) {
            if (!CurrentQuestionnaire)
                return;
            CurrentQuestionnaire->Properties()->ShowProgressBar = ticked;
            // The designer's views show no progress indicator: nothing to render again.
            webFormattingEdited(false);
        });
    connect(&PaneWidget_As<QCheckBox>(control(QStringLiteral("AccessibleHtml"))), &QCheckBox::clicked, this,
        [this](bool ticked) {
            if (!CurrentQuestionnaire)
                return;
            CurrentQuestionnaire->Properties()->AccessibleHtml = ticked;
            webFormattingEdited();
        });
    // The index names the button, as in "CssOption(0)", and also tells CssOption_Click which
    // source of the style sheet was chosen.
    for (int index : { 0, 1 })
        connect(&PaneWidget_As<QRadioButton>(control(QStringLiteral("CssOption(%1)").arg(index))),
            &QRadioButton::clicked, this, [this, index] { CssOption_Click(index); });
    connect(&PaneWidget_As<QComboBox>(control(QStringLiteral("CssCombo"))), &QComboBox::activated, this, [this] {
        // An entry chosen while the pane is loading its values must not be written back as an
        // edit.
        if (IsLoading || !CurrentQuestionnaire)
            return;
        CurrentQuestionnaire->Properties()->StyleSheet
            = PaneWidget_As<QComboBox>(control(QStringLiteral("CssCombo"))).currentText();
        webFormattingEdited();
    });
    connect(&PaneWidget_As<QPushButton>(control(QStringLiteral("CmdEditStyle"))), &QPushButton::clicked, this,
        [this] { LaunchStyleEditor(); });
}

// Typing "Go" into a caption box calls this twice with refresh false and once with true when the
// box is left, so the views are rendered once and not at each key.
void QuestionPropertyPane::webFormattingEdited(bool refresh)
{
    if (!CurrentQuestionnaire)
        return;
    // Without a host there is nothing to render and no menu to update, but the questionnaire is
    // still marked changed.
    IDesignerHost* designer = host();
    if (refresh && designer)
        designer->QD_Refresh();
    // Set before the File menu is updated, so that an update that looks at the flag finds it true.
    CurrentQuestionnaire->IsDirty = true;
    if (designer)
        designer->UpdateFileMenu();
}

void QuestionPropertyPane::CssOption_Click(int index)
{
    if (!CurrentQuestionnaire)
        return;
    // Index 0 takes the style sheet from the list, any other index from the text box.
    const bool local = index == 0;
    control(QStringLiteral("CssCombo")).setEnabled(local);
    control(QStringLiteral("CssField")).setEnabled(!local);
    // The name comes from the control just enabled. The other one keeps its text, so switching
    // back stores what it still shows.
    CurrentQuestionnaire->Properties()->StyleSheet = local
        ? PaneWidget_As<QComboBox>(control(QStringLiteral("CssCombo"))).currentText()
        : PaneWidget_As<QLineEdit>(control(QStringLiteral("CssField"))).text();
    webFormattingEdited();
}

void QuestionPropertyPane::LaunchStyleEditor()
{
    guarded(QStringLiteral("LaunchStyleEditor"), [&] {
        if (!CurrentQuestionnaire)
            return;
        QString program = AppCon_GetStr(QStringLiteral("CSS Editor"), appData().DefaultStyleEditor());
        // The default given above covers a missing setting; this covers one that is stored but
        // empty.
        if (program.isEmpty())
            program = appData().DefaultStyleEditor();
        // The stored name has no extension: "Blue" is looked up as "Blue.css".
        const QString file
            = appData().StyleFile(CurrentQuestionnaire->Properties()->StyleSheet + QStringLiteral(".css"));
        const StyleEditorStarter& starter = mServices.styleEditor;
        if (program.isEmpty()) {
            // No editor is set and none is installed with the program: the desktop's editor.
            starter.editFile(file);
            return;
        }
        // A bare program name is looked for on the search path.
        QString found = program;
        // A name such as "gedit" goes to the search path, while "/opt/tools/edit" holds a slash
        // and is taken as it stands. findExecutable gives an empty string when it finds nothing.
        if (!QFileInfo(found).isFile() && !found.contains(u'/'))
            found = QStandardPaths::findExecutable(program);
        // The isFile test also turns away a path that names a folder.
        if (!found.isEmpty() && QFileInfo(found).isFile()) {
            // The path is one argument, whatever blanks it holds.
            starter.start(found, { file });
            return;
        }
        prompts().message(
            { QStringLiteral(
                  "The CSS editor you specifed was not found. Please edit the location in the Options dialog."),
                QStringLiteral("Missing CSS Editor"), PromptIcon::Information });
        // Reached when an editor is set but cannot be found; the style sheet is not opened by this
        // call.
        mServices.options(1);
    });
}
