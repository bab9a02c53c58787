// The presentation window: one presentation of the registry beside its survey. The slide list is
// on the left; right of the splitter the current slide shows in the view of its kind (the table
// grid, the chart, the rich text). Every presentation command is given this window's
// presentation, resolved once when the command starts (PresentationContext). The window applies
// the menu state of PresentationMenuState.h to the main command bar, and its splitter keeps to
// PresentationSplitter.h.
#pragma once

#include "datastores/SqlLogin.h"
#include "mainwindow/IWindow.h"
#include "platform/IDocumentCalls.h"
#include "presentations/PresentationFileCommands.h"
#include "presentations/PresentationMenuState.h"
#include "presentations/PresentationSplitter.h"
#include "reports/AnalysisWizards.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationFileSave.h"
#include "reports/PresentationView.h"
#include "reports/SlideViews.h"

#include <QWidget>
#include <functional>
#include <memory>

class ChartEngine;
class ChartOperations;
class ChartView;
class CommandBar;
class FormatPainter;
class InstallationFacts;
class SlideKindIcons;
class SpellAsYouType;
class SpellingComponent;
struct TypingError;
class Grid;
class PresentationRegistry;
class Prompter;
class QFrame;
class RichText;
class RichTextView;
struct SearchDescription;
struct QuestionnaireOpening;
class VlmSurvey;
struct DocumentWindowKind;

// What every presentation window is made with, by the program's composition root.
struct PresentationWindowServices {
    // The run's presentations; outlives every window.
    std::shared_ptr<PresentationRegistry> registry;
    std::shared_ptr<const ChartOperations> charts;
    // What draws the charts: the window's chart view, its pictures and printed charts.
    std::shared_ptr<ChartEngine> chartEngine;
    // Every question and message of the window's presentation (not owned; always bound).
    Prompter* prompter = nullptr;
    // The spelling checker that takes the dictionary of the survey's language (not owned).
    SpellingComponent* spelling = nullptr;
    // How the survey of a database on a server opens its questionnaire.
    std::shared_ptr<const QuestionnaireOpening> opening;
    // What the response stores of the window's surveys ask: a login and the survey of a
    // questionnaire without a data table.
    SqlAsk sqlAsk;
    // The automatic presentation on a new presentation of a survey (none: no wizard).
    PresentationWizard wizard;
    // The analysis wizards of the window's commands.
    AnalysisWizardServices wizards;
    // The data-location dialog (true) or the database login (false); "" after Cancel.
    std::function<QString(bool local)> promptLocation;
    // The outputs of Save As besides the presentation file, for the window's presentation.
    std::function<PresentationOutputs()> outputs;
    // The main command bar, whose tools the window enables, shows and checks; none in tests.
    std::function<CommandBar*()> commandBar;
    // The installation whose branding decides the wizard tools; none: the program's.
    InstallationFacts* installation = nullptr;
    // The mail library's send dialog: address, subject, body and the files attached.
    std::function<void(const QString&, const QString&, const QString&, const QStringList&)> sendMail;
    // The format painter every editor of the program shares.
    std::shared_ptr<FormatPainter> formatPainter;

    // The main window's parts, each none (null, nothing done) without a main window: its hidden
    // rich-text control, through which the documents and the printing of slides go; a tool of its
    // command bar run as if clicked; its document area, blocked while a walk over the slides runs;
    // and the adoption of a new window as its document window.
    std::function<RichText*()> mainText;
    std::function<void(const QString& tool)> clickMainTool;
    std::function<QWidget*()> documentArea;
    std::function<void(QWidget* window)> addDocumentWindow;
    // Find and replace in the active window's text control, as the main window runs them: the
    // position found (-1: none); false when nothing was searched.
    std::function<int(SearchDescription&)> findInText;
    std::function<bool(SearchDescription&)> replaceInText;
    std::function<bool(SearchDescription&)> replaceAllInText;
};

class frmPreso final : public QWidget, public PresentationView, public IWindow, public IDocumentCalls {
    Q_OBJECT
public:
    static constexpr int kKind = 4;

    explicit frmPreso(PresentationWindowServices services, QWidget* parent = nullptr);
    ~frmPreso() override;

    // Entries: a new presentation on a data location the user gives, on a data location, on an
    // open survey (shared with its caller), and a saved presentation file (asked for when the
    // name is empty; all slides recomputed after the question when `updateAfterOpen`). A file
    // that does not open discards the window without a question.
    void Af_PromptOpen(bool local);
    bool Af_OpenFile(const QString& dataLocation);
    bool Af_OpenConnection(const std::shared_ptr<VlmSurvey>& survey);
    bool Af_OpenSavedPresentation(const QString& fileName, bool updateAfterOpen);

    // PresentationView
    int16_t Ca_GetPresentationIndex() const override { return mIndex; }
    void Ca_SetPresentationIndex(int16_t index) override { mIndex = index; }
    void UpdateVisibleSlide(int16_t kind) override;
    void Af_Refresh() override;
    void tableEditCopy() override;
    void tableEditCut() override;
    void tableEditPaste() override;
    void copyChartPicture(const ChartModel& chart) override;
    std::optional<QString> editDatasheet(const QString& caption, const QString& data) override;
    void focusSlideList() override;
    void slideLoaded(int16_t slide) override;

    // IWindow
    void UpdateMenus() override;

    // The command bar's tools (frmPresoCommands.cpp): routed by the tool's category; each
    // procedure gives false for a tool it leaves to the main window. The commands do not refresh
    // the menu state.
    bool CommandHandler(CommandBarTool& Tool) override;
    bool BandOpen(CommandBarBand& Band, bool& Cancel) override;
    bool ComboBoxSelectionChange(CommandBarTool& Tool) override;
    // The tool of that name on the main command bar, as if clicked; false without the tool.
    bool runCommand(const QString& name);
    bool FileMenuCommands(CommandBarTool& Tool);
    bool EditMenuCommands(CommandBarTool& Tool);
    bool ViewMenuCommands(CommandBarTool& Tool);
    bool InsertMenuCommands(CommandBarTool& Tool);
    bool FormatMenuCommands(CommandBarTool& Tool);
    bool ToolsMenuCommands(CommandBarTool& Tool);
    bool TableMenuCommands(CommandBarTool& Tool);
    bool SlideMenuCommands(CommandBarTool& Tool);
    bool HelpMenuCommands(CommandBarTool& Tool);
    bool OtherMenuCommands(CommandBarTool& Tool);
    bool ListTitlesMenuCommands(CommandBarTool& Tool);
    // The chart's tools: see below (frmPresoChart.cpp).
    // File > Send To: the presentation as a slide show or a web page in the per-user reserved
    // folder, attached to a new message of the mail library's send dialog; Cancel sends nothing.
    void Preso_FileSend();

    // The slide list: a click on row (from 0); the Delete key; marking a row from the program.
    void lstTitles_Click(int row);
    void frmPreso_ListSelection(int row, bool suppress);
    // The chart's double click at a point of the chart view (pixels): a title by where it falls,
    // else the data sheet.
    void chtSlide_DoubleClick(const QPoint& point);
    // View > Slide Titles.
    void toggleSlideList();
    // The splitter's left edge, in twips; moving it by a drag of `offset` twips.
    int splitterLeft() const { return mSplitterLeft; }
    void dragSplitter(int offsetTwips);
    // The menu state as last computed (for the window's own tests and the command bar).
    const ToolStates& toolStates() const { return mToolStates; }
    // The survey the slides are computed from.
    const std::shared_ptr<VlmSurvey>& survey() const { return mSurvey; }
    SlideViews& slideViews() { return mViews; }
    // The presentation of the window, resolved now.
    PresentationContext context();
    // Unloads the window after activating it; cancel tells whether the user kept it.
    void Af_Unload(bool& cancel) override;

    // Activation and the views' events (frmPresoEvents.cpp).
    // The command bar for this window, the speller on its text view, the menu state.
    void Form_Activate();
    void Form_Deactivate();
    // Whether the window is the active one (its speller attached).
    bool isActiveDocument() const { return mActive; }
    // IDocumentCalls: the main window's find in the text view.
    int Af_Find(SearchDescription& search) override;
    bool Af_Replace(SearchDescription& search) override;
    void Af_ReplaceAll(SearchDescription& search) override;
    // The right button on the slide list and on the table: the bands' pop-up menus at the point
    // (global coordinates).
    void lstTitles_MouseDown(const QPoint& global);
    void ctlDtaGrd_MouseDown(const QPoint& global);
    // The slide-kind pictures of the list, in the order text, table, chart.
    const SlideKindIcons& imageList() const { return *ImageList1; }

    // ---- The chart's commands (frmPresoChart.cpp) -------------------------------------------
    // The tools of the categories "Chart", "SetTitle", "ChartType", "Stacked" and "Font" (the
    // chart elements' fonts), on the chart on view. Each answers false for a tool it does not
    // know (the main window reports it) and true otherwise, also after a failure, which it
    // reports under its own name. A chart that changed is redrawn and written back to its
    // slide's chart file.
    bool ChartMenuCommands(CommandBarTool& tool);
    bool ChartTitleMenuCommands(CommandBarTool& tool);
    bool ChartTypeMenuCommands(CommandBarTool& tool);
    bool StackedMenuCommands(CommandBarTool& tool);
    bool FormatFontMenuCommands(CommandBarTool& tool);
    // The tools that switch one style flag of the chart (the values, the legends, clustering in
    // 3-D, the chart's toolbar, palette bar and pattern bar): toggles the tool's check mark and
    // sets the flag to it; false for another tool.
    bool SetChartTool(CommandBarTool& tool);
    // A tool of the chart's own toolbar: the command-bar tool of that name and category, run as
    // if clicked there.
    void chartToolbarTool(const QString& name, const QString& category);
    // The chart's strips and item clicks wired to the window (made once, by the constructor).
    void connectChartStrips();
    // Redraws the chart on view and writes it back to its slide.
    void chartChanged();
    // Sets a tool's check mark, as the menu state keeps it.
    void checkTool(CommandBarTool& tool, bool on);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutViews();
    // Shows the slide views' data in the controls.
    void showTitles();
    // Shows the view of the kind (4: none) with the menus that go with it.
    void showSlideView(int16_t kind, bool focusText);
    // Moves the slide list's cursor to the slide's row, in sight, without changing its marks.
    void nameSlideInList(int slide);
    void showTable();
    void applyToolStates(const ToolStates& states);
    void newForSurvey();
    void discard();
    void formUnload(bool& cancel);
    // Runs a walk over the slides with the window (and the other document windows) taking no
    // input, so the user cannot switch slides or presentations under it.
    // Follows the main window's activation of its child windows; the text view's events.
    void followActivation();
    void connectViewEvents();
    void onTypingError(TypingError& error, bool& handled);
    CommandBar* bar() const;
    void blockedWalk(const std::function<void()>& walk);
    // Update Slide and Refresh: the current slide recalculated; a slide that could not be (no
    // database, a failed lookup) keeps what it showed and the user is told under the title.
    void updateCurrentSlide(const PresentationContext& p, const QString& title);
    int twipsToPixels(int twips) const;
    int pixelsToTwips(int pixels) const;

    PresentationWindowServices mServices;
    PresentationServices mPresentationServices;
    SlideViews mViews;
    std::shared_ptr<VlmSurvey> mSurvey;
    int16_t mIndex = 0;
    bool mUnloading = false;
    bool mDragging = false;
    bool mRefocusList = false;
    int mSplitterLeft = PresentationSplitter::kDesignedLeft;
    PresentationSplitter mSplitter;
    ToolStates mToolStates;
    bool mActive = false;
    bool mFollowing = false;
    SpellAsYouType* mSpelling = nullptr;
    std::unique_ptr<SlideKindIcons> ImageList1;

    Grid* lstTitles;
    QFrame* picSlider;
    Grid* ctlDtaGrd;
    ChartView* chtSlide;
    RichTextView* PresoTxControl;
};

// The data source a presentation keeps: a connection descriptor ("DSN|user|password|schema")
// without its password, since presentation files travel; a file path as it is.
QString Preso_DataSourceWithoutPassword(const QString& dataLocation);

// The presentation windows' kind for File > Open and the recent files.
DocumentWindowKind Preso_WindowKind(PresentationWindowServices services);
// A new window added to the main window (made, not yet showing a presentation).
frmPreso* Preso_NewWindow(const PresentationWindowServices& services);
