/*
 * Keeps the respondent grid, the invitation's stored list and the map from header text to column
 * in step. A stored list is loaded into the grid, its first row becomes the header, and the
 * headers are then read back into FieldColumns and passed to the window as merge fields. Saving
 * goes the other way, and ListSource decides how much of the grid is stored. It also decides which
 * cells may be edited and whether a new status goes on to the panel database, so it must be set
 * before either happens.
 */
#include "InvitationList.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/gui/Grid.h"
#include "invitations/core/AddressChecks.h"
#include "invitations/core/InvitationLists.h"
#include "platform/VlmTable_Grid.h"

namespace {

// Builds the name under which a failure is logged: "InvitePanel_AfterEdit" becomes
// "Invites.InvitePanel_AfterEdit".
QString procedure(const char* name)
{
    return QLatin1String("Invites.") + QLatin1String(name);
}

} // namespace

// Members are initialised in the order the header declares them. mPrompts reads mServices and
// mGridAlive reads mInvitePanel, so each must stay declared after the one it needs. The grid
// starts without a parent and belongs to this object until a parent takes it.
InvitationList::InvitationList(Services services, Window window)
    : mServices(std::move(services))
    , mPrompts(mServices.prompts)
    , mWindow(std::move(window))
    , mInvitePanel(new Grid)
    , mGridAlive(mInvitePanel)
{
    mInvitePanel->setObjectName(QStringLiteral("InvitePanel"));
    mInvitePanel->setRows(1);
    mInvitePanel->setCols(1);
    mInvitePanel->setFixedCols(0);
    mInvitePanel->setEditable(true);
    QObject::connect(mInvitePanel, &Grid::beforeEdit, mInvitePanel,
        [this](int row, int col, bool* cancel) { InvitePanel_BeforeEdit(row, col, cancel); });
    QObject::connect(
        mInvitePanel, &Grid::validateEdit, mInvitePanel, [this](int row, int col, const QString& text, bool* cancel) {
            InvitePanel_ValidateEdit(row, col, text, cancel);
        });
    QObject::connect(
        mInvitePanel, &Grid::afterEdit, mInvitePanel, [this](int row, int col) { InvitePanel_AfterEdit(row, col); });
}

InvitationList::~InvitationList()
{
    // The test goes through the QPointer because mInvitePanel is not reset when the grid is
    // deleted elsewhere. A grid with a parent is left for that parent to delete.
    if (mGridAlive && !mGridAlive->parent())
        delete mGridAlive.data();
}

// --- Filling and saving --------------------------------------------------------------------------

void InvitationList::fillFromInvitation()
{
    VlmTable_FillFlexGrid(mWindow.invitation.InviteList(), *mInvitePanel);
    fixHeaderRow();
    RefreshFieldList();
}

void InvitationList::convertOlderList()
{
    SurveyInvite& invitation = mWindow.invitation;
    // The converted list must be in the invitation before fillFromInvitation runs, since the grid
    // is filled from there.
    invitation.setInviteList(Invite_ConvertOlderList(invitation.InviteList()));
    invitation.Version = SurveyInvite::kCurrentVersion;
    ListSource = SurveyInvite::OwnList;
    fillFromInvitation();
    mPrompts.message({ QStringLiteral("This invitation was written by an earlier version. Its respondent list has been "
                                      "converted to the current columns, and the invitation will be saved in the "
                                      "current format."),
        QStringLiteral("Open Invitation"), PromptIcon::Information });
}

void InvitationList::makeOwnList()
{
    ListSource = SurveyInvite::OwnList;
    const QStringList& headers = Invite_OwnListHeaders();
    mInvitePanel->setRows(1);
    mInvitePanel->setCols(int(headers.size()));
    mInvitePanel->setFixedRows(1);
    mInvitePanel->setRowTexts(0, headers);
    fitColumns();
    RefreshFieldList();
}

// With no source chosen, neither branch runs and the invitation keeps the list it has.
void InvitationList::storeInInvitation()
{
    if (ListSource == SurveyInvite::OwnList) {
        VlmTable list;
        VlmTable_LoadFlexGrid(list, mInvitePanel->store(), 0, 0);
        mWindow.invitation.setInviteList(std::move(list));
    } else if (ListSource == SurveyInvite::MasterPanel) {
        VlmTable list;
        // First and last column are both IdColumn, so the other columns of the panel are not
        // stored.
        VlmTable_LoadFlexGrid(list, mInvitePanel->store(), int16_t(IdColumn), int16_t(IdColumn));
        mWindow.invitation.setInviteList(std::move(list));
    }
}

void InvitationList::fixHeaderRow()
{
    if (mInvitePanel->Rows() == 0 || mInvitePanel->Cols() == 0) {
        // An own list saved without its header row gets the six columns.
        mInvitePanel->setRows(1);
        mInvitePanel->setCols(Invite_OwnListHeaders().size());
        mInvitePanel->setRowTexts(0, Invite_OwnListHeaders());
    }
    mInvitePanel->setFixedRows(1);
    mInvitePanel->setFixedCols(0);
    fitColumns();
}

void InvitationList::fitColumns()
{
    // Wide enough for the headers, the e-mail column for an address, and the status column for
    // its longest text, which the cells show in place of the codes they hold.
    constexpr int kExtra = 300;
    constexpr int kStatusWidth = 2400;
    // Sizing to the contents comes first because it sets every width anew; the minimums below then
    // only widen. An e-mail column sized to 1500 grows to 2800, while one of 3100 stays.
    mInvitePanel->autoSize(0, mInvitePanel->Cols() - 1, false, kExtra);
    constexpr int kEmailWidth = 2800;
    if (mInvitePanel->Cols() > StatusColumn && mInvitePanel->ColWidth(StatusColumn) < kStatusWidth)
        mInvitePanel->setColWidth(StatusColumn, kStatusWidth);
    if (mInvitePanel->Cols() > EmailColumn && mInvitePanel->ColWidth(EmailColumn) < kEmailWidth)
        mInvitePanel->setColWidth(EmailColumn, kEmailWidth);
}

void InvitationList::SetStatusList()
{
    // The choices depend on ListSource at the time of the call, so they must be set again when the
    // source changes.
    if (mInvitePanel->Cols() > StatusColumn)
        mInvitePanel->setColComboList(StatusColumn, Invite_StatusChoices(ListSource != SurveyInvite::MasterPanel));
}

// Columns with an empty header get no merge field but still count: headers "A", "", "B" give A
// column 0 and B column 2. Names are compared with regard to case, so "Email" and "EMAIL" can
// stand side by side.
void InvitationList::RefreshFieldList()
{
    QHash<QString, int> columns;
    QStringList fields;
    for (int col = 0; col < mInvitePanel->Cols(); ++col) {
        const QString header = mInvitePanel->TextMatrix(0, col);
        if (header.isEmpty())
            continue;
        if (columns.contains(header))
            throw AppError(457,
                QLatin1String("The respondent list has two columns named \"") + header
                    + QLatin1String("\". Each column needs a name of its own, because the name is the merge field "
                                    "of the column."));
        columns.insert(header, col);
        fields << header;
    }
    // Assigned only after the whole row has passed, so a duplicate header leaves the former map in
    // place and the window is not told.
    FieldColumns = columns;
    fields << QStringLiteral("URL") << QStringLiteral("AOL") << QStringLiteral("Index");
    mWindow.fieldsChanged(fields);
}

// --- Edits in the cells ----------------------------------------------------------------------------

void InvitationList::InvitePanel_BeforeEdit(int row, int col, bool* cancel)
{
    // Another list than the invitation's own takes only a change of a status it already has.
    if (ListSource != SurveyInvite::OwnList)
        *cancel = !(col == StatusColumn && !mInvitePanel->TextMatrix(row, col).isEmpty());
}

void InvitationList::InvitePanel_ValidateEdit(int, int, const QString& text, bool* cancel)
{
    // The column is not looked at: this text is refused wherever it is typed.
    if (text == kNotSentText)
        *cancel = true;
}

void InvitationList::InvitePanel_AfterEdit(int row, int col)
{
    mWindow.invitation.IsDirty = true;
    // A corrected address loses the frame that marked it.
    if (col == EmailColumn && mInvitePanel->cells().borderWidth(row, col) > 0
        && AddressChecks::isWellFormed(mInvitePanel->TextMatrix(row, col)))
        mInvitePanel->setCellBorder(row, col, row, col, 0, 0);
    if (col != StatusColumn || ListSource != SurveyInvite::MasterPanel)
        return;
    try {
        // The panel database follows the edited status at once.
        bool number = false;
        const QString text = mInvitePanel->TextMatrix(row, col);
        const int code = text.toInt(&number);
        // The code must fit the int16_t passed on below; 40000 would otherwise arrive as -25536.
        // An empty cell fails the number test.
        if (!number || code < 0 || code > 32767)
            throw AppError(Rt::ErrTypeMismatch,
                QLatin1String("The status \"") + text
                    + QLatin1String("\" is not a status code; it was not written to the panel database."));
        mWindow.panelStatusEdited(mInvitePanel->TextMatrix(row, IdColumn), int16_t(code));
    } catch (const AppError& e) {
        // The error is logged and ends here; the cell keeps the edited text and the invitation
        // stays marked as changed.
        Debug_Log(e.number(), e.text(), procedure("InvitePanel_AfterEdit"));
    }
}
