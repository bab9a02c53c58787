// What the layers above the main window supply to it: the start-up steps they own, the home
// page, the panes the command bar docks, the find dialog and the printing of a document. Each
// is registered once when the program starts, before the main window loads; one left empty is
// skipped by the start-up, and the command that needs it says it is not available.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct MainWindowServices {
    // The How-do-I pop-up from the reserved "FAQhelp.txt" (HowDo_ShowTB with 0).
    std::function<void()> howDoIToolbar;
    // The autocorrect list (AutoCorrect_UpdateGrid).
    std::function<void()> autoCorrectList;
    // The quick-style table and the style combo (QStyleEx_Init, QStyleEx_LoadStyleCombo).
    std::function<void()> quickStyles;
    // Removes the answer files of changed wizard scripts (Wizard_DelAnsIfChanged).
    std::function<void()> wizardAnswers;
    // Sets up the help viewer with the branding's help file (HtmlHelp_Init).
    std::function<void(const QString& helpFile)> helpInit;
    // Shows the home page window (loading it when it is closed).
    std::function<void()> showHomePage;
    // The window a docked pane band hosts ("DatabaseQuestionPane", "DatabaseStatPane",
    // "QuestionPropertyPane", "InvitePane"); nullptr or empty: a placeholder naming it.
    std::function<QWidget*(const QString& name)> paneWindow;
    // Opens one more modeless find dialog proposing the text (FindReplaceDialog.Af_Open).
    std::function<void(const QString& proposedText)> findReplaceDialog;
    // The About box (Help menu) and the enterprise settings download (Help menu).
    std::function<void()> aboutBox;
    std::function<void()> enterpriseSettings;
    // Prints the rich-text control's document after the print dialog (the "/p" command line);
    // empty: the main window prints plain rich text itself.
    std::function<void(QWidget* control)> printDocument;
};

// The program's one set of services.
MainWindowServices& mainWindowServices();
