// The mailing list's checks in the invitation window: badly formed addresses marked, repeated
// respondents selected for deletion and bounced addresses given the status "Bounced Back".
#include "InvitationList.h"

#include "appenv/ApplicationBranding.h"
#include "files/FileKind.h"
#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/Grid.h"
#include "invitations/core/AddressChecks.h"
#include "platform/CommonDialogs.h"
#include "platform/ListDialog.h"
#include "platform/fg_Helpers.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QLatin1String kSurveyInvites("Survey Invites");
constexpr int32_t kRed = 255;
constexpr int kFrameWidth = 2;
// The status of a respondent whose invitation came back.
const QLatin1String kBouncedBack("51");

// Entry i belongs to grid row i + 1, as the header row is skipped; callers add the 1 back. A
// column past the grid's last gives empty texts, so the list still has one entry per row.
QStringList columnTexts(const Grid& grid, int col)
{
    QStringList values;
    const int rows = grid.Rows();
    // A grid without even a header row would give -1 here.
    values.reserve(std::max(rows - 1, 0));
    for (int r = 1; r < rows; ++r)
        values << (col < grid.Cols() ? grid.TextMatrix(r, col) : QString());
    return values;
}

} // namespace

void InvitationList::CmdValidateAddresses()
{
    guarded(QStringLiteral("Invites.CmdValidateAddresses"), [&] {
        // Refused before anything is touched, so existing marks and the selection stay as they
        // are.
        if (ListSource == SurveyInvite::MasterPanel) {
            mPrompts.message(
                { QStringLiteral("Not Supported When Using a Master Panel"), appBranding().ProductNameBase });
            return;
        }
        Grid& grid = *mInvitePanel;
        const int rows = grid.Rows();
        // The marks of an earlier check: in the id and e-mail columns of the standard layout and
        // in the list's own e-mail column (a converted older list keeps it elsewhere).
        if (rows > 1) {
            const int lastCol = grid.Cols() - 1;
            // With two columns lastCol is 1 and only column 1 is cleared; with three or more,
            // columns 1 and 2 are. Clearing comes before the check, so an address corrected since
            // the last run loses its frame.
            if (lastCol >= 1)
                grid.setCellBorder(1, 1, rows - 1, std::min(2, lastCol), 0, 0);
            if (EmailColumn >= 0 && EmailColumn <= lastCol)
                grid.setCellBorder(1, EmailColumn, rows - 1, EmailColumn, 0, 0);
        }
        fg_UnselectRows(grid);
        const QStringList addresses = columnTexts(grid, EmailColumn);
        bool found = false;
        for (int i = 0; i < addresses.size(); ++i) {
            if (AddressChecks::isWellFormed(addresses.at(i)))
                continue;
            const int row = i + 1;
            if (EmailColumn < grid.Cols()) {
                // Each bad address is selected in turn, so the current cell ends on the last one,
                // while the frames remain on all of them.
                grid.select(row, EmailColumn, row, EmailColumn);
                frameBadAddress(row);
            }
            found = true;
        }
        mPrompts.message({ found ? QStringLiteral("One or more improperly formatted e-mail addresses found")
                                 : QStringLiteral("All e-mail addresses appear to be properly formatted"),
            kSurveyInvites, PromptIcon::Information });
    });
}

// Checks row and column itself: the header row, or a cell outside the grid, is passed over
// silently.
void InvitationList::frameBadAddress(int row)
{
    Grid& grid = *mInvitePanel;
    if (row >= 1 && row < grid.Rows() && EmailColumn >= 0 && EmailColumn < grid.Cols())
        grid.setCellBorder(row, EmailColumn, row, EmailColumn, kRed, kFrameWidth);
}

// Only selects the repeats and reports their number; deleting them is left to the user.
void InvitationList::CmdFindDuplicates()
{
    guarded(QStringLiteral("Invites.CmdFindDuplicates"), [&] {
        Grid& grid = *mInvitePanel;
        QStringList names;
        for (int c = 0; c < grid.Cols(); ++c) {
            const QString name = grid.TextMatrix(0, c);
            // A heading is offered only where FieldColumns points to this very column. If columns
            // 1 and 4 both read "Name" and the map says 1, the name is listed once and the search
            // uses column 1.
            if (FieldColumns.contains(name) && FieldColumns.value(name) == c)
                names << name;
        }
        const QString chosen = ListDialog::GetChoiceString(
            mPrompts, names.join(u'|'), 0, QStringLiteral("Select the field to search on"), QString(), false);
        // Covers a cancelled choice as well as a name that is no field.
        if (chosen.isEmpty() || !FieldColumns.contains(chosen))
            return;
        const int col = FieldColumns.value(chosen);
        // Rows selected earlier must go first, or the user's next delete would take them along
        // with the repeats.
        fg_UnselectRows(grid);
        const std::vector<int> repeats = AddressChecks::repeats(columnTexts(grid, col));
        // Positions count from the first respondent: 2 and 5 select grid rows 3 and 6.
        for (const int i : repeats)
            grid.setRowSelected(i + 1, true);
        // The current cell on the first repeat: removing the selected rows then removes exactly
        // the repeats.
        if (!repeats.empty())
            grid.select(repeats.front() + 1, col, repeats.front() + 1, col);
        const QString text = repeats.empty()
            ? QStringLiteral("No Duplicate Records Found")
            : CountedText(qint64(repeats.size()), u"Duplicate Record Found", u"Duplicate Records Found")
                + QLatin1String("\r\nClick the delete records icon to remove duplicate records");
        mPrompts.message({ text, kSurveyInvites, PromptIcon::Information });
    });
}

// Takes the addresses found in a file the user picks and sets the status of the matching
// respondents; with a master panel it also passes their ids to the window.
void InvitationList::CmdProcessBounceBanks()
{
    guarded(QStringLiteral("Invites.CmdProcessBounceBanks"), [&] {
        const QString file
            = Prompt_FileOpen(mPrompts, QStringLiteral("Select File"), QStringLiteral("tsv|csv|txt|xls"), QString());
        // A cancelled dialog gives no name, and a folder or a file that has gone is turned away
        // too.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        const std::optional<CoreCollection> harvested = File_HarvestEmailAddresses(mPrompts, file, true);
        QStringList addresses;
        if (harvested) {
            for (const QVariant& address : *harvested)
                addresses << address.toString();
        }
        Grid& grid = *mInvitePanel;
        // One position per harvested address, negative where the list does not hold it; the loop
        // skips those.
        const std::vector<int> rows = AddressChecks::firstPositions(columnTexts(grid, EmailColumn), addresses);
        QStringList panelIds;
        if (StatusColumn < grid.Cols()) {
            for (const int i : rows) {
                if (i < 0)
                    continue;
                const int row = i + 1;
                // Collected in the same pass as the status change, so the ids are those of the
                // rows marked here.
                if (ListSource == SurveyInvite::MasterPanel && IdColumn < grid.Cols())
                    panelIds << grid.TextMatrix(row, IdColumn);
                grid.setTextMatrix(row, StatusColumn, kBouncedBack);
            }
        }
        mWindow.invitation.IsDirty = true;
        if (ListSource == SurveyInvite::MasterPanel && !panelIds.isEmpty()) {
            // The same respondent can be matched more than once, for example when the file names
            // an address twice; each id is passed on once.
            panelIds.removeDuplicates();
            mWindow.panelistsBounced(panelIds);
        }
        // Comes last, when the grid's statuses and the dirty flag already hold their new values.
        mWindow.changed();
    });
}
