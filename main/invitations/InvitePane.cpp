/*
 * Builds and runs the invitation task pane: a small tool bar above two white frames, one for
 * composing the message and one for the respondent list, shown one at a time. Af_Connect sets the
 * window the pane works on; until then the command links do nothing. A click on a link goes
 * through runOnWindow to the connected window's own methods, while calls in the other direction
 * can come through InvitePaneLink, which drops them when it has no pane. Tools and links are found
 * again by object name, so those names tie the building code to the code that enables and ticks
 * them.
 */
#include "invitations/InvitePane.h"

#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/TaskPaneCaption.h"
#include "invitations/InvitationManager.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"
#include "richtextui/TxEditing.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Places are kept in twips, as the window's other layouts; 15 twips to a pixel.
int px(int twips)
{
    // Whole-number division drops a remainder: 315 twips give 21 pixels, and 200 would give 13.
    return twips / 15;
}

// Both arrays are indexed by view number, 0 for the message and 1 for the respondent list, so
// their order has to match the frames that SetView picks.
const QLatin1String kViewTools[] = { QLatin1String("miVInvitationProperties"), QLatin1String("miVMailingList") };
const QLatin1String kViewCaptions[]
    = { QLatin1String("Invitation Properties"), QLatin1String("Respondent Management") };
constexpr int kPaneWidth = 3495;
constexpr int kRuleLeft = 120;
constexpr int kRuleRight = 3330;

// A link: blue, underlined while the mouse is over it (unless told otherwise), runs on a click.
class PaneLink final : public QLabel {
public:
    PaneLink(const QString& caption, std::function<void()> run, QWidget* parent)
        : QLabel(caption, parent)
        , mRun(std::move(run))
    {
        setCursor(Qt::PointingHandCursor);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0)); // &H00C00000&
        // This grey is how the user sees which links UpdatePaneLinks has turned off.
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        setPalette(p);
    }
    bool hoverUnderline = true;
    void setUnderlined(bool on)
    {
        QFont f = font();
        f.setUnderline(on);
        setFont(f);
    }

protected:
    // Only entering is handled here. The underline goes when the mouse next moves over the bare
    // frame, where eventFilter calls ResetLinkUnderlines.
    void enterEvent(QEnterEvent*) override
    {
        if (hoverUnderline)
            setUnderlined(true);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        // Calling an empty std::function would throw, hence the test of mRun.
        if (isEnabled() && mRun)
            mRun();
    }

private:
    std::function<void()> mRun;
};

QFrame* whiteFrame(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    // Without this fill a child widget shows its parent's background, and the white set below
    // would not be seen.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, Qt::white);
    frame->setPalette(p);
    // Moves must arrive with no button held, or eventFilter could not clear the underlines on a
    // plain hover.
    frame->setMouseTracking(true);
    // The children are placed by fixed coordinates without a layout, so the frame has to state its
    // own minimum size: 3495 by 8055 twips are 233 by 537 pixels.
    frame->setMinimumSize(px(kPaneWidth), px(8055));
    return frame;
}

} // namespace

InvitePane::InvitePane(Services services, QWidget* parent)
    : QWidget(parent)
    , mServices(std::move(services))
{
    setObjectName(QStringLiteral("InvitePane"));
    setWindowTitle(QStringLiteral("Invitation Properties"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The order matters: the tool bar must exist before it goes into the layout, and the frames
    // before the two build methods that put their widgets inside them.
    buildTaskBar();
    box->addWidget(mTaskBar);
    mInviteItems = whiteFrame("InviteItems", this);
    mMailingListItems = whiteFrame("MailingListItems", this);
    mInviteItems->installEventFilter(this);
    mMailingListItems->installEventFilter(this);
    box->addWidget(mInviteItems, 1);
    box->addWidget(mMailingListItems, 1);
    buildMessageView();
    buildListView();
    // The message view fills the pane until the first SetView.
    mMailingListItems->hide();
}

InvitePane::~InvitePane() = default;

void InvitePane::buildTaskBar()
{
    mTaskBar = new QToolBar(this);
    mTaskBar->setObjectName(QStringLiteral("TaskBar"));
    mTaskBar->setWindowTitle(QStringLiteral("mnuMain"));
    mTaskBar->setMovable(false);
    mTaskBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The owner decides how long the action lives. Both owners used here are children of the pane,
    // so tool() finds the action by name whichever one holds it.
    const auto add = [this](QObject* owner, const char* name, const QString& caption) {
        auto* action = new QAction(caption, owner);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(caption);
        action->setProperty("category", QStringLiteral("Task"));
        return action;
    };
    QAction* back = add(mTaskBar, "miVBack", QStringLiteral("Back"));
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    QAction* forward = add(mTaskBar, "miVFoward", QStringLiteral("Foward"));
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    mTaskBar->addAction(back);
    mTaskBar->addAction(forward);
    mDropDown = new QMenu(this);
    mDropDown->setObjectName(QStringLiteral("mnuDropDown"));
    for (int v = 0; v < 2; ++v) {
        QAction* a = add(mDropDown, kViewTools[v].data(), kViewCaptions[v]);
        a->setCheckable(true);
        mDropDown->addAction(a);
    }
    // The caption and drop-down actions are left out of the connections below, so triggering them
    // does not reach TaskBar_ToolClick.
    QAction* caption = add(mTaskBar, "miVCaption", kViewCaptions[0]);
    QAction* dropDown = add(mTaskBar, "miVDropDown", QStringLiteral("Choose a view"));
    dropDown->setMenu(mDropDown);
    mCaption = TaskPane_AddCaptionButton(mTaskBar, caption, mDropDown);
    QAction* close = add(mTaskBar, "miVClose", QStringLiteral("Close"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    mTaskBar->addAction(close);
    // The signal is triggered, which a user's choice emits and setChecked does not, so the ticks
    // that SetView sets do not call back into TaskBar_ToolClick.
    for (QAction* a : { back, forward, close, mDropDown->actions().at(0), mDropDown->actions().at(1) })
        connect(a, &QAction::triggered, this, [this, name = a->objectName()] { TaskBar_ToolClick(name); });
}

// The line sits 195 twips below the heading's top: for top 120 the text starts at pixel 8 and the
// line at pixel 21, 214 pixels wide. The line's object name is the heading's name plus "Rule",
// which buildListView needs to move the two together.
QLabel* InvitePane::addHeading(QFrame* frame, const char* name, const QString& caption, int top)
{
    auto* heading = new QLabel(caption, frame);
    heading->setObjectName(QLatin1String(name));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->move(px(kRuleLeft), px(top));
    heading->adjustSize();
    auto* rule = new QFrame(frame);
    rule->setObjectName(QLatin1String(name) + QLatin1String("Rule"));
    rule->setFrameShape(QFrame::NoFrame);
    rule->setAutoFillBackground(true);
    QPalette p = rule->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    rule->setPalette(p);
    rule->setGeometry(px(kRuleLeft), px(top + 195), px(kRuleRight - kRuleLeft), 1);
    return heading;
}

// The label made here is a PaneLink, though it is returned as a QLabel; buildListView relies on
// this for its static_cast.
QLabel* InvitePane::addLink(QFrame* frame, const char* name, const QString& caption, int top, std::function<void()> run)
{
    auto* label = new PaneLink(caption, std::move(run), frame);
    label->setObjectName(QLatin1String(name));
    label->move(px(240), px(top));
    label->adjustSize();
    return label;
}

// Runs an operation on the connected window, or does nothing when there is none. The name is
// handed to guarded with a prefix, so CmdAddField becomes Invites.CmdAddField.
void InvitePane::runOnWindow(const char* operation, const std::function<void(InvitationManager&)>& run)
{
    if (!mWindow)
        return;
    guarded(QLatin1String("Invites.") + QLatin1String(operation), [&] { run(*mWindow); });
}

void InvitePane::buildMessageView()
{
    QFrame* f = mInviteItems;
    addHeading(f, "Label29", QStringLiteral("Create Message"), 120);
    addLink(f, "LblCreateMessageFromWizard", QStringLiteral("From Wizard"), 360,
        [this] { runOnWindow("CreateMessageFromWizard", [](InvitationManager& w) { w.CreateMessageFromWizard(); }); });
    addLink(f, "LblImportMessage", QStringLiteral("Insert from File"), 600, [this] {
        runOnWindow("InsertMessageFromFile", [](InvitationManager& w) {
            TX9_InsertFileText(*w.services().prompter, w.message().TXNormal(), w.services().mainText());
        });
    });
    addHeading(f, "Label16", QStringLiteral("Insert Field"), 1200);
    mListFields = new QListWidget(f);
    mListFields->setObjectName(QStringLiteral("ListFields"));
    mListFields->setGeometry(px(180), px(1440), px(3135), px(2010));
    // The signal is itemClicked, not a change of the current row, so a second click on the same
    // field inserts it again.
    connect(mListFields, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { ListFields_Click(mListFields->row(item)); });
    addHeading(f, "Label25", QStringLiteral("Survey URL"), 3720);
    mTxtURL = new QLineEdit(f);
    mTxtURL->setObjectName(QStringLiteral("TxtURL"));
    mTxtURL->setGeometry(px(150), px(3960), px(3195), px(315));
    connect(mTxtURL, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The box edits the address at once; saving is asked for by the address command only.
        if (mWindow && !mShowingURL)
            mWindow->Invitation.URL = text;
    });
    mCmdTestURL = new QPushButton(QStringLiteral("Test URL"), f);
    mCmdTestURL->setObjectName(QStringLiteral("CmdTestURL"));
    mCmdTestURL->move(px(2280), px(4320));
    mCmdTestURL->resize(px(1065), px(375));
    connect(mCmdTestURL, &QPushButton::clicked, this, [this] { CmdTestURL_Click(); });
}

void InvitePane::buildListView()
{
    QFrame* f = mMailingListItems;
    // The links run the list's commands, or the master panel's.
    const auto op = [this](const char* name, void (InvitationList::*member)()) {
        // The member pointer is applied at the click, so the command goes to the list of the
        // window connected at that moment. The lambda keeps only the pointer to the name, which is
        // why the name has to be a string literal or live as long.
        return [this, name, member] { runOnWindow(name, [member](InvitationManager& w) { (w.list().*member)(); }); };
    };
    const auto panelOp = [this](const char* name, void (InvitationPanelSide::*member)()) {
        return
            [this, name, member] { runOnWindow(name, [member](InvitationManager& w) { (w.panelSide().*member)(); }); };
    };
    addHeading(f, "Label1", QStringLiteral("Respondent Attributes"), 120);
    addLink(f, "LblSortAscending", QStringLiteral("Sort Ascending"), 360,
        op("CmdSortAscending", &InvitationList::CmdSortAscending));
    addLink(f, "LblSortDescending", QStringLiteral("Sort Descending"), 600,
        op("CmdSortDescending", &InvitationList::CmdSortDescending));
    addLink(f, "LblAddField", QStringLiteral("Add Attribute"), 840, op("CmdAddField", &InvitationList::CmdAddField));
    addLink(f, "LblGenerateUserIDs", QStringLiteral("Generate Respondent ID's"), 1080,
        op("CmdGenerateUserIDs", &InvitationList::CmdGenerateUserIDs));
    auto* passwords = static_cast<PaneLink*>(addLink(f, "LblGeneratePasswords", QStringLiteral("Generate Passwords"),
        1320, panelOp("CmdGeneratePasswords", &InvitationPanelSide::CmdGeneratePasswords)));
    passwords->hoverUnderline = false;
    QLabel* selection = addHeading(f, "Label10", QStringLiteral("Respondent Selection"), 1665);
    QLabel* masterPanel = addLink(f, "LblAddFromMasterPanel", QStringLiteral("Add from Master Panel"), 1920,
        panelOp("CmdAddFromMasterPanel", &InvitationPanelSide::CmdAddFromMasterPanel));
    addLink(f, "LblAddFromAddressBook", QStringLiteral("Add from Address Book"), 2160,
        op("CmdAddFromAddressBook", &InvitationList::CmdAddFromAddressBook));
    addLink(f, "LblAddFromFile", QStringLiteral("Add from File"), 2400,
        op("CmdAddFromFile", &InvitationList::CmdAddFromFile));
    addLink(f, "LblInsertRecord", QStringLiteral("Insert Respondent"), 2640,
        op("CmdInsertRecord", &InvitationList::CmdInsertRecord));
    addLink(f, "LblAppendRecord", QStringLiteral("Append Respondent"), 2880,
        op("CmdAppendRecord", &InvitationList::CmdAppendRecord));
    addLink(f, "LblDeleteRecords", QStringLiteral("Remove Respondent(s)"), 3120,
        op("CmdDeleteRecords", &InvitationList::CmdDeleteRecords));
    addLink(f, "LblExcludeFromFile", QStringLiteral("Exclude Based on File"), 3360,
        op("CmdExcludeFromFile", &InvitationList::CmdExcludeFromFile));
    addHeading(f, "Label8", QStringLiteral("Data Integrity"), 3720);
    addLink(f, "LblValidateAddresses", QStringLiteral("Validate Email Addresses"), 3960,
        op("CmdValidateAddresses", &InvitationList::CmdValidateAddresses));
    addLink(f, "LblFindDuplicates", QStringLiteral("Find Duplicate Respondents"), 4200,
        op("CmdFindDuplicates", &InvitationList::CmdFindDuplicates));
    addLink(f, "LblProcessBounceBacks", QStringLiteral("Process Bounce Back File"), 4440,
        op("CmdProcessBounceBanks", &InvitationList::CmdProcessBounceBanks));
    if (mServices.branded) {
        // Another company's build: no master panel; the heading stands where its link was.
        passwords->hide();
        // The links are hidden and not deleted, because UpdatePaneLinks still looks both up by
        // name and uses the result directly.
        masterPanel->hide();
        // The heading moves from pixel 111 to 128 and its line to pixel 141, just above the first
        // remaining link at pixel 144.
        selection->move(px(kRuleLeft), px(1920));
        if (auto* rule = f->findChild<QFrame*>(QStringLiteral("Label10Rule")))
            rule->move(px(kRuleLeft), px(1920 + 195));
    }
}

// Searches the whole tree of children, so it finds actions of the tool bar and of the drop-down
// menu alike. An unknown name gives nullptr, and the callers here use the result without a test,
// so names must match those set in buildTaskBar.
QAction* InvitePane::tool(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Headings are QLabels too, so their names can be found here as well and must differ from the link
// names.
QLabel* InvitePane::link(const QString& name) const
{
    return findChild<QLabel*>(name);
}

// Takes over the window and replaces the address in the box, which may still be that of the window
// before. The view, the field list and the enabled links are not touched; they change through
// their own calls.
void InvitePane::Af_Connect(InvitationManager& window)
{
    mWindow = &window;
    ShowURL(window.Invitation.URL);
}

// A view set through this overload leaves the window's tab as it is; the task bar uses the other
// one with true to switch the tab as well.
void InvitePane::SetView(int view)
{
    SetView(view, false);
}

// Shows one of the two views and brings caption, arrows and ticks in line with it. A refused view,
// which is the list during a mailing or a number other than 0 and 1, returns before mView changes,
// so the pane keeps its current view.
void InvitePane::SetView(int view, bool switchTab)
{
    if (mWindow && mWindow->mailing().pSending && view == 1) {
        mWindow->services().prompter->message(
            { QStringLiteral("Please wait till sending is complete before modifying the mailing list"),
                QStringLiteral("Survey Invitations"), PromptIcon::Information });
        // A view tool ticks itself when chosen: the marks stay those of the current view.
        for (int v = 0; v < 2; ++v)
            tool(kViewTools[v])->setChecked(v == mView);
        return;
    }
    // Back from view 0 would ask for -1 and forward from view 1 for 2; both would end here.
    if (view != 0 && view != 1) {
        Debug_IllegalCase(view, QStringLiteral("SetView"));
        return;
    }
    mView = view;
    // The view going away is hidden before the other is shown: showing a widget lays out the
    // windows above it at once, and with both views shown the pane would ask for twice its
    // height, growing the main window past the screen (it does not shrink back).
    QFrame* shown = view == 0 ? mInviteItems : mMailingListItems;
    QFrame* hidden = view == 0 ? mMailingListItems : mInviteItems;
    hidden->setVisible(false);
    shown->setVisible(true);
    const QString caption = kViewCaptions[view];
    tool(QStringLiteral("miVCaption"))->setText(caption);
    if (switchTab && mWindow)
        mWindow->switchToTab(view == 0 ? InvitationManager::MessageTab : InvitationManager::ListTab);
    // At view 0 only forward is enabled and at view 1 only back, which keeps the arrows within the
    // two views.
    tool(QStringLiteral("miVBack"))->setEnabled(view != 0);
    tool(QStringLiteral("miVFoward"))->setEnabled(view != 1);
    for (int v = 0; v < 2; ++v)
        tool(kViewTools[v])->setChecked(kViewCaptions[v] == caption);
    mTaskBar->update();
}

// Replaces the whole list. The names are shown bare; ListFields_Click adds the percent signs.
void InvitePane::SetFieldList(const QStringList& fields)
{
    mListFields->clear();
    mListFields->addItems(fields);
}

// Without a connected window passwords count as unused, so the password link is turned off.
void InvitePane::SetListCommands(int listSource)
{
    UpdatePaneLinks(listSource, mWindow && mWindow->Invitation.UsesPassword);
}

// Enables links by list source. An own list gets the eight editing links and neither of the master
// panel's; a master panel gets the reverse, its password link only when passwords are used.
// Another source turns off all ten. The links for sorting, removing, finding duplicates and bounce
// backs are not touched.
void InvitePane::UpdatePaneLinks(int listSource, bool usesPasswords)
{
    const bool own = listSource == SurveyInvite::OwnList;
    for (const char* name : { "LblAddField", "LblAppendRecord", "LblInsertRecord", "LblGenerateUserIDs",
             "LblAddFromAddressBook", "LblAddFromFile", "LblExcludeFromFile", "LblValidateAddresses" })
        link(QLatin1String(name))->setEnabled(own);
    link(QStringLiteral("LblGeneratePasswords"))->setEnabled(listSource == SurveyInvite::MasterPanel && usesPasswords);
    link(QStringLiteral("LblAddFromMasterPanel"))->setEnabled(listSource == SurveyInvite::MasterPanel);
}

void InvitePane::ShowURL(const QString& address)
{
    // setText emits textChanged, and the flag makes that handler ignore it. Showing an address is
    // therefore not taken for typing and does not write to the connected window's invitation.
    mShowingURL = true;
    mTxtURL->setText(address);
    mShowingURL = false;
}

// Acts on the object name of the triggered action. The view tools and the arrows pass true, so the
// window's tab follows the pane.
void InvitePane::TaskBar_ToolClick(const QString& tool)
{
    if (tool == kViewTools[0]) {
        SetView(0, true);
    } else if (tool == kViewTools[1]) {
        SetView(1, true);
    } else if (tool == QLatin1String("miVBack")) {
        SetView(mView - 1, true);
    } else if (tool == QLatin1String("miVFoward")) {
        SetView(mView + 1, true);
    } else if (tool == QLatin1String("miVClose")) {
        // Closing works on the main window's command bar: it unticks the pane's tool and hides its
        // band. The pane itself is not destroyed, and without a command bar the click does
        // nothing.
        if (CommandBar* bar = mServices.mainBar ? mServices.mainBar() : nullptr) {
            bar->tool(QStringLiteral("miVTaskPane")).setChecked(false);
            bar->band(QStringLiteral("tbInvitePane")).setVisible(false);
            bar->recalcLayout();
        }
    }
}

void InvitePane::ResetLinkUnderlines()
{
    for (QLabel* label : findChildren<QLabel*>()) {
        // PaneLink has no Q_OBJECT, so Qt's own search by type cannot single it out; the
        // dynamic_cast passes over the headings.
        if (auto* l = dynamic_cast<PaneLink*>(label))
            l->setUnderlined(false);
    }
}

// Inserts the clicked field as a merge mark, so the item URL becomes %URL%. The target comes from
// the message's Focus value, since the click itself was in the list: 1 means the message text and
// 2 the subject, and with another value nothing is inserted.
void InvitePane::ListFields_Click(int row)
{
    if (!mWindow || row < 0 || row >= mListFields->count())
        return;
    const QString field = QLatin1Char('%') + mListFields->item(row)->text() + QLatin1Char('%');
    if (mWindow->message().Focus == 1) {
        mWindow->message().TXNormalView()->setFocus();
        mWindow->message().TXNormal().setSelText(field);
    } else if (mWindow->message().Focus == 2) {
        mWindow->message().txtSubject()->setFocus();
        // QLineEdit's insert replaces selected text, or adds at the cursor when nothing is
        // selected.
        mWindow->message().txtSubject()->insert(field);
    }
}

// Works on a copy of the text, so the mark stays in the box and in the invitation. A text ending
// in id=%Panel Id% is opened as id=0, while other marks go out unchanged.
void InvitePane::CmdTestURL_Click()
{
    QString address = mTxtURL->text();
    address.replace(QLatin1String("%Panel Id%"), QLatin1String("0"));
    mServices.openURL(address);
}

bool InvitePane::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == mInviteItems || watched == mMailingListItems) && event->type() == QEvent::MouseMove)
        ResetLinkUnderlines();
    // The base result is returned even after a reset, so the frame still receives the move.
    return QWidget::eventFilter(watched, event);
}

// Passes calls on to the pane. Each method tests the pointer first, so a link made with nullptr
// accepts the calls and does nothing.
InvitePaneLink::InvitePaneLink(InvitePane* pane)
    : mPane(pane)
{
}

void InvitePaneLink::Af_Connect(InvitationManager& window)
{
    if (mPane)
        mPane->Af_Connect(window);
}

void InvitePaneLink::SetView(int view)
{
    if (mPane)
        mPane->SetView(view);
}

void InvitePaneLink::SetFieldList(const QStringList& fields)
{
    if (mPane)
        mPane->SetFieldList(fields);
}

void InvitePaneLink::SetListCommands(int listSource)
{
    if (mPane)
        mPane->SetListCommands(listSource);
}

void InvitePaneLink::ShowURL(const QString& address)
{
    if (mPane)
        mPane->ShowURL(address);
}
