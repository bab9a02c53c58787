// The respondent list's records and fields: sorting, new fields and rows, deleting the selected
// rows, ids for the respondents and addresses from the address book.
#include "InvitationList.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreRandom.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "invitations/core/InvitationMailing.h"
#include "platform/InputBoxEx.h"
#include "platform/ListDialog.h"
#include "textlib/String_Transforms.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace {

// Names the command in the debug log, with the same "Invites." prefix that the preview uses.
QString procedure(const char* name)
{
    return QLatin1String("Invites.") + QLatin1String(name);
}

} // namespace

// --- Rows and columns --------------------------------------------------------------------------------

namespace {

// While a mailing waits for the server its messages name their rows: the list keeps its rows
// until the statuses are written.
bool refusedWhileSending(Prompter& prompts, bool sending)
{
    // A result of true means the user has already been told, so the caller only has to return,
    // before it touches the grid.
    if (!sending)
        return false;
    prompts.message({ QStringLiteral("Please wait till sending is complete before modifying the mailing list"),
        QStringLiteral("Survey Invitations"), PromptIcon::Information });
    return true;
}

// The commands that add to the list work on the invitation's own list only.
bool refusedForMasterPanel(Prompter& prompts, int listSource)
{
    // Callers test this after refusedWhileSending with ||, so the user gets one message at most.
    // Sorting and deleting skip this test and so work on a master-panel list too.
    if (listSource != SurveyInvite::MasterPanel)
        return false;
    prompts.message({ QStringLiteral("Not Supported When Using a Master Panel"), appBranding().ProductNameBase });
    return true;
}

} // namespace

void InvitationList::CmdSortAscending()
{
    if (refusedWhileSending(mPrompts, mWindow.sending()))
        return;
    // Sorting moves rows to other numbers, so it must wait for a running mailing just as adding
    // and deleting do.
    mInvitePanel->setSort(1);
}

void InvitationList::CmdSortDescending()
{
    if (refusedWhileSending(mPrompts, mWindow.sending()))
        return;
    mInvitePanel->setSort(2);
}

void InvitationList::CmdAddField()
{
    if (refusedWhileSending(mPrompts, mWindow.sending()) || refusedForMasterPanel(mPrompts, ListSource))
        return;
    const QString name = InputBoxEx::Af_Open(mPrompts, QStringLiteral("Name"), QStringLiteral("New Field"), QString());
    if (!name.isEmpty()) {
        bool used = false;
        // Row 0 holds the column names. The comparison minds case, so "City" and "city" count as
        // two names.
        for (int c = 0; c < mInvitePanel->Cols() && !used; ++c)
            used = mInvitePanel->TextMatrix(0, c) == name;
        if (used) {
            // Each column's name is its merge field: a second column of one name could not be
            // told apart from the first.
            mPrompts.message({ QLatin1String("The list has a column named \"") + name
                    + QLatin1String("\" already. Please give the new column a name of its own."),
                QStringLiteral("New Field"), PromptIcon::Information });
        } else {
            // The old column count is the new column's index: with 5 columns the name goes to
            // index 5, which exists only once the grid has been widened to 6.
            const int col = mInvitePanel->Cols();
            mInvitePanel->setCols(col + 1);
            mInvitePanel->setTextMatrix(0, col, name);
            RefreshFieldList();
        }
    }
    mWindow.invitation.IsDirty = true;
    mWindow.changed();
}

void InvitationList::CmdAppendRecord()
{
    if (refusedWhileSending(mPrompts, mWindow.sending()) || refusedForMasterPanel(mPrompts, ListSource))
        return;
    mInvitePanel->setRows(mInvitePanel->Rows() + 1);
}

void InvitationList::CmdInsertRecord()
{
    if (refusedWhileSending(mPrompts, mWindow.sending()) || refusedForMasterPanel(mPrompts, ListSource))
        return;
    // Without a current data row the new row goes to 1, right under the headings. With row 4
    // current it goes in at 4, and the upper limit keeps the position no further than the end of
    // the list.
    const int at = mInvitePanel->Row() <= 0 ? 1 : std::min(mInvitePanel->Row(), mInvitePanel->Rows());
    mInvitePanel->addItem(QString(), at);
}

void InvitationList::CmdDeleteRecords()
{
    try {
        if (refusedWhileSending(mPrompts, mWindow.sending()))
            return;
        // The rows selected now: those marked, and the data rows of the selected block.
        const int rows = mInvitePanel->Rows();
        // One flag per grid row joins the two kinds of selection, so a row that is both marked and
        // inside the block is removed once. Row 0, the headings, is never flagged.
        std::vector<bool> marked(size_t(std::max(rows, 0)), false);
        bool any = false;
        for (int i = 0; i < mInvitePanel->SelectedRows(); ++i) {
            const int r = mInvitePanel->SelectedRow(i);
            if (r >= 1 && r < rows)
                marked[size_t(r)] = any = true;
        }
        const GridRect block = mInvitePanel->selection();
        if (!block.isEmpty()) {
            // The block is cut to the data rows: one reaching from row 0 to row 2 flags rows 1 and
            // 2.
            for (int r = std::max(block.row1, 1); r <= block.row2 && r < rows; ++r)
                marked[size_t(r)] = any = true;
        }
        // With no data row selected the list stays as it is and the invitation is not marked as
        // changed.
        if (any) {
            // From the bottom up, so that the rows still to go keep their numbers.
            for (int r = rows - 1; r >= 1; --r) {
                if (marked[size_t(r)])
                    mInvitePanel->removeItem(r);
            }
            mWindow.invitation.IsDirty = true;
        }
        mWindow.changed();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("CmdDeleteRecords"));
    }
}

void InvitationList::CmdGenerateUserIDs()
{
    try {
        if (refusedWhileSending(mPrompts, mWindow.sending()) || refusedForMasterPanel(mPrompts, ListSource))
            return;
        // Choice 1 is the random number and any other positive choice the encrypted address; zero
        // or less ends the command. Both questions come before the first change, so leaving either
        // one keeps all ids.
        const int kind = ListDialog::GetChoiceIndex(mPrompts, QStringLiteral("Random Number|Encrypted e-mail address"),
            0, QStringLiteral("Select ID Type"), 1, false);
        if (kind <= 0)
            return;
        const int overwrite = ListDialog::GetChoiceIndex(
            mPrompts, QStringLiteral("Yes|No"), 0, QStringLiteral("Overwrite existing ID's?"), 1, false);
        if (overwrite <= 0)
            return;
        const int rows = mInvitePanel->Rows();
        if (IdColumn >= mInvitePanel->Cols())
            return;
        // How often each id stands in the column, compared without regard to case.
        QHash<QString, int> used;
        for (int r = 1; r < rows; ++r)
            ++used[mInvitePanel->TextMatrix(r, IdColumn).toLower()];
        CoreRandom random;
        // Limits the redraws, so the loop ends even if every number in the range is taken. After
        // the first draw and 10 more, the last number is used even when another row has it.
        const int kMostDraws = 10;
        for (int r = 1; r < rows; ++r) {
            const QString before = mInvitePanel->TextMatrix(r, IdColumn);
            // Any answer but 1 (Yes) keeps the ids already there and fills only the empty cells.
            if (overwrite != 1 && !before.isEmpty())
                continue;
            QString id;
            if (kind == 1) {
                id = QString::number(random.RandomInt(32767, 1));
                // The row's own old id is still counted at this point, so an overwritten row does
                // not draw its former number again unless the redraws run out.
                for (int draws = 0; used.value(id) > 0 && draws < kMostDraws; ++draws)
                    id = QString::number(random.RandomInt(32767, 1));
            } else {
                const QString address
                    = EmailColumn < mInvitePanel->Cols() ? mInvitePanel->TextMatrix(r, EmailColumn) : QString();
                id = EncryptAddress(address);
            }
            // Keeps the counts true for the rows still to come: when the only "12" is replaced by
            // "845", 12 drops to 0 and may be drawn again, while 845 is now taken.
            --used[before.toLower()];
            ++used[id.toLower()];
            mInvitePanel->setTextMatrix(r, IdColumn, id);
        }
        mWindow.invitation.IsDirty = true;
        mWindow.changed();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("CmdGenerateIDs"));
    }
}

void InvitationList::CmdAddFromAddressBook()
{
    try {
        if (refusedWhileSending(mPrompts, mWindow.sending()) || refusedForMasterPanel(mPrompts, ListSource))
            return;
        // This object has to outlive the loop below, since session is only a plain pointer to what
        // it holds.
        const VlmObject sessionObject = mServices.makeMailSession();
        _VlmMailSession* session = VlmMail_cast<_VlmMailSession>(sessionObject);
        // The error is caught at the end of this method and logged; no row has been added by then.
        if (!session)
            throw AppError(429, QStringLiteral("The mail library made no mail session."));
        const VlmCollection addresses = session->AddressBook();
        if (!addresses || addresses->Count() == 0)
            return;
        // The address column must exist before it is written: an EmailColumn of 2 in a grid of 2
        // columns widens it to 3.
        if (EmailColumn >= mInvitePanel->Cols())
            mInvitePanel->setCols(EmailColumn + 1);
        for (const QVariant& address : *addresses) {
            // The row count before growing is the new row's index. Each address gets a row of its
            // own with only the e-mail cell filled, even if the list already has that address.
            const int row = mInvitePanel->Rows();
            mInvitePanel->setRows(row + 1);
            mInvitePanel->setTextMatrix(row, EmailColumn, address.toString());
        }
        mWindow.invitation.IsDirty = true;
        mWindow.changed();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("CmdAddFromAddressBook"));
    }
}
