// What the invitation manager takes from outside when it is made (the program's composition root
// hands it in): the save dialog, the master panel, which comes with the respondent panels, and
// the invitation task pane, which the window drives through a small interface.
#pragma once

#include "datastores/SqlLogin.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CommandBar;
class CoreCollection;
class GridStore;
class InvitationManager;
class HelpViewer;
class Prompter;
class Questionnaire;
class QWidget;
class RichText;
class SpellingComponent;
struct PanelSample;
struct QuestionnaireOpening;

// The window's calls to the task pane. This base does nothing: the pane implements it.
class InvitationPane {
public:
    // The pane's views.
    enum View { MessageView = 0, ListView = 1 };

    virtual ~InvitationPane();
    // The pane works on this window and its invitation from now on.
    virtual void Af_Connect(InvitationManager& window);
    virtual void SetView(int view);
    // The merge fields offered: the list's headers, then "URL", "AOL" and "Index".
    virtual void SetFieldList(const QStringList& fields);
    // The list commands for the list source (SurveyInvite::Source).
    virtual void SetListCommands(int listSource);
    // The survey address box.
    virtual void ShowURL(const QString& address);
};

// Every member is bound: the program's composition root binds each to the program's service, and
// tests hand fakes.
struct InvitationServices {
    // Where the window and the work it runs put their questions and messages (not owned).
    Prompter* prompter = nullptr;
    // How the questionnaire of a new invitation is chosen and opened.
    std::shared_ptr<const QuestionnaireOpening> opening;
    // What the panel and response stores the window opens ask: a login when a descriptor's is
    // refused, the survey of a questionnaire without a data table.
    SqlAsk sqlAsk;
    // The help window of the message editor's calculator (not owned).
    HelpViewer* helpViewer = nullptr;
    // The spelling checker that takes the dictionary of the invitation's language (not owned).
    SpellingComponent* spelling = nullptr;
    // The path to save the invitation under, asked in the dialog titled as given for the
    // extension; "" after Cancel.
    std::function<QString(const QString& title, const QString& extension, const QString& fileName)> askSaveName;
    // The panel database of a master-panel list: a connection descriptor, "" after Cancel (the
    // program's: the database login dialog).
    std::function<QString()> promptPanelLocation;
    // The panelists to add, chosen over the panel's custom fields (each item its "|"-joined
    // default values); nothing after Cancel (the program's: the panel filter dialog).
    std::function<std::optional<PanelSample>(const CoreCollection& fields)> choosePanelists;
    // Makes the questionnaire's tables through the survey processor (the program's: the page
    // that posts them, opened in the web browser).
    std::function<void(Questionnaire& questionnaire)> createTablesOnWeb;
    // Runs the wizard script with the answers of the file preloaded ("": none); true when the user
    // finished it (the program's: its wizard window).
    std::function<bool(const QString& script, const QString& answers)> runWizard;
    // The task pane.
    std::shared_ptr<InvitationPane> pane;
    // A new mail session (a VlmMailSession object) for a mailing or the address book (the
    // program's: the mail library's own).
    std::function<QSharedPointer<QObject>()> makeMailSession;
    // Tools > Analyze With Excel: the respondent list in a workbook, opened in the program for
    // workbooks.
    std::function<void(GridStore& list)> analyzeWithExcel;
    // Tools > Thesaurus: the replacement the user chose for the word, "" for none.
    std::function<QString(QWidget* parent, const QString& word)> thesaurus;

    // The main window's parts: its command bar, whose tools the window runs, enables and shows;
    // its hidden rich-text control, which reads the message files of every format; both null
    // without a main window.
    std::function<CommandBar*()> commandBar;
    std::function<RichText*()> mainText;
    // View > Toolbars: the main window's command-bar customisation.
    std::function<void()> customizeToolbars;
    // Makes the window a document window of the main window and shows it (nothing without one).
    std::function<void(QWidget* window)> addDocumentWindow;
};
