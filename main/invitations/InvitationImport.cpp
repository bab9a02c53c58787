// The invitation manager's records from files: the file asked for, read by its kind into the
// mailing list (or used to thin it) through the import of the list, with the mapping dialog and
// workbooks read through the program's workbook.
#include "invitations/InvitationList.h"

#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/Grid.h"
#include "invitations/MapFieldNames.h"
#include "invitations/WorksheetChoice.h"
#include "invitations/core/MailingListImport.h"
#include "platform/CommonDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

void InvitationList::CmdAddFromFile()
{
    Import(false);
}

void InvitationList::CmdExcludeFromFile()
{
    Import(true);
}

void InvitationList::Import(bool Exclude)
{
    guarded(QStringLiteral("Invites.Import"), [&] {
        const QString file = Prompt_FileOpen(
            mPrompts, QStringLiteral("Select File"), QStringLiteral("tsv|csv|txt|xls|xlsx"), QString());
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        ImportFile(file, Exclude);
    });
}

void InvitationList::ImportFile(const QString& FileName, bool Exclude)
{
    guarded(QStringLiteral("Invites.Import"), [&] {
        MailingListImport* running = nullptr;
        MailingListImportServices services;
        services.mapFields = [this](const QStringList& from, const QStringList& to) {
            MapFieldNames dialog(mWindow.dialogParent());
            return dialog.Af_Open(from, to);
        };
        services.changeRows = [this](const std::function<void()>& work) {
            // The rows change with the grid's drawing off; the grid is shown afresh once after,
            // also when the work failed.
            std::exception_ptr failure;
            mInvitePanel->setRedraw(false);
            mInvitePanel->fillStore([&](GridStore&) {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            mInvitePanel->setRedraw(true);
            if (failure)
                std::rethrow_exception(failure);
        };
        services.importWorkbook
            = [this, &running](const QString& file, bool exclude) { ImportExcel(file, exclude, *running); };
        MailingListImport import(mPrompts, mInvitePanel->data(), FieldColumns, services);
        running = &import;
        if (import.Import(FileName, Exclude))
            mWindow.invitation.IsDirty = true;
    });
    mWindow.rowsChanged();
}

void InvitationList::ImportExcel(const QString& FileName, bool Exclude, MailingListImport& Import)
{
    const std::optional<WorksheetCells> cells = Worksheet_Choose(
        mPrompts, FileName, { kMailingListImportTitle, QStringLiteral("The list is unchanged."), 0, 1 });
    if (cells)
        Import.ImportWorksheet(*cells, FileName, Exclude);
}
