// The program's spreadsheet workbook: grids and the tables of slide markup written into worksheets
// of one workbook, which is then saved as an .xlsx file or handed to the desktop's spreadsheet
// program (written through libxlsxwriter, loaded on first use); and existing .xlsx and .xls
// workbooks opened so that their sheets can be read cell by cell.
//
// A new workbook has no worksheets: each sheet written is appended. Each sheet's cells are spooled
// to a temporary file of the program as they are added, and the workbook is built from them when
// it is saved, so a large grid is never held in memory, and a sheet can still be taken out. A field that reads as a
// number is written as a number, every other field as text, so no field becomes a formula.
//
// Every member reports its own failures through Debug_Log under "VLMExcel." and its name and
// returns its neutral result.
#pragma once

#include "files/WorkbookReader.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GridStore;
class Prompter;
struct lxw_workbook;

// What the workbook needs of the desktop to show a workbook to the user.
struct WorkbookDesktop {
    // Whether the desktop has a program registered for files with the extension ("xlsx").
    std::function<bool(const QString& extension)> programRegistered;
    // Opens the file with that program; false when it cannot.
    std::function<bool(const QString& file)> openWithProgram;
    // The desktop's own: xdg-mime and the desktop's opener, whose messages go to `prompts`.
    static WorkbookDesktop system(Prompter& prompts);
};

class VLMExcel {
public:
    // Questions (saving a filtered grid whole, a missing spreadsheet program) go to `prompts`.
    explicit VLMExcel(Prompter& prompts);
    VLMExcel(Prompter& prompts, WorkbookDesktop desktop);
    ~VLMExcel();
    VLMExcel(const VLMExcel&) = delete;
    VLMExcel& operator=(const VLMExcel&) = delete;

    // True (no outside program is started). Whether the library can be loaded is found when the
    // first sheet is added, which reports a missing one.
    bool Success() const { return mSuccess; }

    // Whether the sheet-writing members show the shared progress window themselves ("Exporting
    // to Excel", "Generating Worksheet...", with Cancel); true after creation.
    bool ShowProgressBar() const { return mShowProgressBar; }
    void setShowProgressBar(bool show) { mShowProgressBar = show; }

    // Opens an existing .xlsx or .xls workbook for reading: WorkSheets and Worksheet then tell
    // its sheets. A damaged file is reported and leaves the instance without a workbook.
    void OpenFile(const QString& FileName);

    // What is done with the grid's hidden rows.
    enum class HiddenRows {
        Leave, // never written, nobody asked
        AskUser, // the filter question (fg_SaveAllRecords): asked only when rows are hidden
        Write, // written like the others
    };
    // Appends a worksheet, named `Title` when it is not empty, holding the texts the grid shows:
    // grid rows from 0 and every column from 1 (column 0, the row headers, is left out), each
    // written grid row on the next sheet row. With `UseFilter` the user is asked whether only the
    // rows shown are written when rows are hidden; without it hidden rows are left out. A text
    // that reads as a number is written as a number, except in a text column (data type 8). True
    // when the whole sheet was written; a name the workbook refuses is reported and nothing is
    // added; Cancel in the progress window keeps the rows written so far and gives false.
    bool AddSheetVS(const GridStore& grid, const QString& Title, bool UseFilter);
    bool AddSheetVS(const GridStore& grid, const QString& Title, HiddenRows hidden);
    // Appends a worksheet holding the table of the slide markup (its cells' texts decoded), named
    // `Title`, or when the workbook refuses that name `Title` + " #1" … " #101"; when every one
    // is refused it keeps its default name and nothing is said. True when written whole.
    bool AddSheetXML(const QString& markup, const QString& Title);

    // Deletes the worksheet at `Index` (from 1); an index outside the sheets is a programmer's
    // error ("Index Out of Bounds") and deletes nothing. Of an opened workbook only the sheets
    // read are changed, not its file.
    void DeleteSheet(int Index);
    // The worksheets' names in workbook order; empty when there is no workbook.
    QStringList WorkSheets() const;
    // The worksheet at `Index` (from 1), to be read cell by cell (of a workbook being written:
    // the cells written so far); null without a report when `Index` is past the last sheet, null
    // with a report below 1.
    std::shared_ptr<const WorkbookSheet> Worksheet(int Index) const;

    // Writes the workbook to the file, replacing it only once the whole file is written. True
    // when saved. No further sheets can be added after a save.
    bool SaveAs(const QString& FileName);
    // Writes the workbook to a temporary .xlsx file and opens it with the desktop's spreadsheet
    // program; without one the user is told "Microsoft Excel must be installed to use this
    // feature". True when handed to the program.
    bool Show();

    int sheetCount() const { return int(WorkSheets().size()); }

    // The library the workbooks are written with, loaded when the first workbook is made (not at
    // start) and kept loaded: its name and version as QLibrary takes them, ("xlsxwriter", 4) for
    // libxlsxwriter.so.4. When it cannot be loaded, AddSheetVS reports it by name and nothing is
    // written. Tests name a library that is missing; returns the one named before.
    static std::pair<QString, int> setWriterLibrary(const QString& name, int version);

    struct WriterFunctions; // the library's functions that a workbook calls

private:
    void ensureWorkbook();
    QString nameRefusal(const QString& name) const;
    struct SheetSpool;
    SheetSpool& appendSheet(const QString& name);

    Prompter& mPrompts;
    WorkbookDesktop mDesktop;
    const WriterFunctions* mWriter = nullptr;
    lxw_workbook* mWorkbook = nullptr;
    QString mTempFile;
    QByteArray mTempDir;
    std::vector<std::unique_ptr<SheetSpool>> mWritten; // the sheets written, in order
    WorkbookSheets mOpened; // the sheets of an opened workbook
    bool mHasOpened = false;
    bool mClosed = false; // no more sheets: the workbook is being or has been built
    bool mBuilt = false; // the workbook's file is whole
    bool mSuccess = true;
    bool mShowProgressBar = true;
};
