/*
 * Turns a grid into delimited text and asks whether hidden rows belong in a save. The text is
 * built completely in memory before the file is touched, so an error while reading the grid leaves
 * an existing file alone. Cells go out as their shown texts, and DelimitedWriter does the quoting.
 */
#include "files/fg_SaveAs.h"

#include "files/DelimitedText.h"
#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"

namespace {

// Gives -1 for a grid without rows, so loops that run up to it do nothing.
int lastRow(const GridStore& grid)
{
    return grid.rows() - 1;
}

int lastCol(const GridStore& grid)
{
    return grid.cols() - 1;
}

// A first row or column before the grid is the grid's index error.
void checkStart(int32_t firstRow, int32_t firstCol)
{
    if (firstRow < 0 || firstCol < 0)
        throw AppError(381);
}

} // namespace

bool fg_SaveAs(const GridStore& grid, const QString& fileName, const QString& separator, int32_t firstRow,
    int32_t firstCol, bool skipHidden)
{
    QString text;
    // Only building the text is guarded here; the `&&` at the end keeps File_Output from running
    // after a failure.
    const bool built = guarded(QStringLiteral("fg_SaveAs"), false, [&] {
        checkStart(firstRow, firstCol);
        const int last = lastCol(grid);
        const auto written = [&](int r) { return !(skipHidden && grid.rowProps(r).hidden); };
        // A cell with two apostrophes in a row needs the heading row's mark, so that the import
        // reads the file by RFC 4180 (files/DelimitedText.h).
        bool mark = false;
        // The mark goes on the heading row, so the search is made only when the first row lies
        // among the fixed rows. It looks at the data cells that will be written, passing over rows
        // left out as hidden, and stops at the first hit.
        if (firstRow < grid.fixedRows()) {
            for (int r = grid.fixedRows(); r <= lastRow(grid) && !mark; ++r)
                for (int c = firstCol; c <= last && !mark && written(r); ++c)
                    mark = Delimited_NeedsMark(grid.displayText(r, c));
        }
        DelimitedWriter out(separator);
        QStringList cells;
        for (int r = firstRow; r <= lastRow(grid); ++r) {
            if (!written(r))
                continue;
            cells.clear();
            for (int c = firstCol; c <= last; ++c)
                cells.append(grid.displayText(r, c));
            // Of the rows written, just the first can carry the names; further fixed rows go out
            // as ordinary lines.
            if (mark && r == firstRow)
                out.names(cells, true);
            else
                out.line(cells);
        }
        text = out.text();
        return true;
    });
    return built && File_Output(fileName, text, true);
}

bool fg_SaveAllRecords(Prompter& prompts, const GridStore& grid)
{
    return guarded(QStringLiteral("fg_SaveAllRecords"), false, [&] {
        // Starts below the header row and returns at the first hidden row, so the user is asked at
        // most once however many rows are hidden.
        for (int r = 1; r <= lastRow(grid); ++r) {
            if (!grid.rowProps(r).hidden)
                continue;
            const PromptAnswer answer = prompts.message(
                { QStringLiteral("You are currently viewing a subset or filtered view of the actual database.\r\n"
                                 "Do you want to save only the records you are viewing?"),
                    QStringLiteral("Save Filtered Database"), PromptIcon::None, PromptButtons::YesNo });
            // The question is about saving the shown rows only, so Yes gives false and No gives
            // true. A reported failure also gives false, which a caller cannot tell from Yes.
            return answer != PromptAnswer::Yes;
        }
        return true;
    });
}
