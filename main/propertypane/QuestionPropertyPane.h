// The designer's docked property pane: one for the whole program, bound to the questionnaire of
// the active designer window. Four views under the pane's own task bar: the question list with its
// type filter and the property tabs of the selected row, the survey-wide web formatting, the table
// questions' appearance and the new-question form. The question classes fill the tabs through the
// pane's IPaneView (controls by objectName); the pane calls the active designer through
// IDesignerHost. Handlers hang on user signals; code that fills controls holds the loading flag.
// What it takes from outside its folder it is made with (PropertyPaneServices).
#pragma once

#include "PropertyPaneServices.h"
#include "model/IPaneView.h"
#include "model/PaneRowList.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class ChoiceTabHandlers;
class FillInTabHandlers;
class IDesignerHost;
class IQuestion;
class IQuestionPane;
struct NewQuestionInput;
class Questionnaire;
class QAction;
class QComboBox;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TableAppearanceView;

// The hooks of the table appearance view (its table question list and its settings), which the
// pane calls when it binds and shows that view (TableAppearanceView fills them).
struct PaneTableHooks {
    std::function<void()> FillTableHeadingList;
    std::function<void()> TableHeadings_SelChange;
    std::function<void()> SetAllTableQuestions;
};

class QuestionTabEdits;
enum class QuestionTabBox;

class QuestionPropertyPane : public QWidget, public IPaneView {
    Q_OBJECT
public:
    // The services are the program's (tests hand fakes); every member is bound.
    explicit QuestionPropertyPane(PropertyPaneServices services, QWidget* parent = nullptr);
    ~QuestionPropertyPane() override;

    // ---- Operations for the designer and the main window.
    // Binds the pane to the questionnaire and loads everything from it; writes nothing into it.
    void Af_Connect(Questionnaire& Questionnaire_zo);
    // Enables the controls that depend on the survey's response handling.
    void Af_Update();
    // Refills the style-sheet list from the per-user and the installation's styles folders.
    void UpdateStylesList();
    // Shows view 0 to 3; another value is reported as an illegal case and changes no panel.
    void SetView(int View);
    int CurrentView = 0;

    // ---- The question list.
    void FillHeadingList();
    void HeadingList_SelChange();
    void SetAllQuestions();
    // Makes the row (0 the All row) current, as a user's click does.
    void selectRow(int row);
    int currentRow() const;
    // The rows of the question list as they were appended (the All row first).
    const PaneRowList& headingRows() const { return mHeadingRows; }

    // ---- The New Question view.
    // A type picked: the choices area's caption, instructions and enabling (its text stays).
    void QuestionTypeCombo_Click();
    // "Add Question": the form's checks, each failure told and nothing added; then AddNewQuestion.
    void CmdAddQuestion_Click();

    // ---- The question tab (QuestionTabHandlers.cpp): what each control writes into the selected
    // question, or from the All row into every question the type filter admits. Each returns at
    // once while the pane is loading; a failure is reported under the handler's name, and what
    // was written before it stays written and marked changed.
    void TabQuestion_Switch();
    void TypeCombo_Click();
    void CaptionCombo_Change(const QString& text);
    void PreselectedCombo_Click();
    void PreselectedText_Change();
    void SymbolCombo_Click(const QString& text);
    void LayoutCombo_Click();
    void ColumnsNum_Change();
    // The five boxes the All row summarises write nothing while they still show its mixed state.
    void HideQuestionCheckbox_Click();
    void HideHeadingCheckbox_Click();
    void RequiredCheckbox_Click();
    void RequireSpecifiesCheck_Click();
    void ReverseOrderCheckbox_Click();
    void RandomizeCheckbox_Click();
    void CustomCheck_Click();
    void ChkShowRunningTotal_Click();
    void TxtTotalLabel_Change();
    void CustomValButton_Click();
    // The total typed or picked: checked once; the stored total put back is not checked again.
    void AllocationNum_Change();
    void QuestionDestinationCombo_Click();
    void OptACQstType_Click(int index);
    // ---- Pane state read by the handlers of the tabs.
    Questionnaire* CurrentQuestionnaire = nullptr;
    IQuestionPane* CurrentQuestionPane = nullptr;
    int32_t CurrentChoice = 0;
    int32_t CurrentFillIn = 0;
    bool IsLoading = false;
    QString FilterType;

    // What the pane was made with.
    const PropertyPaneServices& services() const { return mServices; }
    // Where the pane's questions to the user go (the tabs' handlers ask through it too).
    Prompter& prompts() const { return *mServices.prompter; }
    PaneTableHooks tableHooks;
    // The table appearance view (view 2), which fills tableHooks.
    TableAppearanceView& tableView() const { return *mTableView; }
    // The handlers of the choice tab and the table tab.
    ChoiceTabHandlers& choiceTab() const { return *mChoiceTab; }
    // The handlers of the fill-in tab.
    FillInTabHandlers& fillInTab() const { return *mFillInTab; }

    // The task bar's and the filter bar's tools by name.
    QAction* tool(const QString& name) const;
    // A click on a tool of the task bar or the filter bar, by name.
    void TaskBar_ToolClick(const QString& name);
    void FilterBar_ToolClick(const QString& name);

    // ---- IPaneView over the pane's controls; an unknown name is a programmer error.
    void setShown(const QString& control, bool shown) override;
    void setEnabled(const QString& control, bool enabled) override;
    void setCaption(const QString& control, const QString& caption) override;
    void setText(const QString& control, const QString& text) override;
    void setTick(const QString& control, PaneTick tick) override;
    void setTextColor(const QString& control, int32_t color) override;
    void clearList(const QString& control) override;
    void addEntry(const QString& control, const QString& text, int32_t value = 0) override;
    int entryCount(const QString& control) const override;
    void selectPosition(const QString& control, int position) override;
    void selectText(const QString& control, const QString& text) override;
    void setOption(const QString& group, int index) override;
    PaneRowList& outline(const QString& control) override;
    int outlineSelectedRow(const QString& control) const override;
    void setOutlineSelectedRow(const QString& control, int row) override;
    int outlineTopRow(const QString& control) const override;
    void setOutlineTopRow(const QString& control, int row) override;

private:
    friend class TableAppearanceView;
    friend class ChoiceTabHandlers;
    friend class FillInTabHandlers;

    // Sets the loading flag for its lifetime and puts the previous value back on every path.
    class Loading {
    public:
        explicit Loading(QuestionPropertyPane& pane);
        ~Loading();
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        QuestionPropertyPane& mPane;
        bool mBefore;
    };

    void connectQuestionTab();
    // Runs a question tab write (currentOnly: only with a question selected) under the handler's
    // name, then has the designer update its File tools when anything was written.
    void questionTabEdit(
        const QString& procedure, bool currentOnly, const std::function<void(QuestionTabEdits&)>& write);
    void questionTabBox(const QString& procedure, const QString& box, QuestionTabBox which);
    // The choose-many validation list; true when the user chose one (it is then stored).
    bool CustomValChooseMany(QuestionTabEdits& edits);
    bool mAllocationBusy = false;

    void Form_Load();
    void buildTaskBar();
    QWidget* buildQuestionProperties();
    QWidget* buildWebFormatting();
    QWidget* buildTableAppearance();
    QWidget* buildAddQuestion();
    QWidget* buildQuestionTab();
    QWidget* buildChoiceTab();
    QWidget* buildFillinTab();
    QWidget* buildTableTab();
    void showRows(QTreeWidget& tree, const PaneRowList& rows, int foldBelow);
    // The question rows' shown texts made again from their questions (after an edit that changes
    // them, such as the required mark), the list and its selection otherwise as they are.
    void showQuestionRowTexts();
    void showOutline(const QString& control);
    void LastPageResume_Click();
    void connectWebFormatting();
    // The Web Formatting view's follow-up of an edit: the designer's view rendered again (unless
    // told otherwise), the questionnaire marked changed and the File tools updated.
    void webFormattingEdited(bool refresh = true);
    void CssOption_Click(int index);
    // Opens the questionnaire's style sheet in the editor of the setting "CSS Editor".
    void LaunchStyleEditor();
    // Builds the typed question, has the designer parse its text, appends the question and an
    // empty text block to the questionnaire, marks it changed, rebuilds the designer's Normal
    // text from the model and binds the pane again. A failure is reported as "AddNewQuestion";
    // what was done stays done.
    void AddNewQuestion();
    NewQuestionInput newQuestionInput();
    void defaultFillTableHeadingList();
    IDesignerHost* host() const;

    QWidget& control(const QString& name) const;
    template <class W> W& controlAs(const QString& name) const;

    const PropertyPaneServices mServices;

    QToolBar* mTaskBar = nullptr;
    QToolButton* mCaption = nullptr;
    QMenu* mDropDown = nullptr;
    QToolBar* mFilterBar = nullptr;
    QStackedWidget* mPanels = nullptr;
    QTreeWidget* mHeadingList = nullptr;
    QTreeWidget* mTableHeadings = nullptr;
    PaneRowList mHeadingRows;
    PaneRowList mTableRows;
    QHash<QString, QAction*> mTools;
    QHash<QString, PaneRowList> mOutlines;
    QHash<QString, int> mOutlineSelected;
    QHash<QString, int> mOutlineTop;
    std::shared_ptr<Questionnaire> mQuestionnaireHeld;
    std::shared_ptr<IQuestion> mQuestionHeld;
    bool mSelChangePosted = false;
    std::unique_ptr<TableAppearanceView> mTableView;
    std::unique_ptr<ChoiceTabHandlers> mChoiceTab;
    std::unique_ptr<FillInTabHandlers> mFillInTab;
};

// The pane's pictures (ImageList1), by position from 1: choose one, choose many, fill in, essay,
// matrix, shopper, bar code, refresh.
QIcon Pane_Picture(int position);
