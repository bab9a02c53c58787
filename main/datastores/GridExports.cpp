/*
 * Copies the rows of the response grid into a new database or an SPSS file, showing progress and
 * heeding Cancel. The database export pushes: it creates and opens a store, then adds a record per
 * row inside one batch. The SPSS export is pulled: SaveRecordsAsSPSS asks a callback for the next
 * row until it answers End or Stop. Both skip hidden rows unless fg_SaveAllRecords said to take
 * all of them.
 */
#include "datastores/GridExports.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "datastores/JetDataConnection.h"
#include "files/fg_SaveAs.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "model/FieldDictionary.h"
#include "questions/SpssExport.h"

#include <QStringList>

void SaveGridAsMDB(Prompter& prompts, Questionnaire& questionnaire, GridStore& grid, const QString& MdbFilename)
{
    JetDataConnection store(prompts);
    if (!store.CreateDatabase(questionnaire, MdbFilename))
        return;
    if (!store.OpenConnection(MdbFilename))
        return;
    // Counts the rows AddRecord turned down. Such a row does not stop the export; the total is
    // told once at the end.
    int refused = 0;
    try {
        const bool allRows = fg_SaveAllRecords(prompts, grid);
        // Lives inside the try block, so it is destroyed before a catch block or the closing
        // message shows anything.
        AppProgress progress(QStringLiteral("Database"), QStringLiteral("Saving to Access database..."), true);
        if (!store.BeginBatch())
            throw AppError(kDbErrorNumber, QStringLiteral("The records cannot be saved together."));
        const int rows = grid.rows();
        const int cols = grid.cols();
        for (int r = 1; r < rows; ++r) {
            if (!allRows && grid.rowProps(r).hidden)
                continue;
            // A fresh dictionary for each row, because Add refuses a key that is already there;
            // that is also how two columns with one key end the export.
            FieldDictionary record;
            for (int c = 2; c < cols; ++c)
                record.Add(grid.column(c).key, grid.text(r, c));
            if (!store.AddRecord(record))
                ++refused;
            progress.step(r, rows);
            // Tested after the row was added, so a cancelled export leaves the loop between
            // records and still goes through EndBatch, which commits the rows done.
            if (progress.cancelled())
                break;
        }
        if (!store.EndBatch())
            throw AppError(kDbErrorNumber, QStringLiteral("The records could not be saved."));
    } catch (const AppError& e) {
        // Commits the records added before the failure. When the failure was EndBatch itself, the
        // store has already dropped its batch and this call changes nothing.
        store.EndBatch();
        db_ReportError(
            prompts, e.number(), e.text(), QStringLiteral("Saving database error."), QStringLiteral("SaveGridAsMDB"));
    } catch (const std::bad_alloc&) {
        store.EndBatch();
        db_ReportError(
            prompts, 7, Rt::errorText(7), QStringLiteral("Saving database error."), QStringLiteral("SaveGridAsMDB"));
    }
    store.CloseConnection();
    if (refused > 0)
        prompts.message({ QString::number(refused)
                + QLatin1String(refused == 1 ? " record could not be saved to " : " records could not be saved to ")
                + MdbFilename + QLatin1String(". The other records were saved."),
            QStringLiteral("Database"), PromptIcon::Warning });
}

bool SaveGridAsSPSS(
    Prompter& prompts, Questionnaire& questionnaire, GridStore& grid, const QString& fileName, bool timeSubmitted)
{
    return guarded(QStringLiteral("SaveGridAsSPSS"), false, [&] {
        QStringList headings;
        bool timeColumn = false;
        // headings[i] belongs to grid column i + 2. The callback below fills its row over the same
        // columns, so values and headings keep the same order.
        for (int c = 2; c < grid.cols(); ++c) {
            headings.append(grid.text(0, c));
            timeColumn
                = timeColumn || headings.constLast().compare(QLatin1String("TIME_SUBMITTED"), Qt::CaseInsensitive) == 0;
        }
        const bool allRows = fg_SaveAllRecords(prompts, grid);
        AppProgress progress(QStringLiteral("Database"), QStringLiteral("Exporting to SPSS..."), true);
        const int rows = grid.rows();
        // The next grid row to look at. The callback captures it by reference, so the position
        // lasts from one call to the next.
        int next = 1;
        return SaveRecordsAsSPSS(
            prompts, questionnaire, fileName, headings,
            [&](QStringList& row) {
                if (progress.cancelled())
                    return SpssRecordStep::Stop;
                // Passes over a run of hidden rows within one call. With 5 grid rows and row 2
                // hidden, the calls deliver rows 1, 3 and 4, and the fourth call answers End.
                while (next < rows && !allRows && grid.rowProps(next).hidden)
                    ++next;
                if (next >= rows)
                    return SpssRecordStep::End;
                row.clear();
                for (int c = 2; c < grid.cols(); ++c)
                    row.append(grid.text(next, c));
                progress.step(next, rows);
                ++next;
                return SpssRecordStep::Record;
            },
            timeSubmitted || timeColumn ? SpssTimeSubmitted::Variable : SpssTimeSubmitted::Column);
    });
}
