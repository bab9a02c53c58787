// The property pane's controls: the task bar, the four panels, the filter bar, the two question
// lists, the four tab controls in one place and every control the tabs and views name.
#include "QuestionPropertyPane.h"

#include "host/gui/TaskPaneCaption.h"
#include "panerules/PaneFilter.h"
#include "panerules/PaneViews.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Makes a control without a parent; it gets one when its layout is set on, or added to, a widget.
// The object name is the key by which the pane's view calls address the control, so a renamed
// control must be renamed wherever it is asked for. The caption takes effect for buttons, check
// boxes, option buttons, labels and group boxes; for other classes, such as QLineEdit, it is
// dropped without a word.
template <class W> W* named(const char* name, const QString& caption = QString())
{
    auto* w = new W;
    w->setObjectName(QString::fromLatin1(name));
    // The branch has to be decided at compile time: classes such as QFrame and QTreeWidget have no
    // setText taking a caption, so an ordinary if would not compile for them.
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>)
        w->setText(caption);
    if constexpr (std::is_same_v<W, QGroupBox>)
        w->setTitle(caption);
    return w;
}

// The width hint comes from six characters plus an icon and not from the longest entry, so filling
// the list with long texts does not push the docked pane wider.
QComboBox* combo(const char* name, bool editable = false)
{
    auto* c = named<QComboBox>(name);
    c->setEditable(editable);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    return c;
}

// Without bounds the validator takes the whole int range, so zero and negative numbers pass; a
// field with a narrower range needs its own validator, as the table appearance fields have. It
// checks typing only: text set by code is not stopped. The edit owns the validator.
QLineEdit* number(const char* name)
{
    auto* e = named<QLineEdit>(name);
    e->setValidator(new QIntValidator(e));
    return e;
}

// A page of a tab control: a borderless frame with its controls in a form.
QFormLayout* page(QTabWidget* tabs, const char* name, const QString& title)
{
    // The frame carries the object name, so a whole page can be addressed like a control, while
    // the title is only what the user sees. The two may differ: FillinAdvanced is titled
    // Validation and TableProperties is titled Appearance.
    auto* frame = named<QFrame>(name);
    frame->setFrameShape(QFrame::NoFrame);
    tabs->addTab(frame, title);
    auto* form = new QFormLayout(frame);
    // Fields that can grow take the full width of the pane on every platform; the form's default
    // policy follows the platform's style and can leave them at their size hint.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// No font is set here. The label is marked with the dynamic property paneHeading, which a style
// sheet can select on; Label29 in the new-question form gets the same mark by hand because it also
// needs an object name.
QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setProperty("paneHeading", true);
    return label;
}

QFrame* separator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("paneSeparator", true);
    return line;
}

} // namespace

// Draws the picture anew at each call on a transparent 16 by 16 pixmap, with no image file behind
// it. Most coordinates end in .5 so that a thin line runs through the middle of a pixel: the frame
// from 2.5 to 13.5 falls on pixels 2 and 13 and stays sharp under antialiasing.
QIcon Pane_Picture(int position)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 160);
    p.setPen(QPen(ink, 1.2));
    switch (position) {
    case 1: // choose one: an option button
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        // The brush is set after the ring is drawn, so the ring stays hollow and only the dot is
        // filled. Both are centred on (8, 8): 2.5 + 11 / 2 and 5.5 + 5 / 2.
        p.setBrush(ink);
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    case 2: // choose many: a ticked box
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setPen(QPen(ink, 2));
        p.drawPolyline(QPolygonF({ QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5) }));
        break;
    case 3: // fill in: a text box with a caret
        p.drawRect(QRectF(1.5, 4.5, 13, 7));
        p.drawLine(QPointF(4.5, 6), QPointF(4.5, 10));
        break;
    case 4: // essay: lines of text in a box
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        for (double y : { 5.0, 8.0, 11.0 })
            p.drawLine(QPointF(4, y), QPointF(12, y));
        break;
    case 5: // matrix: a grid
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
        p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
        p.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
        break;
    case 6: // shopper: a basket
        // One stroke draws handle and basket: along the top from (1, 3) to (4, 3), down to (6,
        // 11), along the bottom to (13, 11), up to (14.5, 5) and back to (5, 5). The two small
        // circles below are the wheels.
        p.drawPolyline(QPolygonF(
            { QPointF(1, 3), QPointF(4, 3), QPointF(6, 11), QPointF(13, 11), QPointF(14.5, 5), QPointF(5, 5) }));
        p.drawEllipse(QRectF(5.5, 12.5, 2.5, 2.5));
        p.drawEllipse(QRectF(11, 12.5, 2.5, 2.5));
        break;
    case 7: // bar code: bars
        // The gaps differ (2, 3, 1.5, 2.5 and 2.5) so that the strokes read as a bar code and not
        // as a plain hatch.
        for (double x : { 2.0, 4.0, 7.0, 8.5, 11.0, 13.5 })
            p.drawLine(QPointF(x, 3), QPointF(x, 13));
        break;
    case 8: { // refresh: a turning arrow
        p.setPen(QPen(QColor(0, 128, 0), 1.8));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 30 degrees and runs 280, ending at 310, which leaves an 80 degree gap on
        // the right; the arrow head drawn next sits at the 30 degree end.
        p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 280 * 16);
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(QPolygonF({ QPointF(10, 1.5), QPointF(14.5, 4), QPointF(10.5, 7) }));
        break;
    }
    default:
        // A position outside 1 to 8 gives a null icon and no error, so a wrong number shows up
        // only as a missing picture.
        return {};
    }
    return QIcon(pixmap);
}

// Makes the tools, enters each in mTools under its object name and sends the clicks on the views,
// Back, Forward and Close to TaskBar_ToolClick by that name. The order of the calls matters, since
// actions stand on the bar in the order they are added: Close comes last.
void QuestionPropertyPane::buildTaskBar()
{
    mTaskBar = new QToolBar(this);
    mTaskBar->setObjectName(QStringLiteral("mnuMain"));
    mTaskBar->setMovable(false);
    mTaskBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // This helper makes and registers a tool but neither places it nor connects it; each caller
    // does that. The owner decides when the action is deleted. Two tools with one name would leave
    // only the later one in mTools.
    const auto add = [this](QObject* owner, const char* name, const QString& caption, const QString& description) {
        auto* action = new QAction(caption, owner);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(description);
        action->setProperty("category", QStringLiteral("Task"));
        mTools.insert(action->objectName(), action);
        return action;
    };
    QAction* back = add(mTaskBar, "miVBack", QStringLiteral("Back"), QStringLiteral("Back"));
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    QAction* forward = add(mTaskBar, "miVFoward", QStringLiteral("Foward"), QStringLiteral("Foward"));
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    mTaskBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mTaskBar->addAction(back);
    mTaskBar->addAction(forward);

    mDropDown = new QMenu(this);
    mDropDown->setObjectName(QStringLiteral("mnuDropDown"));
    for (const PaneViewInfo& view : Pane_Views()) {
        QAction* a = add(mDropDown, view.tool.toLatin1().constData(), view.caption, view.caption);
        a->setCheckable(true);
        mDropDown->addAction(a);
        // The name is copied into the lambda, which outlives the loop. Qt has already toggled a
        // checkable action when triggered arrives, so the handler runs with the tick changed:
        // picking the view that is already ticked reaches it unticked.
        connect(a, &QAction::triggered, this, [this, name = view.tool] { TaskBar_ToolClick(name); });
    }
    // The caption opens the drop-down band of the views.
    QAction* caption = add(mTaskBar, "miVCaption", Pane_Views().at(0).caption, QString());
    QAction* dropDown = add(mTaskBar, "miVDropDown", QString(), QStringLiteral("Choose a view"));
    // The action carries the same menu that is handed to the caption button, so both lead to one
    // set of view entries and one set of ticks.
    dropDown->setMenu(mDropDown);
    mCaption = TaskPane_AddCaptionButton(mTaskBar, caption, mDropDown);
    QAction* close = add(mTaskBar, "miVClose", QStringLiteral("Close"), QStringLiteral("Close the task pane"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    mTaskBar->addAction(close);
    for (QAction* a : { back, forward, close })
        connect(a, &QAction::triggered, this, [this, name = a->objectName()] { TaskBar_ToolClick(name); });
}

// Stacks the filter bar, the question list and the place of the property tabs. It sets mFilterBar,
// mHeadingList and the filter tools in mTools, so code that uses those must run after it.
QWidget* QuestionPropertyPane::buildQuestionProperties()
{
    auto* panel = named<QWidget>("QuestionProperties");
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(6, 6, 6, 6);

    mFilterBar = new QToolBar(panel);
    // The filter bar has one band, mnuFilter.
    mFilterBar->setObjectName(QStringLiteral("FilterBar"));
    mFilterBar->setWindowTitle(QStringLiteral("mnuFilter"));
    mFilterBar->setIconSize(QSize(16, 16));
    const auto add = [this](const char* name, const QString& caption, const QString& description) {
        auto* action = new QAction(caption, mFilterBar);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(description);
        action->setProperty("category", QStringLiteral("Filter"));
        mTools.insert(action->objectName(), action);
        // Unlike the task bar's helper, this one also connects the click. That suits Refresh and
        // Help as they are; the checkable type tools have this connection removed again below.
        connect(action, &QAction::triggered, this, [this, n = action->objectName()] { FilterBar_ToolClick(n); });
        return action;
    };
    auto* label = new QLabel(QStringLiteral("Filter"));
    label->setObjectName(QStringLiteral("miFLabelText"));
    label->setToolTip(QStringLiteral("Filter by question type"));
    // A widget on a tool bar is shown and hidden through the action that addWidget returns, not
    // through the widget itself. So the action is what goes into mTools as miFLabel, and the label
    // has a name of its own.
    QAction* labelTool = mFilterBar->addWidget(label);
    labelTool->setObjectName(QStringLiteral("miFLabel"));
    mTools.insert(labelTool->objectName(), labelTool);
    for (const PaneFilterTool& t : Pane_FilterTools()) {
        QAction* a = add(t.tool.toLatin1().constData(), t.caption, t.description);
        a->setCheckable(true);
        // The click decides the tools' states itself (FilterBar_ToolClick): the action's own
        // toggle is taken back first.
        disconnect(a, &QAction::triggered, this, nullptr);
        // With the first connection still in place the handler would run twice, the first time on
        // the toggled state. Example: a tool that is off is clicked, Qt turns it on, setChecked
        // turns it off again, and FilterBar_ToolClick sees it off, as before the click. setChecked
        // does not emit triggered, so this does not call itself.
        connect(a, &QAction::triggered, this, [this, a] {
            a->setChecked(!a->isChecked());
            FilterBar_ToolClick(a->objectName());
        });
        mFilterBar->addAction(a);
    }
    auto* spacer = new QWidget;
    // The expanding spacer takes up the free width and so pushes Refresh to the far end of the
    // bar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QAction* spacerTool = mFilterBar->addWidget(spacer);
    spacerTool->setObjectName(QStringLiteral("miFSpacer"));
    mFilterBar->addAction(add("miFRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh")));
    // In the bar's tools but not placed on it.
    add("miFHelp", QString(), QStringLiteral("Help on question properties"));
    box->addWidget(mFilterBar);

    mHeadingList = named<QTreeWidget>("HeadingList");
    // The stretch factors 5 here and 4 for the tabs divide the height left under the filter bar:
    // of 900 pixels the list gets about 500 and the tabs 400, as far as their minimum sizes allow.
    box->addWidget(mHeadingList, 5);
    // The signal comes for selections made by code as well as by the user, and this lambda passes
    // on both; the loading flag is not tested here, as it is for the table list.
    connect(mHeadingList, &QTreeWidget::itemSelectionChanged, this, [this] { HeadingList_SelChange(); });
    // The shown column keeps the width of its longest shown text as nodes open.
    connect(mHeadingList, &QTreeWidget::itemExpanded, this, [this] { mHeadingList->resizeColumnToContents(3); });

    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("PropertyTabs"));
    auto* grid = new QGridLayout(place);
    grid->setContentsMargins(0, 0, 0, 0);
    // All four tab controls go into the same grid cell and would lie on top of each other if shown
    // together. None is hidden here, so the code that shows one for the selected row must hide the
    // other three.
    grid->addWidget(buildQuestionTab(), 0, 0);
    grid->addWidget(buildChoiceTab(), 0, 0);
    grid->addWidget(buildFillinTab(), 0, 0);
    grid->addWidget(buildTableTab(), 0, 0);
    box->addWidget(place, 4);
    return panel;
}

// Builds the tabs for a selected question as one set of controls for the different question types.
// The labels that belong to a field have object names too, so that a field that does not apply can
// be hidden together with its label. No signals are connected here.
QWidget* QuestionPropertyPane::buildQuestionTab()
{
    auto* tabs = named<QTabWidget>("TabQuestion");
    QFormLayout* form = page(tabs, "QuestionAppearance", QStringLiteral("Appearance"));
    form->addRow(named<QCheckBox>("HideQuestionCheckbox", QStringLiteral("Hide Entire Question")));
    form->addRow(named<QCheckBox>("HideHeadingCheckbox", QStringLiteral("Hide Question Heading")));
    form->addRow(named<QLabel>("TypeLabel", QStringLiteral("Input Type")), combo("TypeCombo"));
    form->addRow(named<QLabel>("CaptionLabel", QStringLiteral("Caption")), combo("CaptionCombo", true));
    // Three editors share one row and one label; hiding those not wanted lets the remaining one
    // take the width.
    auto* preselected = new QHBoxLayout;
    preselected->addWidget(named<QLineEdit>("PreselectedText"));
    preselected->addWidget(combo("PreselectedCombo"));
    preselected->addWidget(combo("SymbolCombo", true));
    form->addRow(named<QLabel>("PreselectedLabel", QStringLiteral("Preselected")), preselected);
    form->addRow(named<QLabel>("LayoutLabel", QStringLiteral("Layout")), combo("LayoutCombo"));
    form->addRow(named<QLabel>("ColumnsLabel", QStringLiteral("Columns")), number("ColumnsNum"));
    form->addRow(named<QCheckBox>("ReverseOrderCheckbox", QStringLiteral("Reverse Order")));

    form = page(tabs, "QuestionValidation", QStringLiteral("Validation"));
    form->addRow(named<QCheckBox>("RequiredCheckbox", QStringLiteral("Answer Required")));
    form->addRow(named<QCheckBox>("RequireSpecifiesCheck", QStringLiteral("Answer Required on Specifies")));
    auto* custom = new QHBoxLayout;
    custom->addWidget(named<QCheckBox>("CustomCheck", QStringLiteral("Custom")));
    custom->addWidget(named<QPushButton>("CustomValButton", QStringLiteral("Configure...")));
    // The list is editable and has no validator, so any text can be typed; AllocationNum_Change
    // has to cope with text that is not a number.
    custom->addWidget(combo("AllocationNum", true));
    form->addRow(custom);
    form->addRow(named<QCheckBox>("ChkShowRunningTotal", QStringLiteral("Show Running Total")));
    form->addRow(named<QLabel>("LblTotalLabel", QStringLiteral("Label")), named<QLineEdit>("TxtTotalLabel"));

    form = page(tabs, "QuestionAdvanced", QStringLiteral("Advanced"));
    form->addRow(
        named<QLabel>("QuestionDestinationLabel", QStringLiteral("Destination")), combo("QuestionDestinationCombo"));
    form->addRow(named<QCheckBox>("RandomizeCheckbox", QStringLiteral("Randomize Choices")));
    auto* scanner = named<QGroupBox>("frmACQstType", QStringLiteral("Scanner Question Type"));
    auto* options = new QVBoxLayout(scanner);
    const char* types[] = { "Fill in the Blank", "Bar code", "Single Shopper", "Multiple Shoppers" };
    // The number in the object name is the position in types, so reordering the captions changes
    // what each index means. The bound 4 must match the length of the array. The buttons exclude
    // one another because they all become children of the group box.
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(types[i]));
        option->setObjectName(QStringLiteral("OptACQstType(%1)").arg(i));
        options->addWidget(option);
    }
    form->addRow(scanner);
    return tabs;
}

QWidget* QuestionPropertyPane::buildChoiceTab()
{
    auto* tabs = named<QTabWidget>("TabChoice");
    QFormLayout* form = page(tabs, "ChoiceProperties", QStringLiteral("Properties"));
    form->addRow(
        named<QLabel>("ChoiceDestinationLabel", QStringLiteral("Destination")), combo("ChoiceDestinationCombo"));
    form->addRow(named<QLabel>("LBLChoiceDBValue", QStringLiteral("Code")), combo("ChoiceDBValueCombo"));
    form->addRow(named<QCheckBox>("ChkExclusive", QStringLiteral("Exclusive")));
    form->addRow(named<QCheckBox>("ChkFixedChoice", QStringLiteral("Fixed Position")));
    form->addRow(named<QCheckBox>("PreselectedCheckBox", QStringLiteral("Preselected")));
    auto* visibility = named<QGroupBox>("VisibilityFrame", QStringLiteral("Visibility"));
    auto* options = new QVBoxLayout(visibility);
    const char* captions[] = { "Shown", "Hidden", "Conditional" };
    // The loop makes only the first two options; the third is built by hand because it shares its
    // line with the button for the condition.
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(captions[i]));
        option->setObjectName(QStringLiteral("VisibilityOption(%1)").arg(i));
        options->addWidget(option);
    }
    auto* conditional = new QHBoxLayout;
    auto* option = new QRadioButton(QString::fromLatin1(captions[2]));
    option->setObjectName(QStringLiteral("VisibilityOption(2)"));
    conditional->addWidget(option);
    conditional->addWidget(named<QPushButton>("ConditionalVisibilityButton", QStringLiteral("...")));
    conditional->addStretch();
    // A layout is not a parent for widgets: the third option becomes a child of the group box like
    // the other two, and so it still excludes them although it sits in a nested layout.
    options->addLayout(conditional);
    form->addRow(visibility);
    return tabs;
}

QWidget* QuestionPropertyPane::buildFillinTab()
{
    auto* tabs = named<QTabWidget>("TabFillin");
    QFormLayout* form = page(tabs, "FillinType", QStringLiteral("Type"));
    auto* types = named<QTreeWidget>("TRType");
    types->setColumnCount(1);
    types->header()->hide();
    form->addRow(types);

    form = page(tabs, "FillinAppearance", QStringLiteral("Appearance"));
    form->addRow(new QLabel(QStringLiteral("Alignment")), combo("TRAlignment"));
    auto* preselected = new QHBoxLayout;
    preselected->addWidget(named<QLineEdit>("TRPreselectedText"));
    preselected->addWidget(named<QPushButton>("CmdTRPipe", QStringLiteral("...")));
    form->addRow(named<QLabel>("TRPreselectedLabel", QStringLiteral("Preselected")), preselected);

    form = page(tabs, "FillinAdvanced", QStringLiteral("Validation"));
    form->addRow(named<QCheckBox>("TRRequiredCheckbox", QStringLiteral("Answer Required")));
    auto* minimum = new QHBoxLayout;
    // Despite the name this is a plain text field without the integer validator that number would
    // give it, and so is TRMaxNum. Text other than a whole number can therefore be typed into
    // both.
    minimum->addWidget(named<QLineEdit>("TRMinNum"));
    minimum->addWidget(named<QPushButton>("CmdMinPipe", QStringLiteral("...")));
    form->addRow(named<QLabel>("TRMinLabel", QStringLiteral("Minimum")), minimum);
    auto* maximum = new QHBoxLayout;
    maximum->addWidget(named<QLineEdit>("TRMaxNum"));
    maximum->addWidget(named<QPushButton>("CmdMaxPipe", QStringLiteral("...")));
    form->addRow(named<QLabel>("TRMaxLabel", QStringLiteral("Maximum")), maximum);
    return tabs;
}

QWidget* QuestionPropertyPane::buildTableTab()
{
    auto* tabs = named<QTabWidget>("TabTable");
    QFormLayout* form = page(tabs, "TableProperties", QStringLiteral("Appearance"));
    form->addRow(named<QLabel>("TableTypeLabel", QStringLiteral("Input Type")), combo("TableTypeCombo"));
    form->addRow(named<QLabel>("TableCaptionLabel", QStringLiteral("Caption")), combo("TableCaptionCombo", true));
    // The label's name has a small p, unlike TablePreselectedCombo beside it. Object names are
    // compared with case, so the label must be asked for exactly as written here.
    form->addRow(named<QLabel>("TablepreselectedLabel", QStringLiteral("Preselected")), combo("TablePreselectedCombo"));
    form->addRow(named<QLabel>("TableLayoutLabel", QStringLiteral("Layout")), combo("TableLayoutCombo"));
    form->addRow(named<QCheckBox>("HideChoiceLabelsCheckBox", QStringLiteral("Hide Choice Labels")));
    return tabs;
}

// Builds the survey-wide settings. Apart from LastPageResume the controls are left unconnected
// here. Option buttons with the same parent exclude one another, so a further pair placed directly
// on this panel would join the two CssOption buttons unless it had a button group or a parent of
// its own.
QWidget* QuestionPropertyPane::buildWebFormatting()
{
    auto* panel = named<QWidget>("WebFormatting");
    auto* box = new QVBoxLayout(panel);
    box->addWidget(heading(QStringLiteral("General")));
    box->addWidget(named<QCheckBox>("ShowSurveyTitle", QStringLiteral("Show Survey Title")));
    box->addWidget(named<QLineEdit>("SurveyTitle"));
    box->addWidget(separator());

    box->addWidget(heading(QStringLiteral("Cascading Style Sheets")));
    auto* css = new QGridLayout;
    auto* local = new QRadioButton(QStringLiteral("Local File"));
    local->setObjectName(QStringLiteral("CssOption(0)"));
    auto* url = new QRadioButton(QStringLiteral("URL"));
    url->setObjectName(QStringLiteral("CssOption(1)"));
    css->addWidget(local, 0, 0);
    css->addWidget(combo("CssCombo"), 0, 1);
    css->addWidget(named<QPushButton>("CmdEditStyle", QStringLiteral("Edit")), 0, 2);
    css->addWidget(url, 1, 0);
    css->addWidget(named<QLineEdit>("CssField"), 1, 1, 1, 2);
    css->setColumnStretch(1, 1);
    box->addLayout(css);
    box->addWidget(separator());

    box->addWidget(heading(QStringLiteral("Button Options")));
    auto* buttons = new QGridLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Caption")), 0, 1);
    buttons->addWidget(new QLabel(QStringLiteral("Show")), 0, 2);
    // One line of the button table. A null show means that the button cannot be switched off, and
    // its third column stays empty; this holds for Submit and Next.
    struct Row {
        const char* label;
        const char* labelName;
        const char* caption;
        const char* show;
        const char* text;
    };
    const Row rows[] = {
        { "Submit", "LblSubmit", "SubmitCaption", nullptr, "Submit" },
        { "Reset", "LblReset", "ResetCaption", "AddResetButton", "Reset" },
        { "Next", "LblNext", "NextCaption", nullptr, "Next" },
        { "Back", "LblBack", "BackCaption", "AddBackButton", "Back" },
        { "Save", "LblSave", "SaveCaption", "AddSaveButton", "Save" },
    };
    // Row 0 holds the column headings, so the buttons start at 1. Reset, the second entry, lands
    // in row 2: LblReset in column 0, ResetCaption in column 1 and AddResetButton in column 2.
    int r = 1;
    for (const Row& row : rows) {
        buttons->addWidget(named<QLabel>(row.labelName, QString::fromLatin1(row.label)), r, 0);
        auto* caption = named<QLineEdit>(row.caption);
        caption->setText(QString::fromLatin1(row.text));
        buttons->addWidget(caption, r, 1);
        if (row.show)
            buttons->addWidget(named<QCheckBox>(row.show), r, 2, Qt::AlignCenter);
        ++r;
    }
    buttons->setColumnStretch(1, 1);
    box->addLayout(buttons);
    box->addWidget(separator());

    box->addWidget(heading(QStringLiteral("Advanced Options")));
    box->addWidget(named<QCheckBox>("ShowProgressBar", QStringLiteral("Show progress indicator")));
    box->addWidget(named<QCheckBox>("AccessibleHtml", QStringLiteral("Generate 508 Compliant HTML")));
    auto* resume = named<QCheckBox>("LastPageResume", QStringLiteral("Enable last-page resume"));
    resume->setToolTip(QStringLiteral("Uses a cookie to resume a survey from the last page visited (NOTE: Must be "
                                      "using preload answers with the survey)"));
    box->addWidget(resume);
    // clicked comes from the user's action and not from setChecked, so loading the box from a
    // questionnaire does not run the handler.
    connect(resume, &QCheckBox::clicked, this, [this] { LastPageResume_Click(); });
    box->addStretch();
    return panel;
}

// Builds the table question list over the form of its settings. Reactions to the list go through
// tableHooks, so this method needs to know nothing of how the settings are filled or stored.
QWidget* QuestionPropertyPane::buildTableAppearance()
{
    auto* panel = named<QWidget>("TableAppearance");
    auto* box = new QVBoxLayout(panel);
    mTableHeadings = named<QTreeWidget>("TableHeadings");
    box->addWidget(mTableHeadings, 3);
    connect(mTableHeadings, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The hook is looked up at each selection change, so it may be filled after the panel is
        // built. Calling an empty std::function would throw, hence the test; the loading flag
        // keeps selections made while the list is being filled from counting as the user's.
        if (!IsLoading && tableHooks.TableHeadings_SelChange)
            tableHooks.TableHeadings_SelChange();
    });
    auto* frame = named<QFrame>("FrmTableProp");
    frame->setFrameShape(QFrame::NoFrame);
    auto* form = new QFormLayout(frame);
    // A group's bold caption over a grey line.
    const auto group = [form](const char* line, const QString& caption) {
        auto* title = new QLabel(caption);
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        form->addRow(title);
        auto* rule = named<QFrame>(line);
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: gray"));
        form->addRow(rule);
    };
    // Border width, padding and spacing are stored as 16-bit numbers; the field may be empty.
    const auto whole = [](const char* name) {
        QLineEdit* e = number(name);
        // Replaces the unbounded validator set by number; the first one stays a child of the field
        // and goes with it. Typing 32767 is accepted, while the last digit of 40000 and a minus
        // sign are refused. Empty text counts as unfinished input, for which QLineEdit does not
        // emit editingFinished, so a cleared field has to be noticed through a text change signal.
        e->setValidator(new QIntValidator(0, 32767, e));
        return e;
    };
    group("LineAppearance", QStringLiteral("Appearance"));
    form->addRow(named<QCheckBox>("ChkIndicateOddEven", QStringLiteral("Indicate Odd and Even Rows")));
    auto* repeat = new QHBoxLayout;
    repeat->addWidget(named<QCheckBox>("ChkRepeatCategorieRows", QStringLiteral("Repeat headings every")));
    repeat->addWidget(combo("CmbRepeatCats"));
    repeat->addWidget(new QLabel(QStringLiteral("rows")));
    repeat->addStretch();
    form->addRow(repeat);
    group("LineBorders", QStringLiteral("Borders"));
    form->addRow(new QLabel(QStringLiteral("Border Rules")), combo("BorderRulesCombo"));
    form->addRow(new QLabel(QStringLiteral("Border Width")), whole("BorderWidthNum"));
    group("LineLayout", QStringLiteral("Layout"));
    form->addRow(new QLabel(QStringLiteral("Table Alignment")), combo("CmbTableAlignment"));
    auto* widthField = named<QLineEdit>("TxtTableWidth");
    widthField->setAlignment(Qt::AlignRight);
    form->addRow(new QLabel(QStringLiteral("Table Width")), widthField);
    auto* options = new QHBoxLayout;
    // The unit belongs to the width field above, which holds only text: index 0 stands for pixels
    // and 1 for percent. Both buttons end up as children of FrmTableProp and so exclude one
    // another.
    auto* pixels = new QRadioButton(QStringLiteral("In Pixels"));
    pixels->setObjectName(QStringLiteral("OptTablePixel(0)"));
    auto* percent = new QRadioButton(QStringLiteral("In Percent"));
    percent->setObjectName(QStringLiteral("OptTablePixel(1)"));
    options->addWidget(pixels);
    options->addWidget(percent);
    options->addStretch();
    form->addRow(QString(), options);
    form->addRow(new QLabel(QStringLiteral("Cell Padding")), whole("NumCellPadding"));
    form->addRow(new QLabel(QStringLiteral("Cell Spacing")), whole("NumCellSpacing"));
    auto* widths = named<QTreeWidget>("TableColWidths");
    widths->setColumnCount(3);
    widths->setHeaderLabels({ QStringLiteral("Column"), QStringLiteral("Width"), QStringLiteral("Wrap") });
    // The rows are a flat list, so the space for the expand arrows is dropped.
    widths->setRootIsDecorated(false);
    widths->setColumnWidth(0, 120);
    widths->setColumnWidth(1, 50);
    form->addRow(widths);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(named<QLabel>("LblTotal", QStringLiteral("Total:")));
    auto* sum = named<QLabel>("LblColTotals", QStringLiteral("100"));
    sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed minimum width and the right alignment keep the figure in place when the total
    // changes its number of digits.
    sum->setMinimumWidth(40);
    total->addWidget(sum);
    form->addRow(total);
    box->addWidget(frame, 4);
    return panel;
}

// Builds the form that CmdAddQuestion_Click checks and reads. The type list is left empty here and
// must be filled before the form can be used.
QWidget* QuestionPropertyPane::buildAddQuestion()
{
    auto* panel = named<QWidget>("AddQuestion");
    auto* box = new QVBoxLayout(panel);
    // The frame takes the panel's width; the boxes and the button end at its right edge and the
    // two text boxes share the height left over.
    auto* frame = named<QFrame>("FrmAddQuestion");
    frame->setFrameShape(QFrame::NoFrame);
    auto* form = new QVBoxLayout(frame);
    form->setContentsMargins(0, 0, 0, 0);
    auto* title = named<QLabel>("Label29", QStringLiteral("Add New Question"));
    title->setProperty("paneHeading", true);
    form->addWidget(title);
    auto* line = separator();
    line->setObjectName(QStringLiteral("Line5"));
    form->addWidget(line);
    form->addWidget(named<QLabel>("Label23", QStringLiteral("Question Heading")));
    form->addWidget(named<QLineEdit>("HeadingTextField"));
    form->addWidget(named<QLabel>("Label22", QStringLiteral("Question Type")));
    auto* types = combo("QuestionTypeCombo");
    // activated is emitted when the user picks an entry, also when it is the one already current,
    // and not when code sets the index. Code that fills or resets the list must therefore call
    // QuestionTypeCombo_Click itself if the choices area is to follow.
    connect(types, &QComboBox::activated, this, [this] { QuestionTypeCombo_Click(); });
    form->addWidget(types);
    form->addWidget(named<QLabel>("Label19", QStringLiteral("Question Text")));
    auto* textFrame = named<QFrame>("QuestionTextFrame");
    auto* textBox = new QVBoxLayout(textFrame);
    textBox->setContentsMargins(0, 0, 0, 0);
    auto* text = named<QPlainTextEdit>("QuestionTextField");
    // Tab moves on to the next control instead of putting a tab character into the text; the
    // choices box below does the same.
    text->setTabChangesFocus(true);
    textBox->addWidget(text);
    form->addWidget(textFrame, 2);
    form->addWidget(named<QLabel>("LblChoices", QStringLiteral("Choices")));
    auto* instructions
        = named<QLabel>("LblChoiceInstructions", QStringLiteral("(Type each choice on a separate line)"));
    // Without wrapping, the length of this line would set a minimum width for the whole panel.
    instructions->setWordWrap(true);
    form->addWidget(instructions);
    auto* choicesFrame = named<QFrame>("ChoicesTextFrame");
    auto* choicesBox = new QVBoxLayout(choicesFrame);
    choicesBox->setContentsMargins(0, 0, 0, 0);
    auto* choices = named<QPlainTextEdit>("ChoicesTextField");
    choices->setTabChangesFocus(true);
    choicesBox->addWidget(choices);
    // With factor 3 against the 2 of the question text, the choices get about three fifths of the
    // height the two boxes share: 300 of 500 pixels.
    form->addWidget(choicesFrame, 3);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto* add = named<QPushButton>("CmdAddQuestion", QStringLiteral("Add Question"));
    connect(add, &QPushButton::clicked, this, [this] { CmdAddQuestion_Click(); });
    buttonRow->addWidget(add);
    form->addLayout(buttonRow);
    box->addWidget(frame, 1);
    return panel;
}
