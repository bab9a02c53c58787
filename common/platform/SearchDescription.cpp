/*
 * Tests texts against a find request and walks a grid for the next match. FindInGrid takes each
 * position from NextCell and tests its text with IsMatch, until a cell matches, the walk ends or
 * the count of cells is used up. Direction and wrapping are decided in NextCell alone.
 */
#include "platform/SearchDescription.h"

#include "host/Debug.h"
#include "host/gui/Grid.h"
#include "platform/fg_Helpers.h"

#include <algorithm>

namespace {

// Row 0 and columns 0 and 1 lie outside the searched area.
constexpr int32_t kFirstRow = 1;
constexpr int32_t kFirstColumn = 2;

const QLatin1String kNoMatches("No matches found");

} // namespace

bool SearchDescription::IsMatch(const QString& source) const
{
    return guarded(QStringLiteral("SearchDescription.IsMatch"), false, [&] {
        // Needed because an empty FindString is contained in any string, which would make empty
        // cells match.
        if (source.isEmpty())
            return false;
        return source.contains(FindString, MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    });
}

bool SearchDescription::NextCell(const Grid& grid, int32_t& row, int32_t& column) const
{
    // After a failure the fallback true leaves row and column unmoved, so a calling loop needs a
    // limit of its own, as FindInGrid has.
    return guarded(QStringLiteral("SearchDescription.NextCell"), true, [&] {
        const int32_t lastRow = fg_LastRow(grid);
        const int32_t lastColumn = fg_LastCol(grid);
        int32_t r = row;
        int32_t c = column;
        if (!searchesUp()) {
            if (c < kFirstColumn - 1) {
                // A start left of the area enters it on the same row.
                c = kFirstColumn;
            } else if (c >= lastColumn) {
                c = kFirstColumn;
                if (r >= lastRow) {
                    if (!WrapSearch)
                        return false;
                    r = kFirstRow;
                } else {
                    // A start above the area enters at its first row: from row -1, max(0, 1) gives
                    // 1.
                    r = std::max(r + 1, kFirstRow);
                }
            } else {
                ++c;
            }
        } else {
            // Mirror of the downward walk: with last row 5 and last column 4, (3, 2) leads to (2,
            // 4), and (1, 2) wraps to (5, 4).
            if (c <= kFirstColumn) {
                c = lastColumn;
                if (r <= kFirstRow) {
                    if (!WrapSearch)
                        return false;
                    r = lastRow;
                } else {
                    // A start below the grid enters at its last row: from row 9 of 5, min(8, 5)
                    // gives 5.
                    r = std::min(r - 1, lastRow);
                }
            } else {
                --c;
            }
        }
        row = r;
        column = c;
        return true;
    });
}

void SearchDescription::FindInGrid(Grid& grid, int32_t& row, int32_t& column)
{
    guarded(QStringLiteral("SearchDescription.FindInGrid"), [&] {
        StatusMessage.clear();
        // Counted in 64 bits, so that rows times columns cannot overflow. Last row 3 and last
        // column 4 give 3 * 3 = 9 cells.
        const int64_t rows = int64_t(fg_LastRow(grid)) - kFirstRow + 1;
        const int64_t columns = int64_t(fg_LastCol(grid)) - kFirstColumn + 1;
        // Every cell of the area once; a start inside the area is the last of them.
        int64_t left = rows > 0 && columns > 0 ? rows * columns : 0;
        // The walk uses copies, so the caller's position stays put unless a match is found.
        int32_t r = row;
        int32_t c = column;
        while (left-- > 0) {
            if (!NextCell(grid, r, c))
                break;
            if (IsMatch(fg_GetCellText(grid, r, c))) {
                grid.select(r, c, r, c);
                fg_ShowCurrentCell(grid);
                row = r;
                column = c;
                return;
            }
        }
        StatusMessage = kNoMatches;
    });
}
