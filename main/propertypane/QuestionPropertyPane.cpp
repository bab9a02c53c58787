/*
 * Builds the property pane and shows in it the questionnaire that Af_Connect binds. The questions
 * are first written into a PaneRowList, which showRows copies into a tree whose items carry their
 * row number. A selection goes back through that number to HeadingList_SelChange, which finds the
 * question and lets its view fill the controls through the IPaneView methods. While code fills
 * controls, a Loading guard holds IsLoading up, so that a handler can tell such values from the
 * user's. SetView switches between the stacked panels, and until Af_Connect has run the question
 * list stays empty.
 */
#include "QuestionPropertyPane.h"
#include "ChoiceTabHandlers.h"
#include "FillInTabHandlers.h"
#include "TableAppearanceView.h"

#include "appenv/ApplicationData.h"
#include "appenv/EnterpriseFiles.h"
#include "appenv/HtmlHelp.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/OutlineTree.h"
#include "model/IQuestion.h"
#include "model/IQuestionPane.h"
#include "model/PaneViewParts.h"
#include "model/QuestionBase.h"
#include "model/Questionnaire.h"
#include "panerules/IDesignerHost.h"
#include "panerules/NewQuestionForm.h"
#include "panerules/PaneAllRow.h"
#include "panerules/PaneFilter.h"
#include "panerules/PaneStyles.h"
#include "panerules/PaneViews.h"
#include "panerules/PaneWebSettings.h"
#include "platform/Browser_Preview.h"
#include "richtext/RichText.h"
#include "webgen/RichTextViews.h"
#include "websettings/WebProperties.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Containers get their white background by object name, so a renamed panel loses it. The heading
// rule selects by the dynamic property paneHeading; as an attribute selector it is more specific
// than the plain QLabel rule and so black wins over the blue.
const char* const kPaneStyle = R"(
QWidget#QuestionProperties, QWidget#WebFormatting, QWidget#TableAppearance, QWidget#AddQuestion,
QFrame#QuestionAppearance, QFrame#QuestionValidation, QFrame#QuestionAdvanced, QFrame#ChoiceProperties,
QFrame#FillinType, QFrame#FillinAppearance, QFrame#FillinAdvanced, QFrame#TableProperties,
QTreeWidget { background: white; }
QLabel, QCheckBox, QRadioButton, QGroupBox, QLineEdit, QComboBox, QTreeWidget, QPlainTextEdit { color: rgb(0, 0, 192); }
QLabel[paneHeading="true"] { color: black; font-weight: bold; }
QFrame[paneSeparator="true"] { color: rgb(128, 128, 128); }
)";

} // namespace

// Remembers the flag's earlier value instead of assuming false, so guards can be nested: an inner
// guard that found true puts true back, and the outer one's loading goes on until its own scope
// ends.
QuestionPropertyPane::Loading::Loading(QuestionPropertyPane& pane)
    : mPane(pane)
    , mBefore(pane.IsLoading)
{
    mPane.IsLoading = true;
}

QuestionPropertyPane::Loading::~Loading()
{
    mPane.IsLoading = mBefore;
}

// The order matters: Form_Load looks up tools and controls by name, so the task bar and all four
// panels must be built before it. The handler objects are made after it and likewise take controls
// that already exist. The style notice is connected with the pane as context, which ends the
// connection when the pane is destroyed.
QuestionPropertyPane::QuestionPropertyPane(PropertyPaneServices services, QWidget* parent)
    : QWidget(parent)
    , mServices(std::move(services))
{
    setObjectName(QStringLiteral("QuestionPropertyPane"));
    setStyleSheet(QString::fromLatin1(kPaneStyle));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    buildTaskBar();
    box->addWidget(mTaskBar);
    mPanels = new QStackedWidget(this);
    // This name belongs to the stack of panels, while the tool bar above it is the member
    // mTaskBar; a lookup by the name has to tell the two apart.
    mPanels->setObjectName(QStringLiteral("TaskBar"));
    mPanels->addWidget(buildQuestionProperties());
    mPanels->addWidget(buildWebFormatting());
    mPanels->addWidget(buildTableAppearance());
    mPanels->addWidget(buildAddQuestion());
    box->addWidget(mPanels, 1);
    Form_Load();
    mFillInTab = std::make_unique<FillInTabHandlers>(*this);
    connectWebFormatting();
    mTableView = std::make_unique<TableAppearanceView>(*this);
    mChoiceTab = std::make_unique<ChoiceTabHandlers>(*this);
    connectQuestionTab();
    connect(&enterpriseNotices(), &EnterpriseNotices::stylesChanged, this, [this] { UpdateStylesList(); });
}

// Defined here, where the handler classes are complete types, as the unique_ptr members need for
// deleting them.
QuestionPropertyPane::~QuestionPropertyPane() = default;

void QuestionPropertyPane::Form_Load()
{
    UpdateStylesList();
    guarded(QStringLiteral("Form_Load"), [&] {
        Loading loading(*this);
        // Both lists share one column layout, that of the cells in a PaneRowList row: 0 is the
        // question's heading, 1 the choice number, 2 the fill-in number and 3 the text. The first
        // three are data for the handlers and stay hidden, so the branch lines are moved to column
        // 3.
        for (QTreeWidget* list : { mHeadingList, mTableHeadings }) {
            list->setColumnCount(5);
            list->setHeaderHidden(true);
            for (int c = 0; c < 3; ++c)
                list->setColumnHidden(c, true);
            list->setTreePosition(3);
            list->header()->setStretchLastSection(true);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setFocusPolicy(Qt::StrongFocus);
            list->setAllColumnsShowFocus(false);
            list->setFrameShape(QFrame::StyledPanel);
            list->setIconSize(QSize(16, 16));
        }
        mPanels->setCurrentIndex(0);
        controlAs<QComboBox>(QStringLiteral("BorderRulesCombo"))
            .addItems({ QStringLiteral("none"), QStringLiteral("groups"), QStringLiteral("rows"),
                QStringLiteral("cols"), QStringLiteral("all") });
        // Adding entries to an empty combo box makes the first one current, which is why the index
        // is put back to -1 after the names are in.
        auto& types = controlAs<QComboBox>(QStringLiteral("QuestionTypeCombo"));
        types.addItems(NewQuestion_TypeNames(appData().IsDOZedorid));
        // Nothing is picked until the user picks a type.
        types.setCurrentIndex(-1);
        controlAs<QComboBox>(QStringLiteral("TRAlignment"))
            .addItems({ QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center") });
        for (const PaneFilterTool& t : Pane_FilterTools())
            tool(t.tool)->setIcon(Pane_Picture(t.picture));
        tool(QStringLiteral("miFRefresh"))->setIcon(Pane_Picture(8));
        // Until a questionnaire is bound the list is empty and the tabs show nothing of one.
        for (const char* tab : { "TabQuestion", "TabChoice", "TabFillin", "TabTable" })
            control(QString::fromLatin1(tab)).setVisible(false);
    });
    SetView(0);
}

// Asked afresh at each call and not kept, because the active window can change between two clicks.
// Null is an ordinary answer, so callers test it and leave out the designer's part or raise an
// error.
IDesignerHost* QuestionPropertyPane::host() const
{
    return mServices.designerHost();
}

// An unknown name gives null from the map and is turned into an AppError here, so callers use the
// result without a test.
QAction* QuestionPropertyPane::tool(const QString& name) const
{
    QAction* a = mTools.value(name);
    if (!a)
        throw AppError(35600, QStringLiteral("The pane has no tool named ") + name);
    return a;
}

// ---- Style sheets.

void QuestionPropertyPane::UpdateStylesList()
{
    guarded(QStringLiteral("UpdateStylesList"), [&] {
        Loading loading(*this);
        auto& list = controlAs<QComboBox>(QStringLiteral("CssCombo"));
        // Clearing the combo loses the selection, so the shown name is kept as text: positions may
        // shift when style sheets come or go. Pane_StyleSelection then finds the index for it in
        // the new list.
        const QString shownBefore = list.currentText();
        list.clear();
        const QString userFolder = appData().StylesDir;
        // A missing per-user folder is made without a message.
        if (!userFolder.isEmpty() && !QDir(userFolder).exists())
            QDir().mkpath(userFolder);
        const QStringList names
            = Pane_StyleNames({ userFolder, HostPaths::installDataDir() + QLatin1String("/Styles/") });
        list.addItems(names);
        const int selected = Pane_StyleSelection(names, shownBefore);
        list.setCurrentIndex(selected);
        // A negative index with names present means that no entry was picked; just then the
        // default style sheet is checked. An empty list does not get this far.
        if (selected < 0 && !names.isEmpty())
            File_VerifiedInstalled(prompts(), appData().DefaultStyleSheet());
    });
}

// ---- Binding.

void QuestionPropertyPane::Af_Connect(Questionnaire& Questionnaire_zo)
{
    // Cleared first because selectRow(0) below ends in HeadingList_SelChange, which merely posts
    // itself for later while IsLoading is set. For the same reason the Loading guard further down
    // has a block of its own that closes before the row is selected.
    IsLoading = false;
    CurrentQuestionnaire = &Questionnaire_zo;
    // Shares ownership when the questionnaire is held by a shared_ptr. Otherwise weak_from_this is
    // empty, the held pointer is null and the caller must keep the questionnaire alive for as long
    // as the pane is bound to it.
    mQuestionnaireHeld = Questionnaire_zo.weak_from_this().lock();
    CurrentQuestionPane = nullptr;
    mQuestionHeld.reset();
    guarded(QStringLiteral("Af_Connect"), [&] {
        FillHeadingList();
        if (tableHooks.FillTableHeadingList)
            tableHooks.FillTableHeadingList();
        else
            defaultFillTableHeadingList();
        {
            // The web settings are shown as they are: loading writes nothing into the model.
            Loading loading(*this);
            // The style names are read back from the combo box, so UpdateStylesList must have
            // filled it before; the constructor sees to that through Form_Load.
            Pane_ShowWebSettings(*this, Questionnaire_zo, [&] {
                QStringList names;
                const auto& list = controlAs<QComboBox>(QStringLiteral("CssCombo"));
                for (int i = 0; i < list.count(); ++i)
                    names << list.itemText(i);
                return names;
            }());
            Af_Update();
        }
        // The All row: its selection shows the summary of the listed questions.
        selectRow(0);
        if (mTableHeadings->topLevelItemCount() > 0) {
            // The tree's own signal is held back, and the hook after this block is called directly
            // instead, so the table view is set up once and also when the list has no rows.
            const QSignalBlocker quiet(mTableHeadings);
            mTableHeadings->setCurrentItem(mTableHeadings->topLevelItem(0));
        }
        if (tableHooks.SetAllTableQuestions)
            tableHooks.SetAllTableQuestions();
    });
}

void QuestionPropertyPane::Af_Update()
{
    // Without a questionnaire there is nothing to refresh. The table list is rebuilt here just for
    // view 2, where it is on show; a hook, when set, takes the place of the default filling.
    if (!CurrentQuestionnaire)
        return;
    Pane_EnableResponseHandling(*this, *CurrentQuestionnaire);
    if (CurrentView == 2) {
        if (tableHooks.FillTableHeadingList)
            tableHooks.FillTableHeadingList();
        else
            defaultFillTableHeadingList();
    }
}

void QuestionPropertyPane::LastPageResume_Click()
{
    guarded(QStringLiteral("LastPageResume_Click"), [&] {
        if (!CurrentQuestionnaire)
            return;
        // The model is written and marked changed before the designer updates its File tools, so
        // these see the new state. With no active designer the change is still kept in the model.
        CurrentQuestionnaire->Properties()->LastPageResume
            = controlAs<QCheckBox>(QStringLiteral("LastPageResume")).isChecked();
        CurrentQuestionnaire->IsDirty = true;
        if (IDesignerHost* designer = host())
            designer->UpdateFileMenu();
    });
}

// ---- The New Question view.

void QuestionPropertyPane::QuestionTypeCombo_Click()
{
    guarded(QStringLiteral("QuestionTypeCombo_Click"), [&] {
        const NewQuestionChoicesArea area = NewQuestion_ChoicesArea(
            controlAs<QComboBox>(QStringLiteral("QuestionTypeCombo")).currentIndex(), appData().IsDOZedorid);
        // An area without a caption leaves the earlier caption and instructions standing; the
        // enabled state of the three controls is set in either case.
        if (!area.caption.isEmpty()) {
            controlAs<QLabel>(QStringLiteral("LblChoices")).setText(area.caption);
            controlAs<QLabel>(QStringLiteral("LblChoiceInstructions")).setText(area.instructions);
        }
        for (const char* name : { "LblChoices", "LblChoiceInstructions", "ChoicesTextField" })
            control(QString::fromLatin1(name)).setEnabled(area.enabled);
    });
}

NewQuestionInput QuestionPropertyPane::newQuestionInput()
{
    // Reads the controls at the moment of the call. The type is the combo's position, -1 while
    // nothing is picked, and its meaning depends on scannerVariant, the same flag the names were
    // listed with.
    NewQuestionInput in;
    in.heading = controlAs<QLineEdit>(QStringLiteral("HeadingTextField")).text();
    in.type = controlAs<QComboBox>(QStringLiteral("QuestionTypeCombo")).currentIndex();
    in.questionText = controlAs<QPlainTextEdit>(QStringLiteral("QuestionTextField")).toPlainText();
    in.choicesText = controlAs<QPlainTextEdit>(QStringLiteral("ChoicesTextField")).toPlainText();
    in.scannerVariant = appData().IsDOZedorid;
    return in;
}

void QuestionPropertyPane::CmdAddQuestion_Click()
{
    guarded(QStringLiteral("CmdAddQuestion_Click"), [&] {
        // A refusal stops the adding before anything is changed: the message comes first, then the
        // focus goes to the field to correct, if the refusal names one. What the user typed stays
        // in the controls.
        if (const std::optional<NewQuestionRefusal> refusal = NewQuestion_Check(newQuestionInput())) {
            prompts().message({ refusal->message, refusal->title, PromptIcon::Information });
            if (refusal->focus == NewQuestionFocus::Heading)
                control(QStringLiteral("HeadingTextField")).setFocus();
            else if (refusal->focus == NewQuestionFocus::Choices)
                control(QStringLiteral("ChoicesTextField")).setFocus();
            return;
        }
        AddNewQuestion();
    });
}

void QuestionPropertyPane::AddNewQuestion()
{
    guarded(QStringLiteral("AddNewQuestion"), [&] {
        IDesignerHost* designer = host();
        if (!designer || !CurrentQuestionnaire)
            throw AppError(91, QStringLiteral("No questionnaire designer is active."));
        // Built before the designer's text is read, so a type that gives no question ends here
        // with neither the text parsed nor the questionnaire changed.
        const std::shared_ptr<QuestionBase> question = NewQuestion_Build(newQuestionInput(), *CurrentQuestionnaire);
        if (!question)
            throw AppError(91, QStringLiteral("No question could be made for the type chosen."));
        // The designer's text may hold edits the model has not seen yet: they are read first,
        // and the pane is bound to the questionnaire that reading gives.
        designer->QD_Parse();
        // Fetched again after QD_Parse, since the reading may have bound the pane to another
        // questionnaire; a pointer taken earlier could be stale. The local shared pointer keeps a
        // shared questionnaire alive to the end, even if a call below rebinds the pane.
        const std::shared_ptr<Questionnaire> held = mQuestionnaireHeld;
        Questionnaire* questionnaire = CurrentQuestionnaire;
        if (!questionnaire)
            throw AppError(91, QStringLiteral("The pane is bound to no questionnaire."));
        questionnaire->AddQuestion(question);
        questionnaire->AddTextBlock();
        questionnaire->IsDirty = true;
        // The whole text is generated anew into the designer's scratch control and then carried
        // over to the normal one in memory, so the normal control receives finished text in one
        // load.
        RichText& temp = designer->TXTemp();
        GenTX_Normal(*questionnaire, temp);
        designer->TXNormal().LoadFromMemory(temp.SaveToMemory(RichTextFormat::Copy));
        // Binding again to the same questionnaire is what puts the new question into the list; it
        // also leaves the All row selected.
        Af_Connect(*questionnaire);
    });
}

// ---- The question list.

void QuestionPropertyPane::FillHeadingList()
{
    if (!CurrentQuestionnaire)
        return;
    // The ticked filter tools decide what is listed, so they must be set before this runs. The
    // resulting type is kept in FilterType, which SetAllQuestions uses for its counts, so summary
    // and list agree.
    QStringList checked;
    for (const PaneFilterTool& t : Pane_FilterTools())
        if (tool(t.tool)->isChecked())
            checked << t.tool;
    const PaneFilter filter = Pane_FilterOf(checked);
    FilterType = filter.type;

    mHeadingRows.clear();
    // Cells are separated by tabs: an empty heading, choice 0, fill-in 0, then the text. This row
    // is added first and at level 0, which makes it row 0, the number by which the other methods
    // know the All row.
    mHeadingRows.addItem(QStringLiteral("\t0\t0\t") + filter.allRowText());
    mHeadingRows.setOutline(0, 0);
    const auto& questions = CurrentQuestionnaire->Questions();
    // Questions are numbered from 1 to Count() inclusive, unlike the rows of the list, which start
    // at 0.
    for (int i = 1; i <= questions->Count(); ++i) {
        const std::shared_ptr<IQuestion>& question = questions->Item(i);
        if (!InFilter(FilterType, *question))
            continue;
        if (auto* view = dynamic_cast<IQuestionPane*>(question.get()))
            view->AddHeading(mHeadingRows, 3);
        else
            // A question class without a view of its own in the pane is listed by its question
            // row alone.
            Pane_AddQuestionRow(mHeadingRows, *question);
    }
    // With 2 as the fold level, rows of level 0 and 1 are opened and a question row, at level 2,
    // stays closed over its choices and fill-ins. Nothing is selected here; both callers go on to
    // selectRow(0).
    showRows(*mHeadingList, mHeadingRows, 2);
}

// The filling used when no table hook is set. It has no All row, so row 0 is here the first matrix
// question.
void QuestionPropertyPane::defaultFillTableHeadingList()
{
    if (!CurrentQuestionnaire)
        return;
    mTableRows.clear();
    const auto& questions = CurrentQuestionnaire->Questions();
    for (int i = 1; i <= questions->Count(); ++i) {
        const std::shared_ptr<IQuestion>& question = questions->Item(i);
        if (InFilter(QStringLiteral("matrix"), *question))
            Pane_AddQuestionRow(mTableRows, *question);
    }
    showRows(*mTableHeadings, mTableRows, 2);
}

void QuestionPropertyPane::showRows(QTreeWidget& tree, const PaneRowList& rows, int foldBelow)
{
    // Clearing and refilling would raise selection changes for items that are about to go, so the
    // tree's signals are blocked until the method returns.
    const QSignalBlocker quiet(&tree);
    tree.setUpdatesEnabled(false);
    tree.clear();
    QList<QTreeWidgetItem*> parents; // the last item of each level
    for (int r = 0; r < rows.Rows(); ++r) {
        const PaneRowList::Row& row = rows.row(r);
        QTreeWidgetItem* parent = nullptr;
        // Searches from the deepest level up for the nearest item with a lower level; levels may
        // be skipped. For the levels 0, 2, 3, 2 the second row goes under the first, the third
        // under the second, and the fourth under the first again, because neither level 3 nor
        // level 2 is below 2.
        for (int i = int(parents.size()) - 1; i >= 0; --i) {
            if (parents.at(i) && parents.at(i)->data(0, Qt::UserRole + 1).toInt() < row.level) {
                parent = parents.at(i);
                break;
            }
        }
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        for (int c = 0; c < 4; ++c)
            item->setText(c, rows.cell(r, c));
        // The row number ties the item to its PaneRowList row, and currentRow and selectRow rely
        // on it; the level stored beside it serves the parent search and the folding.
        item->setData(0, Qt::UserRole, r);
        item->setData(0, Qt::UserRole + 1, row.level);
        if (row.picture > 0)
            item->setIcon(3, Pane_Picture(row.picture));
        // The colour has red in its lowest byte, then green, then blue: 0x0000FF is pure red.
        if (row.hasColor)
            item->setForeground(3, QColor(row.color & 0xFF, (row.color >> 8) & 0xFF, (row.color >> 16) & 0xFF));
        if (row.bold || row.level == 0) {
            QFont font = item->font(3);
            font.setBold(true);
            item->setFont(3, font);
        }
        while (parents.size() <= row.level)
            parents.append(nullptr);
        // Deeper levels are forgotten once a new item takes this level, otherwise a later row
        // could be hung under the previous question's children.
        parents[row.level] = item;
        for (int l = row.level + 1; l < parents.size(); ++l)
            parents[l] = nullptr;
    }
    // Folded below the level: the rows under a question open with its node.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        (*it)->setExpanded((*it)->data(0, Qt::UserRole + 1).toInt() < foldBelow);
    tree.resizeColumnToContents(3);
    tree.setUpdatesEnabled(true);
}

void QuestionPropertyPane::showQuestionRowTexts()
{
    if (!CurrentQuestionnaire)
        return;
    // Rewrites the question rows in place, so the selection and the opened nodes survive, which a
    // refill would lose. Only level 2 is touched; the All row and the rows under a question are
    // passed over. The text goes into both the row list and the tree to keep them equal.
    for (QTreeWidgetItemIterator it(mHeadingList); *it; ++it) {
        const int r = (*it)->data(0, Qt::UserRole).toInt();
        if (r <= 0 || r >= mHeadingRows.Rows() || mHeadingRows.row(r).level != 2)
            continue;
        // An asterisk in the heading cell is not part of the heading: a cell reading Q3* is looked
        // up as Q3. A row whose question is no longer found keeps its old text.
        const std::shared_ptr<IQuestion> question
            = CurrentQuestionnaire->GetQuestion(mHeadingRows.cell(r, 0).remove(u'*'));
        if (!question)
            continue;
        const QString text = Pane_QuestionRowText(*question);
        mHeadingRows.setCell(r, 3, text);
        (*it)->setText(3, text);
    }
    mHeadingList->resizeColumnToContents(3);
}

int QuestionPropertyPane::currentRow() const
{
    QTreeWidgetItem* item = mHeadingList->currentItem();
    // With no current item the result is -1, distinct from 0, the All row.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void QuestionPropertyPane::selectRow(int row)
{
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(mHeadingList); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == row)
            found = *it;
    if (!found)
        return;
    {
        // Signals are blocked and the handler is called by hand below, so it runs exactly once,
        // even if the row was current already and Qt would report no change. A row number that is
        // not in the tree leaves selection and controls as they were.
        const QSignalBlocker quiet(mHeadingList);
        for (QTreeWidgetItem* p = found->parent(); p; p = p->parent())
            p->setExpanded(true);
        mHeadingList->setCurrentItem(found);
        mHeadingList->resizeColumnToContents(3);
    }
    HeadingList_SelChange();
}

void QuestionPropertyPane::HeadingList_SelChange()
{
    if (IsLoading) {
        // A selection raised while the pane fills its controls is handled once more afterwards.
        if (!mSelChangePosted) {
            mSelChangePosted = true;
            QTimer::singleShot(0, this, [this] {
                mSelChangePosted = false;
                if (!IsLoading)
                    HeadingList_SelChange();
            });
        }
        return;
    }
    if (!CurrentQuestionnaire)
        return;
    const int row = currentRow();
    if (row < 0)
        return;
    bool allRow = row == 0;
    guarded(QStringLiteral("HeadingList_SelChange"), [&] {
        Loading loading(*this);
        // Both numbers are 0 on a question's own row; a row beneath it carries the number of its
        // choice or fill-in.
        CurrentChoice = mHeadingRows.cell(row, 1).toInt();
        CurrentFillIn = mHeadingRows.cell(row, 2).toInt();
        if (allRow)
            return;
        const QString heading = mHeadingRows.cell(row, 0).remove(u'*');
        // CurrentQuestionPane points into the object that mQuestionHeld owns, so it is cleared
        // before the held question is replaced and cannot be left pointing at a deleted one.
        CurrentQuestionPane = nullptr;
        mQuestionHeld = CurrentQuestionnaire->GetQuestion(heading);
        auto* view = dynamic_cast<IQuestionPane*>(mQuestionHeld.get());
        if (!view) {
            // The row no longer stands for a question with a view: show no question's values.
            for (const char* tab : { "TabQuestion", "TabChoice", "TabFillin", "TabTable" })
                setShown(QString::fromLatin1(tab), false);
            if (!mQuestionHeld)
                throw AppError(91, QStringLiteral("No question has the heading ") + heading);
        } else {
            CurrentQuestionPane = view;
            // The view calls back into this pane to fill the tabs, with the Loading guard still
            // up. Its outline rows merely go into a row list, so showOutline has to follow to
            // bring them into the tree.
            view->SetItemView(*this, *CurrentQuestionnaire, CurrentChoice, CurrentFillIn);
            showOutline(QStringLiteral("TRType"));
        }
        // The designer's text follows just when a question's own row is selected; moving among its
        // choices and fill-ins leaves the text where it is.
        if (CurrentChoice == 0 && CurrentFillIn == 0)
            if (IDesignerHost* designer = host())
                designer->GotoHeading(heading);
    });
    // Done after the guarded step, when its Loading guard has ended; SetAllQuestions brings its
    // own. The question is let go, so no handler can write into it while the summary is shown.
    if (allRow) {
        CurrentQuestionPane = nullptr;
        mQuestionHeld.reset();
        CurrentChoice = 0;
        CurrentFillIn = 0;
        SetAllQuestions();
    }
}

void QuestionPropertyPane::SetAllQuestions()
{
    guarded(QStringLiteral("SetAllQuestions"), [&] {
        Loading loading(*this);
        if (!CurrentQuestionnaire)
            return;
        Pane_ShowAllRow(
            *this, FilterType, Pane_CountAll(*CurrentQuestionnaire, FilterType), appData().IsFieldtallyInstalled());
    });
}

// ---- Tools and views.

void QuestionPropertyPane::FilterBar_ToolClick(const QString& name)
{
    guarded(QStringLiteral("FilterBar_ToolClick"), [&] {
        if (name == QLatin1String("miFRefresh")) {
            if (IDesignerHost* designer = host())
                designer->QD_Refresh();
        } else if (name == QLatin1String("miFHelp")) {
            HtmlHelp_Show(prompts(), mServices.helpViewer, QStringLiteral("QD/P/Question Properties"));
        } else if (name == QLatin1String("miFLabel")) {
        } else {
            // Pane_FilterClick works out from the ticked tools and the clicked one which are to be
            // ticked now. The ticks must be in place before FillHeadingList, which reads the
            // filter from them. The empty branch above keeps a click on the label from counting as
            // a filter.
            QStringList checked;
            for (const PaneFilterTool& t : Pane_FilterTools())
                if (tool(t.tool)->isChecked())
                    checked << t.tool;
            const QStringList now = Pane_FilterClick(checked, name);
            for (const PaneFilterTool& t : Pane_FilterTools())
                tool(t.tool)->setChecked(now.contains(t.tool));
            FillHeadingList();
            selectRow(0);
        }
    });
}

void QuestionPropertyPane::TaskBar_ToolClick(const QString& name)
{
    guarded(QStringLiteral("TaskBar_ToolClick"), [&] {
        // A view's position in Pane_Views is its number, so reordering that list renumbers the
        // views. The return leaves the lambda and skips the tests below.
        for (int v = 0; v < Pane_Views().size(); ++v)
            if (Pane_Views().at(v).tool == name)
                return SetView(v);
        // No range test is made for the steps back and forward; SetView enables each of the two
        // tools according to the view it has just shown.
        if (name == QLatin1String("miVBack"))
            return SetView(CurrentView - 1);
        if (name == QLatin1String("miVFoward"))
            return SetView(CurrentView + 1);
        // Closing just hides the band and unticks the main window's tool; the pane stays alive and
        // bound.
        if (name == QLatin1String("miVClose")) {
            CommandBar* bar = mServices.mainBar();
            if (!bar)
                return;
            bar->tool(QStringLiteral("miVTaskPane")).setChecked(false);
            bar->band(QStringLiteral("tbQstProp")).setVisible(false);
            bar->recalcLayout();
        }
    });
}

void QuestionPropertyPane::SetView(int View)
{
    CurrentView = View;
    const PaneViewState state = Pane_ViewState(View, tool(QStringLiteral("miVCaption"))->text());
    if (state.known) {
        mPanels->setCurrentWidget(&control(state.panel));
        tool(QStringLiteral("miVCaption"))->setText(state.caption);
        // Coming back to the questions runs the selection again, so the tabs are filled from the
        // model as it is now. The table view gets the same through its hook.
        if (View == 0)
            HeadingList_SelChange();
        else if (View == 2 && tableHooks.TableHeadings_SelChange)
            tableHooks.TableHeadings_SelChange();
    } else {
        Debug_IllegalCase(View, QStringLiteral("SetView"));
    }
    tool(QStringLiteral("miVBack"))->setEnabled(state.backEnabled);
    tool(QStringLiteral("miVFoward"))->setEnabled(state.forwardEnabled);
    for (const PaneViewInfo& info : Pane_Views())
        tool(info.tool)->setChecked(info.tool == state.checkedTool);
    mTaskBar->update();
}

// ---- IPaneView.

QWidget& QuestionPropertyPane::control(const QString& name) const
{
    // An empty name is ruled out first, because findChild called without a name accepts any child.
    // The search covers all descendants, so object names must be unique within the pane.
    auto* w = name.isEmpty() ? nullptr : findChild<QWidget*>(name);
    if (!w) {
        // A view asking for a control the pane does not have is a fault of the view's code.
        const QString message = QStringLiteral("The property pane has no control named ") + name;
        Debug_Programmer(message, QStringLiteral("QuestionPropertyPane"));
        throw AppError(424, message);
    }
    return *w;
}

template <class W> W& QuestionPropertyPane::controlAs(const QString& name) const
{
    // Classes derived from W pass as well. Two errors are kept apart: 424 when the name is
    // unknown, raised by control, and 438 when the widget is of another kind.
    auto* w = qobject_cast<W*>(&control(name));
    if (!w)
        throw AppError(438, QStringLiteral("The control ") + name + QStringLiteral(" does not support this"));
    return *w;
}

void QuestionPropertyPane::setShown(const QString& c, bool shown)
{
    control(c).setVisible(shown);
}

void QuestionPropertyPane::setEnabled(const QString& c, bool enabled)
{
    control(c).setEnabled(enabled);
}

void QuestionPropertyPane::setCaption(const QString& c, const QString& caption)
{
    QWidget& w = control(c);
    // QAbstractButton covers check boxes and radio buttons too, while a group box keeps its
    // caption as a title.
    if (auto* label = qobject_cast<QLabel*>(&w))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(&w))
        button->setText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(&w))
        frame->setTitle(caption);
    else
        throw AppError(438, c + QStringLiteral(" has no caption"));
}

void QuestionPropertyPane::setText(const QString& c, const QString& text)
{
    // Setting text raises the widget's change signal as typing does, so callers hold a Loading
    // guard. A combo box with a fixed list is refused here; its entries are chosen through
    // selectText or selectPosition.
    QWidget& w = control(c);
    if (auto* edit = qobject_cast<QLineEdit*>(&w))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(&w))
        plain->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(&w); combo && combo->isEditable())
        combo->setCurrentText(text);
    else
        throw AppError(438, c + QStringLiteral(" takes no text"));
}

void QuestionPropertyPane::setTick(const QString& c, PaneTick tick)
{
    auto& box = controlAs<QCheckBox>(c);
    // The third state is allowed just while the box is shown grayed, so clicks on a ticked or
    // empty box switch between these two alone.
    box.setTristate(tick == PaneTick::Grayed);
    box.setCheckState(tick == PaneTick::Checked ? Qt::Checked
            : tick == PaneTick::Grayed          ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
}

void QuestionPropertyPane::setTextColor(const QString& c, int32_t color)
{
    QWidget& w = control(c);
    // The lowest byte is red: 0xC00000 gives red 0, green 0, blue 192, the pane's usual text
    // colour. Setting the style sheet replaces the control's own one whole, so any other rule
    // given to it is lost.
    const QColor shown(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    // The pane's style sheet gives every control its text colour; a rule of the control's own
    // comes before it, so the colour set here is the one shown.
    w.setStyleSheet(QStringLiteral("color: %1;").arg(shown.name()));
    QPalette palette = w.palette();
    palette.setColor(QPalette::Text, shown);
    w.setPalette(palette);
}

void QuestionPropertyPane::clearList(const QString& c)
{
    controlAs<QComboBox>(c).clear();
}

void QuestionPropertyPane::addEntry(const QString& c, const QString& text, int32_t value)
{
    // The value travels as the entry's user data, apart from the shown text. The first entry added
    // to an empty list becomes current, so the selection is to be set after filling.
    controlAs<QComboBox>(c).addItem(text, value);
}

int QuestionPropertyPane::entryCount(const QString& c) const
{
    return controlAs<QComboBox>(c).count();
}

void QuestionPropertyPane::selectPosition(const QString& c, int position)
{
    auto& combo = controlAs<QComboBox>(c);
    // -1 is allowed and means no selection; with three entries the accepted positions are -1 to 2.
    if (position < -1 || position >= combo.count())
        throw AppError(380);
    combo.setCurrentIndex(position);
}

void QuestionPropertyPane::selectText(const QString& c, const QString& text)
{
    auto& combo = controlAs<QComboBox>(c);
    // Upper and lower case count, and of equal entries the first is taken. Empty text is refused
    // even if the list has an empty entry.
    const int position = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (text.isEmpty() || position < 0)
        throw AppError(380);
    combo.setCurrentIndex(position);
}

void QuestionPropertyPane::setOption(const QString& group, int index)
{
    // Radio buttons are named by group and index, so group G with index 2 means the control G(2).
    // Buttons that exclude one another are unticked by Qt itself.
    controlAs<QRadioButton>(group + QStringLiteral("(%1)").arg(index)).setChecked(true);
}

PaneRowList& QuestionPropertyPane::outline(const QString& c)
{
    // Called for its check alone: it raises an error unless c names a tree. The list is made empty
    // at first use, and changes to it reach the tree when showOutline is called.
    controlAs<QTreeWidget>(c);
    return mOutlines[c];
}

int QuestionPropertyPane::outlineSelectedRow(const QString& c) const
{
    // -1 stands for no selected row. The setter just records the number; the tree takes it over at
    // the next showOutline.
    return mOutlineSelected.value(c, -1);
}

void QuestionPropertyPane::setOutlineSelectedRow(const QString& c, int row)
{
    mOutlineSelected.insert(c, row);
}

int QuestionPropertyPane::outlineTopRow(const QString& c) const
{
    return mOutlineTop.value(c, 0);
}

void QuestionPropertyPane::setOutlineTopRow(const QString& c, int row)
{
    mOutlineTop.insert(c, row);
}

void QuestionPropertyPane::showOutline(const QString& c)
{
    auto& tree = controlAs<QTreeWidget>(c);
    const PaneRowList& rows = mOutlines[c];
    // Keeps the selection set by code from being taken for a click of the user.
    const QSignalBlocker quiet(&tree);
    fillOutlineTree(
        tree, rows.Rows(),
        [&rows](int r) {
            return OutlineTreeRow { rows.row(r).level, rows.cell(r, 0), rows.cell(r, 1), rows.row(r).bold };
        },
        outlineSelectedRow(c));
}
