/*
 * Builds table and emptying operations from the control's own table and selection calls. Emptying
 * deletes through TX9_TableDelete, which selects through TX9_TableSelect, so each step acts on the
 * caret or selection the one before it left. Cell starts count from 1, while selection positions
 * count from 0.
 */
#include "richtext/TX9_Editing.h"

#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"

#include "appenv/ApplicationData.h"
#include "files/Shell_Execute.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"

int TX9_TableInsert(RichText& tx, int rows, int columns)
{
    const int id = tx.tables().TableInsert(rows, columns);
    if (id == 0)
        return 0;
    TX9_TableFitColumns(tx, id);
    return id;
}

void TX9_TableSelect(RichText& tx)
{
    const int id = tx.tables().TableAtCaret();
    if (id == 0)
        return;
    const int rows = tx.tables().TableRows(id), columns = tx.tables().TableColumns(id);
    tx.setSelLength(0);
    // With a first cell starting at 1 and a last cell starting at 10 with 3 characters, start is 0
    // and length is 10 + 3 - 0 = 13.
    const int start = tx.tables().CellStart(id, 1, 1) - 1;
    const int length = tx.tables().CellStart(id, rows, columns) + tx.tables().CellLength(id, rows, columns) - start;
    tx.select(start, length);
}

void TX9_TableDelete(RichText& tx)
{
    if (!tx.tables().TableCanDeleteRows())
        return;
    TX9_TableSelect(tx);
    tx.tables().TableDeleteRows();
}

void TX9_ClearAll(RichText& tx)
{
    // The table lookup below reads the caret, so the caret has to be at the start first.
    tx.setSelStart(0);
    if (tx.tables().TableAtCaret() != 0)
        TX9_TableDelete(tx);
    tx.select(0, -1);
    tx.setSelText(QString());
}

void TX9_PublishWithWord(Prompter& prompts, RichText& tx)
{
    guarded(QStringLiteral("TX9_PublishWithWord"), [&] {
        const QString file = appData().RandomFile(QStringLiteral("docx"));
        if (file.isEmpty())
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("No temporary file for the Word document."));
        tx.SaveWordDocument(file);
        Shell_OpenFile(prompts, file);
    });
}
