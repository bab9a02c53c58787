// What the layers above the main window supply to it: the start-up steps they own, the home
// page, the panes the command bar docks, the find dialog, the printing of a document and the
// windows and dialogs its menu commands open. The program's composition root (app/) makes one
// set with every entry bound (a feature this version does not have with a service that says which
// window brings it) and hands it to the main window's constructor; the main window calls every
// entry without looking whether it is bound. Windows inside the main window reach the set
// through the main window they belong to (frmMain::containing, frmMain::services).
#pragma once

#include "mainwindow/NewQuestionnaire.h"

#include <QString>
#include <functional>

class HelpViewer;
class SpellingComponent;
class QWidget;

struct MainWindowServices {
    // Reads the user's web environments into the program's manager, once the application data's
    // folders are set (the manager's ReInit).
    std::function<void()> loadWebEnvironments;
    // The How-do-I pop-up from the reserved "FAQhelp.txt" (HowDo_ShowTB with 0).
    std::function<void()> howDoIToolbar;
    // The autocorrect list (AutoCorrect_UpdateGrid).
    std::function<void()> autoCorrectList;
    // Removes the answer files of changed wizard scripts (Wizard_DelAnsIfChanged).
    std::function<void()> wizardAnswers;
    // Sets up the help viewer with the branding's help file (HtmlHelp_Init).
    std::function<void(const QString& helpFile)> helpInit;
    // Shows the help topic of the name in the help viewer (HtmlHelp_Show): the Help menu's topics
    // and the How-do-I list's.
    std::function<void(const QString& topic)> showHelpTopic;
    // The help window the How-do-I entries show their topics in (not owned).
    HelpViewer* helpViewer = nullptr;
    // The spelling checker the spelling settings are applied to at start-up (not owned).
    SpellingComponent* spelling = nullptr;
    // Shows the home page window (loading it when it is closed).
    std::function<void()> showHomePage;
    // The window a docked pane band hosts ("DatabaseQuestionPane", "DatabaseStatPane",
    // "QuestionPropertyPane", "InvitePane"); nullptr: a placeholder naming it.
    std::function<QWidget*(const QString& name)> paneWindow;
    // Opens one more modeless find dialog proposing the text (FindReplaceDialog.Af_Open).
    std::function<void(const QString& proposedText)> findReplaceDialog;
    // The About box (Help menu) and the enterprise settings download (Help menu).
    std::function<void()> aboutBox;
    std::function<void()> enterpriseSettings;
    // Prints the rich-text control's document after the print dialog (the "/p" command line).
    std::function<void(QWidget* control)> printDocument;
    // True while a publishing tool works on a folder in the temporary folder, which the exit
    // sequence empties: the exit is then refused.
    std::function<bool()> publishBusy;

    // --- Targets of the menu commands ----------------------------------------------------------
    // A new invitation window with no file and no questionnaire.
    std::function<void()> newInvitation;
    // A new response database for a questionnaire the user picks.
    std::function<void()> createDatabase;
    // A new response-data window asking for a local database file (true) or, through the login
    // dialog, a server data source (false).
    std::function<void(bool local)> openDatabase;
    // A new presentation window asking for a local database (true) or a server data source.
    std::function<void(bool local)> newPresentation;
    // The options dialog, modal, on its tab (0 General from the Tools menu, 1 Applications from
    // the property pane, 7 from the scanner-panel code).
    std::function<void(int tab)> options;
    // The web environment editor: "" over all environments, else the environment of the name.
    std::function<void(const QString& environmentName)> environmentEditor;
    // The panel administration dialog on its tab (0 panel, 2 database).
    std::function<void(int tab)> panelAdministration;
    // The scanner-panel client's administration dialog and its configurable parameters.
    std::function<void()> scannerAdministration;
    std::function<void()> scannerParameters;
    // The mail server's set-up dialog.
    std::function<void()> mailSetup;
    // The autocorrect dialog.
    std::function<void()> autoCorrectEdit;
    // What the New Questionnaire dialog (File, New) hands on.
    NewQuestionnaireServices newQuestionnaire;

    // Operations of the rich-text control on the active window's text control (never nullptr
    // when called).
    struct RichTextOperations {
        std::function<void(QWidget* control)> zoom; // a choice of zoom percentages
        std::function<void(QWidget* control)> insertSymbol;
        std::function<void(QWidget* control)> insertDateTime;
        std::function<void(QWidget* control)> insertFile;
        std::function<void(QWidget* control)> insertImage; // the main window redraws the control after it
        std::function<void(QWidget* control)> insertPageBreak;
        std::function<void(QWidget* control)> calculator; // a new calculator dialog writing into the control
        std::function<void(QWidget* control)> spellCheck;
        std::function<void(QWidget* control)> thesaurus;
        std::function<void(QWidget* control)> publishWithWord;
    };
    RichTextOperations richText;
};
