// Workbooks read for their cells: Office Open XML workbooks (.xlsx, through ZipArchive and the
// XML layer) and the older binary workbooks (.xls, through FreeXL, loaded on first use, and the
// file's own records for the formula cells' results and the Boolean and error constants,
// XlsComputedCells.h). A formula cell holds its last computed result in both kinds, a Boolean is
// a bool and an error its text ("#DIV/0!").
//
// readWorkbook throws AppError for a file that cannot be read, is damaged, cut short or no
// workbook, and then gives nothing. The work is in proportion to the file: cells are held
// sparsely, so a cell far down and to the right costs no more than one at the top.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

// One worksheet: its name and the cells that hold something. Rows and columns count from 1, as
// a spreadsheet's cells do.
class WorkbookSheet {
public:
    explicit WorkbookSheet(QString name)
        : mName(std::move(name))
    {
    }
    const QString& name() const { return mName; }
    // The last row and column that hold a cell; 0 for an empty sheet.
    int rowCount() const { return mRows; }
    int columnCount() const { return mColumns; }
    // The cell's value: a QString, a double or a bool; an invalid QVariant for an empty cell.
    QVariant cell(int row, int column) const;
    // The cell as text: a number in its shortest form ("42", "0.5"), a Boolean "TRUE"/"FALSE".
    QString text(int row, int column) const;
    int cellCount() const { return int(mCells.size()); }

    void setCell(int row, int column, const QVariant& value);
    // Calls f(row, column, value) for every cell that holds something, in no set order.
    template <typename F> void forEachCell(F&& f) const
    {
        for (auto it = mCells.cbegin(); it != mCells.cend(); ++it)
            f(int(it.key() >> 32), int(it.key() & 0xffffffffu), it.value());
    }

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    QString mName;
    QHash<quint64, QVariant> mCells;
    int mRows = 0;
    int mColumns = 0;
};

using WorkbookSheets = std::vector<std::shared_ptr<WorkbookSheet>>;

// The worksheets of the workbook in the workbook's order; the kind is told by the file's first
// bytes, not by its name.
WorkbookSheets readWorkbook(const QString& path);
// The same, with the time the reading of an .xls file is given: a file not read by then is
// reported as damaged.
WorkbookSheets readWorkbook(const QString& path, std::chrono::milliseconds xlsTimeLimit);
// The time readWorkbook gives an .xls file of that many bytes: 30 seconds and 2 more per MiB.
std::chrono::milliseconds xlsReadTimeLimit(qint64 fileSize);

// The largest row and column of a worksheet.
constexpr int kWorkbookMaxRow = 1048576;
constexpr int kWorkbookMaxColumn = 16384;

// The library the .xls files are read with, by name and major version (("freexl", 1)); tests
// name a missing one. Returns the one named before.
std::pair<QString, int> setLegacyWorkbookLibrary(const QString& name, int version);
