// Workbooks read for their cells: .xlsx files (zip archive, relationships, workbook, shared
// strings, sheets) and .xls files. A damaged file is an AppError; a file read gives sheets whose
// cells lie inside their stated size. The .xls reading of formula results and Booleans (the
// compound file and the workbook's records) runs here too, in this process, where the fuzzer
// sees it: the reader as a whole reads .xls files in a child process.
#include "FuzzSupport.h"
#include "files/WorkbookReader.h"
#include "files/XlsComputedCells.h"
#include "host/AppError.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString fault;
    if (const auto computed = readXlsComputedCells(fuzz::bytesOf(data, size), fault)) {
        for (const XlsSheetCells& sheet : *computed)
            for (const XlsCell& cell : sheet.cells)
                fuzz::require(cell.row >= 1 && cell.row <= kWorkbookMaxRow && cell.column >= 1
                        && cell.column <= kWorkbookMaxColumn && cell.value.isValid(),
                    "a computed cell inside a worksheet, with a value");
    } else {
        fuzz::require(!fault.isEmpty(), "a refused .xls file says why");
        // Such a file goes no further. The reader refuses it too, after FreeXL has read it in a
        // child process; FreeXL's own failures on it (reads past its buffers, allocations of what
        // a damaged header claims) end with the child and are reported as damaged, but the
        // child carries the fuzzer's hooks, which would take them for findings of this process.
        if (size >= 4 && std::memcmp(data, "\xD0\xCF\x11\xE0", 4) == 0)
            return 0;
    }
    const QString path = fuzz::writeInput(data, size, QStringLiteral("book.xlsx"));
    try {
        const WorkbookSheets sheets = readWorkbook(path);
        for (const auto& sheet : sheets) {
            fuzz::require(sheet->rowCount() <= kWorkbookMaxRow && sheet->columnCount() <= kWorkbookMaxColumn,
                "a sheet inside a worksheet's size");
            fuzz::require(sheet->cellCount() == 0 || (sheet->rowCount() > 0 && sheet->columnCount() > 0),
                "cells give the sheet its size");
            (void)sheet->text(sheet->rowCount(), sheet->columnCount());
        }
    } catch (const AppError&) {
    }
    return 0;
}
