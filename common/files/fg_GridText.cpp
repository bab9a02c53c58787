/*
 * Moves grid texts to and from plain text: a file of the data rows, and blocks of tab-separated
 * lines. Saving builds the whole text first, as the encoding is chosen for the file as a whole,
 * and reading recognises that choice by the byte-order mark. The file and block functions run
 * inside guarded(), which reports a failure under the function's name and returns the fallback
 * given to it.
 */
#include "files/fg_GridText.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// One character without a code is enough to turn the whole file to UTF-8. An empty text fits, so a
// grid with no data rows gives an empty file without a mark.
bool fitsWin1252(const QString& text)
{
    for (const QChar c : text) {
        if (!Win1252::isEncodable(c))
            return false;
    }
    return true;
}

void checkStart(int32_t firstRow, int32_t firstCol)
{
    if (firstRow < 0 || firstCol < 0)
        throw AppError(381);
}

} // namespace

bool fg_FileSave(const GridStore& grid, const QString& fileName)
{
    return guarded(QStringLiteral("fg_FileSave"), false, [&] {
        QString text;
        for (int r = 1; r < grid.rows(); ++r) {
            for (int c = 1; c < grid.cols(); ++c) {
                if (c > 1)
                    text += u'\t';
                text += grid.text(r, c);
            }
            text += QLatin1String("\r\n");
        }
        const QByteArray bytes = fitsWin1252(text) ? Win1252::encode(text) : kUtf8Mark + text.toUtf8();
        QSaveFile out(fileName);
        // Cleared so that an error number left by an earlier call is not taken for the cause of
        // this failure.
        errno = 0;
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw FileErrors::openError(fileName, true, errno);
        HostPaths::limitToFolderAccess(out, fileName);
        FileErrors::writeAll(out, bytes);
        errno = 0;
        // The target is replaced at this step; a throw before it leaves the old file, because
        // QSaveFile drops its temporary file when destroyed uncommitted.
        if (!commitWhole(out))
            throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
        return true;
    });
}

QString fg_FileText(const QByteArray& bytes)
{
    // The mark's three bytes are skipped, so they do not turn up as a character in the first cell.
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return Win1252::decode(bytes);
}

QString fg_FileRead(const QString& fileName)
{
    return guarded(QStringLiteral("fg_FileRead"), QString(), [&] {
        QFile file(fileName);
        errno = 0;
        if (!file.open(QIODevice::ReadOnly))
            throw FileErrors::openError(fileName, false, errno);
        errno = 0;
        const QByteArray bytes = file.readAll();
        // readAll() returns what it got even after a failure, so the error state is what tells a
        // cut-off read from a complete one.
        if (file.error() != QFileDevice::NoError)
            throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
        return fg_FileText(bytes);
    });
}

void fg_SetContents(GridStore& grid, const QString& text, int32_t firstRow, int32_t firstCol)
{
    guarded(QStringLiteral("fg_SetContents"), [&] {
        // Checked before anything is cleared, so a negative start leaves the grid as it was.
        checkStart(firstRow, firstCol);
        // The corners are inclusive and start at 0, so the header row and fixed columns are
        // emptied too.
        const GridRect all { 0, 0, grid.rows() - 1, grid.cols() - 1 };
        grid.clearTexts(all);
        grid.clearData(all);
        grid.clearFormats(all);
        // One pass: each line is cut at its line end and handed to the row whole.
        int row = firstRow;
        qsizetype start = 0;
        const qsizetype size = text.size();
        // For "a\tb\r\nc" from row 1, the first pass ends at index 3 and puts a and b into row 1;
        // CR and LF are skipped together, and the second pass puts c into row 2. The end is tested
        // after the row is stored, so an empty text still writes one empty cell, and a closing
        // line end leads to one more, empty row.
        while (true) {
            qsizetype end = start;
            while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
                ++end;
            if (grid.rows() <= row)
                grid.resize(row + 1, grid.cols());
            if (firstCol < grid.cols())
                grid.setRowTexts(row, firstCol, QStringView(text).mid(start, end - start).toString().split(u'\t'));
            if (end >= size)
                break;
            start = end + 1;
            if (text.at(end) == u'\r' && start < size && text.at(start) == u'\n')
                ++start;
            ++row;
        }
    });
}

QString fg_GetContents(const GridStore& grid, int32_t firstRow, int32_t firstCol)
{
    return guarded(QStringLiteral("fg_GetContents"), QString(), [&]() -> QString {
        checkStart(firstRow, firstCol);
        int lastRow = -1;
        int lastCol = -1;
        for (int r = firstRow; r < grid.rows(); ++r) {
            // Columns are searched from 1 whatever `firstCol` is, so text to the left of the block
            // can still extend it downwards. The length test comes first and spares building the
            // shown text of empty cells.
            for (int c = 1; c < grid.cols(); ++c) {
                if (grid.textLength(r, c) > 0 && !grid.displayText(r, c).isEmpty()) {
                    lastRow = std::max(lastRow, r);
                    lastCol = std::max(lastCol, c);
                }
            }
        }
        // Both stay -1 when no text was found, which this test covers as well.
        if (lastRow < firstRow || lastCol < firstCol)
            return QString();
        QString text;
        for (int r = firstRow; r <= lastRow; ++r) {
            if (r > firstRow)
                text += QLatin1String("\r\n");
            for (int c = firstCol; c <= lastCol; ++c) {
                if (c > firstCol)
                    text += u'\t';
                text += grid.displayText(r, c);
            }
        }
        return text;
    });
}

// Throws 381 to the caller for a cell outside the grid, as it does not run inside guarded(). The
// flag in `has` is set along with the value and leaves the cell's other format flags in place.
void fg_SetCellBold(GridStore& grid, int32_t row, int32_t col)
{
    if (row < 0 || col < 0 || row >= grid.rows() || col >= grid.cols())
        throw AppError(381);
    GridCellFormat& format = grid.editFormat(row, col);
    format.has |= GridCellFormat::Bold;
    format.bold = true;
}
