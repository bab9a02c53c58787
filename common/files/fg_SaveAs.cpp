#include "files/fg_SaveAs.h"

#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"

namespace {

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
    const bool built = guarded(QStringLiteral("fg_SaveAs"), false, [&] {
        checkStart(firstRow, firstCol);
        const QString quote = QuoteChar().isEmpty() ? QStringLiteral("\"") : QuoteChar();
        const bool commas = separator.contains(u',');
        const int last = lastCol(grid);
        CoreStringBuilder out;
        for (int r = firstRow; r <= lastRow(grid); ++r) {
            if (skipHidden && grid.rowProps(r).hidden)
                continue;
            for (int c = firstCol; c <= last; ++c) {
                QString cell = grid.displayText(r, c);
                if (!cell.isEmpty()) {
                    cell.replace(quote, QStringLiteral("'"));
                    cell.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
                    if (commas && cell.contains(u','))
                        cell = CoreStringUtil::Quote(cell);
                    out.Append(cell);
                }
                if (c != last)
                    out.Append(separator);
            }
            out.AppendLine();
        }
        text = out.Text();
        return true;
    });
    return built && File_Output(fileName, text, true);
}

bool fg_SaveAllRecords(const GridStore& grid)
{
    return guarded(QStringLiteral("fg_SaveAllRecords"), false, [&] {
        for (int r = 1; r <= lastRow(grid); ++r) {
            if (!grid.rowProps(r).hidden)
                continue;
            const PromptAnswer answer = Prompt_Message(
                QStringLiteral("You are currently viewing a subset or filtered view of the actual database.\r\n"
                               "Do you want to save only the records you are viewing?"),
                QStringLiteral("Save Filtered Database"), PromptIcon::None, PromptButtons::YesNo);
            return answer != PromptAnswer::Yes;
        }
        return true;
    });
}
