// The program's spreadsheet workbook: grids written into worksheets of one workbook, which is
// then saved as an .xlsx file (through libxlsxwriter). Worksheets are streamed to a temporary
// file of the program as they are added, so a large grid is never held twice in memory.
//
// Every member reports its own failures through Debug_Log under "VLMExcel." and its name and
// returns its neutral result.
#pragma once

#include <QString>
#include <cstdint>

class GridStore;
struct lxw_workbook;

class VLMExcel {
public:
    VLMExcel();
    ~VLMExcel();
    VLMExcel(const VLMExcel&) = delete;
    VLMExcel& operator=(const VLMExcel&) = delete;

    // True when the workbook writer is available (always, here: no outside program is started).
    bool Success() const { return mSuccess; }

    // Adds a worksheet, named `Title` when it is not empty, holding the texts the grid shows:
    // grid rows from 0 and columns from 1 (column 0, the row headers, is left out), each written
    // grid row on the next sheet row. Hidden rows are written too, unless `OnlyRowsShown` is set:
    // the caller's answer to whether only the rows shown are saved (fg_SaveAllRecords asks the
    // user). A text that reads as a number is written as a number, except in a text column (data
    // type 8). True when the whole sheet was written; a name the workbook refuses is reported
    // and leaves the sheet empty under its default name.
    bool AddSheetVS(const GridStore& grid, const QString& Title, bool OnlyRowsShown);
    // Writes the workbook to the file, replacing it only once the whole file is written. True
    // when saved. No further sheets can be added after a save.
    bool SaveAs(const QString& FileName);

    int sheetCount() const { return mSheets; }

private:
    void ensureWorkbook();

    lxw_workbook* mWorkbook = nullptr;
    QString mTempFile;
    QByteArray mTempDir;
    int mSheets = 0;
    bool mClosed = false;
    bool mSuccess = true;
};
