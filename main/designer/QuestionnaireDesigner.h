// The questionnaire designer: the document window in which a questionnaire is written. It holds
// one questionnaire and shows it in six views of the tab control TabView: the Normal view
// (TXNormal, the styled text the user edits, under its ruler), the Web view (a browser), the
// E-mail, Paper and Source views (read-only text) and the XML view (a browser). Only the Normal
// view's text becomes the questionnaire, through the parse; TXTemp is a hidden working copy.
//
// A window is opened with Af_OpenFile (a questionnaire, template, text, RTF, native or Word file,
// or nothing) or Af_Open (a questionnaire in hand); opening discards the window when the file
// cannot be opened. Closing asks to save unsaved changes; the window stays open when the user
// cancels or the questionnaire file is not written.
#pragma once

#include "designer/DesignerMenuState.h"
#include "designer/DesignerServices.h"
#include "designer/DesignerTyping.h"
#include "designer/DesignerViewSet.h"
#include "mainwindow/IWindow.h"
#include "panerules/IDesignerHost.h"
#include "platform/IDocumentCalls.h"
#include "richtext/RichText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class CommandBar;
class DesignerBrowser;
class DesignerModelHistory;
struct DesignerHeadingPlace;
class Questionnaire;
class QTabWidget;
class QTimer;
class RichTextRuler;
class RichTextView;
class SpellAsYouType;
struct TypingError;

class QuestionnaireDesigner : public QWidget, public IWindow, public IDocumentCalls, public IDesignerHost {
    Q_OBJECT
public:
    // The services are the program's one set, shared by every designer (tests hand fakes).
    explicit QuestionnaireDesigner(std::shared_ptr<const DesignerServices> services, QWidget* parent = nullptr);
    ~QuestionnaireDesigner() override;

    // What the window's commands reach outside this folder; every entry is bound.
    const DesignerServices& services() const { return *mServices; }
    // The same services, for a window this one opens.
    const std::shared_ptr<const DesignerServices>& sharedServices() const { return mServices; }
    // Where the window's questions to the user go.
    Prompter& prompts() const { return *mServices->prompter; }

    // The window's kind tag.
    static constexpr int kKind = 1;

    // Opens the file (by its extension) in this window; an empty name opens an empty
    // questionnaire. False when the window was discarded.
    bool Af_OpenFile(const QString& FileName, bool IsTemplate = false);
    // Binds the questionnaire (the same object); with Parse the text already in the Normal view is
    // parsed into it, else the questionnaire is rendered into the Normal view.
    void Af_Open(std::shared_ptr<Questionnaire> questionnaire, bool Parse);

    // IDocumentCalls: Cancel is true when the window did not close.
    void Af_Unload(bool& Cancel) override;
    void Af_Update() override;
    // The find dialog's operations, in the text of the current view (none in the Web and XML
    // views: a report, nothing changed). Find gives the match's position or -1; Replace replaces
    // the selection when it is an occurrence; Replace All replaces every occurrence from the
    // selection on in the request's direction and says how many in StatusMessage. An empty find
    // text is refused with "No matches found".
    int Af_Find(SearchDescription& Search) override;
    bool Af_Replace(SearchDescription& Search) override;
    void Af_ReplaceAll(SearchDescription& Search) override;

    // IDesignerHost
    void UpdateFileMenu() override;
    void QD_Parse() override;
    void QD_Refresh() override;
    void GotoHeading(const QString& Heading) override;
    QString QD_PromptPipedPanelField() override;
    RichText& TXNormal() override { return mTXNormal; }
    RichText& TXTemp() override { return mTXTemp; }

    // --- Views ---------------------------------------------------------------------------------
    // The six views, their texts and preview files (DesignerViewSet.h).
    DesignerViewSet& views() const { return *mViews; }
    // Produces the view NewTab from the questionnaire (after a parse when the text changed); the
    // pane's view follows when the Normal or Web view is entered from another one. Runs for
    // every change of the current tab, by code or by a click.
    void TabView_Switch(int OldTab, int NewTab);
    // The current view's text takes the focus (the browser views leave it), then every tool
    // state follows the view.
    void TabView_Click();
    // The text control of the current view; none for the browser views.
    RichText* ActiveTX();
    // The quick style of the paragraph at the caret of the Normal view.
    int QD_GetStyle() { return mTyping->QD_GetStyle(); }
    // The interviewer's preview: a copy of the questionnaire, one question a page, in the
    // interview window.
    void QD_PreviewInteractively();
    // Asks for the questionnaire's language among the language files and applies it; the
    // questionnaire counts as changed.
    void QD_SetLanguage();
    int paneView() const { return mPaneView; }

    // --- The command bar ------------------------------------------------------------------------
    // The window became the main window's active child: the command bar, the property pane and
    // the spelling checker turn to it.
    void Form_Activate();
    // The window stopped being the active child: it keeps the pane's view for its return and
    // leaves the spelling checker.
    void Form_Deactivate();
    bool isActiveDesigner() const { return mSpellCheck; }
    void UpdateMenus() override;
    // A tool of the command bar: handed by its category to the menu's procedure, whose answer it
    // gives (true: handled here, the main window leaves it).
    bool CommandHandler(CommandBarTool& Tool) override;
    bool BandOpen(CommandBarBand& Band, bool& Cancel) override;
    bool ComboBoxSelectionChange(CommandBarTool& Tool) override;
    // The window's keys (from the tab strip, the Normal and the Paper view): Ctrl+D the font
    // dialog in the Normal view, Ctrl+W closes, F12 saves under a new name. True when the key
    // was consumed.
    bool Form_KeyDown(int KeyCode, int Shift);

    // --- Saving, exporting, publishing and sending -----------------------------------------------
    // Saves under the path (asking in the save dialog when it is empty; Cancel gives false with
    // nothing parsed or written). The type follows the extension: the questionnaire file (path,
    // caption, recent files and the saved state follow it), the web survey (true only when it was
    // written whole), a view as Word, RTF or plain text, the handheld survey (needs a project id),
    // the server-side markup; any other extension is refused. Exports leave the window's path,
    // caption and changed state as they were.
    bool QD_FileSave(const QString& path);
    // A chosen view handed to the word processor.
    void QD_PublishWithWord();
    // Page setup, print preview and printing of the current view (the Normal view on its own
    // paper, see mNormalPaper).
    void QD_PageSetup();
    void QD_PrintPreview();
    void QD_Print(bool withDialog);
    // The administrator's address, the project id and, for responses stored by the survey
    // processor, the table name are filled in; otherwise what is missing is asked for together in
    // one dialog (MissingPropertiesDialog). True when nothing is missing afterwards.
    bool QD_ValidForPreviewing();
    // QD_ValidForPreviewing, the key question (at most 3 fields) when it is used as a key, and
    // the questionnaire saved (asking for a file when it never was).
    bool QD_ValidForPublishing();
    // Before publishing: the questionnaire's environment sends its answers to a real address,
    // or the user sets one up now (which rebinds the questionnaire and marks it changed). False
    // when nothing may be published.
    bool QD_PublishTargetReady();
    // Publishes, then, the first time a questionnaire naming a response table is published, asks
    // once whether to create the tables (through the web or ODBC); the questionnaire then counts
    // as changed, so that the asking is saved with it.
    void QD_Publish();
    // The survey's pages written into a new folder and opened there in the web page editor named
    // in the settings; without an editor nothing is parsed or written.
    void QD_FormatWithFrontpage();
    // Sends the questionnaire in the way the user picks, through a new message of the mail program.
    void QD_FileSend();

    // --- Wizards (DesignerWizards.cpp) -----------------------------------------------------------
    // The survey wizard: its questions inserted at the Normal view's caret, then parsed.
    void QD_SurveyWizard();
    // Inserts the questions of a survey wizard's output file at the caret and marks the text
    // changed; an empty file only tells the user that there is nothing to insert. Gives the
    // headings of the questions whose fields take numbers.
    QStringList QD_InsertFromWizard(const QString& FileName);
    // The question wizard: its one question inserted at the caret, then parsed.
    void QD_QuestionWizard();
    // A typing error of the spelling checker, handled in the Normal view while the window is the
    // active designer.
    void mSpellCheck_TypingError(TypingError& Error, bool& Cancel);
    // --- The questionnaire's structure (DesignerStructure.cpp) ------------------------------------
    // After a parse of the Normal view: page breaks added by the kind (2 before each destination
    // of a skip, 3 before each question after the first shown one; any other kind none), every
    // page break removed, or the numeric headings renumbered once the user agreed. Then the
    // Normal view is written anew from the questionnaire, which counts as changed. While the text
    // does not parse nothing changes.
    void QD_AddBreaks(int kind);
    void QD_RemoveBreaks();
    void QD_RenumberQuestions();

    // The ruler above the Normal view shown or hidden (the View menu's command).
    void setRulerShown(bool shown) { mViews->setRulerShown(shown); }

    // The window's caption, without the unsaved-changes mark.
    QString caption() const;

    // The state the window's views and commands read.
    Questionnaire* questionnaire() const { return mQuestionnaire.get(); }
    std::shared_ptr<Questionnaire> questionnairePtr() const { return mQuestionnaire; }
    bool textChanged() const { return mTextChanged; }
    bool hasUnsavedChanges() const;
    bool isDiscarded() const { return mDiscarded; }
    bool isUnloading() const { return mUnloading; }
    bool closeCancelled() const { return mCloseCancelled; }

    // Resizing: the Paper view's zoom fits its page to 90 % of its width; the Normal view's
    // tables are fitted to its width. Nothing happens while the window unloads.
    void Form_Resize();

    // --- Typing in the views (DesignerTyping.h) -------------------------------------------------
    // The keys, the caret, the mouse and the style at the caret of the views.
    DesignerTyping& typing() const { return *mTyping; }
    // A placeholder field ("Place Holder") is removed, and what is typed next is black; any other
    // field stays.
    void QD_ClearPlaceholder(int field) { mTyping->QD_ClearPlaceholder(field); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The set-up of the controls, once, before their first use.
    void Form_Load();
    // Every unload comes here: asks about unsaved changes; Cancel when the window stays.
    void Form_Unload(bool& Cancel);
    // The view the user picks ("Normal View", "E-mail View" regenerated, "Paper View" rendered),
    // parsed first for the two generated views when parseFirst; null after Cancel.
    RichText* chooseView(const QString& caption, bool parseFirst);
    // The chosen view saved in the format; false after Cancel.
    bool saveViewAs(const QString& path, RichTextFormat format, const QString& caption);
    // Throws the window away after a failed opening.
    void discard();
    // Captions the window for the file (untitled without one) and keeps the place of the
    // unsaved-changes mark.
    void setCaption(const QString& path);
    // The Insert and Format commands of table questions, library scales, page breaks, styles by
    // name and piping placeholders.
    void QD_InsertTableQuestion();
    void QD_InsertScale();
    void QD_InsertBreak();
    void QD_FormatStyle();
    void QD_InsertPipedAnswer();
    void QD_InsertPipedChoices(bool Selected);
    void QD_InsertPipedPanelField();
    // Parses and records where each question stands in the text.
    bool parseNow();
    // The checks after a parse: the rules, triggers, conditions, destinations and loops that no
    // longer fit the questions are dropped.
    void verifyRules(Questionnaire& questionnaire);
    // Undo or Redo brought back a state of the text with the questionnaire that goes with it
    // (DesignerModelHistory): the window takes it, parsed again at the next parse unless it was
    // read from exactly that text.
    void takeBack(std::shared_ptr<Questionnaire> questionnaire, bool followsText);
    // The question places of the text as it is (parsing a copy when none were recorded).
    const QList<DesignerHeadingPlace>& headingPlaces();
    // The main window's command bar, or null.
    CommandBar* bar() const;
    // Lets go of the spelling checker; the checker leaves the Normal view when it followed it.
    void releaseSpelling();
    // Follows the MDI area's activation once the window is a child of one.
    void followActivation();
    // The menus' commands: true when the tool was handled here (see CommandHandler).
    bool MenuCommands_File(CommandBarTool& Tool);
    bool MenuCommands_Edit(CommandBarTool& Tool);
    bool MenuCommands_View(CommandBarTool& Tool);
    bool MenuCommands_Insert(CommandBarTool& Tool);
    bool MenuCommands_Format(CommandBarTool& Tool);
    bool MenuCommands_Tools(CommandBarTool& Tool);
    bool MenuCommands_Table(CommandBarTool& Tool);
    bool MenuCommands_QDTable(CommandBarTool& Tool);
    bool MenuCommands_Questionnaire(CommandBarTool& Tool);
    // A new find and replace dialog proposing the current view's selected text.
    void FindReplace_Dlg();
    // The View menu's tool states (the menus' states: mMenus).
    void UpdateViewMenu() { mMenus.UpdateViewMenu(); }
    // The structure operations' parse: true when the questionnaire follows the text.
    bool parseForStructure();
    // The Normal view written anew from the questionnaire, the pane bound again, the view
    // refreshed and the questionnaire marked changed.
    void rebuildNormalView();

    std::shared_ptr<const DesignerServices> mServices;
    RichText mTXNormal;
    RichText mTXTemp;
    std::unique_ptr<DesignerViewSet> mViews;
    // The tool states of the menus, set while this window is the active designer.
    DesignerMenuState mMenus;

    std::shared_ptr<Questionnaire> mQuestionnaire;
    bool mTextChanged = false;
    int mPaneView = 0;
    bool mCloseCancelled = false;
    bool mUnloading = false;
    bool mLoaded = false;
    bool mDiscarded = false;
    bool mFollowingActivation = false;
    // The program's spelling checker while this window is the active designer.
    bool mSpellCheck = false;
    // The check of the Normal view as the user types (owned by the view).
    SpellAsYouType* mSpelling = nullptr;
    std::shared_ptr<QList<DesignerHeadingPlace>> mPlaces;
    // The panel fields the panel-data command offers, read from the panel database at its first
    // successful use in this window and kept while the window lives.
    std::optional<QStringList> mPanelFields;
    // Typing in the views (made once the views are, before the spelling checker follows them).
    std::unique_ptr<DesignerTyping> mTyping;
    // The questionnaire that goes with each state of the Normal view's undo history (made after
    // the typing, so it hears of a change of the text last).
    std::unique_ptr<DesignerModelHistory> mHistory;
};
