// The program's spreadsheet workbook: grids written into worksheets of one workbook, which is
// then saved as an .xlsx file (through libxlsxwriter, loaded on first use). Worksheets are streamed to a temporary
// file of the program as they are added, so a large grid is never held twice in memory.
//
// Every member reports its own failures through Debug_Log under "VLMExcel." and its name and
// returns its neutral result.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

class GridStore;
struct lxw_workbook;

class VLMExcel {
public:
    VLMExcel();
    ~VLMExcel();
    VLMExcel(const VLMExcel&) = delete;
    VLMExcel& operator=(const VLMExcel&) = delete;

    // True (no outside program is started). Whether the library can be loaded is found when the
    // first sheet is added, which reports a missing one.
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

    // The library the workbooks are written with, loaded when the first workbook is made (not at
    // start) and kept loaded: its name and version as QLibrary takes them, ("xlsxwriter", 4) for
    // libxlsxwriter.so.4. When it cannot be loaded, AddSheetVS reports it by name and nothing is
    // written. Tests name a library that is missing; returns the one named before.
    static std::pair<QString, int> setWriterLibrary(const QString& name, int version);

    struct WriterFunctions; // the library's functions that a workbook calls

private:
    void ensureWorkbook();

    const WriterFunctions* mWriter = nullptr;
    lxw_workbook* mWorkbook = nullptr;
    QString mTempFile;
    QByteArray mTempDir;
    int mSheets = 0;
    bool mClosed = false;
    bool mSuccess = true;
};
