/*
 * Opens a workbook, lets the user pick one sheet by name, and returns a reader for that sheet's
 * text together with its used row numbers in ascending order.
 */
#include "invitations/WorksheetChoice.h"

#include "host/CoreCollection.h"
#include "host/Prompter.h"
#include "platform/ListDialog.h"
#include "platform/VLMExcel.h"

#include <QDir>
#include <algorithm>

std::optional<WorksheetCells> Worksheet_Choose(Prompter& prompts, const QString& file, const WorksheetChoice& choice)
{
    VLMExcel excel(prompts);
    excel.OpenFile(file);
    CoreCollection sheets;
    // The position picked in the list goes to Worksheet() unchanged, so the names must keep the
    // order in which the workbook gives them.
    for (const QString& name : excel.WorkSheets())
        sheets.Add(name);
    if (sheets.Count() == 0) {
        prompts.message({ QDir::toNativeSeparators(file)
                + QStringLiteral(" cannot be read as a workbook: it is damaged, protected by a password or not a "
                                 "workbook. ")
                + choice.unchanged,
            choice.title, PromptIcon::Critical });
        return std::nullopt;
    }
    const int index = ListDialog::GetChoiceIndex(
        prompts, sheets, choice.picture, QStringLiteral("Select Sheet"), choice.preselected, false);
    if (index < 1)
        return std::nullopt;
    const std::shared_ptr<const WorkbookSheet> sheet = excel.Worksheet(index);
    if (!sheet)
        return std::nullopt;
    WorksheetCells cells;
    // The lambda holds its own share of the sheet, which keeps it alive after this function
    // returns.
    cells.text = [sheet](int row, int column) { return sheet->text(row, column); };
    sheet->forEachCell([&](int row, int, const QVariant&) { cells.usedRows.push_back(row); });
    // std::unique drops only adjacent duplicates, hence the sort first: rows 3, 1, 3 become 1, 3.
    std::sort(cells.usedRows.begin(), cells.usedRows.end());
    cells.usedRows.erase(std::unique(cells.usedRows.begin(), cells.usedRows.end()), cells.usedRows.end());
    return cells;
}
