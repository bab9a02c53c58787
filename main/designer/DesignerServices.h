// The designer's neighbours that are built in other folders: the prompter it asks the user
// through, the styled-text parser, the property pane, the saving of other formats than the
// questionnaire file, the browsers of the Web and XML views, and the windows and dialogs the
// designer's commands open. The program's composition root
// (main/app) makes one set with every entry bound and hands it to every designer it makes; tests
// hand a set of fakes (tests/DesignerTestServices.h). A designer calls every entry as bound.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CommandBar;
class EnvironmentSetupPage;
class FormatPainter;
class HelpViewer;
class Prompter;
class Questionnaire;
class QuestionnaireDesigner;
class QWidget;
class RichText;
class SpellingComponent;
struct QuestionnaireOpening;

// The browser of the Web and XML views.
class DesignerBrowser {
public:
    virtual ~DesignerBrowser();
    virtual QWidget* widget() = 0;
    // Told when a page finished loading (the designer sets it); a shown page can always be
    // print-previewed.
    std::function<void()> pageLoaded;
    // Shows the page at the address (a file path or "about:"), without a history entry and past
    // the cache.
    virtual void navigate(const QString& address) = 0;
    // Reloads the page shown, past the cache.
    virtual void reload() = 0;
    // The file name (without folder) of the page shown, empty when none.
    virtual QString locationName() const = 0;
    // The browser's page set-up, print preview and printing of the page shown; `prompt` shows
    // the print dialog first. A browser that cannot print throws AppError.
    enum class PrintCommand { PageSetup, PrintPreview, Print };
    virtual void printCommand(PrintCommand command, bool prompt);
};

// The panel database as the placeholders of the panelists' data need it: opened with the login
// dialog's descriptor, then asked for the names of its custom panel fields.
class DesignerPanelConnection {
public:
    virtual ~DesignerPanelConnection();
    // Opens the panel database the descriptor names; false when it cannot (the connection has
    // told the user why).
    virtual bool OpenConnection(const QString& descriptor) = 0;
    // The names of the custom panel fields, in the order the database lists them.
    virtual QStringList CustomFields() = 0;
};

// Where a question of a parse stands in the Normal view's text: the start of the paragraph that
// named it, under the heading the questionnaire gave it.
struct DesignerHeadingPlace {
    QString heading;
    int position = 0;
};

// What a parse gives: the questionnaire (null when the parse failed) and each question's place.
struct DesignerParse {
    std::shared_ptr<Questionnaire> questionnaire;
    QList<DesignerHeadingPlace> places;
};

// What the interview window is asked to show: the survey's first page, modally, without answers
// filled in beforehand and without a survey attached.
struct InterviewWindowRequest {
    QString firstPage;
    QString caption;
    bool fullScreen = false;
    int heightTwips = 0;
    int widthTwips = 0;
};

// Which designer the spelling checker follows: the one whose Normal view it checks as the user
// types, null while none does.
struct DesignerSpellingOwner {
    QuestionnaireDesigner* designer = nullptr;
};

struct DesignerServices {
    // Where the designer's questions to the user go (not owned).
    Prompter* prompter = nullptr;
    // The first-run page that asks where surveys are published, shown when a questionnaire is
    // opened while no default web environment exists, and before publishing to an example
    // address (not owned).
    EnvironmentSetupPage* environmentSetup = nullptr;
    // How the questionnaire files the designer opens are read (an older one converted).
    std::shared_ptr<const QuestionnaireOpening> opening;
    // The help window of the designer's text dialogs (not owned).
    HelpViewer* helpViewer = nullptr;
    // The spelling checker that takes the dictionary of the questionnaire's language (not owned).
    SpellingComponent* spelling = nullptr;
    // The designer the spelling checker follows, one for every designer made with this set (and
    // with its copies): the designer that takes the checker makes the one that had it let go.
    std::shared_ptr<DesignerSpellingOwner> spellingOwner = std::make_shared<DesignerSpellingOwner>();

    // The styled-text parser: a new questionnaire from the control's styled text, taking over the
    // settings of the previous questionnaire; no questionnaire when the parse failed (the parser
    // has told the user why).
    std::function<DesignerParse(RichText& text, Questionnaire* previous)> parse;

    // The property pane: bind it to a questionnaire, bring it up to date, show one of its views,
    // read the view it shows.
    std::function<void(Questionnaire&)> paneConnect;
    std::function<void()> paneUpdate;
    std::function<void(int view)> paneSetView;
    std::function<int()> paneCurrentView;

    // The name to save a questionnaire under, the suggested name first in the box (none is
    // suggested); empty when the user cancelled (the program's save dialog, Designer_AskSaveName).
    std::function<QString(const QString& suggested)> askSaveName;

    // A new browser for the Web and XML views; without a browser (null) the views stay empty.
    std::function<std::unique_ptr<DesignerBrowser>(QWidget* parent)> makeBrowser;

    // The interview window (the interviewer's preview).
    std::function<void(const InterviewWindowRequest&)> interviewWindow;
    // What the designer's commands reach that is built outside the designer. Each entry acts on
    // the designer's questionnaire (or its views).
    using Operation = std::function<void(QuestionnaireDesigner&)>;
    // Publishing and previewing: the checks before (true when the questionnaire may go on), the
    // publishing itself and the preview in the browser (chosen anew when asked).
    std::function<bool(QuestionnaireDesigner&)> validForPublishing;
    Operation publish;
    std::function<bool(QuestionnaireDesigner&)> validForPreviewing;
    std::function<void(QuestionnaireDesigner&, bool chooseBrowser)> previewInBrowser;
    // The Page Setup dialog on a view's control, the print preview of a copy of it, and its
    // printing after the print dialog when asked (DesignerPrint.h).
    std::function<void(RichText&)> textPageSetup;
    std::function<void(RichText&)> textPrintPreview;
    std::function<void(RichText&, bool withDialog)> textPrint;
    // Page set-up, print preview and printing (with the print dialog or without).
    Operation pageSetup;
    Operation printPreview;
    std::function<void(QuestionnaireDesigner&, bool withDialog)> print;
    // The publishing launcher: the questionnaire's survey generated and handed to the publishing
    // program the settings choose.
    Operation publishToWeb;
    // Writes the questionnaire's handheld survey file at the path; true when written (the writer
    // tells the user why not).
    std::function<bool(Questionnaire&, const QString& path)> writeHandheldFile;
    // A new message for the user to complete and send through the mail provider chosen in Mail
    // Setup (the desktop mail program's window, or the mail library's own window and its SMTP
    // sender): the one recipient (none when empty), subject, body and the files attached.
    std::function<void(
        const QString& address, const QString& subject, const QString& body, const QStringList& attachments)>
        sendMail;
    // Sending the questionnaire by mail, and the two office tools.
    Operation sendByMail;
    Operation publishWithWord;
    Operation formatWithWebEditor;
    // The questionnaire versions dialog and the creation of the response tables in a database
    // (through ODBC or through the web server).
    Operation versionsDialog;
    Operation createTablesODBC;
    Operation createDataDictionaryHTTP;
    // Handheld and scanner publishing; the scanner takes the action "Send", "Delete" or "Preview".
    Operation transferToHandheld;
    Operation transferToRDCHandheld;
    std::function<void(QuestionnaireDesigner&, const QString& action)> transferToScanner;
    // The find and replace dialog (modeless, a new one each time) proposing the text.
    std::function<void(QuestionnaireDesigner&, const QString& proposed)> findReplace;
    // The wizard engine the wizards run in: the script run (with an output file, or none), true
    // when the user finished it, and the answer text of a question of the last run.
    std::function<bool(const QString& script, const QString& output)> wizardShow;
    std::function<QString(const QString& question)> wizardAnswer;
    // The wizards, the break and numbering tools.
    Operation surveyWizard;
    Operation questionWizard;
    Operation renumberQuestions;
    Operation removeBreaks;
    // The page-break dialog: the kind of break chosen (1 at the caret, 2 before each destination
    // of a skip, 3 before each question), 0 after Cancel.
    std::function<int(QuestionnaireDesigner&)> pageBreakDialog;
    // The table question's layout dialog: the number of sides and whether a category row and a
    // heading row are wanted; false after Cancel.
    std::function<bool(QuestionnaireDesigner&, int& sides, bool& categories, bool& headings)> tableQuestionLayout;
    // The dialogs of the questionnaire's rules and settings; the web properties open on a tab.
    Operation emailTriggers;
    Operation branching;
    Operation questionLooping;
    std::function<void(QuestionnaireDesigner&, int tab)> webProperties;
    Operation glossary;
    // The question library's dialog, inserting the chosen question at the Normal view's caret.
    Operation libraryQuestion;
    Operation validationMessages;
    Operation rdcProperties;
    std::function<void(QuestionnaireDesigner&, int tab)> scannerProperties;
    // The panel database of the panel-data placeholders: the login dialog (the descriptor, empty
    // after Cancel) and a new, unopened connection (null when there is none: no login is asked).
    std::function<QString()> panelLogin;
    std::function<std::unique_ptr<DesignerPanelConnection>()> panelConnection;

    // What the designer reaches of the main window: its command bar (null while there is none),
    // a new designer window added to its document area, the Customize Toolbars dialog over it
    // (throws AppError without a main window), and its progress bar: shown with a caption, set to
    // a fraction done, hidden (each does nothing without a main window).
    std::function<CommandBar*()> mainBar;
    std::function<void(QWidget* window)> addDocumentWindow;
    std::function<void()> customizeToolbars;
    std::function<void(const QString& caption)> showProgress;
    std::function<void(float fraction)> setProgress;
    std::function<void()> hideProgress;

    // The format painter every editor of the program shares.
    std::shared_ptr<FormatPainter> formatPainter;
    // The thesaurus for a word of the text: the replacement the user chose, "" for none.
    std::function<QString(QWidget* parent, const QString& word)> thesaurus;
};

// The entries the designer fills with its own operations, for the program's composition root:
// the checks before publishing and previewing, publishing, sending by mail, the two office tools,
// page set-up, print preview and printing, the two wizards and the answers of the wizard engine
// they run in (the run itself, in the wizard window, is the program's), renumbering, removing the
// page breaks and the name to save under (whose questions go to `prompts`). Every other entry is
// empty.
DesignerServices Designer_OwnServices(Prompter& prompts);

// Fills the own entries of page setup, print preview and printing on a view's control with the
// program's dialogs (DesignerPrint.cpp).
void Designer_OwnPrinting(DesignerServices& own);

// A language name as a questionnaire file gives it reduced to a file name of the language folder:
// what follows the last slash or backslash, trimmed; empty for "." and "..".
QString DesignerLanguageName(const QString& language);
